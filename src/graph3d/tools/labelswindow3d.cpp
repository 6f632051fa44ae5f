/*
 * Builds the tool window for the ticks, value labels and titles of the three axes, and keeps its
 * controls in step with the 3D window's parameters. A user's change goes from a control to a
 * handler, through a TGraph3DState setter, and then to FGraphiquesParentUpdate for the redraw. In
 * the other direction, UpdateAllComponent copies the state into the controls. EditsLive mutes the
 * change handlers during such writes, while UpdateAllowed and ToolWindowShown hold back the
 * redraw. The last functions belong to the 3D window, which makes the tool on first demand and
 * then shows, hides or refreshes it.
 */
#include "graph3d/tools/labelswindow3d.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

#include "common/program/dialogs.h"
#include "common/text/numberformat.h"
#include "common/maths/numberutils.h"
#include "common/text/textutils.h"
#include "controls/colors/colorpalettemenu.h"
#include "controls/colors/colorscontainer.h"
#include "controls/widgets/fontcombos.h"
#include "controls/widgets/storedtext.h"
#include "controls/widgets/updown.h"
#include "graphwidgets/tools/labelsmenus.h"
#include "graph3d/state/graph3dstate.h"
#include "graph3d/tools/angleedits3d.h"
#include "graph3d/tools/labelangles3d.h"
#include "graph3d/window/tfgraphiques3d.h"
#include "graphwidgets/menus/thicknessicons.h"
#include "graphwidgets/tools/labeleditkeys.h"
#include "graphwidgets/tools/tooldock.h"
#include "graphwidgets/tools/toolwindowparts.h"
#include "platform/eventhook.h"
#include "platform/fontlist.h"
#include "platform/qtcolor.h"
#include "values/evalstate.h"
#include "values/numbertext.h"

namespace jorvane {

namespace {

// These letters go into object names as well as captions, so changing one renames controls too.
// The angle pairs take their names from LabelAngleEditName and LabelAngleUpDownName instead.
const char *const labels3DAxisLetters[3] = {"X", "Y", "Z"};

QString labels3DAxis(int axis)
{
    return QString::fromLatin1(labels3DAxisLetters[std::clamp(axis, 0, 2)]);
}

QString labels3DStepText(float step)
{
    // Four significant digits: a step of 0.123456 shows as 0.1235. The text can be coarser than
    // the stored step, so UpdateAllComponent compares an edit with this text and not with the raw
    // float.
    return FormatPattern(double(step), u"%.4g", 0, 0);
}

// The key filter of the whole-number edits (offsets and lengths, sizes), the increments and
// the titles.
QObject *labels3DKeys(TFLabelsGraph3D *form, TLabelEditKind kind, int axis, TUpDown *upDown, QObject *parent)
{
    // The hooks lead back into the form's handlers. The axis is used by the step hook alone; the
    // increment hook finds its axis from the edit it receives, and the title hook has no argument
    // because its handler writes the three titles together.
    TLabelEditKeyHooks hooks;
    hooks.IncrementDone = [form](QLineEdit *edit) { form->Edit_OnExit(edit); };
    hooks.IncrementStep = [form, axis](QLineEdit *, bool up) { form->UpDownXparameter_OnClick(axis, up); };
    hooks.TitleDone = [form] { form->EditLabelAxeXYValueExit(); };
    hooks.SizeReplacesSelection = true;
    // Callers pass the edit as parent, so Qt deletes the filter along with it. The hooks hold the
    // form as a plain pointer, which works because the form's destructor deletes the dock and the
    // edits on it.
    return new TLabelEditKeyFilter(kind, upDown, std::move(hooks), parent);
}

QLineEdit *labels3DEdit(QWidget *parent, const QString &name, QRect at, const QString &hint = {})
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setGeometry(at);
    edit->setToolTip(hint);
    return edit;
}

// The edit may be null: the increment arrows are made that way and act through their button
// clicks, since their step is a fraction of the axis range and not a whole unit.
TUpDown *labels3DUpDown(QWidget *parent, QLineEdit *edit, const QString &name, QRect at, int min, int max, bool wrap)
{
    auto *upDown = new TUpDown(edit, min, max, parent);
    upDown->setObjectName(name);
    upDown->setGeometry(at);
    upDown->Wrap = wrap;
    return upDown;
}

QLabel *labels3DCaption(QWidget *parent, const QString &text, QRect at)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(at);
    return label;
}

// The font lists offer the scalable fonts only (the labels are drawn at any size and angle);
// the font in force stays listed.
void labels3DFillFonts(QComboBox *combo, const QString &current)
{
    FillFontNameCombo(combo, current, {});
    const QSignalBlocker block(combo);
    // Taken after the list is filled, so that the font in force is the entry spared below, even
    // when it is not a TrueType font.
    const QString shown = combo->currentText();
    const TMyFontList &fonts = SystemFontList();
    // Goes from the end to the start because removeItem shifts the later entries down; a forward
    // loop would skip the entry after each removed one.
    for (int k = combo->count() - 1; k >= 0; --k)
        if (combo->itemText(k) != shown && !fonts.IsTrueType(combo->itemText(k)))
            combo->removeItem(k);
}

QImage labels3DThicknessFace()
{
    QImage face(12, 12, QImage::Format_RGB32);
    face.fill(Qt::white);
    // Draws three bars 1, 2 and 3 pixels thick. The step adds the old w to y before w grows, so
    // the bars start at rows 1, 4 and 8 and the last one ends at row 10, inside the 12 rows of the
    // image.
    for (int w = 1, y = 1; w <= 3; y += w + 2, ++w)
        for (int k = 0; k < w; ++k)
            for (int x = 0; x < 12; ++x)
                face.setPixel(x, y + k, qRgb(0, 0, 0));
    return face;
}

} // namespace

