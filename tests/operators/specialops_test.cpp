// The special-function handlers through the frame. Reference values come from published
// tables (Abramowitz & Stegun, DLMF) and closed forms (Γ(1/2) = √π, P(X < 3) of a Poisson law,
// 2F1(1, 1; 2; z) = −ln(1 − z)/z, 1F1(1; 1; z) = e^z ...), never from the routines themselves.
#include "operators/specialops.h"

#include "common/maths/randseed.h"
#include "numerics/precision.h"
#include "operators/tablemap.h"

#include "operatorsfixture.h"

#include <complex>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace jorvane::testing::specialops_test {
namespace {

// Calls the special-function handlers by id and checks both the value returned and the error text
// left behind. Tables of cases go through InModes, which resets evalState, sets the number mode,
// makes the call and hands the result with a printable label to a check. RunValues uses it for
// good values, and the refusal table for rejected arguments. The differential equations build a
// TOperatorCall themselves, since they need callbacks beside the values. Error texts, number mode,
// precision parameters and random seed are global, so a test that makes several calls must reset
// the texts between those it judges apart.
class SpecialOpsTest : public OperatorsTest {
protected:
    // SetUp calls this after ClearOperatorHandlers, so what is registered here stays in place for
    // the test body. Registering before that clear would leave the ids without handlers.
    void registerMore() override
    {
        // SetUp and TearDown of the base class leave the precision parameters alone. Without this
        // line the PREC_HYPERGEOM of 1e-11 set by one test would carry over into the tests that
        // run after it.
        precisionParams().reset();
        RegisterSpecialHandlers();
    }
};

// Number modes a case runs in. Both means two calls, real mode first, and both must give the same
// expected result.
enum Mode { Real, Complex, Both };
// Says which text a refusal belongs to. Stops means ErrorText, which ends a walk over a table;
// Defers means DeferredErrorText, with which the walk goes on to the next element.
enum Text { None, Stops, Defers };

// Pi is constexpr, so it has its value before this initialiser runs, whatever the order of the
// other globals.
const double SqrtPi = std::sqrt(Pi);

// 2F1(1, 1; 2; z) = −ln(1 − z)/z with the principal logarithm.
TComplexData Log2F1(std::complex<double> z)
{
    // For z = 2 + i, 1 − z = −1 − i has logarithm 0.3466 − 2.3562i. Negated and divided by z this
    // gives about 0.3326 + 1.0118i, and z = 2 − i gives the conjugate. z = 0 would divide zero by
    // zero, so the formula needs z different from 0.
    const std::complex<double> v = -std::log(1.0 - z) / z;
    return {v.real(), v.imag()};
}
const double E = std::exp(1.0);

// Builds the label shown when a check fails. The single argument 0.5 + 7i in real mode prints as
// the handler's name followed by "(0.500000+7.000000i;) real". std::to_string keeps six decimals,
// so an argument such as −1e-300 appears as -0.000000.
std::string Where(TOperatorHandlerId id, const std::vector<TComplexData> &args, bool real)
{
    std::string s = std::string(OperatorHandlerName(id)) + "(";
    // Appended piece by piece: GCC 12 warns (-Wrestrict) on a literal joined to a temporary
    // string with + when it inlines that at -O3.
    for (const TComplexData &a : args) {
        s += std::to_string(a.Real);
        // A zero imaginary part is left out to keep labels short. A negative one follows the plus
        // sign with its own sign, as in "+-1.000000i".
        if (a.Imaginary != 0) {
            s += '+';
            s += std::to_string(a.Imaginary);
            s += 'i';
        }
        s += ';';
    }
    return s + (real ? ") real" : ") complex");
}

// One call with its expected value. The tolerance applies to the real and the imaginary part
// separately, not to the modulus of the difference.
struct ValueCase {
    Mode mode;
    TOperatorHandlerId id;
    std::vector<TComplexData> args;
    // With mode Both this value has to hold in real mode too, so arguments whose imaginary part
    // matters need one row for each mode.
    TComplexData expected;
    double tolerance; // absolute; 0: exact
};

// Calls the handler in each mode the case asks for, from fresh error texts.
template <class Check>
void InModes(Mode mode, TOperatorHandlerId id, const std::vector<TComplexData> &args, Check check)
{
    for (bool real : {true, false}) {
        // A case for one mode skips the other pass, while Both matches neither condition and runs
        // twice.
        if ((mode == Real && !real) || (mode == Complex && real))
            continue;
        // Texts left by the previous case would otherwise be blamed on this one. The mode is set
        // after the reset, so it holds whatever the reset does to it.
        evalState().reset();
        evalState().BNumberModeReal = real;
        // The check runs before the next reset, so it can read the texts of this call straight
        // from evalState. The label is a temporary that lives until the check returns, so a check
        // must not keep a reference to it.
        check(CallValueHandler(id, args), Where(id, args, real));
    }
}

// Each value with no error text at all.
void RunValues(const std::vector<ValueCase> &cases)
{
    for (const ValueCase &c : cases) {
        InModes(c.mode, c.id, c.args, [&](const TComplexData &r, const std::string &where) {
            // Tolerance 0 asks for equality by ==, under which −0.0 matches 0.0 but NaN matches
            // nothing. It suits results that are assigned or exactly representable, such as cnk(5,
            // 2) = 10.
            if (c.tolerance == 0) {
                EXPECT_EQ(r.Real, c.expected.Real) << where;
                EXPECT_EQ(r.Imaginary, c.expected.Imaginary) << where;
            } else {
                EXPECT_NEAR(r.Real, c.expected.Real, c.tolerance) << where;
                EXPECT_NEAR(r.Imaginary, c.expected.Imaginary, c.tolerance) << where;
            }
            // A correct number is not enough: a handler that answers well but leaves a message
            // still fails here. The text itself is printed to show which refusal was taken.
            EXPECT_TRUE(evalState().ErrorText.isEmpty()) << where << " " << evalState().ErrorText.toStdString();
            EXPECT_TRUE(evalState().MathErrorText.isEmpty()) << where;
            EXPECT_TRUE(evalState().DeferredErrorText.isEmpty())
                << where << " " << evalState().DeferredErrorText.toStdString();
        });
    }
}

TEST_F(SpecialOpsTest, GammaBetaAndDistributions)
{
    // The rows also fix the order of the arguments. binomiale(4, 0.5, 2) = 6/16 = 0.375 has the
    // probability second, whereas dpbc(4, 2, 0.5) has it last and sums the upper tail, (6 + 4 +
    // 1)/16 = 11/16. cpoisson(3, 1) sums the terms 0, 1 and 2, which gives (1 + 1 + 1/2)/e =
    // 2.5/e. gamma(−2.5) follows from √π/((−2.5)(−1.5)(−0.5)) = −0.9453.
    RunValues({
        {Both, ohGamma, {{-2.5, 0}}, {-0.9453087205, 0}, 1e-9},
        {Both, ohGamma, {{0.5, 0}}, {SqrtPi, 0}, 1e-12},
        {Both, ohGamma, {{5, 0}}, {24, 0}, 1e-10},
        // DLMF 5.4.E? table: Γ(i) = −0.15494982830181 − 0.49801566811836i
        {Complex, ohGamma, {{0, 1}}, {-0.15494982830181, -0.49801566811836}, 1e-10},
        {Real, ohGamma, {{0.5, 7}}, {SqrtPi, 0}, 1e-12}, // real mode drops the imaginary part
        {Both, ohBeta, {{2, 0}, {3, 0}}, {1.0 / 12, 0}, 1e-12},
        {Both, ohBeta, {{0.5, 0}, {0.5, 0}}, {Pi, 0}, 1e-10},
        {Both, ohBeta, {{0.5, 0}, {-0.5, 0}}, {0, 0}, 0}, // u + w = 0: Γ(u + w) has a pole
        {Both, ohIgamma, {{1, 0}, {1, 0}}, {1 - 1 / E, 0}, 1e-7},
        {Both, ohIgamma, {{3, 0}, {0, 0}}, {0, 0}, 0},
        // I_0.4(2, 3) = Σ_{j=2..4} C(4, j) 0.4^j 0.6^(4−j)
        {Both, ohIbeta, {{2, 0}, {3, 0}, {0.4, 0}}, {0.5248, 0}, 1e-7},
        {Both, ohErf, {{1, 0}}, {0.8427007929497149, 0}, 1e-7},
        {Both, ohErf, {{-1, 0}}, {-0.8427007929497149, 0}, 1e-7},
        {Both, ohCnk, {{5, 0}, {2, 0}}, {10, 0}, 0},
        {Both, ohCnk, {{5.9, 0}, {2.7, 0}}, {10, 0}, 0}, // integer arguments are truncated
        {Both, ohBinomiale, {{4, 0}, {0.5, 0}, {2, 0}}, {0.375, 0}, 1e-15},
        {Both, ohBinomiale, {{3, 0}, {0, 0}, {0, 0}}, {1, 0}, 1e-15},
        {Both, ohDpbc, {{4, 0}, {2, 0}, {0.5, 0}}, {11.0 / 16, 0}, 1e-7},
        {Both, ohDpbc, {{15, 0}, {15, 0}, {0.5, 0}}, {std::pow(0.5, 15), 0}, 1e-10},
        {Both, ohPchi2, {{2, 0}, {2, 0}}, {1 / E, 0}, 1e-7}, // two degrees: Q = e^(−x/2)
        {Both, ohPstudent, {{1, 0}, {1, 0}}, {0.5, 0}, 1e-7}, // Cauchy: P(|T| > 1) = 1/2
        {Both, ohPfdistrib, {{2, 0}, {2, 0}, {1, 0}}, {0.5, 0}, 1e-7},
        {Both, ohCpoisson, {{1, 0}, {2, 0}}, {std::exp(-2.0), 0}, 1e-12},
        {Both, ohCpoisson, {{3, 0}, {1, 0}}, {2.5 / E, 0}, 1e-7},
        {Both, ohHypg, {{2, 0}, {3, 0}, {5, 0}, {1, 0}}, {0.6, 0}, 1e-12}, // C(3,1)C(2,1)/C(5,2)
        {Both, ohHypg, {{1, 0}, {1, 0}, {3, 0}, {0, 0}}, {2.0 / 3, 0}, 1e-12},
        {Both, ohHypg, {{3, 0}, {3, 0}, {4, 0}, {1, 0}}, {0, 0}, 0}, // ntot + x − n − ntir < 0
    });
}

// Negative arguments test the symmetries: si, cfresnel and dawson are odd, while ci(−1) keeps the
// real part of ci(1) and gains −π as imaginary part, which is expected in real mode as well. The
// en row takes its order first: E2(1) = 0.3678794 − 0.2193839 = 0.1484955.
TEST_F(SpecialOpsTest, ExponentialSineCosineFresnelAndDawsonIntegrals)
{
    // Abramowitz & Stegun tables 5.1, 5.2, 7.5 and 7.7.
    RunValues({
        {Both, ohEi, {{1, 0}}, {0.2193839344, 0}, 1e-8},
        {Both, ohPpei, {{1, 0}}, {1.8951178164, 0}, 1e-8},
        {Both, ohEn, {{2, 0}, {1, 0}}, {1 / E - 0.2193839344, 0}, 1e-8}, // E2 = e^(−x) − x E1
        {Both, ohSi, {{1, 0}}, {0.9460830704, 0}, 1e-8},
        {Both, ohSi, {{-1, 0}}, {-0.9460830704, 0}, 1e-8},
        {Both, ohSi, {{0, 0}}, {0, 0}, 0},
        {Both, ohCi, {{1, 0}}, {0.3374039229, 0}, 1e-8},
        {Both, ohCi, {{-1, 0}}, {0.3374039229, -Pi}, 1e-8},
        {Both, ohCi, {{5, 0}}, {-0.1900297497, 0}, 1e-8},
        {Both, ohCfresnel, {{1, 0}}, {0.7798934004, 0}, 1e-8},
        {Both, ohSfresnel, {{1, 0}}, {0.4382591474, 0}, 1e-8},
        {Both, ohCfresnel, {{-1, 0}}, {-0.7798934004, 0}, 1e-8},
        {Both, ohDawson, {{1, 0}}, {0.5380795069, 0}, 1e-7},
        {Both, ohDawson, {{-1, 0}}, {-0.5380795069, 0}, 1e-7},
    });
}

// Low degrees are used because their polynomials can be worked out by hand, and the grid at the
// end covers H₃ at 17 points; its step 0.25 is exact in binary, so x = 2 is reached.
TEST_F(SpecialOpsTest, OrthogonalPolynomialsAndSphericalHarmonics)
{
    // Some rows traced: P₂(0.5) = (3·0.25 − 1)/2 = −0.125, and flegendre(2, 1, 0.5) =
    // −3·0.5·0.8660 = −1.2990. H₂(i) = 4i² − 2 = −6, but real mode reads z = 0 and gives −2. The
    // Chebyshev degree −3 counts as 3, so 4·0.125 − 3·0.5 = −1.
    RunValues({
        {Both, ohPlegendre, {{2, 0}, {0.5, 0}}, {-0.125, 0}, 1e-15},
        {Both, ohFlegendre, {{2, 0}, {1, 0}, {0.5, 0}}, {-1.2990381057, 0}, 1e-9}, // −3x√(1−x²)
        {Both, ohHarmspher, {{0, 0}, {0, 0}, {1, 0}, {2, 0}}, {0.5 / SqrtPi, 0}, 1e-14},
        {Both, ohHarmspher, {{1, 0}, {0, 0}, {0, 0}, {0, 0}}, {std::sqrt(3 / (4 * Pi)), 0}, 1e-14},
        // Y_1^1(π/2, π/2) = −√(3/8π)·e^(iπ/2), Condon–Shortley phase
        {Both, ohHarmspher, {{1, 0}, {1, 0}, {Pi / 2, 0}, {Pi / 2, 0}}, {0, -std::sqrt(3 / (8 * Pi))}, 1e-14},
        {Both, ohPhermite, {{3, 0}, {2, 0}}, {40, 0}, 1e-12}, // 8z³ − 12z
        {Complex, ohPhermite, {{3, 0}, {0, 1}}, {0, -20}, 1e-12},
        {Complex, ohPhermite, {{2, 0}, {0, 1}}, {-6, 0}, 1e-12},
        {Real, ohPhermite, {{2, 0}, {0, 1}}, {-2, 0}, 1e-12}, // z′ = 0 in real mode
        {Complex, ohPchebychev, {{2, 0}, {0, 1}}, {-3, 0}, 1e-12},
        {Real, ohPchebychev, {{2, 0}, {0, 1}}, {-1, 0}, 1e-12},
        {Both, ohPchebychev, {{3, 0}, {2, 0}}, {26, 0}, 1e-12}, // outside [−1, 1] too
        {Both, ohPchebychev, {{-3, 0}, {0.5, 0}}, {-1, 0}, 1e-12},
        {Both, ohPlaguerre, {{2, 0}, {1, 0}}, {-0.5, 0}, 1e-14}, // (x² − 4x + 2)/2
        {Both, ohFlaguerre, {{2, 0}, {1, 0}, {0, 0}}, {18, 0}, 1e-12}, // 3!·L_2^(1)(0)
    });
    // H₃(z) = 8z³ − 12z over a grid, both modes.
    for (double x = -2.0; x <= 2.0; x += 0.25)
        RunValues({{Both, ohPhermite, {{3, 0}, {x, 0}}, {8 * x * x * x - 12 * x, 0}, 1e-12}});
}

// Many rows are tied to one another by identities, so a routine that drifts breaks its row even
// where its neighbours hold. The complete integrals must agree with the incomplete ones at φ =
// π/2.
TEST_F(SpecialOpsTest, EllipticIntegralsAndJacobiFunctions)
{
    // The second argument is the modulus k, not k²: K(0.5) = 1.68575 belongs to k² = 0.25. The
    // same holds for dn, where the factor 0.25 is 0.5², so dn = √(1 − k²sn²). The positive root
    // for cn is right because u = 1 lies below the quarter period 1.68575. elegendre3 takes φ,
    // then n, then k.
    RunValues({
        {Both, ohCarlson1, {{0, 0}, {1, 0}, {2, 0}}, {1.3110287771461, 0}, 1e-10},
        {Both, ohCarlson2, {{0, 0}, {2, 0}, {1, 0}}, {1.7972103521034, 0}, 1e-9},
        {Both, ohCarlsond, {{0, 0}, {1, 0}}, {Pi / 2, 0}, 1e-10},   // R_C(0, 1) = π/2
        {Both, ohCarlsond, {{2, 0}, {1, 0}}, {std::log(1 + std::sqrt(2.0)), 0}, 1e-10}, // acosh(√2)
        // R_J(x, y, z, z) = R_D(x, y, z)
        {Both, ohCarlson3, {{0, 0}, {2, 0}, {1, 0}, {1, 0}}, {1.7972103521034, 0}, 1e-9},
        {Both, ohElegendre1, {{Pi / 2, 0}, {0.5, 0}}, {1.6857503548, 0}, 1e-9},
        {Both, ohElegendrec1, {{0.5, 0}}, {1.6857503548, 0}, 1e-9},
        {Both, ohElegendrec1, {{0, 0}}, {Pi / 2, 0}, 1e-12},
        {Both, ohElegendre2, {{Pi / 2, 0}, {0.5, 0}}, {1.4674622093, 0}, 1e-9},
        {Both, ohElegendrec2, {{0.5, 0}}, {1.4674622093, 0}, 1e-9},
        {Both, ohElegendrec2, {{1, 0}}, {1, 0}, 0},
        // Π(φ, 0, k) = F(φ, k)
        {Both, ohElegendre3, {{Pi / 2, 0}, {0, 0}, {0.5, 0}}, {1.6857503548, 0}, 1e-9},
        {Both, ohSn, {{1, 0}, {0.5, 0}}, {0.8226355781, 0}, 1e-9},
        {Both, ohCn, {{1, 0}, {0.5, 0}}, {std::sqrt(1 - 0.8226355781 * 0.8226355781), 0}, 1e-9},
        {Both, ohDn, {{1, 0}, {0.5, 0}}, {std::sqrt(1 - 0.25 * 0.8226355781 * 0.8226355781), 0}, 1e-9},
        {Both, ohSn, {{1, 0}, {0, 0}}, {std::sin(1.0), 0}, 1e-12},
    });
}

TEST_F(SpecialOpsTest, BesselAiryDigammaAndPolygamma)
{
    // An ordinary point for the half-integer orders, where the Bessel functions reduce to sines,
    // cosines and exponentials and the expected values can be computed in place.
    const double x = 1.7;
    // K is even in its order, so knu(−0.5, x) and knu(0.5, x) share one value. Polygamma of order
    // 0 must agree with digamma. Its row at −0.5 comes from the recurrence: ψ′(−0.5) = ψ′(0.5) +
    // 1/0.25 = π²/2 + 4.
    RunValues({
        {Both, ohJnu, {{0.5, 0}, {1, 0}}, {0.6713967071, 0}, 1e-9},
        {Both, ohJnu, {{-0.5, 0}, {x, 0}}, {std::sqrt(2 / (Pi * x)) * std::cos(x), 0}, 1e-9},
        {Both, ohYnu, {{1, 0}, {2, 0}}, {-0.1070324315, 0}, 1e-9},
        {Both, ohYnu, {{0.5, 0}, {x, 0}}, {-std::sqrt(2 / (Pi * x)) * std::cos(x), 0}, 1e-9},
        {Both, ohInu, {{0.5, 0}, {x, 0}}, {std::sqrt(2 / (Pi * x)) * std::sinh(x), 0}, 5e-9},
        {Both, ohKnu, {{0.5, 0}, {x, 0}}, {std::sqrt(Pi / (2 * x)) * std::exp(-x), 0}, 1e-9},
        {Both, ohKnu, {{-0.5, 0}, {x, 0}}, {std::sqrt(Pi / (2 * x)) * std::exp(-x), 0}, 1e-9},
        {Both, ohInu, {{1, 0}, {1, 0}}, {0.5651591040, 0}, 1e-9},
        {Both, ohKnu, {{1, 0}, {1, 0}}, {0.6019072302, 0}, 1e-9},
        {Both, ohSjn, {{0, 0}, {x, 0}}, {std::sin(x) / x, 0}, 1e-9},
        {Both, ohSyn, {{0, 0}, {x, 0}}, {-std::cos(x) / x, 0}, 1e-9},
        {Both, ohSjn, {{1, 0}, {x, 0}}, {std::sin(x) / (x * x) - std::cos(x) / x, 0}, 1e-9},
        {Both, ohAi, {{0, 0}}, {0.355028053888, 0}, 1e-9},
        {Both, ohAi, {{1, 0}}, {0.1352924163, 0}, 1e-9},
        {Both, ohAi, {{-1, 0}}, {0.5355608833, 0}, 1e-9},
        {Both, ohBi, {{1, 0}}, {1.2074235950, 0}, 1e-9},
        {Both, ohBi, {{0, 0}}, {0.614926627446, 0}, 1e-9},
        {Both, ohDigamma, {{0.5, 0}}, {-1.9635100260, 0}, 1e-9},
        {Both, ohDigamma, {{1, 0}}, {-0.5772156649, 0}, 1e-9},
        {Real, ohDigamma, {{1, 3}}, {-0.5772156649, 0}, 1e-9},
        // ψ(i) = −γ/… : Re ψ(i) = 0.0946503206, Im ψ(i) = (π coth π)/2 + 1/2 = 2.0766740474
        {Complex, ohDigamma, {{0, 1}}, {0.0946503206, 2.0766740474}, 1e-9},
        {Both, ohPolygamma, {{0, 0}, {1, 0}}, {-0.5772156649, 0}, 1e-9},
        {Both, ohPolygamma, {{1, 0}, {1, 0}}, {Pi * Pi / 6, 0}, 1e-9},
        {Both, ohPolygamma, {{2, 0}, {1, 0}}, {-2.4041138063, 0}, 1e-9},
        {Both, ohPolygamma, {{1, 0}, {-0.5, 0}}, {Pi * Pi / 2 + 4, 0}, 1e-9},
    });
}

TEST_F(SpecialOpsTest, GaussThetaHypergeometricAndZeta)
{
    // gauss takes mean, sigma, x: gauss(1, 2, 3) has (3 − 1)/2 = 1, hence 0.39894·e^(−0.5)/2,
    // about 0.12099. The theta rows place the step exactly: 1 at 0 and 0 at −1e-300, with no
    // tolerance around zero. For 2F1 at 0.5 the closed form gives −ln(0.5)/0.5 = 1.38629.
    RunValues({
        {Both, ohGauss, {{0, 0}, {1, 0}, {0, 0}}, {0.398942280401433, 0}, 0},
        {Both, ohGauss, {{1, 0}, {2, 0}, {3, 0}}, {0.398942280401433 * std::exp(-0.5) / 2, 0}, 1e-15},
        {Both, ohTheta, {{0, 0}}, {1, 0}, 0},
        {Both, ohTheta, {{-1e-300, 0}}, {0, 0}, 0},
        {Both, ohHypergeom21, {{1, 0}, {1, 0}, {2, 0}, {0.5, 0}}, {1.3862943611, 0}, 1e-10},
        {Both, ohHypergeom21, {{1, 0}, {1, 0}, {2, 0}, {-1, 0}}, {std::log(2.0), 0}, 1e-6},
        // −ln(1 − z)/z at z = 2 ± i, principal logarithm: the integration starts from ±0.5i.
        {Complex, ohHypergeom21, {{1, 0}, {1, 0}, {2, 0}, {2, 1}}, Log2F1({2, 1}), 1e-6},
        {Complex, ohHypergeom21, {{1, 0}, {1, 0}, {2, 0}, {2, -1}}, Log2F1({2, -1}), 1e-6},
        // e³ to the default tolerance 1e-6 of the integration (relative, over 20)
        {Both, ohHypergeom11, {{1, 0}, {1, 0}, {3, 0}}, {20.0855369232, 0}, 4e-5},
        {Both, ohHypergeom11, {{1, 0}, {1, 0}, {-2, 0}}, {std::exp(-2.0), 0}, 1e-7},
        {Complex, ohHypergeom11, {{1, 0}, {1, 0}, {0, Pi}}, {-1, 0}, 5e-6},
        {Both, ohZeta, {{2, 0}}, {1.6449340668482264, 0}, 1e-15},
        {Both, ohZeta, {{3, 0}}, {1.2020569031595942, 0}, 1e-15},
        {Both, ohZeta, {{0, 0}}, {-0.5, 0}, 0},
        {Both, ohZeta, {{-1, 0}}, {-1.0 / 12, 0}, 1e-15},
        {Both, ohZeta, {{-2, 0}}, {0, 0}, 0},
        {Both, ohZeta, {{0.5, 0}}, {-1.4603545088095866, 0}, 1e-14},
    });
}

// The handlers pass PREC_HYPERGEOM on: a tighter tolerance gives e³ to many more digits.
TEST_F(SpecialOpsTest, HypergeometricToleranceIsThePrecisionParameter)
{
    // Set after SetUp has put the defaults back, and valid for this test alone, because
    // registerMore resets the parameters again. The bound 1e-8 below is far tighter than the 4e-5
    // granted at the default tolerance.
    precisionParams().PREC_HYPERGEOM = 1e-11;
    for (bool real : {true, false}) {
        // Clears the texts of the previous pass, so that the final check speaks for this mode
        // alone. The precision parameters are held apart from evalState and have to survive this
        // call.
        evalState().reset();
        setRealMode(real);
        const TComplexData args[3] = {{1, 0}, {1, 0}, {3, 0}};
        const TComplexData r = CallValueHandler(ohHypergeom11, args);
        EXPECT_NEAR(r.Real, 20.0855369232, 1e-8);
        EXPECT_NEAR(r.Imaginary, 0.0, 1e-8);
        EXPECT_TRUE(noText());
    }
}

// Real mode reads only the real parts and drops the imaginary part of the result.
TEST_F(SpecialOpsTest, HypergeometricRealModeDropsImaginaryParts)
{
    setRealMode(true);
    // Real mode reads 1 + 0i, 1 + 0i, 2 + 0i, −1 + 0i.
    const TComplexData args[4] = {{1, 5}, {1, -2}, {2, 3}, {-1, 4}};
    // The arguments read as −1 for z and 1, 1, 2 for the parameters, so the closed form is
    // −ln(2)/(−1) = ln 2. If one of the imaginary parts got through, the result would move away
    // from it.
    const TComplexData r = CallValueHandler(ohHypergeom21, args);
    EXPECT_NEAR(r.Real, std::log(2.0), 1e-6);
    // Compared exactly: the imaginary part has to be dropped, not merely come out small.
    EXPECT_EQ(r.Imaginary, 0.0);
    EXPECT_TRUE(noText());
}

// One refused call. The mode is last and defaults to Both, so that most rows can leave it out.
// Rows marked Real are refused because the imaginary part is dropped: gamma(−2 + 3i) becomes
// gamma(−2), a pole.
struct RefusalCase {
    TOperatorHandlerId id;
    std::vector<TComplexData> args;
    Text text;
    // The whole message, UTF-8 encoded, with its bar and punctuation. The name in front is not
    // always that of the id: ohPstudent answers with "student" and ohHypg with "hypgeo".
    const char *message;
    Mode mode = Both;
};

// Every refusal leaves 0 and its exact text in the text it belongs to, and nothing elsewhere.
TEST_F(SpecialOpsTest, RefusalsLandInTheirErrorText)
{
    // The same message can belong to either text, so each row states which. gauss stops for sigma
    // 0 but defers for −1, and ynu(1, 0) stops while ynu(1, −1) defers. At two zeros ynu stops
    // whereas inu and knu defer. Order of checks counts too: hypergeom21 with third parameter 0
    // and z = 1 reports the bad parameter, not the singularity. zeta(1 + 5i) is refused in both
    // modes, so its imaginary part plays no role.
    const std::vector<RefusalCase> cases = {
        {ohPlegendre, {{-1, 0}, {0.5, 0}}, Defers, "plegendre: |argument(s) non valide(s)"},
        {ohPlegendre, {{2, 0}, {1.5, 0}}, Defers, "plegendre: |argument(s) non valide(s)"},
        {ohFlegendre, {{2, 0}, {3, 0}, {0.5, 0}}, Defers, "flegendre: |argument(s) non valide(s)"},
        {ohFlegendre, {{2, 0}, {-1, 0}, {0.5, 0}}, Defers, "flegendre: |argument(s) non valide(s)"},
        {ohHarmspher, {{1, 0}, {-2, 0}, {0, 0}, {0, 0}}, Defers, "harmspher: |argument(s) non valide(s)"},
        {ohPhermite, {{-1, 0}, {1, 0}}, Defers, "phermite: |n<0, argument(s) non valide(s)"},
        {ohPlaguerre, {{-1, 0}, {1, 0}}, Defers, "plaguerre: |n<0, argument(s) non valide(s)"},
        {ohFlaguerre, {{-1, 0}, {-1, 0}, {1, 0}}, Defers, "flaguerre: |n<0, m<0, arguments non valides"},
        {ohFlaguerre, {{-1, 0}, {1, 0}, {1, 0}}, Defers, "flaguerre: |n<0, argument non valide"},
        {ohFlaguerre, {{1, 0}, {-1, 0}, {1, 0}}, Defers, "flaguerre: |m<0, argument non valide"},
        {ohGamma, {{-2, 0}}, Stops, "gamma: |singularité"},
        {ohGamma, {{0, 0}}, Stops, "gamma: |singularité"},
        {ohGamma, {{-2, 3}}, Stops, "gamma: |singularité", Real},
        {ohIgamma, {{1, 0}, {-1, 0}}, Defers, "igamma: |argument(s) non valide(s)"},
        {ohIgamma, {{0, 0}, {1, 0}}, Defers, "igamma: |argument(s) non valide(s)"},
        {ohBeta, {{-1, 0}, {0.5, 0}}, Stops, "beta: |singularité"},
        {ohBeta, {{0.5, 0}, {0, 0}}, Stops, "beta: |singularité"},
        {ohBeta, {{1e300, 0}, {-3.5, 0}}, Stops, "beta: |argument trop grand"}, // out of every route's reach
        {ohIbeta, {{1, 0}, {1, 0}, {1.5, 0}}, Defers, "ibeta: |argument(s) non valide(s)"},
        {ohIbeta, {{0, 0}, {1, 0}, {0.5, 0}}, Defers, "ibeta: |argument(s) non valide(s)"},
        {ohCnk, {{2, 0}, {5, 0}}, Defers, "cnk: |argument(s) non valide(s)"},
        {ohCnk, {{-0.5, 0}, {0, 0}}, Defers, "cnk: |argument(s) non valide(s)"},
        {ohBinomiale, {{4, 0}, {1.5, 0}, {2, 0}}, Defers, "binomiale: |argument(s) non valide(s)"},
        {ohBinomiale, {{2, 0}, {0.5, 0}, {3, 0}}, Defers, "binomiale: |argument(s) non valide(s)"},
        {ohDpbc, {{2, 0}, {3, 0}, {0.5, 0}}, Defers, "dpbc: |argument(s) non valide(s)"},
        {ohPchi2, {{0, 0}, {1, 0}}, Defers, "pchi2: |argument(s) non valide(s)"},
        {ohPchi2, {{2, 0}, {-1, 0}}, Defers, "pchi2: |argument(s) non valide(s)"},
        {ohPstudent, {{0, 0}, {1, 0}}, Defers, "student: |argument(s) non valide(s)"},
        {ohPfdistrib, {{2, 0}, {2, 0}, {-1, 0}}, Defers, "pfdistrib: |argument(s) non valide(s)"},
        {ohPfdistrib, {{2, 0}, {0, 0}, {1, 0}}, Defers, "pfdistrib: |argument(s) non valide(s)"},
        {ohCpoisson, {{0, 0}, {1, 0}}, Defers, "cpoisson: |argument(s) non valide(s)"},
        {ohHypg, {{2, 0}, {3, 0}, {5, 0}, {4, 0}}, Defers, "hypgeo: |argument(s) non valide(s)"},
        {ohHypg, {{2, 0}, {3, 0}, {-5, 0}, {1, 0}}, Defers, "hypgeo: |argument(s) non valide(s)"},
        {ohHypg, {{6, 0}, {3, 0}, {5, 0}, {1, 0}}, Defers, "hypgeo: |argument(s) non valide(s)"},
        {ohCi, {{0, 0}}, Stops, "ci: |argument non valide"},
        {ohEi, {{0, 0}}, Stops, "ei: |argument non valide"},
        {ohEi, {{-1, 0}}, Defers, "ei: |argument non valide"},
        {ohPpei, {{0, 0}}, Stops, "ppei: |argument non valide"},
        {ohPpei, {{-1, 0}}, Defers, "ppei: |argument non valide"},
        {ohEn, {{1, 0}, {0, 0}}, Stops, "en: |argument(s) non valide(s)"},
        {ohEn, {{2, 0}, {0, 0}}, Defers, "en: |argument(s) non valide(s)"},
        {ohEn, {{0, 0}, {1, 0}}, Defers, "en: |argument(s) non valide(s)"},
        {ohCarlson1, {{-1, 0}, {1, 0}, {2, 0}}, Defers, "carlson1: |argument(s) non valide(s)"},
        {ohCarlson1, {{0, 0}, {0, 0}, {2, 0}}, Defers, "carlson1: |argument(s) non valide(s)"},
        {ohCarlson2, {{-1, 0}, {1, 0}, {2, 0}}, Defers, "carlson2: |argument(s) non valide(s)"},
        {ohCarlson2, {{1, 0}, {1, 0}, {5e21, 0}}, Defers, "carlson2: |argument(s) non valide(s)"},
        {ohCarlson3, {{1, 0}, {1, 0}, {1, 0}, {0, 0}}, Defers, "carlson3: |argument(s) non valide(s)"},
        {ohCarlsond, {{1, 0}, {0, 0}}, Defers, "carlsond: |argument(s) non valide(s)"},
        {ohCarlsond, {{0.01, 0}, {-3, 0}}, Defers, "carlsond: |argument(s) non valide(s)"},
        {ohElegendre1, {{2, 0}, {0.5, 0}}, Defers, "elegendre1: |argument(s) non valide(s)"},
        {ohElegendre1, {{1, 0}, {-0.5, 0}}, Defers, "elegendre1: |argument(s) non valide(s)"},
        {ohElegendrec1, {{1.5, 0}}, Defers, "elegendrec1: |argument non valide"},
        {ohElegendre2, {{Pi / 2, 0}, {1, 0}}, Defers, "elegendre2: |argument(s) non valide(s)"},
        {ohElegendrec2, {{1.5, 0}}, Defers, "elegendrec2: |argument non valide"},
        {ohElegendre3, {{-0.1, 0}, {0, 0}, {0.5, 0}}, Defers, "elegendre3: |argument(s) non valide(s)"},
        {ohJnu, {{0, 0}, {1, 0}}, Defers, "jnu: |nu=0, argument non valide"},
        {ohJnu, {{1, 0}, {-1, 0}}, Defers, "jnu: |x<=0, argument non valide"},
        {ohJnu, {{0, 0}, {-1, 0}}, Defers, "jnu: |nu=0, x<=0, arguments non valides"},
        {ohJnu, {{1, 0}, {0, 0}}, Defers, "jnu: |x<=0, argument non valide"},
        {ohJnu, {{0, 0}, {0, 0}}, Defers, "jnu: |nu=0, x<=0, arguments non valides"},
        {ohYnu, {{0, 0}, {1, 0}}, Defers, "ynu: |nu=0, argument non valide"},
        {ohYnu, {{1, 0}, {-1, 0}}, Defers, "ynu: |x<=0, argument non valide"},
        {ohYnu, {{0, 0}, {-1, 0}}, Defers, "ynu: |nu=0, x<=0, arguments non valides"},
        {ohYnu, {{1, 0}, {0, 0}}, Stops, "ynu: |x<=0, argument non valide"},
        {ohYnu, {{0, 0}, {0, 0}}, Stops, "ynu: |nu=0, x<=0, arguments non valides"},
        {ohInu, {{0, 0}, {1, 0}}, Defers, "inu: |nu=0, argument non valide"},
        {ohInu, {{2, 0}, {-1, 0}}, Defers, "inu: |x<=0, argument non valide"},
        {ohInu, {{0, 0}, {-1, 0}}, Defers, "inu: |nu=0, x<=0, arguments non valides"},
        {ohInu, {{2, 0}, {0, 0}}, Stops, "inu: |x<=0, argument non valide"},
        {ohInu, {{0, 0}, {0, 0}}, Defers, "inu: |nu=0, x<=0, arguments non valides"},
        {ohKnu, {{0, 0}, {1, 0}}, Defers, "knu: |nu=0, argument non valide"},
        {ohKnu, {{2, 0}, {0, 0}}, Stops, "knu: |x<=0, argument non valide"},
        {ohKnu, {{0, 0}, {0, 0}}, Defers, "knu: |nu=0, x<=0, arguments non valides"},
        {ohSjn, {{-1, 0}, {1, 0}}, Defers, "sjn: |n<0, argument non valide"},
        {ohSjn, {{1, 0}, {-1, 0}}, Defers, "sjn: |x<=0, argument non valide"},
        {ohSjn, {{-1, 0}, {-1, 0}}, Defers, "sjn: |n<0, x<=0, arguments non valides"},
        {ohSjn, {{1, 0}, {0, 0}}, Defers, "sjn: |x<=0, argument non valide"},
        {ohSjn, {{-1, 0}, {0, 0}}, Defers, "sjn: |n<0, x<=0, arguments non valides"},
        {ohSyn, {{-1, 0}, {1, 0}}, Defers, "syn: |n<0, argument non valide"},
        {ohSyn, {{1, 0}, {-1, 0}}, Defers, "syn: |x<=0, argument non valide"},
        {ohSyn, {{1, 0}, {0, 0}}, Stops, "syn: |x<=0, argument non valide"},
        {ohSyn, {{-1, 0}, {0, 0}}, Stops, "syn: |n<0, x<=0, arguments non valides"},
        {ohDigamma, {{-3, 0}}, Stops, "digamma: |singularité"},
        {ohDigamma, {{0, 2}}, Stops, "digamma: |singularité", Real},
        {ohPolygamma, {{1, 0}, {-3, 0}}, Stops, "polygamma: |singularité"},
        {ohPolygamma, {{-1, 0}, {0, 0}}, Stops, "polygamma: |singularité"},
        {ohPolygamma, {{-1, 0}, {2, 0}}, Defers, "polygamma: |argument non valide"},
        {ohPolygamma, {{35, 0}, {100, 0}}, Stops, "polygamma: |singularité"}, // beyond the orders it reaches
        {ohGauss, {{0, 0}, {0, 0}, {1, 0}}, Stops, "gauss: |sigma nul ou négatif"},
        {ohGauss, {{0, 0}, {-1, 0}, {1, 0}}, Defers, "gauss: |sigma nul ou négatif"},
        {ohRandomg, {{0, 0}, {0, 0}}, Stops, "randomg: |sigma nul ou négatif"},
        {ohRandomg, {{0, 0}, {-1, 0}}, Defers, "randomg: |sigma nul ou négatif"},
        {ohHypergeom21, {{1, 0}, {1, 0}, {2, 0}, {1, 0}}, Stops, "hypergeom21: singularité"},
        {ohHypergeom21, {{1, 0}, {1, 0}, {2, 0}, {2, 0}}, Defers, "hypergeom21: argument non valide"},
        {ohHypergeom21, {{1, 0}, {1, 0}, {0, 0}, {0.5, 0}}, Defers, "hypergeom21: argument non valide"},
        {ohHypergeom21, {{1, 0}, {1, 0}, {0, 0}, {1, 0}}, Defers, "hypergeom21: argument non valide"},
        {ohHypergeom21, {{1, 0}, {1, 0}, {0, 3}, {0.5, 0}}, Defers, "hypergeom21: argument non valide", Real},
        {ohHypergeom11, {{1, 0}, {0, 0}, {0.5, 0}}, Defers, "hypergeom11: argument non valide"},
        {ohHypergeom11, {{1, 0}, {-2, 0}, {1, 0}}, Defers, "hypergeom11: argument non valide"},
        {ohZeta, {{1, 0}}, Stops, "zeta: |singularité"},
        {ohZeta, {{1, 5}}, Stops, "zeta: |singularité"},
    };
    for (const RefusalCase &c : cases) {
        InModes(c.mode, c.id, c.args, [&](const TComplexData &r, const std::string &where) {
            // A refused call must give a plain 0 in both parts, so that a partial result cannot
            // reach the caller beside the message.
            EXPECT_EQ(r.Real, 0.0) << where;
            EXPECT_EQ(r.Imaginary, 0.0) << where;
            // The accented letters need decoding as UTF-8 before the comparison with the QString
            // texts.
            const QString message = QString::fromUtf8(c.message);
            // Both texts are compared in every case: the one named by the row must hold the
            // message and the other must be empty. A default QString compares equal to any empty
            // string, so a cleared text matches it.
            EXPECT_EQ(evalState().ErrorText, c.text == Stops ? message : QString()) << where;
            EXPECT_EQ(evalState().DeferredErrorText, c.text == Defers ? message : QString()) << where;
            EXPECT_TRUE(evalState().MathErrorText.isEmpty()) << where;
        });
    }
}

// In complex mode the imaginary parts count: gamma(−2 + 3i) is no pole.
TEST_F(SpecialOpsTest, ComplexModeLooksAtImaginaryParts)
{
    // The mode decides the outcome here: in real mode these same arguments are refused as
    // singularities, as the rows marked Real show.
    setRealMode(false);
    const TComplexData g = Call(ohGamma, {-2, 3});
    EXPECT_TRUE(noText());
    // |Γ(−2 + 3i)|² = π / (y sinh(πy) (4 + y²)(1 + y²)) with y = 3 (reflection and recurrence).
    const double y = 3;
    // The squared modulus is about 1.3e-6, so the absolute bound 1e-14 still asks for roughly
    // eight significant digits.
    EXPECT_NEAR(g.Real * g.Real + g.Imaginary * g.Imaginary,
                Pi / (y * std::sinh(Pi * y) * (4 + y * y) * (1 + y * y)), 1e-14);
    const TComplexData psi = Call(ohDigamma, {0, 2});
    EXPECT_TRUE(noText());
    // Shows that the imaginary part took part in the computation. The value at i is checked to
    // 1e-9 in the Bessel and digamma table.
    EXPECT_NE(psi.Imaginary, 0.0);
}

// Messages a routine leaves ("reason dans ROUTINE") pass through unchanged; the hypergeometric
// operators turn theirs into "erreur machine".
TEST_F(SpecialOpsTest, RoutineMessagesPassThrough)
{
    for (bool real : {true, false}) {
        evalState().reset();
        setRealMode(real);
        // Degree 2000000 with x = 0.5 meets the handler's conditions, n not negative and x within
        // [−1, 1], so the refusal comes from the routine underneath. Its message therefore carries
        // no "plegendre:" in front and lands in ErrorText, not among the deferred ones.
        const TComplexData r = Call(ohPlegendre, {2e6, 0}, {0.5, 0});
        EXPECT_EQ(r.Real, 0.0);
        EXPECT_EQ(errorText(), QStringLiteral("degré trop grand dans PLGNDR"));
        EXPECT_TRUE(deferredText().isEmpty());
    }
    // A series of 2F1 that cannot settle in its term limit.
    evalState().reset();
    // In the plain series the ratio of successive terms is (3000 + n)²/(1 + n)²·0.5, which stays
    // above 1 until n passes about 7200. The terms grow all that way before they begin to shrink.
    const TComplexData args[4] = {{3000, 0}, {3000, 0}, {1, 0}, {0.5, 0}};
    const TComplexData r = CallValueHandler(ohHypergeom21, args);
    EXPECT_EQ(r.Real, 0.0);
    EXPECT_EQ(r.Imaginary, 0.0);
    EXPECT_EQ(errorText(), QStringLiteral("hypergeom21: erreur machine"));
}

TEST_F(SpecialOpsTest, RandomNumbersFollowTheSeed)
{
    // RandSeed returns a reference to the generator's state, so assigning to it rewinds the
    // sequence. The number itself has no special role; the second assignment has to repeat it.
    RandSeed() = 1249876545u;
    std::vector<double> first;
    for (int i = 0; i < 5; ++i)
        first.push_back(Call(ohRandom, {10, 0}).Real);
    // The five draws must come out bit for bit the same, hence the exact comparison. This seed
    // also fixes the starting point of the statistics below, which keeps their bounds from being a
    // matter of luck at each run.
    RandSeed() = 1249876545u;
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Call(ohRandom, {10, 0}).Real, first[size_t(i)]);
    // Uniform on [0, x) and normal with the given mean and deviation, by their moments.
    const int count = 20000;
    // lo starts at the top of the interval and hi at the bottom, so the draws move them inward
    // from the first one on.
    double sum = 0, sumG = 0, sumG2 = 0, lo = 1, hi = 0;
    for (int i = 0; i < count; ++i) {
        const double r = Call(ohRandom, {1, 0}).Real;
        lo = std::min(lo, r);
        hi = std::max(hi, r);
        sum += r;
        const double g = Call(ohRandomg, {5, 0}, {2, 0}).Real;
        sumG += g;
        sumG2 += g * g;
    }
    // Zero may be drawn, 1 may not: the upper check is strict because the interval is half open.
    EXPECT_GE(lo, 0.0);
    EXPECT_LT(hi, 1.0);
    // The mean of 20000 uniform draws has a standard error of 0.289/√20000, about 0.002, so 0.01
    // allows nearly five of them.
    EXPECT_NEAR(sum / count, 0.5, 0.01);
    const double mean = sumG / count;
    // For deviation 2 the standard error of the mean is 2/√20000, about 0.014, and 0.05 allows
    // about three and a half of them.
    EXPECT_NEAR(mean, 5.0, 0.05);
    // The deviation comes from the mean of the squares less the square of the mean. Its standard
    // error is about 0.01, so the bound allows five.
    EXPECT_NEAR(std::sqrt(sumG2 / count - mean * mean), 2.0, 0.05);
    EXPECT_TRUE(noText());
}

