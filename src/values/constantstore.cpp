/*
 * Keeps value cells at fixed addresses by constructing them in place inside raw chunks that are
 * never reallocated. Adding fills the last chunk and opens another when it is full; reserving may
 * open one earlier. Moves and swaps hand over the chunk list, so cells change owner but not
 * address. The total count is kept beside the per-chunk fill counts, and both must change
 * together.
 */
#include "values/constantstore.h"

#include "common/program/hugepages.h"

#include <algorithm>
#include <new>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#define JV_CELL_PER_ALLOCATION 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define JV_CELL_PER_ALLOCATION 1
#endif
#endif

namespace jorvane {

namespace {

#ifdef JV_CELL_PER_ALLOCATION
constexpr bool CellPerAllocation = true;
#else
constexpr bool CellPerAllocation = false;
#endif

// The first chunk of a store filled one cell at a time; each further one doubles the room.
constexpr int FirstChunk = 4;
constexpr int LargestGrowth = 1 << 16;

} // namespace

void TConstantStore::Release::operator()(TComplexData *cells) const
{
    ::operator delete(static_cast<void *>(cells));
}

TConstantStore::TConstantStore(TConstantStore &&other) noexcept
    : chunks_(std::move(other.chunks_)), count_(std::exchange(other.count_, 0))
{
    other.chunks_.clear();
}

TConstantStore &TConstantStore::operator=(TConstantStore &&other) noexcept
{
    if (this != &other) {
        chunks_ = std::move(other.chunks_);
        other.chunks_.clear();
        count_ = std::exchange(other.count_, 0);
    }
    return *this;
}

void swap(TConstantStore &a, TConstantStore &b) noexcept
{
    a.chunks_.swap(b.chunks_);
    std::swap(a.count_, b.count_);
}

void TConstantStore::addChunk(int capacity)
{
    // The cells are made as they are added: room reserved and never used is never touched.
    Chunk chunk;
    chunk.Cells.reset(static_cast<TComplexData *>(
        ::operator new(std::size_t(capacity) * sizeof(TComplexData))));
    chunk.Capacity = capacity;
    AdviseHugePages(chunk.Cells.get(), std::size_t(capacity) * sizeof(TComplexData));
    chunks_.push_back(std::move(chunk));
}

TComplexData *TConstantStore::Add(TComplexData value)
{
    if (chunks_.empty() || chunks_.back().Used == chunks_.back().Capacity) {
        // With cells added singly the chunks hold 4, 4, 8, 16 and so on, since each takes the
        // count so far, up to 65536.
        const int room = CellPerAllocation ? 1
                         : chunks_.empty() ? FirstChunk
                                           : std::clamp(count_, FirstChunk, LargestGrowth);
        addChunk(room);
    }
    Chunk &c = chunks_.back();
    TComplexData *cell = new (c.Cells.get() + c.Used) TComplexData(value);
    ++c.Used;
    ++count_;
    return cell;
}

void TConstantStore::Reserve(int more)
{
    if (CellPerAllocation || more <= 0)
        return;
    const int left = chunks_.empty() ? 0 : chunks_.back().Capacity - chunks_.back().Used;
    // A tail too small for the list is left unused, because adding looks at the last chunk only;
    // comparisons go by Used and so skip the gap.
    if (left < more)
        addChunk(more);
}

void TConstantStore::Clear()
{
    chunks_.clear();
    count_ = 0;
}

bool TConstantStore::IsExactly(const std::vector<const TComplexData *> &cells) const
{
    std::size_t k = 0;
    // Past its end the list gives nullptr, so a shorter one fails at the first cell it lacks.
    return IsExactly([&]() -> const TComplexData * {
        return k < cells.size() ? cells[k++] : nullptr;
    });
}

} // namespace jorvane
