/*
 * Makes and runs the 2D graph window in two instances, a main window and an optional clone, which
 * register themselves in a shared pair of pointers. The constructor registers, installs the hosts,
 * builds the controls, then sets the initial state, in that order. Entries go from the entry box
 * to the analysis, whose results come back through the status methods; OnPaint copies the finished
 * graph bitmap to the screen. Operator pads are shared, so a window that takes one clears the
 * other window's flag and ticks. Changes to stored operators reach both windows through a chain of
 * hosts.
 */
#include "graph2d/window/tfgraphiques.h"

#include "catalogue/examplemode.h"
#include "catalogue/examplewindow.h"
#include "catalogue/padwindows.h"

#include <algorithm>
#include <cmath>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QToolBar>
#include <QToolTip>
#include <QVBoxLayout>

#include "catalogue/operatorpads.h"
#include "catalogue/virtualkeyboard.h"
#include "drawing/objects/objecttables.h"
#include "drawing/objects/selectobject.h"
#include "common/canvas/canvasprimitives.h"
#include "common/program/dialogs.h"
#include "common/text/numberformat.h"
#include "common/program/options.h"
#include "common/text/texthelpers.h"
#include "controls/colors/colorscontainer.h"
#include "controls/entries/entryrichedit.h"
#include "controls/pictures/screenanimations.h"
#include "documents/documentcommands.h"
#include "documents/graphparam.h"
#include "graph2d/window/functioneditor2d.h"
#include "graphwidgets/entries/entrystatepanel.h"
#include "language/hosts/windowlayers.h"
#include "language/compiled/cfcomposite.h"
#include "language/entry/entryanalysis.h"
#include "language/optable/operatorstore.h"
#include "platform/eventhook.h"
#include "platform/qtcolor.h"
#include "platform/shareditems.h"
#include "platform/windowplacement.h"
#include "platform/windowticks.h"
#include "settings/registrystore.h"
#include "settings/textoptions.h"

