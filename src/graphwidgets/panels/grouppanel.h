#pragma once
// The floating editor panel of a group of drawing objects: the group's position, angle, size
// and scale (with "Proportions"), and the world and pixel position of its top-left corner. It
// has no style lists: the members keep their own styles. In apply mode the edits act on a
// private copy of the group, members included, whose outlines show the new geometry until
// "Appliquer"; the copy then goes into the group as a whole.
#include <memory>

#include "graphwidgets/panels/editorpanel.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QToolBar;

namespace jorvane {

class TGroupObject;
class TUpDown;

// Opens the panel of a group of owner at the screen point at; returns when it closes.
void PopupGroupPanel(IPanelOwner &owner, TGroupObject &object, QPoint at);

class TPopupGroupObject : public TEditorPanel {
    Q_OBJECT
public:
    explicit TPopupGroupObject(IPanelOwner *owner);
    ~TPopupGroupObject() override;

    // The edited group, set by the opener before Popup.
    TGroupObject *FGroupObject = nullptr;
    // What the edits act on: a private copy in apply mode, the group itself otherwise.
    TGroupObject *FCopyGroupObject = nullptr;

    // ---- Controls
    QGroupBox *GroupBoxPosition = nullptr;
    QLineEdit *EditGroupObjectDX = nullptr, *EditGroupObjectDY = nullptr, *EditGroupObjectAngle = nullptr;
    TUpDown *UpDownGroupObjectDX = nullptr, *UpDownGroupObjectDY = nullptr, *UpDownGroupObjectAngle = nullptr;
    QLabel *ImageDX = nullptr, *ImageDY = nullptr, *ImageAngle = nullptr;
    QLabel *LabelPosX = nullptr, *LabelPosY = nullptr, *LabelPosI = nullptr, *LabelPosJ = nullptr;
    QGroupBox *GroupBoxTaille = nullptr;
    QLineEdit *EditGroupObjectWidth = nullptr, *EditGroupObjectHeight = nullptr;
    TUpDown *UpDownGroupObjectWidth = nullptr, *UpDownGroupObjectHeight = nullptr;
    QLabel *ImageWidth = nullptr, *ImageHeight = nullptr;
    QGroupBox *GroupBoxEchelle = nullptr;
    QLineEdit *EditGroupObjectXScale = nullptr, *EditGroupObjectYScale = nullptr;
    TUpDown *UpDownGroupObjectXScale = nullptr, *UpDownGroupObjectYScale = nullptr;
    QLabel *ImageXScale = nullptr, *ImageYScale = nullptr;
    QCheckBox *CheckBoxProportional = nullptr;
    QToolBar *TBToolBarPunaise = nullptr;
    QAction *TBItemPunaise = nullptr;

    void UpDateAllEdit(QObject *except) override;
    void WriteLabels() override;
    void TBItemAppliquerClick() override;

    // ---- Edits
    void EditOnChange(QLineEdit *sender);
    void EditScaleChange(QLineEdit *sender);
    void UpDownChangingEx(QLineEdit *edit, bool up);
    void EditAngleChange();
    void UpDownAngleChangingEx(bool up);
    void CheckBoxProportionalClick();
    void speedButtonPunaiseClick();

protected:
    void PrepareForObject() override;
    void CommitCopy() override;
    void DrawCopyOutline() override;
    void ForgetCopyOutline() override;
    bool CopyOutlineShown() const override;
    void EraseCopyOutline() override;
    void SetObjectPopupChanged() override;

private:
    // Signed sizes of the copy's pixel box (a negative width: mirrored horizontally).
    int signedWidth() const;
    int signedHeight() const;
    // The size that counts as 100 %: the source size, or the current one when the source is
    // not a size (a damaged file).
    int widthSource() const;
    int heightSource() const;
    // The copy resized so that the size of one axis becomes v (not 0).
    void resizeTo(bool width, int v);
    // The size and scale edits of one axis show the copy's values again.
    void showSize(bool width);
    void showScale(bool width);
    void showAngle();
    // The copy turned to FAngle, the change shown.
    void turnCopy();
    QLineEdit *makeBoxEdit(QWidget *box, const char *name, int left, int width);
    QLabel *makeImage(QWidget *box, const char *name, int left, int top);
    std::unique_ptr<TGroupObject> ownCopy_;
};

} // namespace jorvane
