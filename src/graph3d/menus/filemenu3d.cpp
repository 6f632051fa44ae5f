// The File menu of the 3D window: the program's document commands started from this window,
// the one opening of any file by its extension or header (a table is drawn here as a data
// surface), the recent-file lists shown in the window's menus, and the textures in use.
#include "graph3d/window/tfgraphiques3d.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "common/program/dialogs.h"
#include "common/files/fileaccess.h"
#include "common/program/options.h"
#include "controls/entries/entryrichedit.h"
#include "controls/widgets/recentfilelist.h"
#include "controls/popups/toolbaritem.h"
#include "documents/documentcommands.h"
#include "documents/documentmessages.h"
#include "platform/systemhelpers.h"
#include "graphwidgets/documents/documentproperties.h"
#include "graphwidgets/window/graphimage.h"
#include "graphwidgets/menus/filemenus.h"
#include "graphwidgets/links/calculatorlinks.h"
#include "graphwidgets/documents/workcommands.h"
#include "graph3d/documents/documentworkspace3d.h"
#include "settings/registrystore.h"
#include "settings/updatewindow.h"
#include "values/evalstate.h"

namespace jorvane {

namespace {

// What the properties dialog shows of the main 3D window (0) or its clone (1).
TWindowFigures graph3DWindowFigures(int which)
{
    // For a window that does not exist the figures go back as they were constructed, and Exists is
    // set only past the test. Zero means the main window and any other value the clone.
    TWindowFigures f;
    const TFGraphiques3D *g = which == 0 ? FGraphiques3D() : FGraphiques3DClone();
    if (!g)
        return f;
    f.Exists = true;
    // The picture widget may be missing from a window that exists; the width and height then keep
    // their initial values.
    if (g->ImageGraphique) {
        f.Width = g->ImageGraphique->width();
        f.Height = g->ImageGraphique->height();
    }
    // A surface refused for its number of points shows nothing: it is not counted as drawn.
    f.Functions = g->Surfaces.DrawnFunctionCount();
    // Fill zones are kept in a list of their own and are added to the object figure: 12 from the
    // index and 3 zones give 15. Both terms are widened to 64 bits before the sum.
    f.Objects = qint64(g->GetMaxObjectIndex()) + qint64(g->Objects.Tables.FillZoneObjects.size());
    return f;
}

} // namespace

// ---------------------------------------------------------------- building

void TFGraphiques3D::buildFileMenu3D()
{
    // New and Close of every window, and the properties dialog, reach the 3D windows.
    SetGraphWindowsDocumentReset(TGraphKind::Graph3D, ResetGraph3DWindowsForDocument);
    // A plain function is registered, not this window, so the figures are looked up afresh for the
    // main window or the clone when they are asked for.
    SetDocumentWindowFigures(TGraphKind::Graph3D, graph3DWindowFigures);
    // Makes an item named for later lookups and shows it in the given owner. The window is its
    // parent, so taking the item out of a menu does not delete it.
    auto item = [this](QWidget *owner, const QString &name, const QString &caption) {
        auto *a = new QAction(caption, this);
        a->setObjectName(name);
        owner->addAction(a);
        return a;
    };
    TBSubMenuItemFile = NamedMenu(QStringLiteral("TBSubMenuItemFile"), QStringLiteral("&Fichier"), this);
    // Placed before the first menu of the bar. On an empty bar value(0) gives null, and the
    // insertion then simply appends.
    menuBar()->insertMenu(menuBar()->actions().value(0), TBSubMenuItemFile);
    QMenu *file = TBSubMenuItemFile;
    TBItemNewDocument = item(file, QStringLiteral("TBItemNewDocument"), QStringLiteral("&Nouveau"));
    TBItemOpen = item(file, QStringLiteral("TBItemOpen"), QStringLiteral("&Ouvrir..."));
    TBItemCloseDocument = item(file, QStringLiteral("TBItemCloseDocument"), QStringLiteral("Fe&rmer"));
    file->addSeparator();
    TBItemSave = item(file, QStringLiteral("TBItemSave"), QStringLiteral("Enregi&strer"));
    TBItemSaveUnder = item(file, QStringLiteral("TBItemSaveUnder"), QStringLiteral("Enregistrer &sous..."));
    file->addSeparator();
    // The print, preview and picture export items.
    AddPrintItemsToFileMenu3D(file);
    TBItemProperties = item(file, QStringLiteral("TBItemProperties"), QStringLiteral("Propriétés..."));
    connect(TBItemNewDocument, &QAction::triggered, this, [this] { TBItemNewDocumentClick(); });
    // The action itself is passed as the sender; the two tool bar entries below pass theirs to the
    // same command.
    connect(TBItemOpen, &QAction::triggered, this, [this] { TBItemOpenClick(TBItemOpen); });
    connect(TBItemCloseDocument, &QAction::triggered, this, [this] { TBItemCloseDocumentClick(); });
    connect(TBItemSave, &QAction::triggered, this, [this] { TBItemSaveClick(); });
    connect(TBItemSaveUnder, &QAction::triggered, this, [this] { TBItemSaveUnderClick(); });
    connect(TBItemProperties, &QAction::triggered, this, [this] { TBItemPropertiesClick(); });

    // The standard tool bar (made with the Edit menu) starts with open, the recent files and save.
    TBToolbarStandard3D = findChild<QToolBar *>(QStringLiteral("TBToolbarStandardFGraphiques"));
    // If the bar does not exist yet it is made here under the same object name, so that a later
    // search by that name finds it.
    if (!TBToolbarStandard3D) {
        TBToolbarStandard3D = new QToolBar(QStringLiteral("Outils standard"), this);
        TBToolbarStandard3D->setObjectName(QStringLiteral("TBToolbarStandardFGraphiques"));
        addToolBar(TBToolbarStandard3D);
    }
    // The first action is noted before anything is added, and each insertion goes in front of it,
    // which keeps the order of the calls. A bar holding Cut, Copy becomes Open, Recent, Save,
    // separator, Cut, Copy. On an empty bar front is null: the items are appended and no separator
    // is needed.
    QAction *front = TBToolbarStandard3D->actions().value(0);
    TBItemOpen2 = new QAction(QStringLiteral("&Ouvrir..."), this);
    TBItemOpen2->setObjectName(QStringLiteral("TBItemOpen2"));
    TBToolbarStandard3D->insertAction(front, TBItemOpen2);
    connect(TBItemOpen2, &QAction::triggered, this, [this] { TBItemOpenClick(TBItemOpen2); });
    TBSubmenuItemMRU2 = NamedMenu(QStringLiteral("TBSubmenuItemMRU2"), QStringLiteral("&Ouvrir/réouvrir"), this);
    QAction *mru2 = TBSubmenuItemMRU2->menuAction();
    TBToolbarStandard3D->insertAction(front, mru2);
    // It takes Open's place once a recent list holds a file (below, and as the lists grow).
    mru2->setVisible(false);
    // Triggering the recent files button itself runs the same command as Open, while its menu
    // offers the lists.
    connect(mru2, &QAction::triggered, this, [this, mru2] { TBItemOpenClick(mru2); });
    connect(TBSubmenuItemMRU2, &QMenu::aboutToShow, this, [this] { TBSubmenuItemMRU2Popup(); });
    TBItem6 = new QAction(QStringLiteral("&Enregistrer"), this);
    TBItem6->setObjectName(QStringLiteral("TBItem6"));
    TBToolbarStandard3D->insertAction(front, TBItem6);
    if (front)
        TBToolbarStandard3D->insertSeparator(front);
    connect(TBItem6, &QAction::triggered, this, [this] { TBItemSaveClick(); });

    // "Rech&arger" in the operators menu.
    TBSubmenuItemMRU = NamedMenu(QStringLiteral("TBSubmenuItemMRU"), QStringLiteral("Rech&arger"), this);
    // Without an operators menu the submenu is still made, because the lists and the enabling
    // below use it unconditionally.
    if (OperatorsMenu)
        OperatorsMenu->addMenu(TBSubmenuItemMRU);
    connect(TBSubmenuItemMRU, &QMenu::aboutToShow, this, [this] { TBSubmenuItemMRUPopup(); });

    // The calculator's recent lists, when it has them.
    const ConfOptions &o = options();
    // Any of the three lists may be null, and each is tested before its menu entries are made. One
    // list feeds several menus: the operators' list, for example, serves the File menu, the tool
    // bar menu and the reload submenu.
    TRecentFileList *documents = CalculatorRecentFiles(rkDocuments), *operators = CalculatorRecentFiles(rkOperators),
                    *pictures = CalculatorRecentFiles(rkPictures);
    file->addSeparator();
    if (documents) {
        // Each menu needs its own list item, though both read the same list of documents.
        TBMRUListItemMain = new TRecentFileListItem(documents, file, QStringLiteral("TBMRUListItemMain"));
        TBMRUListItemMain2 = new TRecentFileListItem(documents, TBSubmenuItemMRU2, QStringLiteral("TBMRUListItemMain2"));
    }
    TBSubmenuItemMRU2->addSeparator();
    if (operators) {
        TBMRUListItemOpr = new TRecentFileListItem(operators, file, QStringLiteral("TBMRUListItemOpr"));
        TBMRUListItemOpr2 = new TRecentFileListItem(operators, TBSubmenuItemMRU2, QStringLiteral("TBMRUListItemOpr2"));
        TBMRUListItem1 = new TRecentFileListItem(operators, TBSubmenuItemMRU, QStringLiteral("TBMRUListItem1"));
    }
    // "Rech&arger" is offered while the calculator's list of operator files holds one.
    EnableWhileListed(TBSubmenuItemMRU->menuAction(), operators);
    TBSubmenuItemMRU2->addSeparator();
    if (pictures) {
        TBMRUListItemImages = new TRecentFileListItem(pictures, file, QStringLiteral("TBMRUListItemImages"));
        TBMRUListItemImages2 =
            new TRecentFileListItem(pictures, TBSubmenuItemMRU2, QStringLiteral("TBMRUListItemImages2"));
    }
    // The display options are applied here to the File menu's lists only; those of the tool bar
    // menu and the reload submenu are not set by them.
    if (TBMRUListItemMain)
        TBMRUListItemMain->SetVisible(o.BRECENTDOCFILELISTVISIBLE);
    if (TBMRUListItemOpr)
        TBMRUListItemOpr->SetVisible(o.BRECENTOPRFILELISTVISIBLE);
    if (TBMRUListItemImages)
        TBMRUListItemImages->SetVisible(o.BRECENTPICFILELISTVISIBLE);
    // All three lists must exist and at least one must hold a file. Empty documents and operators
    // with a single recent picture are enough to enable the button.
    if (documents && operators && pictures
        && (!documents->IsEmpty() || !operators->IsEmpty() || !pictures->IsEmpty()))
        if (ICalculatorCommands *c = calculatorCommands())
            c->EnableMRUToolBarButton(this);
    // The end of the program closes the File menu.
    if (TBItemAllQuit) {
        // Added after the recent lists so that quitting stays at the foot of the menu; anything
        // appended to the menu after this point would come below it.
        file->addSeparator();
        file->addAction(TBItemAllQuit);
    }
    connect(file, &QMenu::aboutToShow, this, [this] { TBSubMenuItemFilePopup(); });

    // "réouvrir" among the picture sources: a recent picture goes to the picture tool.
    if (TBSubmenuItemBitMapObjectToolBarMenu) {
        TBSubmenuItemBitMapObjectReFile =
            NamedMenu(QStringLiteral("TBSubmenuItemBitMapObjectReFile"), QStringLiteral("réouvrir"), this);
        TBSubmenuItemBitMapObjectToolBarMenu->addMenu(TBSubmenuItemBitMapObjectReFile);
        if (pictures)
            TBMRUListItemImagesPopup = new TRecentFileListItem(pictures, TBSubmenuItemBitMapObjectReFile,
                                                               QStringLiteral("TBMRUListItemImagesPopup"));
        // The entry's list is refreshed as the submenu opens.
        connect(TBSubmenuItemBitMapObjectReFile, &QMenu::aboutToShow, this,
                [this] { TBSubmenuItemBitMapObjectReFilePopup(); });
        // The enabling is done when the parent menu opens, since a greyed submenu could not be
        // opened to update itself. The list pointer is captured by value, so the list must live as
        // long as this connection can fire.
        connect(TBSubmenuItemBitMapObjectToolBarMenu, &QMenu::aboutToShow, this, [this, pictures] {
            TBSubmenuItemBitMapObjectReFile->menuAction()->setEnabled(pictures && !pictures->IsEmpty());
        });
    }

    // "Menu Fichier" in "&Afficher": the three lists shown or not.
    TBSubMenuItemShow = findChild<QMenu *>(QStringLiteral("TBSubMenuItemShow"));
    // The whole block depends on the show menu having been made already; without it the three
    // items are not created.
    if (TBSubMenuItemShow) {
        QMenu *lists = NamedMenu(QStringLiteral("TBSubmenuItemMenuFichier"), QStringLiteral("Menu Fichier"), this);
        TBSubMenuItemShow->insertMenu(TBSubMenuItemShow->actions().value(0), lists);
        TBItemMRUListMainVisible = item(lists, QStringLiteral("TBItemMRUListMainVisible"),
                                        QStringLiteral("Liste des documents au format Jorvane récents"));
        TBItemMRUListOprVisible = item(lists, QStringLiteral("TBItemMRUListOprVisible"),
                                       QStringLiteral("Liste des fichiers d'opérateurs récents"));
        TBItemMRUListImagesVisible = item(lists, QStringLiteral("TBItemMRUListImagesVisible"),
                                          QStringLiteral("Liste des fichiers image récents"));
        // The three items share one handler, which tells them apart by the action it receives. It
        // is captured by value, the loop variable being gone at the click.
        for (QAction *a : {TBItemMRUListMainVisible, TBItemMRUListOprVisible, TBItemMRUListImagesVisible}) {
            a->setCheckable(true);
            connect(a, &QAction::triggered, this, [this, a] { TBItemMRUListVisibleClick(a); });
        }
        // First ticks, taken from the options; the popup handler brings them up to date at each
        // later opening.
        TBItemMRUListMainVisible->setChecked(o.BRECENTDOCFILELISTVISIBLE);
        TBItemMRUListOprVisible->setChecked(o.BRECENTOPRFILELISTVISIBLE);
        TBItemMRUListImagesVisible->setChecked(o.BRECENTPICFILELISTVISIBLE);
        connect(TBSubMenuItemShow, &QMenu::aboutToShow, this, [this] { TBSubMenuItemShowPopup(); });
    }

    // "&?": the search for a newer version of the program, and its web page when it has one.
    TBSubMenuItemHelp = NamedMenu(QStringLiteral("TBSubMenuItemHelp"), QStringLiteral("&?"), this);
    menuBar()->addMenu(TBSubMenuItemHelp);
    TBItemUpdateAppInfo = item(TBSubMenuItemHelp, QStringLiteral("TBItemUpdateAppInfo"),
                               QStringLiteral("&Version plus récente de Jorvane?"));
    TBItemUpdateAppInfo->setToolTip(QStringLiteral("Recommandé"));
    connect(TBItemUpdateAppInfo, &QAction::triggered, this, [this] { TBItemUpdateAppInfoClick(); });
    TBItemMainWebSite = item(TBSubMenuItemHelp, QStringLiteral("TBItemMainWebSite"), QStringLiteral("WWW"));
    connect(TBItemMainWebSite, &QAction::triggered, this, [] { OpenMainWebSite(); });
    connect(TBSubMenuItemHelp, &QMenu::aboutToShow, this, [this] { TBSubMenuItemHelpPopup(); });
    // Called once by hand so that the web item is already hidden or shown before the menu is first
    // opened. It must follow the making of that item, which it uses without a test.
    TBSubMenuItemHelpPopup();
}

void TFGraphiques3D::TBSubMenuItemHelpPopup()
{
    // Asked for at each opening, so an address that becomes known while the program runs makes the
    // item appear.
    TBItemMainWebSite->setVisible(!MainWebSiteAddress().isEmpty());
}

void TFGraphiques3D::TBItemUpdateAppInfoClick()
{
    RunSearchAppUpdate(this);
}

// The items come from other menu builders, and each one that was not made is passed over. The
// order of the calls is the order shown in the menu.
void TFGraphiques3D::AddPrintItemsToFileMenu3D(QMenu *file)
{
    // The tabulated values of the surfaces and the picture file.
    if (TBSubmenuItemSaveTab)
        file->addAction(TBSubmenuItemSaveTab);
    if (TBItemSaveGraphAsPicture)
        file->addAction(TBItemSaveGraphAsPicture);
    file->addSeparator();
    // Page and printer set-up, the preview and the printout.
    for (QAction *a : {TBItemConfigurePage, TBItemConfigurePrint}) {
        if (!a)
            continue;
        // An action can sit in several menus at once, so without this removal the page and printer
        // items would show in both the tools menu and the File menu.
        if (TBSubMenuItemOutils)
            TBSubMenuItemOutils->removeAction(a);
        file->addAction(a);
    }
    for (QAction *a : {TBItemShowBeforePrint, TBItemPrintGraph})
        if (a)
            file->addAction(a);
    file->addSeparator();
}

// ---------------------------------------------------------------- document commands

void TFGraphiques3D::TBItemSaveClick()
{
    // This window is handed to the calculator before the command runs. The flag is true for both
    // saves and false for the openings made in Open.
    SetCalculatorAnimationWindow(this, true);
    SaveDocumentCommand();
}

void TFGraphiques3D::TBItemSaveUnderClick()
{
    SetCalculatorAnimationWindow(this, true);
    SaveDocumentAs();
}

void TFGraphiques3D::TBItemNewDocumentClick()
{
    NewDocumentCommand();
}

void TFGraphiques3D::TBItemCloseDocumentClick()
{
    CloseDocumentCommand();
}

void TFGraphiques3D::TBItemPropertiesClick()
{
    // A shortage of memory while the dialog is built ends in a message; an exception left to
    // escape from a slot would go through Qt's event loop, which does not support it.
    try {
        ShowDocumentProperties(this);
    } catch (const std::bad_alloc &) {
        ShowMessageReset(QStringLiteral("Mémoire disponible insuffisante !"));
    }
}

void TFGraphiques3D::TBItemOpenClick(QObject *sender)
{
    // Tested before the dialog so that the user does not choose a file in vain. Open tests again,
    // as the state may have changed by the time a file is chosen.
    if (!busyState().CanChangeWorkspace())
        return;
    const QString chosen = ChooseFileToOpen(this);
    // A cancelled dialog gives an empty name, and a name with no file behind it is dropped in the
    // same silent way.
    if (!chosen.isEmpty() && QFileInfo::exists(chosen))
        Open(chosen, sender);
}

void TFGraphiques3D::Open(const QString &fileName, QObject *)
{
    if (!busyState().CanChangeWorkspace())
        return;
    // The kind found for the file decides everything that follows, and each case returns by
    // itself. Unknown files and videos share one refusal.
    switch (OpenFileKind(fileName)) {
    case TOpenFileKind::Unknown:
    case TOpenFileKind::Video:
        ShowNotADocumentMessage(fileName);
        return;
    case TOpenFileKind::Document:
        SetCalculatorAnimationWindow(this, false);
        OpenDocument(fileName);
        return;
    case TOpenFileKind::Operators: {
        // The file object is local and closes itself on every way out of the case.
        QFile file;
        if (!OpenRegularFile(file, fileName)) {
            ShowCannotOpenFile(fileName);
            return;
        }
        // Done only once the file is open, so a file that cannot be read leaves the calculator's
        // window as it was.
        SetCalculatorAnimationWindow(this, false);
        // The stored operators are the main window's, whichever window asked.
        TFGraphiques3D *main = FGraphiques3D() ? FGraphiques3D() : this;
        // A clone passes the file on to the main window; this window loads it itself only when
        // there is no main one.
        main->LoadOperatorsFromFile(file, fileName, true);
        return;
    }
    case TOpenFileKind::Table: {
        // The name goes between double quotes: one holding a quote cannot be written there.
        const QString text = OpenTableEntryText(fileName, true);
        // An empty text means the name could not be turned into an entry. Stopping here keeps an
        // empty entry from being submitted.
        if (text.isEmpty()) {
            ShowCannotOpenFile(fileName);
            return;
        }
        InsertIntoEntryEdit(RichEditFonction, TEntryLook(), text, text);
        // 13 is the carriage return: the inserted text is submitted as if the user had pressed
        // Return, so the table is drawn by the same path as a typed function.
        RichEditFonction_OnKeyPress(13);
        return;
    }
    case TOpenFileKind::Picture: {
        QImage picture;
        bool failed = false;
        Chargerlimage(fileName, picture, failed);
        // A failed load leaves before anything has changed, so the tool in hand and its tick are
        // kept.
        if (failed)
            return;
        // The window is brought to the front because the picture still has to be placed by a click
        // on its graph.
        show();
        raise();
        activateWindow();
        // The ticks of both tool bars are cleared before the picture tool takes over. setChecked
        // does not emit triggered, so no tool's triggered handler runs.
        for (QToolBar *bar : {TBToolbarInserer, TBToolbarMouseMode})
            if (bar)
                for (QAction *a : bar->actions())
                    a->setChecked(false);
        // A picture with no area may arrive without the failure flag. It must not start the
        // placing mode, as there would be nothing to place.
        if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0) {
            UnCheckTBToolBarInsererItems();
            return;
        }
        // The next left click on the graph places it.
        MouseToolMode = 9;
        // Cleared first so that, if the bar or its picture item is not found, the previous tool's
        // item does not remain attached to the new mode.
        MouseToolItem = nullptr;
        if (TBToolbarInserer)
            for (QAction *a : TBToolbarInserer->actions())
                if (a->objectName() == QLatin1String("TBSubmenuItemBitMapObjectToolBar"))
                    MouseToolItem = a;
        // The picture waits in the overlay until the click that places it; the QImage shares its
        // pixels, so this assignment does not duplicate them.
        Overlay.InsertBitmap = picture;
        return;
    }
    }
}

