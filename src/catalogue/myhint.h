#pragma once
// The window of every tool tip of the program: no frame, a pointer at its top left, the
// user's colours and size, and a fade-in over a quarter of a second.
#include <QColor>
#include <QFont>
#include <QPointer>
#include <QPolygon>
#include <QRect>
#include <QRegion>
#include <QString>
#include <QWidget>

class QTimer;

namespace jorvane {

class TMyHint : public QWidget {
    Q_OBJECT
public:
    explicit TMyHint(QWidget *owner = nullptr);
    ~TMyHint() override;

    // The window's rectangle for a hint text (from (0, 0)); maxWidth is not used: the text is
    // always laid out within HintMaxWidth.
    QRect CalcHintRect(int maxWidth, const QString &hint);
    // Takes the options, starts the fade when the hint fades in, places the window at rect
    // (screen coordinates, as CalcHintRect sized it) and shows it without activating it.
    void ActivateHintData(const QRect &rect, const QString &hint);
    // Gives the window the text and its bounds: 4 pixels taller, held inside the desktop.
    void ActivateHint(const QRect &rect, const QString &hint);
    // One fade step, elapsed milliseconds after the fade began; only while Blending is set.
    void FadeStep(qint64 elapsed);

    QString Caption() const { return Caption_; }
    int Alpha() const { return Alpha_; }
    bool Blending() const { return Blending_; }
    bool FadeRunning() const;
    // The pointer's corners (left, top, right) for a client width, moved to stay inside.
    static QPolygon PointerTriangle(int clientWidth);
    // The window's shape for a client size: the body from y = 20 and the pointer.
    static QRegion HintShape(QSize client);
    // The bounds held inside the desktop's bottom, right and left edges.
    static QRect HeldInDesktop(const QRect &bounds, const QRect &desktop);
    // The text as Paint lays it out, and whether it is drawn left-aligned (cut lines).
    QString DrawnText(bool *leftAligned) const;

    static constexpr int StartAlpha = 1;
    static constexpr int FadeDuration = 250;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The canvas colours and size of the options.
    void TakeOptions();
    void TimerProc();

    QTimer *FadeTimer_;
    qint64 FadeStart_ = 0;
    int Alpha_ = 1;
    bool Blending_ = true;
    bool RegionPending_ = false;
    QString Caption_;
    QColor BackColor_;
    QColor TextColor_;
    QFont HintFont_;
};

// Makes TMyHint the window of every tool tip (750 ms pause, 20 s hide pause).
void InstallMyHint();

// The tool tips' side of TMyHint, reached by the tests: the widget waiting for its hint, the
// showing of the hint now, and the hint window itself.
class TMyHintManager : public QObject {
    Q_OBJECT
public:
    TMyHintManager();
    ~TMyHintManager() override;

    static constexpr int HintPause = 750;
    static constexpr int HintHidePause = 20000;

    // The widget whose hint appears once the pause is over (nullptr when none).
    QWidget *PendingWidget() const { return Pending_; }
    // Shows the pending hint now, as the end of the pause does.
    void ShowPendingHint();
    // Shows the hint of a widget at once, for the cursor at a screen point.
    void ShowHintFor(QWidget *widget, QPoint cursor);
    void HideHint();
    // The window (created with the first hint; nullptr until then).
    TMyHint *Hint() const { return Hint_; }
    QWidget *HintWidget() const { return Shown_; }
    bool HideTimerRunning() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<TMyHint> Hint_;
    QPointer<QWidget> Pending_;
    QPoint PendingCursor_;
    QPointer<QWidget> Shown_;
    QTimer *PauseTimer_;
    QTimer *HideTimer_;
};

// The manager InstallMyHint set up (nullptr before).
TMyHintManager *MyHintManager();

// The word of a text field that kept characters out (controls/widgets/storedtext.h): a hint
// bubble of the field's window, its pointer at the caret, up for KeptOutWordPause milliseconds
// or until the field hides or loses the keyboard. One word at a time: the next replaces it.
void ShowKeptOutWordHint(QWidget *field, const QString &word);
inline constexpr int KeptOutWordPause = 5000;
// The bubble of the last word, while its window lasts (nullptr before the first word).
TMyHint *KeptOutWordHint();

} // namespace jorvane
