#pragma once
// The hover info windows: a small top-most window that explains the operator under the mouse.
// It never takes the focus, fades in, runs a loop of its own while it is up (a nested
// QEventLoop with an application event filter) and closes when the mouse moves away, a key is
// pressed, a button is used or its time runs out; the input that closed it goes on to where it
// was meant to go.
#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

#include "catalogue/hintwindow.h"

namespace jorvane {

class TInfoLoop;

class TInfoWindow : public THintWindow {
    Q_OBJECT
public:
    // Created hidden; owner is the window that explains (it must exist).
    explicit TInfoWindow(QWidget *owner);
    ~TInfoWindow() override;

    // Cursor point at the last tick that showed or moved the window; (-1, -1) until then.
    QPoint LastCursorPos{-1, -1};

    // ---- Properties (writers as the family's rules say)
    int DXRelax() const { return DXRelax_; }
    void SetDXRelax(int v);
    int DYRelax() const { return DYRelax_; }
    void SetDYRelax(int v);
    int HintPause() const { return HintPause_; }
    void SetHintPause(int ms);

    // Measures, sizes the window and records the points; runs the display loop unless the
    // window has been shown already. Returns once it has closed.
    virtual void ShowAt(QPoint p);
    virtual void CloseInfo(bool flag);
    void HideWindow();
    bool Shown() const { return Shown_; }

    // Measures the texts and gives the window its size, as ShowAt does before showing.
    void MeasureAndSize();
    // Whether the display loop runs and no closing case has ended it.
    bool LoopRunning() const;

protected:
    void timerEvent(QTimerEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void FadeEnded() override { FadePending_ = false; }

    // The loop's table: true when the event was taken.
    bool LoopEvent(QObject *watched, QEvent *event);
    void RunDisplayLoop();
    void MouseMoved(QObject *watched);
    void Tick(bool fadeTick);
    void StopTimers();
    // A closing case: the window closes and the loop ends.
    void CloseLoop();
    bool FarFrom(QPoint a, QPoint b) const;

    int DXRelax_ = 3, DYRelax_ = 3;
    int HintPause_ = 1000;
    bool Shown_ = false;

    QPoint ShowPoint_;
    QPoint CursorAtShow_;
    bool FadePending_ = true;
    int TickTimer_ = 0;
    qint64 LoopStart_ = 0;
    bool FirstMove_ = true;
    QPoint FirstMovePos_;
    TInfoLoop *Loop_ = nullptr;
};

class TOperatorInfoWindow : public TInfoWindow {
    Q_OBJECT
public:
    explicit TOperatorInfoWindow(QWidget *owner);
    ~TOperatorInfoWindow() override;

    QString HintTextTitle() const { return HintTextTitle_; }
    void SetHintTextTitle(const QString &text);
    QFont HintFontTitle() const { return HintFontTitle_; }
    void SetHintFontTitle(const QFont &font);

    QRect CalcTitleRect();
    QRect CalcTextRect();
    QRect CalcHintRect() override;

    // Where the description is drawn (client coordinates), after the last measurement.
    QRect BodyDrawRect() const;
    // Whether the description is laid out in two blocks: "=", a first part, a carriage return
    // and a second part that is not empty.
    static bool IsSplitText(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;

    QString HintTextTitle_;
    QFont HintFontTitle_;
    QRect TitleRect_, BodyRect_;
};

// Installs the factory through which the lists open operator info windows (infohover.h).
void InstallOperatorInfoWindows();

} // namespace jorvane
