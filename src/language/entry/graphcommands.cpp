/*
 * Runs the language's graph commands on the current drawing window. Each handler reads the real
 * parts of its operands, sets the result to zero, checks the values and calls the window through
 * IGraphCommandTarget. Drawing commands go through the GraphCmd workers and drawOn, which turns
 * pixel positions into world coordinates; view commands call the window more directly. Refusals
 * are reported only as text in evalState().ErrorText, so a handler that stops early looks the same
 * to its caller as one that succeeded. While a document is loading the handlers change no window.
 * RegisterGraphCommandHandlers ties the operator codes to the handlers.
 */
#include "language/entry/graphcommands.h"

#include "common/program/dialogs.h"
#include "common/maths/rounding.h"
#include "language/entry/graphcommandtarget.h"
#include "language/hosts/graphhost.h"
#include "operators/operatorcall.h"
#include "values/evalstate.h"

#include <algorithm>
#include <cmath>

namespace jorvane {

IGraphCommandTarget::~IGraphCommandTarget() = default;

namespace {

QString failedText() { return QStringLiteral("impossible d'exécuter la commande"); }

// Replaces whatever error text was set before, as do the other reporting helpers below.
void fail() { evalState().ErrorText = failedText(); }

// Appends the cause to the general message, as in "impossible d'exécuter la commande: cercle de
// rayon nul". The detail must be UTF-8, because several callers pass accented letters.
void fail(const char *detail)
{
    evalState().ErrorText = failedText() + QStringLiteral(":") + QStringLiteral(" ")
                            + QString::fromUtf8(detail);
}

// These two messages stand alone, without the general text that fail() puts in front.
void reserved2D() { evalState().ErrorText = QStringLiteral("commande réservée aux graphiques 2D"); }
void reserved3D() { evalState().ErrorText = QStringLiteral("commande réservée aux graphiques 3D"); }

bool loading() { return busyState().DocumentLoading; }

// Null when there is no drawing target or when it does not implement the command interface, so
// callers have to test the result.
IGraphCommandTarget *target() { return dynamic_cast<IGraphCommandTarget *>(drawingTarget()); }

// With no window both tests are false, so !is2D(t) is not the same as is3D(t). Handlers that test
// !is2D also refuse a missing window, while those that test is3D let it through and must check for
// null later.
bool is2D(const IGraphCommandTarget *t) { return t && !t->CommandWindowIs3D(); }
bool is3D(const IGraphCommandTarget *t) { return t && t->CommandWindowIs3D(); }

// The imaginary part of an operand is ignored without an error.
double real(const TOperatorCall &call, int i) { return call.Arg(i).Real; }

// A pixel argument: the nearest integer of its absolute value.
double pixel(double v) { return RoundHalfEven(std::fabs(v)); }

bool finite(std::initializer_list<double> values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// A pixel point of the window's picture in world coordinates of its visible domain.
bool toWorld(const IGraphCommandTarget &t, double &x, double &y)
{
    // The first pixel lies on XMin and the last, w - 1, on XMax, hence the w - 1 in the scale.
    // With w = 101 and x from -5 to 5 there are 10 pixels per unit, so pixel 20 becomes -5 + 20 /
    // 10 = -3. Pixel rows count downwards, so y is taken off YMax: with the same figures, row 20
    // becomes 3.
    const TGraphCommandDomain d = t.CommandVisibleDomain();
    const int w = t.CommandPictureWidth(), h = t.CommandPictureHeight();
    // Fewer than two pixels or an empty domain would make a scale zero or infinite. A NaN bound
    // gets past this test, since NaN differs from everything, and is caught by the isfinite check
    // at the end.
    if (w < 2 || h < 2 || !(d.XMax != d.XMin) || !(d.YMax != d.YMin))
        return false;
    const double sx = (w - 1) / (d.XMax - d.XMin), sy = (h - 1) / (d.YMax - d.YMin);
    x = d.XMin + x / sx;
    y = d.YMax - y / sy;
    return std::isfinite(x) && std::isfinite(y);
}

// What the four workers share: the window, the points in world coordinates, and the outcome.
template <class Add>
void drawOn(bool isPixel, std::initializer_list<double *> coordinates, Add add)
{
    // Tested before the window is looked up, so a drawing command met during loading ends without
    // an error.
    if (loading())
        return;
    IGraphCommandTarget *t = target();
    if (!t)
        return;
    // A value that is no finite number places nothing.
    for (double *c : coordinates)
        if (!std::isfinite(*c))
            return;
    // The list must hold x and y alternately and be of even length, as it is walked in pairs.
    // Conversion writes through the pointers into the worker's own parameters, so add sees world
    // coordinates in both forms. If one point cannot be converted, nothing is drawn.
    if (isPixel) {
        for (auto it = coordinates.begin(); it != coordinates.end(); it += 2)
            if (!toWorld(*t, **it, **(it + 1)))
                return;
    }
    // Only Failed becomes an error; other outcomes leave the error text untouched.
    if (add(*t) == TGraphCommandOutcome::Failed)
        fail();
}

} // namespace

// ---------------------------------------------------------------- workers

void GraphCmdLine(double x1, double y1, double x2, double y2, bool isArrow, bool isPixel)
{
    // The lambda must capture by reference: drawOn rewrites x1 to y2 before calling it, and copies
    // would still hold the pixel values.
    drawOn(isPixel, {&x1, &y1, &x2, &y2},
           [&](IGraphCommandTarget &t) { return t.CommandAddLine(x1, y1, x2, y2, isArrow); });
}

void GraphCmdShape(double x1, double y1, double x2, double y2, TBitMapObjectType kind,
                   bool isPixel)
{
    drawOn(isPixel, {&x1, &y1, &x2, &y2},
           [&](IGraphCommandTarget &t) { return t.CommandAddShape(kind, x1, y1, x2, y2); });
}

void GraphCmdFillZone(double x, double y, bool isPixel)
{
    // The refusal is given only outside loading, to stay as silent as drawOn. A missing window is
    // not 3D, so it goes on to drawOn, which ignores it.
    if (is3D(target()) && !loading()) {
        reserved2D();
        return;
    }
    drawOn(isPixel, {&x, &y}, [&](IGraphCommandTarget &t) { return t.CommandAddFillZone(x, y); });
}

void GraphCmdText(double x, double y, bool isPixel)
{
    drawOn(isPixel, {&x, &y}, [&](IGraphCommandTarget &t) { return t.CommandAddText(x, y); });
}

void GraphCmdRedraw(IGraphCommandTarget *window)
{
    if (window)
        window->CommandRedraw();
}

void GraphCmdRedrawPaint(IGraphCommandTarget *window)
{
    if (window)
        window->CommandRedrawPaint();
}

void GraphCmdSetImageSize(double w, double h, IGraphCommandTarget *window)
{
    // Rounding comes before the range test, so 0.4 becomes 0 and is refused, while -640.4 becomes
    // 640.
    w = std::fabs(RoundHalfEven(w));
    h = std::fabs(RoundHalfEven(h));
    // Written as a negated >= so that NaN fails too; finite() then stops infinities.
    if (!(w >= 1 && h >= 1) || !finite({w, h})) {
        fail("arguments non valides");
        return;
    }
    // No screen holds more: the window caps what it cannot show.
    constexpr double Largest = 100000;
    // The cap is applied while the values are still doubles, because converting a double too large
    // for int is undefined.
    if (window)
        window->CommandSetImageSize(int(std::min(w, Largest)), int(std::min(h, Largest)));
}

namespace {

// ---------------------------------------------------------------- drawing handlers

void start(TOperatorCall &call) { call.Result = ComplexZero; }

// The two flags make four handlers from one body. In the pixel form each coordinate loses its sign
// and is rounded, so -12.6 becomes 13; the world form passes values unchanged.
template <bool Arrow, bool Pixel>
void opLine(TOperatorCall &call)
{
    start(call);
    double v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = Pixel ? pixel(real(call, i)) : real(call, i);
    GraphCmdLine(v[0], v[1], v[2], v[3], Arrow, Pixel);
}

// The shapes given by two corners.
template <TBitMapObjectType Kind, bool Pixel>
void opCornerShape(TOperatorCall &call)
{
    start(call);
    double v[4];
    // The corners keep the order in which they were given; they are not sorted here.
    for (int i = 0; i < 4; ++i)
        v[i] = Pixel ? pixel(real(call, i)) : real(call, i);
    GraphCmdShape(v[0], v[1], v[2], v[3], Kind, Pixel);
}

// In pixels y grows downwards: the first corner is then the lower one on the picture.
template <bool Pixel>
void opCarre(TOperatorCall &call)
{
    // Operands are the centre and the side. Centre (2, 3) with side 4 gives h = 2 and the corners
    // (0, 5) and (4, 1).
    start(call);
    double xc = real(call, 0), yc = real(call, 1), side = std::fabs(real(call, 2));
    if (Pixel) {
        xc = pixel(xc);
        yc = pixel(yc);
        side = pixel(side);
    }
    // Tested after rounding, so a pixel side of 0.4 is refused as zero. A NaN side passes here and
    // is dropped silently by drawOn.
    if (side == 0) {
        fail("carré de côté nul");
        return;
    }
    const double h = side * 0.5;
    GraphCmdShape(xc - h, yc + h, xc + h, yc - h, botSquare, Pixel);
}

// The last two operands are half-axes, not the full width and height: centre (0, 0) with 3 and 2
// gives the box from (-3, 2) to (3, -2).
template <bool Pixel>
void opEllipse(TOperatorCall &call)
{
    start(call);
    double xc = real(call, 0), yc = real(call, 1);
    double rx = std::fabs(real(call, 2)), ry = std::fabs(real(call, 3));
    if (Pixel) {
        xc = pixel(xc);
        yc = pixel(yc);
        rx = pixel(rx);
        ry = pixel(ry);
    }
    if (rx == 0 || ry == 0) {
        fail("ellipse de \"rayon(s)\" nul(s)");
        return;
    }
    GraphCmdShape(xc - rx, yc + ry, xc + rx, yc - ry, botEllipse, Pixel);
}

// Unlike the square and the ellipse, a pixel circle may have its centre left of or above the
// picture: centre -20 with radius 50 spans -70 to 30, where pixel() would have moved the centre to
// 20.
template <bool Pixel>
void opCercle(TOperatorCall &call)
{
    start(call);
    double xc = real(call, 0), yc = real(call, 1), r = std::fabs(real(call, 2));
    if (Pixel) {
        // The centre keeps its sign.
        xc = RoundHalfEven(xc);
        yc = RoundHalfEven(yc);
        r = pixel(r);
    }
    if (r == 0) {
        fail("cercle de rayon nul");
        return;
    }
    GraphCmdShape(xc - r, yc + r, xc + r, yc - r, botCircle, Pixel);
}

// (x, y): the bottom-left corner of the triangle's box.
template <bool Pixel>
void opTriangleIso(TOperatorCall &call)
{
    // The first corner passed is the top-left one in both forms, so the sign of h depends on the
    // direction of y. From (10, 100) with width 40 and height 30, pixels give (10, 70) and (50,
    // 100), while world units give (10, 130) and (50, 100).
    start(call);
    double x = real(call, 0), y = real(call, 1);
    double w = std::fabs(real(call, 2)), h = std::fabs(real(call, 3));
    if (Pixel) {
        x = RoundHalfEven(x);
        y = RoundHalfEven(y);
        w = pixel(w);
        h = pixel(h);
    }
    if (w == 0 || h == 0) {
        fail();
        return;
    }
    if (Pixel)
        GraphCmdShape(x, y - h, x + w, y, botIsoTriangle, true);
    else
        GraphCmdShape(x, y + h, x + w, y, botIsoTriangle, false);
}

template <bool Pixel>
void opFillZone(TOperatorCall &call)
{
    start(call);
    const double x = real(call, 0), y = real(call, 1);
    GraphCmdFillZone(Pixel ? pixel(x) : x, Pixel ? pixel(y) : y, Pixel);
}

// Only the position is handed on; the window's CommandAddText receives no string from the command.
template <bool Pixel>
void opText(TOperatorCall &call)
{
    start(call);
    const double x = real(call, 0), y = real(call, 1);
    GraphCmdText(Pixel ? pixel(x) : x, Pixel ? pixel(y) : y, Pixel);
}

// ---------------------------------------------------------------- view handlers

void opSetDim2D(TOperatorCall &call)
{
    // The kind of window is checked before loading, so a 3D or missing window sets the error even
    // while a document loads.
    start(call);
    IGraphCommandTarget *t = target();
    if (!is2D(t)) {
        reserved2D();
        return;
    }
    if (!loading())
        GraphCmdSetImageSize(real(call, 0), real(call, 1), t);
}

void opSetDim3D(TOperatorCall &call)
{
    start(call);
    IGraphCommandTarget *t = target();
    if (!is3D(t)) {
        reserved3D();
        return;
    }
    if (!loading())
        GraphCmdSetImageSize(real(call, 0), real(call, 1), t);
}

// Two bounds in order; false when they are equal or not finite, or their span is not.
bool sorted(double a, double b, double &lo, double &hi)
{
    // NaN is refused whichever bound holds it. If a is NaN, min and max both return it and
    // finite() fails; if b is NaN, both return a, so lo equals hi. The span is tested because
    // finite bounds can still overflow, as with -1e308 and 1e308.
    lo = std::min(a, b);
    hi = std::max(a, b);
    return finite({lo, hi, hi - lo}) && lo != hi;
}

void opDomaine(TOperatorCall &call)
{
    start(call);
    if (loading())
        return;
    IGraphCommandTarget *t = target();
    if (!is2D(t)) {
        reserved2D();
        return;
    }
    TGraphCommandDomain d;
    // The operands are two x bounds, then two y bounds, each pair in either order.
    if (!sorted(real(call, 0), real(call, 1), d.XMin, d.XMax) ||
        !sorted(real(call, 2), real(call, 3), d.YMin, d.YMax)) {
        fail("domaine non valide");
        return;
    }
    t->CommandSetDomain(d);
}

void opEchelle(TOperatorCall &call)
{
    start(call);
    if (loading())
        return;
    IGraphCommandTarget *t = target();
    if (!is2D(t)) {
        reserved2D();
        return;
    }
    // Signs are dropped, so only a zero or non-finite scale is refused.
    const double ex = std::fabs(real(call, 0)), ey = std::fabs(real(call, 1));
    if (ex == 0 || ey == 0 || !finite({ex, ey})) {
        fail("échelle(s) non valide(s)");
        return;
    }
    t->CommandSetScales(ex, ey);
}

void opGraddelta(TOperatorCall &call)
{
    start(call);
    if (loading())
        return;
    IGraphCommandTarget *t = target();
    if (!is2D(t)) {
        reserved2D();
        return;
    }
    const double dx = std::fabs(real(call, 0)), dy = std::fabs(real(call, 1));
    if (dx == 0 || dy == 0 || !finite({dx, dy})) {
        fail();
        return;
    }
    t->CommandSetSteps(dx, dy);
}

void opZoomFacteur(TOperatorCall &call)
{
    start(call);
    if (loading())
        return;
    // The operand is a percentage and the window gets its inverse: 200 gives 0.5 and 50 gives 2. A
    // tiny non-zero percentage can make the inverse infinite, which is why factor is tested as
    // well as p.
    const double p = std::fabs(real(call, 0));
    const double factor = 1 / (p * 0.01);
    if (p == 0 || !finite({p, factor}) || factor == 0) {
        fail("facteur de zoom non valide");
        return;
    }
    if (IGraphCommandTarget *t = target())
        t->CommandZoomFactor(factor);
}

void opZoom(TOperatorCall &call)
{
    start(call);
    if (loading())
        return;
    IGraphCommandTarget *t = target();
    if (is3D(t)) {
        reserved2D();
        return;
    }
    // The bounds are checked before the null test below, so an invalid rectangle is reported even
    // when there is no window.
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    if (!sorted(real(call, 0), real(call, 1), x1, x2) ||
        !sorted(real(call, 2), real(call, 3), y1, y2)) {
        fail("domaine de zoom non valide");
        return;
    }
    if (!t)
        return;
    const TGraphCommandDomain d = t->CommandVisibleDomain();
    const int w = t->CommandPictureWidth(), h = t->CommandPictureHeight();
    const double sx = (w - 1) / (d.XMax - d.XMin), sy = (h - 1) / (d.YMax - d.YMin);
    // The rectangle in pixels, held within what an int takes (a rectangle far off the
    // picture still zooms there).
    const auto px = [](double v) {
        return double(RoundToInt32(std::clamp(v, -1e9, 1e9)));
    };
    // The inverse of toWorld. For a domain of 0 to 10 on 101 pixels, x from 2 to 4 gives columns
    // 20 to 40. The larger y gives the top row: y from 5 to 8 gives rows 20 to 50.
    const double left = px((x1 - d.XMin) * sx), right = px((x2 - d.XMin) * sx);
    const double top = px((d.YMax - y2) * sy), bottom = px((d.YMax - y1) * sy);
    if (!finite({sx, sy}) || !(left < right) || !(top < bottom))
        return; // under one pixel: nothing
    t->CommandZoomPixels(int(left), int(top), int(right), int(bottom));
}

// The window method is a template argument, so each command gets its own plain function of the
// type that registration takes.
template <void (IGraphCommandTarget::*Command)()>
void opWindowCommand(TOperatorCall &call)
{
    start(call);
    if (loading())
        return;
    if (IGraphCommandTarget *t = target())
        (t->*Command)();
}

template <TGraphCommandSwitch Which>
void opSwitch(TOperatorCall &call)
{
    start(call);
    if (loading())
        return;
    IGraphCommandTarget *t = target();
    if (!t)
        return;
    // The z switches exist only for 3D windows; the x and y ones are accepted in both kinds.
    const bool zAxis = Which == TGraphCommandSwitch::GraduationsZ ||
                       Which == TGraphCommandSwitch::LabelsZ || Which == TGraphCommandSwitch::AxisZ;
    if (zAxis && !t->CommandWindowIs3D()) {
        reserved3D();
        return;
    }
    // The repaint is requested only when CommandToggle returns true.
    if (t->CommandToggle(Which))
        GraphCmdRedrawPaint(t);
}

} // namespace

// Names ending in Pixgraph take the pixel instantiation, and their Graph partners the world one; a
// swapped flag would still compile. A new shape given by two corners needs only its pair of lines
// here, while shapes given by a centre or a base corner have handlers of their own.
void RegisterGraphCommandHandlers()
{
    RegisterOperatorHandler(ohLigneGraph, &opLine<false, false>);
    RegisterOperatorHandler(ohLignePixgraph, &opLine<false, true>);
    RegisterOperatorHandler(ohFlecheGraph, &opLine<true, false>);
    RegisterOperatorHandler(ohFlechePixgraph, &opLine<true, true>);
    RegisterOperatorHandler(ohRectangleGraph, &opCornerShape<botRectangle, false>);
    RegisterOperatorHandler(ohRectanglePixgraph, &opCornerShape<botRectangle, true>);
    RegisterOperatorHandler(ohCarreGraph, &opCarre<false>);
    RegisterOperatorHandler(ohCarrePixgraph, &opCarre<true>);
    RegisterOperatorHandler(ohRrectangleGraph, &opCornerShape<botRoundRect, false>);
    RegisterOperatorHandler(ohRrectanglePixgraph, &opCornerShape<botRoundRect, true>);
    RegisterOperatorHandler(ohParalleloGraph, &opCornerShape<botParall, false>);
    RegisterOperatorHandler(ohParalleloPixgraph, &opCornerShape<botParall, true>);
    RegisterOperatorHandler(ohTrapezeGraph, &opCornerShape<botTrapeze, false>);
    RegisterOperatorHandler(ohTrapezePixgraph, &opCornerShape<botTrapeze, true>);
    RegisterOperatorHandler(ohPentagoneGraph, &opCornerShape<botPentagone, false>);
    RegisterOperatorHandler(ohPentagonePixgraph, &opCornerShape<botPentagone, true>);
    RegisterOperatorHandler(ohEllipseGraph, &opEllipse<false>);
    RegisterOperatorHandler(ohEllipsePixgraph, &opEllipse<true>);
    RegisterOperatorHandler(ohCercleGraph, &opCercle<false>);
    RegisterOperatorHandler(ohCerclePixgraph, &opCercle<true>);
    RegisterOperatorHandler(ohLosangeGraph, &opCornerShape<botLosange, false>);
    RegisterOperatorHandler(ohLosangePixgraph, &opCornerShape<botLosange, true>);
    RegisterOperatorHandler(ohHexagoneGraph, &opCornerShape<botHexagone, false>);
    RegisterOperatorHandler(ohHexagonePixgraph, &opCornerShape<botHexagone, true>);
    RegisterOperatorHandler(ohOctogoneGraph, &opCornerShape<botOctogone, false>);
    RegisterOperatorHandler(ohOctogonePixgraph, &opCornerShape<botOctogone, true>);
    RegisterOperatorHandler(ohTrianglerectGraph, &opCornerShape<botRectTriangle, false>);
    RegisterOperatorHandler(ohTrianglerectPixgraph, &opCornerShape<botRectTriangle, true>);
    RegisterOperatorHandler(ohTriangleisoGraph, &opTriangleIso<false>);
    RegisterOperatorHandler(ohTriangleisoPixgraph, &opTriangleIso<true>);
    RegisterOperatorHandler(ohParallelepipedeGraph, &opCornerShape<botParallelepipede, false>);
    RegisterOperatorHandler(ohParallelepipedePixgraph, &opCornerShape<botParallelepipede, true>);
    RegisterOperatorHandler(ohEllipsoideGraph, &opCornerShape<botEllipso, false>);
    RegisterOperatorHandler(ohEllipsoidePixgraph, &opCornerShape<botEllipso, true>);
    RegisterOperatorHandler(ohConeGraph, &opCornerShape<botCone, false>);
    RegisterOperatorHandler(ohConePixgraph, &opCornerShape<botCone, true>);
    RegisterOperatorHandler(ohRemplirzoneGraph, &opFillZone<false>);
    RegisterOperatorHandler(ohRemplirzonePixgraph, &opFillZone<true>);
    RegisterOperatorHandler(ohTexteGraph, &opText<false>);
    RegisterOperatorHandler(ohTextePixgraph, &opText<true>);

    RegisterOperatorHandler(ohSetDimgraph2d, &opSetDim2D);
    RegisterOperatorHandler(ohSetDimgraph3d, &opSetDim3D);
    RegisterOperatorHandler(ohDomaineGraph, &opDomaine);
    RegisterOperatorHandler(ohEchelleGraph, &opEchelle);
    RegisterOperatorHandler(ohGraddeltaGraph, &opGraddelta);
    RegisterOperatorHandler(ohZoomfacteurGraph, &opZoomFacteur);
    RegisterOperatorHandler(ohZoomGraph, &opZoom);
    RegisterOperatorHandler(ohUnzoomGraph, &opWindowCommand<&IGraphCommandTarget::CommandUnzoom>);
    RegisterOperatorHandler(ohEffacerGraph, &opWindowCommand<&IGraphCommandTarget::CommandErase>);
    RegisterOperatorHandler(ohRepereGraph, &opWindowCommand<&IGraphCommandTarget::CommandToggleFrame>);
    RegisterOperatorHandler(ohGrilleGraph, &opWindowCommand<&IGraphCommandTarget::CommandToggleGrid>);
    RegisterOperatorHandler(ohGraduationsxGraph, &opSwitch<TGraphCommandSwitch::GraduationsX>);
    RegisterOperatorHandler(ohGraduationsyGraph, &opSwitch<TGraphCommandSwitch::GraduationsY>);
    RegisterOperatorHandler(ohGraduationszGraph, &opSwitch<TGraphCommandSwitch::GraduationsZ>);
    RegisterOperatorHandler(ohEtiquettesxGraph, &opSwitch<TGraphCommandSwitch::LabelsX>);
    RegisterOperatorHandler(ohEtiquettesyGraph, &opSwitch<TGraphCommandSwitch::LabelsY>);
    RegisterOperatorHandler(ohEtiquetteszGraph, &opSwitch<TGraphCommandSwitch::LabelsZ>);
    RegisterOperatorHandler(ohAxexGraph, &opSwitch<TGraphCommandSwitch::AxisX>);
    RegisterOperatorHandler(ohAxeyGraph, &opSwitch<TGraphCommandSwitch::AxisY>);
    RegisterOperatorHandler(ohAxezGraph, &opSwitch<TGraphCommandSwitch::AxisZ>);
}

} // namespace jorvane
