// Documents end to end through the headless analysis driver: a work saved after its lines and
// opened before the lines of a second run, and the refusals of files that are no document, are
// damaged, or cannot be written.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>
#include <csignal>
#include <vector>
#include <sys/resource.h>
#include <unistd.h>

namespace {

struct DriverRun {
    int ExitCode = -1;
    QList<QJsonObject> Lines;
    QString Errors;
};

// fileSizeLimit > 0: the driver may write no file beyond that many bytes (as on a full disk).
DriverRun run(const QString &folder, const QStringList &options, const QStringList &lines,
              rlim_t fileSizeLimit = 0)
{
    DriverRun r;
    QProcess driver;
    driver.setWorkingDirectory(folder);
    if (fileSizeLimit > 0)
        driver.setChildProcessModifier([fileSizeLimit] {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{fileSizeLimit, fileSizeLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
        });
    driver.start(QStringLiteral(JORVANE_ANALYSE_DRIVER), options);
    if (!driver.waitForStarted())
        return r;
    if (!lines.isEmpty())
        driver.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    driver.closeWriteChannel();
    if (!driver.waitForFinished(60000))
        return r;
    r.ExitCode = driver.exitCode();
    for (const QByteArray &line : driver.readAllStandardOutput().split('\n'))
        if (!line.isEmpty())
            r.Lines << QJsonDocument::fromJson(line).object();
    r.Errors = QString::fromUtf8(driver.readAllStandardError());
    return r;
}

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

class DocumentsEndToEnd : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }
    QString path(const char *name) const { return folder.filePath(QString::fromLatin1(name)); }
    // Bytes opened as a document before Lines: refused with the reader's message, no line run.
    void expectDocumentRefused(const QByteArray &bytes, const QStringList &lines, const char *what)
    {
        ASSERT_TRUE(writeBytes(path("bad.jdf"), bytes)) << what;
        const DriverRun r = run(folder.path(), {QStringLiteral("--open"), path("bad.jdf")}, lines);
        EXPECT_EQ(r.ExitCode, 1) << what;
        EXPECT_TRUE(r.Errors.contains(QStringLiteral("Ouverture impossible!")))
            << what << ": " << r.Errors.toStdString();
        EXPECT_TRUE(r.Lines.isEmpty()) << what;
    }
    // Bytes merged as an operator file, then Lines: the merge fails ("échec de chargement");
    // the results of Lines, which run without anything of the file.
    QStringList mergeRefused(const QByteArray &bytes, const QStringList &lines, const char *what)
    {
        EXPECT_TRUE(writeBytes(path("bad.jop"), bytes)) << what;
        const DriverRun r =
            run(folder.path(), {}, QStringList{QStringLiteral("openfile_op(\"bad.jop\")")} + lines);
        EXPECT_EQ(r.ExitCode, 0) << what << ": " << r.Errors.toStdString();
        QStringList results;
        for (const QJsonObject &line : r.Lines)
            results << line.value(QStringLiteral("result")).toString();
        EXPECT_EQ(results.size(), lines.size() + 1) << what;
        EXPECT_EQ(results.value(0), QStringLiteral("échec de chargement")) << what;
        return results.mid(1);
    }
    QTemporaryDir folder;
};

} // namespace

TEST_F(DocumentsEndToEnd, AWorkSavedAfterItsLinesComesBackBeforeTheNextOnes)
{
    const DriverRun saved = run(folder.path(), {QStringLiteral("--save"), path("w.jdf")},
                                {QStringLiteral("FQ(X)=X^2"), QStringLiteral("gq(x)=fq(x)+1"),
                                 QStringLiteral("2+3")});
    ASSERT_EQ(saved.ExitCode, 0) << saved.Errors.toStdString();
    const QByteArray first = bytesOf(path("w.jdf"));
    ASSERT_TRUE(first.startsWith(QByteArray("documentJorvane2.1.1") + '\0'));

    const DriverRun opened = run(folder.path(), {QStringLiteral("--open"), path("w.jdf")},
                                 {QStringLiteral("fq(3)"), QStringLiteral("gq(3)")});
    ASSERT_EQ(opened.ExitCode, 0) << opened.Errors.toStdString();
    ASSERT_EQ(opened.Lines.size(), 2);
    EXPECT_EQ(opened.Lines[0].value(QStringLiteral("result")).toString(), QStringLiteral("9"));
    EXPECT_EQ(opened.Lines[1].value(QStringLiteral("result")).toString(), QStringLiteral("10"));

    // Opened and saved again without a line: the same bytes.
    const DriverRun again = run(folder.path(),
                                {QStringLiteral("--open"), path("w.jdf"), QStringLiteral("--save"),
                                 path("w2.jdf")},
                                {});
    ASSERT_EQ(again.ExitCode, 0) << again.Errors.toStdString();
    EXPECT_EQ(bytesOf(path("w2.jdf")), first);
}

