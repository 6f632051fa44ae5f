#pragma once
// The floating editor panel of a text label of a graph: the text in a memo, moves of its
// anchor in pixels (running totals), the angle in degrees with one decimal, the font family,
// size, bold and italic, the alignment, the transparency of text and fill, and one drop-down
// button with the label's drawing menu (colour, border, fill, drawing mode, order).
//
// In apply mode (dragging mode 1) the text, size, moves, angle and transparency go to a
// private copy shown as a dotted inverted outline until "Appliquer", Enter, a menu choice or
// the closing; in live mode every change goes to the label and redraws the graph at once.
// Font, style, alignment and every attribute of the drawing menu go to the label itself.
#include <QPoint>
#include <QSize>
#include <QString>

#include "drawing/text/textobject.h"
#include "graphwidgets/panels/editorpanel.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QToolBar;
class QToolButton;

namespace jorvane {

// Opens the panel of a text label of owner at the mouse; returns when it closes.
void PopupTextPanel(IPanelOwner &owner, TTextObject &object);

namespace textpanel {
// The pen style of item i of the panel's seven-item pen-style list, which leaves gpsDashDot
// out: i itself up to gpsDash, i + 1 from there on.
TGPenStyle PenStyleOfItem(int i);
} // namespace textpanel

class TPopupTextObject : public TEditorPanel {
    Q_OBJECT
public:
    explicit TPopupTextObject(IPanelOwner *owner);
    ~TPopupTextObject() override;

    // The edited label; the opener sets it before Popup.
    TTextObject *TextObject() const { return FTextObject; }
    void SetTextObject(TTextObject *object) { FTextObject = object; }
    // The object the text, size, move, angle and transparency edits act on: the private copy
    // in apply mode, the label itself otherwise.
    TTextObject *CopyTextObject() const { return FCopyTextObject; }

    // ---- Controls (named after their field)
    QFrame *Bevel1 = nullptr, *Bevel2 = nullptr;
    QWidget *PanelTransparence = nullptr;
    QLabel *ImageTransparence = nullptr;
    QLineEdit *EditTransparence = nullptr;
    TUpDown *UpDownTransparence = nullptr;
    QLabel *ImageResizing = nullptr;
    QWidget *AlignPanel = nullptr;
    QPlainTextEdit *EditTextObjectValue = nullptr;
    QLineEdit *EditTextObjectSize = nullptr;
    TUpDown *UpDownTextObjectSize = nullptr;
    QLineEdit *EditTextObjectDX = nullptr, *EditTextObjectDY = nullptr;
    TUpDown *UpDownTextObjectDX = nullptr, *UpDownTextObjectDY = nullptr;
    QLineEdit *EditTextObjectAngle = nullptr;
    TUpDown *UpDownTextObjectAngle = nullptr;
    QLabel *ImageDX = nullptr, *ImageDY = nullptr, *ImageCharSize = nullptr, *ImageAngle = nullptr;
    QLabel *LabelPosX = nullptr, *LabelPosY = nullptr, *LabelPosI = nullptr, *LabelPosJ = nullptr;
    QComboBox *ComboBoxFontNames = nullptr;
    QToolBar *TBToolBarFont = nullptr;
    QAction *TBItemGras = nullptr, *TBItemItalique = nullptr;
    QToolBar *TBToolBarAlign = nullptr;
    QAction *TBItemLeftAlign = nullptr, *TBItemRightAlign = nullptr, *TBItemCenterAlign = nullptr;

