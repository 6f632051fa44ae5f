// Thickness, line-style, dash-cap, grid and graduation items of the 2D window, and their icons.
// Each kind of choice is one template submenu that many items show through their link; the
// item that opens it records itself as the target, and a click applies the value to that
// target and redraws the graph from the cached samples.
#include "graph2d/window/tfgraphiques.h"

#include "common/text/numberformat.h"
#include "common/program/options.h"
#include "controls/popups/toolbaritem.h"
#include "graphwidgets/menus/thicknessicons.h"
#include "graph2d/tools/markeditor2d.h"
#include "language/compiled/cfcomposite.h"
#include "platform/qtcolor.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QToolBar>

#include <algorithm>

namespace jorvane {

namespace {

// RGB32 holds no alpha, so the background has to be a real colour that maskedIcon can take out
// afterwards. The grid icons are filled with clWhite here and masked with clWhite later; the two
// colours must stay the same.
QImage plainImage(int w, int h, TColor fill)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(QColorOf(fill));
    return img;
}

// The icon of a picture whose pixels of the transparent colour are not shown.
QIcon maskedIcon(const QImage &img, TColor transparent)
{
    return MaskedIcon(img, QColorOf(transparent).rgb());
}

// Gives the name to the menu and to its menuAction() as well. The opening and click handlers
// receive the action, not the menu, and several of them decide what to do by comparing its
// objectName(), so an action without the name would match no branch.
QMenu *namedMenu(const QString &name, const QString &caption, QWidget *parent)
{
    auto *m = new QMenu(caption, parent);
    m->setObjectName(name);
    m->menuAction()->setObjectName(name);
    return m;
}

// The runs of the grid's pen styles (solid, dash, dot, dash-dot, dash-dot-dot).
QList<qreal> gridRuns(int style)
{
    // Drawn and blank lengths alternate, starting with a drawn one: style 3 is 9 drawn, 6 blank, 3
    // drawn, 6 blank, and repeats after 24. The empty list stands for an unbroken line; style 0
    // gets it, and so does a value outside 1 to 4.
    switch (style) {
    case 1: return {18, 6};
    case 2: return {3, 3};
    case 3: return {9, 6, 3, 6};
    case 4: return {9, 3, 3, 3, 3, 3};
    default: return {};
    }
}

// Holds the one factory shared by the windows. As a static inside a function it is built on first
// use, so registering an editor does not depend on the order in which global objects are
// initialised. A null pointer means that none is registered.
std::unique_ptr<TMarkLengthEditorFactory> &markFactory()
{
    static std::unique_ptr<TMarkLengthEditorFactory> factory;
    return factory;
}

} // namespace

// Passing an empty factory removes the registered one. The previous factory object is destroyed
// here, so a reference got earlier from MarkLengthEditorFactory() must not be kept across this
// call.
void SetMarkLengthEditorFactory(TMarkLengthEditorFactory factory)
{
    markFactory() = factory ? std::make_unique<TMarkLengthEditorFactory>(std::move(factory)) : nullptr;
}

// Returns an empty factory when none is registered, so callers get a valid reference in both cases
// and must test it as a bool before calling it.
const TMarkLengthEditorFactory &MarkLengthEditorFactory()
{
    static const TMarkLengthEditorFactory none;
    return markFactory() ? *markFactory() : none;
}

void TFGraphiques::MakeTBImageListReperes(QList<QImage> &list)
{
    // The list is emptied first so that it ends with exactly two images, X at 0 and Y at 1.
    // TBItemToolsLabelsGraphPopup checks for that size and uses the position as the axis number.
    // It also calls this again at each opening, so the icons follow changed label colours.
    list.clear();
    for (TColor c : {Core.Graph.LabelXColor, Core.Graph.LabelYColor})
        list.append(RulerIcon(c));
}

// ---------------------------------------------------------------- templates

void TFGraphiques::MakeTBToolBarEpaisseurs()
{
    // Image k shows width k + 1, so the nine images cover widths 1 to 9. The menu items below
    // carry the same k as their image index.
    TBImageListEpaisseurs.clear();
    for (int k = 0; k < 9; ++k) {
        QImage img(100, 12, QImage::Format_RGB32);
        DrawThicknessIcon(img, k + 1, clBlack, true);
        TBImageListEpaisseurs.append(img);
    }
    // The submenu is created on the first call only, because the items linked to it were given
    // this pointer. A later call keeps the menu object and refills it.
    if (!TBSubmenuItemThickness) {
        TBSubmenuItemThickness = namedMenu(QStringLiteral("TBSubmenuItemThickness"), QStringLiteral("T"), this);
        if (TBToolbarTemplates)
            TBToolbarTemplates->addAction(TBSubmenuItemThickness->menuAction());
    }
    TBSubmenuItemThickness->clear();
    for (int k = 0; k < 9; ++k) {
        // The image index is the value that comes back on a click: TToolBarSubEpaisseurItemClick
        // adds 1 to it. The fourth item has k = 3, shows the text 4 and sets width 4.
        TToolbarItem *item = AddToolbarItem(TBSubmenuItemThickness, k, k, 2);
        item->setCheckable(true);
        item->setIcon(maskedIcon(TBImageListEpaisseurs[k], clWhite));
        item->setIconText(FormatInteger(k + 1));
        connect(item, &QAction::triggered, this, [this, item] { TToolBarSubEpaisseurItemClick(item); });
    }
}

// Built like the thickness list, except that the image index is the line style itself, 0 to 6,
// with no offset of one.
void TFGraphiques::MakeTBToolBarLineStyle()
{
    TBImageListLineStyle.clear();
    for (int s = 0; s < 7; ++s)
        TBImageListLineStyle.append(PenStyleIcon(s));
    if (!TBSubmenuItemLineStyle) {
        TBSubmenuItemLineStyle =
            namedMenu(QStringLiteral("TBSubmenuItemLineStyle"), QStringLiteral("linestyle"), this);
        if (TBToolbarTemplates)
            TBToolbarTemplates->addAction(TBSubmenuItemLineStyle->menuAction());
    }
    TBSubmenuItemLineStyle->clear();
    // The count comes from the image list, so there is one item per icon; adding a style to the
    // loop above extends the menu as well.
    for (int s = 0; s < int(TBImageListLineStyle.size()); ++s) {
        TToolbarItem *item = AddToolbarItem(TBSubmenuItemLineStyle, s, s, 2);
        item->setCheckable(true);
        item->setIcon(maskedIcon(TBImageListLineStyle[s], clWhite));
        connect(item, &QAction::triggered, this, [this, item] { TToolBarSubLineStyleItemClick(item); });
    }
}

