// The tool window "Fond, fonctions et axes" of a 3D graph window: its controls, its swatch and
// width menus, and what a pick does to the window it belongs to.
#include "graph3d/tools/colourswindow3d.h"

#include <QCheckBox>
#include <QDockWidget>
#include <QFrame>
#include <QMenu>
#include <QPainter>
#include <QSignalBlocker>
#include <QToolButton>

#include <new>

#include "common/program/dialogs.h"
#include "common/text/numberformat.h"
#include "controls/colors/colorpalettemenu.h"
#include "controls/colors/colorscontainer.h"
#include "controls/popups/toolbaritem.h"
#include "graph3d/window/tfgraphiques3d.h"
#include "graphwidgets/menus/thicknessicons.h"
#include "graphwidgets/tools/tooldock.h"
#include "graphwidgets/tools/toolwindowparts.h"

namespace jorvane {

namespace {

// The height follows from the layout below: the axis frames start at 59, 105 and 151 and are 44
// high, so the last ends at 195 and leaves 4 pixels of the 199.
constexpr int ColoursPanelWidth = 122, ColoursPanelHeight = 199;
const char *const ColoursAxisLetters[3] = {"X", "Y", "Z"};

QFrame *coloursBevel(QWidget *parent, const QString &name, int y)
{
    auto *line = new QFrame(parent);
    line->setObjectName(name);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(4, y, ColoursPanelWidth - 8, 4);
    return line;
}

// The fixed picture of the width buttons: three lines of growing width.
QIcon coloursWidthPicture()
{
    QImage img(12, 12, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    // Without a pen a rectangle fills exactly its width and height; an outline would add a pixel
    // each way and close the gaps. The bars take rows 1, 4 to 5 and 8 to 10, two clear rows apart.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawRect(1, 1, 10, 1);
    p.drawRect(1, 4, 10, 2);
    p.drawRect(1, 8, 10, 3);
    return QIcon(QPixmap::fromImage(img));
}

// The picture of the bounds buttons: a segment between two ticks.
QIcon coloursBoundsPicture()
{
    QImage img(12, 12, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setPen(Qt::black);
    p.drawLine(1, 3, 1, 9);
    p.drawLine(10, 3, 10, 9);
    p.drawLine(1, 6, 10, 6);
    return QIcon(QPixmap::fromImage(img));
}

} // namespace

// ---------------------------------------------------------------- creation

TFColorsGraph3D::TFColorsGraph3D(TFGraphiques3D &graph) : FGraphiquesParent(&graph)
{
    const TToolWindowShell shell =
        MakeToolWindowShell(graph, QStringLiteral("Fond, fonctions et axes"), QStringLiteral("TBToolWindowColorsGraph"),
                            QStringLiteral("PanelColorsGraph"), QSize(ColoursPanelWidth, ColoursPanelHeight));
    auto *dock = shell.Dock;
    // Closing the dock goes through the 3D window's own switch, so that the menu items that show
    // this tool window are unchecked with it.
    dock->OnClose = [this] { TBToolWindowColorsGraphClose(); };
    TBToolWindowColorsGraph = dock;

    PanelColorsGraph = shell.Panel;
    dock->setWidget(PanelColorsGraph);

    // One swatch menu and one width menu serve all the buttons. They are made before any button
    // because colourButton and thicknessButton link to them, and a pick finds its button through
    // ColorTarget or ThicknessTarget.
    const TToolColourMenus menus = MakeToolColourMenus(PanelColorsGraph, false);
    ColorPalette = menus.Palette;
    TBSubmenuItemCol = menus.Colours;
    TBSubmenuItemThickness = menus.Thickness;
    ColorPalette->OnSwatchItemClick = [this](QAction *item) { TToolBarSubColorItemClick(item); };
    ColorPalette->OnOtherColors = [this] { TBItemAutresCouleursClick(); };

    TBSubmenuItemBkgColor = colourButton(PanelColorsGraph, QStringLiteral("TBSubmenuItemBkgColor"),
                                         QStringLiteral("Couleur du fond"),
                                         QStringLiteral("Définir la couleur du fond du graphique"));
    // colourButton leaves its buttons with the icon only; this one is wide enough to show its
    // caption beside the swatch.
    TBSubmenuItemBkgColor->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    TBSubmenuItemBkgColor->setGeometry(6, 4, 110, 19);
    Bevel1 = coloursBevel(PanelColorsGraph, QStringLiteral("Bevel1"), 26);

    TBSubmenuItemFunctions =
        MakeMenuToolButton(PanelColorsGraph, QStringLiteral("TBSubmenuItemFunctions"),
                           QStringLiteral("Fonctions"));
    TBSubmenuItemFunctions->setText(QStringLiteral("Fonction(s)..."));
    TBSubmenuItemFunctions->setGeometry(11, 32, 99, 19);
    QMenu *functions = TBSubmenuItemFunctions->menu();
    // The items are those of the window's own functions menu, and the handler linked with them
    // brings that menu and the palette up to date. If the window has no such menu, the button's
    // menu stays empty.
    if (graph.TBSubmenuItemFunctions)
        LinkSubitems(functions, graph.TBSubmenuItemFunctions, [this](QMenu *) { TBSubmenuItemBkgColorPopup(); });
    Bevel2 = coloursBevel(PanelColorsGraph, QStringLiteral("Bevel2"), 54);

    const QString zHint = QStringLiteral("Tracé de l'axe Z");
    for (int a = 0; a < 3; ++a) {
        const QString letter = QLatin1String(ColoursAxisLetters[a]);
        auto *panel = new QFrame(PanelColorsGraph);
        panel->setObjectName(QStringLiteral("Panel%1").arg(a + 1));
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setFrameShadow(QFrame::Raised);
        panel->setGeometry(11, 59 + 46 * a, 99, 44);
        Panels[size_t(a)] = panel;
        auto *box = new QCheckBox(QStringLiteral("Axe ") + letter + QStringLiteral(" ?"), panel);
        box->setObjectName(QStringLiteral("CheckBoxBAxe") + letter);
        box->setToolTip(a < 2 ? QStringLiteral("Tracé de l'axe ") + letter : zHint);
        box->setGeometry(4, 4, 70, 13);
        // The toggled signal also comes from setChecked, not just from a click, so the handler
        // relies on HandlersArmed to tell a refresh from the user's choice.
        connect(box, &QCheckBox::toggled, this, [this, box] { CheckBoxBLabelClick(box); });
        CheckBoxBAxe[size_t(a)] = box;
        QToolButton *colour =
            colourButton(panel, QStringLiteral("TBSubmenuItemGraphAxe") + letter + QStringLiteral("Color"),
                         QStringLiteral("C"), QStringLiteral("Définir la couleur de l'axe ") + letter);
        colour->setGeometry(8, 21, 27, 19);
        TBSubmenuItemGraphAxeColor[size_t(a)] = colour;
        QToolButton *width =
            thicknessButton(panel, QStringLiteral("TBSubmenuItemAxe") + letter + QStringLiteral("Thickness"),
                            QStringLiteral("Définir l'épaisseur de l'axe ") + letter);
        width->setGeometry(36, a == 0 ? 20 : 21, 27, 19);
        TBSubmenuItemAxeThickness[size_t(a)] = width;
        auto *bounds = new QToolButton(panel);
        bounds->setObjectName(QStringLiteral("TBSubmenuItemAxe") + letter + QStringLiteral("MinMax"));
        bounds->setToolTip(QStringLiteral("Définir le minimum et le maximum de l'axe ") + letter);
        bounds->setIcon(coloursBoundsPicture());
        bounds->setPopupMode(QToolButton::InstantPopup);
        bounds->setAutoRaise(true);
        bounds->setGeometry(64, 21, 27, 19);
        auto *boundsMenu = new QMenu(bounds);
        boundsMenu->setObjectName(bounds->objectName() + QStringLiteral("Menu"));
        bounds->setMenu(boundsMenu);
        TBSubmenuItemAxeMin[size_t(a)] =
            NamedMenu(QStringLiteral("TBSubmenuItemAxe") + letter + QStringLiteral("Min"), QStringLiteral("Min"), boundsMenu);
        TBSubmenuItemAxeMax[size_t(a)] =
            NamedMenu(QStringLiteral("TBSubmenuItemAxe") + letter + QStringLiteral("Max"), QStringLiteral("Max"), boundsMenu);
        boundsMenu->addMenu(TBSubmenuItemAxeMin[size_t(a)]);
        boundsMenu->addMenu(TBSubmenuItemAxeMax[size_t(a)]);
        // Min and Max stay empty here and are filled when the menu opens, because the window's
        // submenus they borrow from need not exist yet.
        connect(boundsMenu, &QMenu::aboutToShow, this, [this] { TBSubmenuItemAxeMinMaxPopup(); });
        TBSubmenuItemAxeMinMax[size_t(a)] = bounds;
    }

    // The swatches and the width items must exist before AllRefresh below, which draws the buttons
    // from the first and checks the second.
    MakeTToolBarColors();
    MakeTBToolBarEpaisseurs();
    // A clone registers under an owner of its own. The value is kept so that the destructor
    // removes the same entry without asking the window.
    paletteOwner_ = int(graph.IsClone() ? TColorToolbarOwner::ColorOptions3DClone : TColorToolbarOwner::ColorOptions3D);
    // The registered function holds a guarded pointer, so a call that comes after this object is
    // gone does nothing.
    QPointer<TFColorsGraph3D> self(this);
    RegisterColorToolbars(TColorToolbarOwner(paletteOwner_), [self] {
        if (self)
            self->MakeTToolBarColors();
    });

    AllRefresh();
    DockToolWindowLeft(graph, dock);
    dock->hide();
    // It lives as long as its dock, which the window owns.
    setParent(dock);
}

TFColorsGraph3D::~TFColorsGraph3D()
{
    UnregisterColorToolbars(TColorToolbarOwner(paletteOwner_));
}

// Makes a button that opens the shared swatch menu. The handler given to the link receives this
// very button and makes it ColorTarget, which is how a later pick knows what to colour.
QToolButton *TFColorsGraph3D::colourButton(QWidget *parent, const QString &name, const QString &caption,
                                           const QString &hint)
{
    auto *button = MakeMenuToolButton(parent, name, hint,
                                      QSize(TColorsContainer::SwatchWidth, TColorsContainer::SwatchHeight));
    // "C" is only the axis buttons' name: a lone letter beside the swatch reads as a cut word.
    button->setText(caption);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    LinkSubitems(button->menu(), TBSubmenuItemCol, [this, button](QMenu *) { TBSubmenuItemCOLXXXPopup(button); });
    return button;
}

// The same scheme as colourButton for the shared width menu, with ThicknessTarget as the button a
// pick applies to. The icon is fixed and does not follow the width chosen.
QToolButton *TFColorsGraph3D::thicknessButton(QWidget *parent, const QString &name, const QString &hint)
{
    auto *button = MakeMenuToolButton(parent, name, hint, QSize(12, 12));
    button->setIcon(coloursWidthPicture());
    LinkSubitems(button->menu(), TBSubmenuItemThickness,
                 [this, button](QMenu *) { TBSubmenuItemEPAISSXXXPopup(button); });
    return button;
}

// ---------------------------------------------------------------- showing

void TFColorsGraph3D::ShowToolWindow()
{
    // The controls are brought in line with the window's Params before the panel is seen.
    AllRefresh();
    TBToolWindowColorsGraph->show();
    TBToolWindowColorsGraph->raise();
}

void TFColorsGraph3D::HideToolWindow()
{
    TBToolWindowColorsGraph->hide();
}

bool TFColorsGraph3D::ToolWindowVisible() const
{
    // Shown by its toggle (the 3D window itself may not be on the screen yet).
    return TBToolWindowColorsGraph && !TBToolWindowColorsGraph->isHidden();
}

void TFColorsGraph3D::TBToolWindowColorsGraphClose()
{
    // ShowColorsToolWindow(false) comes back to HideToolWindow and also unchecks the menu items;
    // with the 3D window gone, only the dock is left to hide.
    if (FGraphiquesParent)
        FGraphiquesParent->ShowColorsToolWindow(false);
    else
        HideToolWindow();
}

// ---------------------------------------------------------------- refresh

void TFColorsGraph3D::FunctionsRefresh()
{
    if (FGraphiquesParent)
        TBSubmenuItemFunctions->setEnabled(FGraphiquesParent->NbFComposite() > 0);
}

// Brings every control in line with Params. The order matters: the colours in use enter the
// palette, the swatch menu is rebuilt if the palette differs from the one it was built from, and
// only then are the buttons matched against the swatches.
void TFColorsGraph3D::AllRefresh()
{
    if (FGraphiquesParent) {
        FunctionsRefresh();
        const TGraph3DState &p = FGraphiquesParent->Params;
        TColorsContainer &palette = ColorsContainer();
        for (TColor c : {p.GraphBackColor, p.Axes[0].Color, p.Axes[1].Color, p.Axes[2].Color})
            palette.AddColor(c);
        // The refresh runs at every full redraw: the menu is made again only when the palette
        // moved.
        if (palette.Colors != builtPalette_)
            MakeTToolBarColors();
        markAll();
        // Each call checks the shared width menu for its axis and moves ThicknessTarget, so the
        // loop ends with both on the Z axis; opening a button's menu sets them again for that
        // button.
        for (int a = 0; a < 3; ++a)
            TBToolBarEpaisseursBeforePopup(TBSubmenuItemAxeThickness[size_t(a)], p.Axes[size_t(a)].Thick);
    }
    UpdateAllCheckBox();
}

// Redraws the swatch on the four colour buttons. As a side effect ColorTarget ends on the Z axis
// button, so a handler that still needs its target must hold a copy across any refresh.
void TFColorsGraph3D::markAll()
{
    if (!FGraphiquesParent)
        return;
    const TGraph3DState &p = FGraphiquesParent->Params;
    TBToolBarColorsBeforePopup(TBSubmenuItemBkgColor, p.GraphBackColor);
    for (int a = 0; a < 3; ++a)
        TBToolBarColorsBeforePopup(TBSubmenuItemGraphAxeColor[size_t(a)], p.Axes[size_t(a)].Color);
}

void TFColorsGraph3D::UpdateAllCheckBox()
{
    if (FGraphiquesParent) {
        // Run inside the full redraw: the boxes only follow, their handler would redraw again.
        const bool armed = HandlersArmed;
        HandlersArmed = false;
        for (int a = 0; a < 3; ++a)
            CheckBoxBAxe[size_t(a)]->setChecked(FGraphiquesParent->Params.Axes[size_t(a)].Visible);
        HandlersArmed = armed;
    }
    // Needed even after the boxes are set: toggled is sent only on a change, so a box that starts
    // unchecked for a hidden axis would otherwise leave its buttons enabled.
    enableAxisControls();
}

// Colour, width and bounds of an axis can be used only while its box is checked. The box is read,
// not Params, so a click shows its effect before the window has stored it.
void TFColorsGraph3D::enableAxisControls()
{
    for (int a = 0; a < 3; ++a) {
        const bool on = CheckBoxBAxe[size_t(a)]->isChecked();
        TBSubmenuItemGraphAxeColor[size_t(a)]->setEnabled(on);
        TBSubmenuItemAxeThickness[size_t(a)]->setEnabled(on);
        TBSubmenuItemAxeMinMax[size_t(a)]->setEnabled(on);
    }
}

void TFColorsGraph3D::CheckBoxBLabelClick(QCheckBox *sender)
{
    // Done ahead of the tests, so that a box set by a refresh also updates its buttons; what
    // follows is for a user's click only.
    enableAxisControls();
    if (!HandlersArmed || !ToolWindowVisible() || !FGraphiquesParent || !sender)
        return;
    for (int a = 0; a < 3; ++a)
        if (sender == CheckBoxBAxe[size_t(a)]) {
            // The setter refreshes this window: its boxes are set again, disarmed.
            HandlersArmed = false;
            FGraphiquesParent->Params.SetAxeVisible(a, sender->isChecked());
            HandlersArmed = true;
        }
    FGraphiquesParentUpdate();
}

// The setters have already stored the change; this only shows it, from the cached surfaces. While
// the tool window is hidden nothing is redrawn from here.
void TFColorsGraph3D::FGraphiquesParentUpdate()
{
    if (FGraphiquesParent && ToolWindowVisible())
        FGraphiquesParent->RedrawFromCacheNow();
}

// ---------------------------------------------------------------- colours

void TFColorsGraph3D::MakeTToolBarColors()
{
    // Keeps three things in step: the swatch pictures, the menu items and builtPalette_. Were the
    // last not updated, AllRefresh would see a difference and rebuild the menu at every full
    // redraw.
    const TColorsContainer &palette = ColorsContainer();
    TBImageListColors = ToolPaletteSwatches();
    ColorPalette->MakeTToolBarColors();
    builtPalette_ = palette.Colors;
    // The icon is set again after each build of the menu, and only if the menu has that item.
    if (QAction *others = ColorPalette->OtherColorsItem())
        others->setIcon(QIcon(QPixmap::fromImage(OtherColoursIcon())));
}

// Marks the colour c in the shared menu, draws it on the button and makes the button ColorTarget.
// All three go together, so even a call meant only to repaint a button moves the target; a null
// button changes nothing.
void TFColorsGraph3D::TBToolBarColorsBeforePopup(QToolButton *button, TColor c)
{
    if (!button)
        return;
    const int match = ColorPalette->TBToolBarColorsBeforePopup(static_cast<QAction *>(nullptr), c, false, false);
    const QImage shown = ToolSwatchFor(TBImageListColors, match, c);
    button->setIcon(QIcon(QPixmap::fromImage(shown)));
    button->setProperty("ShownColor", uint(c));
    ColorTarget = button;
}

// The colour in force for a button, read from Params and not from the icon. Black is the answer
// without a window, without a button, or for a button that sets no colour.
TColor TFColorsGraph3D::TargetColour(const QToolButton *button) const
{
    if (!FGraphiquesParent || !button)
        return clBlack;
    const TGraph3DState &p = FGraphiquesParent->Params;
    const int a = axisOf(button, TBSubmenuItemGraphAxeColor);
    if (a >= 0)
        return p.Axes[size_t(a)].Color;
    return button == TBSubmenuItemBkgColor ? p.GraphBackColor : clBlack;
}

// Gives 0, 1 or 2 for X, Y or Z, and -1 for a control that is not in the array. The null test
// matters because a null control would equal a slot that is not filled yet.
int TFColorsGraph3D::axisOf(const QObject *control, const std::array<QToolButton *, 3> &buttons) const
{
    for (int a = 0; a < 3; ++a)
        if (control && control == buttons[size_t(a)])
            return a;
    return -1;
}

// Run for the button whose menu is used: the shared menu still carries the marks of the last
// button handled, so they are set again from this one's present colour.
void TFColorsGraph3D::TBSubmenuItemCOLXXXPopup(QToolButton *sender)
{
    if (FGraphiquesParent && sender)
        TBToolBarColorsBeforePopup(sender, TargetColour(sender));
}

void TFColorsGraph3D::TToolBarSubColorItemClick(QAction *sender)
{
    // An item without a picture index stands for black; the others carry their own colour.
    const TColor c = ItemImageIndex(sender) < 0 ? clBlack : TColorPaletteMenu::ItemColor(sender);
    // A copy is needed because the setter and the redraw can run AllRefresh, which leaves
    // ColorTarget on the Z axis button. Guarded, it turns null if the button is deleted meanwhile.
    QPointer<QToolButton> target = ColorTarget;
    TBToolBarColorsBeforePopup(target, c);
    if (FGraphiquesParent && target) {
        TGraph3DState &p = FGraphiquesParent->Params;
        if (target == TBSubmenuItemBkgColor)
            p.SetGraphBackColor(c);
        else if (const int a = axisOf(target, TBSubmenuItemGraphAxeColor); a >= 0)
            p.SetAxeColor(a, c);
    }
    FGraphiquesParentUpdate();
    if (FGraphiquesParent) {
        // The window's own colour and function menus are remade once the new colour is stored.
        FGraphiquesParent->MakeTToolBarColors();
        FGraphiquesParent->MakeTToolBarFunctions(FGraphiquesParent->TBSubmenuItemFunctions);
    }
    // Puts the target back on the button just used. After a pick for X, a refresh would otherwise
    // have left it on Z, and the next choice without a new popup would colour the wrong axis.
    ColorTarget = target;
}

void TFColorsGraph3D::TBItemAutresCouleursClick()
{
    // Taken before the dialog opens, since a refresh while it is open can move ColorTarget.
    // Without a target the dialog starts on black, and the colour chosen only joins the palette.
    QPointer<QToolButton> target = ColorTarget;
    TColor c = TargetColour(target);
    ColorDialog.Color = c;
    if (ColorDialog.execute())
        c = ColorDialog.Color;
    // A cancelled choice gives the present colour back to its setter: nothing changes.
    if (FGraphiquesParent && target) {
        TGraph3DState &p = FGraphiquesParent->Params;
        if (target == TBSubmenuItemBkgColor)
            p.SetGraphBackColor(c);
        else if (const int a = axisOf(target, TBSubmenuItemGraphAxeColor); a >= 0)
            p.SetAxeColor(a, c);
    }
    FGraphiquesParentUpdate();
    // The colour joins the palette before the menus are rebuilt, and the buttons are marked last,
    // because they are matched against the new swatches.
    ColorsContainer().AddColor(c);
    MakeTToolBarColors();
    UpdateAllToolBarColors();
    markAll();
    ColorTarget = target;
}

// ---------------------------------------------------------------- widths

void TFColorsGraph3D::MakeTBToolBarEpaisseurs()
{
    TBImageListEpaisseurs = ToolThicknessPictures();
    // Cleared first, so that a second call replaces the items instead of adding nine more.
    TBSubmenuItemThickness->clear();
    // The index k serves as the picture index and stands for the width k + 1, so the nine items
    // cover widths 1 to 9.
    for (int k = 0; k < 9; ++k) {
        TToolbarItem *item = AddToolbarItem(TBSubmenuItemThickness, k, k, 2);
        item->setCheckable(true);
        item->setIcon(MaskedIcon(TBImageListEpaisseurs.at(k), qRgb(255, 255, 255)));
        connect(item, &QAction::triggered, this, [this, item] { TToolBarSubEpaisseurItemClick(item); });
    }
}

// Checks the item for the given width: 3 checks the item of index 2 and unchecks the others, while
// a width outside 1 to 9 checks none. Items without a picture index are passed over.
void TFColorsGraph3D::TBToolBarEpaisseursBeforePopup(QToolButton *button, int width)
{
    for (QAction *a : TBSubmenuItemThickness->actions())
        if (ItemImageIndex(a) >= 0)
            a->setChecked(ItemImageIndex(a) + 1 == width);
    ThicknessTarget = button;
}

void TFColorsGraph3D::TBSubmenuItemEPAISSXXXPopup(QToolButton *sender)
{
    // For a control that is not a width button axisOf gives -1, and neither the marks nor the
    // target change.
    const int a = axisOf(sender, TBSubmenuItemAxeThickness);
    if (FGraphiquesParent && a >= 0)
        TBToolBarEpaisseursBeforePopup(sender, FGraphiquesParent->Params.Axes[size_t(a)].Thick);
}

void TFColorsGraph3D::TToolBarSubEpaisseurItemClick(QAction *sender)
{
    // The reverse of the numbering used to build the menu: the item of index 2 gives width 3.
    const int width = ItemImageIndex(sender) + 1;
    // Copied for the same reason as the colour target: a refresh set off below moves
    // ThicknessTarget to the Z axis.
    QPointer<QToolButton> target = ThicknessTarget;
    // A click toggles a checkable item, so picking the width already in force would uncheck it;
    // marking again keeps exactly that item checked.
    TBToolBarEpaisseursBeforePopup(target, width);
    if (const int a = axisOf(target, TBSubmenuItemAxeThickness); FGraphiquesParent && a >= 0)
        FGraphiquesParent->Params.SetAxeThick(a, width);
    FGraphiquesParentUpdate();
}

// ---------------------------------------------------------------- functions and bounds

void TFColorsGraph3D::TBSubmenuItemBkgColorPopup()
{
    // Despite its name this is linked to the functions menu; the background button uses
    // TBSubmenuItemCOLXXXPopup like the other colour buttons.
    if (!FGraphiquesParent)
        return;
    TFGraphiques3D &w = *FGraphiquesParent;
    // The dialogs opened from these items take their default place.
    w.PopupDialogPosition = QPoint(-32000, -32000);
    const TGraph3DState &p = w.Params;
    // The colours in use join the palette before the two menus that offer it are remade.
    for (TColor c : {p.GraphBackColor, p.Axes[0].Color, p.Axes[1].Color, p.Axes[2].Color})
        ColorsContainer().AddColor(c);
    w.MakeTToolBarFunctions(w.TBSubmenuItemFunctions);
    w.MakeTToolBarColors();
}

void TFColorsGraph3D::TBSubmenuItemAxeMinMaxPopup()
{
    if (!FGraphiquesParent)
        return;
    // The bound edits of the window: each Min and Max shows the items of the window's submenu
    // of that name, once the window has it.
    for (int a = 0; a < 3; ++a) {
        const QString letter = QLatin1String(ColoursAxisLetters[a]);
        // The window's submenus are found by exact name, and case counts: X and Y end in a small
        // "min" or "max", Z in a capital one, as in TBSubmenuItemXmin and TBSubmenuItemZMin.
        const QString lower = a < 2 ? QStringLiteral("min") : QStringLiteral("Min");
        const QString upper = a < 2 ? QStringLiteral("max") : QStringLiteral("Max");
        for (auto [menu, name] : {std::pair{TBSubmenuItemAxeMin[size_t(a)], QStringLiteral("TBSubmenuItem") + letter + lower},
                                  std::pair{TBSubmenuItemAxeMax[size_t(a)], QStringLiteral("TBSubmenuItem") + letter + upper}}) {
            QMenu *source = FGraphiquesParent->findChild<QMenu *>(name);
            // LinkedTo remembers the source already linked, so that opening the menu again does
            // not link the same items twice.
            if (source && menu->property("LinkedTo").toString() != name) {
                LinkSubitems(menu, source);
                menu->setProperty("LinkedTo", name);
            }
            // Min or Max stays greyed as long as the window has no submenu of that name; the next
            // opening looks for it again.
            menu->menuAction()->setEnabled(source != nullptr);
        }
    }
}

// ---------------------------------------------------------------- the window's side

TFColorsGraph3D *TFGraphiques3D::ColorsGraph3D(bool create)
{
    // Made on first demand only. With create false the result is null if the tool window does not
    // exist, so callers must test it.
    if (!ColorsToolWindow && create) {
        try {
            ColorsToolWindow = new TFColorsGraph3D(*this);
        } catch (const std::bad_alloc &) {
            // Running out of memory is reported to the user and leaves the pointer null, so a
            // later call can try again.
            ColorsToolWindow = nullptr;
            ShowMessageReset(QStringLiteral("Mémoire disponible insuffisante !"));
        }
    }
    return ColorsToolWindow.data();
}

void TFGraphiques3D::ShowColorsToolWindow(bool on)
{
    // The wish to show is also the permission to create: hiding a tool window that was never
    // opened builds nothing.
    if (TFColorsGraph3D *tool = ColorsGraph3D(on))
        on ? tool->ShowToolWindow() : tool->HideToolWindow();
    for (QAction *item : {TBItemColorsGraph, TBItemToolsColorsGraph_2})
        if (item && item->isChecked() != on) {
            // The signals are blocked because the items only follow the state here; a toggle sent
            // from setChecked could start the switch again.
            const QSignalBlocker block(item);
            item->setChecked(on);
        }
}

void TFGraphiques3D::RefreshColorsToolWindow()
{
    // A refresh never creates the tool window. One that exists is refreshed even while hidden.
    if (ColorsToolWindow)
        ColorsToolWindow->AllRefresh();
}

} // namespace jorvane
