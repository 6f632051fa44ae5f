/*
 * Draws a picture inside a control and turns it into a clickable button with one picture per
 * state. The setters that alter the look end in PictureChanged, which resizes if asked, drops the
 * cached transparent copy and requests a repaint. Painting then asks DestRect for the place and
 * ShownPicture for the pixels. The button classes build on this: a state change swaps the picture
 * through SetPicture, and the bevelled one overrides placement, sizing and painting. Tooltip
 * colours are application-wide, so entering and leaving must stay paired.
 */
#include "controls/pictures/clickedimage.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "platform/qtcolor.h"

namespace jorvane {

QRect ImageDestRect(int w, int h, int cw, int ch, bool stretch, bool proportional, bool center)
{
    // Proportional without stretch only shrinks, when the client is smaller than the picture in
    // some direction. The longer side is fitted first, and the other side takes over if the result
    // overflows. A 300 x 200 picture in a 150 x 50 client first becomes 150 x 100, which is too
    // high, and so ends as 75 x 50.
    if (stretch || (proportional && (cw < w || ch < h))) {
        if (proportional && w > 0 && h > 0) {
            const double a = double(w) / double(h);
            if (w > h) {
                w = cw;
                h = int(cw / a);
                if (h > ch) {
                    h = ch;
                    w = int(ch * a);
                }
            } else {
                h = ch;
                w = int(ch * a);
                if (w > cw) {
                    w = cw;
                    h = int(cw / a);
                }
            }
        } else {
            w = cw;
            h = ch;
        }
    }
    QRect r(0, 0, w, h);
    if (center) // C++ division truncates toward zero, as wanted for pictures larger than the client
        r.translate((cw - w) / 2, (ch - h) / 2);
    return r;
}

QRgb BitmapTransparentColor(const QImage &image)
{
    // A null image has no pixel to read, so it yields 0. The mask drops alpha, and callers must
    // mask their pixels the same way before comparing.
    if (image.isNull())
        return 0;
    return image.pixel(0, image.height() - 1) & 0xFFFFFF;
}

// ---- TMyPictures ----

void TMyPictures::SetPicEnter(const QImage &p) { m_enter = p; Changed(); }
void TMyPictures::SetPicClicked1(const QImage &p) { m_clicked1 = p; Changed(); }
void TMyPictures::SetPicClicked2(const QImage &p) { m_clicked2 = p; Changed(); }
void TMyPictures::SetPicDown(const QImage &p) { m_down = p; Changed(); }

void TMyPictures::Changed()
{
    // Calling an empty std::function throws, so an unset handler is skipped.
    if (OnChange)
        OnChange();
}

// The pointers refer to this object's own members, so they must not outlive it. The normal picture
// is kept by the control, hence nullptr for stDefault.
const QImage *TMyPictures::PictureOf(TPicState state) const
{
    switch (state) {
    case stEntered: return &m_enter;
    case stClicked1: return &m_clicked1;
    case stClicked2: return &m_clicked2;
    case stDown: return &m_down;
    default: return nullptr;
    }
}

// ---- TMyImage ----

TMyImage::TMyImage(QWidget *parent) : QWidget(parent)
{
    resize(105, 105);
}

void TMyImage::SetPicture(const QImage &picture)
{
    m_picture = picture;
    PictureChanged();
}

void TMyImage::SetCenter(bool v)
{
    if (m_center != v) {
        m_center = v;
        PictureChanged();
    }
}

void TMyImage::SetStretch(bool v)
{
    if (m_stretch != v) {
        m_stretch = v;
        PictureChanged();
    }
}

void TMyImage::SetTransparent(bool v)
{
    if (m_transparent != v) {
        m_transparent = v;
        PictureChanged();
    }
}

void TMyImage::SetProportional(bool v)
{
    if (m_proportional != v) {
        m_proportional = v;
        PictureChanged();
    }
}

void TMyImage::SetAutoSize(bool v)
{
    if (m_autoSize != v) {
        m_autoSize = v;
        PictureChanged();
    }
}

QRect TMyImage::DestRect() const
{
    return ImageDestRect(m_picture.width(), m_picture.height(), width(), height(), m_stretch,
                         m_proportional, m_center);
}

bool TMyImage::CanAutoSize(int &newWidth, int &newHeight) const
{
    // The caller passes in the current size, and only the directions left free by the alignment
    // change: alTop and alBottom keep the width, alClient keeps both.
    if (Align == alNone || Align == alLeft || Align == alRight)
        newWidth = m_picture.width();
    if (Align == alNone || Align == alTop || Align == alBottom)
        newHeight = m_picture.height();
    return true;
}

QImage TMyImage::Render()
{
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Virtual, so a derived control's frame appears in the image too.
    PaintTo(painter);
    painter.end();
    return image;
}

void TMyImage::PictureChanged()
{
    // Resizing comes before the opacity test because DestRect depends on the control's size.
    if (m_autoSize && m_picture.width() > 0 && m_picture.height() > 0) {
        int w = width(), h = height();
        if (CanAutoSize(w, h) && (w != width() || h != height()))
            resize(w, h);
    }
    // Opaque only when an untransparent picture covers the whole control.
    const bool opaque = !m_picture.isNull() && !m_transparent && !m_picture.hasAlphaChannel() &&
                        DestRect().contains(rect());
    // This attribute tells Qt not to clear the background first, so claiming it with uncovered or
    // transparent pixels would leave stale content there.
    setAttribute(Qt::WA_OpaquePaintEvent, opaque);
    m_shown = QImage();
    // No repaint is requested while one is in progress.
    if (!m_drawing)
        update();
}

const QImage &TMyImage::ShownPicture()
{
    if (!m_transparent || m_picture.isNull())
        return m_picture;
    // The keyed copy is made on first use and kept until PictureChanged discards it. m_picture
    // itself stays untouched, which matters because the hit test reads the key colour from the
    // original.
    if (m_shown.isNull()) {
        // The bitmap's transparent colour (its bottom-left pixel) lets the background through.
        m_shown = m_picture.convertToFormat(QImage::Format_ARGB32);
        const QRgb key = BitmapTransparentColor(m_picture);
        for (int y = 0; y < m_shown.height(); ++y) {
            QRgb *row = reinterpret_cast<QRgb *>(m_shown.scanLine(y));
            for (int x = 0; x < m_shown.width(); ++x)
                if ((row[x] & 0xFFFFFF) == key)
                    row[x] = 0;
        }
    }
    return m_shown;
}

void TMyImage::PaintTo(QPainter &painter)
{
    if (m_picture.isNull())
        return;
    m_drawing = true;
    const QRect dest = DestRect();
    // At equal size the picture is drawn unscaled.
    if (dest.size() == m_picture.size())
        painter.drawImage(dest.topLeft(), ShownPicture());
    else
        painter.drawImage(dest, ShownPicture());
    m_drawing = false;
}

bool TMyImage::HitTest(const QPoint &pos) const
{
    const QImage &picture = HitPicture();
    if (!m_transparent || picture.isNull())
        return true;
    // Points beyond the picture count as hits, which also keeps pixel() within its valid range.
    if (pos.x() < 0 || pos.y() < 0 || pos.x() >= picture.width() || pos.y() >= picture.height())
        return true;
    return (picture.pixel(pos) & 0xFFFFFF) != BitmapTransparentColor(picture);
}

void TMyImage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    PaintTo(painter);
}

