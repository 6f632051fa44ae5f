/*
 * Draws a keyboard key and turns mouse events into its pressed, checked and mouse-over states and
 * its callbacks. The free functions compute caption lines, gradient colours and positions without
 * touching a widget; paintOn combines them with the current state, and both paintEvent and Render
 * go through it. The setters that change the look ask for a repaint, but the public fields are
 * plain data: after changing one of them the caller has to call update() itself.
 */
#include "controls/widgets/keybutton.h"

#include <QMouseEvent>
#include <QPainter>

#include "common/maths/rounding.h"
#include "platform/qtcolor.h"

namespace jorvane {

namespace {

int channel(TColor c, int k)
{
    return k == 0 ? RedOf(c) : k == 1 ? GreenOf(c) : BlueOf(c);
}

} // namespace

// Works on the two characters backslash and n, not on a real line feed. "A\nB" gives "A" and "B",
// a leading pair gives an empty first line, and a pair at the very end stays in the text. The
// result has at least one line, even for an empty caption.
QStringList SplitKeyCaption(const QString &caption)
{
    QStringList lines;
    QString current;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == u'\\' && i + 1 < caption.size() && caption.at(i + 1) == u'n' &&
            i + 2 < caption.size()) {
            lines.append(current);
            current.clear();
            // Steps over the backslash here and over the n by the loop's own increment.
            ++i;
            continue;
        }
        current.append(caption.at(i));
    }
    lines.append(current);
    return lines;
}

// Interpolates each channel on its own in two straight runs, 0 to h and h to n. With n = 4, h is
// 2: index 0 is a, 1 is halfway to f, 2 is f, 3 is halfway to b and 4 is b. A negative n gives an
// empty list.
QList<TColor> KeyGradientColors(TColor a, TColor f, TColor b, int n)
{
    QList<TColor> colors;
    if (n < 0)
        return colors;
    const TColor A = ColorToRGBValue(a), F = ColorToRGBValue(f), B = ColorToRGBValue(b);
    // Half to even moves the middle both ways: n = 5 gives 2 (from 2.5), n = 7 gives 4 (from 3.5).
    const int h = int(RoundHalfEven(n / 2.0));
    for (int i = 0; i <= n; ++i) {
        int rgb[3];
        for (int k = 0; k < 3; ++k) {
            const double ca = channel(A, k), cf = channel(F, k), cb = channel(B, k);
            double v;
            if (i <= h)
                v = h > 0 ? ca + i * (cf - ca) / h : ca;
            else
                v = (n - h) > 0 ? cf + (i - h) * (cb - cf) / (n - h) : cf;
            rgb[k] = int(RoundHalfEven(v));
        }
        colors.append(RGBColor(rgb[0], rgb[1], rgb[2]));
    }
    return colors;
}

// The margin m counts only on the sides the alignment names; the other direction is centred. A
// picture 16 wide on a key 40 wide starts at x = 12. One larger than the key gets a negative
// offset and sticks out on both sides.
QPoint KeyGlyphPosition(TExtTextAlign align, QSize key, QSize g, int m)
{
    const int W = key.width(), H = key.height(), gw = g.width(), gh = g.height();
    const int cx = (W - gw) / 2, cy = (H - gh) / 2;
    switch (align) {
    case etTop: return {cx, m};
    case etBottom: return {cx, H - m - gh};
    case etLeft: return {m, cy};
    case etRight: return {W - m - gw, cy};
    case etTopLeft: return {m, m};
    case etTopRight: return {W - m - gw, m};
    case etBottomLeft: return {m, H - m - gh};
    case etBottomRight: return {W - m - gw, H - m - gh};
    case etCenter:
    default: return {cx, cy};
    }
}

// Places the lines as one block as wide as its widest line. They share the block's left edge,
// except for etCenter, where each line is centred by its own width. j must be a valid index of
// lines.
QPoint KeyCaptionLinePosition(TExtTextAlign align, QSize key, const QList<QSize> &lines, int j,
                              int t)
{
    const int W = key.width(), H = key.height();
    int bw = 0, bh = 0, off = 0;
    for (int i = 0; i < lines.size(); ++i) {
        bw = qMax(bw, lines.at(i).width());
        bh += lines.at(i).height();
        if (i >= 1 && i <= j)
            off += lines.at(i).height();
    }
    const int wj = lines.at(j).width();
    switch (align) {
    // Halves are taken separately, so odd sizes round differently from KeyGlyphPosition: for W =
    // 40 and bw = 5 this gives 18, where (W - bw) / 2 would give 17.
    case etTop: return {W / 2 - bw / 2, t + off};
    case etBottom: return {W / 2 - bw / 2, H - t - 1 - bh + off};
    case etLeft: return {t, H / 2 - bh / 2 + off};
    case etRight: return {W - t - 1 - bw, H / 2 - bh / 2 + off};
    case etTopLeft: return {t, t + off};
    case etTopRight: return {W - t - 1 - bw, t + off};
    case etBottomLeft: return {t, H - t - 1 - bh + off};
    case etBottomRight: return {W - t - 1 - bw, H - t - 1 - bh + off};
    case etCenter:
    default: return {W / 2 - wj / 2, H / 2 - bh / 2 + off};
    }
}

