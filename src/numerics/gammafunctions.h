#pragma once
// Gamma, beta and error-function family: complex gamma and log-gamma (Lanczos), beta,
// factorial logarithm, binomial coefficients, the regularised incomplete gamma and beta
// functions and the distributions built on them. Failures leave their text (reason, "dans",
// routine name) in evalState().ErrorText and the routine returns its documented value.
#include <cstdint>

#include "values/complexdata.h"

namespace jorvane {

TComplexData ComplexLnGamma(const TComplexData &z);
TComplexData ComplexGamma(const TComplexData &z);
TComplexData ComplexBeta(const TComplexData &z, const TComplexData &w);

double LNFACT(int64_t n);
double BinomialCoef(int64_t n, int64_t k);

double IncompleteGammaP(double eps, double x, double a);
// P(a, x) by its series; gln receives ln Γ(a).
double GSER(double eps, double x, double a, double *gln = nullptr);
// Q(a, x) by its continued fraction; gln receives ln Γ(a).
double GCF(double eps, double x, double a, double *gln = nullptr);
double IBETA(double eps, double x, double a, double b);
double BETACF(double eps, double x, double a, double b);

double ErrorFunction(double eps, double x);
double ChiSquareQ(int64_t n, double eps, double x);
double StudentProbability(int64_t nu, double eps, double t);
double FDistributionQ(int64_t nu1, int64_t nu2, double eps, double f);
double BinomialTail(int64_t n, int64_t k, double eps, double p);
double PoissonCumulative(int64_t k, double eps, double x);

} // namespace jorvane
