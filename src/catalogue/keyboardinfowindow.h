#pragma once
// The argument hint shown while the user types the arguments of an operator: a top-most window
// listing the call's arguments, the one being typed in bold, between the operator's brackets.
// It never takes the focus, lets ordinary keys through to the edit and closes on Enter, Esc,
// Backspace, Delete, Ctrl and Clear, a click elsewhere, the program losing the activation, an
// explicit close or a time-out.
#include <QColor>
#include <QFont>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "controls/popupwindow.h"
#include "language/commondecl.h"

namespace jorvane {

class TInfoLoop;

class TKeyBoardInfoWindow : public QWidget {
    Q_OBJECT
public:
    explicit TKeyBoardInfoWindow(QWidget *owner);
    ~TKeyBoardInfoWindow() override;

    int HintHidePause() const { return HintHidePause_; }
    void SetHintHidePause(int ms);
    int HintMaxWidth() const { return HintMaxWidth_; }
    void SetHintMaxWidth(int w);
    QString HintText() const { return HintText_; }
    void SetHintText(const QString &text);
    QFont HintFont() const { return HintFont_; }
    void SetHintFont(const QFont &font);
    // The colour the text of HintFont is drawn in.
    QColor HintFontColor() const { return HintFontColor_; }
    void SetHintFontColor(const QColor &c);
    QColor Color() const { return BackColor_; }
    void SetColor(const QColor &c);
    int THeight = 0;
    TInfoWindowshowMode ShowMode = iwsmUP;
    bool AlphaBlend = true;
    // Lets mouse messages through to a friend window (the on-screen keyboard's keys).
    TPopupMessageHook OnIsItAFriendMessage;

    // Non-modal showing while the loop already runs.
    void ShowAt(QPoint p);
    // Shows and runs the loop unless it runs; returns when the window closes.
    void ShowAndRun(QPoint p);
    void CloseInfo(bool flag);
    void HideInfo();
    virtual QRect CalcHintRect();
    void TimerProc(int &timerId, qint64 elapsed);
    // Set once CloseInfo hid the window; callers free a closed window.
    bool Closed() const { return Closed_; }
    bool InLoop() const { return InLoop_; }

    // Measures the texts and gives the window its size, as ShowAt does.
    void MeasureAndSize();
    QRect TextRect() const { return TextRect_; }
    // The screen point the window was last placed at.
    QPoint Position() const { return Position_; }
    int CurrentAlpha() const { return CurrentAlpha_; }
    bool FadeRunning() const { return FadeTimer_ != 0; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void PaintFrame(class QPainter &painter);
    // Measures text in (0, 0, HintMaxWidth, 0) on its lines (no word break), from (0, 0).
    QRect MeasureLine(const QFont &font, const QString &text) const;
    void RunKeyLoop();
    bool LoopEvent(QObject *watched, QEvent *event);
    bool LoopKey(QObject *watched, QKeyEvent *event);
    // A closing case: the window closes and the loop ends.
    void CloseLoop();
    void StopTimers();
    void PlaceAndShow(QPoint p);

    int HintHidePause_ = 6500;
    int HintMaxWidth_ = 280;
    QString HintText_;
    QFont HintFont_;
    QColor HintFontColor_{Qt::black};
    bool Closed_ = false;
    bool InLoop_ = false;

    QColor BackColor_;
    QRect TextRect_;
    QPoint Position_;
    bool Running_ = true;
    int CurrentAlpha_ = 1;
    int StartAlpha_ = 1;
    int FadeDuration_ = 250;
    int FadeTimer_ = 0;
    qint64 FadeStart_ = 0;
    int HideTimer_ = 0;
    qint64 ShowTime_ = 0;
    TInfoLoop *Loop_ = nullptr;
};

class TOperatorKeyboardInfoWindow : public TKeyBoardInfoWindow {
    Q_OBJECT
public:
    explicit TOperatorKeyboardInfoWindow(QWidget *owner);
    ~TOperatorKeyboardInfoWindow() override;

    void SetLines(const QStringList &lines);
    int HintTextCount() const { return int(Lines_.size()); }
    int HintSelect() const { return HintSelect_; }
    void SetHintSelect(int index);
    QChar HintLeftPar = QLatin1Char('(');
    QChar HintRightPar = QLatin1Char(')');
    QFont HintFontSelect() const { return HintFontSelect_; }
    void SetHintFontSelect(const QFont &font);
    QFont HintFontBorder() const { return HintFontBorder_; }
    void SetHintFontBorder(const QFont &font);
    // The colours of the selected line and of the brackets and separators.
    QColor HintFontSelectColor() const { return HintFontSelectColor_; }
    void SetHintFontSelectColor(const QColor &c);
    QColor HintFontBorderColor() const { return HintFontBorderColor_; }
    void SetHintFontBorderColor(const QColor &c);

    QRect CalcBorderTextRect(const QString &text);
    QRect CalcSelectTextRect(const QString &text);
    QRect CalcHintTextRect(const QString &text);
    QRect CalcHintRect() override;

    // Where line i is drawn (client coordinates), after the last measurement; the brackets
    // and the ";" are drawn beside it, the separator 3 pixels above it.
    QRect LineDrawRect(int i) const;
    // The width given to the brackets.
    int BracketWidth();

protected:
    void paintEvent(QPaintEvent *event) override;

    QStringList Lines_{QString()};
    int HintSelect_ = 0;
    QFont HintFontSelect_, HintFontBorder_;
    QColor HintFontSelectColor_{Qt::black}, HintFontBorderColor_{Qt::black};
    QList<QRect> LineRects_{QRect()};
};

} // namespace jorvane
