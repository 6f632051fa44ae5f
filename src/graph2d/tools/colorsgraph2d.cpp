// The tool window "Couleurs et épaisseurs": its controls, its swatch and width menus, and what
// a pick does to the graph window it belongs to.
#include "graph2d/tools/colorsgraph2d.h"

#include <QCheckBox>
#include <QDockWidget>
#include <QFrame>
#include <QMenu>
#include <QPainter>
#include <QToolButton>

#include <algorithm>
#include <cmath>

#include "controls/colors/colorpalettemenu.h"
#include "controls/colors/colorscontainer.h"
#include "common/text/numberformat.h"
#include "controls/popups/toolbaritem.h"
#include "graphwidgets/menus/thicknessicons.h"
#include "graphwidgets/tools/toolwindowparts.h"
#include "graph2d/tools/labelsgraph2d.h"
#include "graph2d/tools/optiontools2d.h"
#include "graphwidgets/fills/texturedialog.h"
#include "graph2d/window/tfgraphiques.h"
#include "platform/qtcolor.h"

namespace jorvane {

namespace {

// The two axis panels nearly fill this width: the second starts at 70 and is 63 wide, so it ends
// at 133 of 137.
constexpr int ClientWidth = 137, ClientHeight = 106;

QIcon plainIcon(const QImage &image)
{
    return QIcon(QPixmap::fromImage(image));
}

// The picture of "Fonction(s)...": a small curve over an axis.
QImage functionsPicture()
{
    QImage img(16, 16, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setPen(QColor(128, 128, 128));
    p.drawLine(1, 12, 14, 12);
    p.drawLine(3, 2, 3, 14);
    p.setPen(QPen(QColor(0, 0, 255), 1.5));
    p.setRenderHint(QPainter::Antialiasing);
    QPointF previous(1, 8);
    for (int x = 2; x <= 15; ++x) {
        // At x = 1 the formula gives 8, which is where previous starts. The sine is subtracted
        // because y grows downwards in the image: x = 2 gives about 5.6, a point above the start.
        const QPointF point(x, 8 - 5 * std::sin((x - 1) * 0.5));
        p.drawLine(previous, point);
        previous = point;
    }
    return img;
}

QFrame *bevel(QWidget *parent, const QString &name, int x, int y, int w, int h)
{
    auto *line = new QFrame(parent);
    line->setObjectName(name);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(x, y, w, h);
    return line;
}

QFrame *axisPanel(QWidget *parent, const QString &name, int x)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Raised);
    panel->setGeometry(x, 59, 63, 44);
    return panel;
}

} // namespace

// ---------------------------------------------------------------- creation

