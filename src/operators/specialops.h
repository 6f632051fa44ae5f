#pragma once
// The special functions of the language: orthogonal polynomials and spherical harmonics, the
// gamma and beta families and the distributions, exponential, sine, cosine, Fresnel and Dawson
// integrals, elliptic integrals and Jacobi functions, Bessel and Airy functions, digamma and
// polygamma, Gauss, theta, the random numbers, the hypergeometric functions and zeta; and the
// two linear differential equations. Value handlers of the frame in operators/operatorcall.h
// (the two equations are expression handlers): each checks its domain, sends a refusal to the
// stopping or the deferred error text, and calls the numerical routine of numerics/. A message
// a routine leaves ("… dans PLGNDR") is passed on unchanged.
#include "operators/operatorcall.h"

namespace jorvane {

// equadiff1(a(x); b(x); x0; y0; x): y' + a(x)·y = b(x), y(x0) = y0, solved up to x.
// ExprArgs a, b; Args x0, y0, x.
void OpEquaDiff1(TOperatorCall &call);
// equadiff2(a(x); b(x); c(x); x0; y0; yp0; x): y'' + a(x)·y' + b(x)·y = c(x).
// ExprArgs a, b, c; Args x0, y0, yp0, x.
void OpEquaDiff2(TOperatorCall &call);

// Registers the fifty-seven special-function handlers and the two equation handlers.
void RegisterSpecialHandlers();

} // namespace jorvane
