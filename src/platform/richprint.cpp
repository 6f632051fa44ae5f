/*
 * Prints part of a text document and holds the printer, margins and dialogs that printing shares.
 * PrintRichEditRange copies the range into a document of its own, derives the print area from the
 * page margins and the printer's limits, then paints one page at a time. PageMargins,
 * PrinterMinMargins, PrinterMarginPixels and CurrentPrinter return references to process-wide
 * objects, so a change made by one caller is seen by the next. The page set-up dialog shows
 * millimetres but exchanges hundredths of a millimetre.
 */
#include "platform/richprint.h"

#include "common/maths/rounding.h"
#include "platform/messagedialog.h"
#include "platform/windowplacement.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QDoubleSpinBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPageLayout>
#include <QPainter>
#include <QPageSize>
#include <QPrinter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <algorithm>

namespace jorvane {

bool PrinterReady(const QPrinter &printer)
{
    return printer.outputFormat() != QPrinter::PdfFormat || !printer.outputFileName().isEmpty();
}

QString PrintFailureText(const QPrinter &printer)
{
    // Without a printer Qt prints to a PDF file, which has no name until one is chosen.
    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat;
    const QString name = toFile ? printer.outputFileName() : printer.printerName();
    if (name.isEmpty())
        return QStringLiteral("Impression impossible : aucune imprimante n'est installée.");
    if (toFile)
        return QStringLiteral("Impression impossible : le fichier « ") + QDir::toNativeSeparators(name)
               + QStringLiteral(" » ne peut pas être écrit.");
    return QStringLiteral("Impression impossible : l'imprimante « ") + name
           + QStringLiteral(" » ne peut pas commencer l'impression.");
}

QString NoRoomToPrintText()
{
    return QStringLiteral("Impression impossible : les marges de la page ne laissent aucune place pour imprimer.");
}

bool PrintRichEditRange(const QTextDocument &document, int start, int length, QPrinter &printer,
                        const TPrintMargins &m, QString *failure)
{
    if (!PrinterReady(printer)) {
        if (failure)
            *failure = PrintFailureText(printer);
        return false;
    }
    // The range as a document of its own, formats kept.
    const int last = std::max(0, document.characterCount() - 1);
    // characterCount() includes the closing paragraph mark, so last is the final cursor position:
    // 7 for "Bonjour", whose count is 8.
    const int from = std::clamp(start, 0, last);
    // The sum is made in 64 bits so that a huge length cannot overflow; it simply means up to the
    // end. With last 7, start 5 and length 10, 15 is cut to 7. A negative length counts as 0.
    const int to = int(std::clamp<int64_t>(int64_t(start) + std::max(0, length), from, last));
    // QTextCursor wants a non-const document, but this one only selects and reads, so the source
    // stays unchanged.
    QTextCursor range(const_cast<QTextDocument *>(&document));
    range.setPosition(from);
    range.setPosition(to, QTextCursor::KeepAnchor);
    QTextDocument part;
    // Text without a font of its own takes the document's default, which the copied fragment does
    // not carry.
    part.setDefaultFont(document.defaultFont());
    QTextCursor(&part).insertFragment(range.selection());

    printer.setFullPage(true);
    const double dx = printer.logicalDpiX(), dy = printer.logicalDpiY();
    const QRect page = printer.pageLayout().fullRectPixels(printer.resolution());
    auto pixels = [](double dpi, int hundredthsOfMm) {
        // At 600 dots per inch a margin of 2000 (20 mm) gives 472.44, so 472 pixels.
        return int(RoundToInt32(dpi * hundredthsOfMm / 2540.0));
    };
    // Full-page coordinates start at the corner of the paper, so a margin is measured from its
    // edge; what the printer cannot reach (now or at the page set-up) is never printed on.
    const TMarginSet edge = PrinterLimitsOf(printer).Hundredths;
    const int left = pixels(dx, std::max({m.Left, m.UnprintableLeft, edge.Left}));
    const int top = pixels(dy, std::max({m.Top, m.UnprintableTop, edge.Top}));
    // right and bottom are the last usable pixels, hence the - 1 here and the + 1 in area. On a
    // page 4958 pixels wide with 472 on both sides, right is 4485 and the width 4014.
    const int right = page.width() - pixels(dx, std::max({m.Right, m.UnprintableRight, edge.Right})) - 1;
    const int bottom = page.height() - pixels(dy, std::max({m.Bottom, m.UnprintableBottom, edge.Bottom})) - 1;
    // Margins that leave no room would print nothing on page after page: stop instead.
    if (right <= left || bottom <= top) {
        if (failure)
            *failure = NoRoomToPrintText();
        return false;
    }
    const QRectF area(left, top, right - left + 1, bottom - top + 1);

    QPainter painter;
    if (!painter.begin(&printer)) {
        if (failure)
            *failure = PrintFailureText(printer);
        return false;
    }
    // The layout must measure with the printer's resolution, and the page size must be set, before
    // pageCount() means anything. The document margin goes to 0 because area already leaves the
    // margins out.
    part.documentLayout()->setPaintDevice(&printer);
    part.setDocumentMargin(0);
    part.setPageSize(area.size());
    const int pages = part.pageCount();
    for (int p = 0; p < pages; ++p) {
        if (p > 0 && !printer.newPage())
            break;
        painter.save();
        // Moves page p of the long document onto the paper. With top 472 and height 5000, the
        // second page is shifted by -4528, so its first line at 5000 lands on 472.
        painter.translate(area.left(), area.top() - p * area.height());
        part.drawContents(&painter, QRectF(0, p * area.height(), area.width(), area.height()));
        painter.restore();
    }
    if (painter.end())
        return true;
    if (failure)
        *failure = PrintFailureText(printer);
    return false;
}

} // namespace jorvane

