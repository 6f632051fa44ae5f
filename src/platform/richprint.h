#pragma once
// Printing a range of a rich edit's text, page after page, inside the page set-up margins;
// the printer's limits, the page set-up dialog and the one printer of the program.
#include <QDialog>
#include <QRect>
#include <QString>
#include <QSize>

#include <functional>

class QDoubleSpinBox;
class QPrinter;
class QTextDocument;

namespace jorvane {

// The page set-up margins and the printer's unprintable widths, in hundredths of a millimetre.
struct TPrintMargins {
    int Left = 2000, Right = 2000, Top = 2000, Bottom = 2000;
    int UnprintableLeft = 0, UnprintableRight = 0, UnprintableTop = 0, UnprintableBottom = 0;
};

// The page set-up of every print of the program (margins chosen by the user, the printer's
// unprintable borders); the margins start at 0 and are raised to the printer's minimum.
TPrintMargins &PageMargins();

// Four page borders (left, right, top, bottom).
struct TMarginSet {
    int Left = 0, Right = 0, Top = 0, Bottom = 0;
    bool operator==(const TMarginSet &) const = default;
};

// What a printer cannot print on each side: in printer pixels, and in hundredths of a
// millimetre (pixels x 2540 / dots per inch, rounded to the nearest, halves to even).
struct TPrinterLimits {
    TMarginSet Pixels;
    TMarginSet Hundredths;
};
// From the page size and the paintable rectangle in printer pixels and the dots per inch
// (the horizontal one for left and right, the vertical one for top and bottom).
TPrinterLimits PrinterLimitsOf(QSize pagePixels, const QRect &paintablePixels, int dpiX, int dpiY);
// From a printer: its page and the smallest margins it allows, at its resolution.
TPrinterLimits PrinterLimitsOf(const QPrinter &printer);

// The limits of the printer at the last page set-up (hundredths of a millimetre, pixels).
TMarginSet &PrinterMinMargins();
TMarginSet &PrinterMarginPixels();

// The printer every print of the program goes to (the system's default one at first).
QPrinter &CurrentPrinter();

// Runs a system dialog (printer, page set-up, file, font) modally and gives its result
// (QDialog::Accepted or Rejected); tests answer for the user (setSystemDialogRunner). The
// dialog is framed as the program's dialogs and opens centred over its parent's window
// (PrepareDialog): every stock dialog of the program runs here.
using SystemDialogRunner = std::function<int(QDialog &dialog)>;
void setSystemDialogRunner(SystemDialogRunner runner);
int ExecSystemDialog(QDialog &dialog);

// The page set-up: the four margins in millimetres, never below the printer's limits
// (values kept in hundredths of a millimetre).
class TPageSetupDialog : public QDialog {
    Q_OBJECT
public:
    explicit TPageSetupDialog(QWidget *parent = nullptr);
    void SetMinimumMargins(const TMarginSet &hundredths);
    void SetMargins(const TMarginSet &hundredths);
    TMarginSet Margins() const;

    QDoubleSpinBox *EditLeft = nullptr;
    QDoubleSpinBox *EditRight = nullptr;
    QDoubleSpinBox *EditTop = nullptr;
    QDoubleSpinBox *EditBottom = nullptr;
};

// Prints the characters start .. start + length (0-based, held within the text) of the
// document on the printer, inside the margins measured from the edges of the paper (a margin
// narrower than the printer's unprintable border is taken as that border); the text flows over as many pages as it needs
// (page breaks are the document's own). False when the print job cannot start or the margins
// leave no room on the page (then nothing is printed); failure, when given, then says why
// (PrintFailureText, NoRoomToPrintText).
bool PrintRichEditRange(const QTextDocument &document, int start, int length, QPrinter &printer,
                        const TPrintMargins &margins, QString *failure = nullptr);

// Whether a print job may be begun on the printer: not without a printer (the PDF output Qt
// falls back on, with no file name), where beginning one would leave the printer active for
// good, refusing every later change of its output.
bool PrinterReady(const QPrinter &printer);
// Why a print job on the printer could not start, as the user is told: no printer installed,
// a file that cannot be written, or the printer named.
QString PrintFailureText(const QPrinter &printer);
// The page's margins leave no room for what is printed.
QString NoRoomToPrintText();

} // namespace jorvane
