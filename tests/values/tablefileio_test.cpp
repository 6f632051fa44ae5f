// Whole ".jtb" files: a table written and read back, and the files a reader must refuse.
#include "values/tablefile.h"

#include "../support/childprocess.h"
#include "tablebuilders.h"
#include "values/evalstate.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>

namespace jorvane::testing {
namespace {

// The most memory the process has held so far.
qint64 PeakResidentKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

TEST(TableFileIo, WrittenTablesReadBackAndDamagedFilesAreRefused)
{
    evalState().reset();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("t.jtb"));
    const TDynVarArray t = Mat({{1, {2, 3}}, {4}});
    ASSERT_TRUE(WriteTableFile(path, t));
    // Three 20-byte records for the root and rows, three for the elements.
    EXPECT_EQ(ReadAll(path).size(), 6 * TableFileNodeSize);

    TDynVarArray back = Vec({9});
    ASSERT_TRUE(ReadTableFile(path, back));
    EXPECT_TRUE(back.Equals(&t));

    const QByteArray whole = ReadAll(path);
    const QString damaged = dir.filePath(QStringLiteral("d.jtb"));
    // Cut inside a record, cut between records, a lone empty root, nothing at all.
    for (const QByteArray &bytes :
         {whole.left(whole.size() - 7), whole.left(3 * TableFileNodeSize),
          whole.left(TableFileNodeSize).replace(0, 4, QByteArray(4, '\0')), QByteArray()}) {
        WriteAll(damaged, bytes);
        TDynVarArray r = Vec({9});
        EXPECT_FALSE(ReadTableFile(damaged, r)) << bytes.size();
        EXPECT_EQ(r.Count(), 0);
    }
    TDynVarArray missing;
    EXPECT_FALSE(ReadTableFile(dir.filePath(QStringLiteral("none.jtb")), missing));

    // A failed save leaves no file behind.
    EXPECT_FALSE(WriteTableFile(dir.filePath(QStringLiteral("no/such/dir/t.jtb")), t));
}

TEST(TableFileIo, AFullDiskKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.jtb"));
    // 101 nodes: a 2,020-byte file.
    TDynVarArray old;
    for (int i = 0; i < 100; ++i)
        old.AppendChild(TDynVarArray({double(i), -1.0}));
    ASSERT_TRUE(WriteTableFile(path, old));
    const QByteArray before = ReadAll(path);
    ASSERT_EQ(before.size(), 2020);
    TDynVarArray larger = old;
    for (int i = 0; i < 60; ++i)
        larger.AppendChild(TDynVarArray({0.5, double(i)}));
    // No byte at all may be written, or the disk fills up in the middle of the file.
    for (const long long limit : {0LL, 1000LL}) {
        for (const TDynVarArray *t : {&old, &larger}) {
            EXPECT_EQ(RunInChild([&] { return WriteTableFile(path, *t); }, limit), 0) << limit;
            EXPECT_EQ(ReadAll(path), before) << limit;
        }
    }
    QString error;
    EXPECT_EQ(RunInChild([&] { return !WriteTableFile(path, larger, &error) && error.contains(path); }, 0), 1);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1) << "no temporary file is left";
}

TEST(TableFileIo, PipesAndDevicesAreRefusedAtOnce)
{
    QTemporaryDir dir;
    QStringList paths = MakeFilesToRefuse(dir.path(), QStringLiteral(".jtb"));
    paths << QStringLiteral("/dev/zero");
    for (const QString &path : paths) {
        // In a child: a reader that waited on the pipe or read zeros without end would be
        // stopped there and fail the test.
        EXPECT_EQ(RunInChild([&] {
                      TDynVarArray t = Vec({1});
                      return !ReadTableFile(path, t) && t.Count() == 0;
                  }, NoFileLimit, 5),
                  1)
            << path.toStdString();
    }
}

TEST(TableFileIo, AFileCutAfterANodeThatAnnouncesChildrenIsRefused)
{
    evalState().reset();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.jtb"));
    ASSERT_TRUE(WriteTableFile(path, Mat({{1, 2}, {3, 4}})));
    const QByteArray whole = ReadAll(path);
    // The root, then its first row's header announcing two elements: cut there.
    WriteAll(path, whole.left(2 * TableFileNodeSize));
    TDynVarArray t = Vec({9});
    EXPECT_FALSE(ReadTableFile(path, t));
    EXPECT_EQ(t.Count(), 0);
    // The root alone, announcing two rows.
    WriteAll(path, whole.left(TableFileNodeSize));
    EXPECT_FALSE(ReadTableFile(path, t));
    EXPECT_EQ(t.Count(), 0);
}

