#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <cmath>
#include <iomanip>
#include <limits>
#include <vector>

#include "../support/datalines.h"
#include "numerics/expintegrals.h"
#include "numerics/gammafunctions.h"
#include "numerics/precision.h"
#include "values/complexfunctions.h"
#include "values/evalstate.h"

using namespace jorvane;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class Extremes : public ::testing::Test {
protected:
    void SetUp() override { evalState().reset(); }
    void TearDown() override { evalState().reset(); }
};

double field(const QString &text, bool &ok)
{
    if (text == QLatin1String("inf"))
        return kInf;
    if (text == QLatin1String("-inf"))
        return -kInf;
    if (text == QLatin1String("nan"))
        return kNaN;
    return text.toDouble(&ok);
}

// The value of one line's function: the complex routines as complex mode calls them, the real
// ones on the real part.
TComplexData valueOf(const QString &f, TComplexData z)
{
    using F = TComplexData (*)(TComplexData);
    struct Named {
        const char *name;
        F function;
    };
    static const Named complexFunctions[] = {
        {"cos", ComplexCos},   {"sin", ComplexSin},   {"tan", ComplexTan},   {"cotan", ComplexCotan},
        {"exp", ComplexExp},   {"cosh", ComplexCosh}, {"sinh", ComplexSinh}, {"tanh", ComplexTanh},
    };
    for (const Named &n : complexFunctions)
        if (f == QLatin1String(n.name))
            return n.function(z);
    if (f == QLatin1String("gamma"))
        return ComplexGamma(z);
    if (f == QLatin1String("erf"))
        return ErrorFunction(precisionParams().PREC_IGAMMA, z.Real);
    // pstudent:N and pfdistrib:N1:N2, their degrees of freedom in the name.
    const QStringList named = f.split(u':');
    if (named.first() == QLatin1String("pstudent") && named.size() == 2)
        return StudentProbability(named[1].toLongLong(), precisionParams().PREC_IGAMMA, z.Real);
    if (named.first() == QLatin1String("pfdistrib") && named.size() == 3)
        return FDistributionQ(named[1].toLongLong(), named[2].toLongLong(), precisionParams().PREC_IBETA, z.Real);
    double s = kNaN, c = kNaN;
    FRESNEL(precisionParams().PREC_SCFRESNEL, z.Real, s, c);
    return f == QLatin1String("sfresnel") ? s : c;
}

// One part against its reference: the same infinity, or within TOLERANCE times the modulus
// (and a subnormal step, the grain of the doubles there).
bool partClose(double got, double want, double scale, double tolerance)
{
    if (std::isinf(want))
        return got == want;
    return std::fabs(got - want) <= tolerance * scale + std::numeric_limits<double>::denorm_min();
}

} // namespace

// Each line of data/extremes_cases.txt (written with mpmath by extremes_cases.py beside it):
// angles of 2^63 and more in complex mode (cos(1E20) was 1, exp(1E20i) 1, cos(1E20(1 - i))
// INF + NaNi), products of an overflowed cosh or sinh that are doubles (cosh(711(1 + i)) was
// INF + INFi), gamma beyond the doubles with the signs of its phase or refused where that phase has
// no digit left (gamma(1E15(1 + i)) was -INF + INFi for -INF - INFi), erf and the Fresnel
// integrals near 0 (erf(1E-162) and sfresnel(1E-100) were 0) and far out (refused from 1e155 on),
// the far tails of pstudent and pfdistrib (pstudent(1;1E200) was 0 for 6.4e-201).
TEST_F(Extremes, ValuesAtTheEndsOfTheDoubles)
{
    int checked = 0, bad = 0;
    for (const DataLine &line : ReadDataLines(QStringLiteral(JORVANE_TEST_DATA "/extremes_cases.txt"))) {
        const QStringList &f = line.Fields;
        bool ok = f.size() == 6;
        std::vector<double> v;
        for (qsizetype i = 1; ok && i < 5; ++i)
            v.push_back(field(f[i], ok));
        const bool refused = ok && f[5] == QLatin1String("refused");
        const double tolerance = ok && !refused ? f[5].toDouble(&ok) : 0.0;
        if (!ok) {
            ADD_FAILURE() << "unreadable line " << line.Number;
            continue;
        }
        evalState().reset();
        const TComplexData got = valueOf(f[0], {v[0], v[1]});
        const QString message = evalState().ErrorText;
        bool good;
        if (refused) {
            good = message == QLatin1String("argument trop grand") && got == ComplexZero;
        } else {
            const double scale = std::isinf(v[2]) || std::isinf(v[3]) ? std::fmax(std::fabs(v[2]), std::fabs(v[3]))
                                                                        : std::hypot(v[2], v[3]);
            const double finiteScale = std::isinf(scale) ? 0.0 : scale;
            // Beside an infinite part a finite one is held to its own size.
            const auto own = [&](double want) { return std::isinf(scale) ? std::fabs(want) : finiteScale; };
            good = message.isEmpty() && partClose(got.Real, v[2], own(v[2]), tolerance)
                   && partClose(got.Imaginary, v[3], own(v[3]), tolerance);
        }
        ++checked;
        if (!good && ++bad <= 25)
            ADD_FAILURE() << "line " << line.Number << " " << f[0].toStdString() << "(" << std::setprecision(17)
                          << v[0] << ", " << v[1] << "): " << got.Real << ", " << got.Imaginary << " for "
                          << v[2] << ", " << v[3] << " " << message.toStdString();
    }
    EXPECT_GT(checked, 200);
    EXPECT_EQ(bad, 0) << "of " << checked;
}

// Γ at an argument with an infinite part: 0 where |Γ(x + iy)| falls to it, towards -∞ off the
// real axis and along a line parallel to it (gamma(-cosh(800) + i) and gamma(cosh(800)·i) were
// NaN + NaNi); no limit towards +∞ off the real axis, where the phase turns without end.
TEST_F(Extremes, GammaAtInfiniteArguments)
{
    struct Case {
        TComplexData z;
        bool zero;
    };
    const Case cases[] = {
        {{-kInf, 1.0}, true},   {{-kInf, -1e300}, true}, {{0.0, kInf}, true},   {{0.5, -kInf}, true},
        {{-3.0, kInf}, true},   {{1e300, -kInf}, true},  {{-kInf, kInf}, true}, {{kInf, 1.0}, false},
        {{kInf, -kInf}, false}, {{kInf, kInf}, false},
    };
    for (const Case &c : cases) {
        evalState().reset();
        const TComplexData g = ComplexGamma(c.z);
        if (c.zero)
            EXPECT_TRUE(g.Real == 0.0 && g.Imaginary == 0.0) << c.z.Real << ", " << c.z.Imaginary << ": " << g.Real
                                                             << ", " << g.Imaginary;
        else
            EXPECT_TRUE(std::isnan(g.Real) && std::isnan(g.Imaginary)) << c.z.Real << ", " << c.z.Imaginary;
        EXPECT_TRUE(evalState().ErrorText.isEmpty()) << c.z.Real << ", " << c.z.Imaginary;
    }
    // Along the real axis: an infinity towards +∞. A part that is not a number is not refused.
    EXPECT_EQ(ComplexGamma({kInf, 0.0}).Real, kInf);
    evalState().reset();
    const TComplexData g = ComplexGamma({1e300, kNaN});
    EXPECT_TRUE(std::isnan(g.Real) && std::isnan(g.Imaginary));
    EXPECT_TRUE(evalState().ErrorText.isEmpty());
}
