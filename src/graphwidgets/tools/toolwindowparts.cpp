#include "graphwidgets/tools/toolwindowparts.h"

#include <QMenu>
#include <QTabWidget>
#include <QToolButton>

#include "graphwidgets/tools/tooldock.h"

namespace jorvane {

TToolWindowShell MakeToolWindowShell(QWidget &graph, const QString &caption, const QString &dockName,
                                     const QString &panelName, QSize panelSize)
{
    TToolWindowShell shell;
    shell.Dock = new TToolDockWidget(caption, &graph);
    shell.Dock->setObjectName(dockName);
    shell.Panel = new QWidget(shell.Dock);
    shell.Panel->setObjectName(panelName);
    shell.Panel->setFixedSize(panelSize);
    return shell;
}

QTabWidget *MakeToolWindowPages(QWidget *panel, const QString &name)
{
    auto *pages = new QTabWidget(panel);
    pages->setObjectName(name);
    pages->setGeometry(0, 0, panel->width(), panel->height());
    pages->setUsesScrollButtons(true);
    return pages;
}

QToolButton *MakeMenuToolButton(QWidget *parent, const QString &name, const QString &hint, QSize iconSize)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setAutoRaise(true);
    button->setIconSize(iconSize);
    auto *menu = new QMenu(button);
    menu->setObjectName(name + QStringLiteral("Menu"));
    button->setMenu(menu);
    return button;
}

} // namespace jorvane
