/*
 * Keeps a width and a flag in step, and widens the drop-down list only after the standard box has
 * opened it.
 */
#include "controls/popups/mycombobox.h"

#include <QAbstractItemView>

namespace jorvane {

TMyComboBox::TMyComboBox(QWidget *parent) : QComboBox(parent) {}

void TMyComboBox::SetDropDownWidth(int width)
{
    DropDownWidth_ = width > 0 ? width : 0;
    FixDropDownWidth_ = width > 0;
}

void TMyComboBox::SetFixDropDownWidth(bool fix)
{
    if (!fix)
        DropDownWidth_ = 0;
    else if (DropDownWidth_ == 0)
        DropDownWidth_ = width();
    FixDropDownWidth_ = fix;
}

void TMyComboBox::showPopup()
{
    QComboBox::showPopup();
    if (!FixDropDownWidth_ || DropDownWidth_ <= 0)
        return;
    // The list lives in its own pop-up window; the standard box has placed and sized it.
    QWidget *popup = view() ? view()->window() : nullptr;
    // A view whose window is the box's own has no pop-up to resize; going on would set the
    // geometry of the whole form.
    if (!popup || popup == window() || !popup->isVisible())
        return;
    const QRect placed = popup->geometry();
    const int left = mapToGlobal(QPoint(0, 0)).x();
    popup->setGeometry(left, placed.top(), DropDownWidth_, placed.height());
}

} // namespace jorvane
