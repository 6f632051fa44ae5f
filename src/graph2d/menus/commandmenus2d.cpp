// The commands of the 2D window's menus: documents, stored operators, help, the domain
// submenu, the graph hints, the memorise offer and the entry status hint.
#include "graph2d/window/tfgraphiques.h"

#include <QAction>
#include <QDesktopServices>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QUrl>

#include "catalogue/hintoptionswindow.h"
#include "catalogue/renamewindow.h"
#include "common/program/dialogs.h"
#include "common/text/numberformat.h"
#include "controls/popups/toolbaritem.h"
#include "documents/documentcommands.h"
#include "documents/graphparam.h"
#include "graphwidgets/documents/documentproperties.h"
#include "graphwidgets/documents/workcommands.h"
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/zones/fillzoneobject.h"
#include "drawing/groups/groupobject.h"
#include "drawing/objects/objecttables.h"
#include "drawing/text/textobject.h"
#include "graph2d/window/companions2d.h"
#include "language/entry/memorise.h"
#include "language/optable/operatorstore.h"
#include "platform/shareditems.h"
#include "settings/textoptions.h"
#include "settings/updatewindow.h"
#include "controls/entries/entryrichedit.h"

namespace jorvane {

// ---------------------------------------------------------------- documents

namespace {

// The 2D windows' part of New (newDocument) and Close.
void resetGraph2DWindowsForDocument(bool newDocument)
{
    if (newDocument) {
        // The graph windows go back to the default parameters, then are erased.
        GraphParamState &params = graphParams();
        for (TFGraphiques *g : {FGraphiques(), FGraphiquesClone()}) {
            if (!g)
                continue;
            TGraphParam2D &record = g->IsClone() ? params.GraphParamClone : params.GraphParam;
            record = params.GraphParamDefault;
            g->Core.Graph.InitGraphParamSelfProperties(record);
            g->ApplyGraphParam(record);
            g->cmd_Raz(g->cmdRazMenu);
        }
        return;
    }
    // The graphs are erased; their settings stay.
    for (TFGraphiques *g : {FGraphiques(), FGraphiquesClone()})
        if (g)
            g->cmd_Raz(g->cmdRazMenu);
}

// What the properties dialog shows of the main 2D window (0) or its clone (1).
TWindowFigures graph2DWindowFigures(int which)
{
    TWindowFigures f;
    TFGraphiques *g = which == 0 ? FGraphiques() : FGraphiquesClone();
    if (!g)
        return f;
    f.Exists = true;
    if (g->ImageGraphique) {
        f.Width = g->ImageGraphique->width();
        f.Height = g->ImageGraphique->height();
    }
    f.Functions = g->FunctionList().FunctionCount();
    f.Objects = qint64(g->MaxObjectLevel()) + g->Core.Objects().FillZoneCount();
    return f;
}

// An item of WINDOW named NAME, put in OWNER's list (a menu or a tool bar) when there is one.
QAction *windowItem(QObject *window, QWidget *owner, const QString &name, const QString &caption)
{
    auto *a = new QAction(caption, window);
    a->setObjectName(name);
    if (owner)
        owner->addAction(a);
    return a;
}

} // namespace

// ---------------------------------------------------------------- building

void TFGraphiques::buildCommandMenus()
{
    // New and Close of every window, and the properties dialog, reach the 2D windows.
    SetGraphWindowsDocumentReset(TGraphKind::Graph2D, resetGraph2DWindowsForDocument);
    SetDocumentWindowFigures(TGraphKind::Graph2D, graph2DWindowFigures);
    const auto item = [this](QWidget *owner, const QString &name, const QString &caption) {
        return windowItem(this, owner, name, caption);
    };

    // "&Fichier"
    QMenu *file = TBSubMenuItemFile;
    TBItemNewDocument = item(file, QStringLiteral("TBItemNewDocument"), QStringLiteral("&Nouveau"));
    connect(TBItemNewDocument, &QAction::triggered, this, [this] { TBItemNewDocumentClick(); });
    TBItemCloseDocument = item(file, QStringLiteral("TBItemCloseDocument"), QStringLiteral("Fe&rmer"));
    connect(TBItemCloseDocument, &QAction::triggered, this, [this] { TBItemCloseDocumentClick(); });
    file->addSeparator();
    TBItemSaveOperators =
        item(file, QStringLiteral("TBItemSaveOperators"), QStringLiteral("Enregi&strer les opérateurs mémorisés"));
    // The item of "&Enregistrer les fonctions/constantes mémorisées": offered while an
    // operator is stored, as the action is.
    StoredOperatorCommandFollows(TBItemSaveOperators);
    for (QAction *a : {TBItemSaveOperators, ActionEnregistrerLesFonctionsDirect})
        connect(a, &QAction::triggered, this, [this] { ActionEnregistrerLesFonctionsDirectExecute(); });
    connect(ActionEnregistrerLesFonctionsSous, &QAction::triggered, this, [this] {
        if (ICalculatorCommands *c = calculatorCommands())
            c->SaveOperatorsFile(true, this);
    });
    file->addSeparator();

    // "Opérateurs": the rename window and the stored operators' commands follow the store.
    QMenu *ops = OperatorsMenu;
    TBItemRenameOperator = item(ops, QStringLiteral("TBItemRenameOperator"),
                                QStringLiteral("&Renommer un opérateur mémorisé/modifier sa description"));
    connect(TBItemRenameOperator, &QAction::triggered, this, [this] { TBItemRenameOperatorClick(); });
    TBItemOperatorsAsDefault =
        item(ops, QStringLiteral("TBItemOperatorsAsDefault"), QStringLiteral("O&pérateurs par défaut..."));
    TBItemOperatorsAsDefault->setVisible(false);
    TBItemOperatorsAsDefault->setEnabled(false);
    // The entry buttons' items go with the editor's menu.
    QMenu *edit = nullptr;
    for (QAction *a : menuBar()->actions())
        if (a->menu() && a->text() == QStringLiteral("&Edition"))
            edit = a->menu();
    TBItemUp = item(edit ? edit : ops, QStringLiteral("TBItemUp"), QStringLiteral("Entrée &précédente"));
    connect(TBItemUp, &QAction::triggered, this, [this] { hautClick(); });
    TBItemDown = item(edit ? edit : ops, QStringLiteral("TBItemDown"), QStringLiteral("Entrée &suivante"));
    connect(TBItemDown, &QAction::triggered, this, [this] { basClick(); });
    // After the stored-operator menus are rebuilt (connected before).
    connect(ops, &QMenu::aboutToShow, this, [this] { TBSubMenuItemOperatorsPopup(); });

    // "O&utils": the domain submenu, then the tool windows' items and the options.
    TBSubmenuItemDomaine = TBSubMenuItemOutils->addMenu(QStringLiteral("Domaine du graphique"));
    TBSubmenuItemDomaine->setObjectName(QStringLiteral("TBSubmenuItemDomaine"));
    TBSubmenuItemDomaine->menuAction()->setObjectName(QStringLiteral("TBSubmenuItemDomaine"));
    const char *names[] = {"TBSubmenuItemXmin", "TBSubmenuItemXmax", "TBSubmenuItemYmin", "TBSubmenuItemYmax",
                           "TBSubmenuItemDX",   "TBSubmenuItemDY",   "TBSubmenuItemXScale", "TBSubmenuItemYScale"};
    const char *captions[] = {"Xmin", "Xmax", "Ymin", "Ymax", "DeltaX", "DeltaY", "Xscale", "YScale"};
    const char *editNames[] = {"TBEditItemXmin", "TBEditItemXmax", "TBEditItemYmin", "TBEditItemYmax",
                               "TBEditItemDX",   "TBEditItemDY",   "TBEditItemXScale", "TBEditItemYScale"};
    // The bounds and scales first, then the steps, as the domain tool window lists them.
    for (size_t i : {0, 1, 2, 3, 6, 7, 4, 5}) {
        QMenu *m = TBSubmenuItemDomaine->addMenu(QString::fromUtf8(captions[i]));
        m->setObjectName(QString::fromLatin1(names[i]));
        m->menuAction()->setObjectName(QString::fromLatin1(names[i]));
        // The tool-bar edits keep their names. Enter in one of these applies the value typed as
        // the tool-bar edit would; it then shows the value in force, and so does the tool bar.
        QLineEdit *edit = AddEditItem(m, QString::fromLatin1(editNames[i]) + QStringLiteral("Menu"));
        connect(edit, &QLineEdit::returnPressed, this, [this, i, edit] { TBEditItemAcceptText(int(i), edit); });
        DomainMenus[i] = m;
        DomainMenuEdits[i] = edit;
        const bool step = i == 4 || i == 5;
        connect(m, &QMenu::aboutToShow, this, [this, step] {
            step ? TBSubmenuItemDXDYPopup() : TBSubmenuItemXYminXYmaxXYScalePopup();
        });
    }
    buildToolWindowItems();
    buildCalculatorCommandItems();
    TBSubmenuItemDomaine->insertAction(TBSubmenuItemDomaine->actions().value(0), TBSubmenuItemToolsAxesGraph_2);
    // "&Domaine..." of "&Graphique": the same items; while it is open, what is inserted goes to
    // the middle of the graph.
    if (TBSubMenuItemGraph) {
        QMenu *domain = LinkSubitems(TBSubMenuItemGraph, QStringLiteral("TBSubmenuItemMenuAxes"),
                                     QStringLiteral("&Domaine..."), TBSubmenuItemDomaine,
                                     [this](QMenu *) { TBSubmenuItemMenuInsererSelect(); });
        connect(domain, &QMenu::aboutToHide, this, [this] { InsertMenuSelected = false; });
    }

    TBItemTexturesManager = item(TBSubMenuItemOutils, QStringLiteral("TBItemTexturesManager"),
                                 QStringLiteral("&Gérer les textures..."));
    TBItemTexturesManager->setEnabled(calculatorCommands() && calculatorCommands()->HasTexturesManager());
    connect(TBItemTexturesManager, &QAction::triggered, this, [this] { TBItemTexturesManagerClick(); });
    TBItemGraphHint = item(TBSubMenuItemOutils, QStringLiteral("TBItemGraphHint"),
                           QStringLiteral("&Bulles descriptive des objets du ou des graphiques 2D"));
    TBItemGraphHint->setCheckable(true);
    TBItemGraphHint->setChecked(hintOptions().BHINTGRAPH2D);
    // The handler toggles the tick itself.
    connect(TBItemGraphHint, &QAction::triggered, this, [this](bool checked) {
        TBItemGraphHint->setChecked(!checked);
        TBItemGraphHintClick();
    });
    // The colours and thicknesses menu of the menu bar places nothing at a popup point.
    connect(TBSubmenuItemMenuColorsGraph, &QMenu::aboutToShow, this, [this] {
        EditorPopupPoint = QPoint(-32000, -32000);
    });

    // "&?"
    TBItemUpdateAppInfo = item(TBSubMenuItemHelp, QStringLiteral("TBItemUpdateAppInfo"),
                               QStringLiteral("&Version plus récente de Jorvane?"));
    TBItemUpdateAppInfo->setToolTip(QStringLiteral("Recommandé"));
    connect(TBItemUpdateAppInfo, &QAction::triggered, this, [this] { TBItemUpdateAppInfoClick(); });
    TBItemAbout = item(TBSubMenuItemHelp, QStringLiteral("TBItemAbout"), QStringLiteral("À &propos de Jorvane..."));
    connect(TBItemAbout, &QAction::triggered, this, [this] { TBItemAboutClick(); });
    TBItemMainWebSite = item(TBSubMenuItemHelp, QStringLiteral("TBItemMainWebSite"), QStringLiteral("WWW"));
    TBItemMainWebSite->setVisible(!MainWebSiteAddress().isEmpty());
    connect(TBItemMainWebSite, &QAction::triggered, this, [this] { TBItemMainWebSiteClick(); });
    connect(TBSubMenuItemHelp, &QMenu::aboutToShow, this, [this] { TBSubMenuItemHelpPopup(); });

    // The memorise offer of the function editor.
    TBToolbarButtonMemoriser = MakeEntryMemoriseToolBar(LabelEntrezVotreFonction, AOLButtonMemoriser);
    connect(TBToolbarButtonMemoriser, &QToolBar::visibilityChanged, this,
            [this](bool visible) { TBToolbarButtonMemoriserVisibleChanged(visible); });
    connect(AOLButtonMemoriser, &QPushButton::clicked, this, [this] { AOLButtonMemoriserClick(); });
    connect(TBItemMemoriser, &QAction::triggered, this, [this] { AOLButtonMemoriserClick(); });
}

// The calculator's commands offered in this window's menus: the description browser, the
// precision parameters and the end of the program (the about box goes with "&?").
void TFGraphiques::buildCalculatorCommandItems()
{
    const auto item = [this](QWidget *owner, const QString &name, const QString &caption) {
        return windowItem(this, owner, name, caption);
    };
    QMenu *ops = OperatorsMenu;
    TBItemOperatorsDescription2 = item(ops, QStringLiteral("TBItemOperatorsDescription2"),
                                       QStringLiteral("&Description des opérateurs..."));
    connect(TBItemOperatorsDescription2, &QAction::triggered, this, [this] { TBItemOperatorsDescription2Click(); });
    TBItemAlgoParameters =
        item(ops, QStringLiteral("TBItemAlgoParameters"), QStringLiteral("Paramètres des algorit&hmes..."));
    QMenu *windows = nullptr;
    for (QAction *a : menuBar()->actions())
        if (a->menu() && a->text() == QStringLiteral("Fe&nêtres"))
            windows = a->menu();
    TBItem4 = item(windows, QStringLiteral("TBItem4"), QStringLiteral("&Paramètres des algorithmes..."));
    for (QAction *a : {TBItemAlgoParameters, TBItem4})
        connect(a, &QAction::triggered, this, [this] { TBItemAlgoParametersClick(); });
    // The hint options and the other options, in "O&utils".
    TBItemHintOptions =
        item(TBSubMenuItemOutils, QStringLiteral("TBItemHintOptions"), QStringLiteral("Options des &bulles d'aide..."));
    connect(TBItemHintOptions, &QAction::triggered, this, [this] { RunHintOptions(this); });
    TBItemConfiguration = item(TBSubMenuItemOutils, QStringLiteral("TBItemConfiguration"), QStringLiteral("&Autres options..."));
    connect(TBItemConfiguration, &QAction::triggered, this, [this] {
        if (ICalculatorCommands *c = calculatorCommands())
            c->RunConfiguration(this);
    });
    if (TBSubMenuItemFile)
        TBSubMenuItemFile->addSeparator();
    TBItemAllQuit = item(TBSubMenuItemFile, QStringLiteral("TBItemAllQuit"), QStringLiteral("&Tout quitter"));
    connect(TBItemAllQuit, &QAction::triggered, this, [this] { TBItemAllQuitClick(); });
}

// ---------------------------------------------------------------- handlers

void TFGraphiques::TBItemOperatorsDescription2Click()
{
    // This window's item is the sender: the browser opens on the standard functions.
    if (ICalculatorCommands *c = calculatorCommands())
        c->ShowOperatorsDescription(TBItemOperatorsDescription2);
}

void TFGraphiques::TBItemAlgoParametersClick()
{
    if (ICalculatorCommands *c = calculatorCommands())
        c->ShowAlgoParameters();
}

void TFGraphiques::TBItemAboutClick()
{
    if (ICalculatorCommands *c = calculatorCommands())
        c->ShowAbout();
}

void TFGraphiques::TBItemAllQuitClick()
{
    if (ICalculatorCommands *c = calculatorCommands())
        c->QuitAll();
}

void TFGraphiques::TBSubMenuItemOperatorsPopup()
{
    SetMemoriseItem(TBItemMemoriser, !TBToolbarButtonMemoriser->isHidden(), AOLButtonMemoriser->text());
    const bool any = AnyStoredOperator();
    TBItemRenameOperator->setEnabled(any);
    TBItemOperatorsAsDefault->setEnabled(any);
    TBItemEraseSomeOperators->setEnabled(any);
    TBSubMenuItemUserOperators->menuAction()->setEnabled(any);
    for (QMenu *m : {TBSubmenuItemTabSave, TBSubmenuItemVisuTable, TBSubmenuItemModifyCons})
        m->menuAction()->setEnabled(!m->actions().isEmpty());
}

void TFGraphiques::TBSubMenuItemHelpPopup()
{
    TBItemMainWebSite->setVisible(!MainWebSiteAddress().isEmpty());
}

void TFGraphiques::TBItemMainWebSiteClick()
{
    OpenMainWebSite();
}

void TFGraphiques::TBItemNewDocumentClick()
{
    NewDocumentCommand();
}

void TFGraphiques::TBItemCloseDocumentClick()
{
    CloseDocumentCommand();
}

void TFGraphiques::ActionEnregistrerLesFonctionsDirectExecute()
{
    if (ICalculatorCommands *c = calculatorCommands())
        c->SaveOperatorsFile(false, this);
}

void TFGraphiques::TBItemRenameOperatorClick()
{
    RunRenameWindow(this);
}

void TFGraphiques::TBItemUpdateAppInfoClick()
{
    RunSearchAppUpdate(this);
}

void TFGraphiques::TBItemGraphHintClick()
{
    TBItemGraphHint->setChecked(!TBItemGraphHint->isChecked());
    hintOptions().BHINTGRAPH2D = TBItemGraphHint->isChecked();
    // Both 2D windows show the option alike.
    for (TFGraphiques *w : {FGraphiques(), FGraphiquesClone()})
        if (w && w->TBItemGraphHint)
            w->TBItemGraphHint->setChecked(hintOptions().BHINTGRAPH2D);
}

void TFGraphiques::TBItemTexturesManagerClick()
{
    if (ICalculatorCommands *c = calculatorCommands(); c && c->HasTexturesManager())
        c->TexturesManager();
}

void TFGraphiques::TBSubmenuItemXYminXYmaxXYScalePopup()
{
    const TGraphState2D &g = Core.Graph;
    auto fmt = [](double v) { return FormatPattern(v, u"%.4g", 0, 0); };
    auto scale = [](double v) { return FormatPattern(v, u"%5.2e", 0, 0); };
    const bool z = g.BZoomed;
    DomainMenuEdits[0]->setText(fmt(z ? g.XMin : g.RefXMin));
    DomainMenuEdits[1]->setText(fmt(z ? g.XMax : g.RefXMax));
    DomainMenuEdits[2]->setText(fmt(z ? g.YMin : g.RefYMin));
    DomainMenuEdits[3]->setText(fmt(z ? g.YMax : g.RefYMax));
    DomainMenuEdits[6]->setText(scale(g.XScale));
    DomainMenuEdits[7]->setText(scale(g.YScale));
}

void TFGraphiques::TBEditItemAcceptText(int item, QLineEdit *edit)
{
    const QString shown = DomainEditAccept(item, edit->text());
    edit->setText(shown);
    if (DomainEdits[0])
        RefreshDomainEdits();
}

void TFGraphiques::TBSubmenuItemDXDYPopup()
{
    const TGraphState2D &g = Core.Graph;
    auto fmt = [](double v) { return FormatPattern(v, u"%.4g", 0, 0); };
    const QString steps[2] = {fmt(g.BZoomed ? g.DX : g.RefDX), fmt(g.BZoomed ? g.DY : g.RefDY)};
    for (size_t k = 0; k < 2; ++k)
        for (QLineEdit *edit : {DomainMenuEdits[4 + k], GraduationStepEdits[k]})
            if (edit)
                edit->setText(steps[k]);
}

void TFGraphiques::TBToolbarButtonMemoriserVisibleChanged(bool visible)
{
    if (visible)
        return;
    // The definition offered for storing is dropped with the offer.
    pendingDefinition(clone_ ? 2 : 1).clear();
}

void TFGraphiques::SetTexturesOfObjects(TArrayTTexture &textures)
{
    MarkTexturesOfObjects(ObjectTables(), textures);
}

} // namespace jorvane
