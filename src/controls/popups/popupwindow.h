#pragma once
// The floating pop-up window of the editor panels, the drop-down lists and the axis pop-ups:
// a frameless tool window shown at a screen point without taking the activation, kept on the
// screen, running its own modal loop until the user clicks outside it, presses Esc or Alt, the
// program loses the activation or the window is closed. The loop is a nested QEventLoop and an
// application event filter that judges every event while it runs; no mouse grab is taken.
#include <QEvent>
#include <QFrame>
#include <QList>
#include <QPoint>
#include <QPointF>
#include <QPointer>
#include <QSize>
#include <functional>

class QEventLoop;
class QKeyEvent;
class QMouseEvent;

namespace jorvane {

class TPopupWindow;

// A mouse button event as the pop-up hooks see it; a hook may send it elsewhere by rewriting
// Target and Pos (Pos in Target's coordinates).
struct TPopupMessage {
    QObject *Target = nullptr;
    QEvent::Type Type = QEvent::None;
    Qt::MouseButton Button = Qt::NoButton;
    Qt::MouseButtons Buttons;
    Qt::KeyboardModifiers Modifiers;
    QPoint Pos;
    QPoint GlobalPos;
};
// Consulted for button presses and releases before the loop acts on them. Handled: send the
// (rewritten) message as it is and do nothing else. Target is the hook's own business.
using TPopupMessageHook =
    std::function<void(QObject *sender, TPopupMessage &message, bool &handled, QObject *&target)>;

// What the pop-ups reach of windows built later, and what tests replace. Every member may stay
// empty.
struct TPopupHooks {
    // Whether F7, F8 and F9 take screen captures: the program's capture-keys switch
    // (CaptureKeysEnabled(), installed with the screen capture); empty: never.
    std::function<bool()> CaptureKeysEnabled;
    // The plain pop-up hands a capture key to the main 2D graph window's key receiver.
    std::function<void(int key)> SendCaptureKeyToGraph;
    // The drop-down list captures with the window under it as the source.
    std::function<void(QWidget *source, int key)> CaptureScreenKey;
    // Closes every level of the wait and progress windows (empty: the progress host's levels).
    std::function<void()> CloseWaitAndProgressWindows;
    // The on-screen keyboard's friend test while its window is visible: a press or release on
    // one of its keys is redirected to that key.
    TPopupMessageHook FriendMessage;
    // The screen the pop-ups are placed on (empty: the primary screen, not its work area).
    QSize ScreenSize;
    // Milliseconds of the clock of fades and hover delays (empty: a steady clock).
    std::function<qint64()> Clock;
    void reset() { *this = TPopupHooks(); }
};
TPopupHooks &popupHooks();

QSize PopupScreenSize();
qint64 PopupClockMs();

// What every loop of this kind shares (the pop-ups and the info windows).
// Sends an event that a loop has already judged (a key handed on, a redirected click): no
// loop's filter looks at it again.
void SendPastPopupLoops(QObject *target, QEvent *event);
// True while such an event is being delivered.
bool PassingPopupLoops();
// A mouse button event as the hooks see it.
TPopupMessage PopupMessageOf(QObject *watched, const QMouseEvent *event);
// Sends a message as a hook rewrote it (to its Target, at its Pos) past the loops.
void SendPopupMessage(const TPopupMessage &message);

// An application filter sees an input event again at each parent it propagates to (mouse
// events as copies): a loop judges it once, at the first sight.
class TLoopInputSight {
public:
    static bool IsInput(QEvent::Type t);
    bool FirstSight(QObject *watched, QEvent *event);

private:
    const QEvent *last_ = nullptr;
    QEvent::Type lastType_ = QEvent::None;
    quint64 lastTime_ = 0;
    QPointF lastGlobal_;
    Qt::MouseButton lastButton_ = Qt::NoButton;
    QPointer<QWidget> lastWatched_;
};

// The private event of the info windows: it closes them, and every pop-up loop that sees it
// closes the wait and progress windows.
inline constexpr QEvent::Type CloseInfoEventType = QEvent::Type(32766);

// Whether an event seen by a pop-up's loop means the program is quitting or has lost the
// activation to another program: the loop then closes (a quit goes on afterwards).
bool QuitsOrDeactivatesApplication(QObject *watched, QEvent *event);

class TPopupWindow : public QFrame {
    Q_OBJECT
public:
    // Created hidden on owner (its parent), which keeps it unless it is freed earlier.
    explicit TPopupWindow(QWidget *owner);
    ~TPopupWindow() override;

