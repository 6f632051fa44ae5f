// The calculator's menus and the commands that open other windows or switch modes.
#include "calculator/tform1.h"

namespace jorvane {

void TForm1::cmdFHistoriqueClick() {}
void TForm1::cmdFGraphiques_Click() {}
void TForm1::TBItemAlgoParametersClick() {}

void ChangeMenusDisplayMode(bool) {}

} // namespace jorvane
