// The language, line by line, through the headless driver: every case of
// data/analysis_cases.txt is typed in order into one calculator, and the fields it names are
// compared with what the driver prints.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>

namespace {

struct Case {
    int Line = 0;
    QString Entry;
    QList<std::pair<QString, QString>> Expected;
};

// A case: the entry, then pairs of a field name and its expected text, separated by tabs;
// "\r" in an expected text is a carriage return. "#options ..." gives the driver's options.
bool readCases(const QString &path, QStringList &options, QList<Case> &cases)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    int number = 0;
    for (const QByteArray &raw : f.readAll().split('\n')) {
        ++number;
        const QString line = QString::fromUtf8(raw);
        if (line.startsWith(QStringLiteral("#options ")))
            options = line.mid(9).split(u' ', Qt::SkipEmptyParts);
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList fields = line.split(u'\t');
        Case c;
        c.Line = number;
        c.Entry = fields.front();
        for (qsizetype k = 1; k + 1 < fields.size(); k += 2) {
            QString want = fields[k + 1];
            want.replace(QStringLiteral("\\r"), QStringLiteral("\r"));
            c.Expected.append({fields[k], want});
        }
        cases.append(c);
    }
    return true;
}

QString fieldText(const QJsonValue &v)
{
    return v.isDouble() ? QString::number(v.toInt()) : v.toString();
}

} // namespace

// The driver's output lines for the cases.
QList<QByteArray> runCases(const QStringList &options, const QList<Case> &cases)
{
    QByteArray input;
    for (const Case &c : cases)
        input += c.Entry.toUtf8() + '\n';
    QProcess driver;
    driver.start(QStringLiteral(JORVANE_ANALYSE_DRIVER), options);
    if (!driver.waitForStarted())
        return {};
    driver.write(input);
    driver.closeWriteChannel();
    if (!driver.waitForFinished(60000) || driver.exitCode() != 0)
        return {};
    return driver.readAllStandardOutput().split('\n');
}

TEST(AnalyseDriver, LanguageCasesLineByLine)
{
    QStringList options;
    QList<Case> cases;
    ASSERT_TRUE(readCases(QStringLiteral(JORVANE_TEST_DATA "/analysis_cases.txt"), options, cases));
    ASSERT_FALSE(cases.isEmpty());
    const QList<QByteArray> out = runCases(options, cases);
    ASSERT_GE(out.size(), cases.size());
    for (qsizetype i = 0; i < cases.size(); ++i) {
        const QJsonObject o = QJsonDocument::fromJson(out[i]).object();
        for (const auto &[key, want] : cases[i].Expected)
            EXPECT_EQ(fieldText(o.value(key)), want)
                << "line " << cases[i].Line << " (" << cases[i].Entry.toStdString() << "), "
                << key.toStdString();
    }
}

// Every line gives the same output whether the evaluations run the functions' programs or
// reduce their token lists, in both number modes.
TEST(AnalyseDriver, ProgramsGiveWhatTheTokenListsGive)
{
    QStringList options;
    QList<Case> cases;
    ASSERT_TRUE(readCases(QStringLiteral(JORVANE_TEST_DATA "/analysis_cases.txt"), options, cases));
    for (const QStringList &mode : {QStringList(), QStringList{QStringLiteral("--real")}}) {
        const QList<QByteArray> programs = runCases(options + mode, cases);
        const QList<QByteArray> tokens =
            runCases(options + mode + QStringList{QStringLiteral("--tokens")}, cases);
        ASSERT_GE(programs.size(), cases.size());
        ASSERT_EQ(programs.size(), tokens.size());
        for (qsizetype i = 0; i < cases.size(); ++i)
            EXPECT_EQ(programs[i], tokens[i]) << "line " << cases[i].Line;
    }
}
