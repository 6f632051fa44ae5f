/*
 * Hands out example expressions for operators from a text kept as lines. Loading splits the text
 * and sets the cursors to zero; each request then goes to scanExamples with a test that picks the
 * group. Groups vary in length, so the scan starts at the top each time and uses the counts in
 * each group to find the next. The lines and cursors are shared through operatorExamples(), which
 * is how repeated requests move on to the next example.
 */
#include "language/optable/operatorexamples.h"

#include "common/files/fileaccess.h"
#include "common/text/numberformat.h"
#include "language/optable/operatortable.h"

#include <QDir>

#include <algorithm>

namespace jorvane {

namespace {

// The examples file is a few hundred kilobytes; anything far larger is not one.
constexpr qint64 MaxExamplesFileBytes = qint64(16) * 1024 * 1024;

// A position past the end reads as an empty line, so a truncated text yields empty examples and
// zero counts instead of an invalid access.
QString lineAt(const QStringList &lines, qsizetype i)
{
    return i >= 0 && i < lines.size() ? lines[i] : QString();
}

// A missing, unreadable or negative count is taken as 0.
int countAt(const QStringList &lines, qsizetype i)
{
    bool ok = false;
    const int n = lineAt(lines, i).trimmed().toInt(&ok);
    return ok && n > 0 ? n : 0;
}

// A group takes several lines, so a count above the number of lines only means "to the end";
// capping it keeps a damaged count from sizing the cursors beyond reason.
int groupCount(const QStringList &lines)
{
    return int(std::min<qsizetype>(countAt(lines, 0), lines.size()));
}

// Compares operators by name alone and without regard to case: "F(x;y)" and "f(a)" both give "f".
QString templateKey(const QString &text)
{
    const QString lower = text.toLower();
    const qsizetype paren = lower.indexOf(QLatin1Char('('));
    return paren < 0 ? lower : lower.left(paren);
}

QString rowName(int row, const char *fallback)
{
    const TOperatorTable &t = operatorTable();
    return t.validRow(row) ? t.OpStringNames[row] : QString::fromLatin1(fallback);
}

// Scans the groups; select tells which group to take. kind 0 numeric, 1 graph.
template <typename Select>
TOperatorExample scanExamples(int kind, Select select)
{
    OperatorExamples &ex = operatorExamples();
    const QStringList &lines = ex.Lines;
    const int groups = groupCount(lines);
    // Cursor changes go to a copy that replaces the state at the end.
    std::vector<std::array<int, 2>> cursors = ex.ExampleCursors;
    // Groups without a cursor yet start at their first example.
    if (int(cursors.size()) < groups)
        cursors.resize(std::size_t(groups), {0, 0});

    TOperatorExample result;
    bool pointHist = false;
    qsizetype p = 2;
    for (int g = 0; g < groups && p < lines.size(); ++g) {
        const QString templ = lineAt(lines, p);
        const bool match = select(g, templ);
        const int n = countAt(lines, p + 2);
        const qsizetype numeric = p + 4;
        const qsizetype graphHead = numeric + n;
        const int m = countAt(lines, graphHead + 1);
        const qsizetype graph = graphHead + 3;
        if (match) {
            pointHist = templateKey(templ) == rowName(operatorTable().RowPointHist3D, "point_hist3d");
            const int count = kind == 0 ? n : m;
            // The first matching group settles the search: without examples of the wanted kind,
            // the result stays not found and no cursor moves.
            if (count == 0)
                break;
            int &cursor = cursors[std::size_t(g)][std::size_t(kind)];
            if (cursor < 0 || cursor >= count)
                cursor = 0;
            result.Found = true;
            result.Index = cursor + 1;
            result.Count = count;
            if (kind == 0) {
                result.Text = lineAt(lines, numeric + cursor);
                ex.LastNumericExampleGroup = g;
                ex.LastNumericExampleCount = n;
            } else {
                result.DomainText = lineAt(lines, graph + 2 * cursor);
                result.Text = lineAt(lines, graph + 2 * cursor + 1);
                ex.LastGraphExampleGroup = g;
                ex.LastGraphExampleCount = m;
            }
            // Steps to the next example and wraps: with three examples, cursor 2 goes back to 0.
            cursor = (cursor + 1) % count;
            break;
        }
        p = graph + 2 * qsizetype(m) + 1;
    }
    ex.ExampleCursors = std::move(cursors);
    // For this operator the text read from the lines is replaced by a built one, as it has to name
    // a file under the current program folder. Index is 1-based, hence the - 1.
    if (result.Found && pointHist)
        result.Text = BuildPointHistExample(result.Index - 1);
    return result;
}

} // namespace

OperatorExamples &operatorExamples()
{
    static OperatorExamples state;
    return state;
}

void LoadExamplesText(const QString &text)
{
    OperatorExamples &ex = operatorExamples();
    QString normalised = text;
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    ex.Lines = normalised.split(QLatin1Char('\n'));
    ex.ExampleCursors.assign(std::size_t(groupCount(ex.Lines)), {0, 0});
}

bool LoadExamplesFile(const QString &path)
{
    QByteArray bytes;
    if (!ReadRegularFile(path, MaxExamplesFileBytes, bytes))
        return false;
    LoadExamplesText(QString::fromUtf8(bytes));
    return true;
}

TOperatorExample FindOperatorExample(const QString &operatorText, int kind)
{
    if (kind != 0 && kind != 1)
        return {};
    const QString key = templateKey(operatorText);
    return scanExamples(kind, [&](int, const QString &templ) {
        // Besides equal names, a bare "!" must find the template "x!", whose key keeps the "x".
        return templateKey(templ) == key || templ == operatorText
               || (templ == QLatin1String("x!") && operatorText == QLatin1String("!"));
    });
}

TOperatorExample GetNumericExample(int group)
{
    return scanExamples(0, [group](int g, const QString &) { return g == group; });
}

TOperatorExample GetGraphExample(int group)
{
    return scanExamples(1, [group](int g, const QString &) { return g == group; });
}

// `n` is 0-based but the file names count from 1: with folder "app/" and the fallback names, n = 1
// gives point_hist3d(openfile_tab("app/exemples/point_hist3dex2.jtb")). Outside 0 to 3 the quotes
// stay empty.
QString BuildPointHistExample(int n)
{
    const TOperatorTable &t = operatorTable();
    QString file;
    QString folder = operatorExamples().ProgramFolder;
    // The name goes between double quotes: a folder holding one cannot be named there, and
    // the example then names no file, like a fifth example.
    if (n >= 0 && n <= 3 && !folder.contains(QLatin1Char('"'))) {
        while (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
            folder.chop(1);
        file = QDir(folder).filePath(QStringLiteral("exemples/point_hist3dex")
                                     + FormatInteger(n + 1) + QStringLiteral(".jtb"));
    }
    return rowName(t.RowPointHist3D, "point_hist3d") + QLatin1Char('(')
           + rowName(t.RowOpenFileTab, "openfile_tab") + QStringLiteral("(\"") + file
           + QStringLiteral("\"))");
}

} // namespace jorvane