// The evaluator lifts the handlers over tables element by element.
TEST_F(SpecialOpsTest, LiftedOverTables)
{
    setRealMode(true);
    const auto zetas = MapTableUnary(ohZeta, Vec({{2, 0}, {0, 0}, {-1, 0}}));
    // The result is a pointer that is dereferenced next, so a missing table has to end the test
    // here.
    ASSERT_TRUE(zetas);
    const std::vector<double> values = Reals(*zetas);
    // An ASSERT, not an EXPECT, because the lines below index three elements.
    ASSERT_EQ(values.size(), 3u);
    EXPECT_NEAR(values[0], 1.6449340668482264, 1e-15);
    EXPECT_EQ(values[1], -0.5);
    EXPECT_NEAR(values[2], -1.0 / 12, 1e-15);
    EXPECT_TRUE(noText());
    // A pole stops the walk; a deferred refusal does not.
    MapTableUnary(ohDigamma, Vec({{0.5, 0}, {-2, 0}, {1, 0}}));
    // The pole sits in the middle of the table, at −2, between two arguments that are fine.
    EXPECT_EQ(errorText(), QStringLiteral("digamma: |singularité"));
    // The digamma message would otherwise still stand in ErrorText and fail the check that the ei
    // walk leaves it empty.
    evalState().reset();
    const auto ei = MapTableUnary(ohEi, Vec({{-1, 0}, {1, 0}}));
    EXPECT_TRUE(errorText().isEmpty());
    EXPECT_EQ(deferredText(), QStringLiteral("ei: |argument non valide"));
    const std::vector<double> eis = Reals(*ei);
    ASSERT_EQ(eis.size(), 2u);
    // The refused element keeps its place with value 0, and the element after it is still
    // computed, which is what sets a deferred refusal apart from a stop.
    EXPECT_EQ(eis[0], 0.0);
    EXPECT_NEAR(eis[1], 0.2193839344, 1e-8);
}

