/*
 * Evaluates a table of samples at a point, either by picking a sample or by interpolating between
 * neighbours. A handler checks the table's shape, wraps it in a TSampleTable and lets a bisection
 * find the two rows around the point. The bisection does not prove that the point lies between
 * them, so the code after it must test that, and also that the rows hold the elements it reads. A
 * point that cannot be served leaves a message in the shared ErrorText and the preset zero in the
 * frame.
 */
#include "operators/histops.h"

#include "common/maths/rounding.h"
#include "numerics/ratinterp.h"
#include "numerics/romberg.h"
#include "values/complexarith.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace jorvane {

// The null test lets callers ask about rows just outside the table, as norm_hist does with k - 1
// and k + 1 at its ends.
bool TSampleTable::Has(int i, int need) const
{
    const TDynVarArray *row = table_.GetChild(i);
    return row && row->Count() >= need;
}

int TSampleTable::Length(int i) const
{
    const TDynVarArray *row = table_.GetChild(i);
    return row ? row->Count() : 0;
}

// Unchecked: both GetChild results are dereferenced, so call Has(i, j + 1) first.
const TComplexData &TSampleTable::At(int i, int j) const
{
    return table_.GetChild(i)->GetChild(j)->Value;
}

// Needs rows in increasing x. It works with row numbers from 1: for abscissae 0, 1, 2, 3 and x =
// 1.5, (lo, hi) goes (1, 4), (2, 4), (2, 3), giving l = 1 and u = 2. The first and last rows are
// never compared, so a point outside the table still gets the end pair. An empty table gives l = 0
// and u = -1.
bool TSampleTable::Bisect(double x, int &l, int &u) const
{
    int lo = 1, hi = Rows();
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        if (!Has(mid - 1, 1))
            return false;
        // Equality moves lo, so a point on an inner sample ends up as row l; a point on the last
        // of several rows ends up as row u.
        if (X(mid - 1) > x)
            hi = mid;
        else
            lo = mid;
    }
    l = lo - 1;
    u = hi - 1;
    return true;
}

const TDynVarArray *SampleTableArg(const TOperatorCall &call)
{
    const TDynVarArray *t = call.TableArg(0);
    if (t && t->Depth() == 2)
        return t;
    evalState().ErrorText = QString::fromUtf8(call.Name())
                            + QStringLiteral(": tableau à 2 dimensions requis ( "
                                             "[[x1;F1];[x2;F2];[x3;F3];...] )");
    return nullptr;
}

void RefusePoint(const TOperatorCall &call)
{
    evalState().ErrorText = QString::fromUtf8(call.Name()) + QStringLiteral(": argument non valide");
}

const TDynVarArray *StartSampleHandler(TOperatorCall &call)
{
    StartValueHandler(call);
    return SampleTableArg(call);
}

// Tests what Bisect leaves open. A point on the last row of several comes out as Between, with x
// equal to X(u), and a single row can serve only an exact hit. A NaN fails each comparison and is
// refused. On Refused the message is already set, so callers add none.
TBracket BracketPoint(const TOperatorCall &call, const TSampleTable &s, double x, int &l, int &u)
{
    if (s.Bisect(x, l, u) && s.Has(l, 2)) {
        if (x == s.X(l))
            return TBracket::AtSample;
        if (x > s.X(l) && s.Has(u, 2) && x <= s.X(u) && s.X(u) != s.X(l))
            return TBracket::Between;
    }
    RefusePoint(call);
    return TBracket::Refused;
}

