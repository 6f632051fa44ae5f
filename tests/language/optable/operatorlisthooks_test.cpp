// The operator list as the language keeps it in step: its categories of built-in rows, the entry
// texts, and the calls every store, redefinition, rename and erasure makes.
#include "entryvaluefixture.h"

#include "language/compiled/cfcomposite.h"
#include "language/optable/oplookup.h"
#include "language/optable/operatorlisthooks.h"
#include "language/optable/operatorrename.h"
#include "language/optable/operatorstore.h"

using namespace jorvane;

namespace {

// Writes down each call as one line of text, in order, so a test can compare the whole sequence.
// The class is read from the table at the moment of the call, which also checks that the row was
// already up to date when the list was told.
struct HookRecordingList final : IOperatorListHooks {
    QStringList Calls;
    void InsertNewItem(int row, const QString &head) override
    {
        Calls << QStringLiteral("insert %1 %2").arg(head).arg(OperatorClassOfRow(row));
    }
    void UpdateItem(int row, const QString &head) override
    {
        Calls << QStringLiteral("update %1 %2").arg(head).arg(OperatorClassOfRow(row));
    }
    void RenameItem(const QString &oldText, const QString &newText) override
    {
        Calls << QStringLiteral("rename %1 %2").arg(oldText, newText);
    }
    void RemoveItems(const QStringList &texts) override
    {
        // Sorted so that the expected text does not depend on the order in which the erased names
        // arrive.
        QStringList sorted = texts;
        sorted.sort();
        // Still stored when the list hears of it: the class can be read from the row.
        Calls << QStringLiteral("remove %1 %2")
                     .arg(sorted.join(QLatin1Char(',')))
                     .arg(OperatorClassOfRow(SearchOperatorIndex(sorted.value(0))));
    }
    // Recorded like the others, so a refresh that a test does not expect makes its comparison
    // fail.
    void RefreshSelection() override { Calls << QStringLiteral("refresh"); }
};

class OperatorListHooksTest : public CalculatorLineTest {
protected:
    void SetUp() override
    {
        CalculatorLineTest::SetUp();
        // Registered after the base set-up, so the list hears only of what happens from here on.
        operatorListHooks() = &list;
    }
    void TearDown() override
    {
        // Taken away before the base tear-down, which therefore cannot add calls to the list, and
        // before the list itself is destroyed with the fixture.
        operatorListHooks() = nullptr;
        CalculatorLineTest::TearDown();
    }
    HookRecordingList list;
};

QStringList symbols(const std::vector<int> &rows)
{
    QStringList s;
    for (int row : rows)
        s << GetOperatorSymbol(operatorTable().OpStringNames[std::size_t(row)]);
    return s;
}

} // namespace

TEST_F(OperatorListHooksTest, EveryBuiltInRowBelongsToOneCategoryInCodeOrder)
{
    const TOperatorTable &t = operatorTable();
    const QStringList standard = symbols(OperatorListBuiltInRows(lcStandard));
    ASSERT_EQ(standard.size(), 53);
    EXPECT_EQ(standard.front(), QStringLiteral("="));
    EXPECT_EQ(standard.back(), QStringLiteral("nan(;;)"));
    EXPECT_EQ(OperatorListBuiltInRows(lcConstantes).size(), 23u);
    // These two categories hold no built-in rows: what they list comes from elsewhere than the
    // built-in part of the table.
    EXPECT_TRUE(OperatorListBuiltInRows(lcFormalVariables).empty());
    EXPECT_TRUE(OperatorListBuiltInRows(lcFonctionsMemorisees).empty());
    std::size_t total = 0;
    // Walks the categories by their enum values. Codes must not decrease from one row to the next
    // within a category; equal codes are allowed.
    for (int c = lcStandard; c <= lcConstantes; ++c) {
        const std::vector<int> rows = OperatorListBuiltInRows(c);
        total += rows.size();
        for (std::size_t k = 1; k < rows.size(); ++k)
            EXPECT_LE(t.OpPos[std::size_t(rows[k - 1])], t.OpPos[std::size_t(rows[k])]) << c;
    }
    // A row left out of the categories makes this sum fall short, and a row listed twice makes it
    // too large.
    EXPECT_EQ(total, std::size_t(t.BuiltInRowCount));
}

