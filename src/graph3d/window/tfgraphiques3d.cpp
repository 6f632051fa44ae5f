/*
 * Creates the main 3D graph window and its clone, builds their controls and carries typed text
 * through to a drawn picture. Both windows are instances of one class, found through a shared pair
 * of guarded pointers that the constructor fills and the destructor empties. Construction builds
 * the controls first, then onCreate sets the starting state and draws once. After that, keys reach
 * the entry through the event filter, Enter leads to the analysis, and a counter of redraws tells
 * whether the picture must still be drawn. State numbers and status text meet in one routine that
 * fills the status panel.
 */
#include "graph3d/window/tfgraphiques3d.h"
#include "graph3d/scene/glrenderer.h"
#include "graph3d/tools/axispopups3d.h"
#include "graph3d/tools/domaindialog3d.h"
#include "graph3d/tools/texture3ddialog.h"

#include "common/program/dialogs.h"
#include "controls/colors/colorscontainer.h"
#include "controls/entries/entrykeys.h"
#include "controls/entries/entryrichedit.h"
#include "controls/entries/entryview.h"
#include "graphwidgets/entries/entrystatepanel.h"
#include "graphwidgets/entries/entryviewpanel.h"
#include "documents/graphparam.h"
#include "drawing/arrows/arrowobject.h"
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/groups/groupobject.h"
#include "drawing/text/textobject.h"
#include "common/program/options.h"
#include "graphwidgets/links/calculatorlinks.h"
#include "graphwidgets/window/splitrules.h"
#include "language/compiled/cfcomposite.h"
#include "language/compiled/cfcompositehost.h"
#include "language/entry/entryanalysis.h"
#include "language/hosts/analysishost.h"
#include "language/hosts/windowlayers.h"
#include "language/hosts/entryeditor.h"
#include "platform/eventhook.h"
#include "platform/windowticks.h"
#include "settings/textoptions.h"
#include "common/text/fontstyles.h"
#include "common/text/numberformat.h"
#include "settings/registrystore.h"
#include "controls/pictures/screenanimations.h"
#include "documents/documentcommands.h"
#include "values/evalstate.h"

#include <algorithm>
#include <cmath>

#include <QAction>
#include <QLineEdit>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>

