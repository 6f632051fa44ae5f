// links: jv_language jv_operators jv_numerics jv_values jv_common
// Any entry text goes through lexing, the compilation passes and evaluation without reading
// outside the token list: a failed evaluation leaves 0 and no table, a second evaluation of the
// same function gives the same outcome, and the passes keep the token columns in step.
#include "language/compiled/cfcomposite.h"
#include "language/engine/compilepasses.h"
#include "language/engine/evaluator.h"
#include "language/engine/lexer.h"
#include "language/optable/operatortable.h"
#include "operators/builtinhandlers.h"
#include "values/evalstate.h"

#include <QString>

#include <cmath>
#include <cstdint>
#include <cstdlib>

using namespace jorvane;

namespace {

bool same(const TComplexData &a, const TComplexData &b)
{
    const auto eq = [](double x, double y) { return x == y || (std::isnan(x) && std::isnan(y)); };
    return eq(a.Real, b.Real) && eq(a.Imaginary, b.Imaginary);
}

void checkColumns(const CFcomposite &f)
{
    const auto n = std::size_t(f.TokenCount);
    if (f.TokenKinds.size() != n || f.TokenLevels.size() != n || f.TokenPointers.size() != n
        || std::size_t(f.TokenTexts.size()) != n || f.TokenFlags.size() != n)
        std::abort();
}

// Operators that evaluate an expression argument (derivatives, integrals, sums, solving...)
// evaluate it many times each: nested, their costs multiply, and three of them can keep an
// entry busy for minutes by design. Such entries are compiled and checked, not evaluated.
int expressionOperators(const CFcomposite &f)
{
    int n = 0;
    for (std::size_t i = 0; i < f.TokenExprArgs.size(); ++i)
        if (f.TokenExprArgs[i] > 0)
            ++n;
    for (const CFcompositePtr &nested : f.Nested)
        if (nested)
            n += expressionOperators(*nested);
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool built = [] {
        InitOperatorTables();
        RegisterBuiltInHandlers();
        return true;
    }();
    (void)built;
    if (size > 256)
        size = 256;
    // The first byte chooses the number mode and the calling context.
    const uint8_t mode = size > 0 ? data[0] : 0;
    evalState().reset();
    evalState().BNumberModeReal = (mode & 1) != 0;
    const int context = (mode >> 1) % 7;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data) + (size > 0),
                                           qsizetype(size > 0 ? size - 1 : 0));

    CFcomposite f;
    const bool compiled = CompileExpression(text, f, context);
    checkColumns(f);
    if (!compiled)
        return 0;

    TBoolArray flags;
    FindRecursiveReference(f, QStringLiteral("f"), flags);
    if (flags.size() != std::size_t(f.TokenCount))
        std::abort();
    UsesIntegExpert(&f);
    const int kind = RangeGivesTable(f, 0, f.TokenCount - 1);
    if (kind < 0 || kind > 2 || (f.TokenCount > 0 && kind == 0))
        std::abort();

    if (expressionOperators(f) > 2) {
        evalState().reset();
        return 0;
    }

    TComplexData results[2];
    bool tables[2];
    QString errors[2];
    for (int round = 0; round < 2; ++round) {
        evalState().clearErrors();
        TTableResult table;
        const TComplexData x(0.75, -0.25);
        Evaluate(f, x, x, x, table, results[round]);
        tables[round] = table != nullptr;
        errors[round] = evalState().ErrorText + evalState().MathErrorText;
        if (evalState().stopped() && (table || results[round].Real != 0.0
                                      || results[round].Imaginary != 0.0))
            std::abort();
        if (table && (results[round].Real != 0.0 || results[round].Imaginary != 0.0))
            std::abort();
    }
    if (tables[0] != tables[1] || errors[0] != errors[1] || !same(results[0], results[1]))
        std::abort();

    TComplexData one;
    Evaluate1(f, TComplexData(2.0, 0.0), one);
    CFcomposite copy;
    copy.CopyTokenRange(&f, 0, f.TokenCount - 1);
    RemoveParenthesesMergingText(copy);
    RemoveBrackets(copy);
    checkColumns(copy);
    evalState().reset();
    return 0;
}