// ---- Differential equations ----

TExprArgCallback Constant(TComplexData c)
{
    // The value is captured by copy, since the callback outlives this function's parameter. The
    // point of evaluation is ignored.
    return [c](const TComplexData &, TComplexData &r) { r = c; };
}

// Solves y′ + a(x)·y = b(x) from y(x0) = y0 and returns y at x. The last value argument is the
// target, not the start. Failures show in evalState, not in the return value, so callers have to
// look there.
TComplexData EquaDiff1(const TExprArgCallback &a, const TExprArgCallback &b, TComplexData x0,
                       TComplexData y0, TComplexData x)
{
    const TExprArgCallback exprs[2] = {a, b};
    const TComplexData args[3] = {x0, y0, x};
    TOperatorCall call(ohEquadiff1, args);
    // The expressions travel beside the values and must be attached before the handler is invoked;
    // without them the equation is solved with a = b = 0. Both arrays are locals that stay alive
    // until the call has returned.
    call.ExprArgs = exprs;
    InvokeOperatorHandler(ohEquadiff1, call);
    return call.Result;
}

// Solves y″ + a·y′ + b·y = c, with the right-hand side as the third callback. The values go in the
// order x0, y0, y′0, x, so the starting slope stands between the starting value and the target.
TComplexData EquaDiff2(const TExprArgCallback &a, const TExprArgCallback &b,
                       const TExprArgCallback &c, TComplexData x0, TComplexData y0,
                       TComplexData yp0, TComplexData x)
{
    const TExprArgCallback exprs[3] = {a, b, c};
    const TComplexData args[4] = {x0, y0, yp0, x};
    TOperatorCall call(ohEquadiff2, args);
    call.ExprArgs = exprs;
    InvokeOperatorHandler(ohEquadiff2, call);
    return call.Result;
}

