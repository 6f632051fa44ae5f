#pragma once
// The precision parameters: process-wide tolerances and switches read by the operators and
// numerical routines at each call. The parameters window and the settings load change them.
// One object, reached through precisionParams(); tests call reset().
#include <cstdint>

namespace jorvane {

struct PrecisionParams {
    double PREC_DERIV = 1e-12;
    double STEP_DERIV = 0.1;
    int32_t METHOD_DERIV = 0;
    int32_t NCHEB_DERIV = 9;
    double PREC_INTEG = 1e-9;
    double PREC_INTEG_GRAPH = 1e-6;
    double PREC_INTEGMINF_NOINF = 1e-9;
    double PREC_INTEGMINF_MINF = 1e-9;
    double PREC_INTEGPINF_NOINF = 1e-9;
    double PREC_INTEGPINF_PINF = 1e-9;
    double PREC_INTEGINFINF_NOINF = 1e-9;
    double PREC_INTEGINFINF_MINF = 1e-9;
    double PREC_INTEGINFINF_PINF = 1e-9;
    double PREC_CONVOL_NOINF = 1e-6;
    double PREC_CONVOL_MINF = 1e-6;
    double PREC_CONVOL_PINF = 1e-6;
    double PREC_FINVERSE = 1e-12;
    double PREC_IGAMMA = 3e-7;
    double PREC_IBETA = 3e-7;
    double PREC_SI_CI = 6e-8;
    double PREC_EI = 6e-8;
    double PREC_SCFRESNEL = 6e-8;
    double PREC_SOMME = 0.0;
    double PREC_PRODUIT = 0.0;
    double PREC_BESSEL = 1e-10;
    double PREC_HYPERGEOM = 1e-6;

    // Back to the design values.
    void reset() { *this = PrecisionParams(); }
};

PrecisionParams &precisionParams();

// How many times this thread has reached the parameters: a computation that did not reach them
// gives the same value whatever the user set there.
std::uint64_t PrecisionParamsReads();

// The degrees NCHEB_DERIV may take from the settings or a document (the fit has node tables
// up to 31 nodes).
inline constexpr int32_t MinChebDegree = 2;
inline constexpr int32_t MaxChebDegree = 30;

} // namespace jorvane
