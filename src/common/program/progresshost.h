#pragma once
// What long computations of the core may ask of the wait and progress windows.
// The calculator's windows implement it; core code and tests reach it through progressHost(),
// which is a silent host until a window layer installs its own.
#include <QString>

namespace jorvane {

class IProgressHost {
public:
    virtual ~IProgressHost() = default;
    // Pushes the current caption and gauge, shows Caption; returns the level index.
    virtual int OpenProgressWindow(const QString &caption, bool showGauge) = 0;
    // Sets the caption (unless empty) and the gauge when value is in 0..1000, then pumps events.
    // With pumpOnly, only pumps events.
    virtual void UpdateProgressWindow(const QString &caption, bool pumpOnly, int value) = 0;
    // clearAll (level -1): empties the stack and hides the window; else pops the given level.
    virtual void CloseProgressWindow(bool clearAll, int level) = 0;
    virtual void UpdateWaitWindow(const QString &title, bool pumpOnly, int value, bool estimate,
                                  double x, bool showX) = 0;
    // Pushes the wait window's caption and shows Caption; returns the level index (-1: none).
    virtual int ShowWaitWindow(const QString &caption, bool showGauge)
    {
        (void)caption;
        (void)showGauge;
        return -1;
    }
    // Closes that level of the wait window.
    virtual void CloseWaitWindow(int level) { (void)level; }
};

// The stop flags set by the Stop buttons of the progress and wait windows.
struct StopFlags {
    bool ProgressStopFlag = false;
    bool WaitStopFlag = false;
    bool any() const { return ProgressStopFlag || WaitStopFlag; }
    void reset() { *this = StopFlags(); }
};

StopFlags &stopFlags();

// The level of the progress window that one computation opened, closed on every way out. Only
// that level closes: a routine run inside another one's integrand leaves the outer level, with
// the window, its gauge and its Stop button, to the routine that opened it.
class ProgressLevel {
public:
    ProgressLevel() = default;
    ~ProgressLevel() { close(); }
    ProgressLevel(const ProgressLevel &) = delete;
    ProgressLevel &operator=(const ProgressLevel &) = delete;
    // Opens the level once (the caption of a second call is ignored).
    void open(const QString &caption, bool showGauge);
    bool opened() const { return opened_; }
    void close();

private:
    bool opened_ = false;
    int level_ = -1;
};

IProgressHost &progressHost();
// Installs a host (nullptr: back to the silent one). The caller keeps ownership.
void setProgressHost(IProgressHost *host);

} // namespace jorvane