TEST_F(SpecialOpsTest, FirstOrderEquation)
{
    for (bool real : {true, false}) {
        // One reset for the whole pass: the texts of its four solutions add up, and the check at
        // its end covers them all.
        evalState().reset();
        setRealMode(real);
        // y' + y = 0, y(0) = 1: e^(−x).
        EXPECT_NEAR(EquaDiff1(Constant({1, 0}), Constant({0, 0}), {0, 0}, {1, 0}, {1, 0}).Real,
                    std::exp(-1.0), 1e-7);
        // y' = 1 from 0: y = x.
        EXPECT_NEAR(EquaDiff1(Constant({0, 0}), Constant({1, 0}), {0, 0}, {0, 0}, {2, 0}).Real, 2.0, 1e-9);
        // x = x0 gives y0.
        EXPECT_EQ(EquaDiff1(Constant({1, 0}), Constant({0, 0}), {1, 0}, {3, 0}, {1, 0}).Real, 3.0);
        // y' + 2x·y = 0, y(0) = 1: e^(−x²), the callback read at the points of the segment.
        const TExprArgCallback twoX = [](const TComplexData &x, TComplexData &r) {
            // Doubles both parts, so the same callback serves a complex path as well as a real
            // one.
            r = {2 * x.Real, 2 * x.Imaginary};
        };
        EXPECT_NEAR(EquaDiff1(twoX, Constant({0, 0}), {0, 0}, {1, 0}, {1.5, 0}).Real,
                    std::exp(-2.25), 1e-7);
        EXPECT_TRUE(noText());
    }
    // Real mode drops the imaginary parts of the arguments and of the result.
    evalState().reset();
    setRealMode(true);
    // The solution is y = x, so the result shows directly which target was used: real mode reads 2
    // + 3i as 2.
    const TComplexData r = EquaDiff1(Constant({0, 0}), Constant({1, 0}), {0, 0}, {0, 0}, {2, 3});
    EXPECT_NEAR(r.Real, 2.0, 1e-9);
    EXPECT_EQ(r.Imaginary, 0.0);
    // Complex mode integrates along the segment to 2 + 3i.
    setRealMode(false);
    // The same call in complex mode must give back 2 + 3i, the imaginary part coming from the path
    // alone, since the equation and the starting value are real.
    const TComplexData c = EquaDiff1(Constant({0, 0}), Constant({1, 0}), {0, 0}, {0, 0}, {2, 3});
    EXPECT_NEAR(c.Real, 2.0, 1e-9);
    EXPECT_NEAR(c.Imaginary, 3.0, 1e-9);
}