TFLabelsGraph3D::TFLabelsGraph3D(TFGraphiques3D &graph) : QObject(&graph)
{
    // 1., 2.
    UpdateAllowed = true;
    // Both flags stay false while the controls are built, so the change handlers return early and
    // no redraw is asked for from a half-built form.
    EditsLive = false;
    ToolWindowShown = false;
    FGraphiquesParent = &graph;
    TGraph3DState &p = graph.Params;

    const TToolWindowShell shell =
        MakeToolWindowShell(graph, QStringLiteral("Graduations et étiquettes"), QStringLiteral("TBToolWindowLabelsGraph"),
                            QStringLiteral("PanelLabelsGraph"), QSize(146, 380));
    TBToolWindowLabelsGraph = shell.Dock;
    dock_ = TBToolWindowLabelsGraph;
    content_ = shell.Panel;
    PageControlLabelsGraph = MakeToolWindowPages(content_, QStringLiteral("PageControlLabelsGraph"));

    // The image callback holds a QPointer and gives an empty list once the 3D window is gone,
    // instead of reading through a dangling reference.
    QPointer<TFGraphiques3D> window(&graph);
    menus_ = std::make_unique<TLabelsMenus>(
        graph, [] { return labels3DThicknessFace(); },
        [window] { return window ? window->TBImageListGraduations : QList<QImage>(); }, content_);
    menus_->OnChanged = [this] { FGraphiquesParentUpdate(); };
    // Must exist before the axis loop below, where MakeLabelAnglePair adds the pairs to it. As a
    // child of this object it is deleted by Qt.
    angles_ = new TAngleEdits(LabelsAngleEditRules(), {}, this);
    angles_->Hooks.LiveUpdate = [this] { FGraphiquesParentUpdate(); };
    // The angle edits use the form's own flag through its address, so a single write to EditsLive
    // mutes them together with the other edits.
    angles_->ShareEditsLive(&EditsLive);

    auto page = [this](const QString &name, const QString &caption) {
        // Made without a parent because addTab hands the sheet over to the tab widget.
        auto *sheet = new QWidget;
        sheet->setObjectName(name);
        PageControlLabelsGraph->addTab(sheet, caption);
        return sheet;
    };
    QWidget *marks = page(QStringLiteral("TabSheetReperes"), QStringLiteral("Graduations"));
    QWidget *titles = page(QStringLiteral("TabSheetLabelsAxes"), QStringLiteral("Etiquettes des axes"));
    QWidget *values = page(QStringLiteral("TabSheetLabelsReperes"), QStringLiteral("Etiquettes des gradua..."));
    const char *const markPanels[3] = {"Panel8", "Panel9", "Panel11"};
    const char *const titlePanels[3] = {"Panel1", "Panel2", "Panel5"};
    const char *const valuePanels[3] = {"Panel3", "Panel4", "Panel10"};
    auto panel = [](QWidget *sheet, const char *name, int axis) {
        auto *w = new QWidget(sheet);
        w->setObjectName(QString::fromLatin1(name));
        // The axis panels are stacked 112 pixels apart, at 0, 112 and 224, and are 110 high, which
        // leaves a gap of two pixels.
        w->setGeometry(0, axis * 112, 140, 110);
        return w;
    };
    auto angle = [this, &p](int axis, TLabelAngle which, QWidget *parent, int x, int y) {
        // MakeLabelAnglePair returns nothing, so the two widgets are found again by their object
        // names to be placed. The parent given here must be the one they were made on.
        MakeLabelAnglePair(*angles_, p, axis, which, parent);
        if (auto *e = parent->findChild<QLineEdit *>(LabelAngleEditName(axis, which)))
            e->setGeometry(x, y, 46, 20);
        if (auto *u = parent->findChild<TUpDown *>(LabelAngleUpDownName(axis, which)))
            u->setGeometry(x + 46, y, 14, 20);
    };

    for (int axis = 0; axis < 3; ++axis) {
        const QString A = labels3DAxis(axis);
        const auto i = std::size_t(axis);
        // ---- "Graduations"
        {
            QWidget *w = panel(marks, markPanels[axis], axis);
            auto *box = new QCheckBox(QStringLiteral("Axe %1 ?").arg(A), w);
            box->setObjectName(QStringLiteral("CheckBoxBLabel%1").arg(A));
            box->setGeometry(4, 4, 70, 17);
            box->setToolTip(QStringLiteral("Tracer les graduations de l'axe %1").arg(A));
            CheckBoxBLabel[i] = box;
            // The menus keep a getter and a setter for the button instead of a colour. Both test
            // FGraphiquesParent when they run, and the getter falls back to 0 without a window.
            // The thickness and graduation buttons follow the same scheme.
            TBSubmenuItemLabelColor[i] = menus_->MakeColorButton(
                w, QStringLiteral("TBSubmenuItemLabel%1Color").arg(A),
                QStringLiteral("Définir la couleur des graduations de l'axe %1").arg(A),
                [this, i] { return FGraphiquesParent ? FGraphiquesParent->Params.GradAxes[i].Color : TColor(0); },
                [this, axis](TColor c) {
                    if (FGraphiquesParent)
                        FGraphiquesParent->Params.SetGradAxeColor(axis, c);
                });
            TBSubmenuItemLabelColor[i]->setGeometry(76, 2, 30, 20);
            TBSubmenuItemLabelThickness[i] = menus_->MakeThicknessButton(
                w, QStringLiteral("TBSubmenuItemLabel%1Thickness").arg(A),
                QStringLiteral("Définir l'épaisseur des graduations de l'axe %1").arg(A),
                [this, i] { return FGraphiquesParent ? int(FGraphiquesParent->Params.GradAxes[i].Thick) : 0; },
                [this, axis](int v) {
                    if (FGraphiquesParent)
                        FGraphiquesParent->Params.SetGradAxeThick(axis, v);
                });
            TBSubmenuItemLabelThickness[i]->setGeometry(106, 2, 30, 20);
            TBSubmenuItemGraduations[i] = menus_->MakeGraduationButton(
                w, QStringLiteral("TBSubmenuItemGraduations%1").arg(A),
                QStringLiteral("Définir le type de graduations des graduations de l'axe %1").arg(A),
                [this, i] { return FGraphiquesParent ? int(FGraphiquesParent->Params.GradAxes[i].GradType) : 0; },
                [this, axis](int v) {
                    if (FGraphiquesParent)
                        FGraphiquesParent->Params.SetGradAxeGradType(axis, uint8_t(v));
                });
            TBSubmenuItemGraduations[i]->setGeometry(106, 24, 30, 20);
            labels3DCaption(w, QStringLiteral("Δ%1").arg(A), QRect(4, 26, 20, 18));
            EditIncrement[i] = labels3DEdit(w, QStringLiteral("Edit%1increment").arg(A), QRect(24, 24, 56, 20),
                                            QStringLiteral("Incrément de l'axe %1").arg(A));
            // No edit is bound to these arrows. Their position is a mere counter that
            // UpDownXparameter_OnClick brings back to 0 at either end. The Z name is spelt with a
            // capital I, unlike those of X and Y.
            UpDownIncrement[i] = labels3DUpDown(
                w, nullptr, axis == 2 ? QStringLiteral("UpDownZIncrement") : QStringLiteral("UpDown%1increment").arg(A),
                QRect(80, 24, 14, 20), -32000, 32000, false);
            // The button clicks are used directly, since the arrows have to move the step by a
            // tenth of the axis range.
            connect(UpDownIncrement[i]->ButtonUp, &QToolButton::clicked, this, [this, axis] { UpDownXparameter_OnClick(axis, true); });
            connect(UpDownIncrement[i]->ButtonDown, &QToolButton::clicked, this, [this, axis] { UpDownXparameter_OnClick(axis, false); });
            EditIncrement[i]->installEventFilter(
                labels3DKeys(this, TLabelEditKind::Increment, axis, nullptr, EditIncrement[i]));
            labels3DCaption(w, QStringLiteral("h"), QRect(4, 48, 20, 18));
            EditLabelWidth[i] = labels3DEdit(w, QStringLiteral("EditLabel%1Width").arg(A), QRect(24, 46, 40, 20),
                                             QStringLiteral("Hauteur des graduations de l'axe %1").arg(A));
            UpDownLabelWidth[i] = labels3DUpDown(w, EditLabelWidth[i], QStringLiteral("UpDownLabel%1Width").arg(A),
                                                 QRect(64, 46, 14, 20), -32000, 32000, true);
            labels3DCaption(w, QStringLiteral("θ"), QRect(4, 70, 20, 18));
            angle(axis, TLabelAngle::GradTeta, w, 24, 68);
            auto *both = new QCheckBox(QStringLiteral("symétriques"), w);
            both->setObjectName(QStringLiteral("CheckBoxGradAxe%1BothSide").arg(A));
            both->setGeometry(4, 90, 120, 17);
            CheckBoxGradAxeBothSide[i] = both;
        }
        // ---- "Etiquettes des axes"
        {
            QWidget *w = panel(titles, titlePanels[axis], axis);
            EditLabelAxeValue[i] = labels3DEdit(w, QStringLiteral("EditLabelAxe%1Value").arg(A), QRect(4, 2, 100, 20),
                                                QStringLiteral("Valeur de l'étiquette de l'axe %1").arg(A));
            KeepStoredText(EditLabelAxeValue[i], Char100MaxChars);
            // Leaving the title through the key filter runs EditLabelAxeXYValueExit; the
            // connection below already writes the title at each change of its text.
            EditLabelAxeValue[i]->installEventFilter(
                labels3DKeys(this, TLabelEditKind::Title, axis, nullptr, EditLabelAxeValue[i]));
            connect(EditLabelAxeValue[i], &QLineEdit::textChanged, this,
                    [this, e = EditLabelAxeValue[i]] { EditValueChange(e); });
            TBSubmenuItemLabelAxeColor[i] = menus_->MakeColorButton(
                w, QStringLiteral("TBSubmenuItemLabelAxe%1Color").arg(A),
                QStringLiteral("Définir la couleur de l'étiquette de l'axe %1").arg(A),
                [this, i] { return FGraphiquesParent ? FGraphiquesParent->Params.TextAxes[i].Color : TColor(0); },
                [this, axis](TColor c) {
                    if (FGraphiquesParent)
                        FGraphiquesParent->Params.SetTextAxeColor(axis, c);
                });
            TBSubmenuItemLabelAxeColor[i]->setGeometry(106, 2, 30, 20);
            EditLabelAxeSize[i] = labels3DEdit(w, QStringLiteral("EditLabelAxe%1Size").arg(A), QRect(4, 24, 26, 20));
            UpDownLabelAxeSize[i] = labels3DUpDown(w, EditLabelAxeSize[i], QStringLiteral("UpDownLabelAxe%1Size").arg(A),
                                                   QRect(30, 24, 14, 20), 1, 1000, false);
            EditLabelAxeDX[i] = labels3DEdit(w, QStringLiteral("EditLabelAxe%1DX").arg(A), QRect(48, 24, 30, 20));
            UpDownLabelAxeDX[i] = labels3DUpDown(w, EditLabelAxeDX[i], QStringLiteral("UpDownLabelAxe%1DX").arg(A),
                                                 QRect(78, 24, 14, 20), -32000, 32000, true);
            EditLabelAxeDY[i] = labels3DEdit(w, QStringLiteral("EditLabelAxe%1DY").arg(A), QRect(94, 24, 30, 20));
            UpDownLabelAxeDY[i] = labels3DUpDown(w, EditLabelAxeDY[i], QStringLiteral("UpDownLabelAxe%1DY").arg(A),
                                                 QRect(124, 24, 14, 20), -32000, 32000, true);
            auto *bar = new QToolBar(w);
            bar->setGeometry(4, 46, 60, 20);
            TBItemGrasLabelAxe[i] = bar->addAction(QStringLiteral("G"));
            TBItemGrasLabelAxe[i]->setObjectName(QStringLiteral("TBItemGrasLabelAxe%1").arg(A));
            TBItemGrasLabelAxe[i]->setToolTip(QStringLiteral("mettre le texte en gras"));
            TBItemItaliqueLabelAxe[i] = bar->addAction(QStringLiteral("I"));
            TBItemItaliqueLabelAxe[i]->setObjectName(QStringLiteral("TBItemItaliqueLabelAxe%1").arg(A));
            TBItemItaliqueLabelAxe[i]->setToolTip(QStringLiteral("mettre le texte en italique"));
            labels3DCaption(w, QStringLiteral("φ"), QRect(66, 48, 10, 18));
            angle(axis, TLabelAngle::TextPhi, w, 76, 46);
            labels3DCaption(w, QStringLiteral("ψ"), QRect(66, 70, 10, 18));
            angle(axis, TLabelAngle::TextPsi, w, 76, 68);
            ComboBoxFontNamesLabel[i] = new QComboBox(w);
            ComboBoxFontNamesLabel[i]->setObjectName(QStringLiteral("ComboBoxFontNames_AXE%1LABEL").arg(A));
            ComboBoxFontNamesLabel[i]->setGeometry(4, 90, 132, 20);
        }
        // ---- "Etiquettes des gradua..."
        {
            QWidget *w = panel(values, valuePanels[axis], axis);
            auto *box = new QCheckBox(QStringLiteral("Axe %1 ?").arg(A), w);
            box->setObjectName(QStringLiteral("CheckBoxBLabel%1Values").arg(A));
            box->setGeometry(4, 4, 70, 17);
            box->setToolTip(QStringLiteral("Tracer les étiquettes des graduations de l'axe %1").arg(A));
            CheckBoxBLabelValues[i] = box;
            TBSubmenuItemLabelValColor[i] = menus_->MakeColorButton(
                w, QStringLiteral("TBSubmenuItemLabelVal%1Color").arg(A),
                QStringLiteral("Définir la couleur des étiquettes des graduations de l'axe %1").arg(A),
                [this, i] { return FGraphiquesParent ? FGraphiquesParent->Params.LabelsAxes[i].Color : TColor(0); },
                [this, axis](TColor c) {
                    if (FGraphiquesParent)
                        FGraphiquesParent->Params.SetLabelsAxeColor(axis, c);
                });
            TBSubmenuItemLabelValColor[i]->setGeometry(106, 2, 30, 20);
            EditLabelValSize[i] = labels3DEdit(w, QStringLiteral("EditLabelVal%1Size").arg(A), QRect(4, 24, 26, 20));
            // These arrows stop at 100, while those of the title size go up to 1000. EditOnChange
            // itself applies just the lower limit of 1 to a typed size.
            UpDownLabelValSize[i] = labels3DUpDown(w, EditLabelValSize[i], QStringLiteral("UpDownLabelVal%1Size").arg(A),
                                                   QRect(30, 24, 14, 20), 1, 100, false);
            EditDXLabel[i] = labels3DEdit(w, QStringLiteral("EditDXLabel%1").arg(A), QRect(48, 24, 30, 20));
            UpDownDXLabel[i] = labels3DUpDown(w, EditDXLabel[i], QStringLiteral("UpDownDXLabel%1").arg(A),
                                              QRect(78, 24, 14, 20), -32000, 32000, true);
            EditDYLabel[i] = labels3DEdit(w, QStringLiteral("EditDYLabel%1").arg(A), QRect(94, 24, 30, 20));
            UpDownDYLabel[i] = labels3DUpDown(w, EditDYLabel[i], QStringLiteral("UpDownDYLabel%1").arg(A),
                                              QRect(124, 24, 14, 20), -32000, 32000, true);
            auto *bar = new QToolBar(w);
            bar->setGeometry(4, 46, 60, 20);
            TBItemGrasLabelVal[i] = bar->addAction(QStringLiteral("G"));
            TBItemGrasLabelVal[i]->setObjectName(QStringLiteral("TBItemGrasLabelVal%1").arg(A));
            TBItemGrasLabelVal[i]->setToolTip(QStringLiteral("Mettre le texte en gras"));
            TBItemItaliqueLabelVal[i] = bar->addAction(QStringLiteral("I"));
            TBItemItaliqueLabelVal[i]->setObjectName(QStringLiteral("TBItemItaliqueLabelVal%1").arg(A));
            TBItemItaliqueLabelVal[i]->setToolTip(QStringLiteral("Mettre le texte en italique"));
            labels3DCaption(w, QStringLiteral("φ"), QRect(66, 48, 10, 18));
            angle(axis, TLabelAngle::LabPhi, w, 76, 46);
            labels3DCaption(w, QStringLiteral("ψ"), QRect(66, 70, 10, 18));
            angle(axis, TLabelAngle::LabPsi, w, 76, 68);
            ComboBoxFontNames[i] = new QComboBox(w);
            ComboBoxFontNames[i]->setObjectName(QStringLiteral("ComboBoxFontNames_AXE%1").arg(A));
            ComboBoxFontNames[i]->setGeometry(4, 90, 132, 20);
        }
    }

    // The whole-number edits.
    auto field = [this](QLineEdit *edit, TUpDown *upDown, std::function<int32_t(const TGraph3DState &)> get,
                        void (TGraph3DState::*set)(int, int32_t), int axis, bool size) {
        // One entry ties an edit and its arrows to a getter and a setter of the state, so that
        // EditOnChange and UpdateAllEdit can treat lengths, sizes and offsets alike. Get gives 0
        // and Set does nothing without a window. Size marks the entries whose value may not go
        // below 1.
        IntField f;
        f.Edit = edit;
        f.UpDown = upDown;
        f.Get = [this, get] { return FGraphiquesParent ? get(FGraphiquesParent->Params) : 0; };
        f.Set = [this, set, axis](int32_t v) {
            if (FGraphiquesParent)
                (FGraphiquesParent->Params.*set)(axis, v);
        };
        f.Size = size;
        fields_.push_back(std::move(f));
    };
    for (int axis = 0; axis < 3; ++axis) {
        const auto i = std::size_t(axis);
        using S = TGraph3DState;
        // Seven entries per axis, 21 in all. A new whole-number edit needs an entry here to be
        // both read and refreshed; without one, fieldOf gives null and its changes are ignored.
        field(EditLabelWidth[i], UpDownLabelWidth[i], [i](const S &s) { return s.GradAxes[i].Length; }, &S::SetGradAxeLength, axis, false);
        field(EditLabelAxeSize[i], UpDownLabelAxeSize[i], [i](const S &s) { return s.TextAxes[i].Size; }, &S::SetTextAxeSize, axis, true);
        field(EditLabelAxeDX[i], UpDownLabelAxeDX[i], [i](const S &s) { return s.TextAxes[i].DX; }, &S::SetTextAxeDX, axis, false);
        field(EditLabelAxeDY[i], UpDownLabelAxeDY[i], [i](const S &s) { return s.TextAxes[i].DY; }, &S::SetTextAxeDY, axis, false);
        field(EditLabelValSize[i], UpDownLabelValSize[i], [i](const S &s) { return s.LabelsAxes[i].Size; }, &S::SetLabelsAxeSize, axis, true);
        field(EditDXLabel[i], UpDownDXLabel[i], [i](const S &s) { return s.LabelsAxes[i].DX; }, &S::SetLabelsAxeDX, axis, false);
        field(EditDYLabel[i], UpDownDYLabel[i], [i](const S &s) { return s.LabelsAxes[i].DY; }, &S::SetLabelsAxeDY, axis, false);
    }
    // Runs once the table is complete. The connections capture the edit and not the entry, and
    // EditOnChange looks the entry up again.
    for (const IntField &f : fields_) {
        QLineEdit *edit = f.Edit;
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { EditOnChange(edit); });
        // The axis serves only the increment step hook, so these edits pass 0.
        edit->installEventFilter(labels3DKeys(this, f.Size ? TLabelEditKind::Size : TLabelEditKind::Signed,
                                                        0, f.UpDown, edit));
    }
    for (int axis = 0; axis < 3; ++axis) {
        const auto i = std::size_t(axis);
        // The clicked signal comes from the user and not from setChecked, so refreshing a box does
        // not run its handler by itself; UpdateAllComponent calls the handler explicitly where it
        // needs it.
        for (QCheckBox *box : {CheckBoxBLabel[i], CheckBoxBLabelValues[i]})
            connect(box, &QCheckBox::clicked, this, [this, box] { CheckBoxBLabelClick(box); });
        connect(CheckBoxGradAxeBothSide[i], &QCheckBox::clicked, this,
                [this, box = CheckBoxGradAxeBothSide[i]] { CheckBoxGradAxeXYZBothSideClick(box); });
        // textActivated is sent for a user's choice alone, so selecting a font from code does not
        // write it back to the state.
        for (QComboBox *combo : {ComboBoxFontNames[i], ComboBoxFontNamesLabel[i]})
            connect(combo, &QComboBox::textActivated, this, [this, combo] { ComboBoxFontNamesChange(combo); });
        for (QAction *a : {TBItemGrasLabelAxe[i], TBItemItaliqueLabelAxe[i], TBItemGrasLabelVal[i], TBItemItaliqueLabelVal[i]}) {
            a->setCheckable(true);
            QFont f = a->font();
            // The prefix of the object name tells bold from italic, here and again in
            // TBItemGrasItaliqueClick. Renaming these actions would change which style bit they
            // set.
            a->objectName().startsWith(QLatin1String("TBItemGras")) ? f.setBold(true) : f.setItalic(true);
            a->setFont(f);
            connect(a, &QAction::triggered, this, [this, a](bool checked) { TBItemGrasItaliqueClick(a, checked); });
        }
    }

    // 4. The menus show the window's nine colours.
    for (std::size_t i = 0; i < 3; ++i)
        for (TColor c : {p.GradAxes[i].Color, p.LabelsAxes[i].Color, p.TextAxes[i].Color})
            ColorsContainer().AddColor(c);
    // Comes after the nine colours have been added to the shared container, so that the rebuilt
    // menu has an entry for each of them before the buttons are marked.
    menus_->MakeTToolBarColors();
    menus_->MarkAllColorButtons();
    menus_->ColorTarget = nullptr;
    // A cloned window registers under another key than an ordinary one. The key is kept in a
    // member because the destructor must unregister the same one.
    menusOwner_ = int(graph.IsClone() ? TColorToolbarOwner::LabelOptions3DClone : TColorToolbarOwner::LabelOptions3D);
    {
        // The callback is held outside this object, so it goes through a QPointer, and it tests
        // menus_ as well because the destructor resets that member while the object still exists.
        QPointer<TFLabelsGraph3D> self(this);
        RegisterColorToolbars(TColorToolbarOwner(menusOwner_), [self] {
            if (self && self->menus_) {
                self->menus_->MakeTToolBarColors();
                self->menus_->MarkAllColorButtons();
            }
        });
    }

    // 5.
    EditsLive = false;
    UpdateAllEdit(nullptr);
    EditsLive = true;
    // The increments are not in fields_, so UpdateAllEdit leaves them out. Their edits have no
    // textChanged connection, which is why they can be written with EditsLive already true.
    RefreshEdit();

    // 6., 7.
    TBToolWindowLabelsGraph->setWidget(content_);
    // Closing goes through the 3D window's own click handler, so that its menu and toolbar items
    // are unchecked too; hiding the dock directly would leave them checked.
    TBToolWindowLabelsGraph->OnClose = [this] {
        if (FGraphiquesParent)
            FGraphiquesParent->TBItemToolsLabelsGraphClick(false);
        else
            HideToolWindow();
    };
    DockToolWindowLeft(graph, TBToolWindowLabelsGraph);
    {
        for (std::size_t i = 0; i < 3; ++i) {
            labels3DFillFonts(ComboBoxFontNames[i], p.LabelsAxes[i].PolName);
            labels3DFillFonts(ComboBoxFontNamesLabel[i], p.TextAxes[i].PolName);
            const QSignalBlocker a(CheckBoxBLabel[i]), b(CheckBoxBLabelValues[i]), c(CheckBoxGradAxeBothSide[i]);
            CheckBoxBLabel[i]->setChecked(p.GradAxes[i].Visible);
            CheckBoxBLabelValues[i]->setChecked(p.LabelsAxes[i].Visible);
            CheckBoxGradAxeBothSide[i]->setChecked(p.GradAxes[i].BothSide);
        }
    }
    // Reads the boxes and not the state, so it has to come after they have been set above.
    EnableAxisControls();
    applyTitleFonts();
    checkStyleItems();
    // The page change writes nothing: its change events are not taken for edits.
    connect(PageControlLabelsGraph, &QTabWidget::currentChanged, this, [this] { EditsLive = true; });
    // 8.
    PageControlLabelsGraph->setCurrentIndex(0);
    // The form starts hidden: controls can already write to the state, but no redraw follows until
    // ShowToolWindow sets this flag.
    ToolWindowShown = false;
}

