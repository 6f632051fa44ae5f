#include "catalogue/infowindow.h"

namespace jorvane {

TInfoWindow::TInfoWindow(QWidget *owner) : QWidget(owner, Qt::ToolTip) { hide(); }
TInfoWindow::~TInfoWindow() = default;
void TInfoWindow::SetDXRelax(int v) { if (v > 0) DXRelax_ = v; }
void TInfoWindow::SetDYRelax(int v) { if (v > 0) DYRelax_ = v; }
void TInfoWindow::SetHintPause(int ms) { HintPause_ = ms < 0 ? 1 : ms; }
void TInfoWindow::SetHintHidePause(int ms) { HintHidePause_ = ms < 1000 ? 1000 : ms; }
void TInfoWindow::SetHintMaxWidth(int w) { if (w > 30) HintMaxWidth_ = w; }
void TInfoWindow::SetHintText(const QString &text) { if (!text.isEmpty()) HintText_ = text; }
void TInfoWindow::SetHintFont(const QFont &font) { HintFont_ = font; }
void TInfoWindow::ShowAt(QPoint) { Shown_ = true; }
void TInfoWindow::CloseInfo(bool) { HideWindow(); Shown_ = true; }
void TInfoWindow::HideWindow() { hide(); }
QRect TInfoWindow::CalcHintRect() { return QRect(); }
void TInfoWindow::TimerProc(int &, qint64) {}
void TInfoWindow::paintEvent(QPaintEvent *) {}

TOperatorInfoWindow::TOperatorInfoWindow(QWidget *owner) : TInfoWindow(owner) {}
TOperatorInfoWindow::~TOperatorInfoWindow() = default;
void TOperatorInfoWindow::SetHintTextTitle(const QString &text) { if (!text.isEmpty()) HintTextTitle_ = text; }
void TOperatorInfoWindow::SetHintFontTitle(const QFont &font) { HintFontTitle_ = font; }
QColor TOperatorInfoWindow::Color() const { return palette().color(QPalette::Window); }
void TOperatorInfoWindow::SetColor(const QColor &) {}
QRect TOperatorInfoWindow::CalcTitleRect() { return QRect(); }
QRect TOperatorInfoWindow::CalcTextRect() { return QRect(); }
QRect TOperatorInfoWindow::CalcHintRect() { return QRect(); }
void TOperatorInfoWindow::paintEvent(QPaintEvent *) {}

void InstallOperatorInfoWindows() {}

} // namespace jorvane
