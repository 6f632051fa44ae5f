#pragma once
// Carlson's symmetric elliptic integrals, the incomplete Legendre integrals built on them and
// the Jacobi elliptic functions. Arguments out of range leave "argument(s) non valide(s) dans RF"
// (RD, RC) in evalState().ErrorText and give 0.

namespace jorvane {

double RF(double x, double y, double z);
double RD(double x, double y, double z);
double CarlsonRJ(double x, double y, double z, double p);
double RC(double x, double y);
double EllipticF(double phi, double k);
double EllipticE(double phi, double k);
double EllipticPi(double phi, double n, double k);

struct JacobiValues {
    double sn = 0.0, cn = 0.0, dn = 0.0;
};
// mc = 1 - k².
JacobiValues JacobiSnCnDn(double u, double mc);

} // namespace jorvane
