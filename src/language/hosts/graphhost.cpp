/*
 * Keeps the current graph host and drawing target, and the records that tie a graph window's
 * entries to its functions. Both kinds of index are positions, so removing an entry or a function
 * shifts the higher ones down by one to close the gap.
 */
#include "language/hosts/graphhost.h"

#include "language/hosts/analysishost.h"

#include <algorithm>

namespace jorvane {

namespace {

IGraphHost *&hostSlot()
{
    static IGraphHost *host = nullptr;
    return host;
}

IGraphWindow *&targetSlot()
{
    static IGraphWindow *target = nullptr;
    return target;
}

} // namespace

int TGraphFunctionList::IsThisIndiceADrawnFunction(int entryIndex) const
{
    // Searching from the back makes the pair added last win when an entry has several.
    for (auto it = EntryFunctionPairs.rbegin(); it != EntryFunctionPairs.rend(); ++it)
        if (it->first == entryIndex)
            return it->second;
    return -1;
}

void TGraphFunctionList::DropFunctionIndex(int r)
{
    // With r = 1, an order of 0, 2, 1 first loses the 1, then the 2 drops to 1, leaving 0, 1.
    FunctionOrder.erase(std::remove(FunctionOrder.begin(), FunctionOrder.end(), r), FunctionOrder.end());
    for (int &v : FunctionOrder)
        if (v > r)
            --v;
    EntryFunctionPairs.erase(std::remove_if(EntryFunctionPairs.begin(), EntryFunctionPairs.end(),
                                            [r](const std::pair<int, int> &p) { return p.second == r; }),
                             EntryFunctionPairs.end());
    for (auto &p : EntryFunctionPairs)
        if (p.second > r)
            --p.second;
}

int TGraphFunctionList::RemoveEntryFunctions(int entryIndex, const std::function<void(int)> &remove)
{
    if (EntryFunctionPairs.empty())
        return 0;
    int matched = 0;
    // The search restarts on each turn because remove may itself change the pairs, which would
    // invalidate a kept iterator. Erasing the pair before the call also ensures that the loop
    // advances.
    for (;;) {
        auto it = std::find_if(EntryFunctionPairs.begin(), EntryFunctionPairs.end(),
                               [entryIndex](const std::pair<int, int> &p) { return p.first == entryIndex; });
        if (it == EntryFunctionPairs.end())
            break;
        const int f = it->second;
        EntryFunctionPairs.erase(it);
        ++matched;
        // A pair whose function index is out of range is still erased and counted, but not passed
        // to remove.
        if (f >= 0 && f < FunctionCount())
            remove(f);
    }
    // Later entries move up one place in the list even when nothing matched: after entry 2 goes, a
    // pair for entry 4 belongs to entry 3.
    for (auto &p : EntryFunctionPairs)
        if (p.first > entryIndex)
            --p.first;
    return matched;
}

IGraphHost *graphHost()
{
    return hostSlot();
}

void setGraphHost(IGraphHost *host)
{
    hostSlot() = host;
}

bool GraphHostInstalled(const IGraphHost *host)
{
    // A chain is a handful of window layers; the bound keeps a faulty one from looping.
    int links = 0;
    for (const IGraphHost *h = hostSlot(); h && links < 64; h = h->NextGraphHost(), ++links)
        if (h == host)
            return true;
    return false;
}

IGraphWindow *graphWindow(int windowNumber)
{
    IGraphHost *host = hostSlot();
    return host ? host->GraphWindow(windowNumber) : nullptr;
}

IGraphWindow *drawingTarget()
{
    return targetSlot();
}

// The former target is saved before the new one is set, so nested scopes restore in reverse order.
TDrawingTargetScope::TDrawingTargetScope(IGraphWindow *window) : previous_(targetSlot())
{
    targetSlot() = window;
}

TDrawingTargetScope::~TDrawingTargetScope()
{
    targetSlot() = previous_;
}

// The result points into the shared entry lists, so changes made through it are seen by every user
// of them.
TGraphEntryList GraphEntryList(int windowNumber)
{
    TEntryLists &l = entryLists();
    switch (windowNumber) {
    case gwMain2D: return {&l.Graph2DEntryTexts, &l.Graph2DEntryIndex};
    case gwClone2D: return {&l.Graph2DCloneEntryTexts, &l.Graph2DCloneEntryIndex};
    case gwMain3D: return {&l.Graph3DEntryTexts, &l.Graph3DEntryIndex};
    case gwClone3D: return {&l.Graph3DCloneEntryTexts, &l.Graph3DCloneEntryIndex};
    default: return {};
    }
}

} // namespace jorvane
