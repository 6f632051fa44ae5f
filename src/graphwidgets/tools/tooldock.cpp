#include "graphwidgets/tools/tooldock.h"

#include <QCloseEvent>
#include <QMainWindow>
#include <QTabWidget>

#include <algorithm>

#include "graphwidgets/tools/toolwindowparts.h"

namespace jorvane {

TToolDockWidget::TToolDockWidget(const QString &caption, QWidget *parent) : QDockWidget(caption, parent)
{
    setAllowedAreas(Qt::LeftDockWidgetArea);
    setFeatures(QDockWidget::DockWidgetClosable);
}

void TToolDockWidget::closeEvent(QCloseEvent *event)
{
    // The window's toggle decides: it unticks its items and hides the dock.
    event->ignore();
    if (OnClose)
        OnClose();
    else
        hide();
}

void DockToolWindowLeft(QMainWindow &graph, QDockWidget *dock)
{
    if (!dock)
        return;
    dock->setAllowedAreas(Qt::LeftDockWidgetArea);
    dock->setFeatures(dock->features() & ~(QDockWidget::DockWidgetFloatable | QDockWidget::DockWidgetMovable));
    if (QWidget *content = dock->widget()) {
        // Every caption whole: the window's own, its pages' and its buttons'.
        FitToolWindowCaptions(dock, content, content->findChild<QTabWidget *>(QString(), Qt::FindDirectChildrenOnly));
        dock->setFixedWidth(std::max(dock->minimumSizeHint().width(), content->width()));
    }
    graph.addDockWidget(Qt::LeftDockWidgetArea, dock, Qt::Vertical);
    dock->hide();
}

} // namespace jorvane