// The third template of this kind. The image index, 0 to 2, is the cap value that
// TToolBarSubDashCapItemClick stores in the function.
void TFGraphiques::MakeTBToolBarDashCap()
{
    TBImageListEndLineStyle.clear();
    for (int c = 0; c < 3; ++c)
        TBImageListEndLineStyle.append(DashCapIcon(c, 36, 10));
    if (!TBSubmenuItemDashCap) {
        TBSubmenuItemDashCap = namedMenu(QStringLiteral("TBSubmenuItemDashCap"), QStringLiteral("dashcap"), this);
        if (TBToolbarTemplates)
            TBToolbarTemplates->addAction(TBSubmenuItemDashCap->menuAction());
    }
    TBSubmenuItemDashCap->clear();
    for (int c = 0; c < int(TBImageListEndLineStyle.size()); ++c) {
        TToolbarItem *item = AddToolbarItem(TBSubmenuItemDashCap, c, c, 2);
        item->setCheckable(true);
        item->setIcon(maskedIcon(TBImageListEndLineStyle[c], clWhite));
        connect(item, &QAction::triggered, this, [this, item] { TToolBarSubDashCapItemClick(item); });
    }
}

// Besides filling the shared submenu, this keeps the four items in TBItemG, since
// TBToolBarGraduationsBeforePopup sets the check marks through that array and not through the
// menu's actions.
void TFGraphiques::MakeTBToolBarGraduations()
{
    TBImageListGraduations.clear();
    for (int t = 0; t < 4; ++t)
        TBImageListGraduations.append(GraduationTypeIcon(t));
    if (!TBSubmenuItemGrad) {
        TBSubmenuItemGrad = namedMenu(QStringLiteral("TBSubmenuItemGrad"), QStringLiteral("Grad"), this);
        if (TBToolbarTemplates)
            TBToolbarTemplates->addAction(TBSubmenuItemGrad->menuAction());
    }
    TBSubmenuItemGrad->clear();
    for (int t = 0; t < 4; ++t) {
        TToolbarItem *item = AddToolbarItem(TBSubmenuItemGrad, t, t, 2);
        item->setObjectName(QStringLiteral("TBItemG%1").arg(t));
        item->setCheckable(true);
        item->setIcon(maskedIcon(TBImageListGraduations[t], clWhite));
        connect(item, &QAction::triggered, this, [this, item] { TToolBarSubGraduationsItemClick(item); });
        // Written again on each rebuild: the clear() above has emptied the menu, and the array has
        // to point to the new items, not to the ones just removed.
        TBItemG[size_t(t)] = item;
    }
}

// Needs the thickness template and the two one-image lists to be ready, which is why
// buildThicknessMenus calls it after them. Unlike the template builders it has no create-once
// test, so each call makes a new grid submenu; it is called once.
void TFGraphiques::MakeTBToolBarGrille()
{
    TBImageListStyleGrille.clear();
    for (int s = 0; s < 5; ++s) {
        QImage img = plainImage(35, 8, clWhite);
        DrawDashedRows(img, 3, 2, gridRuns(s), clBlack);
        TBImageListStyleGrille.append(img);
    }
    TBSubmenuItemGrilleToolsGraphique =
        namedMenu(QStringLiteral("TBSubmenuItemGrilleToolsGraphique"), QStringLiteral("Grille"), this);
    const QString hint =
        QStringLiteral("Tracer la grille / définir la couleur l'épaisseur et le type des lignes de la grille");
    TBSubmenuItemGrilleToolsGraphique->menuAction()->setToolTip(hint);
    TBSubmenuItemGrilleToolsGraphique->menuAction()->setStatusTip(hint);
    TBSubmenuItemGrilleToolsGraphique->setToolTipsVisible(true);

    // The colour is read inside the callback, when the submenu opens, and not while the menu is
    // built. The colour list is shared, so each opening has to set its mark and its target afresh.
    TBSubmenuItemGridColor = LinkSubitems(TBSubmenuItemGrilleToolsGraphique, QStringLiteral("TBSubmenuItemGridColor"),
                                          QStringLiteral("Couleur"), TBSubmenuItemCol, [this](QMenu *item) {
                                              TBToolBarColorsBeforePopup(item->menuAction(), Core.Graph.GridColor);
                                          });
    // The object name works as a key: TBSubmenuItemEPAISSXXXPopup and
    // TToolBarSubEpaisseurItemClick both compare against it. Renaming it here alone would leave
    // the item without effect, and the compiler would not notice.
    TBSubmenuItemGrilleWidth =
        LinkSubitems(TBSubmenuItemGrilleToolsGraphique, QStringLiteral("TBSubmenuItemGrilleWidth"),
                     QStringLiteral("Epaisseur"), TBSubmenuItemThickness,
                     [this](QMenu *item) { TBSubmenuItemEPAISSXXXPopup(item->menuAction()); });
    if (!TBImageListEpaisseursFirst.isEmpty())
        TBSubmenuItemGrilleWidth->menuAction()->setIcon(maskedIcon(TBImageListEpaisseursFirst[0], clWhite));
    TBSubmenuItemStyle = namedMenu(QStringLiteral("TBSubmenuItemStyle"), QStringLiteral("Style"), this);
    TBSubmenuItemGrilleToolsGraphique->addMenu(TBSubmenuItemStyle);
    if (!TBImageListStyleGrilleFirst.isEmpty())
        TBSubmenuItemStyle->menuAction()->setIcon(maskedIcon(TBImageListStyleGrilleFirst[0], clWhite));
    // This is only the order of display. Image index and array slot stay equal to the style
    // number: the second item shown is style 4, has image index 4 and is kept in
    // TBItemStyleGrille[4].
    for (int s : {0, 4, 3, 2, 1}) {
        TToolbarItem *item = AddToolbarItem(TBSubmenuItemStyle, s, s, 2);
        item->setObjectName(QStringLiteral("TBItemStyleGrille%1").arg(s));
        item->setCheckable(true);
        item->setIcon(maskedIcon(TBImageListStyleGrille[s], clWhite));
        connect(item, &QAction::triggered, this, [this, item] { TBItemStyleGrille0Click(item); });
        TBItemStyleGrille[size_t(s)] = item;
    }
    TBSubmenuItemGrilleToolsGraphique->addSeparator();
    if (TBSubmenuItemGrilleToolsGraphique_2)
        TBSubmenuItemGrilleToolsGraphique->addAction(TBSubmenuItemGrilleToolsGraphique_2);
    // The state is brought up to date at each opening, since the grid's colour, style and
    // visibility can change between two openings.
    connect(TBSubmenuItemGrilleToolsGraphique, &QMenu::aboutToShow, this, [this] { TBSubmenuItemGrillePopup(); });
}

