// What a text table file holds: as many elements as the program holds (MaxTableTextElements),
// nested no deeper than a table file. A text beyond it, however many megabytes, is refused
// before its table is made, with its reason, and the writers of text tables do not write one.
#include "../allocationcount.h"
#include "scripteddialogs.h"

#include "documents/tablefiles.h"
#include "values/evalstate.h"
#include "values/tablefile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <utility>
#include <vector>

using namespace jorvane;

namespace {

class TableTextLimitsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        evalState().reset();
        setDialogs(&script);
        ASSERT_TRUE(folder.isValid());
    }
    void TearDown() override
    {
        setDialogs(nullptr);
        evalState().reset();
    }
    // Writes the file Name, each piece's text as many times as it says (so that a file of tens
    // of megabytes is written a megabyte at a time).
    QString write(const QString &name, const std::vector<std::pair<QByteArray, qint64>> &pieces)
    {
        const QString path = folder.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        for (const auto &[text, times] : pieces) {
            const qint64 perChunk = std::max<qint64>(1, (1 << 20) / text.size());
            const QByteArray chunk = text.repeated(perChunk);
            for (qint64 left = times; left > 0; left -= perChunk) {
                const QByteArray part = left >= perChunk ? chunk : text.repeated(left);
                EXPECT_EQ(f.write(part), part.size());
            }
        }
        return path;
    }
    // The nodes of Table, and those of them with children.
    static qint64 nodes(const TDynVarArray &table, qint64 *inner = nullptr)
    {
        qint64 n = 0, withChildren = 0;
        std::vector<const TDynVarArray *> stack = {&table};
        while (!stack.empty()) {
            const TDynVarArray *node = stack.back();
            stack.pop_back();
            ++n;
            withChildren += node->Count() > 0;
            for (int k = 0; k < node->Count(); ++k)
                stack.push_back(node->GetChild(k));
        }
        if (inner)
            *inner = withChildren;
        return n;
    }

    ScriptedDialogs script;
    QTemporaryDir folder;
};

// A file's pieces and the elements of its table.
struct LimitCase {
    const char *Name;
    std::vector<std::pair<QByteArray, qint64>> Pieces;
    qint64 Elements;
};

constexpr qint64 Limit = MaxTableTextElements;

// Files of a table of exactly the elements a text holds, in each layout (Extra 0), and the same
// with more (Extra 1). 2^21 - 1 = 7 * 299593: rows of six values are seven elements each.
std::vector<LimitCase> limitCases(qint64 extra)
{
    const qint64 rows = (Limit - 1) / 7, blocks = (Limit - 2) / 2;
    return {
        {"leaves", {{"1\r\n", Limit - 1 + extra}}, Limit + extra},
        {"rows of six", {{"1 2 3 4 5 6\r\n", rows + extra}}, Limit + 7 * extra},
        // Blocks of one value, the last of two (then three): the table, the blocks, the values.
        {"blocks", {{"1\n", 1}, {"\n1\n", blocks - 1}, {"1\n", 1 + extra}}, 1 + blocks + blocks + 1 + extra},
        {"nested line", {{"[", 1}, {"25;", Limit - 2 + extra}, {"25]", 1}}, Limit + extra},
        // Blanks between the values and the separators count for nothing, whatever their number.
        {"spaced nested line", {{" \t[ ", 1}, {" 25 ; ", Limit - 2 + extra}, {" 25 ]", 1}}, Limit + extra},
        {"nested rows", {{"[", 1}, {"[1;2;3;4;5;6];\r\n", rows - 1 + extra}, {"[1;2;3;4;5;6]]", 1}},
         Limit + 7 * extra},
    };
}

} // namespace

// Each element costs one block of memory (a node with children one more, for the list of them):
// a value read is put in its place, nothing made for it on the way. (Whole numbers, which are
// read without a block of their own: the reading of other numbers takes a few for a while.)
TEST_F(TableTextLimitsTest, ATextHoldsAsManyElementsAsTheProgramHolds)
{
    for (const LimitCase &c : limitCases(0)) {
        const QString path = write(QStringLiteral("at.txt"), c.Pieces);
        TFOpenTableFile reader;
        const long before = allocationCount;
        ASSERT_TRUE(reader.ReadTableFile(path)) << c.Name << " " << evalState().ErrorText.toStdString();
        const long allocations = allocationCount - before;
        qint64 inner = 0;
        EXPECT_EQ(nodes(reader.Table, &inner), c.Elements) << c.Name;
        if (JORVANE_COUNT_ALLOCATIONS) {
            EXPECT_LE(allocations, c.Elements + inner + 100) << c.Name;
        }
        EXPECT_TRUE(evalState().ErrorText.isEmpty()) << c.Name;
    }
    for (const LimitCase &c : limitCases(1)) {
        const QString path = write(QStringLiteral("over.txt"), c.Pieces);
        evalState().ErrorText.clear();
        TFOpenTableFile reader;
        EXPECT_FALSE(reader.ReadTableFile(path)) << c.Name;
        EXPECT_EQ(reader.Table.Count(), 0) << c.Name;
        EXPECT_EQ(evalState().ErrorText, QStringLiteral("tableau de trop grande taille (plus de 2097152 éléments)"))
            << c.Name;
    }
    EXPECT_TRUE(script.Texts.isEmpty()) << script.Texts.join(QLatin1Char('\n')).toStdString();
}

