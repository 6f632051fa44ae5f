#pragma once
// The selected marks of a list of drawing objects, kept and given back around a command that
// must draw the graph without them.
#include <algorithm>
#include <vector>

namespace jorvane {

template <class List> bool AnySelected(const List &list)
{
    return std::any_of(list.begin(), list.end(), [](const auto &o) { return o->IsSelect; });
}

template <class List> std::vector<char> SelectionFlags(const List &list)
{
    std::vector<char> flags;
    flags.reserve(list.size());
    for (const auto &o : list)
        flags.push_back(o->IsSelect ? 1 : 0);
    return flags;
}

// Gives back saved flags to the objects that were there when they were saved (objects
// appended since keep theirs).
template <class List> void RestoreSelectionFlags(List &list, const std::vector<char> &flags)
{
    const size_t n = std::min(list.size(), flags.size());
    for (size_t i = 0; i < n; ++i)
        list[i]->IsSelect = flags[i] != 0;
}

} // namespace jorvane