void TFGraphiques::buildThicknessMenus()
{
    // The order matters. The four templates come first because the linked items below are given
    // their pointers, then the one-image lists, then the grid submenu that reads both. The axis
    // icons are made at the very end, when the axis submenus and their toggles exist.
    MakeTBToolBarEpaisseurs();
    MakeTBToolBarLineStyle();
    MakeTBToolBarDashCap();
    MakeTBToolBarGraduations();

    // The icons of the items that open a template.
    TBImageListEpaisseursFirst = {WidthListIcon()};
    TBImageListStyleGrilleFirst = {PenStyleListIcon()};
    TBImageListEndLineStyleFirst = {DashCapListIcon()};

    // Must follow the assignments above: it takes image 0 of the thickness and grid style lists
    // for its own items and leaves those icons out when the lists are empty.
    MakeTBToolBarGrille();
    MakeTBImageListReperes(TBImageListReperes);

    // Only the state at building time. TBSubmenuItemPopupPopup asks again at each opening, so an
    // editor registered later still enables the length items.
    const bool editorExists = bool(MarkLengthEditorFactory());

    // "Couleurs, épaisseurs": the grid, then "Axe X" and "Axe Y" with colour and width.
    if (TBItemToolsColorsGraph) {
        TBItemToolsColorsGraph->addMenu(TBSubmenuItemGrilleToolsGraphique);
        // Menu is a reference to the window's own pointer, so the assignment in the loop fills the
        // member itself. The texts are UTF-8 literals, which is why they go through fromUtf8.
        struct AxisItem {
            QMenu *&Menu;
            const char *Name, *Caption, *Hint, *Colour, *Width;
        };
        AxisItem axes[2] = {
            {TBSubmenuItemAxeXColThick, "TBSubmenuItemAxeXColThick", "Axe X",
             "Définir la couleur et l'épaisseur de l'axe des abscisses", "TBSubmenuItemColorAxeXColThick",
             "TBSubmenuItemEpaisseurAxeXColThick"},
            {TBSubmenuItemAxeYColThick, "TBSubmenuItemAxeYColThick", "Axe Y",
             "Définir la couleur et l'épaisseur de l'axe des ordonnées", "TBSubmenuItemColorAxeYColThick",
             "TBSubmenuItemEpaisseurAxeYColThick"},
        };
        for (AxisItem &a : axes) {
            a.Menu = namedMenu(QString::fromUtf8(a.Name), QString::fromUtf8(a.Caption), this);
            // The callbacks below outlive this function while the table does not, so they capture
            // this copy of the pointer and never the table entry.
            QMenu *axis = a.Menu;
            axis->menuAction()->setToolTip(QString::fromUtf8(a.Hint));
            axis->menuAction()->setStatusTip(QString::fromUtf8(a.Hint));
            axis->menuAction()->setCheckable(true);
            TBItemToolsColorsGraph->addMenu(axis);
            connect(axis, &QMenu::aboutToShow, this,
                    [this, axis] { TBSubmenuItemEPAISSCOLXXXPopup(axis->menuAction()); });
            // The two sub-items are made once; every rebuild of the axis items gives them
            // their first images again (MakeTToolBarAxesColThick).
            LinkSubitems(axis, QString::fromUtf8(a.Colour), QStringLiteral("Couleur"), TBSubmenuItemCol,
                         [this, axis](QMenu *) { TBSubmenuItemCOLXXXPopup(axis->menuAction()); });
            // Has to stay the second entry of the axis submenu, after the colour:
            // TBSubmenuItemEPAISSXXXPopup and MakeTToolBarAxesColThick reach it as position 1. The
            // callback hands over the axis action, but the target recorded is this item, whose
            // name the click handler then tests.
            LinkSubitems(axis, QString::fromUtf8(a.Width), QStringLiteral("Epaisseur"), TBSubmenuItemThickness,
                         [this, axis](QMenu *) { TBSubmenuItemEPAISSXXXPopup(axis->menuAction()); });
        }
    }

    // The graph popup's axis and graduation submenus: width, graduation type, mark length and
    // step after the colour item, then the toggle.
    struct PopupAxis {
        // Menu is a copied pointer, so the popup's axis submenus must exist before this point if
        // they are to be filled. Thickness and Toggle are references to members that the loop
        // assigns.
        QMenu *Menu;
        QMenu *&Thickness;
        const char *ThicknessName;
        QAction *&Toggle;
        const char *ToggleName;
    };
    PopupAxis popupAxes[2] = {
        {TBSubmenuItemPopupAxeX, TBSubmenuItemPopupAxeXThickness, "TBSubmenuItemPopupAxeXThickness",
         TBItemPopupAxeXToggle, "TBItemPopupAxeXToggle"},
        {TBSubmenuItemPopupAxeY, TBSubmenuItemPopupAxeYThickness, "TBSubmenuItemPopupAxeYThickness",
         TBItemPopupAxeYToggle, "TBItemPopupAxeYToggle"},
    };
    for (PopupAxis &a : popupAxes) {
        // Made even when the popup has no submenu for the axis, because MakeTToolBarAxesColThick
        // puts the same toggle in the axis submenu of the colours menu.
        a.Toggle = new QAction(a.Menu ? a.Menu->title() : QString(), this);
        a.Toggle->setObjectName(QString::fromUtf8(a.ToggleName));
        a.Toggle->setCheckable(true);
        QAction *toggle = a.Toggle;
        connect(toggle, &QAction::triggered, this, [this, toggle] { TBSubmenuItemPopupAxeXYClick(toggle); });
        if (!a.Menu)
            continue;
        // The submenu's own entry carries a check mark too, showing from the parent menu whether
        // the axis is drawn.
        a.Menu->menuAction()->setCheckable(true);
        a.Thickness = LinkSubitems(a.Menu, QString::fromUtf8(a.ThicknessName), QStringLiteral("Epaisseur"),
                                   TBSubmenuItemThickness,
                                   [this](QMenu *item) { TBSubmenuItemEPAISSXXXPopup(item->menuAction()); });
        a.Thickness->menuAction()->setIcon(maskedIcon(TBImageListEpaisseursFirst[0], clWhite));
        a.Menu->addSeparator();
        a.Menu->addAction(toggle);
    }

    // As in PopupAxis, the pointer references let the loop fill the window's members, while Menu
    // is a copy and may be null.
    struct MarksAxis {
        QMenu *Menu;
        QMenu *&Thickness, *&Graduation, *&Delta;
        QAction *&Length, *&Toggle;
        const char *Axis;
        const char *LengthName, *LengthCaption, *DeltaName, *DeltaCaption;
    };
    MarksAxis marks[2] = {
        {TBSubmenuItemReperesAxeX, TBSubmenuItemReperesAxeXThickness, TBSubmenuItemReperesAxeXGraduation,
         TBSubmenuItemDeltaX, TBItemLabelXHeight, TBItemReperesAxeXToggle, "X", "TBItemLabelXHeight",
         "Hauteur des graduations", "TBSubmenuItemDeltaX", "DeltaX"},
        {TBSubmenuItemReperesAxeY, TBSubmenuItemReperesAxeYThickness, TBSubmenuItemReperesAxeYGraduation,
         TBSubmenuItemDeltaY, TBItemLabelYWidth, TBItemReperesAxeYToggle, "Y", "TBItemLabelYWidth",
         "Longueur des graduations", "TBSubmenuItemDeltaY", "DeltaY"},
    };
    for (MarksAxis &m : marks) {
        const QString axis = QString::fromUtf8(m.Axis);
        m.Toggle = new QAction(m.Menu ? m.Menu->title() : QString(), this);
        m.Toggle->setObjectName(QStringLiteral("TBItemReperesAxe%1Toggle").arg(axis));
        m.Toggle->setCheckable(true);
        QAction *toggle = m.Toggle;
        connect(toggle, &QAction::triggered, this, [this, toggle] { TBSubmenuItemReperesAxeXYClick(toggle); });
        m.Length = new QAction(QString::fromUtf8(m.LengthCaption), this);
        m.Length->setObjectName(QString::fromUtf8(m.LengthName));
        // Without a registered editor there is nothing to open for the length, so the item is
        // shown but greyed.
        m.Length->setEnabled(editorExists);
        QAction *length = m.Length;
        connect(length, &QAction::triggered, this, [this, length] { TBItemLabelXYWidthHeightClick(length); });
        // The graduation step, typed and shown as in the step submenus of "Domaine du graphique".
        m.Delta = namedMenu(QString::fromUtf8(m.DeltaName), QString::fromUtf8(m.DeltaCaption), this);
        // The field number, 4 for X and 5 for Y, serves twice: TBEditItemAcceptText receives it to
        // know which value was typed, and less 4 it gives the slot in GraduationStepEdits. For Y,
        // 5 - 4 is slot 1.
        const int place = axis == QLatin1String("X") ? 4 : 5;
        QLineEdit *step = AddEditItem(m.Delta, QStringLiteral("TBEditItemD%1Graduations").arg(axis));
        GraduationStepEdits[size_t(place - 4)] = step;
        connect(step, &QLineEdit::returnPressed, this, [this, place, step] { TBEditItemAcceptText(place, step); });
        connect(m.Delta, &QMenu::aboutToShow, this, [this] { TBSubmenuItemDXDYPopup(); });
        // The toggle, the length item and the step submenu are already made by now, so their
        // members are set even when there is no submenu to show them in.
        if (!m.Menu)
            continue;
        m.Menu->menuAction()->setCheckable(true);
        m.Thickness = LinkSubitems(m.Menu, QStringLiteral("TBSubmenuItemReperesAxe%1Thickness").arg(axis),
                                   QStringLiteral("Epaisseur"), TBSubmenuItemThickness,
                                   [this](QMenu *item) { TBSubmenuItemEPAISSXXXPopup(item->menuAction()); });
        m.Thickness->menuAction()->setIcon(maskedIcon(TBImageListEpaisseursFirst[0], clWhite));
        m.Graduation = LinkSubitems(m.Menu, QStringLiteral("TBSubmenuItemReperesAxe%1Graduation").arg(axis),
                                    QStringLiteral("Type de graduations"), TBSubmenuItemGrad,
                                    [this](QMenu *item) { TBSubmenuItemGraduationXXXPopup(item->menuAction()); });
        // A fixed picture, image 2 of the four, that does not follow the current type. The type in
        // force is shown by the check mark inside the list.
        m.Graduation->menuAction()->setIcon(maskedIcon(TBImageListGraduations[2], clWhite));
        m.Menu->addAction(length);
        m.Menu->addMenu(m.Delta);
        m.Menu->addSeparator();
        m.Menu->addAction(toggle);
    }

    if (TBSubmenuItemPopup) {
        // The grid submenu again, through a link, before the graduation items.
        auto *grid = new QMenu(QStringLiteral("Grille"), TBSubmenuItemPopup);
        grid->setObjectName(QStringLiteral("TBSubmenuItemPopupGrille"));
        grid->menuAction()->setObjectName(QStringLiteral("TBSubmenuItemPopupGrille"));
        // QMenu::insertMenu appends when the action before which to insert is null, so the grid
        // entry goes to the end if the X graduation submenu does not exist.
        QAction *before = TBSubmenuItemReperesAxeX ? TBSubmenuItemReperesAxeX->menuAction() : nullptr;
        TBSubmenuItemPopup->insertMenu(before, grid);
        // The link has its own callback so that the marks and the enabled state of the grid items
        // are refreshed when they are reached from the popup as well.
        LinkSubitems(grid, TBSubmenuItemGrilleToolsGraphique, [this](QMenu *) { TBSubmenuItemGrillePopup(); });
        connect(TBSubmenuItemPopup, &QMenu::aboutToShow, this, [this] { TBSubmenuItemPopupPopup(); });
    }

    // "Graduations, étiquettes": the popup's graduation submenus again, through links.
    if (TBItemToolsLabelsGraph) {
        // The links lead to the popup's own submenus, so the same items serve both places. What
        // one place changes on them, such as a hidden length item, the other has to set again.
        TBSubmenuItemGraduationsX = LinkSubitems(TBItemToolsLabelsGraph, QStringLiteral("TBSubmenuItemGraduationsX"),
                                                 QStringLiteral("Graduations axe X"), TBSubmenuItemReperesAxeX);
        TBSubmenuItemGraduationsY = LinkSubitems(TBItemToolsLabelsGraph, QStringLiteral("TBSubmenuItemGraduationsY"),
                                                 QStringLiteral("Graduations axe Y"), TBSubmenuItemReperesAxeY);
        TBSubmenuItemGraduationsX->menuAction()->setCheckable(true);
        TBSubmenuItemGraduationsY->menuAction()->setCheckable(true);
        connect(TBItemToolsLabelsGraph, &QMenu::aboutToShow, this, [this] { TBItemToolsLabelsGraphPopup(); });
        // The same items in "&Graphique".
        if (TBSubMenuItemGraph)
            LinkSubitems(TBSubMenuItemGraph, QStringLiteral("TBItemLabelsGraph2"),
                         QStringLiteral("&Graduations et étiquettes..."), TBItemToolsLabelsGraph,
                         [this](QMenu *) { TBItemToolsLabelsGraphPopup(); });
    }
    // Comes last because it fills the axis submenus and adds the toggles made above; called
    // earlier, it would find neither.
    MakeTToolBarAxesColThick();
}

