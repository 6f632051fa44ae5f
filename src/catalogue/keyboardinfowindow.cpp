#include "catalogue/keyboardinfowindow.h"

namespace jorvane {

TKeyBoardInfoWindow::TKeyBoardInfoWindow(QWidget *owner) : QWidget(owner, Qt::ToolTip) { hide(); }
TKeyBoardInfoWindow::~TKeyBoardInfoWindow() = default;
void TKeyBoardInfoWindow::SetHintHidePause(int ms) { HintHidePause_ = ms < 1000 ? 1000 : ms; }
void TKeyBoardInfoWindow::SetHintMaxWidth(int w) { if (w > 30) HintMaxWidth_ = w; }
void TKeyBoardInfoWindow::SetHintText(const QString &text) { if (!text.isEmpty()) HintText_ = text; }
void TKeyBoardInfoWindow::SetHintFont(const QFont &font) { HintFont_ = font; }
void TKeyBoardInfoWindow::ShowAt(QPoint) {}
void TKeyBoardInfoWindow::ShowAndRun(QPoint) {}
void TKeyBoardInfoWindow::CloseInfo(bool) { HideInfo(); Closed_ = true; InLoop_ = false; }
void TKeyBoardInfoWindow::HideInfo() { hide(); }
QRect TKeyBoardInfoWindow::CalcHintRect() { return QRect(); }
void TKeyBoardInfoWindow::TimerProc(int &, qint64) {}
void TKeyBoardInfoWindow::paintEvent(QPaintEvent *) {}

TOperatorKeyboardInfoWindow::TOperatorKeyboardInfoWindow(QWidget *owner) : TKeyBoardInfoWindow(owner) {}
TOperatorKeyboardInfoWindow::~TOperatorKeyboardInfoWindow() = default;
void TOperatorKeyboardInfoWindow::SetLines(const QStringList &lines) { Lines_ = lines; }
void TOperatorKeyboardInfoWindow::SetHintSelect(int index) { HintSelect_ = index; }
void TOperatorKeyboardInfoWindow::SetHintFontSelect(const QFont &font) { HintFontSelect_ = font; }
void TOperatorKeyboardInfoWindow::SetHintFontBorder(const QFont &font) { HintFontBorder_ = font; }
QRect TOperatorKeyboardInfoWindow::CalcBorderTextRect(const QString &) { return QRect(); }
QRect TOperatorKeyboardInfoWindow::CalcSelectTextRect(const QString &) { return QRect(); }
QRect TOperatorKeyboardInfoWindow::CalcHintTextRect(const QString &) { return QRect(); }
QRect TOperatorKeyboardInfoWindow::CalcHintRect() { return QRect(); }
void TOperatorKeyboardInfoWindow::paintEvent(QPaintEvent *) {}

} // namespace jorvane
