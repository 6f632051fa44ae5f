#pragma once
// Vectors, colours and matrices of the 3D scene, in single precision as the renderer takes
// them. A colour is red, green, blue and alpha from 0 to 1; a matrix is column-major, the
// order OpenGL loads.
#include "common/canvas/colors.h"

#include <array>
#include <cmath>

namespace jorvane {

using TSceneVector = std::array<float, 3>;
using TSceneColor = std::array<float, 4>;
using TSceneMatrix = std::array<float, 16>;

inline TSceneVector operator+(const TSceneVector &a, const TSceneVector &b)
{
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}
inline TSceneVector operator-(const TSceneVector &a, const TSceneVector &b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
inline TSceneVector operator*(const TSceneVector &a, float k) { return {a[0] * k, a[1] * k, a[2] * k}; }
inline TSceneVector operator-(const TSceneVector &a) { return {-a[0], -a[1], -a[2]}; }

inline float SceneDot(const TSceneVector &a, const TSceneVector &b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
inline TSceneVector SceneCross(const TSceneVector &a, const TSceneVector &b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
inline float SceneLength(const TSceneVector &a) { return std::sqrt(SceneDot(a, a)); }
// The unit vector along a; false (a left alone) when a has no usable length.
inline bool SceneNormalize(TSceneVector &a)
{
    const float l = SceneLength(a);
    if (!(l > 1e-12f) || !std::isfinite(l))
        return false;
    a = a * (1.0f / l);
    return true;
}

// A colour of the program (system colours resolved) with its alpha.
inline TSceneColor SceneColorOf(TColor c, float alpha = 1.0f)
{
    const TColor rgb = ColorToRGBValue(c);
    return {float(RedOf(rgb)) / 255.0f, float(GreenOf(rgb)) / 255.0f, float(BlueOf(rgb)) / 255.0f,
            alpha};
}
// The program's colour of a scene colour (alpha dropped, each channel rounded).
inline TColor SceneColorToColor(const TSceneColor &c)
{
    auto channel = [](float v) {
        const float k = std::round(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255.0f);
        return int(k);
    };
    return RGBColor(channel(c[0]), channel(c[1]), channel(c[2]));
}

inline TSceneMatrix SceneIdentity()
{
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}
TSceneMatrix SceneMultiply(const TSceneMatrix &a, const TSceneMatrix &b);
// The point p carried by the matrix (w = 1).
TSceneVector SceneTransform(const TSceneMatrix &m, const TSceneVector &p);

} // namespace jorvane
