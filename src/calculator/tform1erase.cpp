// The calculator's side of the erase and rename windows of the stored operators.
#include "calculator/tform1.h"

namespace jorvane {

void TForm1::InitEraseAndRename() {}

} // namespace jorvane