void TMyImage::mousePressEvent(QMouseEvent *event)
{
    if (!HitTest(event->position().toPoint())) {
        // An ignored mouse event passes on to the parent widget, so clear areas let the press
        // through.
        event->ignore();
        return;
    }
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
    if (OnMouseDown)
        OnMouseDown(this, event);
}

void TMyImage::mouseReleaseEvent(QMouseEvent *event)
{
    // The left button pressed on the control and released over it clicks it.
    const bool pressed = m_pressed;
    // Cleared before Click() runs, and also when the release falls outside the control, so that a
    // press can produce at most one click on release.
    if (event->button() == Qt::LeftButton)
        m_pressed = false;
    if (pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Click();
    if (OnMouseUp)
        OnMouseUp(this, event);
}

void TMyImage::mouseMoveEvent(QMouseEvent *event)
{
    if (OnMouseMove)
        OnMouseMove(this, event);
}

void TMyImage::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (!HitTest(event->position().toPoint())) {
        event->ignore();
        return;
    }
    // The second press of a double click presses again.
    mousePressEvent(event);
    // Comes after the repeated press. On a TMyClickedImage a full left double click fires OnClick
    // four times, on each press and each release, with OnDblClick after the third.
    if (OnDblClick)
        OnDblClick(this);
}

