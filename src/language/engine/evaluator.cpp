#include "language/engine/evaluator.h"

#include "common/program/dialogs.h"
#include "common/program/progresshost.h"
#include "language/compiled/cfcomposite.h"
#include "language/compiled/storedcalls.h"
#include "language/engine/compiledprogram.h"
#include "language/engine/compilepasses.h"
#include "language/hosts/entryeditor.h"
#include "language/engine/reductionplan.h"
#include "operators/arithmetic.h"
#include "operators/operatorcall.h"
#include "operators/tablemap.h"
#include "values/complexfunctions.h"
#include "values/evalstate.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <utility>

namespace jorvane {

// Made before any code runs (constant initialisation): no order of start-up to mind.
constinit EvaluatorState TheEvaluatorState;

namespace {

constexpr int MaxCallArguments = 500;

// The watch over a long analysis (TAnalysisWatch).
constexpr auto WaitThreshold = std::chrono::milliseconds(1000);
constexpr auto PumpInterval = std::chrono::milliseconds(100);
constexpr int StepsPerPoll = 256;

struct TWatchState {
    int Depth = 0; // nested watches
    std::chrono::steady_clock::time_point Start, LastPump;
    bool WaitShown = false;
    int WaitLevel = -1;
    bool Stopped = false;
    // An operator took the stop as the end of its own work and gave its value (a sum outside
    // any expression argument): the rest of the analysis is not ended by that stop.
    bool Answered = false;
};

TWatchState &watchState()
{
    static TWatchState state;
    return state;
}

// Called every StepsPerPoll steps: shows the wait window once the analysis has lasted, pumps
// events now and then, and tells whether the user asked to stop. Once he has, every step asks.
bool pollStop()
{
    TWatchState &w = watchState();
    EvaluatorState &es = evaluatorState();
    es.StepsUntilPoll = StepsPerPoll;
    if (w.Depth == 0)
        return false;
    const auto now = std::chrono::steady_clock::now();
    if (!w.WaitShown && now - w.Start > WaitThreshold) {
        w.WaitShown = true;
        w.WaitLevel = progressHost().ShowWaitWindow(QStringLiteral("Veuillez patienter..."), false);
        w.LastPump = now - PumpInterval;
    }
    if (w.WaitShown && now - w.LastPump >= PumpInterval) {
        w.LastPump = now;
        progressHost().UpdateWaitWindow(QString(), true, -1, false, 0.0, false);
    }
    w.Stopped = w.Stopped || (stopFlags().any() && !w.Answered);
    if (w.Stopped)
        es.StepsUntilPoll = 1;
    return w.Stopped;
}

// An operator answered the stop with its value: the evaluation goes on from it.
void stopAnswered()
{
    TWatchState &w = watchState();
    if (w.Depth == 0)
        return;
    w.Answered = true;
    w.Stopped = false;
    evaluatorState().StepsUntilPoll = StepsPerPoll;
}

enum class TEvalMode { Full, One, Two, N };

// What an operand stands for during one evaluation.
struct TSlot {
    const TComplexData *Value = &ComplexZero;
    const TDynVarArray *Table = nullptr;
    CFcomposite *Sub = nullptr;
};

// How the operand slots of the working arrays were last bound. Only a binding that depends on
// nothing but the mode, the token kinds and pointers and the function's own cells is kept (no
// formal arguments, no nested functions).
struct TBinding {
    bool Valid = false;
    TEvalMode Mode = TEvalMode::Full;
    std::vector<TTokenPointer> Pointers; // of the tokens the steps read, in that order
};

bool samePointer(const TTokenPointer &a, const TTokenPointer &b)
{
    if (a.Kind != b.Kind || a.Index != b.Index)
        return false;
    if (a.Kind == TTokenPointer::tpValue)
        return a.ValuePtr == b.ValuePtr;
    if (a.Kind == TTokenPointer::tpTable)
        return a.TablePtr == b.TablePtr;
    return true;
}

// The reduction order of one function and the working arrays its evaluations reuse. The plan
// depends only on the kind, level and maximum columns; they are kept to check that the function
// still has the same shape.
struct TPlanEntry {
    std::vector<TObjetType> Kinds;
    std::vector<int> Levels;
    std::vector<int> MaxArgs;
    TReductionPlan Plan;
    std::vector<TSlot> Slots;
    std::vector<TComplexData> Results;
    bool Busy = false;
    // The operand slots of Slots as the last evaluation bound them, and from what: an evaluation
    // in the same mode over the same token pointers would bind them the same way.
    TBinding Binding;
    // The steps made into a program, for the binding of the last evaluation.
    TCompiledProgram Program;
    bool ProgramBuilt = false;
    // The function the entry is for, and the operators running with its program in hand
    // (an expression argument's): the entry stays while they hold it.
    const CFcomposite *Function = nullptr;
    int Pinned = 0;

    // The token-column write count at which the columns last matched.
    mutable std::uint64_t CheckedStamp = 0;

    bool matches(const CFcomposite &f) const
    {
        const auto n = std::size_t(f.TokenCount);
        if (Kinds.size() != n)
            return false;
        const std::uint64_t stamp = TokenColumnStamp();
        if (stamp == CheckedStamp && Function == &f)
            return true;
        if (!sameColumns(f, n))
            return false;
        CheckedStamp = stamp;
        return true;
    }

    bool sameColumns(const CFcomposite &f, std::size_t n) const
    {
        if (f.TokenKinds.size() < n || f.TokenLevels.size() < n || f.TokenMaxArgs.size() < n)
            return false;
        // One pass over the three columns: a small formula is evaluated in less time than
        // three separate block comparisons take. Every comparison is made, without a branch
        // for each: the differences are or-ed as whole numbers, not short-circuited.
        const TObjetType *kinds = f.TokenKinds.data();
        const std::int32_t *levels = f.TokenLevels.data();
        const std::int32_t *maxArgs = f.TokenMaxArgs.data();
        unsigned differ = 0;
        for (std::size_t i = 0; i < n; ++i)
            differ |= unsigned(kinds[i] != Kinds[i]) | unsigned(levels[i] != Levels[i])
                      | unsigned(maxArgs[i] != MaxArgs[i]);
        return differ == 0;
    }
};

// The function evaluated last and its entry, found again without a search: a plot evaluates
// one function many times in a row. Emptied whenever the cache drops or replaces an entry.
struct TLastPlan {
    const CFcomposite *Function = nullptr;
    TPlanEntry *Entry = nullptr;
};

TLastPlan &lastPlan()
{
    static TLastPlan last;
    return last;
}

// The functions evaluated lately, found again without hashing: a plot evaluates its few
// functions in turn, column after column. Emptied with lastPlan().
struct TRecentPlans {
    static constexpr std::size_t Size = 8;
    std::array<TLastPlan, Size> Items{};
    std::size_t Next = 0;

