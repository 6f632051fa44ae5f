// Printing the graph of a 2D window: the preview, the print dialog, and the printout drawn at
// print size and laid on the page where the preview placed it; and the graph saved as a
// picture file.
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QScreen>
#include <QToolBar>

#include <cmath>

#include "common/program/dialogs.h"
#include "common/program/options.h"
#include "controls/pictures/fastbmpcontainer.h"
#include "graphwidgets/documents/pictureexport.h"
#include "graphwidgets/documents/printpage.h"
#include "graph2d/window/tfgraphiques.h"
#include "documents/documentcommands.h"
#include "platform/qtcolor.h"
#include "platform/systemhelpers.h"

namespace jorvane {

// Passes the size of the graph and its layout to the preview. Without a preview there is nothing
// to prepare and the layout is left alone.
void TFGraphiques::PrepareFApercu()
{
    if (!Apercu)
        return;
    // A screen size of 0 or less means the plot has none to offer, and the image size is used in
    // its place.
    PrintLayout.PictureWidth = Core.Plot.ScreenWidth > 0 ? Core.Plot.ScreenWidth : Core.ImageWidth;
    PrintLayout.PictureHeight = Core.Plot.ScreenHeight > 0 ? Core.Plot.ScreenHeight : Core.ImageHeight;
    PrepareWindowPreview(*Apercu, *this, QSize(Core.ImageWidth, Core.ImageHeight), PrintLayout);
}

// Prepares the preview and, for a menu call, runs it. GraphPrintOn passes the window itself as
// sender: the preview is then made, given the layout and the bitmap, and deleted without being
// run.
void TFGraphiques::cmdApercu(QObject *sender)
{
    TKeepModified modified;
    TUnmarkedPicture clean(*this);
    // Remembers whether this call made the preview. A nested call, such as a print started while
    // the preview runs, finds Apercu set and must leave it to the outer call.
    const bool made = Apercu == nullptr;
    if (made) {
        try {
            Apercu = new TFApercu(this, this);
        } catch (const std::exception &) {
            Apercu = nullptr;
            ShowMessageReset(QStringLiteral("Mémoire disponible insuffisante !"));
            return;
        }
    }
    PrepareFApercu();
    Apercu->FContainer->SetBitmap(Core.Plot.GraphBitmap);
    if (sender != this && made)
        Apercu->RunPreview();
    // Whoever made the preview deletes it, and the pointer is cleared because null is what the
    // other methods test for.
    if (made) {
        delete Apercu;
        Apercu = nullptr;
    }
}

QString TFGraphiques::PreviewCaption() const
{
    return QStringLiteral("Aperçu avant impression du graphique 2D");
}

void TFGraphiques::cmdPrint_Click()
{
    // The dialog helper receives the printing as a callback, which it can call with the printer it
    // set up.
    RunGraphPrintDialog(this, [this](QPrinter &printer) { return GraphPrint(printer); });
}

bool TFGraphiques::GraphPrint(QPrinter &printer)
{
    return GraphPrintOn(printer, PrinterPageOf(printer));
}

// Draws the graph at print size and lays it on the page. The device and its page are separate
// parameters, so a device other than a printer will do. Returns the result of the laying, or true
// when nothing was laid because the print was aborted or has no layout.
bool TFGraphiques::GraphPrintOn(QPaintDevice &device, const TPrinterPage &page)
{
    BusyGuard busy;
    TKeepModified modified;
    bool painted = true;
    printPage_ = page;
    // The picture size must be in the layout before the page check below, which works on that same
    // layout.
    PrintLayout.PictureWidth = Core.Plot.ScreenWidth > 0 ? Core.Plot.ScreenWidth : Core.ImageWidth;
    PrintLayout.PictureHeight = Core.Plot.ScreenHeight > 0 ? Core.Plot.ScreenHeight : Core.ImageHeight;
    // 2. Another page or resolution: the place in the preview starts again.
    if (ResetPrintPlaceForPage(PrintLayout, page) && Apercu && Apercu->Shown) {
        // An open preview still shows the old place, so it is prepared again before its contents
        // are refreshed and repainted.
        PrepareFApercu();
        Apercu->RefreshFromContainer();
        Apercu->update();
    }
    // 3.
    const TPrintBorder border = PrintBorder(IsClone() ? 1 : 0);
    // With no preview open, one is made and dropped at once, so that the layout goes through the
    // same preparation as in a previewed print.
    if (!Apercu)
        cmdApercu(this);
    // 4. The picture at print size.
    {
        // The block limits the guard to the drawing; it has ended before the picture is laid on
        // the page.
        TUnmarkedPicture clean(*this);
        // Printing is on for this single drawing, whose result is read from PrintBitmap below.
        // Left on, it would also govern the redraw at the end.
        Core.Plot.Printing = true;
        bmpDrawing();
        Core.Plot.Printing = false;
    }
    // 5. to 7. The picture on the page where the layout places it.
    if (!Core.Plot.PrintAborted && PrintLayout.HasLayout())
        painted = LayPrintPicture(device, page, PrintLayout, border, Core.Plot.PrintBitmap);
    // 8.
    Core.Plot.PrintAborted = false;
    // The abort flag has been read by now; both flags are cleared so that a stopped print does not
    // stop the next one.
    PrintCancelled = false;
    // A picture at print size can be large, so its memory is given back as soon as it has been
    // laid.
    Core.Plot.PrintBitmap = QImage();
    printPage_ = TPrinterPage{};
    // Printing is off and the page is blank again, so this drawing is for the screen.
    RedrawObjects();
    // The place returns to offset 0 and ratio 1, so the next print does not inherit this one's
    // position or scale.
    PrintLayout.PrintBmpLeft = PrintLayout.PrintBmpTop = 0;
    PrintLayout.PrintWidthRatio = PrintLayout.PrintHeightRatio = 1.0;
    update();
    return painted;
}

// Creates the actions and connects them before adding them to the File menu and the tool bar.
// Either may be absent and is then skipped; the entries' print items are added if they already
// exist at this call.
void TFGraphiques::buildPrintCommands()
{
    // The window is the parent and so owns each action; the object name lets it be found by name.
    auto item = [this](const char *name, const QString &caption) {
        auto *a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    TBItemShowBeforePrint = item("TBItemShowBeforePrint", QStringLiteral("&Aperçu avant impression..."));
    TBItemConfigurePage = item("TBItemConfigurePage", QStringLiteral("C&onfigurer la page..."));
    TBItemConfigurePrint = item("TBItemConfigurePrint", QStringLiteral("Co&nfigurer l'impression..."));
    TBItemConfigurePrint->setToolTip(QStringLiteral("Configurer l'impression"));
    TBItemPrintGraph = item("TBItemPrintGraph", QStringLiteral("I&mprimer le graphique..."));
    TBItemPrintGraph->setShortcut(QKeySequence(Qt::ALT | Qt::Key_P));
    TBItemApercu = item("TBItemApercu", QStringLiteral("aperçu"));
    TBItemApercu->setToolTip(QStringLiteral("Aperçu avant impression"));
    // A null sender differs from the window, which is what makes cmdApercu run the preview it
    // creates.
    for (QAction *a : {TBItemShowBeforePrint, TBItemApercu})
        connect(a, &QAction::triggered, this, [this] { cmdApercu(nullptr); });
    connect(TBItemPrintGraph, &QAction::triggered, this, [this] { cmdPrint_Click(); });
    // Page and printer setup belong to the calculator link. Without one the two actions are still
    // created, but nothing is connected to them.
    if (ICalculatorLink *link = calculatorLink()) {
        connect(TBItemConfigurePage, &QAction::triggered, this, [this, link] { link->ConfigurePage(*this); });
        connect(TBItemConfigurePrint, &QAction::triggered, this, [this, link] { link->ConfigurePrinter(*this); });
    }
    ActionSaveGraphique = item("ActionSaveGraphique", QStringLiteral("Enregistrer &le graphique..."));
    TBItemSaveGraphAsPicture =
        item("TBItemSaveGraphAsPicture", QStringLiteral("Enregistrer &le graphique dans un fichier image..."));
    for (QAction *a : {ActionSaveGraphique, TBItemSaveGraphAsPicture})
        connect(a, &QAction::triggered, this, [this] { ActionSaveGraphiqueExecute(); });
    if (TBSubMenuItemFile) {
        TBSubMenuItemFile->addSeparator();
        TBSubMenuItemFile->addAction(TBItemSaveGraphAsPicture);
        TBSubMenuItemFile->addAction(TBItemShowBeforePrint);
        TBSubMenuItemFile->addAction(TBItemConfigurePage);
        TBSubMenuItemFile->addAction(TBItemConfigurePrint);
        TBSubMenuItemFile->addAction(TBItemPrintGraph);
        if (TBItemPrintEntries)
            TBSubMenuItemFile->addAction(TBItemPrintEntries);
    }
    // Adding the action to the window itself lets Alt+P work even when there is no File menu to
    // hold it.
    addAction(TBItemPrintGraph);
    // The tool bar's twins: "C&onfigurer la page...", "aperçu", and "imprimer" whose drop-down
    // holds the graph's printout (its default item) and the entries'.
    if (TBToolbarStandardFGraphiques) {
        QAction *pageSetup = item("TBItemConfigurePageToolBar", QStringLiteral("C&onfigurer la page..."));
        if (ICalculatorLink *link = calculatorLink())
            connect(pageSetup, &QAction::triggered, this, [this, link] { link->ConfigurePage(*this); });
        // The menu and its action share one name, so a search for either kind of object finds it.
        auto *print = new QMenu(QStringLiteral("imprimer"), this);
        print->setObjectName(QStringLiteral("cmdPrint"));
        print->menuAction()->setObjectName(QStringLiteral("cmdPrint"));
        QAction *printGraph = item("TBItemImprimerGraphiqueToolBar", QStringLiteral("I&mprimer le graphique..."));
        connect(printGraph, &QAction::triggered, this, [this] { cmdPrint_Click(); });
        print->addAction(printGraph);
        print->setDefaultAction(printGraph);
        if (TBItemPrintEntriesToolBar)
            print->addAction(TBItemPrintEntriesToolBar);
        // Triggering the menu's own action prints the graph, the same as its default item.
        connect(print->menuAction(), &QAction::triggered, this, [this] { cmdPrint_Click(); });
        TBToolbarStandardFGraphiques->addSeparator();
        TBToolbarStandardFGraphiques->addAction(TBItemSaveGraphAsPicture);
        TBToolbarStandardFGraphiques->addAction(pageSetup);
        TBToolbarStandardFGraphiques->addAction(TBItemApercu);
        TBToolbarStandardFGraphiques->addAction(print->menuAction());
    }
}

// ---------------------------------------------------------------- the graph as a picture

void TFGraphiques::ActionSaveGraphiqueExecute()
{
    // The helper is given the flag that marks an open dialog, a default name, and the saving as a
    // callback with the chosen name and type.
    SaveGraphPictureCommand(this, SavePictureDialogOpen, QStringLiteral("Graphique2D.bmp"),
                            [this](const QString &fileName, int type) { Enregistrerlimage(fileName, type); });
}

void TFGraphiques::Enregistrerlimage(const QString &fileName, int type)
{
    // The picture is a local image filled from the graph, so saving does not work on the window's
    // own bitmap.
    QImage picture;
    ClearAndAssignBmp(picture);
    SaveGraphPicture(this, picture, fileName, type);
}

} // namespace jorvane