void TMyImage::Click()
{
    if (OnClick)
        OnClick(this);
}

// ---- shared behaviour of the image buttons ----

void TClickedImageBehaviour::PointerEntered(QWidget *self)
{
    // The guard keeps a repeated enter from saving the already tinted palette as the one to
    // restore.
    if (!m_pointerInside) {
        m_savedHintPalette = QToolTip::palette();
        QPalette hint = m_savedHintPalette;
        hint.setColor(QPalette::ToolTipBase, QColorOf(HintColor));
        QToolTip::setPalette(hint);
        m_pointerInside = true;
    }
    if (OnMouseEnter)
        OnMouseEnter(self);
}

void TClickedImageBehaviour::PointerLeft(QWidget *self)
{
    if (m_pointerInside) {
        QToolTip::setPalette(m_savedHintPalette);
        m_pointerInside = false;
    }
    if (OnMouseLeave)
        OnMouseLeave(self);
}

// Restores the palette without firing OnMouseLeave, so it can run from a destructor.
void TClickedImageBehaviour::ReleaseHintColor()
{
    if (m_pointerInside) {
        QToolTip::setPalette(m_savedHintPalette);
        m_pointerInside = false;
    }
}

// Shows the state's picture when it has one; fires OnStateChanged in every case.
template <class Control>
static void SetStateOf(Control *self, const QImage &normal, const TMyPictures &pictures,
                       TPicState &state, TPicState value)
{
    const QImage *picture = value == stDefault ? &normal : pictures.PictureOf(value);
    // A missing or empty picture leaves both the shown picture and the state as they were. Callers
    // can therefore read the state afterwards to learn whether the change took effect.
    if (picture && picture->width() > 0 && picture->height() > 0) {
        self->SetPicture(*picture);
        state = value;
    }
    if (self->OnStateChanged)
        self->OnStateChanged(self);
}

// ---- TMyClickedImage ----

TMyClickedImage::TMyClickedImage(QWidget *parent) : TMyImage(parent)
{
    // Applying the current state again makes a replaced picture visible at once when it belongs to
    // that state; OnStateChanged fires as well.
    m_pictures.OnChange = [this] { SetState(m_state); };
}

TMyClickedImage::~TMyClickedImage()
{
    ReleaseHintColor();
}

void TMyClickedImage::SetNormalPicture(const QImage &picture)
{
    m_normal = picture;
    SetPicture(picture);
}

void TMyClickedImage::SetState(TPicState state)
{
    SetStateOf(this, m_normal, m_pictures, m_state, state);
}

void TMyClickedImage::Loaded()
{
    SetPicture(m_normal);
}

void TMyClickedImage::Click()
{
    // The handler runs before the state is set again, so a state chosen inside OnClick is
    // overridden by the selection below.
    TMyImage::Click();
    SetState(stClicked1);
    // Without a selected picture the state did not become stClicked1, so the button returns to its
    // normal look.
    if (m_state != stClicked1)
        SetState(stDefault);
}

void TMyClickedImage::mousePressEvent(QMouseEvent *event)
{
    if (!HitTest(event->position().toPoint())) {
        event->ignore();
        return;
    }
    // Selecting first lets an OnClick handler already see stClicked1 when that picture exists. The
    // base press comes last and arms the click on release for the left button.
    SetState(stClicked1);
    Click();
    TMyImage::mousePressEvent(event);
}

