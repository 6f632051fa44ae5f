// Every graph window of the started program offers the items its menus list: the 2D window
// and its clone, the 3D window and its clone, each walked from its menu bar, its tool bars and
// its pop-up menus. An item named with its menu must be found under that menu of the menu bar;
// the others anywhere the user can reach them (a tool-bar item may show its text as its hint).
// Some are also clicked as the user clicks them, to show that they act.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <functional>
#include <vector>

#include "startfixture.h"
#include "calculator/main/tform1.h"
#include "graph2d/window/companions2d.h"
#include "graph2d/window/tfgraphiques.h"
#include "graph3d/tables/valuetables3d.h"
#include "graph3d/tools/colourswindow3d.h"
#include "graph3d/tools/labelswindow3d.h"
#include "graph3d/window/tfgraphiques3d.h"
#include "graphwidgets/menus/operatorfiledialogs.h"
#include "settings/parameterswindow.h"

using namespace jorvane;

namespace {

// An item expected in a window: the menu-bar menu it stands in (nullptr: anywhere it can be
// reached) and its caption.
struct MenuItemCase {
    const char *Menu;
    const char *Caption;
};

// Both 2D windows.
const MenuItemCase Graph2DItems[] = {
    // "&Fichier"
    {"&Fichier", "&Nouveau"},
    {"&Fichier", "Fe&rmer"},
    {"&Fichier", "Enregi&strer"},
    {"&Fichier", "Enregistrer &sous..."},
    {"&Fichier", "&Tout quitter"},
    // The operators (the menu's title has no Alt letter: Alt+P prints the graph)
    {nullptr, "&Opérateurs mémorisés"},
    {nullptr, "&Variables et opérateurs"},
    {nullptr, "Modifier la v&aleur d'une constante"},
    {nullptr, "Enregistrer un tableau dans un &fichier"},
    {nullptr, "&Visualiser/modifier les éléments d'un tableau..."},
    {nullptr, "&Renommer un opérateur mémorisé/modifier sa description"},
    {nullptr, "O&pérateurs par défaut..."},
    {nullptr, "&Mémoriser un opérateur"},
    // "&?"
    {"&?", "&Version plus récente de Jorvane?"},
    {"&?", "À &propos de Jorvane..."},
    // The operator pads, the shared windows and the program's commands
    {nullptr, "F&onctions standard..."},
    {nullptr, "&Fonctions étendues..."},
    {nullptr, "&Intégrales élliptiques..."},
    {nullptr, "&Constantes..."},
    {nullptr, "&Opérateurs de tableaux..."},
    {nullptr, "&Commandes..."},
    {nullptr, "Fonctions standard"},
    {nullptr, "Fonctions et polynômes étendus"},
    {nullptr, "Intégrales élliptiques"},
    {nullptr, "Constantes"},
    {nullptr, "Opérateurs de tableaux"},
    {nullptr, "Commandes"},
    {nullptr, "Paramètres des algorit&hmes..."},
    {nullptr, "&Paramètres des algorithmes..."},
    {nullptr, "&Description des opérateurs..."},
    {nullptr, "Liste des opérateurs"},
    {nullptr, "&Liste de tous les opérateurs..."},
    {nullptr, "Historique"},
    {nullptr, "&Historique..."},
    {nullptr, "Effacer cert&ains des opérateurs mémorisés..."},
    {nullptr, "Enregistrer les fonctions/constantes mémorisées &sous..."},
    {nullptr, "&Enregistrer les fonctions/constantes mémorisées"},
    {nullptr, "Options du &texte..."},
    {nullptr, "Icônes des &menus"},
    {nullptr, "Options des &bulles d'aide..."},
    {nullptr, "&Autres options..."},
    {nullptr, "&Gérer les textures..."},
    {nullptr, "Clavier &Virtuel"},
    {nullptr, "&Bulles descriptive des objets du ou des graphiques 2D"},
    // Files
    {nullptr, "&Ouvrir..."},
    {nullptr, "&Ouvrir/réouvrir"},
    {nullptr, "&Enregistrer"},
    {nullptr, "Propriétés..."},
    {nullptr, "Liste des documents au format Jorvane récents"},
    {nullptr, "Liste des fichiers d'opérateurs récents"},
    {nullptr, "Liste des fichiers image récents"},
    {nullptr, "Charger un &tableau..."},
    {nullptr, "dans un fichier &texte"},
    {nullptr, "&Données numériques des fonctions..."},
    // The graph, its zoom and its domain
    {nullptr, "Zoom"},
    {nullptr, "Zoom a&vant"},
    {nullptr, "Zoom a&rrière"},
    {nullptr, "&Recalculer toutes les fonctions tracées"},
    {nullptr, "Fixer le domaine du graphique avec les valeurs actuelles du zoom"},
    {nullptr, "Tracer la grille"},
    {nullptr, "Grille"},
    {nullptr, "C&oordonnées du curseur"},
    {nullptr, "Coordonnées du pointeur"},
    {nullptr, "&Informations dernière fonction tracée (si hors domaine ou indéfinie)"},
    {nullptr, "Informations dernière fonction tracée"},
    {nullptr, "Domaine du graphique"},
    {nullptr, "domaine du graphique"},
    {nullptr, "Xmin"},
    {nullptr, "Xmax"},
    {nullptr, "Ymin"},
    {nullptr, "Ymax"},
    {nullptr, "Xscale"},
    {nullptr, "YScale"},
    {nullptr, "DeltaX"},
    {nullptr, "DeltaY"},
    {nullptr, "&Domaine du graphique"},
    {nullptr, "Outil"},
    {nullptr, "&Graduations et étiquettes du graphique"},
    {nullptr, "&Couleurs et épaisseurs du graphique"},
    {nullptr, "&Graduations et étiquettes..."},
    {nullptr, "Graduations, étiquettes"},
    {nullptr, "&Couleurs et épaisseurs..."},
    {nullptr, "Arrière plan"},
    {nullptr, "arrière plan"},
    {nullptr, "Graduations axe X"},
    {nullptr, "Graduations axe Y"},
    {nullptr, "Axe X"},
    {nullptr, "Axe Y"},
    {nullptr, "repère"},
    {nullptr, "pas de repère"},
    {nullptr, "grillle"},
    {nullptr, "&Domaine..."},
    // The function editor
    {nullptr, "Entrée &précédente"},
    {nullptr, "Entrée &suivante"},
    {nullptr, "I&llustration suivante"},
    {nullptr, "&Imprimer les entrées..."},
    {nullptr, "&Analyser le texte saisi"},
    {nullptr, "&Effacer le texte saisi"},
    {nullptr, "tracer"},
    {nullptr, "&Tracer le graphique"},
    {nullptr, "effacer"},
    {nullptr, "&Effacer le graphique"},
    {nullptr, "insérer un opérateur"},
    {nullptr, "voir une illustration numérique"},
    {nullptr, "voir une illustration graphique"},
    {nullptr, "&Toutes les entrées"},
    {nullptr, "effacer l'entrée courante"},
    // Drawing objects
    {nullptr, "dessiner/insérer"},
    {nullptr, "&Dessiner/insérer dans le graphique"},
    {nullptr, "Insérer"},
    {nullptr, "Sélection d'un groupe d'objets"},
    {nullptr, "remplir une zone"},
    {nullptr, "modifier le remplissage de la zone"},
    {nullptr, "Supprimer le remplissage de la zone"},
    {nullptr, "Edition"},
    {nullptr, "&Modifier"},
    {nullptr, "modifier"},
    {nullptr, "G&rouper"},
    {nullptr, "Grouper"},
    {nullptr, "D&issocier"},
    {nullptr, "Dissocier"},
    {nullptr, "Ordre"},
    {nullptr, "mettre au premier plan"},
    {nullptr, "mettre à l'arrière-plan"},
    {nullptr, "avancer"},
    {nullptr, "reculer"},
    {nullptr, "à partir d'un fichier..."},
    {nullptr, "à partir du presse-papiers"},
    {nullptr, "ce graphique"},
    {nullptr, "l'autre graphique"},
    {nullptr, "le graphique XD n°1"},
    {nullptr, "le graphique XD n°2"},
    {nullptr, "&Copier"},
    {nullptr, "Cou&per"},
    {nullptr, "Co&ller"},
    {nullptr, "S&upprimer"},
    {nullptr, "Dessiner un arc (de cercle/ellipse)"},
    {nullptr, "Dessiner un polygone ouvert (fin avec click droit)"},
    {nullptr, "Dessiner un polygone ouvert arrondi (fin avec click droit)"},
    {nullptr, "Dessiner un polygone (fin avec click droit)"},
    {nullptr, "Dessiner un polygone arrondi (fin avec click droit)"},
    {nullptr, "Dessiner une ellipse"},
    {nullptr, "Dessiner un cercle"},
    {nullptr, "Dessiner un anneau"},
    {nullptr, "Dessiner un camembert"},
    {nullptr, "Dessiner un triangle rectangle"},
    {nullptr, "Dessiner un triangle équilatéral"},
    {nullptr, "Dessiner un triangle isocèle"},
    {nullptr, "Dessiner un rectangle"},
    {nullptr, "Dessiner un carré"},
    {nullptr, "Dessiner un rectangle aux coins arrondis"},
    {nullptr, "Dessiner un cadre"},
    {nullptr, "Dessiner un cadre arrondi"},
    {nullptr, "Dessiner une plaque"},
    {nullptr, "Dessiner un parallélogramme"},
    {nullptr, "Dessiner un trapèze"},
    {nullptr, "Dessiner un losange"},
    {nullptr, "Dessiner un pentagone"},
    {nullptr, "Dessiner un hexagone"},
    {nullptr, "Dessiner un octogone"},
    {nullptr, "Dessiner un décagone"},
    {nullptr, "Dessiner une étoile à quatre branches"},
    {nullptr, "Dessiner une étoile à cinq branches"},
    {nullptr, "Dessiner une étoile à six branches"},
    {nullptr, "Dessiner une étoile à huit branches"},
    {nullptr, "Dessiner un coeur"},
    {nullptr, "Dessiner un croissant de lune"},
    {nullptr, "Dessiner une croix"},
    {nullptr, "Dessiner un parallélépipède"},
    {nullptr, "Dessiner un cube"},
    {nullptr, "Dessiner un éllipsoïde de révolution"},
    {nullptr, "Dessiner une sphère"},
    {nullptr, "Dessiner un cône"},
    {nullptr, "Dessiner un cylindre"},
    {nullptr, "Dessiner un disque"},
};

// The main 2D window only (the clone hides its clone command).
const MenuItemCase Graph2DMainItems[] = {
    {nullptr, "Clône de la fenêtre gr&aphique"},
};

// Both 3D windows.
const MenuItemCase Graph3DItems[] = {
    // "&Fichier"
    {"&Fichier", "&Nouveau"},
    {"&Fichier", "&Ouvrir..."},
    {"&Fichier", "Fe&rmer"},
    {"&Fichier", "Enregi&strer"},
    {"&Fichier", "Enregistrer &sous..."},
    {"&Fichier", "Propriétés..."},
    {"&Fichier", "&Tout quitter"},
    // "O&pérateurs"
    {"O&pérateurs", "Rech&arger"},
    {"O&pérateurs", "&Opérateurs mémorisés"},
    {"O&pérateurs", "&Variables et opérateurs"},
    {"O&pérateurs", "Modifier la v&aleur d'une constante"},
    {"O&pérateurs", "Enregistrer un tableau dans un &fichier"},
    {"O&pérateurs", "&Visualiser/modifier les éléments d'un tableau..."},
    // "&Afficher": the tool windows and the values of the functions
    {"&Afficher", "&Graduations et étiquettes du graphique"},
    {"&Afficher", "afficher l'outil repères et étiquettes du graphique"},
    {"&Afficher", "&Couleurs et épaisseurs du graphique"},
    {"&Afficher", "afficher l'outil couleurs et épaisseurs du graphique"},
    {"&Afficher", "&Données numériques des fonctions..."},
    {"&Fichier", "Enregistrer les fonctions tracées sous forme &tabulées"},
    {"&Afficher", "Menu Fichier"},
    {"&Afficher", "Liste des documents au format Jorvane récents"},
    {"&Afficher", "Liste des fichiers d'opérateurs récents"},
    {"&Afficher", "Liste des fichiers image récents"},
    // "&?"
    {"&?", "&Version plus récente de Jorvane?"},
    // The operator pads, the shared windows and the program's commands
    {nullptr, "F&onctions standard..."},
    {nullptr, "&Fonctions étendues..."},
    {nullptr, "&Intégrales élliptiques..."},
    {nullptr, "&Constantes..."},
    {nullptr, "&Opérateurs de tableaux..."},
    {nullptr, "&Commandes..."},
    {nullptr, "Fonctions standard"},
    {nullptr, "Fonctions et polynômes étendus"},
    {nullptr, "Intégrales élliptiques"},
    {nullptr, "Constantes"},
    {nullptr, "Opérateurs de tableaux"},
    {nullptr, "Commandes"},
    {nullptr, "&Mémoriser un opérateur"},
    {nullptr, "Effacer cert&ains des opérateurs mémorisés..."},
    {nullptr, "&Renommer un opérateur mémorisé/modifier sa description"},
    {nullptr, "O&pérateurs par défaut..."},
    {nullptr, "&Charger des opérateurs..."},
    {nullptr, "Enregistrer les fonctions/constantes mémorisées &sous..."},
    {nullptr, "&Description des opérateurs..."},
    {nullptr, "&Liste de tous les opérateurs..."},
    {nullptr, "Liste des opérateurs"},
    {nullptr, "&Historique..."},
    {nullptr, "Historique"},
    {nullptr, "&Paramètres des algorithmes..."},
    {nullptr, "Paramètres des algorithmes"},
    {nullptr, "À &propos de Jorvane..."},
    {nullptr, "Icônes des &menus"},
    {nullptr, "Options du &texte..."},
    {nullptr, "Autres options du texte..."},
    {nullptr, "Plei&n écran"},
    // Files
    {nullptr, "&Ouvrir/réouvrir"},
    {nullptr, "&Enregistrer"},
    {nullptr, "Enregistrer &le graphique..."},
    {nullptr, "Charger un &tableau..."},
    {nullptr, "dans un fichier &texte..."},
    {nullptr, "dans un fichier &Excel"},
    {nullptr, "dans un fichier &binaire"},
    {nullptr, "&Données numériques des fonctions..."},
    {nullptr, "réouvrir"},
    // The graph, its zoom, its domain and its tool windows
    {nullptr, "Zoom"},
    {nullptr, "100 % (1x1)"},
    {nullptr, "800 % (1/8x1/8)"},
    {nullptr, "50 % (2x2)"},
    {nullptr, "400 % (1/4x1/4)"},
    {nullptr, "33 % (3x3)"},
    {nullptr, "25 % (4x4)"},
    {nullptr, "200 % (1/2x1/2)"},
    {nullptr, "1600 % (1/16x1/16)"},
    {nullptr, "12,5 % (8x8)"},
    {nullptr, "Automatique"},
    {nullptr, "Personnalisé..."},
    {nullptr, "Zoom a&vant"},
    {nullptr, "Zoom a&rrière"},
    {nullptr, "Graduations, étiquettes"},
    {nullptr, "Fond, fonctions et axes"},
    {nullptr, "Domaine du graphique"},
    {nullptr, "domaine du graphique"},
    {nullptr, "Xmin"},
    {nullptr, "Xmax"},
    {nullptr, "DeltaX"},
    {nullptr, "DeltaY"},
    {nullptr, "DeltaZ"},
    {nullptr, "C&oordonnées du curseur"},
    {nullptr, "Coordonnées du pointeur"},
    {nullptr, "repère"},
    {nullptr, "pas de repère"},
    {nullptr, "point de vue"},
    {nullptr, "Lumière"},
    {nullptr, "couleur du fond"},
    {nullptr, "Grilles"},
    {nullptr, "grille XY"},
    {nullptr, "grille YZ"},
    {nullptr, "grille ZX"},
    {nullptr, "Graduations axe X"},
    {nullptr, "Graduations axe Y"},
    {nullptr, "Graduations axe Z"},
    {nullptr, "Axe X"},
    {nullptr, "Axe Y"},
    {nullptr, "Axe Z"},
    {nullptr, "modifier..."},
    // The entry
    {nullptr, "Entrée &précédente"},
    {nullptr, "Entrée &suivante"},
    {nullptr, "I&llustration suivante"},
    {nullptr, "&Imprimer les entrées..."},
    {nullptr, "&Imprimer les entrées actuelles..."},
    {nullptr, "&Analyser le texte saisi"},
    {nullptr, "&Effacer le texte saisi"},
    {nullptr, "insérer un opérateur"},
    {nullptr, "effacer l'entrée courante"},
    {nullptr, "effacer toutes les entrées"},
    {nullptr, "voir une illustration graphique"},
    {nullptr, "voir une illustration numérique"},
    {nullptr, "&Toutes les entrées"},
    {nullptr, "E&ntrées"},
    {nullptr, "&Tracer le graphique"},
    {nullptr, "tracer"},
    {nullptr, "&Effacer le graphique"},
    {nullptr, "effacer"},
    // Drawing objects (the picture sources show which graph they take)
    {nullptr, "Dessiner une flèche"},
    {nullptr, "Dessiner une ligne"},
    {nullptr, "remplir une zone"},
    {nullptr, "Sélection d'un groupe d'objets"},
    {nullptr, "Déplacement de la cible du point de vue"},
    {nullptr, "Mode normal: orientation (rotation) du point de vue"},
    {nullptr, "mode normal"},
    {nullptr, "Orientation (rotation) d'une fonction"},
    {nullptr, "Sélection d'une zone"},
    {nullptr, "Insérer du texte"},
    {nullptr, "modifier le remplissage de la zone"},
    {nullptr, "Supprimer le remplissage de la zone"},
    {nullptr, "dessiner/insérer"},
    {nullptr, "&Dessiner/insérer dans le graphique"},
    {nullptr, "Insérer"},
    {nullptr, "Insérer une image"},
    {nullptr, "Edition"},
    {nullptr, "à partir du presse-papiers"},
    {nullptr, "à partir d'un fichier..."},
    {nullptr, "le graphique 2D n°1"},
    {nullptr, "le graphique 2D n°2"},
    {nullptr, "l'autre graphique 3D"},
    {nullptr, "ce graphique 3D"},
    {nullptr, "Co&ller"},
    {nullptr, "S&upprimer"},
    {nullptr, "&Modifier"},
    {nullptr, "modifier"},
    {nullptr, "G&rouper"},
    {nullptr, "Grouper"},
    {nullptr, "D&issocier"},
    {nullptr, "Dissocier"},
    {nullptr, "&Ordre"},
    {nullptr, "Ordre"},
    {nullptr, "avancer"},
    {nullptr, "reculer"},
    {nullptr, "mettre au premier plan"},
    {nullptr, "mettre à l'arrière-plan"},
    {nullptr, "sélection d'un goupe d'objets"},
    {nullptr, "sélection d'une zone"},
    {nullptr, "rotation d'une fonction"},
};

// What both 3D windows no longer show: the tool windows' short captions in "&Afficher", and a
// menu of their own for the values of the functions (a null caption: no such menu).
const MenuItemCase Graph3DAbsentItems[] = {
    {"&Afficher", "Graduations et étiquettes"},
    {"&Afficher", "Fond, fonctions et axes"},
    {"&Afficher", "Enregistrer les fonctions tracées sous forme &tabulées"},
    {"Tableaux", nullptr},
};

// The main 3D window only (the clone hides its clone commands).
const MenuItemCase Graph3DMainItems[] = {
    {nullptr, "Clône gr&aphique 3D..."},
    {nullptr, "Clône gr&aphique 3D"},
};

// What a window offers: every caption and hint reachable from its menu bar, its tool bars and
// its pop-up menus, and per menu of the menu bar the captions under it.
struct OfferedItems {
    QSet<QString> Anywhere;
    QHash<QString, QSet<QString>> ByMenu;
};

void addMenuItems(QMenu *menu, QSet<QString> &into, QSet<QMenu *> &seen)
{
    if (!menu || seen.contains(menu))
        return;
    seen.insert(menu);
    for (QAction *a : menu->actions()) {
        into << a->text() << a->toolTip();
        addMenuItems(a->menu(), into, seen);
    }
}

OfferedItems offeredItems(QMainWindow *window)
{
    OfferedItems items;
    QSet<QMenu *> seen;
    for (QAction *a : window->menuBar()->actions()) {
        QSet<QString> &under = items.ByMenu[a->text()];
        QSet<QMenu *> seenHere;
        under << a->text();
        addMenuItems(a->menu(), under, seenHere);
        items.Anywhere |= under;
    }
    for (QToolBar *bar : window->findChildren<QToolBar *>()) {
        for (QAction *a : bar->actions()) {
            items.Anywhere << a->text() << a->toolTip();
            addMenuItems(a->menu(), items.Anywhere, seen);
        }
        for (QAbstractButton *b : bar->findChildren<QAbstractButton *>())
            items.Anywhere << b->text() << b->toolTip();
    }
    for (QMenu *popup : window->findChildren<QMenu *>()) {
        items.Anywhere << popup->title();
        addMenuItems(popup, items.Anywhere, seen);
    }
    return items;
}

template <size_t N>
void expectOffered(const OfferedItems &items, const MenuItemCase (&cases)[N])
{
    for (const MenuItemCase &c : cases) {
        const QString caption = QString::fromUtf8(c.Caption);
        if (c.Menu) {
            const QString menu = QString::fromUtf8(c.Menu);
            EXPECT_TRUE(items.ByMenu.contains(menu)) << "no menu " << c.Menu;
            EXPECT_TRUE(items.ByMenu.value(menu).contains(caption)) << c.Menu << ": " << c.Caption;
        } else {
            EXPECT_TRUE(items.Anywhere.contains(caption)) << c.Caption;
        }
    }
}

template <size_t N>
void expectAbsent(const OfferedItems &items, const MenuItemCase (&cases)[N])
{
    for (const MenuItemCase &c : cases) {
        const QString menu = QString::fromUtf8(c.Menu);
        if (!c.Caption)
            EXPECT_FALSE(items.ByMenu.contains(menu)) << "a menu " << c.Menu;
        else
            EXPECT_FALSE(items.ByMenu.value(menu).contains(QString::fromUtf8(c.Caption)))
                << c.Menu << ": " << c.Caption;
    }
}

class GraphMenus : public StartedProgramFixture {};

} // namespace

