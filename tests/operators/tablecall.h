#pragma once
// Builds a call frame over arguments it keeps alive, runs a registered handler through it and
// gives the frame back for its result or result table.
#include "operators/operatorcall.h"

#include <QString>

#include <memory>
#include <vector>

namespace jorvane::testing {

struct TableCall {
    std::vector<TComplexData> args;
    std::vector<const TDynVarArray *> tables;
    std::vector<QString> texts;
    std::vector<TExprArgCallback> exprs;
    std::vector<TExprArg2Callback> exprs2;
    TOperatorCall call;

    TOperatorCall &run(TOperatorHandlerId id)
    {
        call = TOperatorCall(id, args);
        call.TableArgs = tables;
        call.TextArgs = texts;
        call.ExprArgs = exprs;
        call.ExprArgs2 = exprs2;
        InvokeOperatorHandler(id, call);
        return call;
    }
};

// A handler of a table and values; gives the frame after the call.
inline std::unique_ptr<TableCall> RunTable(TOperatorHandlerId id, const TDynVarArray *table,
                                           std::vector<TComplexData> args = {})
{
    auto c = std::make_unique<TableCall>();
    if (table)
        c->tables.push_back(table);
    c->args = std::move(args);
    c->run(id);
    return c;
}

inline std::unique_ptr<TableCall> RunValues(TOperatorHandlerId id, std::vector<TComplexData> args)
{
    auto c = std::make_unique<TableCall>();
    c->args = std::move(args);
    c->run(id);
    return c;
}

} // namespace jorvane::testing