// ---------------------------------------------------------------- axis items

void TFGraphiques::AppendAxisIcons(QList<QImage> &list) const
{
    // Adds two images at the end, X then Y, and does not empty the list. Callers rely on this
    // order to find them as the last two.
    const TGraphState2D &g = Core.Graph;
    for (const auto &[width, colour] : {std::pair{g.AxeXThickness, g.GraphAxeXColor},
                                        std::pair{g.AxeYThickness, g.GraphAxeYColor}}) {
        QImage image(12, 12, QImage::Format_RGB32);
        DrawThicknessIcon(image, width, colour, false);
        list.append(image);
    }
}

void TFGraphiques::MakeTToolBarAxesColThick()
{
    // Has to run before the axis icons are appended, so that these are the last two entries of the
    // list.
    MakeColThickFunc(); // the function icons come first
    AppendAxisIcons(TBImageListColThickFunc);
    const TGraphState2D &g = Core.Graph;
    const TColor colours[2] = {g.GraphAxeXColor, g.GraphAxeYColor};
    // Taken after both axis icons are in. With 5 images in the list, X is at 5 - 2 + 0 = 3 and Y
    // at 5 - 2 + 1 = 4.
    const qsizetype n = TBImageListColThickFunc.size();
    QMenu *items[2] = {TBSubmenuItemAxeXColThick, TBSubmenuItemAxeYColThick};
    const bool shown[2] = {g.BAxeX, g.BAxeY};
    QAction *toggles[2] = {TBItemPopupAxeXToggle, TBItemPopupAxeYToggle};
    for (int i = 0; i < 2; ++i) {
        QMenu *axis = items[i];
        if (!axis)
            continue;
        const QImage &icon = TBImageListColThickFunc[n - 2 + i];
        // The colour to hide is chosen from the axis colour instead of being always white: an axis
        // whose colour was also the masked colour would vanish from its own icon.
        axis->menuAction()->setIcon(maskedIcon(icon, IconGround(colours[i])));
        SetItemImageIndex(axis->menuAction(), int(n - 2 + i));
        axis->menuAction()->setChecked(shown[i]);
        // A copy of the list as it stands before the toggle is added. Positions 0 and 1 are the
        // colour and width items; the test on the toggle further down uses the same copy.
        const QList<QAction *> subs = axis->actions();
        if (subs.size() >= 2) {
            QAction *colour = subs[0];
            QAction *width = subs[1];
            // Tags from 1 upwards name functions (see functionOfTag). Tag 0 keeps these two axis
            // items from being taken for a function when a value is clicked.
            SetItemTag(colour, 0);
            SetItemTag(width, 0);
            SetItemImageIndex(colour, 0);
            if (!TBImageListColors.isEmpty())
                colour->setIcon(QIcon(QPixmap::fromImage(TBImageListColors[0])));
            SetItemImageIndex(width, 0);
            // value(0) gives an empty image when the list is empty, where operator[] would be out
            // of range.
            width->setIcon(maskedIcon(TBImageListEpaisseursFirst.value(0), clWhite));
        }
        // The toggle of the axis closes the submenu, as on the graph popup.
        if (toggles[i] && !subs.contains(toggles[i])) {
            // Reached only while the toggle is not in the submenu yet. This method runs at every
            // opening of the popup and after every width change, so without that test separators
            // would pile up.
            axis->addSeparator();
            axis->addAction(toggles[i]);
        }
        if (toggles[i])
            toggles[i]->setChecked(shown[i]);
    }
}

