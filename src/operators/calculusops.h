#pragma once
// The operators that take a function as an expression argument: derivatives (deriv), integrals
// (integ, integpro, integexpert, integminf, integpinf, integinfinf, convol), sums and products
// (somme, produit), inverse functions and zeros (finverse, solzero) and tangents (tangentef).
// Expression handlers of the frame in operators/operatorcall.h: ExprArgs hold the functions,
// Args the values. Each call carries its own functions, so these operators nest freely (a
// convol inside a convol, an integral inside a derivative's function).
//
// Error texts: a handler starts with the texts of earlier operators put aside and gives them
// back at the end (numerics/exprargcallback.h ErrorTextGuard); it never clears what it did not
// set itself.
#include "operators/operatorcall.h"

#include <QString>

#include <cstdint>

namespace jorvane {

// An expression argument that says which expression it evaluates. The evaluator hands an
// expression in this form (as the target of the TExprArgCallback) so that the tangent memory
// can tell two expressions apart; a plain callback is never remembered.
struct TKeyedExprArg {
    TExprArgCallback Evaluate;
    QString Expression;                // the expression, as compiled
    std::uint64_t OperatorStoreVersion = 0; // changes whenever a stored operator changes

    void operator()(const TComplexData &x, TComplexData &result) const { Evaluate(x, result); }
};

// F'(u) as deriv gives it: the method of METHOD_DERIV, the real-mode rule, and on failure
// ComplexZero with "deriv: |dérivée impossible à évaluer" in DeferredErrorText. tangentef and
// the Newton solver use it.
TComplexData DerivativeAt(const TExprArgCallback &F, const TComplexData &u);
// The two methods, in the mode the texts of the caller are in (they clear the texts as they go).
TComplexData DerivRidders(const TExprArgCallback &F, const TComplexData &u);
TComplexData DerivChebyshev(const TExprArgCallback &F, const TComplexData &u);

void OpDeriv(TOperatorCall &call);
void OpInteg(TOperatorCall &call);
void OpIntegPro(TOperatorCall &call);
void OpIntegExpert(TOperatorCall &call);
void OpIntegMInf(TOperatorCall &call);
void OpIntegPInf(TOperatorCall &call);
void OpIntegInfInf(TOperatorCall &call);
void OpConvol(TOperatorCall &call);
void OpSomme(TOperatorCall &call);
void OpProduit(TOperatorCall &call);
void OpFInverse(TOperatorCall &call);
void OpSolZero(TOperatorCall &call);
void OpTangenteF(TOperatorCall &call);

// Forgets the remembered tangent (tests; the memory otherwise lives as long as the program).
void ClearTangentMemory();

// Registers the thirteen handlers above under their operator identities.
void RegisterCalculusHandlers();

} // namespace jorvane
