#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <initializer_list>
#include <limits>

#include "common/text/numberformat.h"
#include "valuestestfixture.h"
#include "values/complexarith.h"
#include "values/evalstate.h"
#include "values/variant.h"

using namespace jorvane;

namespace {

class ComplexValueTest : public ValuesTest {
protected:
    bool machineError() const { return evalState().MathErrorText == "erreur machine"; }
};

TVariant C(double re, double im)
{
    return TVariant::FromComplex(re, im);
}

void ExpectComplex(const TVariant &v, double re, double im)
{
    ASSERT_TRUE(v.IsComplex());
    EXPECT_DOUBLE_EQ(v.ComplexData().Real, re);
    EXPECT_DOUBLE_EQ(v.ComplexData().Imaginary, im);
}

template <class F>
EVariantError::Kind ErrorKindOf(F &&f)
{
    try {
        f();
    } catch (const EVariantError &e) {
        return e.kind();
    }
    ADD_FAILURE() << "no EVariantError";
    return EVariantError::Kind::InvalidOperation;
}

// A product or quotient of two values and the parts it gives, each zero with its sign.
struct ProductCase {
    char op; // '*' or '/'
    TComplexData a, b;
    double re, im;
};

// Each case computed: its parts as given, a NaN for a NaN, a zero of the sign given.
void ExpectProducts(std::initializer_list<ProductCase> cases)
{
    const auto same = [](double p, double o) {
        return std::isnan(o) ? std::isnan(p) : p == o && std::signbit(p) == std::signbit(o);
    };
    for (const ProductCase &c : cases) {
        const TComplexData v = c.op == '*' ? ComplexMultiply(c.a, c.b) : ComplexDivide(c.a, c.b);
        EXPECT_TRUE(same(v.Real, c.re) && same(v.Imaginary, c.im))
            << "(" << c.a.Real << ", " << c.a.Imaginary << ") " << c.op << " (" << c.b.Real << ", "
            << c.b.Imaginary << ") gave " << v.Real << " " << v.Imaginary;
    }
}

} // namespace

TEST_F(ComplexValueTest, Arithmetic)
{
    // (1+2i)(3-4i) = 3 - 4i + 6i + 8 = 11 + 2i
    EXPECT_EQ(ComplexMultiply({1, 2}, {3, -4}), TComplexData(11, 2));
    EXPECT_EQ(ComplexAdd({1, 2}, {3, -4}), TComplexData(4, -2));
    EXPECT_EQ(ComplexSubtract({1, 2}, {3, -4}), TComplexData(-2, 6));
    EXPECT_EQ(ComplexNegate({1, -2}), TComplexData(-1, 2));
    // (1+2i)/(3-4i) = (1+2i)(3+4i)/25 = (-5+10i)/25
    const TComplexData q = ComplexDivide({1, 2}, {3, -4});
    EXPECT_DOUBLE_EQ(q.Real, -0.2);
    EXPECT_DOUBLE_EQ(q.Imaginary, 0.4);
    EXPECT_FALSE(machineError());
    // Division undoes multiplication.
    const TComplexData z{2.5, -7.25}, w{-1.5, 0.125};
    const TComplexData back = ComplexDivide(ComplexMultiply(z, w), w);
    EXPECT_NEAR(back.Real, z.Real, 1e-14);
    EXPECT_NEAR(back.Imaginary, z.Imaginary, 1e-14);
}

TEST_F(ComplexValueTest, DivisionByZeroKeepsTheLeftOperand)
{
    EXPECT_EQ(ComplexDivide({1, 2}, ComplexZero), TComplexData(1, 2));
    EXPECT_TRUE(machineError());
    evalState().reset();
    // Through the variant: no exception, the same rule.
    ExpectComplex(C(1, 2) / C(0, 0), 1, 2);
    EXPECT_TRUE(machineError());
}

