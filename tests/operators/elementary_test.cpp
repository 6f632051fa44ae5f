// The elementary-function handlers through the frame, in both number modes. Reference values
// are known constants and identities (cosh(ln 2) = 5/4, tanh(ln 3) = 4/5, 10! = 3628800 ...).
#include "operators/elementary.h"

#include "operators/tablemap.h"

#include "operatorsfixture.h"
#include "../support/datalines.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace jorvane::testing::elementary_test {
namespace {

class ElementaryTest : public OperatorsTest {
protected:
    void registerMore() override { RegisterElementaryHandlers(); }
};

enum Text { None, Error, Deferred };
enum Mode { Real, Complex, Both };

struct Case {
    Mode mode;
    TOperatorHandlerId id;
    std::vector<TComplexData> args;
    TComplexData expected;
    double tolerance; // 0: exact
    Text text = None;
    const char *message = "";
};

const double Ln2 = std::log(2.0), Ln3 = std::log(3.0);
const double Inf = std::numeric_limits<double>::infinity();

void RunCases(const std::vector<Case> &cases)
{
    for (const Case &c : cases) {
        for (bool real : {true, false}) {
            if ((c.mode == Real && !real) || (c.mode == Complex && real))
                continue;
            evalState().reset();
            evalState().BNumberModeReal = real;
            const TComplexData r = CallValueHandler(c.id, c.args);
            const std::string where = std::string(OperatorHandlerName(c.id)) + "("
                                      + std::to_string(c.args[0].Real) + ","
                                      + std::to_string(c.args[0].Imaginary) + ") "
                                      + (real ? "real" : "complex");
            if (c.tolerance == 0) {
                EXPECT_EQ(r.Real, c.expected.Real) << where;
                EXPECT_EQ(r.Imaginary, c.expected.Imaginary) << where;
            } else {
                EXPECT_NEAR(r.Real, c.expected.Real, c.tolerance) << where;
                EXPECT_NEAR(r.Imaginary, c.expected.Imaginary, c.tolerance) << where;
            }
            const QString message = QString::fromUtf8(c.message);
            EXPECT_EQ(evalState().ErrorText, c.text == Error ? message : QString()) << where;
            EXPECT_EQ(evalState().DeferredErrorText, c.text == Deferred ? message : QString())
                << where;
            EXPECT_TRUE(evalState().MathErrorText.isEmpty()) << where;
        }
    }
}

TEST_F(ElementaryTest, RootsExponentialsAndLogarithms)
{
    RunCases({
        {Both, ohSqrt, {{4, 0}}, {2, 0}, 0},
        {Real, ohSqrt, {{-4, 0}}, {0, 0}, 0, Error, "sqrt: |argument non valide"},
        {Complex, ohSqrt, {{-4, 0}}, {0, 2}, 1e-15}, // real part checked exactly below
        {Complex, ohSqrt, {{3, 4}}, {2, 1}, 1e-15},
        {Complex, ohSqrt, {{0, 0}}, {0, 0}, 0},
        {Both, ohExp, {{1, 0}}, {std::numbers::e, 0}, 1e-15},
        {Both, ohExp, {{-1000, 0}}, {0, 0}, 0},
        {Both, ohExp, {{345.38, 0}}, {1e150 * std::exp(345.38 - 150 * std::log(10.0)), 0}, 1e137},
        {Both, ohExp, {{345.3878, 0}}, {1e150, 0}, 0, Error, "exp: |argument trop grand"},
        {Complex, ohExp, {{345.3878, 2}}, {1e150, 0}, 0, Error, "exp: |argument trop grand"},
        {Complex, ohExp, {{0, Pi}}, {-1, 0}, 1e-15},
        {Both, ohLn, {{std::numbers::e, 0}}, {1, 0}, 1e-16},
        {Both, ohLn, {{0, 0}}, {0, 0}, 0, Error, "ln: |-infini"},
        {Real, ohLn, {{-1, 0}}, {0, 0}, 0, Error, "ln: |argument non valide"},
        {Complex, ohLn, {{-1, 0}}, {0, Pi}, 0},
        {Complex, ohLn, {{0, 1}}, {0, Pi / 2}, 0},
        {Both, ohLog, {{1000, 0}}, {3, 0}, 1e-15},
        {Both, ohLog, {{0, 0}}, {0, 0}, 0, Error, "log: |-infini"},
        {Real, ohLog, {{-10, 0}}, {0, 0}, 0, Error, "log: |argument non valide"},
        {Complex, ohLog, {{-10, 0}}, {1, Pi / std::log(10.0)}, 1e-15},
    });
    // (−4)^½ in complex mode: the real part is exactly 0.
    evalState().BNumberModeReal = false;
    EXPECT_EQ(Call(ohSqrt, {-4, 0}).Real, 0.0);
}

// The limit of exp (and of the imaginary part of sin, cos, tan) tested in doubles is the one
// tested in extended precision: the first double not below it is refused, the one before is not.
TEST_F(ElementaryTest, RefusalLimitIsTheExtendedOne)
{
    const double limit = LargestArgumentDouble;
    const double below = std::nextafter(limit, 0.0);
    EXPECT_GE(static_cast<long double>(limit), LargestArgument);
    EXPECT_LT(static_cast<long double>(below), LargestArgument);
    RunCases({
        {Both, ohExp, {{limit, 0}}, {1e150, 0}, 0, Error, "exp: |argument trop grand"},
        {Both, ohExp, {{below, 0}}, {std::exp(below), 0}, 0},
        {Complex, ohSin, {{0, limit}}, {0, 0}, 0, Error,
         "sin: |partie imaginaire de l'argument de sin trop grande"},
        {Complex, ohTan, {{0, limit}}, {0, 1}, 0},
        {Complex, ohTan, {{0, -limit}}, {0, -1}, 0},
    });
}

TEST_F(ElementaryTest, FactorialPartsAndRounding)
{
    RunCases({
        {Both, ohFactorial, {{10, 0}}, {3628800, 0}, 0},
        {Both, ohFactorial, {{170, 0}}, {7.257415615307994e306, 0}, 7.3e306 * 1e-14},
        {Both, ohFactorial, {{171, 0}}, {0, 0}, 0, Error, "!: |x>170, argument trop grand"},
        {Both, ohFactorial, {{1e19, 0}}, {0, 0}, 0, Error, "!: |x>170, argument trop grand"},
        {Both, ohFactorial, {{Inf, 0}}, {0, 0}, 0, Error, "!: |x>170, argument trop grand"},
        {Both, ohFactorial, {{3.7, 5}}, {6, 0}, 0},
        {Both, ohFactorial, {{2.9, 0}}, {2, 0}, 0},
        {Both, ohFactorial, {{0.5, 0}}, {1, 0}, 0},
        {Both, ohFactorial, {{0, 0}}, {1, 0}, 0},
        {Both, ohFactorial, {{-0.5, 0}}, {0, 0}, 0, Error, "!: |x<0, argument non valide"},
        {Real, ohAbs, {{-3, 4}}, {3, 0}, 0},
        {Complex, ohAbs, {{-3, 4}}, {5, 0}, 0},
        {Real, ohArg, {{-2, 1}}, {Pi, 0}, 0},
        {Both, ohArg, {{2, 0}}, {0, 0}, 0},
        {Complex, ohArg, {{0, 1}}, {Pi / 2, 0}, 0},
        {Complex, ohArg, {{-1, -1}}, {-3 * Pi / 4, 0}, 1e-15},
        {Both, ohRe, {{2, 3}}, {2, 0}, 0},
        {Real, ohIm, {{2, 3}}, {0, 0}, 0},
        {Complex, ohIm, {{2, 3}}, {3, 0}, 0},
        {Real, ohConj, {{2, 3}}, {2, 0}, 0},
        {Complex, ohConj, {{2, 3}}, {2, -3}, 0},
        {Both, ohInt, {{-2.7, 0}}, {-2, 0}, 0},
        {Complex, ohInt, {{2.7, -3.2}}, {2, -3}, 0},
        {Both, ohInt, {{1e19, 0}}, {0, 0}, 0, Deferred, "int: |argument trop grand"},
        {Complex, ohInt, {{1, -1e19}}, {0, 0}, 0, Deferred, "int: |argument trop grand"},
        {Real, ohInt, {{1, -1e19}}, {1, 0}, 0}, // real mode ignores the imaginary part
        {Both, ohNint, {{2.5, 0}}, {3, 0}, 0},
        {Both, ohNint, {{-2.5, 0}}, {-3, 0}, 0},
        {Both, ohNint, {{2.4999, 0}}, {2, 0}, 0},
        {Both, ohNint, {{0.49999999999999994, 0}}, {0, 0}, 0},
        {Complex, ohNint, {{1.5, -1.5}}, {2, -2}, 0},
        {Both, ohNint, {{-1e19, 0}}, {0, 0}, 0, Deferred, "nint: |argument trop grand"},
    });
    EXPECT_EQ(FactorialOfTrunc(5.5), 120.0);
    EXPECT_TRUE(evalState().ErrorText.isEmpty());
    EXPECT_EQ(FactorialOfTrunc(-1), 0.0);
    EXPECT_EQ(evalState().ErrorText, QStringLiteral("x<0, argument non valide"));
}

TEST_F(ElementaryTest, Trigonometric)
{
    RunCases({
        {Both, ohCos, {{Pi / 3, 0}}, {0.5, 0}, 1e-15},
        {Both, ohSin, {{Pi / 6, 0}}, {0.5, 0}, 1e-15},
        {Both, ohTan, {{Pi / 4, 0}}, {1, 0}, 1e-15},
        {Both, ohSec, {{Pi / 3, 0}}, {2, 0}, 1e-14},
        {Both, ohCosec, {{Pi / 6, 0}}, {2, 0}, 1e-14},
        {Both, ohCotan, {{Pi / 4, 0}}, {1, 0}, 1e-15},
        {Both, ohCosec, {{0, 0}}, {0, 0}, 0, Error, "cosec: |sin(x)=0, argument non valide"},
        {Both, ohCotan, {{0, 0}}, {0, 0}, 0, Error, "cotan: |sin(x)=0, argument non valide"},
        {Complex, ohCos, {{0, 1}}, {std::cosh(1.0), 0}, 1e-15},
        {Complex, ohSin, {{0, 1}}, {0, std::sinh(1.0)}, 1e-15},
        {Complex, ohCos, {{1, 400}}, {0, 0}, 0, Error,
         "cos: |partie imaginaire de l'argument de cos trop grande"},
        {Complex, ohSin, {{1, 345.3878}}, {0, 0}, 0, Error,
         "sin: |partie imaginaire de l'argument de sin trop grande"},
        {Complex, ohTan, {{1, 400}}, {0, 1}, 0},
        {Complex, ohTan, {{1, -400}}, {0, -1}, 0},
        {Complex, ohTan, {{0, 1}}, {0, std::tanh(1.0)}, 1e-15},
        {Both, ohAcos, {{0.5, 0}}, {Pi / 3, 0}, 1e-15},
        {Both, ohAsin, {{0.5, 0}}, {Pi / 6, 0}, 1e-15},
        {Real, ohAcos, {{2, 0}}, {0, 0}, 0, Error, "cos: |argument non valide"},
        {Real, ohAsin, {{-2, 0}}, {0, 0}, 0, Error, "sin: |argument non valide"},
        {Both, ohAtan, {{1, 0}}, {Pi / 4, 0}, 1e-15},
        {Both, ohAsec, {{2, 0}}, {Pi / 3, 0}, 1e-15},
        {Both, ohAcosec, {{2, 0}}, {Pi / 6, 0}, 1e-15},
        {Real, ohAsec, {{0.5, 0}}, {0, 0}, 0, Deferred, "asec: |x=0, argument non valide"},
        {Real, ohAcosec, {{0.5, 0}}, {0, 0}, 0, Deferred, "acosec: |x=0, argument non valide"},
        {Complex, ohAsec, {{0, 0}}, {0, 0}, 0, Deferred, "asec: |x=0, argument non valide"},
        {Complex, ohAcosec, {{0, 0}}, {0, 0}, 0, Deferred, "acosec: |x=0, argument non valide"},
        {Both, ohAcotan, {{0, 0}}, {Pi / 2, 0}, 0},
        {Real, ohAcotan, {{-1, 0}}, {-Pi / 4, 0}, 1e-15},
        {Complex, ohAcotan, {{1, 0}}, {Pi / 4, 0}, 1e-15},
        {Both, ohAtan2, {{-1, 0}, {0, 0}}, {Pi, 0}, 0},
        {Both, ohAtan2, {{0, 0}, {1, 0}}, {Pi / 2, 0}, 0},
        {Both, ohAtan2, {{1, 7}, {1, 3}}, {Pi / 4, 0}, 1e-15},
        {Both, ohAtan2, {{0, 0}, {0, 0}}, {0, 0}, 0},
        {Both, ohDeg2rad, {{180, 0}}, {Pi, 0}, 1e-15},
        {Both, ohRad2deg, {{Pi, 0}}, {180, 0}, 1e-13},
    });
}

// sin and cos on the real axis in complex mode take a short way: the same bits as the complex
// formulas, the sign of the zero imaginary part included, near every zero of the other
// function as well as between them.
TEST_F(ElementaryTest, RealAxisSineAndCosineKeepTheSignOfTheirZeroImaginaryPart)
{
    const auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
    std::vector<double> xs = {0.0, -0.0, 1e-300, -1e-300, 2.5, -2.5, 7.0, 1e5 + 0.3, -999999.0,
                              2e6, -3e7, 1e300, std::numeric_limits<double>::infinity()};
    for (int k = -40; k <= 40; ++k)
        for (double d : {-1e-9, -1e-16, 0.0, 1e-16, 1e-9, 0.25})
            xs.push_back(k * 1.5707963267948966 + d); // multiples of pi/2 and their neighbours
    for (double x : xs)
        for (double y : {0.0, -0.0})
            for (bool cosine : {true, false}) {
                TComplexData r;
                ASSERT_TRUE(CosSinValue(TComplexData(x, y), false, cosine, r));
                const TComplexData w = cosine ? ComplexCos({x, y}) : ComplexSin({x, y});
                EXPECT_EQ(bits(r.Real), bits(w.Real)) << x << " " << cosine;
                EXPECT_EQ(bits(r.Imaginary), bits(w.Imaginary)) << x << " " << y << " " << cosine;
            }
}

TEST_F(ElementaryTest, ComplexInversesUndoTheirFunctions)
{
    // asin(2), acos(2), atan(1+i) ... in complex mode: f(f⁻¹(z)) = z.
    evalState().BNumberModeReal = false;
    struct Pair {
        TOperatorHandlerId inverse, direct;
        TComplexData z;
    };
    const Pair pairs[] = {
        {ohAsin, ohSin, {2, 0}},      {ohAcos, ohCos, {2, 0}},     {ohAtan, ohTan, {1, 1}},
        {ohAsec, ohSec, {0.5, 0}},    {ohAcosec, ohCosec, {0.3, 0.2}},
        {ohAcotan, ohCotan, {1, 2}},  {ohAsinh, ohSinh, {1, 2}},   {ohAcosh, ohCosh, {0.5, 0}},
        {ohAtanh, ohTanh, {1, 1}},    {ohAsech, ohSech, {2, 0}},   {ohAcosech, ohCosech, {0, 0.5}},
        {ohAcotanh, ohCotanh, {0.5, 0.5}},
    };
    for (const Pair &p : pairs) {
        evalState().clearErrors();
        const TComplexData back = Call(p.direct, Call(p.inverse, p.z));
        EXPECT_NEAR(back.Real, p.z.Real, 1e-13) << OperatorHandlerName(p.inverse);
        EXPECT_NEAR(back.Imaginary, p.z.Imaginary, 1e-13) << OperatorHandlerName(p.inverse);
        EXPECT_TRUE(noText()) << OperatorHandlerName(p.inverse);
    }
}

TEST_F(ElementaryTest, Hyperbolic)
{
    RunCases({
        {Both, ohCosh, {{Ln2, 0}}, {1.25, 0}, 1e-15},
        {Both, ohSinh, {{Ln2, 0}}, {0.75, 0}, 1e-15},
        {Both, ohTanh, {{Ln3, 0}}, {0.8, 0}, 1e-15},
        {Both, ohSech, {{Ln2, 0}}, {0.8, 0}, 1e-15},
        {Both, ohCosech, {{Ln2, 0}}, {4.0 / 3, 0}, 1e-15},
        {Both, ohCotanh, {{Ln3, 0}}, {1.25, 0}, 1e-15},
        {Both, ohCosech, {{0, 0}}, {0, 0}, 0, Error, "cosech: |hsin(x)=0, argument non valide"},
        {Both, ohCotanh, {{0, 0}}, {0, 0}, 0, Error, "cotanh: |hsin(x)=0, argument non valide"},
        {Both, ohCotanh, {{500, 0}}, {1, 0}, 0},
        {Both, ohCotanh, {{-500, 0}}, {-1, 0}, 0},
        {Complex, ohCosh, {{0, Pi}}, {-1, 0}, 1e-15},
        {Complex, ohSinh, {{0, Pi / 2}}, {0, 1}, 1e-15},
        {Both, ohAcosh, {{1.25, 0}}, {Ln2, 0}, 1e-15},
        {Both, ohAcosh, {{1, 0}}, {0, 0}, 0},
        {Real, ohAcosh, {{0.5, 0}}, {0, 0}, 0, Error, "acosh: |argument non valide"},
        {Both, ohAsinh, {{0.75, 0}}, {Ln2, 0}, 1e-15},
        {Both, ohAtanh, {{0.8, 0}}, {Ln3, 0}, 1e-15},
        {Both, ohAtanh, {{1, 0}}, {0, 0}, 0, Error, "atanh: |argument non valide"},
        {Both, ohAtanh, {{-1, 0}}, {0, 0}, 0, Error, "atanh: |argument non valide"},
        {Real, ohAtanh, {{1, 1}}, {0, 0}, 0, Error, "atanh: |argument non valide"},
        {Both, ohAsech, {{0.8, 0}}, {Ln2, 0}, 1e-15},
        {Both, ohAsech, {{1, 0}}, {0, 0}, 0},
        {Both, ohAsech, {{0, 0}}, {0, 0}, 0, Error, "asech: |x=0, argument non valide"},
        {Real, ohAsech, {{1.5, 0}}, {0, 0}, 0, Error, "asech: |x=0, argument non valide"},
        {Both, ohAcosech, {{4.0 / 3, 0}}, {Ln2, 0}, 1e-15},
        {Both, ohAcosech, {{0, 0}}, {0, 0}, 0, Error, "acosech: |x=0, argument non valide"},
        {Both, ohAcotanh, {{1.25, 0}}, {Ln3, 0}, 1e-15},
        {Real, ohAcotanh, {{1, 0}}, {Inf, 0}, 0},
        {Real, ohAcotanh, {{-2, 0}}, {0, 0}, 0, Error, "acotanh: |argument non valide"},
        {Complex, ohAcotanh, {{1, 0}}, {0, 0}, 0, Error, "acotanh: |x=±1, argument non valide"},
        {Complex, ohAcotanh, {{-1, 0}}, {0, 0}, 0, Error, "acotanh: |x=±1, argument non valide"},
        {Complex, ohAcotanh, {{0, 0}}, {0, 0}, 0},
    });
}

TEST_F(ElementaryTest, NanCutsABandOut)
{
    RunCases({
        {Both, ohNan, {{0, 0}, {1, 0}, {0.5, 0}}, {0, 0}, 0, Error, "argument non valide"},
        {Both, ohNan, {{0, 0}, {1, 0}, {1, 0}}, {1, 0}, 0},
        {Both, ohNan, {{1, 0}, {0, 0}, {0, 0}}, {0, 0}, 0, Error, "argument non valide"},
        {Both, ohNan, {{2, 0}, {2, 0}, {2, 0}}, {0, 0}, 0, Error, "argument non valide"},
        {Both, ohNan, {{2, 0}, {2, 0}, {3, 0}}, {1, 0}, 0},
        {Both, ohNan, {{0, 1}, {0, 2}, {1.5, 0}}, {0, 0}, 0, Error, "argument non valide"},
        {Both, ohNan, {{0, 1}, {0, 2}, {3, 0}}, {1, 0}, 0},
    });
}

TEST_F(ElementaryTest, RealModeAsecLeavesADeferredTextAndTheEvaluationGoesOn)
{
    evalState().BNumberModeReal = true;
    // 1 + asec(0.5): the deferred refusal gives 0, the addition still runs.
    const TComplexData sum = Call(ohPlus, {1, 0}, Call(ohAsec, {0.5, 0}));
    EXPECT_FALSE(evalState().stopped());
    EXPECT_EQ(sum, TComplexData(1, 0));
    EXPECT_EQ(deferredText(), QStringLiteral("asec: |x=0, argument non valide"));
}

TEST_F(ElementaryTest, LiftedOverTables)
{
    evalState().BNumberModeReal = true;
    auto roots = MapTableUnary(ohSqrt, Mat({{4, 9}, {16}}));
    EXPECT_EQ(Reals(*roots->GetChild(0)), (std::vector<double>{2, 3}));
    EXPECT_EQ(Reals(*roots->GetChild(1)), (std::vector<double>{4}));
    auto bad = MapTableUnary(ohLn, Vec({1, 0, -1}));
    EXPECT_EQ(errorText(), QStringLiteral("ln: |-infini"));
}

TEST_F(ElementaryTest, AllFortyRegistered)
{
    for (int id = ohSqrt; id <= ohNan; ++id)
        EXPECT_NE(RegisteredOperatorHandler(TOperatorHandlerId(id)), nullptr)
            << OperatorHandlerName(TOperatorHandlerId(id));
    for (TOperatorHandlerId id : {ohConj, ohInt, ohNint})
        EXPECT_NE(RegisteredOperatorHandler(id), nullptr);
}

} // namespace
} // namespace jorvane::testing::elementary_test