// ---------------------------------------------------------------- preparers

void TFGraphiques::TBToolBarEpaisseursBeforePopup(QAction *target, int width)
{
    PanelListClient_ = nullptr; // the window's own item takes the list back from a panel
    // The width is compared with the image index plus 1: width 3 checks the item with index 2.
    // Width 0, passed for a function that no longer exists, checks none. Entries with a negative
    // index are not choices and are passed over.
    if (TBSubmenuItemThickness)
        for (QAction *a : TBSubmenuItemThickness->actions())
            if (ItemImageIndex(a) >= 0)
                a->setChecked(width == ItemImageIndex(a) + 1);
    // Kept until the next opening; TToolBarSubEpaisseurItemClick reads it to know what the chosen
    // width applies to.
    ThicknessTargetItem = target;
}

void TFGraphiques::TBToolBarLineStyleBeforePopup(QAction *target, int style)
{
    // Gives the list back to the window. While a panel is set here, TToolBarSubLineStyleItemClick
    // hands the click to that panel and leaves the window's target alone.
    PanelListClient_ = nullptr;
    if (TBSubmenuItemLineStyle)
        for (QAction *a : TBSubmenuItemLineStyle->actions())
            if (ItemImageIndex(a) >= 0)
                a->setChecked(style == ItemImageIndex(a));
    LineStyleTargetItem = target;
}

void TFGraphiques::TBToolBarDashCapBeforePopup(QAction *target, int cap)
{
    // As for the line styles: the click must reach the function of the target recorded below, not
    // a panel that used the list before.
    PanelListClient_ = nullptr;
    if (TBSubmenuItemDashCap)
        for (QAction *a : TBSubmenuItemDashCap->actions())
            if (ItemImageIndex(a) >= 0)
                a->setChecked(cap == ItemImageIndex(a));
    DashCapTargetItem = target;
}

void TFGraphiques::TBToolBarGraduationsBeforePopup(QAction *target, int type)
{
    // Works on the kept items and does not touch PanelListClient_, as the click handler for
    // graduation types does not consult it either.
    for (int t = 0; t < 4; ++t)
        if (TBItemG[size_t(t)])
            TBItemG[size_t(t)]->setChecked(type == t);
    GraduationTargetItem = target;
}

// ---------------------------------------------------------------- openings

namespace {

// The function a 1-based tag names, or null.
CFcomposite *functionOfTag(TGraphFunctionList &list, int tag)
{
    // Tag 1 is Functions[0]. Tag 0 or less, and a tag above the count after functions were
    // removed, give null, so callers must test the result. The list keeps ownership; the pointer
    // must not be held once the list may have changed.
    if (tag < 1 || tag > list.FunctionCount())
        return nullptr;
    return list.Functions[size_t(tag - 1)].get();
}

} // namespace

