/*
 * Evaluates the elementary functions: roots, exponentials, logarithms, factorial, trigonometric
 * and hyperbolic functions with their inverses, rounding, angle conversion and the nan mask. Each
 * handler copies its arguments into locals first and then calls StartValueHandler; where the two
 * modes differ, the value returned chooses between a real path, computed from the real part alone,
 * and a complex path. Helpers such as Plain, Reciprocal and ArcOfInverse hold the control flow
 * that several functions share, and the public handlers pass them function pointers and message
 * texts. A refused argument is reported through OperatorError or DeferredError, or written
 * straight into ErrorText by nan and FactorialOfTrunc. RegisterElementaryHandlers ties the
 * handlers to their operator identities.
 */
#include "operators/elementary.h"

#include "common/maths/rounding.h"
#include "operators/arithmetic.h"
#include "operators/handlerhelpers.h"
#include "values/complexarith.h"
#include "values/complexfunctions.h"

#include <cmath>
#include <iterator>
#include <limits>

namespace jorvane {

namespace {

using LD = long double;

// Placed in the result of exp when the argument is refused, next to the error text.
constexpr double RefusedExponential = 1e150;
constexpr double HyperbolicSaturation = 340.0;
// The first positive value that a signed 64-bit integer cannot hold; a double represents it
// exactly, so a >= test against it has no rounding doubt.
constexpr double TruncationLimit = 9.223372036854776e18; // 2^63
// 170! is about 7.26e306 and still fits a double; 171! is about 1.24e309 and does not.
constexpr double FactorialLimit = 170.0;
constexpr LD DegToRad = 0.017453292519943295769L;
constexpr LD RadToDeg = 57.295779513082320877L;
// log10(e) to the full extended precision: a constant short by 8e-16 would make log(1000)
// 2.9999999999999942, and int(log(1000)) 2.
constexpr LD Log10E = 0.434294481903251827651128918916605082L;

// The text is built on the first call and then shared by reference, so later refusals reuse the
// same string.
const QString &ArgumentInvalid()
{
    static const QString text = QStringLiteral("argument non valide");
    return text;
}

const QString &ArgumentTooLarge()
{
    static const QString text = QStringLiteral("argument trop grand");
    return text;
}

// "detail, argument non valide", or the bare text without a detail. Built only on a refusal, so
// that a successful call allocates nothing.
QString Invalid(const char *detail)
{
    return detail ? Detail(detail, ArgumentInvalid()) : ArgumentInvalid();
}

// Real results are computed in extended precision and rounded once when stored.
void SetReal(TOperatorCall &call, LD value)
{
    // Only the real part is written. The imaginary part keeps what StartValueHandler, or an
    // earlier assignment in the handler, put there.
    call.Result.Real = double(value);
}

// The handlers that only map x to f(x) in real mode and to F(A) in complex mode.
template <LD (*Real)(LD), TComplexData (*Complex)(TComplexData)>
void Plain(TOperatorCall &call)
{
    // Both functions are template parameters, so each pair gets its own instance and a handler is
    // a single line. Use it only where no argument has to be refused, since there is no error path
    // here.
    const TComplexData a = call.Arg(0);
    if (StartValueHandler(call))
        SetReal(call, Real(LD(a.Real)));
    else
        call.Result = Complex(a);
}

// The standard functions are overloaded and have no single address. These wrappers fix the long
// double version, so that they can serve as template arguments and function pointers.
LD Cosh(LD x) { return std::cosh(x); }
LD Sinh(LD x) { return std::sinh(x); }
LD Tanh(LD x) { return std::tanh(x); }
LD Atan(LD x) { return std::atan(x); }
LD Asinh(LD x) { return std::asinh(x); }

} // namespace

// Rounds to the nearest integer with halves going away from zero: 2.5 becomes 3.0 and then 3,
// while -2.5 becomes -3.0 and then -3. The value passes through a 64-bit integer, so the caller
// must keep |x| below 2^63, as ToInteger does before calling it.
double RoundHalfAway(double x)
{
    const LD shifted = x > 0 ? LD(x) + 0.5L : LD(x) - 0.5L;
    // Truncated while still extended: 0.49999999999999994 + 0.5 must not round up to 1 first.
    return double(TruncToInt64(double(std::trunc(shifted))));
}

// Factorial of x with its fraction cut off: 5.7 gives 5! = 120, and 0.5 gives 0! = 1. It can be
// called without OpFactorial, so it does its own range checks; its error text carries no operator
// name.
double FactorialOfTrunc(double x)
{
    if (x < 0) {
        evalState().ErrorText = Detail("x<0", ArgumentInvalid());
        return 0.0;
    }
    // This must come before the integer conversion. A NaN turned into INT64_MIN would skip the
    // loop and come out as 1.
    if (std::isnan(x))
        return x;
    // 171! and beyond overflow; this also keeps huge x from looping.
    if (x > FactorialLimit + 1)
        return std::numeric_limits<double>::infinity();
    // At most 171 here, so the loop is short. For exactly 171 the last product overflows to
    // infinity, the same answer as the early return above.
    const std::int64_t n = TruncToInt64(x);
    double d = 1.0;
    for (std::int64_t k = 2; k <= n; ++k)
        d *= double(k);
    return d;
}

// Square root as the power one half. It reports success for every argument, so the bool tells the
// caller nothing about a.
bool ComplexSqrtValue(const TComplexData &a, TComplexData &r)
{
    r = ComplexPower(a, ComplexHalf);
    return true;
}

void OpSqrt(TOperatorCall &call)
{
    const TComplexData a = call.Arg(0);
    // StartValueHandler is an argument of SqrtValue, so it has finished before SqrtValue starts to
    // write call.Result. The same pattern in exp, cos, sin and tan depends on this order.
    if (!SqrtValue(a, StartValueHandler(call), call.Result))
        OperatorError("sqrt", ArgumentInvalid());
}

void OpExp(TOperatorCall &call)
{
    const TComplexData a = call.Arg(0);
    if (ExpValue(a, StartValueHandler(call), call.Result))
        return;
    // The value is set before the error is reported, so a refused exp carries 1e150 and not the
    // start value.
    call.Result = {RefusedExponential, 0.0};
    OperatorError("exp", ArgumentTooLarge());
}

namespace {

// ln and log: the same refusals, log scaled by log10(e).
void Logarithm(TOperatorCall &call, const char *name, LD scale)
{
    const TComplexData a = call.Arg(0);
    const bool real = StartValueHandler(call);
    // Only ln tries LnValue. When that declines, the code below works out which refusal applies;
    // log goes straight there and scales at the end, for example ln(1000) = 6.9078 times 0.43429 =
    // 3. The exact comparison is sound because ln passes the literal 1.0L.
    if (scale == 1.0L && LnValue(a, real, call.Result))
        return;
    if (real) {
        if (a.Real < 0)
            OperatorError(name, ArgumentInvalid());
        else if (a.Real == 0)
            OperatorError(name, QStringLiteral("-infini"));
        else
            SetReal(call, std::log(LD(a.Real)) * scale);
        return;
    }
    if (IsZero(a)) {
        OperatorError(name, QStringLiteral("-infini"));
        return;
    }
    // Dividing a complex logarithm by ln(10) is a real scaling, so the modulus part and the angle
    // part take the same factor.
    const TComplexData l = ComplexLn(a);
    call.Result = TComplexData(double(l.Real * scale), double(l.Imaginary * scale));
}

} // namespace

void OpLn(TOperatorCall &call) { Logarithm(call, "ln", 1.0L); }
void OpLog(TOperatorCall &call) { Logarithm(call, "log", Log10E); }

void OpFactorial(TOperatorCall &call)
{
    const double x = call.Arg(0).Real;
    // The returned mode is ignored: factorial uses the real part in both modes.
    StartValueHandler(call);
    // Tested on x itself too: beyond 2^63 the truncation gives INT64_MIN, which is not above 170.
    if (TruncToInt64(x) > std::int64_t(FactorialLimit) || x >= FactorialLimit + 1) {
        OperatorError("!", Detail("x>170", ArgumentTooLarge()));
        return;
    }
    // Tested on x and not on its truncation: -0.5 would truncate to 0 and pass as 0! = 1.
    if (x < 0) {
        OperatorError("!", Detail("x<0", ArgumentInvalid()));
        return;
    }
    call.Result.Real = FactorialOfTrunc(x);
}

void OpAbs(TOperatorCall &call)
{
    const TComplexData a = call.Arg(0);
    call.Result = AbsValue(a, StartValueHandler(call));
}

void OpArg(TOperatorCall &call)
{
    const TComplexData a = call.Arg(0);
    const bool real = StartValueHandler(call);
    // SafeArcTan2 takes y first, then x. In real mode y is forced to 0, so an imaginary part left
    // in the argument cannot turn the angle.
    call.Result.Real = SafeArcTan2(real ? 0.0 : a.Imaginary, a.Real);
}

void OpRe(TOperatorCall &call)
{
    const TComplexData a = call.Arg(0);
    StartValueHandler(call);
    call.Result.Real = a.Real;
}

void OpIm(TOperatorCall &call)
{
    const TComplexData a = call.Arg(0);
    // In real mode nothing is written, and the result stays as StartValueHandler left it.
    if (!StartValueHandler(call))
        call.Result.Real = a.Imaginary;
}

void OpConj(TOperatorCall &call)
{
    const TComplexData a = call.Arg(0);
    if (StartValueHandler(call))
        call.Result.Real = a.Real;
    else
        call.Result = ComplexConjugate(a);
}

namespace {

// int and nint: parts of 2^63 or more are refused (deferred), the rest rounded by ROUND; a part
// that is not a number stays one.
void ToInteger(TOperatorCall &call, const char *name, double (*round)(double))
{
    const TComplexData a = call.Arg(0);
    const bool real = StartValueHandler(call);
    // One part out of range refuses the whole call, so no half-rounded complex number is returned.
    // Infinities are caught here too, while a NaN fails the comparison and goes on to the rounding
    // step.
    if (std::fabs(a.Real) >= TruncationLimit || (!real && std::fabs(a.Imaginary) >= TruncationLimit)) {
        DeferredError(name, ArgumentTooLarge());
        return;
    }
    // The conversion to an integer would make a NaN INT64_MIN.
    const auto part = [round](double v) { return std::isnan(v) ? v : round(v); };
    call.Result.Real = part(a.Real);
    if (!real)
        call.Result.Imaginary = part(a.Imaginary);
}

double Trunc(double x) { return double(TruncToInt64(x)); }

} // namespace

void OpInt(TOperatorCall &call) { ToInteger(call, "int", &Trunc); }
void OpNint(TOperatorCall &call) { ToInteger(call, "nint", &RoundHalfAway); }

// --- Trigonometric functions ---------------------------------------------------------------

namespace {

void CosOrSin(TOperatorCall &call, const char *name, bool cosine)
{
    const TComplexData a = call.Arg(0);
    // The modulus of cos and sin grows like half of e^|Im a|, which is why a refusal here speaks
    // of the imaginary part.
    if (CosSinValue(a, StartValueHandler(call), cosine, call.Result))
        return;
    const QString n = QString::fromUtf8(name);
    OperatorError(name, QStringLiteral("partie imaginaire de l'argument de ") + n
                            + QStringLiteral(" trop grande"));
}

// Used by Reciprocal as the denominators to be tested against 0.
LD Cos(LD x) { return std::cos(x); }
LD Sin(LD x) { return std::sin(x); }

// sec, cosec, cotan, sech, cosech: the reciprocal of a function that must not be 0.
void Reciprocal(TOperatorCall &call, const char *name, const char *detail, LD (*denominator)(LD),
                LD (*real)(LD), TComplexData (*complexDenominator)(TComplexData),
                TComplexData (*complex)(TComplexData))
{
    // The denominator is tested before the reciprocal is computed, and in real mode it must be
    // exactly 0 to be refused: cosec(0) is refused, but a double close to π gives a large finite
    // value. The detail may be null, which leaves the bare error text.
    const TComplexData a = call.Arg(0);
    if (StartValueHandler(call)) {
        if (denominator(LD(a.Real)) == 0)
            OperatorError(name, Invalid(detail));
        else
            SetReal(call, real(LD(a.Real)));
        return;
    }
    if (IsZero(complexDenominator(a)))
        OperatorError(name, Invalid(detail));
    else
        call.Result = complex(a);
}

LD Sec(LD x) { return 1 / std::cos(x); }
LD Cosec(LD x) { return 1 / std::sin(x); }
LD Cotan(LD x) { return 1 / std::tan(x); }
LD Sech(LD x) { return 1 / std::cosh(x); }
LD Cosech(LD x) { return 1 / std::sinh(x); }

} // namespace

void OpCos(TOperatorCall &call) { CosOrSin(call, "cos", true); }
void OpSin(TOperatorCall &call) { CosOrSin(call, "sin", false); }

void OpTan(TOperatorCall &call)
{
    const TComplexData a = call.Arg(0);
    if (!TanValue(a, StartValueHandler(call), call.Result))
        OperatorError("tan", QStringLiteral("±infini"));
}

void OpSec(TOperatorCall &call)
{
    Reciprocal(call, "sec", "cos(x)=0", &Cos, &Sec, &ComplexCos,
               &ComplexSec);
}

void OpCosec(TOperatorCall &call)
{
    Reciprocal(call, "cosec", "sin(x)=0", &Sin, &Cosec, &ComplexSin,
               &ComplexCosec);
}

void OpCotan(TOperatorCall &call)
{
    // Tests sin while Cotan divides by tan; both vanish at the same points, and the message names
    // sin.
    Reciprocal(call, "cotan", "sin(x)=0", &Sin, &Cotan, &ComplexSin,
               &ComplexCotan);
}

namespace {

// acos and asin: real arguments beyond ±1 are refused under the name of the direct function.
void ArcCosOrSin(TOperatorCall &call, const char *messageName, LD (*real)(LD),
                 TComplexData (*complex)(TComplexData))
{
    const TComplexData a = call.Arg(0);
    if (!StartValueHandler(call)) {
        call.Result = complex(a);
        return;
    }
    // Only the real mode has this limit; in complex mode acos(2) is computed. A NaN is not above
    // 1, so it passes through and stays NaN.
    if (std::fabs(a.Real) > 1)
        OperatorError(messageName, ArgumentInvalid());
    else
        SetReal(call, real(LD(a.Real)));
}

LD Acos(LD x) { return std::acos(x); }
LD Asin(LD x) { return std::asin(x); }

// asec and acosec: the functions of 1/x; a real x inside (-1, 1) or a complex 0 is a deferred
// refusal (the evaluation goes on with 0).
void ArcOfInverse(TOperatorCall &call, const char *name, LD (*real)(LD),
                  TComplexData (*complex)(TComplexData))
{
    const TComplexData a = call.Arg(0);
    const char *detail = "x=0";
    if (StartValueHandler(call)) {
        // |x| >= 1 keeps 1/x within [-1, 1], where acos and asin are defined: asec(2) = acos(0.5)
        // = 1.0472. A NaN fails the test and is refused.
        if (std::fabs(a.Real) >= 1)
            SetReal(call, real(1 / LD(a.Real)));
        else
            DeferredError(name, Invalid(detail));
        return;
    }
    if (IsZero(a))
        DeferredError(name, Invalid(detail));
    else
        call.Result = complex(a);
}

} // namespace

void OpAcos(TOperatorCall &call) { ArcCosOrSin(call, "cos", &Acos, &ComplexArcCos); }
void OpAsin(TOperatorCall &call) { ArcCosOrSin(call, "sin", &Asin, &ComplexArcSin); }
void OpAtan(TOperatorCall &call) { Plain<&Atan, &ComplexArcTan>(call); }
void OpAsec(TOperatorCall &call) { ArcOfInverse(call, "asec", &Acos, &ComplexArcSec); }
void OpAcosec(TOperatorCall &call) { ArcOfInverse(call, "acosec", &Asin, &ComplexArcCosec); }

void OpAcotan(TOperatorCall &call)
{
    const TComplexData a = call.Arg(0);
    const bool real = StartValueHandler(call);
    // π/2 is the answer for 0 and is stored first, so neither branch has to divide by 0. Other
    // real values overwrite it with atan(1/x), which keeps the sign of x: acotan(-1) is -π/4, not
    // 3π/4.
    call.Result = {HalfPi, 0.0};
    if (real) {
        if (a.Real != 0)
            SetReal(call, std::atan(1 / LD(a.Real)));
    } else if (!IsZero(a)) {
        call.Result = ComplexArcCotan(a);
    }
}

// --- Hyperbolic functions ------------------------------------------------------------------

void OpCosh(TOperatorCall &call) { Plain<&Cosh, &ComplexCosh>(call); }
void OpSinh(TOperatorCall &call) { Plain<&Sinh, &ComplexSinh>(call); }
void OpTanh(TOperatorCall &call) { Plain<&Tanh, &ComplexTanh>(call); }

void OpSech(TOperatorCall &call)
{
    // A real cosh is at least 1, so the refusal can only occur in complex mode, where cosh has
    // zeros on the imaginary axis. There is no detail text for it.
    Reciprocal(call, "sech", nullptr, &Cosh, &Sech, &ComplexCosh, &ComplexSech);
}

void OpCosech(TOperatorCall &call)
{
    Reciprocal(call, "cosech", "hsin(x)=0", &Sinh, &Cosech, &ComplexSinh,
               &ComplexCosech);
}

void OpCotanh(TOperatorCall &call)
{
    const TComplexData a = call.Arg(0);
    const bool real = StartValueHandler(call);
    // Beyond ±340 coth is ±1 to the last digit (and cosh/sinh would overflow further out).
    if ((real || a.Imaginary == 0.0) && std::fabs(a.Real) > HyperbolicSaturation) {
        call.Result.Real = a.Real > 0 ? 1.0 : -1.0;
        return;
    }
    const char *detail = "hsin(x)=0";
    if (real) {
        const LD x = a.Real;
        // Past the saturation test |x| is at most 340, so both functions are finite and only x = 0
        // makes the denominator 0.
        if (std::sinh(x) == 0)
            OperatorError("cotanh", Invalid(detail));
        else
            SetReal(call, std::cosh(x) / std::sinh(x));
        return;
    }
    if (IsZero(ComplexSinh(a)))
        OperatorError("cotanh", Invalid(detail));
    else
        call.Result = ComplexCotanh(a);
}

void OpAcosh(TOperatorCall &call)
{
    const TComplexData a = call.Arg(0);
    if (!StartValueHandler(call)) {
        call.Result = ComplexArcCosh(a);
        return;
    }
    const LD x = a.Real;
    // acosh(1) is accepted and gives 0. A NaN is not below 1 and comes out as NaN.
    if (x < 1)
        OperatorError("acosh", ArgumentInvalid());
    else
        SetReal(call, std::acosh(x)); // ln(x + (x + 1)·√((x − 1)/(x + 1))) without its cancellation
}

void OpAsinh(TOperatorCall &call) { Plain<&Asinh, &ComplexArcSinh>(call); }

void OpAtanh(TOperatorCall &call)
{
    const TComplexData a = call.Arg(0);
    if (StartValueHandler(call)) {
        const LD x = a.Real;
        if (std::fabs(x) >= 1)
            OperatorError("atanh", ArgumentInvalid());
        else
            SetReal(call, std::atanh(x)); // ½ ln((1 + x)/(1 − x)) without its cancellation near 0
        return;
    }
    // In complex mode only the two poles ±1 are refused; a value such as 2 has a complex result
    // and is computed.
    if (a.Imaginary == 0.0 && std::fabs(a.Real) == 1.0)
        OperatorError("atanh", ArgumentInvalid());
    else
        call.Result = ComplexArcTanh(a);
}

void OpAsech(TOperatorCall &call)
{
    const TComplexData a = call.Arg(0);
    const char *detail = "x=0";
    if (StartValueHandler(call)) {
        const LD x = a.Real;
        // Written as a negated range so that a NaN is refused as well. For x = 1 neither branch
        // writes, and the start value remains as the result. Inside the range, asech(0.5) = ln((1
        // + 0.8660) / 0.5) = 1.3170.
        if (!(x > 0 && x <= 1))
            OperatorError("asech", Invalid(detail));
        else if (x < 1)
            SetReal(call, std::log((1 + std::sqrt(1 - x * x)) / x));
        return;
    }
    if (IsZero(a))
        OperatorError("asech", Invalid(detail));
    else
        call.Result = ComplexArcSech(a);
}

void OpAcosech(TOperatorCall &call)
{
    const TComplexData a = call.Arg(0);
    const char *detail = "x=0";
    if (StartValueHandler(call)) {
        if (a.Real == 0)
            OperatorError("acosech", Invalid(detail));
        else
            SetReal(call, std::asinh(1 / LD(a.Real)));
        return;
    }
    if (IsZero(a))
        OperatorError("acosech", Invalid(detail));
    else
        call.Result = ComplexArcCosech(a);
}

void OpAcotanh(TOperatorCall &call)
{
    const TComplexData a = call.Arg(0);
    if (StartValueHandler(call)) {
        const LD x = a.Real;
        // The negated test refuses a NaN together with everything below 1. At x = 1 the result is
        // +infinity with no error text, whereas complex mode reports ±1 as an error. Above that,
        // acotanh(2) = atanh(0.5) = 0.5493.
        if (!(x >= 1))
            OperatorError("acotanh", ArgumentInvalid());
        else if (x == 1)
            call.Result.Real = std::numeric_limits<double>::infinity();
        else
            SetReal(call, std::atanh(1 / x)); // ½ ln((x + 1)/(x − 1)), exact for large x too
        return;
    }
    if (IsZero(a))
        return;
    if (a.Imaginary == 0.0 && std::fabs(a.Real) == 1.0)
        OperatorError("acotanh", Detail("x=±1", ArgumentInvalid()));
    else
        call.Result = ComplexArcCotanh(a);
}

// --- Real-part functions -------------------------------------------------------------------

void OpAtan2(TOperatorCall &call)
{
    // The operator takes x first and y second, the reverse of SafeArcTan2. Arguments 0 and 1 mean
    // the point (0, 1), at angle π/2.
    const double x = call.Arg(0).Real, y = call.Arg(1).Real;
    StartValueHandler(call);
    call.Result.Real = SafeArcTan2(y, x);
}

void OpDeg2Rad(TOperatorCall &call)
{
    const double x = call.Arg(0).Real;
    StartValueHandler(call);
    // The product is formed in extended precision and rounded once by SetReal; only the real part
    // of the argument counts, in either mode.
    SetReal(call, LD(x) * DegToRad);
}

void OpRad2Deg(TOperatorCall &call)
{
    const double x = call.Arg(0).Real;
    StartValueHandler(call);
    SetReal(call, LD(x) * RadToDeg);
}

// nan(x1; x2; x): 1 outside the band between x1 and x2, refused inside it, so multiplying a
// curve by it cuts that stretch out of the plot.
void OpNan(TOperatorCall &call)
{
    const TComplexData x1 = call.Arg(0), x2 = call.Arg(1), x = call.Arg(2);
    StartValueHandler(call);
    double lo, hi, s;
    // The form of the bounds decides what is compared. With two real bounds it is the real part of
    // x. If either bound has an imaginary part, all three are compared by squared modulus, which
    // needs no square root because squaring keeps the order of moduli.
    if (x1.Imaginary == 0.0 && x2.Imaginary == 0.0) {
        lo = std::fmin(x1.Real, x2.Real);
        hi = std::fmax(x1.Real, x2.Real);
        s = x.Real;
    } else {
        // For bounds 3i and 2 the squares are 9 and 4; x = 1 + 2i has 5, which lies in the band
        // and is refused.
        const double m1 = x1.Real * x1.Real + x1.Imaginary * x1.Imaginary;
        const double m2 = x2.Real * x2.Real + x2.Imaginary * x2.Imaginary;
        lo = std::fmin(m1, m2);
        hi = std::fmax(m1, m2);
        s = x.Real * x.Real + x.Imaginary * x.Imaginary;
    }
    // The band includes its lower end and excludes its upper one: nan(3; 1; x) refuses x = 1 but
    // gives 1 for x = 3. With equal bounds that interval would be empty, so just the single value
    // is refused. A NaN in x fails the comparisons and gives 1.
    const bool invalid = lo != hi ? (lo <= s && s < hi) : s == lo;
    if (invalid)
        evalState().ErrorText = ArgumentInvalid();
    else
        call.Result = ComplexOne;
}

void RegisterElementaryHandlers()
{
    struct Entry {
        TOperatorHandlerId id;
        TOperatorProc proc;
    };
    // Each row pairs an identity with its handler, and the loop below registers nothing else. A
    // new handler needs a row here.
    static const Entry entries[] = {
        {ohSqrt, &OpSqrt},       {ohExp, &OpExp},         {ohLn, &OpLn},
        {ohLog, &OpLog},         {ohFactorial, &OpFactorial}, {ohAbs, &OpAbs},
        {ohArg, &OpArg},         {ohConj, &OpConj},       {ohInt, &OpInt},
        {ohNint, &OpNint},       {ohRe, &OpRe},           {ohIm, &OpIm},
        {ohCos, &OpCos},         {ohSin, &OpSin},         {ohTan, &OpTan},
        {ohSec, &OpSec},         {ohCosec, &OpCosec},     {ohCotan, &OpCotan},
        {ohAcos, &OpAcos},       {ohAsin, &OpAsin},       {ohAtan, &OpAtan},
        {ohAsec, &OpAsec},       {ohAcosec, &OpAcosec},   {ohAcotan, &OpAcotan},
        {ohCosh, &OpCosh},       {ohSinh, &OpSinh},       {ohTanh, &OpTanh},
        {ohSech, &OpSech},       {ohCosech, &OpCosech},   {ohCotanh, &OpCotanh},
        {ohAcosh, &OpAcosh},     {ohAsinh, &OpAsinh},     {ohAtanh, &OpAtanh},
        {ohAsech, &OpAsech},     {ohAcosech, &OpAcosech}, {ohAcotanh, &OpAcotanh},
        {ohAtan2, &OpAtan2},     {ohDeg2rad, &OpDeg2Rad}, {ohRad2deg, &OpRad2Deg},
        {ohNan, &OpNan},
    };
    // Stops the build when rows are added or dropped without changing the count; it does not
    // notice a duplicated identity or a wrong pairing.
    static_assert(std::size(entries) == 40);
    for (const Entry &e : entries)
        RegisterOperatorHandler(e.id, e.proc);
}

} // namespace jorvane
