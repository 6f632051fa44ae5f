// Printing the graph of a 2D window: the preview, the print dialog, and the printout drawn at
// print size and laid on the page where the preview placed it; and the graph saved as a
// picture file.
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QToolBar>

#include <cmath>

#include "common/dialogs.h"
#include "common/options.h"
#include "controls/fastbmpcontainer.h"
#include "graphwidgets/documents/pictureexport.h"
#include "graph2d/window/tfgraphiques.h"
#include "documents/documentcommands.h"
#include "platform/qtcolor.h"
#include "platform/systemhelpers.h"

namespace jorvane {

namespace {

int screenWidth()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 1024;
}

// The modified state of the work, put back when the scope ends.
class TKeepModified {
public:
    TKeepModified() : modified_(documentWindows().Modified()) {}
    ~TKeepModified() { documentWindows().SetModified(modified_); }

private:
    bool modified_;
};

} // namespace

void DrawPrintBorder(QImage &picture, const TPrintBorder &border, int sheetWidth, int pictureWidth)
{
    // At least one pixel: on a sheet narrower than twice the screen picture the scaled width
    // would be 0 and the border the user asked for would vanish.
    const int width =
        std::max(1, int(std::trunc(border.Width * (sheetWidth / 2.0) / std::max(1, pictureWidth))));
    if (picture.isNull())
        return;
    const int q = (width - 1) / 2;
    QPainter p(&picture);
    p.setPen(QPen(QColorOf(border.Color), width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    // The pen runs along the rectangle (q, q) .. (W - q, H - q), half of it outside.
    p.drawRect(QRectF(q, q, picture.width() - 2 * q, picture.height() - 2 * q));
}

void TFGraphiques::PrepareFApercu()
{
    if (!Apercu)
        return;
    PrintLayout.PictureWidth = Core.Plot.ScreenWidth > 0 ? Core.Plot.ScreenWidth : Core.ImageWidth;
    PrintLayout.PictureHeight = Core.Plot.ScreenHeight > 0 ? Core.Plot.ScreenHeight : Core.ImageHeight;
    // The preview fits the screen's free height, with the frame this window has on it.
    const int frame = std::max(0, frameGeometry().height() - height());
    const int maxSheet = AvailableScreenArea().height() - frame - Apercu->ChromeHeight();
    const TPageModel model =
        PreparePageModel(PrinterPageOf(CurrentPrinter()), screenWidth(), PageMargins(),
                         QSize(Core.ImageWidth, Core.ImageHeight), PrintLayout, std::max(1, maxSheet));
    Apercu->ApplyPageModel(model);
}

void TFGraphiques::cmdApercu(QObject *sender)
{
    TKeepModified modified;
    TUnmarkedPicture clean(*this);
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
    try {
        QPrinter &printer = CurrentPrinter();
        QPrintDialog dialog(&printer, this);
        // The warning option alone: no page range, no selection, no file.
        dialog.setOptions(QAbstractPrintDialog::PrintDialogOptions());
        if (ExecSystemDialog(dialog) == QDialog::Accepted)
            GraphPrint(printer);
    } catch (const std::exception &) {
        ShowMessageReset(QStringLiteral("Mémoire disponible insuffisante !"));
    }
}

bool TFGraphiques::GraphPrint(QPrinter &printer)
{
    return GraphPrintOn(printer, PrinterPageOf(printer));
}

bool TFGraphiques::GraphPrintOn(QPaintDevice &device, const TPrinterPage &page)
{
    BusyGuard busy;
    TKeepModified modified;
    bool painted = true;
    printPage_ = page;
    PrintLayout.PictureWidth = Core.Plot.ScreenWidth > 0 ? Core.Plot.ScreenWidth : Core.ImageWidth;
    PrintLayout.PictureHeight = Core.Plot.ScreenHeight > 0 ? Core.Plot.ScreenHeight : Core.ImageHeight;
    // 2. Another page or resolution: the place in the preview starts again.
    if (page.PageHeight != PrintLayout.PrintPageHeight || page.PageWidth != PrintLayout.PrintPageWidth
        || page.LX != PrintLayout.PrintLogPixelsX || page.LY != PrintLayout.PrintLogPixelsY) {
        PrintLayout.PrintBmpLeft = PrintLayout.PrintBmpTop = 0;
        PrintLayout.PrintWidthRatio = PrintLayout.PrintHeightRatio = 1.0;
        PrintLayout.PrintPageHeight = page.PageHeight;
        PrintLayout.PrintPageWidth = page.PageWidth;
        if (Apercu && Apercu->Shown) {
            PrepareFApercu();
            Apercu->RefreshFromContainer();
            Apercu->update();
        }
    }
    // 3.
    const TPrintBorder border = PrintBorder(IsClone() ? 1 : 0);
    if (!Apercu)
        cmdApercu(this);
    // 4. The picture at print size.
    {
        TUnmarkedPicture clean(*this);
        Core.Plot.Printing = true;
        bmpDrawing();
        Core.Plot.Printing = false;
    }
    // 5.
    PrintLayout.PrintLogPixelsX = page.LX;
    PrintLayout.PrintLogPixelsY = page.LY;
    const TPrintMargins &m = PageMargins();
    const double ox = std::nearbyint(page.LX * double(m.Left - m.UnprintableLeft) / 2540.0);
    const double oy = std::nearbyint(page.LY * double(m.Top - m.UnprintableTop) / 2540.0);
    // 6.
    const double x = PrintLayout.PrintPosXCm, y = PrintLayout.PrintPosYCm;
    const double w = PrintLayout.PrintWidthCm, h = PrintLayout.PrintHeightCm;
    const int left = int(std::trunc(page.LX * x / 2.54 + ox));
    const int top = int(std::trunc(page.LY * y / 2.54 + oy));
    const int right = int(std::trunc(page.LX * (x + w) / 2.54 + ox));
    const int bottom = int(std::trunc(page.LY * (y + h) / 2.54 + oy));
    // 7.
    if (!Core.Plot.PrintAborted && PrintLayout.HasLayout()) {
        QImage &picture = Core.Plot.PrintBitmap;
        if (border.On)
            DrawPrintBorder(picture, border, page.PW, PrintLayout.PictureWidth);
        QPainter painter;
        if (painter.begin(&device)) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform); // halftone stretching
            painter.drawImage(QRect(left, top, right - left, bottom - top), picture);
            painter.end();
        } else {
            painted = false;
        }
    }
    // 8.
    Core.Plot.PrintAborted = false;
    PrintCancelled = false;
    Core.Plot.PrintBitmap = QImage();
    printPage_ = TPrinterPage{};
    RedrawObjects();
    PrintLayout.PrintBmpLeft = PrintLayout.PrintBmpTop = 0;
    PrintLayout.PrintWidthRatio = PrintLayout.PrintHeightRatio = 1.0;
    update();
    return painted;
}

