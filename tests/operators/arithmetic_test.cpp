// The arithmetic operators through the handler frame, in both number modes, with reference
// values from arithmetic itself (exact products and quotients, identities of powers).
#include "operators/arithmetic.h"

#include "operatorsfixture.h"

#include <cstdint>
#include <limits>
#include <utility>

namespace jorvane::testing {
namespace {

class ArithmeticTest : public OperatorsTest {};

struct Case {
    TOperatorHandlerId id;
    TComplexData a, b;
    TComplexData expected; // compared exactly
    const char *error;     // ErrorText, "" for none
};

void RunCases(std::initializer_list<Case> cases)
{
    for (const Case &c : cases) {
        evalState().clearErrors();
        const TComplexData r = CallValueHandler(c.id, c.a, c.b);
        const QString where = QString::fromUtf8(OperatorHandlerName(c.id)) + " "
                              + QString::number(c.a.Real) + "," + QString::number(c.a.Imaginary)
                              + " " + QString::number(c.b.Real) + "," + QString::number(c.b.Imaginary);
        EXPECT_EQ(r.Real, c.expected.Real) << where.toStdString();
        EXPECT_EQ(r.Imaginary, c.expected.Imaginary) << where.toStdString();
        EXPECT_EQ(evalState().ErrorText, QString::fromUtf8(c.error)) << where.toStdString();
    }
}

TEST_F(ArithmeticTest, RealModeWorksOnRealPartsOnly)
{
    setRealMode(true);
    RunCases({
        {ohPlus, {1, 5}, {2, 7}, {3, 0}, ""},
        {ohMinus, {1, 5}, {2, 7}, {-1, 0}, ""},
        {ohTimes, {1, 2}, {3, -4}, {3, 0}, ""},
        {ohDivide, {7, 0}, {2, 0}, {3.5, 0}, ""}, // 7:2 (":" shares the handler)
        {ohDivide, {1, 0}, {1e-200, 0}, {1e200, 0}, ""},
        {ohDivide, {1, 0}, {1e-160, 0}, {1e160, 0}, ""},
        {ohDivide, {1, 0}, {0, 3}, {0, 0}, "/: |±infini"}, // imaginary divisor ignored
        {ohEqual, {2, 3}, {}, {2, 3}, ""},
        {ohOpenBracket, {-1, 0}, {}, {-1, 0}, ""},
    });
}

TEST_F(ArithmeticTest, ComplexModeIsFullComplexArithmetic)
{
    setRealMode(false);
    RunCases({
        {ohPlus, {1, 5}, {2, 7}, {3, 12}, ""},
        {ohMinus, {1, 5}, {2, 7}, {-1, -2}, ""},
        {ohTimes, {1, 2}, {3, -4}, {11, 2}, ""},   // 3 - 4i + 6i + 8
        {ohDivide, {11, 2}, {3, -4}, {1, 2}, ""},  // undoes the product above
        {ohDivide, {7, 0}, {2, 0}, {3.5, 0}, ""},
        {ohDivide, {1, 0}, {1e-200, 0}, {1e200, 0}, ""},
        {ohDivide, {1, 0}, {0, 1e-200}, {0, -1e200}, ""}, // 1/(it) = -i/t
        {ohDivide, {1, 0}, {1e-160, 0}, {1e160, 0}, ""},
        {ohDivide, {1, 1}, {0, 0}, {0, 0}, "/: |±infini"},
    });
    EXPECT_TRUE(mathText().isEmpty());
}

TEST_F(ArithmeticTest, IntegerDivisionTruncates)
{
    for (bool real : {true, false}) {
        setRealMode(real);
        RunCases({
            {ohDiv, {7.9, 0}, {2.5, 0}, {3, 0}, ""},
            {ohDiv, {-7, 0}, {2, 0}, {-3, 0}, ""},
            {ohMod, {-7, 0}, {2, 0}, {-1, 0}, ""},
            {ohMod, {7, 0}, {-2, 0}, {1, 0}, ""},
            {ohMod, {7, 9}, {4, 9}, {3, 0}, ""}, // imaginary parts ignored
            {ohDiv, {5, 0}, {0.5, 0}, {0, 0}, "div: |±infini"},
            {ohMod, {5, 0}, {-0.9, 0}, {0, 0}, "mod: |±infini"},
        });
    }
}

TEST_F(ArithmeticTest, IntegerDivisionOfUnrepresentableValuesIsDefined)
{
    const double minInt = -9223372036854775808.0;
    const double inf = std::numeric_limits<double>::infinity();
    RunCases({
        // -2^63 divided by -1 does not fit in 64 bits: no overflow.
        {ohDiv, {minInt, 0}, {-1, 0}, {-minInt, 0}, ""},
        {ohMod, {minInt, 0}, {-1, 0}, {0, 0}, ""},
        {ohDiv, {minInt, 0}, {2, 0}, {minInt / 2, 0}, ""},
        // A divisor beyond the 64-bit integers exceeds every dividend that fits: 7 = 0·q + 7,
        // and -2^63 = -1·2^63 + 0.
        {ohDiv, {7, 0}, {1e300, 0}, {0, 0}, ""},
        {ohMod, {7, 0}, {1e300, 0}, {7, 0}, ""},
        {ohDiv, {-7.5, 0}, {-inf, 0}, {0, 0}, ""},
        {ohMod, {-7.5, 0}, {inf, 0}, {-7, 0}, ""},
        {ohDiv, {minInt, 0}, {-minInt, 0}, {-1, 0}, ""},
        {ohMod, {minInt, 0}, {-minInt, 0}, {0, 0}, ""},
    });
    for (const TOperatorHandlerId id : {ohDiv, ohMod}) {
        const char *name = id == ohDiv ? "div" : "mod";
        // A dividend beyond them (an infinite one too) is refused as int refuses it, the
        // evaluation going on.
        for (const double p : {1e300, -inf, -minInt}) {
            clearTexts();
            Call(id, {p, 0}, {3, 0});
            EXPECT_EQ(deferredText(), QString::fromUtf8(name) + ": |argument trop grand") << name << " " << p;
            EXPECT_TRUE(errorText().isEmpty());
        }
        // A NaN on either side gives NaN (it truncated to -2^63 and gave a number).
        for (const auto &[p, q] : {std::pair{Nan, 3.0}, {7.0, Nan}, {Nan, -1.0}, {Nan, 0.0}}) {
            clearTexts();
            EXPECT_TRUE(std::isnan(Call(id, {p, 0}, {q, 0}).Real)) << name << " " << p << " " << q;
            EXPECT_TRUE(noText());
        }
    }
}

TEST_F(ArithmeticTest, Inverse)
{
    setRealMode(true);
    RunCases({
        {ohInv, {4, 0}, {}, {0.25, 0}, ""},
        {ohInv, {0, 0}, {}, {0, 0}, "/: |±infini"},
        {ohInv, {1e-200, 0}, {}, {1e200, 0}, ""},
    });
    setRealMode(false);
    RunCases({
        {ohInv, {0, 1}, {}, {0, -1}, ""},           // 1/i = -i
        {ohInv, {0, 2}, {}, {0, -0.5}, ""},
        {ohInv, {3, 4}, {}, {0.12, -0.16}, ""},     // (3-4i)/25
        {ohInv, {0, 0}, {}, {0, 0}, "/: |±infini"},
        {ohInv, {1e-200, 1e-200}, {}, {5e199, -5e199}, ""},
    });
    EXPECT_TRUE(mathText().isEmpty());
}

TEST_F(ArithmeticTest, PowersWithExactParts)
{
    for (bool real : {true, false}) {
        setRealMode(real);
        RunCases({
            {ohPower, {0, 0}, {0, 0}, {1, 0}, ""},
            {ohPower, {0, 0}, {2, 0}, {0, 0}, ""},
            {ohPower, {0, 0}, {-1, 0}, {0, 0}, "^: |infini"},
            {ohPower, {1, 0}, {0.37, 0}, {1, 0}, ""},
            {ohPower, {1, 0}, {-1e300, 0}, {1, 0}, ""},
            {ohPower, {5, 0}, {0, 0}, {1, 0}, ""},
        });
        // (-2)^3 = -8 with an imaginary part of exactly 0.
        clearTexts();
        const TComplexData cube = Call(ohPower, {-2, 0}, {3, 0});
        EXPECT_NEAR(cube.Real, -8, 1e-14);
        EXPECT_EQ(cube.Imaginary, 0.0);
        // 2^0.5 = √2, real.
        const TComplexData root2 = Call(ohPower, {2, 0}, {0.5, 0});
        EXPECT_NEAR(root2.Real, std::sqrt(2.0), 1e-15);
        EXPECT_EQ(root2.Imaginary, 0.0);
        EXPECT_TRUE(noText());
    }
}

TEST_F(ArithmeticTest, ComplexPowers)
{
    setRealMode(false);
    RunCases({
        {ohPower, {0, 0}, {0, 1}, {0, 0}, "^: |infini"}, // 0^i
        {ohPower, {0, 0}, {2, 1}, {0, 0}, "^: |infini"},
        {ohPower, {1, 0}, {2, 3}, {1, 0}, ""},
    });
    clearTexts();
    // (-4)^0.5 = 2i, real part exactly 0.
    const TComplexData r = Call(ohPower, {-4, 0}, {0.5, 0});
    EXPECT_EQ(r.Real, 0.0);
    EXPECT_NEAR(r.Imaginary, 2, 1e-15);
    // i^i = e^(-π/2), real.
    const TComplexData ii = Call(ohPower, {0, 1}, {0, 1});
    EXPECT_NEAR(ii.Real, std::exp(-Pi / 2), 1e-15);
    EXPECT_NEAR(ii.Imaginary, 0, 1e-16);
    // (1+i)^2 = 2i.
    const TComplexData sq = Call(ohPower, {1, 1}, {2, 0});
    EXPECT_NEAR(sq.Real, 0, 1e-15);
    EXPECT_NEAR(sq.Imaginary, 2, 1e-15);
    // (-8)^(1/3) is the principal root 1 + i√3.
    const TComplexData cbrt = Call(ohPower, {-8, 0}, {1.0 / 3, 0});
    EXPECT_NEAR(cbrt.Real, 1, 1e-14);
    EXPECT_NEAR(cbrt.Imaginary, std::sqrt(3.0), 1e-14);
    EXPECT_TRUE(noText());
}

TEST_F(ArithmeticTest, WholePowersOfComplexNumbersAreProducts)
{
    setRealMode(false);
    // Gaussian integers: every product is exact, so no rounding residue is left in a part.
    RunCases({
        {ohPower, {0, 1}, {2, 0}, {-1, 0}, ""},
        {ohPower, {0, 1}, {3, 0}, {0, -1}, ""},
        {ohPower, {0, 1}, {4, 0}, {1, 0}, ""},
        {ohPower, {1, 1}, {2, 0}, {0, 2}, ""},
        {ohPower, {1, 1}, {8, 0}, {16, 0}, ""},
        {ohPower, {2, -3}, {3, 0}, {-46, -9}, ""}, // (2-3i)^3 = 8 - 36i - 54 + 27i
        {ohPower, {0, 1}, {-1, 0}, {0, -1}, ""},
        {ohPower, {0, 2}, {-2, 0}, {-0.25, 0}, ""},
    });
    // The helper itself, and where it hands over to exp(B·ln A).
    TComplexData r;
    ASSERT_TRUE(ComplexWholePower({3, 4}, 2, r));
    EXPECT_EQ(r, TComplexData(-7, 24));
    EXPECT_FALSE(ComplexWholePower({0, 1}, 0, r));
    EXPECT_FALSE(ComplexWholePower({0, 1}, 65, r));
    EXPECT_FALSE(ComplexWholePower({0, 0}, -1, r));
    EXPECT_FALSE(ComplexWholePower({1e200, 1e200}, 2, r));
    // A non-Gaussian base: |z^n| = |z|^n and arg z^n = n·arg z, within a few ulps.
    const TComplexData p = Call(ohPower, {0.6, 0.8}, {7, 0});
    EXPECT_NEAR(std::hypot(p.Real, p.Imaginary), 1.0, 4e-16);
    EXPECT_NEAR(std::atan2(p.Imaginary, p.Real), 7 * std::atan2(0.8, 0.6) - 2 * Pi, 4e-15);
}

// A base on an axis to a large whole power turns by N half or quarter turns, a count known
// exactly from N modulo 4 (10^15 and 10^20 are multiples of 4), where exp(N·ln A) turned by N·π
// rounded: (-1)^(1E18) was -0.767, (-1)^(1E15+1) -0.993, (-2)^(1E20) INF+NaNi.
TEST_F(ArithmeticTest, WholePowersOfBasesOnTheAxesTurnByWholeQuarterTurns)
{
    const double inf = std::numeric_limits<double>::infinity();
    for (bool real : {true, false}) {
        setRealMode(real);
        RunCases({
            {ohPower, {-1, 0}, {1e18, 0}, {1, 0}, ""},
            {ohPower, {-1, 0}, {1e15 + 1, 0}, {-1, 0}, ""},
            {ohPower, {-1, 0}, {-(1e15 + 1), 0}, {-1, 0}, ""},
            {ohPower, {-1, 0}, {65, 0}, {-1, 0}, ""},
        });
    }
    setRealMode(false);
    RunCases({
        {ohPower, {-1, 0}, {1e20, 0}, {1, 0}, ""},
        {ohPower, {-2, 0}, {1e20, 0}, {inf, 0}, ""},
        {ohPower, {-0.5, 0}, {1e20, 0}, {0, 0}, ""},
        {ohPower, {0, 1}, {1e20, 0}, {1, 0}, ""},
        {ohPower, {0, 1}, {1e15 + 1, 0}, {0, 1}, ""},
        {ohPower, {0, 1}, {1e15 + 2, 0}, {-1, 0}, ""},
        {ohPower, {0, 1}, {1e15 + 3, 0}, {0, -1}, ""},
        {ohPower, {0, -1}, {1e15 + 1, 0}, {0, -1}, ""},
        {ohPower, {0, -1}, {-(1e15 + 1), 0}, {0, 1}, ""},
        {ohPower, {0, 2}, {1e20, 0}, {inf, 0}, ""},
        {ohPower, {0, 2}, {1e15 + 3, 0}, {0, -inf}, ""},
    });
    // The modulus as exp(N·ln|A|) gives it: 2^67 turned by 67 quarter turns is -2^67·i.
    const TComplexData p = Call(ohPower, {0, 2}, {67, 0});
    EXPECT_EQ(p.Real, 0.0);
    EXPECT_NEAR(p.Imaginary, -147573952589676412928.0, 147573952589676412928.0 * 1e-14);
}

TEST_F(ArithmeticTest, RealModeNegativeBaseToFractionalPowerIsDeferred)
{
    setRealMode(true);
    const TComplexData r = Call(ohPower, {-8, 0}, {1.0 / 3, 0});
    EXPECT_EQ(r, ComplexZero);
    EXPECT_EQ(deferredText(), QStringLiteral("^: | arguments non valides"));
    EXPECT_TRUE(errorText().isEmpty());
    EXPECT_TRUE(mathText().isEmpty());
    // In real mode the imaginary part of the operands is dropped: (-4 + 5i)^0.5 is refused too.
    clearTexts();
    Call(ohPower, {-4, 5}, {0.5, 7});
    EXPECT_FALSE(deferredText().isEmpty());
}

TEST_F(ArithmeticTest, PowerHelpers)
{
    EXPECT_EQ(RealPower(2, 10), 1024.0);
    EXPECT_EQ(RealPower(-4, 0.5), 0.0);
    EXPECT_NEAR(RealPower(-8, 1.0 / 3), 1.0, 1e-14); // real part of 1 + i√3
    EXPECT_TRUE(noText());
    EXPECT_EQ(RealPower(0, -1), 0.0);
    EXPECT_EQ(errorText(), QStringLiteral("^: |infini"));

    // The zero-base step empties MathErrorText.
    evalState().MathErrorText = MachineErrorText();
    EXPECT_EQ(ComplexPower(ComplexZero, {3, 0}), ComplexZero);
    EXPECT_TRUE(mathText().isEmpty());

    EXPECT_EQ(IntPower10(0), 1.0);
    EXPECT_EQ(IntPower10(3), 1000.0);
    EXPECT_EQ(IntPower10(22), 1e22); // every partial product is exact up to 10^22
    EXPECT_NEAR(IntPower10(-2), 0.01, 2e-18);
    EXPECT_NEAR(IntPower10(-100) / 1e-100, 1.0, 1e-13);
    EXPECT_NEAR(IntPower10(300) / 1e300, 1.0, 1e-13);
    EXPECT_EQ(IntPower10(400), std::numeric_limits<double>::infinity());
    EXPECT_EQ(IntPower10(-400), 0.0);
    EXPECT_EQ(IntPower10(std::numeric_limits<std::int32_t>::min()), 0.0);
    EXPECT_EQ(IntPower10(std::numeric_limits<std::int32_t>::max()),
              std::numeric_limits<double>::infinity());
}

TEST_F(ArithmeticTest, EveryHandlerStartsFromZero)
{
    // A failing handler leaves 0 + 0i in the result, whatever the frame held before.
    setRealMode(false);
    const TComplexData args[2] = {{1, 1}, {0, 0}};
    TOperatorCall call(ohDivide, args);
    call.Result = {9, 9};
    InvokeOperatorHandler(ohDivide, call);
    EXPECT_EQ(call.Result, ComplexZero);
    EXPECT_EQ(errorText(), QStringLiteral("/: |±infini"));
}

} // namespace
} // namespace jorvane::testing
