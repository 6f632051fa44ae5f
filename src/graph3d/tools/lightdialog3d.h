#pragma once
// "Lumière": the light of a 3D graph window, whether it shines, its power (a percentage, 1 to
// 99), its colour (the window's colour list) and its direction given by two angles. The light
// keeps its distance from the origin of the frame and always points at it. Each change is
// previewed at once, the picture drawn again from the cached surfaces only when the light
// changed; the window's command applies the values the dialog hands back, which also undoes
// the preview after Cancel.
#include <QPointer>

#include <cstdint>
#include <memory>

#include "common/canvas/colors.h"
#include "controls/widgets/modalform.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolBar;
class QWidget;

namespace jorvane {

class TAngleEdits;
class TColorMenuButton;
class TFGraphiques3D;
class TUpDown;

// The light as the dialog edits it.
struct TLightSourceValues {
    float Power = 0.5f; // a fraction; the window's constant attenuation is (1 - Power) * 2
    TColor DiffuseColor = clWhite;
    float TetaAngle = 0; // radians, from +Z, [0, pi]
    float PhiAngle = 0;  // radians, azimuth from +X, [0, 2pi]
    bool Shining = true;
    uint8_t LightStyle = 1; // 0 omnidirectional, 1 parallel, 2 spot
};

class TFLightSourceBox : public TModalForm {
    Q_OBJECT
public:
    explicit TFLightSourceBox(QWidget *owner = nullptr);
    ~TFLightSourceBox() override;

    // The angles, EditsLive and the angle pairs live here.
    std::unique_ptr<TAngleEdits> Angles;
    float Power = 0.5f;
    TColor DiffuseColor = clWhite;
    bool Shining = true;
    uint8_t LightStyle = 1;
    QPointer<TFGraphiques3D> FGraphiquesParent;

    QPushButton *ButtonOk = nullptr, *ButtonCancel = nullptr;
    QCheckBox *CheckBoxShining = nullptr;
    QGroupBox *GroupBoxStyle = nullptr, *GroupBox5 = nullptr, *GroupBox1 = nullptr;
    QRadioButton *RadioButtonStyleOmni = nullptr, *RadioButtonStyleSpot = nullptr, *RadioButtonStylePara = nullptr;
    QLabel *Labelteta = nullptr, *Labelphi = nullptr;
    QWidget *PanelPower = nullptr, *PanelColor = nullptr;
    QLabel *LabelPower = nullptr, *LabelColor = nullptr;
    QLineEdit *EditPower = nullptr;
    TUpDown *UpDownPower = nullptr;
    QToolBar *TBToolbarColor1 = nullptr;
    TColorMenuButton *TBSubmenuItemColor1 = nullptr;

    void SetValues(const TLightSourceValues &v);
    TLightSourceValues Values() const;

    void FormShow();
    void UpdateComponentsState();
    void CheckBoxShiningClick();
    void RadioButtonStyleClick(QRadioButton *sender);
    void EditPowerChange();
    void EditPowerExit() { EditPowerChange(); }
    // False when the character is dropped or taken (Enter reads the power, then Ok).
    bool EditPowerKeyPress(const QString &text, int key);
    // The colour button shows the colour, its swatch ticked in the window's list.
    void UpdateColorSubmenu(TColor colour);
    void ColorItemClick(QAction *item);
    void OtherColorClick();
    // The preview: the window's light takes the dialog's values, drawn again when it changed.
    void UpdateFGraphiques3DParent();
    void ButtonOkClick();
    void ButtonCancelClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The window's colour list acts for this dialog while it is open.
    void bindPalette();
    bool shown_ = false;
};

// The component the window's command fills, runs and reads.
class TLightSourceDialog : public TLightSourceValues {
public:
    explicit TLightSourceDialog(QWidget *owner = nullptr) : Owner(owner) {}
    QWidget *Owner;
    // True on Ok; the values are copied back only then.
    bool execute();
};

} // namespace jorvane