namespace {

// F_a + (F_b - F_a) / (x_b - x_a) × (X - x_a), complex values over real abscissae.
TComplexData Linear(const TSampleTable &s, int a, int b, double x)
{
    // The two abscissae must differ, which callers ensure. With rows [1;10] and [3;20] and x = 2,
    // dx is 2, the slope 5 and the result 10 + 5 × 1 = 15.
    const double dx = s.X(b) - s.X(a);
    const TComplexData slope = ComplexDivide(ComplexSubtract(s.F(b), s.F(a)), TComplexData(dx));
    return ComplexAdd(s.F(a), ComplexMultiply(slope, TComplexData(x - s.X(a))));
}

std::unique_ptr<TDynVarArray> Vector(const std::vector<TComplexData> &values)
{
    auto t = std::make_unique<TDynVarArray>();
    for (const TComplexData &v : values)
        t->AppendChild(TDynVarArray(v));
    return t;
}

// [value], then the real parts of up to three error values of row K.
std::unique_ptr<TDynVarArray> PointHistResult(const TSampleTable &s, int k,
                                              const TComplexData &value)
{
    std::vector<TComplexData> out{value};
    // The row must hold at least [x;F]. A row of 6 elements has 4 beyond those and gives 3; a row
    // of 2 gives none.
    const int extra = std::min(s.Length(k) - 2, 3);
    for (int j = 0; j < extra; ++j)
        out.emplace_back(s.At(k, 2 + j).Real);
    return Vector(out);
}

// Outside a plot: the first row whose abscissa is X.
void PointHistAt(TOperatorCall &call, const TSampleTable &s, double x)
{
    // A short row does not stop the scan: its message stays if a later row matches, and
    // RefusePoint replaces it if none does. With repeated abscissae the first row wins.
    for (int i = 0; i < s.Rows(); ++i) {
        if (!s.Has(i, 2)) {
            evalState().ErrorText = QStringLiteral("au moins deux éléments requis ( [xi;Fi] )");
            continue;
        }
        if (s.X(i) == x) {
            call.ResultTable = PointHistResult(s, i, s.F(i));
            return;
        }
    }
    RefusePoint(call);
}

} // namespace

void OpPointHist(TOperatorCall &call)
{
    call.Result = ComplexZero;
    // Set before any check, so that a refused call still returns the one-element table [0].
    call.ResultTable = Vector({ComplexZero});
    const double x = call.Arg(0).Real;
    // Without both interval ends, d and e equal x and the exact search below is used.
    double d = call.Args.size() >= 3 ? call.Arg(1).Real : x;
    double e = call.Args.size() >= 3 ? call.Arg(2).Real : x;
    const TDynVarArray *t = SampleTableArg(call);
    if (!t)
        return;
    const TSampleTable s(*t);
    if (d > e)
        std::swap(d, e);
    if (d == e) {
        PointHistAt(call, s, x);
        return;
    }
    int l = 0, u = 0;
    if (!s.Bisect(x, l, u)) {
        RefusePoint(call);
        return;
    }
    // The interval is open at d and closed at e, so a sample on the border of two adjoining
    // columns belongs to one of them: 2 lies in (1, 2] but not in (2, 3].
    auto inside = [&](int i) { return s.Has(i, 1) && d < s.X(i) && s.X(i) <= e; };
    const int k = inside(u) ? u : inside(l) ? l : -1;
    if (k < 0) {
        RefusePoint(call);
        return;
    }
    if (!s.Has(k, 2)) {
        evalState().ErrorText = QString::fromUtf8(call.Name())
                                + QStringLiteral(": au moins deux éléments requis ( [xi;Fi] )");
        return;
    }
    // The sample is drawn at the height of the line to its neighbour at this pixel column.
    TComplexData value = s.F(k);
    if (s.Rows() > 1) {
        // The neighbour is the previous row, or the next one for row 0; a table of one row keeps
        // its own F.
        const int a = k > 0 ? k - 1 : 0, b = k > 0 ? k : 1;
        if (!s.Has(a, 2) || !s.Has(b, 2)) {
            RefusePoint(call);
            return;
        }
        // Equal abscissae would make the slope a division by zero.
        value = s.X(a) == s.X(b) ? s.F(a) : Linear(s, a, b, x);
    }
    call.ResultTable = PointHistResult(s, k, value);
}

