#pragma once
// Everything the language needs before a first line is analysed: the operator tables, the
// built-in handlers and the work the compiled function hands to the passes and the evaluator.
namespace jorvane {

// Idempotent in effect: a second call rebuilds the tables from scratch.
void SetUpLanguage();

} // namespace jorvane