namespace jorvane::testing::elementary_test {
namespace {

// The evaluator may hand the argument of a one-argument operator in the slot that receives the
// result: every handler reads its argument before it writes the result.
TEST_F(ElementaryTest, ArgumentMayShareTheResultSlot)
{
    std::vector<TOperatorHandlerId> ids = {ohEqual, ohCloseBracket, ohInv, ohConj, ohInt, ohNint};
    for (int i = ohSqrt; i <= ohRad2deg; ++i)
        if (i != ohAtan2)
            ids.push_back(TOperatorHandlerId(i));
    for (bool real : {true, false}) {
        for (const TComplexData x : {TComplexData(0.6, 0.3), TComplexData(4, -2)}) {
            for (TOperatorHandlerId id : ids) {
                evalState().reset();
                evalState().BNumberModeReal = real;
                const TComplexData expected = CallValueHandler(id, x);
                const QString texts = evalState().ErrorText + evalState().DeferredErrorText;

                evalState().clearErrors();
                TOperatorCall call(id);
                call.Result = x;
                call.Args = std::span<const TComplexData>(&call.Result, 1);
                InvokeOperatorHandler(id, call);
                EXPECT_EQ(call.Result, expected) << OperatorHandlerName(id);
                EXPECT_EQ(evalState().ErrorText + evalState().DeferredErrorText, texts)
                    << OperatorHandlerName(id);
            }
        }
    }
}

// A part of data/infinitepowers_cases.txt: inf, -inf, +0, -0, 0 (a zero of either sign) or a
// number; false for anything else.
bool ReadPart(const QString &text, double &value, bool &anyZeroSign)
{
    anyZeroSign = text == QLatin1String("0");
    if (text == QLatin1String("+0") || anyZeroSign)
        value = 0.0;
    else if (text == QLatin1String("-0"))
        value = -0.0;
    else if (text == QLatin1String("inf") || text == QLatin1String("-inf"))
        value = text.startsWith(u'-') ? -HUGE_VAL : HUGE_VAL;
    else {
        bool ok = false;
        value = text.toDouble(&ok);
        return ok;
    }
    return true;
}

// The square and the square root of a complex infinity, against mpmath's limits
// (data/infinitepowers_cases.py): the square is the product by itself, a*a, whose parts the
// operand's form gives ((X + i)^2 = INF + INFi, where exp(2·ln) gave INF; (Xi)^2 = -INF, not
// -INF + INFi; (-3 - Xi)^2 = -INF + INFi, not -INF - INFi); the root is the principal root's
// limit (sqrt(-X + i) = 0 + INFi, not INF + INFi; sqrt(X - i) = INF - 0i), by sqrt and by ^0.5;
// a whole power of a base with one infinite part and the other finite is the limit of the two
// leading terms of its expansion ((X + i)^3 = INF + INFi, where the products gave INF), a
// negative one a signed 0.
TEST_F(ElementaryTest, SquaresAndSquareRootsOfComplexInfinities)
{
    setRealMode(false);
    const auto same = [](double got, double want, bool anyZeroSign) {
        return got == want && (anyZeroSign || std::signbit(got) == std::signbit(want));
    };
    int checked = 0;
    for (const auto &[number, fields] : ReadDataLines(QStringLiteral(JORVANE_TEST_DATA "/infinitepowers_cases.txt"))) {
        const bool power = fields[0] == QLatin1String("power");
        const qsizetype first = power ? 2 : 1;
        double p[4];
        bool anyZero[4];
        bool ok = fields.size() == first + 4;
        for (int k = 0; ok && k < 4; ++k)
            ok = ReadPart(fields[first + k], p[k], anyZero[k]);
        const double n = power ? fields[1].toDouble(&ok) : 2.0;
        ASSERT_TRUE(ok) << "line " << number;
        const TComplexData z{p[0], p[1]};
        clearTexts();
        std::vector<std::pair<std::string, TComplexData>> got;
        if (power)
            got = {{"^" + fields[1].toStdString(), Call(ohPower, z, {n, 0})}};
        else if (fields[0] == QLatin1String("square"))
            got = {{"^2", Call(ohPower, z, {2, 0})}, {"*", Call(ohTimes, z, z)}};
        else
            got = {{"sqrt", Call(ohSqrt, z)}, {"^0.5", Call(ohPower, z, {0.5, 0})}};
        for (const auto &[how, r] : got)
            EXPECT_TRUE(same(r.Real, p[2], anyZero[2]) && same(r.Imaginary, p[3], anyZero[3]))
                << "line " << number << ": " << how << " of " << p[0] << " " << p[1] << " gave " << r.Real
                << " " << r.Imaginary;
        EXPECT_TRUE(noText()) << "line " << number;
        ++checked;
    }
    EXPECT_EQ(checked, 148);
}

// The reciprocals of the trigonometric and hyperbolic functions and asech far out, against
// mpmath's limits (data/reciprocallimits_cases.py; "nan" where there is none): cotan(1E300i) is
// -i as cotan(300i) (the quotient of overflowed sine and cosine was NaN + NaNi); sec, cosec,
// sech and cosech at ±INF±INFi are 0, whose functions grow in modulus whatever turns them (they
// were NaN + NaNi); cosech and cotanh at INF·i have the real part 0 of the purely imaginary
// value (it was NaN); asech(X·i) tends to -iπ/2 (the zero 1/A lost its side: +iπ/2). A zero
// part that tends to 0 ("+0", "-0") may be a value of that sign below the normal range.
TEST_F(ElementaryTest, ReciprocalsFarOut)
{
    setRealMode(false);
    const std::pair<const char *, TOperatorHandlerId> ids[] = {{"cotan", ohCotan}, {"sec", ohSec},
                                                              {"cosec", ohCosec},  {"sech", ohSech},
                                                              {"cosech", ohCosech}, {"cotanh", ohCotanh},
                                                              {"asech", ohAsech}};
    const auto same = [](double got, const QString &text) {
        if (text == QLatin1String("nan"))
            return std::isnan(got);
        double want;
        bool anyZeroSign;
        if (!ReadPart(text, want, anyZeroSign))
            return false;
        if (want == 0.0)
            return std::fabs(got) < std::numeric_limits<double>::min()
                   && (anyZeroSign || std::signbit(got) == std::signbit(want));
        if (std::isinf(want))
            return got == want;
        return std::fabs(got - want) <= 1e-13 * std::fabs(want);
    };
    int checked = 0;
    for (const auto &[number, fields] : ReadDataLines(QStringLiteral(JORVANE_TEST_DATA "/reciprocallimits_cases.txt"))) {
        ASSERT_EQ(fields.size(), 5) << "line " << number;
        TOperatorHandlerId id = ohCotan;
        bool known = false;
        for (const auto &[name, handler] : ids)
            if (fields[0] == QLatin1String(name)) {
                id = handler;
                known = true;
            }
        double re, im;
        bool anyZero;
        ASSERT_TRUE(known && ReadPart(fields[1], re, anyZero) && ReadPart(fields[2], im, anyZero)) << "line " << number;
        clearTexts();
        const TComplexData r = Call(id, {re, im});
        EXPECT_TRUE(same(r.Real, fields[3]) && same(r.Imaginary, fields[4]))
            << "line " << number << ": " << fields[0].toStdString() << " of " << re << " " << im << " gave "
            << r.Real << " " << r.Imaginary;
        EXPECT_TRUE(noText()) << "line " << number;
        ++checked;
    }
    EXPECT_EQ(checked, 304);
}

// An imaginary part without a value leaves the side of the cut of acosh unknown: acosh(0 + NaN·i)
// is not NaN + iπ/2 (the library's answer), nor is asech of its reciprocal; with an infinite real
// part the value is infinite on either side.
TEST_F(ElementaryTest, InverseHyperbolicCosineOfAnUnknownValue)
{
    setRealMode(false);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const TComplexData z : {TComplexData(0.0, nan), TComplexData(-0.0, nan), TComplexData(nan, 0.0),
                                 TComplexData(nan, 2.0), TComplexData(3.0, nan)})
        for (TOperatorHandlerId id : {ohAcosh, ohAsech}) {
            clearTexts();
            const TComplexData r = Call(id, z);
            EXPECT_TRUE(std::isnan(r.Real) && std::isnan(r.Imaginary))
                << OperatorHandlerName(id) << " " << z.Real << " " << z.Imaginary << " gave " << r.Real << " "
                << r.Imaginary;
        }
    for (const double re : {Inf, -Inf}) {
        clearTexts();
        const TComplexData r = Call(ohAcosh, {re, nan});
        EXPECT_TRUE(r.Real == Inf && std::isnan(r.Imaginary)) << re << " gave " << r.Real << " " << r.Imaginary;
    }
}

} // namespace
} // namespace jorvane::testing::elementary_test