namespace jorvane {

namespace {

// The window's designed size, before it grows on a wide screen.
constexpr int Graph3DDesignWidth = 800;
constexpr int Graph3DDesignHeight = 600;

// Guarded pointers fall back to null when their window is destroyed, so a reader gets either a
// living object or null, and does not own it.
struct Globals3D {
    QPointer<TFGraphiques3D> Main, Clone;
};

// The static is built at the first call, so the order in which other globals are set up does not
// matter.
Globals3D &G3()
{
    static Globals3D g;
    return g;
}

// Called by the constructor of each window, but the two hosts are statics and so are built once;
// later calls install the same objects again.
void installHosts3D()
{
    // The function given here looks the window up at the moment of the call, so the host follows
    // windows that are closed, destroyed or made again.
    static TLayerGraphHost host(gwMain3D, gwClone3D, [](bool clone) -> IGraphWindow * {
        return clone ? G3().Clone.data() : G3().Main.data();
    });
    // The analysis of a 3D entry reports to the window whose entry it is.
    static TLayerAnalysisWindows windows(
        acGraph3D,
        [] {
            // The entry window number picks the clone or the main window; ButtonOk_Click sets it
            // around an analysis. Without a living window an empty record goes back.
            TFGraphiques3D *w = graph3DEntryWindow() == gwClone3D ? G3().Clone.data() : G3().Main.data();
            return w ? TLayerEntryWindow{w->RichEditFonction, w, w->FunctionOwner()} : TLayerEntryWindow{};
        },
        [](int n) {
            // False tells the caller that the number is not one of the two 3D windows. For a 3D
            // number the answer is true even when that window does not exist and nothing was
            // erased.
            if (n != gwMain3D && n != gwClone3D)
                return false;
            if (TFGraphiques3D *w = n == gwClone3D ? G3().Clone.data() : G3().Main.data())
                w->TBItemEffacerEntreeCoursClick();
            return true;
        });
    host.Install();
    windows.Install();
}

} // namespace

TFGraphiques3D *FGraphiques3D() { return G3().Main.data(); }
TFGraphiques3D *FGraphiques3DClone() { return G3().Clone.data(); }

// Returns the main window, made at the first call and reused afterwards. Callers must be ready for
// null, which is the answer when construction fails.
TFGraphiques3D *CreateFGraphiques3D()
{
    if (!G3().Main) {
        try {
            // The result of new is not kept, since the constructor stores the window in G3()
            // itself.
            new TFGraphiques3D(false);
        } catch (...) {
            delete G3().Main.data();
            ShowMessageReset(QStringLiteral("Mémoire disponible insuffisante !"));
            return nullptr;
        }
    }
    return G3().Main.data();
}

// The main window has to exist first: the clone copies its table text options in onCreate, and the
// main window's destructor deletes the clone.
TFGraphiques3D *CreateFGraphiques3DClone()
{
    if (!CreateFGraphiques3D())
        return nullptr;
    if (!G3().Clone) {
        // If construction throws, the base destructor clears the guarded pointer, so a later call
        // finds null and can try again.
        try {
            new TFGraphiques3D(true);
        } catch (...) {
            delete G3().Clone.data();
            ShowMessageReset(QStringLiteral("Mémoire disponible insuffisante !"));
            return nullptr;
        }
    }
    return G3().Clone.data();
}

// Scales the designed size by 1024/800 on a screen wider than 800 pixels: 800×600 becomes
// 1024×768. Width and height are then cut to the free area separately, so in an area of 900×700
// the result is 900×700 and the proportions are not kept.
QSize GrownFormSize(QSize form, int screenWidth, QSize available)
{
    const QSize grown = screenWidth <= 800 ? form
                                           : QSize(int(std::lround(form.width() * 1024.0 / 800.0)),
                                                   int(std::lround(form.height() * 1024.0 / 800.0)));
    // A screen of 900 pixels would otherwise get a window larger than itself.
    return grown.boundedTo(available);
}

// For a main window with a picture of 640×480 in real mode the text after the prefix is "Graphique
// 3D (640×480 pixels²) [réel]". The sizes are those of the picture, not of the window.
QString MakeGraph3DCaption(const QString &documentPrefix, bool clone, QSize picture, bool real)
{
    return documentPrefix + (clone ? QStringLiteral("Clône graphique 3D") : QStringLiteral("Graphique 3D"))
           + QStringLiteral(" (") + QString::number(picture.width()) + QStringLiteral("×")
           + QString::number(picture.height()) + QStringLiteral(" pixels²)")
           + (real ? QStringLiteral(" [réel]") : QStringLiteral(" [complexe]"));
}

// ---------------------------------------------------------------- creation

TFGraphiques3D::TFGraphiques3D(bool clone, QWidget *parent)
    : QMainWindow(parent), Params(clone, this), Surfaces(Functions, Params), Repere(Scene, Params),
      clone_(clone)
{
    // The clone's name is also the one TickFollowsWindow receives in buildControls, so the two
    // strings must stay the same.
    setObjectName(clone ? QStringLiteral("FGraphiques3D_1") : QStringLiteral("FGraphiques3D"));
    // Closing the window does not destroy it; the object and its contents remain until it is
    // deleted.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Registered before the rest of the construction, so that code called from the steps below can
    // already find the window through FGraphiques3D or FGraphiques3DClone.
    if (clone)
        G3().Clone = this;
    else
        G3().Main = this;
    installHosts3D();
    Surfaces.WindowClosed = [this] { return Closing; };
    // Comes before the other building steps because it makes the editor, the picture, the bars and
    // the menus of the window.
    buildControls();
    buildMouseControls();
    InitHighlightHooks();
    InitLightViewHooks();
    BuildOptionDialogItems();
    buildDisplayCommands();
    ShowStatusRowPictures();
    buildToolItems3D();
    BuildOverlayControls();
    MakePrintItems3D();
    buildFileMenu3D();
    // Must follow the building steps: it writes to the editor, the picture and several actions
    // without testing whether they exist.
    onCreate();
    InstallAxisPopups3D(*this);
    InstallDomainDialog3D(*this);
    InstallTexture3DDialog(*this);
}

TFGraphiques3D::~TFGraphiques3D()
{
    EndLinksToWindow(this);
    // The surfaces go before the functions whose caches their handlers read.
    Scene.Functions->DeleteChildren();
    Surfaces.RemoveAllHeightFields();
    // The clone does not outlive the main window. It is deleted while G3().Main still points here,
    // and its own destructor empties G3().Clone.
    if (!clone_ && G3().Clone)
        delete G3().Clone.data();
    // While its widgets go, the window is no longer the one the program names (the colour
    // palette's end, for one, asks which window is the main one).
    if (G3().Main == this)
        G3().Main = nullptr;
    if (G3().Clone == this)
        G3().Clone = nullptr;
}

// Lays out the picture above the entry panel, then makes the bars, menus and actions, and hands
// bar and graph to the builders called at the end. Actions are made before the signals that use
// them are connected, and most slots only forward to a method of the window.
void TFGraphiques3D::buildControls()
{
    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName(QStringLiteral("MySplitterHautBas"));
    // Dragging the handle cannot fold a panel away; it stops at the panel's minimum size.
    splitter->setChildrenCollapsible(false);
    PanelHaut = new QWidget(splitter);
    PanelHaut->setObjectName(QStringLiteral("PanelHaut"));
    PanelHaut->setMinimumSize(80, 80);
    auto *hautLayout = new QVBoxLayout(PanelHaut);
    hautLayout->setContentsMargins(2, 2, 2, 0);
    ImageGraphique = new TGraphImage(PanelHaut);
    ImageGraphique->resize(640, 480);
    ImageGraphique->setMinimumSize(50, 50);
    hautLayout->addWidget(ImageGraphique, 1);
    // A new size of the picture: the view drawn again from what is cached.
    ImageGraphique->OnResized = [this] { pictureResized(); };

    PanelBas = new QWidget(splitter);
    PanelBas->setObjectName(QStringLiteral("PanelBas"));
    // The editor's panel keeps its floor however the window or the splitter goes, and the room
    // of what it holds (the view of all entries when docked).
    PanelBas->setMinimumHeight(PanelBasFloor);
    // The filter watches for layout requests and raises this minimum when the contents need more
    // height; see eventFilter.
    PanelBas->installEventFilter(this);
    auto *basLayout = new QVBoxLayout(PanelBas);
    basLayout->setContentsMargins(2, 2, 2, 2);
    auto *entryPanel = new QWidget(PanelBas);
    entryPanel->setObjectName(QStringLiteral("PanelRichEditFonction"));
    auto *entryLayout = new QHBoxLayout(entryPanel);
    entryLayout->setContentsMargins(0, 0, 0, 0);
    LabelEntrezVotreFonction = new QLabel(QStringLiteral("entrez vos fonctions"), entryPanel);
    LabelEntrezVotreFonction->setObjectName(QStringLiteral("LabelEntrezVotreFonction"));
    RichEditFonction = new TEntryRichEdit(QStringLiteral("RichEditFonction"), entryPanel);
    RichEditFonction->setFixedHeight(48);
    RichEditFonction->installEventFilter(this);
    ButtonOk = new QPushButton(QStringLiteral("Ok"), entryPanel);
    ButtonOk->setObjectName(QStringLiteral("ButtonOk"));
    ButtonOk->setToolTip(QStringLiteral("Analyser le texte saisi et tracer la fonction correspondante"));
    connect(ButtonOk, &QPushButton::clicked, this, [this] { cmdExe_Click(); });
    // Small buttons beside the entry. They refuse the focus, so a click on one leaves the caret in
    // the text being typed.
    auto button = [entryPanel](const char *name, const QString &caption, const QString &hint) {
        auto *b = new QPushButton(caption, entryPanel);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(hint);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    haut = button("haut", QStringLiteral("▲"), QStringLiteral("Entrée valide précédente"));
    bas = button("bas", QStringLiteral("▼"), QStringLiteral("Entrée valide suivante"));
    effacerentrees = button("effacerentrees", QStringLiteral("×"), QStringLiteral("Effacer les entrées"));
    cmdRichEditFonctionRaz = button("cmdRichEditFonctionRaz", QStringLiteral("⌫"),
                                    QStringLiteral("Effacer le texte saisi  en cours"));
    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The two arrows start disabled; their enabled state also tells RichEditFonction_KeyDown
    // whether a previous or next entry can be recalled.
    for (QPushButton *b : {haut, bas}) {
        b->setFixedSize(22, 16);
        b->setEnabled(false);
        column->addWidget(b);
    }
    effacerentrees->setEnabled(false);
    entryLayout->addWidget(LabelEntrezVotreFonction);
    entryLayout->addWidget(RichEditFonction, 1);
    entryLayout->addLayout(column);
    entryLayout->addWidget(effacerentrees);
    entryLayout->addWidget(cmdRichEditFonctionRaz);
    entryLayout->addWidget(ButtonOk);
    connect(haut, &QPushButton::clicked, this, [this] { hautClick(); });
    connect(bas, &QPushButton::clicked, this, [this] { basClick(); });
    connect(cmdRichEditFonctionRaz, &QPushButton::clicked, this, [this] { cmdRichEditFonctionRaz_Click(); });
    buildEntryMenu();
    TypingAids.Owner = this;
    TypingAids.CompletionList = &CompletionList;
    TypingAids.ArgumentHintWindow = &ArgumentHintWindow;
    TypingAids.HoverInfoWindow = &OperatorHintWindow;
    // Hints wait for this flag, which is false from the press of a key in the entry until its
    // release, and also during an analysis.
    TypingAids.TypingIdle = [this] { return EntryHintsEnabled; };
    ForwardEditorMouseMoves(RichEditFonction, [this](QPoint at, QPoint global) { RichEditFonctionMouseMove(at, global); });
    basLayout->addWidget(entryPanel);
    basLayout->addWidget(buildEntryStatusRow(PanelBas));
    // The view of all entries, docked above the entry.
    BuildGraphEntryViewPanel(PanelBas, clone_ ? evGraph3DClone : evGraph3D);
    SpeedButtonOpenRichEditView = button("SpeedButtonOpenRichEditView", QStringLiteral("…"),
                                         QStringLiteral("afficher/ne pas afficher toutes les entrées"));
    SpeedButtonOpenRichEditView->setFixedSize(22, 16);
    SpeedButtonOpenRichEditView->setEnabled(false);
    // Added once the entry view panel has been built, which places the button under the two arrows
    // in the same column.
    column->addWidget(SpeedButtonOpenRichEditView);
    connect(SpeedButtonOpenRichEditView, &QPushButton::clicked, this,
            [this] { ToggleEntryView(clone_ ? evGraph3DClone : evGraph3D, this); });
    // Extra height goes to the picture; the entry panel keeps its size when the window grows.
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    connect(splitter, &QSplitter::splitterMoved, this, [this, splitter](int pos, int) {
        // The splitter reports where it ended: the panels keep their floors, the scale stays.
        const int n = pos - PanelHaut->height();
        if (n != 0)
            MySplitterHautBasEndMoving(n);
        // Gives the splitter the heights the panels really have after the move, so the handle
        // agrees with them where a floor stopped the change.
        splitter->setSizes({PanelHaut->height(), PanelBas->height()});
    });
    setCentralWidget(splitter);

    // The window is the parent of the action and so deletes it. The owner is just where it is
    // shown: with a null owner the action is placed nowhere yet.
    auto action = [this](QWidget *owner, const QString &name, const QString &caption) {
        auto *a = new QAction(caption, this);
        a->setObjectName(name);
        if (owner)
            owner->addAction(a);
        return a;
    };
    QToolBar *bar = addToolBar(QStringLiteral("Outils"));
    bar->setObjectName(QStringLiteral("TBToolbarGraphique"));
    QMenu *graph = menuBar()->addMenu(QStringLiteral("&Graphique"));
    graph->setObjectName(QStringLiteral("TBSubMenuItemGraphPopup"));
    // The erase items are brought up to date when the menu opens, so code that adds or removes
    // objects need not do it for the menu's sake.
    connect(graph, &QMenu::aboutToShow, this, [this] { UpdateEraseGraphItems(); });
    // Tracing analyses the entry's text again; erasing clears the graph.
    cmdGraph = action(bar, QStringLiteral("cmdGraph"), QStringLiteral("tracer"));
    TBItemTracerGraph = action(graph, QStringLiteral("TBItemTracerGraph"), QStringLiteral("&Tracer le graphique"));
    for (QAction *a : {cmdGraph, TBItemTracerGraph})
        connect(a, &QAction::triggered, this, [this] { cmd_Raz(TRedraw3DSender::None); });
    cmdRaz = action(bar, QStringLiteral("cmdRaz"), QStringLiteral("effacer"));
    cmdRazMenu = action(graph, QStringLiteral("cmdRazMenu"), QStringLiteral("&Effacer le graphique"));
    TBItemEffacerEntreesToutes = action(graph, QStringLiteral("TBItemEffacerEntreesToutes"),
                                        QStringLiteral("effacer toutes les entrées"));
    // The sender is what separates erasing from tracing in cmd_Raz: these two pass their own
    // value, the tracing actions pass None.
    connect(cmdRaz, &QAction::triggered, this, [this] { cmd_Raz(TRedraw3DSender::CmdRaz); });
    connect(cmdRazMenu, &QAction::triggered, this, [this] { cmd_Raz(TRedraw3DSender::CmdRazMenu); });
    connect(TBItemEffacerEntreesToutes, &QAction::triggered, this, [this] { TBItemEffacerEntreesToutesClick(); });
    TBItemEffacerEntreeCours = action(graph, QStringLiteral("TBItemEffacerEntreeCours"),
                                      QStringLiteral("effacer l'entrée courante"));
    TBItemEffacerEntreeCours->setEnabled(false);
    connect(TBItemEffacerEntreeCours, &QAction::triggered, this, [this] { TBItemEffacerEntreeCoursClick(); });
    TBSubmenuItemEffacerEntrees = new QMenu(QStringLiteral("E&ntrées"), this);
    TBSubmenuItemEffacerEntrees->setObjectName(QStringLiteral("TBSubmenuItemEffacerEntrees"));
    // The submenu and its menu action carry different names; a search by object name must use the
    // right one of the two.
    TBSubmenuItemEffacerEntrees->menuAction()->setObjectName(QStringLiteral("TBSubmenuItemEntrees"));
    TBSubmenuItemEffacerEntrees->addActions({TBItemEffacerEntreeCours, TBItemEffacerEntreesToutes});
    connect(TBSubmenuItemEffacerEntrees, &QMenu::aboutToShow, this, [this] { UpdateEraseGraphItems(); });
    connect(effacerentrees, &QPushButton::clicked, this, [this] {
        TBSubmenuItemEffacerEntrees->popup(effacerentrees->mapToGlobal(effacerentrees->rect().bottomLeft()));
    });
    TBItemOpenRichEditView = action(graph, QStringLiteral("TBItemOpenRichEditView"), QStringLiteral("&Toutes les entrées"));
    TBItemOpenRichEditView->setEnabled(false);
    connect(TBItemOpenRichEditView, &QAction::triggered, this,
            [this] { ToggleEntryView(clone_ ? evGraph3DClone : evGraph3D, this); });
    TBItemPrintEntries = action(graph, QStringLiteral("TBItemPrintEntries"), QStringLiteral("&Imprimer les entrées..."));
    TBItemPrintEntries->setEnabled(false);
    connect(TBItemPrintEntries, &QAction::triggered, this, [this] { PrintEntriesClick(); });
    TBItemPrintEntriesToolBar = new QAction(QStringLiteral("&Imprimer les entrées actuelles..."), this);
    TBItemPrintEntriesToolBar->setObjectName(QStringLiteral("TBItemPrintEntriesToolBar"));
    TBItemPrintEntriesToolBar->setEnabled(false);
    // The second print action copies the enabled state of the first, so code needs to set
    // TBItemPrintEntries alone. Both start disabled, since the signal comes only on a change.
    connect(TBItemPrintEntries, &QAction::enabledChanged, TBItemPrintEntriesToolBar, &QAction::setEnabled);
    connect(TBItemPrintEntriesToolBar, &QAction::triggered, this, [this] { PrintEntriesClick(); });
    // The entry's commands, which "&Edition" shows.
    auto entryItem = [this](const char *name, const QString &caption) {
        auto *a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    TBItemCmdExe = entryItem("TBItemCmdExe", QStringLiteral("&Analyser le texte saisi"));
    TBItemCmdRaz = entryItem("TBItemCmdRaz", QStringLiteral("&Effacer le texte saisi"));
    TBItemUp = entryItem("TBItemUp", QStringLiteral("Entrée &précédente"));
    TBItemDown = entryItem("TBItemDown", QStringLiteral("Entrée &suivante"));
    for (QAction *a : {TBItemUp, TBItemDown})
        a->setEnabled(false);
    connect(TBItemCmdExe, &QAction::triggered, this, [this] { cmdExe_Click(); });
    connect(TBItemCmdRaz, &QAction::triggered, this, [this] { cmdRichEditFonctionRaz_Click(); });
    connect(TBItemUp, &QAction::triggered, this, [this] { TBItemUpClick(); });
    connect(TBItemDown, &QAction::triggered, this, [this] { TBItemDownClick(); });
    // Hidden from the start; clearing the entry, tracing, or going back to typing hides it again.
    TBItemSuivant = action(bar, QStringLiteral("TBItemSuivant"), QStringLiteral("I&llustration suivante"));
    TBItemSuivant->setVisible(false);
    OcmdClone = action(bar, QStringLiteral("OcmdClone"), QStringLiteral("Clône gr&aphique 3D"));
    OcmdClone->setToolTip(QStringLiteral("Ouvrir une seconde fenêtre graphique 3D"));
    OcmdClone->setCheckable(true);
    connect(OcmdClone, &QAction::triggered, this, [this] { cmdClone_Click(); });
    Clnedelafentregraphique1 = action(graph, QStringLiteral("Clnedelafentregraphique1"),
                                      QStringLiteral("Clône gr&aphique 3D..."));
    Clnedelafentregraphique1->setCheckable(true);
    connect(Clnedelafentregraphique1, &QAction::triggered, this, [this] { cmdClone_Click(); });
    // The ticks follow the existence of the named window and not the click, since a click on a
    // checkable action flips its tick by itself.
    for (QAction *a : {OcmdClone, Clnedelafentregraphique1})
        TickFollowsWindow(a, QStringLiteral("FGraphiques3D_1"));
    OcmdModeSuperpo = action(bar, QStringLiteral("OcmdModeSuperpo"), QStringLiteral("Mode superposition"));
    OcmdModeSuperpo->setToolTip(QStringLiteral("Superposition de fonctions"));
    OcmdModeSuperpoMenu = action(graph, QStringLiteral("OcmdModeSuperpoMenu"), QStringLiteral("&Mode superposition"));
    OcmdModeSuperpoMenu->setToolTip(QStringLiteral("superposition de fonctions"));
    // Connected to triggered and not to toggled: setChecked in cmdModeSuperpo_OnClick then changes
    // both ticks without calling the handler again.
    for (QAction *a : {OcmdModeSuperpo, OcmdModeSuperpoMenu}) {
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this] { cmdModeSuperpo_OnClick(); });
    }
    cmdExit = action(bar, QStringLiteral("cmdExit"), QStringLiteral("Fermer"));
    ActionExit = action(graph, QStringLiteral("ActionExit"), QStringLiteral("&Fermer"));
    for (QAction *a : {cmdExit, ActionExit})
        connect(a, &QAction::triggered, this, [this] { cmdExit_Click(); });
    TBSubmenuItemGraphShowRepere = graph->addMenu(QStringLiteral("&Afficher/ne pas afficher le repère"));
    TBSubmenuItemGraphShowRepere->setObjectName(QStringLiteral("TBSubmenuItemGraphShowRepere"));
    TBSubmenuItemGraphShowRepere->menuAction()->setObjectName(QStringLiteral("TBSubmenuItemGraphShowRepere"));
    TBItemShowRepere = action(TBSubmenuItemGraphShowRepere, QStringLiteral("TBItemShowRepere"), QStringLiteral("repère"));
    TBItemNotShowRepere = action(TBSubmenuItemGraphShowRepere, QStringLiteral("TBItemNotShowRepere"),
                                 QStringLiteral("pas de repère"));
    // The lambda keeps its own action, because TBItemShowRepereClick tells the two choices apart
    // by comparing the sender.
    for (QAction *a : {TBItemShowRepere, TBItemNotShowRepere}) {
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, a] { TBItemShowRepereClick(a); });
    }
    // The tools that move or turn a function: shown only while the window has functions.
    QToolBar *insert = addToolBar(QStringLiteral("Insérer"));
    insert->setObjectName(QStringLiteral("TBToolBarInserer"));
    TBItemMoveXObjectToolBar = action(insert, QStringLiteral("TBItemMoveXObjectToolBar"), QStringLiteral("X"));
    TBItemMoveYObjectToolBar = action(insert, QStringLiteral("TBItemMoveYObjectToolBar"), QStringLiteral("Y"));
    TBItemMoveZObjectToolBar = action(insert, QStringLiteral("TBItemMoveZObjectToolBar"), QStringLiteral("Z"));
    TBItemRotateFuncObjectToolBar =
        action(insert, QStringLiteral("TBItemRotateFuncObjectToolBar"), QStringLiteral("rotation"));
    TBItemRotateFuncObjectToolBar->setToolTip(QStringLiteral("Orientation (rotation) d'une fonction"));
    QMenu *show = menuBar()->addMenu(QStringLiteral("&Afficher"));
    show->setObjectName(QStringLiteral("TBSubMenuItemShow"));
    TBItemPleinEcran = action(show, QStringLiteral("TBItemPleinEcran"), QStringLiteral("Plei&n écran"));
    connect(TBItemPleinEcran, &QAction::triggered, this, [this] { TBItemPleinEcranClick(); });
    TBItemAfficheIcones = action(show, QStringLiteral("TBItemAfficheIcones"), QStringLiteral("Icônes des &menus"));
    TBItemAfficheIcones->setCheckable(true);
    connect(TBItemAfficheIcones, &QAction::triggered, this,
            [this] { SetMenuIconsShown(TBItemAfficheIcones->isChecked()); });
    TBItemLabelsGraph = action(show, QStringLiteral("TBItemLabelsGraph"),
                               QStringLiteral("&Graduations et étiquettes du graphique"));
    TBItemLabelsGraph->setToolTip(QStringLiteral("afficher l'outil repères et étiquettes du graphique"));
    TBItemLabelsGraph->setCheckable(true);
    connect(TBItemLabelsGraph, &QAction::triggered, this, [this](bool on) { TBItemToolsLabelsGraphClick(on); });
    TBItemColorsGraph = action(show, QStringLiteral("TBItemColorsGraph"),
                               QStringLiteral("&Couleurs et épaisseurs du graphique"));
    TBItemColorsGraph->setToolTip(QStringLiteral("afficher l'outil couleurs et épaisseurs du graphique"));
    TBItemColorsGraph->setCheckable(true);
    connect(TBItemColorsGraph, &QAction::triggered, this, [this](bool on) { ShowColorsToolWindow(on); });
    // A recording keeps the window's size.
    connect(show, &QMenu::aboutToShow, this, [this] { TBItemPleinEcran->setEnabled(!AviRecording); });
    // The value tables of the functions: the viewer in "&Afficher"; their export goes to the
    // File menu (made later).
    TBSubmenuItemSaveTab = action(nullptr, QStringLiteral("TBSubmenuItemSaveTab"),
                                  QStringLiteral("Enregistrer les valeurs"));
    TBSubMenuItemSaveTabToolBar = action(bar, QStringLiteral("TBSubMenuItemSaveTabToolBar"),
                                         QStringLiteral("Enregistrer les valeurs"));
    TBItemViewTab = action(show, QStringLiteral("TBItemViewTab"), QStringLiteral("Tableau des valeurs"));
    TBItemViewTabToolBar = action(bar, QStringLiteral("TBItemViewTabToolBar"), QStringLiteral("Tableau des valeurs"));
    // Called once the actions for saving and viewing the values have been made above.
    buildValueTableItems();
    buildFunctionMenus(bar, graph);
    buildZoomStatus(graph);
    buildVideoMenu(bar);
    buildColourMenus(bar, graph);
    InitStatusBars();
    buildOperatorControls();
}