namespace jorvane {

namespace {

// The window as designed, before the screen scaling of its creation.
constexpr int DesignWidth = 800;
constexpr int DesignHeight = 600;
// The function editor's pane keeps at least this height.
constexpr int MinimumEditorHeight = 105;

struct Globals {
    // QPointer becomes null by itself when its window is destroyed, so a test for null is enough
    // before use, whoever deleted the window.
    QPointer<TFGraphiques> Main, Clone;
};

Globals &G()
{
    static Globals g;
    return g;
}

// What the stored-operator operations ask of the 2D windows; the other windows through the
// host found before.
class Graph2DStoredOperatorWindows final : public IStoredOperatorWindows {
public:
    // The host in force before this one, set by installHosts. The methods below serve the 2D
    // windows and then pass the call on; one that did not would cut off the windows behind it.
    IStoredOperatorWindows *Previous = nullptr;
    void OperatorChanged(const QString &name) override
    {
        // data() turns the guarded pointers into plain ones for the list, and either may be null:
        // the clone exists only after it has been asked for.
        for (TFGraphiques *w : {G().Main.data(), G().Clone.data()})
            if (w)
                w->StoredOperatorChanged(name);
        if (Previous)
            Previous->OperatorChanged(name);
    }
    void StoredOperatorsErased(const std::vector<QString> &slotNames) override
    {
        for (TFGraphiques *w : {G().Main.data(), G().Clone.data()})
            if (w)
                w->StoredOperatorsErased(slotNames);
        if (Previous)
            Previous->StoredOperatorsErased(slotNames);
    }
    void EnableStoredOperatorCommands(bool enabled) override
    {
        SetStoredOperatorCommandsEnabled(enabled);
        if (Previous)
            Previous->EnableStoredOperatorCommands(enabled);
    }
    void StoredOperatorListsChanged() override
    {
        // One window is enough here, unlike in the methods above: the main window if it exists,
        // otherwise the clone.
        if (TFGraphiques *w = G().Main ? G().Main.data() : G().Clone.data())
            w->PListeDesFonctions();
        if (Previous)
            Previous->StoredOperatorListsChanged();
    }
    void DocumentModified() override
    {
        if (Previous)
            Previous->DocumentModified();
    }
};

void installHosts()
{
    // The hosts are static, so they are made on the first call and outlive the windows. Their
    // functions look the window up in G() at each use instead of keeping a pointer that would
    // dangle after a window is deleted.
    static TLayerGraphHost host(gwMain2D, gwClone2D, [](bool clone) -> IGraphWindow * {
        return clone ? G().Clone.data() : G().Main.data();
    });
    // The 2D window whose entry is analysed.
    static TLayerAnalysisWindows windows(acGraph2D, [] {
        // Any analysis window number other than 2 leads to the main window. Without a window the
        // empty TLayerEntryWindow is returned.
        TFGraphiques *w = analysisWindow() == 2 ? G().Clone.data() : G().Main.data();
        return w ? TLayerEntryWindow{w->RichEditFonction, w, w} : TLayerEntryWindow{};
    });
    static Graph2DStoredOperatorWindows stored;
    host.Install();
    windows.Install();
    // Installed once: a host installed later keeps a pointer to this one, and a second
    // installation would make the chain a loop.
    if (&storedOperatorWindows() != &stored && !stored.Previous) {
        stored.Previous = &storedOperatorWindows();
        setStoredOperatorWindows(&stored);
    }
}

// The 2D window whose entry is analysed, for the life of the object.
class EntryWindowScope {
public:
    // The former number is put back by the destructor, so it is restored even when the analysis
    // throws, and nested scopes unwind in the right order.
    explicit EntryWindowScope(int n) : previous_(graph2DEntryWindow()) { graph2DEntryWindow() = n; }
    ~EntryWindowScope() { graph2DEntryWindow() = previous_; }

private:
    int previous_;
};

struct ModeText {
    const char *item, *itemCaption, *title, *menuItem, *menuCaption;
};
// Indexed by the operator mode number, so the rows must stay in the order of the om constants:
// buildControls and cmdModeStandard_Click take their texts by that index.
const ModeText modeTexts[OperatorModeCount] = {
    {"OcmdModeStandard", "Fonctions standard", "Fonctions standard", "TBItemFonctionsStandard",
     "F&onctions standard..."},
    {"OcmdModeEtendues", "Fonctions et polynômes étendus", "Fonctions et polynômes étendus",
     "TBItemFonctionsEtendues", "&Fonctions étendues..."},
    {"OcmdModeElliptiques", "Intégrales élliptiques", "Intégrales elliptiques..", "TBItemElliptiques",
     "&Intégrales élliptiques..."},
    {"OcmdModeConstantes", "Constantes", "Constantes", "TBItemConstantes", "&Constantes..."},
    {"OcmdModeTableaux", "Opérateurs de tableaux", "Opérateurs de tableaux", "TBItemTableaux",
     "&Opérateurs de tableaux..."},
    {"OcmdModeCommandes", "Commandes", "Commandes", "TBItemCommandes", "&Commandes..."},
};

QString served(TFGraphiques *target, int mode)
{
    // Names the window a pad works for, as the part of the pad's caption after "=>". The clone has
    // a shorter name for the elliptic mode.
    if (!target->IsClone())
        return QStringLiteral("Graphique 2D");
    return mode == omElliptiques ? QStringLiteral("Clône gr") : QStringLiteral("Clône graphique 2D");
}

} // namespace

// ---------------------------------------------------------------- globals

TFGraphiques *FGraphiques() { return G().Main.data(); }
TFGraphiques *FGraphiquesClone() { return G().Clone.data(); }

TFGraphiques *CreateFGraphiques()
{
    if (!G().Main) {
        try {
            // The result of new is not kept because the constructor stores the window in G().Main
            // itself. A second call finds it there and returns the same window.
            new TFGraphiques(false);
        } catch (...) {
            ShowMessageReset(QStringLiteral("Mémoire disponible insuffisante !"));
            return nullptr;
        }
    }
    return G().Main.data();
}


// ---------------------------------------------------------------- creation

TFGraphiques::TFGraphiques(bool clone, QWidget *parent) : QMainWindow(parent), clone_(clone)
{
    setObjectName(clone ? QStringLiteral("FGraphiques_1") : QStringLiteral("FGraphiques"));
    // Closing only hides the window: its functions and settings are still there when it is shown
    // again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The window registers before anything is built, because what follows can already look it up
    // through G(), as onCreate does for the main window.
    if (clone)
        G().Clone = this;
    else
        G().Main = this;
    installHosts();
    installObjectTables();
    // onCreate fills edits, ticks and labels that buildControls has to make first.
    buildControls();
    onCreate();
}

TFGraphiques::~TFGraphiques()
{
    // Links to this window end while it is still whole, and Core loses its pointer to it before
    // the members go.
    EndLinksToWindow(this);
    Core.Window = nullptr;
    // The clone goes with the main window. The reverse does not hold: deleting the clone leaves
    // the main window alone.
    if (!clone_ && G().Clone)
        delete G().Clone.data();
    // While its widgets go, the window is no longer the one the program names (what they
    // signal must not reach a window that is being destroyed).
    if (G().Main == this)
        G().Main = nullptr;
    if (G().Clone == this)
        G().Clone = nullptr;
}

void TFGraphiques::buildControls()
{
    // The graph above, the function editor below: the editor keeps its height when the window
    // is resized, and never gets below its floor.
    SplitterHautBas = new QSplitter(Qt::Vertical, this);
    SplitterHautBas->setObjectName(QStringLiteral("SplitterHautBas"));
    SplitterHautBas->setChildrenCollapsible(false);
    PanelHaut = new QWidget(SplitterHautBas);
    PanelHaut->setObjectName(QStringLiteral("PanelHaut"));
    auto *hautLayout = new QVBoxLayout(PanelHaut);
    hautLayout->setContentsMargins(2, 2, 2, 0);
    hautLayout->setSpacing(1);
    PanelBas = new QWidget(SplitterHautBas);
    PanelBas->setObjectName(QStringLiteral("PanelBas"));
    PanelBas->setMinimumHeight(MinimumEditorHeight);
    auto *central = PanelBas;
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(2, 2, 2, 2);
    // The docked view, its splitter and the entry row touch: the splitter moves the control
    // right above it, and no gap takes the room of the entry row.
    layout->setSpacing(0);
    SplitterHautBas->setStretchFactor(0, 1);
    SplitterHautBas->setStretchFactor(1, 0);

    auto *entryPanel = new QWidget(central);
    entryPanel->setObjectName(QStringLiteral("PanelRichEditFonction"));
    auto *entryLayout = new QHBoxLayout(entryPanel);
    entryLayout->setContentsMargins(0, 0, 0, 0);
    LabelEntrezVotreFonction = new QLabel(entryPanel);
    LabelEntrezVotreFonction->setObjectName(QStringLiteral("LabelEntrezVotreFonction"));
    RichEditFonction = new TEntryRichEdit(QStringLiteral("RichEditFonction"), entryPanel);
    RichEditFonction->setFixedHeight(48);
    // The filter lets eventFilter see the keys before the entry box does. Without it
    // RichEditFonctionKeyEvent would not be called for them.
    RichEditFonction->installEventFilter(this);
    ButtonOk = new QPushButton(QStringLiteral("Ok"), entryPanel);
    ButtonOk->setObjectName(QStringLiteral("ButtonOk"));
    effacerentrees = new QPushButton(QStringLiteral("effacer"), entryPanel);
    effacerentrees->setObjectName(QStringLiteral("effacerentrees"));
    cmdRichEditFonctionRaz = new QPushButton(QStringLiteral("C"), entryPanel);
    cmdRichEditFonctionRaz->setObjectName(QStringLiteral("cmdRichEditFonctionRaz"));
    entryLayout->addWidget(LabelEntrezVotreFonction);
    entryLayout->addWidget(RichEditFonction, 1);
    buildEditorRow(layout, entryPanel);

    auto *graphPanel = new QWidget(PanelHaut);
    PanelGraphique = graphPanel;
    graphPanel->setObjectName(QStringLiteral("PanelGraphique"));
    auto *graphLayout = new QVBoxLayout(graphPanel);
    graphLayout->setContentsMargins(0, 0, 0, 0);
    ImageGraphique = new TGraphImage(graphPanel);
    ImageGraphique->Mouse = this;
    ImageGraphique->resize(640, 480);
    ImageGraphique->setMinimumSize(50, 50);
    ImageGraphique->setMouseTracking(true);
    graphLayout->addWidget(ImageGraphique, 1);
    hautLayout->addWidget(graphPanel, 1);
    ImageGraphique->OnResized = [this] { graphResized(); };

    // A child of the image and not of a layout, so it floats over the graph and its position is in
    // image coordinates, which PanelFunctionNewsRepositionning relies on.
    PanelFunctionNews = new QWidget(ImageGraphique);
    PanelFunctionNews->setObjectName(QStringLiteral("PanelFunctionNews"));
    PanelFunctionNews->setAutoFillBackground(true);
    auto *newsLayout = new QVBoxLayout(PanelFunctionNews);
    newsLayout->setContentsMargins(2, 2, 2, 2);
    LabelFmax = new QLabel(PanelFunctionNews);
    LabelFmax->setObjectName(QStringLiteral("LabelFmax"));
    LabelFmin = new QLabel(PanelFunctionNews);
    LabelFmin->setObjectName(QStringLiteral("LabelFmin"));
    LabelEnPlus = new QLabel(PanelFunctionNews);
    LabelEnPlus->setObjectName(QStringLiteral("LabelEnPlus"));
    newsLayout->addWidget(LabelFmax);
    newsLayout->addWidget(LabelFmin);
    newsLayout->addWidget(LabelEnPlus);
    PanelFunctionNews->hide();
    setCentralWidget(SplitterHautBas);

    // Tool bar and menus: the commands of this window; those whose windows do not exist yet
    // are present and disabled.
    QToolBar *bar = addToolBar(QStringLiteral("Outils"));
    bar->setObjectName(QStringLiteral("TBToolbarGraphique"));
    // The window owns the action whatever bar or menu shows it. The object name matters, as the
    // window's parts and saved settings can find an action by it, while the caption is free to
    // change.
    auto action = [this](QWidget *owner, const QString &name, const QString &caption) {
        auto *a = new QAction(caption, this);
        a->setObjectName(name);
        owner->addAction(a);
        return a;
    };
    QMenu *windows = menuBar()->addMenu(QStringLiteral("Fe&nêtres"));
    OcmdClone = action(bar, QStringLiteral("OcmdClone"), QStringLiteral("Clône de la fenêtre graphique"));
    OcmdClone->setCheckable(true);
    connect(OcmdClone, &QAction::triggered, this, [this] { cmdClone_Click(); });
    Clnedelafentregraphique1 = action(windows, QStringLiteral("Clnedelafentregraphique1"),
                                      QStringLiteral("Clône de la fenêtre gr&aphique"));
    Clnedelafentregraphique1->setCheckable(true);
    connect(Clnedelafentregraphique1, &QAction::triggered, this, [this] { cmdClone_Click(); });
    TBItemGraphique3D = action(windows, QStringLiteral("TBItemGraphique3D"), QStringLiteral("Graphique 3&D"));
    OcmdFGraphiques3D = action(bar, QStringLiteral("OcmdFGraphiques3D"), QStringLiteral("Graphique 3D"));
    for (QAction *a : {TBItemGraphique3D, OcmdFGraphiques3D}) {
        a->setCheckable(true);
        // The 3D commands are enabled only if the 3D link is there when the controls are built;
        // cmdFGraphiques3D_Click tests the link again before using it.
        a->setEnabled(graph3DLink() != nullptr);
        connect(a, &QAction::triggered, this, [this] { cmdFGraphiques3D_Click(); });
        TickFollowsWindow(a, QStringLiteral("FGraphiques3D"));
    }
    // The window is followed by its object name, which the constructor gives to the clone; the two
    // strings must stay equal or the ticks would no longer follow it.
    for (QAction *a : {OcmdClone, Clnedelafentregraphique1})
        TickFollowsWindow(a, QStringLiteral("FGraphiques_1"));
    // The on-screen keyboard's toggle; its tick follows the keyboard.
    AddVirtualKeyBoardItem(windows);
    OcmdModeSuperpo = action(bar, QStringLiteral("OcmdModeSuperpo"), QStringLiteral("Mode superposition"));
    OcmdModeSuperpoMenu = action(windows, QStringLiteral("OcmdModeSuperpoMenu"), QStringLiteral("&Mode superposition"));
    for (QAction *a : {OcmdModeSuperpo, OcmdModeSuperpoMenu}) {
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this] { cmdModeSuperpo_OnClick(); });
    }
    // No Alt letter: Alt+P prints the graph.
    QMenu *pads = menuBar()->addMenu(QStringLiteral("Opérateurs"));
    OperatorsMenu = pads;
    for (int m = 0; m < OperatorModeCount; ++m) {
        QAction *a = action(bar, QString::fromUtf8(modeTexts[m].item), QString::fromUtf8(modeTexts[m].itemCaption));
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, a] { cmdModeStandard_Click(a); });
        // The position in ModeItems is the mode number, which is how modeOf gets from an action
        // back to its mode.
        ModeItems[size_t(m)] = a;
        // The menu twin takes the panel or gives it back as the tool-bar item does; the handler
        // sets both ticks.
        QAction *item = action(pads, QString::fromUtf8(modeTexts[m].menuItem), QString::fromUtf8(modeTexts[m].menuCaption));
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, [this, item, a](bool checked) {
            // Qt has already flipped the tick when triggered arrives. It is put back first, so
            // that it stays true if the handler returns early; otherwise the handler sets it from
            // the mode's flag.
            item->setChecked(!checked);
            cmdModeStandard_Click(a);
        });
        ModeMenuItems[size_t(m)] = item;
    }
    buildOperatorMenus();
    buildEditorControls();
    pads->addSeparator();
    TBItemMemoriser = action(pads, QStringLiteral("TBItemMemoriser"), QStringLiteral("&Mémoriser un opérateur"));
    TBItemMemoriser->setEnabled(false);
    // The domain edits, disabled until the zoom's set-up (zoom2d.cpp) enables and connects them.
    QToolBar *domain = addToolBar(QStringLiteral("Domaine"));
    domain->setObjectName(QStringLiteral("TBToolbarDomaine"));
    // The order is a contract with RefreshDomainEdits, which fills 0 to 5 with limits and steps
    // and 6 and 7 with the scales. DomainEdits[0] is also the one tested and focused on behalf of
    // the others.
    const char *editNames[] = {"TBEditItemXmin", "TBEditItemXmax", "TBEditItemYmin", "TBEditItemYmax",
                               "TBEditItemDX",   "TBEditItemDY",   "TBEditItemXScale", "TBEditItemYScale"};
    for (size_t i = 0; i < DomainEdits.size(); ++i) {
        DomainEdits[i] = new QLineEdit(domain);
        DomainEdits[i]->setObjectName(QString::fromLatin1(editNames[i]));
        DomainEdits[i]->setFixedWidth(70);
        DomainEdits[i]->setEnabled(false);
        domain->addWidget(DomainEdits[i]);
    }
    QMenu *view = menuBar()->addMenu(QStringLiteral("&Affichage"));
    buildZoomMenus(view);
    // Inserted at index 0, so the status row stands above the graph although the graph was added
    // to the layout first.
    hautLayout->insertWidget(0, buildGraphStatusRow(PanelHaut));
    buildInfoPanels(view);
    QAction *exit = action(windows, QStringLiteral("cmdExit"), QStringLiteral("&Fermer"));
    connect(exit, &QAction::triggered, this, [this] { cmdExit_Click(); });
    buildDrawingTools();
    buildOrderControls();
    buildGraphMenus();
    buildEditMenus();
    buildFileMenus();
    buildPrintCommands();
    buildContextMenus();
}

