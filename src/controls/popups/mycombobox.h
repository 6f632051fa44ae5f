#pragma once
// A combo box whose drop-down list may be wider than the box (DropDownWidth while
// FixDropDownWidth is set); otherwise the standard combo box.
#include <QComboBox>

namespace jorvane {

class TMyComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TMyComboBox(QWidget *parent = nullptr);

    int DropDownWidth() const { return DropDownWidth_; }
    // A value of 0 or less gives 0 and clears FixDropDownWidth; a positive one sets it.
    void SetDropDownWidth(int width);
    bool FixDropDownWidth() const { return FixDropDownWidth_; }
    // False gives DropDownWidth 0; true with DropDownWidth 0 takes the box's width.
    void SetFixDropDownWidth(bool fix);

    // Opens the list as the standard box does; while FixDropDownWidth is set the list is then
    // made DropDownWidth wide and its left edge put under the box's, keeping its top and height.
    void showPopup() override;

private:
    int DropDownWidth_ = 0;
    bool FixDropDownWidth_ = false;
};

} // namespace jorvane
