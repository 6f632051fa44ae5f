// What the axis-title and value-label panels of both graph windows do alike: the whole-number
// edits, the caption strip and the mouse that drags the panel by it.
#pragma once

#include <QObject>
#include <QPoint>

#include "controls/popups/popupwindow.h"

#include <cstdint>
#include <initializer_list>
#include <utility>

class QChar;
class QComboBox;
class QEvent;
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

// The font name list along the bottom of the panel's back, and the bold and italic items at 'at'.
QComboBox *MakeAxisPopupFontCombo(QWidget *back);
QToolBar *MakeAxisPopupFontBar(QWidget *back, QPoint at, QAction *&bold, QAction *&italic);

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

} // namespace jorvane
