#pragma once
// Gauss 2F1 and Kummer 1F1 of complex arguments (series near 0, else integration of their
// differential equations from a point where the series converges), the Riemann zeta function
// of a real argument and a gamma function for positive reals.
#include "values/complexdata.h"

namespace jorvane {

struct SeriesValue {
    TComplexData series;
    TComplexData deriv;
};

SeriesValue HypSer2F1(const TComplexData &a, const TComplexData &b, const TComplexData &c, const TComplexData &z);
SeriesValue HypSer1F1(const TComplexData &a, const TComplexData &b, const TComplexData &z);
TComplexData Hypergeometric2F1(const TComplexData &a, const TComplexData &b, const TComplexData &c,
                               const TComplexData &z, double eps);
TComplexData Hypergeometric1F1(const TComplexData &a, const TComplexData &b, const TComplexData &z, double eps);

double GammaPositive(double x);
double RiemannZeta(double x);

} // namespace jorvane
