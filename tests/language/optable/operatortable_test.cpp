/*
 * Checks the operator table, whose columns are parallel and indexed by row, with the built-in rows
 * at 0 to 263 and user rows from 264. The first tests compare the built-in rows with a listing,
 * then check their handlers, classes and the orders derived from them. The later ones append,
 * remove, replace and parse rows again, and compare the quick paths, the index of user names and
 * the batch of replacements, with a plain scan and with one-by-one replacement. The columns can be
 * rebuilt from their joined texts, so both forms have to stay in step.
 */
#include "tablefixture.h"

#include "common/maths/randseed.h"
#include "language/compiled/cfcomposite.h"
#include "language/optable/combolist.h"
#include "language/optable/oplookup.h"
#include "language/optable/operatorstore.h"
#include "values/evalstate.h"

#include <QFile>
#include <QTextStream>

#include <numbers>
#include <random>
#include <tuple>
#include <set>

namespace jorvane {
namespace {

// One line of the listing. The members are filled by position from its fields, so their order must
// follow the one used in listedRows.
struct ListedRow {
    int Row;
    QString Name;
    int Code, Priority, Min, Max, Kind, Expr, Tab;
    TObjetRes Result;
};

// A letter outside the four known ones gives or_None and no error, so a wrong letter in the
// listing shows up only as a mismatch with the row's result.
TObjetRes resultOfLetter(const QString &letter)
{
    if (letter == QLatin1String("c"))
        return or_Cons;
    if (letter == QLatin1String("t"))
        return or_Tab;
    if (letter == QLatin1String("o"))
        return or_Op;
    if (letter == QLatin1String("g"))
        return or_Graph;
    return or_None;
}

// The rows as the published listing gives them, read from a file of their own.
std::vector<ListedRow> listedRows()
{
    std::vector<ListedRow> rows;
    QFile file(QStringLiteral(JORVANE_TEST_DATA "/operator_rows.txt"));
    // A file that cannot be opened gives no rows, which the caller's check of the size reports as
    // a failure.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return rows;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.startsWith(QLatin1Char('#')) || line.trimmed().isEmpty())
            continue;
        // Empty parts are kept by split, so two spaces in a row make an eleventh field and the
        // line is dropped below. The size check in the test then notices the lost row.
        const QStringList f = line.split(QLatin1Char(' '));
        if (f.size() != 10)
            continue;
        rows.push_back({f[0].toInt(), f[1], f[2].toInt(), f[3].toInt(), f[4].toInt(), f[5].toInt(),
                        f[6].toInt(), f[7].toInt(), f[8].toInt(), resultOfLetter(f[9])});
    }
    return rows;
}

TEST_F(OperatorTableTest, EveryRowMatchesTheListing)
{
    const std::vector<ListedRow> rows = listedRows();
    // These sizes are asserted before the loop because it indexes the columns with the row numbers
    // read from the file.
    ASSERT_EQ(rows.size(), 264u);
    ASSERT_EQ(t.rowCount(), 264);
    EXPECT_EQ(t.BuiltInOperatorCount, 241);
    EXPECT_EQ(t.BuiltInRowCount, 264);
    for (const ListedRow &r : rows) {
        SCOPED_TRACE(r.Row);
        // The distance from the start of the vector is the position in the listing, so rows must
        // be listed in order without gaps. It also keeps i within 0 to 263.
        ASSERT_EQ(r.Row, &r - rows.data());
        const auto i = std::size_t(r.Row);
        EXPECT_EQ(t.OpStringNames[r.Row], r.Name);
        EXPECT_EQ(t.OpPos[i], r.Code);
        EXPECT_EQ(t.OpPriority[i], r.Priority);
        EXPECT_EQ(t.OpMinArgs[i], r.Min);
        EXPECT_EQ(t.OpMaxArgs[i], r.Max);
        EXPECT_EQ(t.OpKind[i], r.Kind);
        EXPECT_EQ(t.OpExprArgs[i], r.Expr);
        EXPECT_EQ(t.OpTabArgs[i], r.Tab);
        EXPECT_EQ(t.OpResult[i], r.Result);
        // The listing has no field for this column, so the value is fixed here.
        EXPECT_EQ(t.OpReserved[i], 0);
    }
}

TEST_F(OperatorTableTest, RowsSharingACodeOrANameStayDistinctRows)
{
    // A code does not identify a row: 114 and 108 have the same code and the same class, and only
    // the row or its handler tells them apart.
    EXPECT_EQ(t.OpStringNames[114], QStringLiteral("random"));
    EXPECT_EQ(t.OpStringNames[108], QStringLiteral("plegendre"));
    EXPECT_EQ(t.OpPos[114], 1048);
    EXPECT_EQ(t.OpPos[108], 1048);
    EXPECT_EQ(OperatorClassOfRow(114), 2);
    EXPECT_EQ(OperatorClassOfRow(108), 2);
    EXPECT_NE(t.OpFunctions[114], t.OpFunctions[108]);
    EXPECT_EQ(t.OpPos[209], 4058);
    EXPECT_EQ(t.OpPos[215], 4058);

    EXPECT_EQ(SearchOperatorIndex(QStringLiteral("polyval")), 123);
    EXPECT_EQ(SearchOperatorIndex(QStringLiteral("random")), 114);
    EXPECT_EQ(SearchOperatorIndex(QStringLiteral("fourierinvfft")), 132);
    EXPECT_EQ(SearchOperatorIndex(QStringLiteral("ffourierinvfft")), 171);
    // The search by name gives 138, whereas RowOpenFileTab is expected at 234; the two rows share
    // one handler.
    EXPECT_EQ(SearchOperatorIndex(QStringLiteral("openfile_tab")), 138);
}

TEST_F(OperatorTableTest, SharedHandlersAndOnlyThose)
{
    const std::pair<int, int> shared[] = {{0, 1},     {7, 8},     {123, 168}, {124, 169},
                                          {131, 170}, {132, 171}, {133, 172}, {134, 173},
                                          {138, 234}, {167, 235}};
    for (auto [a, b] : shared) {
        SCOPED_TRACE(a);
        EXPECT_EQ(t.OpFunctions[std::size_t(a)], t.OpFunctions[std::size_t(b)]);
        EXPECT_EQ(t.OpFunctions[std::size_t(a)].Kind, TOpFunction::ofHandler);
    }
    std::set<std::pair<int, int>> distinct;
    for (int row = 0; row < 264; ++row) {
        const TOpFunction f = t.OpFunctions[std::size_t(row)];
        ASSERT_FALSE(f.isNil()) << row;
        distinct.insert({int(f.Kind), f.Index});
    }
    // The ten pairs have no row in common, so each takes one off the count: 264 - 10 = 254. A
    // further shared handler, not listed above, would lower it again.
    EXPECT_EQ(distinct.size(), std::size_t(264 - 10));
    EXPECT_EQ(t.OpFunctions[241], TOpFunction::constant(0));
    EXPECT_TRUE(shownMessages().isEmpty());

    // Addresses are compared, not names: rows 138 and 234 must point to the very same member of
    // the table.
    EXPECT_EQ(t.OpHandlerData[138], &t.OpenFileTabName);
    EXPECT_EQ(t.OpHandlerData[234], &t.OpenFileTabName);
    EXPECT_EQ(t.OpHandlerData[238], &t.OpenFileOpName);
    EXPECT_EQ(t.OpHandlerData[239], &t.WriteFileOpName);
    EXPECT_EQ(t.OpHandlerData[0], nullptr);
}

// Leaves a mark in the evaluation state, by which the test sees that the registered handler ran
// instead of the placeholder.
void recordCall(TOperatorCall &) { evalState().ErrorText = QStringLiteral("appelé"); }

TEST_F(OperatorTableTest, HandlerPlaceholderUntilRegistered)
{
    evalState().reset();
    // Handlers registered earlier would hide the placeholder, so the registrations are emptied
    // first.
    ClearOperatorHandlers();
    const TOperatorHandlerId sin = t.OpFunctions[23].handlerId();
    EXPECT_STREQ(OperatorHandlerName(sin), "sin");
    // Row 1 shares the handler of row 0, and the handler bears the name "=" for both.
    EXPECT_STREQ(OperatorHandlerName(t.OpFunctions[1].handlerId()), "=");
    auto *call = reinterpret_cast<TOperatorCall *>(&t); // never dereferenced by the placeholder
    InvokeOperatorHandler(sin, *call);
    EXPECT_EQ(evalState().ErrorText, QStringLiteral("sin: |opérateur non disponible"));

    // The placeholder's error must go first, so that the text found next can only come from the
    // new handler.
    evalState().reset();
    RegisterOperatorHandler(sin, &recordCall);
    InvokeOperatorHandler(t.OpFunctions[23].handlerId(), *call);
    EXPECT_EQ(evalState().ErrorText, QStringLiteral("appelé"));
    // Registrations are not part of t, so recordCall is taken out here before other tests run.
    ClearOperatorHandlers();
    evalState().reset();
}

TEST_F(OperatorTableTest, RowIndicesHoldTheLastQualifyingRow)
{
    EXPECT_EQ(t.RowEqual, 0);
    EXPECT_EQ(t.RowOpenParen, 1);
    EXPECT_EQ(t.RowCloseParen, 2);
    EXPECT_EQ(t.RowSemicolon, 3);
    EXPECT_EQ(t.RowPlus, 4);
    EXPECT_EQ(t.RowMinus, 5);
    EXPECT_EQ(t.RowTimes, 6);
    EXPECT_EQ(t.RowOpenBracket, 136);
    EXPECT_EQ(t.RowCloseBracket, 137);
    EXPECT_EQ(t.RowTable, 135);
    EXPECT_EQ(t.RowOpenFileTab, 234);
    EXPECT_EQ(t.RowWriteFileTab, 235);
    EXPECT_EQ(t.RowFFourierFFT, 170);
    EXPECT_EQ(t.RowFFourierInvFFT, 171);
    EXPECT_EQ(t.RowTFourierFFT, 172);
    EXPECT_EQ(t.RowTFourierInvFFT, 173);
    EXPECT_EQ(t.RowPointHist, 139);
    EXPECT_EQ(t.RowPointHist3D, 146);
    EXPECT_EQ(t.RowCnk, 71);
    EXPECT_EQ(t.RowDecrireOp, 240);
    // The constants fill rows 241 to 263, which makes 23.
    EXPECT_EQ(t.Block5RowCount, 23);
}

TEST_F(OperatorTableTest, ClassesFollowTheCodeBlocks)
{
    // Rows on the edges of the blocks, and some out of sequence: 78 is of class 3 but 105 of class
    // 1, so the class cannot be read from the row's position. -1 and 264 lie just outside the
    // table and give 0.
    const std::pair<int, int> cases[] = {{0, 1},   {49, 1},  {105, 1}, {50, 2},  {123, 2},
                                         {78, 3},  {134, 3}, {135, 4}, {173, 4}, {174, 5},
                                         {240, 5}, {241, 6}, {263, 6}, {-1, 0},  {264, 0}};
    for (auto [row, cls] : cases)
        EXPECT_EQ(OperatorClassOfRow(row), cls) << row;
}

TEST_F(OperatorTableTest, UserRowsGetTheNextCodeOfTheirBlock)
{
    // Asking for a code does not reserve it. It moves on to 55 only once the row with code 54 has
    // been appended, so two rows need two calls with an append in between.
    EXPECT_EQ(NextUserCode(0), 54);
    EXPECT_EQ(NextUserCode(5), 5024);
    TOperatorRowText f;
    f.Name = QStringLiteral("f");
    f.Code = NextUserCode(0);
    f.MinArgs = 1;
    f.MaxArgs = 1;
    const int rowF = AppendOperatorRow(f, TOpFunction::user(1));
    EXPECT_EQ(rowF, 264);
    EXPECT_EQ(t.OpPos[264], 54);
    EXPECT_EQ(t.OpMaxArgs[264], 1);
    EXPECT_EQ(OperatorClassOfRow(rowF), 7);
    EXPECT_EQ(NextUserCode(0), 55);
    // The appended value also reaches the joined text of the column, with its sign and a closing
    // "|". ParseOperatorTables reads these texts, so a row missing there would be lost at the next
    // parse.
    EXPECT_TRUE(t.OpColumnTexts.MaxArgs.endsWith(QStringLiteral("|+1|")));

    TOperatorRowText c;
    c.Name = QStringLiteral("cst");
    c.Code = NextUserCode(5);
    const int rowC = AppendOperatorRow(c, TOpFunction::user(2));
    EXPECT_EQ(t.OpPos[std::size_t(rowC)], 5024);
    EXPECT_EQ(OperatorClassOfRow(rowC), 8);

    TOperatorRowText tab;
    tab.Name = QStringLiteral("tb");
    tab.Code = NextUserCode(5);
    // The table takes its code from the same block as the constant above; the result "t" and the
    // table argument are what set it apart, and its class is 9 instead of 8.
    tab.Result = QStringLiteral("t");
    tab.TabArgs = 1;
    const int rowT = AppendOperatorRow(tab, TOpFunction::user(3));
    EXPECT_EQ(t.OpPos[std::size_t(rowT)], 5025);
    EXPECT_EQ(OperatorClassOfRow(rowT), 9);
    EXPECT_EQ(t.OpFunctions[std::size_t(rowT)], TOpFunction::user(3));
    EXPECT_EQ(t.rowCount(), 267);
}

TEST_F(OperatorTableTest, DamagedColumnTextsNeverLeaveShortColumns)
{
    // The second entry is no number and reads as 0, "+3" reads as 3, and rows beyond the end of
    // the text are filled with 0. The columns keep 264 entries, since other code indexes them by
    // row.
    t.OpColumnTexts.Codes = QStringLiteral("|1|x2|+3|");
    t.OpColumnTexts.MaxArgs = QStringLiteral("| 0|-1|");
    ParseOperatorTables();
    ASSERT_EQ(t.OpPos.size(), 264u);
    EXPECT_EQ(t.OpPos[0], 1);
    EXPECT_EQ(t.OpPos[1], 0);
    EXPECT_EQ(t.OpPos[2], 3);
    EXPECT_EQ(t.OpPos[263], 0);
    ASSERT_EQ(t.OpMaxArgs.size(), 264u);
    EXPECT_EQ(t.OpMaxArgs[1], -1);
    EXPECT_EQ(t.OpMaxArgs[200], 0);
}

TEST_F(OperatorTableTest, NamesByLengthLongestFirstThenRowOrder)
{
    ASSERT_EQ(t.OpNamesByLength.size(), 264u);
    EXPECT_EQ(t.OpNamesByLength.front(), 205); // parallelepipede_pixgraph
    // Equal lengths fall back on the row number, so no two entries tie and exactly one order
    // passes.
    for (std::size_t k = 1; k < t.OpNamesByLength.size(); ++k) {
        const int a = t.OpNamesByLength[k - 1], b = t.OpNamesByLength[k];
        const auto la = t.OpStringNames[a].size(), lb = t.OpStringNames[b].size();
        EXPECT_TRUE(la > lb || (la == lb && a < b)) << k;
    }
    EXPECT_EQ(t.OpNamesByLength.back(), 254); // h, the last one-letter row
}

TEST_F(OperatorTableTest, CompletionListFollowsTheCodesWithoutOneLetterNames)
{
    const TMyComboList *list = t.OperatorCompletionList.get();
    ASSERT_NE(list, nullptr);
    for (const QString &w : list->Words())
        EXPECT_GE(w.size(), 2) << w.toStdString();
    EXPECT_FALSE(list->Contains(QStringLiteral("k")));
    // 264 rows, less the 20 one-character names and the 7 repeated names.
    EXPECT_EQ(list->Count(), 264 - 20 - 7);
    EXPECT_EQ(list->Words().first(), QStringLiteral("div"));
    // conj (code 21) comes before re (24) although its row is later.
    EXPECT_LT(list->Words().indexOf(QStringLiteral("conj")), list->Words().indexOf(QStringLiteral("re")));
    // Both have code 1048, so the row decides: plegendre at 108 comes before random at 114.
    EXPECT_LT(list->Words().indexOf(QStringLiteral("plegendre")),
              list->Words().indexOf(QStringLiteral("random")) + 1);
    // The length of parallelepipede_pixgraph, the longest name: 15 + 1 + 8.
    EXPECT_EQ(t.CompletionMaxNameLength, 24);
    EXPECT_EQ(list->CompleteShortest(QStringLiteral("si")), QStringLiteral("si"));
}

TEST_F(OperatorTableTest, FixedSeedConstantsAndForbiddenCharacters)
{
    EXPECT_EQ(RandSeed(), 0x4A7F9A41u);
    EXPECT_DOUBLE_EQ(t.ConstantValues[0].Real, std::numbers::pi);
    EXPECT_DOUBLE_EQ(t.ConstantValues[1].Real, std::numbers::e);
    EXPECT_DOUBLE_EQ(t.ConstantValues[2].Real, std::numbers::egamma);
    EXPECT_DOUBLE_EQ(t.ConstantValues[11].Real, 299792458.0);
    EXPECT_EQ(t.ConstantValues[11].Imaginary, 0.0);
    ASSERT_EQ(t.ForbiddenNameChars.size(), 30);
    EXPECT_EQ(t.ForbiddenNameChars[0], QStringLiteral("="));
    // Entry 1 is empty but still counts among the thirty, and the indices checked below depend on
    // it staying in place.
    EXPECT_TRUE(t.ForbiddenNameChars[1].isEmpty());
    EXPECT_EQ(t.ForbiddenNameChars[22], QStringLiteral("\""));
    EXPECT_EQ(t.ForbiddenNameChars[23], QStringLiteral("«"));
    EXPECT_EQ(t.ForbiddenNameChars[29], QStringLiteral("]"));
    EXPECT_EQ(t.FormalVariableNames,
              QStringList({"x", "y", "z", "n", "t", "u", "v"}));
}

TEST(CompactOrder, RenumbersStablyAndKeepsNegatives)
{
    // The values that are not negative are ranked: the two 3s get 0 and 1 from left to right, and
    // 7 gets 2. The -1 stays as it is and uses up no rank.
    TintegerArray orders{3, -1, 7, 3};
    CompactOrder(orders);
    EXPECT_EQ(orders, (TintegerArray{0, -1, 2, 1}));
    TintegerArray empty;
    CompactOrder(empty);
    EXPECT_TRUE(empty.empty());
}

TEST_F(OperatorTableTest, RowOfADefinitionsHandler)
{
    // The store owns the definition and def only borrows it. The row is found through the slot:
    // user(5) matches the definition held in slot 5, and until such a row is appended the answer
    // is -1.
    definitionStore().FCompositeTable[5].reset(new CFcomposite);
    const CFcomposite *def = definitionStore().FCompositeTable[5].get();
    EXPECT_EQ(OperatorRowOfHandler(def), -1);
    TOperatorRowText f;
    f.Name = QStringLiteral("g2");
    f.Code = NextUserCode(0);
    const int row = AppendOperatorRow(f, TOpFunction::user(5));
    EXPECT_EQ(OperatorRowOfHandler(def), row);
    EXPECT_EQ(OperatorRowOfHandler(nullptr), -1);
}


// The index of first user rows against a search row by row, through rows added, cut off the
// end, replaced and parsed again, with names met twice.
TEST_F(OperatorTableTest, FirstUserRowFollowsEveryChangeOfTheRows)
{
    // The fixed seed makes each run take the same steps, so the step number in a failure message
    // can be reached again.
    std::mt19937 random(9);
    // With just 40 names for 400 steps, the same name soon stands on several rows, which is where
    // the first one has to be told from the others.
    const auto name = [&] { return QStringLiteral("uq%1").arg(random() % 40); };
    // The reference answer: the lowest user row of that name, or -1. Built-in rows are left out by
    // starting at BuiltInRowCount.
    const auto byScan = [this](const QString &n) {
        for (int row = t.BuiltInRowCount; row < t.rowCount(); ++row)
            if (t.OpStringNames[row] == n)
                return row;
        return -1;
    };
    for (int step = 0; step < 400; ++step) {
        // 0 to 4 append, 5 and 6 remove, 7 and 8 replace, and 9 parses again. When no user row is
        // left, 5 to 8 fall through to the parse as well.
        const unsigned what = random() % 10;
        if (what < 5) {
            TOperatorRowText row;
            row.Name = name();
            row.Code = NextUserCode(0);
            AppendOperatorRow(row, TOpFunction::user(1));
        } else if (what < 7 && t.rowCount() > t.BuiltInRowCount) {
            // Takes 1 to 3 rows, which can be more than the user rows left at that moment.
            RemoveLastOperatorRows(1 + int(random() % 3));
        } else if (what < 9 && t.rowCount() > t.BuiltInRowCount) {
            const int row = t.BuiltInRowCount + int(random() % unsigned(t.rowCount() - t.BuiltInRowCount));
            TOperatorRowText text;
            // About half of the replacements keep the row's name, so the index is tried both with
            // a name that stays and with one that gives way to another.
            text.Name = random() % 2 ? t.OpStringNames[row] : name();
            text.Code = -1;
            ReplaceOperatorRow(row, text, TOpFunction::user(2));
        } else {
            ParseOperatorTables();
        }
        // All 40 names are looked up after every step, including those with no row, so a stale
        // entry shows at the step that caused it.
        for (int k = 0; k < 40; ++k) {
            const QString n = QStringLiteral("uq%1").arg(k);
            ASSERT_EQ(FirstUserRow(n), byScan(n)) << n.toStdString() << " at step " << step;
        }
        // sin has a built-in row only, which the index must not return.
        ASSERT_EQ(FirstUserRow(QStringLiteral("sin")), -1);
    }
}

// Rows replaced during a batch: their columns change at once, their texts at the end, and the
// table is then what replacing them one by one gives.
TEST_F(OperatorTableTest, RowsReplacedInABatchEndAsReplacedOneByOne)
{
    for (int i = 0; i < 6; ++i) {
        TOperatorRowText row;
        row.Name = QStringLiteral("bq%1").arg(i);
        row.Code = NextUserCode(0);
        AppendOperatorRow(row, TOpFunction::user(i + 1));
    }
    const int first = t.rowCount() - 6;
    // Builds the same text for a given row and round in both passes, so that any difference at the
    // end comes from the batch itself.
    const auto replacement = [](int i, int round) {
        TOperatorRowText text;
        text.Name = QStringLiteral("bq%1").arg(i);
        // A code of -1 leaves the row the code it has, and its class stays 7. The code 5500 moves
        // row 2 to class 8 in the second round.
        text.Code = round == 1 && i == 2 ? 5500 : -1; // one becomes a constant
        text.Priority = 5 + round;
        text.MinArgs = round;
        text.MaxArgs = round + i;
        text.Result = i % 2 ? QStringLiteral("t") : QStringLiteral("c");
        return text;
    };
    const auto columns = [this] {
        // make_tuple copies the columns, so the snapshot does not follow later changes to t. The
        // two next codes are included to catch counters that drift while the columns still agree.
        return std::make_tuple(t.OpStringNames, t.OpPos, t.OpPriority, t.OpKind, t.OpMinArgs,
                               t.OpMaxArgs, t.OpExprArgs, t.OpTabArgs, t.OpReserved, t.OpResult,
                               t.OpFunctions, t.Block5RowCount, NextUserCode(0), NextUserCode(5));
    };
    // One by one.
    for (int round = 0; round < 2; ++round)
        for (int i : {1, 2, 4, 2})
            ReplaceOperatorRow(first + i, replacement(i, round), TOpFunction::user(10 + i));
    const auto expected = columns();
    const TOpColumnTexts expectedTexts = t.OpColumnTexts;
    const int expectedRow = FirstUserRow(QStringLiteral("bq4"));
    // Back to the start, then in a batch.
    SetUp();
    // These six rows must land at first again for the expected values to apply, which relies on
    // SetUp having brought the table back to its built-in rows.
    for (int i = 0; i < 6; ++i) {
        TOperatorRowText row;
        row.Name = QStringLiteral("bq%1").arg(i);
        row.Code = NextUserCode(0);
        AppendOperatorRow(row, TOpFunction::user(i + 1));
    }
    {
        // The inner block ends the batch: the texts are written when this object goes out of
        // scope, so they are compared only after the closing brace.
        TOperatorRowBatch batch;
        // Row 2 comes twice in each round, so within one batch a later replacement has to win over
        // an earlier one still pending for the same row.
        for (int round = 0; round < 2; ++round)
            for (int i : {1, 2, 4, 2}) {
                ReplaceOperatorRow(first + i, replacement(i, round), TOpFunction::user(10 + i));
                // Read while the batch is open: for row 4 in round 1 the column must already hold
                // 1 + 4 = 5.
                EXPECT_EQ(t.OpMaxArgs[std::size_t(first + i)], round + i);
                EXPECT_EQ(OperatorClassOfRow(first + i), i == 2 && round == 1 ? 8 : 7);
            }
    }
    // Nothing may stay pending after the batch, or a later parse would work from outdated texts.
    EXPECT_TRUE(t.PendingRowTexts.empty());
    EXPECT_EQ(t.OpColumnTexts.Codes, expectedTexts.Codes);
    EXPECT_EQ(t.OpColumnTexts.MaxArgs, expectedTexts.MaxArgs);
    EXPECT_EQ(t.OpColumnTexts.Results, expectedTexts.Results);
    EXPECT_EQ(t.OpColumnTexts.Priorities, expectedTexts.Priorities);
    EXPECT_TRUE(columns() == expected);
    EXPECT_EQ(FirstUserRow(QStringLiteral("bq4")), expectedRow);
}

} // namespace
} // namespace jorvane
