#pragma once
// The argument hint shown while the user types the arguments of an operator: a top-most window
// listing the call's arguments, the one being typed in bold, between the operator's brackets.
// It never takes the focus, lets ordinary keys through to the edit and closes on Enter, Esc,
// Backspace, Delete, Ctrl and Clear, a click elsewhere, the program losing the activation, an
// explicit close or a time-out.
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "controls/popupwindow.h"
#include "language/commondecl.h"

namespace jorvane {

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

protected:
    void paintEvent(QPaintEvent *event) override;

    int HintHidePause_ = 6500;
    int HintMaxWidth_ = 280;
    QString HintText_;
    QFont HintFont_;
    bool Closed_ = false;
    bool InLoop_ = false;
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

    QRect CalcBorderTextRect(const QString &text);
    QRect CalcSelectTextRect(const QString &text);
    QRect CalcHintTextRect(const QString &text);
    QRect CalcHintRect() override;

protected:
    void paintEvent(QPaintEvent *event) override;

    QStringList Lines_{QString()};
    int HintSelect_ = 0;
    QFont HintFontSelect_, HintFontBorder_;
};

} // namespace jorvane