    TPlanEntry *find(const CFcomposite *f) const
    {
        for (const TLastPlan &p : Items)
            if (p.Function == f)
                return p.Entry;
        return nullptr;
    }
    void add(const CFcomposite *f, TPlanEntry *entry)
    {
        Items[Next] = {f, entry};
        Next = (Next + 1) % Size;
    }
    void clear() { *this = TRecentPlans(); }
};

// Advanced whenever an entry of the cache may be dropped or replaced, or a program made again:
// an evaluator holding an entry (TPointEvaluator) looks it up again then.
std::uint64_t planEpoch = 1;

TRecentPlans &recentPlans()
{
    static TRecentPlans recent;
    return recent;
}

void forgetPlans()
{
    ++planEpoch;
    lastPlan() = TLastPlan();
    recentPlans().clear();
}

std::unordered_map<const CFcomposite *, std::unique_ptr<TPlanEntry>> &planCache()
{
    static std::unordered_map<const CFcomposite *, std::unique_ptr<TPlanEntry>> cache;
    return cache;
}

TPlanEntry &planFor(const CFcomposite &f)
{
    TLastPlan &last = lastPlan();
    if (last.Function == &f && (last.Entry->Busy || last.Entry->matches(f)))
        return *last.Entry;
    last = TLastPlan();
    const auto usable = [&](const TPlanEntry &e) { return e.Busy || e.Pinned || e.matches(f); };
    TRecentPlans &recent = recentPlans();
    if (TPlanEntry *e = recent.find(&f); e && usable(*e)) {
        last = {&f, e};
        return *e;
    }
    auto &cache = planCache();
    auto it = cache.find(&f);
    if (it != cache.end() && usable(*it->second)) {
        last = {&f, it->second.get()};
        recent.add(&f, it->second.get());
        return *it->second;
    }
    // The entry below replaces or joins the cache: no recent one may outlive it.
    recent.clear();
    ++planEpoch;
    if (it == cache.end() && cache.size() >= 4096) {
        // Functions come and go; drop the orders no evaluation is using.
        for (auto i = cache.begin(); i != cache.end();)
            i = i->second->Busy || i->second->Pinned ? std::next(i) : cache.erase(i);
    }
    auto entry = std::make_unique<TPlanEntry>();
    entry->Function = &f;
    const auto n = std::size_t(std::max(0, f.TokenCount));
    entry->Kinds.assign(f.TokenKinds.begin(), f.TokenKinds.begin() + std::ptrdiff_t(std::min(n, f.TokenKinds.size())));
    entry->Levels.assign(f.TokenLevels.begin(), f.TokenLevels.begin() + std::ptrdiff_t(std::min(n, f.TokenLevels.size())));
    entry->MaxArgs.assign(f.TokenMaxArgs.begin(), f.TokenMaxArgs.begin() + std::ptrdiff_t(std::min(n, f.TokenMaxArgs.size())));
    entry->Kinds.resize(n, ot_None);
    entry->Levels.resize(n, 0);
    entry->MaxArgs.resize(n, 0);
    std::vector<TPlanToken> tokens(n);
    for (std::size_t i = 0; i < n; ++i)
        tokens[i] = {entry->Kinds[i], entry->Levels[i], entry->MaxArgs[i]};
    entry->Plan = BuildReductionPlan(tokens);
    // Slots and Results are made by the first reduction of the token list: a function run as a
    // program never needs them.
    TPlanEntry &ref = *entry;
    if (it != cache.end())
        it->second = std::move(entry);
    else
        cache.emplace(&f, std::move(entry));
    last = {&f, &ref};
    recent.add(&f, &ref);
    return ref;
}

// The reduction order of a function evaluated once and dropped: made from its columns directly,
// without the copies a cached entry keeps to be found again.
std::unique_ptr<TPlanEntry> onceEntry(const CFcomposite &f)
{
    auto entry = std::make_unique<TPlanEntry>();
    entry->Function = &f;
    entry->Plan = BuildReductionPlan(f.TokenCount, f.TokenKinds.Vector(), f.TokenLevels.Vector(),
                                     f.TokenMaxArgs.Vector());
    return entry;
}

int column(const TintegerArray &c, int i)
{
    return i >= 0 && std::size_t(i) < c.size() ? c[std::size_t(i)] : 0;
}

// Grows `target` to at least the child count of `source` and copies its children's values.
void copyArguments(std::unique_ptr<TDynVarArray> &target, std::span<const TComplexData> values)
{
    if (!target)
        target = std::make_unique<TDynVarArray>();
    if (target->Count() < int(values.size()))
        target->SetCount(int(values.size()));
    for (int i = 0; i < int(values.size()); ++i)
        if (TComplexData *v = target->GetValuePtr(i))
            *v = values[std::size_t(i)];
}

const TComplexData *childValue(const TDynVarArray *table, int index)
{
    if (!table)
        return &ComplexZero;
    const TDynVarArray *child = table->GetChild(index);
    return child ? &child->Value : &ComplexZero;
}

// The uses-formal-variables flag of a stored operator's call.
bool usesFormalVariables(const CFcomposite *d)
{
    if (!d)
        return false;
    TintegerArray indices;
    d->GetFormalVariableIndices(indices);
    return !indices.empty();
}

const TExprArgCallback *oneArgumentCallbacks()
{
    static const TExprArgCallback callbacks[3] = {&ExprCallback1, &ExprCallback2, &ExprCallback3};
    return callbacks;
}

const TExprArg2Callback *twoArgumentCallbacks()
{
    static const TExprArg2Callback callbacks[3] = {&ExprCallbackXY1, &ExprCallbackXY2,
                                                   &ExprCallbackXY3};
    return callbacks;
}

std::int32_t clampedSteps(const TComplexData &v, std::int32_t low, std::int32_t high)
{
    // Single precision, truncated towards zero, then clamped.
    const float f = std::fabs(float(v.Real));
    if (!(f >= float(low)))
        return low;
    if (f >= float(high))
        return high;
    return std::int32_t(f);
}

// Whether the formal variables of F read the arguments of its call in MODE: those of a call of
// F itself (N), or, for an expression argument, those its enclosing call handed down, whether
// it is computed at one point or, as param3d computes its coordinates, at two.
bool formalsBoundIn(TEvalMode mode, const CFcomposite &f)
{
    return mode == TEvalMode::N
           || ((mode == TEvalMode::One || mode == TEvalMode::Two) && f.InheritedArgs);
}

// Keeps the three expression slots across a sister evaluation.
class SlotKeeper {
public:
    explicit SlotKeeper(bool active) : active_(active)
    {
        if (active_) {
            saved_ = evaluatorState().ExprArgSlots;
            savedPrograms_ = evaluatorState().ExprArgPrograms;
        }
    }
    ~SlotKeeper()
    {
        if (active_) {
            evaluatorState().ExprArgSlots = saved_;
            evaluatorState().ExprArgPrograms = savedPrograms_;
        }
    }
    SlotKeeper(const SlotKeeper &) = delete;
    SlotKeeper &operator=(const SlotKeeper &) = delete;

private:
    bool active_;
    std::array<CFcomposite *, 3> saved_{};
    std::array<void *, 3> savedPrograms_{};
};

class DepthKeeper {
public:
    DepthKeeper() { ++evaluatorState().Depth; }
    ~DepthKeeper() { --evaluatorState().Depth; }
    DepthKeeper(const DepthKeeper &) = delete;
    DepthKeeper &operator=(const DepthKeeper &) = delete;
};

class BusyKeeper {
public:
    explicit BusyKeeper(TPlanEntry &e) : e_(e) { e_.Busy = true; }
    ~BusyKeeper() { e_.Busy = false; }
    BusyKeeper(const BusyKeeper &) = delete;
    BusyKeeper &operator=(const BusyKeeper &) = delete;

private:
    TPlanEntry &e_;
};

struct TEvalInput {
    // Every field from the arguments: an aggregate would be cleared with a slow block store
    // first, on every evaluation.
    TEvalInput(TEvalMode mode, const TComplexData &x, const TComplexData &y,
               const TComplexData &ctx1, const TComplexData &ctx2,
               std::span<const TComplexData> args, bool once = false)
        : Mode(mode), X(x), Y(y), Ctx1(ctx1), Ctx2(ctx2), Args(args), Once(once)
    {
    }
    TEvalMode Mode;
    TComplexData X, Y, Ctx1, Ctx2;
    std::span<const TComplexData> Args; // EvaluateN
    bool Once; // EvaluateOnce
};

class Reduction {
public:
    // BINDING: what the slot array holds from an earlier evaluation (nullptr for new arrays).
    Reduction(CFcomposite &f, const TEvalInput &in, const TReductionPlan &plan, TSlot *slotArray,
              TComplexData *results, TBinding *binding)
        : f_(f), in_(in), plan_(plan), slots_(slotArray), results_(results), es_(evalState()),
          binding_(binding)
    {
    }

