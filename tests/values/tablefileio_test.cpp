// Whole ".jtb" files: a table written and read back, and the files a reader must refuse.
#include "values/tablefile.h"

#include "tablebuilders.h"
#include "values/evalstate.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace jorvane::testing {
namespace {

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

} // namespace
} // namespace jorvane::testing
