#pragma once
// The operator table with the arithmetic and elementary handlers, and helpers that compile and
// evaluate an entry.
#include "language/compiled/cfcomposite.h"
#include "language/engine/compilepasses.h"
#include "language/engine/evaluator.h"
#include "language/engine/lexer.h"
#include "language/optable/operatormemory.h"
#include "operators/builtinhandlers.h"
#include "values/complexfunctions.h"
#include "values/evalstate.h"

#include "tablefixture.h"

namespace jorvane {

class EvaluationTest : public OperatorTableTest {
protected:
    void SetUp() override
    {
        OperatorTableTest::SetUp();
        evalState().reset();
        lnState().reset();
        evaluatorState().reset();
        ClearOperatorHandlers();
        RegisterBuiltInHandlers();
        RegisterOperatorMemoryHandlers();
    }
    void TearDown() override
    {
        ClearReductionPlans();
        ClearOperatorHandlers();
        evalState().reset();
        OperatorTableTest::TearDown();
    }

    // Compiles the entry into a new function; fails the test when lexing fails.
    std::unique_ptr<CFcomposite> compile(const char *entry, int context = 0)
    {
        auto f = std::make_unique<CFcomposite>();
        EXPECT_TRUE(CompileExpression(QString::fromUtf8(entry), *f, context)) << entry;
        return f;
    }
    // The value of the entry at x (empty error texts first, as the analysis does).
    TComplexData value(const char *entry, TComplexData x = ComplexZero)
    {
        auto f = compile(entry);
        evalState().clearErrors();
        TTableResult table;
        TComplexData r;
        Evaluate(*f, x, x, x, table, r);
        return r;
    }
    // The token texts joined by blanks.
    static QString tokens(const CFcomposite &f)
    {
        return f.TokenTexts.join(QLatin1Char(' '));
    }
};

} // namespace jorvane
