// The page set-up shared by every print, and the printing of the calculator's entries.
#include "calculator/tform1.h"

namespace jorvane {

void TForm1::TBItemConfigurePageClick() {}
void TForm1::TBItemConfigurePrintClick() {}
void TForm1::TBItemPrintEntriesClick() {}

} // namespace jorvane
