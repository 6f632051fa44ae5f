// The calculator's view of all entries: its show/hide toggle.
#include "calculator/tform1.h"

namespace jorvane {

void TForm1::SpeedButtonOpenRichEditViewClick() {}

} // namespace jorvane
