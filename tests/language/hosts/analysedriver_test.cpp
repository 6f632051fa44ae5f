// The language, line by line, through the headless driver: every case of
// data/analysis_cases.txt is typed in order into one calculator, and the fields it names are
// compared with what the driver prints.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QtEndian>

namespace {

struct Case {
    int Line = 0;
    QString Entry;
    QList<std::pair<QString, QString>> Expected;
};

// A case: the entry, then pairs of a field name and its expected text, separated by tabs;
// "\r" in an expected text is a carriage return. "#options ..." gives the driver's options for
// the cases that follow it, up to the next "#options" line: each such section runs in a driver
// of its own.
struct Section {
    QStringList Options;
    QList<Case> Cases;
};

bool readCases(const QString &path, QList<Section> &sections)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    int number = 0;
    sections = {Section()};
    for (const QByteArray &raw : f.readAll().split('\n')) {
        ++number;
        const QString line = QString::fromUtf8(raw);
        if (line.startsWith(QStringLiteral("#options "))) {
            if (!sections.back().Cases.isEmpty())
                sections.append(Section());
            sections.back().Options = line.mid(9).split(u' ', Qt::SkipEmptyParts);
        }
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
        sections.back().Cases.append(c);
    }
    return true;
}

// A field as the cases write it: texts as they are, whole numbers without a fraction, other
// numbers with up to 15 digits, arrays and objects as compact JSON.
QString fieldText(const QJsonValue &v)
{
    if (v.isDouble()) {
        const double d = v.toDouble();
        return d == double(qint64(d)) ? QString::number(qint64(d)) : QString::number(d, 'g', 15);
    }
    if (v.isBool())
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (v.isArray())
        return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
    if (v.isObject())
        return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
    return v.toString();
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

// The result box after each line.
QStringList results(const QList<QByteArray> &out)
{
    QStringList texts;
    for (const QByteArray &line : out)
        if (!line.isEmpty())
            texts << QJsonDocument::fromJson(line).object().value(QStringLiteral("result")).toString();
    return texts;
}

QList<Case> lines(const QStringList &entries)
{
    QList<Case> cases;
    for (const QString &e : entries)
        cases.append(Case{0, e, {}});
    return cases;
}

TEST(AnalyseDriver, LanguageCasesLineByLine)
{
    QList<Section> sections;
    ASSERT_TRUE(readCases(QStringLiteral(JORVANE_TEST_DATA "/analysis_cases.txt"), sections));
    for (const Section &section : sections) {
        ASSERT_FALSE(section.Cases.isEmpty());
        const QList<QByteArray> out = runCases(section.Options, section.Cases);
        ASSERT_GE(out.size(), section.Cases.size()) << section.Options.join(u' ').toStdString();
        for (qsizetype i = 0; i < section.Cases.size(); ++i) {
            const Case &c = section.Cases[i];
            const QJsonObject o = QJsonDocument::fromJson(out[i]).object();
            for (const auto &[key, want] : c.Expected)
                EXPECT_EQ(fieldText(o.value(key)), want)
                    << "line " << c.Line << " (" << c.Entry.toStdString() << "), "
                    << key.toStdString();
        }
    }
}

// Every line gives the same output whether the evaluations run the functions' programs or
// reduce their token lists, in both number modes (the calculator's sections).
TEST(AnalyseDriver, ProgramsGiveWhatTheTokenListsGive)
{
    QList<Section> sections;
    ASSERT_TRUE(readCases(QStringLiteral(JORVANE_TEST_DATA "/analysis_cases.txt"), sections));
    for (const Section &section : sections) {
        if (section.Options.contains(QStringLiteral("--window")))
            continue;
        for (const QStringList &mode : {QStringList(), QStringList{QStringLiteral("--real")}}) {
            const QList<QByteArray> programs = runCases(section.Options + mode, section.Cases);
            const QList<QByteArray> tokens = runCases(
                section.Options + mode + QStringList{QStringLiteral("--tokens")}, section.Cases);
            ASSERT_GE(programs.size(), section.Cases.size());
            ASSERT_EQ(programs.size(), tokens.size());
            for (qsizetype i = 0; i < section.Cases.size(); ++i)
                EXPECT_EQ(programs[i], tokens[i]) << "line " << section.Cases[i].Line;
        }
    }
}

// A call made before its operator was redefined with another number of arguments travels with
// the work: the document and the operator file that hold it open as they did, and the call
// still names the operator in its error, never a value.
TEST(AnalyseDriver, CallsOfARedefinedOperatorStayErrorsInSavedWork)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString document = folder.filePath(QStringLiteral("stale.jdf"));
    const QString operators = folder.filePath(QStringLiteral("stale.jop"));
    const QString stale =
        QStringLiteral("ha: opérateur redéfini: il prend désormais 2 argument(s), cet appel lui en passe 1");
    const QList<QByteArray> saved =
        runCases({QStringLiteral("--save"), document},
                 lines({QStringLiteral("ha(x)=x+1"), QStringLiteral("kb(x)=ha(x)*2"),
                        QStringLiteral("ha(x;y)=x*y"), QStringLiteral("ha(2;7)"),
                        QStringLiteral("writefile_op(\"") + operators + QStringLiteral("\")"),
                        QStringLiteral("kb(3)")}));
    ASSERT_EQ(results(saved).value(5), stale);
    EXPECT_EQ(results(runCases({QStringLiteral("--open"), document},
                               lines({QStringLiteral("ha(2;7)"), QStringLiteral("kb(3)")}))),
              QStringList({QStringLiteral("14"), stale}));
    EXPECT_EQ(results(runCases({}, lines({QStringLiteral("openfile_op(\"") + operators
                                              + QStringLiteral("\")"),
                                          QStringLiteral("ha(2;7)"), QStringLiteral("kb(3)")})))
                  .mid(1),
              QStringList({QStringLiteral("14"), stale}));
}

