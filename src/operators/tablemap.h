#pragma once
// Lifting a value handler over tables, element by element. Each routine returns a new table the
// caller owns and leaves its table arguments unchanged; the values inner nodes carry are copied
// along. The first OperatorError a handler reports stops the walk (the result is then the
// unchanged table for the one-table forms and an empty table for MapTableTable); MathErrorText
// and DeferredErrorText do not stop it.
#include "operators/operatorcall.h"

#include <memory>

namespace jorvane {

// Handler(element) for every element of T.
std::unique_ptr<TDynVarArray> MapTableUnary(TOperatorHandlerId id, TOperatorProc handler,
                                            const TDynVarArray &t);
// Handler(S, element): a scalar on the left of an infix operator.
std::unique_ptr<TDynVarArray> MapScalarTable(TOperatorHandlerId id, TOperatorProc handler,
                                             const TComplexData &s, const TDynVarArray &t);
// Handler(element, S): a scalar on the right.
std::unique_ptr<TDynVarArray> MapTableScalar(TOperatorHandlerId id, TOperatorProc handler,
                                             const TDynVarArray &t, const TComplexData &s);
// Handler(element of T1, element of T2) on two tables of the same shape: the same depth
// (else "les deux tableaux doivent avoir le même nombre de dimensions") and the same child count
// at every node (else "les deux tableaux doivent avoir les mêmes caractéristiques (même
// dimension et mêmes longueurs)"); both messages carry no operator name.
std::unique_ptr<TDynVarArray> MapTableTable(TOperatorHandlerId id, TOperatorProc handler,
                                            const TDynVarArray &t1, const TDynVarArray &t2);

// The registered handler of ID lifted the same way (nullptr handler: the "non disponible" text).
std::unique_ptr<TDynVarArray> MapTableUnary(TOperatorHandlerId id, const TDynVarArray &t);
std::unique_ptr<TDynVarArray> MapScalarTable(TOperatorHandlerId id, const TComplexData &s,
                                             const TDynVarArray &t);
std::unique_ptr<TDynVarArray> MapTableScalar(TOperatorHandlerId id, const TDynVarArray &t,
                                             const TComplexData &s);
std::unique_ptr<TDynVarArray> MapTableTable(TOperatorHandlerId id, const TDynVarArray &t1,
                                            const TDynVarArray &t2);

} // namespace jorvane