TEST_F(SpecialOpsTest, SecondOrderEquation)
{
    // y'' + y = 0, y(0) = 0, y'(0) = 1: sin x.
    EXPECT_NEAR(EquaDiff2(Constant({0, 0}), Constant({1, 0}), Constant({0, 0}), {0, 0}, {0, 0},
                          {1, 0}, {Pi, 0}).Real,
                0.0, 1e-6);
    // sin π = 0 would also be met by a solver that returned 0 throughout, so the quarter turn asks
    // for 1.
    EXPECT_NEAR(EquaDiff2(Constant({0, 0}), Constant({1, 0}), Constant({0, 0}), {0, 0}, {0, 0},
                          {1, 0}, {Pi / 2, 0}).Real,
                1.0, 1e-6);
    // y'' + 3y' + 2y = 2, y(0) = 0, y'(0) = 0: 1 − 2e^(−x) + e^(−2x).
    EXPECT_NEAR(EquaDiff2(Constant({3, 0}), Constant({2, 0}), Constant({2, 0}), {0, 0}, {0, 0},
                          {0, 0}, {1, 0}).Real,
                1 - 2 * std::exp(-1.0) + std::exp(-2.0), 1e-6);
    EXPECT_TRUE(noText());
}

// A user function that fails stops the integration with the driver's message.
TEST_F(SpecialOpsTest, FailingUserFunctionStopsTheEquation)
{
    // Works up to x = 0.5 and fails beyond it, so on the way from 0 to 1 the integration starts
    // well and meets the error midway. It reports by writing ErrorText, with r already set to 0.
    const TExprArgCallback failing = [](const TComplexData &x, TComplexData &r) {
        r = ComplexZero;
        if (x.Real > 0.5)
            evalState().ErrorText = QStringLiteral("ln: |argument non valide");
    };
    EquaDiff1(failing, Constant({0, 0}), {0, 0}, {1, 0}, {1, 0});
    // The text set by the callback has to be replaced: the user sees the message of the
    // integration, not the one from ln.
    EXPECT_EQ(errorText(), QStringLiteral("RUNGE_Odeint: |non convergence"));
    // An evaluator that passed no expressions gets the equation with a = b = 0, not a crash.
    evalState().reset();
    const TComplexData args[3] = {{0, 0}, {4, 0}, {1, 0}};
    // ExprArgs is left unset on purpose. With both coefficients zero the equation is y′ = 0, so y
    // stays at its starting value 4 and can be compared exactly.
    TOperatorCall call(ohEquadiff1, args);
    InvokeOperatorHandler(ohEquadiff1, call);
    EXPECT_EQ(call.Result.Real, 4.0);
}