TEST_F(OperatorListHooksTest, EntryTextsAreTheInsertionTemplates)
{
    // A function gets its parentheses with one semicolon fewer than its arguments, so atan2 with
    // two gives atan2(;), while signs, opening brackets and constants stay as they are.
    const struct {
        const char *name, *symbol;
    } cases[] = {{"+", "+"}, {"!", "!"}, {"[", "["}, {"(", "("}, {"sqrt", "sqrt()"},
                 {"atan2", "atan2(;)"}, {"pi", "pi"}};
    for (const auto &c : cases)
        EXPECT_EQ(GetOperatorSymbol(QString::fromUtf8(c.name)), QString::fromUtf8(c.symbol)) << c.name;
    // The way back: the name is what stands before the bracket, and a text without one is already
    // the name.
    EXPECT_EQ(OperatorListEntryName(QStringLiteral("polyval(;)")), QStringLiteral("polyval"));
    EXPECT_EQ(OperatorListEntryName(QStringLiteral("w[]")), QStringLiteral("w"));
    EXPECT_EQ(OperatorListEntryName(QStringLiteral("q")), QStringLiteral("q"));
    EXPECT_EQ(OperatorListCategoryText(lcFonctionsMemorisees), QStringLiteral("fonctions mémorisées"));
}

TEST_F(OperatorListHooksTest, StoringRedefiningRenamingAndErasingReachTheList)
{
    store("p(x)=x^2");
    store("q=3");
    store("w=table[1;2]");
    // The number closing each line is the class of the row: 7 for a function, 8 for a constant, 9
    // for a table.
    EXPECT_EQ(list.Calls, (QStringList{QStringLiteral("insert p(x) 7"), QStringLiteral("insert q 8"),
                                       QStringLiteral("insert w 9")}));
    list.Calls.clear();
    // A constant redefined as a function: its row changed class before the list hears of it.
    store("q(x)=x+1");
    store("p(x)=x^3");
    // Redefining gives an update and no second insert, and q now reports class 7 where it was
    // stored with 8.
    EXPECT_EQ(list.Calls, (QStringList{QStringLiteral("update q(x) 7"), QStringLiteral("update p(x) 7")}));
    list.Calls.clear();
    bool success = false, changed = false;
    RenameUserOperateur(QStringLiteral("p"), QStringLiteral("pr"), success, changed,
                        TRenameCaller::RenameDialog);
    ASSERT_TRUE(success);
    // The old operator is given by its bare name, the new one by its entry text with parentheses.
    EXPECT_EQ(list.Calls, QStringList(QStringLiteral("rename p pr()")));
    list.Calls.clear();
    ASSERT_TRUE(ViderToutesLesFonctions(true));
    // Erasing everything makes a single call with all the names; the 7 is the class of pr, first
    // in sorted order.
    EXPECT_EQ(list.Calls, QStringList(QStringLiteral("remove pr,q,w 7")));
}

TEST_F(OperatorListHooksTest, StoredDefinitionsFollowTheListOrderAndTheirDefiningTexts)
{
    store("q=3");
    store("fq(x)=2*x");
    store("p(x)=fq(x)+q");
    store("sa=5");
    // The list order puts p before fq.
    TDefinitionStore &s = definitionStore();
    const int p = s.DefinitionHeads.firstIndexOfKey(QStringLiteral("p"));
    const int fq = s.DefinitionHeads.firstIndexOfKey(QStringLiteral("fq"));
    // Only the list positions are exchanged, the definitions keep their indices. The functions
    // must then come out as p, fq although fq was stored first.
    std::swap(s.DefinitionListOrder[std::size_t(p)], s.DefinitionListOrder[std::size_t(fq)]);
    QStringList functions, constants;
    for (const TListedDefinition &d : OperatorListStoredDefinitions(7))
        functions << s.DefinitionHeads[d.Index];
    for (const TListedDefinition &d : OperatorListStoredDefinitions(8))
        constants << s.DefinitionHeads[d.Index];
    EXPECT_EQ(functions, (QStringList{QStringLiteral("p(x)"), QStringLiteral("fq(x)")}));
    EXPECT_EQ(constants, (QStringList{QStringLiteral("q"), QStringLiteral("sa")}));
    EXPECT_TRUE(OperatorListStoredDefinitions(9).empty());

    QString text = QStringLiteral("unchanged");
    EXPECT_TRUE(FindExpressionFromOperator(QStringLiteral("p"), text));
    EXPECT_EQ(text, QStringLiteral("fq(x)+q"));
    // An unknown name returns false and leaves the text of the previous call in place.
    EXPECT_FALSE(FindExpressionFromOperator(QStringLiteral("m"), text));
    EXPECT_EQ(text, QStringLiteral("fq(x)+q"));

    // p calls fq: striking p from fq's dependants.
    CFcomposite *fqDef = s.FCompositeTable[std::size_t(fq) + 1].get();
    // The composite table is one ahead of the heads, so the definition at index fq has its
    // composite at fq + 1.
    ASSERT_TRUE(fqDef);
    ASSERT_TRUE(fqDef->HasDependance(QStringLiteral("p")));
    RemoveDependances(QStringLiteral("p"));
    EXPECT_FALSE(fqDef->HasDependance(QStringLiteral("p")));
    // Only p called fq, so no dependant is left; sa and q do not use it.
    EXPECT_EQ(fqDef->DependanceCount(), 0);
}
