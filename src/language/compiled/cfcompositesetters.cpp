// The attribute setters of a compiled function, the error-bar rule and the publication of the
// style as the owner window's defaults.
#include "language/compiled/cfcomposite.h"

#include "common/maths/numberutils.h"
#include "values/complexcompare.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace jorvane {

namespace {
constexpr double TwoPi = 2.0 * std::numbers::pi;
// Above this size an angle is first reduced by fmod: subtracting turn after turn would not
// end on a huge value, where a turn is below the spacing of the floats.
constexpr double LargeAngle = 1000.0;

// The notice goes to whichever host is installed at the moment of the call; with none installed,
// the null host swallows it.
void MarkModified() { cfcompositeHost().SetDocumentModified(); }
} // namespace

// Compares before storing, so setting the value already held sends no notice. The notice goes out
// first: the member still has its old value while the host runs.
template <typename T> void CFcomposite::SetMember(T &member, T value)
{
    if (!(member == value)) MarkModified();
    member = value;
}

// Both rules give a fixed point: a stored angle passed through its rule again stays the same
// (a document read applies them to what was written, and must read the same angles back).
// The largest single not above two turns: the single nearest to 2pi lies above it.
float SingleAtMostTwoPi()
{
    // As a single, 2pi rounds up to about 6.2831855; one step towards zero gives about 6.2831850,
    // which the loops below leave alone.
    return std::nextafter(float(TwoPi), 0.0f);
}

// Brings an angle into one turn from 0 up to 2pi. For example 7 loses a turn and gives 0.717,
// while -7 first becomes -0.717 and then 5.566. The caller must pass a finite value.
float NormalizePhiAngle(float v)
{
    // The turns are taken off in double, so rounding to a single happens only once, at the end.
    double a = v;
    // Up to 1000 the loops run at most 159 times. fmod keeps the sign, so a large negative angle
    // still needs the correction after the loops.
    if (std::fabs(a) > LargeAngle) a = std::fmod(a, TwoPi);
    while (a > TwoPi) a -= TwoPi;
    while (a < -TwoPi) a += TwoPi;
    // After the loops the angle lies within one turn on either side of zero, so a single added
    // turn is enough.
    if (a < 0.0) a += TwoPi;
    // Rounded to a single, a value just under 2pi may land above it.
    return std::min(float(a), SingleAtMostTwoPi());
}

// The polar angle folds by half turns into [0, pi]: a negative angle gets a half turn too (a
// full turn would leave it above pi, and the next pass would fold it to another angle).
float NormalizeTetaAngle(float v)
{
    // The slack in the fold limit is there for pi itself: as a single it is about 3.1415927,
    // slightly above the double, and without the slack a stored pi would fold to nearly 0 on the
    // next pass.
    constexpr double pi = std::numbers::pi;
    double a = v;
    // Reducing by pi rather than 2pi matches the half-turn fold: 4 gives 0.858 and -1 gives 2.142.
    if (std::fabs(a) > LargeAngle) a = std::fmod(a, pi);
    while (a > pi * 1.000001) a -= pi;
    while (a < 0.0) a += pi;
    // A result that compares equal to an end of the range is stored as exactly that end.
    float r = float(a);
    // Also catches a single rounded above the fold limit.
    if (SameValueRel(r, float(pi)))
        r = float(pi);
    else if (SameValueRel(r, 0.0f))
        r = 0.0f;
    return r;
}

// Width of one sampling interval: 0 to 10 in 5 steps gives 2. A count of zero or less is taken as
// 1, which avoids a division by zero and gives the whole width; bounds in descending order give a
// negative step.
double SampleStep(double low, double high, std::int32_t count)
{
    return (high - low) / double(std::max<std::int32_t>(1, count));
}

// Stores the value as given, with no range check, then publishes the whole style even when nothing
// changed. Publishing must come last because it copies the members, not the argument.
#define JV_SIMPLE_SETTER(Setter, Member, Type)                                                     \
    void CFcomposite::Setter(Type v)                                                               \
    {                                                                                              \
        SetMember(Member, v);                                                                      \
        StoreAttributesAsDefaults();                                                               \
    }

