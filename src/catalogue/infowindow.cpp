/*
 * Shows a hover window that waits, fades in and closes itself, and an operator version of it with
 * a title over the text. ShowAt measures, remembers the cursor and blocks in RunDisplayLoop, whose
 * TInfoLoop lies on the stack and is reached through Loop_. Meanwhile timers call Tick, which
 * shows, fades and moves the window, and the application's events reach LoopEvent, which decides
 * on closing. CloseLoop stops the timers, hides the window and quits the loop. The window can be
 * deleted while the loop runs, so a caller needs a QPointer to check after ShowAt.
 */
#include "catalogue/infowindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimerEvent>
#include <QToolTip>

#include <algorithm>
#include <cstdlib>

#include "catalogue/infoloop.h"
#include "common/program/dialogs.h"
#include "controls/entries/infohover.h"
#include "controls/popups/popupwindow.h"
#include "platform/qtcolor.h"
#include "settings/textoptions.h"

namespace jorvane {

namespace {

// Qt's right and bottom edges one past the last pixel, as the layouts count them.
int RightOf(const QRect &r) { return r.x() + r.width(); }
int BottomOf(const QRect &r) { return r.y() + r.height(); }
QRect EdgeRect(int left, int top, int right, int bottom)
{
    return QRect(left, top, right - left, bottom - top);
}

} // namespace

// ---------------------------------------------------------------- TInfoWindow

TInfoWindow::TInfoWindow(QWidget *owner)
    : THintWindow(owner, 15000)
{
}

TInfoWindow::~TInfoWindow()
{
    // Freed while its loop runs (its owner went): the loop ends without touching it.
    if (Loop_)
        Loop_->Quit();
}

void TInfoWindow::SetDXRelax(int v)
{
    if (v > 0)
        DXRelax_ = v;
}

void TInfoWindow::SetDYRelax(int v)
{
    if (v > 0)
        DYRelax_ = v;
}

void TInfoWindow::SetHintPause(int ms)
{
    HintPause_ = ms < 0 ? 1 : ms;
}

void TInfoWindow::MeasureAndSize()
{
    TextRect_ = CalcHintRect();
    // PaintFrame's shift by 1 and the text's offset of (3, 2) put the text at (4, 3); a text of
    // 100 by 13 in a content of 109 by 20 then has 5 pixels left at the right and 4 below, border
    // included.
    ResizeContent(TextRect_.width() + 9, TextRect_.height() + 7);
}

void TInfoWindow::ShowAt(QPoint p)
{
    MeasureAndSize();
    ShowPoint_ = p;
    CursorAtShow_ = QCursor::pos();
    // The loop and CloseInfo both set Shown_, so a call made during the loop nests no second one:
    // it changes the size at once, and the next tick that places the window uses the new point.
    if (!Shown_)
        RunDisplayLoop();
}

bool TInfoWindow::LoopRunning() const
{
    return Loop_ && !Loop_->Quitted();
}

void TInfoWindow::HideWindow()
{
    hide();
}

void TInfoWindow::StopTimers()
{
    if (TickTimer_) {
        killTimer(TickTimer_);
        TickTimer_ = 0;
    }
    if (FadeTimer_) {
        killTimer(FadeTimer_);
        FadeTimer_ = 0;
        FadePending_ = false;
    }
}

void TInfoWindow::CloseInfo(bool)
{
    HideWindow();
    Shown_ = true;
    // Closed from outside while the loop runs: the loop ends too.
    if (Loop_) {
        StopTimers();
        Loop_->Quit();
    }
}

// Loop_ stays set after this until Run has returned, so LoopEvent can still hand input on.
void TInfoWindow::CloseLoop()
{
    StopTimers();
    CloseInfo(true);
}

void TInfoWindow::closeEvent(QCloseEvent *event)
{
    CloseInfo(true);
    event->accept();
}

bool TInfoWindow::FarFrom(QPoint a, QPoint b) const
{
    // Strictly greater: with a DXRelax_ of 4 the cursor may be 4 pixels off, and 5 count as far.
    return std::abs(a.x() - b.x()) > DXRelax_ || std::abs(a.y() - b.y()) > DYRelax_;
}

void TInfoWindow::RunDisplayLoop()
{
    Shown_ = true;
    FirstMove_ = true;
    TickTimer_ = startTimer(100);
    LoopStart_ = PopupClockMs();
    QPointer<TInfoWindow> self(this);
    // The loop stops calling the handler once the window is gone, so the captured this is not used
    // after deletion.
    TInfoLoop loop(this, [this](QObject *watched, QEvent *event) {
        return LoopEvent(watched, event);
    });
    Loop_ = &loop;
    loop.Run();
    if (!self)
        return;
    // Loop_ points into this stack frame and must be cleared before it ends; a deleted window has
    // already left by the check above.
    Loop_ = nullptr;
    // Left without a closing case (the program quits): closed all the same.
    StopTimers();
    if (isVisible())
        HideWindow();
}

void TInfoWindow::timerEvent(QTimerEvent *event)
{
    const int id = event->timerId();
    if (id > 0 && id == TickTimer_)
        Tick(false);
    else if (id > 0 && id == FadeTimer_)
        Tick(true);
    else
        QWidget::timerEvent(event);
}

void TInfoWindow::Tick(bool fadeTick)
{
    if (!Loop_)
        return;
    const qint64 now = PopupClockMs();
    const qint64 elapsed = now - LoopStart_;
    const QPoint cursor = QCursor::pos();
    // Counted from the start of the loop, waiting time included: with a HintPause_ of 500 and a
    // limit of 15000 the window stands for about 14.5 s.
    if (elapsed > HintHidePause_) {
        HideWindow();
        CloseLoop();
        return;
    }
    if (elapsed <= HintPause_)
        return;
    if (FarFrom(cursor, CursorAtShow_)) {
        CloseLoop();
        return;
    }
    QToolTip::hideText();
    const QPoint at = InfoFitToScreen(ShowPoint_, ContentSize(), THeight, PopupScreenSize());
    // The first step sets the opacity for time 0 before show(), so the window does not flash up
    // solid. Further steps come from the fade timer, every 25 ms for a duration of 250; the 100 ms
    // ticks only place and raise the window.
    if (AlphaBlend && FadePending_) {
        if (FadeTimer_ == 0) {
            int none = 0;
            TimerProc(none, 0);
            FadeTimer_ = startTimer(qRound(FadeDuration_ * 0.1));
            FadeStart_ = now;
        } else if (fadeTick) {
            TimerProc(FadeTimer_, qRound(double(now - FadeStart_)));
        }
    }
    move(at);
    if (!isVisible())
        show();
    raise();
    LastCursorPos = cursor;
}

void TInfoWindow::MouseMoved(QObject *watched)
{
    auto *w = qobject_cast<QWidget *>(watched);
    const bool toMe = w && (w == this || isAncestorOf(w));
    const QPoint cursor = QCursor::pos();
    // Over a window that overlaps this one and is the active one, the moves are that window's
    // and only the ticks watch the cursor; everywhere else they are this window's.
    if (!toMe && !InfoCursorElsewhere(this, parentWidget(), cursor))
        return;
    // There are two reference points, the cursor at ShowAt and at the first move accepted here;
    // straying from either one closes the window.
    if (!FirstMove_ && FarFrom(cursor, FirstMovePos_)) {
        CloseLoop();
        return;
    }
    if (FarFrom(cursor, CursorAtShow_)) {
        CloseLoop();
        return;
    }
    if (FirstMove_) {
        FirstMovePos_ = cursor;
        FirstMove_ = false;
    }
}

bool TInfoWindow::LoopEvent(QObject *watched, QEvent *event)
{
    auto *w = qobject_cast<QWidget *>(watched);
    const bool toMe = w && (w == this || isAncestorOf(w));
    switch (event->type()) {
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
    case QEvent::ActivationChange:
        return toMe;
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseMove:
        // Consumed whatever the receiver, so the controls below get no mouse moves from here while
        // the window waits or stands.
        MouseMoved(watched);
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick: {
        // Closing comes first: widgetAt must no longer find this window when HandOnToWidgetUnder
        // looks for the receiver.
        CloseLoop();
        // A click on this window only closes it; while the program is busy nothing goes on.
        if (!toMe && busyState().NotBusy())
            Loop_->HandOnToWidgetUnder(static_cast<QMouseEvent *>(event));
        return true;
    }
    case QEvent::KeyPress: {
        CloseLoop();
        QWidget *focus = QApplication::focusWidget();
        Loop_->HandOn(focus ? static_cast<QObject *>(focus) : watched, event);
        return true;
    }
    case QEvent::KeyRelease: {
        // Of the key releases only Alt closes; letting go of another key that was pressed before
        // the window came leaves it open.
        if (static_cast<QKeyEvent *>(event)->key() != Qt::Key_Alt)
            return false;
        CloseLoop();
        QWidget *focus = QApplication::focusWidget();
        Loop_->HandOn(focus ? static_cast<QObject *>(focus) : watched, event);
        return true;
    }
    case QEvent::Quit:
        // The program ends: the window closes and the request goes on.
        if (watched == qApp)
            CloseLoop();
        return false;
    default:
        break;
    }
    if (event->type() == CloseInfoEventType) {
        CloseLoop();
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- TOperatorInfoWindow

TOperatorInfoWindow::TOperatorInfoWindow(QWidget *owner) : TInfoWindow(owner)
{
    const HintOptions &h = hintOptions();
    const QColor back = QColorOf(h.OPHINT_COLBKG);
    BackColor_ = back;
    QFont font(h.OPHINT_POLNAME, h.OPHINT_SIZETXT);
    HintFont_ = font;
    font.setBold(true);
    HintFontTitle_ = font;
    HintFontColor_ = QColorOf(h.OPHINT_COLTXT);
    HintHidePause_ = 30000;
}

TOperatorInfoWindow::~TOperatorInfoWindow() = default;

void TOperatorInfoWindow::SetHintTextTitle(const QString &text)
{
    if (text.isEmpty())
        return;
    HintTextTitle_ = text;
    TextRect_ = CalcHintRect();
    update();
}

void TOperatorInfoWindow::SetHintFontTitle(const QFont &font)
{
    HintFontTitle_ = font;
    TextRect_ = CalcHintRect();
    update();
}

// Two parts need a leading equals sign and a carriage return with something behind it: "=a",
// return, "b" has the return at index 2 and size 4, so 3 < 4 holds; without the b the size is 3
// and the text stays whole.
bool TOperatorInfoWindow::IsSplitText(const QString &text)
{
    if (!text.startsWith(u'='))
        return false;
    const qsizetype cr = text.indexOf(u'\r');
    return cr >= 0 && cr + 1 < text.size();
}

QRect TOperatorInfoWindow::CalcTitleRect()
{
    // No word wrap here, so a long title can make the window wider than HintMaxWidth_.
    return MeasureText(HintFontTitle_, HintTextTitle_, Qt::AlignRight | Qt::AlignTop);
}

QRect TOperatorInfoWindow::CalcTextRect()
{
    if (!IsSplitText(HintText_))
        return MeasureText(HintFont_, HintText_,
                           Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap);
    const qsizetype cr = HintText_.indexOf(u'\r');
    const QRect a = MeasureText(HintFont_, HintText_.left(cr),
                                Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);
    const QRect b = MeasureText(HintFont_, HintText_.mid(cr + 1),
                                Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap)
                        .translated(0, BottomOf(a) + 1);
    return EdgeRect(a.left(), a.top(), std::max(RightOf(a), RightOf(b)) + 1, BottomOf(b));
}

// Also refreshes TitleRect_ and BodyRect_, which paintEvent draws from; the base setters get here
// by the virtual call, so the three rectangles stay in step.
QRect TOperatorInfoWindow::CalcHintRect()
{
    TitleRect_ = CalcTitleRect();
    BodyRect_ = CalcTextRect();
    return QRect(0, 0, std::max(RightOf(TitleRect_), RightOf(BodyRect_)),
                 TitleRect_.height() + BodyRect_.height() + 7);
}

QRect TOperatorInfoWindow::BodyDrawRect() const
{
    // For a title 13 high, drawn from 2 to 15, the body starts at 21, which leaves room for the
    // dividing line at 18.
    return BodyRect_.translated(3, BottomOf(TitleRect_) + 8);
}

void TOperatorInfoWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    PaintFrame(painter);
    painter.setPen(HintFontColor_);
    painter.setFont(HintFontTitle_);
    painter.drawText(TitleRect_.translated(3, 2), Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine,
                     InfoDrawnText(HintTextTitle_));
    const QRect body = BodyDrawRect();
    painter.setFont(HintFont_);
    const int centred = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;
    if (!IsSplitText(HintText_)) {
        painter.drawText(body, centred, InfoDrawnText(HintText_));
    } else {
        const qsizetype cr = HintText_.indexOf(u'\r');
        const QString first = InfoDrawnText(HintText_.left(cr));
        // This rectangle is only as wide as the first part, so that part stands at the left edge
        // although drawn centred; the second is centred over the full body width.
        const QRect a = MeasureText(HintFont_, first, centred).translated(body.topLeft());
        painter.drawText(a, centred, first);
        painter.drawText(EdgeRect(body.left(), BottomOf(a) + 2, RightOf(body), BottomOf(body) + 2),
                         centred, InfoDrawnText(HintText_.mid(cr + 1)));
    }
    painter.setPen(QPen(QColorOf(clSilver), 1));
    painter.drawLine(body.left(), body.top() - 3, RightOf(body) - 1, body.top() - 3);
}

// ---------------------------------------------------------------- the lists' factory

void InstallOperatorInfoWindows()
{
    setOperatorInfoFactory([](const TOperatorInfoRequest &r) -> QPoint {
        if (!r.Owner)
            return QPoint(-1, -1);
        // The owner may be deleted during ShowAt and take this child window with it; the QPointer
        // then turns null.
        QPointer<TOperatorInfoWindow> w = new TOperatorInfoWindow(r.Owner);
        w->AlphaBlend = r.AlphaBlend;
        w->SetHintPause(r.HintPause);
        w->SetHintText(r.Text);
        w->SetHintTextTitle(r.Title);
        w->THeight = r.LineHeight;
        // Blocks until the window has closed, so whatever it is to show has to be set before.
        w->ShowAt(r.At);
        if (!w)
            return QPoint(-1, -1);
        const QPoint last = w->LastCursorPos;
        delete w.data();
        return last;
    });
}

} // namespace jorvane