TFLabelsGraph3D::~TFLabelsGraph3D()
{
    EndLinksToWindow(this);
    // Done before menus_ is reset, so that a change of the shared colours no longer calls into
    // this form.
    UnregisterColorToolbars(TColorToolbarOwner(menusOwner_));
    // Cuts the dock's connections to this object before the dock is torn down, so that none of its
    // signals reaches a form in the middle of its destruction.
    if (dock_)
        dock_->disconnect(this);
    // The menus were made on the dock's panel, so they go first. dock_ reads as null if the dock
    // has already been destroyed, and deleting null does nothing.
    menus_.reset();
    delete dock_.data();
}

// ---- showing

void TFLabelsGraph3D::ShowToolWindow()
{
    if (!TBToolWindowLabelsGraph)
        return;
    // Shown: the controls are read again first, with no redraw.
    UpdateAllComponent(false);
    TBToolWindowLabelsGraph->show();
    // Set after the refresh above, so even the handlers run by that refresh cannot ask for a
    // redraw.
    ToolWindowShown = true;
}

void TFLabelsGraph3D::HideToolWindow()
{
    // Cleared before the dock is hidden, so that anything triggered by the hiding, such as an edit
    // losing the focus, no longer redraws the window.
    ToolWindowShown = false;
    if (TBToolWindowLabelsGraph)
        TBToolWindowLabelsGraph->hide();
}

