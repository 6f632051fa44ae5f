#pragma once
// The busy protocol and the message interface the core calls.
// The core never sees a window: it counts busy levels here and asks IDialogs to show
// messages and cursors; the window layer installs a host that does it on screen.
#include <QString>
#include <functional>
#include <vector>

class QImage;

namespace jorvane {

// Cursor numbers as the windows use them; positive numbers are a window's own cursors.
enum TCursorNumber : int {
    crDefault = 0,
    crCross = -3,
    crHourGlass = -11,
    // The program's own cursors, registered at start-up in this order.
    crRot1 = 1,
    crRot1MDown = 2,
    crParam1 = 3,
    crParam1MDown = 4,
    crSize1 = 5,
    crSize1MDown = 6,
    crMouse1 = 7,
    crHandText = 8,
    crZoom = 9,
    crMyCross = 10,
    crRotGraph = 11,
    // The system's sizing arrows.
    crSizeNESW = -6,
    crSizeNS = -7,
    crSizeNWSE = -8,
    crSizeWE = -9,
    // The pointing hand (over an element of a 3D picture) and the four-way arrows.
    crHandPoint = -21,
    crSizeAll = -22,
};

// Buttons of the message dialogs (may be or-ed together).
enum TMsgDlgBtn : int {
    mbYes = 1,
    mbNo = 2,
    mbOK = 4,
    mbCancel = 8,
    mbAbort = 16,
    mbRetry = 32,
    mbIgnore = 64,
    mbAll = 128,
};

// Answers of a modal dialog.
enum TModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrAll = 8,
};

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// What the core asks of the screen.
class IDialogs {
public:
    virtual ~IDialogs() = default;
    // A modal message with one OK button, no icon, centred, titled caption.
    virtual void ShowMessage(const QString &text, const QString &caption) = 0;
    // A message the user may silence with "Ne plus afficher ce message" (dialog ids 0..28).
    // A silenced dialog is not shown and returns the answer given when it was silenced.
    virtual int MessageDlgDSA(int dialogId, const QString &text, const QString &caption,
                              TMsgDlgType type, int buttons) = 0;
    // The same with a picture of the caller's in place of the icon; a host that shows no
    // pictures shows the message alone.
    virtual int MessageDlgDSAPicture(int dialogId, const QString &text, const QString &caption,
                                     const QImage &picture, int buttons)
    {
        (void)picture;
        return MessageDlgDSA(dialogId, text, caption, TMsgDlgType::mtCustom, buttons);
    }
    // The program entered (busy true) or left the busy state: hourglass on or off on every
    // window that takes part, and the system cursor at once.
    virtual void BusyChanged(bool busy) = 0;
};

// A host that shows nothing; core tests and start-up use it until windows exist.
// Messages are kept so that tests can read them; silenced dialogs answer their default.
class SilentDialogs : public IDialogs {
public:
    void ShowMessage(const QString &text, const QString &caption) override;
    int MessageDlgDSA(int dialogId, const QString &text, const QString &caption, TMsgDlgType type,
                      int buttons) override;
    void BusyChanged(bool busy) override;

    QString LastText;
    QString LastCaption;
    int MessageCount = 0;
    int BusyChanges = 0;
    int Answer = mrNone; // what MessageDlgDSA returns (mrNone: the first of Yes/OK offered)
};

IDialogs &dialogs();
// Installs a host (nullptr: back to the silent one). The caller keeps ownership.
void setDialogs(IDialogs *host);

// Busy levels and the guards against re-entry while a computation runs.
struct BusyState {
    int BusyLevel = 0;          // nested busy periods still open
    bool StopReleased = false;  // Stop was pressed: input is let in while the loop unwinds
    int ComputationDepth = 0;   // computations running (analysis, plotting, numerical work)
    bool DocumentLoading = false; // set by the document reader and the workspace reset
    bool DocumentSectionLoading = false; // set by the reader of one document section
    bool OperatorFileLoading = false;    // set while an operator file's entries are re-analysed
    bool EntryAnalysisRunning = false;   // an entry line is analysed: another one is refused
    int OwnWorkspaceChanges = 0;         // changes a running command makes as its own work
    // What waits for the running computations to end (WhenComputationEnds).
    std::vector<std::function<void()>> ComputationEndActions;