void TFGraphiques::buildPrintCommands()
{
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
    for (QAction *a : {TBItemShowBeforePrint, TBItemApercu})
        connect(a, &QAction::triggered, this, [this] { cmdApercu(nullptr); });
    connect(TBItemPrintGraph, &QAction::triggered, this, [this] { cmdPrint_Click(); });
    if (ICalculatorLink2D *link = calculatorLink2D()) {
        connect(TBItemConfigurePage, &QAction::triggered, this, [link] { link->ConfigurePage(); });
        connect(TBItemConfigurePrint, &QAction::triggered, this, [link] { link->ConfigurePrinter(); });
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
    }
    addAction(TBItemPrintGraph);
    // The tool bar's twins: "C&onfigurer la page...", "aperçu", and "imprimer" whose drop-down
    // holds the graph's printout (its default item) and the entries'.
    if (TBToolbarStandardFGraphiques) {
        QAction *pageSetup = item("TBItemConfigurePageToolBar", QStringLiteral("C&onfigurer la page..."));
        if (ICalculatorLink2D *link = calculatorLink2D())
            connect(pageSetup, &QAction::triggered, this, [link] { link->ConfigurePage(); });
        auto *print = new QMenu(QStringLiteral("imprimer"), this);
        print->setObjectName(QStringLiteral("cmdPrint"));
        print->menuAction()->setObjectName(QStringLiteral("cmdPrint"));
        QAction *printGraph = item("TBItemImprimerGraphiqueToolBar", QStringLiteral("I&mprimer le graphique..."));
        connect(printGraph, &QAction::triggered, this, [this] { cmdPrint_Click(); });
        print->addAction(printGraph);
        print->setDefaultAction(printGraph);
        if (TBItemPrintEntriesToolBar)
            print->addAction(TBItemPrintEntriesToolBar);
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
    SaveGraphPictureCommand(this, SavePictureDialogOpen, QStringLiteral("Graphique2D.bmp"),
                            [this](const QString &fileName, int type) { Enregistrerlimage(fileName, type); });
}

void TFGraphiques::Enregistrerlimage(const QString &fileName, int type)
{
    QImage picture;
    ClearAndAssignBmp(picture);
    SaveGraphPicture(this, picture, fileName, type);
}

} // namespace jorvane
