#pragma once
// What building a surface yields: its nodes (position, normal, colour, texture point) row by
// row, the cells of the filled surface as four node indices each, the wire-frame strips, the
// points and the error bars, with the drawing state each pass needs. It is made on the CPU in
// single precision; the scene only draws it and keeps it until the surface asks for a rebuild.
#include "common/maths/surfacegrid.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace jorvane {

// The colour-material target of the nodes' colours (the scene pack's order).
enum THeightFieldColorMode : std::uint8_t {
    hfcmNone,
    hfcmEmission,
    hfcmAmbient,
    hfcmDiffuse,
    hfcmAmbientAndDiffuse
};

// How the faces of a surface are filled: the front face's mode of its material.
enum TPolygonMode : std::uint8_t { pmFill, pmLines, pmPoints };

using TVector3f = std::array<float, 3>;

struct TMeshNode {
    TVector3f Position{};
    TVector3f Normal{0.0f, 0.0f, 1.0f};
    TVector4f Color{};
    TTexPoint Tex;
    float ErrUp = 0.0f;   // data surfaces only
    float ErrDown = 0.0f;
    // Missing for the wire frame and the points: alpha exactly 0.
    bool Missing() const { return Color[3] == 0.0f; }
};

// The state the filled cells are drawn in.
struct TMeshSurfaceState {
    bool TwoSided = false;      // no face culling; both faces in PolygonMode
    TPolygonMode PolygonMode = pmFill;
    bool ColorMaterial = false; // the node colours colour the material (target ColorMode)
    THeightFieldColorMode ColorMode = hfcmNone;
    bool LightingOff = false;
    bool Blending = false;      // a node alpha below 1 makes the cells translucent
    bool NodeColors = false;    // each vertex issues its colour
    bool TexCoords = false;     // each vertex issues its texture point
};

// Lines (wire frame, error bars) or points.
struct TMeshStrokeStyle {
    float Width = 1.0f;
    TVector4f Color{0.0f, 0.0f, 1.0f, 1.0f};
    bool AntiAliased = false;
    // Smoothed even beyond the widest smooth line the driver draws (parametric surfaces).
    bool SmoothAnyWidth = false;
    // Whether the strokes are smoothed where the driver smooths lines up to that width.
    bool Smoothed(float widestSmoothWidth) const
    {
        return AntiAliased && (SmoothAnyWidth || Width <= widestSmoothWidth);
    }
    bool Translucent() const { return Color[3] != 1.0f; }
};

struct TSurfaceMesh {
    std::vector<TMeshNode> Nodes;       // row by row
    std::vector<std::uint32_t> RowStarts; // the first node of each row, then Nodes.size()
    std::vector<std::uint32_t> Cells;   // four nodes a drawn cell: P[j], Q[j], Q[j+1], P[j+1]
    std::vector<std::uint32_t> WireNodes; // the nodes of every wire strip, strip after strip
    std::vector<std::uint32_t> WireEnds;  // one past the last node of each strip in WireNodes
    std::vector<std::uint32_t> Points;    // the nodes drawn as points
    std::vector<TVector3f> ErrorBars;     // two ends a bar
    TMeshSurfaceState Surface;
    TMeshStrokeStyle Wire, PointStyle, Errors;
    // The grid asked for more nodes than a surface may have: it was not sampled at all.
    bool GridRefused = false;

    int RowCount() const { return RowStarts.empty() ? 0 : int(RowStarts.size()) - 1; }
    int RowLength(int row) const { return int(RowStarts[std::size_t(row) + 1] - RowStarts[std::size_t(row)]); }
    const TMeshNode &Node(int row, int j) const { return Nodes[RowStarts[std::size_t(row)] + std::size_t(j)]; }
    int CellCount() const { return int(Cells.size() / 4); }
    int StripCount() const { return int(WireEnds.size()); }
    void Clear();
};

} // namespace jorvane