TEST_F(GraphMenus, EachGraphWindowOffersTheItemsOfItsMenus)
{
    startWithEveryGraphWindow();
    ASSERT_TRUE(FGraphiques() && FGraphiquesClone() && FGraphiques3D() && FGraphiques3DClone());
    {
        SCOPED_TRACE("2D");
        const OfferedItems items = offeredItems(FGraphiques());
        expectOffered(items, Graph2DItems);
        expectOffered(items, Graph2DMainItems);
    }
    {
        SCOPED_TRACE("2D clone");
        expectOffered(offeredItems(FGraphiquesClone()), Graph2DItems);
    }
    // The scene's pop-up menu is made when first needed, as "Graduations, étiquettes" opens.
    for (TFGraphiques3D *w : {FGraphiques3D(), FGraphiques3DClone()})
        emit w->TBItemToolsLabelsGraph->aboutToShow();
    {
        SCOPED_TRACE("3D");
        const OfferedItems items = offeredItems(FGraphiques3D());
        expectOffered(items, Graph3DItems);
        expectOffered(items, Graph3DMainItems);
        expectAbsent(items, Graph3DAbsentItems);
    }
    {
        SCOPED_TRACE("3D clone");
        const OfferedItems items = offeredItems(FGraphiques3DClone());
        expectOffered(items, Graph3DItems);
        expectAbsent(items, Graph3DAbsentItems);
    }
}