    // Runs the steps; false when an operator stopped the evaluation.
    bool run(TTableResult &tableResult, TComplexData &result);

private:
    void bindTokens();
    void applyFunction(const TPlanStep &step);
    // Tables, expression arguments and functions of several values.
    [[gnu::noinline]] void applyFunctionOther(const TPlanStep &step, TOperatorHandlerId id, int k,
                                              int e, int tb);
    void applyStored(const TPlanStep &step);
    void applyBinary(const TPlanStep &step);
    // Tables, and the handlers not worked out in place.
    [[gnu::noinline]] void applyBinaryCall(const TPlanStep &step, const TSlot &l, const TSlot &r);
    void applyExpressionOperator(const TPlanStep &step, TOperatorHandlerId id, int k, int e);

    // Slot of the window token `back` places before the last one (0: the last).
    int windowSlot(const TPlanStep &step, int back) const
    {
        const int at = step.WindowCount - 1 - back;
        return at >= 0 ? plan_.Windows[std::size_t(step.WindowBegin + at)] : -1;
    }
    const TSlot &slot(int s) const { return s >= 0 ? slots_[s] : missing_; }
    // A table in a value position is read as the value its root holds.
    const TComplexData &valueOf(int s) const
    {
        const TSlot &sl = slot(s);
        return sl.Table ? sl.Table->Value : *sl.Value;
    }
    // The result of a handler call: its two parts were just stored one by one, so they are
    // read one by one (a single wide read of both would wait for the two stores to complete).
    void setCallResult(int step, const TComplexData &v)
    {
        double re = v.Real;
        double im = v.Imaginary;
        asm("" : "+x"(re), "+x"(im)); // keeps the two reads apart
        setScalar(step, TComplexData(re, im));
    }
    void setScalar(int step, const TComplexData &v)
    {
        results_[step] = v;
        slots_[plan_.TokenCount + step] = TSlot{&results_[std::size_t(step)], nullptr, nullptr};
    }
    void setTable(int step, std::unique_ptr<TDynVarArray> t)
    {
        if (!t) {
            setScalar(step, ComplexZero);
            return;
        }
        slots_[plan_.TokenCount + step] = TSlot{&ComplexZero, t.get(), nullptr};
        tables_.push_back(std::move(t));
    }
    void callHandler(TOperatorHandlerId id, TOperatorCall &call)
    {
        if (TOperatorProc proc = RegisteredOperatorHandler(id))
            proc(call);
        else
            InvokeOperatorHandler(id, call);
    }
    void finishCall(int step, TOperatorCall &call, bool tableResult)
    {
        if (tableResult && call.ResultTable)
            setTable(step, std::move(call.ResultTable));
        else
            setScalar(step, call.Result);
    }

