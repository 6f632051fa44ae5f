/*
 * Builds and runs the tool window that sets the graduations, the axis titles and the graduation
 * labels of one 2D graph window, on three pages laid out by the same code for X and Y. The values
 * live in the window's TGraphState2D: a handler reads its control, calls a setter and asks for a
 * redraw through FGraphiquesParentUpdate, while a reload copies the state back into the controls.
 * The table fields_ ties the whole-number edits to their state members, so one handler and one
 * reload loop serve them. RedrawEnabled holds back redraws, and HandlersArmed silences the title
 * edits and the check boxes while they are being filled. LabelsToolWindow makes the tool window on
 * demand and leaves it in the graph's slot.
 */
#include "graph2d/tools/labelsgraph2d.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolBar>

#include <algorithm>
#include <cmath>

#include "common/program/dialogs.h"
#include "common/text/numberformat.h"
#include "common/maths/numberutils.h"
#include "common/text/textutils.h"
#include "controls/colors/colorpalettemenu.h"
#include "controls/colors/colorscontainer.h"
#include "controls/widgets/fontcombos.h"
#include "controls/colors/mycolordialog.h"
#include "controls/popups/toolbaritem.h"
#include "controls/widgets/storedtext.h"
#include "controls/widgets/updown.h"
#include "graphwidgets/menus/thicknessicons.h"
#include "graphwidgets/tools/labeleditkeys.h"
#include "graphwidgets/tools/toolwindowparts.h"
#include "graph2d/tools/optiontools2d.h"
#include "graph2d/window/tfgraphiques.h"
#include "graph2d/window/zoom2d.h"
#include "platform/fontlist.h"
#include "platform/qtcolor.h"
#include "values/numbertext.h"

namespace jorvane {

// ---------------------------------------------------------------- shared menus

std::unique_ptr<TLabelsMenus> LabelsMenusOf(TFGraphiques &graph, QWidget *owner, bool withFills)
{
    // The lambdas keep a pointer to graph and fetch the pictures at the time of the call, so graph
    // must outlive the menus, and pictures filled in later are still found. An empty thickness
    // list gives a null QImage instead of a call to first() on an empty list.
    TFGraphiques *g = &graph;
    return std::make_unique<TLabelsMenus>(
        graph,
        [g] { return g->TBImageListEpaisseursFirst.isEmpty() ? QImage() : g->TBImageListEpaisseursFirst.first(); },
        [g] { return g->TBImageListGraduations; }, owner, withFills);
}

// ---------------------------------------------------------------- the tool window

namespace {

// The small pictures beside the edits, on white.
enum class TPicture { MarksHeight, MarksWidth, ArrowUp, ArrowDown, ArrowLeft, ArrowRight, FontSize };

QPixmap labelsPicture(TPicture kind)
{
    // The arrows are drawn in an 11-pixel square with column and row 5 as its middle, so tips at 0
    // and 10 touch the edges. The font picture is larger because a letter and a height arrow stand
    // side by side in it.
    const int size = kind == TPicture::FontSize ? 13 : 11;
    QImage img(size, size, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    const QColor black(0, 0, 0);
    p.setPen(black);
    // Sets every second pixel from a towards b, stepping along the longer extent n. From (5,10) to
    // (5,3), n is 7 and k takes 0, 2, 4 and 6, which gives the rows 10, 8, 6 and 4. The divisor is
    // at least 1, so two equal points draw one dot instead of dividing by zero.
    auto dotted = [&](QPoint a, QPoint b) {
        const int n = std::max(std::abs(b.x() - a.x()), std::abs(b.y() - a.y()));
        for (int k = 0; k <= n; k += 2)
            p.drawPoint(a.x() + (b.x() - a.x()) * k / std::max(n, 1), a.y() + (b.y() - a.y()) * k / std::max(n, 1));
    };
    auto head = [&](QPoint tip, int dx, int dy) {
        // A small arrowhead pointing along (dx, dy).
        for (int k = 0; k < 4; ++k) {
            // Row k lies k pixels behind the tip and reaches k pixels to both sides, across the
            // direction. For the tip (5,0) pointing up, k = 3 gives c = (5,3) and a line from
            // column 8 to column 2, so the head widens from 1 to 7 pixels. dx and dy must be a
            // unit step along one axis.
            const QPoint c(tip.x() - dx * k, tip.y() - dy * k);
            p.drawLine(c.x() - dy * k, c.y() - dx * k, c.x() + dy * k, c.y() + dx * k);
        }
    };
    switch (kind) {
    case TPicture::MarksHeight:
        p.drawLine(5, 1, 5, 9);
        head({5, 0}, 0, -1);
        head({5, 10}, 0, 1);
        break;
    case TPicture::MarksWidth:
        p.drawLine(1, 5, 9, 5);
        head({0, 5}, -1, 0);
        head({10, 5}, 1, 0);
        break;
    case TPicture::ArrowUp:
        dotted({5, 10}, {5, 3});
        head({5, 0}, 0, -1);
        break;
    case TPicture::ArrowDown:
        dotted({5, 0}, {5, 7});
        head({5, 10}, 0, 1);
        break;
    case TPicture::ArrowLeft:
        dotted({10, 5}, {3, 5});
        head({0, 5}, -1, 0);
        break;
    case TPicture::ArrowRight:
        dotted({0, 5}, {7, 5});
        head({10, 5}, 1, 0);
        break;
    case TPicture::FontSize: {
        QFont f(QStringLiteral("Sans Serif"));
        f.setPixelSize(10);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRect(0, 1, 9, 12), Qt::AlignCenter, QStringLiteral("A"));
        p.drawLine(11, 1, 11, 11);
        head({11, 0}, 0, -1);
        head({11, 12}, 0, 1);
        break;
    }
    }
    // The painter has to let go of the image before it is converted; it would otherwise still be
    // active on img while the pixmap is made from it.
    p.end();
    return QPixmap::fromImage(img);
}

QLabel *pictureLabel(QWidget *parent, TPicture kind, QRect at, const QString &hint)
{
    auto *label = new QLabel(parent);
    label->setPixmap(labelsPicture(kind));
    label->setGeometry(at);
    label->setToolTip(hint);
    return label;
}

QLineEdit *makeEdit(QWidget *parent, const QString &name, QRect at)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setGeometry(at);
    edit->setFrame(true);
    edit->setTextMargins(0, 0, 0, 0);
    QFont f = edit->font();
    // The font size is given in pixels, like the geometry, so the text keeps its proportion to the
    // 17-pixel-high edits whatever the screen's resolution.
    f.setPixelSize(11);
    edit->setFont(f);
    return edit;
}

// Attaches a pair of arrows to edit, with the range min to max. edit may be null, as for the
// increments: the caller then connects the two buttons itself, because their step is not a whole
// number.
TUpDown *makeUpDown(QWidget *parent, QLineEdit *edit, const QString &name, QRect at, int min, int max, bool wrap)
{
    auto *upDown = new TUpDown(edit, min, max, parent);
    upDown->setObjectName(name);
    upDown->setGeometry(at);
    upDown->Wrap = wrap;
    // The buttons get the width of the given rectangle explicitly, since setting the geometry of
    // the pair does not by itself fix the width of its children.
    for (QToolButton *b : {upDown->ButtonUp, upDown->ButtonDown})
        b->setFixedWidth(at.width());
    return upDown;
}

void place(QWidget *w, QRect at)
{
    w->setGeometry(at);
}

// The key filter of the edits: the offsets and lengths, the sizes and the increments.
QObject *labelsKeys(TFLabelsGraph *form, TLabelEditKind kind, TUpDown *upDown, QObject *parent)
{
    // The hooks lead from the key filter back to the form's commit methods. They hold form as a
    // plain pointer, and the filter is a child of parent, which the callers here set to the edit
    // itself, so the filter disappears with its edit.
    TLabelEditKeyHooks hooks;
    hooks.IncrementDone = [form](QLineEdit *edit) { form->Edit_OnExit(edit); };
    hooks.IncrementStep = [form](QLineEdit *edit, bool up) {
        form->UpDownXparameter_OnClick(edit == form->EditYincrement, up);
    };
    // The title hook is not told which edit was left, so the method it calls commits both titles.
    hooks.TitleDone = [form] { form->EditLabelAxeXYValueExit(); };
    return new TLabelEditKeyFilter(kind, upDown, std::move(hooks), parent);
}

} // namespace