TFColorsGraph::TFColorsGraph(TFGraphiques &graph) : Graph(&graph)
{
    // The order of construction matters: the shared menus come before the buttons, whose makers
    // link to them, and every control exists before AllRefresh reads and marks it.
    const TToolWindowShell shell =
        MakeToolWindowShell(graph, QStringLiteral("Couleurs et épaisseurs"), QStringLiteral("TBToolWindowColorsGraph"),
                            QStringLiteral("PanelColorsGraph"), QSize(ClientWidth, ClientHeight));
    auto *dock = shell.Dock;
    // Closing the dock goes through the same path as the menu item, so that the item's tick does
    // not stay behind.
    dock->OnClose = [this] { TBToolWindowColorsGraphClose(); };
    TBToolWindowColorsGraph = dock;

    PanelColorsGraph = shell.Panel;
    dock->setWidget(PanelColorsGraph);

    // The shared menus (the form's hidden tool bar).
    const TToolColourMenus menus = MakeToolColourMenus(PanelColorsGraph, true);
    // One colour menu and one width menu serve all the buttons. ColorTarget and ThicknessTarget
    // say which button the next pick is for.
    ColorPalette = menus.Palette;
    TBSubmenuItemCol = menus.Colours;
    TBSubmenuItemThickness = menus.Thickness;
    ColorPalette->OnSwatchItemClick = [this](QAction *item) { TToolBarSubColorItemClick(item); };
    ColorPalette->OnOtherColors = [this] { TBItemAutresCouleursClick(); };
    ColorPalette->OnFills = [this] { TBItemDegradesTexturesClick(); };

    TBSubmenuItemBkgColor = colourButton(PanelColorsGraph, QStringLiteral("TBSubmenuItemBkgColor"),
                                         QStringLiteral("   Arrière plan  "),
                                         QStringLiteral("Définir la couleur du fond du graphique"));
    TBSubmenuItemBkgColor->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    TBSubmenuItemBkgColor->setGeometry(13, 4, 91, 19);
    Bevel1 = bevel(PanelColorsGraph, QStringLiteral("Bevel1"), 14, 26, 105, 9);
    Bevel2 = bevel(PanelColorsGraph, QStringLiteral("Bevel2"), 14, 54, 105, 9);

    TBSubmenuItemFunctions =
        MakeMenuToolButton(PanelColorsGraph, QStringLiteral("TBSubmenuItemFunctions"),
                           QStringLiteral("Définir les couleurs et épaisseurs des fonctions tracées"));
    TBSubmenuItemFunctions->setText(QStringLiteral("Fonction(s)..."));
    TBSubmenuItemFunctions->setIcon(plainIcon(functionsPicture()));
    TBSubmenuItemFunctions->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    TBSubmenuItemFunctions->setGeometry(21, 32, 99, 19);
    QMenu *functions = TBSubmenuItemFunctions->menu();
    // The button has no function items of its own: its menu is linked to the graph window's
    // function menu, and the callback has that one rebuilt.
    if (Graph->TBSubmenuItemFunctions)
        LinkSubitems(functions, Graph->TBSubmenuItemFunctions, [this](QMenu *) { TBSubmenuItemFunctionsPopup(); });

    Panel1 = axisPanel(PanelColorsGraph, QStringLiteral("Panel1"), 4);
    Panel2 = axisPanel(PanelColorsGraph, QStringLiteral("Panel2"), 70);
    auto axisBox = [this](QFrame *panel, const QString &name, const QString &caption, const QString &hint) {
        auto *box = new QCheckBox(caption, panel);
        box->setObjectName(name);
        box->setToolTip(hint);
        box->setGeometry(4, 4, 57, 13);
        // toggled also fires when the code calls setChecked, not just on a user's click.
        // CheckBoxBLabelClick therefore tests HandlersArmed before it touches the graph.
        connect(box, &QCheckBox::toggled, this, [this, box] { CheckBoxBLabelClick(box); });
        return box;
    };
    CheckBoxBAxeX = axisBox(Panel1, QStringLiteral("CheckBoxBAxeX"), QStringLiteral("Axe X ?"),
                            QStringLiteral("Tracé de l'axe X"));
    CheckBoxBAxeY = axisBox(Panel2, QStringLiteral("CheckBoxBAxeY"), QStringLiteral("Axe Y ?"),
                            QStringLiteral("Tracé de l'axe Y"));
    TBSubmenuItemGraphAxeXColor = colourButton(Panel1, QStringLiteral("TBSubmenuItemGraphAxeXColor"),
                                               QStringLiteral("C"),
                                               QStringLiteral("Définir la couleur de l'axe des abscisses"));
    TBSubmenuItemGraphAxeYColor = colourButton(Panel2, QStringLiteral("TBSubmenuItemGraphAxeYColor"),
                                               QStringLiteral("C"),
                                               QStringLiteral("Définir la couleur de l'axe des ordonnées"));
    TBSubmenuItemAxeXThickness = thicknessButton(Panel1, QStringLiteral("TBSubmenuItemAxeXThickness"),
                                                 QStringLiteral("Définir l'épaisseur de l'axe des abscisses"));
    TBSubmenuItemAxeYThickness = thicknessButton(Panel2, QStringLiteral("TBSubmenuItemAxeYThickness"),
                                                 QStringLiteral("Définir l'épaisseur de l'axe des ordonnées"));
    for (QToolButton *b : {TBSubmenuItemGraphAxeXColor, TBSubmenuItemGraphAxeYColor})
        b->setGeometry(4, 21, 27, 19);
    for (QToolButton *b : {TBSubmenuItemAxeXThickness, TBSubmenuItemAxeYThickness})
        b->setGeometry(32, 21, 27, 18);
    // Each axis box as wide as its caption asks, its panel around it, the y axis's beside the x's.
    const int boxWidth = std::max({57, CheckBoxBAxeX->sizeHint().width(), CheckBoxBAxeY->sizeHint().width()});
    for (QCheckBox *box : {CheckBoxBAxeX, CheckBoxBAxeY})
        box->resize(boxWidth, box->height());
    // The box sits 4 from the panel's left edge with 2 spare on its right: a box of 57 keeps the
    // panel at 63, a box of 80 widens it to 86.
    const int panelWidth = std::max(Panel1->width(), 4 + boxWidth + 2);
    Panel1->resize(panelWidth, Panel1->height());
    // QRect::right() is x + width - 1, so a first panel at 4 and 63 wide gives 66, and 66 + 4 puts
    // the second back at its initial 70.
    Panel2->setGeometry(Panel1->geometry().right() + 4, Panel2->y(), panelWidth, Panel2->height());

    // Both menus must be filled before AllRefresh below, which picks swatches from
    // TBImageListColors and ticks the width items.
    MakeTToolBarColors();
    MakeTBToolBarEpaisseurs();
    // A clone window registers under a key of its own. The key is kept in a member because the
    // destructor needs the same one to unregister.
    paletteOwner_ =
        int(Graph->IsClone() ? TColorToolbarOwner::ColorOptions2DClone : TColorToolbarOwner::ColorOptions2D);
    // The registered callback holds a guarded pointer, not a bare this: once the tool window is
    // gone, the call does nothing.
    QPointer<TFColorsGraph> self(this);
    RegisterColorToolbars(TColorToolbarOwner(paletteOwner_), [self] {
        if (self)
            self->MakeTToolBarColors();
    });

    // The first refresh gives the controls the graph's present state. The dock is then docked but
    // left hidden until ShowToolWindow.
    AllRefresh();
    DockToolWindowLeft(*Graph, dock);
    dock->hide();
}

