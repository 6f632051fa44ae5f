#pragma once
// The docked tool windows in a graph window's layout, as a document keeps it: the operator list
// and the all-entries view. Both graph windows (2D and 3D) write and restore them alike.
#include <QAction>
#include <QDockWidget>
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>

#include <algorithm>

#include "catalogue/operatorlist.h"
#include "controls/entries/entryview.h"
#include "graphwidgets/documents/windowlayout.h"

namespace jorvane {

// The operator list when its tool window shows docked in the window (pwGraph2D, pwClone3D...).
TFormListeOperateurs *OperatorListDockedIn(int window);

// The window's all-entries view when it shows docked in the window.
TFRichEditViewNew *EntriesViewDocked(TEntryViewOwner list);

// The form's width and the docked tool windows of a layout being written: the stored form width
// leaves out the operator list's.
void SetDockedLayout(TGraphWindowLayout &l, int formWidth, int window, TEntryViewOwner list);

// The view docked in its owner, shown at the stored size.
void DockEntriesViewSized(TFRichEditViewNew &view, int width, int height);

// The width of the screen a restored form must fit in.
inline int LayoutScreenWidth()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 1024;
}

// A restored form too wide for the screen first loses the operator list docked in it; gives
// the width it frees (0 when none is docked there).
template <typename Window> int CloseDockedOperatorList(Window &w, int window)
{
    TFormListeOperateurs *list = OperatorListDockedIn(window);
    if (!list)
        return 0;
    const int freed = list->TBToolWindowListeOperateurs->width();
    if (w.TBItemListeOperateursMenu2)
        w.TBItemListeOperateursMenu2->setChecked(true);
    w.ToggleListeDesOperateursClick(w.TBItemListeOperateursMenu2);
    delete FormListeOperateurs();
    FormListeOperateurs() = nullptr;
    return freed;
}

// The widest tool window docked on the left of the window, shown and not floating.
template <typename Window> int LeftDockedToolsWidth(const Window &w)
{
    int width = 0;
    for (QDockWidget *d : w.template findChildren<QDockWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (w.dockWidgetArea(d) == Qt::LeftDockWidgetArea && !d->isHidden() && !d->isFloating())
            width = std::max(width, d->width());
    return width;
}

// The rest of a document's layout, once its sizes are given or kept for the show: the
// superposition mode as stored (modeSuperpo against the window's current one), the document's
// current entry shown when it designates one, and the caret panel with the entry number.
template <typename Window> void RestoreEntryLayout(Window &w, bool modeSuperpo, bool currentModeSuperpo)
{
    if (modeSuperpo != currentModeSuperpo)
        w.cmdModeSuperpo_OnClick();
    const QStringList *texts = w.EntryTexts();
    const int *current = w.CurrentEntry();
    if (texts && current && texts->size() > *current)
        w.UpdateEntrees(false);
    w.RecallKeys.Forget();
    w.UpdateCursorAndBlockPos(true);
}

} // namespace jorvane
