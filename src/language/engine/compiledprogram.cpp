#include "language/engine/compiledprogram.h"

#include "common/program/hugepages.h"
#include "common/program/progresshost.h"
#include "language/hosts/entryeditor.h"
#include "operators/arithmetic.h"
#include "operators/elementary.h"
#include "operators/operatorcall.h"
#include "values/complexfunctions.h"
#include "values/evalstate.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <utility>

namespace jorvane {

namespace {

template <class T>
bool sameBlock(const std::vector<T> &now, const std::vector<T> &then)
{
    static_assert(std::is_trivially_copyable_v<T>);
    return now.size() >= then.size()
           && std::memcmp(now.data(), then.data(), then.size() * sizeof(T)) == 0;
}

template <class T>
void copyBlock(std::vector<T> &to, const std::vector<T> &from, std::size_t n)
{
    to.assign(from.begin(), from.begin() + std::ptrdiff_t(std::min(n, from.size())));
}

// The operators worked out in place, by the handler they stand for.
struct TInlined {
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

// x^3 by the products MultipliedPower makes, the first of them (by 1) left out: it is exact for
// a finite base, and any other base gives a power outside the range where it is used.
[[gnu::always_inline]] inline double cubeOf(double x)
{
    const DoubleLength base{x, 0.0};
    return DoubleLengthTimes(base, DoubleLengthTimes(base, base)).Hi;
}

// Whether the power POWER of A by B, worked out by multiplying for the whole exponent WHOLE,
// is what the power operator gives: B is exactly WHOLE, neither A nor B has an imaginary part
// (complex mode; a part -0 goes the general way too), A is not 1, and the power lies within
// the range where the products are kept. Tested on the bits, without a comparison of doubles
// that a NaN would make unordered.
template <bool Real>
[[gnu::always_inline]] inline bool multipliedPowerKept(const TComplexData &a,
                                                       const TComplexData &b, double whole,
                                                       double power)
{
    const auto bits = [](double d) { return std::bit_cast<std::uint64_t>(d); };
    constexpr std::uint64_t magnitude = ~(std::uint64_t(1) << 63);
    constexpr std::uint64_t lo = std::bit_cast<std::uint64_t>(SmallestMultipliedPower);
    constexpr std::uint64_t hi = std::bit_cast<std::uint64_t>(LargestMultipliedPower);
    std::uint64_t other = bits(b.Real) ^ bits(whole);
    if (!Real)
        other |= bits(a.Imaginary) | bits(b.Imaginary);
    return other == 0 && bits(a.Real) != bits(1.0) && (bits(power) & magnitude) - lo <= hi - lo;
}

bool processorHasFma()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("fma");
}

const bool HasFma = processorHasFma();

} // namespace

const TComplexData *TCompiledProgram::operand(CFcomposite &f, const TTokenPointer *pointers,
                                              int tokens, int slot, bool &ok)
{
    if (slot < 0)
        return &ComplexZero;
    if (slot >= tokens)
        return &values_[std::size_t(slot - tokens)];
    const auto u = std::size_t(slot);
    const TTokenColumn<TObjetType> &kinds = f.TokenKinds; // read only: no column write counted
    const TObjetType kind = u < kinds.size() ? kinds[u] : ot_None;
    const TTokenPointer p = pointers[u];
    const bool y = binding_.YSecond && p.Kind == TTokenPointer::tpYMarker;
    if (kind == ot_Variable || (binding_.Markers && p.IsMarker()))
        return y ? &f.YValue : &f.XValue;
    if (kind == ot_FormalVariable) {
        readsFormals_ = true;
        if (binding_.Formals) {
            ok = false;
            return &ComplexZero;
        }
    }
    switch (p.Kind) {
    case TTokenPointer::tpValue: return p.ValuePtr ? p.ValuePtr : &ComplexZero;
    case TTokenPointer::tpTable:
    case TTokenPointer::tpNested: ok = false; return &ComplexZero;
    case TTokenPointer::tpCalculatorX: return &calculatorPanels().PanelX;
    case TTokenPointer::tpCalculatorY: return &calculatorPanels().PanelY;
    default: return &ComplexZero;
    }
}

void TCompiledProgram::Build(CFcomposite &f, const TReductionPlan &plan, TProgramBinding binding,
                             bool once)
{
    usable_ = false;
    once_ = once;
    readsFormals_ = false;
    binding_ = binding;
    generation_ = OperatorHandlerGeneration;
    checkedStamp_ = 0;
    checkedFor_ = nullptr;
    es_ = &evalState();
    stop_ = &stopFlags();
    ln_ = &lnState();
    const auto n = std::size_t(plan.TokenCount);
    // The columns the steps are made from: the copies kept for Current(), or the function's own
    // when the program runs once (read only: no column write counted).
    const CFcomposite &cf = f;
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
    fast_.clear();
    fastIsSteps_ = true;
    steps_.reserve(plan.Steps.size());
    AdviseHugePages(steps_);
    args_.clear();
    values_.clear();
    values_.reserve(plan.Steps.size());
    AdviseHugePages(values_);
    values_.assign(plan.Steps.size(), ComplexZero);
    final_ = nullptr;
    if (cf.TokenKinds.size() < n || pointerColumn.size() < n || minArgColumn.size() < n
        || exprArgColumn.size() < n || tabArgColumn.size() < n || resultColumn.size() < n)
        return;
    const TTokenPointer *pointers = pointerColumn.data();
    const int tokens = int(n);

    bool ok = true;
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
        const TOperatorProc proc = RegisteredOperatorHandler(st.Id);
        st.R = &values_[s];
        // Without a handler the reduction gives "opérateur non disponible".
        if (!proc)
            return;
        if (step.Binary) {
            st.A = operand(f, pointers, tokens, plan.Windows[std::size_t(step.WindowBegin)], ok);
            st.B = operand(f, pointers, tokens, plan.Windows[std::size_t(step.WindowBegin + 1)], ok);
            st.Op = inlinedOp(BinaryInlined, proc, opCall2);
        } else if (kind != ot_OpUnaire) {
            // Stored constants and operators.
            return;
        } else if (cols.MinArgs == 1 && cols.ExprArgs < 1 && cols.TabArgs != 1) {
            st.A = window(step, 0);
            st.Op = inlinedOp(UnaryInlined, proc, opCall1);
        } else if (cols.ExprArgs >= 1 || cols.TabArgs == 1 || (cols.TabArgs == 2 && cols.MinArgs == 0)
                   || cols.MinArgs >= 999999
                   || (cols.Result == or_Tab && (cols.MinArgs == 2 || cols.MinArgs == 3))) {
            // Expression arguments, tables taken or made.
            return;
        } else {
            st.Op = opCallN;
            st.ArgBegin = int(args_.size());
            st.ArgCount = std::clamp(cols.MinArgs, 0, 16);
            for (int j = 0; j < st.ArgCount; ++j)
                args_.push_back(window(step, st.ArgCount - 1 - j));
        }
        steps_.push_back(st);
    }
    if (!ok)
        return;
    final_ = plan.FinalSlot >= 0 ? operand(f, pointers, tokens, plan.FinalSlot, ok) : nullptr;
    // A step's value is handed to the next step directly, and stored only where it is read
    // from its cell.
    for (TStep &st : steps_)
        st.Stored = false;
    const auto cellStep = [&](const TComplexData *p) -> TStep * {
        if (values_.empty() || p < values_.data() || p >= values_.data() + values_.size())
            return nullptr;
        return &steps_[std::size_t(p - values_.data())];
    };
    for (std::size_t s = 0; s < steps_.size(); ++s) {
        TStep &st = steps_[s];
        const TComplexData *before = s > 0 ? steps_[s - 1].R : nullptr;
        st.APrevious = before && st.A == before && st.Op != opCallN;
        st.BPrevious = before && st.B == before && st.Op != opCallN;
        // A power by a constant 2 or 3, the most common ones.
        if (st.Op == opPower && !st.BPrevious && !cellStep(st.B) && st.B->Imaginary == 0.0
            && (st.B->Real == 2.0 || st.B->Real == 3.0))
            st.Op = st.B->Real == 2.0 ? opSquare : opCube;
        const int form = (st.APrevious ? 1 : 0) + (st.BPrevious ? 2 : 0);
        st.Procs[0] = stepProcOf<false>(st.Op, form);
        st.Procs[1] = stepProcOf<true>(st.Op, form);
        const bool calls = st.Op == opCall1 || st.Op == opCall2 || st.Op == opCallN;
        for (const TComplexData *p : {st.A, st.B})
            if (TStep *from = cellStep(p); from && (calls || p != before))
                from->Stored = true;
    }
    for (const TComplexData *p : args_)
        if (TStep *from = cellStep(p))
            from->Stored = true;
    finalIsLast_ = !steps_.empty() && final_ == steps_.back().R;
    if (TStep *from = cellStep(final_); from && !finalIsLast_)
        from->Stored = true;
    // Made from the steps as they are now, their cells stored where they are read.
    // A square multiplied by a constant (or any value in a cell), as in 2*x^2: one procedure.
    // Without such a pair the usual way runs steps_ itself: a long line's program is not held
    // twice.
    const auto scaledSquare = [this](std::size_t s) {
        const TStep &head = steps_[s];
        if (head.Op != opSquare || head.BPrevious || s + 1 >= steps_.size())
            return false;
        const TStep &next = steps_[s + 1];
        return next.Op == opMultiply && next.APrevious != next.BPrevious;
    };
    fast_.clear();
    std::size_t firstPair = 0;
    while (firstPair < steps_.size() && !scaledSquare(firstPair))
        ++firstPair;
    fastIsSteps_ = firstPair == steps_.size();
    if (!fastIsSteps_)
        fast_.reserve(steps_.size());
    for (std::size_t s = 0; s < steps_.size() && !fastIsSteps_; ++s) {
        fast_.push_back(steps_[s]);
        TStep &head = fast_.back();
        if (!scaledSquare(s))
            continue;
        const TStep &next = steps_[s + 1];
        head.Next = &next;
        const bool cellLeft = next.BPrevious;
        head.Procs[0] = scaledSquareProcOf<false>(head.APrevious, cellLeft);
        head.Procs[1] = scaledSquareProcOf<true>(head.APrevious, cellLeft);
        ++s;
    }
    usable_ = ok;
}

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
    if (columns != n)
        return sameBlock(f.TokenPointers.Vector(), pointers_) && sameBlock(f.TokenMinArgs.Vector(), minArgs_)
               && sameBlock(f.TokenExprArgs.Vector(), exprArgs_) && sameBlock(f.TokenTabArgs.Vector(), tabArgs_)
               && sameBlock(f.TokenResults.Vector(), results_);
    const TTokenPointer *p = f.TokenPointers.data();
    const std::int32_t *minArgs = f.TokenMinArgs.data();
    const std::int32_t *exprArgs = f.TokenExprArgs.data();
    const std::int32_t *tabArgs = f.TokenTabArgs.data();
    const TObjetRes *results = f.TokenResults.data();
    // Every comparison is made, without a branch for each: the differences are or-ed as whole
    // numbers, not short-circuited.
    unsigned differ = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const TTokenPointer &q = pointers_[i];
        differ |= unsigned(p[i].Kind != q.Kind) | unsigned(p[i].Index != q.Index)
                  | unsigned(p[i].ValuePtr != q.ValuePtr) | unsigned(minArgs[i] != minArgs_[i])
                  | unsigned(exprArgs[i] != exprArgs_[i]) | unsigned(tabArgs[i] != tabArgs_[i])
                  | unsigned(results[i] != results_[i]);
    }
    return differ == 0;
}