bool TFLabelsGraph3D::ToolWindowVisible() const
{
    // Tests isHidden and not isVisible, so the answer stays true while the dock is open in a
    // window that is itself not on screen.
    return TBToolWindowLabelsGraph && !TBToolWindowLabelsGraph->isHidden();
}

// ---- reload

TFLabelsGraph3D::IntField *TFLabelsGraph3D::fieldOf(const QLineEdit *edit)
{
    for (IntField &f : fields_)
        if (f.Edit == edit)
            return &f;
    // The callers must test for null: an edit outside the table, such as a title or an increment,
    // has no entry.
    return nullptr;
}

int TFLabelsGraph3D::axisOf(const QObject *control, const std::array<QLineEdit *, 3> &list) const
{
    for (int a = 0; a < 3; ++a)
        if (list[std::size_t(a)] == control)
            return a;
    // An answer of -1 means the control is not in the list, and callers must check it before
    // indexing.
    return -1;
}

void TFLabelsGraph3D::UpdateAllEdit(const QLineEdit *except)
{
    if (!FGraphiquesParent)
        return;
    // The former value is put back at the end instead of true, so a caller that has muted the
    // edits itself finds them still muted on return.
    const bool live = EditsLive;
    EditsLive = false;
    for (IntField &f : fields_) {
        // The arrows of the excepted edit are skipped along with its text, and a null except
        // leaves nothing out.
        if (f.Edit == except)
            continue;
        const int32_t v = f.Get();
        f.Edit->setText(FormatInteger(v));
        f.UpDown->SetPosition(v, false);
    }
    const TGraph3DState &p = FGraphiquesParent->Params;
    for (std::size_t i = 0; i < 3; ++i) {
        QLineEdit *edit = EditLabelAxeValue[i];
        // A title is written only if it differs, because setText would move the cursor to the end
        // and drop the selection.
        if (edit != except && edit->text() != p.TextAxes[i].Value)
            edit->setText(p.TextAxes[i].Value);
    }
    // The cast merely fits the parameter type of ShowAngles; the excepted edit is passed on so
    // that an angle being typed is left alone as well.
    angles_->ShowAngles(const_cast<QLineEdit *>(except));
    EditsLive = live;
}

