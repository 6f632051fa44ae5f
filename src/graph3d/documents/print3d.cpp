// Printing the 3D graph: the preview, the print dialog and the printout, drawn again at print
// size from the cached surfaces and laid on the page where the preview placed it; the graph
// saved as a picture file and copied to the clipboard, without selection marks.
#include "graph3d/window/tfgraphiques3d.h"

#include <QAction>
#include <QMenu>
#include <QPrinter>
#include <QToolBar>

#include "common/program/dialogs.h"
#include "common/program/options.h"
#include "controls/pictures/fastbmpcontainer.h"
#include "graphwidgets/documents/pictureexport.h"
#include "graphwidgets/documents/printpage.h"
#include "platform/objectclipboard.h"
#include "platform/richprint.h"

namespace jorvane {

namespace {

// While the picture is drawn for the printer: whichever way the print ends, the window goes
// back to drawing for the screen, without the print picture, and shows its own picture again
// drawn from the cached surfaces.
class TPrintRender3D {
public:
    TPrintRender3D(TFGraphiques3D &window, int pageWidth) : window_(window)
    {
        window_.PrinterPageWidth = pageWidth;
        window_.PrintMode = true;
    }
    ~TPrintRender3D()
    {
        window_.PrintMode = false;
        window_.PrintBitmap = QImage();
        window_.PrinterPageWidth = 0;
        window_.Surfaces.RedrawFromCache = false;
        try {
            window_.RedrawFromCacheNow();
        } catch (...) {
            // The screen picture stays as it was; the next redraw makes it again.
        }
    }
    TPrintRender3D(const TPrintRender3D &) = delete;
    TPrintRender3D &operator=(const TPrintRender3D &) = delete;

private:
    TFGraphiques3D &window_;
};

} // namespace

TUnmarkedScope TFGraphiques3D::UnmarkedScope3D()
{
    return TUnmarkedScope(
        Objects.Tables, GraphSelected, [this] { UnSelectImageObjectsWithoutDrawing(); },
        [this] { QuickBmpDrawing(); }, [this] { RedrawObjects(); });
}

// ---------------------------------------------------------------- preview

TFApercu *TFGraphiques3D::Preview3D() const
{
    return qobject_cast<TFApercu *>(Apercu3D.data());
}

void TFGraphiques3D::PrepareFApercu()
{
    TFApercu *preview = Preview3D();
    if (!preview)
        return;
    const QSize picture = PictureSize();
    PrintLayout.PictureWidth = PictureWidth > 0 ? PictureWidth : picture.width();
    PrintLayout.PictureHeight = PictureHeight > 0 ? PictureHeight : picture.height();
    PrepareWindowPreview(*preview, *this, picture, PrintLayout);
}

QString TFGraphiques3D::PreviewCaption() const
{
    return QStringLiteral("Aperçu avant impression du graphique 3D");
}

void TFGraphiques3D::cmdApercu(QObject *sender)
{
    // The marks, the graph's selection and the modified state come back however the preview
    // ends, a failure included.
    TKeepModified modified;
    TUnmarkedScope clean = UnmarkedScope3D();
    const bool made = Preview3D() == nullptr;
    try {
        if (made)
            Apercu3D = new TFApercu(this, this);
        TFApercu *preview = Preview3D();
        PrepareFApercu();
        if (preview->FContainer)
            preview->FContainer->SetBitmap(GraphBitmapImage);
        if (sender != this && made)
            preview->RunPreview();
    } catch (const std::exception &) {
        ShowMessageReset(QStringLiteral("Mémoire disponible insuffisante !"));
    }
    if (made) {
        delete Apercu3D.data();
        Apercu3D = nullptr;
    }
}

// ---------------------------------------------------------------- printout

void TFGraphiques3D::cmdPrint_Click()
{
    RunGraphPrintDialog(this, [this](QPrinter &printer) { return GraphPrint(printer); });
}

bool TFGraphiques3D::GraphPrint(QPrinter &printer)
{
    return GraphPrintOn(printer, PrinterPageOf(printer));
}

bool TFGraphiques3D::GraphPrintOn(QPaintDevice &device, const TPrinterPage &page)
{
    BusyGuard busy;
    TKeepModified modified;
    // A 3D printout is always drawn in quality.
    options().PRINT_QUALITY = 1;
    const QSize picture = PictureSize();
    PrintLayout.PictureWidth = PictureWidth > 0 ? PictureWidth : picture.width();
    PrintLayout.PictureHeight = PictureHeight > 0 ? PictureHeight : picture.height();
    // Another page or resolution: the place in the preview starts again, the cm stay.
    TFApercu *preview = Preview3D();
    if (ResetPrintPlaceForPage(PrintLayout, page) && preview) {
        PrepareFApercu();
        preview->RefreshFromContainer();
        preview->update();
    }
    const TPrintBorder border = PrintBorder(PreviewBorderSlot());
    // Printed from the window's menus: the layout is made (or kept) without showing anything;
    // from the preview, the layout as edited there.
    if (!preview)
        cmdApercu(this);
    bool painted = true;
    {
        TPrintRender3D render(*this, page.PageWidth);
        // The picture at print size, from the surfaces' cached nodes.
        Surfaces.RedrawFromCache = true;
        bmpDrawing();
        if (PrintLayout.HasLayout() && !PrintBitmap.isNull())
            painted = LayPrintPicture(device, page, PrintLayout, border, PrintBitmap);
    }
    PrintPictureLeft = PrintPictureTop = 0;
    PrintScaleX = PrintScaleY = 1.0;
    update();
    return painted;
}

// ---------------------------------------------------------------- picture file and clipboard

void TFGraphiques3D::ActionSaveGraphiqueExecute()
{
    SaveGraphPictureCommand(this, SavePictureDialogOpen, QStringLiteral("Graphique3D.bmp"),
                            [this](const QString &fileName, int type) { Enregistrerlimage(fileName, type); });
}

void TFGraphiques3D::Enregistrerlimage(const QString &fileName, int type)
{
    QImage picture;
    ClearAndAssignBmp(picture);
    SaveGraphPicture(this, picture, fileName, type);
}

void TFGraphiques3D::CopierLeGraphiqueClick()
{
    CopyGraphPicture();
    TBSubMenuItemEditionPopup();
}

// ---------------------------------------------------------------- items

void TFGraphiques3D::MakePrintItems3D()
{
    auto item = [this](const char *name, const QString &caption) {
        auto *a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    TBItemPrintGraph = item("TBItemPrintGraph", QStringLiteral("I&mprimer le graphique..."));
    TBItemImprimerGraphiqueToolBar =
        item("TBItemImprimerGraphiqueToolBar", QStringLiteral("I&mprimer le graphique..."));
    for (QAction *a : {TBItemPrintGraph, TBItemImprimerGraphiqueToolBar})
        connect(a, &QAction::triggered, this, [this] { cmdPrint_Click(); });
    TBItemShowBeforePrint = item("TBItemShowBeforePrint", QStringLiteral("&Aperçu avant impression..."));
    TBItemApercu = item("TBItemApercu", QStringLiteral("aperçu"));
    TBItemApercu->setToolTip(QStringLiteral("Aperçu avant impression"));
    for (QAction *a : {TBItemShowBeforePrint, TBItemApercu})
        connect(a, &QAction::triggered, this, [this] { cmdApercu(nullptr); });
    ActionSaveGraphique = item("ActionSaveGraphique", QStringLiteral("Enregistrer &le graphique..."));
    TBItemSaveGraphAsPicture =
        item("TBItemSaveGraphAsPicture", QStringLiteral("Enregistrer &le graphique dans un fichier image..."));
    TBItem7 = item("TBItem7", QStringLiteral("Enregistrer &le graphique..."));
    for (QAction *a : {ActionSaveGraphique, TBItemSaveGraphAsPicture, TBItem7})
        connect(a, &QAction::triggered, this, [this] { ActionSaveGraphiqueExecute(); });
    CopierLeGraphique = item("CopierLeGraphique", QStringLiteral("Copier le &graphique"));
    CopierLeGraphique->setStatusTip(QStringLiteral("Copier le graphique dans le presse-papiers"));
    CopierLeGraphique->setToolTip(QStringLiteral("Copier le graphique dans le presse-papiers"));
    TBItem14 = item("TBItem14", QStringLiteral("Copier le graphique"));
    for (QAction *a : {CopierLeGraphique, TBItem14})
        connect(a, &QAction::triggered, this, [this] { CopierLeGraphiqueClick(); });
    addAction(TBItemPrintGraph);
    if (TBSubMenuItemEdition) {
        TBSubMenuItemEdition->addSeparator();
        TBSubMenuItemEdition->addAction(CopierLeGraphique);
        // The entry's commands and the entries' erase items close the menu.
        TBSubMenuItemEdition->addSeparator();
        for (QAction *a : {TBItemCmdExe, TBItemCmdRaz, TBItemUp, TBItemDown})
            if (a)
                TBSubMenuItemEdition->addAction(a);
        if (TBSubmenuItemEffacerEntrees)
            TBSubMenuItemEdition->addMenu(TBSubmenuItemEffacerEntrees);
    }
    // The standard tool bar: the picture file, the preview, and "imprimer" whose drop-down
    // holds the graph's printout (its default item), then the entries' printout.
    if (auto *standard = findChild<QToolBar *>(QStringLiteral("TBToolbarStandardFGraphiques"))) {
        cmdPrint = new QMenu(QStringLiteral("imprimer"), this);
        cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
        cmdPrint->menuAction()->setObjectName(QStringLiteral("cmdPrint"));
        cmdPrint->addAction(TBItemImprimerGraphiqueToolBar);
        cmdPrint->setDefaultAction(TBItemImprimerGraphiqueToolBar);
        if (TBItemPrintEntriesToolBar)
            cmdPrint->addAction(TBItemPrintEntriesToolBar);
        connect(cmdPrint->menuAction(), &QAction::triggered, this, [this] { cmdPrint_Click(); });
        standard->addSeparator();
        standard->addAction(TBItem14);
        standard->addAction(TBItem7);
        standard->addAction(TBItemApercu);
        standard->addAction(cmdPrint->menuAction());
    }
}

} // namespace jorvane
