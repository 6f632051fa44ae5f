#include "common/program/dialogs.h"

namespace jorvane {

void SilentDialogs::ShowMessage(const QString &text, const QString &caption)
{
    LastText = text;
    LastCaption = caption;
    ++MessageCount;
}

int SilentDialogs::MessageDlgDSA(int, const QString &text, const QString &caption, TMsgDlgType,
                                 int buttons)
{
    ShowMessage(text, caption);
    if (Answer != mrNone)
        return Answer;
    if (buttons & mbYes)
        return mrYes;
    if (buttons & mbOK)
        return mrOk;
    return mrCancel;
}

void SilentDialogs::BusyChanged(bool)
{
    ++BusyChanges;
}

namespace {
SilentDialogs silentDialogs;
IDialogs *currentDialogs = &silentDialogs;
} // namespace

IDialogs &dialogs()
{
    return *currentDialogs;
}

void setDialogs(IDialogs *host)
{
    currentDialogs = host ? host : &silentDialogs;
}

BusyState &busyState()
{
    static BusyState state;
    return state;
}

namespace {

// One level up or down; the windows hear of it when the program enters or leaves the busy
// state.
void changeBusyLevel(bool up)
{
    BusyState &b = busyState();
    const bool wasIdle = b.NotBusy();
    if (up) {
        ++b.BusyLevel;
    } else if (b.BusyLevel > 0) {
        // An unmatched restore must not drive the count below idle.
        --b.BusyLevel;
    }
    if (b.BusyLevel == 0)
        b.StopReleased = false;
    if (wasIdle != b.NotBusy())
        dialogs().BusyChanged(!b.NotBusy());
}

} // namespace

void SetBusyCursor(int newCursor, int)
{
    if (busyState().DocumentLoading)
        return;
    changeBusyLevel(newCursor == crHourGlass);
}

BusyGuard::BusyGuard(Start start)
{
    if (start == Raised)
        raise();
}

BusyGuard &BusyGuard::operator=(BusyGuard &&other) noexcept
{
    if (this != &other) {
        release();
        held_ = other.held_;
        other.held_ = false;
    }
    return *this;
}

void BusyGuard::raise()
{
    if (held_ || busyState().DocumentLoading)
        return;
    changeBusyLevel(true);
    held_ = true;
}

bool BusyGuard::release()
{
    if (!held_)
        return false;
    held_ = false;
    changeBusyLevel(false);
    return true;
}

BusyPause::BusyPause()
{
    const BusyState &b = busyState();
    if (b.DocumentLoading || b.BusyLevel == 0)
        return;
    changeBusyLevel(false);
    paused_ = true;
}

BusyPause::~BusyPause()
{
    if (paused_)
        changeBusyLevel(true);
}

void ReleaseBusyForStop()
{
    BusyState &b = busyState();
    if (b.NotBusy())
        return;
    b.StopReleased = true;
    dialogs().BusyChanged(false);
}

QString ApplicationTitle()
{
    return QStringLiteral("Jorvane2.1");
}

void ShowMessageReset(const QString &text)
{
    // The window host shows the arrow over the modal box and lets it take input; the busy
    // levels stay as they are so that the computation keeps input filtered afterwards.
    dialogs().ShowMessage(text, ApplicationTitle());
}

QString StoppedErrorText(const QString &operatorName)
{
    return operatorName + QStringLiteral(": |calcul arrêté");
}

ComputationGuard::ComputationGuard(Mode mode)
{
    BusyState &b = busyState();
    entered_ = mode == Nested || b.ComputationDepth == 0;
    if (entered_)
        ++b.ComputationDepth;
}

ComputationGuard::~ComputationGuard()
{
    BusyState &b = busyState();
    if (!entered_ || b.ComputationDepth <= 0)
        return;
    if (--b.ComputationDepth > 0)
        return;
    // Taken out first: an action that asks for another one sees no computation and runs it.
    std::vector<std::function<void()>> actions;
    actions.swap(b.ComputationEndActions);
    for (const std::function<void()> &action : actions)
        if (action)
            action();
}

void WhenComputationEnds(std::function<void()> action)
{
    BusyState &b = busyState();
    if (b.ComputationDepth > 0)
        b.ComputationEndActions.push_back(std::move(action));
    else if (action)
        action();
}

} // namespace jorvane
