#pragma once
// The elementary functions of the language (codes 14-53): roots, exponential and logarithms, the
// factorial, modulus and argument, parts, the trigonometric and hyperbolic functions and their
// inverses, atan2, angle conversions, nan, conj, int and nint. Value handlers of the frame in
// operators/operatorcall.h, lifted over tables by MapTableUnary.
#include "operators/operatorcall.h"

namespace jorvane {

// exp refuses a real part from ln(1e150) on; complex sin and cos refuse such an imaginary part.
inline constexpr long double LargestArgument = 345.387763949107L;

// Trunc(x + 0.5) for x > 0, else Trunc(x - 0.5), the sum in extended precision.
double RoundHalfAway(double x);
// Trunc(x)! for x >= 0 (+inf from 171 on); for x < 0 it gives 0 and the bare message
// "x<0, argument non valide" in ErrorText.
double FactorialOfTrunc(double x);

void OpSqrt(TOperatorCall &call);
void OpExp(TOperatorCall &call);
void OpLn(TOperatorCall &call);
void OpLog(TOperatorCall &call);
void OpFactorial(TOperatorCall &call);
void OpAbs(TOperatorCall &call);
void OpArg(TOperatorCall &call);
void OpConj(TOperatorCall &call);
void OpInt(TOperatorCall &call);
void OpNint(TOperatorCall &call);
void OpRe(TOperatorCall &call);
void OpIm(TOperatorCall &call);
void OpCos(TOperatorCall &call);
void OpSin(TOperatorCall &call);
void OpTan(TOperatorCall &call);
void OpSec(TOperatorCall &call);
void OpCosec(TOperatorCall &call);
void OpCotan(TOperatorCall &call);
void OpAcos(TOperatorCall &call);
void OpAsin(TOperatorCall &call);
void OpAtan(TOperatorCall &call);
void OpAsec(TOperatorCall &call);
void OpAcosec(TOperatorCall &call);
void OpAcotan(TOperatorCall &call);
void OpCosh(TOperatorCall &call);
void OpSinh(TOperatorCall &call);
void OpTanh(TOperatorCall &call);
void OpSech(TOperatorCall &call);
void OpCosech(TOperatorCall &call);
void OpCotanh(TOperatorCall &call);
void OpAcosh(TOperatorCall &call);
void OpAsinh(TOperatorCall &call);
void OpAtanh(TOperatorCall &call);
void OpAsech(TOperatorCall &call);
void OpAcosech(TOperatorCall &call);
void OpAcotanh(TOperatorCall &call);
void OpAtan2(TOperatorCall &call);
void OpDeg2Rad(TOperatorCall &call);
void OpRad2Deg(TOperatorCall &call);
void OpNan(TOperatorCall &call);

// Registers the forty handlers above under their operator identities.
void RegisterElementaryHandlers();

} // namespace jorvane
