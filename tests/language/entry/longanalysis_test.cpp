// Lines that are long to analyse or to compute, end to end through the headless calculator:
// very long lines, a computation the user stops, and a chain of definitions deeper than the
// evaluator follows.
#include "entryvaluefixture.h"

#include "common/program/progresshost.h"

namespace jorvane {
namespace {

TEST_F(CalculatorLineTest, VeryLongLinesAreAnalysedWhole)
{
    const int n = 20000;
    QString sum = QStringLiteral("1");
    for (int i = 1; i < n; ++i)
        sum += QStringLiteral("+1");
    QString table = QStringLiteral("som_vect(table[1");
    for (int i = 2; i <= n; ++i)
        table += QLatin1Char(';') + QString::number(i);
    table += QStringLiteral("])");
    const struct {
        QString line, result;
    } cases[] = {
        {sum, QString::number(n)},
        // sin(0) = 0 at every depth.
        {QString(QStringLiteral("sin(")).repeated(2000) + QLatin1Char('0') + QString(2000, QLatin1Char(')')),
         QStringLiteral("0")},
        {QString(n, QLatin1Char('(')) + QStringLiteral("7") + QString(n, QLatin1Char(')')), QStringLiteral("7")},
        // 1 + 2 + ... + n.
        {table, QString::number(qint64(n) * (n + 1) / 2)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line.left(40).toStdString());
        EXPECT_EQ(enter(c.line), c.result);
    }
    // Semicolons out of place, each reported: too many arguments of sin, or none to separate.
    const QString ones = QString(QStringLiteral(";1")).repeated(n);
    EXPECT_TRUE(enter(QStringLiteral("sin(1") + ones + QLatin1Char(')'))
                    .startsWith(QStringLiteral("trop d'arguments")));
    EXPECT_TRUE(enter(QStringLiteral("1") + ones).startsWith(QStringLiteral("erreur de syntaxe")));
    // A long name keeps its value.
    const QString name = QString(100000, QLatin1Char('w'));
    enter(name + QStringLiteral("=5"));
    EXPECT_EQ(enter(name + QStringLiteral("+1")), QStringLiteral("6"));
}

// Square brackets nest as deep as a table file may (999 levels) and no deeper: a deeper line
// is refused at once, where a literal 100,000 brackets deep once took 13 s.
TEST_F(CalculatorLineTest, BracketsNestedDeeperThanATableFileAreRefused)
{
    const QString refused = QStringLiteral("trop de crochets imbriqués (au plus 999 niveaux)");
    const auto brackets = [](int depth, const QString &inside) {
        return QStringLiteral("table") + QString(depth, QLatin1Char('[')) + inside
               + QString(depth, QLatin1Char(']'));
    };
    const auto literals = [](int depth, const QString &inside) {
        return QString(QStringLiteral("table[")).repeated(depth) + inside
               + QString(depth, QLatin1Char(']'));
    };
    // The one element of a table 999 deep, shown with its 999 indices.
    const auto deepest = [](const QString &value) {
        return QStringLiteral("[") + QString(QStringLiteral("0; ")).repeated(998)
               + QStringLiteral("0]=") + value;
    };
    EXPECT_TRUE(enter(brackets(999, QStringLiteral("1"))).startsWith(deepest(QStringLiteral("1"))));
    EXPECT_TRUE(enter(literals(999, QStringLiteral("1+1"))).startsWith(deepest(QStringLiteral("2"))));
    for (const QString &line : {brackets(1000, QStringLiteral("1")), literals(1000, QStringLiteral("1")),
                                brackets(100000, QStringLiteral("1")),
                                literals(100000, QStringLiteral("1")),
                                QStringLiteral("table[1;2]") + brackets(1000, QStringLiteral("0")).mid(5)}) {
        SCOPED_TRACE(line.left(40).toStdString());
        EXPECT_EQ(enter(line), refused);
    }
}

// Numbers typed again are read once per line: every form keeps its own value and its shown
// text, also past the numbers remembered; a long line memorised keeps every constant.
TEST_F(CalculatorLineTest, RepeatedNumbersAndLongDefinitionsKeepTheirValues)
{
    // 1 + 2 + ... + n, each number typed as k and again as k.0 (both k): n (n + 1).
    const int n = 3000;
    QString distinct = QStringLiteral("0");
    for (int k = 1; k <= n; ++k)
        distinct += QStringLiteral("+%1+%1.0").arg(k);
    EXPECT_EQ(enter(distinct), QString::number(qint64(n) * (n + 1)));
    const struct {
        QString line, entry, result;
    } cases[] = {
        // Forms of one number, and the same text in turn with another.
        {QStringLiteral("1.50+1.50+1,5+1.50"), QStringLiteral("1.5+1.5+1.5+1.5"), QStringLiteral("6")},
        {QStringLiteral("2i+2i-1e1+2i"), QStringLiteral("2i+2i-10+2i"), QStringLiteral("-10+6i")},
        {QStringLiteral("1e400+1e400"), QStringLiteral("1e400+1e400"), QStringLiteral("erreur de syntaxe ou machine")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        EXPECT_EQ(enter(c.line), c.result);
        EXPECT_EQ(calc->RichEditExpression().Text(), c.entry);
    }
    // A long sum memorised: 1 + 2 + ... + m; a table with an element folded from a call.
    const int m = 5000;
    QString sum = QStringLiteral("1");
    for (int k = 2; k <= m; ++k)
        sum += QLatin1Char('+') + QString::number(k);
    EXPECT_EQ(memoriseAs(QStringLiteral("sq"), sum).Outcome, TMemoriseOutcome::Memorised);
    EXPECT_EQ(enter(QStringLiteral("sq+1")), QString::number(qint64(m) * (m + 1) / 2 + 1));
    EXPECT_EQ(memoriseAs(QStringLiteral("wt"), QStringLiteral("table[3;sqrt(16);5]*2")).Outcome,
              TMemoriseOutcome::Memorised);
    EXPECT_EQ(enter(QStringLiteral("som_vect(wt)")), QStringLiteral("24"));
}

// A progress host whose user presses Stop as soon as the wait window first pumps events.
class StopAtFirstPump final : public IProgressHost {
public:
    int OpenProgressWindow(const QString &, bool) override { return 0; }
    void UpdateProgressWindow(const QString &, bool, int) override {}
    void CloseProgressWindow(bool, int) override {}
    void UpdateWaitWindow(const QString &, bool, int, bool, double, bool) override
    {
        ++Pumps;
        stopFlags().WaitStopFlag = true;
    }
    int ShowWaitWindow(const QString &caption, bool) override
    {
        Captions << caption;
        return 3;
    }
    void CloseWaitWindow(int level) override { Closed.push_back(level); }

    int Pumps = 0;
    QStringList Captions;
    std::vector<int> Closed;
};

// The literals of a long line: a line refused half way leaves nothing to the next one; a stored
// definition keeps every literal, whether its cells are taken over whole or copied (a call
// folded to its value leaves a cell no token uses).
TEST_F(CalculatorLineTest, LiteralsOfLongLinesGoWithTheirLine)
{
    const int n = 4000;
    QString ones = QStringLiteral("1");
    for (int k = 1; k < n; ++k)
        ones += QStringLiteral("+1");
    EXPECT_EQ(enter(ones + QStringLiteral("+)")), QStringLiteral("erreur de syntaxe"));
    EXPECT_EQ(enter(ones + QStringLiteral("+zq")), QStringLiteral("erreur de syntaxe"));
    EXPECT_EQ(enter(ones), QString::number(n));
    // 1 + 2 + ... + m.
    const int m = 3000;
    QString sum = QStringLiteral("1");
    for (int k = 2; k <= m; ++k)
        sum += QLatin1Char('+') + QString::number(k);
    const qint64 total = qint64(m) * (m + 1) / 2;
    enter(QStringLiteral("pv(x)=x+") + sum);
    enter(QStringLiteral("pw(x)=x*sqrt(16)+") + sum);
    EXPECT_EQ(enter(QStringLiteral("pv(2)")), QString::number(total + 2));
    EXPECT_EQ(enter(QStringLiteral("pw(2)")), QString::number(total + 8));
    EXPECT_EQ(enter(QStringLiteral("pv(1)+pw(1)")), QString::number(2 * total + 5));
}

TEST_F(CalculatorLineTest, ALongComputationShowsTheWaitWindowAndStopsWhenAsked)
{
    StopAtFirstPump host;
    setProgressHost(&host);
    // Each derivative evaluates the one inside many times: far longer than the wait threshold.
    const QString shown = enter(QStringLiteral("deriv(deriv(deriv(x^8;x);x);x)"));
    setProgressHost(nullptr);
    stopFlags().reset();
    EXPECT_EQ(host.Captions, QStringList{QStringLiteral("Veuillez patienter...")});
    EXPECT_EQ(host.Closed, std::vector<int>{3});
    // Nothing went on after the stop: the events were pumped once or little more.
    EXPECT_GE(host.Pumps, 1);
    EXPECT_LE(host.Pumps, 3);
    EXPECT_EQ(shown, QStringLiteral("deriv: calcul arrêté"));
    // The next line is computed as usual.
    EXPECT_EQ(enter(QStringLiteral("2+3")), QStringLiteral("5"));
}

// Stopped, a sum or a product outside any operator's expression argument gives what it had
// computed, and the line goes on from that value; inside an expression argument the stop ends
// the operator around it. The terms are reduced token by token, so that the stop is seen
// inside a term, where the evaluator looks at it.
TEST_F(CalculatorLineTest, AStoppedSumGivesItsPartialValueUnlessInsideAnotherOperator)
{
    evaluatorState().UsePrograms = false;
    // Each term is 1: a sum stopped after k terms gives k, a product 1.
    const QString terms = QStringLiteral("(n^0;1;2000000000)");
    const struct {
        QString line, result; // empty: the partial sum
    } cases[] = {
        {QStringLiteral("somme") + terms, QString()},
        {QStringLiteral("somme") + terms + QStringLiteral("*0+7"), QStringLiteral("7")},
        {QStringLiteral("1+produit") + terms, QStringLiteral("2")},
        // A partial sum there would give a zero and a derivative from a sum cut anywhere.
        {QStringLiteral("solzero(somme") + terms + QStringLiteral("-x;0;3000000000)"),
         QStringLiteral("solzero: calcul arrêté")},
        {QStringLiteral("deriv(somme") + terms + QStringLiteral("*x;x)"),
         QStringLiteral("somme: calcul arrêté")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        StopAtFirstPump host;
        setProgressHost(&host);
        const QString shown = enter(c.line);
        setProgressHost(nullptr);
        EXPECT_GE(host.Pumps, 1);
        if (c.result.isEmpty()) {
            bool number = false;
            const qint64 k = shown.toLongLong(&number);
            EXPECT_TRUE(number) << shown.toStdString();
            EXPECT_GE(k, 1);
            EXPECT_LT(k, 2000000000);
        } else {
            EXPECT_EQ(shown, c.result);
        }
        EXPECT_EQ(calc->StatusState, c.result.endsWith(QStringLiteral("calcul arrêté")) ? 0 : 1);
    }
    stopFlags().reset();
}

TEST_F(CalculatorLineTest, AChainOfDefinitionsDeeperThanTheEvaluatorFollowsIsNotStored)
{
    const auto stored = [](int k) {
        return definitionStore().DefinitionHeads.contains(QStringLiteral("ga%1(x)").arg(k));
    };
    enter(QStringLiteral("ga1(x)=x+1"));
    ASSERT_TRUE(stored(1));
    int refused = 0;
    QString message;
    for (int k = 2; k <= 260 && refused == 0; ++k) {
        const QString shown = enter(QStringLiteral("ga%1(x)=ga%2(x)+1").arg(k).arg(k - 1));
        if (!stored(k)) {
            refused = k;
            message = shown;
        }
    }
    // Every stored operator is called by the next one: the chain stops near the depth the
    // evaluator follows, with its own message, and the refused definition is not kept.
    ASSERT_GT(refused, MaxEvaluationDepth - 5);
    ASSERT_LE(refused, MaxEvaluationDepth + 2);
    EXPECT_TRUE(message.contains(QStringLiteral("appels imbriqués"))) << message.toStdString();
    EXPECT_FALSE(message.contains(QStringLiteral("récursive"))) << message.toStdString();
    EXPECT_FALSE(stored(refused));
    EXPECT_TRUE(stored(refused - 1));
    EXPECT_EQ(calc->MemoriseCaption, QString());
    // The shorter chains work: ga_k(x) = x + k.
    EXPECT_EQ(enter(QStringLiteral("ga100(2)")), QStringLiteral("102"));
}

} // namespace
} // namespace jorvane