// Hostile arguments answer without freezing the program.
TEST_F(SpecialOpsTest, HugeAndUndefinedArgumentsReturn)
{
    const double inf = std::numeric_limits<double>::infinity();
    // A call whose answer is not judged, hence no expected value or text.
    struct Probe {
        TOperatorHandlerId id;
        std::vector<TComplexData> args;
    };
    // Large degrees, orders and counts would be ruinous as loop lengths, and NaN makes every
    // ordered comparison false, so it can slip past a range check. −1e15 + 0.5 and −1e12 − 1.5 are
    // still exact in a double, so they keep their half and do not fall on a pole.
    const std::vector<Probe> probes = {
        {ohPlaguerre, {{1e12, 0}, {0.5, 0}}},  {ohPchebychev, {{1e15, 0}, {0.5, 0}}},
        {ohPhermite, {{1e12, 0}, {0.5, 0}}},   {ohFlegendre, {{1e12, 0}, {1, 0}, {0.5, 0}}},
        {ohHarmspher, {{1e12, 0}, {1, 0}, {1, 0}, {1, 0}}},
        {ohZeta, {{-1e12 - 1.5, 0}}},          {ohPolygamma, {{1, 0}, {-1e15 + 0.5, 0}}},
        {ohGamma, {{1e300, 0}}},               {ohGamma, {{Nan, 0}}},
        {ohCnk, {{1e300, 0}, {2, 0}}},         {ohHypg, {{1e18, 0}, {1e18, 0}, {1e18, 0}, {1, 0}}},
        {ohJnu, {{1e9, 0}, {1, 0}}},           {ohKnu, {{1e9, 0}, {1, 0}}},
        {ohSjn, {{1e15, 0}, {1, 0}}},          {ohCarlson1, {{Nan, 0}, {1, 0}, {1, 0}}},
        {ohElegendre1, {{Nan, 0}, {0.5, 0}}},  {ohBinomiale, {{1e18, 0}, {0.5, 0}, {3, 0}}},
        {ohRandomg, {{0, 0}, {inf, 0}}},       {ohGauss, {{0, 0}, {Nan, 0}, {1, 0}}},
        {ohHypergeom11, {{1, 0}, {1, 0}, {1e6, 0}}},
    };
    for (const Probe &p : probes) {
        evalState().reset();
        // Neither the value nor the texts are looked at. A handler that loops on would show as a
        // test that does not end.
        CallValueHandler(p.id, p.args); // returning at all is the test
        SUCCEED() << Where(p.id, p.args, false);
    }
}

} // namespace
} // namespace jorvane::testing::specialops_test