JV_SIMPLE_SETTER(SetColor, Color, std::int32_t)
JV_SIMPLE_SETTER(SetWidth, Width, std::int32_t)
JV_SIMPLE_SETTER(SetPenMode, PenMode, std::uint8_t)
JV_SIMPLE_SETTER(SetLineStyle, LineStyle, std::uint8_t)
JV_SIMPLE_SETTER(SetDashCap, DashCap, std::uint8_t)
JV_SIMPLE_SETTER(SetPointColor, PointColor, std::int32_t)
JV_SIMPLE_SETTER(SetPointSize, PointSize, std::int32_t)
JV_SIMPLE_SETTER(SetErrorStatColor, ErrorStatColor, std::int32_t)
JV_SIMPLE_SETTER(SetErrorSystUpColor, ErrorSystUpColor, std::int32_t)
JV_SIMPLE_SETTER(SetErrorSystDownColor, ErrorSystDownColor, std::int32_t)
JV_SIMPLE_SETTER(SetWireFrameColor, WireFrameColor, std::int32_t)
JV_SIMPLE_SETTER(SetWireFrameWidth, WireFrameWidth, float)
JV_SIMPLE_SETTER(SetPointsColor3D, PointsColor3D, std::int32_t)
JV_SIMPLE_SETTER(SetPointsSize3D, PointsSize3D, float)
JV_SIMPLE_SETTER(SetErrorsColor3D, ErrorsColor3D, std::int32_t)
JV_SIMPLE_SETTER(SetErrorsWidth3D, ErrorsWidth3D, float)
JV_SIMPLE_SETTER(SetColor1, Color1, std::int32_t)
JV_SIMPLE_SETTER(SetColor2, Color2, std::int32_t)
JV_SIMPLE_SETTER(SetColor3, Color3, std::int32_t)
JV_SIMPLE_SETTER(SetColor4, Color4, std::int32_t)
JV_SIMPLE_SETTER(SetShowMode, ShowMode, std::uint8_t)
JV_SIMPLE_SETTER(SetTextureBTransparent, TextureBTransparent, bool)
JV_SIMPLE_SETTER(SetBitMapSizeLocked, BitMapSizeLocked, bool)
JV_SIMPLE_SETTER(SetTextureSizeLocked, TextureSizeLocked, bool)
JV_SIMPLE_SETTER(SetTextureBitMapShine, TextureBitMapShine, bool)
JV_SIMPLE_SETTER(SetTextureAdapteSize, TextureAdapteSize, bool)
JV_SIMPLE_SETTER(SetTextureMappingModeFComposite3D, TextureMappingModeFComposite3D, std::uint8_t)
JV_SIMPLE_SETTER(SetGradientStyle, GradientStyle, std::uint8_t)
JV_SIMPLE_SETTER(SetTextureIndice, TextureIndice, std::int32_t)
JV_SIMPLE_SETTER(SetTextureName, TextureName, const QString &)
JV_SIMPLE_SETTER(SetBitMapAlignment, BitMapAlignment, std::uint8_t)

#undef JV_SIMPLE_SETTER

// The point shape and the bar styles stop following the automatic choice once set.
#define JV_SHAPE_SETTER(Setter, Member)                                                            \
    void CFcomposite::Setter(std::uint8_t v)                                                       \
    {                                                                                              \
        SetMember(Member, v);                                                                      \
        DefaultShapes = false;                                                                     \
        StoreAttributesAsDefaults();                                                               \
    }

JV_SHAPE_SETTER(SetPointShape, PointShape)
JV_SHAPE_SETTER(SetErrorStatStyle, ErrorStatStyle)
JV_SHAPE_SETTER(SetErrorSystUpStyle, ErrorSystUpStyle)
JV_SHAPE_SETTER(SetErrorSystDownStyle, ErrorSystDownStyle)

#undef JV_SHAPE_SETTER

// Setters that keep the current value when the new one breaks their rule.
#define JV_CHECKED_SETTER(Setter, Member, Type, Accept)                                            \
    void CFcomposite::Setter(Type v)                                                               \
    {                                                                                              \
        if (Accept) SetMember(Member, v);                                                          \
        StoreAttributesAsDefaults();                                                               \
    }