void TFLabelsGraph3D::UpdateAllComponent(bool allowRedraw)
{
    if (!FGraphiquesParent)
        return;
    const TGraph3DState &p = FGraphiquesParent->Params;
    // Holds for the whole refresh, including the box handlers called near the end, and is set back
    // to true on the last line. A new early return in between would leave redraws blocked.
    UpdateAllowed = allowRedraw;
    // Colours: the menu is rebuilt only when a button shows another colour than the window.
    {
        std::vector<std::pair<TColorMenuButton *, TColor>> colours;
        for (std::size_t i = 0; i < 3; ++i) {
            colours.emplace_back(TBSubmenuItemLabelColor[i], p.GradAxes[i].Color);
            colours.emplace_back(TBSubmenuItemLabelValColor[i], p.LabelsAxes[i].Color);
            colours.emplace_back(TBSubmenuItemLabelAxeColor[i], p.TextAxes[i].Color);
        }
        // The differing buttons are collected first, so that the menu is rebuilt once for all of
        // them, after their colours have been added. The comparison uses RGB values because the
        // state's colour may be in another form than the button's.
        std::vector<std::pair<TColorMenuButton *, TColor>> marked;
        for (const auto &[button, colour] : colours)
            if (menus_->ColorFromTBSubMenuItem(button) != ColorToRGBValue(colour)) {
                ColorsContainer().AddColor(colour);
                marked.emplace_back(button, colour);
            }
        if (!marked.empty()) {
            // ColorTarget is kept across the rebuild and the marking, so that a refresh leaves it
            // as it was. The QPointer turns null if that button is deleted meanwhile.
            const QPointer<QToolButton> target = menus_->ColorTarget;
            menus_->MakeTToolBarColors();
            for (const auto &[button, colour] : marked)
                menus_->TBToolBarColorsBeforePopup(button, colour);
            menus_->ColorTarget = target;
        }
    }
    // The edit being typed in is left alone.
    auto *focused = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    EditsLive = false;
    // The focused edit counts only if it shares the panel's top-level window. When the panel is
    // docked this may be an edit of another tool; it then matches none of the form's edits and
    // nothing is left out.
    UpdateAllEdit(focused && focused->window() == content_->window() ? focused : nullptr);
    // Must be true again before the boxes are handled below, because their handlers return at once
    // while it is false.
    EditsLive = true;
    // While the camera is zoomed the increments are left as they stand here; RefreshEdit writes
    // them whatever the zoom.
    if (!FGraphiquesParent->CameraZoomed)
        for (std::size_t i = 0; i < 3; ++i) {
            bool ok = false;
            const double shown = EditIncrement[i]->text().trimmed().toDouble(&ok);
            const QString inForce = labels3DStepText(p.GradAxes[i].Step);
            // Numbers are compared, not texts, so a typed "2.50" is kept when the step in force
            // shows as 2.5. Text that is no number is replaced, except in the edit that has the
            // focus.
            if ((!ok || shown != inForce.toDouble()) && EditIncrement[i] != focused)
                EditIncrement[i]->setText(inForce);
        }
    for (std::size_t i = 0; i < 3; ++i)
        for (auto [combo, name] : {std::pair{ComboBoxFontNames[i], &p.LabelsAxes[i].PolName},
                                   std::pair{ComboBoxFontNamesLabel[i], &p.TextAxes[i].PolName}}) {
            if (combo->currentText() == *name)
                continue;
            const int at = combo->findText(*name);
            // A font missing from the list leaves the combo on its former entry; the state keeps
            // its own name and is not changed.
            if (at >= 0) {
                const QSignalBlocker block(combo);
                combo->setCurrentIndex(at);
            }
        }
    applyTitleFonts();
    // The boxes that differ are set and their handler run (it redraws only when allowed).
    {
        // Each box is paired with the state's value. Boxes that already agree are skipped, along
        // with the enabling work their handler would do.
        std::vector<std::pair<QCheckBox *, bool>> boxes;
        for (std::size_t i = 0; i < 3; ++i)
            boxes.emplace_back(CheckBoxBLabelValues[i], p.LabelsAxes[i].Visible);
        for (std::size_t i = 0; i < 3; ++i)
            boxes.emplace_back(CheckBoxBLabel[i], p.GradAxes[i].Visible);
        for (std::size_t i = 0; i < 3; ++i)
            boxes.emplace_back(CheckBoxGradAxeBothSide[i], p.GradAxes[i].BothSide);
        for (const auto &[box, on] : boxes)
            if (box->isChecked() != on) {
                {
                    // The box is set first because its handler reads isChecked. It therefore
                    // writes the state's own value back, and its useful effect for the visibility
                    // boxes is to enable or disable the axis controls.
                    const QSignalBlocker block(box);
                    box->setChecked(on);
                }
                if (std::find(CheckBoxGradAxeBothSide.begin(), CheckBoxGradAxeBothSide.end(), box) !=
                    CheckBoxGradAxeBothSide.end())
                    CheckBoxGradAxeXYZBothSideClick(box);
                else
                    CheckBoxBLabelClick(box);
            }
    }
    checkStyleItems();
    UpdateAllowed = true;
}

