// The outline cases of data/outline_cases.txt, each run through the objects tool and compared
// with what it prints.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Reads command lines with their expected output from a text file, runs the objects tool once per
// command line and checks what it prints. readCases turns the file into cases, the test starts
// their processes in overlapping fashion, then goes through the results in file order. Printed
// lines are split into points and named lines, and numbers are compared with a tolerance through
// near and sameFields.
struct Case {
    int Line = 0;
    QStringList Args;
    QStringList Expected;
};

// Blank lines separate cases: the first line of a block holds the tool's arguments, the following
// ones its expected output. A file that cannot be opened gives an empty list.
QList<Case> readCases(const QString &path)
{
    QList<Case> cases;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return cases;
    int number = 0;
    bool open = false;
    for (const QByteArray &raw : f.readAll().split('\n')) {
        ++number;
        const QString line = QString::fromUtf8(raw).trimmed();
        // Skipped before the blank-line check, so a comment inside a block does not end it.
        if (line.startsWith(u'#'))
            continue;
        if (line.isEmpty()) {
            open = false;
            continue;
        }
        if (!open) {
            // The number counts comments and blank lines too, so it is the line an editor shows.
            cases.append({number, line.split(u' ', Qt::SkipEmptyParts), {}});
            open = true;
        } else {
            cases.last().Expected.append(line);
        }
    }
    return cases;
}

// Numbers may differ by less than 0.0015, so 1.234 matches 1.235 but not 1.236; if either field is
// not a number, the texts must be equal.
bool near(const QString &a, const QString &b)
{
    bool okA = false, okB = false;
    const double x = a.toDouble(&okA), y = b.toDouble(&okB);
    if (!okA || !okB)
        return a == b;
    return std::fabs(x - y) < 0.0015;
}

bool sameFields(const QStringList &a, const QStringList &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (!near(a[i], b[i]))
            return false;
    return true;
}

bool isPoint(const QStringList &fields)
{
    bool ok = false;
    return fields.size() == 2 && (fields[0].toDouble(&ok), ok);
}

} // namespace

TEST(ObjectsTool, OutlineCases)
{
    const QList<Case> cases = readCases(QStringLiteral(JORVANE_TEST_DATA "/outline_cases.txt"));
    // Without this, an unreadable file would leave both loops empty and the test would pass.
    ASSERT_GT(cases.size(), 40);
    // The tool runs for several cases at once; each case is checked in order.
    constexpr qsizetype Batch = 8;
    std::vector<std::unique_ptr<QProcess>> tools(cases.size());
    for (qsizetype i = 0; i < cases.size(); ++i) {
        // Case 8 starts only after waiting for case 0, which limits how many processes overlap.
        if (i >= Batch)
            tools[i - Batch]->waitForFinished(20000);
        tools[i] = std::make_unique<QProcess>();
        tools[i]->start(QStringLiteral(JORVANE_OBJECTS_TOOL), cases[i].Args);
    }
    for (qsizetype i = 0; i < cases.size(); ++i) {
        const Case &c = cases[i];
        QProcess &tool = *tools[i];
        SCOPED_TRACE(QStringLiteral("line %1: %2").arg(c.Line).arg(c.Args.join(u' ')).toStdString());
        // A finished tool does not wait again.
        ASSERT_TRUE(tool.state() == QProcess::NotRunning || tool.waitForFinished(20000));
        ASSERT_EQ(tool.exitStatus(), QProcess::NormalExit);
        ASSERT_EQ(tool.exitCode(), 0);
        QList<QStringList> points;
        QList<QStringList> others;
        for (const QByteArray &raw : tool.readAllStandardOutput().split('\n')) {
            const QStringList fields = QString::fromUtf8(raw).split(u' ', Qt::SkipEmptyParts);
            if (fields.isEmpty())
                continue;
            (isPoint(fields) ? points : others).append(fields);
        }
        // Bare coordinate pairs are gathered here and compared after the loop, since together they
        // state the whole outline in order.
        QList<QStringList> wantPoints;
        for (const QString &e : c.Expected) {
            const QStringList want = e.split(u' ', Qt::SkipEmptyParts);
            if (isPoint(want)) {
                wantPoints.append(want);
            } else if (want[0] == u"points") {
                EXPECT_EQ(points.size(), want[1].toInt());
            } else if (want[0] == u"has") {
                const QStringList xy = want.mid(1);
                EXPECT_TRUE(std::any_of(points.begin(), points.end(),
                                        [&](const QStringList &p) { return sameFields(p, xy); }))
                    << "no point near " << e.toStdString();
            } else {
                // Any other line is matched by its first word to the first printed line starting
                // with it.
                const auto it = std::find_if(others.begin(), others.end(),
                                             [&](const QStringList &o) { return o[0] == want[0]; });
                ASSERT_NE(it, others.end()) << e.toStdString();
                EXPECT_TRUE(sameFields(*it, want)) << it->join(u' ').toStdString() << " instead of "
                                                   << e.toStdString();
            }
        }
        if (!wantPoints.isEmpty()) {
            // Stops the test on a count mismatch, which keeps the indexing below in range.
            ASSERT_EQ(points.size(), wantPoints.size());
            for (qsizetype i = 0; i < points.size(); ++i)
                EXPECT_TRUE(sameFields(points[i], wantPoints[i]))
                    << "point " << i << ": " << points[i].join(u' ').toStdString();
        }
    }
}