JV_CHECKED_SETTER(SetWireFrameFinesseX, WireFrameFinesseX, std::int32_t, v > 0)
JV_CHECKED_SETTER(SetWireFrameFinesseY, WireFrameFinesseY, std::int32_t, v > 0)
JV_CHECKED_SETTER(SetPointsFinesseX, PointsFinesseX, std::int32_t, v > 0)
JV_CHECKED_SETTER(SetPointsFinesseY, PointsFinesseY, std::int32_t, v > 0)
JV_CHECKED_SETTER(SetNXStep, NXStep, std::int32_t, v >= 0)
JV_CHECKED_SETTER(SetNYStep, NYStep, std::int32_t, v >= 0)
JV_CHECKED_SETTER(SetXScale, XScale, float, v > 0.0f)
JV_CHECKED_SETTER(SetYScale, YScale, float, v > 0.0f)
JV_CHECKED_SETTER(SetZScale, ZScale, float, v > 0.0f)
JV_CHECKED_SETTER(SetXOrigine, XOrigine, float, std::fabs(v) < 3.4e38f)
JV_CHECKED_SETTER(SetYOrigine, YOrigine, float, std::fabs(v) < 3.4e38f)
JV_CHECKED_SETTER(SetZOrigine, ZOrigine, float, std::fabs(v) < 3.4e38f)

#undef JV_CHECKED_SETTER

void CFcomposite::SetTextureTransparence(float v)
{
    // A value outside the range, or NaN, fails the test and leaves the stored transparency as it
    // was.
    if (v >= 0.0f && v <= 0.99f) SetMember(TextureTransparence, v);
    // Looks at the stored value, not the argument, so a refused value can also end here. A
    // non-zero transparency does not switch the flag on; that takes its own setter.
    if (TextureTransparence == 0.0f) SetTextureBTransparent(false);
    StoreAttributesAsDefaults();
}

void CFcomposite::SetXMin(TComplexData v)
{
    SetMember(XMin, v);
    // Colouring multiplies x - XMin by the x factor, so a factor left over from the old bounds
    // would stretch the gradient or the fitted image.
    RecomputeXFactor();
    StoreAttributesAsDefaults();
}

void CFcomposite::SetXMax(TComplexData v)
{
    SetMember(XMax, v);
    RecomputeXFactor();
    StoreAttributesAsDefaults();
}

void CFcomposite::SetYMin(TComplexData v)
{
    SetMember(YMin, v);
    // The y factor follows its bounds for the same reason, and before the defaults are published.
    RecomputeYFactor();
    StoreAttributesAsDefaults();
}

void CFcomposite::SetYMax(TComplexData v)
{
    SetMember(YMax, v);
    RecomputeYFactor();
    StoreAttributesAsDefaults();
}

// An infinite or undefined angle is refused: no turn brings it back into range.
void CFcomposite::SetPhiAngle(float v)
{
    // The comparison sees the folded angle, so a value that folds to the stored one marks no
    // change.
    if (std::isfinite(v)) SetMember(PhiAngle, NormalizePhiAngle(v));
    StoreAttributesAsDefaults();
}

void CFcomposite::SetPsiAngle(float v)
{
    // Psi turns through a full circle like phi and shares its rule.
    if (std::isfinite(v)) SetMember(PsiAngle, NormalizePhiAngle(v));
    StoreAttributesAsDefaults();
}

void CFcomposite::SetTetaAngle(float v)
{
    if (std::isfinite(v)) SetMember(TetaAngle, NormalizeTetaAngle(v));
    StoreAttributesAsDefaults();
}

void CFcomposite::SetTextureBitMap(const QImage &image)
{
    // Pictures are not compared: removing one with a null image, or setting a real one, counts as
    // a change each time.
    if (image.isNull()) {
        TextureBitMap = QImage();
        MarkModified();
    } else if (image.width() <= 0 || image.height() <= 0) {
        if (!TextureBitMap.isNull()) {
            TextureBitMap = QImage();
            MarkModified();
        }
    } else {
        // A private copy: the caller's picture may change or go.
        TextureBitMap = image.copy();
        MarkModified();
    }
    // Raised when the picture is removed as well as when it is replaced.
    TextureChanged = true;
    StoreAttributesAsDefaults();
}

// The inverse of 4 is 0.25; a zero scale gives 1 instead of infinity, which would spoil the
// texture coordinates multiplied by it.
static float ReciprocalScale(float v) { return v != 0.0f ? 1.0f / v : 1.0f; }

void CFcomposite::SetBitMapXScale(float v)
{
    SetMember(BitMapXScale, v);
    // TextureCoordinates multiplies by this stored inverse and never reads the scale itself, so
    // both must change together.
    InvBitMapXScale = ReciprocalScale(BitMapXScale);
    StoreAttributesAsDefaults();
}