void TFLabelsGraph3D::RefreshEdit()
{
    if (!FGraphiquesParent)
        return;
    const TGraph3DState &p = FGraphiquesParent->Params;
    // Rewrites the three increments, even one being typed in, so text that has not been taken yet
    // is lost.
    for (std::size_t i = 0; i < 3; ++i)
        EditIncrement[i]->setText(labels3DStepText(p.GradAxes[i].Step));
}

void TFLabelsGraph3D::applyTitleFonts()
{
    if (!FGraphiquesParent)
        return;
    const TGraph3DState &p = FGraphiquesParent->Params;
    for (std::size_t i = 0; i < 3; ++i) {
        QLineEdit *edit = EditLabelAxeValue[i];
        const QString &name = p.TextAxes[i].PolName;
        // An empty name leaves the edit's font alone. The family is compared through
        // ShownFontFamily, the same mapping used to set it, so an edit that already has the right
        // font is not given it again.
        if (name.isEmpty() || edit->font().family() == ShownFontFamily(name))
            continue;
        QFont f = edit->font();
        f.setFamily(ShownFontFamily(name));
        edit->setFont(f);
    }
}

void TFLabelsGraph3D::checkStyleItems()
{
    if (!FGraphiquesParent)
        return;
    const TGraph3DState &p = FGraphiquesParent->Params;
    for (std::size_t i = 0; i < 3; ++i) {
        // Bit 1 of Style is bold and bit 2 is italic, so a style of 3 checks both items.
        // setChecked does not send triggered, hence nothing is written back.
        TBItemGrasLabelAxe[i]->setChecked(p.TextAxes[i].Style & 1);
        TBItemItaliqueLabelAxe[i]->setChecked(p.TextAxes[i].Style & 2);
        TBItemGrasLabelVal[i]->setChecked(p.LabelsAxes[i].Style & 1);
        TBItemItaliqueLabelVal[i]->setChecked(p.LabelsAxes[i].Style & 2);
    }
}

