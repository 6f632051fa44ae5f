#pragma once
// The histogram and interpolation operators over a table of samples [[x1;F1];[x2;F2];...]
// (rows in increasing x; further elements of a row are error values): point_hist, norm_hist,
// lin_hist, poly_hist and ratio_hist; and what spline_hist and bezier_hist share with them
// (the shape test, the bisection and the refusal of a point).
//
// Where the arguments sit in the frame:
//   norm_hist(tab; x), lin_hist(tab; x): TableArgs[0]; Args x          -> Result
//   poly_hist(tab; N; x), ratio_hist(tab; N; x): TableArgs[0]; Args N, x -> Result
//   point_hist(tab; x): TableArgs[0]; Args x, then the two ends of the current sampling
//     interval (a plot: the abscissae of this and the next pixel column; absent or equal
//     otherwise)                                                          -> ResultTable
#include "operators/operatorcall.h"

namespace jorvane {

// Most points poly_hist and ratio_hist interpolate through.
inline constexpr int MaxInterpolationPoints = 22;

// The rows of a sample table as the operators read them. A row is usable for a step only when
// it holds the elements that step reads; nothing is read past a row.
class TSampleTable {
public:
    explicit TSampleTable(const TDynVarArray &table) : table_(table) {}
    int Rows() const { return table_.Count(); }
    // Row I exists and holds at least Need elements.
    bool Has(int i, int need) const;
    int Length(int i) const;
    // Element J of row I (the row must hold it).
    const TComplexData &At(int i, int j) const;
    double X(int i) const { return At(i, 0).Real; }
    const TComplexData &F(int i) const { return At(i, 1); }
    // The rows L and U that bracket X (L = U for a single row); false when a row the search
    // reads holds no element.
    bool Bisect(double x, int &l, int &u) const;

private:
    const TDynVarArray &table_;
};

// The table of a histogram operator, or nullptr after
// "name: tableau à 2 dimensions requis ( [[x1;F1];[x2;F2];[x3;F3];...] )".
const TDynVarArray *SampleTableArg(const TOperatorCall &call);
// "name: argument non valide": the operator cannot serve this point.
void RefusePoint(const TOperatorCall &call);
// The start of a value handler over samples: Result := 0, then the table as SampleTableArg.
const TDynVarArray *StartSampleHandler(TOperatorCall &call);

// Where X falls for the interpolations: on the abscissa of row L, strictly between rows L and
// U (both holding [x; F], x_L < X <= x_U), or nowhere they can serve (the point was refused).
enum class TBracket { Refused, AtSample, Between };
TBracket BracketPoint(const TOperatorCall &call, const TSampleTable &s, double x, int &l, int &u);

void OpPointHist(TOperatorCall &call);
void OpNormHist(TOperatorCall &call);
void OpLinHist(TOperatorCall &call);
void OpPolyHist(TOperatorCall &call);
void OpRatioHist(TOperatorCall &call);

} // namespace jorvane
