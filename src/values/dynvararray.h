#pragma once
// Tables of the expression language: n-dimensional, possibly ragged trees of complex values.
// A node has an ordered list of children it owns and one value; a leaf's value is an element.
// Nodes keep their addresses for their whole life (children are held by pointer), so that
// compiled functions and evaluator stacks may refer to a node inside a table.
// Copying a node copies its whole subtree; moving it moves the subtree without copying.
#include "values/complexdata.h"
#include "values/tablesizeguard.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace jorvane {

class BinaryReader;
class BinaryWriter;

class TDynVarArray {
public:
    TComplexData Value;

    TDynVarArray() = default;
    explicit TDynVarArray(TComplexData value) : Value(value) {}
    TDynVarArray(const TDynVarArray &other);
    TDynVarArray(TDynVarArray &&other) noexcept = default;
    TDynVarArray &operator=(const TDynVarArray &other);
    TDynVarArray &operator=(TDynVarArray &&other) noexcept;
    ~TDynVarArray() = default;

    int Count() const { return int(children_.size()); }
    // N children: shrinking frees the surplus from the end, growing appends empty nodes.
    // A negative N counts as 0.
    void SetCount(int n);
    // Child I, or nullptr when I is outside 0..Count-1.
    TDynVarArray *GetChild(int i) { return valid(i) ? children_[size_t(i)].get() : nullptr; }
    const TDynVarArray *GetChild(int i) const
    {
        return valid(i) ? children_[size_t(i)].get() : nullptr;
    }
    TDynVarArray *GetItem(int i) { return GetChild(i); }
    const TDynVarArray *GetItem(int i) const { return GetChild(i); }
    // The value of child I, read or written in place; nullptr when I is out of range.
    TComplexData *GetValuePtr(int i) { return valid(i) ? &children_[size_t(i)]->Value : nullptr; }
    // Appends a child (taking the node over) and returns it.
    TDynVarArray &AppendChild(TDynVarArray child = TDynVarArray());

    void SetValue(TComplexData v) { Value = v; }
    void SetComplex(double re, double im)
    {
        Value.Real = re;
        Value.Imaginary = im;
    }

    // Deep copy of Source. A null Source only empties the child list (the value stays).
    void Assign(const TDynVarArray *source);
    // The same copy with every value conjugated.
    void AssignConjugate(const TDynVarArray *source);
    // Same counts, values and subtrees (values compared exactly).
    bool Equals(const TDynVarArray *other) const;
    // 0 for a leaf, else 1 + the largest depth of the children.
    int Depth() const;

    // Every leaf of the subtree gets V; inner nodes keep their values.
    void SetAllTo(TComplexData v);
    // Every node Level steps below this one becomes a copy of Source (Level 1: the children).
    void FillLevel(const TDynVarArray *source, int level);

    // Depth 1: never sorted when Count >= 2. Depth 2: rows ordered by the real part of their
    // first element. Deeper tables and tables of fewer than two children count as sorted.
    bool IsSorted(bool ascending) const;
    // Depth 1: children by the real part of their value; depth 2: rows by the real part of
    // their first element. Subtrees are moved, not copied. Not stable.
    void Sort(bool ascending);

    // Writes the block Source into this table from the positions Lows (one per dimension,
    // outermost first) to Highs; a table too short for the block is replaced by the block.
    void SetSubRange(const TDynVarArray *source, const std::vector<int> &lows,
                     const std::vector<int> &highs);
    // This node becomes the block of Source from Lows to Highs (only positions that exist).
    void ExtractSubRange(const TDynVarArray *source, const std::vector<int> &lows,
                         const std::vector<int> &highs);

    // The table-file node form (values/tablefile.h): this node and its subtree in pre-order.
    void SaveToFile(BinaryWriter &f) const;
    // MaxNodes: the most nodes taken (see tablefile.h).
    void LoadFromFile(BinaryReader &f, bool &OK, int &NodeCount, std::int64_t MaxNodes = MaxTableElements);

    // Direct access to the children, for loops over whole tables.
    using ChildList = std::vector<std::unique_ptr<TDynVarArray>>;
    const ChildList &Children() const { return children_; }
    ChildList &Children() { return children_; }

    // True when Node is this node or lies in its subtree.
    bool Contains(const TDynVarArray *node) const;

private:
    bool valid(int i) const { return i >= 0 && size_t(i) < children_.size(); }
    void assignFrom(const TDynVarArray &source, bool conjugate);

    ChildList children_;
};

// The same tree over extended-precision reals, for the matrix routines.
class TDynExtendedArray {
public:
    long double Value = 0.0L;

    TDynExtendedArray() = default;
    TDynExtendedArray(const TDynExtendedArray &other);
    TDynExtendedArray(TDynExtendedArray &&other) noexcept = default;
    TDynExtendedArray &operator=(const TDynExtendedArray &other);
    TDynExtendedArray &operator=(TDynExtendedArray &&other) noexcept;

    int Count() const { return int(children_.size()); }
    void SetCount(int n);
    TDynExtendedArray *GetChild(int i)
    {
        return i >= 0 && size_t(i) < children_.size() ? children_[size_t(i)].get() : nullptr;
    }
    const TDynExtendedArray *GetChild(int i) const
    {
        return i >= 0 && size_t(i) < children_.size() ? children_[size_t(i)].get() : nullptr;
    }
    void SetValue(long double x) { Value = x; }
    // Deep copy; a null Source empties the child list and keeps the value.
    void Assign(const TDynExtendedArray *source);

private:
    std::vector<std::unique_ptr<TDynExtendedArray>> children_;
};

} // namespace jorvane