// One row of the table behind the whole-number edits: Value is the state member to read and Set
// the setter to write it with, both applied to the current graph state. Size marks a font size,
// which is never written below 1. The rows are filled by position, so the order of these members
// matters.
struct TFLabelsGraph::IntField {
    QLineEdit *Edit;
    TUpDown *UpDown;
    int32_t TGraphState2D::*Value;
    void (TGraphState2D::*Set)(int32_t);
    bool Size;
};

// The order of the steps matters: the controls are created first, then fields_ is built from their
// pointers, then the signals are connected and the first values filled in. Building fields_
// earlier would store null edits.
TFLabelsGraph::TFLabelsGraph(TFGraphiques &graph) : QObject(nullptr), graph_(&graph)
{
    // 1.
    RedrawEnabled = true;
    // Only the title edits and the check boxes test this flag. EditOnChange does not, which is why
    // the whole-number edits are filled under a QSignalBlocker in UpdateAllEdit.
    HandlersArmed = false;
    // A reference to the window's live state, not a copy, so the fills at the end of the
    // constructor read the current values.
    const TGraphState2D &g = graph.Core.Graph;

    const TToolWindowShell shell =
        MakeToolWindowShell(graph, QStringLiteral("Graduations et étiquettes"), QStringLiteral("TBToolWindowLabelsGraph"),
                            QStringLiteral("PanelLabelsGraph"), QSize(137, 254));
    TBToolWindowLabelsGraph = shell.Dock;
    dock_ = TBToolWindowLabelsGraph;
    content_ = shell.Panel;
    PageControlLabelsGraph = MakeToolWindowPages(content_, QStringLiteral("PageControlLabelsGraph"));

    menus_ = LabelsMenusOf(graph, content_, false);
    // The setters handed to the menu buttons below only write the state; the redraw is reached
    // through this hook and so obeys RedrawEnabled like the other handlers.
    menus_->OnChanged = [this] { FGraphiquesParentUpdate(); };

    // The order of the calls is the order of the tabs, so index 0, selected at the end of the
    // constructor, is the "Graduations" page.
    auto page = [this](const QString &name, const QString &caption) {
        auto *sheet = new QWidget;
        sheet->setObjectName(name);
        PageControlLabelsGraph->addTab(sheet, caption);
        return sheet;
    };
    TabSheetReperes = page(QStringLiteral("TabSheetReperes"), QStringLiteral("Graduations"));
    TabSheetLabelsAxes = page(QStringLiteral("TabSheetLabelsAxes"), QStringLiteral("Etiquettes des axes"));
    TabSheetLabelsReperes = page(QStringLiteral("TabSheetLabelsReperes"), QStringLiteral("Etiquettes des gradua..."));
    // Two strips of the same size, X on top and Y below: 94 pixels each with the second at 96,
    // which leaves a gap of 2 pixels. The controls are placed relative to their strip, so one set
    // of coordinates serves both axes.
    auto panels = [](QWidget *sheet, const char *x, const char *y) {
        auto *px = new QWidget(sheet);
        px->setObjectName(QString::fromLatin1(x));
        px->setGeometry(0, 0, 129, 94);
        auto *py = new QWidget(sheet);
        py->setObjectName(QString::fromLatin1(y));
        py->setGeometry(0, 96, 129, 94);
        return std::pair{px, py};
    };

    // ---- "Graduations"
    {
        const auto [px, py] = panels(TabSheetReperes, "PanelReperesX", "PanelReperesY");
        // One pass for each axis. The flag y selects the texts, the state members and the field
        // that receives each control, so a control added here needs its counterpart for both axes.
        for (int axis = 0; axis < 2; ++axis) {
            QWidget *panel = axis == 0 ? px : py;
            const bool y = axis == 1;
            const QString A = y ? QStringLiteral("Y") : QStringLiteral("X");
            const QString of = y ? QStringLiteral("ordonnées") : QStringLiteral("abscisses");
            auto *box = new QCheckBox(QStringLiteral("Axe %1 ?").arg(A), panel);
            box->setObjectName(QStringLiteral("CheckBoxBLabel%1").arg(A));
            box->setGeometry(4, 6, 61 + 10, 13 + 4);
            box->setToolTip(QStringLiteral("Tracer les graduations de l'axe des %1").arg(of));
            (y ? CheckBoxBLabelY : CheckBoxBLabelX) = box;

            // The lambdas capture y by value because they are called long after this pass of the
            // loop has ended. Both test graph_ at the time of the call: without a graph the getter
            // gives colour 0 and the setter does nothing.
            TColorMenuButton *colour = menus_->MakeColorButton(
                panel, QStringLiteral("TBSubmenuItemLabel%1Color").arg(A),
                QStringLiteral("Définir la couleur des graduations de l'axe des %1").arg(of),
                [this, y] { return graph_ ? (y ? graph_->Core.Graph.LabelYColor : graph_->Core.Graph.LabelXColor) : TColor(0); },
                [this, y](TColor c) {
                    if (graph_)
                        y ? graph_->Core.Graph.SetLabelYColor(c) : graph_->Core.Graph.SetLabelXColor(c);
                });
            place(colour, QRect(4, 26, 27, 19));
            (y ? TBSubmenuItemLabelYColor : TBSubmenuItemLabelXColor) = colour;
            QToolButton *thickness = menus_->MakeThicknessButton(
                panel, QStringLiteral("TBSubmenuItemLabel%1Thickness").arg(A),
                QStringLiteral("Définir l'épaisseur des graduations de l'axe des %1").arg(of),
                [this, y] { return graph_ ? int(y ? graph_->Core.Graph.LabelYThickness : graph_->Core.Graph.LabelXThickness) : 0; },
                [this, y](int v) {
                    if (graph_)
                        y ? graph_->Core.Graph.SetLabelYThickness(v) : graph_->Core.Graph.SetLabelXThickness(v);
                });
            place(thickness, QRect(4, 45, 27, 18));
            (y ? TBSubmenuItemLabelYThickness : TBSubmenuItemLabelXThickness) = thickness;
            // The button works with int while the setters take a byte, hence the casts: a kind
            // outside 0 to 255 would be cut to its low eight bits.
            QToolButton *graduation = menus_->MakeGraduationButton(
                panel, QStringLiteral("TBSubmenuItemGraduations%1").arg(A),
                QStringLiteral("Définir le type de graduations des graduations de l'axe des %1").arg(of),
                [this, y] { return graph_ ? int(y ? graph_->Core.Graph.GraduationsYType : graph_->Core.Graph.GraduationsXType) : 0; },
                [this, y](int v) {
                    if (graph_)
                        y ? graph_->Core.Graph.SetGraduationsYType(uint8_t(v))
                          : graph_->Core.Graph.SetGraduationsXType(uint8_t(v));
                });
            place(graduation, QRect(4, 63, 27, 18));
            (y ? TBSubmenuItemGraduationsY : TBSubmenuItemGraduationsX) = graduation;

            auto *delta = new QLabel(QStringLiteral("Δ%1").arg(A), panel);
            delta->setObjectName(QStringLiteral("LabelDelta%1").arg(A));
            delta->setGeometry(38, 28, 21, 13);
            delta->setToolTip(QStringLiteral("Définit l'incrément de l'axe des %1").arg(of));
            (y ? LabelDeltaY : LabelDeltaX) = delta;
            QLineEdit *increment = makeEdit(panel, QStringLiteral("Edit%1increment").arg(A), QRect(60, 26, 45, 17));
            increment->setToolTip(QStringLiteral("Incrément de l'axe des %1").arg(of));
            (y ? EditYincrement : EditXincrement) = increment;
            // No edit is attached to these arrows. A click goes to UpDownXparameter_OnClick, which
            // moves the increment by a tenth of the axis range instead of by one unit.
            TUpDown *spin = makeUpDown(panel, nullptr, QStringLiteral("UpDown%1increment").arg(A), QRect(105, 26, 15, 17),
                                       -32000, 32000, true);
            (y ? UpDownYincrement : UpDownXincrement) = spin;
            connect(spin->ButtonUp, &QToolButton::clicked, this, [this, y] { UpDownXparameter_OnClick(y, true); });
            connect(spin->ButtonDown, &QToolButton::clicked, this, [this, y] { UpDownXparameter_OnClick(y, false); });
            // The increment has no textChanged connection: it reaches the graph only through
            // Edit_OnExit, called by this filter's hooks or by the arrows. A half-typed number
            // such as "0." therefore never changes the graph.
            increment->installEventFilter(labelsKeys(this, TLabelEditKind::Increment, nullptr, increment));

            pictureLabel(panel, y ? TPicture::MarksWidth : TPicture::MarksHeight, QRect(44, 55, 11, 11),
                         y ? QStringLiteral("Longueur des graduations de l'axe des ordonnées (pixels)")
                           : QStringLiteral("Hauteur des graduations de l'axe des abscisses (pixels)"));
            // The length of a mark is measured across its axis, so it is a height for X and a
            // width for Y, with different state members behind the same position on the strip.
            QLineEdit *length = makeEdit(panel, y ? QStringLiteral("EditLabelYWidth") : QStringLiteral("EditLabelXHeight"),
                                         QRect(60, 52, 25, 17));
            TUpDown *lengthSpin = makeUpDown(panel, length,
                                             y ? QStringLiteral("UpDownLabelYWidth") : QStringLiteral("UpDownLabelXHeight"),
                                             QRect(85, 52, 15, 17), -32000, 32000, true);
            (y ? EditLabelYWidth : EditLabelXHeight) = length;
            (y ? UpDownLabelYWidth : UpDownLabelXHeight) = lengthSpin;
        }
    }

    // ---- "Etiquettes des axes" and "Etiquettes des gradua..."
    for (int axis = 0; axis < 2; ++axis) {
        const bool y = axis == 1;
        const QString A = y ? QStringLiteral("Y") : QStringLiteral("X");
        const QString of = y ? QStringLiteral("ordonnées") : QStringLiteral("abscisses");
        // Axis title.
        {
            QWidget *panel = new QWidget(TabSheetLabelsAxes);
            panel->setObjectName(QStringLiteral("PanelLabelAxe%1").arg(A));
            panel->setGeometry(0, y ? 96 : 0, 129, 94);
            QLineEdit *title = makeEdit(panel, QStringLiteral("EditLabelAxe%1Value").arg(A), QRect(4, 6, 57, 17));
            title->setToolTip(QStringLiteral("Valeur de l'étiquette de l'axe des %1").arg(of));
            (y ? EditLabelAxeYValue : EditLabelAxeXValue) = title;
            KeepStoredText(title, Char100MaxChars);
            // A title is written and the graph redrawn at each change of its text, unlike the
            // increments. EditValueChange drops the signal while HandlersArmed is false, as it
            // still is here.
            connect(title, &QLineEdit::textChanged, this, [this, title] { EditValueChange(title); });
            title->installEventFilter(labelsKeys(this, TLabelEditKind::Title, nullptr, title));

            pictureLabel(panel, y ? TPicture::ArrowDown : TPicture::ArrowUp, QRect(70, 8, 11, 11),
                         QStringLiteral("Position suivant y de l'étiquette de l'axe des %1 (pixels)").arg(of));
            QLineEdit *dy = makeEdit(panel, QStringLiteral("EditLabelAxe%1DY").arg(A), QRect(84, 6, 25, 17));
            TUpDown *dySpin = makeUpDown(panel, dy, QStringLiteral("UpDownLabelAxe%1DY").arg(A), QRect(109, 6, 15, 17),
                                         -32000, 32000, true);
            pictureLabel(panel, TPicture::FontSize, QRect(6, 28, 13, 13),
                         QStringLiteral("Taille de police de l'étiquette de l'axe des %1").arg(of));
            QLineEdit *size = makeEdit(panel, QStringLiteral("EditLabelAxe%1Size").arg(A), QRect(22, 26, 25, 17));
            // A size runs from 1 to 1000 with Wrap off, so that stepping below the smallest size
            // does not land on the largest. The offsets next to it use -32000 to 32000 with Wrap
            // on.
            TUpDown *sizeSpin = makeUpDown(panel, size, QStringLiteral("UpDownLabelAxe%1Size").arg(A), QRect(47, 26, 15, 17),
                                           1, 1000, false);
            pictureLabel(panel, y ? TPicture::ArrowRight : TPicture::ArrowLeft, QRect(70, 28, 11, 11),
                         QStringLiteral("Position suivant x de l'étiquette de l'axe des %1 (pixels)").arg(of));
            QLineEdit *dx = makeEdit(panel, QStringLiteral("EditLabelAxe%1DX").arg(A), QRect(84, 26, 25, 17));
            TUpDown *dxSpin = makeUpDown(panel, dx, QStringLiteral("UpDownLabelAxe%1DX").arg(A), QRect(109, 26, 15, 17),
                                         -32000, 32000, true);
            (y ? EditLabelAxeYDY : EditLabelAxeXDY) = dy;
            (y ? UpDownLabelAxeYDY : UpDownLabelAxeXDY) = dySpin;
            (y ? EditLabelAxeYSize : EditLabelAxeXSize) = size;
            (y ? UpDownLabelAxeYSize : UpDownLabelAxeXSize) = sizeSpin;
            (y ? EditLabelAxeYDX : EditLabelAxeXDX) = dx;
            (y ? UpDownLabelAxeYDX : UpDownLabelAxeXDX) = dxSpin;

            TColorMenuButton *colour = menus_->MakeColorButton(
                panel, QStringLiteral("TBSubmenuItemLabelAxe%1Color").arg(A),
                QStringLiteral("Définir la couleur de l'étiquette de l'axe des %1").arg(of),
                [this, y] { return graph_ ? (y ? graph_->Core.Graph.LabelAxeYColor : graph_->Core.Graph.LabelAxeXColor) : TColor(0); },
                [this, y](TColor c) {
                    if (graph_)
                        y ? graph_->Core.Graph.SetLabelAxeYColor(c) : graph_->Core.Graph.SetLabelAxeXColor(c);
                });
            place(colour, QRect(4, 46, 27, 19));
            (y ? TBSubmenuItemLabelAxeYColor : TBSubmenuItemLabelAxeXColor) = colour;
            auto *bar = new QToolBar(panel);
            bar->setObjectName(QStringLiteral("TBToolBarFontLabelAxe%1").arg(A));
            bar->setGeometry(31, 46, 46 + 20, 18 + 4);
            bar->setIconSize(QSize(16, 16));
            bar->addSeparator();
            QAction *bold = bar->addAction(QStringLiteral("G"));
            // The prefix "TBItemGras" is more than a label: the connection loop below and
            // TBItemGrasItaliqueClick test it to tell bold from italic. Under another name this
            // action would be treated as the italic one.
            bold->setObjectName(QStringLiteral("TBItemGrasLabelAxe%1").arg(A));
            bold->setToolTip(QStringLiteral("mettre le texte en gras"));
            QAction *italic = bar->addAction(QStringLiteral("I"));
            italic->setObjectName(QStringLiteral("TBItemItaliqueLabelAxe%1").arg(A));
            italic->setToolTip(QStringLiteral("mettre le texte en italique"));
            (y ? TBItemGrasLabelAxeY : TBItemGrasLabelAxeX) = bold;
            (y ? TBItemItaliqueLabelAxeY : TBItemItaliqueLabelAxeX) = italic;
            auto *fonts = new QComboBox(panel);
            fonts->setObjectName(QStringLiteral("ComboBoxFontNames_AXE%1LABEL").arg(A));
            fonts->setGeometry(4, 68, 121, 21);
            (y ? ComboBoxFontNames_AXEYLABEL : ComboBoxFontNames_AXEXLABEL) = fonts;
        }
        // Graduation values.
        {
            QWidget *panel = new QWidget(TabSheetLabelsReperes);
            panel->setObjectName(QStringLiteral("PanelLabelVal%1").arg(A));
            panel->setGeometry(0, y ? 96 : 0, 129, 94);
            auto *box = new QCheckBox(QStringLiteral("Axe %1 ?").arg(A), panel);
            box->setObjectName(QStringLiteral("CheckBoxBLabel%1Values").arg(A));
            box->setGeometry(4, 6, 61 + 10, 13 + 4);
            box->setToolTip(QStringLiteral("Tracer les étiquettes des graduations de l'axe des %1").arg(of));
            (y ? CheckBoxBLabelYValues : CheckBoxBLabelXValues) = box;

            pictureLabel(panel, TPicture::ArrowDown, QRect(70, 8, 11, 11),
                         QStringLiteral("Position suivant y des étiquettes des graduations de l'axe des %1").arg(of));
            QLineEdit *dy = makeEdit(panel, QStringLiteral("EditDYLabel%1").arg(A), QRect(84, 6, 25, 17));
            TUpDown *dySpin = makeUpDown(panel, dy, QStringLiteral("UpDownDYLabel%1").arg(A), QRect(109, 6, 15, 17),
                                         -32000, 32000, true);
            pictureLabel(panel, TPicture::FontSize, QRect(6, 28, 13, 13),
                         QStringLiteral("Taille de police des étiquettes des graduations de l'axe des %1").arg(of));
            QLineEdit *size = makeEdit(panel, QStringLiteral("EditLabelVal%1Size").arg(A), QRect(22, 26, 25, 17));
            TUpDown *sizeSpin = makeUpDown(panel, size, QStringLiteral("UpDownLabelVal%1Size").arg(A), QRect(47, 26, 15, 17),
                                           1, 1000, false);
            pictureLabel(panel, y ? TPicture::ArrowLeft : TPicture::ArrowRight, QRect(70, 28, 11, 11),
                         QStringLiteral("Position suivant x des étiquettes des graduations de l'axe des %1").arg(of));
            QLineEdit *dx = makeEdit(panel, QStringLiteral("EditDXLabel%1").arg(A), QRect(84, 26, 25, 17));
            TUpDown *dxSpin = makeUpDown(panel, dx, QStringLiteral("UpDownDXLabel%1").arg(A), QRect(109, 26, 15, 17),
                                         -32000, 32000, true);
            (y ? EditDYLabelY : EditDYLabelX) = dy;
            (y ? UpDownDYLabelY : UpDownDYLabelX) = dySpin;
            (y ? EditLabelValYSize : EditLabelValXSize) = size;
            (y ? UpDownLabelValYSize : UpDownLabelValXSize) = sizeSpin;
            (y ? EditDXLabelY : EditDXLabelX) = dx;
            (y ? UpDownDXLabelY : UpDownDXLabelX) = dxSpin;

            // Same arrangement as the title's colour button, but on the LabelVal members: the
            // titles and the graduation values have separate colours, sizes, fonts and styles.
            TColorMenuButton *colour = menus_->MakeColorButton(
                panel, QStringLiteral("TBSubmenuItemLabelVal%1Color").arg(A),
                QStringLiteral("Définir la couleur des étiquettes des graduations de l'axe des %1").arg(of),
                [this, y] { return graph_ ? (y ? graph_->Core.Graph.LabelValYColor : graph_->Core.Graph.LabelValXColor) : TColor(0); },
                [this, y](TColor c) {
                    if (graph_)
                        y ? graph_->Core.Graph.SetLabelValYColor(c) : graph_->Core.Graph.SetLabelValXColor(c);
                });
            place(colour, QRect(4, 46, 27, 19));
            (y ? TBSubmenuItemLabelValYColor : TBSubmenuItemLabelValXColor) = colour;
            auto *bar = new QToolBar(panel);
            bar->setObjectName(QStringLiteral("TBToolBarFontLabelVal%1").arg(A));
            bar->setGeometry(31, 46, 46 + 20, 18 + 4);
            bar->addSeparator();
            QAction *bold = bar->addAction(QStringLiteral("G"));
            // The same prefix rule holds here: it makes the action stand for style bit 1, while
            // the italic action beside it stands for bit 2.
            bold->setObjectName(QStringLiteral("TBItemGrasLabelVal%1").arg(A));
            bold->setToolTip(QStringLiteral("Mettre le texte en gras"));
            QAction *italic = bar->addAction(QStringLiteral("I"));
            italic->setObjectName(QStringLiteral("TBItemItaliqueLabelVal%1").arg(A));
            italic->setToolTip(QStringLiteral("Mettre le texte en italique"));
            (y ? TBItemGrasLabelValY : TBItemGrasLabelValX) = bold;
            (y ? TBItemItaliqueLabelValY : TBItemItaliqueLabelValX) = italic;
            auto *fonts = new QComboBox(panel);
            fonts->setObjectName(QStringLiteral("ComboBoxFontNames_AXE%1").arg(A));
            fonts->setGeometry(4, 68, 121, 21);
            (y ? ComboBoxFontNames_AXEY : ComboBoxFontNames_AXEX) = fonts;
        }
    }

    // The 14 whole-number edits, in the reload's order.
    fields_ = {
        {EditLabelXHeight, UpDownLabelXHeight, &TGraphState2D::LabelXHeight, &TGraphState2D::SetLabelXHeight, false},
        {EditLabelYWidth, UpDownLabelYWidth, &TGraphState2D::LabelYWidth, &TGraphState2D::SetLabelYWidth, false},
        {EditDXLabelX, UpDownDXLabelX, &TGraphState2D::DXLabelX, &TGraphState2D::SetDXLabelX, false},
        {EditDYLabelX, UpDownDYLabelX, &TGraphState2D::DYLabelX, &TGraphState2D::SetDYLabelX, false},
        {EditLabelValXSize, UpDownLabelValXSize, &TGraphState2D::LabelValXSize, &TGraphState2D::SetLabelValXSize, true},
        {EditDXLabelY, UpDownDXLabelY, &TGraphState2D::DXLabelY, &TGraphState2D::SetDXLabelY, false},
        {EditDYLabelY, UpDownDYLabelY, &TGraphState2D::DYLabelY, &TGraphState2D::SetDYLabelY, false},
        {EditLabelValYSize, UpDownLabelValYSize, &TGraphState2D::LabelValYSize, &TGraphState2D::SetLabelValYSize, true},
        {EditLabelAxeXDX, UpDownLabelAxeXDX, &TGraphState2D::LabelAxeXDX, &TGraphState2D::SetLabelAxeXDX, false},
        {EditLabelAxeXDY, UpDownLabelAxeXDY, &TGraphState2D::LabelAxeXDY, &TGraphState2D::SetLabelAxeXDY, false},
        {EditLabelAxeXSize, UpDownLabelAxeXSize, &TGraphState2D::LabelAxeXSize, &TGraphState2D::SetLabelAxeXSize, true},
        {EditLabelAxeYDX, UpDownLabelAxeYDX, &TGraphState2D::LabelAxeYDX, &TGraphState2D::SetLabelAxeYDX, false},
        {EditLabelAxeYDY, UpDownLabelAxeYDY, &TGraphState2D::LabelAxeYDY, &TGraphState2D::SetLabelAxeYDY, false},
        {EditLabelAxeYSize, UpDownLabelAxeYSize, &TGraphState2D::LabelAxeYSize, &TGraphState2D::SetLabelAxeYSize, true},
    };
    for (const IntField &f : fields_) {
        QLineEdit *edit = f.Edit;
        // The lambda captures the edit and not the row, since f is only a reference inside this
        // loop; EditOnChange finds the row again through fieldOf.
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { EditOnChange(edit); });
        // The kind given to the key filter follows the row: a size gets the Size kind, and the
        // offsets and lengths the Signed kind. The arrows are passed along so that the filter has
        // them at hand.
        edit->installEventFilter(labelsKeys(
            this, f.Size ? TLabelEditKind::Size : TLabelEditKind::Signed, f.UpDown, edit));
    }
    // clicked comes from a click and not from setChecked, so filling the boxes from the state does
    // not run the handler.
    for (QCheckBox *box : {CheckBoxBLabelX, CheckBoxBLabelY, CheckBoxBLabelXValues, CheckBoxBLabelYValues})
        connect(box, &QCheckBox::clicked, this, [this, box] { CheckBoxBLabelClick(box); });
    // textActivated is sent when the user picks an entry, not when the index is set by code, so
    // filling the lists or restoring a selection does not write the font back to the state.
    for (QComboBox *combo : {ComboBoxFontNames_AXEX, ComboBoxFontNames_AXEY, ComboBoxFontNames_AXEXLABEL,
                             ComboBoxFontNames_AXEYLABEL})
        connect(combo, &QComboBox::textActivated, this, [this, combo] { ComboBoxFontNamesChange(combo); });
    for (QAction *a : {TBItemGrasLabelAxeX, TBItemItaliqueLabelAxeX, TBItemGrasLabelAxeY, TBItemItaliqueLabelAxeY,
                       TBItemGrasLabelValX, TBItemItaliqueLabelValX, TBItemGrasLabelValY, TBItemItaliqueLabelValY}) {
        a->setCheckable(true);
        QFont f = a->font();
        a->objectName().startsWith(QLatin1String("TBItemGras")) ? f.setBold(true) : f.setItalic(true);
        a->setFont(f);
        connect(a, &QAction::triggered, this, [this, a](bool checked) { TBItemGrasItaliqueClick(a, checked); });
    }

    // 4. The menus show the window's colours and thicknesses.
    for (TColor c : {g.LabelXColor, g.LabelYColor, g.LabelValXColor, g.LabelValYColor, g.LabelAxeXColor,
                     g.LabelAxeYColor})
        ColorsContainer().AddColor(c);
    // The window's colours go into the shared container before the menu is made, because a colour
    // missing from it would have no swatch to mark.
    menus_->MakeTToolBarColors();
    menus_->MarkAllColorButtons();
    // Marking the buttons one after another can leave the last of them as target; no menu has been
    // opened yet, so there must be none.
    menus_->ColorTarget = nullptr;
    // The main window and its clone register under different keys, so both tool windows can be
    // registered at the same time. The destructor unregisters with the key kept here.
    menusOwner_ = graph.IsClone() ? TColorToolbarOwner::LabelOptions2DClone : TColorToolbarOwner::LabelOptions2D;
    {
        // The callback is kept outside this object. The QPointer turns null once the object is
        // gone, and the test of menus_ covers the time in the destructor after the menus have been
        // released.
        QPointer<TFLabelsGraph> self(this);
        RegisterColorToolbars(menusOwner_, [self] {
            if (self && self->menus_)
                self->menus_->MakeTToolBarColors();
        });
    }

    // 5.
    HandlersArmed = false;
    // The null argument means that no edit is left out of this first fill.
    UpdateAllEdit(nullptr);
    HandlersArmed = true;
    // UpdateAllEdit covers the whole-number edits and the titles only; the two increments are
    // filled separately because their text comes from StepText.
    RefreshEdit();

    // 6., 7.
    TBToolWindowLabelsGraph->setWidget(content_);
    // Closing goes through the window's own toggle while its item is checked, so that the item and
    // the tool window stay in step. If the item is missing or already unchecked, toggling could
    // open the window again, so it is simply hidden.
    TBToolWindowLabelsGraph->OnClose = [this] {
        if (graph_ && graph_->TBItemLabelsGraph && graph_->TBItemLabelsGraph->isChecked())
            graph_->TBItemToolsLabelsGraphClick(graph_->TBItemLabelsGraph);
        else
            HideToolWindow();
    };
    // Changes made to the graph while the tool window was hidden are picked up when it appears.
    // Redraws are held back because the reload only reads the state.
    connect(TBToolWindowLabelsGraph, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        if (visible)
            UpdateAllComponent(false);
    });
    DockToolWindowLeft(graph, TBToolWindowLabelsGraph);
    {
        const QSignalBlocker a(CheckBoxBLabelX), b(CheckBoxBLabelY), c(CheckBoxBLabelXValues), d(CheckBoxBLabelYValues);
        CheckBoxBLabelX->setChecked(g.BLabelX);
        CheckBoxBLabelY->setChecked(g.BLabelY);
        CheckBoxBLabelXValues->setChecked(g.BLabelXValues);
        CheckBoxBLabelYValues->setChecked(g.BLabelYValues);
    }
    // Must come after the boxes have been set, since it reads the boxes and not the state.
    EnableLabelControls();
    const ICalculatorCommands *commands = calculatorCommands();
    // Without calculator commands the list of pictures is empty, and the font lists are filled all
    // the same.
    const QList<QPixmap> kinds = commands ? commands->FontKindImages() : QList<QPixmap>();
    FillFontNameCombo(ComboBoxFontNames_AXEX, g.PolNameGraphAxeX, kinds);
    FillFontNameCombo(ComboBoxFontNames_AXEY, g.PolNameGraphAxeY, kinds);
    FillFontNameCombo(ComboBoxFontNames_AXEXLABEL, g.PolNameGraphAxeXLabel, kinds);
    FillFontNameCombo(ComboBoxFontNames_AXEYLABEL, g.PolNameGraphAxeYLabel, kinds);
    applyTitleFonts();
    checkStyleItems();
    // 8.
    PageControlLabelsGraph->setCurrentIndex(0);
}

