#include "catalogue/hintoptionswindow.h"

namespace jorvane {

TFHintOptions::TFHintOptions(QWidget *owner) : TModalForm(owner) {}

void RunHintOptions(QWidget *) {}

} // namespace jorvane
