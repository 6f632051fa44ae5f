// What the full redraw writes onto each surface from its function's attributes: widths,
// colours, what is shown, sampling, placement, orientation, colouring or texture. A value is
// written only when it differs from the one the surface holds, since most writes make the
// surface sample or mesh itself again.
#include "graph3d/window/tfgraphiques3d.h"

#include "common/maths/numberutils.h"
#include "common/program/options.h"
#include "graph3d/scene/scenesurface.h"
#include "graph3d/surfaces/paramheightfield.h"
#include "language/compiled/cfcomposite.h"

#include <cmath>

namespace jorvane {

namespace {

constexpr float HalfPiF = 1.57079632679f;

// Gives the program colour as a four-part vector, the form the field's colour getters and setters
// use, so the callers can compare and write it directly.
TVector4f colourOf(TColor c)
{
    const TSceneColor s = SceneColorOf(c);
    return {s[0], s[1], s[2], s[3]};
}

// Changes one option bit and leaves the others as they are. The whole option set is written back
// only when that bit really changes, so asking for a state already held costs nothing.
void setOption(TGLExtHeightField &field, TExtHeightFieldOption option, bool on)
{
    const TExtHeightFieldOptions o = field.Options();
    if (HasHeightFieldOption(o, option) != on)
        field.SetOptions(on ? TExtHeightFieldOptions(o | HeightFieldOption(option))
                            : TExtHeightFieldOptions(o & ~HeightFieldOption(option)));
}

// One real scale from the function's bounds and count. The values are compared exactly: a
// scale kept within a tolerance of the domain would sample beside the coordinates its table
// prints from the domain.
void realScale(TGLExtSamplingScale &scale, const TComplexData &low, const TComplexData &high, int32_t count)
{
    // Without at least one step the scale closes on its low bound with a step of 1, which also
    // avoids a division by zero. From -5 to 5 with a count of 50 the step is 10 / 50 = 0.2. The
    // imaginary parts are not read here.
    double min = low.Real, max = min, step = 1.0;
    if (count >= 1) {
        max = high.Real;
        step = (high.Real - low.Real) / double(count);
    }
    if (scale.Min() != min)
        scale.SetMin(min);
    if (scale.Max() != max)
        scale.SetMax(max);
    if (scale.Step() != step)
        scale.SetStep(step);
}

// One complex scale of a parametric surface, compared exactly too.
void complexScale(TGLVarSamplingScale &scale, const TComplexData &low, const TComplexData &high, int32_t count)
{
    // The same rule on both parts at once: from 0+0i to 4+2i with a count of 20, the step is
    // 0.2+0.1i. A count below 1 leaves the single value low with a step of 1+1i.
    TComplexData min = low, max = low, step{1.0, 1.0};
    if (count >= 1) {
        max = high;
        step = {(high.Real - low.Real) / double(count), (high.Imaginary - low.Imaginary) / double(count)};
    }
    if (scale.Min() != min)
        scale.SetMin(min);
    if (scale.Max() != max)
        scale.SetMax(max);
    if (scale.Step() != step)
        scale.SetStep(step);
}

// A direction without extent: equal bounds (both parts for a parametric surface) or no step.
bool flatDirection(bool parametric, const TComplexData &low, const TComplexData &high, int32_t count)
{
    // A count of zero makes the scale functions above close the scale on its low bound, so the
    // direction is flat even when the two bounds differ.
    if (count == 0)
        return true;
    // For a real surface a difference in the imaginary parts does not count, since realScale
    // samples along the real parts alone.
    return low.Real == high.Real && (!parametric || low.Imaginary == high.Imaginary);
}

// Compares part by part with a relative tolerance, so rounding in the sines and cosines does not
// cause a new write of an unchanged orientation.
bool sameSurfaceVector(const TVector3f &a, const TVector3f &b)
{
    return SameValueRel(a[0], b[0]) && SameValueRel(a[1], b[1]) && SameValueRel(a[2], b[2]);
}

} // namespace

// Turns the origin and the three angles of the function into the position, direction and up
// vectors of the field. It works from f alone and does not touch the sampling, so it can be called
// apart from the full redraw.
void PlaceHeightField(TGLExtHeightField &field, const CFcomposite &f)
{
    const TVector3f position{f.XOrigine, f.YOrigine, f.ZOrigine};
    for (int k = 0; k < 3; ++k)
        if (!SameValueRel(field.Position[std::size_t(k)], position[std::size_t(k)]))
            field.Position[std::size_t(k)] = position[std::size_t(k)];
    // The quarter turn added to psi sets the rest position: with all three stored angles at zero,
    // direction comes out as (0, 0, 1) and up as (0, 1, 0), within rounding.
    const float teta = f.TetaAngle, phi = f.PhiAngle, psi = f.PsiAngle + HalfPiF;
    // Spherical coordinates of a unit vector: teta is measured from the Z axis and phi turns
    // around it. With teta at a quarter turn and phi at 0 the direction is (1, 0, 0).
    const TVector3f direction{std::cos(phi) * std::sin(teta), std::sin(phi) * std::sin(teta), std::cos(teta)};
    // Built from the two unit vectors perpendicular to direction, weighted by the cosine and sine
    // of psi. Up therefore stays of length 1 and at a right angle to direction for whatever angles
    // are given; changing one formula without the other breaks that.
    const TVector3f up{std::cos(psi) * std::cos(phi) * std::cos(teta) - std::sin(psi) * std::sin(phi),
                       std::cos(psi) * std::sin(phi) * std::cos(teta) + std::sin(psi) * std::cos(phi),
                       -std::cos(psi) * std::sin(teta)};
    if (!sameSurfaceVector(field.Direction, direction))
        field.Direction = direction;
    if (!sameSurfaceVector(field.Up, up))
        field.Up = up;
}

// Walks the functions by index, the same index giving the function, its height field and its scene
// node. For each field the order matters: what is shown, then sampling, then the correction for
// flat domains, which may change ShowMode, and last the colouring, which reads the corrected
// ShowMode.
void TFGraphiques3D::ApplySurfaceSettings()
{
    // Comes before the loop, which looks the nodes up by function index.
    syncSurfaceNodes();
    const bool anti = options().AntiAliasingOn;
    const int n = NbFComposite();
    for (int i = 0; i < n; ++i) {
        // The table of fields can be shorter than the list of functions or hold an empty place;
        // such a function is passed over.
        if (std::size_t(i) >= Surfaces.TabHeightField.size() || !Surfaces.TabHeightField[std::size_t(i)])
            continue;
        TGLExtHeightField &field = *Surfaces.TabHeightField[std::size_t(i)];
        CFcomposite &f = *Functions.Functions[std::size_t(i)];
        TSceneSurface *node = SurfaceNode(i);
        // A surface held by a surface tool keeps its highlight.
        const bool highlighted = IsHighlightedInScene(i);
        if (field.AntiAliased() != anti)
            field.SetAntiAliased(anti);
        if (field.LineWidth() != f.WireFrameWidth)
            field.SetLineWidth(f.WireFrameWidth);
        if (field.PointWidth() != f.PointsSize3D)
            field.SetPointWidth(f.PointsSize3D);
        if (field.ErrorsLineWidth() != f.ErrorsWidth3D)
            field.SetErrorsLineWidth(f.ErrorsWidth3D);
        if (!highlighted) {
            if (field.LineColor() != colourOf(f.WireFrameColor))
                field.SetLineColor(colourOf(f.WireFrameColor));
            if (field.PointColor() != colourOf(f.PointsColor3D))
                field.SetPointColor(colourOf(f.PointsColor3D));
            if (field.ErrorsLineColor() != colourOf(f.ErrorsColor3D))
                field.SetErrorsLineColor(colourOf(f.ErrorsColor3D));
        }
        // What is shown: missing options first, then options no longer asked for.
        const TExtHeightFieldOption shown[4] = {ehfoSurface, ehfoWireFrame, ehfoPoints, ehfoErrors};
        // Bit b of ShowMode stands for shown[b]: 1 surface, 2 wires, 4 points, 8 errors. Going
        // from 1 to 2 passes through surface and wires together, so the field does not go through
        // a moment with nothing to show.
        for (int b = 0; b < 4; ++b)
            if (f.ShowMode & (1 << b))
                setOption(field, shown[b], true);
        for (int b = 0; b < 4; ++b)
            if (!(f.ShowMode & (1 << b)))
                setOption(field, shown[b], false);
        // Sampling.
        const bool parametric = field.Kind() == skParametric;
        if (parametric) {
            // The cast rests on the Kind test just above; a field of another kind has no complex
            // scales.
            auto &p = static_cast<TGLParamHeightField &>(field);
            complexScale(p.XSamplingScale(), f.XMin, f.XMax, f.NXStep);
            complexScale(p.YSamplingScale(), f.YMin, f.YMax, f.NYStep);
        } else {
            realScale(field.XSamplingScale(), f.XMin, f.XMax, f.NXStep);
            realScale(field.YSamplingScale(), f.YMin, f.YMax, f.NYStep);
        }
        // Read after the ShowMode writes, so it holds the new state. While neither wires nor
        // points are shown their spacings are left alone, and they are brought up to date by the
        // pass that shows them again.
        const TExtHeightFieldOptions o = field.Options();
        if (HasHeightFieldOption(o, ehfoWireFrame) || HasHeightFieldOption(o, ehfoPoints)) {
            if (field.WireEachXStep() != f.WireFrameFinesseX)
                field.SetWireEachXStep(f.WireFrameFinesseX);
            if (field.WireEachYStep() != f.WireFrameFinesseY)
                field.SetWireEachYStep(f.WireFrameFinesseY);
            if (field.PointEachXStep() != f.PointsFinesseX)
                field.SetPointEachXStep(f.PointsFinesseX);
            if (field.PointEachYStep() != f.PointsFinesseY)
                field.SetPointEachYStep(f.PointsFinesseY);
        }
        // A domain without extent: a single node shows as a point, a line of nodes as a wire.
        const bool flatX = flatDirection(parametric, f.XMin, f.XMax, f.NXStep);
        const bool flatY = flatDirection(parametric, f.YMin, f.YMax, f.NYStep);
        if (flatX && flatY) {
            // Replaces the whole option set, so surface, wires, errors and texture coordinates go
            // off together.
            if (field.Options() != HeightFieldOption(ehfoPoints))
                field.SetOptions(HeightFieldOption(ehfoPoints));
            // Written back to the function so that its ShowMode agrees with the field; 4 is the
            // points bit. The colouring below then takes the branch without a surface.
            f.SetShowMode(4);
        } else if (flatX || flatY) {
            // Drops the surface bit from a copy, then makes sure something remains visible: mode 1
            // becomes 0 and then 2, wires, while mode 5 becomes 4 and keeps its points without
            // wires being added.
            std::uint8_t mode = f.ShowMode & ~std::uint8_t(1);
            setOption(field, ehfoSurface, false);
            if (!HasHeightFieldOption(field.Options(), ehfoPoints))
                setOption(field, ehfoWireFrame, true);
            if (!(mode & 4))
                mode |= 2;
            f.SetShowMode(mode);
        }
        // Done before the highlight test, so a highlighted surface still follows its function's
        // position and angles.
        PlaceHeightField(field, f);
        if (highlighted || !node)
            continue;
        // Colouring: the nodes' colours, or a picture painted on the surface.
        TSceneMaterial &material = node->Material;
        const std::uint8_t texture = f.TextureModeFComposite3D;
        const bool painted = texture == tmfMotif || texture == tmfBitMap || texture == tmfTexture;
        if (f.ShowMode & 1) {
            // A painting mode without a picture falls to the other branch and shows the nodes'
            // colours.
            if (painted && !f.TextureBitMap.isNull()) {
                // The flag lets the picture be copied once per change and not at each redraw. A
                // highlighted surface leaves the loop earlier, so its flag stays set until a later
                // pass without highlight.
                if (f.TextureChanged) {
                    material.TextureImage = f.TextureBitMap.copy();
                    f.TextureChanged = false;
                    field.StructureChanged();
                }
                setOption(field, ehfoTextureCoordinates, true);
                material.TextureEnabled = true;
                if (field.ColorMode() != hfcmNone)
                    field.SetColorMode(hfcmNone);
                // Shine swaps between modulating and decal. A texture mode outside the pairs
                // tested here is kept as it is.
                if (f.TextureBitMapShine && (material.TextureMode == tmReplace || material.TextureMode == tmDecal))
                    material.TextureMode = tmModulate;
                else if (!f.TextureBitMapShine && material.TextureMode == tmModulate)
                    material.TextureMode = tmDecal;
                material.MappingMode = f.TextureMappingModeFComposite3D;
                // Transparency 0.3 gives an alpha of 0.7. It is used only when the function asks
                // for a transparent texture; otherwise the material is opaque with an alpha of 1.
                const float alpha = 1.0f - f.TextureTransparence;
                if ((material.BlendingMode == bmTransparency) != f.TextureBTransparent
                    || material.FrontDiffuseAlpha != alpha) {
                    material.BlendingMode = f.TextureBTransparent ? bmTransparency : bmOpaque;
                    material.FrontDiffuseAlpha = f.TextureBTransparent ? alpha : 1.0f;
                }
            } else {
                // Undoes what the painted branch set, so a surface that leaves the texture modes
                // gets back its nodes' colours. The shine flag now chooses whether these are lit.
                setOption(field, ehfoTextureCoordinates, false);
                material.TextureEnabled = false;
                material.MappingMode = f.TextureMappingModeFComposite3D;
                if (field.ColorMode() != hfcmAmbientAndDiffuse)
                    field.SetColorMode(hfcmAmbientAndDiffuse);
                const TExtHeightFieldColorLightingMode lighting =
                    f.TextureBitMapShine ? hfclmLighting : hfclmNoLighting;
                if (field.ColorLightingMode() != lighting)
                    field.SetColorLightingMode(lighting);
            }
        } else {
            // With no surface shown, wires and points take the nodes' colours, so a texture left
            // from an earlier mode is switched off.
            if (field.ColorMode() != hfcmAmbientAndDiffuse)
                field.SetColorMode(hfcmAmbientAndDiffuse);
            material.TextureEnabled = false;
        }
    }
}

} // namespace jorvane
