// A scalar operator call allocates nothing: the plot evaluates once per pixel column, so the
// frame, the handlers and their success paths must stay off the heap.
#include "../allocationcount.h"
#include "operators/elementary.h"

#include "operatorsfixture.h"

#include <cstddef>
#include <cstdlib>
#include <vector>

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