TFLabelsGraph::~TFLabelsGraph()
{
    // The order matters. Unregistering first keeps a palette change from reaching the menus during
    // destruction. The dock is disconnected next, because deleting it can change its visibility
    // and call UpdateAllComponent on a half-destroyed object. The menus go before the dock, since
    // they were made with its content panel as owner.
    UnregisterColorToolbars(menusOwner_);
    if (dock_)
        dock_->disconnect(this);
    menus_.reset();
    // The window may have deleted the dock already; the pointer is then null and delete does
    // nothing.
    delete dock_.data();
}

// ---- showing

void TFLabelsGraph::ShowToolWindow()
{
    if (TBToolWindowLabelsGraph)
        TBToolWindowLabelsGraph->show();
}

void TFLabelsGraph::HideToolWindow()
{
    if (TBToolWindowLabelsGraph)
        TBToolWindowLabelsGraph->hide();
}

bool TFLabelsGraph::ToolWindowVisible() const
{
    // isHidden tells whether the tool window itself was hidden. isVisible would also be false
    // while the graph window around it is not shown, although the tool window is still open.
    return TBToolWindowLabelsGraph && !TBToolWindowLabelsGraph->isHidden();
}

// ---- reload

TFLabelsGraph::IntField *TFLabelsGraph::fieldOf(const QLineEdit *edit)
{
    // Finds the row of an edit by its address. The titles and the increments have no row and give
    // null, which callers must test. The returned pointer leads into fields_ and is valid only as
    // long as that list is not rebuilt.
    for (IntField &f : fields_)
        if (f.Edit == edit)
            return &f;
    return nullptr;
}

