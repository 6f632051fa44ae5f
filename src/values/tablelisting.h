#pragma once
// Text forms of tables (the indexed listing of the result box, the bracket forms, the
// tab-separated form), sub-tables by index path or ranges, shaping a table to given
// dimensions, and the sorted list of distinct indices. Values are written by
// VariantToDisplayText with the current imaginary-unit string.
#include "values/dynvararray.h"

#include <QString>

#include <memory>
#include <vector>

namespace jorvane {

// Longest listing before it is cut and ended by "...".
inline constexpr int MaxListingLength = 500;

// One entry per element, "[i; j]=value", each followed by a carriage return; in a table of
// depth 2 the entries of a row share a line, each followed by two blanks. Empty for null.
QString TableToIndexedText(const TDynVarArray *table);
// Brackets and ";" with CR LF once a line is longer than 79 characters. Empty for null.
QString TableToNestedText(const TDynVarArray *table);
// Brackets on one line; only elements at the table's full depth are written. Empty for null.
QString TableToNestedLine(const TDynVarArray *table);
// Tab-separated lines for depth 1, 2 or 3; empty for any other depth or null.
QString TableToTabText(const TDynVarArray *table);

// A copy of the node the path leads to (a negative index ends the path): the whole table
// for an empty path, an empty table for a null table or an index outside the table.
TDynVarArray SubTableAt(const TDynVarArray *table, const std::vector<int> &path);
// A copy keeping at each level k only the children From[k] .. To[k] (none when To < From);
// a level whose range is negative or runs past the children is copied whole.
TDynVarArray SubTableRange(const TDynVarArray *table, const std::vector<int> &from,
                           const std::vector<int> &to);

// Gives every node at level k (the root is level 0) Counts[k] children, creating empty ones
// or freeing from the end; a count of 0 leaves the nodes of that level as they were. A
// missing table is created. When the nodes to create would exceed the table size limit,
// TableSizeGuard refuses and nothing changes (false).
bool EnsureTableDims(std::unique_ptr<TDynVarArray> &table, const std::vector<int> &counts);
bool EnsureTableDims(TDynVarArray &table, const std::vector<int> &counts);
// The same, below the root only along the last child of each node.
bool EnsureTableLastDims(std::unique_ptr<TDynVarArray> &table, const std::vector<int> &counts);
bool EnsureTableLastDims(TDynVarArray &table, const std::vector<int> &counts);

// Stores Value in the node the path leads to; a null table or a path outside changes nothing.
void SetTableItemValue(TDynVarArray *table, const std::vector<int> &path, TComplexData value);

// The distinct values in increasing order at the front, the rest set to Filler; gives how
// many are distinct. -2147483648, -2147483647 and 2147483647 are never taken.
int SortDistinctIntegers(std::vector<int> &values, int filler);

} // namespace jorvane
