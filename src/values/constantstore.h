#pragma once
// The literal constants of a compiled function: one value cell per constant, each kept at its
// address for as long as the store holds it (tokens point at their cells). The cells are made
// in chunks rather than one allocation each: a line of a megabyte has half a million literals.
// Built under AddressSanitizer, every cell is an allocation of its own, so that a read past a
// cell or a cell never freed is still reported.
#include "values/complexdata.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace jorvane {

class TConstantStore {
public:
    TConstantStore() = default;
    TConstantStore(const TConstantStore &) = delete;
    TConstantStore &operator=(const TConstantStore &) = delete;
    // A move takes the cells over: their addresses stay valid.
    TConstantStore(TConstantStore &&other) noexcept;
    TConstantStore &operator=(TConstantStore &&other) noexcept;
    ~TConstantStore() = default;

    int Count() const { return count_; }
    // A new cell holding Value.
    TComplexData *Add(TComplexData value);
    // Room for More cells beyond Count in one chunk, for a list about to be filled.
    void Reserve(int more);
    // Frees every cell.
    void Clear();
    // True when the cells Next() gives one call after the other are the store's cells, all of
    // them, in the order they were added, followed by nullptr.
    template <class Next>
    bool IsExactly(Next &&next) const
    {
        for (const Chunk &c : chunks_)
            for (int j = 0; j < c.Used; ++j)
                if (next() != c.Cells.get() + j)
                    return false;
        return next() == nullptr;
    }
    // The same for a list of cells.
    bool IsExactly(const std::vector<const TComplexData *> &cells) const;

    friend void swap(TConstantStore &a, TConstantStore &b) noexcept;

private:
    struct Release {
        void operator()(TComplexData *cells) const;
    };
    struct Chunk {
        std::unique_ptr<TComplexData, Release> Cells;
        int Capacity = 0;
        int Used = 0;
    };
    void addChunk(int capacity);

    std::vector<Chunk> chunks_;
    int count_ = 0;
};

} // namespace jorvane
