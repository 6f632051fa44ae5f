#include "graph3d/window/tfgraphiques3d.h"

#include "common/dialogs.h"
#include "controls/entrykeys.h"
#include "controls/entryrichedit.h"
#include "documents/graphparam.h"
#include "drawing/arrowobject.h"
#include "drawing/bitmapobject.h"
#include "drawing/groupobject.h"
#include "drawing/textobject.h"
#include "graph2d/window/tfgraphiques.h"
#include "language/compiled/cfcomposite.h"
#include "language/entry/entryanalysis.h"
#include "language/hosts/analysishost.h"
#include "language/hosts/windowlayers.h"
#include "language/hosts/entryeditor.h"
#include "values/evalstate.h"

#include <QAction>
#include <QGuiApplication>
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

struct Globals3D {
    QPointer<TFGraphiques3D> Main, Clone;
};

Globals3D &G3()
{
    static Globals3D g;
    return g;
}

void installHosts3D()
{
    static TLayerGraphHost host(gwMain3D, gwClone3D, [](bool clone) -> IGraphWindow * {
        return clone ? G3().Clone.data() : G3().Main.data();
    });
    // The analysis of a 3D entry reports to the main window (the clone's entry comes later).
    static TLayerAnalysisWindows windows(acGraph3D, [] {
        TFGraphiques3D *w = G3().Main.data();
        return w ? TLayerEntryWindow{w->RichEditFonction, w, w->FunctionOwner()} : TLayerEntryWindow{};
    });
    host.Install();
    windows.Install();
}

} // namespace

TFGraphiques3D *FGraphiques3D() { return G3().Main.data(); }
TFGraphiques3D *FGraphiques3DClone() { return G3().Clone.data(); }

TFGraphiques3D *CreateFGraphiques3D()
{
    if (!G3().Main) {
        try {
            new TFGraphiques3D(false);
        } catch (...) {
            delete G3().Main.data();
            ShowMessageReset(QStringLiteral("Mémoire disponible insuffisante !"));
            return nullptr;
        }
    }
    return G3().Main.data();
}

// ---------------------------------------------------------------- creation