// Scaled division: a divisor whose squared modulus under- or overflows is not zero, and the
// quotient is an ordinary double.
TEST_F(ComplexValueTest, DivisionByTinyAndHugeDivisors)
{
    struct Q {
        TComplexData a, b, q;
    };
    const Q cases[] = {
        {{1, 0}, {1e-200, 0}, {1e200, 0}},
        {{1, 0}, {0, 1e-200}, {0, -1e200}},        // 1/(i·t) = -i/t
        {{1, 0}, {1e-160, 0}, {1e160, 0}},
        {{2e-200, 2e-200}, {1e-200, 1e-200}, {2, 0}}, // same direction: a real ratio
        {{1e200, 0}, {1e200, 1e200}, {0.5, -0.5}},   // 1/(1+i) = (1-i)/2
        {{3e250, 4e250}, {0, 1e250}, {4, -3}},       // (3+4i)/i = 4-3i
    };
    for (const Q &c : cases) {
        evalState().reset();
        const TComplexData q = ComplexDivide(c.a, c.b);
        EXPECT_DOUBLE_EQ(q.Real, c.q.Real) << c.b.Real << " " << c.b.Imaginary;
        EXPECT_DOUBLE_EQ(q.Imaginary, c.q.Imaginary) << c.b.Real << " " << c.b.Imaginary;
        EXPECT_FALSE(machineError());
    }
}

// A real divisor takes a short way; its quotient is, bit for bit with the sign of zeros and
// the NaNs of infinities, the scaled division of the general case written out here, whose
// ratio r is the divisor's zero imaginary part over its real part: a zero of the value's form,
// so that each part is divided separately. Where an infinite part times r was NaN, the
// product is the zero the formula gives for a finite part of that sign ((INF + i)/2 is
// INF + 0.5i, INFi/2 is INFi).
TEST_F(ComplexValueTest, ARealDivisorGivesTheScaledQuotientBitForBit)
{
    const auto timesZero = [](double x, double zero) {
        return std::signbit(x) != std::signbit(zero) ? -0.0 : 0.0;
    };
    const auto scaled = [&](TComplexData a, TComplexData b) {
        const double r = b.Imaginary / b.Real;
        const double d = b.Real + b.Imaginary * r;
        return TComplexData((a.Real + timesZero(a.Imaginary, r)) / d, (a.Imaginary - timesZero(a.Real, r)) / d);
    };
    const auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
    const double inf = INFINITY;
    const double parts[] = {0.0, -0.0, 1.5, -3.0, 1e-310, 1e308, inf, -inf};
    const double divisors[] = {2.0, -2.0, 1e-310, -1e300, inf, -inf};
    for (double ar : parts)
        for (double ai : parts)
            for (double br : divisors)
                for (double bi : {0.0, -0.0}) {
                    const TComplexData q = ComplexDivideNonZero({ar, ai}, {br, bi});
                    const TComplexData w = scaled({ar, ai}, {br, bi});
                    const auto same = [&](double p, double o) {
                        return (std::isnan(p) && std::isnan(o)) || bits(p) == bits(o);
                    };
                    EXPECT_TRUE(same(q.Real, w.Real) && same(q.Imaginary, w.Imaginary))
                        << ar << " " << ai << " / " << br << " " << bi;
                }
}

// Two values without an imaginary part give a product and a quotient without one, an
// infinity among them too (its product with the other's zero imaginary part is no NaN there),
// and the zero is signed as it is for finite parts: a·0 + 0·b and (0 − a·0)/b.
TEST_F(ComplexValueTest, RealValuesGiveARealProductAndQuotient)
{
    const double inf = INFINITY, nan = NAN;
    ExpectProducts({
        {'*', {inf, 0.0}, {2.0, 0.0}, inf, 0.0},
        {'*', {inf, 0.0}, {-2.0, 0.0}, -inf, 0.0},
        {'*', {-inf, 0.0}, {3.0, 0.0}, -inf, 0.0},
        {'*', {2.0, 0.0}, {inf, 0.0}, inf, 0.0},
        {'*', {inf, 0.0}, {inf, 0.0}, inf, 0.0},
        {'*', {-inf, 0.0}, {-inf, 0.0}, inf, -0.0}, // −a·0 + 0·(−b)
        {'*', {inf, -0.0}, {2.0, -0.0}, inf, -0.0}, // a·(−0) + (−0)·b
        {'*', {inf, 0.0}, {0.0, 0.0}, nan, 0.0},
        {'*', {nan, 0.0}, {2.0, 0.0}, nan, 0.0},
        {'/', {inf, 0.0}, {2.0, 0.0}, inf, 0.0},
        {'/', {inf, 0.0}, {-2.0, 0.0}, -inf, -0.0}, // (0 − a·(−0))/(−b)
        {'/', {-inf, 0.0}, {3.0, 0.0}, -inf, 0.0},
        {'/', {inf, -0.0}, {3.0, 0.0}, inf, -0.0}, // (−0 − a·0)/b
        {'/', {inf, 0.0}, {inf, 0.0}, nan, 0.0},
        {'/', {nan, 0.0}, {2.0, 0.0}, nan, 0.0},
        {'/', {2.0, 0.0}, {-inf, 0.0}, -0.0, -0.0},
    });
    EXPECT_FALSE(machineError());
}

