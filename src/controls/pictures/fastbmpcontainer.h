#pragma once
// A picture in a rectangle that the user selects, moves and resizes with the mouse (eight
// anchor squares round it) or moves with the arrow keys. While a drag goes on the control hides
// itself and the parent paints only the frame of the new rectangle (DragFrame), so that a large
// picture does not follow the mouse; the picture is drawn again once the button is released.
// The owner learns of every change of place or size through OnChange while IsRunning.
#include <QImage>
#include <QPen>
#include <QRect>
#include <QWidget>

#include <array>
#include <functional>

#include "common/canvas/colors.h"

namespace jorvane {

// The new drag rectangle after the mouse moved by (dx, dy) with anchor `anchor` (1 .. 8: top
// left, top middle, top right, bottom left, bottom middle, bottom right, middle left, middle
// right) held. `rect` is the current picture rectangle (parent coordinates). Proportional
// resizing keeps the aspect refWidth / refHeight, otherwise the aspect of `freeSize`. A size
// below twice the anchor size is not taken (proportional: nothing is).
QRect ResizeDragRect(int anchor, int dx, int dy, const QRect &rect, bool proportional,
                     QSize refSize, QSize freeSize, QSize anchorSize);

class TFastBmpContainer : public QWidget {
    Q_OBJECT
public:
    explicit TFastBmpContainer(QWidget *owner);

    // Background of the control.
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    // The picture (a copy is kept; a null image removes it).
    const QImage &Bitmap() const { return bitmap_; }
    void SetBitmap(const QImage &picture);
    TColor AnchorColor() const { return anchorColor_; }
    void SetAnchorColor(TColor color);
    int AnchorWidth() const { return anchorWidth_; }
    int AnchorHeight() const { return anchorHeight_; }
    void SetAnchorWidth(int value);
    void SetAnchorHeight(int value);
    bool Proportional = false;
    // A border round the picture while it is not selected.
    bool Bordure = true;
    QPen PenBordure{Qt::black, 1, Qt::SolidLine};
    // False while the owner lays the picture out: bounds changes then tell nobody.
    bool IsRunning = false;
    // The reference size of the picture: the aspect of proportional resizing.
    int FRefWidth = 0, FRefHeight = 0;
    // Receives every key pressed while the picture has the focus (the owner's short-cuts).
    QWidget *ParentShortCutsControl = nullptr;
    // Called at every change of the bounds while IsRunning.
    std::function<void(TFastBmpContainer *)> OnChange;
    // A press of another button than the left one, in the parent's coordinates.
    std::function<void(Qt::MouseButton, Qt::KeyboardModifiers, QPoint)> OnOwnerMouseDown;
    std::function<void()> OnClick;
    std::function<void()> OnMouseUp;

    // The picture rectangle in the parent's coordinates.
    int bmpLeft() const { return bmpLeft_; }
    int bmpTop() const { return bmpTop_; }
    int bmpWidth() const { return bmpWidth_; }
    int bmpHeight() const { return bmpHeight_; }
    void SetbmpLeft(int value);
    void SetbmpTop(int value);
    void SetbmpWidth(int value);
    void SetbmpHeight(int value);
    // Every change of place or size ends here.
    void SetBounds(int left, int top, int width, int height);

    bool Selected() const { return selected_; }
    void Deselect();
    // The frame the parent draws (inverted) while a drag hides the control; empty otherwise.
    QRect DragFrame() const { return dragFrame_; }
    // The anchor (1 .. 8) under a point of the control; -1 for none (the highest number wins).
    int AnchorAt(QPoint p) const;
    QRect AnchorRect(int anchor) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void applyBmpRect();
    void showDragFrame();
    Qt::CursorShape anchorCursor(int anchor) const;

    TColor color_ = clBlue;
    TColor anchorColor_ = clWhite;
    QImage bitmap_;
    int anchorWidth_ = 6, anchorHeight_ = 6;
    int bmpLeft_ = 6, bmpTop_ = 6, bmpWidth_ = 0, bmpHeight_ = 0;
    bool selected_ = false, dragged_ = false, resizing_ = false, moving_ = false;
    bool hidePicture_ = false;
    int anchorIndex_ = -1;
    QPoint lastCursor_;
    QRect drag_;      // the dragged picture rectangle (parent coordinates)
    QSize freeSize_;  // aspect reference when not proportional
    QRect dragFrame_; // what the parent shows during a drag
};

} // namespace jorvane
