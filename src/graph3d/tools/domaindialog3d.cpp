/*
 * Edits, in a modal dialog, the bounds, point counts, scales, origin and orientation of one 3D
 * surface. The component copies its values into the form before it is shown; the first show turns
 * them into texts, and copying back takes the form's fields, not its texts. An edit is read into
 * its field when it is left or on Enter, then rewritten from what was kept. Only the origin and
 * the angles reach the surface while the dialog is open. EditsLive, shared with the angle edits,
 * must be false whenever code itself writes a text.
 */
#include "graph3d/tools/domaindialog3d.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/program/dialogs.h"
#include "common/text/numberformat.h"
#include "common/maths/numberutils.h"
#include "common/maths/rounding.h"
#include "controls/widgets/updown.h"
#include "graph3d/tools/angleedits3d.h"
#include "graph3d/window/tfgraphiques3d.h"
#include "language/compiled/cfcomposite.h"
#include "values/complexfunctions.h"
#include "values/evalstate.h"
#include "values/numbertext.h"

namespace jorvane {

QString TooManySurfacePointsText()
{
    return QStringLiteral("Nombre total de points autorisé dépassé (") + FormatInteger(MaxSurfacePoints)
           + QStringLiteral(")!");
}

namespace {

// Beyond a single's range a typed value is refused.
constexpr double domainSingleMax = 3.4e38;
// Both limits are excluded, so a scale of 0, a negative one, and exactly 1e-16 or 1e16 are
// refused.
constexpr double domainScaleLow = 1e-16;
constexpr double domainScaleHigh = 1e16;

// Four significant digits are for display: the field behind the edit may hold more. A scale typed
// as 1.23456 is kept as such, but its edit then shows it rounded to 1.235.
QString domainG4(double x)
{
    return FormatPattern(x, u"%.4g", 0, 0);
}

// A stored single shown again: enough digits to read back the same value.
QString domainStoredText(float x)
{
    return FormatPattern(double(x), u"%.8g", 0, 0);
}

// The last index is included in the range: 5 gives " [0-5]". A negative last index, from a table
// without rows, is shown as " [0-0]", in step with EditOnExit, which then takes no index above 0.
QString domainRangeText(int last)
{
    return QStringLiteral(" [") + FormatInteger(0) + QLatin1Char('-') + FormatInteger(std::max(last, 0))
           + QLatin1Char(']');
}

void domainHint(const QString &hint, std::initializer_list<QWidget *> widgets)
{
    for (QWidget *w : widgets)
        w->setToolTip(hint);
}

QLabel *domainLabel(const QString &name, const QString &caption, QWidget *parent)
{
    auto *l = new QLabel(caption, parent);
    l->setObjectName(name);
    return l;
}

QLineEdit *domainEdit(const QString &name, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

// An edit and its arrows side by side.
QWidget *domainPair(QLineEdit *edit, TUpDown *upDown, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    // Adding the edit and its arrows to this layout makes box their parent, whatever group they
    // were created in; the caller only has to place box in its grid.
    h->addWidget(edit, 1);
    if (upDown)
        h->addWidget(upDown);
    return box;
}

bool domainIsSeparator(QChar c)
{
    return c == QLatin1Char('.') || c == QLatin1Char(',');
}

} // namespace

// ---------------------------------------------------------------- the form

TFComposite3DDomainBox::TFComposite3DDomainBox(QWidget *owner) : TModalForm(owner)
{
    setObjectName(QStringLiteral("FComposite3DDomainBox"));
    // The cast gives null when the owner is no 3D graph window. The dialog still works then:
    // UpdateFGraphiques3DParent does nothing and OriginStep falls back to 0.1.
    FGraphiquesParent = qobject_cast<TFGraphiques3D *>(owner);
    Angles = new TAngleEdits(DomainAngleEditRules(), {}, this);
    // The angle edits get the address of the flag, not a copy, so that setting EditsLive to false
    // here silences them at the same moment as the form's own edits.
    Angles->ShareEditsLive(&EditsLive);
    // Both hooks lead to code of this form, and the first one uses ButtonReinit, which exists only
    // after buildControls: neither may fire before the constructor has ended.
    Angles->Hooks.UpdateReinitButton = [this] { UpdateButtonReinitState(); };
    Angles->Hooks.LiveUpdate = [this] { UpdateFGraphiques3DParent(); };
    // FormCreate: the teta arrows go up first, and nothing reacts until the form is shown.
    Angles->TetaStepSign = 1;
    EditsLive = false;
    buildControls();
}

// The angles are read from and written to Angles directly, so the live update, the reset button
// and the copy back to the component all see the same values.
float TFComposite3DDomainBox::TetaAngle() const { return Angles->TetaAngle; }
float TFComposite3DDomainBox::PhiAngle() const { return Angles->PhiAngle; }
float TFComposite3DDomainBox::PsiAngle() const { return Angles->PsiAngle; }
void TFComposite3DDomainBox::SetTetaAngle(float x) { Angles->SetTetaAngle(x); }
void TFComposite3DDomainBox::SetPhiAngle(float x) { Angles->SetPhiAngle(x); }
void TFComposite3DDomainBox::SetPsiAngle(float x) { Angles->SetPsiAngle(x); }

// Makes the controls without any value. The bounds' captions stay empty and the groups untitled,
// because the kind of surface is not known yet: AfterCreateBeforeShow writes them from IsParam3D
// and IsDiscret3D.
void TFComposite3DDomainBox::buildControls()
{
    auto *top = new QHBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    top->addWidget(PageControl1, 1);
    auto *buttons = new QVBoxLayout;
    // Enter belongs to the edits: it reads them, it does not close the dialog by itself.
    CreateOkCancelButtons(this, ButtonOk, ButtonCancel, buttons);
    buttons->addStretch(1);
    top->addLayout(buttons);
    connect(ButtonOk, &QPushButton::clicked, this, &TFComposite3DDomainBox::ButtonOkClick);
    connect(ButtonCancel, &QPushButton::clicked, this, &TFComposite3DDomainBox::ButtonCancelClick);

    // ---- "Domaine, échelles"
    TabSheetDomainScale = new QWidget;
    TabSheetDomainScale->setObjectName(QStringLiteral("TabSheetDomainScale"));
    PageControl1->addTab(TabSheetDomainScale, QStringLiteral("Domaine, échelles"));
    auto *page1 = new QVBoxLayout(TabSheetDomainScale);
    // One body serves both axes: the references stand for the form's own pointers, which the
    // lambda fills. The object name of the minimum label is passed separately because the two are
    // not spelt alike, "LabelXmin" but "LabelYMin".
    const auto domainGroup = [this, page1](const QString &axis, QGroupBox *&group, QLineEdit *&min,
                                           QLineEdit *&max, QLineEdit *&count, TUpDown *&upDown,
                                           QLabel *&minLabel, QLabel *&maxLabel, QLabel *&countLabel,
                                           const QString &minLabelName) {
        group = new QGroupBox(TabSheetDomainScale);
        group->setObjectName(axis == QLatin1String("X") ? QStringLiteral("GroupBox1") : QStringLiteral("GroupBox2"));
        auto *g = new QGridLayout(group);
        min = domainEdit(QStringLiteral("Edit") + axis + QStringLiteral("Min"), group);
        max = domainEdit(QStringLiteral("Edit") + axis + QStringLiteral("Max"), group);
        count = domainEdit(QStringLiteral("EditN") + axis + QStringLiteral("Step"), group);
        // Counts reach the limit of points, so that a stored count is never shown clipped.
        upDown = new TUpDown(count, 0, int(MaxSurfacePoints), group);
        upDown->setObjectName(QStringLiteral("UpDownN") + axis + QStringLiteral("Step"));
        minLabel = domainLabel(minLabelName, QString(), group);
        maxLabel = domainLabel(QStringLiteral("Label") + axis + QStringLiteral("Max"), QString(), group);
        countLabel = domainLabel(QStringLiteral("LabelN") + axis + QStringLiteral("Step"),
                                 QStringLiteral("Nombre de points"), group);
        g->addWidget(minLabel, 0, 0);
        g->addWidget(min, 0, 1);
        g->addWidget(maxLabel, 0, 2);
        g->addWidget(max, 0, 3);
        g->addWidget(countLabel, 1, 0, 1, 2);
        g->addWidget(domainPair(count, upDown, group), 1, 2, 1, 2);
        page1->addWidget(group);
    };
    domainGroup(QStringLiteral("X"), GroupBox1, EditXMin, EditXMax, EditNXStep, UpDownNXStep, LabelXmin, LabelXMax,
                LabelNXStep, QStringLiteral("LabelXmin"));
    domainGroup(QStringLiteral("Y"), GroupBox2, EditYMin, EditYMax, EditNYStep, UpDownNYStep, LabelYMin, LabelYMax,
                LabelNYStep, QStringLiteral("LabelYMin"));

    GroupBox3 = new QGroupBox(QStringLiteral("Echelles suivant X, Y et Z"), TabSheetDomainScale);
    GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
    {
        auto *g = new QGridLayout(GroupBox3);
        QLineEdit **edits[3] = {&EditXScale, &EditYScale, &EditZScale};
        // These arrows are tied to no edit, unlike those of the counts: a scale moves by a factor
        // of ten, not by one, so their clicks are connected below to UpDownScaleChangingEx, which
        // writes the text itself.
        TUpDown **upDowns[3] = {&UpDownXScale, &UpDownYScale, &UpDownZScale};
        QLabel **labels[3] = {&LabelXScale, &LabelYScale, &LabelZScale};
        for (int i = 0; i < 3; ++i) {
            // The three letters follow each other in the character set: i = 0, 1, 2 gives X, Y, Z,
            // used for both the object names and the captions.
            const QString a(QChar(u'X' + i));
            *labels[i] = domainLabel(QStringLiteral("Label") + a + QStringLiteral("Scale"), a + QStringLiteral("Scale"),
                                     GroupBox3);
            *edits[i] = domainEdit(QStringLiteral("Edit") + a + QStringLiteral("Scale"), GroupBox3);
            *upDowns[i] = new TUpDown(nullptr, -32000, 32000, GroupBox3);
            (*upDowns[i])->setObjectName(QStringLiteral("UpDown") + a + QStringLiteral("Scale"));
            g->addWidget(*labels[i], 0, i);
            g->addWidget(domainPair(*edits[i], *upDowns[i], GroupBox3), 1, i);
        }
    }
    page1->addWidget(GroupBox3);
    page1->addStretch(1);

    // ---- "Origine, orientation"
    TabSheetOrigineOrientation = new QWidget;
    TabSheetOrigineOrientation->setObjectName(QStringLiteral("TabSheetOrigineOrientation"));
    PageControl1->addTab(TabSheetOrigineOrientation, QStringLiteral("Origine, orientation"));
    auto *page2 = new QVBoxLayout(TabSheetOrigineOrientation);
    GroupBox4 = new QGroupBox(QStringLiteral("Origine absolue"), TabSheetOrigineOrientation);
    GroupBox4->setObjectName(QStringLiteral("GroupBox4"));
    {
        auto *g = new QGridLayout(GroupBox4);
        QLineEdit **edits[3] = {&EditXOrig, &EditYOrig, &EditZOrig};
        // No edit is tied to these arrows either: their step depends on the graduations of the
        // axis, and UpDownOrigChangingEx works it out at each click.
        TUpDown **upDowns[3] = {&UpDownXOrig, &UpDownYOrig, &UpDownZOrig};
        for (int i = 0; i < 3; ++i) {
            const QString a(QChar(u'X' + i));
            QLabel *l = domainLabel(QStringLiteral("Label") + a + QStringLiteral("Orig"), a + QStringLiteral("Orig"),
                                    GroupBox4);
            *edits[i] = domainEdit(QStringLiteral("Edit") + a + QStringLiteral("Orig"), GroupBox4);
            *upDowns[i] = new TUpDown(nullptr, -32000, 32000, GroupBox4);
            (*upDowns[i])->setObjectName(QStringLiteral("UpDown") + a + QStringLiteral("Orig"));
            const QString hint = QStringLiteral("origine absolue (hors échelle, par rapport au repère 3D) suivant ")
                                 + a + QStringLiteral(" de la fonction");
            domainHint(hint, {l, *edits[i]});
            g->addWidget(l, 0, i);
            g->addWidget(domainPair(*edits[i], *upDowns[i], GroupBox4), 1, i);
        }
    }
    page2->addWidget(GroupBox4);
    GroupBox5 = new QGroupBox(QStringLiteral("Orientation"), TabSheetOrigineOrientation);
    GroupBox5->setObjectName(QStringLiteral("GroupBox5"));
    {
        auto *g = new QGridLayout(GroupBox5);
        const TAngleKind kinds[3] = {TAngleKind::Teta, TAngleKind::Phi, TAngleKind::Psi};
        const char *const names[3] = {"teta", "phi", "psi"};
        for (int i = 0; i < 3; ++i) {
            // MakePair must come first: the edit and the arrows picked on the next lines are read
            // from the fields of Angles that it fills.
            Angles->MakePair(kinds[i], GroupBox5);
            QLineEdit *edit = i == 0 ? Angles->EditTeta : i == 1 ? Angles->EditPhi : Angles->EditPsi;
            TUpDown *upDown = i == 0 ? Angles->UpDownTeta : i == 1 ? Angles->UpDownPhi : Angles->UpDownPsi;
            g->addWidget(domainLabel(QStringLiteral("Label") + QLatin1String(names[i]), QLatin1String(names[i]),
                                     GroupBox5),
                         0, i);
            g->addWidget(domainPair(edit, upDown, GroupBox5), 1, i);
        }
    }
    page2->addWidget(GroupBox5);
    ButtonReinit = new QPushButton(QStringLiteral("Réinitialiser"), TabSheetOrigineOrientation);
    ButtonReinit->setObjectName(QStringLiteral("ButtonReinit"));
    // Enter typed in an edit must not press this button, which would wipe the origin and the
    // angles.
    ButtonReinit->setAutoDefault(false);
    connect(ButtonReinit, &QPushButton::clicked, this, &TFComposite3DDomainBox::ButtonReinitClick);
    page2->addWidget(ButtonReinit, 0, Qt::AlignRight);
    page2->addStretch(1);

    // The filter and the connections come last because these loops copy the pointers, which must
    // already be filled. The angle edits are not in the list: UpdateProperties hands them to
    // Angles->EditAngleChange instead of the readers of this form.
    for (QLineEdit *e : {EditXMin, EditXMax, EditYMin, EditYMax, EditNXStep, EditNYStep, EditXScale, EditYScale,
                         EditZScale, EditXOrig, EditYOrig, EditZOrig})
        e->installEventFilter(this);
    // textChanged also fires when code calls setText, not only when the user types. EditChange
    // therefore relies on EditsLive being false during each such write.
    for (QLineEdit *e : {EditXOrig, EditYOrig, EditZOrig})
        connect(e, &QLineEdit::textChanged, this, [this, e] { EditChange(e); });
    for (TUpDown *u : {UpDownXScale, UpDownYScale, UpDownZScale}) {
        connect(u->ButtonUp, &QToolButton::clicked, this, [this, u] { UpDownScaleChangingEx(u, true); });
        connect(u->ButtonDown, &QToolButton::clicked, this, [this, u] { UpDownScaleChangingEx(u, false); });
    }
    for (TUpDown *u : {UpDownXOrig, UpDownYOrig, UpDownZOrig}) {
        connect(u->ButtonUp, &QToolButton::clicked, this, [this, u] { UpDownOrigChangingEx(u, true); });
        connect(u->ButtonDown, &QToolButton::clicked, this, [this, u] { UpDownOrigChangingEx(u, false); });
    }
    // The count arrows write the count into their edit, which is read when it is left.
}

// ---------------------------------------------------------------- which edit

bool TFComposite3DDomainBox::isBoundEdit(const QObject *o) const
{
    // The null test matters: before buildControls has run, a null object could otherwise compare
    // equal to an edit pointer that is still null.
    return o && (o == EditXMin || o == EditXMax || o == EditYMin || o == EditYMax);
}

bool TFComposite3DDomainBox::isOriginEdit(const QObject *o) const
{
    return o && (o == EditXOrig || o == EditYOrig || o == EditZOrig);
}

bool TFComposite3DDomainBox::isScaleEdit(const QObject *o) const
{
    return o && (o == EditXScale || o == EditYScale || o == EditZScale);
}

bool TFComposite3DDomainBox::isCountEdit(const QObject *o) const
{
    return o && (o == EditNXStep || o == EditNYStep);
}

// Knows the edits and arrows of the origin and the scales only. Whatever else is passed, a bound
// or a count included, comes out as axis 2, so callers check the kind of control first.
int TFComposite3DDomainBox::axisOf(const QObject *o) const
{
    if (o == EditXOrig || o == UpDownXOrig || o == EditXScale || o == UpDownXScale)
        return 0;
    if (o == EditYOrig || o == UpDownYOrig || o == EditYScale || o == UpDownYScale)
        return 1;
    return 2;
}

float &TFComposite3DDomainBox::originOf(int axis)
{
    return axis == 0 ? XOrigine : axis == 1 ? YOrigine : ZOrigine;
}

float &TFComposite3DDomainBox::scaleOf(int axis)
{
    return axis == 0 ? XScale : axis == 1 ? YScale : ZScale;
}

// Returns the field itself, so that EditOnExit can write through it. An edit that is none of the
// first three is taken for the Y maximum: call it only when isBoundEdit holds.
TComplexData &TFComposite3DDomainBox::boundOf(QLineEdit *edit)
{
    if (edit == EditXMin)
        return XMin;
    if (edit == EditXMax)
        return XMax;
    if (edit == EditYMin)
        return YMin;
    return YMax;
}

// Puts EditsLive back to what it was rather than to true, so it can be called from readers that
// have already cleared the flag. An unchanged text is left alone, because setText would move the
// cursor to the end and drop the selection and the undo history.
void TFComposite3DDomainBox::setTextQuietly(QLineEdit *edit, const QString &text)
{
    if (edit->text() == text)
        return;
    const bool live = EditsLive;
    EditsLive = false;
    edit->setText(text);
    EditsLive = live;
}

// ---------------------------------------------------------------- showing

void TFComposite3DDomainBox::showEvent(QShowEvent *event)
{
    TModalForm::showEvent(event);
    // The texts are filled at the first show and not in the constructor, since the component
    // copies its values into the fields between the two.
    if (!shownOnce_) {
        shownOnce_ = true;
        AfterCreateBeforeShow();
    }
}

void TFComposite3DDomainBox::hideEvent(QHideEvent *event)
{
    // Once closed, an edit losing its focus moves the surface no more: after Cancel the window
    // puts it back where it was.
    EditsLive = false;
    TModalForm::hideEvent(event);
}

// Turns the fields into texts, captions and hints for the kind of surface. EditsLive stays false
// until the last line: a setText on an origin edit would otherwise be read as typing, and the
// rounded text would replace the value and redraw the window.
void TFComposite3DDomainBox::AfterCreateBeforeShow()
{
    EditsLive = false;
    const bool data = IsDiscret3D;
    // Counts.
    for (int i = 0; i < 2; ++i) {
        TUpDown *upDown = i == 0 ? UpDownNXStep : UpDownNYStep;
        QLineEdit *edit = i == 0 ? EditNXStep : EditNYStep;
        const std::int32_t n = i == 0 ? NXStep : NYStep;
        // A table's point count is not the user's to choose: the edits stay blank and disabled,
        // EditNStepOnExit ignores them, and the component takes back 1 for both counts.
        upDown->setEnabled(!data);
        edit->setEnabled(!data);
        // The edit shows the count itself, also one beyond the arrows' range.
        upDown->SetPosition(n, false);
        edit->setText(data ? QString() : FormatInteger(n));
    }
    if (data) {
        for (QLabel *l : {LabelNXStep, LabelNYStep}) {
            l->setStyleSheet(QStringLiteral("color: gray;"));
            l->setToolTip(QString());
        }
    }
    // Bounds, scales, origin, angles.
    const QString unit = evalState().ComplexNumberString;
    for (QLineEdit *e : {EditXMin, EditXMax, EditYMin, EditYMax}) {
        e->setText(VariantToDisplayText(boundOf(e), unit));
        // setText leaves the cursor at the end, which would show only the tail of a long number;
        // from position 0 its beginning is visible.
        e->setCursorPosition(0);
    }
    showScales();
    EditXOrig->setText(domainG4(XOrigine));
    EditYOrig->setText(domainG4(YOrigine));
    EditZOrig->setText(domainG4(ZOrigine));
    PageControl1->setCurrentIndex(0);
    Angles->ShowAngles();

    // Texts of the surface's kind.
    const bool param = IsParam3D;
    // The parametric kind is tested first, here and for the captions below, so it decides the
    // texts if both flags were set.
    const QString x = param ? QStringLiteral("U") : data ? QStringLiteral("I") : QStringLiteral("X");
    const QString y = param ? QStringLiteral("V") : data ? QStringLiteral("J") : QStringLiteral("Y");
    GroupBox1->setTitle(QStringLiteral("Domaine suivant ") + x);
    GroupBox2->setTitle(QStringLiteral("Domaine suivant ") + y);
    if (param) {
        LabelXmin->setText(QStringLiteral("Umin"));
        LabelXMax->setText(QStringLiteral("Umax"));
        LabelYMin->setText(QStringLiteral("Vmin"));
        LabelYMax->setText(QStringLiteral("Vmax"));
        domainHint(QStringLiteral("minimum de la variable U"), {LabelXmin, EditXMin});
        domainHint(QStringLiteral("maximum de la variable U"), {LabelXMax, EditXMax});
        domainHint(QStringLiteral("minimum de la variable V"), {LabelYMin, EditYMin});
        domainHint(QStringLiteral("maximum de la variable V"), {LabelYMax, EditYMax});
    } else if (data) {
        LabelXmin->setText(QStringLiteral("IDataMin"));
        LabelXMax->setText(QStringLiteral("IDataMax"));
        LabelYMin->setText(QStringLiteral("JDataMin"));
        LabelYMax->setText(QStringLiteral("JDataMax"));
        domainHint(QStringLiteral("minimum de l'indice I") + domainRangeText(LXData), {LabelXmin, EditXMin});
        domainHint(QStringLiteral("maximum de l'indice I") + domainRangeText(LXData), {LabelXMax, EditXMax});
        domainHint(QStringLiteral("minimum de l'indice J") + domainRangeText(LYData), {LabelYMin, EditYMin});
        domainHint(QStringLiteral("maximum de l'indice J") + domainRangeText(LYData), {LabelYMax, EditYMax});
    } else {
        LabelXmin->setText(QStringLiteral("Xmin"));
        LabelXMax->setText(QStringLiteral("Xmax"));
        LabelYMin->setText(QStringLiteral("Ymin"));
        LabelYMax->setText(QStringLiteral("Ymax"));
        domainHint(QStringLiteral("minimum suivant l'axe X"), {LabelXmin, EditXMin});
        domainHint(QStringLiteral("maximum suivant l'axe X"), {LabelXMax, EditXMax});
        domainHint(QStringLiteral("minimum suivant l'axe Y"), {LabelYMin, EditYMin});
        domainHint(QStringLiteral("maximum suivant l'axe Y"), {LabelYMax, EditYMax});
    }
    if (!data) {
        const QString along = param ? QStringLiteral("suivant ") : QStringLiteral("suivant l'axe ");
        const QString tail = QStringLiteral(" en lesquels la fonction est calculée");
        domainHint(QStringLiteral("nombre de points ") + along + (param ? QStringLiteral("U") : QStringLiteral("X"))
                       + tail,
                   {EditNXStep, LabelNXStep});
        domainHint(QStringLiteral("nombre de points ") + along + (param ? QStringLiteral("V") : QStringLiteral("Y"))
                       + tail,
                   {EditNYStep, LabelNYStep});
    } else {
        domainHint(QStringLiteral("nombre de points suivant l'axe X en lesquels la fonction est calculée"),
                   {EditNXStep});
        domainHint(QStringLiteral("nombre de points suivant l'axe Y en lesquels la fonction est calculée"),
                   {EditNYStep});
    }
    const bool explicitSurface = !param && !data;
    domainHint(explicitSurface ? QStringLiteral("echelle suivant l'axe X") : QStringLiteral("echelle de la variable X"),
               {LabelXScale, EditXScale});
    domainHint(explicitSurface ? QStringLiteral("echelle suivant l'axe Y") : QStringLiteral("echelle de la variable Y"),
               {LabelYScale, EditYScale});
    domainHint(QStringLiteral("echelle suivant l'axe Z"), {LabelZScale, EditZScale});
    if (data) {
        // With a last index below 1 the table has at most index 0 along that axis, so there is no
        // range to choose and both bounds are greyed.
        const bool xs = LXData >= 1, ys = LYData >= 1;
        EditXMin->setEnabled(xs);
        EditXMax->setEnabled(xs);
        EditYMin->setEnabled(ys);
        EditYMax->setEnabled(ys);
        for (QLabel *l : {LabelXmin, LabelXMax})
            l->setStyleSheet(xs ? QString() : QStringLiteral("color: gray;"));
        for (QLabel *l : {LabelYMin, LabelYMax})
            l->setStyleSheet(ys ? QString() : QStringLiteral("color: gray;"));
    }
    // The form keeps the size it opens with.
    adjustSize();
    // Comes after the captions and titles have been written, as the size worked out by adjustSize
    // depends on their texts.
    setFixedSize(size());
    UpdateButtonReinitState();
    EditsLive = true;
}

void TFComposite3DDomainBox::showScales()
{
    setTextQuietly(EditXScale, domainG4(XScale));
    setTextQuietly(EditYScale, domainG4(YScale));
    setTextQuietly(EditZScale, domainG4(ZScale));
}

// ---------------------------------------------------------------- reading

void TFComposite3DDomainBox::EditOnExit(QLineEdit *edit)
{
    // Reads an origin or a bound; a text that cannot be read leaves the field as it was, and the
    // edit then shows that older value again. Edits of other kinds are ignored.
    if (!EditsLive || !edit)
        return;
    if (isOriginEdit(edit)) {
        readOrigin(edit, true);
        UpdateFGraphiques3DParent();
        return;
    }
    if (!isBoundEdit(edit))
        return;
    // Stays false until the bound is stored and shown, so that a focus change in the meantime
    // cannot start a second reading.
    EditsLive = false;
    bool ok = false;
    const TComplexData read = StrToNumberVariant(edit->text(), evalState().ComplexNumberString, ok);
    TComplexData &bound = boundOf(edit);
    // Only a parametric surface keeps the imaginary part, its U and V bounds may be complex. For
    // the other kinds it is dropped without refusing the real part.
    TComplexData v = IsParam3D ? TComplexData(RoundToSignificant(read.Real), RoundToSignificant(read.Imaginary))
                               : TComplexData(RoundToSignificant(read.Real), 0.0);
    if (!ok || !std::isfinite(v.Real) || !std::isfinite(v.Imaginary))
        v = bound;
    if (!IsDiscret3D) {
        // The modulus is compared, so both parts of a complex bound count. No order between
        // minimum and maximum is imposed here; only the indices of a table, in the other branch,
        // are kept in order.
        if (ComplexAbs(v) > domainSingleMax)
            v = bound;
        bound = v;
    } else {
        v.Imaginary = 0;
        if (v.Real < 0)
            v.Real = 0;
        const bool alongX = edit == EditXMin || edit == EditXMax;
        // One of these two references is the very field being edited and the other is the opposite
        // bound, against which the new index is checked.
        const TComplexData &low = alongX ? XMin : YMin;
        const TComplexData &high = alongX ? XMax : YMax;
        // A table without rows along the axis has no index past 0.
        const double last = std::max(alongX ? LXData : LYData, 0);
        // The order is checked before the decimals are cut. With a maximum of 3, a minimum typed
        // as 3.7 is refused and the old one returns; with a maximum of 4 it is accepted and
        // becomes 3.
        if (edit == EditXMin || edit == EditYMin) {
            if (v.Real > high.Real)
                v.Real = bound.Real;
        } else {
            if (v.Real < low.Real)
                v.Real = bound.Real;
            // A maximum past the table is brought back to the last index instead of being refused:
            // with a last index of 10, 12 becomes 10, and 10.9 also ends as 10 by the cut below.
            if (std::trunc(v.Real) > last)
                v.Real = last;
        }
        v = TComplexData(std::trunc(v.Real), 0.0);
        bound = v;
    }
    setTextQuietly(edit, VariantToDisplayText(v, evalState().ComplexNumberString));
    EditsLive = true;
}

// Takes the text into the origin when it is a finite number within a single's range, otherwise
// leaves the origin alone. While the user types, rewrite is false and the text is not touched;
// when the edit is left, it is true. The caller redraws the surface.
void TFComposite3DDomainBox::readOrigin(QLineEdit *edit, bool rewrite)
{
    const bool live = EditsLive;
    EditsLive = false;
    float &origin = originOf(axisOf(edit));
    bool ok = false;
    const TComplexData read = StrToNumberVariant(edit->text(), evalState().ComplexNumberString, ok);
    const double v = RoundToSignificant(read.Real);
    const bool taken = ok && std::isfinite(v) && std::fabs(v) <= domainSingleMax;
    if (taken)
        origin = float(v);
    UpdateButtonReinitState();
    // A value just taken is shown from the double that was read, not from the single that is kept,
    // since 0.1 as a single is about 0.1000000015. After a refusal only the stored single is left
    // to show.
    if (rewrite)
        setTextQuietly(edit, taken ? VariantToDisplayText(TComplexData(v, 0.0), evalState().ComplexNumberString)
                                   : domainStoredText(origin));
    EditsLive = live;
}

void TFComposite3DDomainBox::EditChange(QLineEdit *edit)
{
    // An emptied edit moves nothing: the surface stays at the last origin until something is typed
    // again.
    if (!EditsLive || !isOriginEdit(edit) || edit->text().isEmpty())
        return;
    // The surface follows what is typed; the text itself is left as typed (a "0." or a lone
    // "-" on the way to "0.5" or "-2" stays) and takes its display form when the edit is left.
    readOrigin(edit, false);
    UpdateFGraphiques3DParent();
}

void TFComposite3DDomainBox::EditScaleExit(QLineEdit *edit)
{
    if (!EditsLive || !isScaleEdit(edit))
        return;
    EditsLive = false;
    float &scale = scaleOf(axisOf(edit));
    bool ok = false;
    const TComplexData read = StrToNumberVariant(edit->text(), evalState().ComplexNumberString, ok);
    const double v = RoundToSignificant(read.Real);
    // The bounds hold for the single that is kept.
    const double kept = double(float(v));
    // A failed reading, or a NaN, for which these comparisons are all false, leaves the old scale
    // in place, and the edit is rewritten with it.
    if (ok && v > domainScaleLow && v < domainScaleHigh && kept > domainScaleLow && kept < domainScaleHigh)
        scale = float(v);
    setTextQuietly(edit, domainG4(scale));
    EditsLive = true;
}

// Number of points the surface would have. An axis with a count of 0, or whose bounds have the
// same real part as singles, adds no factor: 200 by 300 gives 60000, but 300 if Xmin equals Xmax.
// Two counts of 0 give 0, which EditNStepOnExit refuses.
std::int64_t TFComposite3DDomainBox::ComputeNTotPoint(std::int64_t nx, std::int64_t ny) const
{
    if (nx == 0)
        return ny;
    if (SameValueRel(float(XMin.Real), float(XMax.Real)))
        return ny;
    if (ny == 0)
        return nx;
    if (SameValueRel(float(YMin.Real), float(YMax.Real)))
        return nx;
    // Counts fit in 32 bits, so their product fits in 64 bits; in 32 bits it could overflow and
    // slip under the limit.
    return nx * ny;
}

// Reads one count and weighs it with the other axis's count and the bounds as they stand. A
// refused count leaves n at the old value, which is stored and shown again.
void TFComposite3DDomainBox::EditNStepOnExit(QLineEdit *edit)
{
    if (!EditsLive || IsDiscret3D || !isCountEdit(edit))
        return;
    EditsLive = false;
    const bool alongX = edit == EditNXStep;
    std::int32_t &count = alongX ? NXStep : NYStep;
    const std::int32_t other = alongX ? NYStep : NXStep;
    bool ok = false;
    const TComplexData read = StrToNumberVariant(edit->text(), evalState().ComplexNumberString, ok);
    const double k = RoundHalfEven(RoundToSignificant(read.Real));
    std::int32_t n = count;
    if (ok && std::isfinite(k)) {
        bool tooMany = false;
        // A negative number ends as 1. Zero is kept as 0 and accepted as long as the other count
        // is not 0 too.
        std::int64_t wanted = 1;
        if (k > double(std::numeric_limits<std::int32_t>::max()))
            tooMany = true; // no count of that size can be kept
        else if (k >= 0)
            wanted = std::int64_t(k);
        // A count read again unchanged is not the one to blame: Ok weighs the whole total.
        if (!tooMany && wanted != count) {
            const std::int64_t t = alongX ? ComputeNTotPoint(wanted, other) : ComputeNTotPoint(other, wanted);
            if (t > MaxSurfacePoints)
                tooMany = true;
            else if (t != 0)
                n = std::int32_t(wanted);
        }
        if (tooMany) {
            // Tells ButtonOkClick that the user has already seen the message during this reading.
            // The message box takes the focus from the edit, but EditsLive is false by now, so
            // leaving it does not read the count again.
            tooManyShown_ = true;
            ShowMessageReset(TooManySurfacePointsText());
        }
    }
    count = n;
    setTextQuietly(edit, FormatInteger(n));
    EditsLive = true;
}

void TFComposite3DDomainBox::UpdateProperties()
{
    // The bounds are read before the counts because ComputeNTotPoint looks at them: whether a
    // range is empty decides if the two counts are multiplied.
    for (QLineEdit *e : {EditXMin, EditXMax, EditYMin, EditYMax})
        EditOnExit(e);
    EditNStepOnExit(EditNXStep);
    EditNStepOnExit(EditNYStep);
    EditScaleExit(EditXScale);
    EditScaleExit(EditYScale);
    EditScaleExit(EditZScale);
    for (QLineEdit *e : {EditXOrig, EditYOrig, EditZOrig})
        EditOnExit(e);
    for (QLineEdit *e : {Angles->EditTeta, Angles->EditPhi, Angles->EditPsi})
        Angles->EditAngleChange(e);
}

// ---------------------------------------------------------------- steps

void TFComposite3DDomainBox::UpDownScaleChangingEx(TUpDown *upDown, bool up)
{
    if (!EditsLive)
        return;
    const int axis = axisOf(upDown);
    QLineEdit *edit = axis == 0 ? EditXScale : axis == 1 ? EditYScale : EditZScale;
    // Takes a text typed but not read yet, so that 5 followed by the up arrow gives 50. It must
    // run while EditsLive is still true, otherwise it returns without reading.
    EditScaleExit(edit);
    float &scale = scaleOf(axis);
    const double product = double(scale) * (up ? 10.0 : 0.1);
    // Compared as the single that would be kept: 10^15 × 10 is above 10^16 once a single.
    const double kept = double(float(product));
    // A step that would leave the permitted range is not made: the scale stays where it is and is
    // simply shown again.
    if (product > domainScaleLow && product < domainScaleHigh && kept > domainScaleLow && kept < domainScaleHigh)
        scale = float(product);
    EditsLive = false;
    showScales();
    EditsLive = true;
}

// Step of one click on the origin's arrows, taken from the range of the window's graduations on
// that axis: a range of 250 has 100 as its leading power of ten, so the step is 10. The clamp
// keeps the index inside the three axes.
double TFComposite3DDomainBox::OriginStep(int axis) const
{
    if (!FGraphiquesParent)
        return 0.1;
    const TAxisGraduations3D &g = FGraphiquesParent->Params.GradAxes[std::size_t(std::clamp(axis, 0, 2))];
    const double range = std::fabs(double(g.Max) - double(g.Min));
    return std::pow(10.0, DecimalExponent(range) - 1);
}

void TFComposite3DDomainBox::UpDownOrigChangingEx(TUpDown *upDown, bool up)
{
    if (!EditsLive)
        return;
    EditsLive = false;
    const int axis = axisOf(upDown);
    QLineEdit *edit = axis == 0 ? EditXOrig : axis == 1 ? EditYOrig : EditZOrig;
    const double step = OriginStep(axis);
    // The step is a tenth of the range's leading power of ten: what is far smaller is 0.
    const double range = step * 10.0;
    double v = double(originOf(axis)) + (up ? step : -step);
    // Removes the rounding left when stepping back to 0. With a step of 0.1 the limit is 1e-6: the
    // single 0.1 less the double 0.1 leaves about 1.5e-9, which would otherwise be displayed
    // instead of 0.
    if (std::fabs(v) < range * 1e-6)
        v = 0;
    // Written while the edits are disarmed, so textChanged does nothing; the explicit EditChange
    // below then stores the origin and redraws the surface once.
    edit->setText(domainG4(v));
    edit->update();
    EditsLive = true;
    // Read again: the origin is what the edit shows.
    EditChange(edit);
}

// ---------------------------------------------------------------- state and live update

void TFComposite3DDomainBox::UpdateButtonReinitState()
{
    // The reset button is enabled as soon as one of the six values differs from 0, the state
    // ButtonReinitClick returns to.
    const float values[6] = {XOrigine, YOrigine, ZOrigine, Angles->TetaAngle, Angles->PhiAngle, Angles->PsiAngle};
    bool allZero = true;
    for (float v : values)
        allZero = allZero && SameValueRel(0.0f, v);
    ButtonReinit->setEnabled(!allZero);
}

// Pushes the origin and the angles to the surface in the window. Bounds, counts and scales are not
// sent from here: they leave the form only through the component's copy back.
void TFComposite3DDomainBox::UpdateFGraphiques3DParent()
{
    TFGraphiques3D *w = FGraphiquesParent.data();
    // The index is checked at each call, which also covers the component's default of -1: without
    // a matching function nothing is moved or drawn.
    if (!w || IFComposite < 0 || IFComposite >= w->NbFComposite())
        return;
    CFcomposite &f = *w->Functions.Functions[std::size_t(IFComposite)];
    f.SetXOrigine(XOrigine);
    f.SetYOrigine(YOrigine);
    f.SetZOrigine(ZOrigine);
    f.SetPhiAngle(Angles->PhiAngle);
    f.SetTetaAngle(Angles->TetaAngle);
    f.SetPsiAngle(Angles->PsiAngle);
    // Moving or turning a surface evaluates nothing: it is drawn again from its nodes.
    w->RedrawFromCacheNow();
}

// ---------------------------------------------------------------- buttons

void TFComposite3DDomainBox::ButtonReinitClick()
{
    if (!EditsLive)
        return;
    EditsLive = false;
    // The reset goes to 0, not to the values the dialog opened with. All texts and angles are
    // written while disarmed, so that the window is redrawn once, by the last line, and not for
    // each edit.
    XOrigine = YOrigine = ZOrigine = 0;
    for (QLineEdit *e : {EditXOrig, EditYOrig, EditZOrig})
        e->setText(domainG4(0));
    Angles->SetTetaAngle(0);
    Angles->SetPhiAngle(0);
    Angles->SetPsiAngle(0);
    Angles->ShowAngles();
    EditsLive = true;
    UpdateButtonReinitState();
    UpdateFGraphiques3DParent();
}

void TFComposite3DDomainBox::ButtonOkClick()
{
    // Cleared first, so that only a message shown during the reading below can replace the one for
    // the total.
    tooManyShown_ = false;
    // All the edits are read again, since the one being typed in may not have been left yet.
    UpdateProperties();
    // A count taken while its range was empty may be too many for the range read now: the
    // dialog stays open on it rather than hand the surface more points than allowed.
    if (!IsDiscret3D && ComputeNTotPoint(NXStep, NYStep) > MaxSurfacePoints) {
        if (!tooManyShown_)
            ShowMessageReset(TooManySurfacePointsText());
        // The counts are on the first page, which must be in front before the focus is sent to one
        // of them.
        PageControl1->setCurrentIndex(0);
        EditNXStep->setFocus();
        return;
    }
    SetModalResult(mrOk);
}

void TFComposite3DDomainBox::ButtonCancelClick()
{
    SetModalResult(mrCancel);
}

// ---------------------------------------------------------------- keyboard

bool TFComposite3DDomainBox::keyPress(QLineEdit *edit, QKeyEvent *event)
{
    // Returns true when the key has been dealt with or is refused, false when the edit is to
    // handle it as usual. Pasted text does not pass the character tests below, so the readers
    // still have to check whatever they are given.
    const int key = event->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (isCountEdit(edit)) {
        // Enter in a count edit reads it and then acts as the Ok button; in the other edits it
        // only reads the value and leaves the dialog open.
        if (enter) {
            EditNStepOnExit(edit);
            ButtonOkClick();
            return true;
        }
    } else {
        if (enter) {
            if (isScaleEdit(edit))
                EditScaleExit(edit);
            else
                EditOnExit(edit);
            return true;
        }
        // Up and Down work as the arrows beside the edit. Testing the kind of edit first is also
        // what makes the result of axisOf meaningful.
        if ((key == Qt::Key_Up || key == Qt::Key_Down) && (isScaleEdit(edit) || isOriginEdit(edit))) {
            const int axis = axisOf(edit);
            if (isScaleEdit(edit))
                UpDownScaleChangingEx(axis == 0 ? UpDownXScale : axis == 1 ? UpDownYScale : UpDownZScale,
                                      key == Qt::Key_Up);
            else
                UpDownOrigChangingEx(axis == 0 ? UpDownXOrig : axis == 1 ? UpDownYOrig : UpDownZOrig,
                                     key == Qt::Key_Up);
            return true;
        }
    }
    // Shortcuts (copy, paste, ...) and keys that type nothing are the edit's.
    const QString typed = event->text();
    if (typed.isEmpty() || (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        || key == Qt::Key_Delete || key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Escape)
        return false;
    if (key == Qt::Key_Backspace)
        return false;
    const QChar c = typed.at(0);
    // isDigit also accepts the digits of other scripts, so the code limit leaves only 0 to 9.
    if (c.isDigit() && c.unicode() < 128)
        return false;
    // Counts, and the indices of a table, are whole numbers.
    if (isCountEdit(edit) || (isBoundEdit(edit) && IsDiscret3D))
        return true;
    if (domainIsSeparator(c) || c == QLatin1Char('e') || c == QLatin1Char('E') || c == QLatin1Char('+'))
        return false;
    // True swallows the key: a scale is positive, so no minus sign can be typed there, not even in
    // an exponent, and a small scale is typed as 0.001. Origins and the bounds of a function
    // accept it.
    if (c == QLatin1Char('-'))
        return isScaleEdit(edit);
    const QString unit = evalState().ComplexNumberString;
    // The imaginary unit can be typed only where EditOnExit keeps an imaginary part, in the bounds
    // of a parametric surface. Its text comes from the evaluation settings and may be empty, hence
    // the test before its first character is taken.
    if (isBoundEdit(edit) && IsParam3D && !unit.isEmpty() && c == unit.at(0))
        return false;
    return true;
}

bool TFComposite3DDomainBox::eventFilter(QObject *watched, QEvent *event)
{
    auto *edit = qobject_cast<QLineEdit *>(watched);
    if (edit && event->type() == QEvent::KeyPress)
        return keyPress(edit, static_cast<QKeyEvent *>(event));
    // Leaving an edit reads it, but the event still goes on to the base class, as the edit needs
    // it for its own focus handling.
    if (edit && event->type() == QEvent::FocusOut) {
        if (isScaleEdit(edit))
            EditScaleExit(edit);
        else if (isCountEdit(edit))
            EditNStepOnExit(edit);
        else
            EditOnExit(edit);
    }
    return TModalForm::eventFilter(watched, event);
}

// ---------------------------------------------------------------- the component

TFComposite3DDomainDialog::TFComposite3DDomainDialog(QWidget *owner) : owner_(owner)
{
    // With no function chosen the dialog can still be edited, but its live update has no surface
    // to move.
    IFComposite = -1;
    NXStep = NYStep = 1;
    LXData = LYData = 0;
}

bool TFComposite3DDomainDialog::execute()
{
    TExecuteSteps<TFComposite3DDomainBox> steps;
    // The owner is looked up when the form is made; if there is none, the form has no parent
    // window and so no live update.
    steps.MakeForm = [this] { return std::make_unique<TFComposite3DDomainBox>(owner_.data()); };
    steps.CopyIn = [this](TFComposite3DDomainBox &f) {
        f.IFComposite = IFComposite;
        f.XMin = XMin;
        f.XMax = XMax;
        f.NXStep = NXStep;
        f.YMin = YMin;
        f.YMax = YMax;
        f.NYStep = NYStep;
        f.XScale = XScale;
        f.YScale = YScale;
        f.ZScale = ZScale;
        f.XOrigine = XOrigine;
        f.YOrigine = YOrigine;
        f.ZOrigine = ZOrigine;
        // The angles go through setters because the form holds them in Angles, unlike its other
        // values.
        f.SetPhiAngle(PhiAngle);
        f.SetTetaAngle(TetaAngle);
        f.SetPsiAngle(PsiAngle);
        f.IsParam3D = IsParam3D;
        f.IsDiscret3D = IsDiscret3D;
        f.LXData = LXData;
        f.LYData = LYData;
        f.setWindowTitle(Caption);
        if (!QApplication::windowIcon().isNull())
            f.setWindowIcon(QApplication::windowIcon());
    };
    // Takes the fields as the readers left them, already checked and rounded; the texts of the
    // edits are not parsed again here.
    steps.CopyBack = [this](TFComposite3DDomainBox &f, int) {
        XMin = f.XMin;
        XMax = f.XMax;
        YMin = f.YMin;
        YMax = f.YMax;
        // A data surface is drawn on its table's points, one per index.
        NXStep = IsDiscret3D ? 1 : f.NXStep;
        NYStep = IsDiscret3D ? 1 : f.NYStep;
        XScale = f.XScale;
        YScale = f.YScale;
        ZScale = f.ZScale;
        XOrigine = f.XOrigine;
        YOrigine = f.YOrigine;
        ZOrigine = f.ZOrigine;
        PhiAngle = f.PhiAngle();
        TetaAngle = f.TetaAngle();
        PsiAngle = f.PsiAngle();
    };
    return ExecuteModalForm(steps);
}

// Gives the window a way to make the dialog while it deals only with the IFComposite3DDomainDialog
// interface. The lambda captures nothing, so it does not depend on the lifetime of the window
// reference; the owner is given at each call.
void InstallDomainDialog3D(TFGraphiques3D &window)
{
    window.Domain3DDialogMaker = [](QWidget *owner) -> std::unique_ptr<IFComposite3DDomainDialog> {
        return std::make_unique<TFComposite3DDomainDialog>(owner);
    };
}

} // namespace jorvane