// Puts a new window in its starting state: variables, lists, settings, size, a first picture and
// the status panels. It runs at the end of the building steps, and created_ turns true as its last
// act, so code can tell a window still being set up from a finished one.
void TFGraphiques3D::onCreate()
{
    GraphParamState &g = graphParams();
    // Main window and clone have separate records of settings, taken by reference: what is set up
    // here works on the shared state and not on a copy.
    TGraphParam3D &record = clone_ ? g.GraphParam3DClone : g.GraphParam3D;
    TGraphParam3DExt &companion = clone_ ? g.GraphParam3DExtClone : g.GraphParam3DExt;
    NumberModeAtRedraw = evalState().BNumberModeReal;
    SetCanAddVideoFrame(false);
    AviCompressOptions = TAviCompressOptions();
    AviFramesPerSecond = 25;
    AviFrameCount = 0;
    Video.VideoMode = 0;
    AviQuality = 75;
    Params.InitGraphParamSelfProperties(record, true);
    Objects.Tables.Clear();
    UpdateTabBaseGraphObject();
    Functions = TGraphFunctionList();
    Surfaces.RemoveAllHeightFields();
    GraphSelected = false;
    MouseToolMode = 0;
    WindowStateBeforeMinimize = Qt::WindowNoState;
    Params.ZoomFactor = 1.0;
    ZoomScale = 0;
    ImageGraphique->setCursor(Qt::CrossCursor);
    // The menus' look follows the option, in every window when it is off.
    TBItemAfficheIcones->setChecked(options().BMENUICONES);
    if (!options().BMENUICONES)
        if (ICalculatorCommands *c = calculatorCommands())
            c->ChangeMenusDisplayMode(true);
    // The surfaces read this flag through the WindowClosed function given in the constructor, so
    // it is false before anything is drawn.
    Closing = false;
    // The tool bars as the user left them.
    if (options().BSAVETOOLBARCONF)
        LoadToolbarLayout(*this);
    FirstShow = true;
    Surfaces.RedrawFromCache = false;
    Params.ApplyGraphParam3D(record, QStringLiteral("documentJorvane2.1.1"), &companion);
    Functions.AddFunctions = false;
    // Set directly and not through cmdModeSuperpo_OnClick, which would flip the mode and mark the
    // document as modified.
    for (QAction *a : {OcmdModeSuperpo, OcmdModeSuperpoMenu}) {
        a->setChecked(false);
        a->setData(0);
    }
    // Taken again after the settings have been applied, so the mode remembered is the one in force
    // before the first drawing.
    NumberModeAtRedraw = evalState().BNumberModeReal;
    RichEditFonction->Clear();
    // The designed size, scaled by 1024/800 on a screen wider than 800 pixels, within the
    // screen's free area: the picture takes what the entry panel leaves.
    {
        // Without a primary screen the free area is taken as 1024×768 and the width as 800, so the
        // window keeps its designed 800×600.
        const QScreen *screen = QGuiApplication::primaryScreen();
        const QRect free = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
        resize(GrownFormSize(QSize(Graph3DDesignWidth, Graph3DDesignHeight),
                             screen ? screen->geometry().width() : 800, free.size()));
        // The place too stays within the free area.
        const QRect r(pos(), size());
        // QRect::right is one less than left plus width, hence the +1: in a free area 1920 wide
        // starting at 0, a window 1024 wide has its left edge at most at 1919 + 1 - 1024 = 896.
        // The inner max keeps the upper limit from falling below the lower one, which std::clamp
        // does not allow.
        if (!free.contains(r))
            move(std::clamp(r.left(), free.left(), std::max(free.left(), free.right() + 1 - r.width())),
                 std::clamp(r.top(), free.top(), std::max(free.top(), free.bottom() + 1 - r.height())));
    }
    // A one-pixel image, so that the member is a valid picture from here on.
    GraphBitmapImage = QImage(1, 1, QImage::Format_RGB32);
    Create3DGrads();
    Create3DGradLabels();
    InitRepereParams();
    // The same two steps as Redraw: make the picture, then put it on the screen. The sizes and
    // settings above have to be in place first.
    bmpDrawing();
    OnPaint();
    PrintPictureLeft = 0;
    PrintPictureTop = 0;
    PrintScaleX = 1.0;
    PrintScaleY = 1.0;
    PrintWidthCm = PrintHeightCm = PrintLeftCm = PrintTopCm = -1.0;
    // A clone offers no command for a further clone, and starts with the table text options the
    // main window has at this moment. Later changes in one are not carried to the other by this
    // assignment.
    if (clone_) {
        OcmdClone->setVisible(false);
        Clnedelafentregraphique1->setVisible(false);
        if (TFGraphiques3D *main = G3().Main.data())
            TableTextOptions = main->TableTextOptions;
    } else {
        TableTextOptions = TTableTextOptions3D();
    }
    // A new entry: its state shows as "?" in the status panel; the entry-number panel waits
    // for the first entry.
    AnalysisState = 4;
    // The state is set before the text, because this call shows both together through
    // showEntryStatus. The question mark goes with state 4 here as it does in
    // RichEditFonction_KeyDown.
    LabelErreurHasNewText(QStringLiteral("?"));
    // The window's colours join the shared palette of the colour pickers.
    const TGraph3DState &p = Params;
    for (TColor c : {p.Grids[0].Color, p.Grids[1].Color, p.Grids[2].Color, p.GraphBackColor, p.Axes[0].Color,
                     p.Axes[1].Color, p.Axes[2].Color, p.LabelAxeXColor, p.LabelAxeYColor, p.LabelValXColor,
                     p.LabelValYColor, p.LabelXColor, p.LabelYColor})
        ColorsContainer().AddColor(c);
    RecallKeys = TEntryRecallKeys();
    LabelEntrezVotreFonction->setText(QStringLiteral("entrez vos fonctions"));
    // Both flags must be true for the entry to work: the first lets Enter start an analysis, the
    // second lets the typing hints appear.
    CanAnalyseEntry = true;
    EntryHintsEnabled = true;
    ShowRepereItems(Params.BShowRepere);
    UpdateCaption();
    CreatedWidth = width();
    CreatedHeight = height();
    created_ = true;
}

