#include "graphwidgets/tools/toolwindowparts.h"

#include <QMenu>
#include <QTabWidget>
#include <QToolButton>

#include "controls/colorpalettemenu.h"
#include "controls/colorscontainer.h"
#include "graphwidgets/menus/thicknessicons.h"
#include "graphwidgets/tools/tooldock.h"
#include "platform/qtcolor.h"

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
    if (iconSize.isValid())
        button->setIconSize(iconSize);
    auto *menu = new QMenu(button);
    menu->setObjectName(name + QStringLiteral("Menu"));
    button->setMenu(menu);
    return button;
}

TToolColourMenus MakeToolColourMenus(QWidget *panel, bool withFills)
{
    TToolColourMenus menus;
    menus.Palette = new TColorPaletteMenu(panel, withFills);
    menus.Colours = menus.Palette->Menu();
    menus.Colours->setObjectName(QStringLiteral("TBSubmenuItemCol"));
    menus.Colours->setTitle(QStringLiteral("Col"));
    menus.Thickness = new QMenu(QStringLiteral("T"), panel);
    menus.Thickness->setObjectName(QStringLiteral("TBSubmenuItemThickness"));
    return menus;
}

QList<QImage> ToolPaletteSwatches()
{
    const TColorsContainer &palette = ColorsContainer();
    QList<QImage> swatches;
    swatches.reserve(palette.Count());
    for (int i = 0; i < palette.Count(); ++i)
        swatches.append(i < palette.Swatches.size() ? palette.Swatches.at(i)
                                                    : TColorsContainer::MakeSwatch(palette.Colors.at(i)));
    return swatches;
}

QImage ToolSwatchFor(QList<QImage> &swatches, int match, TColor c)
{
    if (match >= 0 && match < swatches.size())
        return swatches.at(match);
    // A colour of no swatch gets one of its own; the extra swatches do not pile up.
    const qsizetype keep = ColorsContainer().Count() + 8;
    while (swatches.size() > keep)
        swatches.removeAt(ColorsContainer().Count());
    swatches.append(ColorsContainer().GetColorBitmap(ColorToRGBValue(c)));
    return swatches.constLast();
}

QList<QImage> ToolThicknessPictures()
{
    QList<QImage> pictures;
    for (int n = 1; n <= 9; ++n) {
        QImage picture(100, 12, QImage::Format_RGB32);
        DrawThicknessIcon(picture, n, clBlack, true);
        pictures.append(picture);
    }
    return pictures;
}

} // namespace jorvane
