#pragma once
// The editor panel of a fill zone: the shift of the seed point in pixels (x to the right, y
// upwards) with the seed shown in world and pixel coordinates, and the fill (pattern, pattern
// and background colours, pattern width, and through "Autres..." gradients, textures and
// pictures). In apply mode the shift moves only a marker of the pending seed until it is
// applied.
#include <memory>

#include "graphwidgets/panels/editorpanel.h"

class QLabel;
class QLineEdit;
class QMenu;
class QToolBar;

namespace jorvane {

class TFillZoneObject;
class TUpDown;

// Opens the panel of a fill zone of owner at the screen point at, the seed's marker shown;
// returns when it closes.
void PopupFillZonePanel(IPanelOwner &owner, TFillZoneObject &object, QPoint at);

class TPopupFillZoneObject : public TEditorPanel {
    Q_OBJECT
public:
    explicit TPopupFillZoneObject(IPanelOwner *owner);
    ~TPopupFillZoneObject() override;

    // Written by the opener before Popup.
    TFillZoneObject *FillZoneObject() const { return FFillZoneObject; }
    void SetFillZoneObject(TFillZoneObject *zone) { FFillZoneObject = zone; }
    // The zone the position edits act on: a private copy in apply mode, the zone otherwise.
    TFillZoneObject *CopyFillZoneObject() const { return FCopyFillZoneObject; }

    // ---- Controls
    QLineEdit *EditFillZoneObjectDX = nullptr;
    QLineEdit *EditFillZoneObjectDY = nullptr;
    TUpDown *UpDownFillZoneObjectDX = nullptr;
    TUpDown *UpDownFillZoneObjectDY = nullptr;
    QLabel *ImageDX = nullptr;
    QLabel *ImageDY = nullptr;
    QFrame *Bevel = nullptr;
    QLabel *LabelPosX = nullptr;
    QLabel *LabelPosY = nullptr;
    QLabel *LabelPosI = nullptr;
    QLabel *LabelPosJ = nullptr;
    QToolBar *TBToolBarDrawing = nullptr;
    QMenu *TBSubMenuItemDrawing = nullptr;
    QMenu *TBSubMenuItemFillZoneObjectBrushStyle = nullptr; // "Motif de remplissage"
    QMenu *TBSubMenuItemFillZoneObjectColor = nullptr;      // "Couleur de motif"
    QMenu *TBSubMenuItemFillZoneObjectBkgColor = nullptr;   // "Couleur de fond"
    QMenu *TBSubMenuItemFillZoneObjectStyleWidth = nullptr; // "Epaisseur de ligne/taille de motif"

    // ---- Handlers
    void EditPositionChange(QLineEdit *sender);
    void TBSubmenuItemDrawingPopup();
    void TBSubmenuItemBRUSHSTYLEXXXPopup(QMenu *sender);
    void TBSubmenuItemCOLXXXPopup(QMenu *sender);
    void TBSubmenuItemEPAISSXXXPopup(QMenu *sender);
    void TToolBarSubColorItemClick(QAction *sender) override;
    void TBItemAutresCouleursClick() override;
    void TToolBarSubEpaisseursItemClick(QAction *sender) override;
    void TToolBarSubBrushStyleItemClick(QAction *sender) override;
    void TBItemDegradesTexturesClick() override;
    void UpDateAllEdit(QObject *sender) override;
    void WriteLabels() override;

    // The fill of the zone as the pattern list shows it.
    TPanelFillPreview FillPreview() const;

protected:
    void PrepareForObject() override;
    void CommitCopy() override;
    void DrawCopyOutline() override;
    void RedrawCopyOutline() override;
    void SetObjectPopupChanged() override;

private:
    void MakeTToolBarDrawing();
    // The three colour and width submenus enabled for the zone's fill.
    void EnableAttributeItems();
    // The pixel scales of a zone's picture over its world window.
    static bool PixelScales(const TFillZoneObject &zone, double &sx, double &sy);

    TFillZoneObject *FFillZoneObject = nullptr;
    TFillZoneObject *FCopyFillZoneObject = nullptr;
    std::unique_ptr<TFillZoneObject> FPrivateCopy;
};

} // namespace jorvane