void OpNormHist(TOperatorCall &call)
{
    const double x = call.Arg(0).Real;
    const TDynVarArray *t = StartSampleHandler(call);
    if (!t)
        return;
    const TSampleTable s(*t);
    int l = 0, u = 0;
    if (!s.Bisect(x, l, u)) {
        RefusePoint(call);
        return;
    }
    int k = u;
    if (s.Has(l, 1) && s.Has(u, 1) && std::fabs(x - s.X(l)) < std::fabs(s.X(u) - x))
        k = l;
    const bool prev = s.Has(k - 1, 2), next = s.Has(k + 1, 2);
    if (!s.Has(k, 2) || (!prev && !next)) {
        RefusePoint(call);
        return;
    }
    const double b = s.X(k);
    // A cell reaches halfway to each neighbour; at an end of the table the known half-width is
    // mirrored. For abscissae 1, 2, 4, row 0 gets 0.5 to 1.5 and row 2 gets 3 to 5. This is why
    // one neighbour is required.
    const double low = prev ? (s.X(k - 1) + b) / 2 : (3 * b - s.X(k + 1)) / 2;
    const double high = next ? (b + s.X(k + 1)) / 2 : (3 * b - s.X(k - 1)) / 2;
    // This test also turns away points far outside the table, which Bisect lets through.
    if (low < x && x <= high)
        call.Result = s.F(k);
    else
        RefusePoint(call);
}

void OpLinHist(TOperatorCall &call)
{
    const double x = call.Arg(0).Real;
    const TDynVarArray *t = StartSampleHandler(call);
    if (!t)
        return;
    const TSampleTable s(*t);
    int l = 0, u = 0;
    switch (BracketPoint(call, s, x, l, u)) {
    case TBracket::AtSample:
        call.Result = s.F(l);
        break;
    case TBracket::Between:
        call.Result = Linear(s, l, u, x);
        break;
    // Nothing to do: the message is set and Result is still the zero stored at the start.
    case TBracket::Refused:
        break;
    }
}

namespace {

// poly_hist and ratio_hist: the samples nearest the point, at most M of them.
void TableInterpolation(TOperatorCall &call, bool rational)
{
    const double degree = call.Arg(0).Real;
    const double x = call.Arg(1).Real;
    const TDynVarArray *t = StartSampleHandler(call);
    if (!t)
        return;
    const TSampleTable s(*t);
    const int n = s.Rows();
    // Degree N needs N + 1 points and its sign is ignored. Halves round to even: 1.5 gives 2
    // points, 2.5 gives 4.
    double points = RoundHalfEven(std::fabs(degree) + 1);
    // Written as a negation so that a NaN degree also becomes 2; with the upper limit below, the
    // value is in range before the conversion to int.
    if (!(points >= 2))
        points = 2;
    if (points > MaxInterpolationPoints)
        points = MaxInterpolationPoints;
    const int m = std::min(int(points), n);

    int l = 0, u = 0;
    const TBracket where = BracketPoint(call, s, x, l, u);
    if (where == TBracket::AtSample)
        call.Result = s.F(l);
    if (where != TBracket::Between)
        return;
    // Centres the window of m rows on the bracket, then shifts it inward at the ends. With n = 10
    // and m = 4, l = 5 gives rows 4 to 7, and l = 8 first gives 7 to 9, then 6 to 9.
    int start = std::max(0, l - (m - 1) / 2);
    const int end = std::min(start + m - 1, n - 1);
    if (end == n - 1)
        start = std::max(0, end - (m - 1));
    std::vector<TComplexData> xa, ya;
    for (int i = start; i <= end; ++i) {
        if (s.Length(i) == 2) {
            xa.push_back(s.At(i, 0));
            ya.push_back(s.F(i));
        }
    }
    const int count = int(xa.size());
    // Window rows whose length is not 2 were skipped without replacement, so fewer than m points
    // may remain.
    if (count < 2) {
        RefusePoint(call);
        return;
    }
    const TComplexData at(x);
    TComplexData y = ComplexZero, dy = ComplexZero;
    bool ok = false;
    if (rational)
        PolIntVar(xa, ya, at, count, ok, dy, y);
    // For poly_hist ok is still false here, so it goes straight to the polynomial; ratio_hist
    // arrives here only when PolIntVar did not succeed.
    if (!ok)
        POLINT(xa, ya, count, at, y, dy);
    call.Result = y;
}

} // namespace

void OpPolyHist(TOperatorCall &call) { TableInterpolation(call, false); }
void OpRatioHist(TOperatorCall &call) { TableInterpolation(call, true); }

} // namespace jorvane