// Copies the state into the whole-number edits and the titles, leaving out except when it is
// given, so that an edit being typed in can keep its text and cursor.
void TFLabelsGraph::UpdateAllEdit(const QLineEdit *except)
{
    if (!graph_)
        return;
    const TGraphState2D &g = graph_->Core.Graph;
    // The edits show the window's values as they are: nothing is written back, so a value
    // that no control could set (a size above 1000 read from a document) stays.
    for (IntField &f : fields_) {
        if (f.Edit == except)
            continue;
        // Without the blocker setText would run EditOnChange, which ignores HandlersArmed: it
        // would write the value back, raise a size below 1 to 1 and redraw once for each edit.
        const QSignalBlocker block(f.Edit);
        f.Edit->setText(FormatInteger(g.*f.Value));
        f.UpDown->SetPosition(g.*f.Value, false);
    }
    for (auto [edit, text] : {std::pair{EditLabelAxeXValue, &g.LabelAxeXValue}, std::pair{EditLabelAxeYValue, &g.LabelAxeYValue}}) {
        if (edit == except)
            continue;
        const QSignalBlocker block(edit);
        // An equal text is left alone because setText moves the cursor to the end and clears the
        // selection and the undo history.
        if (edit->text() != *text)
            edit->setText(*text);
    }
}