TFGraphiques3D::TFGraphiques3D(bool clone, QWidget *parent)
    : QMainWindow(parent), Params(clone, this), Surfaces(Functions, Params), Repere(Scene, Params),
      clone_(clone)
{
    setObjectName(clone ? QStringLiteral("FGraphiques3D_1") : QStringLiteral("FGraphiques3D"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    if (clone)
        G3().Clone = this;
    else
        G3().Main = this;
    installHosts3D();
    buildControls();
    onCreate();
}

TFGraphiques3D::~TFGraphiques3D()
{
    // The surfaces go before the functions whose caches their handlers read.
    Scene.Functions->DeleteChildren();
    Surfaces.RemoveAllHeightFields();
    if (!clone_ && G3().Clone)
        delete G3().Clone.data();
}

void TFGraphiques3D::buildControls()
{
    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName(QStringLiteral("MySplitterHautBas"));
    splitter->setChildrenCollapsible(false);
    auto *haut = new QWidget(splitter);
    haut->setObjectName(QStringLiteral("PanelHaut"));
    auto *hautLayout = new QVBoxLayout(haut);
    hautLayout->setContentsMargins(2, 2, 2, 0);
    ImageGraphique = new TGraphImage(haut);
    ImageGraphique->resize(640, 480);
    ImageGraphique->setMinimumSize(50, 50);
    hautLayout->addWidget(ImageGraphique, 1);
    // A new size of the picture: the view drawn again from what is cached.
    ImageGraphique->OnResized = [this] {
        if (created_ && !fixedImageSize_.isValid()) {
            QuickBmpDrawing();
            OnPaint();
        }
    };

    auto *bas = new QWidget(splitter);
    bas->setObjectName(QStringLiteral("PanelBas"));
    auto *basLayout = new QVBoxLayout(bas);
    basLayout->setContentsMargins(2, 2, 2, 2);
    auto *entryPanel = new QWidget(bas);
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
    connect(ButtonOk, &QPushButton::clicked, this, [this] { RichEditFonction_OnKeyPress(13); });
    entryLayout->addWidget(LabelEntrezVotreFonction);
    entryLayout->addWidget(RichEditFonction, 1);
    entryLayout->addWidget(ButtonOk);
    basLayout->addWidget(entryPanel);
    auto *statusRow = new QHBoxLayout;
    const char *names[3] = {"StatusBarRichEditFonction0", "StatusBarRichEditFonction1",
                            "StatusBarRichEditFonction2"};
    for (int i = 0; i < 3; ++i) {
        StatusBarRichEditFonction[std::size_t(i)] =
            new TEntryStatusBar(QLatin1String(names[i]), QString(), bas);
        statusRow->addWidget(StatusBarRichEditFonction[std::size_t(i)], i == 2 ? 1 : 0);
    }
    basLayout->addLayout(statusRow);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    setCentralWidget(splitter);

    auto action = [this](QWidget *owner, const QString &name, const QString &caption) {
        auto *a = new QAction(caption, this);
        a->setObjectName(name);
        owner->addAction(a);
        return a;
    };
    QToolBar *bar = addToolBar(QStringLiteral("Outils"));
    bar->setObjectName(QStringLiteral("TBToolbarGraphique"));
    QMenu *graph = menuBar()->addMenu(QStringLiteral("&Graphique"));
    graph->setObjectName(QStringLiteral("TBSubMenuItemGraphPopup"));
    cmdRaz = action(bar, QStringLiteral("cmdRaz"), QStringLiteral("Effacer le graphique"));
    cmdRazMenu = action(graph, QStringLiteral("cmdRazMenu"), QStringLiteral("&Effacer le graphique"));
    TBItemEffacerEntreesToutes = action(graph, QStringLiteral("TBItemEffacerEntreesToutes"),
                                        QStringLiteral("effacer toutes les entrées"));
    connect(cmdRaz, &QAction::triggered, this, [this] { cmd_Raz(TRedraw3DSender::CmdRaz); });
    connect(cmdRazMenu, &QAction::triggered, this, [this] { cmd_Raz(TRedraw3DSender::CmdRazMenu); });
    connect(TBItemEffacerEntreesToutes, &QAction::triggered, this,
            [this] { cmd_Raz(TRedraw3DSender::EffacerEntreesToutes); });
    OcmdModeSuperpo = action(bar, QStringLiteral("OcmdModeSuperpo"), QStringLiteral("Mode superposition"));
    OcmdModeSuperpo->setToolTip(QStringLiteral("Superposition de fonctions"));
    OcmdModeSuperpoMenu = action(graph, QStringLiteral("OcmdModeSuperpoMenu"), QStringLiteral("&Mode superposition"));
    OcmdModeSuperpoMenu->setToolTip(QStringLiteral("superposition de fonctions"));
    for (QAction *a : {OcmdModeSuperpo, OcmdModeSuperpoMenu}) {
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this] { cmdModeSuperpo_OnClick(); });
    }
    TBItemShowRepere = action(graph, QStringLiteral("TBItemShowRepere"), QStringLiteral("repère"));
    TBItemNotShowRepere = action(graph, QStringLiteral("TBItemNotShowRepere"), QStringLiteral("pas de repère"));
    for (QAction *a : {TBItemShowRepere, TBItemNotShowRepere})
        a->setCheckable(true);
    connect(TBItemShowRepere, &QAction::triggered, this, [this] {
        Params.SetBShowRepere(true);
        bmpDrawing();
        OnPaint();
    });
    connect(TBItemNotShowRepere, &QAction::triggered, this, [this] {
        Params.SetBShowRepere(false);
        bmpDrawing();
        OnPaint();
    });
    // The tools that move or turn a function: shown only while the window has functions.
    QToolBar *insert = addToolBar(QStringLiteral("Insérer"));
    insert->setObjectName(QStringLiteral("TBToolBarInserer"));
    TBItemMoveXObjectToolBar = action(insert, QStringLiteral("TBItemMoveXObjectToolBar"), QStringLiteral("X"));
    TBItemMoveYObjectToolBar = action(insert, QStringLiteral("TBItemMoveYObjectToolBar"), QStringLiteral("Y"));
    TBItemMoveZObjectToolBar = action(insert, QStringLiteral("TBItemMoveZObjectToolBar"), QStringLiteral("Z"));
    TBItemRotateFuncObjectToolBar =
        action(insert, QStringLiteral("TBItemRotateFuncObjectToolBar"), QStringLiteral("rotation"));
    // The value tables of the functions.
    QMenu *tables = menuBar()->addMenu(QStringLiteral("&Tableaux"));
    TBSubmenuItemSaveTab = action(tables, QStringLiteral("TBSubmenuItemSaveTab"),
                                  QStringLiteral("Enregistrer les valeurs"));
    TBSubMenuItemSaveTabToolBar = action(bar, QStringLiteral("TBSubMenuItemSaveTabToolBar"),
                                         QStringLiteral("Enregistrer les valeurs"));
    TBItemViewTab = action(tables, QStringLiteral("TBItemViewTab"), QStringLiteral("Tableau des valeurs"));
    TBItemViewTabToolBar = action(bar, QStringLiteral("TBItemViewTabToolBar"), QStringLiteral("Tableau des valeurs"));
}

