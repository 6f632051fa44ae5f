/*
 * Shows a picture that can be selected, moved and resized by mouse or nudged by the arrow keys. A
 * left press sets the mode, moving_ or resizing_, and copies the picture rectangle into drag_;
 * mouse moves change only drag_, through ResizeDragRect when resizing, and the release writes it
 * back to the widget. The geometry thus stays put during a drag, while the parent has to paint
 * DragFrame(). The bmp fields mirror the geometry less the anchor margins; SetBounds keeps the two
 * in step, and a direct setGeometry would leave the bmp fields behind.
 */
#include "controls/pictures/fastbmpcontainer.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "platform/qtcolor.h"

namespace jorvane {

namespace {

int roundEven(double v)
{
    return int(std::nearbyint(v)); // the default rounding mode: halves to even
}

int signOf(int v)
{
    return v < 0 ? -1 : 1; // 0 counts as positive
}

} // namespace

QRect ResizeDragRect(int anchor, int dx, int dy, const QRect &rect, bool proportional,
                     QSize refSize, QSize freeSize, QSize anchorSize)
{
    const int l = rect.width(), h = rect.height(), t = rect.top(), f = rect.left();
    // A is the new width, w the new height, u the new top and v the new left; l, h, t and f are
    // the old values in the same order.
    int A = l, w = h, u = t, v = f;
    // The aspect kept; a reference without area keeps the square aspect.
    const QSize aspect = proportional ? refSize : freeSize;
    const double g = aspect.width() > 0 && aspect.height() > 0
                         ? double(aspect.width()) / aspect.height()
                         : 1.0;
    if (!proportional) {
        switch (anchor) {
        case 1: w = h - dy; A = l - dx; u = t + dy; v = f + dx; break;
        case 2: w = h - dy; u = t + dy; break;
        case 3: w = h - dy; A = l + dx; u = t + dy; break;
        case 4: w = h + dy; A = l - dx; v = f + dx; break;
        case 5: w = h + dy; break;
        case 6: w = h + dy; A = l + dx; break;
        case 7: A = l - dx; v = f + dx; break;
        case 8: A = l + dx; break;
        default: return rect;
        }
    } else {
        // The corners follow the mouse projected on the diagonal of the reference size.
        int dyp = 0;
        // Takes the height's share of the mouse path. For a 400 by 300 reference D is 500; a move
        // of (8, 6) has length 10, so dyp is 300 * 10 / 500 = 6. With anchor 6 a 200 by 150
        // picture becomes 156 high and 156 * 4 / 3 = 208 wide.
        const double D = std::hypot(double(refSize.width()), double(refSize.height()));
        if (D > 0) {
            const double m = std::hypot(double(dx), double(dy));
            // The sign decides between growing and shrinking: anchor 3 dragged by (10, -10) gives
            // s = -1, so h - dyp grows; anchor 4 by (-10, 10) gives s = 1, so h + dyp grows.
            const int s = (anchor == 1 || anchor == 6) ? signOf(dx + dy) : -signOf(dx - dy);
            dyp = s * int(std::trunc(std::fabs(refSize.height() * m / D)));
        }
        // The height leads and the width follows from the aspect, except for anchors 7 and 8,
        // where the width leads. v = f + l - A keeps the right edge in place, u = t + h - w the
        // bottom edge.
        switch (anchor) {
        case 1: w = h - dyp; A = roundEven(w * g); u = t + dyp; v = f + l - A; break;
        case 2: w = h - dy; A = roundEven(w * g); u = t + dy; v = f + l - A; break;
        case 3: w = h - dyp; A = roundEven(w * g); u = t + dyp; break;
        case 4: w = h + dyp; A = roundEven(w * g); v = f + l - A; break;
        case 5: w = h + dy; A = roundEven(w * g); break;
        case 6: w = h + dyp; A = roundEven(w * g); break;
        case 7: A = l - dx; v = f + dx; w = roundEven(A / g); u = t + h - w; break;
        case 8: A = l + dx; w = roundEven(A / g); break;
        default: return rect;
        }
    }
    if (A == l && w == h && u == t && v == f)
        return rect;
    // With the default anchors of 6 the least size is 12 each way. A proportional result is
    // refused as a whole, since keeping just one side would break the aspect.
    const bool widthOk = A >= 2 * anchorSize.width();
    const bool heightOk = w >= 2 * anchorSize.height();
    if (proportional)
        return widthOk && heightOk ? QRect(v, u, A, w) : rect;
    return QRect(v, u, widthOk ? A : l, heightOk ? w : h);
}

TFastBmpContainer::TFastBmpContainer(QWidget *owner) : QWidget(owner)
{
    setFocusPolicy(Qt::ClickFocus);
    // Without tracking, moves would arrive only with a button down and the cursor could not follow
    // the anchors.
    setMouseTracking(true);
    QFont f(QStringLiteral("Arial"), 8);
    f.setBold(true);
    setFont(f);
    SetBounds(0, 0, 2 * anchorWidth_, 2 * anchorHeight_);
}

void TFastBmpContainer::SetColor(TColor color)
{
    color_ = color;
    update();
}

void TFastBmpContainer::SetBitmap(const QImage &picture)
{
    bitmap_ = picture.isNull() ? QImage() : picture.copy();
    update();
}

void TFastBmpContainer::SetAnchorColor(TColor color)
{
    anchorColor_ = color;
    update();
}

void TFastBmpContainer::SetAnchorWidth(int value)
{
    // The control's left side stays and the picture moves. At x() = 10 with a picture 100 wide,
    // going from 6 to 8 sets bmpLeft_ to 18, and applyBmpRect yields left 10 and width 116.
    anchorWidth_ = std::max(value, 0);
    SetbmpLeft(anchorWidth_ + x());
}

void TFastBmpContainer::SetAnchorHeight(int value)
{
    anchorHeight_ = std::max(value, 0);
    SetbmpTop(anchorHeight_ + y());
}

void TFastBmpContainer::SetbmpLeft(int value)
{
    bmpLeft_ = value;
    applyBmpRect();
}

void TFastBmpContainer::SetbmpTop(int value)
{
    bmpTop_ = value;
    applyBmpRect();
}

void TFastBmpContainer::SetbmpWidth(int value)
{
    bmpWidth_ = value;
    applyBmpRect();
}

void TFastBmpContainer::SetbmpHeight(int value)
{
    bmpHeight_ = value;
    applyBmpRect();
}

void TFastBmpContainer::applyBmpRect()
{
    SetBounds(bmpLeft_ - anchorWidth_, bmpTop_ - anchorHeight_, bmpWidth_ + 2 * anchorWidth_,
              bmpHeight_ + 2 * anchorHeight_);
}

void TFastBmpContainer::SetBounds(int left, int top, int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    setGeometry(left, top, width, height);
    // Set before OnChange runs, so a handler reads the new picture rectangle. OnChange is called
    // even when the bounds are the same as before, and a handler that sets bounds while IsRunning
    // comes back in here.
    bmpTop_ = top + anchorHeight_;
    bmpLeft_ = left + anchorWidth_;
    bmpHeight_ = std::max(height - 2 * anchorHeight_, 0);
    bmpWidth_ = std::max(width - 2 * anchorWidth_, 0);
    if (IsRunning && OnChange)
        OnChange(this);
}

void TFastBmpContainer::Deselect()
{
    selected_ = false;
    if (hasFocus())
        clearFocus();
    update();
}

QRect TFastBmpContainer::AnchorRect(int anchor) const
{
    // Integer halves centre the middle squares: at a width of 112 and anchors of 6, anchor 2
    // starts at 56 - 3 = 53.
    const int W = width(), H = height(), aw = anchorWidth_, ah = anchorHeight_;
    switch (anchor) {
    case 1: return {0, 0, aw, ah};
    case 2: return {W / 2 - aw / 2, 0, aw, ah};
    case 3: return {W - aw, 0, aw, ah};
    case 4: return {0, H - ah, aw, ah};
    case 5: return {W / 2 - aw / 2, H - ah, aw, ah};
    case 6: return {W - aw, H - ah, aw, ah};
    case 7: return {0, H / 2 - ah / 2, aw, ah};
    case 8: return {W - aw, H / 2 - ah / 2, aw, ah};
    default: return {};
    }
}

int TFastBmpContainer::AnchorAt(QPoint p) const
{
    for (int anchor = 8; anchor >= 1; --anchor) {
        const QRect r = AnchorRect(anchor);
        // Both ends included.
        if (p.x() >= r.left() && p.x() <= r.left() + anchorWidth_ && p.y() >= r.top()
            && p.y() <= r.top() + anchorHeight_)
            return anchor;
    }
    return -1;
}

Qt::CursorShape TFastBmpContainer::anchorCursor(int anchor) const
{
    switch (anchor) {
    case 1: case 6: return Qt::SizeFDiagCursor;
    case 2: case 5: return Qt::SizeVerCursor;
    case 3: case 4: return Qt::SizeBDiagCursor;
    case 7: case 8: return Qt::SizeHorCursor;
    default: return Qt::ArrowCursor;
    }
}

void TFastBmpContainer::paintEvent(QPaintEvent *)
{
    if (!dragFrame_.isNull())
        return; // hidden during a drag: the parent shows the frame
    QPainter p(this);
    const int W = width(), H = height(), aw = anchorWidth_, ah = anchorHeight_;
    p.fillRect(rect(), QColorOf(color_));
    if (!bitmap_.isNull() && !hidePicture_)
        p.drawImage(QRect(aw, ah, W - 2 * aw, H - 2 * ah), bitmap_);
    // drawRect puts its right and bottom lines at x + width and y + height, so the frame lies just
    // outside the picture: at width 112 and anchors of 6 the picture spans 6 to 105 and the lines
    // are at 5 and 106.
    const QRect frame(aw - 1, ah - 1, W - 2 * aw + 1, H - 2 * ah + 1);
    if (Bordure && !selected_ && !resizing_) {
        p.setPen(PenBordure);
        p.setBrush(Qt::NoBrush);
        p.drawRect(frame);
    }
    if (selected_ || moving_ || resizing_) {
        QPen dots(Qt::black, 1, Qt::DotLine);
        p.setPen(dots);
        p.setBrush(Qt::NoBrush);
        p.drawRect(frame);
        if (!moving_ && !resizing_)
            for (int anchor = 1; anchor <= 8; ++anchor)
                p.fillRect(AnchorRect(anchor), QColorOf(anchorColor_));
    }
}

void TFastBmpContainer::showDragFrame()
{
    // The control keeps the mouse but shows nothing: a one-pixel mask, the parent repaints
    // what it covered and draws the frame instead.
    if (dragFrame_.isNull())
        setMask(QRegion(0, 0, 1, 1));
    // A non-null dragFrame_ also marks that the mask is set, so the test above has to come before
    // this assignment.
    dragFrame_ = drag_;
    if (parentWidget())
        parentWidget()->update();
}

void TFastBmpContainer::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    drag_ = QRect(x() + anchorWidth_, y() + anchorHeight_, width() - 2 * anchorWidth_,
                  height() - 2 * anchorHeight_);
    if (event->button() != Qt::LeftButton) {
        if (OnOwnerMouseDown)
            OnOwnerMouseDown(event->button(), event->modifiers(), mapToParent(pos));
        return;
    }
    setFocus(Qt::MouseFocusReason);
    if (!selected_) {
        selected_ = true;
        update();
    }
    dragFrame_ = QRect();
    resizing_ = false;
    anchorIndex_ = AnchorAt(pos);
    resizing_ = anchorIndex_ != -1;
    const int W = width(), H = height();
    if (resizing_) {
        lastCursor_ = event->globalPosition().toPoint();
    } else if (pos.x() >= anchorWidth_ && pos.x() <= W - anchorWidth_ && pos.y() >= anchorHeight_
               && pos.y() <= H - anchorHeight_) {
        moving_ = true;
        lastCursor_ = event->globalPosition().toPoint();
    }
    const bool inside = pos.x() > anchorWidth_ + 1 && pos.x() < W - anchorWidth_ - 1
                        && pos.y() > anchorHeight_ + 1 && pos.y() < H - anchorHeight_ - 1;
    setCursor(inside ? Qt::SizeAllCursor : Qt::ArrowCursor);
    hidePicture_ = true;
    dragged_ = false;
}