// The callback is taken out of the registry before the dock is deleted, so that no palette change
// can ask for a menu whose widgets are going away.
TFColorsGraph::~TFColorsGraph()
{
    // Read from the member: the graph window may be half destroyed already.
    UnregisterColorToolbars(TColorToolbarOwner(paletteOwner_));
    // The dock belongs to the graph window; it goes with its tool window.
    delete TBToolWindowColorsGraph;
}

// Makes a swatch button that opens the shared colour menu. The callback passes this very button
// on, which makes it the ColorTarget and ticks its present colour before a pick is handled.
QToolButton *TFColorsGraph::colourButton(QWidget *parent, const QString &name, const QString &caption,
                                         const QString &hint)
{
    auto *button = MakeMenuToolButton(parent, name, hint,
                                      QSize(TColorsContainer::SwatchWidth, TColorsContainer::SwatchHeight));
    // "C" is only the axis buttons' name: a lone letter beside the swatch reads as a cut word.
    button->setText(caption);
    // The caption is set but stays hidden in this style. The constructor puts the background
    // button back to text beside the icon, so its caption does show.
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    LinkSubitems(button->menu(), TBSubmenuItemCol, [this, button](QMenu *) { TBSubmenuItemCOLXXXPopup(button); });
    return button;
}

QToolButton *TFColorsGraph::thicknessButton(QWidget *parent, const QString &name, const QString &hint)
{
    auto *button = MakeMenuToolButton(parent, name, hint, QSize(12, 12));
    // first() must not be called on an empty list, so without pictures the button simply keeps the
    // icon it was made with.
    if (!Graph->TBImageListEpaisseursFirst.isEmpty())
        button->setIcon(MaskedIcon(Graph->TBImageListEpaisseursFirst.first(), qRgb(255, 255, 255)));
    LinkSubitems(button->menu(), TBSubmenuItemThickness,
                 [this, button](QMenu *) { TBSubmenuItemEPAISSXXXPopup(button); });
    return button;
}

// ---------------------------------------------------------------- showing

void TFColorsGraph::ShowToolWindow()
{
    if (!TBToolWindowColorsGraph)
        return;
    // The refresh comes before show(), so the window appears with the graph's present colours,
    // widths and ticks.
    AllRefresh();
    TBToolWindowColorsGraph->show();
    TBToolWindowColorsGraph->raise();
}