void TFGraphiques::TBSubmenuItemEPAISSXXXPopup(QAction *sender)
{
    // Finds the current width from the sender's object name, or from its tag for a function, and
    // passes it with the right target to TBToolBarEpaisseursBeforePopup. The names must match
    // those given in buildThicknessMenus.
    if (!sender)
        return;
    const TGraphState2D &g = Core.Graph;
    const QString name = sender->objectName();
    if (name == QLatin1String("TBSubmenuItemAxeXColThick") || name == QLatin1String("TBSubmenuItemAxeYColThick")) {
        // Here the sender is the entry of the whole axis submenu, so the target has to be its
        // second item. If the submenu is absent or has fewer than two entries, the earlier target
        // stays.
        const QList<QAction *> subs = sender->menu() ? sender->menu()->actions() : QList<QAction *>();
        if (subs.size() >= 2)
            TBToolBarEpaisseursBeforePopup(subs[1], name.contains(QLatin1String("AxeX")) ? g.AxeXThickness
                                                                                       : g.AxeYThickness);
    } else if (name == QLatin1String("TBSubmenuItemReperesAxeXThickness")) {
        TBToolBarEpaisseursBeforePopup(sender, g.LabelXThickness);
    } else if (name == QLatin1String("TBSubmenuItemReperesAxeYThickness")) {
        TBToolBarEpaisseursBeforePopup(sender, g.LabelYThickness);
    } else if (name == QLatin1String("TBSubmenuItemPopupAxeXThickness")) {
        TBToolBarEpaisseursBeforePopup(sender, g.AxeXThickness);
    } else if (name == QLatin1String("TBSubmenuItemPopupAxeYThickness")) {
        TBToolBarEpaisseursBeforePopup(sender, g.AxeYThickness);
    } else if (name == QLatin1String("TBSubmenuItemGrilleWidth")) {
        TBToolBarEpaisseursBeforePopup(sender, g.GridWidth);
    } else if (ItemTag(sender) > 0) {
        // A function item; one whose function is gone becomes the target of nothing.
        const CFcomposite *f = functionOfTag(Core.Functions, ItemTag(sender));
        // The list starts at width 1, so 0 leaves every item unchecked.
        TBToolBarEpaisseursBeforePopup(sender, f ? f->Width : 0);
    }
}

void TFGraphiques::TBSubmenuItemSTYLEXXXPopup(QAction *sender)
{
    // If the tag names no function, neither the marks nor the recorded target change.
    if (CFcomposite *f = functionOfTag(Core.Functions, ItemTag(sender)))
        TBToolBarLineStyleBeforePopup(sender, f->LineStyle);
}

void TFGraphiques::TBSubmenuItemDASHCAPXXXPopup(QAction *sender)
{
    CFcomposite *f = functionOfTag(Core.Functions, ItemTag(sender));
    if (!f)
        return;
    // One cap list serves every function, so its state has to be set at each opening; otherwise it
    // would keep that of the function opened before. It is disabled for line style 0 and when
    // antialiasing is off.
    if (TBSubmenuItemDashCap)
        TBSubmenuItemDashCap->setEnabled(f->LineStyle != 0 && options().AntiAliasingOn);
    TBToolBarDashCapBeforePopup(sender, f->DashCap);
}

void TFGraphiques::TBSubmenuItemGraduationXXXPopup(QAction *sender)
{
    if (!sender)
        return;
    // Only the two graduation items made in buildThicknessMenus are known here; another name
    // changes nothing.
    const QString name = sender->objectName();
    if (name == QLatin1String("TBSubmenuItemReperesAxeXGraduation"))
        TBToolBarGraduationsBeforePopup(sender, Core.Graph.GraduationsXType);
    else if (name == QLatin1String("TBSubmenuItemReperesAxeYGraduation"))
        TBToolBarGraduationsBeforePopup(sender, Core.Graph.GraduationsYType);
}

void TFGraphiques::TBSubmenuItemGrillePopup()
{
    const TGraphState2D &g = Core.Graph;
    if (TBSubmenuItemGridColor)
        TBToolBarColorsBeforePopup(TBSubmenuItemGridColor->menuAction(), g.GridColor);
    // The items are compared by image index, which is the style number, so the order in which they
    // are displayed plays no part.
    for (QAction *a : TBItemStyleGrille)
        if (a)
            a->setChecked(ItemImageIndex(a) == g.GridStyle);
    // The colour, width and style of the grid are offered while the grid is drawn.
    for (QMenu *m : {TBSubmenuItemGridColor, TBSubmenuItemStyle, TBSubmenuItemGrilleWidth})
        if (m)
            m->menuAction()->setEnabled(g.BGrid);
    // This entry is not among those disabled above, so it stays usable while the grid is off.
    if (TBSubmenuItemGrilleToolsGraphique_2)
        TBSubmenuItemGrilleToolsGraphique_2->setChecked(g.BGrid);
}

void TFGraphiques::TBSubmenuItemPopupPopup()
{
    const TGraphState2D &g = Core.Graph;
    // Must come first: it rebuilds the icon list whose last two images are used just below.
    MakeTToolBarAxesColThick();
    const qsizetype n = TBImageListColThickFunc.size();
    QMenu *axes[2] = {TBSubmenuItemPopupAxeX, TBSubmenuItemPopupAxeY};
    const TColor colours[2] = {g.GraphAxeXColor, g.GraphAxeYColor};
    for (int i = 0; i < 2; ++i)
        if (axes[i] && n >= 2) {
            axes[i]->menuAction()->setIcon(maskedIcon(TBImageListColThickFunc[n - 2 + i], IconGround(colours[i])));
            SetItemImageIndex(axes[i]->menuAction(), int(n - 2 + i));
        }
    if (TBSubmenuItemPopupAxeX)
        TBSubmenuItemPopupAxeX->menuAction()->setChecked(g.BAxeX);
    if (TBSubmenuItemPopupAxeY)
        TBSubmenuItemPopupAxeY->menuAction()->setChecked(g.BAxeY);
    if (TBSubmenuItemReperesAxeX)
        TBSubmenuItemReperesAxeX->menuAction()->setChecked(g.BLabelX);
    if (TBSubmenuItemReperesAxeY)
        TBSubmenuItemReperesAxeY->menuAction()->setChecked(g.BLabelY);
    // The toggles are separate actions from the submenu entries checked above, so both sets have
    // to be given the same state.
    for (auto [toggle, on] : {std::pair{TBItemPopupAxeXToggle, g.BAxeX}, std::pair{TBItemPopupAxeYToggle, g.BAxeY},
                              std::pair{TBItemReperesAxeXToggle, g.BLabelX},
                              std::pair{TBItemReperesAxeYToggle, g.BLabelY}})
        if (toggle)
            toggle->setChecked(on);
    // The mark lengths are edited at the point where the popup opened.
    GraphPopupPoint = QPoint(MenuScreenPoint.X, MenuScreenPoint.Y);
    const bool editorExists = bool(MarkLengthEditorFactory());
    for (QAction *length : {TBItemLabelXHeight, TBItemLabelYWidth})
        if (length) {
            // Undoes the hiding done by TBItemToolsLabelsGraphPopup. Both menus show the very same
            // action, so each has to set its visibility when it opens.
            length->setVisible(true);
            length->setEnabled(editorExists);
        }
}