void TFGraphiques3D::UpdateEraseGraphItems()
{
    // Erasing is offered while there is something to erase.
    if (!cmdRaz)
        return;
    // The count of groupable objects leaves out the fill zones, so they are tested separately; a
    // graph holding nothing but a filled zone can still be erased.
    const bool any = NbFComposite() > 0 || GroupableObjectCount() > 0 || !Objects.Tables.FillZoneObjects.empty();
    cmdRaz->setEnabled(any);
    cmdRazMenu->setEnabled(any);
    // The entries likewise, while the window's list holds one.
    if (TBItemEffacerEntreesToutes) {
        // The pointer may be null, which counts as an empty list and disables the item.
        const QStringList *texts = EntryTexts();
        TBItemEffacerEntreesToutes->setEnabled(texts && !texts->isEmpty());
    }
}

// Gives the window's own 3D record through its 2D base type. It is a reference to the shared
// state, so what the caller writes there stays.
TGraphParam2D &TFGraphiques3D::GraphParam()
{
    return clone_ ? graphParams().GraphParam3DClone : graphParams().GraphParam3D;
}

// The pointer leads into the picture widget, which keeps the image; it is null while that widget
// has not been made and must not be kept beyond the widget's life.
QImage *TFGraphiques3D::ScreenImage() { return ImageGraphique ? &ImageGraphique->Picture : nullptr; }

