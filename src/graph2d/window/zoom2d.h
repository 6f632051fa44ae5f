#pragma once
// Zoom and domain rules of a 2D graph window that need no widget: the items of the Zoom
// submenu, the bounds of a zoom computed from the reference ("100 %") domain, the automatic fit
// of the y range, the domain and step edits as the tool windows apply them, and the copy of the
// window state into its graph-parameter record.
#include <QString>
#include <array>
#include <optional>

namespace jorvane {

class TGraphState2D;
struct TGraphParam2D;
struct TPlotState2D;

// Positions of the Zoom submenu (separators at 1 and 10).
inline constexpr int ZoomItemCount = 13;
inline constexpr int ZoomIndex100 = 0, ZoomIndexPerso = 11, ZoomIndexAuto = 12;

struct TZoomItem {
    const char *Name;    // empty for a separator
    const char *Caption; // UTF-8
    const char *Hint;
    double Margin;       // b: the bounds move in by b times the reference width and height
    double Factor;       // ZoomFactor after the item
};
const std::array<TZoomItem, ZoomItemCount> &ZoomItems();
// A fixed item (100 % and the eight ratios).
bool IsFixedZoomItem(int position);

// The shown bounds of a zoom with margin ratio b: XMin, XMax, YMin, YMax.
std::array<double, 4> ZoomBounds(const TGraphState2D &g, double margin);

// The y range that fits the drawn values (their largest and smallest real values over every
// function), with a margin of 1 % of the span, or of max(1, |value|) for a constant. Nothing
// when no finite value was drawn or the range or its width would not be finite.
std::optional<std::array<double, 2>> AutoZoomRange(double smallest, double largest);
// The smallest and largest drawn values over the first `count` functions of the caches
// (+1.7e308 and -1.7e308 when none).
std::array<double, 2> DrawnValueRange(const TPlotState2D &plot, int count);

// The texts of the "Domaine du graphique" edits.
struct TDomainTexts {
    QString XMin, XMax, YMin, YMax, XScale, YScale;
};
// The edits as they show the window: the shown bounds while zoomed, else the reference ones
// ("%.4g"), and the scales ("%5.2e").
TDomainTexts DomainTexts(const TGraphState2D &g);
// Applies the edits the way the domain tool window does: a text that is no number (an empty
// one too) keeps its value; x bounds only when the new maximum exceeds the new minimum, y bounds likewise (to the
// shown domain while zoomed, else to the reference domain, which the shown one follows); a
// step that would cut a range into more than 100 parts becomes a hundredth of it; a scale only
// when above 0 and below 1e16.
void ApplyDomainTexts(TGraphState2D &g, const TDomainTexts &texts);
// The reference domain takes the bounds and the shown domain follows through the setters; a
// reference step that would cut its range into more than 100 parts becomes a hundredth of it.
// (The edits of an unzoomed window and the domain command of the entry lines.)
void SetReferenceDomain(TGraphState2D &g, double xMin, double xMax, double yMin, double yMax);
// Applies a graduation step the way the graduations tool window does: no number or a negative
// value keeps the step; a step not above a hundredth of the reference range becomes that
// hundredth; to the shown step while zoomed, else to the reference step.
void ApplyStepText(TGraphState2D &g, bool yAxis, const QString &text);
// The step in force as its edit shows it ("%.4g").
QString StepText(const TGraphState2D &g, bool yAxis);

// Copies the window state into the graph settings of its record (block 1), the reference
// domain as the record's domain.
void UpdateGraphParam(const TGraphState2D &g, TGraphParam2D &record);

} // namespace jorvane