    // True when the program is idle for user input (the message filter lets input in).
    bool NotBusy() const { return BusyLevel == 0 || StopReleased; }
    // Commands that free or replace workspace objects (New, open, closing a window) may run.
    bool CanChangeWorkspace() const { return ComputationDepth == 0 || OwnWorkspaceChanges > 0; }
    void reset() { *this = BusyState(); }
};

BusyState &busyState();

// Enters (crHourGlass) or leaves (any other cursor) one busy level. Levels are counted, so
// a busy period ends only when every nested one has ended. Does nothing while a document
// loads. oldCursor names the cursor the windows change back from; the window host uses it.
// The raising and the lowering are two unrelated calls: a lowering made while a document
// loads is lost. Code that raises and then lowers holds a BusyGuard instead.
void SetBusyCursor(int newCursor, int oldCursor);

// One busy period held by its owner. It lowers, on release() or at its end, exactly the
// level it raised, whatever loading flag was set meanwhile: a level lowered through
// SetBusyCursor while a document loads would be lost, and input refused for ever after.
// Raising while a document loads holds nothing, as SetBusyCursor does.
class BusyGuard {
public:
    enum Start { Raised, Idle };
    explicit BusyGuard(Start start = Raised);
    ~BusyGuard() { release(); }
    BusyGuard(const BusyGuard &) = delete;
    BusyGuard &operator=(const BusyGuard &) = delete;
    // The held level goes with the guard; a guard moved onto lowers what it held first.
    BusyGuard(BusyGuard &&other) noexcept : held_(other.held_) { other.held_ = false; }
    BusyGuard &operator=(BusyGuard &&other) noexcept;
    // Raises one level unless the guard holds one already or a document loads.
    void raise();
    // Lowers the level the guard holds; true when it held one.
    bool release();
    bool held() const { return held_; }

private:
    bool held_ = false;
};

// Lets go of one busy level for its lifetime (a question on screen in the middle of a busy
// period) and takes it back at its end; nothing when the program is idle or a document loads.
class BusyPause {
public:
    BusyPause();
    ~BusyPause();
    BusyPause(const BusyPause &) = delete;
    BusyPause &operator=(const BusyPause &) = delete;

private:
    bool paused_ = false;
};

// Called by the Stop buttons: input is let in at once, but workspace-changing commands stay
// refused until the running computation has ended.
void ReleaseBusyForStop();

// Shows text in the program's plain message box ("Jorvane2.1", one OK button). The user can
// answer it even while busy; the busy levels are kept, so input stays filtered afterwards.
void ShowMessageReset(const QString &text);

// The caption of the program's message boxes.
QString ApplicationTitle();

// The error text of an operator whose computation the user stopped: name + ": |calcul arrêté".
QString StoppedErrorText(const QString &operatorName);

// Marks one running computation for its lifetime. A second computation started while one
// runs is refused: check entered() and give up when it is false. When the outermost one ends,
// what waits for it runs (WhenComputationEnds).
class ComputationGuard {
public:
    enum Mode {
        Refuse, // a command the user started: refused while another computation runs
        Nested  // a step of a computation already running (a plot inside an analysis)
    };
    explicit ComputationGuard(Mode mode = Refuse);
    ~ComputationGuard();
    ComputationGuard(const ComputationGuard &) = delete;
    ComputationGuard &operator=(const ComputationGuard &) = delete;
    bool entered() const { return entered_; }

private:
    bool entered_;
};

// A change of the workspace that a step of the running command makes as its own work (an entry
// line's effacer_op), let through for the guard's lifetime: the same change asked from an event
// the command pumps is refused.
class OwnWorkspaceChange {
public:
    OwnWorkspaceChange() { ++busyState().OwnWorkspaceChanges; }
    ~OwnWorkspaceChange() { --busyState().OwnWorkspaceChanges; }
    OwnWorkspaceChange(const OwnWorkspaceChange &) = delete;
    OwnWorkspaceChange &operator=(const OwnWorkspaceChange &) = delete;
};

// Runs action once no computation runs: at once when none does, else when the outermost one
// ends, in the order asked. It then runs inside the event that started the computation, outside
// every loop the computation pumped: an action that would free what that event's handler still
// uses posts its work to the event loop.
void WhenComputationEnds(std::function<void()> action);

} // namespace jorvane
