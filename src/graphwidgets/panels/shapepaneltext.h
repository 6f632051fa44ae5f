#pragma once
// The editor panel of the text a shape or picture object carries: the text (several lines),
// its size (1 to 100 points), its scalable font family, bold, italic, the alignment of its
// lines and its colour; "Dessin..." opens the shape panel on the same object as a child. The
// panel can be enlarged by the grip of its bottom-right corner.
#include <QList>
#include <QRect>

#include "graphwidgets/panels/bitmapobjectpanel.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QToolBar;

namespace jorvane {

class TBitMapObject;
class TUpDown;

// Opens the panel of the text of a shape or picture object of owner at the mouse; returns when
// it closes.
void PopupShapeTextPanel(IPanelOwner &owner, TBitMapObject &object);

class TPopupBitMapTextObject : public TBitMapObjectPanel {
    Q_OBJECT
public:
    explicit TPopupBitMapTextObject(IPanelOwner *owner);
    ~TPopupBitMapTextObject() override;

    // Whether "Dessin..." is offered (not in a panel opened from the shape panel).
    bool BDessinVisible() const { return FBDessinVisible; }
    void SetBDessinVisible(bool value);

    // ---- Controls
    QLabel *ImageResizing = nullptr;
    QWidget *AlignPanel = nullptr;
    QPlainTextEdit *EditTextObjectValue = nullptr;
    QLineEdit *EditTextObjectSize = nullptr;
    QLabel *ImageCharSize = nullptr;
    TUpDown *UpDownTextObjectSize = nullptr;
    QFrame *Bevel2 = nullptr;
    QComboBox *ComboBoxFontNames = nullptr;
    QMenu *TBSubMenuItemTextObjectColor = nullptr;
    QToolBar *TBToolBarFont = nullptr;
    QAction *TBItemGras = nullptr, *TBItemItalique = nullptr;
    QToolBar *TBToolBarAlign = nullptr;
    QAction *TBItemLeftAlign = nullptr, *TBItemRightAlign = nullptr, *TBItemCenterAlign = nullptr;
    QToolBar *TBToolBarDrawing = nullptr;
    QMenu *TBSubMenuItemDrawing = nullptr;
    QAction *TBItemDessin = nullptr;

    // ---- Operations
    void MakeTToolBarDrawing();
    void EditValueChange();
    void EditOnChange();
    void ComboBoxFontNamesChange();
    void TBItemGrasClick();
    void TBItemItaliqueClick();
    void TBItemAlignClick(QAction *sender);
    void TBSubmenuItemCOLXXXPopup(QMenu *sender);
    void TBItemDessinOnClick();
    void TToolBarSubColorItemClick(QAction *sender) override;
    void TBItemAutresCouleursClick() override;

protected:
    void PrepareForObject() override;
    void UpDateAllEdit(QObject *sender) override;
    void DrawCopyOutline() override;
    void ForgetCopyOutline() override;
    void EraseCopyOutline() override;
    bool CopyOutlineShown() const override;
    void AfterOwnerRedraw() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildControls();
    void markAlignment();
    void fillFontNames();
    // Controls that follow the panel's size: their place at the panel's first size and the
    // edges they keep (left, top, right, bottom).
    struct TAnchored {
        QWidget *Control;
        QRect Start;
        bool Right, Bottom, Stretch;
    };
    void anchor(QWidget *control, bool right, bool bottom, bool stretch);
    void placeAnchored();

    bool FBDessinVisible = true;
    bool FFontNamesReady = false;
    bool FResizing = false;
    QPoint FResizeOrigin;
    QSize FResizeStartSize;
    QSize startSize_;
    QList<TAnchored> anchored_;
};

} // namespace jorvane