void TFColorsGraph::HideToolWindow()
{
    if (TBToolWindowColorsGraph)
        TBToolWindowColorsGraph->hide();
}

bool TFColorsGraph::ToolWindowVisible() const
{
    // Shown by its toggle (the graph window itself may not be on the screen yet).
    return TBToolWindowColorsGraph && !TBToolWindowColorsGraph->isHidden();
}

void TFColorsGraph::TBToolWindowColorsGraphClose()
{
    // Without the graph window or its menu item there is no tick to keep in step, so hiding the
    // dock is enough.
    if (!Graph || !Graph->TBItemColorsGraph) {
        HideToolWindow();
        return;
    }
    // As the menu item clicked while the tool window shows: its tick goes, the window hides.
    Graph->TBItemColorsGraph->setChecked(true);
    Graph->TBItemToolsColorsGraphClick(Graph->TBItemColorsGraph);
}

// ---------------------------------------------------------------- refresh

void TFColorsGraph::FunctionsRefresh()
{
    // With no function in the graph there is nothing for the menu to list, so the button is
    // disabled.
    if (Graph && TBSubmenuItemFunctions)
        TBSubmenuItemFunctions->setEnabled(Graph->Core.Functions.FunctionCount() > 0);
}

void TFColorsGraph::AllRefresh()
{
    // The graph's three colours are added to the palette before it is compared with builtPalette_,
    // so that a colour new to it brings a new menu and the marking below works with swatches that
    // include it.
    if (Graph) {
        FunctionsRefresh();
        const TGraphState2D &g = Graph->Core.Graph;
        TColorsContainer &palette = ColorsContainer();
        for (TColor c : {g.GraphBackColor, g.GraphAxeXColor, g.GraphAxeYColor})
            palette.AddColor(c);
        // The refresh runs at every redraw: the menu is made again only when the palette moved.
        if (palette.Colors != builtPalette_)
            MakeTToolBarColors();
        // Marking moves the targets as a side effect: after this block ColorTarget and
        // ThicknessTarget both name the y axis buttons, and the shared ticks are the y axis's. The
        // popup handlers set them again for the button concerned.
        markAll();
        TBToolBarEpaisseursBeforePopup(TBSubmenuItemAxeXThickness, g.AxeXThickness);
        TBToolBarEpaisseursBeforePopup(TBSubmenuItemAxeYThickness, g.AxeYThickness);
    }
    UpdateAllCheckBox();
}

void TFColorsGraph::markAll()
{
    if (!Graph)
        return;
    const TGraphState2D &g = Graph->Core.Graph;
    // Each call overwrites the ticks of the one shared menu and ColorTarget, so the last one wins.
    // A caller that still needs its target has to save it first and put it back, as the two colour
    // pick handlers do.
    TBToolBarColorsBeforePopup(TBSubmenuItemBkgColor, g.GraphBackColor);
    TBToolBarColorsBeforePopup(TBSubmenuItemGraphAxeXColor, g.GraphAxeXColor);
    TBToolBarColorsBeforePopup(TBSubmenuItemGraphAxeYColor, g.GraphAxeYColor);
}

void TFColorsGraph::UpdateAllCheckBox()
{
    if (Graph) {
        // The refresh runs inside the redraw and the document reader: the boxes only follow.
        const bool armed = HandlersArmed;
        // Without this, setChecked would run CheckBoxBLabelClick, which writes to the graph and
        // asks for another redraw from within the redraw. The saved value is put back instead of
        // true, so a refresh nested in a disarmed stretch leaves it disarmed.
        HandlersArmed = false;
        CheckBoxBAxeX->setChecked(Graph->Core.Graph.BAxeX);
        CheckBoxBAxeY->setChecked(Graph->Core.Graph.BAxeY);
        HandlersArmed = armed;
    }
    // Called explicitly because toggled is not emitted when a box already has the wanted state,
    // and because without a graph the boxes are not set at all.
    enableAxisControls();
}

