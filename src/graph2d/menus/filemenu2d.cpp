// The File menu of the 2D window: saving and opening the work, and the one opening of any file
// by its extension or header; the recent-file lists shown in the window's menus.
#include "controls/popups/toolbaritem.h"
#include "graph2d/window/tfgraphiques.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QToolBar>

#include "common/files/binaryfields.h"
#include "common/program/dialogs.h"
#include "common/files/fileaccess.h"
#include "common/program/options.h"
#include "common/files/pictures.h"
#include "controls/entries/entryrichedit.h"
#include "controls/widgets/recentfilelist.h"
#include "documents/documentcommands.h"
#include "documents/documentfile.h"
#include "documents/documentmessages.h"
#include "documents/operatorfile.h"
#include "graphwidgets/links/graphlinks.h"
#include "graphwidgets/menus/filemenus.h"
#include "graph2d/window/companions2d.h"
#include "language/optable/operatormemory.h"
#include "language/optable/operatortable.h"
#include "platform/systemhelpers.h"
#include "settings/registrystore.h"
#include "settings/textoptions.h"

namespace jorvane {

namespace {

// The recent-files buttons of the calculator and of both 2D windows follow the lists.
void enableRecentButtons()
{
    // Without a calculator there is nothing to update. The null argument stands for the
    // calculator's own button; the 2D windows that exist follow.
    ICalculatorCommands *c = calculatorCommands();
    if (!c)
        return;
    c->EnableMRUToolBarButton(nullptr);
    for (TFGraphiques *w : {FGraphiquesClone(), FGraphiques()})
        if (w)
            c->EnableMRUToolBarButton(w);
}

} // namespace

// ---------------------------------------------------------------- building

void TFGraphiques::buildFileMenus()
{
    // The window owns these items. Unlike those of the Edit menu they start enabled, and their
    // slots run directly, not queued.
    auto item = [this](const QString &name, const QString &caption) {
        auto *a = new QAction(caption, this);
        a->setObjectName(name);
        return a;
    };
    QMenu *file = TBSubMenuItemFile;

    // "&Nouveau", "&Ouvrir...", "Fe&rmer", "Enregi&strer", "Enregistrer &sous...".
    TBItemOpen = item(QStringLiteral("TBItemOpen"), QStringLiteral("&Ouvrir..."));
    TBItemSave = item(QStringLiteral("TBItemSave"), QStringLiteral("Enregi&strer"));
    TBItemSaveUnder = item(QStringLiteral("TBItemSaveUnder"), QStringLiteral("Enregistrer &sous..."));
    // The list is read before anything is inserted, so close + 1 still points at the action after
    // TBItemCloseDocument. From New, Close, X the result is New, Open, Close, Save, Save as, X. If
    // the close item is last or absent, the null position makes Qt append.
    const QList<QAction *> fileItems = file->actions();
    const qsizetype close = fileItems.indexOf(TBItemCloseDocument);
    file->insertAction(close >= 0 ? TBItemCloseDocument : nullptr, TBItemOpen);
    QAction *afterClose = close >= 0 ? fileItems.value(close + 1) : nullptr;
    file->insertAction(afterClose, TBItemSave);
    file->insertAction(afterClose, TBItemSaveUnder);
    connect(TBItemOpen, &QAction::triggered, this, [this] { TBItemOpenClick(TBItemOpen); });
    connect(TBItemSave, &QAction::triggered, this, [this] { TBItemSaveClick(); });
    connect(TBItemSaveUnder, &QAction::triggered, this, [this] { TBItemSaveUnderClick(); });

    // The standard tool bar (the Edit menu's builder may have made it): the file commands
    // come first.
    if (!TBToolbarStandardFGraphiques) {
        TBToolbarStandardFGraphiques = new QToolBar(QStringLiteral("Outils standard"), this);
        TBToolbarStandardFGraphiques->setObjectName(QStringLiteral("TBToolbarStandardFGraphiques"));
        // On a row of its own: the window keeps the width of its other tool bars.
        addToolBarBreak(Qt::TopToolBarArea);
        addToolBar(Qt::TopToolBarArea, TBToolbarStandardFGraphiques);
    }
    // The position is read once, before the first insertion, so open, reopen and save come out in
    // that order in front of the older items. On an empty bar it is null: the items are appended
    // and the separator is left out.
    QAction *front = TBToolbarStandardFGraphiques->actions().value(0);
    TBItemOpen2 = item(QStringLiteral("TBItemOpen2"), QStringLiteral("&Ouvrir..."));
    TBToolbarStandardFGraphiques->insertAction(front, TBItemOpen2);
    connect(TBItemOpen2, &QAction::triggered, this, [this] { TBItemOpenClick(TBItemOpen2); });
    TBSubmenuItemMRU2 = NamedMenu(QStringLiteral("TBSubmenuItemMRU2"), QStringLiteral("&Ouvrir/réouvrir"), this);
    QAction *mru2 = TBSubmenuItemMRU2->menuAction();
    TBToolbarStandardFGraphiques->insertAction(front, mru2);
    mru2->setVisible(false);
    connect(mru2, &QAction::triggered, this, [this, mru2] { TBItemOpenClick(mru2); });
    connect(TBSubmenuItemMRU2, &QMenu::aboutToShow, this, [this] { TBSubmenuItemMRU2Popup(); });
    TBItem6 = item(QStringLiteral("TBItem6"), QStringLiteral("&Enregistrer"));
    TBToolbarStandardFGraphiques->insertAction(front, TBItem6);
    if (front)
        TBToolbarStandardFGraphiques->insertSeparator(front);
    connect(TBItem6, &QAction::triggered, this, [this] { TBItemSaveClick(); });

    // "Rech&arger" in the operators menu.
    TBSubmenuItemMRU = NamedMenu(QStringLiteral("TBSubmenuItemMRU"), QStringLiteral("Rech&arger"), this);
    if (OperatorsMenu)
        OperatorsMenu->addMenu(TBSubmenuItemMRU);
    connect(TBSubmenuItemMRU, &QMenu::aboutToShow, this, [this] { TBSubmenuItemMRUPopup(); });

    // The calculator's recent lists, when it has them.
    const ConfOptions &o = options();
    // Any of the three lists can be null. Its menu items are then not made, which is why the
    // members are tested before SetVisible below.
    TRecentFileList *documents = CalculatorRecentFiles(rkDocuments), *operators = CalculatorRecentFiles(rkOperators),
                    *pictures = CalculatorRecentFiles(rkPictures);
    file->addSeparator();
    if (documents)
        TBMRUListItemMain = new TRecentFileListItem(documents, file, QStringLiteral("TBMRUListItemMain"));
    if (operators)
        TBMRUListItemOpr = new TRecentFileListItem(operators, file, QStringLiteral("TBMRUListItemOpr"));
    if (pictures)
        TBMRUListItemImages = new TRecentFileListItem(pictures, file, QStringLiteral("TBMRUListItemImages"));
    if (documents)
        TBMRUListItemMain2 = new TRecentFileListItem(documents, TBSubmenuItemMRU2, QStringLiteral("TBMRUListItemMain2"));
    TBSubmenuItemMRU2->addSeparator();
    if (operators)
        TBMRUListItemOpr2 = new TRecentFileListItem(operators, TBSubmenuItemMRU2, QStringLiteral("TBMRUListItemOpr2"));
    TBSubmenuItemMRU2->addSeparator();
    if (pictures)
        TBMRUListItemImages2 =
            new TRecentFileListItem(pictures, TBSubmenuItemMRU2, QStringLiteral("TBMRUListItemImages2"));
    if (operators)
        TBMRUListItem1 = new TRecentFileListItem(operators, TBSubmenuItemMRU, QStringLiteral("TBMRUListItem1"));
    EnableWhileListed(TBSubmenuItemMRU->menuAction(), operators);
    if (TBMRUListItemMain)
        TBMRUListItemMain->SetVisible(o.BRECENTDOCFILELISTVISIBLE);
    if (TBMRUListItemOpr)
        TBMRUListItemOpr->SetVisible(o.BRECENTOPRFILELISTVISIBLE);
    if (TBMRUListItemImages)
        TBMRUListItemImages->SetVisible(o.BRECENTPICFILELISTVISIBLE);
    connect(file, &QMenu::aboutToShow, this, [this] { TBSubMenuItemFilePopup(); });

    // "&Afficher": the menu of the full-screen item, with the lists' visibility items first
    // and the hints of the graph objects.
    for (QAction *a : menuBar()->actions())
        if (a->menu() && a->menu()->actions().contains(TBItemPleinEcran))
            TBSubMenuItemShow = a->menu();
    // The search above keeps the last menu that holds TBItemPleinEcran. If there is none, a new
    // menu goes at the end of the menu bar; the title and names are then set in both cases.
    if (!TBSubMenuItemShow) {
        TBSubMenuItemShow = new QMenu(this);
        menuBar()->addMenu(TBSubMenuItemShow);
    }
    TBSubMenuItemShow->setTitle(QStringLiteral("&Afficher"));
    TBSubMenuItemShow->setObjectName(QStringLiteral("TBSubMenuItemShow"));
    TBSubMenuItemShow->menuAction()->setObjectName(QStringLiteral("TBSubMenuItemShow"));
    // Null for the menu just made, in which case the insertions below append.
    QAction *first = TBSubMenuItemShow->actions().value(0);
    TBItemMRUListMainVisible =
        item(QStringLiteral("TBItemMRUListMainVisible"), QStringLiteral("Liste des documents au format Jorvane récents"));
    TBItemMRUListOprVisible =
        item(QStringLiteral("TBItemMRUListOprVisible"), QStringLiteral("Liste des fichiers d'opérateurs récents"));
    TBItemMRUListImagesVisible =
        item(QStringLiteral("TBItemMRUListImagesVisible"), QStringLiteral("Liste des fichiers image récents"));
    for (QAction *a : {TBItemMRUListMainVisible, TBItemMRUListOprVisible, TBItemMRUListImagesVisible}) {
        a->setCheckable(true);
        TBSubMenuItemShow->insertAction(first, a);
        // Connected to triggered, which setChecked does not emit: the initial states set below
        // therefore do not run TBItemMRUListVisibleClick.
        connect(a, &QAction::triggered, this, [this, a] { TBItemMRUListVisibleClick(a); });
    }
    TBItemMRUListMainVisible->setChecked(o.BRECENTDOCFILELISTVISIBLE);
    TBItemMRUListOprVisible->setChecked(o.BRECENTOPRFILELISTVISIBLE);
    TBItemMRUListImagesVisible->setChecked(o.BRECENTPICFILELISTVISIBLE);
    // The hint item is moved, not duplicated: an action can sit in several menus, so it has to be
    // taken out of the tools menu explicitly.
    if (TBItemGraphHint) {
        if (TBSubMenuItemOutils)
            TBSubMenuItemOutils->removeAction(TBItemGraphHint);
        TBSubMenuItemShow->insertAction(first, TBItemGraphHint);
    }
    TBSubMenuItemShow->insertSeparator(first);
    connect(TBSubMenuItemShow, &QMenu::aboutToShow, this, [this] { TBSubMenuItemShowPopup(); });

    // The button of this window is dealt with at building only if the calculator has all three
    // lists and at least one of them has an entry. Later, enableRecentButtons does it after an
    // operators file is loaded.
    if (documents && operators && pictures
        && (!documents->IsEmpty() || !operators->IsEmpty() || !pictures->IsEmpty()))
        if (ICalculatorCommands *c = calculatorCommands())
            c->EnableMRUToolBarButton(this);

    buildSplitters();
}

// ---------------------------------------------------------------- saving and the open dialog

void TFGraphiques::TBItemSaveClick()
{
    // The calculator is told which window is concerned before the command starts. Saving passes
    // true here, while the opening of a document or an operators file passes false.
    SetCalculatorAnimationWindow(this, true);
    SaveDocumentCommand();
}

void TFGraphiques::TBItemSaveUnderClick()
{
    SetCalculatorAnimationWindow(this, true);
    SaveDocumentAs();
}

void TFGraphiques::TBItemOpenClick(QObject *sender)
{
    // Tested before the dialog, so that the user is not asked for a file that could not be opened.
    // Open tests again, because it can be called without this method and the state may change
    // while the dialog is up.
    if (!busyState().CanChangeWorkspace())
        return;
    // A cancelled dialog and a name that does not exist both end here without a message. The
    // sender goes along because Open treats menu requests differently.
    const QString chosen = ChooseFileToOpen(this);
    if (!chosen.isEmpty() && QFileInfo::exists(chosen))
        Open(chosen, sender);
}

// ---------------------------------------------------------------- opening by extension

bool TFGraphiques::IsMenuSender(QObject *sender) const
{
    return qobject_cast<QAction *>(sender) != nullptr || qobject_cast<QMenu *>(sender) != nullptr;
}

void TFGraphiques::Open(const QString &fileName, QObject *sender)
{
    if (!busyState().CanChangeWorkspace())
        return;
    // The kind decides what is done with the file. Whether a menu asked matters for tables and
    // pictures only: from a menu they go into this window's entry or wait for the insertion,
    // otherwise they go to the calculator or are placed at once.
    TOpenFileKind kind = OpenFileKind(fileName);
    const bool fromMenu = IsMenuSender(sender);

    if (kind == TOpenFileKind::Video && !graph3DLink())
        kind = TOpenFileKind::Unknown; // no 3D window, so no player, in this program

    switch (kind) {
    case TOpenFileKind::Unknown:
        ShowNotADocumentMessage(fileName);
        return;
    case TOpenFileKind::Video: {
        // The video plays in the 3D window's player: that window is made, shown or restored
        // first, as its own item does.
        IGraph3DLink *graph3D = graph3DLink();
        if (!graph3D->Exists() || !graph3D->Visible() || graph3D->Minimised())
            cmdFGraphiques3D_Click();
        // Tested again, because the command above may not have produced the window.
        if (graph3D->Exists())
            graph3D->PlayVideo(fileName);
        return;
    }
    case TOpenFileKind::Document:
        SetCalculatorAnimationWindow(this, false);
        OpenDocument(fileName);
        return;
    case TOpenFileKind::Operators: {
        QFile file;
        // The file is opened before anything else is touched, so an unreadable one gives a message
        // and leaves the operators as they are.
        if (!OpenRegularFile(file, fileName)) {
            ShowCannotOpenFile(fileName);
            return;
        }
        SetCalculatorAnimationWindow(this, false);
        // The stored operators are the main window's, whichever window asked.
        const bool loaded = operatorMemoryHost().LoadOperatorsFile(file, fileName, true);
        file.close();
        // Only a successful load enters the recent list. The name is added before the buttons are
        // updated, so that they see the new entry, and the main window then lists its functions
        // again.
        if (loaded) {
            if (TRecentFileList *l = CalculatorRecentFiles(rkOperators))
                l->Add(fileName);
            enableRecentButtons();
            if (TFGraphiques *main = FGraphiques())
                main->PListeDesFonctions();
        }
        return;
    }
    case TOpenFileKind::Table: {
        // The name goes between double quotes: one holding a quote cannot be written there.
        if (fileName.contains(QLatin1Char('"'))) {
            ShowCannotOpenFile(fileName);
            return;
        }
        if (!fromMenu) {
            if (ICalculatorCommands *c = calculatorCommands())
                c->OpenTableInCalculator(fileName);
            return;
        }
        // An empty text means there is nothing to insert, and the entry is left alone.
        const QString text = OpenTableEntryText(fileName, false, QStringLiteral(";x"));
        if (text.isEmpty())
            return;
        // The text is put into the function entry and then confirmed as if Enter had been pressed,
        // since 13 is the carriage return.
        InsertIntoEntryEdit(RichEditFonction, TEntryLook(), text, text);
        RichEditFonction_OnKeyPress(13);
        return;
    }
    case TOpenFileKind::Picture: {
        QImage picture;
        bool failed = false;
        Chargerlimage(fileName, picture, failed);
        // After a failed load the window is neither shown nor raised, and the current tool stays.
        if (!failed)
            TakeOpenedPicture(picture, !fromMenu);
        return;
    }
    }
}

void TFGraphiques::TakeOpenedPicture(const QImage &picture, bool atOnce)
{
    // Centres the whole frame, title bar included, on the primary screen. A frame of 1000 by 700
    // on a screen of 1920 by 1080 goes to (460, 190). Without a screen, 1024 by 768 is assumed.
    const auto centre = [this] {
        const QScreen *screen = QGuiApplication::primaryScreen();
        const QSize s = screen ? screen->geometry().size() : QSize(1024, 768);
        const QRect frame = frameGeometry();
        move((s.width() - frame.width()) / 2, (s.height() - frame.height()) / 2);
    };
    show();
    raise();
    activateWindow();
    if (atOnce)
        centre();
    // The old tool is released before the picture tool is armed; in the reverse order this call
    // would undo the arming.
    UnCheckTBToolBarInsererItems();
    if (picture.width() > 0 && picture.height() > 0) {
        // If the tool cannot be armed through its item, the code is set directly, the same one
        // that CreateBitMapObject uses, so the insertion still knows what to place.
        if (!ArmToolByCode(9))
            InsertToolCode = 9;
        // Has to be in place before the simulated press below, which is what inserts it. From a
        // menu no press is made, and the picture waits for the user's click.
        PendingPicture = std::make_unique<QImage>(picture);
        if (atOnce) {
            // Inserted at once, its top-left corner at the graph's: the press and release go to
            // the graph itself, whatever panel lies over that corner of its image.
            centre();
            FGraphiques_OnMouseDown(this, Qt::LeftButton, Qt::NoModifier, 0, 0);
            FGraphiques_OnMouseUp(this, Qt::LeftButton, Qt::NoModifier, 0, 0);
        }
    } else {
        ArmToolByCode(0);
    }
}

// ---------------------------------------------------------------- menus as they open

void TFGraphiques::TBSubMenuItemFilePopup()
{
    // Keeps the part of the file name before the first dot: "essai.v2.dat" gives "essai". Without
    // a document the result is empty.
    const QString shortName = QFileInfo(documentState().DocumentFileName).fileName().section(QLatin1Char('.'), 0, 0);
    UpdateFileMenuItems(TBMRUListItemMain, TBMRUListItemOpr, TBMRUListItemImages, TBItemNewDocument,
                        TBItemCloseDocument, shortName);
}

void TFGraphiques::TBSubMenuItemShowPopup()
{
    UpdateRecentListShowItems(TBItemMRUListMainVisible, TBItemMRUListOprVisible, TBItemMRUListImagesVisible);
    if (TBItemGraphHint) {
        const HintOptions &h = hintOptions();
        // The item can be used only while hints as a whole are on. With BHINT off it also shows
        // unchecked, whatever BHINTGRAPH2D holds; the stored choice is not changed here.
        TBItemGraphHint->setEnabled(h.BHINT);
        TBItemGraphHint->setChecked(h.BHINT && h.BHINTGRAPH2D);
    }
}

void TFGraphiques::TBItemMRUListVisibleClick(QAction *sender)
{
    // The other 2D window is passed along with this one: the main window for the clone, the clone
    // for the main window. It may be null.
    RecentListVisibleClicked<TFGraphiques>(this, IsClone() ? FGraphiques() : FGraphiquesClone(), sender);
}

void TFGraphiques::TBSubmenuItemMRU2Popup()
{
    for (TRecentFileListItem *l : {TBMRUListItemMain2, TBMRUListItemOpr2, TBMRUListItemImages2})
        ShowRecentListItem(l, false);
}

void TFGraphiques::TBSubmenuItemMRUPopup()
{
    // Here the second argument follows the option BMENUICONES, whereas TBSubmenuItemMRU2Popup
    // passes a fixed false.
    ShowRecentListItem(TBMRUListItem1, !options().BMENUICONES);
}

} // namespace jorvane