// Brings the controls in line with the state, changing most of them only where they differ.
// redrawEnabled holds for the length of this call only: the flag is set to true at the end,
// whatever it was before.
void TFLabelsGraph::UpdateAllComponent(bool redrawEnabled)
{
    if (!graph_)
        return;
    const TGraphState2D &g = graph_->Core.Graph;
    RedrawEnabled = redrawEnabled;
    // Colours: the menu is rebuilt only when a button shows another colour than the window.
    {
        const std::pair<TColorMenuButton *, TColor> colours[] = {
            {TBSubmenuItemLabelXColor, g.LabelXColor},       {TBSubmenuItemLabelYColor, g.LabelYColor},
            {TBSubmenuItemLabelValXColor, g.LabelValXColor}, {TBSubmenuItemLabelValYColor, g.LabelValYColor},
            {TBSubmenuItemLabelAxeXColor, g.LabelAxeXColor}, {TBSubmenuItemLabelAxeYColor, g.LabelAxeYColor},
        };
        // Collects the buttons whose colour is out of date. The state's colour is converted to its
        // RGB value first, so that both sides of the comparison have the same form.
        std::vector<std::pair<TColorMenuButton *, TColor>> marked;
        for (const auto &[button, colour] : colours)
            if (menus_->ColorFromTBSubMenuItem(button) != ColorToRGBValue(colour)) {
                ColorsContainer().AddColor(colour);
                marked.emplace_back(button, colour);
            }
        if (!marked.empty()) {
            // The target is kept aside because marking a button can make it the target. Without
            // the restoration, a colour picked afterwards could go to the last button marked here
            // instead of the one the user had opened.
            const QPointer<QToolButton> target = menus_->ColorTarget;
            // The rebuild has to stand between adding the colours and marking them: the new
            // swatches exist only after it, and marks set before it would belong to the old menu.
            menus_->MakeTToolBarColors();
            for (const auto &[button, colour] : marked)
                menus_->TBToolBarColorsBeforePopup(button, colour);
            menus_->ColorTarget = target;
        }
    }
    HandlersArmed = false;
    UpdateAllEdit(nullptr);
    HandlersArmed = true;
    for (QLineEdit *edit : {EditXincrement, EditYincrement}) {
        const bool y = edit == EditYincrement;
        // The increment in force is DX or DY while the graph is zoomed, and RefDX or RefDY
        // otherwise.
        const double inForce = g.BZoomed ? (y ? g.DY : g.DX) : (y ? g.RefDY : g.RefDX);
        bool ok = false;
        const double shown = edit->text().trimmed().toDouble(&ok);
        if (!ok || shown != inForce)
            edit->setText(StepText(g, y));
    }
    const std::pair<QComboBox *, const QString *> fonts[] = {
        {ComboBoxFontNames_AXEX, &g.PolNameGraphAxeX},
        {ComboBoxFontNames_AXEY, &g.PolNameGraphAxeY},
        {ComboBoxFontNames_AXEXLABEL, &g.PolNameGraphAxeXLabel},
        {ComboBoxFontNames_AXEYLABEL, &g.PolNameGraphAxeYLabel},
    };
    for (const auto &[combo, name] : fonts) {
        // A font already shown needs no search. Otherwise the list is searched from its end, so
        // the last of several equal entries is selected, and a font that is not in the list leaves
        // the selection unchanged.
        if (combo->currentText() == *name)
            continue;
        for (int i = combo->count() - 1; i >= 0; --i)
            if (combo->itemText(i) == *name) {
                const QSignalBlocker block(combo);
                combo->setCurrentIndex(i);
                break;
            }
    }
    applyTitleFonts();
    {
        const std::pair<QCheckBox *, bool> boxes[] = {{CheckBoxBLabelXValues, g.BLabelXValues},
                                                      {CheckBoxBLabelYValues, g.BLabelYValues},
                                                      {CheckBoxBLabelX, g.BLabelX},
                                                      {CheckBoxBLabelY, g.BLabelY}};
        bool changed = false;
        // Only the boxes that differ are set, and the dependent controls are enabled again only if
        // at least one of them changed.
        for (const auto &[box, on] : boxes)
            if (box->isChecked() != on) {
                const QSignalBlocker block(box);
                box->setChecked(on);
                changed = true;
            }
        if (changed)
            EnableLabelControls();
    }
    checkStyleItems();
    RedrawEnabled = true;
}