// ---- handlers

void TFLabelsGraph3D::FGraphiquesParentUpdate()
{
    // The state has already been written when this runs; the tests decide only whether it is
    // redrawn now. A change made while the form is hidden or refreshing shows at the next redraw.
    if (UpdateAllowed && ToolWindowShown && FGraphiquesParent)
        FGraphiquesParent->RedrawFromCacheNow();
}

void TFLabelsGraph3D::EnableAxisControls()
{
    for (std::size_t i = 0; i < 3; ++i) {
        // Follows the boxes as they are checked, not the state, so callers must bring the boxes up
        // to date first.
        const bool marks = CheckBoxBLabel[i]->isChecked();
        for (QWidget *w : std::initializer_list<QWidget *>{
                 TBSubmenuItemLabelColor[i], EditLabelWidth[i], EditIncrement[i], TBSubmenuItemLabelThickness[i],
                 TBSubmenuItemGraduations[i], CheckBoxGradAxeBothSide[i], UpDownIncrement[i], UpDownLabelWidth[i]})
            w->setEnabled(marks);
        const bool labels = CheckBoxBLabelValues[i]->isChecked();
        for (QWidget *w : std::initializer_list<QWidget *>{TBSubmenuItemLabelValColor[i], EditLabelValSize[i],
                                                            EditDXLabel[i], EditDYLabel[i], ComboBoxFontNames[i],
                                                            UpDownDXLabel[i], UpDownDYLabel[i], UpDownLabelValSize[i]})
            w->setEnabled(labels);
        TBItemGrasLabelVal[i]->setEnabled(labels);
        TBItemItaliqueLabelVal[i]->setEnabled(labels);
        const int axis = int(i);
        // The angle pairs are not kept in members, so they are looked up by name under the panel.
        // The phi and psi of the titles are not in the list, as titles have no visibility box here
        // and stay enabled.
        QWidget *root = content_;
        for (auto [which, on] : {std::pair{TLabelAngle::GradTeta, marks}, std::pair{TLabelAngle::LabPhi, labels},
                                 std::pair{TLabelAngle::LabPsi, labels}}) {
            if (auto *e = root->findChild<QLineEdit *>(LabelAngleEditName(axis, which)))
                e->setEnabled(on);
            if (auto *u = root->findChild<TUpDown *>(LabelAngleUpDownName(axis, which)))
                u->setEnabled(on);
        }
    }
}

void TFLabelsGraph3D::EditOnChange(QLineEdit *edit)
{
    IntField *f = fieldOf(edit);
    if (!EditsLive || !FGraphiquesParent || !f)
        return;
    const int32_t current = f->Get();
    const QString text = edit->text();
    // An emptied edit writes nothing, so the value in force holds while the user clears the text
    // to type another.
    if (text.isEmpty())
        return;
    int32_t value = 0;
    // A lone sign counts as 0 and leaves the text alone, so that "-12" can be typed from its first
    // character. In a size edit the minimum below turns that 0 into 1.
    if (text != QLatin1String("-") && text != QLatin1String("+")) {
        bool ok = false;
        const qlonglong n = text.toLongLong(&ok);
        // The text is read as 64 bits and then checked against 32, so 3000000000 is refused
        // instead of wrapping to a negative number.
        if (ok && n >= INT32_MIN && n <= INT32_MAX) {
            value = int32_t(n);
        } else {
            // Not a whole number (a pasted text, an overflow): the value in force comes back.
            value = current;
            // Blocked so that putting the text back does not call this handler a second time.
            const QSignalBlocker block(edit);
            edit->setText(FormatInteger(current));
        }
    }
    if (f->Size)
        value = std::max<int32_t>(value, 1);
    f->Set(value);
    edit->update();
    FGraphiquesParentUpdate();
}

void TFLabelsGraph3D::Edit_OnExit(QLineEdit *edit)
{
    const int axis = axisOf(edit, EditIncrement);
    if (!FGraphiquesParent || axis < 0)
        return;
    TGraph3DState &p = FGraphiquesParent->Params;
    const auto i = std::size_t(axis);
    bool ok = false;
    // The reader can return a complex number; only the real part is used for the step.
    const TComplexData typed = StrToNumberVariant(edit->text().trimmed(), evalState().ComplexNumberString, ok);
    // A value beyond the range of the stored single (a pasted "1e300") is no number here.
    if (ok && std::isfinite(typed.Real) && std::abs(typed.Real) <= double(std::numeric_limits<float>::max())) {
        double v = RoundToSignificant(typed.Real);
        // A negative entry stands for no change and takes the step in force, which still has to
        // pass the lower limit below.
        if (v < 0)
            v = p.GradAxes[i].Step;
        // The step may not go below a hundredth of the axis range. From -5 to 5 the limit is 0.1,
        // so a typed 0.05 or 0 becomes 0.1 while 2 is taken as it is.
        const double limit = (double(p.GradAxes[i].Max) - double(p.GradAxes[i].Min)) / 100;
        p.SetGradAxeStep(axis, float(v > limit ? v : RoundToSignificant(limit)));
    }
    // Written in every case, so a refused entry gives way to the step in force and an accepted one
    // takes its display form.
    edit->setText(labels3DStepText(p.GradAxes[i].Step));
    edit->setCursorPosition(int(edit->text().size()));
    edit->update();
    FGraphiquesParentUpdate();
}

