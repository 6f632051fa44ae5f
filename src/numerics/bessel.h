#pragma once
// Bessel functions of real order (Steed's method with Temme's series), spherical Bessel
// functions, Airy functions, digamma of a complex argument and polygamma of a real one.
// Argument errors of the Bessel drivers go to evalState().DeferredErrorText, convergence
// failures to evalState().ErrorText; both leave the values at 0.
#include <cstdint>

#include "values/complexdata.h"

namespace jorvane {

// Orders whose recurrence would need more steps than this are refused: the values have long
// underflowed or overflowed there, and the loop would freeze the program.
inline constexpr int64_t MaxBesselRecurrence = 1000000;

struct BesselPair {
    double first = 0.0;  // J or I
    double second = 0.0; // Y or K
};

BesselPair BESSELJY(double x, double nu, double eps);
BesselPair BESSELIK(double x, double nu, double eps);

struct TemmeGammas {
    double gam1 = 0.0, gam2 = 0.0, gampl = 0.0, gammi = 0.0;
};
TemmeGammas TemmeGammaSeries(double mu);
double CHEBEV(double a, double b, const double *c, int m, double x);

double BesselJnu(double nu, double x, double eps);
double BesselYnu(double nu, double x, double eps);
double BesselInu(double nu, double x, double eps);
double BesselKnu(double nu, double x, double eps);

BesselPair SBESSELJY(int64_t n, double x, double eps);
double SphericalJn(int64_t n, double x, double eps);
double SphericalYn(int64_t n, double x, double eps);

struct AiryPair {
    double ai = 0.0, bi = 0.0;
};
AiryPair AiryAiBi(double x, double eps);
double AiryAi(double x, double eps);
double AiryBi(double x, double eps);

TComplexData ComplexDigamma(const TComplexData &z);
double Polygamma(int64_t n, double x);

} // namespace jorvane