void TFGraphiques::TBItemToolsLabelsGraphPopup()
{
    const TGraphState2D &g = Core.Graph;
    // Redrawn at each opening, because the label colours may have changed since the last one.
    MakeTBImageListReperes(TBImageListReperes);
    QMenu *links[2] = {TBSubmenuItemGraduationsX, TBSubmenuItemGraduationsY};
    const TColor colours[2] = {g.LabelXColor, g.LabelYColor};
    for (int i = 0; i < 2; ++i)
        if (links[i] && TBImageListReperes.size() == 2) {
            links[i]->menuAction()->setIcon(maskedIcon(TBImageListReperes[i], IconGround(colours[i])));
            SetItemImageIndex(links[i]->menuAction(), i);
        }
    // The sub-items are found by their names: colour, width and graduation type.
    struct Marks {
        const char *Submenu, *Colour;
        TColor Color;
        QMenu *Thickness, *Graduation;
        int Width, Type;
        QAction *Length;
    };
    const Marks marks[2] = {
        {"TBSubmenuItemReperesAxeX", "TBSubmenuItemReperesAxeXColor", g.LabelXColor, TBSubmenuItemReperesAxeXThickness,
         TBSubmenuItemReperesAxeXGraduation, g.LabelXThickness, g.GraduationsXType, TBItemLabelXHeight},
        {"TBSubmenuItemReperesAxeY", "TBSubmenuItemReperesAxeYColor", g.LabelYColor, TBSubmenuItemReperesAxeYThickness,
         TBSubmenuItemReperesAxeYGraduation, g.LabelYThickness, g.GraduationsYType, TBItemLabelYWidth},
    };
    QAction *popup = TBSubmenuItemPopup ? TBSubmenuItemPopup->menuAction() : nullptr;
    for (const Marks &m : marks) {
        // The position found is used directly as an index into the popup's actions; a negative
        // result means that the submenu is not there, and the axis's marks are then left alone.
        const int i = IndiceFromItemName(popup, QString::fromUtf8(m.Submenu));
        if (i >= 0) {
            QAction *sub = TBSubmenuItemPopup->actions()[i];
            const int c = IndiceFromItemName(sub, QString::fromUtf8(m.Colour));
            if (c >= 0)
                TBToolBarColorsBeforePopup(sub->menu()->actions()[c], m.Color);
            // Each preparer also records a target, so after both rounds the Y item is the one
            // recorded. That does not last: opening a width or type submenu runs its own callback,
            // which records the item really opened.
            if (m.Thickness)
                TBToolBarEpaisseursBeforePopup(m.Thickness->menuAction(), m.Width);
            if (m.Graduation)
                TBToolBarGraduationsBeforePopup(m.Graduation->menuAction(), m.Type);
        }
        // The length is edited where the graph popup opened: not from here.
        if (m.Length)
            m.Length->setVisible(false);
    }
    // The popup's submenus and their links in this menu are different actions showing one state,
    // so all four are set.
    for (auto [menu, on] : {std::pair{TBSubmenuItemReperesAxeX, g.BLabelX},
                            std::pair{TBSubmenuItemGraduationsX, g.BLabelX},
                            std::pair{TBSubmenuItemReperesAxeY, g.BLabelY},
                            std::pair{TBSubmenuItemGraduationsY, g.BLabelY}})
        if (menu)
            menu->menuAction()->setChecked(on);
    if (TBItemReperesAxeXToggle)
        TBItemReperesAxeXToggle->setChecked(g.BLabelX);
    if (TBItemReperesAxeYToggle)
        TBItemReperesAxeYToggle->setChecked(g.BLabelY);
}

// ---------------------------------------------------------------- clicks

void TFGraphiques::ThicknessCommonTail()
{
    // The common end of a width, line style or cap choice. After the redraw, the function menus
    // and the axis icons are made again, because they picture these values. The colour tool
    // windows of both windows are refreshed too; either window may not exist.
    RedrawObjects();
    RebuildFunctionMenus();
    MakeTToolBarAxesColThick();
    for (TFGraphiques *w : {FGraphiques(), FGraphiquesClone()})
        if (w)
            w->RefreshColorsToolWindow();
}

namespace {

// A function drawn as points only becomes line and points; the line item of the function
// menus shows it.
void linePenMode(QObject &window, CFcomposite &f)
{
    // Mode 1 has no line, so a new width, style or cap would not be visible. Mode 2 adds the line
    // and keeps the points. Functions in another mode are left as they are.
    if (f.PenMode != 1)
        return;
    f.SetPenMode(2);
    // The search covers all descendants of the window, since more than one menu may hold an item
    // of this name. Those that are not checkable are skipped.
    for (QAction *a : window.findChildren<QAction *>(QStringLiteral("TBSubmenuItemFunctionPenModeSolid")))
        if (a->isCheckable())
            a->setChecked(true);
}

} // namespace

void TFGraphiques::TToolBarSubEpaisseurItemClick(QAction *sender)
{
    // A panel that has borrowed the list gets the whole click: the graph state, the recorded
    // target and the redraw below are not touched.
    if (PanelListClient_) {
        PanelListClient_->PanelWidthItemClick(sender);
        return;
    }
    // The reverse of the numbering used when the list was built: image index 2 is width 3.
    const int w = ItemImageIndex(sender) + 1;
    // Marks are worked out again from w and not left to Qt, which flips a checkable item on each
    // click; picking the width already in force therefore leaves it checked.
    TBToolBarEpaisseursBeforePopup(ThicknessTargetItem, w);
    TGraphState2D &g = Core.Graph;
    const QString name = ThicknessTargetItem ? ThicknessTargetItem->objectName() : QString();
    // Two items lead to the X axis, one in the colours menu and one in the graph popup, so both
    // names are accepted.
    if (name == QLatin1String("TBSubmenuItemEpaisseurAxeXColThick") ||
        name == QLatin1String("TBSubmenuItemPopupAxeXThickness")) {
        g.SetAxeXThickness(w);
        // Choosing a width also shows the axis; otherwise the choice would have no visible effect
        // on a hidden one. The Y axis and the graduations do the same.
        g.SetBAxeX(true);
    } else if (name == QLatin1String("TBSubmenuItemEpaisseurAxeYColThick") ||
               name == QLatin1String("TBSubmenuItemPopupAxeYThickness")) {
        g.SetAxeYThickness(w);
        g.SetBAxeY(true);
    } else if (name == QLatin1String("TBSubmenuItemReperesAxeXThickness")) {
        g.SetLabelXThickness(w);
        g.SetBLabelX(true);
    } else if (name == QLatin1String("TBSubmenuItemReperesAxeYThickness")) {
        g.SetLabelYThickness(w);
        g.SetBLabelY(true);
    } else if (name == QLatin1String("TBSubmenuItemGrilleWidth")) {
        // Does not switch the grid on, unlike the axes: TBSubmenuItemGrillePopup offers this item
        // only while the grid is drawn.
        g.SetGridWidth(w);
    } else if (CFcomposite *f = functionOfTag(Core.Functions, ItemTag(ThicknessTargetItem))) {
        f->SetWidth(w);
        linePenMode(*this, *f);
    }
    // Runs whatever the target was, also when no branch matched.
    ThicknessCommonTail();
}