void TFGraphiques::onCreate()
{
    // 1.
    Core.Window = this;
    Core.Plot.DrawingState = 0;
    // The slot tells the clone's plotting from the main window's.
    Core.Plot.PlottingSlot = clone_ ? 1 : 0;
    // 2.
    ImageGraphique->setToolTip(QString());
    // 3. The window's size: its design size, scaled by 1024/800 on a screen wider than 800
    // pixels, within the screen's free area (the panels follow through the layout).
    {
        QSize size(DesignWidth, DesignHeight);
        const QScreen *screen = QGuiApplication::primaryScreen();
        const QRect free = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
        // The factor is 1.28, so 800 x 600 becomes 1024 x 768. If the free area is 1366 x 728,
        // boundedTo then cuts the height and the window opens at 1024 x 728. A screen 800 pixels
        // wide or less keeps the design size, bounded in the same way.
        if (screen && screen->geometry().width() > 800)
            size = QSize(int(std::lround(size.width() * 1024.0 / 800.0)),
                         int(std::lround(size.height() * 1024.0 / 800.0)));
        resize(size.boundedTo(free.size()));
    }
    // 4., 5.
    const TGraphParam2D &record = clone_ ? graphParams().GraphParamClone : graphParams().GraphParam;
    Core.Graph.InitGraphParamSelfProperties(record);
    Core.Objects().ClearObjects();
    Core.ClearBmpDrawingMemFuncArrays();
    // 6. The background fill kept in the settings.
    RecreateGraphBackgroundObject();
    // 7. Our drawing cursor.
    ImageGraphique->setCursor(Qt::CrossCursor);
    // 8.
    Core.Graph.ZoomFactor = 1;
    Core.Graph.ZoomIndex = 0;
    // 10. The tool bars as the user left them.
    if (options().BSAVETOOLBARCONF)
        LoadToolbarLayout(*this);
    // 12.
    ApplyGraphParam(record);
    // 14.
    Core.Graph.BZoomDrawing = Core.Graph.BZoomReset = Core.Graph.BZoomFixed = false;
    BModeSuperpo = false;
    OcmdModeSuperpo->setChecked(false);
    OcmdModeSuperpoMenu->setChecked(false);
    Modes.fill(false);
    RichEditFonction->Clear();
    Core.Functions.AddFunctions = false;
    // 16., 17.
    Core.ClearBmpDrawingMemFuncArrays();
    // The picture must be computed before OnPaint, which only copies the bitmap. This first
    // drawing is asked for here because resizes do not redraw until BCreated is set.
    bmpDrawing();
    OnPaint();
    RefreshDomainEdits();
    // 21. A clone has no clone.
    if (clone_) {
        OcmdClone->setVisible(false);
        Clnedelafentregraphique1->setVisible(false);
        if (TFGraphiques *m = G().Main) {
            // setChecked does not emit triggered, so copying the ticks does not open or close the
            // 3D window.
            TBItemGraphique3D->setChecked(m->TBItemGraphique3D->isChecked());
            OcmdFGraphiques3D->setChecked(m->OcmdFGraphiques3D->isChecked());
        }
    }
    // 23.
    CreateColorDialogAndAddSelfColorsToContainer();
    // 22., 24.
    LabelErreurHasNewText(QStringLiteral("?"));
    LabelEntrezVotreFonction->setText(QStringLiteral("entrez vos fonctions"));
    // 25. The clone takes the main window's export options.
    if (clone_ && G().Main)
        TabSave = G().Main->TabSave;
    // 26. What the creation set is no change of the work.
    if (!clone_)
        documentWindows().SetModified(false);
    // 30.
    RefreshCaption();
    PListeDesFonctions();
    // Set last: until then PanelGraphique_OnResize records the image's size but draws nothing, so
    // layout changes during creation cannot start a drawing of a half-made window.
    BCreated = true;
}

