// The Fourier operators through the frame. The sampled transforms are checked against the
// Riemann sum δ·Σ f(t_j)·e^{s·2πiνt_j} summed directly; the Fourier integrals against the
// transforms of Gaussians known in closed form (e^{−πt²} is its own transform).
#include "operators/fourierops.h"

#include "numerics/dftint.h"

#include "operatorsfixture.h"
#include "tablecalls.h"

#include <cmath>
#include <stdexcept>

namespace jorvane::testing {
namespace {

using cplx = std::complex<double>;

class FourierOpsTest : public OperatorsTest {
protected:
    void registerMore() override
    {
        RegisterFourierHandlers();
        dftIntCache().reset();
    }
    void TearDown() override
    {
        dftIntCache().reset();
        OperatorsTest::TearDown();
    }
};

TExprArgCallback RealFn(std::function<cplx(double)> f)
{
    return [f](const TComplexData &x, TComplexData &r) {
        const cplx v = f(x.Real);
        r = TComplexData(v.real(), v.imag());
    };
}

cplx GaussBell(double t) { return std::exp(-Pi * t * t); }

struct ExprCall {
    TOperatorHandlerId id;
    std::vector<TComplexData> args;
    const void *exprId = nullptr;
};

TOperatorCall RunExpr(const ExprCall &c, const TExprArgCallback &f)
{
    TOperatorCall call(c.id, c.args);
    call.ExprArgs = std::span<const TExprArgCallback>(&f, 1);
    const void *ids[1] = {c.exprId};
    if (c.exprId)
        call.ExprIds = ids;
    InvokeOperatorHandler(c.id, call);
    return call;
}

TComplexData Integral(const TExprArgCallback &f, double a, double b, double l, double nu, int s = -1,
                      const void *id = nullptr)
{
    return RunExpr({s < 0 ? ohFfourier : ohFfourierinv, {a, b, l, nu}, id}, f).Result;
}

std::unique_ptr<TDynVarArray> Sampled(const TExprArgCallback &f, double a, double b, double l, int s = -1)
{
    TOperatorCall call = RunExpr({s < 0 ? ohFfourierfft : ohFourierinvfft, {a, b, l}}, f);
    return call.ResultTable ? std::move(call.ResultTable) : std::make_unique<TDynVarArray>();
}

// The rows [ν; δ·Σ f(t_j)·e^{s·2πiνt_j}] for ν = k/(n·|δ|), k = −n/2 .. n/2.
TDynVarArray RiemannRows(const std::vector<double> &t, const std::vector<cplx> &f, int n, double delta, int s)
{
    TDynVarArray rows;
    for (int k = -n / 2; k <= n / 2; ++k) {
        const double nu = k / (n * std::fabs(delta));
        cplx sum(0.0, 0.0);
        for (size_t j = 0; j < t.size(); ++j)
            sum += f[j] * std::polar(1.0, s * 2.0 * Pi * nu * t[j]);
        sum *= std::fabs(delta);
        TDynVarArray &row = rows.AppendChild();
        row.AppendChild(TDynVarArray(nu));
        row.AppendChild(TDynVarArray(TComplexData(sum.real(), sum.imag())));
    }
    return rows;
}

cplx Wave(double t) { return cplx(t * t - 1.0, std::sin(3.0 * t)); }

TEST_F(FourierOpsTest, SampledTransformOfAFunctionIsTheRiemannSumOverTheRealBounds)
{
    struct Case {
        double a, b, l;
        int n;
        int s;
    };
    // 0.4 .. 0.6 and 0 .. 2.7 are taken as given, not rounded to whole numbers.
    const Case cases[] = {{0.0, 2.7, 3, 8, -1}, {0.6, 0.4, 3, 8, -1}, {-1.0, 1.0, 4, 16, 1}, {-1.0, 1.0, 0, 2, -1}};
    for (const Case &c : cases) {
        clearTexts();
        std::vector<double> seen;
        const TExprArgCallback f = RealFn([&seen](double t) {
            seen.push_back(t);
            return Wave(t);
        });
        const auto got = Sampled(f, c.a, c.b, c.l, c.s);
        ASSERT_EQ(seen.size(), size_t(c.n));
        EXPECT_EQ(seen.front(), std::min(c.a, c.b));
        EXPECT_NEAR(seen.back(), std::max(c.a, c.b), 1e-15);
        const double delta = (std::max(c.a, c.b) - std::min(c.a, c.b)) / (c.n - 1);
        std::vector<cplx> values;
        for (double t : seen)
            values.push_back(Wave(t));
        ExpectTableNear(*got, RiemannRows(seen, values, c.n, delta, c.s), 1e-12);
        EXPECT_TRUE(noText());
    }
    // The constant 1 on [−1, 1] with 4 points: only ν = 0 holds 4·(2/3).
    const auto one = Sampled(RealFn([](double) { return cplx(1.0, 0.0); }), -1, 1, 2);
    ASSERT_EQ(one->Count(), 5);
    EXPECT_NEAR(one->GetChild(0)->GetChild(0)->Value.Real, -0.75, 1e-15);
    EXPECT_NEAR(one->GetChild(2)->GetChild(1)->Value.Real, 8.0 / 3.0, 1e-14);
    EXPECT_NEAR(std::abs(Cx2(one->GetChild(1)->GetChild(1)->Value)), 0.0, 1e-15);
}

TEST_F(FourierOpsTest, SampledTransformFailures)
{
    const TExprArgCallback gauss = RealFn(GaussBell);
    EXPECT_EQ(Sampled(gauss, 1, 1, 3)->Count(), 0);
    EXPECT_EQ(errorText(), QStringLiteral("FFourierFFT: tmin et tmax doivent être différents"));
    clearTexts();
    EXPECT_EQ(Sampled(gauss, 2, 2, 3, 1)->Count(), 0);
    EXPECT_EQ(errorText(), QStringLiteral("FFourierInvFFT: vmin et vmax doivent être différents"));

    // A failed sample: that one and every later one count 0 and the text stays.
    clearTexts();
    const TExprArgCallback failing = [](const TComplexData &x, TComplexData &r) {
        r = ComplexZero;
        if (x.Real > 0.5)
            evalState().ErrorText = QStringLiteral("f: |hors domaine");
        else
            r = TComplexData(1.0, 0.0);
    };
    const auto partial = Sampled(failing, 0, 1, 2);
    EXPECT_EQ(partial->Count(), 5);
    EXPECT_EQ(errorText(), QStringLiteral("f: |hors domaine"));
    // Samples 1, 1, 0, 0 at t = 0, 1/3: the ν = 0 row holds 2·δ.
    EXPECT_NEAR(partial->GetChild(2)->GetChild(1)->Value.Real, 2.0 / 3.0, 1e-15);

    clearTexts();
    const TExprArgCallback throwing = [](const TComplexData &, TComplexData &) {
        throw std::runtime_error("boom");
    };
    EXPECT_EQ(Sampled(throwing, 0, 1, 2)->Count(), 5);
    EXPECT_EQ(errorText(), QStringLiteral("erreur machine"));
}

// A table of rows [t; g(t)].
TDynVarArray SampleTable(const std::vector<double> &t, cplx (*g)(double))
{
    TDynVarArray table;
    for (double x : t) {
        TDynVarArray &row = table.AppendChild();
        row.AppendChild(TDynVarArray(x));
        const cplx v = g(x);
        row.AppendChild(TDynVarArray(TComplexData(v.real(), v.imag())));
    }
    return table;
}

TEST_F(FourierOpsTest, TableTransformUsesTheSpacingOfTheRowsSampled)
{
    struct Case {
        double first, step;
        int rows;
        int n;
    };
    // Ascending and descending tables, a whole and a fractional step, a sample count that is
    // a power of two and one that is padded with zeros.
    const Case cases[] = {{0.0, 1.0, 9, 8}, {8.0, -1.0, 9, 8}, {0.5, 0.25, 6, 8}, {2.0, -0.5, 3, 2}};
    for (const Case &c : cases) {
        for (int s : {-1, 1}) {
            clearTexts();
            std::vector<double> t;
            for (int j = 0; j < c.rows; ++j)
                t.push_back(c.first + j * c.step);
            const TDynVarArray table = SampleTable(t, Wave);
            const auto got = CallTables(s < 0 ? ohTfourierfft : ohTfourierinvfft, {&table});
            // The last row gives no sample.
            const std::vector<double> sampled(t.begin(), t.end() - 1);
            std::vector<cplx> values;
            for (double x : sampled)
                values.push_back(Wave(x));
            ExpectTableNear(*got, RiemannRows(sampled, values, c.n, c.step, s), 1e-12);
            EXPECT_TRUE(noText());
        }
    }
    // Three rows of 1 at t = 0, 1, 2: step 1, rows ν = −0.5, 0, 0.5 holding 0, 2, 0.
    ExpectTableNear(*CallTables(ohTfourierfft, {P(Mat({{0, 1}, {1, 1}, {2, 1}}))}),
                    Mat({{-0.5, 0}, {0, 2}, {0.5, 0}}), 1e-15);
}

TEST_F(FourierOpsTest, TableTransformChecks)
{
    struct Case {
        TOperatorHandlerId id;
        TDynVarArray table;
        const char *text;
    };
    const Case cases[] = {
        {ohTfourierfft, Vec({1, 2, 3}), "tfourierfft: tableau à 2 dimensions requis ( [[x1;F1];[x2;F2];[x3;F3];...] )"},
        {ohTfourierinvfft, Mat({{0, 1}, {1, 1}}), "tfourierinvfft: au moins trois lignes requises ( [x1;F1];[x2;F2];[x3;F3] )"},
        {ohTfourierfft, Mat({{1, 1}, {2, 1}, {1, 1}}),
         "tfourierfft: la première et la dernière valeur de la première colonne doivent être différentes"},
        // The rows sampled (all but the last) begin and end at one abscissa: no spacing.
        {ohTfourierfft, Mat({{1, 1}, {2, 1}, {1, 1}, {3, 1}}),
         "tfourierfft: la première et la dernière valeur de la première colonne doivent être différentes"},
    };
    for (const Case &c : cases) {
        clearTexts();
        EXPECT_EQ(CallTables(c.id, {&c.table})->Count(), 0);
        EXPECT_EQ(errorText(), QString::fromUtf8(c.text));
    }
    // A row without its value counts 0; a deferred report made before is kept.
    clearTexts();
    evalState().DeferredErrorText = QStringLiteral("sqrt: |avant");
    ExpectTableNear(*CallTables(ohTfourierfft, {P(Mat({{0, 1}, {1}, {2, 1}}))}), Mat({{-0.5, 1}, {0, 1}, {0.5, 1}}),
                    1e-15);
    EXPECT_EQ(deferredText(), QStringLiteral("sqrt: |avant"));
}

TEST_F(FourierOpsTest, FourierIntegralOfGaussians)
{
    const TExprArgCallback gauss = RealFn(GaussBell);
    struct Case {
        TExprArgCallback f;
        double a, b, l, nu;
        int s;
        cplx want;
        double tol;
    };
    const Case cases[] = {
        // 64 points: the spectrum read between its bins costs about 1e-4 away from ν = 0.
        {gauss, -3, 3, 6, 0.0, -1, 1.0, 1e-7},
        {gauss, -3, 3, 6, 1.0, -1, std::exp(-Pi), 1e-4},
        {gauss, -3, 3, 6, 0.5, 1, std::exp(-Pi / 4), 1e-4},
        {gauss, 3, -3, 10, -1.5, -1, std::exp(-2.25 * Pi), 1e-7},
        // Shifted by 1 on a range that is not symmetric: the phase e^{−2πiν}.
        {RealFn([](double t) { return GaussBell(t - 1.0); }), -2, 4, 10, 0.3, -1,
         std::exp(-0.09 * Pi) * std::polar(1.0, -0.6 * Pi), 2e-6},
        // Bounds of a fraction of a unit are used as they are; the tails carry most of it.
        {gauss, -0.4, 0.4, 6, 0.0, -1, 1.0, 1e-3},
    };
    for (const Case &c : cases) {
        clearTexts();
        const TComplexData r = Integral(c.f, c.a, c.b, c.l, c.nu, c.s);
        EXPECT_NEAR(r.Real, c.want.real(), c.tol) << c.a << " " << c.b << " " << c.nu;
        EXPECT_NEAR(r.Imaginary, c.want.imag(), c.tol) << c.a << " " << c.b << " " << c.nu;
        EXPECT_TRUE(noText()) << errorText().toStdString();
    }
}

TEST_F(FourierOpsTest, FourierIntegralRefusals)
{
    const TExprArgCallback gauss = RealFn(GaussBell);
    // 64 intervals on a range of 6: the Nyquist frequency is 64/12 = 5.33.
    for (double nu : {5.4, -5.4, std::nan("")}) {
        clearTexts();
        EXPECT_EQ(Integral(gauss, -3, 3, 6, nu), ComplexZero);
        EXPECT_EQ(errorText(), QStringLiteral("DFTInt: argument hors domaine"));
    }
    clearTexts();
    Integral(gauss, -3, 3, 6, 5.3);
    EXPECT_TRUE(noText());

    clearTexts();
    Integral(gauss, 1, 1, 6, 0);
    EXPECT_EQ(errorText(), QStringLiteral("DFTCorrection:  arguments hors domaine"));
}

// One drawing pass of a curve ν ↦ ffourier(f; −3; 3; 6; ν): the cache is rewound before each
// column.
std::vector<TComplexData> DrawCurve(const TExprArgCallback &f, const void *id, int columns)
{
    std::vector<TComplexData> out;
    for (int c = 0; c < columns; ++c) {
        RewindDFTIntCache();
        out.push_back(Integral(f, -3, 3, 6, -2.0 + 4.0 * c / (columns - 1), -1, id));
    }
    return out;
}

cplx GaussTransform(double nu, double width) { return std::exp(-Pi * nu * nu / width) / std::sqrt(width); }

TEST_F(FourierOpsTest, OneTransformPerCurvePerDrawingPass)
{
    const TExprArgCallback narrow = RealFn(GaussBell);
    const TExprArgCallback wide = RealFn([](double t) { return std::exp(-2.0 * Pi * t * t); });
    const int first = 0, second = 0;
    const int columns = 41;
    for (int pass = 1; pass <= 2; ++pass) {
        const std::vector<TComplexData> a = DrawCurve(narrow, &first, columns);
        const std::vector<TComplexData> b = DrawCurve(wide, &second, columns);
        ClearDFTIntCache();
        EXPECT_EQ(dftIntCache().transformsComputed(), 2 * pass);
        for (int c = 0; c < columns; ++c) {
            const double nu = -2.0 + 4.0 * c / (columns - 1);
            EXPECT_NEAR(a[size_t(c)].Real, GaussTransform(nu, 1.0).real(), 5e-4);
            EXPECT_NEAR(b[size_t(c)].Real, GaussTransform(nu, 2.0).real(), 5e-4);
        }
    }
}

TEST_F(FourierOpsTest, TwoWindowsDrawingInTurnKeepTheirOwnTransforms)
{
    const TExprArgCallback narrow = RealFn(GaussBell);
    const TExprArgCallback wide = RealFn([](double t) { return std::exp(-2.0 * Pi * t * t); });
    const int first = 0, second = 0;
    for (const bool identified : {true, false}) {
        dftIntCache().reset();
        for (int c = 0; c < 21; ++c) {
            const double nu = -1.0 + 0.1 * c;
            RewindDFTIntCache();
            const TComplexData a = Integral(narrow, -3, 3, 6, nu, -1, identified ? &first : nullptr);
            RewindDFTIntCache();
            const TComplexData b = Integral(wide, -3, 3, 6, nu, -1, identified ? &second : nullptr);
            EXPECT_NEAR(a.Real, GaussTransform(nu, 1.0).real(), 5e-4) << identified;
            EXPECT_NEAR(b.Real, GaussTransform(nu, 2.0).real(), 5e-4) << identified;
        }
        if (identified) {
            EXPECT_EQ(dftIntCache().transformsComputed(), 2);
        }
    }
}

TEST_F(FourierOpsTest, AnIntegrandThatChangesWithThePlottedVariableIsRecomputed)
{
    // ffourier(e^{−π·x·t²}; …; 0) plotted against x: one expression, a new function per column.
    double width = 1.0;
    const TExprArgCallback f = RealFn([&width](double t) { return std::exp(-Pi * width * t * t); });
    const int id = 0;
    for (width = 1.0; width <= 2.0; width += 0.25) {
        RewindDFTIntCache();
        EXPECT_NEAR(Integral(f, -3, 3, 6, 0.5, -1, &id).Real, GaussTransform(0.5, width).real(), 5e-4) << width;
    }
}

} // namespace
} // namespace jorvane::testing
