#pragma once
// The parts the option tool windows of both graph windows build the same way: the dock with its
// fixed-size panel, the tab pages that fill it, and the buttons that pop up a menu.
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

#include "common/canvas/colors.h"

class QDockWidget;
class QMenu;
class QTabWidget;
class QToolButton;
class QWidget;

namespace jorvane {

class TColorPaletteMenu;
class TToolDockWidget;

// A tool window's dock (owned by the graph window) and its panel of fixed size. The panel is not
// put into the dock yet: callers do it once its controls are laid out.
struct TToolWindowShell {
    TToolDockWidget *Dock = nullptr;
    QWidget *Panel = nullptr;
};
TToolWindowShell MakeToolWindowShell(QWidget &graph, const QString &caption, const QString &dockName,
                                     const QString &panelName, QSize panelSize);

// The tab pages that fill a tool window's panel; their captions are never shortened (a tab bar
// too narrow for all of them scrolls).
QTabWidget *MakeToolWindowPages(QWidget *panel, const QString &name);

// Widens a tool window's panel (never narrows it), from the font's metrics, so that the dock's
// caption, the caption of every page (one at a time beside the scroll buttons), the caption of
// every button placed in the panel (the button widened) and every control placed in the panel
// show whole; the pages, when given, take the new width. Every tool window is docked through
// DockToolWindowLeft, which runs it.
void FitToolWindowCaptions(QDockWidget *dock, QWidget *panel, QTabWidget *pages = nullptr);

// A flat button that pops up its own (empty) menu, named after it with "Menu" added; the caller
// links the menu to its template. An invalid iconSize keeps the style's.
QToolButton *MakeMenuToolButton(QWidget *parent, const QString &name, const QString &hint, QSize iconSize = {});

// The colour palette ("Col", with its fills item when withFills) and the width menu ("T") that
// the buttons of a colours tool window link to; the caller connects the palette's items.
struct TToolColourMenus {
    TColorPaletteMenu *Palette = nullptr;
    QMenu *Colours = nullptr;
    QMenu *Thickness = nullptr;
};
TToolColourMenus MakeToolColourMenus(QWidget *panel, bool withFills);

// The swatches of the shared palette, in its order.
QList<QImage> ToolPaletteSwatches();

// The swatch a colour button shows for c: the palette's swatch number match when there is one,
// else one made for c and kept after the palette's (at most eight such, the oldest going first).
QImage ToolSwatchFor(QList<QImage> &swatches, int match, TColor c);

// The pictures of the widths 1 to 9 pt of a width menu, captioned, in black.
QList<QImage> ToolThicknessPictures();

} // namespace jorvane
