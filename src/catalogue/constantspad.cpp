#include "catalogue/constantspad.h"

namespace jorvane {

QWidget *FConstantesCreate() { return nullptr; }
void FConstantesDrop() {}

} // namespace jorvane