namespace {

// A window brought to the front, as a click on it does.
void activate(QWidget *w)
{
    w->show();
    w->raise();
    w->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(w));
}

// The menu of the window's menu bar opened by a click on its title.
void openBarMenu(QMainWindow *w, QMenu *menu)
{
    QMenuBar *bar = w->menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    EXPECT_TRUE(WaitUntil([menu] { return QApplication::activePopupWidget() == menu; }));
}

// A click on an item of an open menu (a submenu item opens its submenu).
void clickItem(QMenu *menu, QAction *item)
{
    ASSERT_TRUE(menu->isVisible() && menu->actions().contains(item));
    QTest::mouseMove(menu, menu->actionGeometry(item).center());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
}

QStringList captions(const QMenu *menu)
{
    QStringList out;
    for (const QAction *a : menu->actions())
        if (!a->isSeparator() && a->isVisible())
            out << a->text();
    return out;
}

void closeMenus()
{
    for (int i = 0; i < 8 && QApplication::activePopupWidget(); ++i)
        QApplication::activePopupWidget()->close();
}

} // namespace

// "O&utils › &Couleurs et épaisseurs..." of both 2D windows, opened from the menu bar, holds the
// items of the tool bar's "Couleurs, épaisseurs" in their order, and they act: "Arrière plan"
// opens the palette, "Outil" shows the colours tool window (its menu item ticked with it) and
// hides it again.
TEST_F(GraphMenus, The2DColoursSubmenuOfOutilsHoldsTheColoursItems)
{
    startWithEveryGraphWindow();
    for (TFGraphiques *w : {FGraphiques(), FGraphiquesClone()}) {
        SCOPED_TRACE(w->objectName().toStdString());
        ASSERT_TRUE(w->TBSubmenuItemMenuColorsGraph && w->TBSubMenuItemOutils);
        activate(w);
        openBarMenu(w, w->TBSubMenuItemOutils);
        QMenu *colours = w->TBSubmenuItemMenuColorsGraph;
        clickItem(w->TBSubMenuItemOutils, colours->menuAction());
        ASSERT_TRUE(WaitUntil([colours] { return colours->isVisible(); }));
        const QStringList expected{QStringLiteral("Arrière plan"), QStringLiteral("Grille"),
                                   QStringLiteral("Fonctions"),    QStringLiteral("Axe X"),
                                   QStringLiteral("Axe Y"),        QStringLiteral("Outil")};
        EXPECT_EQ(captions(colours), expected);
        EXPECT_EQ(colours->actions(), w->TBItemToolsColorsGraph->actions());
        // "Arrière plan": the palette's swatches.
        QMenu *background = w->TBSubmenuItemBkgColor;
        ASSERT_NE(background, nullptr);
        clickItem(colours, background->menuAction());
        ASSERT_TRUE(WaitUntil([background] { return background->isVisible(); }));
        EXPECT_FALSE(background->actions().isEmpty());
        EXPECT_EQ(background->actions(), w->TBSubmenuItemCol->actions());
        closeMenus();
        // "Outil": the tool window shows; once more, it hides.
        for (const bool shown : {true, false}) {
            openBarMenu(w, w->TBSubMenuItemOutils);
            clickItem(w->TBSubMenuItemOutils, colours->menuAction());
            ASSERT_TRUE(WaitUntil([colours] { return colours->isVisible(); }));
            clickItem(colours, w->TBItemToolsColorsGraph_2);
            ASSERT_TRUE(WaitUntil([] { return QApplication::activePopupWidget() == nullptr; }));
            const auto &tool = w->OptionToolWindows[otkColors];
            ASSERT_TRUE(tool);
            EXPECT_EQ(tool->ToolWindowVisible(), shown);
            EXPECT_EQ(w->TBItemColorsGraph->isChecked(), shown);
            EXPECT_EQ(w->TBItemToolsColorsGraph_2->isChecked(), shown);
        }
        closeMenus();
    }
}

