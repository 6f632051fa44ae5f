#pragma once
// Printing a range of a rich edit's text, page after page, inside the page set-up margins.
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

// Prints the characters start .. start + length (0-based, held within the text) of the
// document on the printer, inside the margins; the text flows over as many pages as it needs
// (page breaks are the document's own). False when the print job cannot start or the margins
// leave no room on the page (then nothing is printed).
bool PrintRichEditRange(const QTextDocument &document, int start, int length, QPrinter &printer,
                        const TPrintMargins &margins);

} // namespace jorvane
