/*
 * Builds the shared pieces of the option tool windows and sizes them to their captions. A caller
 * makes the shell, fills its panel with pages, buttons and menus, and puts the panel into the
 * dock. FitToolWindowCaptions must run after that, since it measures the controls as they then
 * stand. The swatch functions share a list that the caller owns: the palette's swatches come
 * first, in palette order, and the extra ones follow.
 */
#include "graphwidgets/tools/toolwindowparts.h"

#include <QDockWidget>
#include <QMenu>
#include <QStyle>
#include <QStyleOptionDockWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>

#include "controls/colors/colorpalettemenu.h"
#include "controls/colors/colorscontainer.h"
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
    // The panel is only a child of the dock here, so the dock's widget() stays null until the
    // caller sets it.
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
    pages->setElideMode(Qt::ElideNone);
    return pages;
}

namespace {

// The width the dock needs to show its caption whole beside its buttons.
int ToolDockCaptionWidth(const QDockWidget *dock)
{
    // Adds the caption's text width to everything the style puts around it: title padding, visible
    // buttons, frame and margins.
    const QStyle *style = dock->style();
    const QFontMetrics fm(dock->font());
    // What the style keeps around the caption inside the title area, measured on a wide one.
    QStyleOptionDockWidget o;
    o.initFrom(dock);
    o.title = dock->windowTitle();
    o.closable = dock->features().testFlag(QDockWidget::DockWidgetClosable);
    o.floatable = dock->features().testFlag(QDockWidget::DockWidgetFloatable);
    o.rect = QRect(0, 0, 1000, fm.height() + 4);
    // The trial title bar is 1000 wide; if the style leaves 980 for text, 20 is what it keeps for
    // itself.
    const int around = o.rect.width() - style->subElementRect(QStyle::SE_DockWidgetTitleBarText, &o, dock).width();
    const int margin = style->pixelMetric(QStyle::PM_DockWidgetTitleMargin, nullptr, dock);
    int buttons = 0;
    for (const char *name : {"qt_dockwidget_closebutton", "qt_dockwidget_floatbutton"}) {
        const auto *b = dock->findChild<QAbstractButton *>(QLatin1String(name), Qt::FindDirectChildrenOnly);
        const bool shown = QLatin1String(name) == QLatin1String("qt_dockwidget_closebutton") ? o.closable : o.floatable;
        // A button counts only when its feature is on, and at least as wide as the font is high.
        if (b && shown)
            buttons += std::max(b->sizeHint().width(), fm.height()) + margin;
    }
    const int frame = 2 * style->pixelMetric(QStyle::PM_DockWidgetFrameWidth, nullptr, dock);
    return fm.horizontalAdvance(dock->windowTitle()) + around + buttons + frame + 2 * margin;
}

} // namespace

void FitToolWindowCaptions(QDockWidget *dock, QWidget *panel, QTabWidget *pages)
{
    if (!panel)
        return;
    // Starting from the present width and only taking maxima means the panel can grow but never
    // shrink.
    int width = panel->width();
    if (dock)
        width = std::max(width, ToolDockCaptionWidth(dock));
    if (pages) {
        QTabBar *bar = pages->tabBar();
        // The bar can scroll, so it needs room for its widest tab, not for the sum: tabs of 80,
        // 120 and 95 ask for 120 plus arrows and frame.
        int widest = 0;
        for (int i = 0; i < bar->count(); ++i)
            widest = std::max(widest, bar->tabRect(i).width());
        // The scroll buttons may stand beside the selected tab.
        int arrows = 0;
        for (const QToolButton *b : bar->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly))
            arrows += b->sizeHint().width();
        const int frame = 2 * pages->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, pages);
        width = std::max(width, widest + arrows + frame);
    }
    // A button that shows its caption is as wide as the caption asks.
    for (QToolButton *b : panel->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly))
        if (b->toolButtonStyle() != Qt::ToolButtonIconOnly && !b->text().isEmpty())
            b->resize(std::max(b->width(), b->sizeHint().width()), b->height());
    // This pass comes after the buttons were widened, so it sees their final right edges.
    // QRect::right() is left + width - 1, hence the 1; the 4 is a gap. A child at 10 that is 50
    // wide gives 59 + 1 + 4 = 64. The pages are left out because they take the panel's width, and
    // counting them would add 4 at each call.
    for (const QWidget *child : panel->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (child != pages && !child->isWindow() && child->isVisibleTo(panel))
            width = std::max(width, child->geometry().right() + 1 + 4);
    panel->setFixedWidth(width);
    if (pages)
        pages->resize(width, pages->height());
}

QToolButton *MakeMenuToolButton(QWidget *parent, const QString &name, const QString &hint, QSize iconSize)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setAutoRaise(true);
    // A default QSize is invalid, which leaves the style's icon size in place.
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
    // Colours is the palette's own menu, not a second one, so naming it here names the palette's
    // menu.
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
    // A palette colour without a stored swatch gets one made on the spot, so index i stands for
    // colour i throughout the list.
    for (int i = 0; i < palette.Count(); ++i)
        swatches.append(i < palette.Swatches.size() ? palette.Swatches.at(i)
                                                    : TColorsContainer::MakeSwatch(palette.Colors.at(i)));
    return swatches;
}

QImage ToolSwatchFor(QList<QImage> &swatches, int match, TColor c)
{
    // match indexes the list directly, so the list must still begin with the palette's swatches. A
    // negative or too large match means no swatch fits.
    if (match >= 0 && match < swatches.size())
        return swatches.at(match);
    // A colour of no swatch gets one of its own; the extra swatches do not pile up.
    const qsizetype keep = ColorsContainer().Count() + 8;
    // Removing at index Count() drops the oldest extra swatch and never a palette one, so palette
    // indexes stay valid.
    while (swatches.size() > keep)
        swatches.removeAt(ColorsContainer().Count());
    swatches.append(ColorsContainer().GetColorBitmap(ColorToRGBValue(c)));
    return swatches.constLast();
}

QList<QImage> ToolThicknessPictures()
{
    QList<QImage> pictures;
    // The picture for width n lands at index n - 1.
    for (int n = 1; n <= 9; ++n) {
        QImage picture(100, 12, QImage::Format_RGB32);
        DrawThicknessIcon(picture, n, clBlack, true);
        pictures.append(picture);
    }
    return pictures;
}

} // namespace jorvane
