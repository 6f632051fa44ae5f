/*
 * Feeds an expression or a table of samples to the Fourier routines of numerics and puts what
 * comes back in the call frame. The six public handlers are thin wrappers over three workers and
 * differ only in the worker and the sign they pass: -1 for the transform, 1 for its inverse. Each
 * worker first stores a zero result, and an empty table where rows are expected, so an early
 * return leaves the frame defined. Failures are reported through ErrorText in the shared
 * evaluation state. The integral also hands over InterpolateSpectrum, which reads the spectrum
 * between its bins.
 */
#include "operators/fourierops.h"

#include "numerics/dftint.h"
#include "numerics/fft.h"
#include "numerics/ratinterp.h"
#include "numerics/romberg.h"
#include "values/evalstate.h"

#include <algorithm>
#include <vector>

namespace jorvane {

TComplexData InterpolateSpectrum(std::span<const double> x, std::span<const TComplexData> y, double at)
{
    // The shorter span sets the number of points, so neither is read past its end.
    const int n = int(std::min(x.size(), y.size()));
    bool ok = false;
    TComplexData dy = ComplexZero;
    TComplexData value = ComplexZero;
    XPolIntVar(x, y, TComplexData(at, 0.0), n, ok, dy, value);
    // Both routines write value, so the second one replaces whatever the failed attempt left
    // there; dy is dropped.
    if (!ok)
        XPOLINT(x, y, n, at, value, dy);
    return value;
}

namespace {

// Only records the message: the caller must still return, or go on knowingly, and the result stays
// as it was.
void fail(const QString &text) { evalState().ErrorText = text; }

// The expression argument as the Fourier routines call it: at a real abscissa, from ComplexZero.
FourierIntegrand integrandOf(const TExprArgCallback &f)
{
    // The callback is captured by reference, so the returned integrand must not outlive the
    // frame's ExprArgs entry.
    return [&f](double t) {
        TComplexData result = ComplexZero;
        f(TComplexData(t, 0.0), result);
        return result;
    };
}

// The outer count is set before the rows are filled, since GetChild is dereferenced at once; an
// empty list gives a table without rows.
std::unique_ptr<TDynVarArray> rowsToTable(const std::vector<FourierRow> &rows)
{
    auto t = std::make_unique<TDynVarArray>();
    t->SetCount(int(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r) {
        TDynVarArray &row = *t->GetChild(int(r));
        row.SetCount(2);
        row.GetChild(0)->Value = rows[r].Frequency;
        row.GetChild(1)->Value = rows[r].Value;
    }
    return t;
}

void functionTransform(TOperatorCall &call, int s)
{
    call.Result = ComplexZero;
    call.ResultTable = std::make_unique<TDynVarArray>();
    if (call.ExprArgs.empty())
        return;
    std::vector<FourierRow> rows;
    const FourierStatus status = FourierFunctionTransform(integrandOf(call.ExprArgs[0]), call.Arg(0).Real,
                                                          call.Arg(1).Real, call.Arg(2).Real, s, rows);
    // Every status other than Ok gets the bounds message, and the sign selects the wording for the
    // forward or the inverse operator.
    if (status != FourierStatus::Ok) {
        fail(s < 0 ? FFourierFFTBoundsText() : FFourierInvFFTBoundsText());
        return;
    }
    call.ResultTable = rowsToTable(rows);
}

// The abscissa of a row (its first element) and its value (its second), 0 where it has none.
double abscissaOf(const TDynVarArray &row) { return row.Count() > 0 ? row.GetChild(0)->Value.Real : 0.0; }
TComplexData sampleOf(const TDynVarArray &row) { return row.Count() > 1 ? row.GetChild(1)->Value : ComplexZero; }

void tableTransform(TOperatorCall &call, int s)
{
    call.Result = ComplexZero;
    call.ResultTable = std::make_unique<TDynVarArray>();
    const QString name = QString::fromUtf8(call.Name()) + QStringLiteral(": ");
    const TDynVarArray *t = call.TableArg(0);
    if (!t || t->Depth() != 2) {
        fail(name + TFourierDepthText());
        return;
    }
    // The last row is not sampled, so three rows are the least that leave two samples.
    const int count = t->Count();
    if (count < 3) {
        fail(name + TFourierRowsText());
        return;
    }
    // Exact comparison of the two end abscissae: equal ends span no interval, whatever lies
    // between them.
    if (abscissaOf(*t->GetChild(0)) == abscissaOf(*t->GetChild(count - 1))) {
        fail(name + TFourierBoundsText());
        return;
    }
    // The last row gives no sample; the spacing is that of the rows sampled.
    std::vector<double> abscissae;
    std::vector<TComplexData> values;
    abscissae.reserve(size_t(count - 1));
    values.reserve(size_t(count - 1));
    // Stops one row early: a table of 5 rows gives the samples of rows 0 to 3.
    for (int j = 0; j + 1 < count; ++j) {
        abscissae.push_back(abscissaOf(*t->GetChild(j)));
        values.push_back(sampleOf(*t->GetChild(j)));
    }
    std::vector<FourierRow> rows;
    if (FourierTableTransform(abscissae, values, s, rows) != FourierStatus::Ok) {
        // The rows sampled begin and end at one abscissa: they have no spacing.
        fail(name + TFourierBoundsText());
        return;
    }
    call.ResultTable = rowsToTable(rows);
}

void fourierIntegral(TOperatorCall &call, int s)
{
    call.Result = ComplexZero;
    if (call.ExprArgs.empty())
        return;
    const double t1 = call.Arg(0).Real;
    const double t2 = call.Arg(1).Real;
    const int m = FourierPointCount(call.Arg(2).Real);
    const double nu = call.Arg(3).Real;
    TComplexData r = ComplexZero;
    DFTIntStatus status = DFTIntStatus::Ok;
    try {
        // The larger bound goes first and the smaller second, so the order in which the user gave
        // t1 and t2 does not affect the integral.
        status = DFTInt(integrandOf(call.ExprArgs[0]), call.ExprId(0), m, s, r, nu, std::max(t1, t2),
                        std::min(t1, t2), &InterpolateSpectrum);
    } catch (...) {
        // Any exception from the integration or the user's expression ends here as a message, with
        // Result still zero.
        fail(MachineErrorText());
        return;
    }
    switch (status) {
    case DFTIntStatus::Ok:
        break;
    case DFTIntStatus::OutOfDomain:
        fail(DFTIntDomainText());
        return;
    // Unlike OutOfDomain, this case breaks instead of returning: the message is set and the value
    // in r is still delivered.
    case DFTIntStatus::CorrectionOutOfDomain:
        fail(DFTCorrectionDomainText());
        break;
    }
    call.Result = r;
}

} // namespace

void OpFFourierFFT(TOperatorCall &call) { functionTransform(call, -1); }
void OpFFourierInvFFT(TOperatorCall &call) { functionTransform(call, 1); }
void OpTFourierFFT(TOperatorCall &call) { tableTransform(call, -1); }
void OpTFourierInvFFT(TOperatorCall &call) { tableTransform(call, 1); }
void OpFFourier(TOperatorCall &call) { fourierIntegral(call, -1); }
void OpFFourierInv(TOperatorCall &call) { fourierIntegral(call, 1); }

void RegisterFourierHandlers()
{
    RegisterOperatorHandler(ohFfourierfft, &OpFFourierFFT);
    RegisterOperatorHandler(ohFourierinvfft, &OpFFourierInvFFT);
    RegisterOperatorHandler(ohTfourierfft, &OpTFourierFFT);
    RegisterOperatorHandler(ohTfourierinvfft, &OpTFourierInvFFT);
    RegisterOperatorHandler(ohFfourier, &OpFFourier);
    RegisterOperatorHandler(ohFfourierinv, &OpFFourierInv);
}

} // namespace jorvane
