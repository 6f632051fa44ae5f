#pragma once
// Large working buffers backed by huge pages. A very long entry line fills tens of megabytes of
// token columns and program steps; touched page by page, every 4 KB costs a page fault, and the
// faults, not the work, then dominate the analysis. Advising the kernel before the buffer is
// written lets it map 2 MB at a time (where transparent huge pages are available on request).
#include <cstddef>

namespace jorvane {

// Buffers smaller than this are left alone.
inline constexpr std::size_t HugePageAdviceMinimum = std::size_t(2) << 20;

// A hint only: nothing happens on systems without it, for small buffers, or when refused.
void AdviseHugePages(const void *data, std::size_t bytes);

// The buffer of a vector-like container as far as its capacity.
template <class V>
void AdviseHugePages(const V &v)
{
    if (v.capacity() > 0)
        AdviseHugePages(static_cast<const void *>(v.data()), std::size_t(v.capacity()) * sizeof(*v.data()));
}

} // namespace jorvane
