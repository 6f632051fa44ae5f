#pragma once
// The two small panels that open on the frame of a 2D graph: TPopupLabelAxeXY edits an axis
// title in place (text, offsets, size, colour, bold, italic, font), TPopupAxeXY the value labels
// written at the graduations of an axis (shown or not, offsets, size, colour, bold, italic,
// font). Every change goes at once through the graph window's setters, redraws the graph from
// its cached samples and reloads the labels tool windows. A panel is dragged by its title
// strip and closes like every pop-up (a click outside, Esc, the loss of activation).
#include <QPoint>
#include <QPointer>

#include <memory>

#include "common/canvas/colors.h"
#include "controls/popups/popupwindow.h"
#include "graphwidgets/tools/axispopup.h"
#include "language/engine/commondecl.h"

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QToolBar;
class QToolButton;
class QWidget;

namespace jorvane {

class TColorMenuButton;
class TFGraphiques;
class TGradientShape;
class TGraphState2D;
class TLabelsMenus;
class TUpDown;

// What the two panels share: the frame, the strip, the offset and size edits, the colour,
// bold, italic and font controls, and the dragging.
class TAxisLabelPopupBase : public TAxisPopupPanel {
    Q_OBJECT
public:
    ~TAxisLabelPopupBase() override;

    // Fills the panel from the window, then shows it at p and runs its loop.
    void Popup(QPoint p) override;

    // ---- Controls
    QLabel *ImageDX = nullptr, *ImageDY = nullptr, *ImageCharSize = nullptr;
    QComboBox *ComboBoxFontNames = nullptr;
    QToolBar *TBToolBarFont = nullptr;
    QAction *TBItemGras = nullptr, *TBItemItalique = nullptr;

    // ---- State
    TFGraphiques *Graph = nullptr;
    TPopupWindowStyle PopupStyle = pwsLabelAxeX;
    bool EditsArmed = false; // while false the edits' change handlers do nothing
    bool FontsArmed = false; // while false the font list's change handler does nothing

    // The colour button of the panel (made at each filling) and the menus behind it.
    TColorMenuButton *ColorButton() const { return colorButton_; }
    TLabelsMenus *Menus() const { return menus_.get(); }

    // ---- Handlers
    // A change of the size or an offset edit.
    void EditOnChange(QLineEdit *edit);
    // Characters of the integer edits: digits, Backspace and Enter, "-" at the first place only;
    // false when the character is refused (Enter is refused once it has passed the filter).
    static bool EditOnKeyPress(QLineEdit *edit, QChar key);
    void ComboBoxFontNamesChange();
    void TBItemGrasClick(QAction *sender);
    // The redraw from the cached samples, then the labels tool windows of both graph windows
    // read the graph again.
    void FGraphiquesParentUpdate();
    // The colour's menu ticks and shows the present colour.
    void TBSubmenuItemCOLXXXPopup();

protected:
    // owner: the graph window (the panel edits nothing for any other owner).
    TAxisLabelPopupBase(QWidget *owner, TPopupWindowStyle style);
    // The parameter names edited by the panel, per edit, and their reading and writing.
    enum TParam { ParamSize, ParamDX, ParamDY };
    virtual int32_t ParamValue(TParam which) const = 0;
    virtual void SetParam(TParam which, int32_t value) = 0;
    virtual TColor ColourValue() const = 0;
    virtual void SetColour(TColor value) = 0;
    virtual uint8_t StyleValue() const = 0;
    virtual void SetStyle(uint8_t value) = 0;
    virtual QString FontName() const = 0;
    virtual void SetFont(const QString &name, uint8_t charset) = 0;
    // What an empty text, "-" or "+" in an integer edit gives.
    virtual int32_t EmptyValue(TParam which) const = 0;
    // The colour button's hint, and the extra steps after a colour pick.
    virtual QString ColourHint() const = 0;
    virtual void AfterColourPick(TColor c) = 0;
    // Fills the panel's own controls (pictures, hints, check box) before the edits.
    virtual void RefreshOwnControls() = 0;
    // The title edit's text (none in the value-label panel).
    virtual void UpdateOwnEdits(QLineEdit *except) { (void)except; }