// An infinite part times or over a value without an imaginary part, or a purely imaginary one:
// each part on its own, the zeros of the operand's form exactly 0, so that a part the exact
// limit makes infinite is a signed infinity and the other part what it is for a finite one
// ((X + i)·2 = 2X + 2i, X·i = Xi, X/i = −Xi, Xi·i = −X for X → ∞). The formulas took ∞·0 of
// the zero parts: INF+NANi, NAN+INFi. Two values times each other (∞·0 of two real parts,
// ∞ − ∞) have no limit and stay NaN; a finite value over an infinite one is 0.
TEST_F(ComplexValueTest, AnInfinityTimesOrOverAValueWithoutImaginaryPart)
{
    const double inf = INFINITY, nan = NAN;
    ExpectProducts({
        {'*', {inf, 1.0}, {2.0, 0.0}, inf, 2.0},
        {'*', {2.0, 0.0}, {inf, 1.0}, inf, 2.0},
        {'*', {inf, 1.0}, {-1.0, 0.0}, -inf, -1.0},
        {'*', {inf, 720.0}, {2.0, 0.0}, inf, 1440.0},
        {'*', {1.0, -inf}, {3.0, 0.0}, 3.0, -inf},
        {'*', {inf, 0.0}, {0.0, 1.0}, 0.0, inf},
        {'*', {0.0, 1.0}, {inf, 0.0}, 0.0, inf},
        {'*', {inf, 0.0}, {0.0, 3.0}, 0.0, inf},
        {'*', {-inf, 0.0}, {0.0, 3.0}, -0.0, -inf}, // −X·0 − 0·3, −X·3 + 0·0
        {'*', {0.0, inf}, {0.0, 1.0}, -inf, 0.0},
        {'*', {0.0, inf}, {2.0, 0.0}, 0.0, inf},
        {'*', {inf, inf}, {2.0, 0.0}, inf, inf},
        {'*', {inf, 1.0}, {0.0, 0.0}, nan, 0.0}, // X·0 of two real parts
        {'*', {inf, 0.0}, {-inf, 0.0}, -inf, 0.0},
        {'*', {inf, -inf}, {1.0, 1.0}, inf, nan}, // X − X
        {'/', {inf, 1.0}, {2.0, 0.0}, inf, 0.5},
        {'/', {inf, 1.0}, {-4.0, 0.0}, -inf, -0.25},
        {'/', {1.0, inf}, {2.0, 0.0}, 0.5, inf},
        {'/', {inf, 0.0}, {0.0, 1.0}, 0.0, -inf},
        {'/', {-inf, 0.0}, {0.0, 2.0}, 0.0, inf},
        {'/', {0.0, inf}, {0.0, 2.0}, inf, 0.0},
        {'/', {inf, 1.0}, {0.0, 2.0}, 0.5, -inf},
        {'/', {2.0, 0.0}, {inf, inf}, 0.0, -0.0}, // (1 − i)/X
        {'/', {2.0, 3.0}, {-inf, inf}, 0.0, -0.0}, // (2 + 3i)(−1 − i)/(2X)
        {'/', {inf, 0.0}, {inf, inf}, nan, nan},
    });
    EXPECT_FALSE(machineError());
}