void CFcomposite::SetBitMapYScale(float v)
{
    SetMember(BitMapYScale, v);
    InvBitMapYScale = ReciprocalScale(BitMapYScale);
    StoreAttributesAsDefaults();
}

void CFcomposite::SetTextureXScale(float v)
{
    SetMember(TextureXScale, v);
    InvTextureXScale = ReciprocalScale(TextureXScale);
    StoreAttributesAsDefaults();
}

void CFcomposite::SetTextureYScale(float v)
{
    SetMember(TextureYScale, v);
    InvTextureYScale = ReciprocalScale(TextureYScale);
    StoreAttributesAsDefaults();
}

void CFcomposite::SetTextureModeFComposite3D(std::uint8_t v)
{
    SetMember(TextureModeFComposite3D, v);
    // Motif mode depends on the brush in place at this moment: a solid one becomes plain colour, a
    // clear one no texture at all. SetBkgBrush does not apply this rule, so set the brush before
    // asking for motif mode.
    if (TextureModeFComposite3D == tmfMotif) {
        if (BkgBrushStyle == mbsSolid) {
            TextureModeFComposite3D = tmfColor;
        } else if (BkgBrushStyle == mbsClear) {
            TextureModeFComposite3D = tmfNone;
            // Replaces the whole set of bits: filling, points and error bars go, and the wire
            // frame alone remains.
            ShowMode = 2;
        }
    }
    StoreAttributesAsDefaults();
}

void CFcomposite::SetBkgBrush(std::uint8_t style, std::int32_t styleColor,
                              std::int32_t styleWidth, std::int32_t color)
{
    // The four values are compared together, so one call sends at most one notice however many of
    // them differ.
    if (style != BkgBrushStyle || styleColor != BkgBrushStyleColor
        || styleWidth != BkgBrushStyleWidth || color != BkgBrushColor)
        MarkModified();
    BkgBrushStyle = style;
    BkgBrushStyleColor = styleColor;
    BkgBrushStyleWidth = styleWidth;
    BkgBrushColor = color;
    StoreAttributesAsDefaults();
}

// ---- Error bars.

static bool ErrorFlag(CFcomposite &f, bool &flag, bool allowed)
{
    // Reading has a lasting effect: a flag that is not allowed is cleared in the function itself,
    // not just reported as off.
    if (!allowed) {
        flag = false;
        return false;
    }
    // The overall switch is rebuilt from the three flags as they stand, including those whose
    // permission this call has not tested.
    f.ShowErrors = f.ShowErrorStat || f.ShowErrorSystUp || f.ShowErrorSystDown;
    return flag;
}

bool CFcomposite::GetShowErrorStat()
{
    return ErrorFlag(*this, ShowErrorStat, StatErrorsAllowed(HistPointCount));
}

bool CFcomposite::GetShowErrorSystUp()
{
    // The upper and lower systematic bars share one permission test; the statistical bar has its
    // own.
    return ErrorFlag(*this, ShowErrorSystUp, SystErrorsAllowed(HistPointCount));
}

bool CFcomposite::GetShowErrorSystDown()
{
    return ErrorFlag(*this, ShowErrorSystDown, SystErrorsAllowed(HistPointCount));
}

bool CFcomposite::UpdateShowErrors()
{
    // With fewer than two points there are no error bars of any kind, whatever the flags said
    // before.
    if (HistPointCount < 2) {
        ShowErrors = ShowErrorStat = ShowErrorSystUp = ShowErrorSystDown = false;
        return false;
    }
    // Evaluation stops at the first flag found on, so the ones after it are not tested against
    // their permission in this call.
    const bool any = GetShowErrorStat() || GetShowErrorSystUp() || GetShowErrorSystDown();
    ShowErrors = any;
    return any;
}

void CFcomposite::SetShowErrors(bool v)
{
    // Switching on raises only the overall switch and leaves the three flags alone; switching off,
    // or having fewer than two points, clears them too.
    ShowErrors = HistPointCount < 2 ? false : v;
    if (!(HistPointCount >= 2 && v)) ShowErrorStat = ShowErrorSystUp = ShowErrorSystDown = false;
    StoreAttributesAsDefaults();
}

