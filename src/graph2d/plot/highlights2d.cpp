// Highlights and hints of the graph image: elements under the mouse are shown by inverting
// pixels of GraphBitmap, so that the same call made twice puts the picture back.
#include <QFontMetrics>

#include <cmath>

#include "common/canvas/canvasprimitives.h"
#include "graph2d/plot/redraw2d.h"
#include "language/compiled/cfcomposite.h"
#include "values/numbertext.h"

namespace jorvane {

namespace {

// A text's box as drawn by the frame: measured in its font.
struct TextBox {
    int left, top, w, h;
};

// The left slot of column t + 1 holds a drawn sample: one of the column's two samples could
// be drawn (the pass then fills both slotCount).
bool leftSlotFilled(const TSampleSet &m, size_t t)
{
    // Slots are numbered from 1 and column t + 1 owns slots 2t + 1 and 2t + 2; a position past the
    // end counts as 0, which matches no slot. For t = 3 the pair is 7 and 8: the left sample may
    // sit in either, while the right one counts only in 8, because 9 already belongs to the next
    // column.
    const int32_t a = t < m.PixelIndex.size() ? m.PixelIndex[t] : 0;
    const int32_t b = t + 1 < m.PixelIndex.size() ? m.PixelIndex[t + 1] : 0;
    return a == int32_t(2 * t + 1) || a == int32_t(2 * t + 2) || b == int32_t(2 * t + 2);
}

// Passes the middle of the box and half its size, both by integer division: left 40 and width 21
// give middle 50 and half width 10.
void invertBox(TImageCanvas &canvas, const TextBox &b)
{
    FillRectByLines(canvas, b.left + b.w / 2, b.top + b.h / 2, b.w / 2, b.h / 2);
}

} // namespace

// Inverts the flagged elements straight in GraphBitmap, so a second call with the same hit, flags,
// layout and settings erases the highlight. If the axes or fonts change between the two calls, the
// second inverts other pixels and leaves traces. Objects and texts take precedence over axes,
// graduations, curves and fill zones, and an axis end (flag 4) takes precedence over everything
// else.
void TGraph2DCore::GraphSelectObject(const TGraphHit &hit, const std::vector<int> &functionFlags)
{
    const TGraphHitFlags &f = hit.Flags;
    bool any = false;
    for (bool b : f)
        any = any || b;
    if (!any || Plot.GraphBitmap.isNull())
        return;
    TImageCanvas canvas(&Plot.GraphBitmap);
    TCanvasStateSaver saver(canvas);
    canvas.Brush.Style = bsClear;
    canvas.Pen = TCanvasPen();
    canvas.Pen.Width = 1;
    canvas.Pen.Mode = pmNot;
    const TGraphState2D &g = Graph;
    const int W = Plot.ScreenWidth, H = Plot.ScreenHeight;
    const TAxesLayout &a = Axes;

    // Flag 12, the fill zone, is left out on purpose of this test: it is highlighted together with
    // axes, graduations and curves, and gives way to objects and texts.
    const bool objectOrText = f[4] || f[7] || f[8] || f[9] || f[10] || f[11] || f[13] || f[14] || f[15];
    if (!objectOrText) {
        if (f[12] && objects_->ValidIndex(golFillZone, hit.FillZoneIndex))
            objects_->DrawHighlight(canvas, golFillZone, hit.FillZoneIndex);
        if (f[1]) {
            // Marks both ends of the axis at equal distance from the borders: with W = 500 the
            // middles are columns 3 and 496, each three pixels from the edge column.
            FillRectByLines(canvas, 3, a.AxisRow, 3, g.AxeXThickness + 3);
            FillRectByLines(canvas, W - 4, a.AxisRow, 3, g.AxeXThickness + 3);
        }
        if (f[2]) {
            FillRectByLines(canvas, a.AxisColumn, 3, g.AxeYThickness + 3, 3);
            FillRectByLines(canvas, a.AxisColumn, H - 4, g.AxeYThickness + 3, 3);
        }
        // The sign of LabelXHeight gives the side of the axis: 6 puts the middle 3 rows below
        // AxisRow, -6 puts it 3 rows above. The size passed on needs the absolute value.
        if (f[5])
            for (int p : a.GradXPixels)
                FillRectByLines(canvas, p, a.AxisRow + g.LabelXHeight / 2, g.LabelXThickness,
                                std::abs(g.LabelXHeight));
        if (f[6])
            for (int p : a.GradYPixels)
                FillRectByLines(canvas, a.AxisColumn - g.LabelYWidth / 2, p, std::abs(g.LabelYWidth),
                                g.LabelYThickness);
        if (f[3]) {
            const int count = std::min<int>(Functions.FunctionCount(), int(functionFlags.size()));
            for (int j = 0; j < count; ++j) {
                // A function without an entry in Plot.Mem has no samples to mark and is passed
                // over.
                if (functionFlags[size_t(j)] != 1 || size_t(j) >= Plot.Mem.size())
                    continue;
                const CFcomposite &fn = *Functions.Functions[size_t(j)];
                const TSampleSet &m = Plot.Mem[size_t(j)];
                const size_t slotCount = std::min(m.PixelX.size(), m.PixelY.size());
                if (fn.PenMode == 0 || fn.PointShape == 0) {
                    const int e = fn.Width + 2;
                    // Marks are kept well apart because two overlapping inversions would cancel
                    // out. A width of 1 gives e = 3 and a gap of about 25 pixels.
                    const double gap = 6 * std::sqrt(2.0) * e;
                    bool first = true;
                    double cx = 0, cy = 0;
                    for (size_t t = 0; 2 * t < slotCount; ++t) {
                        if (!leftSlotFilled(m, t))
                            continue;
                        const int x = m.PixelX[2 * t], y = m.PixelY[2 * t];
                        // The distance runs from the last mark made, not from the previous sample,
                        // so closely spaced samples add up until the gap is reached. The first
                        // filled column is marked without this test.
                        if (!first && std::hypot(x - cx, y - cy) < gap)
                            continue;
                        FillRectByLines(canvas, x, y, e, e);
                        first = false;
                        cx = x;
                        cy = y;
                    }
                } else {
                    const double E = fn.GetPointSymbolExtent();
                    // The mark is smaller than the symbol: an extent of 16 gives e = 3, an extent
                    // of 8 gives 1.
                    const int e = int(std::lround(E / 4)) - 1;
                    bool first = true;
                    double cx = 0, cy = 0;
                    for (int32_t idx : m.PixelIndex) {
                        // An index of 0 means the sample has no pixel; one beyond the arrays is
                        // skipped too, before idx - 1 is used to read them.
                        if (idx <= 0 || size_t(idx) > slotCount)
                            continue;
                        const int x = m.PixelX[size_t(idx - 1)], y = m.PixelY[size_t(idx - 1)];
                        const double dx = x - cx, dy = y - cy;
                        // Same distance test as drawSymbol applies to functions that are not
                        // discrete: a sample within the extent of the last mark gets none.
                        if (!first && dx * dx + dy * dy <= E * E)
                            continue;
                        FillRectByLines(canvas, x, y, e, e);
                        first = false;
                        cx = x;
                        cy = y;
                    }
                }
            }
        }
    } else if (!f[4]) {
        // At most one object is highlighted, in the order text, arrow, shape, group; the axis
        // texts are reached only when none of these is flagged. ImageGraphiqueHint tests in the
        // same order, so hint and highlight stay on the same element.
        if (f[11])
            objects_->DrawHighlight(canvas, golText, hit.TextIndex);
        else if (f[13])
            objects_->DrawHighlight(canvas, golArrow, hit.ArrowIndex);
        else if (f[14])
            objects_->DrawHighlight(canvas, golShape, hit.ShapeIndex);
        else if (f[15])
            objects_->DrawHighlight(canvas, golGroup, hit.GroupIndex);
        else {
            auto measure = [](const QString &name, int size, int style, const QString &text) {
                const QFontMetrics fm(GraphFont(name, size, style));
                return std::make_pair(fm.horizontalAdvance(text), fm.height());
            };
            if (f[7]) {
                const auto [w, h] = measure(g.PolNameGraphAxeXLabel, g.LabelAxeXSize,
                                            g.PolStyleGraphAxeXLabel, g.LabelAxeXValue);
                // The text ends near the right border and sits above the axis: with W = 500,
                // LabelAxeXDX = 5 and a width of 10, left is 484.
                invertBox(canvas, {W - g.LabelAxeXDX - w - 1, a.AxisRow - g.LabelAxeXDY - h, w, h});
            }
            if (f[8]) {
                const auto [w, h] = measure(g.PolNameGraphAxeYLabel, g.LabelAxeYSize,
                                            g.PolStyleGraphAxeYLabel, g.LabelAxeYValue);
                invertBox(canvas, {a.AxisColumn + g.LabelAxeYDX, g.LabelAxeYDY, w, h});
            }
            if (f[9] && a.GradXPixels.size() >= 2) {
                for (size_t i = 0; i < a.GradXPixels.size(); ++i) {
                    const auto [w, h] = measure(g.PolNameGraphAxeX, g.LabelValXSize, g.PolStyleGraphAxeX,
                                                GraduationText(a.GradXValues[i]));
                    invertBox(canvas, {GraduationTextLeft(a.GradXPixels[i] + g.DXLabelX, w, W),
                                       a.AxisRow + g.LabelXHeight + g.DYLabelX, w, h});
                }
            }
            if (f[10] && a.GradYPixels.size() >= 2) {
                for (size_t i = 0; i < a.GradYPixels.size(); ++i) {
                    const auto [w, h] = measure(g.PolNameGraphAxeY, g.LabelValYSize, g.PolStyleGraphAxeY,
                                                GraduationText(a.GradYValues[i]));
                    // The text lies left of the graduation mark: axis column 100, mark width 6,
                    // offset 5 and text width 20 ask for left 69, which GraduationTextLeft
                    // receives with the picture width.
                    invertBox(canvas, {GraduationTextLeft(a.AxisColumn - g.LabelYWidth - g.DXLabelY - w, w, W),
                                       a.GradYPixels[i] + g.DYLabelY, w, h});
                }
            }
        }
    }
    if (f[4]) {
        canvas.Pen.Style = psSolid;
        canvas.Pen.Mode = pmNot;
        canvas.Brush.Style = bsClear;
        // Each triangle has its tip on the border and its base 14 pixels inside. Ends 0 to 3 are
        // left, right, top and bottom; another value draws nothing.
        switch (hit.AxisEnd) {
        case 0: DrawOffsetTriangle(canvas, 0, a.AxisRow, {0, 0}, {14, -6}, {14, 6}); break;
        case 1: DrawOffsetTriangle(canvas, W - 1, a.AxisRow, {0, 0}, {-14, -6}, {-14, 6}); break;
        case 2: DrawOffsetTriangle(canvas, a.AxisColumn, 0, {0, 0}, {-6, 14}, {6, 14}); break;
        case 3: DrawOffsetTriangle(canvas, a.AxisColumn, H - 1, {0, 0}, {-6, -14}, {6, -14}); break;
        default: break;
        }
    }
    // While DrawingHighlights is set the bitmap changes without a paint request from here.
    if (!DrawingHighlights && Window)
        Window->PaintNow();
}

// Gives an empty string for a click, with hints off or when nothing is flagged.
QString TGraph2DCore::ImageGraphiqueHint(bool forClick, bool hintsOn, const TGraphHit &hit,
                                         const std::vector<int> &functionFlags) const
{
    const TGraphHitFlags &f = hit.Flags;
    bool any = false;
    for (bool b : f)
        any = any || b;
    if (!any || forClick || !hintsOn)
        return {};
    QString t;
    const bool objectOrText = f[4] || f[7] || f[8] || f[9] || f[10] || f[11] || f[13] || f[14] || f[15];
    if (!objectOrText) {
        // The tests that follow overwrite each other, so the last flagged element names the hint:
        // graduations win over axes, and axes over the fill zone. Flag 0 alone leaves it empty.
        if (f[0] || f[12])
            t = f[12] && hit.FillZoneIndex >= 0 ? QStringLiteral("zone de remplissage") : QString();
        if (f[1]) t = QStringLiteral("axe X");
        if (f[2]) t = QStringLiteral("axe Y");
        if (f[5]) t = QStringLiteral("graduations de l'axe X");
        if (f[6]) t = QStringLiteral("graduations de l'axe Y");
        if (f[3]) {
            // Flagged functions replace any name set above, with one line each, such as "F1 [ ..."
            // for index 0.
            t.clear();
            const QFontMetrics fm{QFont()};
            const auto measure = [&fm](const QString &s) { return fm.horizontalAdvance(s); };
            const int count = std::min<int>(Functions.FunctionCount(), int(functionFlags.size()));
            bool first = true;
            for (int j = 0; j < count; ++j) {
                if (functionFlags[size_t(j)] != 1)
                    continue;
                QString fitted;
                int width = 0;
                // The closing bracket is not added below; it has to come with the fitted text,
                // hence the two endings passed here.
                FitTextToWidth(Functions.Functions[size_t(j)]->GetExpressionText(),
                               QStringLiteral(" ]"), QStringLiteral("... ]"), 200, measure, fitted,
                               width);
                if (!first)
                    t += QStringLiteral("\n\r");
                t += QStringLiteral("F") + QString::number(j + 1) + QStringLiteral(" [ ") + fitted;
                first = false;
            }
        }
    } else if (f[4]) {
        // Same numbering as the triangles of GraphSelectObject; index 2 is the maximum of Y
        // because rows grow downwards.
        static const char *ends[] = {"minimum de l'axe X", "maximum de l'axe X", "maximum de l'axe Y",
                                     "minimum de l'axe Y"};
        if (hit.AxisEnd >= 0 && hit.AxisEnd <= 3)
            t = QString::fromUtf8(ends[hit.AxisEnd]);
    } else if (f[11]) {
        t = objects_->Hint(golText, hit.TextIndex);
    } else if (f[13]) {
        t = objects_->Hint(golArrow, hit.ArrowIndex);
    } else if (f[14]) {
        t = objects_->Hint(golShape, hit.ShapeIndex);
    } else if (f[15]) {
        t = objects_->Hint(golGroup, hit.GroupIndex);
    } else {
        if (f[7]) t = QStringLiteral("étiquette de l'axe X");
        if (f[8]) t = QStringLiteral("étiquette de l'axe Y");
        if (f[9]) t = QStringLiteral("étiquettes des graduations de l'axe X");
        if (f[10]) t = QStringLiteral("étiquettes des graduations de l'axe Y");
    }
    if (!t.isEmpty())
        t += QStringLiteral("\n\r(click droit pour modifier)");
    return t;
}

} // namespace jorvane