void TMyClickedImage::enterEvent(QEnterEvent *event)
{
    TMyImage::enterEvent(event);
    PointerEntered(this);
}

void TMyClickedImage::leaveEvent(QEvent *event)
{
    TMyImage::leaveEvent(event);
    PointerLeft(this);
}

// ---- TNewClickedImage ----

TNewClickedImage::TNewClickedImage(QWidget *parent) : TMyClickedImage(parent) {}

void TNewClickedImage::SetColor(TColor c)
{
    if (m_color != c) {
        m_color = c;
        if (m_bevelOuter != bvNone)
            PictureChanged();
    }
}

void TNewClickedImage::SetBevelOuter(TBevelCut b)
{
    if (m_bevelOuter != b) {
        m_bevelOuter = b;
        PictureChanged();
    }
}

void TNewClickedImage::SetBevelWidth(int w)
{
    if (w <= 0)
        w = 1;
    if (m_bevelWidth != w) {
        m_bevelWidth = w;
        PictureChanged();
    }
}

QRect TNewClickedImage::DestRect() const
{
    if (m_bevelOuter == bvNone)
        return TMyImage::DestRect();
    const int b = m_bevelWidth;
    // The client shrinks by the bevel on both sides and then moves inside it: a 105 x 105 control
    // with a bevel of 2 places the picture in 101 x 101 pixels starting at (2, 2).
    return ImageDestRect(m_picture.width(), m_picture.height(), width() - 2 * b, height() - 2 * b,
                         m_stretch, m_proportional, m_center)
        .translated(b, b);
}

bool TNewClickedImage::CanAutoSize(int &newWidth, int &newHeight) const
{
    TMyImage::CanAutoSize(newWidth, newHeight);
    // The bevel is added to the sizes taken from the picture only, so that a second request
    // does not grow the control again.
    if (m_bevelOuter != bvNone) {
        // A picture 100 wide with a bevel of 3 gives 106, which leaves exactly 100 inside the
        // frame, so it is drawn unscaled.
        if (Align == alNone || Align == alLeft || Align == alRight)
            newWidth += 2 * m_bevelWidth;
        if (Align == alNone || Align == alTop || Align == alBottom)
            newHeight += 2 * m_bevelWidth;
    }
    return true;
}

void TNewClickedImage::PaintTo(QPainter &painter)
{
    // The picture goes first so that the frame ends up on top of it.
    TMyImage::PaintTo(painter);
    if (m_bevelOuter == bvNone)
        return;
    // A 3D frame of BevelWidth around the whole control: the top and left lines in one colour,
    // the bottom and right ones (with the top-right and bottom-left corners) in the other.
    const QColor shadow = QColorOf(clBtnShadow), light = QColorOf(clBtnHighlight);
    // Lowered means dark above and light below; the other bevel kinds get the reverse.
    const QColor top = m_bevelOuter == bvLowered ? shadow : light;
    const QColor bottom = m_bevelOuter == bvLowered ? light : shadow;
    painter.save();
    for (int i = 0; i < m_bevelWidth; ++i) {
        const int l = i, t = i, r = width() - 1 - i, b = height() - 1 - i;
        // Each pass draws a ring one pixel further in. On a control smaller than twice the bevel
        // the rings meet in the middle, and drawing stops there.
        if (r < l || b < t)
            break;
        painter.fillRect(QRect(QPoint(l, t), QPoint(l, b)), top);
        // Stops one pixel short of the right edge to leave that corner to the other colour; qMax
        // keeps at least one pixel when the ring is one pixel wide.
        painter.fillRect(QRect(QPoint(l, t), QPoint(qMax(l, r - 1), t)), top);
        painter.fillRect(QRect(QPoint(r, t), QPoint(r, b)), bottom);
        // Drawn last and from the left edge, so it takes over the bottom-left corner from the left
        // line.
        painter.fillRect(QRect(QPoint(l, b), QPoint(r, b)), bottom);
    }
    painter.restore();
}

} // namespace jorvane