// Writes the increments in force into their two edits. No blocker is needed, because these edits
// have no textChanged handler.
void TFLabelsGraph::RefreshEdit()
{
    if (!graph_)
        return;
    const TGraphState2D &g = graph_->Core.Graph;
    EditXincrement->setText(StepText(g, false));
    EditYincrement->setText(StepText(g, true));
}

void TFLabelsGraph::applyTitleFonts()
{
    if (!graph_)
        return;
    const TGraphState2D &g = graph_->Core.Graph;
    // Each title edit shows its text in the font family of the title on the graph, while its size
    // stays that of the control. An empty name leaves the edit's font alone, and an equal family
    // saves a needless font change.
    for (auto [edit, name] : {std::pair{EditLabelAxeXValue, &g.PolNameGraphAxeXLabel},
                              std::pair{EditLabelAxeYValue, &g.PolNameGraphAxeYLabel}}) {
        if (edit->font().family() == *name || name->isEmpty())
            continue;
        QFont f = edit->font();
        f.setFamily(*name);
        edit->setFont(f);
    }
}

void TFLabelsGraph::checkStyleItems()
{
    if (!graph_)
        return;
    const TGraphState2D &g = graph_->Core.Graph;
    // In the style bytes bit 1 is bold and bit 2 italic: style 3 checks both actions, style 2 only
    // the italic one. Other bits are ignored here.
    const std::pair<QAction *, bool> items[] = {
        {TBItemGrasLabelAxeX, (g.LabelAxeXPolStyle & 1) != 0}, {TBItemItaliqueLabelAxeX, (g.LabelAxeXPolStyle & 2) != 0},
        {TBItemGrasLabelAxeY, (g.LabelAxeYPolStyle & 1) != 0}, {TBItemItaliqueLabelAxeY, (g.LabelAxeYPolStyle & 2) != 0},
        {TBItemGrasLabelValX, (g.LabelValXPolStyle & 1) != 0}, {TBItemItaliqueLabelValX, (g.LabelValXPolStyle & 2) != 0},
        {TBItemGrasLabelValY, (g.LabelValYPolStyle & 1) != 0}, {TBItemItaliqueLabelValY, (g.LabelValYPolStyle & 2) != 0},
    };
    for (const auto &[item, on] : items)
        item->setChecked(on);
}