TEST_F(DocumentsEndToEnd, FilesThatCannotBeOpenedOrWrittenFailWithTheirMessage)
{
    ASSERT_EQ(run(folder.path(), {QStringLiteral("--save"), path("w.jdf")},
                  {QStringLiteral("fq(x)=x^2")})
                  .ExitCode,
              0);
    const QByteArray whole = bytesOf(path("w.jdf"));
    ASSERT_TRUE(writeBytes(path("cut.jdf"), whole.left(whole.size() - 1)));
    ASSERT_TRUE(writeBytes(path("other.jdf"), QByteArray("operatorsJorvane2.1.1") + '\0'));
    const struct {
        const char *file;
        const char *caption;
    } cases[] = {
        {"cut.jdf", "Ouverture impossible!"},
        {"missing.jdf", "Ouverture impossible!"},
        {"other.jdf", "Abandon!"},
    };
    for (const auto &c : cases) {
        const DriverRun r = run(folder.path(), {QStringLiteral("--open"), path(c.file)},
                                {QStringLiteral("1+1")});
        EXPECT_EQ(r.ExitCode, 1) << c.file;
        EXPECT_TRUE(r.Errors.contains(QString::fromUtf8(c.caption))) << c.file;
        EXPECT_TRUE(r.Lines.isEmpty()) << c.file;
    }

    // A target that cannot be written keeps its bytes: a full disk, and a read-only folder
    // (which does not stop the superuser).
    const DriverRun full = run(folder.path(), {QStringLiteral("--save"), path("w.jdf")},
                               {QStringLiteral("gq(x)=x")}, 64);
    EXPECT_EQ(full.ExitCode, 1);
    EXPECT_TRUE(full.Errors.contains(QStringLiteral("Enregistrement impossible!")));
    EXPECT_EQ(bytesOf(path("w.jdf")), whole);
    if (geteuid() == 0)
        return;
    QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const DriverRun r = run(folder.path(), {QStringLiteral("--save"), path("w.jdf")},
                            {QStringLiteral("gq(x)=x")});
    QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                             | QFileDevice::ExeOwner);
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_TRUE(r.Errors.contains(QStringLiteral("Enregistrement impossible!")));
    EXPECT_EQ(bytesOf(path("w.jdf")), whole);
}

