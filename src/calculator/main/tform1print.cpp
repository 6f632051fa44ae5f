// The page set-up shared by every print, and the printing of the calculator's entries.
#include "calculator/main/tform1.h"
#include "common/program/dialogs.h"
#include "controls/entries/entryview.h"
#include "graph2d/window/tfgraphiques.h"
#include "graph3d/window/tfgraphiques3d.h"
#include "platform/richprint.h"

#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QScopeGuard>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <exception>
#include <memory>

namespace jorvane {

namespace {

QString printMemoryText() { return QStringLiteral("Mémoire disponible insuffisante !"); }

// The printer's limits become the process-wide ones (also those the rich-text print keeps
// off the paper's edge).
TPrinterLimits readPrinterLimits()
{
    const TPrinterLimits l = PrinterLimitsOf(CurrentPrinter());
    PrinterMinMargins() = l.Hundredths;
    PrinterMarginPixels() = l.Pixels;
    TPrintMargins &m = PageMargins();
    m.UnprintableLeft = l.Hundredths.Left;
    m.UnprintableRight = l.Hundredths.Right;
    m.UnprintableTop = l.Hundredths.Top;
    m.UnprintableBottom = l.Hundredths.Bottom;
    return l;
}

TMarginSet storedMargins()
{
    const TPrintMargins &m = PageMargins();
    return {m.Left, m.Right, m.Top, m.Bottom};
}

// The existing graph windows, 2D and 3D, with the print layout each keeps.
struct TPrintedGraph {
    QObject *Window;
    TPrintLayout *Layout;
};

QList<TPrintedGraph> printedGraphWindows()
{
    QList<TPrintedGraph> windows;
    for (TFGraphiques *w : {FGraphiques(), FGraphiquesClone()})
        if (w)
            windows.append({w, &w->PrintLayout});
    for (TFGraphiques3D *w : {FGraphiques3D(), FGraphiques3DClone()})
        if (w)
            windows.append({w, &w->PrintLayout});
    return windows;
}

// The page each graph window last laid its print out for: height, width, dots per inch x, y.
const char *const pageCheckProperty = "PrintPageCheck";

// The stored margins, raised where the printer cannot print.
void raiseMargins(const TMarginSet &limits)
{
    TPrintMargins &m = PageMargins();
    m.Left = std::max(m.Left, limits.Left);
    m.Right = std::max(m.Right, limits.Right);
    m.Top = std::max(m.Top, limits.Top);
    m.Bottom = std::max(m.Bottom, limits.Bottom);
}

} // namespace

void TForm1::RaisePageMarginsToPrinter()
{
    raiseMargins(readPrinterLimits().Hundredths);
}

void TForm1::PageSetupDialogBeforeExecute()
{
    const TPrinterLimits l = readPrinterLimits();
    if (!PageSetupDialog)
        return;
    raiseMargins(l.Hundredths);
    PageSetupDialog->SetMinimumMargins(l.Hundredths);
    PageSetupDialog->SetMargins(storedMargins());
}

void TForm1::PageSetupDialogAccept()
{
    readPrinterLimits();
    const TMarginSet chosen = PageSetupDialog ? PageSetupDialog->Margins() : storedMargins();
    if (chosen != storedMargins())
        for (const TPrintedGraph &w : printedGraphWindows())
            w.Layout->RemoveLayout();
    TPrintMargins &m = PageMargins();
    m.Left = chosen.Left;
    m.Right = chosen.Right;
    m.Top = chosen.Top;
    m.Bottom = chosen.Bottom;
    const QPrinter &printer = CurrentPrinter();
    const QRect page = printer.pageLayout().fullRectPixels(printer.resolution());
    const QVariantList now = {page.height(), page.width(), printer.logicalDpiX(),
                              printer.logicalDpiY()};
    for (const TPrintedGraph &w : printedGraphWindows()) {
        if (w.Window->property(pageCheckProperty).toList() != now)
            w.Layout->RemoveLayout();
        w.Window->setProperty(pageCheckProperty, now);
    }
}

void TForm1::TBItemConfigurePageClick()
{
    ConfigurePageFrom(*this);
}

void TForm1::ConfigurePageFrom(QWidget &from)
{
    // Made for each set-up, over the window it is opened from: its values are the stored ones.
    try {
        const std::unique_ptr<TPageSetupDialog> dialog = std::make_unique<TPageSetupDialog>(&from);
        PageSetupDialog = dialog.get();
        const auto running = qScopeGuard([this] { PageSetupDialog = nullptr; });
        PageSetupDialogBeforeExecute();
        if (ExecSystemDialog(*PageSetupDialog) == QDialog::Accepted)
            PageSetupDialogAccept();
    } catch (const std::exception &) {
        ShowMessageReset(printMemoryText());
    }
}

void TForm1::TBItemConfigurePrintClick()
{
    ConfigurePrinterFrom(*this);
}

void TForm1::ConfigurePrinterFrom(QWidget &from)
{
    try {
        QPrintDialog dialog(&CurrentPrinter(), &from);
        dialog.setWindowTitle(QStringLiteral("Configurer l'impression"));
        ExecSystemDialog(dialog);
    } catch (const std::exception &) {
        ShowMessageReset(printMemoryText());
    }
}

void TForm1::TBItemPrintEntriesClick()
{
    try {
        QPrintDialog dialog(&CurrentPrinter(), this);
        if (!PrintDlgExpressionBeforeExecute())
            return;
        // No page range, no selection, no print to a file.
        dialog.setOptions(QAbstractPrintDialog::PrintDialogOptions());
        QString why = QStringLiteral("Impression impossible");
        if (ExecSystemDialog(dialog) == QDialog::Accepted && !PrintDlgExpressionAccept(&why))
            ShowMessageReset(why);
    } catch (const std::exception &) {
        ShowMessageReset(printMemoryText());
    }
}

bool TForm1::PrintDlgExpressionBeforeExecute()
{
    TFRichEditViewNew *&view = EntryViewRef(evCalculator);
    if (!view) {
        try {
            view = new TFRichEditViewNew(evCalculator, this);
        } catch (const std::exception &) {
            ShowMessageReset(printMemoryText());
            view = nullptr;
            return false;
        }
    }
    // Lines break as in the calculator's entry panel.
    QWidget *panel = findChild<QWidget *>(QStringLiteral("PanelRichEdit"));
    if (!panel)
        panel = findChild<QWidget *>(QStringLiteral("PanelRichEditExpression"));
    if (panel)
        view->resize(panel->width(), view->height());
    return true;
}

bool TForm1::PrintDlgExpressionAccept(QString *failure)
{
    TFRichEditViewNew *view = EntryViewRef(evCalculator);
    if (!view)
        return false;
    // Every entry in the entry font, the current one included; then back as it is shown.
    UpdateRichEditView(evCalculator, true, false);
    const QTextDocument &doc = *view->RichEditView->document();
    const bool printed =
        PrintRichEditRange(doc, 0, doc.characterCount() - 1, CurrentPrinter(), PageMargins(), failure);
    UpdateRichEditView(evCalculator, true, true);
    return printed;
}

} // namespace jorvane
