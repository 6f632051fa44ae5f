#include "catalogue/myhint.h"

namespace jorvane {

void InstallMyHint() {}

} // namespace jorvane
