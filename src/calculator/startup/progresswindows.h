#pragma once
// The wait window (opened by plotting) and the progress window (opened by the numerical
// routines): small always-on-top windows with a caption stack for nested computations, a gauge
// 0..1000 with elapsed and remaining time, and a Stop button that raises a stop flag
// (stopFlags(), common/program/progresshost.h). Updating them pumps events, so the screen stays alive;
// the application filter keeps other input out meanwhile. The gauge and the remaining time belong
// to the outermost open level that shows a gauge: a level opened inside it (a sum in an
// integrand) changes the caption but neither moves the gauge nor restarts the estimate. The
// elapsed time is the time waited since the window showed, whatever levels came and went.
#include <QElapsedTimer>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

#include "common/program/progresshost.h"

class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;

namespace jorvane {

// What both windows share: gauge, time lines, estimate timer and the levels opened on them.
class TLevelWindow : public QWidget {
    Q_OBJECT
public:
    QProgressBar *Gauge;
    QLineEdit *LTotal;
    QLineEdit *Lestimation;
    QTimer *TimEstimation;
    QList<int> Levels;
    qint64 WindowStart = -1; // when the window's first level was opened, in clock milliseconds
    qint64 LevelStart = 0;   // when the gauge's level was opened
    int GaugeLevel = -1;     // the open level whose progress the gauge shows (-1: none)
    bool HadGaugeLevel = false; // a level showed its progress on the gauge before
    bool GaugePending = false;  // the gauge's level shows it once it has run a while

    // One tick of the estimate timer (elapsed time since the window showed, and remaining time
    // from the gauge's level).
    void TimEstimationTimer();
    // Before a report or a level changes what the window shows: true when the window is painted
    // with the change now; otherwise its painting is held, and resumed (the window painted as it
    // then stands) once the refresh interval is up.
    bool BeginChange();

protected:
    explicit TLevelWindow(const QString &name);
    void closeEvent(QCloseEvent *event) override;
    // What the window's Stop button does when clicked.
    virtual void StopClick() = 0;
    // The stop itself, asked as soon as the button is pressed.
    virtual void RaiseStop() = 0;
    QPushButton *makeStopButton(const QString &name);

private:
    QElapsedTimer lastPainted_;
    bool resumeQueued_ = false;
};

class TFconvinteg : public TLevelWindow {
    Q_OBJECT
public:
    TFconvinteg();
    QPushButton *ButtonStop;
    void ButtonStopClick();

protected:
    void StopClick() override;
    void RaiseStop() override;
};

class TFAttente : public TLevelWindow {
    Q_OBJECT
public:
    TFAttente();
    QPushButton *Button1;
    QLineEdit *LValue;
    QPointer<QWidget> Owner;
    void AOLButton1Click();

protected:
    void StopClick() override;
    void RaiseStop() override;
};

// Milliseconds of the clock used for elapsed times; tests install their own.
using ProgressClock = std::function<qint64()>;
void setProgressClock(ProgressClock clock);

int OpenProgressWindow(const QString &caption, bool showGauge);
void UpdateProgressWindow(const QString &caption, bool pumpOnly, int position);
// All (or a negative level) closes the innermost level, All first empties every level; a level
// closes that level (and any opened inside it).
void CloseProgressWindow(bool all, int level);

int ShowWaitWindow(const QString &caption, bool showGauge, QWidget *owner);
void UpdateWaitWindow(const QString &caption, bool pumpOnly, int position, double x, bool showX);
void CloseWaitWindow(bool all, int level, bool keepOpen);

// The graph windows whose wait window reopens where the user left it, as they are when asked
// (they come and go during the run): slots 0..3, the 2D graph window, its clone, the 3D graph
// window, its clone.
using WaitWindowOwnerLookup = std::function<QWidget *(int slot)>;
void SetWaitWindowOwnerLookup(WaitWindowOwnerLookup lookup);
bool WaitWindowOwnerLookupSet();
// The graph window the user works in when it is one of the four, else nullptr: the wait
// window that a computation opens belongs to it.
QWidget *ActiveWaitWindowOwner();

// Closes both windows completely (the calculator's close query, the end of the program).
void CloseAllProgressWindows();

// The windows while they exist (nullptr otherwise).
TFconvinteg *ProgressWindow();
TFAttente *WaitWindow();

// Installs these windows as the progress host of the numerical routines.
void InstallProgressWindows();
bool ProgressWindowsInstalled();

// The text of a duration as hours, minutes and seconds.
QString ClockText(qint64 milliseconds);

} // namespace jorvane
