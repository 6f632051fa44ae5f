#pragma once
// The matrix operators: the product #, det_mat, inv_mat, trans_mat, adj_mat and reslin_mat, and
// the eigenvalue operators valpropres_mat, vectpropres_mat and valvectpropres_mat. A table of
// depth 2 is a matrix (its children are the rows), a table of depth 1 a vector. The handlers
// check their operands, hand copies to the routines of numerics/complexmatrix.h and
// numerics/eigen.h, and turn what those report into the operators' messages. Their messages
// carry no "|".
#include "numerics/complexmatrix.h"
#include "operators/operatorcall.h"

#include <memory>

namespace jorvane {

// The values of the children of T's rows as a matrix (rows × length of the rows; deeper levels
// are not read). False, with an empty matrix, when the rows differ in length.
bool TableToComplexMatrix(const TDynVarArray &t, TComplexMatrix &m);
// The values of T's children.
TComplexVector TableToComplexVector(const TDynVarArray &t);
// A new table of M's rows; a new vector table of V's values.
std::unique_ptr<TDynVarArray> ComplexMatrixToTable(const TComplexMatrix &m);
std::unique_ptr<TDynVarArray> ComplexVectorToTable(const TComplexVector &v);

void OpMatProduct(TOperatorCall &call);
void OpDetMat(TOperatorCall &call);
void OpInvMat(TOperatorCall &call);
void OpTransMat(TOperatorCall &call);
void OpAdjMat(TOperatorCall &call);
void OpResLinMat(TOperatorCall &call);
void OpValPropresMat(TOperatorCall &call);
void OpVectPropresMat(TOperatorCall &call);
void OpValVectPropresMat(TOperatorCall &call);

// Registers the nine handlers above under their operator identities.
void RegisterMatrixHandlers();

} // namespace jorvane