void TFGraphiques::ApplyGraphParam(const TGraphParam2D &r)
{
    TGraphState2D &g = Core.Graph;
    // The record's general properties come first, then the reference, previous and zoom values one
    // by one. The domain in force goes through the setters at the end.
    g.InitGraphParamSelfProperties(r);
    g.BShowRepere = r.BShowRepere;
    g.RefXMin = r.xmin;
    g.RefXMax = r.xmax;
    g.RefYMin = r.ymin;
    g.RefYMax = r.ymax;
    g.RefDX = r.xincrement;
    g.RefDY = r.yincrement;
    g.PrevXMin = r.PrevXMin;
    g.PrevXMax = r.PrevXMax;
    g.PrevYMin = r.PrevYMin;
    g.PrevYMax = r.PrevYMax;
    g.PrevDX = r.PrevDX;
    g.PrevDY = r.PrevDY;
    g.XScale = r.xscalestore;
    g.YScale = r.yscalestore;
    g.ZoomFactor = r.ZoomFactor;
    g.ZoomPersoFactor = r.ZoomPersoFactor;
    g.ZoomIndex = r.ZoomIndex;
    g.BZoomed = r.BZoomed;
    g.BZoomDrawing = r.BZoomDrawing;
    g.BZoomReset = r.BZoomReset;
    g.BZoomFixed = r.BZoomFixed;
    g.SetXMin(r.XMin);
    g.SetXMax(r.XMax);
    g.SetYMin(r.YMin);
    g.SetYMax(r.YMax);
    g.SetDX(r.DX);
    g.SetDY(r.DY);
    // The grid items follow the grid. Outside a document load (a new window, "Nouveau") the
    // window shows its reference domain unzoomed; a document keeps the zoom it stored.
    ShowGridState(g.BGrid);
    // While a document loads, the stored zoom set above is left as it is. In other cases the
    // reference domain replaces the limits just set, and the flags and factors are reset so that
    // none of them still tells of a zoom.
    if (!busyState().DocumentLoading) {
        g.ShowReferenceDomain();
        g.BZoomed = g.BZoomDrawing = g.BZoomReset = g.BZoomFixed = false;
        g.ZoomFactor = g.ZoomPersoFactor = 1.0;
    }
    // The eight edits are made in one loop, so the first stands for them; it is null if a record
    // is applied before they exist.
    if (DomainEdits[0])
        RefreshDomainEdits();
    RefreshLabelsToolWindow();
}