// "Paramètres des algorithmes" (TBItem1) stands on the 3D windows' tool bar beside "Liste des
// opérateurs" and "Historique"; a click on it shows the algorithm parameters.
TEST_F(GraphMenus, The3DToolBarOffersTheAlgorithmParameters)
{
    startWithEveryGraphWindow();
    for (TFGraphiques3D *w : {FGraphiques3D(), FGraphiques3DClone()}) {
        SCOPED_TRACE(w->objectName().toStdString());
        ASSERT_NE(w->TBItem1, nullptr);
        EXPECT_EQ(w->TBItem1->text(), QStringLiteral("Paramètres des algorithmes"));
        QToolBar *bar = nullptr;
        for (QToolBar *b : w->findChildren<QToolBar *>())
            if (b->actions().contains(w->TBItem1))
                bar = b;
        ASSERT_NE(bar, nullptr);
        EXPECT_TRUE(bar->actions().contains(w->TBItemListeOperateurs));
        EXPECT_TRUE(bar->actions().contains(w->OcmdFHistorique));
        if (TFparametres *p = FparametresRef())
            p->hide();
        activate(w);
        QWidget *button = bar->widgetForAction(w->TBItem1);
        ASSERT_TRUE(button);
        // Where the bar is too short for its items, its extension button shows the others.
        if (!button->isVisible()) {
            auto *more = bar->findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button"));
            ASSERT_TRUE(more && more->isVisible());
            QTest::mouseClick(more, Qt::LeftButton);
            ASSERT_TRUE(WaitUntil([button] { return button->isVisible(); }));
        }
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(WaitUntil([] { return FparametresRef() && FparametresRef()->isVisible(); }));
    }
    delete FparametresRef();
    FparametresRef() = nullptr;
}