void TFColorsGraph::enableAxisControls()
{
    // An axis that is not drawn has its colour and width buttons disabled. The states are read
    // from the boxes, not from the graph, so they are right even before the graph has been told.
    const bool x = CheckBoxBAxeX->isChecked(), y = CheckBoxBAxeY->isChecked();
    TBSubmenuItemGraphAxeXColor->setEnabled(x);
    TBSubmenuItemAxeXThickness->setEnabled(x);
    TBSubmenuItemGraphAxeYColor->setEnabled(y);
    TBSubmenuItemAxeYThickness->setEnabled(y);
}

void TFColorsGraph::CheckBoxBLabelClick(QCheckBox *sender)
{
    // The buttons follow the box even while the handlers are disarmed; only the change of the
    // graph and the redraw depend on HandlersArmed.
    enableAxisControls();
    if (!HandlersArmed || !Graph || !sender)
        return;
    TGraphState2D &g = Graph->Core.Graph;
    if (sender == CheckBoxBAxeX)
        g.SetBAxeX(sender->isChecked());
    else if (sender == CheckBoxBAxeY)
        g.SetBAxeY(sender->isChecked());
    FGraphiquesParentUpdate();
}

void TFColorsGraph::FGraphiquesParentUpdate()
{
    // The redraw comes back into this window through AllRefresh, which moves ColorTarget and
    // ThicknessTarget. Handlers that need a target afterwards copy it beforehand.
    if (Graph)
        Graph->RedrawObjects();
}

// ---------------------------------------------------------------- colours

void TFColorsGraph::MakeTToolBarColors()
{
    // Takes the swatches and the menu from the shared palette, then records that palette in
    // builtPalette_. Without that record AllRefresh would see a difference at every redraw and
    // make the menu again each time.
    const TColorsContainer &palette = ColorsContainer();
    TBImageListColors = ToolPaletteSwatches();
    ColorPalette->MakeTToolBarColors();
    builtPalette_ = palette.Colors;
    if (Graph)
        Graph->MakeTBImageListAutresCouleurs();
    // Picture 0 is for the other colours item, picture 1 for the fills item. value() returns a
    // null image when the list is too short, so a missing graph gives blank icons and no access
    // out of range.
    const QList<QImage> &others = Graph ? Graph->TBImageListAutresCouleurs : QList<QImage>();
    if (QAction *item = ColorPalette->OtherColorsItem())
        item->setIcon(plainIcon(others.value(0)));
    if (QAction *item = ColorPalette->FillsItem()) {
        item->setIcon(plainIcon(others.value(1)));
        // Without a fill chooser in the program the item is there but cannot be used.
        item->setEnabled(bool(fillChooserFactory()));
    }
}

TColor TFColorsGraph::ShownColor(const QToolButton *menu) const
{
    // Reads back what TBToolBarColorsBeforePopup stored on the button. A button that was never
    // marked has no such property, and toUInt then gives 0.
    return menu ? TColor(menu->property("ShownColor").toUInt()) : clBlack;
}

// Ticks c in the shared menu, shows it on the button and makes that button the target of the next
// pick. Despite its name it also runs at refreshes and after picks, not just before the menu
// opens.
void TFColorsGraph::TBToolBarColorsBeforePopup(QToolButton *menu, TColor c)
{
    if (!menu)
        return;
    const bool background = menu == TBSubmenuItemBkgColor;
    // Only the background can be filled with something other than a plain colour, so the axis
    // buttons always show a swatch.
    const bool picture = background && Graph && Graph->BitMapObjectGraphBackGround();
    const int match = ColorPalette->TBToolBarColorsBeforePopup(static_cast<QAction *>(nullptr), c, background, picture);
    QImage shown = ToolSwatchFor(TBImageListColors, match, c);
    if (picture && Graph) {
        // A background picture: the button shows the fill's preview.
        Graph->MakeTBImageListAutresCouleurs();
        shown = Graph->TBImageListAutresCouleurs.value(1);
    }
    menu->setIcon(plainIcon(shown));
    menu->setProperty("ShownColor", uint(c));
    // The pick handlers know their button from this field alone, since the items of the shared
    // menu carry no trace of the button they were opened from.
    ColorTarget = menu;
}

