#include "dialogstestfixture.h"
#include "values/complexfunctions.h"
#include "values/evalstate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <stdexcept>
#include <utility>

using namespace jorvane;
using std::numbers::pi;

namespace {

using Cplx = std::complex<double>;

Cplx ToStd(TComplexData z)
{
    return {z.Real, z.Imaginary};
}

::testing::AssertionResult Near(TComplexData got, Cplx want, double rel = 1e-13)
{
    const double tol = rel * std::max(1.0, std::abs(want));
    if (std::abs(ToStd(got) - want) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.Real << ", " << got.Imaginary
                                         << ") want (" << want.real() << ", " << want.imag()
                                         << ")";
}

struct ComplexFunctionsTest : DialogsTest {
    bool machineError() const { return evalState().MathErrorText == MachineErrorText(); }
};

} // namespace

TEST_F(ComplexFunctionsTest, SafeArcTan2IsExactOnTheAxesAndNeverOverflows)
{
    struct {
        double y, x, angle;
    } cases[] = {
        {1, 0, pi / 2},       {-1, 0, -pi / 2},          {0, 0, 0},
        {0, -5, pi},          {0, 5, 0},                 {1e300, 1e300, pi / 4},
        {-1, -1, -2.356194490192345},                    {1e308, -1e-308, pi / 2},
        {-3, 4, -0.6435011087932844}, // atan(3/4), the 3-4-5 triangle
        // Infinite parts are taken as they are (no endless scaling).
        {INFINITY, 1, pi / 2},  {INFINITY, -INFINITY, 3 * pi / 4}, {-2, INFINITY, -0.0},
    };
    for (const auto &c : cases)
        EXPECT_NEAR(SafeArcTan2(c.y, c.x), c.angle, 4e-16 * std::max(1.0, std::fabs(c.angle)))
            << c.y << ", " << c.x;
}

TEST_F(ComplexFunctionsTest, KnownValues)
{
    EXPECT_TRUE(Near(ComplexLn({-1, 0}), {0, pi}));
    EXPECT_TRUE(Near(ComplexSqrt({-3, -4}), {1, -2}));
    EXPECT_TRUE(Near(ComplexSqrt({-4, 0}), {0, 2}));
    EXPECT_TRUE(Near(ComplexSqrt({-4, -0.0}), {0, 2})) << "-0 counts as a non-negative part";
    EXPECT_TRUE(Near(ComplexArcTanh({0.5, 0}), {0.5493061443340548, 0}));
    EXPECT_TRUE(Near(ComplexArcCos({2, 0}), {0, -1.3169578969248166}));
    EXPECT_TRUE(Near(ComplexCosh({0, 0}), {1, 0}));
    EXPECT_TRUE(Near(ComplexExp({1, pi}), {-std::numbers::e, 0}));
    EXPECT_TRUE(Near(ComplexPowerExpLn({0, 1}, {0, 1}), {std::exp(-pi / 2), 0}));
    EXPECT_TRUE(Near(ComplexTimesI({2, 3}), {-3, 2}));
    EXPECT_TRUE(Near(ComplexTimesMinusI({2, 3}), {3, -2}));
    EXPECT_TRUE(Near(ComplexConjugate({2, 3}), {2, -3}));
    EXPECT_TRUE(Near(ComplexSqr({2, 3}), {-5, 12}));
    EXPECT_FALSE(machineError());

    // Angles of 2^63 and beyond are reduced as every other (mpmath: cos 1e19, sin 1e19).
    EXPECT_TRUE(Near(ComplexExp({0, 1e19}), {-0.37490516955071784, -0.9270631660486504}));
    EXPECT_TRUE(Near(ComplexCos({1e19, 0}), {-0.37490516955071784, 0}));
    EXPECT_TRUE(Near(ComplexSin({-1e19, 0}), {0.9270631660486504, 0}));

    // tan(pi/2): cos(pi/2) is not exactly 0 in doubles, so no error.
    const TComplexData t = ComplexTan({pi / 2, 0});
    EXPECT_GT(std::fabs(t.Real), 1e15);
    EXPECT_FALSE(machineError());
}

TEST_F(ComplexFunctionsTest, SingularPointsSetMachineError)
{
    const TComplexData zero = ComplexLn({0, 0});
    EXPECT_EQ(zero, TComplexData(0, 0));
    EXPECT_TRUE(machineError());

    for (auto f : {ComplexCotan, ComplexArcTanh, ComplexArcCotan}) {
        evalState().reset();
        f(f == ComplexArcTanh ? TComplexData(1, 0) : TComplexData(0, 0));
        EXPECT_TRUE(machineError());
    }
    // The modulus guard of the square root.
    evalState().reset();
    ComplexSqrt({1e150, 1});
    EXPECT_TRUE(machineError());
}

TEST_F(ComplexFunctionsTest, ForwardFunctionsAgreeWithTheStandardLibrary)
{
    using F = TComplexData (*)(TComplexData);
    struct {
        F ours;
        Cplx (*theirs)(const Cplx &);
    } fns[] = {
        {ComplexExp, [](const Cplx &z) { return std::exp(z); }},
        {ComplexLn, [](const Cplx &z) { return std::log(z); }},
        {ComplexSqrt, [](const Cplx &z) { return std::sqrt(z); }},
        {ComplexSin, [](const Cplx &z) { return std::sin(z); }},
        {ComplexCos, [](const Cplx &z) { return std::cos(z); }},
        {ComplexTan, [](const Cplx &z) { return std::tan(z); }},
        {ComplexSinh, [](const Cplx &z) { return std::sinh(z); }},
        {ComplexCosh, [](const Cplx &z) { return std::cosh(z); }},
        {ComplexTanh, [](const Cplx &z) { return std::tanh(z); }},
        {ComplexSec, [](const Cplx &z) { return 1.0 / std::cos(z); }},
        {ComplexCosec, [](const Cplx &z) { return 1.0 / std::sin(z); }},
        {ComplexCotan, [](const Cplx &z) { return 1.0 / std::tan(z); }},
        {ComplexSech, [](const Cplx &z) { return 1.0 / std::cosh(z); }},
        {ComplexCosech, [](const Cplx &z) { return 1.0 / std::sinh(z); }},
        {ComplexCotanh, [](const Cplx &z) { return 1.0 / std::tanh(z); }},
    };
    const Cplx points[] = {{0.3, 0.2}, {-1.7, 0.4}, {2.5, -1.1}, {-0.6, -2.2}, {3, 0}, {0, -1.5}};
    for (const auto &f : fns)
        for (const Cplx &z : points)
            EXPECT_TRUE(Near(f.ours({z.real(), z.imag()}), f.theirs(z), 1e-12)) << z;
    EXPECT_FALSE(machineError());
}

TEST_F(ComplexFunctionsTest, InverseFunctionsUndoTheirFunctions)
{
    using F = TComplexData (*)(TComplexData);
    struct {
        F inverse, forward;
    } pairs[] = {
        {ComplexArcSin, ComplexSin},     {ComplexArcCos, ComplexCos},
        {ComplexArcTan, ComplexTan},     {ComplexArcCotan, ComplexCotan},
        {ComplexArcSec, ComplexSec},     {ComplexArcCosec, ComplexCosec},
        {ComplexArcSinh, ComplexSinh},   {ComplexArcCosh, ComplexCosh},
        {ComplexArcTanh, ComplexTanh},   {ComplexArcCotanh, ComplexCotanh},
        {ComplexArcSech, ComplexSech},   {ComplexArcCosech, ComplexCosech},
    };
    const TComplexData points[] = {{0.3, 0.2}, {-1.7, 0.4}, {2.5, -1.1}, {-0.6, -2.2}, {0.5, 0}};
    for (const auto &p : pairs)
        for (const TComplexData z : points)
            EXPECT_TRUE(Near(p.forward(p.inverse(z)), ToStd(z), 1e-12))
                << z.Real << ", " << z.Imaginary;
    // Principal values on the real segment where they are real.
    EXPECT_TRUE(Near(ComplexArcSin({0.5, 0}), {pi / 6, 0}));
    EXPECT_TRUE(Near(ComplexArcCos({0.5, 0}), {pi / 3, 0}));
    EXPECT_TRUE(Near(ComplexArcTan({1, 0}), {pi / 4, 0}));
    EXPECT_TRUE(Near(ComplexArcSinh({0.75, 0}), {std::log(2.0), 0})); // sinh(ln 2) = 3/4
    EXPECT_FALSE(machineError());
}

TEST_F(ComplexFunctionsTest, InverseFunctionsTakeThePrincipalBranchInThePlane)
{
    using F = TComplexData (*)(TComplexData);
    struct {
        F ours;
        Cplx (*theirs)(const Cplx &);
    } fns[] = {
        {ComplexArcCos, [](const Cplx &z) { return std::acos(z); }},
        {ComplexArcSin, [](const Cplx &z) { return std::asin(z); }},
        {ComplexArcTan, [](const Cplx &z) { return std::atan(z); }},
        {ComplexArcCosh, [](const Cplx &z) { return std::acosh(z); }},
        {ComplexArcSinh, [](const Cplx &z) { return std::asinh(z); }},
        {ComplexArcTanh, [](const Cplx &z) { return std::atanh(z); }},
    };
    // Every quadrant: the logarithm formulas left the principal branch in half of them.
    const Cplx points[] = {{0.2, -0.4}, {-0.2, -0.4}, {0.2, 0.4}, {-0.2, 0.4},
                        {3, -2},     {-3, -2},     {3, 2},     {-3, 2}};
    for (const auto &f : fns)
        for (const Cplx &z : points)
            EXPECT_TRUE(Near(f.ours({z.real(), z.imag()}), f.theirs(z), 1e-14)) << z;
    // 40-digit references: acos(0.2-0.4i), and asec(1+2i) = acos(1/(1+2i)).
    EXPECT_TRUE(Near(ComplexArcCos({0.2, -0.4}), {1.384478272687081084477487, 0.3965682301123290004794798}));
    EXPECT_TRUE(Near(ComplexArcSec({1, 2}), {1.384478272687081093409151, 0.3965682301123289789165343}));
    // acosh far out on the negative axis: no cancellation to ln 0.
    EXPECT_TRUE(Near(ComplexArcCosh({-1e8, 0}), {19.11382792451231075656116, pi}));
    EXPECT_FALSE(machineError());
}

TEST_F(ComplexFunctionsTest, RealArgumentsInsideTheRealDomainGiveRealResults)
{
    // Near 0 the results must keep every digit (references to 25 digits): within 4 ulps, and
    // with an imaginary part of exactly 0.
    struct {
        TComplexData (*f)(TComplexData);
        double x, want;
    } cases[] = {
        {ComplexSinh, 1e-10, 1.000000000000000000001667e-10},
        {ComplexTanh, 1e-10, 9.999999999999999999966667e-11},
        {ComplexArcSinh, 1e-10, 9.999999999999999999983333e-11},
        {ComplexArcTanh, 1e-10, 1.000000000000000000003333e-10},
        {ComplexArcSinh, -1e8, -19.11382792451231080656116},
        {ComplexArcSin, 0.5, pi / 6},
        {ComplexArcCos, -0.5, 2 * pi / 3},
        {ComplexArcCosh, 2, 1.316957896924816708625046},
    };
    for (const auto &c : cases) {
        const TComplexData r = c.f({c.x, 0});
        EXPECT_NEAR(r.Real, c.want, 4 * std::fabs(std::nextafter(c.want, 0.0) - c.want)) << c.x;
        EXPECT_EQ(r.Imaginary, 0.0) << c.x;
    }
    // Overflow is an infinity, never NaN: cosh(800) and sinh(800) on the real axis.
    EXPECT_EQ(ComplexCosh({800, 0}), TComplexData(INFINITY, 0));
    EXPECT_EQ(ComplexSinh({-800, 0}), TComplexData(-INFINITY, 0));
    EXPECT_EQ(ComplexTanh({800, 0}), TComplexData(1, 0));
    EXPECT_FALSE(machineError());
}

// Arguments that are infinite or not a number, against the limits of the functions (the values
// C99 gives its complex functions there): no limit gives NaN, never a number such as cos ∞ = 1,
// and a part that is exactly zero stays a zero beside an infinity.
TEST_F(ComplexFunctionsTest, ArgumentsThatAreNotFiniteGiveTheLimitsOrNaN)
{
    constexpr double inf = INFINITY, nan = NAN;
    constexpr double anyZero = -1; // a zero of either sign: the limit leaves the sign open
    struct {
        const char *name;
        TComplexData (*f)(TComplexData);
        TComplexData z;
        double re, im;
    } cases[] = {
        // On the real axis cos and sin of ±∞ or NaN have no value, the imaginary part stays 0.
        {"cos", ComplexCos, {inf, 0}, nan, anyZero},
        {"cos", ComplexCos, {-inf, 0}, nan, anyZero},
        {"cos", ComplexCos, {nan, 0}, nan, anyZero},
        {"sin", ComplexSin, {inf, 0}, nan, anyZero},
        {"sin", ComplexSin, {-inf, -0.0}, nan, anyZero},
        {"sin", ComplexSin, {nan, 0}, nan, anyZero},
        // Off the axis neither part has one.
        {"cos", ComplexCos, {inf, 1}, nan, nan},
        {"sin", ComplexSin, {-inf, 2}, nan, nan},
        {"cos", ComplexCos, {nan, 1}, nan, nan},
        // On the imaginary axis: cos(iy) = cosh y, sin(iy) = i·sinh y, the other part 0.
        {"cos", ComplexCos, {0, -inf}, inf, anyZero},
        {"cos", ComplexCos, {0, 800}, inf, anyZero},
        {"sin", ComplexSin, {0, -inf}, 0, -inf},
        {"sin", ComplexSin, {0, 800}, 0, inf},
        // e^x on the real axis, infinite or NaN too; an infinite angle has no cosine or sine.
        {"exp", ComplexExp, {inf, 0}, inf, 0},
        {"exp", ComplexExp, {-inf, 0}, 0, 0},
        {"exp", ComplexExp, {nan, 0}, nan, 0},
        {"exp", ComplexExp, {-inf, inf}, anyZero, anyZero}, // the modulus 0 leaves no angle
        {"exp", ComplexExp, {-inf, nan}, anyZero, anyZero},
        {"exp", ComplexExp, {1, inf}, nan, nan},
        {"exp", ComplexExp, {1, nan}, nan, nan},
        // tanh(x + i∞) has no limit for a finite x; tanh(∞ + iy) = 1 for any y.
        {"tanh", ComplexTanh, {1, inf}, nan, nan},
        {"tanh", ComplexTanh, {inf, inf}, 1, anyZero},
        {"tanh", ComplexTanh, {inf, 1}, 1, 0},
        // cosh(i∞) has no value, the imaginary part stays 0; sinh(i∞) likewise, the real part 0.
        {"cosh", ComplexCosh, {0, inf}, nan, anyZero},
        {"sinh", ComplexSinh, {0, inf}, anyZero, nan},
    };
    const auto same = [](double got, double want) {
        if (std::isnan(want))
            return std::isnan(got);
        if (want == anyZero)
            return got == 0.0;
        return got == want && std::signbit(got) == std::signbit(want);
    };
    for (const auto &c : cases) {
        const TComplexData r = c.f(c.z);
        EXPECT_TRUE(same(r.Real, c.re) && same(r.Imaginary, c.im))
            << c.name << "(" << c.z.Real << ", " << c.z.Imaginary << ") = (" << r.Real << ", "
            << r.Imaginary << ")";
    }
    // A point with a coordinate that is not a number has no angle, on an axis too.
    for (const auto &[y, x] : {std::pair{0.0, nan}, {nan, 0.0}, {nan, nan}, {1.0, nan}, {-0.0, nan}})
        EXPECT_TRUE(std::isnan(SafeArcTan2(y, x))) << y << ", " << x;
    EXPECT_FALSE(machineError());
}

TEST_F(ComplexFunctionsTest, BranchTrackingFollowsTheArgumentAcrossTheNegativeAxis)
{
    LnTrackingDriver driver;
    EXPECT_TRUE(driver.Probe([] { ComplexLn({-1, 0.1}); }));
    driver.StartTracking();

    auto trackAt = [](TComplexData z) {
        lnState().BeginEvaluation();
        return ComplexLn(z);
    };
    trackAt({-1, 0.1}); // the stored point of call 0
    EXPECT_TRUE(Near(trackAt({-1, -0.1}), {0.0049751654265840, 3.241261306080955}));
    EXPECT_TRUE(Near(trackAt({-1, 0.1}), {0.0049751654265840, pi - std::atan(0.1)}));
    // On the positive side the segment crosses at +1: no shift.
    trackAt({1, 0.1});
    EXPECT_TRUE(Near(trackAt({1, -0.1}), {0.0049751654265840, -std::atan(0.1)}));

    // Starting on the cut: moving below adds 2 pi, moving above adds nothing, and back.
    struct {
        TComplexData from, to;
        double shift;
    } cases[] = {
        {{-2, 0}, {-2, -0.5}, 2 * pi},
        {{-2, 0}, {-2, 0.5}, 0},
        {{-2, -0.5}, {-2, 0}, -2 * pi},
        {{-2, 0.5}, {-2, 0}, 0},
    };
    for (const auto &c : cases) {
        const size_t level = size_t(driver.level());
        lnState().xlnold[level][0] = c.from.Real;
        lnState().ylnold[level][0] = c.from.Imaginary;
        lnState().lnshift[level][0] = 0;
        const TComplexData r = trackAt(c.to);
        EXPECT_NEAR(r.Imaginary - SafeArcTan2(c.to.Imaginary, c.to.Real), c.shift, 1e-12);
    }
    EXPECT_TRUE(host.texts.isEmpty());
}

TEST_F(ComplexFunctionsTest, ProbeTellsWhetherALogarithmWasComputed)
{
    LnTrackingDriver driver;
    EXPECT_FALSE(driver.Probe([] { ComplexExp({1, 1}); }));
    EXPECT_TRUE(driver.Probe([] { ComplexArcSinh({1, 1}); }));
    EXPECT_FALSE(lnState().LnRecordMode);
    EXPECT_FALSE(lnState().LnCalledSignal);
}

TEST_F(ComplexFunctionsTest, DriversPutTheStateBackOnEveryPath)
{
    try {
        LnTrackingDriver outer;
        outer.Probe([] { ComplexLn({-1, 1}); });
        outer.StartTracking();
        {
            LnTrackingDriver inner;
            EXPECT_EQ(inner.level(), outer.level() + 1);
            inner.StartTracking();
        }
        EXPECT_EQ(lnState().LnLevel, outer.level());
        EXPECT_TRUE(lnState().LnTrackMode);
        throw std::runtime_error("stopped");
    } catch (const std::runtime_error &) {
    }
    EXPECT_EQ(lnState().LnLevel, -1);
    EXPECT_FALSE(lnState().LnTrackMode);
    EXPECT_FALSE(lnState().LnRecordMode);
    // A later logarithm is the principal one and touches no history.
    EXPECT_TRUE(Near(ComplexLn({-1, -0.1}), {0.0049751654265840, -pi + std::atan(0.1)}));
}

TEST_F(ComplexFunctionsTest, TrackingWithoutHistoryReportsAndGivesThePrincipalValue)
{
    lnState().LnTrackMode = true;
    lnState().LnLevel = 2;
    EXPECT_TRUE(Near(ComplexLn({-1, -0.1}), {0.0049751654265840, -pi + std::atan(0.1)}));
    ASSERT_EQ(host.texts.size(), 1);
    EXPECT_EQ(host.texts[0], QStringLiteral("high(xlnold) lnlevel -1 2"));

    lnState().EnsureLevel(2);
    lnState().BeginEvaluation();
    ComplexLn({-1, 0.1});
    ASSERT_EQ(host.texts.size(), 2);
    EXPECT_EQ(host.texts[1], QStringLiteral("high(xlnold[LnLevel]) LnLevel ILnCall-1 2 0"));
}