// Adds up texts, arrows, bitmaps and groups.
int TFGraphiques3D::GroupableObjectCount() const
{
    const TGraphObjectTables &t = Objects.Tables;
    return int(t.TextObjects.size() + t.ArrowObjects.size() + t.BitMapObjects.size() + t.GroupObjects.size());
}

// Switches the frame on or off from either of two menu items. A click on the item already chosen
// changes no setting and draws nothing.
void TFGraphiques3D::TBItemShowRepereClick(QAction *sender)
{
    if (sender != TBItemShowRepere && sender != TBItemNotShowRepere)
        return;
    // The frame on or off changes no surface: the picture is made again from the cached values.
    const bool on = sender == TBItemShowRepere;
    const bool changed = Params.BShowRepere != on;
    if (changed)
        Params.SetBShowRepere(on);
    // Done even without a change: a click on the ticked item has just removed its tick, and this
    // puts it back.
    ShowRepereItems(Params.BShowRepere);
    if (changed)
        RedrawFromCacheNow();
}

// Keeps the two ticks opposite, so the pair behaves as one choice. Either item may still be null.
void TFGraphiques3D::ShowRepereItems(bool on)
{
    if (TBItemShowRepere)
        TBItemShowRepere->setChecked(on);
    if (TBItemNotShowRepere)
        TBItemNotShowRepere->setChecked(!on);
}

