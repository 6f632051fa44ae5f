// The file commands typed as entry lines into the headless driver, in a folder of their own:
// operators written by one run are read by the next, tables read in both text forms.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// The driver's JSON objects for the lines, run in Folder.
QList<QJsonObject> runLines(const QString &folder, const QStringList &lines)
{
    // Each call starts a process of its own, so nothing passes from one call to the next except
    // through files in the folder. A driver that does not start, runs beyond 60 seconds or exits
    // with a non-zero code gives an empty list; the callers assert the list's size before they
    // index it.
    QProcess driver;
    driver.setWorkingDirectory(folder);
    driver.start(QStringLiteral(JORVANE_ANALYSE_DRIVER), {});
    if (!driver.waitForStarted())
        return {};
    // The lines go in as one block. The extra newline ends the last of them, as join puts newlines
    // only between lines.
    driver.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    // Closing the channel gives the driver its end of input. A driver that reads until then would
    // otherwise keep waiting, and the wait below would run out.
    driver.closeWriteChannel();
    if (!driver.waitForFinished(60000) || driver.exitCode() != 0)
        return {};
    QList<QJsonObject> out;
    // The split leaves an empty piece after the final newline; skipping it keeps the count at one
    // object per output line. A line that is not a JSON object still counts, as an empty object.
    for (const QByteArray &line : driver.readAllStandardOutput().split('\n'))
        if (!line.isEmpty())
            out << QJsonDocument::fromJson(line).object();
    return out;
}

// The value is compared as text: a missing "result", or one that is not a JSON string, reads as
// the empty string.
QString result(const QJsonObject &o) { return o.value(QStringLiteral("result")).toString(); }

} // namespace