void TFGraphiques::RefreshDomainEdits()
{
    const TGraphState2D &g = Core.Graph;
    const double values[] = {g.XMin, g.XMax, g.YMin, g.YMax, g.DX, g.DY};
    for (size_t i = 0; i < 6; ++i)
        DomainEdits[i]->setText(FormatPattern(values[i], u"%.4g", 0, 0));
    // The scales can be very large or small, hence the exponent form: 12345 shows as 1.23e+04,
    // where a limit of 12.34567 shows as 12.35.
    DomainEdits[6]->setText(FormatPattern(g.XScale, u"%5.2e", 0, 0));
    DomainEdits[7]->setText(FormatPattern(g.YScale, u"%5.2e", 0, 0));
}

void TFGraphiques::CreateColorDialogAndAddSelfColorsToContainer()
{
    const TGraphState2D &g = Core.Graph;
    // Makes the colours the graph uses available in the shared container, so that the colour
    // choices can offer them.
    for (TColor c : {g.GridColor, g.GraphBackColor, g.GraphAxeXColor, g.GraphAxeYColor,
                     g.LabelAxeXColor, g.LabelAxeYColor, g.LabelValXColor, g.LabelValYColor,
                     g.LabelXColor, g.LabelYColor})
        ColorsContainer().AddColor(c);
}

TFunctionDefaults2D &TFGraphiques::FunctionDefaults2D()
{
    // Returns a reference into the stored record, not a copy: what a caller changes there becomes
    // the default of this window's later functions, and the other window keeps its own.
    return (clone_ ? graphParams().GraphParamClone : graphParams().GraphParam).FunctionStyle;
}

// ---------------------------------------------------------------- entry

bool TFGraphiques::eventFilter(QObject *watched, QEvent *event)
{
    // The handler's answer decides the key's fate: true keeps it from the entry box, false lets
    // the box handle it. A release is only observed and goes on to the base class.
    if (watched == RichEditFonction && event->type() == QEvent::KeyPress)
        return RichEditFonctionKeyEvent(static_cast<QKeyEvent *>(event));
    if (watched == RichEditFonction && event->type() == QEvent::KeyRelease)
        RichEditFonctionKeyUp(static_cast<QKeyEvent *>(event)->key());
    return QMainWindow::eventFilter(watched, event);
}

void TFGraphiques::ButtonOk_Click()
{
    // No entry is analysed while a save, open or memorise animation runs.
    if (AnimationRunning())
        return;
    // The count taken before the analysis is compared afterwards: if it has not moved, the entry
    // started no redraw of its own. Without it an entry that draws would be drawn twice.
    const int64_t redraws = Core.RedrawsStarted;
    {
        // The block limits the scope to the analysis, so the window number is back to its former
        // value before the redraw below.
        EntryWindowScope scope(clone_ ? gwClone2D : gwMain2D);
        Core.Functions.AddFunctions = BModeSuperpo;
        entryAnalysis().AnalyseEntry(TEntrySource::Graph2D, RichEditFonction->Text());
    }
    // The entry box shows its whole text as its hint.
    RichEditFonction->setToolTip(RichEditFonction->Text());
    // An entry analysed without error that drew nothing (a definition, a command) may change
    // what the functions show: the graph is drawn again.
    const BusyState &busy = busyState();
    if (Core.RedrawsStarted == redraws && AnalysisState != 0 && AnalysisState != 5 &&
        !busy.OperatorFileLoading && !busy.DocumentLoading)
        Redraw();
    UpdateCursorAndBlockPos(true);
}

