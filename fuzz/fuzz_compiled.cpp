// links: jv_language jv_operators jv_numerics jv_values jv_common
// A function evaluated through its program gives what the reduction of its token list gives:
// the same value to the bit (NaN to NaN), the same table or none, and the same three error
// texts, in both number modes, in every way of calling it (a plot's point evaluator too), from a clean start or with an error
// already set, and while the logarithms are recorded for the branch tracking, the same
// logarithms counted. The input bytes are read as choices of a small expression grammar (values,
// arithmetic, functions with their refusals, tables, expression arguments) and of the values.
#include "language/compiled/cfcomposite.h"
#include "language/engine/compilepasses.h"
#include "language/engine/evaluator.h"
#include "language/engine/languagesetup.h"
#include "values/complexfunctions.h"
#include "values/evalstate.h"

#include <QString>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>

using namespace jorvane;

namespace {

class Choices {
public:
    Choices(const uint8_t *data, size_t size) : data_(data), size_(size) {}
    unsigned next(unsigned count) { return pos_ < size_ ? data_[pos_++] % count : 0; }
    bool done() const { return pos_ >= size_; }

private:
    const uint8_t *data_;
    size_t size_;
    size_t pos_ = 0;
};

const char *const Atoms[] = {"x", "y", "0", "1", "2", "3", "0.5", "1e300", "1e-300", "i",
                             "pi", "2.5", "x^2", "x^3", "(1+2i)", "-1", "(x-y)^2", "y^3"};
const char *const Binary[] = {"+", "-", "*", "/", "^", " mod ", " div "};
const char *const Unary[] = {"sin", "cos", "tan", "exp", "ln", "sqrt", "abs", "atan", "sinh",
                             "int", "log", "arg", "conj", "re", "im", "acos", "sec", "nint"};

QString expression(Choices &c, int depth)
{
    const unsigned kind = depth > 5 || c.done() ? 0 : c.next(12);
    switch (kind) {
    case 3:
    case 4:
    case 5:
        return QStringLiteral("(") + expression(c, depth + 1)
               + QString::fromUtf8(Binary[c.next(std::size(Binary))]) + expression(c, depth + 1)
               + QStringLiteral(")");
    case 6:
    case 7:
        return QString::fromUtf8(Unary[c.next(std::size(Unary))]) + QStringLiteral("(")
               + expression(c, depth + 1) + QStringLiteral(")");
    case 8:
        return QString::fromUtf8(Atoms[c.next(4) + 2]) + QStringLiteral("!");
    case 9:
        return (c.next(2) ? QStringLiteral("atan2(") : QStringLiteral("nan(0;1;"))
               + expression(c, depth + 1) + QStringLiteral(";") + expression(c, depth + 1)
               + QStringLiteral(")");
    case 10:
        return QStringLiteral("table[1;x;3]*") + expression(c, depth + 1);
    case 11:
        switch (c.next(3)) {
        case 0:
            return QStringLiteral("somme(") + expression(c, depth + 1) + QStringLiteral(";1;4)");
        case 1:
            return QStringLiteral("deriv(") + expression(c, depth + 1) + QStringLiteral(";0.5)");
        default:
            return QStringLiteral("integ(") + expression(c, depth + 1) + QStringLiteral(";0;1)");
        }
    default:
        return QString::fromUtf8(Atoms[c.next(std::size(Atoms))]);
    }
}

const TComplexData Values[] = {
    {0.0, 0.0},   {1.0, 0.0},    {-1.0, 0.0},   {0.75, 0.0},     {-2.5, 0.0},
    {1e300, 0.0}, {-1e-310, 0.0}, {0.5, -0.25}, {0.0, 1.0},      {400.0, 0.0},
    {3.14159, 0.0}, {-0.0, 0.0}, {std::numeric_limits<double>::quiet_NaN(), 0.0}, {2.0, 400.0},
    // Either side of the ends of the range where squares and cubes are multiplied out.
    {2.16e93, 0.0}, {4.65e-94, 0.0}, {1.01e140, 0.0}, {0.99e-140, 0.0},
};

struct Outcome {
    TComplexData Value;
    bool Table = false;
    QString Error, MathError, Deferred;
    // While the logarithms are recorded: whether one was worked out, and the number of the last.
    bool LnCalled = false;
    int LastLnCall = -1;
};

bool sameDouble(double a, double b)
{
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    return a == b && std::signbit(a) == std::signbit(b);
}

bool same(const Outcome &a, const Outcome &b)
{
    return sameDouble(a.Value.Real, b.Value.Real)
           && sameDouble(a.Value.Imaginary, b.Value.Imaginary) && a.Table == b.Table
           && a.Error == b.Error && a.MathError == b.MathError && a.Deferred == b.Deferred
           && a.LnCalled == b.LnCalled && a.LastLnCall == b.LastLnCall;
}

// RECORD: the evaluation runs while a driver of the branch tracking records the logarithms.
Outcome evaluate(CFcomposite &f, TPointEvaluator &point, int way, const TComplexData &x,
                 const TComplexData &y, bool startStopped, bool programs, bool record)
{
    evaluatorState().UsePrograms = programs;
    evalState().clearErrors();
    if (startStopped)
        evalState().MathErrorText = MachineErrorText();
    Outcome o;
    TTableResult table;
    const TComplexData args[2] = {x, y};
    const auto once = [&] {
        switch (way) {
        case 0: Evaluate(f, x, x, x, table, o.Value); break;
        case 1: Evaluate1(f, x, o.Value); break;
        case 2: Evaluate2(f, x, y, x, x, table, o.Value); break;
        case 3: EvaluateN(f, x, x, x, args, table, o.Value); break;
        default: point.Evaluate(x, x, x, table, o.Value); break;
        }
    };
    if (record) {
        LnTrackingDriver driver;
        o.LnCalled = driver.Probe([&] {
            once();
            o.LastLnCall = lnState().ILnCall.at(std::size_t(driver.level()));
        });
    } else {
        once();
    }
    o.Table = table != nullptr;
    o.Error = evalState().ErrorText;
    o.MathError = evalState().MathErrorText;
    o.Deferred = evalState().DeferredErrorText;
    evaluatorState().UsePrograms = true;
    return o;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool built = [] {
        SetUpLanguage();
        return true;
    }();
    (void)built;
    if (size > 200)
        size = 200;
    Choices c(data, size);
    evalState().reset();
    const TComplexData x = Values[c.next(std::size(Values))];
    const TComplexData y = Values[c.next(std::size(Values))];
    const bool startStopped = c.next(8) == 0;
    const bool record = c.next(4) == 0;
    const QString text = expression(c, 0);

    CFcomposite f;
    if (!CompileExpression(text, f))
        return 0;
    for (int round = 0; round < 2; ++round) {
        evalState().BNumberModeReal = round == 1;
        // Way 4: a plot's point evaluator, against Evaluate.
        TPointEvaluator point(&f);
        for (int way = 0; way < 5; ++way) {
            // The program first (made on the first run, reused on the second), then the tokens.
            for (int again = 0; again < 2; ++again) {
                const Outcome fast = evaluate(f, point, way, x, y, startStopped, true, record);
                const Outcome slow =
                    evaluate(f, point, way == 4 ? 0 : way, x, y, startStopped, false, record);
                if (!same(fast, slow)) {
                    std::fprintf(stderr,
                                 "%s mode %d way %d x=%g%+gi: program %.17g%+.17gi [%s|%s|%s] "
                                 "ln %d %d tokens %.17g%+.17gi [%s|%s|%s] ln %d %d\n",
                                 qPrintable(text), round, way, x.Real, x.Imaginary,
                                 fast.Value.Real, fast.Value.Imaginary, qPrintable(fast.Error),
                                 qPrintable(fast.MathError), qPrintable(fast.Deferred),
                                 int(fast.LnCalled), fast.LastLnCall, slow.Value.Real,
                                 slow.Value.Imaginary, qPrintable(slow.Error),
                                 qPrintable(slow.MathError), qPrintable(slow.Deferred),
                                 int(slow.LnCalled), slow.LastLnCall);
                    std::abort();
                }
            }
        }
    }
    evalState().reset();
    return 0;
}