static void SetErrorFlag(CFcomposite &f, bool &flag, bool allowed, bool v)
{
    if (allowed) {
        flag = v;
        // Turning one bar on raises the overall switch. Turning it off leaves that switch alone
        // until a getter or UpdateShowErrors works it out again.
        if (v) f.ShowErrors = true;
    } else {
        flag = false;
    }
    f.StoreAttributesAsDefaults();
}

void CFcomposite::SetShowErrorStat(bool v)
{
    SetErrorFlag(*this, ShowErrorStat, StatErrorsAllowed(HistPointCount), v);
}

void CFcomposite::SetShowErrorSystUp(bool v)
{
    SetErrorFlag(*this, ShowErrorSystUp, SystErrorsAllowed(HistPointCount), v);
}

void CFcomposite::SetShowErrorSystDown(bool v)
{
    SetErrorFlag(*this, ShowErrorSystDown, SystErrorsAllowed(HistPointCount), v);
}

void CFcomposite::SetToRecompute(bool v)
{
    NeedsRecompute = v;
    // A full recomputation takes over from the dependency mark; passing false leaves that mark as
    // it is.
    if (v) DependencyChanged = false;
}

void CFcomposite::StoreAttributesAsDefaults()
{
    // Nothing is published while loading, or the values being read in would replace the window's
    // defaults one setter at a time.
    if (Loading || !Owner) return;
    const TFunctionOwnerKind kind = Owner->OwnerKind();
    if (kind == fokGraph2D) {
        // Only the 2D style part of the function is copied into the window's record.
        Owner->FunctionDefaults2D() = static_cast<const TFunctionStyle2D &>(*this);
        return;
    }
    if (kind != fokGraph3D) return;
    TFunctionDefaults3D *p = Owner->FunctionDefaults3D();
    if (!p) return;
    TFunctionDefaults3D &e = *p;
    const TFCompositeNature n = GetNature();
    // The error-bar mode of a 3D point plot is no default for the next surface.
    const std::uint8_t keptShowMode = e.ShowMode;
    // Copies the surface style part alone, ShowMode included, which is why the old mode had to be
    // saved first.
    static_cast<TSurfaceStyle3D &>(e) = *this;
    // With a default of 1, a point plot in mode 12 (points 4 plus error bars 8) leaves the default
    // at 1; in mode 4 it sets it to 4.
    if (n == fnDiscret3D && (ShowMode & 8) != 0) e.ShowMode = keptShowMode;
    // The domain goes over whole or not at all: x from 0 to 10 with y from 2 to 2 leaves the
    // earlier bounds and step counts of both axes in place.
    if (n != fnParam3D && n != fnDiscret3D && !SameComplexValue(XMin, XMax)
        && !SameComplexValue(YMin, YMax)) {
        e.XMinRe = XMin.Real;
        e.XMinIm = XMin.Imaginary;
        e.XMaxRe = XMax.Real;
        e.XMaxIm = XMax.Imaginary;
        e.NXStep = NXStep;
        e.YMinRe = YMin.Real;
        e.YMinIm = YMin.Imaginary;
        e.YMaxRe = YMax.Real;
        e.YMaxIm = YMax.Imaginary;
        e.NYStep = NYStep;
    }
    static_cast<TSurfacePlacement &>(e) = *this;
    // The pixels are copied at each publication, so with a large picture even a colour setter pays
    // for a full copy.
    e.BitMap = TextureBitMap.isNull() ? QImage() : TextureBitMap.copy();
    static_cast<TSurfaceTexture &>(e) = *this;
    // Must follow the texture part, which has just copied the name in full: a name of 120
    // characters is cut to its first 99.
    e.TextureName = TextureName.left(TFunctionDefaults3D::TextureNameLength);
    // These members lie outside the three shared style parts, so each needs its own line; a new
    // one added beside them is not published until it gets one.
    e.TextureBitMapShine = TextureBitMapShine;
    e.TextureAdapteSize = TextureAdapteSize;
    e.BkgBrushStyle = BkgBrushStyle;
    e.BkgBrushStyleColor = BkgBrushStyleColor;
    e.BkgBrushStyleWidth = BkgBrushStyleWidth;
    e.BkgBrushColor = BkgBrushColor;
    e.TextureModeFComposite3D = TextureModeFComposite3D;
}

} // namespace jorvane