    // Builds the shared controls; sizeEdit, dxEdit and dyEdit are made here.
    void buildControls(QWidget *ownTop);
    void RefreshFromGraph();
    void UpDateAllEdit(QLineEdit *except);
    void MakeColorToolbar();
    TGraphState2D *state() const;
    TParam paramOf(const QLineEdit *edit) const;

    QLineEdit *sizeEdit_ = nullptr, *dxEdit_ = nullptr, *dyEdit_ = nullptr;
    TUpDown *sizeUpDown_ = nullptr, *dxUpDown_ = nullptr, *dyUpDown_ = nullptr;
    QToolBar *colorToolbar_ = nullptr;
    TColorMenuButton *colorButton_ = nullptr;
    std::unique_ptr<TLabelsMenus> menus_;

    bool eventFilter(QObject *watched, QEvent *event) override;
};

// An axis title edited in place.
class TPopupLabelAxeXY final : public TAxisLabelPopupBase {
    Q_OBJECT
public:
    TPopupLabelAxeXY(QWidget *owner, TPopupWindowStyle style);

    QLineEdit *EditLabelAxeXYValue = nullptr;
    QLineEdit *EditLabelAxeXYSize = nullptr, *EditLabelAxeXYDX = nullptr, *EditLabelAxeXYDY = nullptr;
    TUpDown *UpDownLabelAxeXYSize = nullptr, *UpDownLabelAxeXYDX = nullptr, *UpDownLabelAxeXYDY = nullptr;
    QToolBar *TBToolBarLabelAxeXYColor = nullptr;
    TColorMenuButton *TBSubMenuItemLabelAxeXYColor = nullptr;

    // The title set from the edit (a change while armed, Enter, leaving the edit).
    void EditValueChange();
    void EditLabelAxeXYValueExit();

protected:
    int32_t ParamValue(TParam which) const override;
    void SetParam(TParam which, int32_t value) override;
    TColor ColourValue() const override;
    void SetColour(TColor value) override;
    uint8_t StyleValue() const override;
    void SetStyle(uint8_t value) override;
    QString FontName() const override;
    void SetFont(const QString &name, uint8_t charset) override;
    int32_t EmptyValue(TParam which) const override { return ParamValue(which); }
    QString ColourHint() const override;
    void AfterColourPick(TColor c) override;
    void RefreshOwnControls() override;
    void UpdateOwnEdits(QLineEdit *except) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showTitleFont();
};

// The value labels of an axis edited in place.
class TPopupAxeXY final : public TAxisLabelPopupBase {
    Q_OBJECT
public:
    TPopupAxeXY(QWidget *owner, TPopupWindowStyle style);

    QCheckBox *CheckBoxBLabelValues = nullptr;
    QLineEdit *EditLabelValXYSize = nullptr, *EditDXLabelXY = nullptr, *EditDYLabelXY = nullptr;
    TUpDown *UpDownLabelValXYSize = nullptr, *UpDownDXLabelXY = nullptr, *UpDownDYLabelXY = nullptr;
    QToolBar *TBToolBarAxeXYColor = nullptr;
    TColorMenuButton *TBSubMenuItemAxeXYColor = nullptr;

    // The labels shown or not after the box (armed only); the other controls follow it.
    void CheckBoxBLabelClick();

protected:
    int32_t ParamValue(TParam which) const override;
    void SetParam(TParam which, int32_t value) override;
    TColor ColourValue() const override;
    void SetColour(TColor value) override;
    uint8_t StyleValue() const override;
    void SetStyle(uint8_t value) override;
    QString FontName() const override;
    void SetFont(const QString &name, uint8_t charset) override;
    int32_t EmptyValue(TParam) const override { return 0; }
    QString ColourHint() const override;
    void AfterColourPick(TColor c) override;
    void RefreshOwnControls() override;

private:
    void enableControls();
};

} // namespace jorvane
