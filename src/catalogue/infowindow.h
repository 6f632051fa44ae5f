#pragma once
// The hover info windows: a small top-most window that explains the operator under the mouse.
// It never takes the focus, fades in, runs a loop of its own while it is up (a nested
// QEventLoop with an application event filter) and closes when the mouse moves away, a key is
// pressed, a button is used or its time runs out; the input that closed it goes on to where it
// was meant to go.
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

namespace jorvane {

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

protected:
    void paintEvent(QPaintEvent *event) override;

    int DXRelax_ = 3, DYRelax_ = 3;
    int HintPause_ = 1000;
    int HintHidePause_ = 15000;
    int HintMaxWidth_ = 280;
    QString HintText_;
    QFont HintFont_;
    bool Shown_ = false;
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

protected:
    void paintEvent(QPaintEvent *event) override;

    QString HintTextTitle_;
    QFont HintFontTitle_;
};

// Installs the factory through which the lists open operator info windows (infohover.h).
void InstallOperatorInfoWindows();

} // namespace jorvane
