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

#include "catalogue/hintwindow.h"
#include "controls/popups/popupwindow.h"
#include "language/engine/commondecl.h"

namespace jorvane {

class TInfoLoop;

class TKeyBoardInfoWindow : public THintWindow {
    Q_OBJECT
public:
    explicit TKeyBoardInfoWindow(QWidget *owner);
    ~TKeyBoardInfoWindow() override;

    TInfoWindowshowMode ShowMode = iwsmUP;
    // Lets mouse messages through to a friend window (the on-screen keyboard's keys).
    TPopupMessageHook OnIsItAFriendMessage;

    // Non-modal showing while the loop already runs.
    void ShowAt(QPoint p);
    // Shows and runs the loop unless it runs; returns when the window closes.
    void ShowAndRun(QPoint p);
    void CloseInfo(bool flag);
    void HideInfo();
    // Set once CloseInfo hid the window; callers free a closed window.
    bool Closed() const { return Closed_; }
    bool InLoop() const { return InLoop_; }

    // Measures the texts and gives the window its size, as ShowAt does.
    void MeasureAndSize();
    // The screen point the window was last placed at.
    QPoint Position() const { return Position_; }

protected:
    void timerEvent(QTimerEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // Measures text in (0, 0, HintMaxWidth, 0) on its lines (no word break), from (0, 0).
    QRect MeasureLine(const QFont &font, const QString &text) const
    {
        return MeasureText(font, text, Qt::AlignLeft | Qt::AlignTop);
    }
    void RunKeyLoop();
    bool LoopEvent(QObject *watched, QEvent *event);
    bool LoopKey(QObject *watched, QKeyEvent *event);
    // A closing case: the window closes and the loop ends.
    void CloseLoop();
    void StopTimers();
    void PlaceAndShow(QPoint p);

    bool Closed_ = false;
    bool InLoop_ = false;

    QPoint Position_;
    bool Running_ = true;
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