void TFastBmpContainer::mouseMoveEvent(QMouseEvent *event)
{
    if (!selected_)
        return;
    const QPoint pos = event->position().toPoint();
    if (!Proportional)
        freeSize_ = drag_.size();
    // During a resize the pressed anchor is kept, even if the mouse passes over another one.
    if (!resizing_)
        anchorIndex_ = AnchorAt(pos);
    if (anchorIndex_ != -1) {
        setCursor(anchorCursor(anchorIndex_));
    } else {
        const bool inside = pos.x() > anchorWidth_ + 1
                            && pos.x() < drag_.width() - anchorWidth_ - 1
                            && pos.y() > anchorHeight_ + 1
                            && pos.y() < drag_.height() - anchorHeight_ - 1;
        setCursor(inside ? Qt::SizeAllCursor : Qt::ArrowCursor);
    }
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QPoint c = event->globalPosition().toPoint();
    if (moving_) {
        const QPoint d = c - lastCursor_;
        drag_.translate(d);
        lastCursor_ = c;
        dragged_ = true;
        if (!d.isNull())
            showDragFrame();
    } else if (resizing_) {
        dragged_ = true;
        const QRect next = ResizeDragRect(anchorIndex_, c.x() - lastCursor_.x(),
                                          c.y() - lastCursor_.y(), drag_, Proportional,
                                          QSize(FRefWidth, FRefHeight), freeSize_,
                                          QSize(anchorWidth_, anchorHeight_));
        if (next != drag_) {
            drag_ = next;
            showDragFrame();
        }
        // Moves on even when the step was refused, so the next step counts from here and not from
        // where the frame stopped following.
        lastCursor_ = c;
    }
}