// A definition whose formal argument x is taken by somme as its own variable is refused when it
// is typed; work saved while it was stored still opens, and the operator answers as it did: the
// file keeps it with the argument y alone, over the sum of n^2 for n from 0 to 3 (14).
TEST(AnalyseDriver, SavedDefinitionsWithATakenArgumentStillOpen)
{
    const QString data = QStringLiteral(JORVANE_TEST_DATA);
    const QString stored = QStringLiteral("wq(x;y)=somme(x*n;0;3)+y");
    const QString taken = QStringLiteral("l'argument x de wq est pris par somme comme sa propre variable");
    const QString tooMany = QStringLiteral("trop d'arguments, trop d'arguments");
    EXPECT_EQ(results(runCases({}, lines({stored}))), QStringList({taken}));
    EXPECT_EQ(results(runCases({}, lines({QStringLiteral("openfile_op(\"") + data
                                              + QStringLiteral("/formal_taken.jop\")"),
                                          QStringLiteral("wq(5)"), QStringLiteral("wq(1;2)")}))),
              QStringList({QStringLiteral("0"), QStringLiteral("14"), tooMany}));
    EXPECT_EQ(results(runCases({QStringLiteral("--open"), data + QStringLiteral("/formal_taken.jdf")},
                               lines({QStringLiteral("wq(5)"), QStringLiteral("wq(1;2)"), stored}))),
              QStringList({QStringLiteral("14"), tooMany, taken}));
}

