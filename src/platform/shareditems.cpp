/*
 * Keeps two process-wide groups of menu and tool-bar actions, each with one shared enabled state.
 * The free functions pass on to a group made on first use, one starting enabled and the other
 * disabled. A group applies its state to an action as it joins and to the remaining members at
 * each change.
 */
#include "platform/shareditems.h"

#include <QAction>
#include <QMenu>

#include <algorithm>

namespace jorvane {

namespace {

TSharedItems &historyItems()
{
    static TSharedItems items(true);
    return items;
}

TSharedItems &storedOperatorItems()
{
    static TSharedItems items(false);
    return items;
}

} // namespace

void SetItemEnabled(QAction *item, bool enabled)
{
    if (!item)
        return;
    if (QMenu *menu = item->menu())
        menu->setEnabled(enabled);
    item->setEnabled(enabled);
}

void TSharedItems::Follows(QAction *item)
{
    if (!item)
        return;
    // QPointer turns null when its action is destroyed, so entries left by closed windows are
    // dropped here, before the list grows.
    std::erase_if(items_, [](const QPointer<QAction> &a) { return a.isNull(); });
    items_.emplace_back(item);
    SetItemEnabled(item, enabled_);
}

void TSharedItems::SetEnabled(bool enabled)
{
    enabled_ = enabled;
    std::erase_if(items_, [](const QPointer<QAction> &a) { return a.isNull(); });
    for (const QPointer<QAction> &a : items_)
        SetItemEnabled(a, enabled);
}

void HistoryCommandFollows(QAction *item) { historyItems().Follows(item); }
void SetHistoryCommandsEnabled(bool enabled) { historyItems().SetEnabled(enabled); }
bool HistoryCommandsEnabled() { return historyItems().Enabled(); }

void StoredOperatorCommandFollows(QAction *item) { storedOperatorItems().Follows(item); }
void SetStoredOperatorCommandsEnabled(bool enabled) { storedOperatorItems().SetEnabled(enabled); }
bool StoredOperatorCommandsEnabled() { return storedOperatorItems().Enabled(); }

} // namespace jorvane
