#pragma once
// The editor panel of a shape or picture object: position, angle, size, scale and
// translucency edits, the drawing menu (border, fill, drawing mode, shape kind, order, picture
// source, text), "Rétablir" and "Texte...", which opens the shape-text panel as a child.
#include <QList>
#include <QPointer>

#include "graphwidgets/panels/bitmapobjectpanel.h"
#include "graphwidgets/panels/shapepanelkinds.h"
#include "language/engine/commondecl.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QToolBar;
class QWidget;

namespace jorvane {

class TBitMapObject;
class TUpDown;

// Opens the panel of a shape or picture object of owner at the mouse; returns when it closes.
void PopupShapePanel(IPanelOwner &owner, TBitMapObject &object);

// ---------------------------------------------------------------- the panel

class TPopupBitMapObject : public TBitMapObjectPanel {
    Q_OBJECT
public:
    explicit TPopupBitMapObject(IPanelOwner *owner);
    ~TPopupBitMapObject() override;

    // Whether "Texte..." is offered (not in a panel opened from the shape-text panel).
    bool BTextVisible() const { return FBTextVisible; }
    void SetBTextVisible(bool value);

    // ---- Controls
    QToolBar *TBToolBarDrawing = nullptr;
    QWidget *PanelTransparence = nullptr;
    QCheckBox *CheckBoxTransparence = nullptr;
    QLabel *ImageTransparence = nullptr;
    QLineEdit *EditTransparence = nullptr;
    TUpDown *UpDownTransparence = nullptr;
    QGroupBox *GroupBoxPosition = nullptr;
    QLineEdit *EditBitMapObjectDX = nullptr, *EditBitMapObjectDY = nullptr;
    TUpDown *UpDownBitMapObjectDX = nullptr, *UpDownBitMapObjectDY = nullptr;
    QLabel *ImageDX = nullptr, *ImageDY = nullptr;
    QLabel *LabelPosX = nullptr, *LabelPosY = nullptr, *LabelPosI = nullptr, *LabelPosJ = nullptr;
    QLineEdit *EditBitMapObjectAngle = nullptr;
    TUpDown *UpDownBitMapObjectAngle = nullptr;
    QLabel *ImageAngle = nullptr;
    QGroupBox *GroupBoxTaille = nullptr;
    QLineEdit *EditBitMapObjectWidth = nullptr, *EditBitMapObjectHeight = nullptr;
    TUpDown *UpDownBitMapObjectWidth = nullptr, *UpDownBitMapObjectHeight = nullptr;
    QLabel *ImageWidth = nullptr, *ImageHeight = nullptr;
    QToolBar *TBToolBarTailleOrigine = nullptr;
    QAction *TBItemTailleOrigine = nullptr;
    QGroupBox *GroupBoxEchelle = nullptr;
    QLineEdit *EditBitMapObjectXScale = nullptr, *EditBitMapObjectYScale = nullptr;
    TUpDown *UpDownBitMapObjectXScale = nullptr, *UpDownBitMapObjectYScale = nullptr;
    QLabel *ImageXScale = nullptr, *ImageYScale = nullptr;
    QCheckBox *CheckBoxProportional = nullptr;

    // ---- The drawing menu (built by MakeTToolBarDrawing)
    QMenu *TBSubMenuItemDrawing = nullptr;
    QMenu *TBSubMenuItemBordure = nullptr;
    QMenu *TBSubMenuItemYesBordure = nullptr;
    QMenu *subitemColor = nullptr, *subitemThickness = nullptr, *subitempenstyle = nullptr,
          *subitemdashcap = nullptr;
    QAction *TBSubMenuItemNoBordure = nullptr;
    QMenu *TBSubMenuItemImage = nullptr;
    QAction *TBItemBitMapObjectFile = nullptr;
    QMenu *TBSubMenuItemReouvrir = nullptr;
    QAction *TBItemBitMapObjectColler = nullptr, *TBItemBitMapObjectThisGraph = nullptr,
            *TBItemBitMapObjectTheOtherGraph = nullptr, *TBItemBitMapObjectTheGraphXD1 = nullptr,
            *TBItemBitMapObjectTheGraphXD2 = nullptr;
    QMenu *TBSubMenuItemBkg = nullptr;
    QMenu *TBSubMenuItemYesBkg = nullptr;
    QMenu *TBSubmenuItemYesBkgBrushStyle = nullptr, *TBSubMenuItemYesBkgColor = nullptr,
          *TBSubMenuItemYesBkgBkgColor = nullptr, *TBSubMenuItemYesBkgStyleWidth = nullptr;
    QAction *TBSubMenuItemNoBkg = nullptr;
    QMenu *TBSubMenuItemCopyMode = nullptr;
    QMenu *TBSubMenuItemFormStyle = nullptr;
    QMenu *TBSubMenuItemOrdre = nullptr;
    QAction *TBItemText = nullptr;
    // The hidden shape list the "Forme" submenu shows, and its 33 items in order.
    QToolBar *TBToolBarForm = nullptr;
    QMenu *TBSubMenuItemForm = nullptr;
    QList<QAction *> FormItems;

