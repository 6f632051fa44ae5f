#pragma once
// "Point de vue": the camera of a 3D graph window, its angles around the target (teta, phi) and
// its roll (psi), the zoom as a percentage, the absolute position of the target and the
// projection. While the dialog is open every change moves the window's camera at once and the
// picture is drawn again from the cached surfaces; the window's command applies the values the
// dialog hands back, which also undoes the preview after Cancel.
#include <QPointer>

#include <cstdint>
#include <memory>

#include "controls/widgets/modalform.h"

class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace jorvane {

class TAngleEdits;
class TFGraphiques3D;
class TUpDown;

// The camera as the dialog edits it.
struct TViewPointValues {
    float TetaAngle = 0; // radians, from +Z, [0, pi]
    float PhiAngle = 0;  // radians, azimuth from +X, [0, 2pi]
    float PsiAngle = 0;  // radians, roll, [0, 2pi]
    float ZoomFactor = 1; // the window's zoom factor; the dialog shows 100 / ZoomFactor
    float TargetX = 0, TargetY = 0, TargetZ = 0;
    uint8_t ProjectionMode = 0; // 0 perspective, 1 orthogonal
};

class TFViewPointBox : public TModalForm {
    Q_OBJECT
public:
    explicit TFViewPointBox(QWidget *owner = nullptr);
    ~TFViewPointBox() override;

    // The angles, EditsLive, Shown and the angle pairs live here.
    std::unique_ptr<TAngleEdits> Angles;
    float ZoomFactor = 1;
    float TargetX = 0, TargetY = 0, TargetZ = 0;
    uint8_t ProjectionMode = 0;
    // The owner when it is a 3D graph window (the preview's window).
    QPointer<TFGraphiques3D> FGraphiquesParent;

    QPushButton *ButtonOk = nullptr, *ButtonCancel = nullptr, *ButtonReinit = nullptr;
    QGroupBox *GroupBox1 = nullptr, *GroupBox4 = nullptr, *GroupBox5 = nullptr, *GroupBoxZoom = nullptr;
    QRadioButton *RadioButtonPerspective = nullptr, *RadioButtonOrthogonal = nullptr;
    QWidget *PanelOriPosZoom = nullptr;
    QLineEdit *EditXCible = nullptr, *EditYCible = nullptr, *EditZCible = nullptr, *EditZoom = nullptr;
    TUpDown *UpDownXCible = nullptr, *UpDownYCible = nullptr, *UpDownZCible = nullptr, *UpDown1 = nullptr;

    // The values in and out (the angles through their setters).
    void SetValues(const TViewPointValues &v);
    TViewPointValues Values() const;
    // Stored only strictly between 1e-16 and 1e16.
    void SetZoomFactor(float x);

    void FormShow();
    void RadioButtonPerspectiveClick();
    // Up and Down step the percentage; true when the key was taken.
    bool EditZoomKeyDown(int key);
    // False when the character is dropped or taken (Enter reads the zoom, then Ok).
    bool EditZoomKeyPress(const QString &text, int key);
    void UpDownZoomChangingEx(bool up);
    void anaedit();
    void EditXYZCibleOnExit(QLineEdit *edit);
    void UpDownXYZCibleChangingEx(TUpDown *upDown, bool up);
    bool EditXYZCibleKeyDown(QLineEdit *edit, int key);
    bool EditXYZCibleKeyPress(QLineEdit *edit, const QString &text, int key);
    void UpdateButtonReinitState();
    // The preview: the window's camera takes the dialog's values and is drawn again.
    void UpdateFGraphiques3DParent();
    void ButtonReinitClick();
    void ButtonOkClick();
    void ButtonCancelClick();
    // The release of the mouse that follows the dialog must not turn the view.
    void InhibitMouseMove();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    float &targetOf(const QLineEdit *edit);
    QLineEdit *editOf(const TUpDown *upDown) const;
    void showZoom(const QString &text);
};

// The component the window's command fills, runs and reads.
class TViewPointDialog : public TViewPointValues {
public:
    explicit TViewPointDialog(QWidget *owner = nullptr) : Owner(owner) {}
    QWidget *Owner;
    // True on Ok; the values are copied back only then.
    bool execute();
};

} // namespace jorvane