void TFGraphiques::SynchroniseEntry()
{
    // The entry as stored and as shown differ: the edit is analysed before the redraw.
    const TGraphEntryList list = GraphEntryList(clone_ ? gwClone2D : gwMain2D);
    // There is nothing to compare with if the window has no entry list or the entry is not ready;
    // an index outside the list is refused just after.
    if (!list.Texts || !list.Index || !EntryReady)
        return;
    const int i = *list.Index;
    if (i < 0 || i >= list.Texts->size())
        return;
    // The shown text is brought to the stored form before the comparison: "Sin( X )" becomes
    // "sin(x)". Without this a mere change of blanks or capitals would cause a new analysis.
    const QString shown = RemoveBlanksAndBreaks(RichEditFonction->Text()).toLower();
    // The entry goes through the key handler, so it takes the same path as one the user confirms
    // from the keyboard.
    if (shown != (*list.Texts)[i])
        RichEditFonction_OnKeyPress(13);
}

QString TFGraphiques::StatusText() const
{
    return StatusBarRichEditFonction[2]->text();
}

QString TFGraphiques::EntryText() const
{
    return RichEditFonction->Text();
}

void TFGraphiques::SetAnalysisState(int state)
{
    AnalysisState = state;
    showEntryStatus();
}

void TFGraphiques::LabelErreurHasNewText(const QString &text)
{
    // The text is kept as asked for, because what is shown also depends on the state and on the
    // picture. showEntryStatus can then work it out again when either of them changes.
    statusAsked_ = text;
    statusAsked_.remove(QLatin1Char('\r'));
    showEntryStatus();
}

// The argument is not needed: showEntryStatus reads Core.Plot.PictureIncomplete itself, so that
// value must be up to date before this is called.
void TFGraphiques::PictureCompleteness(bool)
{
    showEntryStatus();
}

void TFGraphiques::showEntryStatus()
{
    const TEntryStatusShown shown = EntryStatusShown(AnalysisState, statusAsked_, Core.Plot.PictureIncomplete);
    // The state is stored before the text is set, so a repaint caused by the new text already
    // finds the matching state. The bar is tested because a status can arrive before the entry row
    // is built.
    ShownAnalysisState = shown.State;
    if (StatusBarRichEditFonction[2])
        StatusBarRichEditFonction[2]->setText(shown.Text);
}

void TFGraphiques::completePicture()
{
    // Not inside a running redraw or computation: the next redraw completes it then.
    if (isVisible() && Core.Plot.PictureIncomplete && Core.Plot.DrawingState == 0 && busyState().NotBusy())
        Redraw();
}

void TFGraphiques::UpdateCursorAndBlockPos(bool showEntryNumber)
{
    if (busyState().DocumentLoading)
        return;
    StatusBarRichEditFonction[1]->setText(
        CaretText(RichEditFonction->CaretLine() + 1, RichEditFonction->CaretColumn() + 1));
    if (showEntryNumber) {
        const TGraphEntryList list = GraphEntryList(clone_ ? gwClone2D : gwMain2D);
        // The stored index also counts from 0, so index 4 shows as entry 5. Without an index the
        // number is 1.
        const int n = list.Index ? *list.Index + 1 : 1;
        StatusBarRichEditFonction[0]->setText(EntryNumberText(n));
    }
}

void TFGraphiques::ClearSampleCacheKey(const QString &expressionText)
{
    // The qualified name is required: inside the class the plain one finds this member, which
    // hides the free function that takes the plot as well.
    jorvane::ClearSampleCacheKey(Core.Plot, expressionText);
}

void TFGraphiques::StoredOperatorChanged(const QString &name)
{
    for (const CFcompositePtr &f : Core.Functions.Functions)
        if (f && f->DependsOn(name)) {
            // Both steps are needed: the samples kept under the expression's text were made with
            // the old operator, and the flag makes the function compute new ones. Nothing is
            // redrawn here.
            ClearSampleCacheKey(f->GetExpressionText());
            f->SetToRecompute(true);
        }
}

void TFGraphiques::StoredOperatorsErased(const std::vector<QString> &slotNames)
{
    TGraphFunctionList &l = Core.Functions;
    // Runs from the last function to the first, because a removal shifts the ones after it. With
    // three functions, removing number 1 moves number 2 down, but that one has already been dealt
    // with and number 0 keeps its place.
    for (int r = l.FunctionCount() - 1; r >= 0; --r) {
        CFcomposite *f = l.Functions[std::size_t(r)].get();
        if (f && RebindStoredOperators(*f, slotNames))
            continue;
        // It calls an erased operator: it goes, with its samples and its place in the order.
        if (f)
            ClearSampleCacheKey(f->GetExpressionText());
        RemoveDrawnFunction(Core, r);
    }
}

void TFGraphiques::Redraw()
{
    bmpDrawing();
    OnPaint();
}

void TFGraphiques::EraseEntry(TEraseKind)
{
    RichEditFonction->Clear();
}

// ---------------------------------------------------------------- picture

