#pragma once
// The floating editor panel of a line or arrow: the pixel moves of its two ends (four edits
// with up-down buttons, world and pixel positions below them), the line's colour, width, pen
// style and dash cap, each end's head kind, size, colour, width and pen style, and the
// drawing order. Style choices go to the line at once; in apply mode the moves of the ends
// act on a private copy shown as an inverted outline until "Appliquer".
#include <QImage>
#include <QList>

#include <memory>

#include "common/canvas/colors.h"
#include "graphwidgets/panels/editorpanel.h"

class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QToolBar;

namespace jorvane {

class TArrowObject;
class TUpDown;

// Opens the panel of a line or arrow of owner at the screen point at; returns when it closes.
void PopupArrowPanel(IPanelOwner &owner, TArrowObject &object, QPoint at);

// The pictures of the panel's own lists, drawn once for the process: head kinds (0..4 the end
// heads of modes 0..4, 5..9 the start heads), the nine head sizes of each end for the current
// head kind, the eleven parts of a line (black on white, tinted by each panel) and the marks of
// the head items (kind, size, width, pen style).
struct TArrowPanelPictures {
    QList<QImage> ArrowStyle;
    QList<QImage> StartArrowSize;
    QList<QImage> EndArrowSize;
    QList<QImage> ArrowObjectParts;
    QList<QImage> ArrowSubMenus;
    void Build();
    // The nine size pictures redrawn for a head mode (filled for modes 2 and 4).
    void MakeStartArrowSize(int mode, bool filled);
    void MakeEndArrowSize(int mode, bool filled);
};
TArrowPanelPictures &ArrowPanelPictures();

// The head-kind picture of an end: index into the parts list (start: 1, or 1 + 2 mode; end:
// 2, or 2 + 2 mode).
int ArrowStartPartIndex(int mode);
int ArrowEndPartIndex(int mode);
// The picture tinted for a colour: every pixel that is not black becomes the mask (white for
// a fuchsia colour, else fuchsia), then every black pixel the colour.
QImage TintArrowPart(const QImage &picture, TColor color, TColor &mask);

class TPopupArrowObject : public TEditorPanel {
    Q_OBJECT
public:
    explicit TPopupArrowObject(IPanelOwner *owner);
    ~TPopupArrowObject() override;

    // The edited line, set by the opener before Popup.
    TArrowObject *FArrowObject = nullptr;
    // What the position edits act on: a private copy in apply mode, the line itself otherwise.
    TArrowObject *FCopyArrowObject = nullptr;

    // ---- Controls
    QFrame *Bevel = nullptr;
    QLineEdit *EditStartArrowObjectDX = nullptr, *EditStartArrowObjectDY = nullptr;
    QLineEdit *EditEndArrowObjectDX = nullptr, *EditEndArrowObjectDY = nullptr;
    TUpDown *UpDownStartArrowObjectDX = nullptr, *UpDownStartArrowObjectDY = nullptr;
    TUpDown *UpDownEndArrowObjectDX = nullptr, *UpDownEndArrowObjectDY = nullptr;
    QLabel *ImageDX = nullptr, *ImageDY = nullptr;
    QLabel *LabelPosXstart = nullptr, *LabelPosYstart = nullptr, *LabelPosIstart = nullptr,
           *LabelPosJstart = nullptr;
    QLabel *LabelPosXend = nullptr, *LabelPosYend = nullptr, *LabelPosIend = nullptr,
           *LabelPosJend = nullptr;
    QToolBar *TBToolBarArrowObjectLine = nullptr;
    QMenu *TBSubMenuItemArrowObjectLine = nullptr;
    QMenu *TBSubMenuItemArrowObjectLineColor = nullptr, *TBSubMenuItemArrowObjectLineWidth = nullptr,
          *TBSubMenuItemArrowObjectLineStyle = nullptr, *TBSubMenuItemArrowObjectEndLineStyle = nullptr;
    QToolBar *TBToolBarArrowObjectStart = nullptr;
    QMenu *TBSubMenuItemArrowObjectStart = nullptr;
    QMenu *TBSubMenuItemArrowObjectStartColor = nullptr, *TBSubMenuItemArrowObjectStartWidth = nullptr,
          *TBSubMenuItemArrowObjectStartStyle = nullptr, *TBSubMenuItemArrowObjectStartArrowMode = nullptr,
          *TBSubMenuItemArrowObjectStartArrowSize = nullptr;
    QToolBar *TBToolBarArrowObjectEnd = nullptr;
    QMenu *TBSubMenuItemArrowObjectEnd = nullptr;
    QMenu *TBSubMenuItemArrowObjectEndColor = nullptr, *TBSubMenuItemArrowObjectEndWidth = nullptr,
          *TBSubMenuItemArrowObjectEndStyle = nullptr, *TBSubMenuItemArrowObjectEndArrowMode = nullptr,
          *TBSubMenuItemArrowObjectEndArrowSize = nullptr;
    QToolBar *TBToolBarPunaise = nullptr;
    QAction *TBItemPunaise = nullptr;
    QToolBar *TBToolBarDrawing = nullptr;
    QMenu *TBSubMenuItemDrawing = nullptr, *TBSubMenuItemOrdre = nullptr;
    // The eleven parts tinted with the line's and the heads' colours.
    QList<QImage> TBImageListArrowObjectParts;