namespace jorvane::testing::specialops_test {
namespace {

// A grid of arguments against an independent implementation: the mathematical special
// functions of the C++ standard library. Relative tolerances follow each routine's method.
TEST_F(SpecialOpsTest, GridAgainstTheStandardLibrary)
{
    // One function of one variable, sampled from lo to hi. The name is for the failure message,
    // since the handlers here are wrapped and no id is left to print.
    struct Row {
        const char *what;
        std::function<TComplexData(double)> handler;
        std::function<double(double)> reference;
        double lo, hi, step, tolerance; // relative to max(1, |reference|)
    };
    // The id is captured by copy because the returned lambda is stored in a Row and called long
    // after this one has returned.
    auto one = [](TOperatorHandlerId id) {
        return [id](double x) { return CallValueHandler(id, TComplexData{x, 0}); };
    };
    // Fixes the first argument, an order or degree, and leaves the second as the variable of the
    // grid.
    auto two = [](TOperatorHandlerId id, double first) {
        return [id, first](double x) { return CallValueHandler(id, {first, 0}, {x, 0}); };
    };
    // Starts and steps are chosen to miss the points that are refused. gamma runs from −4.75 by
    // 0.5 and so stays on quarters, off the poles at the integers, and zeta passes from 0.75 to
    // 1.25 around its pole at 1. The ei reference uses E1(x) = −Ei(−x). The Legendre step 0.125 is
    // exact, so the grid ends on 1 and does not overshoot the allowed range.
    const std::vector<Row> rows = {
        {"gamma", one(ohGamma), [](double x) { return std::tgamma(x); }, -4.75, 8, 0.5, 1e-10},
        {"erf", one(ohErf), [](double x) { return std::erf(x); }, -3, 3, 0.25, 1e-6},
        // Ei for large x comes from its asymptotic series, good to about √(2πx)·e^(−x) relative.
        {"ppei", one(ohPpei), [](double x) { return std::expint(x); }, 0.25, 20, 0.75, 5e-7},
        {"ei", one(ohEi), [](double x) { return -std::expint(-x); }, 0.25, 20, 0.75, 1e-7},
        {"zeta", one(ohZeta), [](double x) { return std::riemann_zeta(x); }, -7.25, 30, 0.5, 1e-12},
        {"elegendrec1", one(ohElegendrec1), [](double k) { return std::comp_ellint_1(k); }, 0, 0.95, 0.05, 1e-10},
        {"elegendrec2", one(ohElegendrec2), [](double k) { return std::comp_ellint_2(k); }, 0, 0.95, 0.05, 1e-10},
        {"jnu 2.5", two(ohJnu, 2.5), [](double x) { return std::cyl_bessel_j(2.5, x); }, 0.25, 30, 0.75, 1e-9},
        {"ynu 1", two(ohYnu, 1), [](double x) { return std::cyl_neumann(1.0, x); }, 0.25, 30, 0.75, 1e-9},
        {"inu 1.3", two(ohInu, 1.3), [](double x) { return std::cyl_bessel_i(1.3, x); }, 0.25, 15, 0.75, 1e-8},
        {"knu 0.3", two(ohKnu, 0.3), [](double x) { return std::cyl_bessel_k(0.3, x); }, 0.25, 15, 0.75, 1e-8},
        {"sjn 3", two(ohSjn, 3), [](double x) { return std::sph_bessel(3, x); }, 0.25, 20, 0.75, 1e-9},
        {"syn 2", two(ohSyn, 2), [](double x) { return std::sph_neumann(2, x); }, 0.25, 20, 0.75, 1e-9},
        {"phermite 5", two(ohPhermite, 5), [](double x) { return std::hermite(5, x); }, -3, 3, 0.25, 1e-12},
        {"plaguerre 4", two(ohPlaguerre, 4), [](double x) { return std::laguerre(4, x); }, 0, 6, 0.25, 1e-12},
        {"plegendre 6", two(ohPlegendre, 6), [](double x) { return std::legendre(6, x); }, -1, 1, 0.125, 1e-12},
    };
    for (const Row &row : rows) {
        // Steps such as 0.05 pick up rounding as they are added; the slack of 1e-12 keeps the last
        // point from being lost to it.
        for (double x = row.lo; x <= row.hi + 1e-12; x += row.step) {
            evalState().reset();
            const double ref = row.reference(x);
            const TComplexData r = row.handler(x);
            // The bound is absolute while the reference is below 1 in size and relative above
            // that. A reference of 500 with tolerance 1e-10 allows 5e-8, and near a zero of a
            // Bessel function the test does not ask for relative accuracy.
            EXPECT_NEAR(r.Real, ref, row.tolerance * std::max(1.0, std::fabs(ref))) << row.what << " at " << x;
            EXPECT_TRUE(noText()) << row.what << " at " << x;
        }
    }
    // Two-argument grids: F(φ, k), E(φ, k) and the associated Legendre functions (the standard
    // library leaves out the Condon–Shortley phase (−1)^m).
    for (double phi = 0.1; phi < 1.5; phi += 0.2)
        for (double k = 0; k < 0.95; k += 0.15) {
            evalState().reset();
            // The library takes the modulus first and the angle second, the handler the other way
            // round. The angles stay below π/2, beyond which the handler refuses, and k stays
            // below 1.
            EXPECT_NEAR(Call(ohElegendre1, {phi, 0}, {k, 0}).Real, std::ellint_1(k, phi), 1e-10);
            EXPECT_NEAR(Call(ohElegendre2, {phi, 0}, {k, 0}).Real, std::ellint_2(k, phi), 1e-10);
            EXPECT_TRUE(noText());
        }
    for (int m = 0; m <= 3; ++m)
        for (double x = -0.9; x <= 0.9; x += 0.3) {
            // The cast is needed: inside braces an int variable does not convert to double
            // implicitly.
            const TComplexData args[3] = {{5, 0}, {double(m), 0}, {x, 0}};
            // The handler includes the phase, so odd orders change sign: flegendre(2, 1, 0.5) is
            // −1.2990 where the library gives +1.2990.
            const double sign = m % 2 ? -1.0 : 1.0;
            const double ref = sign * std::assoc_legendre(5, unsigned(m), x);
            EXPECT_NEAR(CallValueHandler(ohFlegendre, args).Real, ref, 1e-11 * std::max(1.0, std::fabs(ref)));
        }
}

} // namespace
} // namespace jorvane::testing::specialops_test
