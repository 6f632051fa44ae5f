/*
 * Holds one shared state and weak references to the items that follow it, so a change reaches them
 * all.
 */
#include "platform/historyitems.h"

#include <QAction>
#include <QPointer>

#include <algorithm>
#include <vector>

namespace jorvane {

namespace {

struct THistoryItems {
    bool Enabled = true;
    std::vector<QPointer<QAction>> Items;
};

THistoryItems &historyItems()
{
    static THistoryItems items;
    return items;
}

} // namespace

void HistoryCommandFollows(QAction *item)
{
    if (!item)
        return;
    THistoryItems &h = historyItems();
    // Destroyed items leave null pointers; dropping them at each joining keeps the list from
    // growing as windows come and go.
    std::erase_if(h.Items, [](const QPointer<QAction> &a) { return a.isNull(); });
    h.Items.emplace_back(item);
    item->setEnabled(h.Enabled);
}

void SetHistoryCommandsEnabled(bool enabled)
{
    THistoryItems &h = historyItems();
    h.Enabled = enabled;
    // Must come before the loop, which calls each item without a null check.
    std::erase_if(h.Items, [](const QPointer<QAction> &a) { return a.isNull(); });
    for (const QPointer<QAction> &a : h.Items)
        a->setEnabled(enabled);
}

bool HistoryCommandsEnabled()
{
    return historyItems().Enabled;
}

} // namespace jorvane