void TCompiledProgram::callHandler(const TStep &s, TComplexData a, TComplexData b) const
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
    case opSquare:
    case opCube:
    case opCall2:
        args[0] = a;
        args[1] = b;
        count = 2;
        break;
    default:
        args[0] = a;
        count = 1;
        break;
    }
    TOperatorCall call(s.Id, std::span<const TComplexData>(args, count));
    // The handlers are those the program was made with (its owner checks their generation).
    RegisteredOperatorHandler(s.Id)(call);
    *s.R = call.Result; // read back by the next step: always stored
}

template <bool Real>
TCompiledProgram::TWorked TCompiledProgram::inPlace(const TStep &s, TComplexData a,
                                                    TComplexData b) const
{
    TWorked w{ComplexZero, doneInPlace};
    w.Done = worked<Real>(s, a, b, w.Value);
    return w;
}

template <bool Real>
inline TCompiledProgram::TDone TCompiledProgram::worked(const TStep &s, const TComplexData &a,
                                                        const TComplexData &b,
                                                        TComplexData &v) const
{
    switch (s.Op) {
    case opAdd: v = AddValues(a, b, Real); return doneInPlace;
    case opSubtract: v = SubtractValues(a, b, Real); return doneInPlace;
    case opMultiply: v = MultiplyValues(a, b, Real); return doneInPlace;
    case opDivide: return DivideValues(a, b, Real, v) ? doneInPlace : doneByHandler;
    case opPower:
    case opSquare:
    case opCube:
        // The loop worked out the whole powers it could. A zero base sets or clears the error
        // texts.
        return PowerValues(a, b, Real, v) ? doneMayHaveFailed : doneByHandler;
    case opExp: return ExpValue(a, Real, v) ? doneInPlace : doneByHandler;
    case opLn:
        // The complex logarithm may report "erreur machine".
        if (!LnValue(a, Real, v))
            return doneByHandler;
        return Real ? doneInPlace : doneMayHaveFailed;
    case opSin:
    case opCos: return CosSinValue(a, Real, s.Op == opCos, v) ? doneInPlace : doneByHandler;
    case opTan:
        if (!TanValue(a, Real, v))
            return doneByHandler;
        return Real ? doneInPlace : doneMayHaveFailed;
    case opSqrt:
        if (!SqrtValue(a, Real, v))
            return doneByHandler;
        return Real ? doneInPlace : doneMayHaveFailed;
    case opAbs:
        v = AbsValue(a, Real);
        // A complex modulus too large to work out reports "erreur machine".
        return !Real && a.Real != 0.0 && a.Imaginary != 0.0 ? doneMayHaveFailed : doneInPlace;
    case opCall1:
    case opCall2:
    case opCallN: break;
    }
    return doneByHandler;
}

