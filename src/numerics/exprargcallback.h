#pragma once
// The function handed to a numerical routine: an expression argument of an operator, evaluated
// at a value. Whatever the caller needs to evaluate it (its compiled expression, the values it
// holds fixed, an outer function it wraps) is captured in the callable itself, so every call
// carries its own context and nested calls never share argument slots.
#include <complex>
#include <functional>

#include "values/complexdata.h"
#include "values/evalstate.h"

namespace jorvane {

// Evaluates the expression at X into Result. A failed evaluation leaves ComplexZero in Result
// and a message in one of the error texts of evalState().
using TExprArgCallback = std::function<void(const TComplexData &X, TComplexData &Result)>;

// The numerical routines compute on std::complex and meet the value type only at the edges.
using Cx = std::complex<double>;

inline Cx toCx(const TComplexData &v) { return {v.Real, v.Imaginary}; }
inline TComplexData fromCx(const Cx &v) { return {v.real(), v.imag()}; }

// f(x), starting from ComplexZero as every handler's result does.
inline Cx callAt(const TExprArgCallback &f, const Cx &x)
{
    TComplexData result = ComplexZero;
    f(fromCx(x), result);
    return toCx(result);
}

// Any of the three error texts set.
inline bool anyErrorText()
{
    const EvalState &s = evalState();
    return !s.ErrorText.isEmpty() || !s.MathErrorText.isEmpty() || !s.DeferredErrorText.isEmpty();
}

// Keeps what was reported before a routine started: the three texts are saved and emptied on
// entry, so the routine sees only what its own evaluations leave; on exit an earlier text comes
// back in place of the routine's own (an earlier report is never lost, and a deferred one is
// shown first because it happened first).
class ErrorTextGuard {
public:
    ErrorTextGuard();
    ~ErrorTextGuard();
    ErrorTextGuard(const ErrorTextGuard &) = delete;
    ErrorTextGuard &operator=(const ErrorTextGuard &) = delete;

private:
    QString error_;
    QString math_;
    QString deferred_;
};

} // namespace jorvane