void TFastBmpContainer::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // Called before the new bounds are set, so a handler still reads the old ones.
        if (OnMouseUp)
            OnMouseUp();
        if (moving_ || resizing_) {
            // Four SetBounds calls follow, so while IsRunning one release reports width, height,
            // top and left in that order; in between, the new size stands at the old place. A
            // plain click on the picture takes this path too.
            moving_ = resizing_ = false;
            setCursor(Qt::ArrowCursor);
            // Each a bounds change of its own.
            SetBounds(x(), y(), drag_.width() + 2 * anchorWidth_, height());
            SetBounds(x(), y(), width(), drag_.height() + 2 * anchorHeight_);
            SetBounds(x(), drag_.top() - anchorHeight_, width(), height());
            SetBounds(drag_.left() - anchorWidth_, y(), width(), height());
            hidePicture_ = false;
            if (dragged_)
                update();
            dragged_ = false;
        }
        // Tested after the bounds were set, with the position the event brought along; a drag that
        // passes the test ends in OnClick too.
        if (rect().contains(event->position().toPoint()) && isEnabled() && OnClick)
            OnClick();
    }
    if (!dragFrame_.isNull()) {
        // Mask and dragFrame_ end together, as showDragFrame sets the mask only while dragFrame_
        // is null.
        clearMask();
        dragFrame_ = QRect();
        if (parentWidget())
            parentWidget()->update();
    }
    hidePicture_ = false;
    if (selected_)
        setFocus(Qt::MouseFocusReason);
}