// The stored definitions of a document and of an operator file are refused by their readers
// when a token the evaluation applies as an operator carries a variable marker or a name that
// calls nothing of its kind: a built-in call, a call of a stored operator, a call inside the
// nested function of an expression argument. The histogram call also claims no argument, as a
// damaged file that once crashed the evaluation did.
TEST_F(DocumentsEndToEnd, DamagedOperatorTokensAreRefusedInDocumentsAndOperatorFiles)
{
    const QStringList definitions = {
        QStringLiteral("gp(x)=point_hist(table[[0;1];[1;3];[2;2]];x)"), QStringLiteral("fq(x)=x^2"),
        QStringLiteral("gq(x)=fq(x)+1"), QStringLiteral("hq(x)=integ(sin(x);0;1)*x"),
        QStringLiteral("kq=3"), QStringLiteral("rq(x;y)=(fq(x)+kq)*y-2x+3!"),
        QStringLiteral("sq(x)=rq(x;x)+gq(x)")};
    const DriverRun saved =
        run(folder.path(), {QStringLiteral("--save"), path("w.jdf")},
            definitions + QStringList{QStringLiteral("writefile_op(\"w.jop\")")});
    ASSERT_EQ(saved.ExitCode, 0) << saved.Errors.toStdString();
    const QByteArray document = bytesOf(path("w.jdf"));
    const QByteArray operators = bytesOf(path("w.jop"));
    const QStringList calls = {QStringLiteral("gq(2)"), QStringLiteral("hq(2)"),
                               QStringLiteral("sq(2)")};
    const auto resultsOf = [](const DriverRun &r, qsizetype from) {
        QStringList texts;
        for (qsizetype i = from; i < r.Lines.size(); ++i)
            texts << r.Lines[i].value(QStringLiteral("result")).toString();
        return texts;
    };
    // Sound, both read back: gq(2) = 2^2 + 1, hq(2) = 2 (1 - cos 1),
    // sq(2) = (2^2 + 3) 2 - 2*2 + 3! + gq(2) = 21.
    const auto expectValues = [](const QStringList &results) {
        ASSERT_EQ(results.size(), 3);
        EXPECT_EQ(results[0], QStringLiteral("5"));
        EXPECT_NEAR(results[1].toDouble(), 2 * (1 - std::cos(1.0)), 1e-13);
        EXPECT_EQ(results[2], QStringLiteral("21"));
    };
    {
        const DriverRun opened = run(folder.path(), {QStringLiteral("--open"), path("w.jdf")}, calls);
        ASSERT_EQ(opened.ExitCode, 0) << opened.Errors.toStdString();
        expectValues(resultsOf(opened, 0));
        const DriverRun merged = run(folder.path(), {},
                                     QStringList{QStringLiteral("openfile_op(\"w.jop\")")} + calls);
        ASSERT_EQ(merged.ExitCode, 0) << merged.Errors.toStdString();
        expectValues(resultsOf(merged, 1));
    }

    struct Damage {
        const char *what;
        QByteArray name, text; // of the token, as saved
        std::int32_t reference; // 0: kept
        QByteArray renamed;     // empty: kept
        bool noArguments;       // its maximum argument count set to 0
    } damages[] = {
        {"a built-in call under the x marker", "point_hist", "point_hist", 1, {}, true},
        {"a built-in call of an unknown name", "point_hist", "point_hist", 0, "zz", true},
        {"a binary operator under the y marker", "+", "+", 2, {}, false},
        {"a stored operator under the x marker", "fq", "fq", 1, {}, false},
        {"a stored operator under a built-in name", "fq", "fq", 0, "ln", false},
        {"a call in a nested function under the y marker", "sin", "(sin(", 2, {}, false},
        {"a call in a nested function of an unknown name", "sin", "(sin(", 0, "zz", false},
    };
    for (const Damage &d : damages) {
        for (const bool isDocument : {true, false}) {
            QByteArray bytes = isDocument ? document : operators;
            const qsizetype name = bytes.indexOf(d.name + '\0' + d.text + '\0');
            ASSERT_GT(name, 28) << d.what;
            const qsizetype record = name - 28;
            if (d.reference != 0)
                for (int k = 0; k < 4; ++k)
                    bytes[record + k] = char((std::uint32_t(d.reference) >> (8 * k)) & 0xFF);
            if (d.noArguments)
                bytes[record + 8] = bytes[record + 9] = '\0';
            if (!d.renamed.isEmpty())
                bytes.replace(name, d.name.size(), d.renamed);
            if (isDocument) {
                expectDocumentRefused(bytes, {QStringLiteral("gp(1.5)")}, d.what);
            } else {
                const QStringList results = mergeRefused(
                    bytes, {QStringLiteral("gp(1.5)"), QStringLiteral("gq(2)")}, d.what);
                // Nothing of the file was merged.
                EXPECT_NE(results.value(1), QStringLiteral("5")) << d.what;
            }
        }
    }
}