template <bool Real>
bool TCompiledProgram::run(TComplexData &result) const
{
    if (es_->stopped() || ln_->LnRecordMode || ln_->LnTrackMode) [[unlikely]]
        return runGeneral<Real>(result);
    return runFrom<Real, false>(0, result);
}

template <bool Real>
TComplexData TCompiledProgram::other(const TStep &s, TComplexData last) const
{
    // Read again here: the step's procedure keeps nothing for this way.
    const TComplexData a = s.APrevious ? last : *s.A;
    const TComplexData b = s.BPrevious ? last : *s.B;
    const TWorked w = inPlace<Real>(s, a, b);
    if (w.Done == doneByHandler) {
        callHandler(s, a, b);
        halted_ = es_->stopped();
        return *s.R;
    }
    if (w.Done == doneMayHaveFailed && es_->stopped()) {
        halted_ = true;
        return w.Value;
    }
    if (s.Stored)
        StoreWhole(*s.R, w.Value);
    return w.Value;
}

template <bool Real, TCompiledProgram::TOp Op, int Form>
TComplexData TCompiledProgram::stepProc(const TCompiledProgram &program, const TStep &s,
                                        TComplexData last)
{
    constexpr bool unary = Op >= opExp && Op <= opAbs;
    const TComplexData a = Form & 1 ? last : *s.A;
    const TComplexData b = Form & 2 ? last : unary ? ComplexZero : *s.B;
    LnBranchState &ln = *program.ln_;
    TComplexData v;
    if constexpr (Op == opAdd) {
        v = AddValues(a, b, Real);
    } else if constexpr (Op == opSubtract) {
        v = SubtractValues(a, b, Real);
    } else if constexpr (Op == opMultiply) {
        v = MultiplyValues(a, b, Real);
    } else if constexpr (Op == opDivide) {
        if (!DivideValues(a, b, Real, v))
            return program.other<Real>(s, last);
    } else if constexpr (Op == opPower) {
        // A real number other than 0 and 1 to a whole power from 1 to 64, within the range
        // where ComplexPower multiplies: the same products, with the effect on the branch
        // tracking of the logarithm it skips.
        const double n = b.Real;
        if (!(n >= 1.0 && n <= MaxMultipliedExponent && (Real || (a.Imaginary == 0.0 && b.Imaginary == 0.0))
              && a.Real != 0.0 && a.Real != 1.0))
            return program.other<Real>(s, last);
        const int whole = int(n);
        double power;
        if (!(double(whole) == n && MultipliedPower(a.Real, whole, power)))
            return program.other<Real>(s, last);
        ln.LnCalled = ln.LnCalledSignal;
        v = TComplexData(power, 0.0);
    } else if constexpr (Op == opSquare) {
        // The same as the whole powers above, for the exponent the step was made for.
        return multipliedStep<Real, Form>(program, s, last, a, 2.0, a.Real * a.Real);
    } else if constexpr (Op == opCube) {
        return multipliedStep<Real, Form>(program, s, last, a, 3.0, cubeOf(a.Real));
    } else if constexpr (Op == opExp) {
        if (!ExpValue(a, Real, v))
            return program.other<Real>(s, last);
    } else if constexpr (Op == opSin || Op == opCos) {
        if (!CosSinValue(a, Real, Op == opCos, v))
            return program.other<Real>(s, last);
    } else if constexpr (Op == opSqrt) {
        // In complex mode, what ComplexPower gives for the power 1/2 of a positive real number.
        if (Real ? !(a.Real >= 0.0)
                 : !(a.Imaginary == 0.0 && a.Real > 0.0 && a.Real != 1.0 && std::isfinite(a.Real)))
            return program.other<Real>(s, last);
        if (!Real)
            ln.LnCalled = ln.LnCalledSignal;
        v = TComplexData(std::sqrt(a.Real), 0.0);
    } else if constexpr (Op == opAbs) {
        // A complex modulus with two parts may report "erreur machine".
        if (!Real && a.Real != 0.0 && a.Imaginary != 0.0)
            return program.other<Real>(s, last);
        v = AbsValue(a, Real);
    } else {
        return program.other<Real>(s, last);
    }
    // Stored whole: a later step reads it as one 16-byte load.
    if (s.Stored)
        StoreWhole(*s.R, v);
    return v;
}

