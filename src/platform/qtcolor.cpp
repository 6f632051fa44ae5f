/*
 * Resolves a TColor to plain RGB, then builds a QColor.
 */
#include "platform/qtcolor.h"

namespace jorvane {

QColor QColorOf(TColor color)
{
    const TColor rgb = ColorToRGBValue(color);
    return QColor(RedOf(rgb), GreenOf(rgb), BlueOf(rgb));
}

} // namespace jorvane
