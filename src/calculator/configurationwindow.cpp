#include "calculator/configurationwindow.h"

namespace jorvane {

TFConfiguration::TFConfiguration(QWidget *owner) : TModalForm(owner) {}

void RunConfiguration(QWidget *) {}

} // namespace jorvane