// A divisor without an imaginary part that is no number (INF - INF, tan of an infinity): each
// part of the dividend over it, and a dividend without an imaginary part gives a quotient
// without one, as over any real divisor. The scaled division compared |NaN| with 0, took the
// other branch and divided by the zero imaginary part: 2/NaN was NAN+NANi.
TEST_F(ComplexValueTest, ANaNDivisorWithoutImaginaryPartDividesEachPart)
{
    const double inf = INFINITY, nan = NAN;
    ExpectProducts({
        {'/', {2.0, 0.0}, {nan, 0.0}, nan, 0.0},
        {'/', {-2.0, 0.0}, {nan, 0.0}, nan, 0.0},
        {'/', {2.0, -0.0}, {nan, 0.0}, nan, -0.0},
        {'/', {0.0, 0.0}, {nan, 0.0}, nan, 0.0},
        {'/', {inf, 0.0}, {nan, 0.0}, nan, 0.0},
        {'/', {nan, 0.0}, {nan, 0.0}, nan, 0.0},
        {'/', {1.0, 0.0}, {nan, -0.0}, nan, 0.0}, // (0 - 1·(-0))/d, as over 2 - 0i
        {'/', {2.0, 3.0}, {nan, 0.0}, nan, nan},
        {'/', {0.0, 1.0}, {nan, 0.0}, nan, nan},
        {'/', {2.0, 0.0}, {nan, 1.0}, nan, nan}, // a NaN with an imaginary part: no limit
    });
    EXPECT_FALSE(machineError());
}

// A purely imaginary divisor that is no number (i·(INF - INF), sinh of INF·i): a dividend without
// an imaginary part gives a purely imaginary quotient, as over any imaginary divisor (1/(NaN·i)
// was NAN+NANi, which made cosech(INF·i) and cotanh(INF·i) NaN in their real part 0).
TEST_F(ComplexValueTest, ANaNPurelyImaginaryDivisorKeepsARealDividendOnItsAxis)
{
    const double nan = NAN;
    ExpectProducts({
        {'/', {2.0, 0.0}, {0.0, nan}, 0.0, nan},
        {'/', {-2.0, 0.0}, {0.0, nan}, 0.0, nan},
        {'/', {1.0, 0.0}, {-0.0, nan}, 0.0, nan},
        {'/', {0.0, 0.0}, {0.0, nan}, 0.0, nan},
        {'/', {2.0, 3.0}, {0.0, nan}, nan, nan},
        {'/', {0.0, 1.0}, {0.0, nan}, nan, nan},
        {'/', {2.0, 0.0}, {1.0, nan}, nan, nan}, // a NaN with a real part: no limit
    });
    EXPECT_FALSE(machineError());
}

TEST_F(ComplexValueTest, ModulusGuards)
{
    struct M {
        double x, y, modulus, squared;
        bool error;
    };
    const M cases[] = {
        {3, 4, 5, 25, false},
        {-1e200, 0, 1e200, 1e300, true}, // modulus exact without error; squared guarded
        {0, -7, 7, 49, false},
        {0, 0, 0, 0, false},
        {1e149, 0, 1e149, 1e298, false},
        {1e150, 1, 1e300, 1e300, true},   // exactly 1e150 is already too large
        {1, -1e150, 1e300, 1e300, true},
    };
    for (const M &c : cases) {
        evalState().reset();
        EXPECT_DOUBLE_EQ(ComplexModulus({c.x, c.y}), c.modulus) << c.x << " " << c.y;
        const bool modulusError = machineError();
        evalState().reset();
        EXPECT_DOUBLE_EQ(ComplexSquaredModulus({c.x, c.y}), c.squared) << c.x << " " << c.y;
        const bool squaredError = machineError();
        EXPECT_EQ(modulusError || squaredError, c.error) << c.x << " " << c.y;
        if (c.x == -1e200) {
            EXPECT_FALSE(modulusError);
        }
    }
    // hypot keeps precision where the naive square root would underflow
    EXPECT_DOUBLE_EQ(ComplexModulus({3e-200, 4e-200}), 5e-200);
}

TEST_F(ComplexValueTest, Promotion)
{
    ExpectComplex(TVariant::FromInteger(2) + C(1, 1), 3, 1);
    ExpectComplex(C(1, 1) * TVariant::FromDouble(0.5), 0.5, 0.5);
    ExpectComplex(TVariant::FromCurrencyScaled(15000) + C(0, 1), 1.5, 1);
    ExpectComplex(TVariant::FromBoolean(true) + C(0, 1), -1, 1);
    ExpectComplex(C(1, 1) + TVariant::FromText("2 + 3i"), 3, 4);
    ExpectComplex(-C(1, -2), -1, 2);

    const TVariant cat = TVariant::FromText("a=") + C(1, 1);
    EXPECT_EQ(cat.Kind(), TVarKind::Text);
    EXPECT_EQ(cat.ToText(), "a=1 + 1i");

    using K = EVariantError::Kind;
    EXPECT_EQ(ErrorKindOf([] { TVariant::FromText("a") - C(1, 1); }), K::InvalidOperation);
    EXPECT_EQ(ErrorKindOf([] { TVariant() + C(1, 1); }), K::InvalidOperation);
    EXPECT_EQ(ErrorKindOf([] { VarBinaryOp(C(4, 0), TVarOp::IntDivide, C(2, 0)); }), K::InvalidOperation);
    EXPECT_EQ(ErrorKindOf([] { VarUnaryOp(TVarOp::Not, C(1, 0)); }), K::InvalidOperation);
    EXPECT_EQ(ErrorKindOf([] { C(1, 1) + TVariant::FromText("x"); }), K::Conversion);
}

