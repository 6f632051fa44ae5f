#pragma once
// The owner-drawn key of the on-screen keyboard: a raised or sunken face, flat or in a
// three-zone gradient, with an optional picture and a caption of one or more lines at one of
// nine positions; it may work as a toggle (Caps Lock, Shift, Ctrl, Alt).
#include <QFont>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QSize>
#include <QStringList>
#include <QWidget>
#include <functional>

#include "common/canvas/colors.h"

namespace jorvane {

enum TKeyButtonStyle { kbClassic, kbVerticalUp, kbVerticalDown, kbHorizontalLeft, kbHorizontalRight };
enum TExtTextAlign {
    etCenter, etTop, etBottom, etLeft, etRight, etTopLeft, etTopRight, etBottomLeft, etBottomRight
};

// The caption's lines: backslash + "n" breaks the line when something follows it.
QStringList SplitKeyCaption(const QString &caption);

// The N + 1 colours of a gradient from near colour a through the face colour f (at N/2,
// rounded half to even) towards the far colour b. A zone of no extent (N below 2) takes the
// colour it starts from instead of dividing by zero.
QList<TColor> KeyGradientColors(TColor a, TColor f, TColor b, int n);

// Top-left corner of a picture of size g on a key of size k (m: border + margin).
QPoint KeyGlyphPosition(TExtTextAlign align, QSize key, QSize glyph, int m);
// Top-left corner of line j of a caption block (t: border + text margin + 1).
QPoint KeyCaptionLinePosition(TExtTextAlign align, QSize key, const QList<QSize> &lines, int j,
                              int t);

class TKeyButton : public QWidget {
    Q_OBJECT
public:
    explicit TKeyButton(QWidget *parent = nullptr);

    QString Caption() const { return caption_; }
    void SetCaption(const QString &c);
    TColor Color() const { return color_; }
    void SetColor(TColor c);
    TColor HighLightColor = clBtnHighlight;
    TColor ShadowColor = clBtnShadow;
    TColor OverColor = clActiveBorder;
    TColor DisabledColor = clGrayText;
    bool KeyEnabled() const { return enabled_; }
    void SetKeyEnabled(bool e);
    bool Checked() const { return checked_; }
    void SetChecked(bool c);
    bool AutoCheck = false;
    TKeyButtonStyle Style() const { return style_; }
    void SetStyle(TKeyButtonStyle s);
    int BorderWidth = 1;
    QImage Glyph() const { return glyph_; }
    void SetGlyph(const QImage &glyph);
    TExtTextAlign GlyphAlign = etCenter;
    int GlyphMargin() const { return glyphMargin_; }
    void SetGlyphMargin(int m);
    bool AdjustToGlyphSize = false;
    bool TransparentGlyph = false;
    bool DrawCaption = true;
    TExtTextAlign TextAlign = etCenter;
    int TextMargin = 0;
    QFont Font;

    std::function<void(TKeyButton *)> OnClick;
    std::function<void(TKeyButton *, Qt::MouseButton)> OnMouseDown;
    std::function<void(TKeyButton *, Qt::MouseButton)> OnMouseUp;
    std::function<void(TKeyButton *)> OnMouseEnter;
    std::function<void(TKeyButton *)> OnMouseLeave;

    bool Pressed() const { return pressed_; }
    bool MouseOver() const { return mouseOver_; }

    // Draws the key into an image of its size (what paintEvent shows).
    QImage Render();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void paintOn(QPainter &p);
    QString caption_;
    TColor color_ = clBtnFace;
    bool enabled_ = true;
    bool checked_ = false;
    TKeyButtonStyle style_ = kbClassic;
    QImage glyph_;
    int glyphMargin_ = 0;
    bool pressed_ = false;
    bool mouseOver_ = false;
};

} // namespace jorvane
