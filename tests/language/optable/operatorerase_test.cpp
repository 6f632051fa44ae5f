// Erasing chosen stored operators: refusal of an operator others use, the names of its users,
// and what an erase leaves behind (the store compacted in its order, the table, the help and
// completion lists, the windows told, the remaining operators still computing).
#include "entryvaluefixture.h"

#include "language/compiled/cfcomposite.h"
#include "language/optable/combolist.h"
#include "language/optable/oplookup.h"
#include "language/optable/operatorerase.h"
#include "language/optable/operatorlisthooks.h"
#include "language/optable/operatorstore.h"

using namespace jorvane;

namespace {

// Records what the erase tells the windows.
struct RecordingWindows final : DefaultStoredOperatorWindows {
    // Indexed by slot, which is the definition index plus one: the first definition's name is at
    // [1].
    std::vector<QString> SlotNames;
    int Erased = 0, ListsChanged = 0, Modified = 0;
    // Starts true, so a false seen by a test can only come from a call made during that test.
    bool CommandsEnabled = true;
    void StoredOperatorsErased(const std::vector<QString> &slotNames) override
    {
        SlotNames = slotNames;
        ++Erased;
    }
    void StoredOperatorListsChanged() override { ++ListsChanged; }
    void EnableStoredOperatorCommands(bool enabled) override { CommandsEnabled = enabled; }
    void DocumentModified() override { ++Modified; }
};

// Records the entries the operator list is asked to drop, and whether each was still stored.
struct RecordingList final : IOperatorListHooks {
    QStringList Removed;
    // Stays false once one entry was already gone. It also stays true if nothing is removed, so it
    // means something only together with a check of Removed.
    bool AllStillStored = true;
    void InsertNewItem(int, const QString &) override {}
    void UpdateItem(int, const QString &) override {}
    void RenameItem(const QString &, const QString &) override {}
    void RemoveItems(const QStringList &texts) override
    {
        for (const QString &t : texts) {
            Removed << t;
            // Looked up during the call itself: this is what shows that the list is told before
            // the operator's row leaves the table.
            AllStillStored = AllStillStored && FirstUserRow(t) >= 0;
        }
    }
    void RefreshSelection() override {}
};

// Installs a recording window object around the calculator line fixture. Tests store definitions
// as typed text, erase them by index and then compute with enter() to see that the rest still
// works. An index is valid only until the next erase, which moves later definitions down, so the
// tests look it up again with indexOf just before use.
class OperatorEraseTest : public CalculatorLineTest {
protected:
    void SetUp() override
    {
        CalculatorLineTest::SetUp();
        setStoredOperatorWindows(&windows);
    }
    void TearDown() override
    {
        // The hook points at a RecordingList local to a test body, which is already destroyed
        // here. It is cleared before the base class tears down, so that nothing done there can
        // call through a dangling pointer.
        operatorListHooks() = nullptr;
        setStoredOperatorWindows(nullptr);
        CalculatorLineTest::TearDown();
    }
    static int indexOf(const char *name)
    {
        // Gives the zero-based position in definition order, or -1 when no definition has this
        // name. The matching entry of FCompositeTable is one higher.
        return definitionStore().DefinitionHeads.firstIndexOfKey(QString::fromUtf8(name));
    }
    static QStringList names()
    {
        QStringList n;
        const TDefinitionStore &s = definitionStore();
        // The name is the part of the head before "(": "fq(x)" gives "fq", and a constant such as
        // "ka", which has no parenthesis, is kept whole.
        for (int i = 0; i < s.DefinitionCount; ++i)
            n << s.DefinitionHeads[i].section(QLatin1Char('('), 0, 0);
        return n;
    }
    static bool inHelp(const QStringList &list, const char *name)
    {
        for (const QString &entry : list)
            if (HelpEntryKey(entry) == QString::fromUtf8(name))
                return true;
        return false;
    }
    // A member, so it outlives the test body and is still there when TearDown uninstalls it; the
    // framework builds a new fixture, with counters at zero, for each test.
    RecordingWindows windows;
};

TEST_F(OperatorEraseTest, NamesOfTheUsersAreJoinedLikeASentence)
{
    const struct {
        QStringList Names;
        const char *Joined;
    } cases[] = {
        {{}, ""},
        {{"gq"}, "\"gq\""},
        {{"gq", "hq"}, "\"gq\" et \"hq\""},
        {{"ka", "kb", "kc"}, "\"ka\", \"kb\" et \"kc\""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(JoinedDependantNames(c.Names), QString::fromUtf8(c.Joined)) << c.Joined;

    EXPECT_EQ(EraseRefusalText(QStringLiteral("fq"), {QStringLiteral("gq")}),
              QStringLiteral("Impossible d'effacer l'opérateur \"fq\" !\r"
                             "Cet opérateur est utilisé par l'opérateur \"gq\".\r\r"
                             "Vous devez effacer tous les opérateurs utilisant \"fq\" avant de "
                             "pouvoir effacer ce dernier."));
    // Two users switch the sentence to the plural "par les opérateurs" and join the names with
    // "et"; the rest of the text is the same as for one user.
    EXPECT_EQ(EraseRefusalText(QStringLiteral("fq"), {QStringLiteral("gq"), QStringLiteral("hq")}),
              QStringLiteral("Impossible d'effacer l'opérateur \"fq\" !\r"
                             "Cet opérateur est utilisé par les opérateurs \"gq\" et \"hq\".\r\r"
                             "Vous devez effacer tous les opérateurs utilisant \"fq\" avant de "
                             "pouvoir effacer ce dernier."));
}

TEST_F(OperatorEraseTest, AnOperatorInUseIsRefusedEvenWithItsUserSelected)
{
    store("fq(x)=2*x");
    store("gq(x)=fq(x)+1");
    // Selecting gq as well does not help: fq comes first in definition order and is still used at
    // that moment, so the erase stops there with nothing removed.
    TEraseResult r = EraseStoredDefinitions({indexOf("fq"), indexOf("gq")});
    EXPECT_EQ(r.Erased, 0);
    EXPECT_EQ(r.RefusedName, QStringLiteral("fq"));
    EXPECT_EQ(r.Dependants, QStringList{QStringLiteral("gq")});
    EXPECT_EQ(names(), (QStringList{QStringLiteral("fq"), QStringLiteral("gq")}));
    EXPECT_EQ(windows.Modified, 0);
    // 2*3+1 = 7: gq still reaches fq, so the refusal left both intact.
    EXPECT_EQ(enter(QStringLiteral("gq(3)")), QStringLiteral("7"));

    // The user first, then the operator it used.
    r = EraseStoredDefinitions({indexOf("gq")});
    EXPECT_EQ(r.Erased, 1);
    EXPECT_TRUE(r.RefusedName.isEmpty());
    r = EraseStoredDefinitions({indexOf("fq")});
    EXPECT_EQ(r.Erased, 1);
    EXPECT_TRUE(r.RefusedName.isEmpty());
    EXPECT_EQ(definitionStore().DefinitionCount, 0);
    // The last definition is gone, so the commands that work on stored operators must be disabled.
    EXPECT_FALSE(windows.CommandsEnabled);
}

TEST_F(OperatorEraseTest, UsersThroughOthersAreNamedOnceEach)
{
    store("fq(x)=x+1");
    store("gq(x)=fq(x)*2");
    store("hq(x)=gq(x)-1");
    // hq does not mention fq; it is found through gq. Both must be named, since both would have to
    // go before fq can.
    EXPECT_EQ(CollectDependants(QStringLiteral("fq")),
              (QStringList{QStringLiteral("gq"), QStringLiteral("hq")}));
    const TEraseResult r = EraseStoredDefinitions({indexOf("fq")});
    EXPECT_EQ(r.RefusedName, QStringLiteral("fq"));
    EXPECT_EQ(r.Dependants, (QStringList{QStringLiteral("gq"), QStringLiteral("hq")}));
    EXPECT_TRUE(EraseRefusalText(r.RefusedName, r.Dependants)
                    .contains(QStringLiteral("les opérateurs \"gq\" et \"hq\".")));

    // Lists of users that loop back (as a corrupted document could leave them) still end,
    // naming each operator once and never the operator itself.
    TDefinitionStore &s = definitionStore();
    // Slots are one higher than definition indexes. These pointers do not own the composites,
    // which stay in the store, so they are valid only while the entries stay in place; nothing is
    // erased after this.
    CFcomposite *f = s.FCompositeTable[std::size_t(indexOf("fq")) + 1].get();
    CFcomposite *g = s.FCompositeTable[std::size_t(indexOf("gq")) + 1].get();
    CFcomposite *h = s.FCompositeTable[std::size_t(indexOf("hq")) + 1].get();
    f->UsedBy = {QStringLiteral("gq")};
    g->UsedBy = {QStringLiteral("hq"), QStringLiteral("fq")};
    h->UsedBy = {QStringLiteral("gq"), QStringLiteral("fq")};
    // The count is stored apart from the list, so it must be brought into line after the lists are
    // replaced by hand.
    for (CFcomposite *c : {f, g, h})
        c->UsedByCount = std::int32_t(c->UsedBy.size());
    // From fq the walk meets gq, then hq through gq; the links back to fq and gq add nothing, so
    // it ends with two names.
    EXPECT_EQ(CollectDependants(QStringLiteral("fq")),
              (QStringList{QStringLiteral("gq"), QStringLiteral("hq")}));
    // Starting from hq, gq and fq are its direct users, and the link from gq back to hq is left
    // out because hq is the operator asked about.
    EXPECT_EQ(CollectDependants(QStringLiteral("hq")),
              (QStringList{QStringLiteral("gq"), QStringLiteral("fq")}));
}

TEST_F(OperatorEraseTest, AnErasedOperatorIsForgottenEverywhereAndTheOthersStillCompute)
{
    RecordingList list;
    operatorListHooks() = &list;
    store("fq(x)=x+1");
    store("ka=3");
    store("gq(x)=x*ka");
    store("hq(x)=gq(x)+2");
    store("kb=fq(4)");
    // Taken before the erase, because the windows receive the names by their old slots. With fq,
    // ka, gq, hq, kb stored in that order, gq is at index 2 and so in slot 3.
    const int gqSlotBefore = indexOf("gq") + 1;
    // gq(5) = 5*3 = 15, plus 2 gives 17. The same entry is computed again after the erase to show
    // that the links between operators survived the move.
    ASSERT_EQ(enter(QStringLiteral("hq(5)")), QStringLiteral("17"));

    // kb used fq only when it was computed: a constant keeps its value, not its formula.
    TEraseResult r = EraseStoredDefinitions({indexOf("fq")});
    ASSERT_EQ(r.Erased, 1) << r.RefusedName.toStdString();
    EXPECT_EQ(names(), (QStringList{QStringLiteral("ka"), QStringLiteral("gq"),
                                    QStringLiteral("hq"), QStringLiteral("kb")}));
    const TDefinitionStore &s = definitionStore();
    // The texts, orders and flags are parallel to the heads, so they must all shrink from 5 to 4
    // together; an array left longer would pair a head with another definition's data.
    EXPECT_EQ(s.DefinitionTexts.size(), 4);
    EXPECT_EQ(s.DefinitionListOrder.size(), 4u);
    EXPECT_EQ(s.DefinitionCreationOrder.size(), 4u);
    EXPECT_EQ(s.DefinitionFlags.size(), 4u);
    EXPECT_EQ(s.DefinitionTexts[indexOf("ka")], QStringLiteral("3"));
    // The four remaining composites must fill slots 1 to 4 without a gap, and slot 5, which held
    // kb, must be empty.
    for (int slot = 1; slot <= 4; ++slot)
        ASSERT_TRUE(s.FCompositeTable[std::size_t(slot)]) << slot;
    EXPECT_FALSE(s.FCompositeTable[5]);
    EXPECT_EQ(s.FCompositeTable[std::size_t(indexOf("gq")) + 1]->Name, QStringLiteral("gq"));

    // Nothing knows fq any more.
    EXPECT_EQ(FirstUserRow(QStringLiteral("fq")), -1);
    EXPECT_FALSE(inHelp(helpLists().ShortHelpList, "fq"));
    EXPECT_FALSE(inHelp(helpLists().ArgHelpList, "fq"));
    EXPECT_TRUE(inHelp(helpLists().ShortHelpList, "gq"));
    const TOperatorTable &t = operatorTable();
    EXPECT_FALSE(t.OperatorCompletionList->Contains(QStringLiteral("fq")));
    EXPECT_TRUE(t.OperatorCompletionList->Contains(QStringLiteral("gq")));
    // The stored maximum has to be refreshed after a removal, or it would keep the length of a
    // word that is no longer in the list.
    EXPECT_EQ(t.CompletionMaxNameLength, t.OperatorCompletionList->MaxLength());
    EXPECT_EQ(list.Removed, QStringList{QStringLiteral("fq")});
    EXPECT_TRUE(list.AllStillStored);
    EXPECT_EQ(windows.Erased, 1);
    EXPECT_EQ(windows.Modified, 1);
    EXPECT_GE(windows.ListsChanged, 1);
    EXPECT_TRUE(windows.CommandsEnabled);
    // An ASSERT, because the lines below index the vector and would read past its end if it were
    // too short.
    ASSERT_GT(windows.SlotNames.size(), std::size_t(gqSlotBefore));
    EXPECT_EQ(windows.SlotNames[1], QStringLiteral("fq"));
    EXPECT_EQ(windows.SlotNames[std::size_t(gqSlotBefore)], QStringLiteral("gq"));

    // The others moved down a slot and still compute, also through one another.
    EXPECT_EQ(enter(QStringLiteral("hq(5)")), QStringLiteral("17"));
    // 2*3 + 3 + 5 = 14, where kb kept the 5 it got from fq(4) before fq was erased.
    EXPECT_EQ(enter(QStringLiteral("gq(2)+ka+kb")), QStringLiteral("14"));
    // The old fq would have given 1+1 = 2, so that answer would mean the erased operator is still
    // reachable.
    EXPECT_NE(enter(QStringLiteral("fq(1)")), QStringLiteral("2"));
    // A new definition takes the next free slot without disturbing them.
    store("fq(x)=x-1");
    EXPECT_EQ(indexOf("fq"), 4);
    // hq(5) is 17 and the new fq subtracts 1, giving 16; the old definition would have given 18.
    EXPECT_EQ(enter(QStringLiteral("fq(hq(5))")), QStringLiteral("16"));

    // hq uses gq: asked together, gq comes first in definition order and is refused.
    r = EraseStoredDefinitions({indexOf("gq"), indexOf("hq")});
    EXPECT_EQ(r.RefusedName, QStringLiteral("gq"));
    EXPECT_EQ(r.Dependants, QStringList{QStringLiteral("hq")});
    EXPECT_EQ(r.Erased, 0);
    // Once its user is gone, it goes too.
    EXPECT_EQ(EraseStoredDefinitions({indexOf("hq")}).Erased, 1);
    // The index is looked up again because the new fq and the erased hq have changed the positions
    // since the earlier calls.
    r = EraseStoredDefinitions({indexOf("gq")});
    EXPECT_EQ(r.Erased, 1);
    EXPECT_TRUE(r.RefusedName.isEmpty());
    // (3-1) + 5 = 7, from the three definitions left.
    EXPECT_EQ(enter(QStringLiteral("fq(ka)+kb")), QStringLiteral("7"));
}

TEST_F(OperatorEraseTest, TheOnesBeforeARefusalStayErased)
{
    store("ka=2");
    store("fq(x)=x+1");
    store("gq(x)=fq(x)*2");
    store("kb=7");
    // The three indexes, 0, 1 and 3, are all worked out before the call, so they refer to the
    // order before ka is removed, even though that removal moves fq down to 0.
    const TEraseResult r =
        EraseStoredDefinitions({indexOf("ka"), indexOf("fq"), indexOf("kb")});
    EXPECT_EQ(r.Erased, 1);
    EXPECT_EQ(r.RefusedName, QStringLiteral("fq"));
    // ka went before the refusal; kb, after it in definition order, stays.
    EXPECT_EQ(names(), (QStringList{QStringLiteral("fq"), QStringLiteral("gq"),
                                    QStringLiteral("kb")}));
    // (1+1)*2 + 7 = 11, so the operators kept after a partial erase still compute from their new
    // slots.
    EXPECT_EQ(enter(QStringLiteral("gq(1)+kb")), QStringLiteral("11"));
}

TEST_F(OperatorEraseTest, CompactionKeepsTheListOrder)
{
    store("fq(x)=x+1");
    store("gq(x)=x+2");
    store("hq(x)=x+3");
    store("ka=4");
    // The user moved them: hq, ka, fq, gq.
    TDefinitionStore &s = definitionStore();
    // Element i holds the place of definition i in the list: fq (0) is at place 2, gq at 3, hq at
    // 0 and ka at 1.
    s.DefinitionListOrder = {2, 3, 0, 1};
    s.DefinitionCreationOrder = {3, 2, 1, 0};
    ASSERT_EQ(EraseStoredDefinitions({indexOf("gq")}).Erased, 1);
    EXPECT_EQ(names(), (QStringList{QStringLiteral("fq"), QStringLiteral("hq"),
                                    QStringLiteral("ka")}));
    // gq's element, with place 3, is taken out of {2, 3, 0, 1}. No remaining place is above 3, so
    // the others keep their values.
    EXPECT_EQ(s.DefinitionListOrder, (TintegerArray{2, 0, 1}));
    // Here gq held place 2. Removing it from {3, 2, 1, 0} leaves {3, 1, 0}, and the 3 drops to 2
    // to close the gap.
    EXPECT_EQ(s.DefinitionCreationOrder, (TintegerArray{2, 1, 0}));
}

TEST_F(OperatorEraseTest, UnknownHeadsAreSkippedAndNothingHappensWhileBusy)
{
    store("fq(x)=x+1");
    store("gq(x)=x+2");
    // Only the head is changed, so it names an operator the table does not know. Index 0 must then
    // be reported and left stored, without stopping the erase of index 1.
    definitionStore().DefinitionHeads.set(0, QStringLiteral("zzq(x)"));
    TEraseResult r = EraseStoredDefinitions({0, 1});
    EXPECT_EQ(r.UnknownHeads, std::vector<int>{0});
    EXPECT_EQ(r.Erased, 1);
    EXPECT_EQ(definitionStore().DefinitionCount, 1);
    // One definition is left, so only index 0 exists; indexes past the end or negative are
    // ignored.
    EXPECT_EQ(EraseStoredDefinitions({5, -1}).Erased, 0);

    store("hq(x)=x+3");
    // A depth above zero stands for a computation in progress. It goes back to 0 right after the
    // call, before the checks, because enter() is needed again below.
    busyState().ComputationDepth = 1;
    r = EraseStoredDefinitions({indexOf("hq")});
    busyState().ComputationDepth = 0;
    EXPECT_TRUE(r.Busy);
    EXPECT_EQ(r.Erased, 0);
    EXPECT_GE(indexOf("hq"), 0);
    EXPECT_EQ(enter(QStringLiteral("hq(1)")), QStringLiteral("4"));
}

TEST_F(OperatorEraseTest, ErasingEveryOperatorSharesTheRemoval)
{
    RecordingList list;
    operatorListHooks() = &list;
    store("fq(x)=x+1");
    store("ka=3");
    ASSERT_TRUE(ViderToutesLesFonctions(true));
    EXPECT_EQ(definitionStore().DefinitionCount, 0);
    // Both go through the same list hook as a chosen erase, in definition order.
    EXPECT_EQ(list.Removed, (QStringList{QStringLiteral("fq"), QStringLiteral("ka")}));
    EXPECT_EQ(FirstUserRow(QStringLiteral("ka")), -1);
    EXPECT_FALSE(operatorTable().OperatorCompletionList->Contains(QStringLiteral("fq")));
    EXPECT_FALSE(windows.CommandsEnabled);
    // A definition stored afterwards starts again at the first slot.
    store("gq(x)=x*2");
    EXPECT_EQ(indexOf("gq"), 0);
    EXPECT_EQ(enter(QStringLiteral("gq(4)")), QStringLiteral("8"));
}

TEST_F(OperatorEraseTest, TheWindowlessEraseFindsTheListedOperator)
{
    store("ka=3");
    store("fq(x)=x+1");
    store("gq(x)=fq(x)*2");
    store("kb=5");
    // The second constant in definition order, then a refused function.
    EXPECT_EQ(StoredDefinitionOfClass(8, 1), indexOf("kb"));
    EXPECT_EQ(StoredDefinitionOfClass(7, 0), indexOf("fq"));
    EXPECT_EQ(StoredDefinitionOfClass(9, 0), -1);
    EXPECT_TRUE(EraseStoredDefinitionQuietly(StoredDefinitionOfClass(8, 1)));
    EXPECT_EQ(indexOf("kb"), -1);
    // Read after the successful erase, so that the difference counts the message of the refusal
    // alone.
    const int before = dialogs.MessageCount;
    EXPECT_FALSE(EraseStoredDefinitionQuietly(StoredDefinitionOfClass(7, 0)));
    EXPECT_EQ(dialogs.MessageCount, before + 1);
    EXPECT_EQ(dialogs.LastCaption, QStringLiteral("Effacement impossible..."));
    EXPECT_TRUE(dialogs.LastText.contains(QStringLiteral("l'opérateur \"gq\".")));
    // -1 is what StoredDefinitionOfClass gives when it finds nothing, so its result can be passed
    // on without a check.
    EXPECT_FALSE(EraseStoredDefinitionQuietly(-1));
}

TEST(CompletionWords, SeveralWordsLeaveInOnePass)
{
    TMyComboList words;
    // Added out of order and with "ka" twice: insertion sorts the words and keeps duplicates.
    for (const char *w : {"kb", "ka", "kcc", "ka"})
        words.AddSorted(QString::fromUtf8(w));
    ASSERT_EQ(words.Words(), (QStringList{QStringLiteral("ka"), QStringLiteral("ka"),
                                          QStringLiteral("kb"), QStringLiteral("kcc")}));
    // One occurrence per name given; a name not in the list is ignored.
    words.RemoveWords({QStringLiteral("ka"), QStringLiteral("kcc"), QStringLiteral("zz")});
    EXPECT_EQ(words.Words(), (QStringList{QStringLiteral("ka"), QStringLiteral("kb")}));
    // Lengths runs parallel to Words and must lose the same elements; with "kcc" gone the maximum
    // also falls from 3 to 2.
    EXPECT_EQ(words.Lengths(), (std::vector<int>{2, 2}));
    EXPECT_TRUE(words.Contains(QStringLiteral("ka")));
    EXPECT_FALSE(words.Contains(QStringLiteral("kcc")));
    EXPECT_EQ(words.MaxLength(), 2);
    EXPECT_EQ(words.GetCompletions(QStringLiteral("k")),
              (QStringList{QStringLiteral("ka"), QStringLiteral("kb")}));
    // Sorted insertion still finds its place afterwards.
    words.AddSorted(QStringLiteral("kab"));
    words.AddSorted(QStringLiteral("kd"));
    EXPECT_EQ(words.Words(), (QStringList{QStringLiteral("ka"), QStringLiteral("kab"),
                                          QStringLiteral("kb"), QStringLiteral("kd")}));
}

} // namespace
