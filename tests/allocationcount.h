#pragma once
// Counts the calls of the C allocator in a test program (glibc), which sees operator new and
// Qt's own allocations alike: included by ONE source file of the program, which then reads
// allocationCount around the work that must stay off the heap.
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define JORVANE_COUNT_ALLOCATIONS 0 // the sanitizers own the allocator
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define JORVANE_COUNT_ALLOCATIONS 0
#endif
#endif
#if !defined(JORVANE_COUNT_ALLOCATIONS) && defined(__GLIBC__)
#define JORVANE_COUNT_ALLOCATIONS 1
#endif
#ifndef JORVANE_COUNT_ALLOCATIONS
#define JORVANE_COUNT_ALLOCATIONS 0
#endif

inline long allocationCount = 0;
// The largest block asked for since a test set it to 0.
inline std::size_t largestAllocation = 0;

#if JORVANE_COUNT_ALLOCATIONS
extern "C" {
void *__libc_malloc(std::size_t size);
void *__libc_calloc(std::size_t count, std::size_t size);
void *__libc_realloc(void *p, std::size_t size);
}

extern "C" void *malloc(std::size_t size) noexcept
{
    ++allocationCount;
    largestAllocation = size > largestAllocation ? size : largestAllocation;
    return __libc_malloc(size);
}

extern "C" void *calloc(std::size_t count, std::size_t size) noexcept
{
    ++allocationCount;
    largestAllocation = count * size > largestAllocation ? count * size : largestAllocation;
    return __libc_calloc(count, size);
}

extern "C" void *realloc(void *p, std::size_t size) noexcept
{
    ++allocationCount;
    largestAllocation = size > largestAllocation ? size : largestAllocation;
    return __libc_realloc(p, size);
}
#endif