TEST_F(ComplexValueTest, Comparison)
{
    EXPECT_TRUE(C(1, 1) == C(1, 1));
    EXPECT_TRUE(C(1, 1) != C(1, 1.0000000001));
    EXPECT_TRUE(TVariant::FromText("1 + 1I") == C(1, 1));
    EXPECT_TRUE(C(3, 0) == TVariant::FromInteger(3));
    EXPECT_FALSE(C(std::nan(""), 0) == C(std::nan(""), 0));
    EXPECT_EQ(ErrorKindOf([] { VarCompareOp(C(1, 1), TVarOp::CmpLT, C(2, 1)); }),
              EVariantError::Kind::InvalidOperation);
    // Plain numbers keep their order.
    EXPECT_TRUE(VarCompareOp(TVariant::FromInteger(2), TVarOp::CmpLT, TVariant::FromDouble(2.5)));
}

TEST_F(ComplexValueTest, CastsOut)
{
    using K = EVariantError::Kind;
    EXPECT_EQ(C(2.5, 7).ToInteger(), 2);
    EXPECT_EQ(C(3.5, 0).ToInteger(), 4);
    EXPECT_EQ(C(-2.5, 0).ToSmallInt(), -2);
    EXPECT_EQ(C(32767.4, 0).ToSmallInt(), 32767);
    EXPECT_EQ(C(254.5, 0).ToByte(), 254);
    EXPECT_TRUE(C(0, 5).ToBoolean());
    EXPECT_FALSE(C(0, 0).ToBoolean());
    EXPECT_EQ(C(1.25, 3).ToDouble(), 1.25);
    EXPECT_EQ(C(1.23456, 0).ToCurrencyScaled(), 12346);
    EXPECT_EQ(ErrorKindOf([] { C(300, 0).ToByte(); }), K::Range);
    EXPECT_EQ(ErrorKindOf([] { C(-0.6, 0).ToByte(); }), K::Range);
    EXPECT_EQ(ErrorKindOf([] { C(32767.5, 0).ToSmallInt(); }), K::Range); // 32768 after rounding
    EXPECT_EQ(ErrorKindOf([] { C(2147483648.0, 0).ToInteger(); }), K::Range);
    EXPECT_EQ(ErrorKindOf([] { C(std::nan(""), 0).ToInteger(); }), K::Range);
    EXPECT_EQ(ErrorKindOf([] { C(1e300, 0).ToCurrencyScaled(); }), K::Conversion);
    EXPECT_EQ(ErrorKindOf([] { TVariant().ToComplex(); }), K::Conversion);

    const TVariant t = C(1, -2.5).CastTo(TVarKind::WideText);
    EXPECT_EQ(t.Kind(), TVarKind::WideText);
    EXPECT_EQ(t.ToText(), "1 - 2.5i");
    EXPECT_EQ(TVariant::FromSmallInt(-3).CastTo(ComplexVariantKind()).ComplexData(), TComplexData(-3, 0));
    EXPECT_EQ(TVariant::FromByte(200).ToComplex(), TComplexData(200, 0));
    EXPECT_EQ(TVariant::FromSingle(0.5f).ToComplex(), TComplexData(0.5, 0));
}

TEST_F(ComplexValueTest, MakeComplexVariant)
{
    TVariant v = TVariant::FromText("x");
    MakeComplexVariant(v, 3, -4);
    ExpectComplex(v, 3, -4);
    // The payload is written in place.
    v.ComplexData().Imaginary = 9;
    ExpectComplex(v, 3, 9);
    TVariant copy = v;
    copy.ComplexData().Real = 0;
    ExpectComplex(v, 3, 9);
    MakeComplexZero(v);
    ExpectComplex(v, 0, 0);
    EXPECT_EQ(ErrorKindOf([] { TVariant::FromInteger(1).ComplexData(); }), EVariantError::Kind::InvalidOperation);
}

