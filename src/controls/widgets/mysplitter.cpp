/*
 * Lets the user drag a line between two controls and turns the distance into a split. A press
 * finds the neighbour to size and works out its largest size, moves clamp the split and shift the
 * line, and the release applies or reports it. The splitter itself stays put during the drag, so
 * mouse positions remain comparable with the point of the press. Without a neighbour no drag
 * starts.
 */
#include "controls/widgets/mysplitter.h"

#include <QMouseEvent>
#include <QRubberBand>

namespace jorvane {

TMySplitter::TMySplitter(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("MySplitter"));
    SetAlign(alTop);
}

// A fixed size sets both minimum and maximum, so the other direction has to be freed again when
// the splitter turns; otherwise it would stay 7 pixels long.
void TMySplitter::SetAlign(TAlign align)
{
    align_ = align;
    if (vertical()) {
        setFixedHeight(7);
        setMinimumWidth(0);
        setMaximumWidth(QWIDGETSIZE_MAX);
        setCursor(Qt::SplitVCursor);
    } else {
        setFixedWidth(7);
        setMinimumHeight(0);
        setMaximumHeight(QWIDGETSIZE_MAX);
        setCursor(Qt::SplitHCursor);
    }
}

// Looks one pixel beyond the splitter's edge, on the side align_ names: with alTop and a top of
// 100 it tests y = 99 at the left edge. The first visible, enabled child that covers the point is
// taken.
QWidget *TMySplitter::findControl() const
{
    QWidget *parent = parentWidget();
    if (!parent)
        return nullptr;
    const QRect g = geometry();
    QPoint p;
    switch (align_) {
    case alTop: p = QPoint(g.left(), g.top() - 1); break;
    case alBottom: p = QPoint(g.left(), g.bottom() + 1); break;
    case alLeft: p = QPoint(g.left() - 1, g.top()); break;
    case alRight: p = QPoint(g.right() + 1, g.top()); break;
    }
    for (QObject *o : parent->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (!w || w == this || w->isWindow() || !w->isVisible() || !w->isEnabled())
            continue;
        QRect r = w->geometry();
        // An empty control counts as one pixel thick.
        if (r.width() <= 0)
            r.setWidth(1);
        if (r.height() <= 0)
            r.setHeight(1);
        if (r.contains(p))
            return w;
    }
    return nullptr;
}

int TMySplitter::controlSize() const
{
    return control_ ? (vertical() ? control_->height() : control_->width()) : 0;
}

// Clamps the control's resulting size, then corrects the split by the same amount. With MinSize 30
// and a control 100 high, alTop dragged by -90 would leave 10, so the split becomes -70; alBottom
// dragged by 90 gives 70.
int TMySplitter::SplitAt(QPoint pos) const
{
    int split = vertical() ? pos.y() - downPos_.y() : pos.x() - downPos_.x();
    if (!control_)
        return split;
    const int before = (align_ == alTop || align_ == alLeft) ? controlSize() + split : controlSize() - split;
    // The inner qMax keeps the upper bound from falling below MinSize in a crowded parent, as
    // qBound needs ordered bounds.
    const int size = qBound(MinSize, before, qMax(MinSize, maxSize_));
    if (size != before)
        split += (align_ == alBottom || align_ == alRight) ? before - size : size - before;
    return split;
}

// The line is a child of the parent, so it can leave the splitter's own area. It is made on first
// use and then reused.
void TMySplitter::placeLine(int split)
{
    if (!line_) {
        line_ = new QRubberBand(QRubberBand::Line, parentWidget());
        line_->setObjectName(QStringLiteral("DragLine"));
    }
    QRect r = geometry();
    if (vertical())
        r.translate(0, split);
    else
        r.translate(split, 0);
    line_->setGeometry(r);
    line_->show();
    line_->raise();
}

void TMySplitter::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QFrame::mousePressEvent(event);
        return;
    }
    control_ = findControl();
    downPos_ = event->position().toPoint();
    if (!control_)
        return;
    // The largest size: the parent's room less the other controls of fixed size laid out the
    // same way (a stretching control gives way, as a client-aligned one does).
    QWidget *parent = parentWidget();
    int others = 0;
    for (QObject *o : parent->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (!w || w->isWindow() || !w->isVisible() || w == line_)
            continue;
        const bool fixed = vertical() ? w->minimumHeight() == w->maximumHeight()
                                      : w->minimumWidth() == w->maximumWidth();
        if (fixed || w == control_)
            others += vertical() ? w->height() : w->width();
    }
    const int room = vertical() ? parent->contentsRect().height() : parent->contentsRect().width();
    // The splitter and the control are both in others, and controlSize() takes the control out
    // again. A parent 300 high with a splitter of 7, a control of 100, a stretching one and
    // MinSize 1 gives 300 - 1 - 107 + 100 = 292, which leaves 1 for the stretching control.
    maxSize_ = room - MinSize - others + controlSize();
    newSplit_ = 0;
    split_ = 0;
    moving_ = true;
    placeLine(0);
}

void TMySplitter::mouseMoveEvent(QMouseEvent *event)
{
    if ((event->buttons() & Qt::LeftButton) && control_) {
        split_ = SplitAt(event->position().toPoint());
        placeLine(split_);
    }
    QFrame::mouseMoveEvent(event);
}

void TMySplitter::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QFrame::mouseReleaseEvent(event);
        return;
    }
    if (line_)
        line_->hide(); // the drag line goes with the drag
    // The control gets a fixed size, so the drag of another splitter in the same parent then
    // counts it among the fixed ones.
    if (AutoActive && control_ && split_ != 0) {
        switch (align_) {
        case alTop: control_->setFixedHeight(control_->height() + split_); break;
        case alBottom: control_->setFixedHeight(control_->height() - split_); break;
        case alLeft: control_->setFixedWidth(control_->width() + split_); break;
        case alRight: control_->setFixedWidth(control_->width() - split_); break;
        }
    }
    control_ = nullptr;
    // Moved goes out before newSplit_ is set; code that needs NewSplit() belongs in OnEndMoving or
    // EndMoving.
    if (!AutoActive)
        emit Moved();
    newSplit_ = split_;
    // Set only by a press that found a control, so other releases do not report the end of a drag.
    if (moving_) {
        moving_ = false;
        if (OnEndMoving)
            OnEndMoving();
        emit EndMoving();
    }
}

} // namespace jorvane