// Constants holding the largest table an operator computes (a Fourier transform of 2^16
// samples: 65537 rows, 196612 nodes, beyond the 50000 of a typed table) and a table of two of
// them are saved beside an operator of their own and open again from the operator file and the
// document, in either number mode, with their rows (frequencies from -1/(2 delta) to
// 1/(2 delta), delta = 10/65535); the operator file saves back to its bytes.
TEST(AnalyseDriver, TheLargestTablesTheEvaluationMakesOpenAgain)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("fft.jop")), again = dir.filePath(QStringLiteral("again.jop"));
    const QString document = dir.filePath(QStringLiteral("fft.jdf"));
    runCases({QStringLiteral("--save"), document},
             lines({QStringLiteral("wq(x)=x^2"), QStringLiteral("kb=ffourierfft(exp(-pi*t^2);-5;5;16)"),
                    QStringLiteral("tk=table[kb;kb]"), QStringLiteral("writefile_op(\"") + file + QStringLiteral("\")")}));
    const QStringList asked = {QStringLiteral("wq(3)"), QStringLiteral("kb[0;0]"), QStringLiteral("kb[65536;0]"),
                               QStringLiteral("tk[1;65536;0]")};
    const QStringList answers = {QStringLiteral("9"), QStringLiteral("-3276.75"), QStringLiteral("3276.75"),
                                 QStringLiteral("3276.75")};
    for (const QStringList &mode : {QStringList(), QStringList{QStringLiteral("--real")}}) {
        EXPECT_EQ(results(runCases(mode, lines(QStringList{QStringLiteral("openfile_op(\"") + file + QStringLiteral("\")")}
                                             + asked
                                             + QStringList{QStringLiteral("writefile_op(\"") + again
                                                           + QStringLiteral("\")")}))),
                  QStringList{QStringLiteral("0")} + answers + QStringList{QStringLiteral("0")})
            << mode.join(u' ').toStdString();
        QFile original(file), written(again);
        ASSERT_TRUE(original.open(QIODevice::ReadOnly) && written.open(QIODevice::ReadOnly));
        EXPECT_EQ(written.readAll(), original.readAll());
        EXPECT_EQ(results(runCases(mode + QStringList{QStringLiteral("--open"), document}, lines(asked))), answers)
            << mode.join(u' ').toStdString();
    }
}

// Work saved while the analysis kept the default domains of a function whose line fails before
// its call of param (qx, qy: a histogram read where it has no value) opens from the operator
// file and from the document, with the operator saved beside it; the operator file saves back
// to its bytes.
TEST(AnalyseDriver, DomainsKeptAtTheirDefaultsStillOpen)
{
    const QString data = QStringLiteral(JORVANE_TEST_DATA);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString again = dir.filePath(QStringLiteral("again.jop"));
    const QList<QByteArray> fromFile = runCases(
        {}, lines({QStringLiteral("openfile_op(\"") + data + QStringLiteral("/domains_kept.jop\")"),
                   QStringLiteral("wq(3)"), QStringLiteral("writefile_op(\"") + again + QStringLiteral("\")")}));
    EXPECT_EQ(results(fromFile), QStringList({QStringLiteral("0"), QStringLiteral("9"), QStringLiteral("0")}));
    QFile original(data + QStringLiteral("/domains_kept.jop")), written(again);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly) && written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), original.readAll());
    EXPECT_EQ(results(runCases({QStringLiteral("--open"), data + QStringLiteral("/domains_kept.jdf")},
                               lines({QStringLiteral("wq(3)")}))),
              QStringList({QStringLiteral("9")}));
}

