#pragma once
// Registers every built-in operator handler against its identity: the arithmetic, elementary,
// special-function, calculus, table, matrix and Fourier modules. Run once before the first
// evaluation (start-up does it with the operator tables); running it again changes nothing.
namespace jorvane {

void RegisterBuiltInHandlers();

} // namespace jorvane