// ---- handlers

void TFLabelsGraph::EditOnChange(QLineEdit *edit)
{
    // Runs at each change of a whole-number edit, so it must accept texts that are not finished
    // yet. An empty edit writes nothing, which lets the user clear it and type a new number while
    // the old value stays in force.
    IntField *f = fieldOf(edit);
    if (!graph_ || !f)
        return;
    TGraphState2D &g = graph_->Core.Graph;
    const int32_t current = g.*f->Value;
    const QString text = edit->text();
    if (text.isEmpty())
        return;
    int32_t value = current;
    // A lone sign is the start of a number: the text stays and the current value is used again.
    // With 12 in force, typing "-" keeps 12, and "-5" then gives -5.
    if (text != QLatin1String("-") && text != QLatin1String("+")) {
        bool ok = false;
        // Parsed as 64 bits and then checked against the 32-bit range, so 3000000000 is refused
        // and not cut to a wrong value.
        const qlonglong n = text.toLongLong(&ok);
        if (ok && n >= INT32_MIN && n <= INT32_MAX) {
            value = int32_t(n);
        } else {
            // Not a whole number (a pasted text): the value in force comes back.
            const QSignalBlocker block(edit);
            // The signal is blocked because this setText would otherwise call the handler again
            // from inside itself.
            edit->setText(FormatInteger(current));
        }
    }
    // A size of "0" or "-5" is written as 1. The edit keeps the typed text until the next reload,
    // so that the user can go on typing.
    if (f->Size)
        value = std::max<int32_t>(value, 1);
    (g.*f->Set)(value);
    edit->update();
    FGraphiquesParentUpdate();
}

void TFLabelsGraph::Edit_OnExit(QLineEdit *edit)
{
    if (!graph_ || (edit != EditXincrement && edit != EditYincrement))
        return;
    TGraphState2D &g = graph_->Core.Graph;
    const bool y = edit == EditYincrement;
    // The state decides what becomes of the text. The increment is read back from it afterwards,
    // so the edit ends up showing the value in force and not simply what was typed.
    ApplyStepText(g, y, edit->text());
    const double inForce = g.BZoomed ? (y ? g.DY : g.DX) : (y ? g.RefDY : g.RefDX);
    edit->setText(RealToDisplayText(inForce));
    edit->setCursorPosition(int(edit->text().size()));
    edit->update();
    // The window's DomainEdits 4 and 5 repeat the X and Y increments. Both are rewritten whichever
    // axis changed, and either may be absent.
    if (graph_->DomainEdits[4])
        graph_->DomainEdits[4]->setText(EditXincrement->text());
    if (graph_->DomainEdits[5])
        graph_->DomainEdits[5]->setText(EditYincrement->text());
    FGraphiquesParentUpdate();
}

void TFLabelsGraph::UpDownXparameter_OnClick(bool yAxis, bool up)
{
    if (!graph_)
        return;
    TGraphState2D &g = graph_->Core.Graph;
    // The range comes from the reference bounds even while the graph is zoomed, whereas the
    // increment that is moved is the one in force.
    const double range = yAxis ? g.RefYMax - g.RefYMin : g.RefXMax - g.RefXMin;
    const double inForce = g.BZoomed ? (yAxis ? g.DY : g.DX) : (yAxis ? g.RefDY : g.RefDX);
    // One click moves the increment by a tenth of the range. With bounds -5 and 5 and an increment
    // of 1, up gives 2. Down gives 0, which is not above 10 / 100 = 0.1, so the edit gets the
    // present increment back.
    const double next = RoundToSignificant(range * (up ? 1 : -1) * 0.1 + inForce);
    QLineEdit *edit = yAxis ? EditYincrement : EditXincrement;
    // The commit reads the increment back as the edit shows it (4 significant digits); a step
    // that would not stay above a hundredth of the range leaves the increment as it is.
    edit->setText(next > range / 100 ? FormatPattern(next, u"%.4g", 0, 0) : StepText(g, yAxis));
    // The new text is committed by the same path as a typed one, which also updates the window's
    // own edits and redraws the graph.
    Edit_OnExit(edit);
}

void TFLabelsGraph::FGraphiquesParentUpdate()
{
    // The handlers of this tool window redraw through here, so clearing RedrawEnabled is enough to
    // hold them all back during a reload.
    if (RedrawEnabled && graph_)
        graph_->RedrawObjects();
}

void TFLabelsGraph::CheckBoxBLabelClick(QCheckBox *box)
{
    if (!HandlersArmed)
        return;
    // The box's new state goes to the setter that belongs to it. The dependent controls are
    // updated even without a graph, since they follow the boxes alone.
    if (graph_) {
        TGraphState2D &g = graph_->Core.Graph;
        const bool on = box->isChecked();
        if (box == CheckBoxBLabelX)
            g.SetBLabelX(on);
        else if (box == CheckBoxBLabelY)
            g.SetBLabelY(on);
        else if (box == CheckBoxBLabelXValues)
            g.SetBLabelXValues(on);
        else if (box == CheckBoxBLabelYValues)
            g.SetBLabelYValues(on);
    }
    EnableLabelControls();
    FGraphiquesParentUpdate();
}

