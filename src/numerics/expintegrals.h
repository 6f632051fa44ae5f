#pragma once
// Exponential, sine and cosine, Fresnel and Dawson integrals of a real argument.
// Failures leave "… dans EN" (EI, CISI, FRESNEL) in evalState().ErrorText.

#include <cstdint>

namespace jorvane {

double EN(int64_t n, double eps, double x);
double EI(double eps, double x);
// Ci(x) and Si(x). After a failure neither output is written.
void CISI(double eps, double x, double &ci, double &si);
// S(x) first, C(x) second. After a failure neither output is written.
void FRESNEL(double eps, double x, double &s, double &c);
double DawsonF(double x);

} // namespace jorvane