void TFastBmpContainer::keyPressEvent(QKeyEvent *event)
{
    if (selected_) {
        switch (event->key()) {
        // Going through SetBounds makes each key press, repeats included, report to OnChange as a
        // drag does.
        case Qt::Key_Left: SetBounds(x() - 1, y(), width(), height()); break;
        case Qt::Key_Right: SetBounds(x() + 1, y(), width(), height()); break;
        case Qt::Key_Up: SetBounds(x(), y() - 1, width(), height()); break;
        case Qt::Key_Down: SetBounds(x(), y() + 1, width(), height()); break;
        default: break;
        }
    }
    // The owner's short-cuts work while the picture has the focus.
    if (ParentShortCutsControl && ParentShortCutsControl != this) {
        QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text(),
                       event->isAutoRepeat(), ushort(event->count()));
        // sendEvent delivers before it returns and does not take ownership, so a local copy is
        // enough.
        QCoreApplication::sendEvent(ParentShortCutsControl, &copy);
    }
    // Accepted whatever the key, so that it does not travel on to the parent widget as well.
    event->accept();
}

void TFastBmpContainer::enterEvent(QEnterEvent *event)
{
    setCursor(Qt::ArrowCursor);
    QWidget::enterEvent(event);
}

void TFastBmpContainer::leaveEvent(QEvent *event)
{
    setCursor(Qt::ArrowCursor);
    QWidget::leaveEvent(event);
}

} // namespace jorvane
