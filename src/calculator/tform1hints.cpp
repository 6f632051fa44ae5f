// The typing aids of the calculator's entry edits: the completion list of operator names, the
// argument hint inside a call and the hover description of an operator name.
#include "calculator/tform1.h"

namespace jorvane {

void TForm1::InitTypingAids() {}

} // namespace jorvane
