/*
 * Copies, compares, sorts and slices trees whose nodes own their children by pointer, so a list
 * can grow or be reordered while the nodes stay where they are. Most operations walk the tree
 * recursively, one level per call. Assignments and block copies between complex tables first test
 * whether source and target share nodes, and then read from a separate copy, because resizing
 * frees nodes on the way. Block copies go down one dimension per level, with one range for each.
 */
#include "values/dynvararray.h"

#include <algorithm>
#include <utility>

namespace jorvane {

namespace {

// Child-list handling shared by the two kinds of node.
template <class Node>
void CopyChildren(std::vector<std::unique_ptr<Node>> &to,
                  const std::vector<std::unique_ptr<Node>> &from)
{
    to.reserve(from.size());
    for (const auto &child : from)
        to.push_back(std::make_unique<Node>(*child));
}

// Nodes that remain keep their value and subtree; only the end of the list changes. Growing a full
// list of 4 to 5 reserves max(5, 8) = 8 places.
template <class Node>
void ResizeChildren(std::vector<std::unique_ptr<Node>> &children, int n)
{
    const size_t wanted = n < 0 ? 0 : size_t(n);
    if (wanted < children.size()) {
        children.resize(wanted);
        return;
    }
    // Geometric growth: a table grown one element at a time is not copied at every step.
    if (wanted > children.capacity())
        children.reserve(std::max(wanted, 2 * children.capacity()));
    while (children.size() < wanted)
        children.push_back(std::make_unique<Node>());
}

// Other may lie inside the target's subtree: its children are taken before the target's
// are freed.
template <class Node>
void MoveInto(Node &target, Node &other, std::vector<std::unique_ptr<Node>> &targetChildren,
              std::vector<std::unique_ptr<Node>> &otherChildren)
{
    if (&other == &target)
        return;
    target.Value = other.Value;
    auto taken = std::move(otherChildren);
    otherChildren.clear();
    // This frees the target's old children, and Other may be among them, so it must be the last
    // step and nothing may touch Other afterwards.
    targetChildren = std::move(taken);
}

} // namespace

// --- TDynVarArray ------------------------------------------------------------------------

TDynVarArray::TDynVarArray(const TDynVarArray &other) : Value(other.Value)
{
    CopyChildren(children_, other.children_);
}

TDynVarArray &TDynVarArray::operator=(const TDynVarArray &other)
{
    Assign(&other);
    return *this;
}

TDynVarArray &TDynVarArray::operator=(TDynVarArray &&other) noexcept
{
    MoveInto(*this, other, children_, other.children_);
    return *this;
}

void TDynVarArray::SetCount(int n)
{
    ResizeChildren(children_, n);
}

// The child comes by value, so a table can be appended to itself: the copy is complete before the
// list grows.
TDynVarArray &TDynVarArray::AppendChild(TDynVarArray child)
{
    children_.push_back(std::make_unique<TDynVarArray>(std::move(child)));
    return *children_.back();
}

bool TDynVarArray::Contains(const TDynVarArray *node) const
{
    if (node == this)
        return true;
    // An explicit stack replaces recursion. Leaves are compared but not pushed, so a long flat
    // list costs no stack entries.
    std::vector<const TDynVarArray *> pending{this};
    while (!pending.empty()) {
        const TDynVarArray *n = pending.back();
        pending.pop_back();
        for (const auto &child : n->children_) {
            if (child.get() == node)
                return true;
            if (!child->children_.empty())
                pending.push_back(child.get());
        }
    }
    return false;
}

// Reuses the nodes already there: assigning a table onto one of the same shape allocates nothing.
void TDynVarArray::assignFrom(const TDynVarArray &source, bool conjugate)
{
    Value = source.Value;
    if (conjugate)
        Value.Imaginary = -Value.Imaginary;
    // Source must not share nodes with this tree, as shrinking here could free what is still to be
    // read. Afterwards both lists have the same length, which the loop relies on.
    SetCount(source.Count());
    for (size_t i = 0; i < children_.size(); ++i)
        children_[i]->assignFrom(*source.children_[i], conjugate);
}

void TDynVarArray::Assign(const TDynVarArray *source)
{
    if (!source) {
        children_.clear();
        return;
    }
    if (source == this)
        return;
    // Copying from inside this tree or into a subtree of Source would read nodes while they
    // are being replaced: copy Source aside first.
    if (Contains(source) || source->Contains(this)) {
        TDynVarArray copy(*source);
        *this = std::move(copy);
        return;
    }
    assignFrom(*source, false);
}

void TDynVarArray::AssignConjugate(const TDynVarArray *source)
{
    if (!source) {
        children_.clear();
        return;
    }
    // Source may be this node itself: Contains is true for it, so the conjugate is then taken from
    // a copy.
    if (Contains(source) || source->Contains(this)) {
        TDynVarArray copy(*source);
        assignFrom(copy, true);
        return;
    }
    assignFrom(*source, true);
}

bool TDynVarArray::Equals(const TDynVarArray *other) const
{
    // Same counts and values at every node means the depths agree as well.
    if (!other || other->Count() != Count() || !(other->Value == Value))
        return false;
    // The counts were found equal above, so each index exists in both lists.
    for (size_t i = 0; i < children_.size(); ++i)
        if (!children_[i]->Equals(other->children_[i].get()))
            return false;
    return true;
}

int TDynVarArray::Depth() const
{
    // Starting at -1 gives a leaf depth 0; a list of leaves gets 1 and a list of such rows 2.
    int deepest = -1;
    for (const auto &child : children_) {
        const int d = child->Depth();
        if (d > deepest)
            deepest = d;
    }
    return deepest + 1;
}

void TDynVarArray::SetAllTo(TComplexData v)
{
    // A row without elements counts as a leaf here and takes the value too.
    if (children_.empty()) {
        Value = v;
        return;
    }
    for (auto &child : children_)
        child->SetAllTo(v);
}

void TDynVarArray::FillLevel(const TDynVarArray *source, int level)
{
    if (!source || level <= 0)
        return;
    // The copy lies outside this tree, so the repeated call passes this test and goes on to the
    // filling.
    if (Contains(source)) {
        const TDynVarArray copy(*source);
        FillLevel(&copy, level);
        return;
    }
    // Level 2 on a matrix calls each row with level 1, which overwrites the row's elements.
    // Branches that end before the wanted level are left as they are.
    for (auto &child : children_) {
        if (level == 1)
            child->assignFrom(*source, false);
        else
            child->FillLevel(source, level - 1);
    }
}

namespace {

// The sort key of a child: its value, or for a row its first element. A row without
// elements is keyed by its own value.
double RowKey(const TDynVarArray &node, bool byFirstElement)
{
    if (byFirstElement && node.Count() > 0)
        return node.GetChild(0)->Value.Real;
    return node.Value.Real;
}

void QuickSortChildren(TDynVarArray::ChildList &items, int start, int end, bool byFirst,
                       bool ascending)
{
    // Recurses into the shorter part and loops on the longer one, so that the stack stays
    // shallow whatever the keys.
    while (start < end) {
        // Taking the middle item as pivot splits an already ordered list with distinct keys
        // evenly.
        std::swap(items[size_t(start)], items[size_t((start + end) / 2)]);
        const double pivot = RowKey(*items[size_t(start)], byFirst);
        int j = start;
        // Items from start + 1 to j belong before the pivot, and those from j + 1 to i - 1 do not.
        for (int i = start + 1; i <= end; ++i) {
            const double key = RowKey(*items[size_t(i)], byFirst);
            if (ascending ? key < pivot : key > pivot) {
                ++j;
                std::swap(items[size_t(j)], items[size_t(i)]);
            }
        }
        // The pivot moves to its final place j, so neither part needs to include it. Ascending
        // keys 3, 1, 2 take 1 as pivot, which stays at index 0, and the loop goes on with 3, 2.
        std::swap(items[size_t(start)], items[size_t(j)]);
        if (j - start < end - j) {
            QuickSortChildren(items, start, j - 1, byFirst, ascending);
            start = j + 1;
        } else {
            QuickSortChildren(items, j + 1, end, byFirst, ascending);
            end = j - 1;
        }
    }
}

} // namespace

bool TDynVarArray::IsSorted(bool ascending) const
{
    if (Count() < 2)
        return true;
    const int depth = Depth();
    if (depth > 2)
        return true;
    if (depth < 2)
        return false;
    // Comparing neighbours is enough, and equal keys pass in both directions: 1, 1, 2 is
    // ascending.
    for (size_t i = 0; i + 1 < children_.size(); ++i) {
        const double a = RowKey(*children_[i], true);
        const double b = RowKey(*children_[i + 1], true);
        if (ascending ? a > b : a < b)
            return false;
    }
    return true;
}

void TDynVarArray::Sort(bool ascending)
{
    if (Count() < 2)
        return;
    const int depth = Depth();
    if (depth < 1 || depth > 2)
        return;
    // In a table of depth 2 that mixes rows and single values, a single value is keyed by itself.
    QuickSortChildren(children_, 0, Count() - 1, depth == 2, ascending);
}

namespace {

// The range of one level of a block copy. False when the copy stops here: no source, a level
// beyond the last range (Dest then becomes a copy of Src), or an empty or negative range.
bool RangeAtLevel(TDynVarArray &dest, const TDynVarArray *src, const std::vector<int> &lows,
                  const std::vector<int> &highs, size_t level, int &lo, int &hi)
{
    if (!src)
        return false;
    // When Lows and Highs differ in length, the shorter one decides where whole subtrees are
    // copied.
    if (level >= lows.size() || level >= highs.size()) {
        dest = *src;
        return false;
    }
    lo = lows[level];
    hi = highs[level];
    return lo >= 0 && hi >= 0 && hi >= lo;
}

void ExtractLevel(TDynVarArray &dest, const TDynVarArray *src, const std::vector<int> &lows,
                  const std::vector<int> &highs, size_t level)
{
    int lo = 0, hi = 0;
    if (!RangeAtLevel(dest, src, lows, highs, level, lo, hi))
        return;
    // The source has fewer dimensions than there are ranges: its leaf is taken as it is.
    if (src->Count() == 0) {
        dest = *src;
        return;
    }
    // Positions 1 to 2 of 10, 20, 30 give 20, 30, and so do positions 1 to 9, since the loop stops
    // at the end of the source. Growing by one per step creates children only for positions that
    // exist.
    for (int k = 0; k <= hi - lo && lo + k < src->Count(); ++k) {
        dest.SetCount(k + 1);
        ExtractLevel(*dest.GetChild(k), src->GetChild(lo + k), lows, highs, level + 1);
    }
}

void SetLevel(TDynVarArray &dest, const TDynVarArray *src, const std::vector<int> &lows,
              const std::vector<int> &highs, size_t level)
{
    int lo = 0, hi = 0;
    if (!RangeAtLevel(dest, src, lows, highs, level, lo, hi))
        return;
    // Writing 7, 8 to positions 1 to 2 needs at least 3 children here. With 5, only those two
    // change; with 2, this node becomes the block, while its siblings stay.
    if (dest.Count() >= hi + 1) {
        // A block shorter than the range leaves the remaining positions untouched.
        for (int k = 0; k <= hi - lo && k < src->Count(); ++k)
            SetLevel(*dest.GetChild(lo + k), src->GetChild(k), lows, highs, level + 1);
    } else {
        dest = *src;
    }
}

} // namespace

void TDynVarArray::ExtractSubRange(const TDynVarArray *source, const std::vector<int> &lows,
                                   const std::vector<int> &highs)
{
    if (lows.empty() || !source)
        return;
    if (Contains(source) || source->Contains(this)) {
        const TDynVarArray copy(*source);
        ExtractSubRange(&copy, lows, highs);
        return;
    }
    // Clearing must follow the overlap test, since a source inside this tree would be freed here.
    children_.clear();
    ExtractLevel(*this, source, lows, highs, 0);
}

void TDynVarArray::SetSubRange(const TDynVarArray *source, const std::vector<int> &lows,
                               const std::vector<int> &highs)
{
    if (lows.empty() || !source)
        return;
    if (Contains(source) || source->Contains(this)) {
        const TDynVarArray copy(*source);
        SetSubRange(&copy, lows, highs);
        return;
    }
    SetLevel(*this, source, lows, highs, 0);
}

// --- TDynExtendedArray -------------------------------------------------------------------

TDynExtendedArray::TDynExtendedArray(const TDynExtendedArray &other) : Value(other.Value)
{
    CopyChildren(children_, other.children_);
}

TDynExtendedArray &TDynExtendedArray::operator=(const TDynExtendedArray &other)
{
    if (&other != this) {
        // The copy is complete before an old child is freed, so Other may lie inside this tree,
        // and a failed allocation leaves the target unchanged.
        TDynExtendedArray copy(other);
        *this = std::move(copy);
    }
    return *this;
}

TDynExtendedArray &TDynExtendedArray::operator=(TDynExtendedArray &&other) noexcept
{
    MoveInto(*this, other, children_, other.children_);
    return *this;
}

void TDynExtendedArray::SetCount(int n)
{
    ResizeChildren(children_, n);
}

void TDynExtendedArray::Assign(const TDynExtendedArray *source)
{
    if (!source) {
        children_.clear();
        return;
    }
    *this = *source;
}

} // namespace jorvane
