/*
 * Keeps the drop-down width and its fixed flag in step: a positive width sets the flag, and
 * clearing either resets both.
 */
#include "controls/mycombobox.h"

namespace jorvane {

TMyComboBox::TMyComboBox(QWidget *parent) : QComboBox(parent) {}

void TMyComboBox::SetDropDownWidth(int width)
{
    DropDownWidth_ = width > 0 ? width : 0;
    FixDropDownWidth_ = width > 0;
}

void TMyComboBox::SetFixDropDownWidth(bool fix)
{
    // Fixing without a stored width adopts the control's current one.
    if (!fix)
        DropDownWidth_ = 0;
    else if (DropDownWidth_ == 0)
        DropDownWidth_ = width();
    FixDropDownWidth_ = fix;
}

} // namespace jorvane
