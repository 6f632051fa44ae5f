#include "operators/specialops.h"

#include "common/maths/randseed.h"
#include "common/maths/rounding.h"
#include "numerics/bessel.h"
#include "numerics/elliptic.h"
#include "numerics/expintegrals.h"
#include "numerics/gammafunctions.h"
#include "numerics/hypergeometric.h"
#include "numerics/odeint.h"
#include "numerics/orthopoly.h"
#include "numerics/precision.h"
#include "operators/arithmetic.h"
#include "operators/handlerhelpers.h"
#include "values/complexarith.h"

#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>

namespace jorvane {

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double InvSqrt2Pi = 0.398942280401433;

// The refusal texts. Built only on a refusal (QStringLiteral does not allocate), so that a
// successful call stays off the heap.
QString ArgsInvalid() { return QStringLiteral("argument(s) non valide(s)"); }
QString ArgInvalid() { return QStringLiteral("argument non valide"); }
QString ArgsInvalidPlural() { return QStringLiteral("arguments non valides"); }
QString Singularity() { return QStringLiteral("singularité"); }
QString SigmaInvalid() { return QStringLiteral("sigma nul ou négatif"); }

// An integer argument: the real part truncated toward zero (out of range or NaN: INT64_MIN,
// which every domain check below refuses).
std::int64_t IntArg(const TOperatorCall &call, int i)
{
    return TruncToInt64(call.Arg(i).Real);
}

double RealArg(const TOperatorCall &call, int i)
{
    return call.Arg(i).Real;
}

// The argument as the mode sees it: its real part alone in real mode.
TComplexData ModeValue(const TComplexData &z, bool real)
{
    return real ? TComplexData(z.Real, 0.0) : z;
}

// 0, -1, -2 ... on the real axis: the poles of gamma, digamma and polygamma; every double
// beyond 2^52 is one of them, past the range of a whole conversion too.
bool IsNonPositiveInteger(const TComplexData &z)
{
    return z.Real <= 0.0 && z.Imaginary == 0.0 && std::isfinite(z.Real) && z.Real == std::floor(z.Real);
}

void SetReal(TOperatorCall &call, double value)
{
    call.Result = {value, 0.0};
}

// A function of a real argument that is not a number is not one either; true when X is NaN and
// the result is set so. The series and fractions of the routines would make a number of it
// (erf gave 0, ai the value at 0).
bool NaNResult(TOperatorCall &call, double x)
{
    if (!std::isnan(x))
        return false;
    SetReal(call, x);
    return true;
}

const PrecisionParams &Prec()
{
    return precisionParams();
}

// ROUTINE's value; where it leaves a message without a name ("argument trop grand" of
// ComplexBeta's logarithms, "singularité" of Polygamma's high orders), the message under the
// operator's name and the value 0, as the handler's own refusals are.
template <class Routine>
auto Named(const TOperatorCall &call, Routine routine)
{
    const bool before = OperatorErrorSet();
    const auto value = routine();
    QString &text = evalState().ErrorText;
    if (before || text.isEmpty())
        return value;
    text = OperatorMessage(call.Name(), text);
    return decltype(value){};
}

// ---- Orthogonal polynomials and spherical harmonics ----

void OpPLegendre(TOperatorCall &call)
{
    const std::int64_t l = IntArg(call, 0);
    const double x = RealArg(call, 1);
    StartValueHandler(call);
    if (l >= 0 && std::fabs(x) <= 1.0)
        SetReal(call, PLGNDR(l, 0, x));
    else
        DeferredError(call, ArgsInvalid());
}

void OpFLegendre(TOperatorCall &call)
{
    const std::int64_t l = IntArg(call, 0), m = IntArg(call, 1);
    const double x = RealArg(call, 2);
    StartValueHandler(call);
    if (l >= 0 && m >= 0 && m <= l && std::fabs(x) <= 1.0)
        SetReal(call, PLGNDR(l, m, x));
    else
        DeferredError(call, ArgsInvalid());
}

void OpHarmSpher(TOperatorCall &call)
{
    const std::int64_t l = IntArg(call, 0), m = IntArg(call, 1);
    const double theta = RealArg(call, 2), phi = RealArg(call, 3);
    StartValueHandler(call);
    // |m| <= l written without negating m (INT64_MIN has no opposite).
    if (l >= 0 && m >= -l && m <= l)
        call.Result = ZHARMSPHER(l, m, theta, phi);
    else
        DeferredError(call, ArgsInvalid());
}

// The polynomials of one degree n and a point z: z's real part alone in real mode, z itself in
// complex mode; the routine's value is given as it comes, but for a real point, where these
// polynomials of real coefficients are real: the complex products of an infinite point make a
// NaN of its zero imaginary part (phermite(3;cosh(800)) was INF+NANi).
template <TComplexData (*Polynomial)(std::int64_t, const TComplexData &), bool RefuseNegative>
void DegreePolynomial(TOperatorCall &call)
{
    const std::int64_t n = IntArg(call, 0);
    const TComplexData z = call.Arg(1);
    const bool real = StartValueHandler(call);
    if (RefuseNegative && n < 0) {
        DeferredError(call, Detail("n<0", ArgsInvalid()));
        return;
    }
    const TComplexData point = ModeValue(z, real);
    call.Result = Polynomial(n, point);
    if (point.Imaginary == 0.0)
        call.Result.Imaginary = 0.0;
}

void OpFLaguerre(TOperatorCall &call)
{
    const std::int64_t n = IntArg(call, 0), m = IntArg(call, 1);
    const TComplexData z = call.Arg(2);
    const bool real = StartValueHandler(call);
    if (n < 0 && m < 0)
        DeferredError(call, DetailedMessage(QStringLiteral("n<0, m<0"), ArgsInvalidPlural()));
    else if (n < 0)
        DeferredError(call, Detail("n<0", ArgInvalid()));
    else if (m < 0)
        DeferredError(call, Detail("m<0", ArgInvalid()));
    else
        call.Result = LaguerreScaled(n, m, ModeValue(z, real));
}

// ---- Gamma and beta families, distributions ----

// gamma and digamma: the poles stop the evaluation; real mode works on Re z + 0i and keeps the
// real part of the value. Where the function's value is out of reach ("argument trop grand"),
// the message under the operator's name.
template <TComplexData (*Function)(const TComplexData &)>
void WithRealPoles(TOperatorCall &call)
{
    const TComplexData a = call.Arg(0);
    const bool real = StartValueHandler(call);
    const TComplexData z = ModeValue(a, real);
    if (IsNonPositiveInteger(z)) {
        OperatorError(call, Singularity());
        return;
    }
    // Along the real axis both grow without bound towards +∞ and have no limit towards −∞,
    // where the poles crowd.
    if (z.Imaginary == 0.0 && std::isinf(z.Real)) {
        SetReal(call, z.Real > 0.0 ? z.Real : std::numeric_limits<double>::quiet_NaN());
        return;
    }
    const TComplexData v = Named(call, [&] { return Function(z); });
    call.Result = real ? TComplexData(v.Real, 0.0) : v;
}

void OpIGamma(TOperatorCall &call)
{
    const double a = RealArg(call, 0), x = RealArg(call, 1);
    StartValueHandler(call);
    if (x >= 0.0 && a > 0.0)
        SetReal(call, IncompleteGammaP(Prec().PREC_IGAMMA, x, a));
    else
        DeferredError(call, ArgsInvalid());
}

void OpBeta(TOperatorCall &call)
{
    const TComplexData a = call.Arg(0), b = call.Arg(1);
    const bool real = StartValueHandler(call);
    const TComplexData u = ModeValue(a, real), w = ModeValue(b, real);
    if (IsNonPositiveInteger(u) || IsNonPositiveInteger(w)) {
        OperatorError(call, Singularity());
        return;
    }
    // Γ(u + w) has a pole where the exact sum is a whole number <= 0: 1/Γ(u + w) is 0, and so
    // is B(u, w). A sum whole only once rounded (0.1 + (-1.1) is -1) is not a pole: what the
    // rounding lost (Knuth's two-sum) is taken back by ComplexBeta.
    const TComplexData sum = ComplexAdd(u, w);
    const double kept = sum.Real - u.Real;
    const double lost = (u.Real - (sum.Real - kept)) + (w.Real - kept);
    if (IsNonPositiveInteger(sum) && lost == 0.0)
        return;
    const TComplexData v = Named(call, [&] { return ComplexBeta(u, w); });
    call.Result = real ? TComplexData(v.Real, 0.0) : v;
}

void OpIBeta(TOperatorCall &call)
{
    const double a = RealArg(call, 0), b = RealArg(call, 1), x = RealArg(call, 2);
    StartValueHandler(call);
    if (a > 0.0 && b > 0.0 && x >= 0.0 && x <= 1.0)
        SetReal(call, IBETA(Prec().PREC_IBETA, x, a, b));
    else
        DeferredError(call, ArgsInvalid());
}

void OpErf(TOperatorCall &call)
{
    const double x = RealArg(call, 0);
    StartValueHandler(call);
    if (!NaNResult(call, x))
        SetReal(call, ErrorFunction(Prec().PREC_IGAMMA, x));
}

void OpCnk(TOperatorCall &call)
{
    const double rn = RealArg(call, 0), rk = RealArg(call, 1);
    const std::int64_t n = IntArg(call, 0), k = IntArg(call, 1);
    StartValueHandler(call);
    // k >= 0 on the integer too: a k out of range is INT64_MIN, below every n.
    if (rn >= 0.0 && rk >= 0.0 && k >= 0 && n >= k)
        SetReal(call, BinomialCoef(n, k));
    else
        DeferredError(call, ArgsInvalid());
}

void OpBinomiale(TOperatorCall &call)
{
    const double rn = RealArg(call, 0), p = RealArg(call, 1), rx = RealArg(call, 2);
    const std::int64_t n = IntArg(call, 0), x = IntArg(call, 2);
    StartValueHandler(call);
    if (!(rn >= 0.0 && rx >= 0.0 && n >= x && p >= 0.0 && p <= 1.0)) {
        DeferredError(call, ArgsInvalid());
        return;
    }
    const TComplexData success = ComplexPower({p, 0.0}, {double(x), 0.0});
    const TComplexData failure = ComplexPower({1.0 - p, 0.0}, {double(n - x), 0.0});
    call.Result = ComplexMultiply(ComplexMultiply({BinomialCoef(n, x), 0.0}, success), failure);
}

void OpDpbc(TOperatorCall &call)
{
    const std::int64_t n = IntArg(call, 0), k = IntArg(call, 1);
    const double p = RealArg(call, 2);
    StartValueHandler(call);
    if (p >= 0.0 && p <= 1.0 && n >= 0 && k >= 0 && k <= n)
        SetReal(call, BinomialTail(n, k, Prec().PREC_IBETA, p));
    else
        DeferredError(call, ArgsInvalid());
}

void OpPChi2(TOperatorCall &call)
{
    const std::int64_t n = IntArg(call, 0);
    const double x = RealArg(call, 1);
    StartValueHandler(call);
    if (x >= 0.0 && n > 0)
        SetReal(call, ChiSquareQ(n, Prec().PREC_IGAMMA, x));
    else
        DeferredError(call, ArgsInvalid());
}

void OpPStudent(TOperatorCall &call)
{
    const std::int64_t n = IntArg(call, 0);
    const double x = RealArg(call, 1);
    StartValueHandler(call);
    if (n > 0)
        SetReal(call, StudentProbability(n, Prec().PREC_IGAMMA, x));
    else
        DeferredError("student", ArgsInvalid());
}

void OpPFDistrib(TOperatorCall &call)
{
    const std::int64_t n1 = IntArg(call, 0), n2 = IntArg(call, 1);
    const double x = RealArg(call, 2);
    StartValueHandler(call);
    const double d1 = double(n1), d2 = double(n2);
    const double denominator = x * d1 + d2;
    bool valid = denominator != 0.0 && n1 > 0 && n2 > 0;
    if (valid) {
        const double ratio = d2 / (d2 + d1 * x);
        valid = ratio >= 0.0 && ratio <= 1.0;
    }
    if (valid)
        SetReal(call, FDistributionQ(n1, n2, Prec().PREC_IBETA, x));
    else
        DeferredError(call, ArgsInvalid());
}

void OpCPoisson(TOperatorCall &call)
{
    const std::int64_t k = IntArg(call, 0);
    const double x = RealArg(call, 1);
    StartValueHandler(call);
    if (k > 0 && x >= 0.0)
        SetReal(call, PoissonCumulative(k, Prec().PREC_IGAMMA, x));
    else
        DeferredError(call, ArgsInvalid());
}

// The hypergeometric distribution: x successes in ntir draws without replacement from ntot
// items of which n are successes.
void OpHypG(TOperatorCall &call)
{
    const std::int64_t ntir = IntArg(call, 0), n = IntArg(call, 1), ntot = IntArg(call, 2),
                       x = IntArg(call, 3);
    bool valid = ntir >= 0 && n >= 0 && ntot >= 0 && x >= 0;
    for (int i = 0; i < 4; ++i)
        valid = valid && RealArg(call, i) >= 0.0;
    StartValueHandler(call);
    if (!valid || ntot < n || ntir < x || n < x || ntot < ntir) {
        DeferredError("hypgeo", ArgsInvalid());
        return;
    }
    // ntot + x - n - ntir, summed so that it cannot overflow: the first term is >= 0, the
    // second <= 0.
    const std::int64_t failuresLeft = (ntot - n) + (x - ntir);
    if (failuresLeft < 0)
        return;
    const double lnValue = LNFACT(n) + LNFACT(ntot - n) + LNFACT(ntir) + LNFACT(ntot - ntir)
                           - LNFACT(x) - LNFACT(n - x) - LNFACT(failuresLeft) - LNFACT(ntir - x)
                           - LNFACT(ntot);
    SetReal(call, std::exp(lnValue));
}

// ---- Exponential, sine and cosine, Fresnel and Dawson integrals ----

void OpSi(TOperatorCall &call)
{
    const double x = RealArg(call, 0);
    StartValueHandler(call);
    double ci = 0.0, si = 0.0;
    CISI(Prec().PREC_SI_CI, x, ci, si);
    SetReal(call, si);
}

void OpCi(TOperatorCall &call)
{
    const double x = RealArg(call, 0);
    StartValueHandler(call);
    if (x == 0.0) {
        OperatorError(call, ArgInvalid());
        return;
    }
    double ci = 0.0, si = 0.0;
    CISI(Prec().PREC_SI_CI, x, ci, si);
    // Below the cut of the logarithm in Ci the value carries -iπ, in both modes.
    call.Result = {ci, x < 0.0 ? -Pi : 0.0};
}

// ei and ppei: 0 stops the evaluation, a negative x only defers the refusal.
bool PositiveIntegralArgument(const TOperatorCall &call, double x)
{
    if (x > 0.0)
        return true;
    if (x == 0.0)
        OperatorError(call, ArgInvalid());
    else
        DeferredError(call, ArgInvalid());
    return false;
}

void OpEi(TOperatorCall &call)
{
    const double x = RealArg(call, 0);
    StartValueHandler(call);
    if (PositiveIntegralArgument(call, x))
        SetReal(call, EN(1, Prec().PREC_EI, x));
}

void OpPPEi(TOperatorCall &call)
{
    const double x = RealArg(call, 0);
    StartValueHandler(call);
    if (PositiveIntegralArgument(call, x))
        SetReal(call, EI(Prec().PREC_EI, x));
}

void OpEn(TOperatorCall &call)
{
    const std::int64_t n = IntArg(call, 0);
    const double x = RealArg(call, 1);
    StartValueHandler(call);
    if (x > 0.0 && n > 0)
        SetReal(call, EN(n, Prec().PREC_EI, x));
    else if (x == 0.0 && n == 1)
        OperatorError(call, ArgsInvalid());
    else
        DeferredError(call, ArgsInvalid());
}

void OpDawson(TOperatorCall &call)
{
    const double x = RealArg(call, 0);
    StartValueHandler(call);
    SetReal(call, DawsonF(x));
}

template <bool Cosine>
void Fresnel(TOperatorCall &call)
{
    const double x = RealArg(call, 0);
    StartValueHandler(call);
    double s = 0.0, c = 0.0;
    FRESNEL(Prec().PREC_SCFRESNEL, x, s, c);
    SetReal(call, Cosine ? c : s);
}

// ---- Elliptic integrals and Jacobi elliptic functions ----

double Min3(double a, double b, double c) { return std::fmin(a, std::fmin(b, c)); }
double Max3(double a, double b, double c) { return std::fmax(a, std::fmax(b, c)); }

// The comparisons below are written so that a NaN argument fails them.
void OpCarlson1(TOperatorCall &call)
{
    const double a = RealArg(call, 0), b = RealArg(call, 1), c = RealArg(call, 2);
    StartValueHandler(call);
    const bool nan = std::isnan(a) || std::isnan(b) || std::isnan(c);
    if (!nan && Min3(a, b, c) >= 0.0 && Min3(a + b, a + c, b + c) >= 1.5e-38
        && Max3(a, b, c) <= 3e37)
        SetReal(call, RF(a, b, c));
    else
        DeferredError(call, ArgsInvalid());
}

void OpCarlson2(TOperatorCall &call)
{
    const double a = RealArg(call, 0), b = RealArg(call, 1), c = RealArg(call, 2);
    StartValueHandler(call);
    const bool nan = std::isnan(a) || std::isnan(b) || std::isnan(c);
    if (!nan && std::fmin(a, b) >= 0.0 && std::fmin(a + b, c) >= 1e-25 && Max3(a, b, c) <= 4.5e21)
        SetReal(call, RD(a, b, c));
    else
        DeferredError(call, ArgsInvalid());
}

void OpCarlson3(TOperatorCall &call)
{
    const double a = RealArg(call, 0), b = RealArg(call, 1), c = RealArg(call, 2),
                 p = RealArg(call, 3);
    StartValueHandler(call);
    const double ap = std::fabs(p);
    const bool nan = std::isnan(a) || std::isnan(b) || std::isnan(c) || std::isnan(p);
    if (!nan && Min3(a, b, c) >= 0.0 && std::fmin(Min3(a + b, a + c, b + c), ap) >= 2.5e-13
        && std::fmax(Max3(a, b, c), ap) <= 9e11)
        SetReal(call, CarlsonRJ(a, b, c, p));
    else
        DeferredError(call, ArgsInvalid());
}

void OpCarlsonD(TOperatorCall &call)
{
    const double a = RealArg(call, 0), b = RealArg(call, 1);
    StartValueHandler(call);
    const double sum = a + std::fabs(b);
    if (a >= 0.0 && b != 0.0 && sum >= 1.69e-38 && sum <= 3e37
        && !(b < -2.236 && a > 0.0 && a < 0.01028196))
        SetReal(call, RC(a, b));
    else
        DeferredError(call, ArgsInvalid());
}

// 0 <= phi <= pi/2 and 0 <= k·sin(phi) <= 1 (strictly below 1 when Open).
bool LegendreDomain(double phi, double k, bool open)
{
    if (!(phi >= 0.0 && phi <= HalfPi))
        return false;
    const double ks = k * std::sin(phi);
    return ks >= 0.0 && (open ? ks < 1.0 : ks <= 1.0);
}

// F(phi, k) accepts k·sin(phi) = 1, E(phi, k) does not.
template <double (*Integral)(double, double), bool Open>
void IncompleteLegendre(TOperatorCall &call)
{
    const double phi = RealArg(call, 0), k = RealArg(call, 1);
    StartValueHandler(call);
    if (!Open && k == 1.0 && std::sin(phi) == 1.0)
        OperatorError(call, Singularity()); // F(pi/2, 1) is infinite
    else if (LegendreDomain(phi, k, Open))
        SetReal(call, Integral(phi, k));
    else
        DeferredError(call, ArgsInvalid());
}

void OpELegendreC1(TOperatorCall &call)
{
    const double k = RealArg(call, 0);
    StartValueHandler(call);
    if (k == 1.0)
        OperatorError(call, Singularity()); // K(1) is infinite
    else if (k >= 0.0 && k < 1.0)
        SetReal(call, EllipticF(HalfPi, k));
    else
        DeferredError(call, ArgInvalid());
}

void OpELegendreC2(TOperatorCall &call)
{
    const double k = RealArg(call, 0);
    StartValueHandler(call);
    if (k == 1.0)
        SetReal(call, 1.0); // E(1) = 1, where the Carlson form would meet its singular point
    else if (k >= 0.0 && k < 1.0)
        SetReal(call, EllipticE(HalfPi, k));
    else
        DeferredError(call, ArgInvalid());
}

void OpELegendre3(TOperatorCall &call)
{
    const double phi = RealArg(call, 0), n = RealArg(call, 1), k = RealArg(call, 2);
    StartValueHandler(call);
    if (LegendreDomain(phi, k, true))
        SetReal(call, EllipticPi(phi, n, k));
    else
        DeferredError(call, ArgsInvalid());
}

template <double JacobiValues::*Part>
void Jacobi(TOperatorCall &call)
{
    const double u = RealArg(call, 0), k = RealArg(call, 1);
    StartValueHandler(call);
    SetReal(call, JacobiSnCnDn(u, 1.0 - k * k).*Part);
}

// ---- Bessel, Airy, digamma and polygamma ----

// Where a refusal at x = 0 goes (every other refusal is deferred).
enum class AtZero {
    Defer,            // jnu, sjn
    Stop,             // ynu, syn
    StopWithoutDetail // inu, knu: stops unless the detail holds too
};

// The shared checks of the Bessel operators: x > 0 and not the detail (nu = 0, or n < 0).
// Returns true when the value may be computed.
bool BesselDomain(const TOperatorCall &call, double x, bool detailHolds, const char *detail,
                  AtZero atZero)
{
    if (x > 0.0 && !detailHolds)
        return true;
    QString message;
    if (x > 0.0)
        message = Detail(detail, ArgInvalid());
    else if (detailHolds)
        message = DetailedMessage(QString::fromUtf8(detail) + QStringLiteral(", x<=0"),
                                  ArgsInvalidPlural());
    else
        message = Detail("x<=0", ArgInvalid());
    const bool stop = x == 0.0
                      && (atZero == AtZero::Stop || (atZero == AtZero::StopWithoutDetail && !detailHolds));
    if (stop)
        OperatorError(call, message);
    else
        DeferredError(call, message);
    return false;
}

template <double (*Function)(double, double, double), AtZero Zero>
void BesselOfOrder(TOperatorCall &call)
{
    const double nu = RealArg(call, 0), x = RealArg(call, 1);
    StartValueHandler(call);
    if (BesselDomain(call, x, nu == 0.0, "nu=0", Zero))
        SetReal(call, Function(nu, x, Prec().PREC_BESSEL));
}

template <double (*Function)(std::int64_t, double, double), AtZero Zero>
void SphericalBessel(TOperatorCall &call)
{
    const std::int64_t n = IntArg(call, 0);
    const double x = RealArg(call, 1);
    StartValueHandler(call);
    if (BesselDomain(call, x, n < 0, "n<0", Zero))
        SetReal(call, Function(n, x, Prec().PREC_BESSEL));
}

template <double (*Function)(double, double)>
void Airy(TOperatorCall &call)
{
    const double x = RealArg(call, 0);
    StartValueHandler(call);
    if (!NaNResult(call, x))
        SetReal(call, Function(x, Prec().PREC_BESSEL));
}

void OpPolygamma(TOperatorCall &call)
{
    const std::int64_t n = IntArg(call, 0);
    const double x = RealArg(call, 1);
    StartValueHandler(call);
    if (IsNonPositiveInteger({x, 0.0}))
        OperatorError(call, Singularity());
    else if (n < 0)
        DeferredError(call, ArgInvalid());
    else
        SetReal(call, Named(call, [&] { return Polygamma(n, x); }));
}

// ---- Other operators ----

void OpTheta(TOperatorCall &call)
{
    const double x = RealArg(call, 0);
    StartValueHandler(call);
    if (!NaNResult(call, x))
        SetReal(call, x >= 0.0 ? 1.0 : 0.0);
}

void OpRandom(TOperatorCall &call)
{
    const double x = RealArg(call, 0);
    StartValueHandler(call);
    SetReal(call, RandomUniform() * x);
}

// s = 0 stops the evaluation, a negative s only defers the refusal.
bool PositiveSigma(const TOperatorCall &call, double s)
{
    if (s == 0.0)
        OperatorError(call, SigmaInvalid());
    else if (s < 0.0)
        DeferredError(call, SigmaInvalid());
    return !(s <= 0.0);
}

void OpRandomG(TOperatorCall &call)
{
    const double xm = RealArg(call, 0), s = RealArg(call, 1);
    StartValueHandler(call);
    if (!PositiveSigma(call, s))
        return;
    // Polar method: a point drawn uniformly in the unit disc. The centre itself is drawn
    // again too, where ln(s2)/s2 has no value.
    double u, v, s2;
    do {
        u = 2.0 * RandomUniform() - 1.0;
        v = 2.0 * RandomUniform() - 1.0;
        s2 = u * u + v * v;
    } while (s2 >= 1.0 || s2 == 0.0);
    const double g = u * std::sqrt(-2.0 * std::log(s2) / s2);
    SetReal(call, xm + s * g);
}

void OpGauss(TOperatorCall &call)
{
    const double xm = RealArg(call, 0), s = RealArg(call, 1), x = RealArg(call, 2);
    StartValueHandler(call);
    if (!PositiveSigma(call, s))
        return;
    const double d = x - xm;
    SetReal(call, std::exp(-d * d / (2.0 * s * s)) * InvSqrt2Pi / s);
}

// The hypergeometric messages carry no "|".
void HypergeomMessage(QString &text, const char *name, const char *message)
{
    text = QString::fromUtf8(name) + QStringLiteral(": ") + QString::fromUtf8(message);
}

// Runs one hypergeometric computation: any message the series or the integration leaves in
// the stopping text becomes the operator's "erreur machine", with the result 0.
template <class Compute>
void HypergeomCompute(TOperatorCall &call, const char *name, Compute compute)
{
    evalState().ErrorText.clear();
    call.Result = compute();
    if (!evalState().ErrorText.isEmpty()) {
        call.Result = ComplexZero;
        HypergeomMessage(evalState().ErrorText, name, "erreur machine");
    }
}

void OpHypergeom21(TOperatorCall &call)
{
    const bool real = evalState().BNumberModeReal;
    const TComplexData u = ModeValue(call.Arg(0), real), v = ModeValue(call.Arg(1), real),
                       w = ModeValue(call.Arg(2), real), z = ModeValue(call.Arg(3), real);
    StartValueHandler(call);
    if ((z.Real >= 1.0 && z.Imaginary == 0.0) || IsZero(w)) {
        if (z.Real != 1.0 || IsZero(w))
            HypergeomMessage(evalState().DeferredErrorText, "hypergeom21", "argument non valide");
        else
            HypergeomMessage(evalState().ErrorText, "hypergeom21", "singularité");
    } else {
        HypergeomCompute(call, "hypergeom21", [&] {
            return Hypergeometric2F1(u, v, w, z, Prec().PREC_HYPERGEOM);
        });
    }
    if (real)
        call.Result.Imaginary = 0.0;
}

void OpHypergeom11(TOperatorCall &call)
{
    const bool real = evalState().BNumberModeReal;
    const TComplexData u = ModeValue(call.Arg(0), real), v = ModeValue(call.Arg(1), real),
                       z = ModeValue(call.Arg(2), real);
    StartValueHandler(call);
    if (IsZero(v)
        || (v.Real < 0.0 && IsWhole(v.Real) && z.Real >= 1.0 && z.Imaginary == 0.0)) {
        HypergeomMessage(evalState().DeferredErrorText, "hypergeom11", "argument non valide");
    } else {
        HypergeomCompute(call, "hypergeom11", [&] {
            return Hypergeometric1F1(u, v, z, Prec().PREC_HYPERGEOM);
        });
    }
    if (real)
        call.Result.Imaginary = 0.0;
}

void OpZeta(TOperatorCall &call)
{
    const double s = RealArg(call, 0);
    StartValueHandler(call);
    if (s == 1.0)
        OperatorError(call, Singularity());
    else
        SetReal(call, RiemannZeta(s));
}

// ---- Differential equations ----

// A user's expression as the solvers call it; an expression the evaluator did not pass
// counts as 0.
ComplexCallback Expression(const TOperatorCall &call, std::size_t i)
{
    const TExprArgCallback *f = i < call.ExprArgs.size() && call.ExprArgs[i] ? &call.ExprArgs[i]
                                                                              : nullptr;
    return [f](const TComplexData &x) {
        TComplexData r = ComplexZero;
        if (f)
            (*f)(x, r);
        return r;
    };
}

} // namespace