void TFLabelsGraph::EnableLabelControls()
{
    // Enables the controls of each axis after the boxes as they stand now. The graduations and
    // their labels have separate boxes, so one group can be active while the other is greyed. The
    // title controls are not touched, because no box governs them.
    const bool x = CheckBoxBLabelX->isChecked(), y = CheckBoxBLabelY->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{TBSubmenuItemLabelXColor, EditLabelXHeight, EditXincrement,
                                                        TBSubmenuItemLabelXThickness, TBSubmenuItemGraduationsX})
        w->setEnabled(x);
    for (QWidget *w : std::initializer_list<QWidget *>{TBSubmenuItemLabelYColor, EditLabelYWidth, EditYincrement,
                                                        TBSubmenuItemLabelYThickness, TBSubmenuItemGraduationsY})
        w->setEnabled(y);
    const bool vx = CheckBoxBLabelXValues->isChecked(), vy = CheckBoxBLabelYValues->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{TBSubmenuItemLabelValXColor, EditLabelValXSize,
                                                        UpDownLabelValXSize, EditDXLabelX, EditDYLabelX, UpDownDYLabelX,
                                                        UpDownDXLabelX, ComboBoxFontNames_AXEX})
        w->setEnabled(vx);
    // The bold and italic items are QActions and not widgets, so they cannot be part of the widget
    // list above.
    TBItemGrasLabelValX->setEnabled(vx);
    TBItemItaliqueLabelValX->setEnabled(vx);
    for (QWidget *w : std::initializer_list<QWidget *>{TBSubmenuItemLabelValYColor, EditLabelValYSize,
                                                        UpDownLabelValYSize, EditDXLabelY, EditDYLabelY, UpDownDYLabelY,
                                                        UpDownDXLabelY, ComboBoxFontNames_AXEY})
        w->setEnabled(vy);
    TBItemGrasLabelValY->setEnabled(vy);
    TBItemItaliqueLabelValY->setEnabled(vy);
}

void TFLabelsGraph::EditValueChange(QLineEdit *edit)
{
    if (!HandlersArmed || !graph_)
        return;
    TGraphState2D &g = graph_->Core.Graph;
    // Only the two title edits are connected to this handler, so an edit that is not the X title
    // must be the Y title. A third edit connected here would overwrite the Y title.
    if (edit == EditLabelAxeXValue)
        g.SetLabelAxeXValue(edit->text());
    else
        g.SetLabelAxeYValue(edit->text());
    FGraphiquesParentUpdate();
}

// Commits both titles when the key filter reports that one is finished. The text already written
// by EditValueChange is simply written again. HandlersArmed is not tested here, so this must not
// be called while the title edits are being filled.
void TFLabelsGraph::EditLabelAxeXYValueExit()
{
    if (!graph_)
        return;
    TGraphState2D &g = graph_->Core.Graph;
    g.SetLabelAxeXValue(EditLabelAxeXValue->text());
    g.SetLabelAxeYValue(EditLabelAxeYValue->text());
    FGraphiquesParentUpdate();
}

void TFLabelsGraph::ComboBoxFontNamesChange(QComboBox *combo)
{
    if (graph_) {
        TGraphState2D &g = graph_->Core.Graph;
        // The name is taken from the list after the choice and serves for the state as well as for
        // the character set lookup.
        const QString name = combo->currentText();
        // The character set is kept for the files only.
        const auto charset = uint8_t(SystemFontList().GetFontCharset(name));
        // Each list writes a name and a character set that belong together. The name goes through
        // a setter, while the character set is stored directly in its member.
        if (combo == ComboBoxFontNames_AXEX) {
            g.SetPolNameGraphAxeX(name);
            g.CharsetGraphAxeX = charset;
        } else if (combo == ComboBoxFontNames_AXEY) {
            g.SetPolNameGraphAxeY(name);
            g.CharsetGraphAxeY = charset;
        } else if (combo == ComboBoxFontNames_AXEXLABEL) {
            g.SetPolNameGraphAxeXLabel(name);
            g.CharsetGraphAxeXLabel = charset;
        } else if (combo == ComboBoxFontNames_AXEYLABEL) {
            g.SetPolNameGraphAxeYLabel(name);
            g.CharsetGraphAxeYLabel = charset;
        }
        // Picking a title font also changes the font of the edit in which that title is typed; for
        // the two graduation fonts this call finds nothing to change.
        applyTitleFonts();
    }
    FGraphiquesParentUpdate();
}

void TFLabelsGraph::TBItemGrasItaliqueClick(QAction *item, bool checked)
{
    if (graph_) {
        TGraphState2D &g = graph_->Core.Graph;
        // The object name tells which style bit the action stands for, bold 1 or italic 2; the
        // axis and the kind of label are found from the pointer further down.
        const uint8_t bit = item->objectName().startsWith(QLatin1String("TBItemGras")) ? 1 : 2;
        // Changes only the action's own bit, so bold and italic stay independent. Checking italic
        // on style 1 gives 1 | 2 = 3, and unchecking bold then gives 3 & ~1 = 2. The casts bring
        // the int results back to a byte.
        auto apply = [&](uint8_t style, void (TGraphState2D::*set)(uint8_t)) {
            (g.*set)(checked ? uint8_t(style | bit) : uint8_t(style & ~bit));
        };
        if (item == TBItemGrasLabelAxeX || item == TBItemItaliqueLabelAxeX)
            apply(g.LabelAxeXPolStyle, &TGraphState2D::SetLabelAxeXPolStyle);
        else if (item == TBItemGrasLabelAxeY || item == TBItemItaliqueLabelAxeY)
            apply(g.LabelAxeYPolStyle, &TGraphState2D::SetLabelAxeYPolStyle);
        else if (item == TBItemGrasLabelValX || item == TBItemItaliqueLabelValX)
            apply(g.LabelValXPolStyle, &TGraphState2D::SetLabelValXPolStyle);
        else if (item == TBItemGrasLabelValY || item == TBItemItaliqueLabelValY)
            apply(g.LabelValYPolStyle, &TGraphState2D::SetLabelValYPolStyle);
    }
    FGraphiquesParentUpdate();
}

// ---------------------------------------------------------------- making

TFLabelsGraph *LabelsToolWindow(TFGraphiques &graph, bool create)
{
    // A reference to the graph's slot, so the assignment below stores the new tool window in the
    // graph itself, and later calls find it there. With create false an empty slot stays empty and
    // the result is null.
    std::shared_ptr<IOptionToolWindow2D> &tool = graph.OptionToolWindows[otkLabels];
    if (!tool && create) {
        const TOptionToolFactory &make = optionToolFactory();
        // Without a factory nothing can be made, and the caller gets null with no message.
        if (!make)
            return nullptr;
        // The factory can fail by throwing bad_alloc or by returning null. Both end in the same
        // message and a null result, and the slot stays empty, so a later call tries again.
        try {
            tool = std::shared_ptr<IOptionToolWindow2D>(make(graph, otkLabels));
        } catch (const std::bad_alloc &) {
            tool.reset();
        }
        if (!tool) {
            ShowMessageReset(QStringLiteral("Mémoire disponible insuffisante !"));
            return nullptr;
        }
    }
    // The graph keeps the ownership; the caller gets a plain pointer that is valid only while the
    // slot holds the tool window. If the slot holds another type, the cast gives null.
    return dynamic_cast<TFLabelsGraph *>(tool.get());
}

std::unique_ptr<IOptionToolWindow2D> MakeLabelsGraph(TFGraphiques &owner)
{
    // The caller owns the result, while the tool window only keeps a pointer to owner and builds
    // its dock in it at once.
    return std::make_unique<TFLabelsGraph>(owner);
}

} // namespace jorvane