    // Shows the window at p fitted on the screen and runs the loop; returns once the pop-up
    // has closed. On a pop-up whose loop already runs it only moves it. The pop-up may be
    // freed by its close-up: callers hold a QPointer and test it afterwards.
    virtual void Popup(QPoint p);
    // The top-left corner for p that keeps the window on the screen.
    virtual QPoint FitOnScreen(QPoint p);
    // Hides without activating, moving or resizing anything.
    void HideWindow();
    // The end of the loop: OnCloseUp when assigned, else hide and free (after the loop).
    virtual void DoCloseUp(bool b);
    // The controls of c in Tab order, each followed by its own controls.
    virtual void BuildTabOrderList(QWidget *c);
    // Tab and Shift+Tab: the next control that takes Tab, is visible and enabled, wrapping.
    virtual void FocusNextControl();
    virtual void RunPopupLoop();

    std::function<void(TPopupWindow *sender, bool b)> OnCloseUp;
    std::function<void(TPopupWindow *sender, Qt::KeyboardModifiers shift, int x, int y)>
        OnPopupMouseMove;
    // Raised on left button releases seen by the loop (the panels end a drag with it).
    std::function<void(TPopupWindow *sender, Qt::MouseButton button, Qt::KeyboardModifiers shift,
                       int x, int y)>
        OnPopupMouseUp;
    TPopupMessageHook OnPopupMessage;

    bool Running() const { return FRunning; }
    QWidget *OwnerControl() const { return FOwnerControl; }
    QWidget *FocusedControl() const { return FFocusedControl; }
    QList<QWidget *> TabList() const;

    // The default hook: the on-screen keyboard's friend test.
    static void DefaultPopupMessage(QObject *sender, TPopupMessage &message, bool &handled,
                                    QObject *&target);

protected:
    friend class TPopupLoopFilter;
    // One event seen by the loop's filter: true when the loop consumed it.
    virtual bool LoopEvent(QObject *watched, QEvent *event);
    // Called once the loop has started (its own fields set).
    virtual void LoopStarted() {}
    // Closes from a closing case of the loop; the list closes its own way.
    virtual void LoopCloseUp();
    // A closing case: close up and leave the loop.
    void CloseLoop();
    // Whether a press at global on clicked lies outside the pop-up (it then closes it).
    bool IsOutside(QWidget *clicked, QPoint global) const;
    // Whether a loop of its own runs over this one: a menu or list of Qt's (a tool bar's
    // sub-menus, a combo box's list) or a modal dialog opened since the loop started.
    bool InnerLoopAbove() const;
    // Activates the top-level window of w (nothing for nullptr).
    static void RestoreActiveWindow(QWidget *w);
    // Press, double-click and release handling shared by the loops; hook: the loop's hook.
    bool LoopMouseButton(QObject *watched, QMouseEvent *event, const TPopupMessageHook &hook);
    // The message table's rows other than the mouse and the keys.
    bool LoopCommonEvent(QObject *watched, QEvent *event);
    // Raises OnPopupMouseMove for a move.
    void RaiseMouseMove(QMouseEvent *event);
    static bool IsModifierKey(int key);
    // Sends an event that the loop has already judged (a key handed on to the edit or the
    // list box, a click redirected by a hook): no loop looks at it again.
    static void SendPastLoop(QObject *target, QEvent *event);
    bool CaptureKeysOn() const;

    QPointer<QWidget> FOwnerControl;
    QPointer<QWidget> FFocusedControl;
    QList<QPointer<QWidget>> FTabList;
    bool FRunning = false;

private:
    QEventLoop *loop_ = nullptr;
    // The pop-up menu and the modal dialog that were up when the loop started.
    QPointer<QWidget> popupAtStart_;
    QPointer<QWidget> modalAtStart_;
    bool loopClosed_ = false;
    bool freeAfterLoop_ = false;
};

} // namespace jorvane