template <bool Real, int Form>
[[gnu::always_inline]] inline TComplexData
TCompiledProgram::multipliedStep(const TCompiledProgram &program, const TStep &s,
                                 TComplexData last, const TComplexData &a, double whole,
                                 double power)
{
    // The products MultipliedPower makes for the exponent, kept when they stay within its range
    // (which leaves out a zero, infinite or NaN base).
    const TComplexData b = Form & 2 ? last : *s.B;
    if (!multipliedPowerKept<Real>(a, b, whole, power))
        return program.other<Real>(s, last);
    LnBranchState &ln = *program.ln_;
    ln.LnCalled = ln.LnCalledSignal;
    const TComplexData v(power, 0.0);
    if (s.Stored)
        StoreWhole(*s.R, v);
    return v;
}

// The cube with the processor's fused multiply-add instead of the library's call: both are
// exact, so the powers are the same. (One product of each pair summed is an exact zero: no
// contraction of the sums could round differently.)
template <bool Real, int Form>
[[gnu::target("fma")]] TComplexData
TCompiledProgram::cubeProcFused(const TCompiledProgram &program, const TStep &s,
                                TComplexData last)
{
    const TComplexData a = Form & 1 ? last : *s.A;
    return multipliedStep<Real, Form>(program, s, last, a, 3.0, cubeOf(a.Real));
}