TEST_F(ComplexValueTest, TextForm)
{
    EXPECT_EQ(ComplexToText({3, 4}), "3 + 4i");
    EXPECT_EQ(ComplexToText({1, -2.5}), "1 - 2.5i");
    EXPECT_EQ(ComplexToText({7, 0}), "7 + 0i");
    EXPECT_EQ(ComplexToText({1e20, 0}), "1E020 + 0i");
    EXPECT_EQ(ComplexToText({-1.5e-7, 1e-5}), "-1.5E-007 + 1E-005i");
    SetDecimalSeparator(u',');
    EXPECT_EQ(ComplexToText({1.5, 0}), "1,5 + 0i");
    // What is written under "," reads back.
    EXPECT_EQ(TextToComplex(u"1,5 - 0,25i"), TComplexData(1.5, -0.25));
}

TEST_F(ComplexValueTest, TextFormParser)
{
    EXPECT_EQ(TextToComplex(u"1.5 - 2i"), TComplexData(1.5, -2));
    EXPECT_EQ(TextToComplex(u"3+4I and more"), TComplexData(3, 4));
    EXPECT_EQ(TextToComplex(u"1E020 + 0i"), TComplexData(1e20, 0));
    EXPECT_EQ(TextToComplex(u"-1 + -2i"), TComplexData(-1, -2));
    // Every text form reads back to the same value (15 digits).
    const TComplexData z{-0.000123456789, 98765.4321};
    EXPECT_EQ(TextToComplex(ComplexToText(z)), z);

    struct F {
        const char16_t *text;
        const char *message;
    };
    const F failures[] = {
        {u"1.5", "Unexpected end of string [1.5]"},
        {u"1.5 * 2i", "Could not parse required '+' (or '-') symbol [1.5 <?>* 2i]"},
        {u"x + 2i", "Could not parse real portion [<?>x + 2i]"},
        {u"1 + x", "Could not parse imaginary portion [1 + <?>x]"},
        {u"1 + 2j", "Could not parse required 'i' symbol [1 + 2<?>j]"},
        {u"1 + 2", "Unexpected end of string [1 + 2]"},
        {u"1 - ", "Unexpected end of string [1 - ]"},
        {u"", "Could not parse real portion [<?>]"},
    };
    for (const F &f : failures) {
        const QString text = QString::fromUtf16(f.text);
        try {
            TextToComplex(text);
            ADD_FAILURE() << "accepted " << text.toStdString();
        } catch (const EVariantError &e) {
            EXPECT_EQ(e.kind(), EVariantError::Kind::Conversion);
            EXPECT_EQ(e.message().toStdString(), f.message);
        }
    }
}

TEST_F(ComplexValueTest, PlainKinds)
{
    // The scalar kinds among themselves.
    const TVariant sum = TVariant::FromInteger(2147483647) + TVariant::FromInteger(1);
    EXPECT_EQ(sum.Kind(), TVarKind::Double);
    EXPECT_EQ(sum.ToDouble(), 2147483648.0);
    EXPECT_EQ((TVariant::FromSmallInt(7) * TVariant::FromByte(6)).ToInteger(), 42);
    EXPECT_EQ((TVariant::FromInteger(7) / TVariant::FromInteger(2)).ToDouble(), 3.5);
    EXPECT_EQ(VarBinaryOp(TVariant::FromInteger(7), TVarOp::Modulus, TVariant::FromInteger(-2)).ToInteger(), 1);
    EXPECT_EQ(ErrorKindOf([] { VarBinaryOp(TVariant::FromInteger(7), TVarOp::IntDivide, TVariant::FromInteger(0)); }),
              EVariantError::Kind::InvalidOperation);
    EXPECT_EQ((TVariant::FromText("ab") + TVariant::FromWideText("cd")).ToText(), "abcd");
    EXPECT_EQ((TVariant::FromText("2.5") * TVariant::FromInteger(2)).ToDouble(), 5.0);
    EXPECT_EQ(TVariant::FromDouble(0.1).ToText(), "0.1");
    EXPECT_EQ(TVariant::FromBoolean(true).ToInteger(), -1);
    EXPECT_EQ(VarBinaryOp(TVariant::FromBoolean(true), TVarOp::And, TVariant::FromBoolean(false)).ToBoolean(), false);
}
