#pragma once
// The table operators of the language: construction (create_vect, create_mat,
// create_squaremat, create_diagmat), the viewer and file commands (voir_tab, create_visualtab,
// openfile_tab, writefile_tab, which reach the windows through operators/tablehost.h), the
// statistics of a vector (som_vect, somcum_vect, moy_vect, var_vect, sig_vect), the small
// result tables of the parametric curves and surfaces (param, param3d) and the check of a 3D
// point histogram (point_hist3d).
//
// Where the arguments sit in the frame:
//   create_vect(N; x)      Args N, x                     -> ResultTable
//   create_mat(N; M; x)    Args N, M, x                  -> ResultTable
//   create_squaremat(N; x), create_diagmat(N; x): Args N, x -> ResultTable
//   som_vect, moy_vect, var_vect, sig_vect: TableArgs[0]  -> Result
//   somcum_vect, point_hist3d: TableArgs[0]                -> ResultTable
//   param: ExprArgs Fx, Fy; Args tmin, tmax, N, t          -> ResultTable [x; y]
//   param3d: ExprArgs2 Fx, Fy, Fz; Args umin, umax, Nu, vmin, vmax, Nv, u, v -> [x; y; z]
//   openfile_tab: TextArgs[0] the file name (may be absent or empty) -> ResultTable
//   writefile_tab: TableArgs[0]                            -> ResultTable (the argument)
//   voir_tab: TableArgs[0], TextArgs[0] the argument as written -> ResultTable
//   create_visualtab: nothing                              -> ResultTable
#include "operators/operatorcall.h"

#include <cstdint>

namespace jorvane {

// Tables above this many elements are made only when the user agrees (silenceable message 5).
inline constexpr int64_t LargeTableElements = 10000;

// The guard of the constructing operators for a table of Count elements: above 50,000 the
// too-large message (6) and a refusal; above 10,000 the question (5), refused unless the answer
// is Yes. A refusal leaves "tableau non créé" in ErrorText and gives false.
bool TableCreationGuard(int64_t count);

// The vector argument of a statistics or polynomial operator, or nullptr after
// "name: tableau à 1 dimension requis" in ErrorText.
const TDynVarArray *VectorArg(const TOperatorCall &call);

void OpTable(TOperatorCall &call);
void OpOpenFileTab(TOperatorCall &call);
void OpWriteFileTab(TOperatorCall &call);
void OpVoirTab(TOperatorCall &call);
void OpCreateVisualTab(TOperatorCall &call);
void OpCreateVect(TOperatorCall &call);
void OpCreateMat(TOperatorCall &call);
void OpCreateSquareMat(TOperatorCall &call);
void OpCreateDiagMat(TOperatorCall &call);
void OpSomVect(TOperatorCall &call);
void OpSomCumVect(TOperatorCall &call);
void OpMoyVect(TOperatorCall &call);
void OpVarVect(TOperatorCall &call);
void OpSigVect(TOperatorCall &call);
void OpParam(TOperatorCall &call);
void OpParam3D(TOperatorCall &call);
void OpPointHist3D(TOperatorCall &call);

// Registers the handlers above and those of operators/histops.h, operators/polyops.h and
// operators/splineops.h.
void RegisterTableHandlers();

} // namespace jorvane