// ---------------------------------------------------------------- menus as they open

void TFGraphiques3D::TBSubMenuItemFilePopup()
{
    // The items receive the bare name of the open document: a path such as "/travail/courbe.txt"
    // is cut to "courbe". With no file name, an empty string is passed instead.
    const QString name = documentState().DocumentFileName;
    UpdateFileMenuItems(TBMRUListItemMain, TBMRUListItemOpr, TBMRUListItemImages, TBItemNewDocument,
                        TBItemCloseDocument, name.isEmpty() ? QString() : FileNameWithoutExtension(QFileInfo(name).fileName()));
}

void TFGraphiques3D::TBSubMenuItemShowPopup()
{
    UpdateRecentListShowItems(TBItemMRUListMainVisible, TBItemMRUListOprVisible, TBItemMRUListImagesVisible);
}

void TFGraphiques3D::TBSubmenuItemMRU2Popup()
{
    // The tool bar menu has its own three list items, distinct from those of the File menu, and
    // they are refreshed just before they are seen.
    for (TRecentFileListItem *l : {TBMRUListItemMain2, TBMRUListItemOpr2, TBMRUListItemImages2})
        ShowRecentListItem(l, false);
}

void TFGraphiques3D::TBSubmenuItemMRUPopup()
{
    // Unlike the other recent menus, which pass false, this one passes the opposite of the menu
    // icons option.
    ShowRecentListItem(TBMRUListItem1, !options().BMENUICONES);
}

void TFGraphiques3D::TBSubmenuItemBitMapObjectReFilePopup()
{
    ShowRecentListItem(TBMRUListItemImagesPopup, false);
}

void TFGraphiques3D::TBItemMRUListVisibleClick(QAction *sender)
{
    // The other 3D window is passed along with this one: the main window when the click comes from
    // the clone, the clone otherwise. That second pointer can be null when only one window exists.
    RecentListVisibleClicked<TFGraphiques3D>(this, IsClone() ? FGraphiques3D() : FGraphiques3DClone(), sender);
}

} // namespace jorvane
