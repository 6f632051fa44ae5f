#pragma once
// A stored colour as Qt draws it: system colours take their current RGB value.
#include <QColor>

#include "common/canvas/colors.h"

namespace jorvane {

QColor QColorOf(TColor color);

} // namespace jorvane
