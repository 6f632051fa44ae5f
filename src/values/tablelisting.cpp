/*
 * Walks, copies and resizes tables held as trees of nodes, where a node without children is an
 * element. The text forms differ in how they visit the tree: the indexed listing uses an explicit
 * stack, the bracket forms recurse, and the tab form branches on Depth(). Index paths go through
 * NodeAt, for reading as well as for writing. Resizing runs in two passes that must agree: one
 * counts the nodes to create and shows the count to TableSizeGuard, the other changes the tree, so
 * a refusal leaves the table as it was.
 */
#include "values/tablelisting.h"

#include "common/text/numberformat.h"
#include "values/evalstate.h"
#include "values/numbertext.h"
#include "values/tablesizeguard.h"

#include <algorithm>
#include <climits>

namespace jorvane {

namespace {

// The listings all take their values from here, so an element reads the same in every form.
QString ValueText(const TDynVarArray &node)
{
    return VariantToDisplayText(node.Value, evalState().ComplexNumberString);
}

// Depth-first walk over the leaves with their positions, without recursion. The visitor
// gets the leaf, its positions and whether it is the last child of its parent; it returns
// false to stop the walk.
template <class Visit>
void ForEachLeaf(const TDynVarArray &root, Visit visit)
{
    // positions[k] is the index of the child being visited in parents[k]; both vectors grow and
    // shrink together. For a root holding a, then a node with b and c, the leaves come with
    // positions {0}, {1, 0} and {1, 1}.
    std::vector<int> positions;
    std::vector<const TDynVarArray *> parents;
    // A root without children is itself the leaf, with no positions.
    if (root.Count() == 0) {
        visit(root, positions, true);
        return;
    }
    parents.push_back(&root);
    positions.push_back(0);
    while (!parents.empty()) {
        const TDynVarArray &parent = *parents.back();
        // This reference points into the vector, so it may dangle after a push or a pop. Both
        // branches that change the stack therefore leave through continue and fetch it again.
        int &pos = positions.back();
        if (pos >= parent.Count()) {
            parents.pop_back();
            positions.pop_back();
            // The index one level up still names the subtree just finished, so it moves on here
            // and not when the subtree was entered.
            if (!positions.empty())
                ++positions.back();
            continue;
        }
        const TDynVarArray &child = *parent.GetChild(pos);
        if (child.Count() > 0) {
            parents.push_back(&child);
            positions.push_back(0);
            continue;
        }
        if (!visit(child, positions, pos == parent.Count() - 1))
            return;
        ++pos;
    }
}

} // namespace

QString TableToIndexedText(const TDynVarArray *table)
{
    if (!table)
        return QString();
    // Row layout needs a depth of exactly 2. A 2 by 2 table gives "[0; 0]=a  [0; 1]=b  ", a
    // carriage return, then the second row in the same way.
    const bool rows = table->Depth() == 2;
    QString text;
    ForEachLeaf(*table, [&](const TDynVarArray &leaf, const std::vector<int> &pos, bool last) {
        // The length is tested before an entry is added, so an entry is never cut in the middle
        // and the text may pass the limit by one entry.
        if (text.size() > MaxListingLength)
            return false;
        text += QLatin1Char('[');
        for (size_t i = 0; i < pos.size(); ++i) {
            if (i > 0)
                text += QStringLiteral("; ");
            text += FormatInteger(pos[i]);
        }
        text += QStringLiteral("]=");
        text += ValueText(leaf);
        // In a depth 2 table a direct child without children has one position, and so gets a line
        // of its own.
        if (rows && pos.size() == 2) {
            text += QStringLiteral("  ");
            if (last)
                text += QLatin1Char('\r');
        } else {
            text += QLatin1Char('\r');
        }
        return true;
    });
    if (text.size() > MaxListingLength)
        text += QStringLiteral("...");
    return text;
}

namespace {

// Bracket form of one node; the depth of tables met in practice is small, and table files
// cap it, so plain recursion is enough here.
void NestedText(const TDynVarArray &node, QString &text, int &column)
{
    // Pieces added here count towards the line length. The column is shared with the recursive
    // calls, so an inner table continues the line of its parent.
    auto put = [&](const QString &piece) {
        text += piece;
        column += int(piece.size());
    };
    put(QStringLiteral("["));
    for (int i = 0; i < node.Count(); ++i) {
        const TDynVarArray &child = *node.GetChild(i);
        if (child.Count() > 0)
            NestedText(child, text, column);
        else
            put(ValueText(child));
        if (i < node.Count() - 1)
            put(QStringLiteral(";"));
        // The break comes after an element and its separator, so a value is not split, and a line
        // may run past 79 by its last element.
        if (column > 79) {
            text += QStringLiteral("\r\n");
            column = 0;
        }
    }
    put(QStringLiteral("]"));
}

void NestedLine(const TDynVarArray &node, int level, int depth, QString &text)
{
    // Leaves above the full depth leave their place empty but keep their separators: with depth 2,
    // a leaf followed by a node with b and c gives "[;[b;c]]".
    if (node.Count() == 0) {
        if (level == depth)
            text += ValueText(node);
        return;
    }
    text += QLatin1Char('[');
    for (int i = 0; i < node.Count(); ++i) {
        if (i > 0)
            text += QLatin1Char(';');
        NestedLine(*node.GetChild(i), level + 1, depth, text);
    }
    text += QLatin1Char(']');
}

// A row of the tab form: its elements separated by tabs (a row without elements: its value).
void TabRow(const TDynVarArray &row, QString &text)
{
    if (row.Count() == 0) {
        text += ValueText(row);
    } else {
        for (int i = 0; i < row.Count(); ++i) {
            if (i > 0)
                text += QLatin1Char('\t');
            text += ValueText(*row.GetChild(i));
        }
    }
    text += QStringLiteral("\r\n");
}

void TabRows(const TDynVarArray &table, QString &text)
{
    for (const auto &row : table.Children())
        TabRow(*row, text);
}

} // namespace

QString TableToNestedText(const TDynVarArray *table)
{
    if (!table)
        return QString();
    // A lone value is written without brackets; NestedText would give "[]" for it.
    if (table->Count() == 0)
        return ValueText(*table);
    QString text;
    int column = 0;
    NestedText(*table, text, column);
    return text;
}

QString TableToNestedLine(const TDynVarArray *table)
{
    if (!table)
        return QString();
    QString text;
    NestedLine(*table, 0, table->Depth(), text);
    return text;
}

QString TableToTabText(const TDynVarArray *table)
{
    if (!table)
        return QString();
    QString text;
    switch (table->Depth()) {
    case 1:
        // One element a line, with an empty line at the end. Depth 2 has no such closing line, and
        // depth 3 puts one after each slice.
        for (const auto &child : table->Children())
            text += ValueText(*child) + QStringLiteral("\r\n");
        text += QStringLiteral("\r\n");
        break;
    case 2:
        TabRows(*table, text);
        break;
    case 3:
        for (const auto &slice : table->Children()) {
            // A slice without rows would add nothing through TabRows, so its own value is written
            // as a line.
            if (slice->Count() == 0)
                TabRow(*slice, text);
            else
                TabRows(*slice, text);
            text += QStringLiteral("\r\n");
        }
        break;
    default:
        break;
    }
    return text;
}

// --- Sub-tables ----------------------------------------------------------------------------

namespace {

// The node the path leads to (const or not); null and inside false when an index is outside.
template <class Node>
Node *NodeAt(Node *table, const std::vector<int> &path, bool &inside)
{
    // The table must not be null here; the callers test that first. An empty path, or one starting
    // with a negative index, gives the root.
    inside = true;
    Node *node = table;
    for (int index : path) {
        if (index < 0)
            break;
        node = node->GetChild(index);
        if (!node) {
            inside = false;
            return nullptr;
        }
    }
    return node;
}

TDynVarArray RangeOf(const TDynVarArray &src, const std::vector<int> &from,
                     const std::vector<int> &to, size_t level)
{
    // This test also ends the recursion: past the last given level, the remaining subtree is
    // copied whole.
    if (level >= from.size() || level >= to.size() || from[level] < 0 || to[level] < 0
        || to[level] >= src.Count())
        return src;
    // The copied node keeps its own value besides the chosen children. With from {1} and to {2}, a
    // table of four children gives one with two, the former children 1 and 2.
    TDynVarArray out(src.Value);
    for (int i = from[level]; i <= to[level]; ++i)
        out.AppendChild(RangeOf(*src.GetChild(i), from, to, level + 1));
    return out;
}

} // namespace

TDynVarArray SubTableAt(const TDynVarArray *table, const std::vector<int> &path)
{
    if (!table)
        return TDynVarArray();
    bool inside = false;
    const TDynVarArray *node = NodeAt(table, path, inside);
    return inside ? TDynVarArray(*node) : TDynVarArray();
}

TDynVarArray SubTableRange(const TDynVarArray *table, const std::vector<int> &from,
                           const std::vector<int> &to)
{
    if (!table)
        return TDynVarArray();
    return RangeOf(*table, from, to, 0);
}

void SetTableItemValue(TDynVarArray *table, const std::vector<int> &path, TComplexData value)
{
    if (!table)
        return;
    bool inside = false;
    TDynVarArray *node = NodeAt(table, path, inside);
    // Only the value is replaced; the children of the node stay.
    if (inside)
        node->Value = value;
}

// --- Shaping ------------------------------------------------------------------------------

namespace {

// Counts stop growing here, far above MaxTableElements, so a saturated count is still refused, and
// the sum of two such counts fits easily in 64 bits.
constexpr int64_t Saturated = int64_t(1) << 40;

int64_t SatAdd(int64_t a, int64_t b)
{
    return std::min(Saturated, a + b);
}

int64_t SatMul(int64_t a, int64_t b)
{
    if (a == 0 || b == 0)
        return 0;
    // The division tests for excess before multiplying, so the product cannot overflow.
    return a > Saturated / b ? Saturated : std::min(Saturated, a * b);
}

// Nodes that shaping a new empty node at this level would create below it.
int64_t NewNodesBelowEmpty(const std::vector<int> &counts, size_t level)
{
    // For counts {2, 3} from level 0, the width goes 2, 6 and the total 2, 8. A count of 0 ends
    // the loop, since an empty node left as it is has no children to shape further.
    int64_t total = 0;
    int64_t width = 1;
    for (size_t k = level; k < counts.size() && counts[k] > 0; ++k) {
        width = SatMul(width, counts[k]);
        total = SatAdd(total, width);
    }
    return total;
}

// Nodes that EnsureTableDims would create below an existing node.
int64_t NewNodesBelow(const TDynVarArray &node, const std::vector<int> &counts, size_t level)
{
    if (level >= counts.size())
        return 0;
    // Mirrors Shape and must change with it. Children to be freed are not subtracted. For a root
    // with two childless children and counts {3, 4}, the kept ones need 4 each and the new one 1 +
    // 4, so 13 nodes.
    const int wanted = counts[level] > 0 ? counts[level] : node.Count();
    int64_t total = 0;
    const int kept = std::min(wanted, node.Count());
    for (int i = 0; i < kept && total < Saturated; ++i)
        total = SatAdd(total, NewNodesBelow(*node.GetChild(i), counts, level + 1));
    if (wanted > kept)
        total = SatAdd(total, SatMul(wanted - kept, 1 + NewNodesBelowEmpty(counts, level + 1)));
    return total;
}

void Shape(TDynVarArray &node, const std::vector<int> &counts, size_t level)
{
    if (level >= counts.size())
        return;
    // The resize comes before the descent, so the children just created are shaped too.
    if (counts[level] > 0)
        node.SetCount(counts[level]);
    for (auto &child : node.Children())
        Shape(*child, counts, level + 1);
}

} // namespace

bool EnsureTableDims(TDynVarArray &table, const std::vector<int> &counts)
{
    if (!TableSizeGuard(NewNodesBelow(table, counts, 0)))
        return false;
    Shape(table, counts, 0);
    return true;
}

bool EnsureTableDims(std::unique_ptr<TDynVarArray> &table, const std::vector<int> &counts)
{
    if (table)
        return EnsureTableDims(*table, counts);
    // The root itself is not part of the count. On refusal the pointer stays null.
    if (!TableSizeGuard(NewNodesBelowEmpty(counts, 0)))
        return false;
    table = std::make_unique<TDynVarArray>();
    Shape(*table, counts, 0);
    return true;
}

bool EnsureTableLastDims(TDynVarArray &table, const std::vector<int> &counts)
{
    int64_t created = 0;
    const TDynVarArray *node = &table;
    for (size_t k = 0; k < counts.size(); ++k) {
        const int have = node ? node->Count() : 0;
        const int wanted = counts[k] > 0 ? counts[k] : have;
        created = SatAdd(created, std::max(0, wanted - have));
        // Follows the child that will be last after the resize. If the level grows, that child
        // does not exist yet, so node becomes null and the next level counts from 0: a root with
        // two children and counts {3, 4} gives 1 + 4 = 5.
        node = node && wanted > 0 && wanted <= have ? node->GetChild(wanted - 1) : nullptr;
    }
    if (!TableSizeGuard(created))
        return false;
    TDynVarArray *at = &table;
    for (size_t k = 0; k < counts.size() && at; ++k) {
        if (counts[k] > 0)
            at->SetCount(counts[k]);
        at = at->GetChild(at->Count() - 1);
    }
    return true;
}

bool EnsureTableLastDims(std::unique_ptr<TDynVarArray> &table, const std::vector<int> &counts)
{
    if (table)
        return EnsureTableLastDims(*table, counts);
    // Built aside, so that a refusal leaves the caller's pointer null.
    auto fresh = std::make_unique<TDynVarArray>();
    if (!EnsureTableLastDims(*fresh, counts))
        return false;
    table = std::move(fresh);
    return true;
}

int SortDistinctIntegers(std::vector<int> &values, int filler)
{
    std::vector<int> picked;
    picked.reserve(values.size());
    for (int v : values)
        if (v > -2147483647 && v != INT_MAX)
            picked.push_back(v);
    std::sort(picked.begin(), picked.end());
    picked.erase(std::unique(picked.begin(), picked.end()), picked.end());
    // The filler goes in first and the picked values over it; they are never more than values
    // holds. {5, 2, 5, INT_MAX} with filler 0 becomes {2, 5, 0, 0}, and the result is 2.
    std::fill(values.begin(), values.end(), filler);
    std::copy(picked.begin(), picked.end(), values.begin());
    return int(picked.size());
}

} // namespace jorvane
