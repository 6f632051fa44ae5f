// The rows of the stored operators kept in step with the store: replace, remove, rename,
// re-link after the store was compacted, erase everything.
#include "entryvaluefixture.h"

#include "language/compiled/cfcomposite.h"
#include "language/optable/combolist.h"
#include "language/engine/compilepasses.h"
#include "language/optable/oplookup.h"
#include "language/optable/operatorrename.h"
#include "language/optable/operatorstore.h"

using namespace jorvane;

namespace {

// The windows as the operations see them.
struct FakeWindows final : IStoredOperatorWindows {
    QStringList Changed;
    std::vector<QString> ErasedSlotNames;
    int Erasures = 0;
    int Enabled = -1; // last EnableStoredOperatorCommands, -1 none
    int ListsChanged = 0, Modified = 0;
    void OperatorChanged(const QString &name) override { Changed << name; }
    void StoredOperatorsErased(const std::vector<QString> &slotNames) override
    {
        ErasedSlotNames = slotNames;
        ++Erasures;
    }
    void EnableStoredOperatorCommands(bool enabled) override { Enabled = enabled ? 1 : 0; }
    void StoredOperatorListsChanged() override { ++ListsChanged; }
    void DocumentModified() override { ++Modified; }
};

class StoredOperatorRowsTest : public CalculatorLineTest {
protected:
    void SetUp() override
    {
        CalculatorLineTest::SetUp();
        setStoredOperatorWindows(&windows);
    }
    void TearDown() override
    {
        setStoredOperatorWindows(nullptr);
        CalculatorLineTest::TearDown();
    }
    // Enters a named definition and memorises it.
    void define(const char *line)
    {
        // A named definition is stored by the analysis itself, or offered for memorising.
        calc->Enter(QString::fromUtf8(line));
        if (calc->NamedDefinitionOffered())
            calc->PressMemorise();
        const QString text = QString::fromUtf8(line);
        ASSERT_GE(FindStoredDefinition(text.section(QLatin1Char('='), 0, 0)), 0) << line;
    }
    static int row(const char *name) { return SearchOperatorIndex(QString::fromUtf8(name)); }
    static TOpFunction handlerOf(const char *name)
    {
        return operatorTable().OpFunctions[std::size_t(row(name))];
    }
    FakeWindows windows;
};

} // namespace

TEST_F(StoredOperatorRowsTest, ReplaceKeepsOrSetsTheCodeAndMarksDrawnFunctions)
{
    define("fq(x)=x+1");
    const int r = row("fq");
    ASSERT_GE(r, operatorTable().BuiltInRowCount);
    const int code = operatorTable().OpPos[std::size_t(r)];
    const int slot = handlerOf("fq").Index;
    EXPECT_TRUE(ReplaceOperateur(QStringLiteral("fq"), QStringLiteral("|5"), slot,
                                 QStringLiteral("|-1"), QStringLiteral("|c"), QStringLiteral("|0"),
                                 QStringLiteral("|0"), QStringLiteral("|0"), QStringLiteral("|2"),
                                 QStringLiteral("|+2"), QStringLiteral("|1")));
    EXPECT_EQ(operatorTable().OpPos[std::size_t(r)], code);
    EXPECT_EQ(operatorTable().OpMinArgs[std::size_t(r)], 2);
    EXPECT_EQ(operatorTable().OpMaxArgs[std::size_t(r)], 2);
    EXPECT_EQ(windows.Changed, QStringList{QStringLiteral("fq")});
    EXPECT_TRUE(ReplaceOperateur(QStringLiteral("fq"), QStringLiteral("|5"), slot,
                                 QStringLiteral("|1024"), QStringLiteral("|c"), QStringLiteral("|0"),
                                 QStringLiteral("|0"), QStringLiteral("|0"), QStringLiteral("|1"),
                                 QStringLiteral("|+1"), QStringLiteral("|1")));
    EXPECT_EQ(operatorTable().OpPos[std::size_t(r)], 1024);
    EXPECT_EQ(operatorTable().OpStringNames[std::size_t(r)], QStringLiteral("fq"));

    // No user row of that name, and never a built-in row: nothing changes.
    const int rows = operatorTable().rowCount();
    const int sinCode = operatorTable().OpPos[std::size_t(row("sin"))];
    for (const char *name : {"nothere", "sin"})
        EXPECT_FALSE(ReplaceOperateur(QString::fromUtf8(name), QStringLiteral("|5"), slot,
                                      QStringLiteral("|7"), QStringLiteral("|c"),
                                      QStringLiteral("|0"), QStringLiteral("|0"),
                                      QStringLiteral("|0"), QStringLiteral("|1"),
                                      QStringLiteral("|+1"), QStringLiteral("|1")));
    EXPECT_EQ(operatorTable().rowCount(), rows);
    EXPECT_EQ(operatorTable().OpPos[std::size_t(row("sin"))], sinCode);
    EXPECT_FALSE(RemoveOperateur(QStringLiteral("sin")));
    EXPECT_FALSE(RenameOperateur(QStringLiteral("cos"), QStringLiteral("cq")));
}