template <bool Real, int Form, bool CellLeft>
TComplexData TCompiledProgram::scaledSquareProc(const TCompiledProgram &program, const TStep &s,
                                                TComplexData last)
{
    const TComplexData a = Form & 1 ? last : *s.A;
    const double power = a.Real * a.Real;
    if (!multipliedPowerKept<Real>(a, *s.B, 2.0, power)) [[unlikely]]
        return program.otherThenNext<Real>(s, last);
    LnBranchState &ln = *program.ln_;
    ln.LnCalled = ln.LnCalledSignal;
    const TComplexData p(power, 0.0);
    if (s.Stored)
        StoreWhole(*s.R, p);
    // The product step's own work, its operand from its cell.
    const TStep &t = *s.Next;
    const TComplexData v = CellLeft ? MultiplyValues(*t.A, p, Real) : MultiplyValues(p, *t.B, Real);
    if (t.Stored)
        StoreWhole(*t.R, v);
    return v;
}

template <bool Real>
TComplexData TCompiledProgram::otherThenNext(const TStep &s, TComplexData last) const
{
    const TComplexData v = other<Real>(s, last);
    if (halted_)
        return v;
    return s.Next->Procs[Real](*this, *s.Next, v);
}

template <bool Real>
TCompiledProgram::TStepProc TCompiledProgram::scaledSquareProcOf(bool aPrevious, bool cellLeft)
{
    if (aPrevious)
        return cellLeft ? &scaledSquareProc<Real, 1, true> : &scaledSquareProc<Real, 1, false>;
    return cellLeft ? &scaledSquareProc<Real, 0, true> : &scaledSquareProc<Real, 0, false>;
}