TEST(TableFileIo, AFileWhoseCountsDoNotUseItsBytesExactlyIsRefused)
{
    evalState().reset();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.jtb"));
    // Four rows of three values: the root, 4 row records and 12 element records, 340 bytes.
    const TDynVarArray t = Mat({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}});
    ASSERT_TRUE(WriteTableFile(path, t));
    const QByteArray whole = ReadAll(path);
    ASSERT_EQ(whole.size(), 17 * TableFileNodeSize);
    // The count of the third row (record 9) lowered by one: 3 becomes 2.
    QByteArray lowered = whole;
    ASSERT_EQ(lowered[9 * TableFileNodeSize], char(3));
    lowered[9 * TableFileNodeSize] = char(2);
    // The root's count lowered by one: a table of the first three rows and a row left over.
    QByteArray fewerRows = whole;
    fewerRows[0] = char(3);
    const struct {
        const char *what;
        QByteArray bytes;
    } damaged[] = {
        {"4 bytes again after themselves", QByteArray(whole).insert(100, whole.mid(96, 4))},
        {"64 bytes again further on", QByteArray(whole).insert(300, whole.mid(40, 64))},
        {"a row's count lowered by one", lowered},
        {"the root's count lowered by one", fewerRows},
        {"a node's worth of bytes after the table", whole + whole.right(TableFileNodeSize)},
    };
    for (const auto &d : damaged) {
        WriteAll(path, d.bytes);
        TDynVarArray r = Vec({9});
        EXPECT_FALSE(ReadTableFile(path, r)) << d.what;
        EXPECT_EQ(r.Count(), 0) << d.what;
    }
    WriteAll(path, whole);
    TDynVarArray back;
    ASSERT_TRUE(ReadTableFile(path, back));
    EXPECT_TRUE(back.Equals(&t));
}

// A table file holds what its bytes hold: a table four times the size of one typed or built
// (65537 rows of two elements, as a Fourier transform of 2^16 samples) is written and read back
// equal, and so is a table of two of them. A count the bytes cannot hold (two billion rows in
// 20 bytes, or in a megabyte of records) is refused without the table being made: the memory
// of the process stays where it was. A file read, saved again, gives back its bytes.
TEST(TableFileIo, ATableFileHoldsWhatItsBytesHoldAndNoMore)
{
    evalState().reset();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("t.jtb"));
    const auto record = [](qint32 count) {
        QByteArray r(TableFileNodeSize, '\0');
        for (int k = 0; k < 4; ++k)
            r[k] = char((quint32(count) >> (8 * k)) & 0xFF);
        return r;
    };
    const QByteArray alone = record(2000000000);
    QByteArray spread = record(2000000000);
    for (int k = 0; k < 50000; ++k)
        spread += record(0);
    const qint64 before = PeakResidentKilobytes();
    for (const QByteArray &bytes : {alone, spread}) {
        WriteAll(path, bytes);
        TDynVarArray t = Vec({9});
        EXPECT_FALSE(ReadTableFile(path, t)) << bytes.size();
        EXPECT_EQ(t.Count(), 0);
    }
    // Two billion children would take gigabytes.
    EXPECT_LT(PeakResidentKilobytes() - before, 64 * 1024);
    TDynVarArray transform;
    for (int k = 0; k <= 65536; ++k)
        transform.AppendChild(Vec({k - 32768.0, {1.0 / (k + 1), -0.5 * k}}));
    TDynVarArray pair;
    pair.AppendChild(TDynVarArray(transform));
    pair.AppendChild(TDynVarArray(transform));
    for (const TDynVarArray *t : {&transform, &pair}) {
        ASSERT_TRUE(WriteTableFile(path, *t));
        TDynVarArray back;
        ASSERT_TRUE(ReadTableFile(path, back));
        EXPECT_TRUE(back.Equals(t)) << back.Count();
        EXPECT_EQ(evalState().ErrorText, QString());
        // Saved again, it gives back its bytes.
        const QString again = dir.filePath(QStringLiteral("again.jtb"));
        ASSERT_TRUE(WriteTableFile(again, back));
        EXPECT_EQ(ReadAll(again), ReadAll(path));
    }
}

} // namespace
} // namespace jorvane::testing