    // The panel's own lists, shown in place by the submenus that link to them: head kinds
    // (10 items), start and end head sizes (9 items each), pen styles (gpsSolid .. gpsClear)
    // and dash caps.
    QMenu *TBSubmenuItemArrowStyle = nullptr;
    QMenu *TBSubmenuItemStartArrowSize = nullptr;
    QMenu *TBSubmenuItemEndArrowSize = nullptr;
    QMenu *TBSubmenuItemPenStyle = nullptr;
    QMenu *TBSubmenuItemEndLineStyle = nullptr;

    void MakeTBImageListArrowObjectParts(TColor line, TColor start, TColor end);
    void UpDateAllEdit(QObject *except) override;
    void WriteLabels() override;

    // ---- Lists
    void TBSubmenuItemCOLXXXPopup(QMenu *sender);
    void TBSubmenuItemEPAISSXXXPopup(QMenu *sender);
    void TBSubmenuItemSTYLEXXXPopup(QMenu *sender);
    void TBSubmenuItemENDSTYLEXXXPopup(QMenu *sender);
    void TBSubmenuItemARRMODEXXXPopup(QMenu *sender);
    void TBSubmenuItemARRSIZEXXXPopup(QMenu *sender);
    void TBSubmenuItemDrawingPopup();
    void TBToolBarLineEpaisseursBeforePopup(QMenu *item, int width);
    void TBToolBarLineStyleBeforePopup(QMenu *item, int style);
    void TBToolBarEndLineStyleBeforePopup(QMenu *item, int cap);
    void TBToolBarArrowModeBeforePopup(QMenu *item, int mode);
    void TBToolBarArrowSizeBeforePopup(QMenu *item, int size);

    void TToolBarSubColorItemClick(QAction *sender) override;
    void TBItemAutresCouleursClick() override;
    void TToolBarSubEpaisseursItemClick(QAction *sender) override;
    void TToolBarSubLineStyleItemClick(QAction *sender);
    void TToolBarSubEndLineStyleItemClick(QAction *sender);
    void TToolBarSubArrowModeItemClick(QAction *sender);
    void TToolBarSubArrowSizeItemClick(QAction *sender);
    void speedButtonPunaiseClick();

    // ---- Position edits
    void EditOnChange(QLineEdit *sender);

protected:
    void PrepareForObject() override;
    void CommitCopy() override;
    void DrawCopyOutline() override;
    void ForgetCopyOutline() override;
    bool CopyOutlineShown() const override;
    void SetObjectPopupChanged() override;
    void EraseCopyOutline() override;
    void CloseUp(TPopupWindow *sender, bool b) override;

private:
    void buildHeadBar(bool start);
    void buildLineBar();
    void buildDrawingBar();
    QToolBar *attributeBar(const QString &name, QMenu *top, const QString &hint);
    QMenu *ownSubmenu(QMenu *parent, const QString &name, const QString &caption, QMenu *templ,
                      void (TPopupArrowObject::*onPopup)(QMenu *));
    // A submenu shows the part picture of that index (its picture index as well).
    void showPart(QMenu *item, int index);
    void refreshSizePictures();
    void refreshDashCapEnabled();
    // The colour an attribute submenu stands for now.
    TColor colorOf(const QString &name) const;
    std::unique_ptr<TArrowObject> ownCopy_;
    QList<TColor> partMasks_;
    bool inEditChange_ = false;
};

} // namespace jorvane
