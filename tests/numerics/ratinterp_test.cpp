#include "numericsfixture.h"
#include "../support/datalines.h"

#include "numerics/ratinterp.h"

#include <QStringList>

#include <algorithm>
#include <vector>

namespace jorvane {

class RatInterpTest : public NumericsTest {};

namespace {

std::vector<TComplexData> samplesOf(const std::vector<Cx> &xs, Cx (*f)(Cx))
{
    std::vector<TComplexData> ys;
    for (const Cx &x : xs)
        ys.push_back(fromCx(f(x)));
    return ys;
}

// A number of data/ratinterp_cases.txt: "re" or "re,im", each an integer or a fraction p/q read
// as the double nearest to it (p and q are exact doubles, and one division rounds once).
bool parseNumber(const QString &text, TComplexData &out)
{
    const QStringList parts = text.split(u',');
    double v[2] = {0, 0};
    if (parts.size() > 2)
        return false;
    for (qsizetype k = 0; k < parts.size(); ++k) {
        const QStringList pq = parts[k].split(u'/');
        bool okP = false, okQ = true;
        const double p = pq[0].toDouble(&okP);
        const double q = pq.size() == 2 ? pq[1].toDouble(&okQ) : 1.0;
        if (!okP || !okQ || pq.size() > 2)
            return false;
        v[k] = p / q;
    }
    out = TComplexData(v[0], v[1]);
    return true;
}

bool parseNumbers(const QString &text, std::vector<TComplexData> &out)
{
    out.clear();
    for (const QString &t : text.split(u' ', Qt::SkipEmptyParts)) {
        out.emplace_back();
        if (!parseNumber(t, out.back()))
            return false;
    }
    return !out.empty();
}

struct ExactCase {
    int Line = 0;
    std::vector<TComplexData> Xs, Fs;
    TComplexData At;
    QString Kind, Label;
    Cx Expected;
    double Condition = 0;
};

std::vector<ExactCase> readExactCases()
{
    std::vector<ExactCase> cases;
    for (const auto &[number, fields] : ReadDataLines(QStringLiteral(JORVANE_TEST_DATA "/ratinterp_cases.txt"))) {
        ExactCase c;
        c.Line = number;
        TComplexData expected;
        bool okCondition = false;
        if (fields.size() != 7 || !parseNumbers(fields[0], c.Xs) || !parseNumbers(fields[1], c.Fs)
            || c.Xs.size() != c.Fs.size() || !parseNumber(fields[2], c.At)
            || !parseNumber(fields[4], expected)) {
            ADD_FAILURE() << "unreadable line " << number;
            continue;
        }
        c.Kind = fields[3];
        c.Expected = toCx(expected);
        c.Condition = fields[5].toDouble(&okCondition);
        c.Label = fields[6];
        EXPECT_TRUE(okCondition) << number;
        cases.push_back(c);
    }
    return cases;
}

bool isReal(const std::vector<TComplexData> &v)
{
    return std::all_of(v.begin(), v.end(), [](const TComplexData &z) { return z.Imaginary == 0; });
}

} // namespace

// A diagonal rational function through as many samples as it has coefficients is reproduced
// exactly, poles included, where a polynomial through the same samples is not.
TEST_F(RatInterpTest, ReproducesRationalFunctionsFromTheirSamples)
{
    {
        SCOPED_TRACE("1/(x-2) on real abscissae");
        const std::vector<double> xa{0, 0.5, 1, 1.5};
        const std::vector<TComplexData> ya{-0.5, -1.0 / 1.5, -1.0, -2.0};
        bool ok = false;
        TComplexData y, dy;
        XPolIntVar(xa, ya, 1.25, 4, ok, dy, y);
        EXPECT_TRUE(ok);
        EXPECT_NEAR(y.Real, -1.0 / 0.75, 1e-13);
        EXPECT_NEAR(y.Imaginary, 0.0, 1e-13);
        // The polynomial scheme is visibly off here: the rational form is what makes it exact.
        TComplexData py, pdy;
        XPOLINT(xa, ya, 4, 1.25, py, pdy);
        EXPECT_GT(std::abs(py.Real + 1.0 / 0.75), 1e-3);
    }
    {
        SCOPED_TRACE("(3x+1)/(x-4) from three samples, extrapolated");
        const std::vector<double> xa{0, 1, 2};
        auto f = [](double x) { return (3 * x + 1) / (x - 4); };
        const std::vector<TComplexData> ya{f(0), f(1), f(2)};
        bool ok = false;
        TComplexData y, dy;
        XPolIntVar(xa, ya, 3.5, 3, ok, dy, y);
        EXPECT_TRUE(ok);
        EXPECT_NEAR(y.Real, f(3.5), 1e-12);
    }
    {
        SCOPED_TRACE("(z+1)/(z^2+2) on complex abscissae");
        const std::vector<Cx> xs{Cx(0, 0), Cx(1, 1), Cx(0, 2), Cx(-1, 0.5)};
        auto f = [](Cx z) { return (z + 1.0) / (z * z + 2.0); };
        const std::vector<TComplexData> ya = samplesOf(xs, f);
        std::vector<TComplexData> xa;
        for (const Cx &x : xs)
            xa.push_back(fromCx(x));
        for (const Cx at : {Cx(0.3, 0.7), Cx(2, -1), Cx(-3, 0)}) {
            bool ok = false;
            TComplexData y, dy;
            PolIntVar(xa, ya, fromCx(at), 4, ok, dy, y);
            EXPECT_TRUE(ok);
            EXPECT_NEAR(std::abs(toCx(y) - f(at)), 0.0, 1e-12) << at;
        }
    }
    EXPECT_TRUE(evalState().MathErrorText.isEmpty());
}

TEST_F(RatInterpTest, HitsAndSingleSample)
{
    const std::vector<double> xr{1, 2, 3};
    const std::vector<TComplexData> xc{1.0, 2.0, 3.0};
    const std::vector<TComplexData> ya{TComplexData(5, 1), TComplexData(7, 2), TComplexData(11, 3)};
    bool ok = true;
    TComplexData y, dy(9, 9);
    // A hit gives the sample itself; the real form reports it as not interpolated.
    XPolIntVar(xr, ya, 2.0, 3, ok, dy, y);
    EXPECT_FALSE(ok);
    EXPECT_EQ(y, ya[1]);
    EXPECT_EQ(dy, ComplexZero);
    ok = false;
    dy = TComplexData(9, 9);
    PolIntVar(xc, ya, 2.0, 3, ok, dy, y);
    EXPECT_TRUE(ok);
    EXPECT_EQ(y, ya[1]);
    EXPECT_EQ(dy, ComplexZero);
    // One sample: that sample everywhere, no correction.
    for (int form = 0; form < 2; ++form) {
        ok = false;
        if (form == 0)
            XPolIntVar(xr, ya, 7.5, 1, ok, dy, y);
        else
            PolIntVar(xc, ya, 7.5, 1, ok, dy, y);
        EXPECT_TRUE(ok);
        EXPECT_EQ(y, ya[0]);
        EXPECT_EQ(dy, ComplexZero);
    }
}

// At a pole of the interpolating function both forms stop with Ok false and no machine error, so that a caller falls back to the
// polynomial scheme instead of seeing its evaluation stopped.
TEST_F(RatInterpTest, StopsCleanlyAtAPole)
{
    {
        SCOPED_TRACE("XPolIntVar, samples of 1/x evaluated at 0");
        const std::vector<double> xa{1, 2, 4};
        const std::vector<TComplexData> ya{1.0, 0.5, 0.25};
        bool ok = true;
        TComplexData y, dy;
        XPolIntVar(xa, ya, 0.0, 3, ok, dy, y);
        EXPECT_FALSE(ok);
    }
    {
        SCOPED_TRACE("PolIntVar, samples of 1/x evaluated at 0, one nearly real");
        const std::vector<TComplexData> xa{1.0, 2.0, 4.0};
        const std::vector<TComplexData> ya{TComplexData(1.0, -1e-100), 0.5, 0.25};
        bool ok = true;
        TComplexData y, dy;
        PolIntVar(xa, ya, 0.0, 3, ok, dy, y);
        EXPECT_FALSE(ok);
        EXPECT_TRUE(std::isfinite(y.Real) && std::isfinite(y.Imaginary));
    }
    EXPECT_TRUE(evalState().MathErrorText.isEmpty());
    EXPECT_TRUE(evalState().ErrorText.isEmpty());
}

// The real form's tableau has a shift Tiny that keeps its last denominator from being exactly
// zero, so a pole of the interpolant shows as a last correction no rounding gives; the complex
// form finds it on the interpolant itself. (3.2 - 1.4x)/(1 - 0.4x) through
// (1;3), (2;2), (3;5) has its pole at 2.5. Beside it the value is real and exact up to rounding;
// so is the value where only a partial function of the tableau has a pole (the samples (0;1),
// (1;3) give 1/(1 - 2x/3), whose pole is 1.5; the whole interpolant gives 22/15 there; the
// last three give the pole at 2.5 to a function a column before the last, where the whole
// interpolant of four samples gives 222/77), and
// where the samples follow a function of a lower degree (1/(x - 2.5) from seven samples).
TEST_F(RatInterpTest, PolesOfTheWholeInterpolantOnly)
{
    struct Case {
        const char *name;
        std::vector<double> xs;
        std::vector<TComplexData> ys;
        double at;
        bool pole;
        double value;
        // The real form also stops where a column's denominator is below its floor, as it is
        // in every column after samples that follow a function of a lower degree.
        bool realForm = true;
    };
    std::vector<TComplexData> reciprocal;
    for (int k = 0; k <= 6; ++k)
        reciprocal.push_back(1.0 / (k - 2.5));
    const Case cases[] = {
        {"at the pole", {1, 2, 3}, {3.0, 2.0, 5.0}, 2.5, true, 0},
        {"beside the pole", {1, 2, 3}, {3.0, 2.0, 5.0}, 2.4, false, -4},
        {"pole of a partial function", {0, 1, 2, 3}, {1.0, 3.0, 2.0, 5.0}, 1.5, false, 22.0 / 15},
        {"pole of a partial function before the last column", {0, 1, 2, 3}, {1.0, 3.0, 2.0, 5.0},
         2.5, false, 222.0 / 77, false},
        {"lower degree, at its pole", {0, 1, 2, 3, 4, 5, 6}, reciprocal, 2.5, true, 0, false},
        {"lower degree, beside its pole", {0, 1, 2, 3, 4, 5, 6}, reciprocal, 3.7, false, 1 / 1.2,
         false},
        {"every sample zero", {0, 1, 2}, {0.0, 0.0, 0.0}, 0.5, true, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int n = int(c.xs.size());
        std::vector<TComplexData> xc(c.xs.begin(), c.xs.end());
        for (int form = c.realForm ? 0 : 1; form < 2; ++form) {
            bool ok = c.pole;
            TComplexData y, dy;
            if (form == 0)
                XPolIntVar(c.xs, c.ys, c.at, n, ok, dy, y);
            else
                PolIntVar(xc, c.ys, c.at, n, ok, dy, y);
            EXPECT_EQ(ok, !c.pole) << form;
            if (c.pole)
                continue;
            EXPECT_NEAR(y.Real, c.value, 1e-13 * std::abs(c.value)) << form;
            EXPECT_EQ(y.Imaginary, 0.0) << form;
            EXPECT_EQ(dy.Imaginary, 0.0) << form;
        }
    }
    EXPECT_TRUE(evalState().MathErrorText.isEmpty());
}

// Real samples at a real point have a real interpolant, and nothing of the real form's shift
// Tiny is left in it; complex samples keep their imaginary parts. The references are the
// interpolants computed exactly (rational arithmetic) from the four samples.
TEST_F(RatInterpTest, RealSamplesGiveRealValues)
{
    const std::vector<double> xs{0, 1, 2, 3};
    const std::vector<TComplexData> xc{0.0, 1.0, 2.0, 3.0};
    const std::vector<TComplexData> real{1.0, 3.0, 2.0, 5.0};
    const std::vector<TComplexData> complex{TComplexData(1, 1), TComplexData(2, -1),
                                            TComplexData(0, 3), 1.0};
    struct Case {
        double at;
        const std::vector<TComplexData> &ys;
        Cx value;
    };
    const Case cases[] = {
        {0.5, real, 1.2},                                   // 6/5
        {2.7, real, 3.4761120263591434},                    // 2110/607
        {1.5, complex, Cx(-0.7415730337078652, -3.2134831460674156)}, // -66/89 - 286/89 i
        {2.7, complex, Cx(1.1700778311407563, 0.27598930057609383)},  // (310142 + 73154 i)/265061
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.at);
        for (int form = 0; form < 2; ++form) {
            bool ok = false;
            TComplexData y, dy;
            if (form == 0)
                XPolIntVar(xs, c.ys, c.at, 4, ok, dy, y);
            else
                PolIntVar(xc, c.ys, c.at, 4, ok, dy, y);
            EXPECT_TRUE(ok) << form;
            EXPECT_LT(std::abs(toCx(y) - c.value), 1e-13 * std::abs(c.value)) << form;
            if (&c.ys == &real) {
                EXPECT_EQ(y.Imaginary, 0.0) << form;
                EXPECT_EQ(dy.Imaginary, 0.0) << form;
            }
        }
    }
}


// The interpolant against exact references (data/ratinterp_cases.txt, written by
// ratinterp_cases.py beside it with rational arithmetic): equal neighbouring samples, where the
// continued-fraction tableau divides rounding by rounding; abscissae not equally spaced; complex
// samples and abscissae; unattainable samples; samples typed as fractions of a rational
// function with a pole at the point, which their rounding to doubles moves off it; and random
// tables of integer samples of 2 to 22 points. Where the interpolant is well conditioned its
// value is expected to 1e-9; at a pole, and where there is no interpolant, Ok is false and the
// polynomial (the callers' fallback) gives the expected value; real data give a real value.
TEST_F(RatInterpTest, MatchesExactInterpolants)
{
    const std::vector<ExactCase> cases = readExactCases();
    ASSERT_GE(cases.size(), 700u);
    int checked = 0, poles = 0, illConditioned = 0;
    for (const ExactCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "line " << c.Line << ", " << c.Label.toStdString());
        const int n = int(c.Xs.size());
        bool ok = c.Kind != QStringLiteral("value");
        TComplexData y(1e300, 1e300), dy;
        PolIntVar(c.Xs, c.Fs, c.At, n, ok, dy, y);
        const bool real = isReal(c.Xs) && isReal(c.Fs) && c.At.Imaginary == 0;
        if (c.Kind == QStringLiteral("value")) {
            if (c.Condition > 1e6) {
                ++illConditioned;
                continue;
            }
            ++checked;
            EXPECT_TRUE(ok);
            EXPECT_LE(std::abs(toCx(y) - c.Expected), 1e-9 * std::abs(c.Expected))
                << toCx(y) << " for " << c.Expected;
            if (real) {
                EXPECT_EQ(y.Imaginary, 0.0);
            }
        } else {
            ++poles;
            EXPECT_FALSE(ok) << toCx(y);
            POLINT(c.Xs, c.Fs, n, c.At, y, dy);
            EXPECT_LE(std::abs(toCx(y) - c.Expected), 1e-9 * std::abs(c.Expected))
                << toCx(y) << " for " << c.Expected;
        }
    }
    // Most values are well conditioned; the poles include every table of fractions.
    EXPECT_GE(checked, 600);
    EXPECT_LE(illConditioned, 30);
    EXPECT_GE(poles, 120);
    EXPECT_TRUE(evalState().MathErrorText.isEmpty());
    EXPECT_TRUE(evalState().ErrorText.isEmpty());
}

} // namespace jorvane
