#pragma once
// What the two kinds of info window share: their nested loop, their placement and their test of
// where the mouse is.
//
// The loop is a nested QEventLoop with an application event filter that shows every event to
// the window's handler once (input events at their first sight only). The input that closes a
// window is handed on to its receiver once the loop has been left, and so is every key or button
// event that arrives between the close and the end of the loop, so that they keep their order
// and the caller has resumed (and may free the window) before they are delivered.
#include <QEvent>
#include <QEventLoop>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "controls/popups/popupwindow.h"
#include "language/engine/commondecl.h"

class QKeyEvent;
class QMouseEvent;

namespace jorvane {

class TInfoLoop : public QObject {
public:
    // Handler: true when it consumed the event.
    using Handler = std::function<bool(QObject *watched, QEvent *event)>;
    TInfoLoop(QWidget *window, Handler handler);
    ~TInfoLoop() override;

    // Runs until Quit (or until the program quits); then hands on the input kept meanwhile.
    void Run();
    void Quit();
    bool Quitted() const { return quit_; }
    // Delivers event (a copy taken now) to target once the loop has been left.
    void HandOn(QObject *target, const QEvent *event);
    // A button event re-aimed at the widget under its screen point, handed on likewise; a press
    // gives that widget the focus as a click does.
    void HandOnToWidgetUnder(const QMouseEvent *event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> window_;
    Handler handler_;
    QEventLoop loop_;
    bool quit_ = false;
    bool running_ = false;
    TLoopInputSight sight_;
    struct Kept {
        QPointer<QObject> Target;
        std::unique_ptr<QEvent> Event;
        bool ClickFocus = false; // a press: Target takes the focus a click gives
    };
    std::vector<Kept> kept_;
};

// Gives the focus that a click on w gives: to the first widget from w up to its window that
// takes the focus by click, unless a widget on the way has it already. Qt gives it for the
// presses of the window system only, not for a press handed on by a loop.
void GiveClickFocus(QWidget *w);

// The key and button events the loops act on.
bool IsMouseButtonEvent(QEvent::Type t);
bool IsKeyEvent(QEvent::Type t);

// Whether the cursor at global is away from the info window and its explained item: over no
// window of ours, over the owner or one of its controls, or over a window that neither holds
// the info window's place nor is the active one.
bool InfoCursorElsewhere(const QWidget *info, const QWidget *owner, QPoint global);

// Where a hover window of size goes for the show point p: its bottom edge on p, or below the
// explained item (tHeight high) when there is no room above; kept on a screen of screenSize.
QPoint InfoFitToScreen(QPoint p, QSize size, int tHeight, QSize screenSize);
// Where an argument hint of size goes for the point p of a text line tHeight high: above the
// line (iwsmUP) or under it (iwsmDown), kept on the screen.
QPoint KeyboardInfoPosition(QPoint p, QSize size, int tHeight, TInfoWindowshowMode mode,
                            QSize screenSize);

// The fade-in opacity (1..255) elapsed milliseconds into a fade of duration from startAlpha.
int InfoFadeAlpha(int startAlpha, qint64 elapsed, int duration);

// The texts as drawn: a carriage return (with or without its line feed) breaks the line.
QString InfoDrawnText(const QString &text);

} // namespace jorvane