    // ---- Operations
    void MakeTToolBarDrawing();
    void TBSubmenuItemDrawingPopup();
    void TBSubmenuItemImagePopup();
    void TBItemBitMapObjectClick(QAction *sender);
    // A recent picture chosen while the panel is open.
    void MRUListClick(const QString &fileName);
    void TBToolBarFormBeforePopup(QMenu *item, TBitMapObjectType kind);
    void TBSubmenuItemFORMSTYLEXXXPopup(QMenu *sender);
    void TToolBarSubFormItemClick(QAction *sender);
    void speedButtonTailleOrigineClick();
    void TBItemTextOnClick();
    void UpdateTransparenceState();
    void CheckBoxTransparenceClick();
    void CheckBoxProportionalClick();
    void TBSubMenuItemYesNoBordureClick(QObject *sender);
    void TBSubMenuItemYesNoBkgClick(QObject *sender);
    // The opening handlers of the attribute submenus, chosen by the opening submenu's name.
    void TBSubmenuItemCOLXXXPopup(QMenu *sender);
    void TBSubmenuItemEPAISSXXXPopup(QMenu *sender);
    void TBSubmenuItemEPAISSCOLXXXPopup(QMenu *sender);
    void TBSubmenuItemCOPYMODEXXXPopup(QMenu *sender);
    void TBSubmenuItemBRUSHSTYLEXXXPopup(QMenu *sender);

    // ---- Edit handlers
    void EditOnChange(QLineEdit *sender);
    void EditScaleChange(QLineEdit *sender);
    void UpDownChangingEx(QLineEdit *sender, bool up);
    void EditAngleChange();
    void UpDownAngleChangingEx(bool up);

    // ---- List clicks
    void TToolBarSubColorItemClick(QAction *sender) override;
    void TBItemAutresCouleursClick() override;
    void TToolBarSubEpaisseursItemClick(QAction *sender) override;
    void TToolBarSubPenStyleItemClick(QAction *sender) override;
    void TToolBarSubDashCapItemClick(QAction *sender) override;
    void TToolBarSubCopyModeItemClick(QAction *sender) override;
    void TToolBarSubBrushStyleItemClick(QAction *sender) override;
    void TBItemDegradesTexturesClick() override;
    void TBItemAppliquerClick() override;

protected:
    void PrepareForObject() override;
    void UpDateAllEdit(QObject *sender) override;
    void WriteLabels() override;
    void CommitCopy() override;
    void DrawCopyOutline() override;
    void ForgetCopyOutline() override;
    void EraseCopyOutline() override;
    bool CopyOutlineShown() const override;
    void AfterOwnerRedraw() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void buildFormList();
    void buildImageMenu(QMenu *drawing);
    void buildFillMenu(QMenu *drawing);
    void buildBorderMenu(QMenu *drawing);
    TPanelFillPreview fillPreview() const;
    void markFill();
    // The captions and items that depend on the object's kind (picture or shape).
    void refreshCaptions();
    void markBorderSwitch();
    void markFillSwitch();
    // Size edits: the resize of the copy to the signed value v on one axis.
    void resizeAxis(bool width, int v, bool refreshOwnScale);
    void refreshScale(bool width);
    void showSize(bool width);
    // The signed pixel sizes a ratio of the source size gives on one axis (and, with
    // "Proportions", on the other).
    void scaleSizes(bool isX, double ratio, int &w, int &h);
    // The copy turned to FAngle; the edit shows the angle the copy keeps.
    void turnCopy();
    void updateRestoreItem();
    void applyPicture(const QImage &picture);
    QImage shapePicture(TBitMapObjectType kind) const;

    bool FBTextVisible = true;
};

} // namespace jorvane
