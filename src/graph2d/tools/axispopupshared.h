// What the axis-title and value-label panels of both graph windows do alike: the whole-number
// edits, the caption strip and the mouse that drags the panel by it.
#pragma once

#include <QEvent>
#include <QMouseEvent>
#include <QObject>
#include <QPoint>

#include "controls/popupwindow.h"

#include <cstdint>
#include <initializer_list>
#include <utility>

class QChar;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPixmap;
class QToolBar;
class QAction;
class QWidget;

namespace jorvane {

class TGradientShape;
class TUpDown;

// Digits and Backspace pass; "-" at the first place only (where the caret or the selection
// starts). False: the key is refused.
bool AxisPopupKeyAllowed(const QLineEdit *edit, QChar key);

// The value the text of a whole-number edit stands for: emptyValue for "", "-" or "+"; a text that
// is no integer of 32 bits (a paste, an overflow) gives current back to the edit, silently, with
// live off meanwhile so that the change is not heard again. A size is at least 1.
int32_t AxisPopupEditValue(QLineEdit *edit, int32_t current, int32_t emptyValue, bool isSize, bool &live);

// A key pressed in one of the whole-number edits (each with its arrows): Up and Down step, Enter is
// dropped, other printable keys go through AxisPopupKeyAllowed. Returns whether the key is eaten;
// sets handled when the event was such a key.
bool AxisPopupEditKey(QObject *watched, QEvent *event, std::initializer_list<std::pair<QLineEdit *, TUpDown *>> edits,
                      bool &handled);

// The caption strip in the colours of an active caption (a start much brighter than the end would
// leave the far side dark), with the cursor that says it moves the panel.
void AxisPopupStripColours(TGradientShape *shape);

// The caption strip across the top of the panel's back (stripHeight high) that drags the panel:
// the gradient, the cross in its middle and the sunken line under it.
struct TAxisPopupStrip {
    TGradientShape *Shape = nullptr;
    QLabel *Image = nullptr;
    QFrame *Bevel = nullptr;
};
TAxisPopupStrip MakeAxisPopupStrip(QWidget *back, int stripHeight, const QPixmap &cross);

// The font name list along the bottom of the panel's back, and the bold and italic items at 'at'.
QComboBox *MakeAxisPopupFontCombo(QWidget *back);
QToolBar *MakeAxisPopupFontBar(QWidget *back, QPoint at, QAction *&bold, QAction *&italic);

// The strip pressed: a left button starts a drag from screen, another ends one.
void AxisPopupDragDown(bool &dragging, QPoint &last, Qt::MouseButton button, QPoint screen);
// The pointer moved to screen: a panel being dragged follows it.
void AxisPopupDragMove(QWidget *panel, bool dragging, QPoint &last, QPoint screen);

inline uint8_t AxisPopupStyleWith(uint8_t style, uint8_t bit, bool on)
{
    return on ? uint8_t(style | bit) : uint8_t(style & ~bit);
}

// The frame both windows' axis panels stand on: the back, the caption strip that drags the panel
// (stripHeight high, the cross in its middle) and the dragging itself.
class TAxisPopupPanel : public TPopupWindow {
    Q_OBJECT
public:
    QWidget *BackPanel = nullptr;
    TGradientShape *MovingShape = nullptr;
    QLabel *MovingImage = nullptr;
    QFrame *MovingBevel = nullptr;
    bool Dragging = false;
    QPoint DragPoint; // last mouse position on the screen while dragging

    void MovingShapeMouseDown(Qt::MouseButton button, QPoint screen);
    void BackPanelMouseDown(QPoint local);
    void MovingShapeMouseMove(QPoint screen);
    void MovingShapeMouseUp();

protected:
    TAxisPopupPanel(QWidget *owner, QSize size, int stripHeight, const QPixmap &cross);
    // The mouse on the back, strip or cross drags the panel.
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// The mouse on the panel's back, strip or cross goes to the panel's drag handlers (the event is not
// eaten). Returns whether watched is one of those three.
template <class Panel>
bool AxisPopupDragEvent(Panel &panel, QObject *watched, QEvent *event)
{
    if (watched != panel.BackPanel && watched != panel.MovingShape && watched != panel.MovingImage)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *m = static_cast<QMouseEvent *>(event);
        if (watched == panel.BackPanel)
            panel.BackPanelMouseDown(m->position().toPoint());
        else
            panel.MovingShapeMouseDown(m->button(), m->globalPosition().toPoint());
        break;
    }
    case QEvent::MouseMove:
        panel.MovingShapeMouseMove(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
        break;
    case QEvent::MouseButtonRelease:
        panel.MovingShapeMouseUp();
        break;
    default:
        break;
    }
    return true;
}

} // namespace jorvane