void OpEquaDiff1(TOperatorCall &call)
{
    const bool real = evalState().BNumberModeReal;
    const TComplexData x0 = ModeValue(call.Arg(0), real), y0 = ModeValue(call.Arg(1), real),
                       x = ModeValue(call.Arg(2), real);
    StartValueHandler(call);
    const TComplexData y = EquaDiff1Solve(Expression(call, 0), Expression(call, 1), x0, x, y0);
    call.Result = real ? TComplexData(y.Real, 0.0) : y;
}

void OpEquaDiff2(TOperatorCall &call)
{
    const bool real = evalState().BNumberModeReal;
    const TComplexData x0 = ModeValue(call.Arg(0), real), y0 = ModeValue(call.Arg(1), real),
                       yp0 = ModeValue(call.Arg(2), real), x = ModeValue(call.Arg(3), real);
    StartValueHandler(call);
    const TComplexData y = EquaDiff2Solve(Expression(call, 0), Expression(call, 1),
                                          Expression(call, 2), x0, x, y0, yp0);
    call.Result = real ? TComplexData(y.Real, 0.0) : y;
}

void RegisterSpecialHandlers()
{
    struct Entry {
        TOperatorHandlerId id;
        TOperatorProc proc;
    };
    static const Entry entries[] = {
        // orthogonal polynomials and spherical harmonics
        {ohPlegendre, &OpPLegendre},
        {ohFlegendre, &OpFLegendre},
        {ohHarmspher, &OpHarmSpher},
        {ohPhermite, &DegreePolynomial<&HermiteH, true>},
        {ohPchebychev, &DegreePolynomial<&ChebyshevT, false>},
        {ohPlaguerre, &DegreePolynomial<&LaguerreL, true>},
        {ohFlaguerre, &OpFLaguerre},
        // gamma and beta families, distributions
        {ohGamma, &WithRealPoles<&ComplexGamma>},
        {ohIgamma, &OpIGamma},
        {ohBeta, &OpBeta},
        {ohIbeta, &OpIBeta},
        {ohErf, &OpErf},
        {ohCnk, &OpCnk},
        {ohBinomiale, &OpBinomiale},
        {ohDpbc, &OpDpbc},
        {ohPchi2, &OpPChi2},
        {ohPstudent, &OpPStudent},
        {ohPfdistrib, &OpPFDistrib},
        {ohCpoisson, &OpCPoisson},
        {ohHypg, &OpHypG},
        // exponential, sine, cosine, Fresnel and Dawson integrals
        {ohSi, &OpSi},
        {ohCi, &OpCi},
        {ohEi, &OpEi},
        {ohPpei, &OpPPEi},
        {ohEn, &OpEn},
        {ohDawson, &OpDawson},
        {ohCfresnel, &Fresnel<true>},
        {ohSfresnel, &Fresnel<false>},
        // elliptic integrals and Jacobi functions
        {ohCarlson1, &OpCarlson1},
        {ohCarlson2, &OpCarlson2},
        {ohCarlson3, &OpCarlson3},
        {ohCarlsond, &OpCarlsonD},
        {ohElegendre1, &IncompleteLegendre<&EllipticF, false>},
        {ohElegendrec1, &OpELegendreC1},
        {ohElegendre2, &IncompleteLegendre<&EllipticE, true>},
        {ohElegendrec2, &OpELegendreC2},
        {ohElegendre3, &OpELegendre3},
        {ohSn, &Jacobi<&JacobiValues::sn>},
        {ohCn, &Jacobi<&JacobiValues::cn>},
        {ohDn, &Jacobi<&JacobiValues::dn>},
        // Bessel, Airy, digamma and polygamma
        {ohJnu, &BesselOfOrder<&BesselJnu, AtZero::Defer>},
        {ohYnu, &BesselOfOrder<&BesselYnu, AtZero::Stop>},
        {ohInu, &BesselOfOrder<&BesselInu, AtZero::StopWithoutDetail>},
        {ohKnu, &BesselOfOrder<&BesselKnu, AtZero::StopWithoutDetail>},
        {ohSjn, &SphericalBessel<&SphericalJn, AtZero::Defer>},
        {ohSyn, &SphericalBessel<&SphericalYn, AtZero::Stop>},
        {ohAi, &Airy<&AiryAi>},
        {ohBi, &Airy<&AiryBi>},
        {ohDigamma, &WithRealPoles<&ComplexDigamma>},
        {ohPolygamma, &OpPolygamma},
        // the others
        {ohTheta, &OpTheta},
        {ohRandom, &OpRandom},
        {ohRandomg, &OpRandomG},
        {ohGauss, &OpGauss},
        {ohHypergeom21, &OpHypergeom21},
        {ohHypergeom11, &OpHypergeom11},
        {ohZeta, &OpZeta},
        // differential equations
        {ohEquadiff1, &OpEquaDiff1},
        {ohEquadiff2, &OpEquaDiff2},
    };
    static_assert(std::size(entries) == 59);
    for (const Entry &e : entries)
        RegisterOperatorHandler(e.id, e.proc);
}

} // namespace jorvane
