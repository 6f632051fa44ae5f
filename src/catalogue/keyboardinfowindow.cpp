/*
 * Implements a hint that stays up in a nested event loop while typing goes on in the window that
 * has the focus. ShowAndRun resets the state, starts the timers, places the window and blocks in
 * RunKeyLoop, whose filter passes events to LoopEvent, which gives the keys to LoopKey. The
 * closing cases meet in CloseInfo, which hides the window, sets Closed_ and quits the loop; Loop_
 * stays set until the loop has returned. The derived class measures its lines into LineRects_ and
 * stacks those rectangles when painting, so a measurement must come before a paint.
 */
#include "catalogue/keyboardinfowindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimerEvent>
#include <QToolTip>

#include <algorithm>

#include "catalogue/infoloop.h"
#include "common/program/dialogs.h"
#include "platform/qtcolor.h"
#include "settings/textoptions.h"

namespace jorvane {

namespace {

// Exclusive edges, x plus width: QRect::right() is one less, so a rectangle from 0 with width 10
// gives 10 here and 9 there. EdgesRect expects edges of this kind.
int RightEdgeOf(const QRect &r) { return r.x() + r.width(); }
int BottomEdgeOf(const QRect &r) { return r.y() + r.height(); }
QRect EdgesRect(int left, int top, int right, int bottom)
{
    return QRect(left, top, right - left, bottom - top);
}

bool IsKeypadDigit(const QKeyEvent *k)
{
    return (k->modifiers() & Qt::KeypadModifier) && k->key() >= Qt::Key_0 && k->key() <= Qt::Key_9;
}

// The keys that close the hint when pressed, and when released.
bool ClosesOnPress(int key)
{
    switch (key) {
    case Qt::Key_Backspace:
    case Qt::Key_Clear:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Control:
    case Qt::Key_Escape:
        return true;
    default:
        return false;
    }
}

// Delete is not among the press keys: its press goes through to the edit and its release closes
// the hint. Return and Enter act on the press alone.
bool ClosesOnRelease(int key)
{
    switch (key) {
    case Qt::Key_Backspace:
    case Qt::Key_Clear:
    case Qt::Key_Control:
    case Qt::Key_Escape:
    case Qt::Key_Delete:
        return true;
    default:
        return false;
    }
}

// A key of the system's menu keys: with Alt (and not Ctrl, which with Alt types characters)
// or F10.
bool IsSystemKey(const QKeyEvent *k)
{
    const Qt::KeyboardModifiers m = k->modifiers();
    return ((m & Qt::AltModifier) && !(m & Qt::ControlModifier)) ||
           (k->key() == Qt::Key_F10 && !(m & Qt::ControlModifier));
}

} // namespace

// ---------------------------------------------------------------- TKeyBoardInfoWindow

TKeyBoardInfoWindow::TKeyBoardInfoWindow(QWidget *owner)
    : THintWindow(owner, 6500)
{
}

// RunKeyLoop may still be waiting further down the stack, so its loop has to be told to end when
// the window is deleted.
TKeyBoardInfoWindow::~TKeyBoardInfoWindow()
{
    StopTimers();
    if (Loop_)
        Loop_->Quit();
}

void TKeyBoardInfoWindow::MeasureAndSize()
{
    TextRect_ = CalcHintRect();
    ResizeContent(TextRect_.width() + 9, TextRect_.height() + 1);
}

// The size comes first because the position is computed from it. A hint that is already visible is
// only moved and raised.
void TKeyBoardInfoWindow::PlaceAndShow(QPoint p)
{
    MeasureAndSize();
    Position_ = KeyboardInfoPosition(p, ContentSize(), THeight, ShowMode, PopupScreenSize());
    QToolTip::hideText();
    move(Position_);
    if (!isVisible())
        show();
    raise();
}

// A new ShowTime_ gives the hint its full time again. Closed_ and the timers stay as they are, so
// a closed hint has to come back through ShowAndRun.
void TKeyBoardInfoWindow::ShowAt(QPoint p)
{
    ShowTime_ = PopupClockMs();
    PlaceAndShow(p);
}

// Blocks until the hint closes, unless a loop is already running; then it only refreshes and moves
// the window and returns at once.
void TKeyBoardInfoWindow::ShowAndRun(QPoint p)
{
    // A closed window shown again starts afresh.
    Closed_ = false;
    Running_ = true;
    ShowTime_ = PopupClockMs();
    if (HideTimer_ == 0)
        HideTimer_ = startTimer(500);
    FadeStart_ = ShowTime_;
    MeasureAndSize();
    // The fade's step for elapsed time 0 runs before the window is shown. Without a fade the
    // window is set opaque here.
    if (AlphaBlend) {
        int none = 0;
        TimerProc(none, 0);
    } else {
        CurrentAlpha_ = 255;
        setWindowOpacity(1.0);
    }
    PlaceAndShow(p);
    if (!InLoop_)
        RunKeyLoop();
}

// The ids go back to 0 because ShowAndRun and RunKeyLoop start a timer only when its id is 0.
void TKeyBoardInfoWindow::StopTimers()
{
    if (HideTimer_) {
        killTimer(HideTimer_);
        HideTimer_ = 0;
    }
    if (FadeTimer_) {
        killTimer(FadeTimer_);
        FadeTimer_ = 0;
    }
}

void TKeyBoardInfoWindow::HideInfo()
{
    hide();
}

// The argument is not used. Closed_ is set before the loop quits, so RunKeyLoop finds the window
// closed and does not close it a second time.
void TKeyBoardInfoWindow::CloseInfo(bool)
{
    HideInfo();
    Closed_ = true;
    Running_ = false;
    InLoop_ = false;
    StopTimers();
    if (Loop_)
        Loop_->Quit();
}

void TKeyBoardInfoWindow::CloseLoop()
{
    CloseInfo(true);
}

void TKeyBoardInfoWindow::closeEvent(QCloseEvent *event)
{
    CloseInfo(true);
    event->accept();
}

void TKeyBoardInfoWindow::timerEvent(QTimerEvent *event)
{
    const int id = event->timerId();
    if (id > 0 && id == HideTimer_) {
        // Tested on a 500 ms tick, so the hint can outlast its pause by about one tick: with a
        // pause of 3000, a tick at exactly 3000 keeps it and the next, near 3500, closes it.
        if (qRound(double(PopupClockMs() - ShowTime_)) > HintHidePause_)
            CloseLoop();
    } else if (id > 0 && id == FadeTimer_) {
        TimerProc(FadeTimer_, qRound(double(PopupClockMs() - FadeStart_)));
    } else {
        QWidget::timerEvent(event);
    }
}

void TKeyBoardInfoWindow::RunKeyLoop()
{
    if (!Running_)
        return;
    InLoop_ = true;
    // The tick is a tenth of the fade: a FadeDuration_ of 200 gives one every 20 ms. The fade's
    // clock restarts here, so the time spent on measuring and placing does not count.
    if (AlphaBlend && FadeTimer_ == 0 && CurrentAlpha_ < 255) {
        FadeTimer_ = startTimer(qRound(FadeDuration_ * 0.1));
        FadeStart_ = PopupClockMs();
    }
    // The window may be deleted while the loop runs. After that no member may be touched, hence
    // the test before Loop_ is cleared.
    QPointer<TKeyBoardInfoWindow> self(this);
    TInfoLoop loop(this, [this](QObject *watched, QEvent *event) {
        return LoopEvent(watched, event);
    });
    Loop_ = &loop;
    loop.Run();
    if (!self)
        return;
    Loop_ = nullptr;
    // Left without a closing case (the program quits): closed all the same.
    if (!Closed_)
        CloseInfo(true);
    InLoop_ = false;
}

// Returning true keeps the key from its receiver. System keys are settled first, then the closing
// keys; what is left, such as plain letters, returns false and reaches the edit.
bool TKeyBoardInfoWindow::LoopKey(QObject *watched, QKeyEvent *k)
{
    const bool press = k->type() == QEvent::KeyPress;
    const int key = k->key();
    QWidget *focusWidget = QApplication::focusWidget();
    QObject *focus = focusWidget ? static_cast<QObject *>(focusWidget) : watched;
    if (IsSystemKey(k)) {
        if (press) {
            // Alt, or Shift while Alt is down, is taken without closing, so that a character code
            // can still follow on the keypad.
            if (key == Qt::Key_Alt || key == Qt::Key_Shift)
                return true;
            // Alt and the keypad's digits type a character by its code.
            if (IsKeypadDigit(k)) {
                SendPastPopupLoops(focus, k);
                return true;
            }
            CloseLoop();
            return true;
        }
        if (key == Qt::Key_Alt || key == Qt::Key_Escape)
            CloseLoop();
        return true;
    }
    // Qt reports the modifiers as they are after the event, so the release of Alt itself no longer
    // carries AltModifier and misses the branch above.
    if (!press && key == Qt::Key_Alt) {
        CloseLoop();
        return true;
    }
    if (press ? ClosesOnPress(key) : ClosesOnRelease(key)) {
        // The hint is hidden before the key is handed on. Loop_ is still valid after CloseLoop,
        // because RunKeyLoop clears it only once the loop has returned. The key is delivered by
        // hand since returning true stops its normal way.
        CloseLoop();
        Loop_->HandOn(focus, k);
        return true;
    }
    return false;
}

bool TKeyBoardInfoWindow::LoopEvent(QObject *watched, QEvent *event)
{
    auto *w = qobject_cast<QWidget *>(watched);
    const bool toMe = w && (w == this || isAncestorOf(w));
    switch (event->type()) {
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
    case QEvent::ActivationChange:
        return toMe;
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseMove: {
        // Mouse moves do not close this hint. A move is redirected only when the hook claims it
        // and the message has a target; otherwise it goes on as usual.
        if (!OnIsItAFriendMessage)
            return false;
        TPopupMessage m = PopupMessageOf(watched, static_cast<QMouseEvent *>(event));
        bool isFriend = false;
        QObject *friendWindow = nullptr;
        OnIsItAFriendMessage(this, m, isFriend, friendWindow);
        if (!isFriend || !m.Target)
            return false;
        SendPopupMessage(m);
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick: {
        auto *me = static_cast<QMouseEvent *>(event);
        const QPoint global = me->globalPosition().toPoint();
        TPopupMessage m = PopupMessageOf(watched, me);
        bool isFriend = false;
        QObject *friendWindow = nullptr;
        if (OnIsItAFriendMessage)
            OnIsItAFriendMessage(this, m, isFriend, friendWindow);
        const bool release = event->type() == QEvent::MouseButtonRelease ||
                             event->type() == QEvent::NonClientAreaMouseButtonRelease;
        // Releasing the left or right button does not close the hint, as the press may have come
        // before the hint was shown. A middle button's release is not exempt.
        const bool keptRelease =
            release && (me->button() == Qt::LeftButton || me->button() == Qt::RightButton);
        if (!isFriend && !keptRelease && InfoCursorElsewhere(this, parentWidget(), global)) {
            CloseLoop();
            // While the program is busy, the click that closed the hint is dropped instead of
            // being handed on.
            if (busyState().NotBusy())
                Loop_->HandOnToWidgetUnder(me);
            return true;
        }
        if (isFriend && m.Target) {
            SendPopupMessage(m);
            return true;
        }
        return false;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return LoopKey(watched, static_cast<QKeyEvent *>(event));
    case QEvent::ApplicationDeactivate:
        CloseLoop();
        return false;
    default:
        // The program ends (the request goes on) or another program took the activation.
        if (QuitsOrDeactivatesApplication(watched, event))
            CloseLoop();
        return false;
    }
}

// ---------------------------------------------------------------- TOperatorKeyboardInfoWindow

TOperatorKeyboardInfoWindow::TOperatorKeyboardInfoWindow(QWidget *owner)
    : TKeyBoardInfoWindow(owner)
{
    // QFont has value semantics, so HintFont_ keeps the plain weight although the same local font
    // is made bold afterwards for the other two.
    const HintOptions &h = hintOptions();
    BackColor_ = QColorOf(h.OPARGHINT_COLBKG);
    QFont font(h.OPARGHINT_POLNAME, h.OPARGHINT_SIZETXT);
    HintFont_ = font;
    font.setBold(true);
    HintFontSelect_ = font;
    HintFontBorder_ = font;
    HintFontColor_ = QColorOf(h.OPARGHINT_COLTXT);
    HintFontSelectColor_ = HintFontColor_;
    // The brackets and separators look like the operators of the analysed entries.
    HintFontBorderColor_ = QColorOf(textOptions().COLTXT_ANAOPVAL);
}

TOperatorKeyboardInfoWindow::~TOperatorKeyboardInfoWindow() = default;

void TOperatorKeyboardInfoWindow::SetLines(const QStringList &lines)
{
    Lines_ = lines;
    LineRects_ = QList<QRect>(lines.size());
    TextRect_ = CalcHintRect();
    update();
}

// The bold font can be wider, so another selected line means measuring again. The window itself is
// resized only at the next MeasureAndSize. An index outside the list leaves every line in the
// plain font.
void TOperatorKeyboardInfoWindow::SetHintSelect(int index)
{
    HintSelect_ = index;
    TextRect_ = CalcHintRect();
    update();
}

void TOperatorKeyboardInfoWindow::SetHintFontSelect(const QFont &font)
{
    HintFontSelect_ = font;
    TextRect_ = CalcHintRect();
    update();
}

void TOperatorKeyboardInfoWindow::SetHintFontBorder(const QFont &font)
{
    HintFontBorder_ = font;
    TextRect_ = CalcHintRect();
    update();
}

void TOperatorKeyboardInfoWindow::SetHintFontSelectColor(const QColor &c)
{
    HintFontSelectColor_ = c;
    update();
}

void TOperatorKeyboardInfoWindow::SetHintFontBorderColor(const QColor &c)
{
    HintFontBorderColor_ = c;
    update();
}

QRect TOperatorKeyboardInfoWindow::CalcBorderTextRect(const QString &text)
{
    return MeasureLine(HintFontBorder_, text);
}

QRect TOperatorKeyboardInfoWindow::CalcSelectTextRect(const QString &text)
{
    return MeasureLine(HintFontSelect_, text);
}

QRect TOperatorKeyboardInfoWindow::CalcHintTextRect(const QString &text)
{
    return MeasureLine(HintFont_, text);
}

int TOperatorKeyboardInfoWindow::BracketWidth()
{
    return CalcBorderTextRect(QString(HintLeftPar)).width() + 1;
}

QRect TOperatorKeyboardInfoWindow::CalcHintRect()
{
    const int w = BracketWidth();
    int right = 0, height = 0;
    LineRects_.resize(Lines_.size());
    for (qsizetype i = 0; i < Lines_.size(); ++i) {
        const QRect r = i == HintSelect_ ? CalcSelectTextRect(Lines_.at(i))
                                         : CalcHintTextRect(Lines_.at(i));
        LineRects_[i] = EdgesRect(w + r.left(), r.top(), w + RightEdgeOf(r), BottomEdgeOf(r));
        right = std::max(right, RightEdgeOf(r));
        height += r.height() + 6;
    }
    // Room for the bracket on both sides: the closing one is drawn at the right edge, beyond
    // the widest line.
    return QRect(0, 0, 2 * w + right, height);
}

QRect TOperatorKeyboardInfoWindow::LineDrawRect(int i) const
{
    int previousBottom = 0;
    QRect l;
    for (int k = 0; k <= i && k < LineRects_.size(); ++k) {
        const QRect &r = LineRects_.at(k);
        const int dy = k == 0 ? 2 : previousBottom + 6;
        l = EdgesRect(r.left() + 3, r.top() + dy, RightEdgeOf(r) + 3, BottomEdgeOf(r) + dy);
        previousBottom = BottomEdgeOf(l);
    }
    return l;
}

void TOperatorKeyboardInfoWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    PaintFrame(painter);
    const int w = BracketWidth();
    const int n = int(Lines_.size());
    const QRect text = TextRect_;
    for (int i = 0; i < n && i < LineRects_.size(); ++i) {
        const QRect l = LineDrawRect(i);
        const bool selected = i == HintSelect_;
        painter.setFont(selected ? HintFontSelect_ : HintFont_);
        painter.setPen(selected ? HintFontSelectColor_ : HintFontColor_);
        painter.drawText(l, Qt::AlignLeft | Qt::AlignTop, InfoDrawnText(Lines_.at(i)));
        painter.setFont(HintFontBorder_);
        painter.setPen(HintFontBorderColor_);
        // The bracket width includes one spare pixel, which separates bracket and text: with w 10
        // and the line at 13, the bracket takes 3 to 12.
        if (i == 0)
            painter.drawText(EdgesRect(l.left() - w, l.top(), l.left() - 1, BottomEdgeOf(l)),
                             Qt::AlignLeft | Qt::AlignTop, QString(HintLeftPar));
        // This column is counted from the window's right edge and not from the line's end, so the
        // separators and the closing bracket stand below each other whatever the lengths of the
        // lines.
        const QRect end = EdgesRect(ContentSize().width() - 5 - w, l.top(), ContentSize().width() - 5, BottomEdgeOf(l));
        if (i < n - 1)
            painter.drawText(end, Qt::AlignLeft | Qt::AlignTop, QStringLiteral(";"));
        else
            painter.drawText(end, Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine,
                             QString(HintRightPar));
        if (i > 0) {
            // The rule lies in the middle of the 6-pixel gap and spans the text column only: with
            // w 10 and a text rectangle 100 wide, it runs from x 13 to 92.
            painter.setPen(QPen(QColorOf(clSilver), 1));
            painter.drawLine(text.left() + 3 + w, l.top() - 3, RightEdgeOf(text) + 3 - w - 1,
                             l.top() - 3);
        }
    }
}

} // namespace jorvane
