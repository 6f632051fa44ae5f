// What a table file and a text table file hold: as many elements as the program holds
// (MaxTableFileElements), nested no deeper than 999 levels. A file beyond it, however many
// megabytes, is refused before its table is made, with its reason, and the writers do not write
// one. A message that quotes a text's value quotes a few dozen characters of it, with its place.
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
    // A table file of Records records: the bytes of Head, then records of no children and
    // value 0 (a sparse file: a file of a gigabyte is made at once and takes no room).
    QString writeTableFile(const QString &name, const QByteArray &head, qint64 records)
    {
        const QString path = folder.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        EXPECT_EQ(f.write(head), head.size());
        EXPECT_TRUE(f.resize(std::max<qint64>(head.size(), records * TableFileNodeSize)));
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

constexpr qint64 Limit = MaxTableFileElements;

// One table-file record: its count of children and its value.
QByteArray record(qint32 count, double re = 0, double im = 0)
{
    QByteArray r;
    BinaryWriter w(&r);
    WriteInt32(w, count);
    WriteDouble(w, re);
    WriteDouble(w, im);
    return r;
}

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
        {"ten million lines", {{"1\r\n", 10000000}}, TableTooLargeText()},
        {"one line of 2^25 values", {{"1 ", half}}, TableTooLargeText()},
        {"a nested line of 64 MB", {{"[", 1}, {"1;", half - 2}, {"1]", 1}}, TableTooLargeText()},
        {"blocks of one value", {{"1\n\n", 8000000}}, TableTooLargeText()},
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
            if (c.Error == TableTooLargeText()) {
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

// A table beyond what a text holds is not written as text nor as a table file, saying why,
// before any file is made; one element fewer is written and opens again.
TEST_F(TableTextLimitsTest, ATableBeyondWhatAFileHoldsIsNotWritten)
{
    TDynVarArray table;
    table.Children().reserve(std::size_t(Limit));
    for (qint64 k = 0; k < Limit; ++k)
        table.AppendChild(TDynVarArray(TComplexData(double(k) / 8, 0)));
    const struct {
        const char *Name, *Error;
    } cases[] = {
        {"t.txt", "tableau non enregistré: le fichier texte ne pourrait pas être relu (tableau de trop grande taille "
                  "(plus de 2097152 éléments))"},
        {"t.jtb", "tableau de trop grande taille (plus de 2097152 éléments)"},
    };
    for (const auto &c : cases) {
        table.SetCount(int(Limit));
        evalState().ErrorText.clear();
        TFOpenTableFile writer;
        const QString path = folder.filePath(QString::fromLatin1(c.Name));
        EXPECT_FALSE(writer.WriteTableToFile(path, table)) << c.Name;
        EXPECT_FALSE(QFile::exists(path)) << c.Name;
        EXPECT_EQ(evalState().ErrorText, QString::fromUtf8(c.Error)) << c.Name;
        evalState().ErrorText.clear();
        table.SetCount(int(Limit - 1));
        ASSERT_TRUE(writer.WriteTableToFile(path, table)) << c.Name << " " << evalState().ErrorText.toStdString();
        TFOpenTableFile reader;
        ASSERT_TRUE(reader.ReadTableFile(path)) << c.Name;
        EXPECT_TRUE(reader.Table.Equals(&table)) << c.Name;
    }
    EXPECT_TRUE(script.Texts.isEmpty()) << script.Texts.join(QLatin1Char('\n')).toStdString();
}

// A table file holds as many elements as a text table, one record each: exactly so many are
// read in each layout (a list, rows of six values, a chain of 999 levels), one element or one
// level more refused with the reason before any of the table is made.
TEST_F(TableTextLimitsTest, ATableFileHoldsAsManyElementsAsATextTable)
{
    const qint64 rows = (Limit - 1) / 7;
    const QByteArray rowOfSix = record(6) + record(0, 2.5).repeated(6);
    struct Case {
        const char *Name;
        std::vector<std::pair<QByteArray, qint64>> Pieces;
        qint64 Elements;
        int Depth;
    };
    const auto cases = [&](qint64 extra) {
        return std::vector<Case>{
            {"list", {{record(qint32(Limit - 1 + extra)), 1}, {record(0, 1.5), Limit - 1 + extra}}, Limit + extra, 1},
            {"rows of six", {{record(qint32(rows + extra)), 1}, {rowOfSix, rows + extra}}, Limit + 7 * extra, 2},
            {"chain", {{record(1), 999 + extra}, {record(0, 7), 1}}, 1000 + extra, 999 + int(extra)},
        };
    };
    for (const Case &c : cases(0)) {
        const QString path = write(QStringLiteral("at.jtb"), c.Pieces);
        TFOpenTableFile reader;
        ASSERT_TRUE(reader.ReadTableFile(path)) << c.Name << " " << evalState().ErrorText.toStdString();
        EXPECT_EQ(nodes(reader.Table), c.Elements) << c.Name;
        EXPECT_EQ(reader.Table.Depth(), c.Depth) << c.Name;
    }
    for (const Case &c : cases(1)) {
        const QString path = write(QStringLiteral("over.jtb"), c.Pieces);
        evalState().ErrorText.clear();
        TFOpenTableFile reader;
        const long before = allocationCount;
        EXPECT_FALSE(reader.ReadTableFile(path)) << c.Name;
        if (JORVANE_COUNT_ALLOCATIONS) {
            EXPECT_LT(allocationCount - before, 100) << c.Name;
        }
        EXPECT_EQ(reader.Table.Count(), 0) << c.Name;
        EXPECT_EQ(evalState().ErrorText, c.Depth > 999 ? TableTooDeepText() : TableTooLargeText()) << c.Name;
    }
    EXPECT_TRUE(script.Texts.isEmpty()) << script.Texts.join(QLatin1Char('\n')).toStdString();
}

// Table files of tens of millions of values (200 MB to 1 GB) are refused by their size, before
// a byte of them is read; a damaged file within the size, whose first count was lowered by one
// (a record is left after the table), is refused as a file that cannot be opened once its counts
// are walked, with no node of its table made (the file's bytes the one large block).
TEST_F(TableTextLimitsTest, AHugeTableFileIsRefusedBeforeItsTableIsMade)
{
    for (const qint64 values : {qint64(10000000), qint64(13000000), qint64(25000000), qint64(50000000)}) {
        const QString path =
            writeTableFile(QStringLiteral("big.jtb"), record(qint32(values)), values + 1);
        evalState().ErrorText.clear();
        TFOpenTableFile reader;
        const long before = allocationCount;
        largestAllocation = 0;
        EXPECT_FALSE(reader.ReadTableFile(path)) << values;
        if (JORVANE_COUNT_ALLOCATIONS) {
            EXPECT_LT(allocationCount - before, 100) << values;
            EXPECT_LT(largestAllocation, std::size_t(1) << 20) << values;
        }
        EXPECT_EQ(reader.Table.Count(), 0) << values;
        EXPECT_EQ(evalState().ErrorText, QStringLiteral("tableau de trop grande taille (plus de 2097152 éléments)"))
            << values;
    }
    EXPECT_TRUE(script.Texts.isEmpty()) << script.Texts.join(QLatin1Char('\n')).toStdString();

    const QString damaged = writeTableFile(QStringLiteral("damaged.jtb"), record(qint32(Limit - 2)), Limit);
    evalState().ErrorText.clear();
    TFOpenTableFile reader;
    const long before = allocationCount;
    largestAllocation = 0;
    EXPECT_FALSE(reader.ReadTableFile(damaged));
    if (JORVANE_COUNT_ALLOCATIONS) {
        EXPECT_LT(allocationCount - before, 100);
        EXPECT_LE(largestAllocation, std::size_t(Limit * TableFileNodeSize) + 4096);
    }
    EXPECT_EQ(reader.Table.Count(), 0);
    EXPECT_TRUE(evalState().ErrorText.isEmpty());
    ASSERT_EQ(script.Captions.size(), 1);
    EXPECT_EQ(script.Captions.front(), QStringLiteral("Impossible d'ouvrir le fichier de tableau spécifié!"));
}

// A value longer than any number's text, or holding a character no number has, is refused as it
// is met, before the table is made; a value that does not convert after two million good ones
// (where the table is made first) likewise. Each message quotes a few dozen characters of the
// value and gives its place, in both forms. Up to 4,096 characters a value
// is read as any number (the exact fixed texts of the smallest and the largest doubles, with a
// sign and as both parts of a complex value). A text file beyond the 64 MB a text table file has
// says so.
TEST_F(TableTextLimitsTest, AMessageQuotesAFewDozenCharactersOfTheValueAndItsPlace)
{
    const QByteArray ones = QByteArray(37, '1') + "...";
    const QByteArray value = "0.123456789012345678901";
    struct Case {
        const char *Name;
        std::vector<std::pair<QByteArray, qint64>> Pieces;
        QByteArray Error;
        bool Made; // whether the table was made before the value was met
    } cases[] = {
        {"one value of 6E7 characters", {{"1", 60000000}, {"\r\n", 1}},
         "échec de conversion d'une valeur numérique du fichier source (ligne 1, texte source de l'échec='" + ones
             + "')",
         false},
        {"a nested value of 6E7 characters", {{"[", 1}, {"1", 60000000}, {"]", 1}},
         "échec de conversion d'une valeur numérique du fichier source (ligne 1, caractère 2, texte source de "
         "l'échec='"
             + ones + "')",
         false},
        {"a value of 4097 characters", {{"1 2\r\n3 1", 1}, {"0", 4096}, {"\r\n", 1}},
         "échec de conversion d'une valeur numérique du fichier source (ligne 2, texte source de l'échec='1"
             + QByteArray(36, '0') + "...')",
         false},
        {"a nested value of 4097 characters split over lines", {{"[1;\r\n1", 1}, {"0\r\n", 4096}, {"]", 1}},
         "échec de conversion d'une valeur numérique du fichier source (ligne 2, caractère 1, texte source de "
         "l'échec='1"
             + QByteArray(36, '0') + "...')",
         false},
        {"a bad value after two million nested ones", {{"[", 1}, {value + ";", 2000000}, {"x]", 1}},
         "échec de conversion d'une valeur numérique du fichier source (ligne 1, caractère 48000002, texte source "
         "de l'échec='x')",
         false},
        {"a bad value after two million in a column", {{value + " ", 2000000}, {"1.5e\r\n", 1}},
         "échec de conversion d'une valeur numérique du fichier source (ligne 1, texte source de l'échec='1.5e')",
         true},
    };
    for (const Case &c : cases) {
        const QString path = write(QStringLiteral("bad.txt"), c.Pieces);
        evalState().ErrorText.clear();
        TFOpenTableFile reader;
        const long before = allocationCount;
        EXPECT_FALSE(reader.ReadTableFile(path)) << c.Name;
        if (JORVANE_COUNT_ALLOCATIONS && !c.Made) {
            EXPECT_LT(allocationCount - before, 100) << c.Name;
        }
        EXPECT_EQ(reader.Table.Count(), 0) << c.Name;
        EXPECT_EQ(evalState().ErrorText, QString::fromUtf8(c.Error)) << c.Name;
        EXPECT_LT(evalState().ErrorText.size(), 200) << c.Name;
    }
    // The longest exact texts of doubles are numbers': "%.1074f" of the smallest one (1,076
    // characters) and "%f" of the largest one (316), signed, and the two as a complex value
    // (1,394 characters).
    const QByteArray smallest = "0." + QByteArray(323, '0') + "4940656458412465441765687928682213723650598026143247644255856825006755072702087518652998363616359923797965646954457177309266567103559397963987747960107818781263007131903114045278458171678489821036887186360569987307230500063874091535649843873124733972731696151400317153853980741262385655911710266585566867681870395603106249319452715914924553293054565444011274801297099995419319894090804165633245247571478690147267801593552386115501348035264934720193790268107107491703332226844753335720832431936092382893458368060106011506169809753078342277318329247904982524730776375927247874656084778203734469699533647017972677717585125660551199131504891101451037862738167250955837389733598993664809941164205702637090279242767544565229087538682506419718265533447265625";
    const QByteArray largest = "179769313486231570814527423731704356798070567525844996598917476803157260780028538760589558632766878171540458953514382464234321326889464182768467546703537516986049910576551282076245490090389328944075868508455133942304583236903222948165808559332123348274797826204144723168738177180919299881250404026184124858368"
                               ".000000";
    const std::vector<std::pair<QByteArray, double>> numbers = {
        {smallest, 4.9406564584124654e-324}, {"-" + smallest, -4.9406564584124654e-324},
        {largest, 1.7976931348623157e308}, {"-" + largest, -1.7976931348623157e308}};
    for (const auto &[text, number] : numbers) {
        for (const bool nested : {false, true}) {
            const QString path = write(QStringLiteral("long.txt"),
                                       {{nested ? "[[1;2];[3;" : "1 2\r\n3 ", 1}, {text, 1}, {nested ? "]]" : "\r\n", 1}});
            TFOpenTableFile reader;
            ASSERT_TRUE(reader.ReadTableFile(path)) << evalState().ErrorText.toStdString();
            EXPECT_EQ(reader.Table.GetChild(1)->GetChild(1)->Value.Real, number) << text.size();
        }
    }
    for (const bool nested : {false, true}) {
        const QByteArray value = largest + "+" + smallest + "i";
        const QString path = write(QStringLiteral("long.txt"), {{nested ? "[" + value + "]" : value + "\r\n", 1}});
        TFOpenTableFile reader;
        ASSERT_TRUE(reader.ReadTableFile(path)) << evalState().ErrorText.toStdString();
        EXPECT_EQ(reader.Table.GetChild(0)->Value.Real, 1.7976931348623157e308);
        EXPECT_EQ(reader.Table.GetChild(0)->Value.Imaginary, 4.9406564584124654e-324);
    }

    const QString huge = folder.filePath(QStringLiteral("huge.txt"));
    {
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write("[1;2]"), 5);
        ASSERT_TRUE(f.resize(qint64(64) * 1024 * 1024 + 1));
    }
    evalState().ErrorText.clear();
    TFOpenTableFile reader;
    largestAllocation = 0;
    EXPECT_FALSE(reader.ReadTableFile(huge));
    if (JORVANE_COUNT_ALLOCATIONS) {
        EXPECT_LT(largestAllocation, std::size_t(1) << 20);
    }
    EXPECT_EQ(evalState().ErrorText, QStringLiteral("fichier texte de trop grande taille (plus de 64 Mo)"));
    EXPECT_TRUE(script.Texts.isEmpty()) << script.Texts.join(QLatin1Char('\n')).toStdString();
}