void TFGraphiques3D::ShowEntryBoldState()
{
    // The tick follows the bold bit of the common style; the other style bits are not looked at.
    if (TBItemGras)
        TBItemGras->setChecked(textOptions().POLSTYLE_ALL & fsBold);
}

void TFGraphiques3D::ShowBoundEdits(const std::array<double, 6> &values)
{
    // The order has to match the caller's array: values 0 to 3 go to the bounds, 4 and 5 to the
    // increments. Fields not made yet are null and skipped.
    QLineEdit *const edits[6] = {TBEditItemBounds[0], TBEditItemBounds[1], TBEditItemBounds[2],
                                 TBEditItemBounds[3], TBEditItemIncrements[0], TBEditItemIncrements[1]};
    for (std::size_t i = 0; i < 6; ++i)
        if (edits[i])
            edits[i]->setText(FormatPattern(values[i], u"%.4g", 0, 0));
}

// ---------------------------------------------------------------- entry

bool TFGraphiques3D::eventFilter(QObject *watched, QEvent *event)
{
    // Qt sends this request when the contents of the panel change their needs. The minimum becomes
    // the larger of the fixed floor and what the layout asks, so it also goes down again when the
    // entry view is removed.
    if (watched == PanelBas && event->type() == QEvent::LayoutRequest && PanelBas->layout()) {
        const int floor = std::max(PanelBasFloor, PanelBas->layout()->minimumSize().height());
        // Written just on a difference, as a new minimum height makes Qt lay the window out again
        // and could bring back the same request.
        if (PanelBas->minimumHeight() != floor)
            PanelBas->setMinimumHeight(floor);
    }
    if (watched == ImageGraphique && ImageGraphiqueMouseEvent(event))
        return true;
    if (watched == RichEditFonction && ZoomKeyLeftToWindow(event))
        return true;
    // Order of the tests for a key in the entry: video shortcuts, busy state, recall of earlier
    // entries, Enter, then completion. The first that takes the key returns true, which keeps it
    // from the editor.
    if (watched == RichEditFonction && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // The Alt keys of the "Vidéo" items are theirs alone: while an item is disabled its key
        // does nothing (the entry would take its letter).
        if ((key->modifiers() & Qt::AltModifier)
            && ItemOfKey(*key, {TBItemStartVideoRec, TBItemEndVideoRecAndPreview, TBItemVideoPreview}, false))
            return true;
        if (!busyState().NotBusy())
            return false;
        // Comes before Enter and completion, so the recall of entries has the first say on the
        // key.
        if (RichEditFonction_KeyDown(key->key()))
            return true;
        // Plain Enter starts the analysis. With Shift or Control held the key goes on to the
        // completion and then to the editor.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && !(key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))) {
            RichEditFonction_OnKeyPress(13);
            return true;
        }
        // A printable key (or a Backspace while the list is open) goes through the completion.
        if (CompletionKeyPress(TypingAids, RichEditFonction, key, false)) {
            // The completion has taken the key, so the caret panel is refreshed here; the editor's
            // own handling will not follow.
            UpdateCursorAndBlockPos(false);
            return true;
        }
    } else if (watched == RichEditFonction && event->type() == QEvent::KeyRelease) {
        // Key releases are watched but not consumed: the event still goes on to the editor at the
        // end.
        RichEditFonctionKeyUp(static_cast<QKeyEvent *>(event)->key());
        if (busyState().NotBusy())
            ArgumentHintKeyRelease(TypingAids, RichEditFonction, static_cast<QKeyEvent *>(event)->key(), true);
    } else if (watched == RichEditFonction && event->type() == QEvent::MouseButtonPress) {
        // A click in the text ends the recall of earlier entries, so the next key is judged
        // afresh.
        RecallKeys.Forget();
        UpdateCursorAndBlockPos(true);
    }
    return QMainWindow::eventFilter(watched, event);
}