TKeyButton::TKeyButton(QWidget *parent) : QWidget(parent)
{
    Font = QFont(QStringLiteral("MS Sans Serif"), 8);
    setGeometry(0, 0, 40, 23);
    setMouseTracking(true);
}

void TKeyButton::SetCaption(const QString &c)
{
    if (c != caption_) {
        caption_ = c;
        update();
    }
}

void TKeyButton::SetColor(TColor c)
{
    if (c != color_) {
        color_ = c;
        update();
    }
}

void TKeyButton::SetKeyEnabled(bool e)
{
    if (e != enabled_) {
        enabled_ = e;
        update();
    }
}

void TKeyButton::SetChecked(bool c)
{
    if (c != checked_) {
        checked_ = c;
        update();
    }
}

void TKeyButton::SetStyle(TKeyButtonStyle s)
{
    if (s != style_) {
        style_ = s;
        update();
    }
}

// The deep copy keeps the key independent of a pixel buffer the caller's image may wrap. A picture
// without extent is stored as a null image, the state paintOn tests to leave the picture out.
void TKeyButton::SetGlyph(const QImage &glyph)
{
    glyph_ = (glyph.width() > 0 && glyph.height() > 0) ? glyph.copy() : QImage();
    update();
}

void TKeyButton::SetGlyphMargin(int m)
{
    if (m < 0 || m == glyphMargin_)
        return; // a negative margin is refused
    glyphMargin_ = m;
    if (!glyph_.isNull())
        update();
}

// Starts from a white 32-bit image, since the pixels of a new QImage are not initialised.
QImage TKeyButton::Render()
{
    QImage img(size(), QImage::Format_RGB32);
    if (img.isNull())
        return img; // nothing to draw on a key of no size
    img.fill(Qt::white);
    QPainter p(&img);
    paintOn(p);
    return img;
}

void TKeyButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paintOn(p);
}

