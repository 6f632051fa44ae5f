// The printout of a graph window's picture on a page, shared by the 2D and 3D windows.
#include "graphwidgets/documents/printpage.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include "common/program/dialogs.h"
#include "documents/documentcommands.h"
#include "platform/qtcolor.h"
#include "platform/richprint.h"
#include "platform/systemhelpers.h"

namespace jorvane {

TKeepModified::TKeepModified() : modified_(documentWindows().Modified()) {}

TKeepModified::~TKeepModified() { documentWindows().SetModified(modified_); }

bool ResetPrintPlaceForPage(TPrintLayout &layout, const TPrinterPage &page)
{
    if (page.PageHeight == layout.PrintPageHeight && page.PageWidth == layout.PrintPageWidth
        && page.LX == layout.PrintLogPixelsX && page.LY == layout.PrintLogPixelsY)
        return false;
    layout.PrintBmpLeft = layout.PrintBmpTop = 0;
    layout.PrintWidthRatio = layout.PrintHeightRatio = 1.0;
    layout.PrintPageHeight = page.PageHeight;
    layout.PrintPageWidth = page.PageWidth;
    return true;
}

void PrepareWindowPreview(TFApercu &preview, const QWidget &window, QSize picture, TPrintLayout &layout)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    const int screenWidth = screen ? screen->geometry().width() : 1024;
    // The preview fits the screen's free height, with the frame the window has on it.
    const int frame = std::max(0, window.frameGeometry().height() - window.height());
    const int maxSheet = AvailableScreenArea().height() - frame - preview.ChromeHeight();
    const TPageModel model = PreparePageModel(PrinterPageOf(CurrentPrinter()), screenWidth, PageMargins(), picture,
                                              layout, std::max(1, maxSheet));
    preview.ApplyPageModel(model);
}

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

bool LayPrintPicture(QPaintDevice &device, const TPrinterPage &page, TPrintLayout &layout, const TPrintBorder &border,
                     QImage &picture)
{
    layout.PrintLogPixelsX = page.LX;
    layout.PrintLogPixelsY = page.LY;
    // The printable area's corner from the printer's origin.
    const TPrintMargins &m = PageMargins();
    const double ox = std::nearbyint(page.LX * double(m.Left - m.UnprintableLeft) / 2540.0);
    const double oy = std::nearbyint(page.LY * double(m.Top - m.UnprintableTop) / 2540.0);
    const double x = layout.PrintPosXCm, y = layout.PrintPosYCm;
    const double w = layout.PrintWidthCm, h = layout.PrintHeightCm;
    const int left = int(std::trunc(page.LX * x / 2.54 + ox));
    const int top = int(std::trunc(page.LY * y / 2.54 + oy));
    const int right = int(std::trunc(page.LX * (x + w) / 2.54 + ox));
    const int bottom = int(std::trunc(page.LY * (y + h) / 2.54 + oy));
    if (border.On)
        DrawPrintBorder(picture, border, page.PW, layout.PictureWidth);
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.setRenderHint(QPainter::SmoothPixmapTransform); // halftone stretching
    painter.drawImage(QRect(left, top, right - left, bottom - top), picture);
    painter.end();
    return true;
}

void RunGraphPrintDialog(QWidget *owner, const std::function<bool(QPrinter &)> &print)
{
    try {
        QPrinter &printer = CurrentPrinter();
        QPrintDialog dialog(&printer, owner);
        // The warning option alone: no page range, no selection, no file.
        dialog.setOptions(QAbstractPrintDialog::PrintDialogOptions());
        // A printout that could not start says why (no printer, most often); without a printer
        // the picture is not even drawn.
        if (ExecSystemDialog(dialog) == QDialog::Accepted && (!PrinterReady(printer) || !print(printer)))
            ShowMessageReset(PrintFailureText(printer));
    } catch (const std::exception &) {
        ShowMessageReset(QStringLiteral("Mémoire disponible insuffisante !"));
    }
}

} // namespace jorvane
