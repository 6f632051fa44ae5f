#pragma once
// Calling table handlers through the frame, and comparing the tables they make.
#include "operators/operatorcall.h"

#include <gtest/gtest.h>

#include <complex>
#include <memory>
#include <string>
#include <vector>

namespace jorvane::testing {

// Runs the handler on the tables (and values) and returns the table it made (an empty one when
// it made none); the value result goes to *result when asked.
inline std::unique_ptr<TDynVarArray> CallTables(TOperatorHandlerId id, std::vector<const TDynVarArray *> tables,
                                                std::vector<TComplexData> args = {}, TComplexData *result = nullptr)
{
    TOperatorCall call(id, args);
    call.TableArgs = tables;
    InvokeOperatorHandler(id, call);
    if (result)
        *result = call.Result;
    return call.ResultTable ? std::move(call.ResultTable) : std::make_unique<TDynVarArray>();
}

// Same shape everywhere and leaf values within tol (absolute).
inline void ExpectTableNear(const TDynVarArray &got, const TDynVarArray &want, double tol,
                            const std::string &where = "")
{
    ASSERT_EQ(got.Count(), want.Count()) << where;
    if (want.Count() == 0) {
        EXPECT_NEAR(got.Value.Real, want.Value.Real, tol) << where;
        EXPECT_NEAR(got.Value.Imaginary, want.Value.Imaginary, tol) << where;
        return;
    }
    for (int i = 0; i < want.Count(); ++i)
        ExpectTableNear(*got.GetChild(i), *want.GetChild(i), tol, where + "[" + std::to_string(i) + "]");
}

inline std::complex<double> Cx2(const TComplexData &z) { return {z.Real, z.Imaginary}; }

} // namespace jorvane::testing