void TFLabelsGraph3D::UpDownXparameter_OnClick(int axis, bool up)
{
    if (!FGraphiquesParent || axis < 0 || axis > 2)
        return;
    TGraph3DState &p = FGraphiquesParent->Params;
    const auto i = std::size_t(axis);
    const double range = double(p.GradAxes[i].Max) - double(p.GradAxes[i].Min);
    // One click moves the step by a tenth of the axis range. With a range of 10, a step of 2
    // becomes 3 or 1. Another click down from 1 would give 0, which is not above the limit of 0.1,
    // so the step stays at 1.
    const double next = RoundToSignificant(double(p.GradAxes[i].Step) + (up ? 1 : -1) * range * 0.1);
    if (next > range / 100 && next <= double(std::numeric_limits<float>::max()))
        p.SetGradAxeStep(axis, float(next));
    RefreshEdit();
    TUpDown *u = UpDownIncrement[i];
    // The position carries no value of its own. Putting it back to 0 on reaching either end leaves
    // the arrows room to move both ways.
    if (u->Position() <= u->Min || u->Position() >= u->Max)
        u->SetPosition(0, false);
    FGraphiquesParentUpdate();
}

void TFLabelsGraph3D::EditValueChange(QLineEdit *edit)
{
    const int axis = axisOf(edit, EditLabelAxeValue);
    if (!EditsLive || !FGraphiquesParent || axis < 0)
        return;
    // The title is stored at each change of its text, with no validation, so an empty title is
    // stored as well.
    FGraphiquesParent->Params.SetTextAxeValue(axis, edit->text());
    FGraphiquesParentUpdate();
}

void TFLabelsGraph3D::EditLabelAxeXYValueExit()
{
    if (!FGraphiquesParent)
        return;
    // The hook does not say which title was left, so the three are written; those that did not
    // change get the text they already show. Unlike EditValueChange, this does not look at
    // EditsLive.
    for (int axis = 0; axis < 3; ++axis)
        FGraphiquesParent->Params.SetTextAxeValue(axis, EditLabelAxeValue[std::size_t(axis)]->text());
    FGraphiquesParentUpdate();
}

void TFLabelsGraph3D::ComboBoxFontNamesChange(QComboBox *combo)
{
    if (FGraphiquesParent) {
        TGraph3DState &p = FGraphiquesParent->Params;
        for (int axis = 0; axis < 3; ++axis) {
            const auto i = std::size_t(axis);
            if (combo == ComboBoxFontNames[i])
                p.SetLabelsAxePolName(axis, combo->currentText());
            else if (combo == ComboBoxFontNamesLabel[i])
                p.SetTextAxePolName(axis, combo->currentText());
        }
        // Comes after the setters because it reads the font names from the state, so the title
        // edit takes on the font just chosen.
        applyTitleFonts();
    }
    FGraphiquesParentUpdate();
}

void TFLabelsGraph3D::TBItemGrasItaliqueClick(QAction *item, bool checked)
{
    if (FGraphiquesParent) {
        TGraph3DState &p = FGraphiquesParent->Params;
        const uint8_t bit = item->objectName().startsWith(QLatin1String("TBItemGras")) ? 1 : 2;
        // Changes one bit and keeps the others: checking italic on a style of 1 gives 3, and
        // unchecking bold on 3 gives 2.
        auto styled = [&](uint8_t style) { return checked ? uint8_t(style | bit) : uint8_t(style & ~bit); };
        for (int axis = 0; axis < 3; ++axis) {
            const auto i = std::size_t(axis);
            if (item == TBItemGrasLabelAxe[i] || item == TBItemItaliqueLabelAxe[i])
                p.SetTextAxeStyle(axis, styled(p.TextAxes[i].Style));
            else if (item == TBItemGrasLabelVal[i] || item == TBItemItaliqueLabelVal[i])
                p.SetLabelsAxeStyle(axis, styled(p.LabelsAxes[i].Style));
        }
    }
    FGraphiquesParentUpdate();
}

void TFLabelsGraph3D::CheckBoxBLabelClick(QCheckBox *box)
{
    // Keeps the handler quiet while the form writes its controls. UpdateAllComponent raises the
    // flag again before it calls this.
    if (!EditsLive)
        return;
    if (FGraphiquesParent) {
        TGraph3DState &p = FGraphiquesParent->Params;
        for (int axis = 0; axis < 3; ++axis) {
            const auto i = std::size_t(axis);
            if (box == CheckBoxBLabel[i])
                p.SetGradAxeVisible(axis, box->isChecked());
            else if (box == CheckBoxBLabelValues[i])
                p.SetLabelsAxeVisible(axis, box->isChecked());
        }
    }
    // Runs after the state is written and before the redraw, and also without a window, since it
    // needs only the boxes.
    EnableAxisControls();
    FGraphiquesParentUpdate();
}

void TFLabelsGraph3D::CheckBoxGradAxeXYZBothSideClick(QCheckBox *box)
{
    if (!EditsLive)
        return;
    // No controls depend on this box, so there is no enabling to update here, unlike in
    // CheckBoxBLabelClick.
    if (FGraphiquesParent)
        for (int axis = 0; axis < 3; ++axis)
            if (box == CheckBoxGradAxeBothSide[std::size_t(axis)])
                FGraphiquesParent->Params.SetGradAxeBothSide(axis, box->isChecked());
    FGraphiquesParentUpdate();
}

// ---------------------------------------------------------------- the window's side

TFLabelsGraph3D *TFGraphiques3D::LabelsToolWindow3D(bool create)
{
    // With create false this only reports the existing tool, or null if there is none yet. A
    // failed allocation also ends in null after the message, so callers must test the result.
    if (!LabelsGraph3D && create) {
        try {
            LabelsGraph3D = new TFLabelsGraph3D(*this);
        } catch (const std::bad_alloc &) {
            LabelsGraph3D = nullptr;
            ShowMessageReset(QStringLiteral("Mémoire disponible insuffisante !"));
        }
    }
    return LabelsGraph3D;
}

void TFGraphiques3D::TBItemToolsLabelsGraphClick(bool show)
{
    // Passing show as the create flag means that hiding never builds a tool just to hide it.
    TFLabelsGraph3D *tool = LabelsToolWindow3D(show);
    for (QAction *item : {TBItemLabelsGraph, TBItemToolsLabelsGraph_2})
        if (item && item->isChecked() != show) {
            // Blocked so that checking the item does not set off its own handlers while it is
            // being brought in line.
            const QSignalBlocker block(item);
            item->setChecked(show);
        }
    if (!tool)
        return;
    if (show)
        tool->ShowToolWindow();
    else
        tool->HideToolWindow();
}

void TFGraphiques3D::RefreshLabelsIncrements()
{
    // Does not create the tool: one made later reads the steps from the state in its constructor.
    if (LabelsGraph3D)
        LabelsGraph3D->RefreshEdit();
}

void TFGraphiques3D::RefreshLabelsToolWindow()
{
    // Refreshes the controls without asking for a redraw, so it can follow a change the 3D window
    // has made itself without drawing it twice.
    if (LabelsGraph3D)
        LabelsGraph3D->UpdateAllComponent(false);
}

} // namespace jorvane