TColor TFColorsGraph::targetColour(const QToolButton *menu) const
{
    // Any button other than the two axis ones, null included, gives the background colour.
    if (!Graph)
        return clBlack;
    const TGraphState2D &g = Graph->Core.Graph;
    if (menu == TBSubmenuItemGraphAxeXColor)
        return g.GraphAxeXColor;
    if (menu == TBSubmenuItemGraphAxeYColor)
        return g.GraphAxeYColor;
    return g.GraphBackColor;
}

void TFColorsGraph::TBSubmenuItemCOLXXXPopup(QToolButton *sender)
{
    if (Graph && sender)
        TBToolBarColorsBeforePopup(sender, targetColour(sender));
}

void TFColorsGraph::TToolBarSubColorItemClick(QAction *sender)
{
    // An item without a swatch index stands for black; any other gives the colour it carries.
    const TColor c = ItemImageIndex(sender) < 0 ? clBlack : TColorPaletteMenu::ItemColor(sender);
    if (!Graph || !ColorTarget)
        return;
    // The target is copied because the redraw and markAll below both move ColorTarget. Without the
    // copy, a second pick from the same open menu could go to the y axis.
    QToolButton *target = ColorTarget;
    TBToolBarColorsBeforePopup(target, c);
    TGraphState2D &g = Graph->Core.Graph;
    if (target == TBSubmenuItemBkgColor) {
        g.SetGraphBackColor(c);
        // A plain colour replaces any gradient, texture, picture or pattern.
        Graph->RemoveGraphBackgroundObject();
    } else if (target == TBSubmenuItemGraphAxeXColor) {
        g.SetGraphAxeXColor(c);
    } else if (target == TBSubmenuItemGraphAxeYColor) {
        g.SetGraphAxeYColor(c);
    }
    FGraphiquesParentUpdate();
    // The graph window's own colour and function menus are made again after the redraw, when the
    // graph already holds the new colour.
    Graph->MakeTToolBarColors();
    Graph->RebuildFunctionMenus();
    // Marks all three buttons from the graph's state, which leaves the y axis as target; the next
    // line gives the target back to the button just used.
    markAll();
    ColorTarget = target;
}

void TFColorsGraph::TBItemAutresCouleursClick()
{
    if (!Graph || !ColorTarget)
        return;
    // Kept for the same reason as in TToolBarSubColorItemClick: the redraw after the dialog
    // changes ColorTarget.
    QToolButton *target = ColorTarget;
    TColor c = targetColour(target);
    ColorDialog.Color = c;
    const bool confirmed = ColorDialog.execute();
    if (confirmed)
        c = ColorDialog.Color;
    // A cancelled choice gives the present colour back to its setter: nothing changes.
    TGraphState2D &g = Graph->Core.Graph;
    if (target == TBSubmenuItemBkgColor) {
        g.SetGraphBackColor(c);
        // A cancelled dialog must leave a gradient, texture or picture in place, so the background
        // object is removed only after a confirmed choice.
        if (confirmed)
            Graph->RemoveGraphBackgroundObject();
    } else if (target == TBSubmenuItemGraphAxeXColor) {
        g.SetGraphAxeXColor(c);
    } else if (target == TBSubmenuItemGraphAxeYColor) {
        g.SetGraphAxeYColor(c);
    }
    FGraphiquesParentUpdate();
    // The colour joins the palette before the menus are made, because they are built from the
    // palette and would otherwise lack it.
    ColorsContainer().AddColor(c);
    MakeTToolBarColors();
    UpdateAllToolBarColors();
    markAll();
    ColorTarget = target;
}

void TFColorsGraph::TBItemDegradesTexturesClick()
{
    if (!Graph)
        return;
    // The window's one fill routine: chooser, background object at the head of the shape list
    // (depth -1) or a plain background colour, then the redraw and the colour menus of every
    // window (this one included).
    Graph->TBItemDegradesTexturesClick();
    // Shows the result on the background button, as a preview of the fill or as a plain swatch,
    // and leaves that button as ColorTarget whichever one the menu was opened from.
    TBToolBarColorsBeforePopup(TBSubmenuItemBkgColor, Graph->Core.Graph.GraphBackColor);
}

// ---------------------------------------------------------------- widths

