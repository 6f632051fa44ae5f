#pragma once
// The program of a compiled function for repeated evaluation: the reduction order of its token
// list turned once into a flat list of steps that read and write value cells directly.
//
// Every operand is resolved to the cell it reads (x, y, a literal constant, the calculator's
// x and y, the result of an earlier step) and every operator to what it does: + - * / ^ and
// exp, ln, sin, cos, tan, sqrt, abs worked out in place, any other operator of values called
// through its handler without a look-up. A step whose argument its operator refuses calls the
// handler, which gives the message; after every step the evaluation stops on an error as the
// reduction of the token list does.
//
// Only functions of values are made into programs: a function with tables, expression
// arguments, stored constants or operators, nested functions or bound formal arguments keeps
// the reduction of its token list. The program keeps what it was made from; Current() tells
// whether the function still has it.
#include "common/program/progresshost.h"
#include "language/compiled/cfcomposite.h"
#include "values/complexfunctions.h"
#include "values/evalstate.h"
#include "language/engine/reductionplan.h"
#include "operators/operatorhandler.h"
#include "values/complexdata.h"

#include <cstdint>
#include <vector>

namespace jorvane {

struct EvalState;
struct LnBranchState;

// How the variables of the function are bound for one kind of evaluation.
struct TProgramBinding {
    bool Markers = false;      // the x and y markers read the function's x and y cells
    bool YSecond = false;      // y (and the y marker) read the y cell, else the x cell
    bool Formals = false;      // formal variables read the call's arguments
    friend bool operator==(const TProgramBinding &, const TProgramBinding &) = default;
};

class TCompiledProgram {
public:
    enum TOp : std::uint8_t {
        opAdd,
        opSubtract,
        opMultiply,
        opDivide,
        opPower,
        opExp,
        opLn,
        opSin,
        opCos,
        opTan,
        opSqrt,
        opAbs,
        opCall1, // a handler of one value
        opCall2, // a binary operator's handler
        opCallN, // a handler of several values
        // x^2 and x^3: a power whose exponent was 2 or 3 when the program was made (and is
        // looked at again on every run).
        opSquare,
        opCube
    };
    struct TStep;
    // What a step does, made for its operation, the place of its operands and the number mode:
    // LAST is the step before's value, and the step's own is returned. The steps are called one
    // after the other, so that the value at hand passes from one to the next in registers.
    using TStepProc = TComplexData (*)(const TCompiledProgram &program, const TStep &step,
                                       TComplexData last);
    struct TStep {
        // By number mode: [0] complex, [1] real.
        TStepProc Procs[2] = {nullptr, nullptr};
        TOp Op = opAdd;
        // The operand is the value of the step before, still at hand: it is not read back from
        // that step's cell.
        bool APrevious = false;
        bool BPrevious = false;
        // Some step, the final value or a handler reads the cell R: the value is stored there.
        bool Stored = true;
        // The handler is found from Id when it is called: a long line's program has a step
        // for every operator, kept small.
        TOperatorHandlerId Id = ohNone;
        const TComplexData *A = &ComplexZero;
        const TComplexData *B = &ComplexZero;
        TComplexData *R = nullptr;
        int ArgBegin = 0; // opCallN: into Args
        int ArgCount = 0;
        // A square whose value is multiplied by the step after: that step, worked out by this
        // one's procedure (in the list of the usual way only).
        const TStep *Next = nullptr;
    };
    static_assert(sizeof(TStep) <= 64);