TEST_F(StoredOperatorRowsTest, ErasingTheSecondOfThreeRelinksTheThirdAndRebindsCallers)
{
    define("fq(x)=x+1");
    define("gq(x)=2*x");
    define("sa(x)=x*x");
    define("wq(x)=sa(x)+fq(x)"); // calls the third and the first
    ASSERT_EQ(handlerOf("sa").Index, 3);
    std::vector<QString> before(std::size_t(FCompositeTableSize) + 1);
    for (int i = 0; i < 4; ++i)
        before[std::size_t(i) + 1] =
            definitionStore().DefinitionHeads[i].section(QLatin1Char('('), 0, 0);

    // Erase gq as the erase dialog does: its row goes, the store is compacted, rows re-linked.
    ASSERT_TRUE(RemoveOperateur(QStringLiteral("gq")));
    EXPECT_EQ(row("gq"), -1);
    TDefinitionStore &s = definitionStore();
    for (int slot = 2; slot < 4; ++slot)
        s.FCompositeTable[std::size_t(slot)] = std::move(s.FCompositeTable[std::size_t(slot) + 1]);
    s.DefinitionHeads.removeAt(1);
    s.DefinitionTexts.removeAt(1);
    s.DefinitionCount = 3;
    ReassocierOperateurs_TabCFComposite();
    EXPECT_EQ(handlerOf("fq").Index, 1);
    EXPECT_EQ(handlerOf("sa").Index, 2);
    EXPECT_EQ(handlerOf("wq").Index, 3);

    // A drawn function calling sa and fq follows them to their new slots and still computes.
    std::unique_ptr<CFcomposite> drawn;
    {
        // Compiled before the erasure: its calls designate slots 3 and 1.
        auto f = std::make_unique<CFcomposite>();
        ASSERT_TRUE(CompileExpression(QStringLiteral("sa(x)+fq(x)"), *f, 0));
        for (int i = 0; i < f->TokenCount; ++i)
            if (f->TokenPointers[std::size_t(i)].Kind == TTokenPointer::tpUserSlot
                && f->TokenPointers[std::size_t(i)].Index == 2)
                f->TokenPointers[std::size_t(i)].Index = 3; // where sa was
        drawn = std::move(f);
    }
    ASSERT_TRUE(RebindStoredOperators(*drawn, before));
    std::vector<int> bound;
    for (int i = 0; i < drawn->TokenCount; ++i)
        if (drawn->TokenPointers[std::size_t(i)].Kind == TTokenPointer::tpUserSlot)
            bound.push_back(drawn->TokenPointers[std::size_t(i)].Index);
    EXPECT_EQ(bound, (std::vector<int>{2, 1}));

    // One calling the erased operator cannot be bound: it is left as it was, to be dropped.
    auto callsErased = std::make_unique<CFcomposite>();
    ASSERT_TRUE(CompileExpression(QStringLiteral("fq(x)"), *callsErased, 0));
    for (int i = 0; i < callsErased->TokenCount; ++i)
        if (callsErased->TokenPointers[std::size_t(i)].Kind == TTokenPointer::tpUserSlot)
            callsErased->TokenPointers[std::size_t(i)].Index = 2; // where gq was
    EXPECT_FALSE(RebindStoredOperators(*callsErased, before));

    // A stored definition is bound again the same way.
    ASSERT_TRUE(RebindStoredOperators(*s.FCompositeTable[3], before));
    EXPECT_EQ(enter(QStringLiteral("wq(3)")), QStringLiteral("13"));
}

TEST_F(StoredOperatorRowsTest, ARowIsRelinkedByTheHeadBeforeItsArguments)
{
    define("gq(x;y)=x-y");
    operatorTable().OpFunctions[std::size_t(row("gq"))] = TOpFunction::user(7);
    ReassocierOperateurs_TabCFComposite();
    EXPECT_EQ(handlerOf("gq").Index, 1);
    EXPECT_TRUE(RenameOperateur(QStringLiteral("gq"), QStringLiteral("hq")));
    EXPECT_EQ(row("gq"), -1);
    EXPECT_EQ(handlerOf("hq").Index, 1);
}

TEST_F(StoredOperatorRowsTest, EraseAllAsksAndKeepsTheAnswerGiven)
{
    define("fq(x)=x+1");
    define("ka=5");
    const int builtIn = operatorTable().BuiltInRowCount;
    dialogs.Answer = mrNo;
    EXPECT_FALSE(ViderToutesLesFonctions());
    EXPECT_EQ(definitionStore().DefinitionCount, 2);
    EXPECT_EQ(dialogs.LastCaption, QStringLiteral("Effacement de tous les opérateurs mémorisés..."));
    EXPECT_EQ(windows.Erasures, 0);

    dialogs.Answer = mrYes;
    EXPECT_TRUE(ViderToutesLesFonctions());
    EXPECT_EQ(definitionStore().DefinitionCount, 0);
    EXPECT_EQ(operatorTable().rowCount(), builtIn);
    EXPECT_EQ(row("fq"), -1);
    EXPECT_FALSE(operatorTable().OperatorCompletionList->Contains(QStringLiteral("ka")));
    EXPECT_EQ(windows.ErasedSlotNames[1], QStringLiteral("fq"));
    EXPECT_EQ(windows.ErasedSlotNames[2], QStringLiteral("ka"));
    EXPECT_EQ(windows.Enabled, 0);
    EXPECT_EQ(windows.Modified, 1);
    EXPECT_FALSE(AnyStoredOperator());
    EXPECT_EQ(enter(QStringLiteral("sin(0)+1")), QStringLiteral("1"));

    // An empty store: only the question; a workspace reset does not ask.
    const int messages = dialogs.MessageCount;
    EXPECT_TRUE(ViderToutesLesFonctions());
    EXPECT_EQ(dialogs.MessageCount, messages + 1);
    EXPECT_TRUE(ViderToutesLesFonctions(true));
    EXPECT_EQ(dialogs.MessageCount, messages + 1);

    // Memorising from a graph window enables the save commands first.
    bool memorised = false;
    AOLButtonMemoriserClick([&] { memorised = windows.Enabled == 1; });
    EXPECT_TRUE(memorised);
}