    // ---- The drawing menu (textpanelmenu.cpp)
    QToolBar *TBToolBarDrawing = nullptr;
    QToolButton *TBSubMenuItemDrawingButton = nullptr;
    QMenu *TBSubMenuItemDrawing = nullptr;
    QMenu *TBSubMenuItemTextObjectColor = nullptr;
    QMenu *TBSubMenuItemBordure = nullptr, *TBSubMenuItemYesBordure = nullptr;
    QMenu *subitemColor = nullptr, *subitemThickness = nullptr, *subitemPenStyle = nullptr,
          *subitemdashcap = nullptr;
    QAction *TBSubMenuItemNoBordure = nullptr;
    QMenu *TBSubMenuItemBkg = nullptr, *TBSubMenuItemYesBkg = nullptr;
    QMenu *TBSubmenuItemYesBkgBrushStyle = nullptr, *TBSubMenuItemYesBkgColor = nullptr,
          *TBSubMenuItemYesBkgBkgColor = nullptr, *TBSubMenuItemYesBkgStyleWidth = nullptr;
    QAction *TBSubMenuItemNoBkg = nullptr;
    QMenu *TBSubMenuItemCopyMode = nullptr;
    QMenu *TBSubMenuItemOrdre = nullptr;

    // ---- Life cycle
    void PrepareForObject() override;
    void MakeTToolBarDrawing();
    // Writes the label's values into the memo and the edits, except into `except`.
    void UpDateAllEdit(QObject *except) override;
    void WriteLabels() override;
    static QString textwithoutlinefeed(const QString &s) { return s; }
    void UpdateTransparenceState();

    // ---- Redraw and apply
    void FCopyTextObjectUpdate() { FCopyObjectUpdate(); }
    void TBItemAppliquerClick() override;

    // ---- Edits
    void EditValueChange();
    // Enter and Ctrl+Enter (character 10, which becomes 13) in the memo.
    void EditTextObjectValueKeyPress(QChar &key);
    void EditOnChange(QLineEdit *sender);
    void EditAngleChange();
    void UpDownAngleChangingEx(bool up);
    void ComboBoxFontNamesChange();
    void TBItemGrasClick();
    void TBItemItaliqueClick();
    void TBItemAlignClick(QAction *item);

    // ---- Drawing-menu handlers (textpanelmenu.cpp)
    void TBSubmenuItemDrawingPopup();
    void TBSubmenuItemCOLXXXPopup(QMenu *sender);
    void TBSubmenuItemEPAISSCOLXXXPopup(QMenu *sender);
    void TBSubmenuItemEPAISSXXXPopup(QMenu *sender);
    void TBSubmenuItemBRUSHSTYLEXXXPopup(QMenu *sender);
    void TBSubmenuItemCOPYMODEXXXPopup(QMenu *sender);
    void TToolBarSubColorItemClick(QAction *sender) override;
    void TBItemAutresCouleursClick() override;
    void TToolBarSubEpaisseursItemClick(QAction *sender) override;
    void TToolBarSubPenStyleItemClick(QAction *sender) override;
    void TToolBarSubDashCapItemClick(QAction *sender) override;
    void TToolBarSubCopyModeItemClick(QAction *sender) override;
    void TToolBarSubBrushStyleItemClick(QAction *sender) override;
    void TBItemDegradesTexturesClick() override;
    void TBSubMenuItemYesNoBordureClick(QObject *sender);
    void TBSubMenuItemYesNoBkgClick(QObject *sender);

protected:
    void CommitCopy() override;
    void DrawCopyOutline() override;
    void ForgetCopyOutline() override;
    bool CopyOutlineShown() const override;
    void SetObjectPopupChanged() override;
    void AfterOwnerRedraw() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildControls();
    void resetCopy();
    void showAngle(double degrees);
    void placeAnchored();
    void markBorderSwitch();
    void markFillSwitch();
    // The label's fill as the pattern list previews it.
    TPanelFillPreview fillPreview() const;
    // The colour the attribute named by the current submenu has (-1: none).
    bool currentColour(TColor &colour) const;
    void setCurrentColour(TColor colour);
    void remarkCurrentColour(TColor colour);

    TTextObject *FTextObject = nullptr;
    TTextObject *FCopyTextObject = nullptr;
    bool FFontNamesReady = false;
    bool FResizing = false;
    QPoint FResizeOrigin;
    QSize FResizeStartSize;
    QSize FBuiltSize; // the size the anchored controls were placed for
};

} // namespace jorvane