// A call of a stored operator holds the argument counts the analysis gave it, and the evaluation
// takes its operands by them: counts that are not those of a call of the definition the file
// holds are a damaged file, refused by the readers of documents and operator files. A sound file
// reads as before: a call read before its definition (the definition redefined later), and a
// call made before its operator was redefined with another number of arguments, which keeps
// the counts its brackets hold.
TEST_F(DocumentsEndToEnd, StoredCallsWithCountsOfAnotherCallAreRefused)
{
    const QStringList definitions = {QStringLiteral("h2(x;y)=x*y+sin(y)"),
                                     QStringLiteral("h3(x)=h2(x;x+1)+1"),
                                     QStringLiteral("h5(u)=integ(h2(x;2);0;u)")};
    const QStringList calls = {QStringLiteral("h3(1.5)"), QStringLiteral("h5(1)")};
    // h3(1.5) = 1.5 · 2.5 + sin 2.5 + 1; h5(1) = ∫ (2x + sin 2) dx over [0, 1] = 1 + sin 2.
    const double h3 = 1.5 * 2.5 + std::sin(2.5) + 1, h5 = 1 + std::sin(2.0);
    const auto valuesOf = [](const DriverRun &r, qsizetype from) {
        std::vector<double> values;
        for (qsizetype i = from; i < r.Lines.size(); ++i)
            values.push_back(r.Lines[i].value(QStringLiteral("result")).toString().toDouble());
        return values;
    };
    const auto expectValues = [&](const DriverRun &r, qsizetype from, const char *what) {
        const std::vector<double> values = valuesOf(r, from);
        ASSERT_EQ(values.size(), 2u) << what;
        EXPECT_NEAR(values[0], h3, 1e-13) << what;
        EXPECT_NEAR(values[1], h5, 1e-12) << what;
    };
    // h2 redefined after h3 and h5 as it was: its body now comes after theirs.
    const DriverRun saved = run(
        folder.path(), {QStringLiteral("--save"), path("w.jdf")},
        definitions + QStringList{definitions[0], QStringLiteral("writefile_op(\"w.jop\")")});
    ASSERT_EQ(saved.ExitCode, 0) << saved.Errors.toStdString();
    const QByteArray document = bytesOf(path("w.jdf"));
    const QByteArray operators = bytesOf(path("w.jop"));
    // h3's call of h2 comes before h2's body (the only one calling sin).
    ASSERT_LT(document.indexOf(QByteArray("h2\0h2\0", 6)),
              document.indexOf(QByteArray("sin\0sin(\0", 9)));
    expectValues(run(folder.path(), {QStringLiteral("--open"), path("w.jdf")}, calls), 0,
                 "the document");
    expectValues(run(folder.path(), {}, QStringList{QStringLiteral("openfile_op(\"w.jop\")")} + calls),
                 1, "the operator file");

    struct Count {
        int offset; // in the token record
        quint16 value;
    };
    const struct Damage {
        const char *what;
        QByteArray text; // of the call's token
        std::vector<Count> counts;
    } damages[] = {
        {"no argument", "h2", {{8, 0}}},
        {"one argument of the two", "h2", {{8, 1}, {10, 1}}},
        {"fewer arguments at least than at most", "h2", {{10, 1}}},
        {"a table argument", "h2", {{14, 65535}}},
        {"one argument, in a nested function", "(h2(", {{8, 1}, {10, 1}}},
    };
    for (const Damage &d : damages) {
        for (const bool isDocument : {true, false}) {
            QByteArray bytes = isDocument ? document : operators;
            const qsizetype name = bytes.indexOf(QByteArray("h2", 3) + d.text + '\0');
            ASSERT_GT(name, 28) << d.what;
            for (const Count &c : d.counts) {
                bytes[name - 28 + c.offset] = char(c.value & 0xFF);
                bytes[name - 28 + c.offset + 1] = char(c.value >> 8);
            }
            if (isDocument) {
                expectDocumentRefused(bytes, calls, d.what);
            } else {
                // Nothing of the file was merged: h2 is unknown.
                const QStringList results = mergeRefused(bytes, {QStringLiteral("h2(1;1)")}, d.what);
                EXPECT_NE(results.value(0).toDouble(), 1 + std::sin(1.0)) << d.what;
            }
        }
    }

    // h2 redefined with three arguments: h3 and h5 keep the calls they were made with, and the
    // document and the operator file give what the work gave before it was saved.
    const DriverRun redefined =
        run(folder.path(), {QStringLiteral("--save"), path("r.jdf")},
            definitions
                + QStringList{QStringLiteral("h2(x;y;z)=x+y+z"), QStringLiteral("writefile_op(\"r.jop\")")}
                + calls);
    ASSERT_EQ(redefined.ExitCode, 0) << redefined.Errors.toStdString();
    const std::vector<double> before = valuesOf(redefined, redefined.Lines.size() - 2);
    const DriverRun reopened = run(folder.path(), {QStringLiteral("--open"), path("r.jdf")}, calls);
    ASSERT_EQ(reopened.ExitCode, 0) << reopened.Errors.toStdString();
    EXPECT_EQ(valuesOf(reopened, 0), before);
    const DriverRun merged =
        run(folder.path(), {}, QStringList{QStringLiteral("openfile_op(\"r.jop\")")} + calls);
    ASSERT_EQ(merged.Lines.size(), 3) << merged.Errors.toStdString();
    EXPECT_EQ(valuesOf(merged, 1), before);
}