void TFGraphiques3D::onCreate()
{
    GraphParamState &g = graphParams();
    TGraphParam3D &record = clone_ ? g.GraphParam3DClone : g.GraphParam3D;
    TGraphParam3DExt &companion = clone_ ? g.GraphParam3DExtClone : g.GraphParam3DExt;
    Params.InitGraphParamSelfProperties(record, true);
    Objects.Tables.Clear();
    UpdateTabBaseGraphObject();
    Functions = TGraphFunctionList();
    Surfaces.RemoveAllHeightFields();
    Params.ApplyGraphParam3D(record, QStringLiteral("documentJorvane2.1.1"), &companion);
    NumberModeAtRedraw = evalState().BNumberModeReal;
    RichEditFonction->Clear();
    // The designed size, scaled by 1024/800 on a screen wider than 800 pixels, within the
    // screen's free area: the picture takes what the entry panel leaves.
    {
        QSize size(Graph3DDesignWidth, Graph3DDesignHeight);
        const QScreen *screen = QGuiApplication::primaryScreen();
        const QRect free = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
        if (screen && screen->geometry().width() > 800)
            size = QSize(int(std::lround(size.width() * 1024.0 / 800.0)),
                         int(std::lround(size.height() * 1024.0 / 800.0)));
        resize(size.boundedTo(free.size()));
    }
    GraphBitmapImage = QImage(1, 1, QImage::Format_RGB32);
    Create3DGrads();
    Create3DGradLabels();
    InitRepereParams();
    AnalysisState = 4;
    StatusBarRichEditFonction[0]->setText(QStringLiteral("?"));
    ShowRepereItems(Params.BShowRepere);
    bmpDrawing();
    OnPaint();
    created_ = true;
}

TGraphParam2D &TFGraphiques3D::GraphParam()
{
    return clone_ ? graphParams().GraphParam3DClone : graphParams().GraphParam3D;
}

QImage *TFGraphiques3D::ScreenImage() { return ImageGraphique ? &ImageGraphique->Picture : nullptr; }

int TFGraphiques3D::GroupableObjectCount() const
{
    const TGraphObjectTables &t = Objects.Tables;
    return int(t.TextObjects.size() + t.ArrowObjects.size() + t.BitMapObjects.size() + t.GroupObjects.size());
}

void TFGraphiques3D::ShowRepereItems(bool on)
{
    if (TBItemShowRepere)
        TBItemShowRepere->setChecked(on);
    if (TBItemNotShowRepere)
        TBItemNotShowRepere->setChecked(!on);
}

// ---------------------------------------------------------------- entry

bool TFGraphiques3D::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == RichEditFonction && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && !(key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))) {
            RichEditFonction_OnKeyPress(13);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TFGraphiques3D::RichEditFonction_OnKeyPress(int key)
{
    if (!busyState().NotBusy() || !entryReady_)
        return;
    if (key == 13) {
        entryReady_ = false;
        RichEditFonction->SetCaretPosition(int(RichEditFonction->Text().size()));
        ButtonOk_Click();
        entryReady_ = true;
    }
    UpdateCursorAndBlockPos(false);
}

void TFGraphiques3D::ButtonOk_Click()
{
    const int64_t before = RedrawsStarted;
    entryAnalysis().AnalyseEntry(TEntrySource::Graph3D, RichEditFonction->Text());
    RichEditFonction->setToolTip(RichEditFonction->Text());
    // An entry analysed without error that drew nothing (a definition, a command) may change
    // what the functions show: the picture is drawn again.
    const BusyState &busy = busyState();
    if (RedrawsStarted == before && AnalysisState != 0 && AnalysisState != 5
        && !busy.OperatorFileLoading && !busy.DocumentLoading)
        Redraw();
    UpdateCursorAndBlockPos(true);
}

QString TFGraphiques3D::StatusText() const { return StatusBarRichEditFonction[2]->text(); }

void TFGraphiques3D::LabelErreurHasNewText(const QString &text)
{
    QString t = text;
    t.remove(QLatin1Char('\r'));
    StatusBarRichEditFonction[2]->setText(t);
}

void TFGraphiques3D::UpdateCursorAndBlockPos(bool showEntryNumber)
{
    if (busyState().DocumentLoading)
        return;
    StatusBarRichEditFonction[1]->setText(
        CaretText(RichEditFonction->CaretLine() + 1, RichEditFonction->CaretColumn() + 1));
    if (showEntryNumber) {
        const TGraphEntryList list = GraphEntryList(clone_ ? gwClone3D : gwMain3D);
        StatusBarRichEditFonction[0]->setText(EntryNumberText(list.Index ? *list.Index + 1 : 1));
    }
}

void TFGraphiques3D::cmd_Raz(TRedraw3DSender sender)
{
    bmpDrawing(sender);
    OnPaint();
}

void TFGraphiques3D::cmdModeSuperpo_OnClick()
{
    const bool on = !Functions.AddFunctions;
    for (QAction *a : {OcmdModeSuperpo, OcmdModeSuperpoMenu})
        a->setChecked(on);
    Functions.AddFunctions = on;
}

void TFGraphiques3D::Redraw()
{
    bmpDrawing();
    OnPaint();
}

} // namespace jorvane