template <bool Real>
TCompiledProgram::TStepProc TCompiledProgram::stepProcOf(TOp op, int form)
{
    // One procedure per operation and place of its operands.
    const auto forms = [form](auto... procs) {
        const TStepProc table[] = {procs...};
        return table[form & 3];
    };
#define JV_FORMS(OP)                                                                               \
    case OP:                                                                                       \
        return forms(&stepProc<Real, OP, 0>, &stepProc<Real, OP, 1>, &stepProc<Real, OP, 2>,       \
                     &stepProc<Real, OP, 3>);
    switch (op) {
        JV_FORMS(opAdd)
        JV_FORMS(opSubtract)
        JV_FORMS(opMultiply)
        JV_FORMS(opDivide)
        JV_FORMS(opPower)
        JV_FORMS(opExp)
        JV_FORMS(opSin)
        JV_FORMS(opCos)
        JV_FORMS(opSqrt)
        JV_FORMS(opAbs)
        JV_FORMS(opSquare)
    case opCube:
        if (HasFma)
            return forms(&cubeProcFused<Real, 0>, &cubeProcFused<Real, 1>,
                         &cubeProcFused<Real, 2>, &cubeProcFused<Real, 3>);
        return forms(&stepProc<Real, opCube, 0>, &stepProc<Real, opCube, 1>,
                     &stepProc<Real, opCube, 2>, &stepProc<Real, opCube, 3>);
    case opLn:
    case opTan:
    case opCall1:
    case opCall2:
    case opCallN: break;
    }
#undef JV_FORMS
    // The others go the general way, with their operands from where they are.
    return forms(&stepProc<Real, opCall2, 0>, &stepProc<Real, opCall2, 1>,
                 &stepProc<Real, opCall2, 2>, &stepProc<Real, opCall2, 3>);
}

template <bool Real, bool General>
inline bool TCompiledProgram::runFrom(std::size_t first, TComplexData &result) const
{
    halted_ = false;
    // The value of the step before, handed from each step to the next.
    TComplexData last = first > 0 ? *steps_[first - 1].R : ComplexZero;
    // The steps worked out in place leave no error unless they say so: the error texts are
    // looked at after those and after the handlers only (halted_). The general way runs every
    // step of its own; the usual one starts from the first.
    const std::vector<TStep> &steps = General || fastIsSteps_ ? steps_ : fast_;
    const TStep *end = steps.data() + steps.size();
    for (const TStep *s = steps.data() + first; s < end; ++s) {
        last = General ? other<Real>(*s, last) : s->Procs[Real](*this, *s, last);
        if (halted_) [[unlikely]]
            return false;
    }
    // Not a choice between two addresses: the value at hand stays in registers.
    if (finalIsLast_) {
        StoreWhole(result, last);
        return true;
    }
    result = final_ ? *final_ : ComplexZero;
    return true;
}

template <bool Real>
bool TCompiledProgram::runGeneral(TComplexData &result) const
{
    if (!es_->stopped())
        return runFrom<Real, true>(0, result);
    // As the reduction of the token list: the first step runs, and the evaluation stops after
    // it unless that step cleared the error.
    if (steps_.empty()) {
        result = final_ ? *final_ : ComplexZero;
        return true;
    }
    const TStep &s = steps_.front();
    const TWorked w = inPlace<Real>(s, *s.A, *s.B);
    if (w.Done == doneByHandler)
        callHandler(s, *s.A, *s.B);
    else
        *s.R = w.Value;
    if (es_->stopped())
        return false;
    return runFrom<Real, true>(1, result);
}

void TCompiledProgram::RunAt(TComplexData &xCell, double re, double im, bool &busy,
                             TComplexData &result) const
{
    StoreWhole(xCell, re, im);
    busy = true;
    if (ln_->LnLevel >= 0)
        ln_->BeginEvaluation();
    // What Run() does, its two ways worked out here rather than through another call.
    const bool real = es_->BNumberModeReal;
    bool ok;
    if (es_->stopped() || ln_->LnRecordMode || ln_->LnTrackMode) [[unlikely]]
        ok = real ? runGeneral<true>(result) : runGeneral<false>(result);
    else
        ok = real ? runFrom<true, false>(0, result) : runFrom<false, false>(0, result);
    busy = false;
    if (!ok)
        result = ComplexZero;
}

template bool TCompiledProgram::run<true>(TComplexData &) const;
template bool TCompiledProgram::run<false>(TComplexData &) const;

} // namespace jorvane
