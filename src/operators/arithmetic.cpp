#include "operators/arithmetic.h"

#include "common/maths/rounding.h"
#include "operators/handlerhelpers.h"
#include "values/complexarith.h"
#include "values/complexfunctions.h"

#include <cmath>
#include <complex>
#include <limits>
#include <numbers>

namespace jorvane {

// The squaring and multiplying of MultipliedPower. The processors that have a fused
// multiply-add get a copy that uses the instruction instead of the library call; both round
// the same way (the error term is exact either way, and nothing else is contracted).
#if defined(__GNUC__) && defined(__x86_64__) && !defined(__clang__)
__attribute__((target_clones("fma", "default")))
#endif
void MultipliedPowerDoubleLength(double x, int n, double &power)
{
    DoubleLength base{x, 0.0};
    DoubleLength product{1.0, 0.0};
    for (;;) {
        if (n & 1)
            product = DoubleLengthTimes(product, base);
        n >>= 1;
        if (n == 0)
            break;
        base = DoubleLengthTimes(base, base);
    }
    power = product.Hi;
}

namespace {

constexpr double TwoTo63 = 9223372036854775808.0;

const QString &InfinityText()
{
    static const QString text = QStringLiteral("±infini");
    return text;
}

// x^n for real x and n, one of them infinite, neither NaN, x neither 0 nor 1: the limit of the
// power. exp(n·ln x) cannot give it: its products make NaN of 0·∞, and an angle with a NaN
// part has no cosine.
TComplexData PowerAtInfinity(double x, double n)
{
    // A positive base, or a whole exponent (whose parity gives the sign): a real power.
    if (x > 0.0 || (std::isfinite(n) && n == std::trunc(n)))
        return {std::pow(x, n), 0.0};
    const double modulus = std::pow(-x, n); // ∞, 0, or 1 for x = -1
    if (modulus == 0.0)
        return ComplexZero;
    // A negative base to an infinite power turns without end.
    if (std::isinf(n))
        return {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()};
    // -∞ to a fractional power: the angle n·π, on the imaginary axis for a half-integer n.
    const double angle = n * std::numbers::pi;
    if (2.0 * n == std::trunc(2.0 * n))
        return {0.0, std::sin(angle) > 0.0 ? modulus : -modulus};
    return {modulus * std::cos(angle), modulus * std::sin(angle)};
}

// A^N for a whole N != 0 and a base with one infinite part and the other finite and non-zero:
// its limit, the two leading terms of the binomial expansion, W^N·X^N + N·F·W^(N-1)·X^(N-1)
// for A = W·X + F, W the unit of the infinite part and F the finite part (one real, the other
// imaginary): each part of the power is the signed infinity of the term that has it ((X + i)^3
// is INF + INFi, X^3 + 3X²i). The repeated products took X·X − X·1, which has no value. False for
// any other base.
bool InfiniteBaseWholePower(const TComplexData &a, int n, TComplexData &power)
{
    const bool infRe = std::isinf(a.Real), infIm = std::isinf(a.Imaginary);
    if (infRe == infIm)
        return false;
    const double f = infRe ? a.Imaginary : a.Real;
    if (f == 0.0 || !std::isfinite(f))
        return false;
    const TComplexData unit = infRe ? TComplexData(std::copysign(1.0, a.Real), 0.0)
                                    : TComplexData(0.0, std::copysign(1.0, a.Imaginary));
    const TComplexData finite = infRe ? TComplexData(0.0, f) : TComplexData(f, 0.0);
    const int m = n < 0 ? -n : n;
    TComplexData lower = ComplexOne; // unit^(m-1), exact: its parts are 0 and ±1
    for (int k = 1; k < m; ++k)
        lower = ComplexMultiply(lower, unit);
    const TComplexData first = ComplexMultiply(lower, unit);
    const TComplexData second = ComplexMultiply(ComplexMultiply(lower, finite), {double(m), 0.0});
    const auto infinite = [](double p, double q) { return std::copysign(HUGE_VAL, p != 0.0 ? p : q); };
    power = {infinite(first.Real, second.Real), infinite(first.Imaginary, second.Imaginary)};
    if (n < 0)
        power = ComplexDivide(ComplexOne, power); // a finite value over an infinite one: 0
    return true;
}

// A^N for a whole N and a finite base on an axis, other than the positive real half-axis: the
// modulus as exp(N·ln A) gives it, turned by N half turns (a negative base) or N quarter turns
// (an imaginary one), whose count modulo 4 is exact. exp(N·ln A) turns by N·π or N·π/2 rounded,
// an angle that loses its digits as N grows ((-1)^(1E15+1) was -0.99, (-1)^(1E18) -0.77,
// (2i)^(1E20) INF + NaNi). False for any other base or exponent.
bool AxisBaseWholePower(const TComplexData &a, double n, TComplexData &power)
{
    const bool negative = a.Imaginary == 0.0 && a.Real < 0.0;
    const bool imaginary = a.Real == 0.0 && a.Imaginary != 0.0;
    if (!(negative || imaginary) || !std::isfinite(a.Real) || !std::isfinite(a.Imaginary)
        || !std::isfinite(n) || n != std::trunc(n))
        return false;
    const double modulus = std::exp(n * std::log(std::fabs(negative ? a.Real : a.Imaginary)));
    double q = std::fmod(n, 4.0); // exact
    if (q < 0.0)
        q += 4.0;
    const int k = int(q);
    // Quarter turns: two per factor of a negative base, one per factor i, three per factor -i.
    const int turns = negative ? (2 * k) % 4 : (a.Imaginary > 0.0 ? k : (4 - k) % 4);
    switch (turns) {
    case 0:
        power = {modulus, 0.0};
        break;
    case 1:
        power = {0.0, modulus};
        break;
    case 2:
        power = {-modulus, 0.0};
        break;
    default:
        power = {0.0, -modulus};
        break;
    }
    return true;
}

} // namespace

bool ComplexWholePower(const TComplexData &a, int n, TComplexData &power)
{
    if (n == 0 || n > MaxMultipliedExponent || n < -MaxMultipliedExponent)
        return false;
    TComplexData base = a;
    TComplexData product = ComplexOne;
    for (int m = n < 0 ? -n : n;;) {
        if (m & 1)
            product = ComplexMultiply(product, base);
        m >>= 1;
        if (m == 0)
            break;
        base = ComplexMultiply(base, base);
    }
    if (n < 0) {
        if (product.Real == 0.0 && product.Imaginary == 0.0)
            return false;
        product = ComplexDivide(ComplexOne, product);
    }
    // A base with an infinite part: the limit of the power where one part is infinite and the
    // other finite; else the products, with the parts that the operand's form makes exactly 0
    // (ComplexMultiply), wherever they give a number in each part, and a square whatever it
    // gives, as a*a is.
    if (std::isinf(a.Real) || std::isinf(a.Imaginary)) {
        if (n != 1 && n != -1 && InfiniteBaseWholePower(a, n, power))
            return true;
        if (n == 2 || n == -2 || !(std::isnan(product.Real) || std::isnan(product.Imaginary))) {
            power = product;
            return true;
        }
        return false;
    }
    const double m = std::hypot(product.Real, product.Imaginary);
    if (!(m >= SmallestMultipliedPower && m <= LargestMultipliedPower))
        return false;
    power = product;
    return true;
}

TComplexData ComplexPower(const TComplexData &a, const TComplexData &b)
{
    if (IsZero(a)) {
        TComplexData r = ComplexZero;
        if (IsZero(b))
            r = ComplexOne;
        else if (!(b.Imaginary == 0.0 && b.Real > 0.0))
            OperatorError("^", QStringLiteral("infini"));
        evalState().MathErrorText.clear();
        return r;
    }
    if (a.Real == 1.0 && a.Imaginary == 0.0)
        return ComplexOne;
    if (a.Imaginary == 0.0 && b.Imaginary == 0.0) {
        // A real base to a small whole power or to the power 1/2: the correctly rounded value
        // (what exp(B·ln A) approaches within a few ulps), without the logarithm when the
        // branch tracking does not count it.
        const double n = b.Real;
        double r;
        if (n >= 1.0 && n <= MaxMultipliedExponent && IsWhole(n)
            && MultipliedPower(a.Real, int(n), r) && SkipLogarithm())
            return {r, 0.0};
        if (n == 0.5 && std::isfinite(a.Real) && SkipLogarithm()) {
            if (a.Real > 0.0)
                return {std::sqrt(a.Real), 0.0};
            return {0.0, std::sqrt(-a.Real)};
        }
        if ((std::isinf(a.Real) || std::isinf(n)) && !std::isnan(a.Real) && !std::isnan(n)
            && SkipLogarithm())
            return PowerAtInfinity(a.Real, n);
    }
    if (a.Imaginary != 0.0 && b.Imaginary == 0.0 && b.Real == 0.5
        && (std::isinf(a.Real) || std::isinf(a.Imaginary)) && SkipLogarithm()) {
        // The principal square root of a complex infinity: its limits, not exp(ln(A)/2) of an
        // infinite modulus and an angle of the parts' ratio (sqrt(-INF + i) is 0 + INFi, INF + i
        // gives INF + 0i, an infinite imaginary part INF with its sign).
        const std::complex<double> r = std::sqrt(std::complex<double>(a.Real, a.Imaginary));
        return {r.real(), r.imag()};
    }
    if (a.Imaginary != 0.0 && b.Imaginary == 0.0 && IsWhole(b.Real)
        && std::fabs(b.Real) <= MaxMultipliedExponent) {
        // A complex base to a whole power: exact for Gaussian integers, where exp(B·ln A)
        // leaves residues such as i^2 = -1 + 1.2E-16i.
        TComplexData r;
        if (ComplexWholePower(a, int(b.Real), r) && SkipLogarithm())
            return r;
    }
    if (b.Imaginary == 0.0 && std::fabs(b.Real) > MaxMultipliedExponent) {
        TComplexData r;
        if (AxisBaseWholePower(a, b.Real, r) && SkipLogarithm())
            return r;
    }
    const TComplexData t = ComplexPowerExpLn(a, b);
    // Drop the rounding residue exp(B·ln A) leaves in a part that must be 0.
    if (b.Imaginary != 0.0)
        return t;
    if (b.Real == 0.0)
        return ComplexOne;
    const bool realBase = a.Imaginary == 0.0;
    if (IsWhole(b.Real))
        return realBase ? TComplexData(t.Real, 0.0) : t;
    if (IsWhole(2.0 * b.Real))
        return realBase && a.Real < 0.0 ? TComplexData(0.0, t.Imaginary) : t;
    return realBase && a.Real > 0.0 ? TComplexData(t.Real, 0.0) : t;
}

double RealPower(double base, double exponent)
{
    return ComplexPower({base, 0.0}, {exponent, 0.0}).Real;
}

double IntPower10(std::int32_t n)
{
    double r = 1.0;
    if (n > 0) {
        for (std::int32_t i = 0; i < n && !std::isinf(r); ++i)
            r *= 10.0;
    } else if (n < 0) {
        const long double tenth = 0.1L;
        // Once the product reaches 0 it stays there: stop early instead of looping 2^31 times.
        for (std::int64_t i = 0; i < -std::int64_t(n) && r != 0.0; ++i)
            r = double(static_cast<long double>(r) * tenth);
    }
    return r;
}

void OpCopyArgument(TOperatorCall &call)
{
    const TComplexData a = call.Arg(0);
    StartValueHandler(call);
    call.Result = a;
}

void OpAdd(TOperatorCall &call)
{
    const TComplexData a = call.Arg(0), b = call.Arg(1);
    call.Result = AddValues(a, b, StartValueHandler(call));
}

void OpSubtract(TOperatorCall &call)
{
    const TComplexData a = call.Arg(0), b = call.Arg(1);
    call.Result = SubtractValues(a, b, StartValueHandler(call));
}

void OpMultiply(TOperatorCall &call)
{
    const TComplexData a = call.Arg(0), b = call.Arg(1);
    call.Result = MultiplyValues(a, b, StartValueHandler(call));
}

// Only an exact zero divisor is refused: the division is scaled, so a divisor as small as
// 1e-200 still gives its quotient (a squared-modulus test would call it zero).
void OpDivide(TOperatorCall &call)
{
    const TComplexData a = call.Arg(0), b = call.Arg(1);
    if (!DivideValues(a, b, StartValueHandler(call), call.Result))
        OperatorError("/", InfinityText());
}

void OpInv(TOperatorCall &call)
{
    const TComplexData a = call.Arg(0);
    if (StartValueHandler(call)) {
        if (a.Real != 0.0)
            call.Result.Real = 1.0 / a.Real;
        else
            OperatorError("/", InfinityText());
        return;
    }
    if (!IsZero(a))
        call.Result = ComplexDivide(ComplexOne, a);
    else
        OperatorError("/", InfinityText());
}

namespace {

// Whether x truncates to a 64-bit integer (TruncToInt64 gives INT64_MIN for the others).
bool FitsInt64(double x)
{
    return x < TwoTo63 && x >= -TwoTo63;
}

// div and mod on the truncated real parts, the same in both modes. A part that is not a number
// gives NaN; a dividend beyond the 64-bit integers is refused as int refuses it, while a
// divisor beyond them (an infinite one too) is larger than any dividend that fits: the quotient
// is 0 and the remainder the dividend, as the division of doubles gives them exactly. q = -1 is
// done apart: INT64_MIN / -1 does not fit in 64 bits.
void IntegerDivision(TOperatorCall &call, const char *name, bool remainder)
{
    const double a = call.Arg(0).Real, b = call.Arg(1).Real;
    const std::int64_t p = TruncToInt64(a);
    const std::int64_t q = TruncToInt64(b);
    StartValueHandler(call);
    if (std::isnan(a) || std::isnan(b)) {
        call.Result.Real = std::numeric_limits<double>::quiet_NaN();
        return;
    }
    if (!FitsInt64(a)) {
        DeferredError(name, QStringLiteral("argument trop grand"));
        return;
    }
    if (!FitsInt64(b)) {
        call.Result.Real = remainder ? std::fmod(double(p), b) : std::trunc(double(p) / b) + 0.0;
        return;
    }
    if (q == 0) {
        OperatorError(name, InfinityText());
        return;
    }
    if (q == -1)
        call.Result.Real = remainder ? 0.0 : -double(p);
    else
        call.Result.Real = remainder ? double(p % q) : double(p / q);
}

} // namespace

void OpDiv(TOperatorCall &call) { IntegerDivision(call, "div", false); }
void OpMod(TOperatorCall &call) { IntegerDivision(call, "mod", true); }

bool PowerValues(const TComplexData &a, const TComplexData &b, bool realMode,
                 TComplexData &power)
{
    if (!realMode) {
        power = ComplexPower(a, b);
        return true;
    }
    const TComplexData base{a.Real, 0.0}, exponent{b.Real, 0.0};
    // A NaN base is not negative: it goes the first way and gives NaN.
    if (!(a.Real < 0.0))
        power = TComplexData(ComplexPower(base, exponent).Real, 0.0);
    else if (IsWhole(b.Real))
        power = ComplexPower(base, exponent);
    else
        return false;
    return true;
}

void OpPower(TOperatorCall &call)
{
    const TComplexData a = call.Arg(0), b = call.Arg(1);
    if (!PowerValues(a, b, StartValueHandler(call), call.Result))
        DeferredError("^", QStringLiteral(" arguments non valides"));
}

void RegisterArithmeticHandlers()
{
    for (TOperatorHandlerId id : {ohEqual, ohCloseParen, ohSemicolon, ohOpenBracket, ohCloseBracket})
        RegisterOperatorHandler(id, &OpCopyArgument);
    RegisterOperatorHandler(ohPlus, &OpAdd);
    RegisterOperatorHandler(ohMinus, &OpSubtract);
    RegisterOperatorHandler(ohTimes, &OpMultiply);
    RegisterOperatorHandler(ohDivide, &OpDivide);
    RegisterOperatorHandler(ohPower, &OpPower);
    RegisterOperatorHandler(ohDiv, &OpDiv);
    RegisterOperatorHandler(ohMod, &OpMod);
    RegisterOperatorHandler(ohInv, &OpInv);
}

} // namespace jorvane
