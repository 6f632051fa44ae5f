#pragma once
// What the two kinds of info window share: a small top-most window without focus or frame of
// the window system, a word-wrapped text in its font and colour, the writers' limits and the
// fade-in. The hover window and the argument bubble add their own loops and layouts.
#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <QWidget>

class QPainter;

namespace jorvane {

class THintWindow : public QWidget {
    Q_OBJECT
public:
    // Created hidden on owner; HidePause is the default time after which it closes.
    THintWindow(QWidget *owner, int hidePause);

    int HintHidePause() const { return HintHidePause_; }
    // Below 1000 ms becomes 1000 ms.
    void SetHintHidePause(int ms);
    int HintMaxWidth() const { return HintMaxWidth_; }
    // 30 pixels or less is ignored.
    void SetHintMaxWidth(int w);
    QString HintText() const { return HintText_; }
    // An empty text is ignored; otherwise measured again and painted.
    void SetHintText(const QString &text);
    QFont HintFont() const { return HintFont_; }
    void SetHintFont(const QFont &font);
    QColor HintFontColor() const { return HintFontColor_; }
    void SetHintFontColor(const QColor &c);
    QColor Color() const { return BackColor_; }
    void SetColor(const QColor &c);
    int THeight = 0;
    bool AlphaBlend = true;

    // The text's extent: centred and word-wrapped within HintMaxWidth.
    virtual QRect CalcHintRect();
    // One fade step, Elapsed milliseconds after the fade began; at full opacity the timer
    // TimerId is stopped and zeroed.
    void TimerProc(int &timerId, qint64 elapsed);

    QRect TextRect() const { return TextRect_; }
    // Where the desktop composites, the window draws its own drop shadow in a see-through
    // band of this width at its right and bottom (decided when it is made); 0 elsewhere.
    static constexpr int DropShadowWidth = 4;
    int ShadowWidth() const { return Shadow_; }
    // The window without its shadow band, and a resize that keeps room for the band.
    QSize ContentSize() const;
    void ResizeContent(int width, int height);
    int CurrentAlpha() const { return CurrentAlpha_; }
    bool FadeRunning() const { return FadeTimer_ != 0; }

protected:
    void paintEvent(QPaintEvent *event) override;
    // The shadow band, the background and the thin border; the painter is moved inside the
    // border.
    void PaintFrame(QPainter &painter);
    // Text measured within HintMaxWidth with the drawing flags, moved to (0, 0).
    QRect MeasureText(const QFont &font, const QString &text, int flags) const;
    // The fade has reached full opacity.
    virtual void FadeEnded() {}

    int HintHidePause_;
    int HintMaxWidth_ = 280;
    QString HintText_;
    QFont HintFont_;
    QColor HintFontColor_{Qt::black};
    QColor BackColor_;
    QRect TextRect_;
    int CurrentAlpha_ = 1;
    int StartAlpha_ = 1;
    int FadeDuration_ = 250;
    int FadeTimer_ = 0;
    qint64 FadeStart_ = 0;
    int Shadow_ = 0;
};

} // namespace jorvane
