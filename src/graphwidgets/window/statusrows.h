#pragma once
// The status rows of a graph window: how the width of a row is shared among its bars, their
// splitters and frames, and the pictures of the graph row.
#include <QList>
#include <QPixmap>
#include <array>
#include <functional>

class QFont;
class QWidget;
class QMenu;
class QToolBar;
class QSize;
class QString;

namespace jorvane {

class TEntryStatusBar;

// The size of the graph row's pictures, and the margin of a bar's text.
inline constexpr int StatusIconWidth = 16, StatusIconHeight = 14;
inline constexpr int StatusTextMargin = 6;

// A row of up to four bars: their minimum widths, the order in which they receive width and
// the order in which they give it up.
struct TStatusRowRule {
    int Count;
    std::array<int, 4> Min;
    std::array<int, 4> GrowOrder;
    std::array<int, 4> ShrinkOrder;
    // In a full layout the last bar of the grow order also takes the rest at the last column.
    bool LastTakesRestAtEnd;
    // The last bar of the grow order gets no more than it needs either.
    bool LastCapped = false;
};
// The graph row (scales, steps, reference domain, shown domain) and the editor row (entry
// number, caret, state).
extern const TStatusRowRule GraphStatusRow, EditorStatusRow;

// The widths of the bars. newWidth: the row's new width, or -1 for a full layout at the row's
// width panelWidth; fixed: the widths of everything in the row but the bars; need: the widths
// the texts ask for; current: the bars' widths now. No width comes back below its minimum, and
// a narrower row cuts no text while another bar holds more than it needs.
std::array<int, 4> DistributeStatusRow(const TStatusRowRule &rule, int newWidth, int fixed,
                                       const std::array<int, 4> &need,
                                       const std::array<int, 4> &current, int panelWidth);

// A row's new width and its width before go to adjust (-1, -1 at its first size).
void OnStatusRowResized(QWidget *row, std::function<void(int, int)> adjust);
// A splitter of a row: dragging it gives the bar on its left a new width (at least its
// minimum), then place() lays the row out again.
QWidget *StatusRowSplitter(const QString &name, QWidget *parent, QWidget *bar, int minimum,
                           std::function<void()> place);

// The frame of a graph window's status row: panel, the strip of bars sub (at the left, taking the
// width) and a close button named closeName at the right, which calls onClose.
void BuildGraphStatusFrame(QWidget *parent, QWidget *&panel, QWidget *&sub, const QString &closeName,
                           std::function<void()> onClose);
// The editor row's three bars at widths w, its two splitters between them, from the left.
void PlaceEntryStatusBars(const std::array<TEntryStatusBar *, 3> &bars, const std::array<QWidget *, 2> &splitters,
                          int height, const std::array<int, 3> &w);
// The graph row's tool bar "TBToolbarSBG1" with its zoom button (named buttonName, showing
// icon) that opens zoomMenu.
QToolBar *NewZoomStatusToolBar(QWidget *row, const QSize &iconSize, const QPixmap &icon, QMenu *zoomMenu,
                               const QString &buttonName);
// The designed widths of the editor row's bars (entry number, caret, state).
inline constexpr std::array<int, 3> EntryStatusDesignedWidths{80, 90, 200};
// The editor row "PanelSubStatusRichEdit" in parent and its three bars at their designed widths:
// bars 0 and 1 show their text, bar 2 the picture and colour of the entry state that state()
// gives. Each bar reports the width its text needs to onNeed (bar index, width) as soon as its
// text changes.
std::array<TEntryStatusBar *, 3> BuildEntryStatusBars(QWidget *parent, QWidget *&row, std::function<int()> state,
                                                      std::function<void(int, int)> onNeed);
// A bar of a graph row: named name + index, with its hint, at its designed width; by default it
// needs the width of its picture and text (GraphStatusBarNeed).
TEntryStatusBar *NewStatusRowBar(const QString &name, const char *hint, int designedWidth, QWidget *row);
// The width a bar of a graph row needs for text: its frame, the picture and its gap, the text
// in font, the margin.
int GraphStatusBarNeed(const QFont &font, const QString &text);

// Pictures of the graph row: 0 shown domain zoomed, 1 shown domain at 100 %, 2 scales,
// 3 reference domain, 4 x step, 5 y step, 6 fix the shown domain, 7 restore the previous
// one, 8 the grid. The row's tool bars show pictures only, so that the bars keep the width.
const QList<QPixmap> &GraphStatusIcons();

} // namespace jorvane