void TFGraphiques::TToolBarSubLineStyleItemClick(QAction *sender)
{
    if (PanelListClient_) {
        PanelListClient_->PanelLineStyleItemClick(sender);
        return;
    }
    // No offset here: the image index is the stored style.
    const int style = ItemImageIndex(sender);
    TBToolBarLineStyleBeforePopup(LineStyleTargetItem, style);
    if (CFcomposite *f = functionOfTag(Core.Functions, ItemTag(LineStyleTargetItem))) {
        f->SetLineStyle(uint8_t(style));
        // Called after the style is set, so that a function shown as points gets the line the new
        // style applies to.
        linePenMode(*this, *f);
    }
    ThicknessCommonTail();
}

void TFGraphiques::TToolBarSubDashCapItemClick(QAction *sender)
{
    if (PanelListClient_) {
        PanelListClient_->PanelDashCapItemClick(sender);
        return;
    }
    // The image index is the cap value, 0 to 2. As with the style, it applies to functions only; a
    // target whose tag names none leaves the graph state unchanged.
    const int cap = ItemImageIndex(sender);
    TBToolBarDashCapBeforePopup(DashCapTargetItem, cap);
    if (CFcomposite *f = functionOfTag(Core.Functions, ItemTag(DashCapTargetItem))) {
        f->SetDashCap(uint8_t(cap));
        linePenMode(*this, *f);
    }
    ThicknessCommonTail();
}

void TFGraphiques::TToolBarSubGraduationsItemClick(QAction *sender)
{
    const int type = ItemImageIndex(sender);
    TGraphState2D &g = Core.Graph;
    // The target is recognised by comparing action pointers, not names. Either submenu may be
    // missing, and the null pointer then cannot match, since a null target is refused below.
    const QAction *x = TBSubmenuItemReperesAxeXGraduation ? TBSubmenuItemReperesAxeXGraduation->menuAction() : nullptr;
    const QAction *y = TBSubmenuItemReperesAxeYGraduation ? TBSubmenuItemReperesAxeYGraduation->menuAction() : nullptr;
    // The range is tested before the value is narrowed to uint8_t, where -1 would turn into 255.
    if (type >= 0 && type <= 3 && GraduationTargetItem) {
        if (GraduationTargetItem == x) {
            g.SetGraduationsXType(uint8_t(type));
            g.SetBLabelX(true);
            // Reads the type back from the state, so the check mark shows what was really stored.
            TBToolBarGraduationsBeforePopup(GraduationTargetItem, g.GraduationsXType);
        } else if (GraduationTargetItem == y) {
            g.SetGraduationsYType(uint8_t(type));
            g.SetBLabelY(true);
            TBToolBarGraduationsBeforePopup(GraduationTargetItem, g.GraduationsYType);
        }
    }
    // A redraw is enough here: the axis icons picture width and colour, not the graduation type.
    RedrawObjects();
}

void TFGraphiques::TBItemStyleGrille0Click(QAction *sender)
{
    const int style = ItemImageIndex(sender);
    if (style >= 0 && style <= 4)
        Core.Graph.SetGridStyle(uint8_t(style));
    // The marks are taken from the stored style after the assignment. If the index was outside 0
    // to 4, the style is unchanged and this puts the earlier mark back.
    for (QAction *a : TBItemStyleGrille)
        if (a)
            a->setChecked(ItemImageIndex(a) == Core.Graph.GridStyle);
    RedrawObjects();
}

void TFGraphiques::TBSubmenuItemPopupAxeXYClick(QAction *sender)
{
    TGraphState2D &g = Core.Graph;
    // Three actions can stand for the Y axis: the shared toggle, the popup's entry and the entry
    // of the colours menu. Any other sender, null included, counts as X.
    const bool y = sender && (sender == TBItemPopupAxeYToggle ||
                              (TBSubmenuItemPopupAxeY && sender == TBSubmenuItemPopupAxeY->menuAction()) ||
                              (TBSubmenuItemAxeYColThick && sender == TBSubmenuItemAxeYColThick->menuAction()));
    // Flips the flag in the graph state and does not read the sender's check mark, which Qt has
    // already changed by the time of the click. The state stays the reference and the marks are
    // set from it.
    if (y)
        g.SetBAxeY(!g.BAxeY);
    else
        g.SetBAxeX(!g.BAxeX);
    // Read after the flip. If the Y axis was shown, on is now false and both its entries and its
    // toggle are unchecked.
    const bool on = y ? g.BAxeY : g.BAxeX;
    for (QMenu *m : {y ? TBSubmenuItemPopupAxeY : TBSubmenuItemPopupAxeX,
                     y ? TBSubmenuItemAxeYColThick : TBSubmenuItemAxeXColThick})
        if (m)
            m->menuAction()->setChecked(on);
    if (QAction *toggle = y ? TBItemPopupAxeYToggle : TBItemPopupAxeXToggle)
        toggle->setChecked(on);
    RedrawObjects();
}

void TFGraphiques::TBSubmenuItemReperesAxeXYClick(QAction *sender)
{
    TGraphState2D &g = Core.Graph;
    // The same scheme for the graduations: Y is recognised by its toggle, the popup's entry or the
    // link in the labels menu, and everything else is X.
    const bool y = sender && (sender == TBItemReperesAxeYToggle ||
                              (TBSubmenuItemReperesAxeY && sender == TBSubmenuItemReperesAxeY->menuAction()) ||
                              (TBSubmenuItemGraduationsY && sender == TBSubmenuItemGraduationsY->menuAction()));
    if (y)
        g.SetBLabelY(!g.BLabelY);
    else
        g.SetBLabelX(!g.BLabelX);
    const bool on = y ? g.BLabelY : g.BLabelX;
    // Sets both entries of the axis, whichever was clicked, so that the popup and the labels menu
    // agree without being opened again.
    for (QMenu *m : {y ? TBSubmenuItemReperesAxeY : TBSubmenuItemReperesAxeX,
                     y ? TBSubmenuItemGraduationsY : TBSubmenuItemGraduationsX})
        if (m)
            m->menuAction()->setChecked(on);
    if (QAction *toggle = y ? TBItemReperesAxeYToggle : TBItemReperesAxeXToggle)
        toggle->setChecked(on);
    RedrawObjects();
}

void TFGraphiques::TBItemLabelXYWidthHeightClick(QAction *sender)
{
    const TMarkLengthEditorFactory &factory = MarkLengthEditorFactory();
    if (!factory || !sender)
        return;
    // Only the Y length item selects the Y style; any other sender gives X.
    const TPopupWindowStyle style = sender == TBItemLabelYWidth ? pwsLabelAxeY : pwsLabelAxeX;
    // The editor is destroyed when this handler returns, so Popup has to finish the edit before it
    // returns. The factory may also give null, and then nothing opens. GraphPopupPoint is the
    // place stored by TBSubmenuItemPopupPopup when the graph popup opened.
    std::unique_ptr<IMarkLengthEditor> editor = factory(*this, style);
    if (editor)
        editor->Popup(GraphPopupPoint);
}

} // namespace jorvane
