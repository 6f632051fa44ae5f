// The four tables of the 3D histogram examples are the program's own: written by its table
// writer from the values below. Run with JORVANE_WRITE_EXAMPLE_TABLES=1 to write them again
// into the source data folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>

#include "values/tablefile.h"

using namespace jorvane;

namespace {

// Row r, column c of table n (1 to 4).
double value(int n, int r, int c)
{
    switch (n) {
    case 1: return 1 + std::min(std::min(r, c), std::min(3 - r, 3 - c)); // a 4 x 4 pyramid
    case 2: return std::round(10 * std::exp(-((r - 2) * (r - 2) + (c - 2) * (c - 2)) / 2.0)); // a bump
    case 3: return r + 1 + (c % 2); // steps, 3 x 6
    default: return std::round(5 + 4 * std::sin(r) * std::cos(c)); // waves, 6 x 6
    }
}

TDynVarArray exampleTable(int n)
{
    const int rows = n == 1 ? 4 : n == 2 ? 5 : n == 3 ? 3 : 6;
    const int columns = n == 3 ? 6 : rows;
    TDynVarArray table;
    for (int r = 0; r < rows; ++r) {
        TDynVarArray row;
        for (int c = 0; c < columns; ++c)
            row.AppendChild(TDynVarArray(TComplexData{value(n, r, c), 0}));
        table.AppendChild(row);
    }
    return table;
}

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(ExampleTables, ShippedHistogramTablesAreWrittenByTheTableWriter)
{
    // Lexically: the test's own data folder need not exist.
    const QString shipped = QDir::cleanPath(QStringLiteral(JORVANE_TEST_DATA "/../../../data/exemples")) + u'/';
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const bool regenerate = qEnvironmentVariableIsSet("JORVANE_WRITE_EXAMPLE_TABLES");
    for (int n = 1; n <= 4; ++n) {
        const QString name = QStringLiteral("point_hist3dex%1.jtb").arg(n);
        const TDynVarArray table = exampleTable(n);
        if (regenerate) {
            ASSERT_TRUE(WriteTableFile(shipped + name, table));
        }
        ASSERT_TRUE(WriteTableFile(dir.filePath(name), table));
        const QByteArray written = bytesOf(dir.filePath(name));
        EXPECT_EQ(bytesOf(shipped + name), written) << name.toStdString();
        // And they read back as the same table.
        TDynVarArray back;
        ASSERT_TRUE(ReadTableFile(shipped + name, back)) << name.toStdString();
        EXPECT_TRUE(back.Equals(&table)) << name.toStdString();
    }
}