void TFGraphiques::OnPaint()
{
    if (busyState().DocumentLoading)
        return;
    if (!MouseDragging) {
        // Three cases follow: a fresh picture, objects being dragged, and the zoom box. The copy
        // keeps the graph's bitmap apart from the screen's picture, so frames inverted on the
        // screen never reach the bitmap.
        ImageGraphique->Picture = Core.Plot.GraphBitmap.copy();
        // A fresh picture holds no marching frame: the rubber band's next tick must not
        // invert the one it drew on the picture before.
        if (TSelectObject *band = ObjectTables().SelectObject.get())
            band->ClearRect();
        ImageGraphique->update();
        return;
    }
    if (Core.DraggingObjects) {
        PaintObjectDrags();
        return;
    }
    // The zoom box: the last one erased, the new one drawn, both inverted on the screen's
    // picture; right and bottom one past the larger corner, so that both corners are inside.
    TImageCanvas canvas(&ImageGraphique->Picture);
    // Inverting the same frame twice gives the pixels back, so drawing the old rectangle again
    // erases it. This holds only while ZoomBoxRect is exactly what was drawn last; on the first
    // pass there is nothing to erase.
    if (ZoomBoxShown)
        DrawDashedInvertFrame(canvas, ZoomBoxRect);
    // The corners may be dragged in any direction: from (120, 80) to (40, 200) the box is left 40,
    // top 80, right 121, bottom 201.
    ZoomBoxRect = TRect{std::min(ZoomBoxFrom.X, ZoomBoxTo.X),
                           std::min(ZoomBoxFrom.Y, ZoomBoxTo.Y),
                           std::max(ZoomBoxFrom.X, ZoomBoxTo.X) + 1,
                           std::max(ZoomBoxFrom.Y, ZoomBoxTo.Y) + 1};
    DrawDashedInvertFrame(canvas, ZoomBoxRect);
    ZoomBoxShown = true;
    ImageGraphique->update();
}

void TFGraphiques::SetImageSize(int w, int h)
{
    // Core keeps its own copy of the size for its drawing, so both must be set together.
    ImageGraphique->setFixedSize(w, h);
    Core.ImageWidth = w;
    Core.ImageHeight = h;
}

void TFGraphiques::PanelGraphique_OnResize()
{
    // A print layout made for the old size no longer fits, so it is dropped before the new size is
    // recorded.
    PrintLayout.RemoveLayout();
    Core.ImageWidth = ImageGraphique->width();
    Core.ImageHeight = ImageGraphique->height();
    // No redraw while ShowAtTopRight is showing the window or before creation has ended. The size
    // is recorded above in any case, so the next drawing uses it.
    if (!BShowing && BCreated)
        Redraw();
    PanelFunctionNewsRepositionning();
}

void TFGraphiques::PanelFunctionNewsRepositionning()
{
    // Kept inside the image: left and top first, then right and bottom edges.
    int L = PanelFunctionNews->x(), T = PanelFunctionNews->y();
    const int W = PanelFunctionNews->width(), H = PanelFunctionNews->height();
    const int IW = ImageGraphique->width(), IH = ImageGraphique->height();
    if (L < 0) L = 0;
    if (T < 0) T = 0;
    // A panel 200 wide at x = 500 in an image of 640 would end at 700, so it moves to 440.
    if (IW < L + W) L = IW - W;
    if (IH < T + H) T = IH - H;
    PanelFunctionNews->move(L, T);
}

void TFGraphiques::HideReport()
{
    LabelFmin->hide();
    LabelFmax->hide();
    LabelEnPlus->hide();
    PanelFunctionNews->hide();
}

void TFGraphiques::ShowReport(const TExtremesReport &r, bool colourLabels, bool showPanel)
{
    LabelFmin->setText(r.Fmin);
    LabelFmax->setText(r.Fmax);
    LabelEnPlus->setText(r.EnPlus);
    LabelFmin->setToolTip(r.FminHint);
    LabelFmax->setToolTip(r.FmaxHint);
    // Without colourLabels the labels keep the style of the report before, since nothing here
    // resets it.
    if (colourLabels) {
        const QString style = QStringLiteral("color: %1").arg(QColorOf(r.Color).name());
        for (QLabel *l : {LabelFmin, LabelFmax, LabelEnPlus})
            l->setStyleSheet(style);
    }
    if (showPanel)
        affichePanelFunctionNews();
}

void TFGraphiques::affichePanelFunctionNews()
{
    LabelFmin->setVisible(true);
    // A label without text is hidden so that it takes no room. This has to come before adjustSize,
    // which counts the visible labels, and the new size has to be known before the panel is moved
    // back into the image.
    LabelFmax->setVisible(!LabelFmax->text().isEmpty());
    LabelEnPlus->setVisible(!LabelEnPlus->text().isEmpty());
    PanelFunctionNews->adjustSize();
    PanelFunctionNewsRepositionning();
    PanelFunctionNews->show();
}

