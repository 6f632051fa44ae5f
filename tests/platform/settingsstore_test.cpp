/*
 * Checks the settings store against the INI file it keeps: how text is read as numbers and
 * booleans, what is written, and what remains when a write fails. The fixture points the store at
 * a file in a temporary folder, and the tests write that file by hand or through one store, then
 * read it through another. A store writes its changes on Flush or when it is destroyed, so the
 * inner braces decide when the file is up to date. Failed writes are provoked in a child process.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "../support/childprocess.h"
#include "platform/settingsstore.h"

using namespace jorvane;
using namespace jorvane::testing;

namespace {

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("jorvane.ini"));
        setSettingsFileForTests(path);
    }
    // The path is shared by the whole process, so it is put back before the folder disappears.
    void TearDown() override { setSettingsFileForTests(QString()); }
    // Writes raw INI text, as another program or a hand edit might have left it.
    void writeRaw(const QByteArray &text)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    QTemporaryDir dir;
    QString path;
};

} // namespace

TEST_F(StoreTest, ReadsTextValuesWithTheirRules)
{
    // A value must be a whole number to count: "abc" and "1.5" give the default, as a missing name
    // does. As a boolean, any such number but 0 is true, so -3 and 5 both are.
    writeRaw("[S]\nint=-3\nbad=abc\nhalf=1.5\nfive=5\nzero=0\nstr=Bonjour\n");
    SettingsStore s;
    struct Case {
        const char *name;
        int asInt;  // default 77
        bool asBool; // default false
    } cases[] = {
        {"int", -3, true},  {"bad", 77, false}, {"half", 77, false},
        {"five", 5, true},  {"zero", 0, false}, {"missing", 77, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(s.ReadInteger(QStringLiteral("S"), QString::fromLatin1(c.name), 77), c.asInt) << c.name;
        EXPECT_EQ(s.ReadBool(QStringLiteral("S"), QString::fromLatin1(c.name), false), c.asBool) << c.name;
    }
    // Asked with the other default: in the loop, false could also have been the value read.
    EXPECT_TRUE(s.ReadBool(QStringLiteral("S"), QStringLiteral("bad"), true)) << "unreadable gives default";
    EXPECT_EQ(s.ReadString(QStringLiteral("S"), QStringLiteral("str"), QString()), QStringLiteral("Bonjour"));
    EXPECT_EQ(s.ReadString(QStringLiteral("S"), QStringLiteral("none"), QStringLiteral("d")), QStringLiteral("d"));
}

TEST_F(StoreTest, WritesDecimalTextAndBinaryBytes)
{
    // The length is given because the first byte is zero, which would otherwise end the text at
    // once.
    const QByteArray bytes("\x00\x01\xff\x7f", 4);
    {
        SettingsStore s;
        s.WriteInteger(QStringLiteral("A/B"), QStringLiteral("n"), -42);
        s.WriteBool(QStringLiteral("A/B"), QStringLiteral("b"), true);
        s.WriteString(QStringLiteral("A"), QStringLiteral("s"), QStringLiteral("Élément, \"x\""));
        s.WriteBinary(QStringLiteral("A"), QStringLiteral("bin"), bytes);
        EXPECT_TRUE(s.Flush());
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray ini = f.readAll();
    EXPECT_TRUE(ini.contains("n=-42")) << ini.constData();
    EXPECT_TRUE(ini.contains("b=1")) << ini.constData();
    // A second store, after the first is gone, so the values have to come from the file.
    SettingsStore s;
    EXPECT_EQ(s.ReadInteger(QStringLiteral("A/B"), QStringLiteral("n"), 0), -42);
    EXPECT_EQ(s.ReadString(QStringLiteral("A"), QStringLiteral("s"), QString()), QStringLiteral("Élément, \"x\""));
    EXPECT_EQ(s.ReadBinary(QStringLiteral("A"), QStringLiteral("bin")), bytes);
    EXPECT_TRUE(s.ReadBinary(QStringLiteral("A"), QStringLiteral("s")).isEmpty()) << "text is not binary";
    // Erasing A also removes the section A/B nested in it.
    s.EraseSection(QStringLiteral("A"));
    EXPECT_FALSE(s.ValueExists(QStringLiteral("A/B"), QStringLiteral("n")));
}

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST_F(StoreTest, AFailedWriteIsReportedAndTheOldFileStays)
{
    // About a kilobyte of settings, as the program leaves them.
    {
        SettingsStore s;
        for (int i = 0; i < 40; ++i)
            s.WriteString(QStringLiteral("Options"), QStringLiteral("Valeur%1").arg(i),
                          QStringLiteral("texte %1 des options").arg(i));
        ASSERT_TRUE(s.Flush());
    }
    const QByteArray before = fileBytes(path);
    // The file must be longer than the 600 bytes allowed below, or the second limit would not cut
    // the write in the middle.
    ASSERT_GT(before.size(), 900);
    // No byte may be written at all, or the disk fills up in the middle of the new file.
    for (const long long limit : {0LL, 600LL}) {
        // The limit, in bytes, holds in the child only, so this process can go on writing. A
        // result of 1 means that the lambda returned true.
        EXPECT_EQ(RunInChild([&] {
                      SettingsStore s;
                      s.WriteString(QStringLiteral("Options"), QStringLiteral("Nouvelle"),
                                    QString(300, QLatin1Char('n')));
                      // Three conditions: the write is reported as failed, the store's message
                      // names the file, and the message kept for the whole program is the same
                      // one.
                      return !s.Flush() && s.lastError().contains(path)
                             && SettingsErrorText() == s.lastError();
                  }, limit),
                  1)
            << limit;
        // Had the old file been overwritten in place, it would now be empty or cut at 600 bytes.
        EXPECT_EQ(fileBytes(path), before) << limit;
        // Nothing is left beside the file.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                  QStringList{QStringLiteral("jorvane.ini")})
            << limit;
    }
    // The values are all still there, and a store with changes writes them when it goes.
    {
        SettingsStore s;
        EXPECT_EQ(s.ReadString(QStringLiteral("Options"), QStringLiteral("Valeur39"), QString()),
                  QStringLiteral("texte 39 des options"));
        EXPECT_FALSE(s.ValueExists(QStringLiteral("Options"), QStringLiteral("Nouvelle")));
        // No Flush here: the end of the block has to write the value, which the next store then
        // reads.
        s.WriteInteger(QStringLiteral("Options"), QStringLiteral("Nouvelle"), 5);
    }
    SettingsStore s;
    EXPECT_EQ(s.ReadInteger(QStringLiteral("Options"), QStringLiteral("Nouvelle"), 0), 5);
    // With no change waiting, Flush still reports success.
    EXPECT_TRUE(s.Flush());
}

TEST_F(StoreTest, AFirstFileThatCannotBeWrittenIsNotLeftCut)
{
    // The same failure with no earlier file to keep.
    EXPECT_EQ(RunInChild([&] {
                  SettingsStore s;
                  s.WriteInteger(QStringLiteral("S"), QStringLiteral("n"), 1);
                  return !s.Flush();
              }, 0),
              1);
    // No file at all, not an empty one that a later start would take for the settings.
    EXPECT_FALSE(QFile::exists(path));
}