// Work saved while a constant whose evaluation failed was memorised with the value the
// evaluation went on with (kz0=1/0 and ka2=ln(0) with 0, wk(x)=x+ka2 over it, and
// kw=jnu(cosh(800)-cosh(800);1) with the no number Bessel's J left) still opens from the
// operator file and from the document: kz0 answers as itself (not as the product k*z*0), ka2,
// wk and kw as they did. Typing such a line again stores nothing: the stored constant stays.
TEST(AnalyseDriver, ConstantsSavedWithTheZeroOfAFailedEvaluationStillOpen)
{
    const QString data = QStringLiteral(JORVANE_TEST_DATA);
    const QStringList asked = {QStringLiteral("kz0"), QStringLiteral("ka2"), QStringLiteral("wk(1)"),
                               QStringLiteral("kw"), QStringLiteral("ka2=ln(0)"), QStringLiteral("ka2+1")};
    const QStringList answers = {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("NAN"),
                                 QStringLiteral("ln: -infini"), QStringLiteral("1")};
    const QList<QByteArray> fromFile = runCases(
        {}, lines(QStringList{QStringLiteral("openfile_op(\"") + data
                              + QStringLiteral("/failed_constants.jop\")")}
                  + asked));
    EXPECT_EQ(results(fromFile), QStringList{QStringLiteral("0")} + answers);
    const QList<QByteArray> fromDocument = runCases(
        {QStringLiteral("--open"), data + QStringLiteral("/failed_constants.jdf")}, lines(asked));
    EXPECT_EQ(results(fromDocument), answers);
    for (const QByteArray &line : {fromFile.value(1), fromDocument.value(0)})
        EXPECT_EQ(QJsonDocument::fromJson(line).object().value(QStringLiteral("entry")).toString(),
                  QStringLiteral("kz0"));
}

// openfile_tab takes a table file whatever the size of its table, bounded by the bytes it
// holds: 65537 rows of two elements (196612 nodes, the form of a Fourier transform of 2^16
// samples, beyond the 50000 elements of a table typed or built) open with their values; a file
// whose first count claims two billion rows, or that announces one row more than it holds, is
// refused at once.
TEST(AnalyseDriver, OpenfileTabTakesWhatATableFileHolds)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto record = [](qint32 count, double re, double im) {
        QByteArray r(20, '\0');
        qToLittleEndian<qint32>(count, r.data());
        qToLittleEndian<double>(re, r.data() + 4);
        qToLittleEndian<double>(im, r.data() + 12);
        return r;
    };
    // Row k: k - 32768, then -k/4 + 0.5i.
    QByteArray rows = record(65537, 0, 0);
    for (int k = 0; k <= 65536; ++k)
        rows += record(2, 0, 0) + record(0, k - 32768.0, 0) + record(0, -k / 4.0, 0.5);
    QByteArray oneMore = rows;
    qToLittleEndian<qint32>(65538, oneMore.data());
    const struct {
        const char *Name;
        QByteArray Bytes;
    } files[] = {{"rows.jtb", rows}, {"huge.jtb", record(2000000000, 0, 0) + record(0, 1, 0)}, {"more.jtb", oneMore}};
    for (const auto &f : files) {
        QFile out(dir.filePath(QString::fromLatin1(f.Name)));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_EQ(out.write(f.Bytes), f.Bytes.size());
    }
    const QString opened = QStringLiteral("kt=openfile_tab(\"%1\")");
    const QString failed = QStringLiteral("échec de chargement de tableau (fichier incorrect, vide ou problème d'ouverture)");
    const QStringList got = results(runCases(
        {}, lines({opened.arg(dir.filePath(QStringLiteral("rows.jtb"))), QStringLiteral("kt[0;0]"), QStringLiteral("kt[65536;0]"),
                   QStringLiteral("kt[65536;1]"), QStringLiteral("kt[12345;1]"),
                   opened.arg(dir.filePath(QStringLiteral("huge.jtb"))), opened.arg(dir.filePath(QStringLiteral("more.jtb"))),
                   QStringLiteral("kt[65536;0]")})));
    ASSERT_EQ(got.size(), 8);
    EXPECT_EQ(got.mid(1, 4), QStringList({QStringLiteral("-32768"), QStringLiteral("32768"),
                                          QStringLiteral("-16384+0.5i"), QStringLiteral("-3086.25+0.5i")}));
    EXPECT_EQ(got.mid(5, 2), QStringList({failed, failed}));
    // The constant read first stays as it was.
    EXPECT_EQ(got[7], QStringLiteral("32768"));
}