// Texts of tens of megabytes within the 64 MB a text file may have, each of many millions of
// values: refused with the reason, before a node of the table is made (a few allocations for
// the whole file, none for a value). So is a nesting deeper than a table holds, which a table
// made of it would take down by its depth alone.
TEST_F(TableTextLimitsTest, AHostileTextIsRefusedBeforeItsTableIsMade)
{
    const qint64 half = qint64(1) << 25;
    struct Case {
        const char *Name;
        std::vector<std::pair<QByteArray, qint64>> Pieces;
        QString Error;
    } cases[] = {
        {"ten million lines", {{"1\r\n", 10000000}}, TableTextTooLargeText()},
        {"one line of 2^25 values", {{"1 ", half}}, TableTextTooLargeText()},
        {"a nested line of 64 MB", {{"[", 1}, {"1;", half - 2}, {"1]", 1}}, TableTextTooLargeText()},
        {"blocks of one value", {{"1\n\n", 8000000}}, TableTextTooLargeText()},
        {"a million levels", {{"[", 1000000}, {"1", 1}, {"]", 1000000}}, TableTooDeepText()},
        {"a thousand levels", {{"[", 1000}, {"1", 1}, {"]", 1000}}, TableTooDeepText()},
    };
    for (const Case &c : cases) {
        const QString path = write(QStringLiteral("hostile.txt"), c.Pieces);
        ASSERT_LE(QFile(path).size(), qint64(64) * 1024 * 1024) << c.Name;
        evalState().ErrorText.clear();
        TFOpenTableFile reader;
        const long before = allocationCount;
        largestAllocation = 0;
        EXPECT_FALSE(reader.ReadTableFile(path)) << c.Name;
        if (JORVANE_COUNT_ALLOCATIONS) {
            EXPECT_LT(allocationCount - before, 100) << c.Name;
            // Too many values are seen on the bytes read: no copy of them as characters, which
            // takes twice as much.
            if (c.Error == TableTextTooLargeText()) {
                EXPECT_LE(largestAllocation, std::size_t(QFile(path).size()) + 4096) << c.Name;
            }
        }
        EXPECT_EQ(reader.Table.Count(), 0) << c.Name;
        EXPECT_EQ(evalState().ErrorText, c.Error) << c.Name;
    }
    EXPECT_TRUE(script.Texts.isEmpty()) << script.Texts.join(QLatin1Char('\n')).toStdString();

    // As deep as a table file holds is read.
    const QString path = write(QStringLiteral("deep.txt"), {{"[", 999}, {"7", 1}, {"]", 999}});
    TFOpenTableFile reader;
    ASSERT_TRUE(reader.ReadTableFile(path)) << evalState().ErrorText.toStdString();
    EXPECT_EQ(reader.Table.Depth(), 999);
}

// A table beyond what a text holds is not written as text, saying why, before any file is
// made (a table file takes it: the table-file tests); one element fewer is written and opens
// again.
TEST_F(TableTextLimitsTest, ATableBeyondWhatATextHoldsIsNotWrittenAsText)
{
    TDynVarArray table;
    table.Children().reserve(std::size_t(Limit));
    for (qint64 k = 0; k < Limit; ++k)
        table.AppendChild(TDynVarArray(TComplexData(double(k) / 8, 0)));
    TFOpenTableFile writer;
    const QString path = folder.filePath(QStringLiteral("t.txt"));
    EXPECT_FALSE(writer.WriteTableToFile(path, table));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(evalState().ErrorText,
              QStringLiteral("tableau non enregistré: le fichier texte ne pourrait pas être relu (tableau de trop "
                             "grande taille (plus de 2097152 éléments))"));
    evalState().ErrorText.clear();
    table.SetCount(int(Limit - 1));
    ASSERT_TRUE(writer.WriteTableToFile(path, table)) << evalState().ErrorText.toStdString();
    TFOpenTableFile reader;
    ASSERT_TRUE(reader.ReadTableFile(path));
    EXPECT_TRUE(reader.Table.Equals(&table));
    EXPECT_TRUE(script.Texts.isEmpty()) << script.Texts.join(QLatin1Char('\n')).toStdString();
}