void TFColorsGraph::MakeTBToolBarEpaisseurs()
{
    // Fills the shared width menu with nine items. Item k stands for a width of k + 1: item 0 is
    // labelled "1 pt" and item 3 "4 pts". The picture list must hold at least nine entries, since
    // at() does not tolerate an index out of range. Clearing first lets the method run again
    // without doubling the items.
    TBImageListEpaisseurs = ToolThicknessPictures();
    TBSubmenuItemThickness->clear();
    for (int k = 0; k < 9; ++k) {
        TToolbarItem *item = AddToolbarItem(TBSubmenuItemThickness, k, k, 2);
        item->setCheckable(true);
        item->setIcon(MaskedIcon(TBImageListEpaisseurs.at(k), qRgb(255, 255, 255)));
        item->setToolTip(FormatInteger(k + 1) + (k > 0 ? QStringLiteral(" pts") : QStringLiteral(" pt")));
        connect(item, &QAction::triggered, this, [this, item] { TToolBarSubEpaisseurItemClick(item); });
    }
}

void TFColorsGraph::TBToolBarEpaisseursBeforePopup(QToolButton *menu, int width)
{
    // Index and width differ by one: a width of 3 ticks the item of index 2. A width outside 1 to
    // 9 leaves every item unticked, and entries without an index are passed over.
    for (QAction *a : TBSubmenuItemThickness->actions())
        if (ItemImageIndex(a) >= 0)
            a->setChecked(ItemImageIndex(a) + 1 == width);
    ThicknessTarget = menu;
}

void TFColorsGraph::TBSubmenuItemEPAISSXXXPopup(QToolButton *sender)
{
    if (!Graph || !sender)
        return;
    const TGraphState2D &g = Graph->Core.Graph;
    // Any sender but the y axis button is given the x axis's width.
    TBToolBarEpaisseursBeforePopup(sender, sender == TBSubmenuItemAxeYThickness ? g.AxeYThickness : g.AxeXThickness);
}

void TFColorsGraph::TToolBarSubEpaisseurItemClick(QAction *sender)
{
    // The inverse of the tick rule: the item of index 4 sets a width of 5.
    const int width = ItemImageIndex(sender) + 1;
    QToolButton *target = ThicknessTarget;
    TBToolBarEpaisseursBeforePopup(target, width);
    // The width goes to the axis whose button was the last target. With no target neither setter
    // is called, though the redraw below still runs.
    if (Graph && target == TBSubmenuItemAxeXThickness)
        Graph->Core.Graph.SetAxeXThickness(width);
    else if (Graph && target == TBSubmenuItemAxeYThickness)
        Graph->Core.Graph.SetAxeYThickness(width);
    FGraphiquesParentUpdate();
}

// ---------------------------------------------------------------- functions

void TFColorsGraph::TBSubmenuItemFunctionsPopup()
{
    if (!Graph)
        return;
    // The dialogs opened from these items take their default place.
    Graph->EditorPopupPoint = QPoint(-32000, -32000);
    const TGraphState2D &g = Graph->Core.Graph;
    // The graph's colours go into the palette before the menus are rebuilt, so that the new menus
    // can offer them.
    for (TColor c : {g.GraphBackColor, g.GraphAxeXColor, g.GraphAxeYColor})
        ColorsContainer().AddColor(c);
    // The rebuild is done on the graph window's menus because this button's items are linked to
    // them.
    Graph->RebuildFunctionMenus();
    Graph->MakeTToolBarColors();
}

// ---------------------------------------------------------------- the window's side

void TFGraphiques::FunctionsRefreshColorsToolWindow()
{
    // The slot is empty as long as the tool window has not been made; there is then nothing to
    // refresh, as its constructor reads the state itself.
    if (const auto &tool = OptionToolWindows[otkColors])
        tool->FunctionsRefresh();
}

// ---------------------------------------------------------------- maker

std::unique_ptr<IOptionToolWindow2D> MakeColorsGraph(TFGraphiques &owner)
{
    // The constructor builds the whole window and leaves it hidden. The caller owns the result,
    // and destroying it also deletes the dock.
    return std::make_unique<TFColorsGraph>(owner);
}

} // namespace jorvane