    // Makes the program of F for the reduction order PLAN and the binding BINDING. Usable()
    // tells whether F could be made into one. ONCE: the program runs once and is dropped; it
    // keeps no copy of the columns (Current() is then false).
    void Build(CFcomposite &f, const TReductionPlan &plan, TProgramBinding binding,
               bool once = false);
    // True when F still has the tokens, the handlers and (where it reads them) the binding the
    // program was made from. The reduction order is checked by its owner.
    bool Current(const CFcomposite &f, const TProgramBinding &binding) const;
    bool Usable() const { return usable_; }
    // False when the Stop buttons ask for the end of the work: the reduction of the token list
    // then runs and stops the way it does.
    bool MayRun() const { return !stopAny(); }
    // One evaluation at the function's x and y as they are: the branch tracking counts its
    // logarithms from the first again, and the steps run in the number mode of the moment.
    // False when an operator stopped the evaluation (RESULT is then undefined).
    bool Run(TComplexData &result) const
    {
        if (ln_->LnLevel >= 0)
            ln_->BeginEvaluation();
        return es_->BNumberModeReal ? run<true>(result) : run<false>(result);
    }
    // Run() at the point (RE, IM) stored into XCELL, the function's x cell, with BUSY set for
    // the time of the run; RESULT is 0 when an operator stopped the evaluation. For a caller
    // that found the program current: one call a point.
    [[gnu::noinline]] void RunAt(TComplexData &xCell, double re, double im, bool &busy,
                                 TComplexData &result) const;

private:
    bool sameColumns(const CFcomposite &f) const;
    template <bool Real> bool run(TComplexData &result) const;
    // An error already set, or the logarithms' branches recorded or followed: every step goes
    // the general way (and with an error set, the evaluation stops after the first step).
    template <bool Real> [[gnu::noinline]] bool runGeneral(TComplexData &result) const;
    // GENERAL: every step the general way, else by its procedure.
    template <bool Real, bool General> bool runFrom(std::size_t first, TComplexData &result) const;
    // The step procedure of the operation OP with its operands from FORM: APrevious + 2 *
    // BPrevious. It runs only while the branches of logarithms are neither recorded nor
    // followed (looked at once per run).
    template <bool Real, TOp Op, int Form>
    static TComplexData stepProc(const TCompiledProgram &program, const TStep &step,
                                 TComplexData last);
    template <bool Real> static TStepProc stepProcOf(TOp op, int form);
    template <bool Real> static TStepProc scaledSquareProcOf(bool aPrevious, bool cellLeft);
    // The procedure of a cube step on a processor with fused multiply-add.
    template <bool Real, int Form>
    static TComplexData cubeProcFused(const TCompiledProgram &program, const TStep &step,
                                      TComplexData last);
    // A square step and the product by a cell that follows it (the cell on the left or on
    // the right of the square), in one procedure.
    template <bool Real, int Form, bool CellLeft>
    static TComplexData scaledSquareProc(const TCompiledProgram &program, const TStep &step,
                                         TComplexData last);
    // The end of a square or cube step of operands A and B: POWER kept or the general way.
    template <bool Real, int Form>
    static TComplexData multipliedStep(const TCompiledProgram &program, const TStep &step,
                                       TComplexData last, const TComplexData &a, double whole,
                                       double power);
    // A step not worked out by its procedure: the general way, its handler when needed. Sets
    // halted_ when the evaluation must stop after it.
    template <bool Real>
    [[gnu::noinline]] TComplexData other(const TStep &s, TComplexData last) const;
    // other() for step S, then the step it works out after its own (Next) unless stopped.
    template <bool Real>
    [[gnu::noinline]] TComplexData otherThenNext(const TStep &s, TComplexData last) const;
    // What a step worked out apart from the loop did.
    enum TDone { doneByHandler, doneInPlace, doneMayHaveFailed };
    struct TWorked {
        TComplexData Value;
        TDone Done;
    };
    // Works out step S of operands A and B: doneByHandler when its handler must give the value
    // (or refuse it), doneMayHaveFailed when the step may have left an error. The loop works
    // out the arithmetic itself; the values stay in registers across a call that returns them.
    template <bool Real>
    [[gnu::noinline]] TWorked inPlace(const TStep &s, TComplexData a, TComplexData b) const;
    template <bool Real>
    TDone worked(const TStep &s, const TComplexData &a, const TComplexData &b,
                 TComplexData &v) const;
    bool stopAny() const { return stop_ && stop_->any(); }
    // The handler of step S called with the operands A and B (the arguments of an opCallN step
    // are read from their cells).
    [[gnu::noinline]] void callHandler(const TStep &s, TComplexData a, TComplexData b) const;
    const TComplexData *operand(CFcomposite &f, const TTokenPointer *pointers, int tokens,
                                int slot, bool &ok);

    bool usable_ = false;
    bool once_ = false;
    bool readsFormals_ = false;
    TProgramBinding binding_;
    std::uint64_t generation_ = 0;
    // The token-column write count at which the columns of checkedFor_ last equalled the copy.
    mutable std::uint64_t checkedStamp_ = 0;
    mutable const CFcomposite *checkedFor_ = nullptr;
    // What the program was made from: the references and the argument columns of the tokens,
    // copied byte for byte so that they are compared as blocks.
    std::vector<TTokenPointer> pointers_;
    TintegerArray minArgs_, exprArgs_, tabArgs_;
    TObjetResArray results_;

    std::vector<TStep> steps_;
    // The steps as the usual way runs them: those of steps_, a square and the product after it
    // as one.
    std::vector<TStep> fast_;
    // No square and product worked out as one: the usual way runs steps_ (fast_ is empty).
    bool fastIsSteps_ = true;
    std::vector<const TComplexData *> args_;
    // One cell per step; mutable: running writes the step results.
    mutable std::vector<TComplexData> values_;
    // Set by a step after which the evaluation stops (an error text set).
    mutable bool halted_ = false;
    const TComplexData *final_ = nullptr;
    bool finalIsLast_ = false; // the final value is that of the last step
    EvalState *es_ = nullptr;
    LnBranchState *ln_ = nullptr;
    const StopFlags *stop_ = nullptr;
};

} // namespace jorvane
