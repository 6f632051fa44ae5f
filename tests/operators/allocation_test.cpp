// A scalar operator call allocates nothing: the plot evaluates once per pixel column, so the
// frame, the handlers and their success paths must stay off the heap. Counted by interposing
// the C allocator in this test program (glibc), which sees operator new and Qt's own
// allocations alike.
#include "operators/elementary.h"

#include "operatorsfixture.h"

#include <cstddef>
#include <cstdlib>
#include <vector>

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

namespace {
long allocationCount = 0;
} // namespace

#if JORVANE_COUNT_ALLOCATIONS
extern "C" {
void *__libc_malloc(std::size_t size);
void *__libc_calloc(std::size_t count, std::size_t size);
void *__libc_realloc(void *p, std::size_t size);
}

extern "C" void *malloc(std::size_t size) noexcept
{
    ++allocationCount;
    return __libc_malloc(size);
}

extern "C" void *calloc(std::size_t count, std::size_t size) noexcept
{
    ++allocationCount;
    return __libc_calloc(count, size);
}

extern "C" void *realloc(void *p, std::size_t size) noexcept
{
    ++allocationCount;
    return __libc_realloc(p, size);
}
#endif

namespace jorvane::testing {
namespace {

class AllocationTest : public OperatorsTest {
protected:
    void registerMore() override { RegisterElementaryHandlers(); }
};

TEST_F(AllocationTest, ScalarCallsStayOffTheHeap)
{
    if (!JORVANE_COUNT_ALLOCATIONS)
        GTEST_SKIP() << "allocations are not counted in this build";
    std::vector<TOperatorHandlerId> ids = {ohConj, ohInt, ohNint};
    for (int i = ohEqual; i <= ohNan; ++i)
        ids.push_back(TOperatorHandlerId(i));
    // Two argument sets, so that every function has its domain in one of them (a refusal builds
    // its message, which may allocate; only successful calls are counted).
    const TComplexData inside[3] = {{0.5, 0.25}, {2.5, 0}, {3.5, 0}};
    const TComplexData outside[3] = {{1.5, 0.25}, {2.5, 0}, {3.5, 0}};
    for (bool real : {true, false}) {
        evalState().BNumberModeReal = real;
        for (TOperatorHandlerId id : ids) {
            int successes = 0;
            for (const TComplexData *args : {inside, outside}) {
                evalState().clearErrors();
                const long before = allocationCount;
                {
                    TOperatorCall call(id, std::span<const TComplexData>(args, 3));
                    InvokeOperatorHandler(id, call);
                }
                const long count = allocationCount - before;
                const EvalState &s = evalState();
                if (s.ErrorText.isEmpty() && s.MathErrorText.isEmpty()
                    && s.DeferredErrorText.isEmpty()) {
                    ++successes;
                    EXPECT_EQ(count, 0) << OperatorHandlerName(id) << " real mode " << real;
                }
            }
            EXPECT_GT(successes, 0) << OperatorHandlerName(id) << " real mode " << real;
        }
    }
}

} // namespace
} // namespace jorvane::testing
