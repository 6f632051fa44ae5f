#pragma once
// The status rows of the 3D window without their widgets: how its graph row shares its width,
// and the pictures of that row.
#include <QList>
#include <QPixmap>

#include "graphwidgets/window/statusrows.h"

namespace jorvane {

// Bars 0, 1, 2 of the graph row: at least 10 pixels each, bar 2 served first and given up
// first, and none wider than it needs. The entry row follows EditorStatusRow.
extern const TStatusRowRule GraphStatusRow3D;

// 0 the view zoomed, 1 at 100 %, 8 the reference range, 9 the viewpoint, 10 a surface being
// moved or turned, 11 a recording.
const QList<QPixmap> &StatusBarIcons3D();

// The index in the zoom menu of the fixed zoom of exactly that factor (shown range over the
// reference range); 11, "Personnalisé...", for any other factor.
int ZoomItemIndexOf3D(double factor);

} // namespace jorvane
