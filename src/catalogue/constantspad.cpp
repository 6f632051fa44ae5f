#include "catalogue/constantspad.h"

namespace jorvane {

QWidget *FConstantesCreate() { return nullptr; }

} // namespace jorvane