    CFcomposite &f_;
    const TEvalInput &in_;
    const TReductionPlan &plan_;
    TSlot *slots_;
    TComplexData *results_;
    EvalState &es_;
    TBinding *binding_;
    TSlot missing_;
    int step_ = 0;
    std::vector<std::unique_ptr<TDynVarArray>> tables_;
};

void Reduction::bindTokens()
{
    const auto n = std::size_t(plan_.TokenCount);
    const auto kinds =
        std::span<const TObjetType>(f_.TokenKinds.data(), std::min(n, f_.TokenKinds.size()));
    const auto pointers =
        std::span<const TTokenPointer>(f_.TokenPointers.data(), std::min(n, f_.TokenPointers.size()));
    // What the variables and the x and y markers stand for in this mode.
    const TEvalMode mode = in_.Mode;
    const bool markersBound = mode == TEvalMode::Full || mode == TEvalMode::Two;
    const bool formalsBound = formalsBoundIn(mode, f_);
    const TDynVarArray *formalArgs =
        mode == TEvalMode::N ? f_.CallArgs.get() : f_.InheritedArgs.get();
    const std::vector<int> &read = plan_.ReadTokens;
    // The arguments handed down to formal variables are read where they are at each call: a
    // binding to them is not kept.
    const bool keepable = binding_ && markersBound && !formalsBound && pointers.size() == n;
    if (keepable && binding_->Valid && binding_->Mode == mode
        && binding_->Pointers.size() == read.size()) {
        bool same = true;
        for (std::size_t j = 0; j < read.size() && same; ++j)
            same = samePointer(pointers[std::size_t(read[j])], binding_->Pointers[j]);
        if (same)
            return;
    }
    if (binding_)
        binding_->Valid = false;
    bool nested = false;
    for (const int i : read) {
        const auto u = std::size_t(i);
        const TObjetType kind = u < kinds.size() ? kinds[u] : ot_None;
        const TTokenPointer p = u < pointers.size() ? pointers[u] : TTokenPointer();
        TSlot s;
        if (kind == ot_Variable) {
            s.Value = mode == TEvalMode::Two && p.Kind == TTokenPointer::tpYMarker ? &f_.YValue
                                                                                 : &f_.XValue;
        } else if (markersBound && p.IsMarker()) {
            s.Value = mode == TEvalMode::Two && p.Kind == TTokenPointer::tpYMarker ? &f_.YValue
                                                                                 : &f_.XValue;
        } else if (formalsBound && kind == ot_FormalVariable) {
            s.Value = childValue(formalArgs, column(f_.TokenFormalIndices, i));
        } else {
            switch (p.Kind) {
            case TTokenPointer::tpValue:
                if (p.ValuePtr)
                    s.Value = p.ValuePtr;
                break;
            case TTokenPointer::tpTable:
                s.Table = p.TablePtr;
                break;
            case TTokenPointer::tpNested:
                nested = true;
                if (kind == ot_CFcomposite)
                    s.Sub = f_.NestedFunction(p.Index);
                break;
            case TTokenPointer::tpCalculatorX:
                s.Value = &calculatorPanels().PanelX;
                break;
            case TTokenPointer::tpCalculatorY:
                s.Value = &calculatorPanels().PanelY;
                break;
            default:
                break;
            }
        }
        slots_[i] = s;
    }
    if (keepable && !nested) {
        binding_->Pointers.resize(read.size());
        for (std::size_t j = 0; j < read.size(); ++j)
            binding_->Pointers[j] = pointers[std::size_t(read[j])];
        binding_->Mode = mode;
        binding_->Valid = true;
    }
}

bool Reduction::run(TTableResult &tableResult, TComplexData &result)
{
    bindTokens();
    const int steps = int(plan_.Steps.size());
    for (int s = 0; s < steps; ++s) {
        step_ = s;
        const TPlanStep &step = plan_.Steps[std::size_t(s)];
        if (step.Binary)
            applyBinary(step);
        else if (std::as_const(f_).TokenKinds[std::size_t(step.Token)] == ot_OpUnaire)
            applyFunction(step);
        else
            applyStored(step);
        if (es_.stopped())
            return false;
        if (--evaluatorState().StepsUntilPoll <= 0 && pollStop()) {
            const QString name = StripArgumentMarks(f_.TokenTexts[step.Token]).remove(QLatin1Char(';'));
            es_.ErrorText = StoppedErrorText(name);
            return false;
        }
    }
    const TSlot &last = slot(plan_.FinalSlot);
    if (plan_.FinalSlot >= 0 && last.Table) {
        result = ComplexZero;
        // A table made by this evaluation is handed over; one of the store is copied.
        for (auto &t : tables_)
            if (t.get() == last.Table) {
                tableResult = std::move(t);
                return true;
            }
        tableResult = std::make_unique<TDynVarArray>(*last.Table);
        return true;
    }
    result = plan_.FinalSlot >= 0 ? *last.Value : ComplexZero;
    tableResult.reset();
    return true;
}

void Reduction::applyBinary(const TPlanStep &step)
{
    const TSlot &l = slot(plan_.Windows[std::size_t(step.WindowBegin)]);
    const TSlot &r = slot(plan_.Windows[std::size_t(step.WindowBegin + 1)]);
    if (!l.Table && !r.Table) {
        // The operations of the built-in handlers + - * / ^ on two numbers are worked out here,
        // without a call frame; a handler put in their place is called like any other.
        const TOperatorProc proc =
            RegisteredOperatorHandler(std::as_const(f_).TokenPointers[std::size_t(step.Token)].HandlerId());
        const TComplexData &a = *l.Value;
        const TComplexData &b = *r.Value;
        const bool realMode = es_.BNumberModeReal;
        TComplexData v;
        if (proc == &OpAdd) {
            setScalar(step_, AddValues(a, b, realMode));
            return;
        }
        if (proc == &OpSubtract) {
            setScalar(step_, SubtractValues(a, b, realMode));
            return;
        }
        if (proc == &OpMultiply) {
            setScalar(step_, MultiplyValues(a, b, realMode));
            return;
        }
        // A zero divisor, and a power refused in real mode, go to the handler for the message.
        if (proc == &OpDivide && DivideValues(a, b, realMode, v)) {
            setScalar(step_, v);
            return;
        }
        if (proc == &OpPower && PowerValues(a, b, realMode, v)) {
            setScalar(step_, v);
            return;
        }
    }
    applyBinaryCall(step, l, r);
}

void Reduction::applyBinaryCall(const TPlanStep &step, const TSlot &l, const TSlot &r)
{
    const int i = step.Token;
    const TOperatorHandlerId id = std::as_const(f_).TokenPointers[std::size_t(i)].HandlerId();
    const int tabArgs = column(f_.TokenTabArgs, i);
    if (tabArgs == 2 && l.Table && r.Table) {
        const TDynVarArray *tables[2] = {l.Table, r.Table};
        TOperatorCall call(id);
        call.TableArgs = tables;
        callHandler(id, call);
        finishCall(step_, call, true);
        return;
    }
    if (l.Table && r.Table) {
        setTable(step_, MapTableTable(id, *l.Table, *r.Table));
        return;
    }
    if (r.Table) {
        setTable(step_, MapScalarTable(id, *l.Value, *r.Table));
        return;
    }
    if (l.Table) {
        setTable(step_, MapTableScalar(id, *l.Table, *r.Value));
        return;
    }
    const TComplexData args[2] = {*l.Value, *r.Value};
    TOperatorCall call(id, args);
    callHandler(id, call);
    setScalar(step_, call.Result);
}

void Reduction::applyFunction(const TPlanStep &step)
{
    const int i = step.Token;
    const TOperatorHandlerId id = std::as_const(f_).TokenPointers[std::size_t(i)].HandlerId();
    const int k = column(f_.TokenMinArgs, i);
    const int e = column(f_.TokenExprArgs, i);
    const int tb = column(f_.TokenTabArgs, i);
    if (k == 1 && e < 1 && tb != 1) {
        // A function of one value (sin, exp, sqrt ...), the common case.
        const TSlot &a = slot(windowSlot(step, 0));
        if (!a.Table) {
            TOperatorCall call(id, std::span<const TComplexData>(a.Value, 1));
            callHandler(id, call);
            setCallResult(step_, call.Result);
            return;
        }
    }
    applyFunctionOther(step, id, k, e, tb);
}

void Reduction::applyFunctionOther(const TPlanStep &step, TOperatorHandlerId id, int k, int e,
                                   int tb)
{
    const int i = step.Token;
    if (k == 1 && e < 1 && tb != 1) {
        const TSlot &a = slot(windowSlot(step, 0));
        setTable(step_, MapTableUnary(id, *a.Table));
        return;
    }
    const int maxArgs = column(f_.TokenMaxArgs, i);
    const int reserved = column(f_.TokenReserved, i);
    const TObjetRes res =
        std::size_t(i) < f_.TokenResults.size() ? std::as_const(f_).TokenResults[std::size_t(i)] : or_None;

    if (e >= 1) {
        applyExpressionOperator(step, id, std::max(0, k), e);
        return;
    }
    if (tb == 1) {
        // One table argument, written first: the window holds the table, then the values.
        const int values = step.WindowCount - 1;
        const TDynVarArray *tables[1] = {slot(windowSlot(step, values)).Table};
        if (k == 3 && reserved == 0 && maxArgs == k + e + tb + reserved - 2) {
            // The histogram operator: one point is a number, several a table.
            if (in_.Mode == TEvalMode::One) {
                setScalar(step_, ComplexZero);
                return;
            }
            const TComplexData args[3] = {valueOf(values >= 1 ? windowSlot(step, values - 1) : -1),
                                          in_.Ctx1, in_.Ctx2};
            TOperatorCall call(id, args);
            call.TableArgs = tables;
            callHandler(id, call);
            std::unique_ptr<TDynVarArray> p = std::move(call.ResultTable);
            if (!p) {
                setScalar(step_, call.Result);
            } else if (p->Count() == 1) {
                setScalar(step_, p->GetChild(0)->Value);
            } else {
                f_.HistPointCount = std::max(f_.HistPointCount, std::int32_t(p->Count()));
                setTable(step_, std::move(p));
            }
            return;
        }
        const int count = std::clamp(std::min(k, values), 0, 7);
        TComplexData args[7];
        for (int j = 0; j < count; ++j)
            args[j] = valueOf(windowSlot(step, values - 1 - j));
        TOperatorCall call(id, std::span<const TComplexData>(args, std::size_t(count)));
        call.TableArgs = tables;
        callHandler(id, call);
        finishCall(step_, call, res == or_Tab);
        return;
    }
    if (tb == 2 && k == 0) {
        const TDynVarArray *tables[2] = {slot(windowSlot(step, 1)).Table,
                                         slot(windowSlot(step, 0)).Table};
        TOperatorCall call(id);
        call.TableArgs = tables;
        callHandler(id, call);
        finishCall(step_, call, true);
        return;
    }
    if (k >= 999999) {
        // `table`: one value argument, a table made.
        const TComplexData args[1] = {valueOf(windowSlot(step, step.WindowCount - 1))};
        TOperatorCall call(id, args);
        callHandler(id, call);
        finishCall(step_, call, true);
        return;
    }
    const int count = std::clamp(k, 0, 16);
    TComplexData args[16];
    for (int j = 0; j < count; ++j)
        args[j] = valueOf(windowSlot(step, count - 1 - j));
    TOperatorCall call(id, std::span<const TComplexData>(args, std::size_t(count)));
    callHandler(id, call);
    finishCall(step_, call, res == or_Tab && (k == 2 || k == 3));
}

void Reduction::applyExpressionOperator(const TPlanStep &step, TOperatorHandlerId id, int k, int e)
{
    const int i = step.Token;
    const TObjetRes res =
        std::size_t(i) < f_.TokenResults.size() ? std::as_const(f_).TokenResults[std::size_t(i)] : or_None;
    const int count = std::min(k, 16);
    TComplexData args[16];
    for (int j = 0; j < count; ++j)
        args[j] = valueOf(windowSlot(step, count - 1 - j));
    const int subs = std::min(e, 3);
    CFcomposite *sub[3] = {nullptr, nullptr, nullptr};
    // Counted wide: counts no analysis gives could otherwise wrap into a place past the window.
    for (int j = 0; j < subs; ++j) {
        const long long back = static_cast<long long>(k) + e - 1 - j;
        sub[j] = back < step.WindowCount ? slot(windowSlot(step, int(back))).Sub : nullptr;
    }

    evalState().ErrorText.clear();
    EvaluatorState &es = evaluatorState();
    std::unique_ptr<TDynVarArray> saved[3];
    for (int j = 0; j < subs; ++j) {
        es.ExprArgSlots[std::size_t(j)] = sub[j];
        if (!sub[j])
            continue;
        switch (in_.Mode) {
        case TEvalMode::Full:
        case TEvalMode::Two:
            // The expression sees no argument of an enclosing call.
            saved[j] = std::move(sub[j]->InheritedArgs);
            break;
        case TEvalMode::One:
            if (f_.InheritedArgs && sub[j] != &f_) {
                std::vector<TComplexData> values;
                for (int c = 0; c < f_.InheritedArgs->Count(); ++c)
                    values.push_back(*childValue(f_.InheritedArgs.get(), c));
                copyArguments(sub[j]->InheritedArgs, values);
            }
            break;
        case TEvalMode::N:
            copyArguments(sub[j]->InheritedArgs, in_.Args);
            break;
        }
    }
    const bool isParam3d = id == ohParam3d;
    if (id == ohParam && count >= 3) {
        f_.TMin = args[0];
        f_.TMax = args[1];
        f_.NTStep = clampedSteps(args[2], 5, 10000);
    }
    if (isParam3d && count >= 6) {
        f_.UMin = args[0];
        f_.UMax = args[1];
        f_.NUStep = clampedSteps(args[2], 0, 10000);
        f_.VMin = args[3];
        f_.VMax = args[4];
        f_.NVStep = clampedSteps(args[5], 0, 10000);
    }
    TOperatorCall call(id, std::span<const TComplexData>(args, std::size_t(count)));
    call.InsideExpressionArgument = es.Applications > 0;
    // Each expression argument is known by its compiled function (the Fourier cache keys on it).
    const void *ids[3] = {sub[0], sub[1], sub[2]};
    call.ExprIds = std::span<const void *const>(ids, std::size_t(subs));
    if (isParam3d)
        call.ExprArgs2 = std::span<const TExprArg2Callback>(twoArgumentCallbacks(), std::size_t(subs));
    else
        call.ExprArgs = std::span<const TExprArgCallback>(oneArgumentCallbacks(), std::size_t(subs));
    // The programs of the expressions are found by the first evaluation of each, and let go
    // when the operator is done; those of an enclosing operator are kept for it.
    const std::array<void *, 3> enclosing = es.ExprArgPrograms;
    es.ExprArgPrograms = {};
    ++es.Applications;
    callHandler(id, call);
    --es.Applications;
    if (call.StopAnswered)
        stopAnswered();
    for (void *p : es.ExprArgPrograms)
        if (p)
            --static_cast<TPlanEntry *>(p)->Pinned;
    es.ExprArgPrograms = enclosing;
    if (in_.Mode == TEvalMode::Full || in_.Mode == TEvalMode::Two)
        for (int j = 0; j < subs; ++j)
            if (sub[j])
                sub[j]->InheritedArgs = std::move(saved[j]);
    finishCall(step_, call, res == or_Tab);
}

void Reduction::applyStored(const TPlanStep &step)
{
    const int i = step.Token;
    const TObjetType kind = std::as_const(f_).TokenKinds[std::size_t(i)];
    const int k = std::max(0, column(f_.TokenMinArgs, i));
    if (column(f_.TokenTabArgs, i) != 0) {
        setScalar(step_, ComplexZero);
        return;
    }
    CFcomposite *d = f_.ReferredFunction(std::as_const(f_).TokenPointers[std::size_t(i)]);
    if (!d || d == &f_) {
        // A call of the definition being compiled (no stored function yet), or a definition
        // that calls itself: nothing to follow.
        const QString name = i < f_.TokenTexts.size() ? f_.TokenTexts[i] : QString();
        evalState().ErrorText = name + QStringLiteral(": |") + RecursiveDefinitionMessage(name);
        setScalar(step_, ComplexZero);
        return;
    }
    if (QString stale = StaleStoredCallError(f_, i); !stale.isEmpty()) {
        // The operator was redefined since this call was made: its arguments are no longer
        // the ones the definition reads.
        evalState().ErrorText = std::move(stale);
        setScalar(step_, ComplexZero);
        return;
    }
    if (evaluatorState().Depth >= MaxEvaluationDepth) {
        // Stored operators nested deeper than the stack allows (a long chain of definitions,
        // or a damaged operator file whose definitions reach each other).
        evaluatorState().DepthLimitReached = true;
        const QString name = i < f_.TokenTexts.size() ? StripArgumentMarks(f_.TokenTexts[i]) : QString();
        evalState().ErrorText = EvaluationDepthMessage(name);
        setScalar(step_, ComplexZero);
        return;
    }
    TComplexData r = ComplexZero;
    const bool one = in_.Mode == TEvalMode::One;
    const TComplexData a1 = k >= 1 ? valueOf(windowSlot(step, k - 1)) : ComplexZero;
    if (k == 0 && kind == ot_ConstanteComposite) {
        const TComplexData *v = d->TokenCount > 0 && !d->TokenPointers.empty()
                                    ? d->TokenPointers[0].AsValue()
                                    : nullptr;
        setScalar(step_, v ? *v : ComplexZero);
        return;
    }
    if (k == 0) {
        if (d->GetNature() == fnDiscret3D)
            Evaluate(*d, ComplexZero, ComplexZero, ComplexZero, f_.NestedTableResult, r);
        else
            Evaluate1(*d, evaluatorState().ZeroArgument, r);
    } else if (k == 1 && !usesFormalVariables(d)) {
        const TFCompositeNature nature = d->GetNature();
        if (nature == fnDiscret || nature == fnParam2D) {
            if (one)
                Evaluate(*d, a1, a1, a1, f_.NestedTableResult, r);
            else if (in_.Mode == TEvalMode::Full)
                Evaluate(*d, a1, in_.Ctx1, in_.Ctx2, f_.NestedTableResult, r);
            else
                Evaluate(*d, a1, a1, a1, f_.NestedTableResult, r);
        } else {
            Evaluate1(*d, a1, r);
        }
    } else if (k == 2 && !usesFormalVariables(d)) {
        const TComplexData a2 = valueOf(windowSlot(step, 0));
        f_.NestedTableResult.reset();
        if (one)
            Evaluate2(*d, a1, a2, a1, a1, f_.NestedTableResult, r);
        else
            Evaluate2(*d, a1, a2, in_.Ctx1, in_.Ctx2, f_.NestedTableResult, r);
    } else {
        const int count = std::min(k, MaxCallArguments);
        std::vector<TComplexData> list(static_cast<std::size_t>(count));
        for (int j = 0; j < count; ++j)
            list[std::size_t(j)] = valueOf(windowSlot(step, k - 1 - j));
        f_.NestedTableResult.reset();
        if (one)
            EvaluateN(*d, in_.X, ComplexZero, ComplexZero, list, f_.NestedTableResult, r);
        else
            EvaluateN(*d, calculatorPanels().PanelX, in_.Ctx1, in_.Ctx2, list,
                      f_.NestedTableResult, r);
    }
    if (f_.NestedTableResult)
        setTable(step_, std::move(f_.NestedTableResult));
    else
        setScalar(step_, r);
}

// How the tokens are bound in MODE (as Reduction::bindTokens binds them).
TProgramBinding programBinding(const CFcomposite &f, TEvalMode mode)
{
    return {mode == TEvalMode::Full || mode == TEvalMode::Two, mode == TEvalMode::Two,
            formalsBoundIn(mode, f)};
}

// An evaluation at X through the program of ENTRY, found usable for F.
inline void runProgram(TPlanEntry &entry, CFcomposite &f, const TComplexData &x,
                       TComplexData &result)
{
    evaluatorState().ZeroArgument = ComplexZero;
    // X was most often just made part by part by the caller: read part by part (a single wide
    // read would wait for both writes to complete), stored whole for the steps.
    double re = x.Real, im = x.Imaginary;
    asm("" : "+x"(re), "+x"(im));
    StoreWhole(f.XValue, re, im);
    // No expression argument, stored operator or table: nothing else to keep or undo.
    BusyKeeper busy(entry);
    if (!entry.Program.Run(result))
        result = ComplexZero;
}

void run(CFcomposite &f, const TEvalInput &in, TTableResult *tableResult, TComplexData &result)
{
    result = ComplexZero;
    if (tableResult)
        tableResult->reset();
    lnState().BeginEvaluation();
    EvaluatorState &es = evaluatorState();
    es.ZeroArgument = ComplexZero;
    f.XValue = in.X;
    if (in.Mode == TEvalMode::Two)
        f.YValue = in.Y;
    if (in.Mode == TEvalMode::N)
        copyArguments(f.CallArgs, in.Args);

    // A function evaluated once keeps its order and program out of the cache: it would only
    // stay there after the function is gone.
    const std::unique_ptr<TPlanEntry> once = in.Once ? onceEntry(f) : nullptr;
    TPlanEntry &entry = once ? *once : planFor(f);
    if (!entry.Busy && es.UsePrograms) {
        const TProgramBinding binding = programBinding(f, in.Mode);
        if (!entry.ProgramBuilt || !entry.Program.Current(f, binding)) {
            entry.Program.Build(f, entry.Plan, binding, in.Once);
            ++planEpoch;
            entry.ProgramBuilt = true;
        }
        if (entry.Program.Usable() && entry.Program.MayRun()) {
            runProgram(entry, f, in.X, result);
            return;
        }
    }
    SlotKeeper keptSlots(in.Mode != TEvalMode::Full);
    DepthKeeper depth;
    TTableResult localTable;
    TTableResult &table = tableResult ? *tableResult : localTable;
    bool ok;
    if (entry.Busy) {
        // The same function evaluated again from inside its own evaluation: own arrays.
        std::vector<TSlot> s(std::size_t(entry.Plan.SlotCount()));
        std::vector<TComplexData> r(entry.Plan.Steps.size());
        Reduction red(f, in, entry.Plan, s.data(), r.data(), nullptr);
        ok = red.run(table, result);
    } else {
        BusyKeeper busy(entry);
        if (entry.Slots.size() != std::size_t(entry.Plan.SlotCount())) {
            entry.Slots.resize(std::size_t(entry.Plan.SlotCount()));
            entry.Results.resize(entry.Plan.Steps.size());
            entry.Binding = TBinding();
        }
        Reduction red(f, in, entry.Plan, entry.Slots.data(), entry.Results.data(),
                      &entry.Binding);
        ok = red.run(table, result);
    }
    if (!ok) {
        result = ComplexZero;
        table.reset();
    }
    if (!tableResult && table)
        result = ComplexZero;
}

void callback(int slot, const TComplexData &v, TComplexData &r)
{
    r = ComplexZero;
    EvaluatorState &es = evaluatorState();
    const auto u = std::size_t(slot);
    CFcomposite *f = es.ExprArgSlots[u];
    if (!f)
        return;
    auto *entry = static_cast<TPlanEntry *>(es.ExprArgPrograms[u]);
    if (entry && entry->Function == f && !entry->Busy && es.UsePrograms
        && entry->Program.MayRun()) {
        // What Evaluate1 does, with the program found on the first term: the operator running
        // does not change the expression.
        runProgram(*entry, *f, v, r);
        return;
    }
    Evaluate1(*f, v, r);
    if (entry || !es.UsePrograms || es.Applications <= 0 || es.ExprArgSlots[u] != f)
        return;
    const TLastPlan &last = lastPlan();
    if (last.Function == f && last.Entry->ProgramBuilt && last.Entry->Program.Usable()
        && last.Entry->Program.Current(*f, programBinding(*f, TEvalMode::One))) {
        ++last.Entry->Pinned;
        es.ExprArgPrograms[u] = last.Entry;
    }
}

void callbackXY(int slot, const TComplexData &u, const TComplexData &w, TComplexData &r)
{
    r = ComplexZero;
    if (CFcomposite *f = evaluatorState().ExprArgSlots[std::size_t(slot)]) {
        TTableResult table;
        Evaluate2(*f, u, w, u, u, table, r);
        if (table)
            r = ComplexZero;
    }
}

} // namespace

void Evaluate(CFcomposite &function, const TComplexData &X, const TComplexData &Ctx1,
              const TComplexData &Ctx2, TTableResult &TableResult, TComplexData &Result)
{
    const TEvalInput in{TEvalMode::Full, X, ComplexZero, Ctx1, Ctx2, {}};
    run(function, in, &TableResult, Result);
}

void EvaluateOnce(CFcomposite &function, const TComplexData &X, const TComplexData &Ctx1,
                  const TComplexData &Ctx2, TTableResult &TableResult, TComplexData &Result)
{
    const TEvalInput in{TEvalMode::Full, X, ComplexZero, Ctx1, Ctx2, {}, true};
    run(function, in, &TableResult, Result);
}

void Evaluate1(CFcomposite &function, const TComplexData &X, TComplexData &Result)
{
    const TEvalInput in{TEvalMode::One, X, ComplexZero, ComplexZero, ComplexZero, {}};
    run(function, in, nullptr, Result);
}

void Evaluate2(CFcomposite &function, const TComplexData &X, const TComplexData &Y,
               const TComplexData &Ctx1, const TComplexData &Ctx2, TTableResult &TableResult,
               TComplexData &Result)
{
    const TEvalInput in{TEvalMode::Two, X, Y, Ctx1, Ctx2, {}};
    run(function, in, &TableResult, Result);
}

void EvaluateN(CFcomposite &function, const TComplexData &X, const TComplexData &Ctx1,
               const TComplexData &Ctx2, std::span<const TComplexData> Args,
               TTableResult &TableResult, TComplexData &Result)
{
    const TEvalInput in{TEvalMode::N, X, ComplexZero, Ctx1, Ctx2, Args};
    run(function, in, &TableResult, Result);
}

void ExprCallback1(const TComplexData &V, TComplexData &R) { callback(0, V, R); }
void ExprCallback2(const TComplexData &V, TComplexData &R) { callback(1, V, R); }
void ExprCallback3(const TComplexData &V, TComplexData &R) { callback(2, V, R); }
void ExprCallbackXY1(const TComplexData &U, const TComplexData &W, TComplexData &R)
{
    callbackXY(0, U, W, R);
}
void ExprCallbackXY2(const TComplexData &U, const TComplexData &W, TComplexData &R)
{
    callbackXY(1, U, W, R);
}
void ExprCallbackXY3(const TComplexData &U, const TComplexData &W, TComplexData &R)
{
    callbackXY(2, U, W, R);
}

void TPointEvaluator::Evaluate(const TComplexData &X, const TComplexData &Ctx1,
                               const TComplexData &Ctx2, TTableResult &TableResult,
                               TComplexData &Result)
{
    auto *entry = static_cast<TPlanEntry *>(entry_);
    // Nothing the program depends on changed since it was found for the function (the three
    // counts in one test; epoch_ is 0, which the plan count never is, while no program is
    // bound). A table left from an earlier point goes the general way, which drops it.
    const std::uint64_t changed = (epoch_ ^ planEpoch) | (stamp_ ^ TokenColumnStamp())
                                  | (generation_ ^ OperatorHandlerGeneration);
    if (changed == 0 && !TableResult && !entry->Busy && evaluatorState().UsePrograms
        && entry->Program.MayRun()) [[likely]] {
        // X read part by part, as runProgram does; nothing in a program reads the argument of
        // stored operators, which stays 0.
        double re = X.Real, im = X.Imaginary;
        asm("" : "+x"(re), "+x"(im));
        entry->Program.RunAt(f_->XValue, re, im, entry->Busy, Result);
        return;
    }
    evaluateAndBind(X, Ctx1, Ctx2, TableResult, Result);
}

void TPointEvaluator::evaluateAndBind(const TComplexData &X, const TComplexData &Ctx1,
                                      const TComplexData &Ctx2, TTableResult &TableResult,
                                      TComplexData &Result)
{
    jorvane::Evaluate(*f_, X, Ctx1, Ctx2, TableResult, Result);
    bind();
}

void TPointEvaluator::bind()
{
    entry_ = nullptr;
    epoch_ = 0;
    const TLastPlan &last = lastPlan();
    if (!f_ || last.Function != f_)
        return;
    TPlanEntry &e = *last.Entry;
    if (!e.ProgramBuilt || !e.Program.Usable() || !e.matches(*f_)
        || !e.Program.Current(*f_, programBinding(*f_, TEvalMode::Full)))
        return;
    entry_ = &e;
    stamp_ = TokenColumnStamp();
    epoch_ = planEpoch;
    generation_ = OperatorHandlerGeneration;
}

QString EvaluationDepthMessage(const QString &name)
{
    return name + QStringLiteral(": |trop d'opérateurs appelés les uns dans les autres: "
                                 "l'évaluation ne suit pas plus de ")
           + QString::number(MaxEvaluationDepth) + QStringLiteral(" appels imbriqués");
}

TAnalysisWatch::TAnalysisWatch()
{
    TWatchState &w = watchState();
    if (w.Depth++ > 0)
        return;
    // A stop asked of an earlier computation does not end this one.
    stopFlags().reset();
    w.Start = std::chrono::steady_clock::now();
    w.WaitShown = false;
    w.WaitLevel = -1;
    w.Stopped = false;
    w.Answered = false;
    evaluatorState().StepsUntilPoll = StepsPerPoll;
    evaluatorState().DepthLimitReached = false;
}

TAnalysisWatch::~TAnalysisWatch()
{
    TWatchState &w = watchState();
    if (--w.Depth > 0)
        return;
    if (w.WaitShown)
        progressHost().CloseWaitWindow(w.WaitLevel);
    w = TWatchState();
}

void ClearReductionPlans()
{
    forgetPlans();
    auto &cache = planCache();
    for (auto i = cache.begin(); i != cache.end();)
        i = i->second->Busy || i->second->Pinned ? std::next(i) : cache.erase(i);
}

} // namespace jorvane
