#include "catalogue/descriptionwindow.h"

namespace jorvane {

void ShowOperatorDescription(const QString &) {}

} // namespace jorvane