// Returns true when the key was used for recalling entries and must not reach the editor. The
// decision lies with RecallKeys; the three actions below are what it may call.
bool TFGraphiques3D::RichEditFonction_KeyDown(int key)
{
    if (!busyState().NotBusy())
        return true;
    // Hints stay off while the key is down; RichEditFonctionKeyUp turns them on again.
    EntryHintsEnabled = false;
    TEntryRecallKeys::Actions actions;
    // Leaves the display of a recalled or analysed entry: typing colours, no tooltip, the usual
    // label and caption, and the state 4 with its question mark.
    actions.BackToTyping = [this] {
        ApplyTypingLook(*RichEditFonction, EntryLookFromTextOptions(), textOptions().COLBKG_PAJOUT);
        ResetMemoriseCommand();
        RichEditFonction->setToolTip(QString());
        TBItemSuivant->setVisible(false);
        LabelEntrezVotreFonction->setText(QStringLiteral("entrez vos fonctions"));
        UpdateCaption();
        SetAnalysisState(4);
        // The status text is replaced when it shows something else than the question mark, which
        // spares a refresh on further keys.
        if (StatusText() != QStringLiteral("?"))
            LabelErreurHasNewText(QStringLiteral("?"));
    };
    actions.Previous = [this] { hautClick(); };
    actions.Next = [this] { basClick(); };
    // The enabled state of the two arrow buttons stands for the existence of a previous and a next
    // entry, so keys and buttons obey the same limits.
    const bool consumed = RecallKeys.KeyDown(*RichEditFonction, key, haut->isEnabled(), bas->isEnabled(), actions);
    UpdateCursorAndBlockPos(false);
    return consumed;
}

void TFGraphiques3D::RichEditFonctionKeyUp(int)
{
    if (!busyState().NotBusy())
        return;
    UpdateCursorAndBlockPos(false);
    EntryHintsEnabled = true;
}

void TFGraphiques3D::RichEditFonction_OnKeyPress(int key)
{
    // CanAnalyseEntry is false while an analysis started here is running, so a second Enter
    // arriving during it does nothing.
    if (!busyState().NotBusy() || !CanAnalyseEntry)
        return;
    if (key == 13) {
        // Given back on every way out, an exception included.
        struct Ready {
            // Its destructor restores both flags when the block of the Enter key is left, before
            // the caret panel is refreshed.
            TFGraphiques3D &w;
            ~Ready()
            {
                w.EntryHintsEnabled = true;
                w.CanAnalyseEntry = true;
            }
        } ready{*this};
        CanAnalyseEntry = false;
        EntryHintsEnabled = false;
        // The caret goes behind the last character before the text is analysed.
        RichEditFonction->SetCaretPosition(int(RichEditFonction->Text().size()));
        ButtonOk_Click();
    }
    UpdateCursorAndBlockPos(false);
}

// The button and the menu item take the same way as the Enter key and so share its guards.
void TFGraphiques3D::cmdExe_Click()
{
    if (CanAnalyseEntry)
        RichEditFonction_OnKeyPress(13);
}

// Clears the text being typed and what was shown about it. It neither redraws the graph nor
// removes an entry from the list.
void TFGraphiques3D::cmdRichEditFonctionRaz_Click()
{
    RichEditFonction->Clear();
    ResetMemoriseCommand();
    // The illustration shown is gone with its text: no next one is offered.
    TBItemSuivant->setVisible(false);
    LabelEntrezVotreFonction->setText(QStringLiteral("entrez vos fonctions"));
    UpdateCaption();
}

// Analyses the entry's text, then decides whether a drawing is still needed. The analysis may draw
// by itself; the counter RedrawsStarted, read before and after, shows whether it did.
void TFGraphiques3D::ButtonOk_Click()
{
    // No entry is analysed while a save, open or memorise animation runs.
    if (AnimationRunning())
        return;
    // A line of blanks is neither an entry nor the empty line that erases one.
    const QString text = RichEditFonction->Text();
    // An empty text passes this test and is sent to the analysis; three spaces, for instance, stop
    // here.
    if (!text.isEmpty() && text.trimmed().isEmpty())
        return;
    const int64_t before = RedrawsStarted;
    // No function belongs to this entry yet. If the analysis leaves -1 in place,
    // ReportEntrySurface has nothing to report.
    EntryFunction = -1;
    {
        // Puts the previous window number back on every way out of the block, an exception
        // included, so a call made inside another one does not change the outer one's window.
        struct WindowScope {
            int previous = graph3DEntryWindow();
            ~WindowScope() { graph3DEntryWindow() = previous; }
        } scope;
        // Tells the analysis host which of the two windows the entry belongs to; it must be set
        // before the analysis starts.
        graph3DEntryWindow() = clone_ ? gwClone3D : gwMain3D;
        entryAnalysis().AnalyseEntry(TEntrySource::Graph3D, RichEditFonction->Text());
    }
    RichEditFonction->setToolTip(RichEditFonction->Text());
    // An entry analysed without error that drew nothing (a definition, a command) may change
    // what the functions show: the picture is drawn again.
    const BusyState &busy = busyState();
    // States 0 and 5 stop the extra drawing, 0 being the state ReportEntrySurface sets for a
    // failure. While an operator file or a document is loading no drawing is added either.
    if (RedrawsStarted == before && AnalysisState != 0 && AnalysisState != 5
        && !busy.OperatorFileLoading && !busy.DocumentLoading)
        Redraw();
    else if (RedrawsStarted != before)
        ReportEntrySurface();
    UpdateCursorAndBlockPos(true);
}

