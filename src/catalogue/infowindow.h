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

namespace jorvane {

class TInfoLoop;

class TInfoWindow : public QWidget {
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
    int HintHidePause() const { return HintHidePause_; }
    void SetHintHidePause(int ms);
    int HintMaxWidth() const { return HintMaxWidth_; }
    void SetHintMaxWidth(int w);
    QString HintText() const { return HintText_; }
    void SetHintText(const QString &text);
    QFont HintFont() const { return HintFont_; }
    void SetHintFont(const QFont &font);
    // The colour the hint text is drawn in.
    QColor HintFontColor() const { return HintFontColor_; }
    void SetHintFontColor(const QColor &c);
    int THeight = 0;
    bool AlphaBlend = true;

    // Measures, sizes the window and records the points; runs the display loop unless the
    // window has been shown already. Returns once it has closed.
    virtual void ShowAt(QPoint p);
    virtual void CloseInfo(bool flag);
    void HideWindow();
    virtual QRect CalcHintRect();
    // One fade step, Elapsed milliseconds after the fade began.
    void TimerProc(int &timerId, qint64 elapsed);
    bool Shown() const { return Shown_; }

    // Measures the texts and gives the window its size, as ShowAt does before showing.
    void MeasureAndSize();
    // The last measurement of the texts.
    QRect TextRect() const { return TextRect_; }
    // The opacity last applied (1..255) and whether the fade-in still runs.
    int CurrentAlpha() const { return CurrentAlpha_; }
    bool FadeRunning() const { return FadeTimer_ != 0; }
    // Whether the display loop runs and no closing case has ended it.
    bool LoopRunning() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // The window's background, its thin border, and the painter moved to the client area.
    void PaintFrame(class QPainter &painter, const QColor &back);
    // Measures text in (0, 0, HintMaxWidth, 0) with flags; the result starts at (0, 0).
    QRect MeasureText(const QFont &font, const QString &text, int flags) const;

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
    int HintHidePause_ = 15000;
    int HintMaxWidth_ = 280;
    QString HintText_;
    QFont HintFont_;
    QColor HintFontColor_{Qt::black};
    bool Shown_ = false;

    QColor BackColor_;
    QRect TextRect_;
    QPoint ShowPoint_;
    QPoint CursorAtShow_;
    bool FadePending_ = true;
    int FadeTimer_ = 0;
    qint64 FadeStart_ = 0;
    int TickTimer_ = 0;
    qint64 LoopStart_ = 0;
    int CurrentAlpha_ = 1;
    int StartAlpha_ = 1;
    int FadeDuration_ = 250;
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
    QColor Color() const;
    void SetColor(const QColor &c);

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