// The 3D windows' "&Afficher" items act: the graduations and the colours items show their tool
// windows (ticked) and hide them again; the values of a drawn function show in their window.
TEST_F(GraphMenus, The3DShowMenuItemsAct)
{
    startWithEveryGraphWindow();
    for (TFGraphiques3D *w : {FGraphiques3D(), FGraphiques3DClone()}) {
        SCOPED_TRACE(w->objectName().toStdString());
        activate(w);
        w->RichEditFonction->setFocus();
        w->RichEditFonction->Clear();
        QTest::keyClicks(w->RichEditFonction, QStringLiteral("sin(x)*cos(y)"));
        QTest::keyClick(w->RichEditFonction, Qt::Key_Return);
        ASSERT_TRUE(WaitUntil([w] { return w->NbFComposite() == 1; }));
        QMenu *show = w->findChild<QMenu *>(QStringLiteral("TBSubMenuItemShow"));
        ASSERT_NE(show, nullptr);
        const struct {
            QAction *Item;
            std::function<bool()> Shown;
        } tools[] = {
            {w->TBItemLabelsGraph,
             [w] { return w->LabelsToolWindow3D(false) && w->LabelsToolWindow3D(false)->ToolWindowVisible(); }},
            {w->TBItemColorsGraph,
             [w] { return w->ColorsGraph3D(false) && w->ColorsGraph3D(false)->ToolWindowVisible(); }},
        };
        for (const auto &t : tools) {
            SCOPED_TRACE(t.Item->text().toStdString());
            for (const bool shown : {true, false}) {
                openBarMenu(w, show);
                clickItem(show, t.Item);
                ASSERT_TRUE(WaitUntil([&t, shown] { return t.Shown() == shown; }));
                EXPECT_EQ(t.Item->isChecked(), shown);
            }
        }
        openBarMenu(w, show);
        ASSERT_TRUE(w->TBItemViewTab->isEnabled());
        clickItem(show, w->TBItemViewTab);
        ASSERT_TRUE(WaitUntil([w] { return w->ValueTableWindow() && w->ValueTableWindow()->isVisible(); }));
        w->ValueTableWindow()->close();
        closeMenus();
    }
}

