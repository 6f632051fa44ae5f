#pragma once
// "Domaine, échelles, ...": the domain dialog of one surface of a 3D window. It edits the
// bounds and point counts along the two parameters (x and y, u and v, or the indices I and J
// of a data table), the scales along X, Y and Z, the origin of the surface and its three
// angles. The origin and the angles move the surface live while the dialog is open (the
// window puts them back on cancel); the rest is taken on Ok.
#include <QPointer>

#include <cstdint>

#include "common/maths/surfacegrid.h"
#include "controls/widgets/modalform.h"
#include "graph3d/menus/surfacedialogs3d.h"
#include "values/complexdata.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace jorvane {

class TAngleEdits;
class TFGraphiques3D;
class TUpDown;

// The highest number of points a surface may be sampled on: the cap of every sample grid.
inline constexpr std::int64_t MaxSurfacePoints = MaxSurfaceGridNodes;
// "Nombre total de points autorisé dépassé (100000)!"
QString TooManySurfacePointsText();

class TFComposite3DDomainBox : public TModalForm {
    Q_OBJECT
public:
    explicit TFComposite3DDomainBox(QWidget *owner = nullptr);

    // ---- The working copies of the dialog's values.
    int IFComposite = -1;
    TComplexData XMin, XMax, YMin, YMax;
    std::int32_t NXStep = 1, NYStep = 1;
    float XScale = 1, YScale = 1, ZScale = 1;
    float XOrigine = 0, YOrigine = 0, ZOrigine = 0;
    bool IsParam3D = false, IsDiscret3D = false;
    int LXData = 0, LYData = 0;
    // False while the form writes into its edits: their change events then do nothing.
    bool EditsLive = false;
    // The window whose surface follows the origin and the angles (null: none).
    QPointer<TFGraphiques3D> FGraphiquesParent;

    // The three angles (radians), their edits and arrows.
    TAngleEdits *Angles = nullptr;
    float TetaAngle() const;
    float PhiAngle() const;
    float PsiAngle() const;
    void SetTetaAngle(float x);
    void SetPhiAngle(float x);
    void SetPsiAngle(float x);

    // ---- Controls
    QTabWidget *PageControl1 = nullptr;
    QWidget *TabSheetDomainScale = nullptr, *TabSheetOrigineOrientation = nullptr;
    QGroupBox *GroupBox1 = nullptr, *GroupBox2 = nullptr, *GroupBox3 = nullptr, *GroupBox4 = nullptr,
              *GroupBox5 = nullptr;
    QLineEdit *EditXMin = nullptr, *EditXMax = nullptr, *EditNXStep = nullptr;
    QLineEdit *EditYMin = nullptr, *EditYMax = nullptr, *EditNYStep = nullptr;
    TUpDown *UpDownNXStep = nullptr, *UpDownNYStep = nullptr;
    QLabel *LabelXmin = nullptr, *LabelXMax = nullptr, *LabelNXStep = nullptr;
    QLabel *LabelYMin = nullptr, *LabelYMax = nullptr, *LabelNYStep = nullptr;
    QLineEdit *EditXScale = nullptr, *EditYScale = nullptr, *EditZScale = nullptr;
    TUpDown *UpDownXScale = nullptr, *UpDownYScale = nullptr, *UpDownZScale = nullptr;
    QLabel *LabelXScale = nullptr, *LabelYScale = nullptr, *LabelZScale = nullptr;
    QLineEdit *EditXOrig = nullptr, *EditYOrig = nullptr, *EditZOrig = nullptr;
    TUpDown *UpDownXOrig = nullptr, *UpDownYOrig = nullptr, *UpDownZOrig = nullptr;
    QPushButton *ButtonOk = nullptr, *ButtonCancel = nullptr, *ButtonReinit = nullptr;

    // ---- Operations
    // Fills the controls from the values for the surface's kind.
    void AfterCreateBeforeShow();
    // Reads every edit, in the order of the form.
    void UpdateProperties();
    // The points the surface would be sampled on: an axis whose range is empty (or whose count
    // is 0) does not multiply the total. A 64-bit product: 50000 × 50000 does not wrap.
    std::int64_t ComputeNTotPoint(std::int64_t nx, std::int64_t ny) const;
    void UpdateButtonReinitState();
    // The surface takes the origin and the angles, and the window draws it again.
    void UpdateFGraphiques3DParent();
    // The step of an origin's arrows along axis (0: X, 1: Y, 2: Z).
    double OriginStep(int axis) const;

    // ---- Handlers
    void EditOnExit(QLineEdit *edit);
    void EditChange(QLineEdit *edit);
    void EditScaleExit(QLineEdit *edit);
    void EditNStepOnExit(QLineEdit *edit);
    void UpDownScaleChangingEx(TUpDown *upDown, bool up);
    void UpDownOrigChangingEx(TUpDown *upDown, bool up);
    void ButtonOkClick();
    void ButtonCancelClick();
    void ButtonReinitClick();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    bool isBoundEdit(const QObject *o) const;
    bool isOriginEdit(const QObject *o) const;
    bool isScaleEdit(const QObject *o) const;
    bool isCountEdit(const QObject *o) const;
    int axisOf(const QObject *o) const;
    float &originOf(int axis);
    float &scaleOf(int axis);
    TComplexData &boundOf(QLineEdit *edit);
    void showScales();
    // Reads an origin edit; the text is written again in its display form when rewrite.
    void readOrigin(QLineEdit *edit, bool rewrite);
    void setTextQuietly(QLineEdit *edit, const QString &text);
    bool keyPress(QLineEdit *edit, class QKeyEvent *event);

    // A "too many points" message was shown by the count readings since this was cleared.
    bool tooManyShown_ = false;
    bool shownOnce_ = false;
};

// The dialog as the 3D window drives it.
class TFComposite3DDomainDialog final : public IFComposite3DDomainDialog {
public:
    explicit TFComposite3DDomainDialog(QWidget *owner = nullptr);
    bool execute() override;

private:
    QPointer<QWidget> owner_;
};

// Makes the window open this dialog from its "domaine, échelles, ..." items.
void InstallDomainDialog3D(TFGraphiques3D &window);

} // namespace jorvane
