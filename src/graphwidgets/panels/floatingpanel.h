#pragma once
// Where a panel floating over a graph's picture may stand: wholly inside the picture, its right
// and bottom edges winning over its left and top ones when the panel is the larger.
#include <QPoint>
#include <QSize>

#include <algorithm>

class QString;
class QToolButton;
class QWidget;

namespace jorvane {

// The place nearest to `at` (the panel's top-left corner in the picture) that keeps a panel of
// that size inside the picture.
inline QPoint FloatingPanelInside(QPoint at, QSize panel, QSize picture)
{
    int x = std::max(at.x(), 0);
    int y = std::max(at.y(), 0);
    if (x + panel.width() > picture.width())
        x = picture.width() - panel.width();
    if (y + panel.height() > picture.height())
        y = picture.height() - panel.height();
    return {x, y};
}

// The handle a panel is dragged by: a small coloured bar with the moving cursor.
QWidget *FloatingPanelGrip(QWidget *parent, const QString &name);
// A 16-pixel button of a panel (its close button, its pin).
QToolButton *FloatingPanelButton(QWidget *parent, const QString &name, const QString &text, const QString &hint);

} // namespace jorvane
