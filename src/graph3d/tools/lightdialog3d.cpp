/*
 * Edits one light source in a modal dialog and previews changes in the 3D window that owns it. The
 * execute step at the end hands its values to the form, which stores them and fills its controls
 * when first shown; handlers then update the stored values, and Values() gathers them for both the
 * preview and the copy back. Values must therefore be set before the form is shown. One flag,
 * Angles->EditsLive, is shared by the power and angle edits and is lowered while code writes into
 * them. The colour list belongs to the window: the dialog puts its own handlers on it and gives it
 * back when destroyed.
 */
#include "graph3d/tools/lightdialog3d.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>

#include <cmath>

#include "common/text/numberformat.h"
#include "controls/colors/colorpalettemenu.h"
#include "controls/colors/colorscontainer.h"
#include "controls/widgets/updown.h"
#include "graph3d/tools/angleedits3d.h"
#include "graph3d/window/tfgraphiques3d.h"
#include "values/evalstate.h"
#include "values/numbertext.h"
#include "platform/windowplacement.h"

namespace jorvane {

namespace {

// The percentage of a power fraction, whole.
int lightPercent(float power)
{
    // Rounding, not truncation: 0.29f times 100 is about 28.9999992 and must read as 29. The clamp
    // comes before the cast because converting a double outside the range of int is undefined;
    // infinities and NaN give 0.
    const double n = std::nearbyint(double(power) * 100.0);
    return std::isfinite(n) ? int(std::clamp(n, -1e9, 1e9)) : 0;
}

} // namespace

// ---------------------------------------------------------------- creation

TFLightSourceBox::TFLightSourceBox(QWidget *owner) : TModalForm(owner)
{
    setObjectName(QStringLiteral("FLightSourceBox"));
    setWindowTitle(QStringLiteral("Lumière"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    // Null when the owner is not a 3D graph window. The dialog then still works on its values, but
    // without preview or colour list, so each use of this pointer tests it first.
    FGraphiquesParent = qobject_cast<TFGraphiques3D *>(owner);

    TAngleEditHooks hooks;
    hooks.LiveUpdate = [this] { UpdateFGraphiques3DParent(); };
    hooks.OkCommand = [this] { ButtonOkClick(); };
    // The pole rule weighs the "Active" box as well.
    hooks.PoleRule = [this] { UpdateComponentsState(); };
    Angles = std::make_unique<TAngleEdits>(LightAngleEditRules(), hooks);

    CheckBoxShining = new QCheckBox(QStringLiteral("Active"), this);
    CheckBoxShining->setObjectName(QStringLiteral("CheckBoxShining"));
    CheckBoxShining->setGeometry(12, 8, 120, 20);
    // The clicked signal is raised by the user and not by setChecked, so filling the box in
    // FormShow does not run the handler.
    connect(CheckBoxShining, &QCheckBox::clicked, this, [this] { CheckBoxShiningClick(); });

    // The style passes through unchanged: its group is not shown.
    GroupBoxStyle = new QGroupBox(QStringLiteral("Type"), this);
    GroupBoxStyle->setObjectName(QStringLiteral("GroupBoxStyle"));
    GroupBoxStyle->setGeometry(8, 30, 236, 44);
    // Hidden, this group shares its place with the orientation group below. The radio buttons are
    // still made because FormShow and UpdateComponentsState use them.
    GroupBoxStyle->setVisible(false);
    struct StyleButton {
        QRadioButton **Button;
        const char *Name, *Caption, *Hint;
        int X;
    };
    const StyleButton styles[3] = {
        {&RadioButtonStyleOmni, "RadioButtonStyleOmni", "Omnidirectionnelle",
         "Lumière émise depuis un point central dans toutes les directions", 6},
        {&RadioButtonStyleSpot, "RadioButtonStyleSpot", "Spot",
         "Lumière émise à la façon d'un spot en direction de l'origine du repère", 126},
        {&RadioButtonStylePara, "RadioButtonStylePara", "Parallèle",
         "Rayons lumineux tous parallèles entre eux et émis selon la direction formée par l'origine de la source et "
         "l'origine du repère",
         176},
    };
    for (const StyleButton &s : styles) {
        auto *b = new QRadioButton(QString::fromUtf8(s.Caption), GroupBoxStyle);
        b->setObjectName(QString::fromLatin1(s.Name));
        b->setToolTip(QString::fromUtf8(s.Hint));
        b->setGeometry(s.X, 18, 116, 20);
        connect(b, &QRadioButton::clicked, this, [this, b] { RadioButtonStyleClick(b); });
        *s.Button = b;
    }

    GroupBox5 = new QGroupBox(QStringLiteral("Orientation"), this);
    GroupBox5->setObjectName(QStringLiteral("GroupBox5"));
    GroupBox5->setGeometry(8, 32, 168, 62);
    // The pairs are made first, since the placement below works on their edits and arrows.
    Angles->MakePair(TAngleKind::Teta, GroupBox5);
    Angles->MakePair(TAngleKind::Phi, GroupBox5);
    Labelteta = new QLabel(QStringLiteral("teta"), GroupBox5);
    Labelteta->setObjectName(QStringLiteral("Labelteta"));
    Labelteta->move(8, 16);
    Labelphi = new QLabel(QStringLiteral("phi"), GroupBox5);
    Labelphi->setObjectName(QStringLiteral("Labelphi"));
    Labelphi->move(86, 16);
    Angles->EditTeta->setGeometry(8, 32, 56, 21);
    Angles->UpDownTeta->setGeometry(64, 32, 15, 21);
    Angles->EditPhi->setGeometry(86, 32, 56, 21);
    Angles->UpDownPhi->setGeometry(142, 32, 15, 21);

    GroupBox1 = new QGroupBox(this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(8, 98, 168, 72);
    const QString powerHint = QStringLiteral("Puissance de la lumière (en %)");
    PanelPower = new QWidget(GroupBox1);
    PanelPower->setObjectName(QStringLiteral("PanelPower"));
    PanelPower->setGeometry(4, 8, 160, 28);
    PanelPower->setToolTip(powerHint);
    LabelPower = new QLabel(QStringLiteral("Puissance:"), PanelPower);
    LabelPower->setObjectName(QStringLiteral("LabelPower"));
    LabelPower->setToolTip(powerHint);
    LabelPower->move(4, 6);
    EditPower = new QLineEdit(PanelPower);
    EditPower->setObjectName(QStringLiteral("EditPower"));
    EditPower->setToolTip(powerHint);
    EditPower->setGeometry(82, 3, 40, 21);
    EditPower->installEventFilter(this);
    // The same bounds, 1 to 99, that EditPowerChange applies to typed or pasted text.
    UpDownPower = new TUpDown(EditPower, 1, 99, PanelPower);
    UpDownPower->setObjectName(QStringLiteral("UpDownPower"));
    UpDownPower->setToolTip(powerHint);
    UpDownPower->setGeometry(122, 3, 15, 21);
    // textChanged is raised by setText as well as by typing, which is why the handler depends on
    // EditsLive to ignore values written by the dialog itself.
    connect(EditPower, &QLineEdit::textChanged, this, [this] { EditPowerChange(); });

    PanelColor = new QWidget(GroupBox1);
    PanelColor->setObjectName(QStringLiteral("PanelColor"));
    PanelColor->setGeometry(4, 38, 160, 28);
    LabelColor = new QLabel(QStringLiteral("Couleur:"), PanelColor);
    LabelColor->setObjectName(QStringLiteral("LabelColor"));
    LabelColor->move(4, 6);
    TBToolbarColor1 = new QToolBar(PanelColor);
    TBToolbarColor1->setObjectName(QStringLiteral("TBToolbarColor1"));
    TBToolbarColor1->setGeometry(80, 0, 76, 28);
    TBSubmenuItemColor1 = new TColorMenuButton(QStringLiteral("TBSubmenuItemColor1"), TBToolbarColor1);
    TBSubmenuItemColor1->setToolTip(QStringLiteral("Couleur de la lumière"));
    TBToolbarColor1->addWidget(TBSubmenuItemColor1);

    CreateOkCancelButtons(this, ButtonOk, ButtonCancel); // Enter belongs to the edits
    ButtonOk->setGeometry(186, 10, 75, 25);
    ButtonCancel->setGeometry(186, 42, 75, 25);
    connect(ButtonOk, &QPushButton::clicked, this, [this] { ButtonOkClick(); });
    connect(ButtonCancel, &QPushButton::clicked, this, [this] { ButtonCancelClick(); });

    resize(270, 178);
    // Centred on the screen, its frame once the window system has drawn it, also when its size
    // comes late.
    PlaceOver(*this, nullptr);
}

TFLightSourceBox::~TFLightSourceBox()
{
    // The window's colour list goes back to the window's own handlers.
    if (TFGraphiques3D *w = FGraphiquesParent.data(); w && w->ColorPalette) {
        // These handlers capture the window and not the dialog, so they stay usable once the
        // dialog is gone.
        w->ColorPalette->OnSwatchItemClick = [w](QAction *item) { w->TToolBarSubColorItemClick(item); };
        w->ColorPalette->OnOtherColors = [w] { w->TBItemAutresCouleursClick(); };
    }
}

void TFLightSourceBox::SetValues(const TLightSourceValues &v)
{
    // Only stores the values; the controls for power, colour, style and the active box are filled
    // from them in FormShow.
    Power = v.Power;
    DiffuseColor = v.DiffuseColor;
    Angles->SetPhiAngle(v.PhiAngle);
    Angles->SetTetaAngle(v.TetaAngle);
    Shining = v.Shining;
    LightStyle = v.LightStyle;
}

TLightSourceValues TFLightSourceBox::Values() const
{
    // Reads the stored values, not the text of the edits, so an edit still pending must be
    // committed first, as ButtonOkClick does.
    TLightSourceValues v;
    v.Power = Power;
    v.DiffuseColor = DiffuseColor;
    v.TetaAngle = Angles->TetaAngle;
    v.PhiAngle = Angles->PhiAngle;
    v.Shining = Shining;
    v.LightStyle = LightStyle;
    return v;
}

// ---------------------------------------------------------------- showing

void TFLightSourceBox::showEvent(QShowEvent *event)
{
    TModalForm::showEvent(event);
    // The controls are filled on the first show only; hiding and showing the form again keeps what
    // the user has entered.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TFLightSourceBox::FormShow()
{
    // Stays false until the end of this method: the setText on the power edit would otherwise run
    // EditPowerChange, which could overwrite Power and redraw the window before the user has
    // changed anything.
    Angles->EditsLive = false;
    Angles->ShowAngles();
    // An incoming power outside 1 .. 99 shows as the arrows bound it; Ok stores what is shown.
    UpDownPower->SetPosition(std::clamp(lightPercent(Power), -32000, 32000), false);
    // Read back from the arrows rather than from Power, so that the edit and the arrows start from
    // the same number.
    EditPower->setText(QString::number(UpDownPower->Position()));
    EditPower->setEnabled(true);
    UpDownPower->setEnabled(true);
    CheckBoxShining->setChecked(Shining);
    CheckBoxShining->setText(Shining ? QStringLiteral("Active") : QStringLiteral("Inactive"));
    UpdateComponentsState();
    setFixedSize(size());
    // The style numbers do not follow the order of the buttons: 0 is omnidirectional, 1 parallel
    // and 2 spot. RadioButtonStyleClick uses the same mapping, and both must change together.
    RadioButtonStyleOmni->setChecked(LightStyle == 0);
    RadioButtonStyleSpot->setChecked(LightStyle == 2);
    RadioButtonStylePara->setChecked(LightStyle == 1);
    if (TFGraphiques3D *w = FGraphiquesParent.data(); w && w->ColorPalette) {
        w->MakeTToolBarColors();
        w->ColorPalette->Attach(TBSubmenuItemColor1);
        // Run at each opening of the menu, so the shared list is bound to this dialog again and
        // marks the current colour, whichever handlers it had before.
        TBSubmenuItemColor1->OnPopup = [this] { UpdateColorSubmenu(DiffuseColor); };
    }
    UpdateColorSubmenu(DiffuseColor);
    Angles->EditsLive = true;
}

void TFLightSourceBox::UpdateComponentsState()
{
    // The "Active" box and the Ok and Cancel buttons are left out on purpose: with the light off,
    // the user must still be able to switch it on again or close the dialog.
    for (QWidget *c : std::initializer_list<QWidget *>{UpDownPower, EditPower, PanelPower, LabelPower, Labelteta,
                                                       Labelphi, Angles->EditTeta, Angles->UpDownTeta,
                                                       RadioButtonStyleOmni, RadioButtonStyleSpot,
                                                       RadioButtonStylePara, TBToolbarColor1})
        if (c)
            c->setEnabled(Shining);
    // Phi needs two conditions, the light on and the angles away from the pole, so it is handled
    // apart from the list above. This is also why the angle controls call back here through
    // PoleRule.
    const bool phi = Shining && !Angles->AtPole();
    Angles->EditPhi->setEnabled(phi);
    Angles->UpDownPhi->setEnabled(phi);
}

void TFLightSourceBox::CheckBoxShiningClick()
{
    Shining = CheckBoxShining->isChecked();
    CheckBoxShining->setText(Shining ? QStringLiteral("Active") : QStringLiteral("Inactive"));
    UpdateComponentsState();
    // Switched on or off, the picture shows it at once, as for the other changes.
    if (Angles->EditsLive)
        UpdateFGraphiques3DParent();
}

void TFLightSourceBox::RadioButtonStyleClick(QRadioButton *sender)
{
    if (!sender || !sender->isChecked())
        return;
    // Only the stored style changes here; no preview is drawn.
    LightStyle = sender == RadioButtonStyleOmni ? 0 : sender == RadioButtonStyleSpot ? 2 : 1;
}

// ---------------------------------------------------------------- power

void TFLightSourceBox::EditPowerChange()
{
    // Stops the changes the dialog makes itself, and leaves the power alone when its edit is
    // hidden within the form.
    if (!Angles->EditsLive || !EditPower->isVisibleTo(this))
        return;
    // The setText below raises textChanged again; with the flag down, that nested call returns at
    // once.
    Angles->EditsLive = false;
    const QString text = EditPower->text().trimmed();
    double n = 0;
    // Empty text or a lone sign is not parsed: n stays 0 and becomes 1 below, as does text that is
    // not a finite number.
    if (!text.isEmpty() && text != QLatin1String("-") && text != QLatin1String("+")) {
        // A pasted text may hold any number: its nearest whole percentage.
        bool ok = false;
        const TComplexData value = StrToNumberVariant(text, evalState().ComplexNumberString, ok);
        n = ok && std::isfinite(value.Real) ? std::nearbyint(value.Real) : 0;
    }
    // The bounds are tested on the double, so a huge number never reaches the cast. For example -3
    // gives 1, 150 gives 99, and 42 stays 42.
    const int percent = n <= 0 ? 1 : n >= 100 ? 99 : int(n);
    // Power is rewritten only when its whole percentage differs, which keeps a finer incoming
    // value: 0.256 shows as 26, and entering 26 again leaves 0.256 in place.
    if (percent != lightPercent(Power))
        Power = float(percent) * 0.01f;
    const QString shown = QString::number(percent);
    // Rewritten only when the text differs, for example "07" to "7" or "150" to "99"; otherwise
    // the cursor stays where the user is typing.
    if (EditPower->text() != shown) {
        EditPower->setText(shown);
        EditPower->setCursorPosition(int(shown.size()));
    }
    UpDownPower->SetPosition(percent, false);
    EditPower->update();
    UpdateFGraphiques3DParent();
    Angles->EditsLive = true;
}

bool TFLightSourceBox::EditPowerKeyPress(const QString &text, int key)
{
    // The result tells whether the key goes on to the edit: true lets it through, false swallows
    // it. The event filter returns the opposite.
    if (!Angles->EditsLive)
        return true;
    // Enter commits the power, then acts as Ok. It is swallowed so that the edit does not handle
    // it as well.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        EditPowerChange();
        ButtonOkClick();
        return false;
    }
    if (key == Qt::Key_Backspace || text.isEmpty() || !text.at(0).isPrint())
        return true;
    const QChar c = text.at(0);
    // isDigit also accepts digits of other scripts, hence the limit to ASCII. Signs and decimal
    // separators cannot be typed, but pasted text can still contain them, and EditPowerChange
    // copes with it.
    return c.isDigit() && c.unicode() < 128;
}

// ---------------------------------------------------------------- colour

void TFLightSourceBox::bindPalette()
{
    TFGraphiques3D *w = FGraphiquesParent.data();
    if (!w || !w->ColorPalette)
        return;
    // The handlers are stored in the window's list and not in the dialog, so they hold a guarded
    // pointer and do nothing if the dialog no longer exists.
    QPointer<TFLightSourceBox> self(this);
    w->ColorPalette->OnSwatchItemClick = [self](QAction *item) {
        if (self)
            self->ColorItemClick(item);
    };
    w->ColorPalette->OnOtherColors = [self] {
        if (self)
            self->OtherColorClick();
    };
}

void TFLightSourceBox::UpdateColorSubmenu(TColor colour)
{
    TFGraphiques3D *w = FGraphiquesParent.data();
    if (!w || !w->ColorPalette)
        return;
    // Binding comes before the menu is prepared, so a click on a swatch reaches this dialog and
    // not the window's own colour handler.
    bindPalette();
    w->ColorPalette->TBToolBarColorsBeforePopup(TBSubmenuItemColor1, colour);
}

void TFLightSourceBox::ColorItemClick(QAction *item)
{
    DiffuseColor = TColorPaletteMenu::ItemColor(item);
    UpdateColorSubmenu(DiffuseColor);
    UpdateFGraphiques3DParent();
}

void TFLightSourceBox::OtherColorClick()
{
    TFGraphiques3D *w = FGraphiquesParent.data();
    if (!w)
        return;
    TColor c = DiffuseColor;
    // A cancelled chooser keeps the colour.
    if (!w->PanelColorDialog(c))
        c = DiffuseColor;
    DiffuseColor = c;
    // Added before the toolbars are refreshed, so that the refresh can take the colour into
    // account.
    ColorsContainer().AddColor(c);
    w->UpdateAllToolBarColors();
    UpdateColorSubmenu(c);
    UpdateFGraphiques3DParent();
}

// ---------------------------------------------------------------- preview, buttons

void TFLightSourceBox::UpdateFGraphiques3DParent()
{
    // Sends the whole set of values, not just the one that changed, and redraws only if the window
    // reports that it applied them.
    if (TFGraphiques3D *w = FGraphiquesParent.data(); w && w->ApplyLightSource(Values()))
        w->RedrawFromCacheNow();
}

void TFLightSourceBox::ButtonOkClick()
{
    // Read before the form closes: a hidden power edit is not read.
    QPointer<TFLightSourceBox> self(this);
    EditPowerExit();
    for (QLineEdit *e : {Angles->EditPhi, Angles->EditTeta})
        if (self && e)
            ReadAngleIfEdited(*Angles, e);
    if (self)
        SetModalResult(mrOk);
}

void TFLightSourceBox::ButtonCancelClick()
{
    SetModalResult(mrCancel);
}

bool TFLightSourceBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == EditPower) {
        if (event->type() == QEvent::KeyPress) {
            auto *k = static_cast<QKeyEvent *>(event);
            const int key = k->key();
            // Navigation, Delete, Escape and Ctrl or Meta shortcuts skip the digit test, so
            // moving, copying and pasting keep working. Backspace is let through by
            // EditPowerKeyPress instead.
            if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Escape || key == Qt::Key_Left
                || key == Qt::Key_Right || key == Qt::Key_Home || key == Qt::Key_End || key == Qt::Key_Delete
                || (k->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
                return TModalForm::eventFilter(watched, event);
            // Up and Down act as the arrow buttons; returning true keeps the key from the edit.
            if (key == Qt::Key_Up || key == Qt::Key_Down) {
                UpDownPower->Click(key == Qt::Key_Up);
                return true;
            }
            return !EditPowerKeyPress(k->text(), key);
        }
        // Leaving the edit commits it, but the event still goes on below, because the edit needs
        // its own focus handling.
        if (event->type() == QEvent::FocusOut)
            EditPowerExit();
    }
    return TModalForm::eventFilter(watched, event);
}

// ---------------------------------------------------------------- component

bool TLightSourceDialog::execute()
{
    // Only the three steps are given here; ExecuteModalForm decides when each one runs and what is
    // returned.
    TExecuteSteps<TFLightSourceBox> steps;
    steps.MakeForm = [this] { return std::make_unique<TFLightSourceBox>(Owner); };
    steps.CopyIn = [this](TFLightSourceBox &form) {
        form.SetValues(*this);
        // Without an application icon, the form keeps the one it has.
        if (!QGuiApplication::windowIcon().isNull())
            form.setWindowIcon(QGuiApplication::windowIcon());
    };
    steps.CopyBack = [this](TFLightSourceBox &form, int) {
        // The cast limits the assignment to the light values, leaving the component's other
        // members, such as Owner, untouched.
        static_cast<TLightSourceValues &>(*this) = form.Values();
    };
    return ExecuteModalForm(steps);
}

} // namespace jorvane
