/*
 * Builds the two small child widgets of a floating panel, a drag grip and a flat button, and
 * leaves their placement and signal connections to the caller.
 */
#include "graphwidgets/panels/floatingpanel.h"

#include <QPalette>
#include <QToolButton>
#include <QWidget>

namespace jorvane {

QWidget *FloatingPanelGrip(QWidget *parent, const QString &name)
{
    auto *g = new QWidget(parent);
    g->setObjectName(name);
    g->setFixedSize(12, 16);
    g->setCursor(Qt::SizeAllCursor);
    // A plain child QWidget fills itself with its Window colour only when this is on.
    g->setAutoFillBackground(true);
    QPalette pal = g->palette();
    pal.setColor(QPalette::Window, QColor(160, 160, 200));
    g->setPalette(pal);
    return g;
}

QToolButton *FloatingPanelButton(QWidget *parent, const QString &name, const QString &text, const QString &hint)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    b->setFixedSize(16, 16);
    return b;
}

} // namespace jorvane
