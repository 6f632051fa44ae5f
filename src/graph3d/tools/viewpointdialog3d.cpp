/*
 * Edits the camera of a 3D graph in a modal form and previews it live in the owning graph window.
 * Values enter through SetValues, FormShow writes them into the controls on the first show, and
 * the handlers of the edits and arrows then store new values and pass the whole set to the window
 * through UpdateFGraphiques3DParent. The flag Angles->EditsLive is shared by these steps: it is
 * cleared while code writes into an edit, so that the write is not taken as typing and starts no
 * preview. Ok reads the edits a last time before execute() copies the values back.
 */
#include "graph3d/tools/viewpointdialog3d.h"

#include <QCursor>
#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <cmath>
#include <new>

#include "common/program/dialogs.h"
#include "common/text/numberformat.h"
#include "common/maths/numberutils.h"
#include "controls/widgets/updown.h"
#include "graphwidgets/tools/zoomperso.h"
#include "graph3d/tools/angleedits3d.h"
#include "graph3d/window/tfgraphiques3d.h"
#include "operators/arithmetic.h"
#include "values/evalstate.h"
#include "values/numbertext.h"
#include "platform/windowplacement.h"

namespace jorvane {

namespace {

// EditXYZCibleOnExit compares the edit with this same text to learn whether the user changed it,
// so the display and the comparison must both go through here.
QString viewPointTargetText(float v)
{
    return FormatPattern(double(v), u"%.4g", 0, 0);
}

QLabel *viewPointLabel(const QString &text, QWidget *parent, int x, int y)
{
    // The parent owns the label, so callers may drop the pointer. It is moved but given no size,
    // and Qt fits it to its text when it is shown.
    auto *label = new QLabel(text, parent);
    label->move(x, y);
    return label;
}

} // namespace

// ---------------------------------------------------------------- creation

TFViewPointBox::TFViewPointBox(QWidget *owner) : TModalForm(owner)
{
    setObjectName(QStringLiteral("FViewPointBox"));
    setWindowTitle(QStringLiteral("Point de vue"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    // Null when the owner is absent or another kind of window. The dialog then still edits its
    // values, but the preview and InhibitMouseMove do nothing.
    FGraphiquesParent = qobject_cast<TFGraphiques3D *>(owner);

    // The angle pairs reach the form through these three calls. The lambdas hold a bare this,
    // which is valid because the form owns Angles.
    TAngleEditHooks hooks;
    hooks.UpdateReinitButton = [this] { UpdateButtonReinitState(); };
    hooks.LiveUpdate = [this] { UpdateFGraphiques3DParent(); };
    hooks.OkCommand = [this] { ButtonOkClick(); };
    // Must exist before the loop below makes the pairs, and before a handler runs, since the
    // handlers read EditsLive and Shown from it.
    Angles = std::make_unique<TAngleEdits>(ViewPointAngleEditRules(), hooks);

    GroupBox1 = new QGroupBox(QStringLiteral("Mode de projection"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(8, 6, 236, 44);
    RadioButtonPerspective = new QRadioButton(QStringLiteral("Perspective"), GroupBox1);
    RadioButtonPerspective->setObjectName(QStringLiteral("RadioButtonPerspective"));
    RadioButtonPerspective->setGeometry(10, 18, 100, 20);
    RadioButtonOrthogonal = new QRadioButton(QStringLiteral("Orhtogonal"), GroupBox1);
    RadioButtonOrthogonal->setObjectName(QStringLiteral("RadioButtonOrthogonal"));
    RadioButtonOrthogonal->setGeometry(122, 18, 100, 20);
    // The signal is clicked and not toggled, so the setChecked calls in FormShow do not come back
    // as a choice of the user.
    for (QRadioButton *b : {RadioButtonPerspective, RadioButtonOrthogonal})
        connect(b, &QRadioButton::clicked, this, [this] { RadioButtonPerspectiveClick(); });

    PanelOriPosZoom = new QWidget(this);
    PanelOriPosZoom->setObjectName(QStringLiteral("PanelOriPosZoom"));
    PanelOriPosZoom->setGeometry(8, 54, 236, 190);

    GroupBox5 = new QGroupBox(QStringLiteral("Orientation"), PanelOriPosZoom);
    GroupBox5->setObjectName(QStringLiteral("GroupBox5"));
    GroupBox5->setGeometry(0, 0, 236, 62);
    const std::pair<TAngleKind, const char *> angles[3] = {
        {TAngleKind::Teta, "teta"}, {TAngleKind::Phi, "phi"}, {TAngleKind::Psi, "psi"}};
    // Each angle takes a column of 76 pixels: the third edit starts at 8 + 152 = 160 and its
    // arrows end at 212 + 15 = 227, inside the box of 236.
    for (int i = 0; i < 3; ++i) {
        Angles->MakePair(angles[i].first, GroupBox5);
        QLineEdit *edit = i == 0 ? Angles->EditTeta : i == 1 ? Angles->EditPhi : Angles->EditPsi;
        TUpDown *upDown = i == 0 ? Angles->UpDownTeta : i == 1 ? Angles->UpDownPhi : Angles->UpDownPsi;
        viewPointLabel(QString::fromLatin1(angles[i].second), GroupBox5, 8 + 76 * i, 16)
            ->setObjectName(QStringLiteral("Label") + QString::fromLatin1(angles[i].second));
        edit->setGeometry(8 + 76 * i, 32, 52, 21);
        upDown->setGeometry(60 + 76 * i, 32, 15, 21);
        // A typed angle moves the camera at once, as a step does (the pairs read it first).
        connect(edit, &QLineEdit::textChanged, this, [this] {
            if (Angles->Live())
                UpdateFGraphiques3DParent();
        });
    }

    GroupBox4 = new QGroupBox(QStringLiteral("Position absolue de la cible"), PanelOriPosZoom);
    GroupBox4->setObjectName(QStringLiteral("GroupBox4"));
    GroupBox4->setGeometry(0, 66, 236, 62);
    const char *targets[3] = {"X", "Y", "Z"};
    for (int i = 0; i < 3; ++i) {
        const QString letter = QString::fromLatin1(targets[i]);
        viewPointLabel(letter + QStringLiteral("Cible"), GroupBox4, 8 + 76 * i, 16);
        auto *edit = new QLineEdit(GroupBox4);
        edit->setObjectName(QStringLiteral("Edit") + letter + QStringLiteral("Cible"));
        edit->setGeometry(8 + 76 * i, 32, 52, 21);
        edit->setToolTip(QStringLiteral("origine absolue (hors échelle, par rapport au repère 3D) suivant ") + letter
                         + QStringLiteral(" de la fonction"));
        // The filter sees keys before the edit does, and the loss of focus, which is when a typed
        // coordinate is read.
        edit->installEventFilter(this);
        // No edit is attached to these arrows. Their clicks go to UpDownXYZCibleChangingEx, which
        // works out a step that may be a fraction and writes the text itself.
        auto *upDown = new TUpDown(nullptr, -32000, 32000, GroupBox4);
        upDown->setObjectName(QStringLiteral("UpDown") + letter + QStringLiteral("Cible"));
        upDown->setGeometry(60 + 76 * i, 32, 15, 21);
        connect(upDown->ButtonUp, &QToolButton::clicked, this, [this, upDown] { UpDownXYZCibleChangingEx(upDown, true); });
        connect(upDown->ButtonDown, &QToolButton::clicked, this,
                [this, upDown] { UpDownXYZCibleChangingEx(upDown, false); });
        (i == 0 ? EditXCible : i == 1 ? EditYCible : EditZCible) = edit;
        (i == 0 ? UpDownXCible : i == 1 ? UpDownYCible : UpDownZCible) = upDown;
    }

    GroupBoxZoom = new QGroupBox(QStringLiteral("Zoom"), PanelOriPosZoom);
    GroupBoxZoom->setObjectName(QStringLiteral("GroupBoxZoom"));
    GroupBoxZoom->setGeometry(0, 132, 120, 52);
    EditZoom = new QLineEdit(GroupBoxZoom);
    EditZoom->setObjectName(QStringLiteral("EditZoom"));
    EditZoom->setGeometry(8, 22, 80, 21);
    // For the zoom the filter handles keys alone: text that was typed and left is read by anaedit
    // when Ok is pressed.
    EditZoom->installEventFilter(this);
    UpDown1 = new TUpDown(nullptr, -32000, 32000, GroupBoxZoom);
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    UpDown1->setGeometry(88, 22, 15, 21);
    connect(UpDown1->ButtonUp, &QToolButton::clicked, this, [this] { UpDownZoomChangingEx(true); });
    connect(UpDown1->ButtonDown, &QToolButton::clicked, this, [this] { UpDownZoomChangingEx(false); });

    ButtonReinit = new QPushButton(QStringLiteral("Réinitialiser"), PanelOriPosZoom);
    ButtonReinit->setObjectName(QStringLiteral("ButtonReinit"));
    ButtonReinit->setGeometry(132, 152, 100, 25);
    connect(ButtonReinit, &QPushButton::clicked, this, [this] { ButtonReinitClick(); });

    // Enter belongs to the edits.
    CreateOkCancelButtons(this, ButtonOk, ButtonCancel);
    ButtonOk->setGeometry(254, 10, 75, 25);
    ButtonCancel->setGeometry(254, 42, 75, 25);
    // In a Qt dialog an auto-default button can be pressed by Enter from another widget. Switched
    // off here, so that Enter cannot reset the camera.
    ButtonReinit->setAutoDefault(false);
    connect(ButtonOk, &QPushButton::clicked, this, [this] { ButtonOkClick(); });
    connect(ButtonCancel, &QPushButton::clicked, this, [this] { ButtonCancelClick(); });

    resize(337, 252);
    // Centred on the screen, its frame once the window system has drawn it, also when its size
    // comes late.
    PlaceOver(*this, nullptr);
}

TFViewPointBox::~TFViewPointBox() = default;

// Fills the fields and leaves the edits alone, so it has to run before the first show, when
// FormShow turns the fields into text. A zoom factor out of range is dropped by its setter and the
// form keeps the one it had, 1 in a new form.
void TFViewPointBox::SetValues(const TViewPointValues &v)
{
    // Before the form is shown the teta setter never turns phi and psi.
    Angles->SetPhiAngle(v.PhiAngle);
    Angles->SetPsiAngle(v.PsiAngle);
    Angles->SetTetaAngle(v.TetaAngle);
    SetZoomFactor(v.ZoomFactor);
    TargetX = v.TargetX;
    TargetY = v.TargetY;
    TargetZ = v.TargetZ;
    ProjectionMode = v.ProjectionMode;
}

TViewPointValues TFViewPointBox::Values() const
{
    TViewPointValues v;
    v.TetaAngle = Angles->TetaAngle;
    v.PhiAngle = Angles->PhiAngle;
    v.PsiAngle = Angles->PsiAngle;
    v.ZoomFactor = ZoomFactor;
    v.TargetX = TargetX;
    v.TargetY = TargetY;
    v.TargetZ = TargetZ;
    v.ProjectionMode = ProjectionMode;
    return v;
}

void TFViewPointBox::SetZoomFactor(float x)
{
    // Zero, negative numbers, infinity and NaN all fail this test and leave the old factor in
    // place. The divisions 100 / ZoomFactor elsewhere rely on it and make no check of their own.
    if (x > 1e-16f && x < 1e16f)
        ZoomFactor = x;
}

// ---------------------------------------------------------------- showing

void TFViewPointBox::showEvent(QShowEvent *event)
{
    // FormShow sets Shown, so a later show event of the same form does not overwrite text that was
    // typed and not yet read.
    TModalForm::showEvent(event);
    if (!Angles->Shown)
        FormShow();
}

void TFViewPointBox::FormShow()
{
    // Off until the controls are filled, otherwise the first setText calls would send half-filled
    // values to the window.
    Angles->EditsLive = false;
    // The angles, with the pole rule: at a pole phi means nothing from the start.
    Angles->ShowAngles();
    // The percentage is the inverse of the factor: a factor of 0.5 shows as 200.
    if (FGraphiquesParent)
        EditZoom->setText(ZoomPercentText(100.0 / double(ZoomFactor)));
    EditXCible->setText(viewPointTargetText(TargetX));
    EditYCible->setText(viewPointTargetText(TargetY));
    EditZCible->setText(viewPointTargetText(TargetZ));
    setFixedSize(size());
    UpdateButtonReinitState();
    RadioButtonPerspective->setChecked(ProjectionMode == 0);
    RadioButtonOrthogonal->setChecked(ProjectionMode == 1);
    // Both flags come last. Clicks on the projection buttons are ignored until Shown is set, and
    // previews are ignored until EditsLive is set.
    Angles->EditsLive = true;
    Angles->Shown = true;
}

// ---------------------------------------------------------------- projection

void TFViewPointBox::RadioButtonPerspectiveClick()
{
    if (!Angles->Shown)
        return;
    // Starts from the stored mode, so that it stays as it is if neither button is checked.
    uint8_t mode = ProjectionMode;
    if (RadioButtonPerspective->isChecked())
        mode = 0;
    else if (RadioButtonOrthogonal->isChecked())
        mode = 1;
    // A click on the button that is already checked also arrives here, and needs no new picture.
    if (mode == ProjectionMode)
        return;
    ProjectionMode = mode;
    UpdateFGraphiques3DParent();
}

// ---------------------------------------------------------------- zoom

void TFViewPointBox::showZoom(const QString &text)
{
    // The former state is put back instead of true, because EditZoomKeyPress calls this with the
    // flag already cleared and must not find it set too early.
    const bool live = Angles->EditsLive;
    Angles->EditsLive = false;
    EditZoom->setText(text);
    EditZoom->setCursorPosition(int(EditZoom->text().size()));
    EditZoom->update();
    Angles->EditsLive = live;
}

bool TFViewPointBox::EditZoomKeyDown(int key)
{
    // Other keys are left to the caller. Up and Down count as taken even when the text is no
    // readable percentage, in which case nothing changes.
    if (key != Qt::Key_Up && key != Qt::Key_Down)
        return false;
    Angles->EditsLive = false;
    double p = 0;
    if (ReadZoomPercent(EditZoom->text(), p)) {
        // The steps of the custom zoom dialog.
        p = StepZoomPercent(p, key == Qt::Key_Up);
        showZoom(ZoomPercentText(p));
        // A percentage of 250 gives a factor of 0.4. Zero would divide by zero, so it leaves the
        // factor alone.
        if (p > 0)
            SetZoomFactor(float(100.0 / p));
        // Has to be set before the preview, which returns at once while the flag is off. The same
        // line after the block serves the unreadable text.
        Angles->EditsLive = true;
        UpdateButtonReinitState();
        UpdateFGraphiques3DParent();
    }
    Angles->EditsLive = true;
    return true;
}

bool TFViewPointBox::EditZoomKeyPress(const QString &text, int key)
{
    // The result true lets the key through to the edit. Enter is the exception: it reads the
    // percentage, previews it and closes the dialog as Ok does, but with unreadable text the
    // dialog stays open.
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (!enter) {
        // Backspace and keys without a printable character are editing keys, not input to check.
        if (key == Qt::Key_Backspace || text.isEmpty() || !text.at(0).isPrint())
            return true;
        return ZoomPercentCharAccepted(text.at(0), EditZoom->text().isEmpty());
    }
    Angles->EditsLive = false;
    double typed = 0;
    const bool valid = ReadZoomPercent(EditZoom->text(), typed);
    const float b = valid ? float(typed) : 0.0f;
    // The percentage is held between 0.1 and 100000 before it is stored: 250000 typed becomes
    // 100000 in the edit, from which anaedit then gets a factor of 0.001.
    if (valid)
        showZoom(ZoomPercentText(b <= 0.1f ? 0.1 : b >= 100000.0f ? 100000.0 : double(b)));
    else
        showZoom(ZoomPercentText(0));
    Angles->EditsLive = true;
    if (valid) {
        // The zoom read before the preview, so that the picture shows it before Ok.
        anaedit();
        UpdateFGraphiques3DParent();
        ButtonOkClick();
    }
    // False makes the filter swallow Enter, so it does not go on to press a default button as
    // well.
    return false;
}

void TFViewPointBox::UpDownZoomChangingEx(bool up)
{
    // The arrows take the path of the keys, so both step, store and preview in the same way.
    EditZoomKeyDown(up ? Qt::Key_Up : Qt::Key_Down);
}

void TFViewPointBox::anaedit()
{
    // With a factor of 3 the edit shows 33.3333, and 100 / 33.3333 would give about 3.000003.
    // Comparing the texts first avoids this drift each time Ok is pressed. Of a changed text, a
    // positive number alone alters the factor.
    const QString present = ZoomPercentText(100.0 / double(ZoomFactor));
    // The edit shows 6 digits of the zoom: read back unchanged, it leaves the zoom as it is.
    if (EditZoom->text() != present) {
        double typed = 0;
        if (!ReadZoomPercent(EditZoom->text(), typed))
            showZoom(present);
        else if (const float b = float(typed); b > 0)
            SetZoomFactor(100.0f / b);
        else
            showZoom(ZoomPercentText(b));
    }
    UpdateButtonReinitState();
}

// ---------------------------------------------------------------- target

float &TFViewPointBox::targetOf(const QLineEdit *edit)
{
    // Returns a reference so that the caller can store through it. Whatever is neither the X nor
    // the Y edit counts as Z, so pass one of the three edits and nothing else.
    return edit == EditXCible ? TargetX : edit == EditYCible ? TargetY : TargetZ;
}

QLineEdit *TFViewPointBox::editOf(const TUpDown *upDown) const
{
    // The same fallback as in targetOf: arrows that are neither X nor Y are taken for Z.
    return upDown == UpDownXCible ? EditXCible : upDown == UpDownYCible ? EditYCible : EditZCible;
}

void TFViewPointBox::EditXYZCibleOnExit(QLineEdit *edit)
{
    // While the flag is off the text is being written by code and is not an entry to read.
    if (!Angles->EditsLive || !edit)
        return;
    // Reads one coordinate after Enter, loss of focus, an arrow step or Ok. Stored value, text,
    // reset button and preview are brought into line in that order.
    float &stored = targetOf(edit);
    // The edit shows four digits of a coordinate that may hold eight: read back unchanged, it
    // keeps them all.
    float b = stored;
    if (edit->text() != viewPointTargetText(stored)) {
        bool ok = false;
        // The parser can yield a complex number, of which the real part alone is used.
        const TComplexData value = StrToNumberVariant(edit->text(), evalState().ComplexNumberString, ok);
        if (ok) {
            // The limit lies just under the largest float, so the cast cannot overflow to
            // infinity. A value beyond it, or one that is not finite, gives way to the stored
            // coordinate.
            b = std::isfinite(value.Real) && std::fabs(value.Real) <= 3.4e38
                    ? RoundSingleToSignificant(float(value.Real))
                    : stored;
            // Tiny entries become an exact zero: 0.000004 is stored as 0.
            if (std::fabs(b) <= 1e-5f)
                b = 0;
            stored = b;
        }
    }
    // The text is rewritten in every case, which puts the old coordinate back after an unreadable
    // entry and gives a readable one its usual form.
    Angles->EditsLive = false;
    edit->setText(viewPointTargetText(b));
    edit->update();
    Angles->EditsLive = true;
    UpdateButtonReinitState();
    UpdateFGraphiques3DParent();
}

void TFViewPointBox::UpDownXYZCibleChangingEx(TUpDown *upDown, bool up)
{
    QLineEdit *edit = editOf(upDown);
    float v = targetOf(edit);
    // Without a graph window, or with a scale that is zero, negative or not finite, the step is a
    // plain 0.1.
    float scale = FGraphiquesParent ? FGraphiquesParent->Params.CameraScale : 0.0f;
    // The step follows the scale: a tenth of the visible unit, as a power of ten.
    const float step = scale > 0 && std::isfinite(scale) ? float(IntPower10(DecimalExponent(0.1 / double(scale))))
                                                         : 0.1f;
    v += up ? step : -step;
    // Repeated float steps can miss zero by a small residue, which would show as a long exponent
    // number in place of 0.
    if (SameValueRel(0.0f, v))
        v = 0;
    const bool live = Angles->EditsLive;
    Angles->EditsLive = false;
    edit->setText(viewPointTargetText(v));
    edit->setCursorPosition(int(edit->text().size()));
    Angles->EditsLive = live;
    // The step is stored by reading the new text as if it had been typed, so it takes the four
    // digits shown: 12.3456 plus a step of 0.1 displays 12.45 and is stored as 12.45.
    EditXYZCibleOnExit(edit);
}

bool TFViewPointBox::EditXYZCibleKeyDown(QLineEdit *edit, int key)
{
    if (key != Qt::Key_Up && key != Qt::Key_Down)
        return false;
    // The reverse of editOf: finds the arrows beside the edit, so that a key does what a click on
    // them does.
    UpDownXYZCibleChangingEx(edit == EditXCible ? UpDownXCible : edit == EditYCible ? UpDownYCible : UpDownZCible,
                             key == Qt::Key_Up);
    return true;
}

bool TFViewPointBox::EditXYZCibleKeyPress(QLineEdit *edit, const QString &text, int key)
{
    // Enter takes the coordinate and previews it, but unlike in the zoom edit the dialog stays
    // open.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        EditXYZCibleOnExit(edit);
        return false;
    }
    if (key == Qt::Key_Backspace || text.isEmpty() || !text.at(0).isPrint())
        return true;
    // The characters of numbers such as -1.5e-3, with either decimal sign. The order of the
    // characters is not checked here; EditXYZCibleOnExit finds out whether they form a number.
    static const QString allowed = QStringLiteral("0123456789.,eE-+");
    return allowed.contains(text.at(0));
}

// ---------------------------------------------------------------- state, preview, buttons

void TFViewPointBox::UpdateButtonReinitState()
{
    // A factor of 1 is a zoom of 100 percent. The projection is left out of the test, as
    // ButtonReinitClick does not change it either.
    const bool atStart = SameValueRel(0.0f, TargetX) && SameValueRel(0.0f, TargetY) && SameValueRel(0.0f, TargetZ)
                         && SameValueRel(0.0f, Angles->TetaAngle) && SameValueRel(0.0f, Angles->PhiAngle)
                         && SameValueRel(0.0f, Angles->PsiAngle) && SameValueRel(1.0f, ZoomFactor);
    ButtonReinit->setEnabled(!atStart);
}

void TFViewPointBox::UpdateFGraphiques3DParent()
{
    // Null once the window is destroyed, as the pointer is a QPointer.
    TFGraphiques3D *w = FGraphiquesParent.data();
    if (!Angles->EditsLive || !w)
        return;
    // Drawn again only when the camera moved (reading an untouched edit moves nothing).
    if (w->ApplyViewPoint(Values()))
        w->QuickRedrawFromCacheNow();
}

void TFViewPointBox::ButtonReinitClick()
{
    TargetX = TargetY = TargetZ = 0;
    // Off while the edits are rewritten one by one, so the window gets a single preview of the
    // finished reset instead of several mixed cameras.
    Angles->EditsLive = false;
    for (QLineEdit *e : {EditXCible, EditYCible, EditZCible})
        e->setText(viewPointTargetText(0));
    // Teta goes first, so that whatever its setter does to phi and psi is overwritten by the two
    // calls that follow.
    Angles->SetTetaAngle(0);
    Angles->SetPhiAngle(0);
    Angles->SetPsiAngle(0);
    // "0 °" in each, phi disabled at the pole.
    Angles->ShowAngles();
    Angles->ApplyPoleRule();
    SetZoomFactor(1);
    EditZoom->setText(FormatPattern(100.0 / double(ZoomFactor), u"%.4g", 0, 0));
    Angles->EditsLive = true;
    UpdateButtonReinitState();
    UpdateFGraphiques3DParent();
}

void TFViewPointBox::ButtonOkClick()
{
    // Reading an angle can call back through the hooks and redraw the window. The pointer tells
    // whether the form outlived that, as its members must not be touched otherwise.
    QPointer<TFViewPointBox> self(this);
    for (QLineEdit *e : {Angles->EditPhi, Angles->EditPsi, Angles->EditTeta})
        if (self && e)
            ReadAngleIfEdited(*Angles, e);
    if (!self)
        return;
    // Entries still waiting in the zoom and target edits are read before the result is set,
    // because the caller takes the fields and not the texts.
    anaedit();
    for (QLineEdit *e : {EditXCible, EditYCible, EditZCible})
        EditXYZCibleOnExit(e);
    SetModalResult(mrOk);
    InhibitMouseMove();
}

void TFViewPointBox::ButtonCancelClick()
{
    // Restores nothing itself: the form keeps its previewed values, and the caller's own values
    // are left as they were.
    SetModalResult(mrCancel);
}

void TFViewPointBox::InhibitMouseMove()
{
    TFGraphiques3D *w = FGraphiquesParent.data();
    if (!w)
        return;
    w->UnCheckTBToolBarInsererItems();
    if (w->ImageGraphique) {
        // The present cursor place, in the coordinates of the picture, becomes the press point, so
        // that a drag is not measured from a press made before the dialog.
        const QPoint at = w->ImageGraphique->mapFromGlobal(QCursor::pos());
        w->MouseDownX = at.x();
        w->MouseDownY = at.y();
    }
}

bool TFViewPointBox::eventFilter(QObject *watched, QEvent *event)
{
    auto *edit = qobject_cast<QLineEdit *>(watched);
    const bool target = edit && (edit == EditXCible || edit == EditYCible || edit == EditZCible);
    if (edit && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        // Focus moves and Escape belong to the form, so they go past the character checks.
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab || k->key() == Qt::Key_Escape)
            return TModalForm::eventFilter(watched, event);
        if (k->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
            return TModalForm::eventFilter(watched, event); // copy, paste
        if (edit == EditZoom) {
            // The order matters: stepping keys are tried first, then the caret keys and Delete
            // pass untouched, and what remains is checked as typed input.
            if (EditZoomKeyDown(k->key()))
                return true;
            if (k->key() == Qt::Key_Left || k->key() == Qt::Key_Right || k->key() == Qt::Key_Home
                || k->key() == Qt::Key_End || k->key() == Qt::Key_Delete)
                return false;
            // The sense is inverted: the key handler says true to let a key through, while a
            // filter says true to stop it.
            return !EditZoomKeyPress(k->text(), k->key());
        }
        if (target) {
            if (EditXYZCibleKeyDown(edit, k->key()))
                return true;
            if (k->key() == Qt::Key_Left || k->key() == Qt::Key_Right || k->key() == Qt::Key_Home
                || k->key() == Qt::Key_End || k->key() == Qt::Key_Delete)
                return false;
            return !EditXYZCibleKeyPress(edit, k->text(), k->key());
        }
    }
    // The coordinate is read when the focus leaves, and the event still goes on so that the edit
    // can finish its own work.
    if (target && event->type() == QEvent::FocusOut)
        EditXYZCibleOnExit(edit);
    return TModalForm::eventFilter(watched, event);
}

// ---------------------------------------------------------------- component

bool TViewPointDialog::execute()
{
    TExecuteSteps<TFViewPointBox> steps;
    // The owner is both the parent of the form and, when it is a 3D graph window, the target of
    // the preview.
    steps.MakeForm = [this] { return std::make_unique<TFViewPointBox>(Owner); };
    steps.CopyIn = [this](TFViewPointBox &form) {
        form.SetValues(*this);
        if (!QGuiApplication::windowIcon().isNull())
            form.setWindowIcon(QGuiApplication::windowIcon());
    };
    steps.CopyBack = [this](TFViewPointBox &form, int) {
        // The cast limits the assignment to the camera values, so Owner stays as it is.
        static_cast<TViewPointValues &>(*this) = form.Values();
    };
    return ExecuteModalForm(steps);
}

} // namespace jorvane
