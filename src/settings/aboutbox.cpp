#include "settings/aboutbox.h"

namespace jorvane {

TFApropos::TFApropos(QWidget *owner) : TModalForm(owner) {}

void RunAboutBox(QWidget *) {}

} // namespace jorvane
