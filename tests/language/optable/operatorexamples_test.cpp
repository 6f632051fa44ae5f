/*
 * Checks how example texts are loaded, matched to an operator and handed out in turn. The fixture
 * resets the shared example state and loads a small text, so the cursors a test sees are those it
 * moved itself. Lookup by operator name and lookup by group number advance the same cursors,
 * numeric and graph ones apart, which makes the order of calls inside a test part of what it
 * expects. Later tests load the shipped catalogue, send its numeric examples through a separate
 * calculator process and compare some results with known values, or feed in damaged texts.
 */
#include "tablefixture.h"

#include "language/optable/operatorexamples.h"

#include <QDir>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <cmath>

namespace jorvane {
namespace {

// A small examples text in the shipped grammar: three groups, the last one without graph
// examples, and a group count that runs past the end of the text.
const char *const Fixture =
    "5\n"
    "\n"
    "x*y\nng\n3\n0\n2*3\n(1+i)*(1-i)\n-2*4.5\nyg\n2\n0\n"
    "-10.0 10.0 -10.0 10.0 2.0 2.0\nx*x\n-5 5 -5 5 1 1\n3*x\n\n"
    "x!\nng\n1\n0\n5!\nyg\n1\n0\n0 10 0 100 1 10\nx!\n\n"
    "Point_Hist3D(tab)\nng\n4\n0\na\nb\nc\nd\nyg\n0\n0\n\n"
    "end\n";

class ExamplesTest : public OperatorTableTest {
protected:
    void SetUp() override
    {
        OperatorTableTest::SetUp();
        // Cleared before the load: a cursor left by an earlier test would shift the Index and Text
        // expected here.
        operatorExamples().reset();
        LoadExamplesText(QString::fromUtf8(Fixture));
    }
};

TEST_F(ExamplesTest, NumericExamplesCycle)
{
    // The fourth entry repeats the first because the cursor wraps after the third example: with
    // Index as k % 3 + 1, k = 2 gives 3 and k = 3 gives 1 again.
    const char *expected[] = {"2*3", "(1+i)*(1-i)", "-2*4.5", "2*3"};
    for (int k = 0; k < 4; ++k) {
        const TOperatorExample e = FindOperatorExample(QStringLiteral("x*y"), 0);
        ASSERT_TRUE(e.Found);
        EXPECT_EQ(e.Text, QString::fromUtf8(expected[k]));
        EXPECT_EQ(e.Index, k % 3 + 1);
        EXPECT_EQ(e.Count, 3);
    }
    EXPECT_EQ(operatorExamples().LastNumericExampleGroup, 0);
    EXPECT_EQ(operatorExamples().LastNumericExampleCount, 3);
    // The next example of the last operator, by its group.
    EXPECT_EQ(GetNumericExample(0).Text, QStringLiteral("(1+i)*(1-i)"));
}

TEST_F(ExamplesTest, GraphExamplesCarryTheirDomain)
{
    // The second argument picks the kind, 0 for numeric and 1 for graph examples. A graph example
    // takes two lines of the text, the domain and then the expression.
    TOperatorExample e = FindOperatorExample(QStringLiteral("x*y"), 1);
    ASSERT_TRUE(e.Found);
    EXPECT_EQ(e.Text, QStringLiteral("x*x"));
    EXPECT_EQ(e.DomainText, QStringLiteral("-10.0 10.0 -10.0 10.0 2.0 2.0"));
    // Asking by group goes on from the example just given by name, hence the second of the two.
    e = GetGraphExample(0);
    EXPECT_EQ(e.Text, QStringLiteral("3*x"));
    EXPECT_EQ(e.DomainText, QStringLiteral("-5 5 -5 5 1 1"));
    EXPECT_EQ(e.Index, 2);
    EXPECT_EQ(operatorExamples().LastGraphExampleGroup, 0);
    // The numeric cursor did not move.
    EXPECT_EQ(FindOperatorExample(QStringLiteral("x*y"), 0).Index, 1);
}

TEST_F(ExamplesTest, MatchingAndMisses)
{
    // The bare sign finds the group headed x!, so a name need not equal the whole heading.
    const TOperatorExample bang = FindOperatorExample(QStringLiteral("!"), 0);
    ASSERT_TRUE(bang.Found);
    EXPECT_EQ(bang.Text, QStringLiteral("5!"));
    EXPECT_FALSE(FindOperatorExample(QStringLiteral("sin(x)"), 0).Found);
    EXPECT_FALSE(FindOperatorExample(QStringLiteral("point_hist3d(t)"), 1).Found);
    EXPECT_FALSE(FindOperatorExample(QStringLiteral("x*y"), 2).Found);
    // The text holds groups 0 to 2; a number past them gives an example that is not found.
    EXPECT_FALSE(GetNumericExample(17).Found);
}

TEST_F(ExamplesTest, HistogramExamplesOpenTheShippedTables)
{
    operatorExamples().ProgramFolder = QStringLiteral("/opt/jorvane/");
    const QString path = QDir(QStringLiteral("/opt/jorvane")).filePath(QStringLiteral("exemples/point_hist3dex3.jtb"));
    // These two calls only move the cursor, so that the third returns Index 3 and names the file
    // numbered 3 instead of giving the text line c.
    FindOperatorExample(QStringLiteral("Point_Hist3D(tab)"), 0);
    FindOperatorExample(QStringLiteral("Point_Hist3D(tab)"), 0);
    const TOperatorExample third = FindOperatorExample(QStringLiteral("Point_Hist3D(tab)"), 0);
    EXPECT_EQ(third.Index, 3);
    EXPECT_EQ(third.Text, QStringLiteral("point_hist3d(openfile_tab(\"") + path + QStringLiteral("\"))"));
    // No table goes with this number, so the file name between the quotes stays empty.
    EXPECT_EQ(BuildPointHistExample(7), QStringLiteral("point_hist3d(openfile_tab(\"\"))"));
    // A folder whose name holds a double quote cannot be named between quotes.
    operatorExamples().ProgramFolder = QStringLiteral("/opt/jor\"vane");
    EXPECT_EQ(BuildPointHistExample(0), QStringLiteral("point_hist3d(openfile_tab(\"\"))"));
}

// The shipped catalogue: the group count line, 160 groups of at least one numeric example,
// and every numeric example analysed without error by the calculator (through the headless
// driver), some against known values.
TEST_F(ExamplesTest, EveryShippedNumericExampleAnalysesWithoutError)
{
    const QString data = QStringLiteral(JORVANE_TEST_DATA "/../../../data");
    ASSERT_TRUE(LoadExamplesFile(data + QStringLiteral("/operator_examples.txt")));
    operatorExamples().ProgramFolder = data;
    EXPECT_EQ(operatorExamples().Lines.value(0), QStringLiteral("183"));
    QStringList lines;
    int groups = 0;
    for (;; ++groups) {
        // This call already takes the first example, so the inner loop starts at 1: a Count of 3
        // adds two more, and the cursor does not wrap round to a duplicate.
        const TOperatorExample first = GetNumericExample(groups);
        if (!first.Found)
            break;
        lines.append(first.Text);
        for (int k = 1; k < first.Count; ++k)
            lines.append(GetNumericExample(groups).Text);
    }
    EXPECT_EQ(groups, 160);
    // Reading and writing table files asks the user for a name: not here.
    lines.removeIf([](const QString &l) {
        // Only an openfile_tab with an empty name is dropped; a line that names its file is still
        // analysed.
        return l.startsWith(QLatin1String("openfile_tab(\"\"")) || l.startsWith(QLatin1String("writefile_tab("));
    });
    QProcess driver;
    driver.start(QStringLiteral(JORVANE_ANALYSE_DRIVER), {});
    ASSERT_TRUE(driver.waitForStarted());
    driver.write(lines.join(QLatin1Char('\n')).toUtf8() + '\n');
    // Closing the channel gives the driver its end of input; while it stays open, a driver reading
    // to the end would not finish and the wait below would run out.
    driver.closeWriteChannel();
    ASSERT_TRUE(driver.waitForFinished(120000));
    const QList<QByteArray> out = driver.readAllStandardOutput().split('\n');
    // The output may split into one piece more than there are lines, the empty one after the last
    // newline; fewer pieces would make out[i] run past the end.
    ASSERT_GE(out.size(), lines.size());
    QHash<QString, QString> results;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QJsonObject o = QJsonDocument::fromJson(out[i]).object();
        EXPECT_NE(o.value(QStringLiteral("state")).toInt(), 0)
            << lines[i].toStdString() << ": " << o.value(QStringLiteral("result")).toString().toStdString();
        results.insert(lines[i], o.value(QStringLiteral("result")).toString());
    }
    // Known values.
    const struct {
        const char *line;
        double value;
    } known[] = {
        {"integ(cos(x); 0; 3)", std::sin(3.0)},
        {"gamma(0.5)", std::sqrt(M_PI)},
        {"somme(1/n^2; 1; 1000)", 1.6439345666815615}, // pi^2/6 less the tail after 1000
        {"solZero(x^2-2; 0; 2)", std::sqrt(2.0)},
        {"det_mat(table[[1;2];[3;4]])", -2},
        {"cnk(52; 5)", 2598960},
        {"erf(1)", std::erf(1.0)},
        {"zeta(2)", M_PI * M_PI / 6},
        {"sqrt(2)", std::sqrt(2.0)},
        {"5!", 120},
    };
    for (const auto &k : known) {
        const QString line = QString::fromUtf8(k.line);
        ASSERT_TRUE(results.contains(line)) << k.line;
        QString shown = results.value(line);
        shown.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double v = shown.toDouble(&ok);
        ASSERT_TRUE(ok) << k.line << " gives " << shown.toStdString();
        // The tolerance is relative above 1 and absolute below it: about 0.26 for 2598960, but
        // 1e-7 for a value under 1.
        EXPECT_NEAR(v, k.value, 1e-7 * std::max(1.0, std::fabs(k.value))) << k.line;
    }
}

TEST_F(ExamplesTest, ShippedTextStartsWithTheAdditionGroup)
{
    ASSERT_TRUE(LoadExamplesFile(QStringLiteral(JORVANE_TEST_DATA "/../../../data/operator_examples.txt")));
    TOperatorExample e = FindOperatorExample(QStringLiteral("x+y"), 0);
    EXPECT_EQ(e.Text, QStringLiteral("1.67+5.34"));
    EXPECT_EQ(e.Count, 2);
    e = FindOperatorExample(QStringLiteral("x+y"), 1);
    EXPECT_EQ(e.Text, QStringLiteral("x+x"));
    EXPECT_EQ(e.DomainText, QStringLiteral("-10.0 10.0 -10.0 10.0 2.0 2.0"));
    // A failed load keeps both the catalogue and its cursors, so the next call still gives the
    // second of the two numeric examples.
    EXPECT_FALSE(LoadExamplesFile(QStringLiteral("/nonexistent/examples.txt")));
    EXPECT_EQ(FindOperatorExample(QStringLiteral("x+y"), 0).Text, QStringLiteral("(1-i)+(3i-4)"));
}

TEST_F(ExamplesTest, DamagedTextsEndTheScanQuietly)
{
    // In turn: no text at all, a group count far beyond the text, a negative numeric count with a
    // graph count past the end, and a first line that is no number.
    for (const char *text : {"", "999999999\n", "3\n\nx\nng\n-4\n0\nyg\n77777\n0\n", "abc"}) {
        LoadExamplesText(QString::fromUtf8(text));
        EXPECT_FALSE(FindOperatorExample(QStringLiteral("y"), 0).Found) << text;
        const TOperatorExample g = GetGraphExample(0);
        EXPECT_LE(g.Index, g.Count) << text;
        // The cursor storage must not be sized from the count the text claims, here up to
        // 999999999.
        EXPECT_LE(operatorExamples().ExampleCursors.size(), 12u) << text;
    }
}

} // namespace
} // namespace jorvane
