#pragma once
// The evaluators of compiled functions and the callbacks through which an operator with
// expression arguments (deriv, integ, somme, param ...) evaluates them.
//
// The four evaluators are free functions taking the function first; they reduce its token list
// level by level through the operator handlers and leave a value, or a table in TableResult.
// An operator that fails leaves its message in ErrorText or MathErrorText of evalState(); the
// evaluation then stops with ComplexZero and no table.
#include "values/complexdata.h"
#include "values/dynvararray.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <span>

namespace jorvane {

class CFcomposite;

using TTableResult = std::unique_ptr<TDynVarArray>;

// State shared by every evaluation of the process.
struct EvaluatorState {
    // The sub-functions of the first three expression arguments of the operator being applied.
    std::array<CFcomposite *, 3> ExprArgSlots{};
    // The programs the expression arguments of that operator were found to have on their first
    // evaluation: the following ones run them directly (the evaluator's own).
    std::array<void *, 3> ExprArgPrograms{};
    // Operators with expression arguments being applied (the programs are held only then).
    int Applications = 0;
    // The argument of a stored operator called without arguments; 0 at the start of each
    // evaluation.
    TComplexData ZeroArgument = ComplexZero;
    // Depth of nested evaluations (stored operators calling stored operators).
    int Depth = 0;
    // Set when an evaluation of the running analysis went deeper than the evaluator allows.
    bool DepthLimitReached = false;
    // Steps left before the evaluator looks at the clock and the stop request again.
    int StepsUntilPoll = 1;
    // False: every evaluation reduces the token list, never a function's program (the tests
    // that compare the two ways).
    bool UsePrograms = true;
    void reset() { *this = EvaluatorState(); }
};
// The one state of the process, reached without a call: a plot looks at it on every point.
extern EvaluatorState TheEvaluatorState;
inline EvaluatorState &evaluatorState() { return TheEvaluatorState; }

// The deepest nesting of stored operators an evaluation follows.
inline constexpr int MaxEvaluationDepth = 256;
// The error text of a call nested deeper than MaxEvaluationDepth.
QString EvaluationDepthMessage(const QString &name);

// Watches an entry-line analysis for its lifetime (the outermost one counts): once it has run
// longer than the wait threshold the wait window shows, the evaluator pumps events through the
// progress host at short intervals, and a stop request ends every evaluation that follows with
// "calcul arrêté" until the analysis ends, unless an operator answered it with its value (a sum
// outside any expression argument gives its partial value and the line goes on from it). The
// wait window is closed at the end.
class TAnalysisWatch {
public:
    TAnalysisWatch();
    ~TAnalysisWatch();
    TAnalysisWatch(const TAnalysisWatch &) = delete;
    TAnalysisWatch &operator=(const TAnalysisWatch &) = delete;
};

// x = X; both variables of a graph function take X. Ctx1 and Ctx2 go to point_hist and to nested
// full evaluations.
void Evaluate(CFcomposite &function, const TComplexData &X, const TComplexData &Ctx1,
              const TComplexData &Ctx2, TTableResult &TableResult, TComplexData &Result);
// The same for a function evaluated once and then dropped (an entry line): its reduction order
// and program are made for this evaluation only.
void EvaluateOnce(CFcomposite &function, const TComplexData &X, const TComplexData &Ctx1,
                  const TComplexData &Ctx2, TTableResult &TableResult, TComplexData &Result);
// One value in, a scalar out (a table value gives ComplexZero).
void Evaluate1(CFcomposite &function, const TComplexData &X, TComplexData &Result);
// x = X, y = Y.
void Evaluate2(CFcomposite &function, const TComplexData &X, const TComplexData &Y,
               const TComplexData &Ctx1, const TComplexData &Ctx2, TTableResult &TableResult,
               TComplexData &Result);
// The formal variables take Args in order (at least one value).
void EvaluateN(CFcomposite &function, const TComplexData &X, const TComplexData &Ctx1,
               const TComplexData &Ctx2, std::span<const TComplexData> Args,
               TTableResult &TableResult, TComplexData &Result);

// One function evaluated at point after point, as a plot samples it column by column: what
// Evaluate(function, X, Ctx1, Ctx2, ...) gives, with the function's program found once. A point
// then costs its steps and a look at a few counters that tell whether the function's tokens,
// the handlers or the evaluator's store of programs changed since; when they did, or when the
// function has no program, the point goes through Evaluate. The function must outlive it.
class TPointEvaluator {
public:
    explicit TPointEvaluator(CFcomposite *function = nullptr) : f_(function) {}
    CFcomposite *Function() const { return f_; }
    void Evaluate(const TComplexData &X, const TComplexData &Ctx1, const TComplexData &Ctx2,
                  TTableResult &TableResult, TComplexData &Result);

private:
    // The general way, apart from the points that run the program.
    [[gnu::noinline]] void evaluateAndBind(const TComplexData &X, const TComplexData &Ctx1,
                                           const TComplexData &Ctx2, TTableResult &TableResult,
                                           TComplexData &Result);
    void bind();
    CFcomposite *f_;
    void *entry_ = nullptr; // the evaluator's record of the function and its program
    std::uint64_t stamp_ = 0, epoch_ = 0, generation_ = 0;
};

// R := Evaluate1 of the sub-function in slot 1, 2 or 3 for V.
void ExprCallback1(const TComplexData &V, TComplexData &R);
void ExprCallback2(const TComplexData &V, TComplexData &R);
void ExprCallback3(const TComplexData &V, TComplexData &R);
// R := Evaluate2 of the sub-function in slot 1, 2 or 3 with x = U, y = W (a table gives 0).
void ExprCallbackXY1(const TComplexData &U, const TComplexData &W, TComplexData &R);
void ExprCallbackXY2(const TComplexData &U, const TComplexData &W, TComplexData &R);
void ExprCallbackXY3(const TComplexData &U, const TComplexData &W, TComplexData &R);

// Forgets the reduction orders worked out so far (tests; the cache checks itself otherwise).
void ClearReductionPlans();

} // namespace jorvane
