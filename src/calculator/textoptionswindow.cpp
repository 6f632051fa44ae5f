/*
 * Hands the owner window on to the TModalForm base class.
 */
#include "calculator/textoptionswindow.h"

namespace jorvane {

TFTextOptions::TFTextOptions(QWidget *owner) : TModalForm(owner) {}

void RunTextOptions(QWidget *) {}

} // namespace jorvane
