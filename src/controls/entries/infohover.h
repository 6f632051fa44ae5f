#pragma once
// What the hover windows of the operators share: the last point at which an operator info
// window was shown (a new one opens only once the mouse is more than the relax distance away
// from it), and the way the lists open such a window, set by the info windows' own layer.
#include <QPoint>
#include <QString>
#include <functional>

class QWidget;

namespace jorvane {

// How far the cursor may move before an info window closes; the callers' hover test too.
inline constexpr int InfoRelaxDistance = 3;
// The width within which the hint texts are wrapped.
inline constexpr int InfoHintMaxWidth = 280;

// The screen point of the last operator info window; (-1, -1) at start.
QPoint &LastOperatorInfoPosition();
// Whether p lies more than the relax distance from the last info point.
bool FarFromLastOperatorInfo(QPoint p);

// An operator info window to show at At (screen point) for the cursor at Cursor.
struct TOperatorInfoRequest {
    QWidget *Owner = nullptr;
    bool AlphaBlend = true;
    QString Title; // the call pattern
    QString Text;  // the description
    int LineHeight = 0;
    int HintPause = 1000;
    QPoint At;
    QPoint Cursor;
};
// Shows the window, runs it until it closes and gives the cursor point at which it was last
// shown (its LastCursorPos).
using TOperatorInfoFactory = std::function<QPoint(const TOperatorInfoRequest &request)>;
// Installed by the info windows (catalogue/infowindow.cpp) when the calculator window is made;
// with none installed nothing is shown.
void setOperatorInfoFactory(TOperatorInfoFactory factory);
const TOperatorInfoFactory &operatorInfoFactory();

} // namespace jorvane
