#pragma once
// Romberg quadrature of a callback between complex bounds (finite ranges with the trapezoid
// rule, infinite tails with the midpoint rule in 1/x) and Neville extrapolation. Long runs show
// the progress window and end when a Stop button raises a stop flag.
#include <span>

#include "numerics/exprargcallback.h"

namespace jorvane {

// Depths of the integrations under way; only the outermost call opens the progress window.
struct IntegrationState {
    int IntegNesting = 0;
    int IntegProNesting = 0;
    // Set while an integ takes its trapezoid samples: an integ evaluated there is confirmed by
    // the enclosing one, whose check takes its samples with this flag down.
    bool ConfirmedOutside = false;
    void reset() { *this = IntegrationState(); }
};
IntegrationState &integrationState();

// Stop text left by the integrations, after the operator's name and ": |" or a bare "|".
inline constexpr const char *StopMessage = "calcul arrêté";

// Integral of f from a to b with relative tolerance eps. Messages start with name ("integ",
// "integminf", ...); what was reported before the call is kept.
TComplexData IntegRomberg(const TExprArgCallback &f, const TComplexData &a, const TComplexData &b,
                          double eps, const QString &name = QStringLiteral("integ"));

// Stage n (1, 2, ...) of the extended trapezoidal rule, refining s in place. done and total
// count the points of the whole integration for the gauge.
void TrapezoidStep(const TExprArgCallback &f, const TComplexData &a, const TComplexData &b,
                   TComplexData &s, int n, bool progressShown, qint64 done, qint64 total,
                   const QString &name = QStringLiteral("integ"));

// Stage n of the midpoint rule in t = 1/x on [1/b, 1/a] (a, b nonzero, same sign; 1e100 stands
// for infinity). Points at which f cannot be evaluated add nothing and are counted in dropped.
void MidInfStep(const TExprArgCallback &f, const TComplexData &a, const TComplexData &b,
                TComplexData &s, int n, bool progressShown, qint64 done, qint64 total,
                int &dropped);
using TInfStepRoutine = void (*)(const TExprArgCallback &, const TComplexData &,
                                 const TComplexData &, TComplexData &, int, bool, qint64, qint64,
                                 int &);

// Romberg on an open interval with step ratio 1/9. An integrand that cannot be evaluated at
// some points gives "non convergence" rather than a value missing those points.
TComplexData ZINFROMBERG(const TExprArgCallback &f, const TComplexData &a, const TComplexData &b,
                         TInfStepRoutine step, double eps);

// Neville extrapolation of ya (complex) at the real abscissa x; xa and ya have n entries.
void XPOLINT(std::span<const double> xa, std::span<const TComplexData> ya, int n, double x,
             TComplexData &y, TComplexData &dy);
// The same with complex abscissae.
void POLINT(std::span<const TComplexData> xa, std::span<const TComplexData> ya, int n,
            const TComplexData &x, TComplexData &y, TComplexData &dy);

// Advice box after a failed integ: 0 = try integpro, 1 = try integexpert.
void IntegFailureAdvice(int which);

// The texts of the advice boxes.
QString IntegAdviceText(int which);
QString IntegExpertWarningText();

} // namespace jorvane