// Paints from back to front: face, border, inner area, picture, caption. Later steps draw over
// earlier ones, so the order matters.
void TKeyButton::paintOn(QPainter &p)
{
    QImage work;
    if (!glyph_.isNull()) {
        // Resizes only while the size differs from picture plus border; once they match, further
        // paints leave the geometry alone.
        if (AdjustToGlyphSize && size() != glyph_.size() + QSize(2 * BorderWidth, 2 * BorderWidth))
            resize(glyph_.width() + 2 * BorderWidth, glyph_.height() + 2 * BorderWidth);
        work = glyph_.convertToFormat(QImage::Format_RGB32);
        if (!enabled_) {
            // Only pure black pixels turn to the disabled colour; the mask leaves the alpha byte
            // out of the comparison. The change is made in work, so glyph_ keeps its colours for
            // when the key is enabled again.
            const QRgb gray = QColorOf(DisabledColor).rgb();
            for (int y = 0; y < work.height(); ++y)
                for (int x = 0; x < work.width(); ++x)
                    if ((work.pixel(x, y) & 0xFFFFFF) == 0)
                        work.setPixel(x, y, gray);
        }
    }
    const bool over = enabled_ && mouseOver_;
    const QColor face = QColorOf(over && !pressed_ ? OverColor : color_);
    const QRect r = rect();
    p.fillRect(r, face);
    // A disabled key is drawn raised even when it is checked.
    const bool sunken = (pressed_ || checked_) && enabled_;
    const QColor topLeft = QColorOf(sunken ? ShadowColor : HighLightColor);
    const QColor bottomRight = QColorOf(sunken ? HighLightColor : ShadowColor);
    // Each pass draws a frame one pixel further in. The bottom and right lines come second, so
    // they own the top-right and bottom-left corner pixels.
    for (int i = 0; i < BorderWidth; ++i) {
        p.setPen(topLeft);
        p.drawLine(i, i, r.width() - 1 - i, i);
        p.drawLine(i, i, i, r.height() - 1 - i);
        p.setPen(bottomRight);
        p.drawLine(i, r.height() - 1 - i, r.width() - 1 - i, r.height() - 1 - i);
        p.drawLine(r.width() - 1 - i, i, r.width() - 1 - i, r.height() - 1 - i);
    }
    const QRect inner = r.adjusted(BorderWidth, BorderWidth, -BorderWidth, -BorderWidth);
    // An empty inner area also takes this branch, so the gradient below has n of at least 1.
    if (style_ == kbClassic || inner.isEmpty()) {
        p.fillRect(inner, face);
    } else {
        const TColor f = over ? OverColor : color_;
        const bool vertical = style_ == kbVerticalUp || style_ == kbVerticalDown;
        const bool shadowNear = style_ == kbVerticalUp || style_ == kbHorizontalLeft;
        const TColor a = shadowNear ? ShadowColor : HighLightColor;
        const TColor b = shadowNear ? HighLightColor : ShadowColor;
        // KeyGradientColors returns n + 1 colours for these n rows or columns, so the last one, b
        // itself, is not drawn. Index 0 lies at the bottom or right edge: kbVerticalUp runs from
        // shadow at the bottom to highlight at the top.
        const int n = vertical ? inner.height() : inner.width();
        const QList<TColor> colors = KeyGradientColors(a, f, b, n);
        // Row (column) k from the near edge keeps the colour of index k.
        for (int k = 0; k < n; ++k) {
            const QColor c = QColorOf(colors.at(k));
            if (vertical)
                p.fillRect(inner.left(), inner.bottom() - k, inner.width(), 1, c);
            else
                p.fillRect(inner.right() - k, inner.top(), 1, inner.height(), c);
        }
    }
    if (!work.isNull()) {
        const QPoint at = AdjustToGlyphSize
                              ? inner.topLeft()
                              : KeyGlyphPosition(GlyphAlign, size(), work.size(),
                                                 BorderWidth + glyphMargin_);
        // Combines picture and face bit by bit with AND: white pixels let the face through and
        // black ones stay black. The mode is put back after the picture, or the caption would be
        // combined the same way.
        if (TransparentGlyph)
            p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        p.drawImage(at, work);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    if (DrawCaption && !caption_.isEmpty()) {
        const QStringList lines = SplitKeyCaption(caption_);
        // Measured with the same Font the painter gets below; with another font the line
        // rectangles would not fit the text.
        const QFontMetrics fm(Font);
        QList<QSize> sizes;
        for (const QString &l : lines)
            sizes.append(QSize(fm.horizontalAdvance(l), fm.height()));
        p.setFont(Font);
        p.setPen(enabled_ ? Qt::black : QColorOf(DisabledColor));
        const int t = BorderWidth + TextMargin + 1;
        for (int j = 0; j < lines.size(); ++j) {
            const QPoint at = KeyCaptionLinePosition(TextAlign, size(), sizes, j, t);
            p.drawText(QRect(at, sizes.at(j)), Qt::AlignLeft | Qt::AlignTop, lines.at(j));
        }
    }
}

// The toggle happens on the press, not on the click, so OnMouseDown and OnClick both see the new
// Checked() value.
void TKeyButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !enabled_)
        return;
    pressed_ = true;
    if (AutoCheck)
        checked_ = !checked_;
    update();
    if (OnMouseDown)
        OnMouseDown(this, event->button());
}

void TKeyButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (!enabled_)
        return;
    const bool click = event->button() == Qt::LeftButton && pressed_ &&
                       rect().contains(event->position().toPoint());
    // A click needs a left press on this key and a release inside it. pressed_ is cleared before
    // OnClick, so the handler finds the key up, and OnMouseUp follows. OnMouseUp also reports
    // other buttons and releases outside the key.
    if (click) {
        pressed_ = false;
        update();
        if (OnClick)
            OnClick(this);
    }
    pressed_ = false;
    if (OnMouseUp)
        OnMouseUp(this, event->button());
    update();
}

void TKeyButton::changeEvent(QEvent *event)
{
    // A key placed on the keyboard without a caption shows its name.
    if (event->type() == QEvent::ParentChange && parentWidget() && caption_.isEmpty())
        SetCaption(objectName());
    QWidget::changeEvent(event);
}

void TKeyButton::enterEvent(QEnterEvent *)
{
    // Tracked on a disabled key too; paintOn checks enabled_ as well, so a key enabled under the
    // mouse shows OverColor at its next paint.
    mouseOver_ = true;
    update();
    if (OnMouseEnter)
        OnMouseEnter(this);
}

void TKeyButton::leaveEvent(QEvent *)
{
    mouseOver_ = false;
    update();
    if (OnMouseLeave)
        OnMouseLeave(this);
}

} // namespace jorvane