namespace jorvane {

TPrintMargins &PageMargins()
{
    // The explicit zeros override the 2000 that TPrintMargins gives its four margins by default.
    static TPrintMargins margins{0, 0, 0, 0};
    return margins;
}

TPrinterLimits PrinterLimitsOf(QSize page, const QRect &paint, int dpiX, int dpiY)
{
    TPrinterLimits l;
    l.Pixels.Left = std::max(0, paint.left());
    l.Pixels.Top = std::max(0, paint.top());
    // Uses left plus width because QRect::right() is one pixel less. A page of 4958 with a
    // paintable width of 4758 starting at 100 leaves 100 on the right.
    l.Pixels.Right = std::max(0, page.width() - paint.left() - paint.width());
    l.Pixels.Bottom = std::max(0, page.height() - paint.top() - paint.height());
    auto hundredths = [](int px, int dpi) {
        // 100 pixels at 600 dots per inch give 423. A resolution of 0 gives 0 instead of dividing
        // by it.
        return dpi > 0 ? int(RoundToInt32(px * 2540.0 / dpi)) : 0;
    };
    l.Hundredths.Left = hundredths(l.Pixels.Left, dpiX);
    l.Hundredths.Right = hundredths(l.Pixels.Right, dpiX);
    l.Hundredths.Top = hundredths(l.Pixels.Top, dpiY);
    l.Hundredths.Bottom = hundredths(l.Pixels.Bottom, dpiY);
    return l;
}

TPrinterLimits PrinterLimitsOf(const QPrinter &printer)
{
    // The printable part of the page is what the printer's smallest margins leave.
    QPageLayout layout = printer.pageLayout();
    // PrintRichEditRange leaves the printer in full-page mode, where the paint rectangle is the
    // whole sheet and every limit would come out as 0. Only this copy of the layout is changed,
    // not the printer's.
    layout.setMode(QPageLayout::StandardMode);
    layout.setMargins(layout.minimumMargins());
    const int dpi = printer.resolution();
    return PrinterLimitsOf(layout.fullRectPixels(dpi).size(), layout.paintRectPixels(dpi), dpi,
                           dpi);
}

TMarginSet &PrinterMinMargins()
{
    static TMarginSet margins;
    return margins;
}

TMarginSet &PrinterMarginPixels()
{
    static TMarginSet margins;
    return margins;
}

QPrinter &CurrentPrinter()
{
    // Never destroyed: the print system may be gone when static objects are.
    // Without a printer the output is a PDF: an A4 sheet at 600 dots per inch (Qt keeps it
    // as 595 x 842 points: 4958 pixels wide), whatever the locale would choose.
    static QPrinter *printer = [] {
        auto *p = new QPrinter(QPrinter::HighResolution);
        p->setResolution(600);
        p->setPageSize(QPageSize(QPageSize::A4));
        return p;
    }();
    return *printer;
}

namespace {

SystemDialogRunner &dialogRunner()
{
    static SystemDialogRunner runner;
    return runner;
}

} // namespace

void setSystemDialogRunner(SystemDialogRunner runner)
{
    dialogRunner() = std::move(runner);
}

int ExecSystemDialog(QDialog &dialog)
{
    PrepareDialog(dialog);
    // A dialog a command asks for (a file name to read or write) shows above its wait windows.
    KeepAboveBusyWindows(dialog);
    if (dialogRunner())
        return dialogRunner()(dialog);
    return dialog.exec();
}

TPageSetupDialog::TPageSetupDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PageSetupDialog"));
    setWindowTitle(QStringLiteral("Mise en page"));
    auto *form = new QFormLayout(this);
    // Taking the pointer by reference lets one lambda fill each member. addRow makes the field the
    // buddy of its label, so the & shortcuts work.
    auto edit = [this, form](QDoubleSpinBox *&box, const char *name, const QString &caption) {
        box = new QDoubleSpinBox(this);
        box->setObjectName(QLatin1String(name));
        // Two decimals of a millimetre match the stored hundredths exactly.
        box->setDecimals(2);
        box->setRange(0, 1000);
        box->setSuffix(QStringLiteral(" mm"));
        form->addRow(caption, box);
    };
    edit(EditLeft, "EditLeft", QStringLiteral("&Gauche :"));
    edit(EditRight, "EditRight", QStringLiteral("&Droite :"));
    edit(EditTop, "EditTop", QStringLiteral("&Haut :"));
    edit(EditBottom, "EditBottom", QStringLiteral("&Bas :"));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

// A spin box lifts its value to a raised minimum and holds later values to it. With a limit of
// 423, a margin of 300 shows as 4.23 and Margins() returns 423, whichever setter runs first.
void TPageSetupDialog::SetMinimumMargins(const TMarginSet &m)
{
    EditLeft->setMinimum(m.Left / 100.0);
    EditRight->setMinimum(m.Right / 100.0);
    EditTop->setMinimum(m.Top / 100.0);
    EditBottom->setMinimum(m.Bottom / 100.0);
}

void TPageSetupDialog::SetMargins(const TMarginSet &m)
{
    EditLeft->setValue(m.Left / 100.0);
    EditRight->setValue(m.Right / 100.0);
    EditTop->setValue(m.Top / 100.0);
    EditBottom->setValue(m.Bottom / 100.0);
}

TMarginSet TPageSetupDialog::Margins() const
{
    // Rounding matters: 4.35 * 100 comes out just under 435 in binary, and plain truncation would
    // lose a hundredth.
    auto h = [](const QDoubleSpinBox *b) { return int(RoundToInt32(b->value() * 100)); };
    // The order has to follow the fields of TMarginSet: left, right, top, bottom.
    return {h(EditLeft), h(EditRight), h(EditTop), h(EditBottom)};
}

} // namespace jorvane