TEST_F(DocumentsEndToEnd, AFunctionDrawnInThe2DWindowTravelsWithTheDocument)
{
    const QStringList window = {QStringLiteral("--window"), QStringLiteral("graph2d")};
    const DriverRun drawn = run(folder.path(), window + QStringList{QStringLiteral("--save"), path("g.jdf")},
                                {QStringLiteral("sin(x)")});
    ASSERT_EQ(drawn.ExitCode, 0) << drawn.Errors.toStdString();
    ASSERT_EQ(drawn.Lines.size(), 1);
    ASSERT_EQ(drawn.Lines[0].value(QStringLiteral("functions")).toInt(), 1);
    const QByteArray first = bytesOf(path("g.jdf"));
    EXPECT_TRUE(first.contains(QByteArray("sin(x)")));
    // Opened into the window and saved again: the function, its entry and the rest come back.
    const DriverRun again = run(folder.path(),
                                window + QStringList{QStringLiteral("--open"), path("g.jdf"),
                                                     QStringLiteral("--save"), path("g2.jdf")},
                                {});
    ASSERT_EQ(again.ExitCode, 0) << again.Errors.toStdString();
    EXPECT_EQ(bytesOf(path("g2.jdf")), first);
}

TEST_F(DocumentsEndToEnd, TheDockedViewOfAllEntriesTravelsWithTheDocument)
{
    const QStringList window = {QStringLiteral("--window"), QStringLiteral("graph2d")};
    const DriverRun drawn = run(folder.path(), window + QStringList{QStringLiteral("--save"), path("g.jdf")},
                                {QStringLiteral("sin(x)")});
    ASSERT_EQ(drawn.ExitCode, 0) << drawn.Errors.toStdString();
    // The main window's share ends the document: its layout rows 31 (view docked) and 34
    // (superposition), then the fixed-domain byte and int32. The view docked, 300 x 120.
    QByteArray docked = bytesOf(path("g.jdf"));
    const qsizetype row31 = docked.size() - 7;
    ASSERT_EQ(docked.at(row31), '\0') << "no view shown in the headless window";
    QByteArray rows(9, '\0');
    rows[0] = 1;
    const int32_t size[2] = {300, 120};
    for (int i = 0; i < 2; ++i)
        for (int b = 0; b < 4; ++b)
            rows[1 + 4 * i + b] = char((size[i] >> (8 * b)) & 0xFF);
    docked.replace(row31, 1, rows);
    ASSERT_TRUE(writeBytes(path("vue.jdf"), docked));

    // Opened, the view is docked in the window at that size, and written from it.
    const QStringList reopen = {QStringLiteral("--open"), path("vue.jdf"), QStringLiteral("--save"),
                                path("vue2.jdf")};
    const DriverRun once = run(folder.path(), window + reopen, {});
    ASSERT_EQ(once.ExitCode, 0) << once.Errors.toStdString();
    const QByteArray saved = bytesOf(path("vue2.jdf"));
    EXPECT_EQ(saved, docked);
    // And a document the program wrote so comes back byte for byte.
    const DriverRun twice = run(folder.path(),
                                window + QStringList{QStringLiteral("--open"), path("vue2.jdf"),
                                                     QStringLiteral("--save"), path("vue3.jdf")},
                                {});
    ASSERT_EQ(twice.ExitCode, 0) << twice.Errors.toStdString();
    EXPECT_EQ(bytesOf(path("vue3.jdf")), saved);
}