void TFGraphiques::SetBusyCursor(bool busy)
{
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void TFGraphiques::UpdateImageGraphiqueHint(bool forClick, const TGraphHit &hit,
                                            const std::vector<int> &functionFlags)
{
    const HintOptions &h = hintOptions();
    const QString t = Core.ImageGraphiqueHint(forClick, h.BHINT && h.BHINTGRAPH2D, hit, functionFlags);
    // A hint already on the screen stays up while its text is the same, which avoids flicker as
    // the mouse moves. It is taken down when the text changes or becomes empty.
    if (t.isEmpty() || t != ImageGraphique->toolTip())
        QToolTip::hideText();
    ImageGraphique->setToolTip(t);
}

// ---------------------------------------------------------------- life cycle

void TFGraphiques::closeEvent(QCloseEvent *event)
{
    FormCloseQuery();
    // 2. The palettes this window holds go back to the calculator.
    for (int m = 0; m < OperatorModeCount; ++m)
        if (Modes[size_t(m)] && m != omCommandes)
            cmdModeStandard_Click(ModeItems[size_t(m)]);
    // Closing the main window also closes a visible clone and unticks the calculator's 2D items.
    // Closing the clone touches neither.
    TFGraphiques *cloneWindow = G().Clone;
    if (!clone_) {
        if (cloneWindow && cloneWindow->isVisible())
            cloneWindow->close();
        if (ICalculatorLink *c = calculatorLink())
            c->SetGraph2DItemsChecked(false);
    }
    event->accept();
}

void TFGraphiques::cmdClone_Click()
{
    TFGraphiques *c = G().Clone;
    // The clone is made at the first request and kept after it is closed, so later clicks show the
    // same window again with its contents.
    if (!c) {
        try {
            c = new TFGraphiques(true);
        } catch (...) {
            ShowMessageReset(QStringLiteral("Mémoire disponible insuffisante !"));
            return;
        }
    }
    if (c->isVisible()) {
        // A visible clone is closed, a minimised one is restored, and a hidden one is shown at the
        // top right.
        if (!c->isMinimized())
            c->cmdExit_Click();
        else
            c->showNormal();
    } else {
        c->OcmdClone->setVisible(false);
        c->Clnedelafentregraphique1->setVisible(false);
        c->ShowAtTopRight(0);
    }
}

void TFGraphiques::ShowAtTopRight(int margin)
{
    PlaceAtTopRight(*this, margin);
    // The flag covers just the call to show, whose resize would otherwise make
    // PanelGraphique_OnResize draw the graph again.
    BShowing = true;
    show();
    BShowing = false;
}

void TFGraphiques::cmdFGraphiques3D_Click()
{
    if (!graph3DLink())
        return;
    // The ticks take the visibility that comes back and not the one the click implied, so they are
    // right even if the 3D window could not be shown.
    const bool visible = ToggleGraph3DWindow();
    TBItemGraphique3D->setChecked(visible);
    OcmdFGraphiques3D->setChecked(visible);
}

void TFGraphiques::cmdModeSuperpo_OnClick()
{
    // The flag is flipped and both items then take its value, so the tool-bar and menu ticks agree
    // whichever was clicked.
    BModeSuperpo = !BModeSuperpo;
    OcmdModeSuperpo->setChecked(BModeSuperpo);
    OcmdModeSuperpoMenu->setChecked(BModeSuperpo);
    Core.Functions.AddFunctions = BModeSuperpo;
}

int TFGraphiques::modeOf(QAction *sender, TFGraphiques *&owner) const
{
    // Both windows are searched, because the action's address is all that is known. owner is
    // written only when the action is found; with -1 it keeps what the caller put there.
    for (TFGraphiques *w : {G().Main.data(), G().Clone.data()}) {
        if (!w)
            continue;
        for (int m = 0; m < OperatorModeCount; ++m)
            if (w->ModeItems[size_t(m)] == sender) {
                owner = w;
                return m;
            }
    }
    return -1;
}

void TFGraphiques::cmdModeStandard_Click(QAction *sender)
{
    TFGraphiques *targetWindow = nullptr;
    const int mode = modeOf(sender, targetWindow);
    if (mode < 0)
        return;
    // May be null, when there is no clone; it is tested before use below.
    TFGraphiques *other = targetWindow == G().Main ? G().Clone.data() : G().Main.data();
    // The examples window closes, and a member taken on or off while in example mode leaves it
    // (the pad kinds are the mode numbers).
    if (TForm1Exemples *examples = Form1Exemples(); examples && examples->isVisible())
        examples->close();
    if (TPadSwitches *member = PadMember(mode); member && member->ExampleMode)
        cmdExemplesClick(mode);
    IOperatorPads &pads = operatorPads();
    const QString title = QString::fromUtf8(modeTexts[mode].title);
    // A reference, so the tick set on the last line shows the new value. The flag and ticks are
    // this window's, while placement and caption use the owner's, so the method must be called on
    // the window that owns sender.
    bool &flag = Modes[size_t(mode)];
    if (!pads.Exists(mode))
        pads.Create(mode);
    // A held pad is given back only if it is not minimised. A minimised one goes to the other
    // branch, which shows and raises it again for the same window.
    if (flag && !pads.Minimised(mode)) {
        // Off: the panel goes back to the calculator.
        flag = false;
        ModeItems[size_t(mode)]->setChecked(false);
        // The standard pad stays open when given back and just loses the window's name from its
        // caption. The others get the calculator's caption and tick, and are closed.
        if (mode == omStandard) {
            pads.SetCaption(mode, title);
            if (ICalculatorLink *c = calculatorLink())
                c->UpdateCaption();
        } else {
            pads.SetCaption(mode, title + QStringLiteral("=>Jorvane"));
            pads.SetCalculatorItemChecked(mode, true);
            pads.Close(mode);
            raise();
        }
    } else {
        flag = true;
        if (mode != omStandard) {
            pads.SetCalculatorItemChecked(mode, false);
            // Placed against the target's right edge, kept on the screen.
            const QRect p = pads.Geometry(mode);
            const QRect t = targetWindow->frameGeometry();
            // The pad's right edge is set on the window's: a window at x = 100 and 1024 wide with
            // a pad of 300 gives x = 824, before the correction that keeps it on the screen.
            pads.Move(mode, KeepPadOnScreen(QPoint(t.x() + t.width() - p.width(), t.y()), p.size(),
                                            PadScreen()));
        }
        pads.ShowAndRaise(mode);
        ModeItems[size_t(mode)]->setChecked(true);
        pads.SetCaption(mode, title + QStringLiteral("=>") + served(targetWindow, mode));
        if (mode == omStandard && calculatorLink())
            calculatorLink()->UpdateCaption();
        // A pad serves one window at a time, so the other one loses its flag and both ticks.
        // Otherwise it would try to give back, when closing, a pad it no longer holds.
        if (other) {
            other->Modes[size_t(mode)] = false;
            other->ModeItems[size_t(mode)]->setChecked(false);
            other->ModeMenuItems[size_t(mode)]->setChecked(false);
        }
    }
    ModeMenuItems[size_t(mode)]->setChecked(flag);
}

} // namespace jorvane
