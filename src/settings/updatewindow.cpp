#include "settings/updatewindow.h"

namespace jorvane {

TFSearchAppUpdate::TFSearchAppUpdate(QWidget *owner) : TModalForm(owner) {}

void RunSearchAppUpdate(QWidget *) {}

} // namespace jorvane
