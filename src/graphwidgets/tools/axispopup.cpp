/*
 * Filters the keys of an axis panel's whole-number edits and builds the panel's draggable frame.
 * AxisPopupEditKey steps the value on an arrow key or asks AxisPopupKeyAllowed about a typed
 * character, and AxisPopupEditValue turns the edit's text into a number. Dragging runs apart from
 * this: eventFilter turns presses, moves and releases on the back, strip and cross into calls that
 * share Dragging and DragPoint, so a move has no effect until a left press has set both.
 */
#include "graphwidgets/tools/axispopup.h"

#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QToolBar>

#include <algorithm>
#include <cmath>

#include "common/canvas/colors.h"
#include "common/text/numberformat.h"
#include "controls/widgets/fontcombos.h"
#include "controls/colors/gradientshape.h"
#include "controls/widgets/updown.h"
#include "platform/qtcolor.h"

namespace jorvane {

namespace {

// The caption strip in the colours of an active caption, with the cursor that says it moves the
// panel.
void axisPopupStripColours(TGradientShape *shape)
{
    shape->SetStyle(TGradientShape::grHorizontal);
    shape->SetSteps(100);
    const TColor start = ColorToRGBValue(clActiveCaption);
    // The end is replaced when its brightness is below about 1.4 times that of the start. With 100
    // for the start and 120 for the end, 140 > 120 and the end becomes the start lightened by 40;
    // an end of 140 is kept.
    TColor end = ColorToRGBValue(clGradientActiveCaption);
    // A start much brighter than the end would leave the strip's far side dark.
    if (std::lround(1.4 * ColorBrightness(start)) > ColorBrightness(end))
        end = LightenColor(start, 40);
    shape->SetStartColor(QColorOf(start));
    shape->SetEndColor(QColorOf(end));
    shape->setCursor(Qt::SizeAllCursor);
}

} // namespace

bool AxisPopupKeyAllowed(const QLineEdit *edit, QChar key)
{
    if (key.isDigit() && key.unicode() < 128)
        return true;
    if (key == QChar(8))
        return true;
    if (key == QLatin1Char('-') && edit) {
        // A typed character replaces the selection, so the selection's start counts and not the
        // caret: with "12" fully selected and the caret at 2, "-" still passes.
        const int caret = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
        return caret == 0;
    }
    // Enter passes the filter and is then dropped; everything else is refused.
    return false;
}

int32_t AxisPopupEditValue(QLineEdit *edit, int32_t current, int32_t emptyValue, bool isSize, bool &live)
{
    const QString text = edit->text();
    int32_t value = current;
    if (text.isEmpty() || text == QLatin1String("-") || text == QLatin1String("+")) {
        value = emptyValue;
    } else {
        bool ok = false;
        const qlonglong n = text.toLongLong(&ok, 10);
        // The text is parsed in 64 bits and then checked against the 32-bit range: 3000000000
        // parses, but exceeds INT32_MAX and is treated like text that is no number.
        if (ok && n >= INT32_MIN && n <= INT32_MAX) {
            value = int32_t(n);
        } else {
            // setText emits textChanged before it returns, so live must be false before the call
            // and true again only after it.
            live = false;
            edit->setText(FormatInteger(current));
            live = true;
        }
    }
    // Both "0" and "-5" give 1 for a size, and so does an emptyValue below 1. The text in the edit
    // stays as typed.
    if (isSize)
        value = std::max<int32_t>(1, value);
    return value;
}

bool AxisPopupEditKey(QObject *watched, QEvent *event, std::initializer_list<std::pair<QLineEdit *, TUpDown *>> edits,
                      bool &handled)
{
    handled = false;
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *edit = qobject_cast<QLineEdit *>(watched);
    TUpDown *updown = nullptr;
    for (const auto &[e, u] : edits)
        if (edit && e == edit)
            updown = u;
    // An edit that is not in the list, or is listed with a null up-down, is left alone and handled
    // stays false.
    if (!updown)
        return false;
    // Set before the key is judged, so a caller can tell a key left to the edit, such as Backspace
    // (handled, but not eaten), from an event that does not concern these edits.
    handled = true;
    auto *k = static_cast<QKeyEvent *>(event);
    if (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down) {
        updown->Click(k->key() == Qt::Key_Up);
        return true;
    }
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
        return true;
    if (k->key() == Qt::Key_Backspace)
        return false;
    const QString text = k->text();
    if (!text.isEmpty() && text.at(0).isPrint())
        return !AxisPopupKeyAllowed(edit, text.at(0));
    return false;
}

TAxisPopupPanel::TAxisPopupPanel(QWidget *owner, QSize size, int stripHeight, const QPixmap &cross)
    : TPopupWindow(owner)
{
    setFixedSize(size);
    OnPopupMouseMove = [this](TPopupWindow *, Qt::KeyboardModifiers, int x, int y) {
        MovingShapeMouseMove(mapToGlobal(QPoint(x, y)));
    };
    OnPopupMouseUp = [this](TPopupWindow *, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
        MovingShapeMouseUp();
    };
    BackPanel = new QWidget(this);
    BackPanel->setObjectName(QStringLiteral("BackPanel"));
    BackPanel->setGeometry(0, 0, size.width(), size.height());
    // The caption strip across the top that drags the panel, the cross in its middle and the
    // sunken line under it.
    MovingShape = new TGradientShape(BackPanel);
    MovingShape->setObjectName(QStringLiteral("MovingShape"));
    MovingShape->setGeometry(0, 0, BackPanel->width(), stripHeight);
    axisPopupStripColours(MovingShape);
    MovingImage = new QLabel(BackPanel);
    MovingImage->setObjectName(QStringLiteral("MovingImage"));
    // The 10 by 10 cross is centred: in a panel 200 wide with a strip 14 high it lies at (95, 2).
    // It is created after the strip and so is stacked above it.
    MovingImage->setGeometry((BackPanel->width() - 10) / 2, (stripHeight - 10) / 2, 10, 10);
    MovingImage->setPixmap(cross);
    MovingImage->setCursor(Qt::SizeAllCursor);
    MovingBevel = new QFrame(BackPanel);
    MovingBevel->setObjectName(QStringLiteral("MovingBevel"));
    MovingBevel->setFrameShape(QFrame::HLine);
    MovingBevel->setFrameShadow(QFrame::Sunken);
    MovingBevel->setGeometry(0, stripHeight, BackPanel->width(), 2);
    for (QWidget *w : {BackPanel, static_cast<QWidget *>(MovingShape), static_cast<QWidget *>(MovingImage)})
        w->installEventFilter(this);
}

void TAxisPopupPanel::MovingShapeMouseDown(Qt::MouseButton button, QPoint screen)
{
    Dragging = button == Qt::LeftButton;
    if (Dragging)
        DragPoint = screen;
}

void TAxisPopupPanel::BackPanelMouseDown(QPoint local)
{
    // A press that the cross or strip leaves unaccepted travels on to the back as its parent. The
    // height test keeps such a press from ending the drag it has just started.
    if (local.y() > MovingShape->y() + MovingShape->height())
        Dragging = false;
}

void TAxisPopupPanel::MovingShapeMouseMove(QPoint screen)
{
    if (!Dragging)
        return;
    // Qt repaints what the panel uncovers.
    move(pos() + (screen - DragPoint));
    // Each step is measured from the previous point, so the same screen point delivered twice
    // moves the panel by zero the second time.
    DragPoint = screen;
}

void TAxisPopupPanel::MovingShapeMouseUp()
{
    Dragging = false;
}

bool TAxisPopupPanel::eventFilter(QObject *watched, QEvent *event)
{
    // Events of other watched objects go to the base class, so its own filtering keeps working.
    if (watched != BackPanel && watched != MovingShape && watched != MovingImage)
        return TPopupWindow::eventFilter(watched, event);
    // Heard, never eaten.
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *m = static_cast<QMouseEvent *>(event);
        if (watched == BackPanel)
            BackPanelMouseDown(m->position().toPoint());
        else
            MovingShapeMouseDown(m->button(), m->globalPosition().toPoint());
        break;
    }
    case QEvent::MouseMove:
        MovingShapeMouseMove(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
        break;
    case QEvent::MouseButtonRelease:
        MovingShapeMouseUp();
        break;
    default:
        break;
    }
    return false;
}

// The place is taken from the back's current size, which must therefore be final: a back 200 high
// puts the list at y 177, ending 2 pixels above the bottom edge.
QComboBox *MakeAxisPopupFontCombo(QWidget *back)
{
    auto *combo = new QComboBox(back);
    combo->setObjectName(QStringLiteral("ComboBoxFontNames"));
    combo->setGeometry(2, back->height() - 23, back->width() - 4, 21);
    combo->setMaxVisibleItems(8);
    return combo;
}

QToolBar *MakeAxisPopupFontBar(QWidget *back, QPoint at, QAction *&bold, QAction *&italic)
{
    auto *bar = new QToolBar(back);
    bar->setObjectName(QStringLiteral("TBToolBarFont"));
    bar->setIconSize(QSize(16, 16));
    bar->move(at);
    AddBoldItalicItems(bar, bold, italic);
    return bar;
}

} // namespace jorvane
