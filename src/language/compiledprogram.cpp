/*
 * Turns the reduction plan of a compiled function into a flat list of steps that can be run again
 * and again without walking the tokens. Build resolves each operand to an address (a value of the
 * function, a constant, or the cell an earlier step fills) and picks for each step either an
 * operation worked out in place or a call of the registered handler. The run then goes through the
 * steps in plan order, each writing its own cell, and gives up as soon as the evaluation state
 * reports a stop. Before a kept program is reused, Current tells whether the token columns,
 * handlers and binding it was made from still hold; Build must come first, since it also sets the
 * state pointers the run reads.
 */
#include "language/compiledprogram.h"

#include "common/progresshost.h"
#include "language/entryeditor.h"
#include "operators/arithmetic.h"
#include "operators/elementary.h"
#include "operators/operatorcall.h"
#include "values/complexfunctions.h"
#include "values/evalstate.h"

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <utility>

namespace jorvane {

namespace {

// Compares only the first then.size() elements, so a column that has grown since the copy still
// matches: 5 elements now against 3 then are equal when the first 3 are.
template <class T>
bool sameBlock(const std::vector<T> &now, const std::vector<T> &then)
{
    static_assert(std::is_trivially_copyable_v<T>);
    return now.size() >= then.size()
           && std::memcmp(now.data(), then.data(), then.size() * sizeof(T)) == 0;
}

// A column shorter than n gives a shorter copy instead of a read past its end; Build sees the
// short copy afterwards and refuses the program.
template <class T>
void copyBlock(std::vector<T> &to, const std::vector<T> &from, std::size_t n)
{
    to.assign(from.begin(), from.begin() + std::ptrdiff_t(std::min(n, from.size())));
}

// The operators worked out in place, by the handler they stand for.
struct TInlined {
    // Matched by address against the handler registered at build time, so an operator whose
    // handler is another function is called rather than worked out in place.
    TOperatorProc Proc;
    TCompiledProgram::TOp Op;
};

constexpr TInlined BinaryInlined[] = {
    {&OpAdd, TCompiledProgram::opAdd},
    {&OpSubtract, TCompiledProgram::opSubtract},
    {&OpMultiply, TCompiledProgram::opMultiply},
    {&OpDivide, TCompiledProgram::opDivide},
    {&OpPower, TCompiledProgram::opPower},
};

constexpr TInlined UnaryInlined[] = {
    {&OpExp, TCompiledProgram::opExp}, {&OpLn, TCompiledProgram::opLn},
    {&OpSin, TCompiledProgram::opSin}, {&OpCos, TCompiledProgram::opCos},
    {&OpTan, TCompiledProgram::opTan}, {&OpSqrt, TCompiledProgram::opSqrt},
    {&OpAbs, TCompiledProgram::opAbs},
};

template <std::size_t N>
TCompiledProgram::TOp inlinedOp(const TInlined (&table)[N], TOperatorProc proc,
                                TCompiledProgram::TOp otherwise)
{
    for (const TInlined &e : table)
        if (e.Proc == proc)
            return e.Op;
    return otherwise;
}

} // namespace

// Slots below the token count name tokens, those from it upwards name step results: with 5 tokens,
// slot 7 is the value of step 2. What comes back is an address, not a value, so the same steps see
// whatever the cell holds when they run. Clearing ok means the operand has no form this program
// can read, and Build then gives up.
const TComplexData *TCompiledProgram::operand(CFcomposite &f, const TTokenPointer *pointers,
                                              int tokens, int slot, bool &ok)
{
    // A negative slot stands for a missing operand, which counts as zero.
    if (slot < 0)
        return &ComplexZero;
    if (slot >= tokens)
        return &values_[std::size_t(slot - tokens)];
    const auto u = std::size_t(slot);
    const TTokenColumn<TObjetType> &kinds = f.TokenKinds; // read only: no column write counted
    const TObjetType kind = u < kinds.size() ? kinds[u] : ot_None;
    const TTokenPointer p = pointers[u];
    const bool y = binding_.YSecond && p.Kind == TTokenPointer::tpYMarker;
    // Tested before the pointer kind, so a variable reads the function's own value whatever its
    // pointer holds. The second value is taken only for a Y marker under YSecond; any other token
    // accepted here reads XValue.
    if (kind == ot_Variable || (binding_.Markers && p.IsMarker()))
        return y ? &f.YValue : &f.XValue;
    if (kind == ot_FormalVariable) {
        // Recorded even when the token is accepted, because Current compares the Formals setting
        // only for programs that met such a token.
        readsFormals_ = true;
        if (binding_.Formals) {
            ok = false;
            return &ComplexZero;
        }
    }
    switch (p.Kind) {
    case TTokenPointer::tpValue: return p.ValuePtr ? p.ValuePtr : &ComplexZero;
    case TTokenPointer::tpTable:
    // Tables and nested functions are not a single number that a step could read through an
    // address.
    case TTokenPointer::tpNested: ok = false; return &ComplexZero;
    case TTokenPointer::tpCalculatorX: return &calculatorPanels().PanelX;
    case TTokenPointer::tpCalculatorY: return &calculatorPanels().PanelY;
    default: return &ComplexZero;
    }
}

// Every early return leaves usable_ false, possibly with only part of the steps made. Only a build
// that reaches the end with all operands resolved sets it, so the steps mean nothing until then.
void TCompiledProgram::Build(CFcomposite &f, const TReductionPlan &plan, TProgramBinding binding,
                             bool once)
{
    usable_ = false;
    once_ = once;
    readsFormals_ = false;
    binding_ = binding;
    generation_ = OperatorHandlerGeneration;
    // A null checkedFor_ cannot equal the address of a function, so the first call of Current
    // compares the columns in full.
    checkedStamp_ = 0;
    checkedFor_ = nullptr;
    es_ = &evalState();
    stop_ = &stopFlags();
    ln_ = &lnState();
    const auto n = std::size_t(plan.TokenCount);
    // The columns the steps are made from: the copies kept for Current(), or the function's own
    // when the program runs once (read only: no column write counted).
    const CFcomposite &cf = f;
    // Current refuses a program that runs once before it looks at the columns, so copying them
    // would be wasted work.
    if (once) {
        pointers_.clear();
        minArgs_.clear();
        exprArgs_.clear();
        tabArgs_.clear();
        results_.clear();
    } else {
        copyBlock(pointers_, cf.TokenPointers.Vector(), n);
        copyBlock(minArgs_, cf.TokenMinArgs.Vector(), n);
        copyBlock(exprArgs_, cf.TokenExprArgs.Vector(), n);
        copyBlock(tabArgs_, cf.TokenTabArgs.Vector(), n);
        copyBlock(results_, cf.TokenResults.Vector(), n);
    }
    const std::vector<TTokenPointer> &pointerColumn = once ? cf.TokenPointers.Vector() : pointers_;
    const TintegerArray &minArgColumn = once ? cf.TokenMinArgs.Vector() : minArgs_;
    const TintegerArray &exprArgColumn = once ? cf.TokenExprArgs.Vector() : exprArgs_;
    const TintegerArray &tabArgColumn = once ? cf.TokenTabArgs.Vector() : tabArgs_;
    const TObjetResArray &resultColumn = once ? cf.TokenResults.Vector() : results_;
    steps_.clear();
    steps_.reserve(plan.Steps.size());
    args_.clear();
    // Given its full size before the steps are made: they keep addresses of these cells, and a
    // later growth could move them.
    values_.assign(plan.Steps.size(), ComplexZero);
    final_ = nullptr;
    // The loop below indexes the columns by token without further checks, so each must cover all
    // the tokens of the plan.
    if (cf.TokenKinds.size() < n || pointerColumn.size() < n || minArgColumn.size() < n
        || exprArgColumn.size() < n || tabArgColumn.size() < n || resultColumn.size() < n)
        return;
    const TTokenPointer *pointers = pointerColumn.data();
    const int tokens = int(n);

    bool ok = true;
    // Counts back from the last operand of the step's window; going past its start gives slot -1,
    // hence zero.
    const auto window = [&](const TPlanStep &step, int back) {
        const int at = step.WindowCount - 1 - back;
        const int slot = at >= 0 ? plan.Windows[std::size_t(step.WindowBegin + at)] : -1;
        return operand(f, pointers, tokens, slot, ok);
    };
    for (std::size_t s = 0; s < plan.Steps.size() && ok; ++s) {
        const TPlanStep &step = plan.Steps[s];
        const int i = step.Token;
        const TObjetType kind = cf.TokenKinds[std::size_t(i)];
        const auto u = std::size_t(i);
        const struct {
            int MinArgs, ExprArgs, TabArgs;
            TObjetRes Result;
        } cols{minArgColumn[u], exprArgColumn[u], tabArgColumn[u], resultColumn[u]};
        TStep st;
        st.Id = pointers[u].HandlerId();
        st.Proc = RegisteredOperatorHandler(st.Id);
        // The cell has the step's index in the plan, which is how a slot of tokens + s finds it.
        // No step is skipped: one that cannot be made ends the build.
        st.R = &values_[s];
        // Without a handler the reduction gives "opérateur non disponible".
        if (!st.Proc)
            return;
        if (step.Binary) {
            st.A = operand(f, pointers, tokens, plan.Windows[std::size_t(step.WindowBegin)], ok);
            st.B = operand(f, pointers, tokens, plan.Windows[std::size_t(step.WindowBegin + 1)], ok);
            st.Op = inlinedOp(BinaryInlined, st.Proc, opCall2);
        } else if (kind != ot_OpUnaire) {
            // Stored constants and operators.
            return;
        } else if (cols.MinArgs == 1 && cols.ExprArgs < 1 && cols.TabArgs != 1) {
            st.A = window(step, 0);
            st.Op = inlinedOp(UnaryInlined, st.Proc, opCall1);
        } else if (cols.ExprArgs >= 1 || cols.TabArgs == 1 || (cols.TabArgs == 2 && cols.MinArgs == 0)
                   || cols.MinArgs >= 999999
                   || (cols.Result == or_Tab && (cols.MinArgs == 2 || cols.MinArgs == 3))) {
            // Expression arguments, tables taken or made.
            return;
        } else {
            st.Op = opCallN;
            st.ArgBegin = int(args_.size());
            // The upper bound is the size of the argument array in callHandler; a larger count
            // here would overrun it.
            st.ArgCount = std::clamp(cols.MinArgs, 0, 16);
            // Arguments are pushed in call order, aligned on the end of the window. With 3
            // arguments and a window of 2, j = 0 asks for back = 2, so at = -1 and the first
            // argument is zero; the other two are the window's operands in order.
            for (int j = 0; j < st.ArgCount; ++j)
                args_.push_back(window(step, st.ArgCount - 1 - j));
        }
        steps_.push_back(st);
    }
    if (!ok)
        return;
    // A negative final slot leaves final_ null, which the run turns into a zero result. This last
    // operand can still clear ok, so usable_ is set after it.
    final_ = plan.FinalSlot >= 0 ? operand(f, pointers, tokens, plan.FinalSlot, ok) : nullptr;
    usable_ = ok;
}

// The cheap tests come first: flags and handler generation, then the write stamp, and the columns
// themselves only when something was written since the last match. A successful comparison stores
// the stamp, so the next call for the same function ends early.
bool TCompiledProgram::Current(const CFcomposite &f, const TProgramBinding &binding) const
{
    if (once_ || generation_ != OperatorHandlerGeneration || binding.Markers != binding_.Markers
        || binding.YSecond != binding_.YSecond
        || (readsFormals_ && binding.Formals != binding_.Formals))
        return false;
    // No write to any token column since the columns were last found equal.
    const std::uint64_t stamp = TokenColumnStamp();
    if (stamp == checkedStamp_ && &f == checkedFor_)
        return true;
    if (!sameColumns(f))
        return false;
    checkedStamp_ = stamp;
    checkedFor_ = &f;
    return true;
}

bool TCompiledProgram::sameColumns(const CFcomposite &f) const
{
    // One pass over the tokens rather than one per column: a small formula is evaluated in
    // less time than five separate block comparisons take.
    const std::size_t n = pointers_.size();
    if (f.TokenPointers.size() < n || f.TokenMinArgs.size() < minArgs_.size()
        || f.TokenExprArgs.size() < exprArgs_.size() || f.TokenTabArgs.size() < tabArgs_.size()
        || f.TokenResults.size() < results_.size())
        return false;
    const std::size_t columns = std::min({minArgs_.size(), exprArgs_.size(), tabArgs_.size(),
                                          results_.size()});
    // The single loop below indexes all the copies with one counter, which is valid only when they
    // have the same length; otherwise each column is compared over its own length.
    if (columns != n)
        return sameBlock(f.TokenPointers.Vector(), pointers_) && sameBlock(f.TokenMinArgs.Vector(), minArgs_)
               && sameBlock(f.TokenExprArgs.Vector(), exprArgs_) && sameBlock(f.TokenTabArgs.Vector(), tabArgs_)
               && sameBlock(f.TokenResults.Vector(), results_);
    const TTokenPointer *p = f.TokenPointers.data();
    const std::int32_t *minArgs = f.TokenMinArgs.data();
    const std::int32_t *exprArgs = f.TokenExprArgs.data();
    const std::int32_t *tabArgs = f.TokenTabArgs.data();
    const TObjetRes *results = f.TokenResults.data();
    bool differ = false;
    for (std::size_t i = 0; i < n; ++i) {
        const TTokenPointer &q = pointers_[i];
        // Joined with | instead of || so that no comparison is skipped and the loop has no branch
        // per field.
        differ |= (p[i].Kind != q.Kind) | (p[i].Index != q.Index) | (p[i].ValuePtr != q.ValuePtr)
                  | (minArgs[i] != minArgs_[i]) | (exprArgs[i] != exprArgs_[i])
                  | (tabArgs[i] != tabArgs_[i]) | (results[i] != results_[i]);
    }
    return !differ;
}

bool TCompiledProgram::stopAny() const
{
    return stop_ && stop_->any();
}

// Gathers the operands again from their addresses, so it serves both the steps that always call
// and those whose in-place computation declined. The arguments are copies, and the span over them
// is valid only during the call.
void TCompiledProgram::callHandler(const TStep &s) const
{
    TComplexData args[16];
    std::size_t count;
    switch (s.Op) {
    case opCallN:
        count = std::size_t(s.ArgCount);
        for (std::size_t j = 0; j < count; ++j)
            args[j] = *args_[std::size_t(s.ArgBegin) + j];
        break;
    case opAdd:
    case opSubtract:
    case opMultiply:
    case opDivide:
    case opPower:
    case opCall2:
        args[0] = *s.A;
        args[1] = *s.B;
        count = 2;
        break;
    default:
        args[0] = *s.A;
        count = 1;
        break;
    }
    TOperatorCall call(s.Id, std::span<const TComplexData>(args, count));
    s.Proc(call);
    *s.R = call.Result;
}

// Real fixes the number mode at compile time, sparing a test in each operation. On a stop it
// returns false and leaves result untouched.
template <bool Real>
bool TCompiledProgram::run(TComplexData &result) const
{
    const EvalState &es = *es_;
    for (const TStep &s : steps_) {
        const TComplexData &a = *s.A;
        // The value is made here and stored whole: the next step reads it as one 16-byte load.
        TComplexData v;
        bool computed = true; // else the handler gives the value (or the refusal)
        switch (s.Op) {
        case opAdd: v = AddValues(a, *s.B, Real); break;
        case opSubtract: v = SubtractValues(a, *s.B, Real); break;
        case opMultiply: v = MultiplyValues(a, *s.B, Real); break;
        // A false return means the value was not worked out here: v is dropped and the handler
        // starts again from the same operands.
        case opDivide: computed = DivideValues(a, *s.B, Real, v); break;
        case opPower: {
            // A real number other than 0 and 1 to a whole power from 1 to 64, within the range
            // where ComplexPower multiplies: the same products, with the effect on the branch
            // tracking of the logarithm it skips.
            const TComplexData &b = *s.B;
            const double n = b.Real;
            // The range is tested before the conversion to int, which is undefined for a NaN or a
            // double too large for it. An exponent of 3 gives whole = 3 and is multiplied out; 2.5
            // passes the range but gives whole = 2, differs from n and goes on to PowerValues.
            if (n >= 1.0 && n <= MaxMultipliedExponent && (Real || (a.Imaginary == 0.0 && b.Imaginary == 0.0))
                && a.Real != 0.0 && a.Real != 1.0 && !ln_->LnRecordMode && !ln_->LnTrackMode) {
                const int whole = int(n);
                double power;
                if (double(whole) == n && MultipliedPower(a.Real, whole, power)) {
                    ln_->LnCalled = ln_->LnCalledSignal;
                    v = TComplexData(power, 0.0);
                    // Leaves the switch with computed still true, so PowerValues is skipped and
                    // the product is stored.
                    break;
                }
            }
            computed = PowerValues(a, b, Real, v);
            break;
        }
        case opExp: computed = ExpValue(a, Real, v); break;
        case opLn: computed = LnValue(a, Real, v); break;
        case opSin:
        case opCos: computed = CosSinValue(a, Real, s.Op == opCos, v); break;
        case opTan: computed = TanValue(a, Real, v); break;
        case opSqrt: computed = SqrtValue(a, Real, v); break;
        case opAbs: v = AbsValue(a, Real); break;
        case opCall1:
        case opCall2:
        case opCallN: computed = false; break;
        }
        if (computed)
            StoreWhole(*s.R, v);
        else
            callHandler(s);
        // Looked at after each step, since both an in-place operation and a handler can raise the
        // stop, and the later steps would work on a meaningless value.
        if (es.stopped())
            return false;
    }
    result = final_ ? *final_ : ComplexZero;
    return true;
}

// The template is defined in this source file, so both modes are instantiated here for callers in
// other files to link to.
template bool TCompiledProgram::run<true>(TComplexData &) const;
template bool TCompiledProgram::run<false>(TComplexData &) const;

} // namespace jorvane