// Corrects the message of success once the surface has been sampled: a grid that was refused or a
// surface without a defined point turns the state to 0 and replaces the text.
void TFGraphiques3D::ReportEntrySurface()
{
    // Only what a finished render sampled is known; "analysé et tracé" was said before it.
    const int k = EntryFunction;
    // Goes on only in state 7, after a finished rendering, and with an index that is valid both in
    // the functions and in the table of fields.
    if (AnalysisState != 7 || !SceneRendered || k < 0 || k >= NbFComposite()
        || std::size_t(k) >= Surfaces.TabHeightField.size() || !Surfaces.TabHeightField[std::size_t(k)])
        return;
    const TGLExtHeightField &field = *Surfaces.TabHeightField[std::size_t(k)];
    // A stale mesh does not yet describe the present function, so nothing is concluded from it.
    if (field.MeshStale())
        return;
    const CFcomposite &f = *Functions.Functions[std::size_t(k)];
    if (field.Mesh().GridRefused) {
        // The refusal is tested before the range, so a refused grid gets its own message and not
        // the one about undefined points. It is also shown in a message box, unlike the other
        // case.
        SetAnalysisState(0);
        LabelErreurHasNewText(TooManySurfacePointsText());
        ShowMessageReset(TooManySurfacePointsText());
    } else if (!(f.ZMin <= f.ZMax)) {
        // The pass's range took no node: every point was undefined or out of a single's range.
        SetAnalysisState(0);
        LabelErreurHasNewText(QStringLiteral("aucun point de la surface n'est défini : rien n'a été tracé"));
    }
}

// The status bar has three panels, and these readers rely on their order: 0 the entry number, 1
// the caret, 2 the state of the analysis.
QString TFGraphiques3D::StatusText() const { return StatusBarRichEditFonction[2]->text(); }
QString TFGraphiques3D::EntryText() const { return RichEditFonction->Text(); }
QString TFGraphiques3D::EntryNumberPanel() const { return StatusBarRichEditFonction[0]->text(); }
QString TFGraphiques3D::CaretPanel() const { return StatusBarRichEditFonction[1]->text(); }

void TFGraphiques3D::LabelErreurHasNewText(const QString &text)
{
    // The text asked for is kept apart from the text shown, so showEntryStatus can work out the
    // panel again later from the same request.
    statusAsked_ = text;
    statusAsked_.remove(QLatin1Char('\r'));
    showEntryStatus();
}

// True as soon as one function has a surface whose computation was stopped; empty places in the
// list are skipped.
bool TFGraphiques3D::PictureIncomplete() const
{
    for (const CFcompositePtr &f : Functions.Functions)
        if (f && f->SurfaceStopped)
            return true;
    return false;
}

void TFGraphiques3D::showEntryStatus()
{
    // The state and text shown may differ from those asked for when the picture is incomplete. The
    // result goes to ShownAnalysisState, and AnalysisState keeps the outcome of the analysis.
    const TEntryStatusShown shown = EntryStatusShown(AnalysisState, statusAsked_, PictureIncomplete());
    ShownAnalysisState = shown.State;
    if (StatusBarRichEditFonction[2])
        StatusBarRichEditFonction[2]->setText(shown.Text);
}

// Draws again when a stopped surface left the picture incomplete. A hidden window, a running
// redraw or rendering, or a busy program makes it return without doing anything.
void TFGraphiques3D::completePicture()
{
    // Not inside a running redraw or computation: the next redraw completes it then.
    if (!isVisible() || !PictureIncomplete() || RedrawDepth != 0 || TSceneRenderer::Rendering()
        || !busyState().NotBusy())
        return;
    // One computation: the wait windows of its nodes' sums last as long as it does (a window
    // made per level piled up by the hundred, none deleted while the pass ran).
    const ComputationGuard computation;
    // If the guard was not entered, no drawing is started here and the picture stays marked
    // incomplete by its functions.
    if (computation.entered())
        Redraw();
}

// Refreshes the caret panel, and the entry number on request. Key handling passes false, as typing
// does not change the number; a click or an analysis passes true.
void TFGraphiques3D::UpdateCursorAndBlockPos(bool showEntryNumber)
{
    if (busyState().DocumentLoading)
        return;
    StatusBarRichEditFonction[1]->setText(
        CaretText(RichEditFonction->CaretLine() + 1, RichEditFonction->CaretColumn() + 1));
    if (showEntryNumber) {
        const TGraphEntryList list = GraphEntryList(clone_ ? gwClone3D : gwMain3D);
        // The index counts from 0, so index 2 is shown as entry 3. Without an index the number
        // shown is 1.
        StatusBarRichEditFonction[0]->setText(EntryNumberText(list.Index ? *list.Index + 1 : 1));
    }
}

// Serves both tracing and erasing, after resetting the label, the caption and the illustration
// item that belong to what was shown before.
void TFGraphiques3D::cmd_Raz(TRedraw3DSender sender)
{
    LabelEntrezVotreFonction->setText(QStringLiteral("entrez vos fonctions"));
    if (TBItemSuivant)
        TBItemSuivant->setVisible(false);
    UpdateCaption();
    // Any other command traces the entry's text.
    if (sender == TRedraw3DSender::None) {
        cmdExe_Click();
        return;
    }
    // Reached by the two erasing commands; the sender is handed on so that the drawing step can
    // tell them from an ordinary redraw.
    bmpDrawing(sender);
    OnPaint();
}

void TFGraphiques3D::cmdModeSuperpo_OnClick()
{
    // The new mode is the opposite of the one stored in Functions and is not read from the clicked
    // item, whose tick has already flipped. Both items are then set to it, so bar and menu agree.
    const bool on = !Functions.AddFunctions;
    for (QAction *a : {OcmdModeSuperpo, OcmdModeSuperpoMenu}) {
        a->setChecked(on);
        a->setData(on ? 1 : 0);
    }
    Functions.AddFunctions = on;
    // Documents keep the mode: a change is one to save.
    cfcompositeHost().SetDocumentModified();
}

// The ordinary full redraw: the picture is made first and painted afterwards, since OnPaint comes
// last in each place where the two are used together here.
void TFGraphiques3D::Redraw()
{
    bmpDrawing();
    OnPaint();
}

} // namespace jorvane
