#pragma once
// The two small panels that open over the 3D picture on one axis: TPopupAxeXYZ edits the value
// labels of its graduations (drawn or not, offsets, size, colour, bold, italic, font, the two
// angles phi and psi), TPopupLabelAxeXYZ its title (text and the same settings). Every change
// goes at once through the 3D window's setters and redraws the picture from the cached
// surfaces. A panel is dragged by its title strip, closes like every pop-up and frees itself.
#include <QPoint>
#include <QPointer>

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

namespace jorvane {

class TAngleEdits;
class TColorMenuButton;
class TFGraphiques3D;
class TGradientShape;
class TUpDown;

class TAxisPopup3DBase : public TAxisPopupPanel {
    Q_OBJECT
public:
    ~TAxisPopup3DBase() override;

    // Prepares the controls, shows the panel at p and runs its loop; afterwards the window's
    // next drag starts where the pointer is.
    void Popup(QPoint p) override;
    void PrepareAllComponent();

    QPointer<TFGraphiques3D> FGraphiquesParent;
    TPopupWindowStyle PopupWindowStyle = pwsLabelAxeX;
    int Axis() const { return int(PopupWindowStyle); }
    bool EditsLive = false;
    bool FontListLive = false;

    QLabel *ImageDX = nullptr, *ImageDY = nullptr, *ImageCharSize = nullptr;
    QLineEdit *SizeEdit = nullptr, *DXEdit = nullptr, *DYEdit = nullptr;
    TUpDown *SizeUpDown = nullptr, *DXUpDown = nullptr, *DYUpDown = nullptr;
    QLineEdit *EditPhi = nullptr, *EditPsi = nullptr;
    TUpDown *UpDownPhi = nullptr, *UpDownPsi = nullptr;
    QLabel *LabelPhi = nullptr, *LabelPsi = nullptr;
    QComboBox *ComboBoxFontNames = nullptr;
    QToolBar *TBToolBarFont = nullptr;
    QAction *TBItemGras = nullptr, *TBItemItalique = nullptr;
    QToolBar *ColorToolBar = nullptr;
    TColorMenuButton *ColorButton = nullptr;
    TAngleEdits *Angles = nullptr;

    // ---- Handlers
    void UpDateAllEdit(QLineEdit *except);
    // A change of the size or an offset edit (live only). A text that is no integer of 32
    // bits (a paste, an overflow) gives the value in force back to the edit, silently.
    void EditOnChange(QLineEdit *edit);
    // Digits, Backspace and Enter; "-" at the first place only. False: the key is refused
    // (Enter too, once it has passed).
    static bool EditOnKeyPress(QLineEdit *edit, QChar key);
    void ComboBoxFontNamesChange();
    void TBItemGrasClick(QAction *sender);
    void TBSubmenuItemCOLXXXPopup();
    void TToolBarSubColorItemClick(QAction *item);
    void TBItemAutresCouleursClick();
    // The redraw from the cached surfaces.
    void FGraphiquesParentUpdate();

protected:
    TAxisPopup3DBase(QWidget *owner, TPopupWindowStyle style, int height, int rowShift);
    enum TParam { ParamSize, ParamDX, ParamDY };
    virtual int32_t ParamValue(TParam which) const = 0;
    virtual void SetParam(TParam which, int32_t value) = 0;
    // What an empty text, "-" or "+" gives.
    virtual int32_t EmptyValue(TParam which) const = 0;
    virtual TColor ColourValue() const = 0;
    virtual void SetColour(TColor c) = 0;
    virtual uint8_t StyleValue() const = 0;
    virtual void SetStyle(uint8_t v) = 0;
    virtual QString FontName() const = 0;
    virtual void SetFontName(const QString &name) = 0;
    virtual QString ColourHint() const = 0;
    virtual void PrepareOwnControls() = 0;
    virtual void UpdateOwnEdits() {}
    void buildShared(int rowShift, int angleKindPhi, int angleKindPsi);
    // The window's swatch menu bound to this panel's handlers (and given back when it closes).
    void bindPalette();
    bool eventFilter(QObject *watched, QEvent *event) override;
};

class TPopupAxeXYZ final : public TAxisPopup3DBase {
    Q_OBJECT
public:
    TPopupAxeXYZ(QWidget *owner, TPopupWindowStyle style);
    QCheckBox *CheckBoxBLabelValues = nullptr;
    void CheckBoxBLabelClick();

protected:
    int32_t ParamValue(TParam which) const override;
    void SetParam(TParam which, int32_t value) override;
    int32_t EmptyValue(TParam) const override { return 0; }
    TColor ColourValue() const override;
    void SetColour(TColor c) override;
    uint8_t StyleValue() const override;
    void SetStyle(uint8_t v) override;
    QString FontName() const override;
    void SetFontName(const QString &name) override;
    QString ColourHint() const override;
    void PrepareOwnControls() override;

private:
    void enableControls();
};

class TPopupLabelAxeXYZ final : public TAxisPopup3DBase {
    Q_OBJECT
public:
    TPopupLabelAxeXYZ(QWidget *owner, TPopupWindowStyle style);
    QLineEdit *EditLabelAxeXYValue = nullptr;
    // The title set from the edit (a change while live, Enter, leaving the edit).
    void EditValueChange();

protected:
    int32_t ParamValue(TParam which) const override;
    void SetParam(TParam which, int32_t value) override;
    int32_t EmptyValue(TParam which) const override { return ParamValue(which); }
    TColor ColourValue() const override;
    void SetColour(TColor c) override;
    uint8_t StyleValue() const override;
    void SetStyle(uint8_t v) override;
    QString FontName() const override;
    void SetFontName(const QString &name) override;
    QString ColourHint() const override;
    void PrepareOwnControls() override;
    void UpdateOwnEdits() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showTitleFont();
};

// The scene menu's axis hooks of the window open these panels.
void InstallAxisPopups3D(TFGraphiques3D &window);

} // namespace jorvane