TEST(FileCommandsEndToEnd, OperatorsWrittenInOneRunWorkInTheNext)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // gq calls fq, so the written file has to carry both operators and the table. The last line
    // gives (2^2+1)*2 = 10 plus sa[2] = 3, the third element as indices start at 0: 13.
    const QList<QJsonObject> first =
        runLines(folder.path(), {QStringLiteral("fq(x)=x^2+1"), QStringLiteral("gq(x)=fq(x)*2"),
                                 QStringLiteral("sa=table[1;2;3]"),
                                 QStringLiteral("writefile_op(\"a.jop\")"),
                                 QStringLiteral("gq(2)+sa[2]")});
    ASSERT_EQ(first.size(), 5);
    EXPECT_EQ(result(first[4]), QStringLiteral("13"));
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("a.jop"))));

    // A new process in the same folder. gq(2) is asked before the file is opened, to show that the
    // operators do not outlive the first run; after openfile_op the same sum gives 13 again and
    // fq(3) gives 3^2+1 = 10.
    const QList<QJsonObject> second =
        runLines(folder.path(), {QStringLiteral("gq(2)"), QStringLiteral("openfile_op(\"a.jop\")"),
                                 QStringLiteral("gq(2)+sa[2]"), QStringLiteral("fq(3)")});
    ASSERT_EQ(second.size(), 4);
    EXPECT_NE(result(second[0]), QStringLiteral("10"));
    EXPECT_EQ(result(second[2]), QStringLiteral("13"));
    EXPECT_EQ(result(second[3]), QStringLiteral("10"));

    // A file that is not an operator file changes nothing.
    QFile bad(folder.filePath(QStringLiteral("b.jop")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("documentJorvane2.1.1");
    // Closing flushes the bytes to disk before the driver is started to read them.
    bad.close();
    // This run never opens a.jop, so fq is unknown from the start and must still be unknown after
    // the refused file: fq(3) may not give 10.
    const QList<QJsonObject> third = runLines(
        folder.path(), {QStringLiteral("openfile_op(\"b.jop\")"), QStringLiteral("fq(3)")});
    ASSERT_EQ(third.size(), 2);
    EXPECT_EQ(result(third[0]), QStringLiteral("échec de chargement"));
    EXPECT_NE(result(third[1]), QStringLiteral("10"));
}

TEST(FileCommandsEndToEnd, OpenfileTabReadsBothTextForms)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const auto &[name, text] :
         {std::pair{"c.txt", "1 2\n3 4\n"}, std::pair{"n.txt", "[[1;2];\n [3;4]]\n"}}) {
        // The file object lives for one turn of the loop; its destructor closes the file, so both
        // texts are complete on disk before the driver runs.
        QFile f(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // The same table is written once as rows with blanks and once as nested brackets spread over
    // two lines. mc[1;0]+mc[0;1] is 3+2 = 5 and mn[1;1]*mn[0;0] is 4*1 = 4. The missing file comes
    // last and must not repeat that 4.
    const QList<QJsonObject> out = runLines(
        folder.path(),
        {QStringLiteral("mc=openfile_tab(\"c.txt\")"), QStringLiteral("mc[1;0]+mc[0;1]"),
         QStringLiteral("mn=openfile_tab(\"n.txt\")"), QStringLiteral("mn[1;1]*mn[0;0]"),
         QStringLiteral("openfile_tab(\"none.txt\")")});
    ASSERT_EQ(out.size(), 5);
    EXPECT_EQ(result(out[1]), QStringLiteral("5"));
    EXPECT_EQ(result(out[3]), QStringLiteral("4"));
    EXPECT_NE(result(out[4]), QStringLiteral("4"));
}

// A text beyond the elements a text table holds, or nested deeper than a table, is refused
// with its reason as openfile_tab's result; the run goes on.
TEST(FileCommandsEndToEnd, OpenfileTabSaysWhyATextIsTooLarge)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The deep text opens 1000 brackets, one more than the 999 levels named in its refusal. The
    // small third text shows that a good file still loads after two refusals.
    for (const auto &[name, text] : {std::pair{"big.txt", QByteArray("1\r\n").repeated(2097152)},
                                     std::pair{"deep.txt", QByteArray(1000, '[') + '1' + QByteArray(1000, ']')},
                                     std::pair{"c.txt", QByteArray("1 2\n3 4\n")}}) {
        QFile f(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A short write would leave a smaller text that might be accepted, so the written length
        // is checked too.
        ASSERT_EQ(f.write(text), text.size());
    }
    // The three loads go to the same constant; the last one succeeds, so kq[1;1]-kq[0;0] is 4-1 =
    // 3.
    const QList<QJsonObject> out = runLines(
        folder.path(), {QStringLiteral("kq=openfile_tab(\"big.txt\")"), QStringLiteral("kq=openfile_tab(\"deep.txt\")"),
                        QStringLiteral("kq=openfile_tab(\"c.txt\")"), QStringLiteral("kq[1;1]-kq[0;0]")});
    ASSERT_EQ(out.size(), 4);
    EXPECT_EQ(result(out[0]), QStringLiteral("tableau de trop grande taille (plus de 2097152 éléments)"));
    EXPECT_EQ(result(out[1]), QStringLiteral("tableau de trop grande taille (plus de 999 niveaux imbriqués)"));
    EXPECT_EQ(result(out[3]), QStringLiteral("3"));
}

// A table file or a text beyond what openfile_tab reads is refused with its reason as the
// line's result, quoting a few dozen characters of what it gives, and stores nothing: the
// constant keeps the table it held.
TEST(FileCommandsEndToEnd, OpenfileTabSaysWhyAFileIsRefused)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Ten million values of a table file: its first record, then records of zeros (a sparse file).
    const auto sparse = [&](const char *name, const QByteArray &head, qint64 size) {
        // Resizing beyond the head extends the file without writing the rest out, which keeps
        // these large files quick to make. A failed ASSERT leaves only this lambda, not the test.
        QFile f(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(head), head.size());
        ASSERT_TRUE(f.resize(size));
    };
    // Records are 20 bytes long: the first one plus ten million values make 200,000,020 bytes.
    sparse("big.jtb", QByteArray::fromHex("80969800"), qint64(10000001) * 20);
    // One byte beyond 64 times 1024 times 1024, just over the limit named in the refusal.
    sparse("huge.txt", "1 2\n", qint64(64) * 1024 * 1024 + 1);
    for (const auto &[name, text] : {std::pair{"after.txt", QByteArray("[1]1]1]1]\r\n")},
                                     std::pair{"bad.txt", QByteArray("[1;2;\r\n3;4x5]")},
                                     std::pair{"long.txt", QByteArray("1 2\n3 ") + QByteArray(4097, '7') + '\n'},
                                     std::pair{"c.txt", QByteArray("1 2\n3 4\n")}}) {
        QFile f(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(text), text.size());
    }
    const QList<QJsonObject> out = runLines(
        folder.path(), {QStringLiteral("kq=openfile_tab(\"c.txt\")"), QStringLiteral("kq=openfile_tab(\"big.jtb\")"),
                        QStringLiteral("kq=openfile_tab(\"huge.txt\")"), QStringLiteral("kq=openfile_tab(\"after.txt\")"),
                        QStringLiteral("kq=openfile_tab(\"bad.txt\")"), QStringLiteral("kq=openfile_tab(\"long.txt\")"),
                        QStringLiteral("kq[1;1]-kq[0;0]")});
    ASSERT_EQ(out.size(), 7);
    // In the order of the entry lines that are refused, from big.jtb to long.txt.
    const QString refused[] = {
        QStringLiteral("tableau de trop grande taille (plus de 2097152 éléments)"),
        QStringLiteral("fichier texte de trop grande taille (plus de 64 Mo)"),
        QStringLiteral("texte après le crochet fermant du tableau (ligne 1, caractère 4, texte source='1]1]1]')"),
        QStringLiteral("échec de conversion d'une valeur numérique du fichier source (ligne 2, caractère 3, texte "
                       "source de l'échec='4x5')"),
        QStringLiteral("échec de conversion d'une valeur numérique du fichier source (ligne 2, texte source de "
                       "l'échec='7777777777777777777777777777777777777...')"),
    };
    // The index is shifted by one because out[0] is the successful load of c.txt. Each refusal
    // must give state 0 and repeat its reason in both "result" and "status".
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(result(out[k + 1]), refused[k]) << k;
        EXPECT_EQ(out[k + 1].value(QStringLiteral("state")).toInt(), 0) << k;
        EXPECT_EQ(out[k + 1].value(QStringLiteral("status")).toString(), refused[k]) << k;
    }
    // After five refused assignments kq still holds the table of c.txt: 4-1 = 3.
    EXPECT_EQ(result(out[6]), QStringLiteral("3"));
}