// The recent-files button ("&Ouvrir/réouvrir") of every window's standard tool bar stays hidden
// behind "&Ouvrir..." while the recent lists are empty; a file saved from a 3D window puts it in
// Open's place in every window (a 3D window made then shows it at once), and its list opens the
// file.
TEST_F(GraphMenus, TheRecentFilesButtonTakesOpensPlaceOnceAListHoldsAFile)
{
    TForm1 *calc = startWithEveryGraphWindow();
    ASSERT_NE(calc, nullptr);
    const auto standardBar = [](QWidget *w) {
        auto *bar = w->findChild<QToolBar *>(QStringLiteral("TBToolbarStandardFGraphiques"));
        return bar ? bar : w->findChild<QToolBar *>(QStringLiteral("TBToolbarStandard"));
    };
    const auto item = [](QToolBar *bar, const char *name) -> QAction * {
        for (QAction *a : bar->actions())
            if (a->objectName() == QLatin1String(name))
                return a;
        return nullptr;
    };
    // The button in Open's place: shown just before the hidden Open, or hidden behind it.
    const auto expectRecentButton = [&](QWidget *w, bool shown) {
        SCOPED_TRACE(w->objectName().toStdString());
        QToolBar *bar = standardBar(w);
        ASSERT_NE(bar, nullptr);
        QAction *open = item(bar, "TBItemOpen2"), *recent = item(bar, "TBSubmenuItemMRU2");
        ASSERT_TRUE(open && recent);
        EXPECT_EQ(recent->isVisible(), shown);
        EXPECT_EQ(open->isVisible(), !shown);
        if (shown) {
            EXPECT_EQ(bar->actions().indexOf(recent) + 1, bar->actions().indexOf(open));
        }
    };
    const auto windows = [calc] {
        return QList<QWidget *>{calc, FGraphiques(), FGraphiquesClone(), FGraphiques3D(), FGraphiques3DClone()};
    };
    for (QWidget *w : windows())
        expectRecentButton(w, false);

    // An operator file saved from the 3D clone.
    calc->RichEditExpression_->setFocus();
    QTest::keyClicks(calc->RichEditExpression_, QStringLiteral("kq(x)=x^2+1"));
    QTest::keyClick(calc->RichEditExpression_, Qt::Key_Return);
    ASSERT_TRUE(AnyStoredOperator());
    const QString path = dir.filePath(QStringLiteral("recent.jop"));
    const auto runner = OperatorFileDialogRunner();
    OperatorFileDialogRunner() = [path](QFileDialog &) { return QStringList{path}; };
    FGraphiques3DClone()->ActionEnregistrerLesFonctionsSous->trigger();
    OperatorFileDialogRunner() = runner;
    ASSERT_TRUE(QFile::exists(path));
    for (QWidget *w : windows())
        expectRecentButton(w, true);
    // A 3D clone made now.
    delete FGraphiques3DClone();
    FGraphiques3D()->cmdClone_Click();
    ASSERT_NE(FGraphiques3DClone(), nullptr);
    expectRecentButton(FGraphiques3DClone(), true);

    // Its list opens the file.
    ViderToutesLesFonctions(true);
    TFGraphiques3D *w = FGraphiques3DClone();
    activate(w);
    QMenu *recent = w->TBSubmenuItemMRU2;
    auto *button = qobject_cast<QToolButton *>(standardBar(w)->widgetForAction(recent->menuAction()));
    ASSERT_TRUE(button && button->isVisible());
    // A click on the button opens (as Open does); held, it shows its list, which runs its own
    // loop until an item is chosen: the file's item is clicked once the list shows.
    QStringList shown;
    QTimer chooser;
    chooser.setInterval(10);
    QObject::connect(&chooser, &QTimer::timeout, [&] {
                if (!recent->isVisible())
            return;
        chooser.stop();
        shown = captions(recent);
        for (QAction *a : recent->actions())
            if (a->isVisible() && a->text().contains(QStringLiteral("recent.jop"))) {
                clickItem(recent, a);
                return;
            }
        recent->close();
    });
    chooser.start();
    button->showMenu();
    EXPECT_TRUE(WaitUntil([] { return AnyStoredOperator(); })) << shown.join(u'|').toStdString();
    closeMenus();
}
