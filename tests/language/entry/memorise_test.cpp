// The memorise offer of an analysed line and the memorise command.
#include "entryvaluefixture.h"

#include "language/compiled/cfcomposite.h"
#include "language/optable/combolist.h"
#include "language/entry/entryanalysis.h"
#include "language/engine/lexer.h"
#include "language/optable/oplookup.h"

using namespace jorvane;

namespace {

// The help entry of the list whose key is `key`, or empty.
QString helpEntry(const QStringList &list, const QString &key)
{
    // The first entry with the key wins; a missing key gives an empty string, so a test comparing
    // it with expected text fails on the comparison.
    for (const QString &e : list)
        if (HelpEntryKey(e) == key)
            return e;
    return QString();
}

// The analysis of "head=rhs" in the calculator as far as the memorise offer: its right-hand
// side lexed, with the head the analysis found.
void prepare(EntryAnalysis &a, const QString &head, const QString &rhs)
{
    // Only the fields set here are filled, since no line is entered. `failed` is not looked at, so
    // callers must pass a right-hand side that lexes, as the plain numbers 9 and 2 do.
    a.Source = TEntrySource::Calculator;
    a.Head = head;
    a.ExpressionText = rhs;
    a.Compiled.reset(new CFcomposite());
    bool failed = false;
    a.Lex.Context = a.context();
    LexEntry(*a.Compiled, rhs, 0, failed, rhs, a.Lex);
    // The offer is filed under the current window; 3 is the number the tests also pass to
    // pendingDefinition and MemoriseCandidate.
    analysisWindow() = 3;
}

} // namespace

TEST_F(CalculatorLineTest, PlainLinesOfferTheirKindAndAreNeverStoredAutomatically)
{
    struct Case {
        const char *line, *caption;
    } cases[] = {
        {"2+3", "mémoriser cette constante ?"},
        {"x+1", "mémoriser cette fonction ?"},
        {"sin(x)*2", "mémoriser cette fonction ?"},
    };
    // None of these lines has a head before "=", so entering one only sets the caption. The store
    // is empty at the start and the count must still be 0 after each line.
    for (const Case &c : cases) {
        calc->Enter(QString::fromUtf8(c.line));
        EXPECT_EQ(calc->MemoriseCaption, QString::fromUtf8(c.caption)) << c.line;
        EXPECT_EQ(definitionStore().DefinitionCount, 0);
    }
}

TEST_F(CalculatorLineTest, AMemorisedConstantIsUsedByLaterLines)
{
    const TMemoriseResult r = memoriseAs(QStringLiteral("a"), QStringLiteral("5"));
    EXPECT_EQ(r.Outcome, TMemoriseOutcome::Memorised);
    // A constant is stored with class 8; the tests below get 7 for a function and 9 for a table.
    // The class is checked again through the row, to show that the operator table agrees with the
    // result returned.
    EXPECT_EQ(r.StoredClass, 8);
    EXPECT_EQ(r.Head, QStringLiteral("a"));
    EXPECT_EQ(OperatorClassOfRow(r.Row), 8);
    EXPECT_EQ(operatorTable().OpStringNames[r.Row], QStringLiteral("a"));
    EXPECT_EQ(calc->StatusText, QStringLiteral("mémorisé"));
    EXPECT_EQ(calc->StatusState, 6);
    EXPECT_TRUE(calc->MemoriseCaption.isEmpty()); // the offer is withdrawn
    EXPECT_EQ(enter(QStringLiteral("a+1")), QStringLiteral("6"));
    EXPECT_TRUE(operatorTable().OperatorCompletionList->Contains(QStringLiteral("a")));

    // The same name again replaces the definition in its slot and row.
    const int rows = operatorTable().rowCount();
    const TMemoriseResult again = memoriseAs(QStringLiteral("a"), QStringLiteral("7"));
    EXPECT_EQ(again.Outcome, TMemoriseOutcome::Redefined);
    EXPECT_EQ(again.Slot, r.Slot);
    EXPECT_EQ(again.Row, r.Row);
    EXPECT_EQ(operatorTable().rowCount(), rows);
    EXPECT_EQ(definitionStore().DefinitionCount, 1);
    // 7+1: a value of 6 here would mean that the line still read the old constant 5.
    EXPECT_EQ(enter(QStringLiteral("a+1")), QStringLiteral("8"));
}

TEST_F(CalculatorLineTest, UnnamedFunctionsTakeTheNextDefaultNameAndTheirHelp)
{
    calc->Enter(QStringLiteral("x ^ 2"));
    // No name is set on the offer before it is taken, which is what makes the store choose expr1,
    // then expr2 for the next one.
    const TMemoriseResult first = MemoriseCandidate(3);
    EXPECT_EQ(first.Head, QStringLiteral("expr1()"));
    EXPECT_EQ(first.StoredClass, 7);
    // Blanks typed in the definition are not kept; an unnamed one logs its tag at once.
    EXPECT_EQ(definitionStore().DefinitionTexts.front(), QStringLiteral("x^2"));
    EXPECT_EQ(calc->HistoryLines.last(), QStringLiteral("\r[mémorisé]"));
    EXPECT_EQ(helpEntry(helpLists().ArgHelpList, QStringLiteral("expr1")),
              QStringLiteral("expr1()|x: argument entier, réel ou complexe dépendant de la "
                             "définition de expr1"));
    EXPECT_TRUE(helpEntry(helpLists().ShortHelpList, QStringLiteral("expr1")).contains(QStringLiteral("x^2")));
    calc->Enter(QStringLiteral("x+10"));
    EXPECT_EQ(MemoriseCandidate(3).Head, QStringLiteral("expr2()"));
    // The stored function takes its argument, not the calculator's x.
    calc->SetPanelX(TComplexData(100, 0));
    // 3^2 = 9, where the panel's x = 100 would give 10000; likewise expr2(1) is 1+10 and not 110.
    EXPECT_EQ(enter(QStringLiteral("expr1(3)")), QStringLiteral("9"));
    EXPECT_EQ(enter(QStringLiteral("expr2(1)")), QStringLiteral("11"));
    // Retyping a stored definition offers nothing.
    calc->Enter(QStringLiteral("x^2"));
    // The match is made although the stored definition was first typed with blanks, as "x ^ 2".
    EXPECT_TRUE(calc->MemoriseCaption.isEmpty());
    // A second click finds no offer and stores nothing.
    EXPECT_EQ(MemoriseCandidate(3).Outcome, TMemoriseOutcome::Nothing);
    EXPECT_EQ(definitionStore().DefinitionCount, 2);
}

TEST_F(CalculatorLineTest, AStoredTableGivesItsListing)
{
    // Any plain line would do: it is entered only to get a pending offer, whose content is then
    // replaced by a table.
    calc->Enter(QStringLiteral("0"));
    TPendingDefinition &offer = pendingDefinition(3);
    // The definition is dereferenced below, so the test has to end here when there is none.
    ASSERT_TRUE(offer.PendingDefinition);
    // The table literal [[1;2;3];[4;5;6]] as its one table token.
    TDynVarArray table;
    // The elements count on from row to row: row 1, column 2 holds 3*1+2+1 = 6.
    for (int row = 0; row < 2; ++row) {
        TDynVarArray &r = table.AppendChild();
        for (int col = 0; col < 3; ++col)
            r.AppendChild(TDynVarArray(TComplexData(3 * row + col + 1, 0)));
    }
    CFcomposite &d = *offer.PendingDefinition;
    // The token of the entered "0" has to go first, so that the table is the only token of the
    // definition.
    d.ClearTokens();
    d.InsertTokenFull(0, d.AddTable(table), ot_Tableau, 5, 0, QStringLiteral("[[1;2;3];[4;5;6]]"), 0,
                      0, 0, false, 0, or_Tab, -1);
    // Name and text are replaced along with the tokens, as the offer still carries those of "0".
    offer.PendingDefinitionName = QStringLiteral("t");
    offer.PendingDefinitionText = QStringLiteral("[[1;2;3];[4;5;6]]");
    const TMemoriseResult r = MemoriseCandidate(3);
    EXPECT_EQ(r.StoredClass, 9);
    EXPECT_EQ(OperatorClassOfRow(r.Row), 9);
    // One index for each level of nesting: a row, then a column.
    EXPECT_EQ(operatorTable().OpMaxArgs[std::size_t(r.Row)], 2);
    EXPECT_EQ(enter(QStringLiteral("t")),
              QStringLiteral("[0; 0]=1  [0; 1]=2  [0; 2]=3  \r[1; 0]=4  [1; 1]=5  [1; 2]=6  \r"));
    EXPECT_EQ(entryLists().EntryResults.last(), calc->Edit3().Text());
    // The hint is built from the highest index of each level, counted from 0: 2 rows and 3 columns
    // give {1, 2}.
    EXPECT_EQ(helpEntry(helpLists().ArgHelpList, QStringLiteral("t")),
              QStringLiteral("t|") + IndexRangeHint({1, 2}));
}

TEST_F(CalculatorLineTest, StorageLimitsRefuseAndStoreNothing)
{
    // All 2000 slots in use: a new name is refused with the storage message.
    definitionStore().DefinitionCount = FCompositeTableSize;
    const TMemoriseResult full = memoriseAs(QStringLiteral("b"), QStringLiteral("1"));
    EXPECT_EQ(full.Outcome, TMemoriseOutcome::SlotLimit);
    EXPECT_TRUE(dialogs.LastText.startsWith(QStringLiteral("Limite de stockage des opérateurs dépassée !")));
    EXPECT_EQ(definitionStore().DefinitionCount, FCompositeTableSize);
    // The refusal must also leave no row in the operator table, or later lines would find a name
    // without a definition.
    EXPECT_EQ(SearchOperatorIndex(QStringLiteral("b")), -1);
    // Without this the full store would refuse the function below before its own limit is reached.
    definitionStore().DefinitionCount = 0;

    // The function codes used up to 1000: a function is refused, a constant still stored.
    TOperatorRowText row;
    // One row holding the highest function code is enough to leave no code for the next function.
    // It has no handler and is not called.
    row.Name = QStringLiteral("zz");
    row.Code = MaxStoredFunctionCode;
    AppendOperatorRow(row, TOpFunction());
    calc->Enter(QStringLiteral("x*3"));
    EXPECT_EQ(MemoriseCandidate(3).Outcome, TMemoriseOutcome::FunctionLimit);
    EXPECT_TRUE(dialogs.LastText.startsWith(QStringLiteral("Limite de stockage des foncions")));
    EXPECT_EQ(definitionStore().DefinitionCount, 0);
    EXPECT_EQ(memoriseAs(QStringLiteral("c"), QStringLiteral("4")).Outcome,
              TMemoriseOutcome::Memorised);
}

TEST_F(CalculatorLineTest, ARedefinitionAsksAndRemembersNothingItWasNotTold)
{
    memoriseAs(QStringLiteral("a"), QStringLiteral("5"));
    const auto analyse = [this](int answer) {
        // The count restarts with each analysis, so that it tells whether this one asked.
        dialogs.Answer = answer;
        dialogs.MessageCount = 0;
        EntryAnalysis a;
        prepare(a, QStringLiteral("a"), QStringLiteral("9"));
        // The offer is made directly here, without the full analysis that empties the error texts
        // beforehand.
        evalState().clearErrors();
        MemoriseOffer(a);
        return a.RedefineAnswer;
    };
    EXPECT_EQ(analyse(mrCancel), mrCancel);
    EXPECT_EQ(dialogs.MessageCount, 1);
    EXPECT_EQ(dialogs.LastText, QStringLiteral("Etes-vous sûr de vouloir redéfinir a ?"));
    EXPECT_EQ(calc->MemoriseCaption, QStringLiteral("redéfinir a ?"));
    // After a cancel the offer stays but the stored value is untouched; after a yes, 9 is in place
    // without any press of the button.
    EXPECT_EQ(enter(QStringLiteral("a")), QStringLiteral("5"));
    EXPECT_EQ(analyse(mrYes), mrYes);
    EXPECT_EQ(enter(QStringLiteral("a")), QStringLiteral("9"));
    // While a document loads the answer is yes without a question.
    busyState().DocumentLoading = true;
    // The dialog is set to cancel, so a yes can only come from the loading state.
    EXPECT_EQ(analyse(mrCancel), mrYes);
    EXPECT_EQ(dialogs.MessageCount, 0);
    busyState().DocumentLoading = false;
}

TEST_F(CalculatorLineTest, ANewNameIsStoredAtOnceAndTaggedInTheAnalysisHistoryLine)
{
    EntryAnalysis a;
    prepare(a, QStringLiteral("k"), QStringLiteral("2"));
    // The analysis was prepared by hand, so the expression box has to be given the typed line
    // separately.
    calc->RichEditExpression().InsertText(0, QStringLiteral("k=2"), TRichCharFormat());
    MemoriseOffer(a);
    EXPECT_EQ(definitionStore().DefinitionHeads, QStringList{QStringLiteral("k")});
    // The history line is written after the offer, so the tag joins the line itself. An unnamed
    // definition, memorised once its line is written, adds the tag alone.
    WriteHistoryLine(a);
    EXPECT_EQ(calc->HistoryLines.last(),
              QStringLiteral("\r\rJorvane: x=0; y=0; k=2\r[mémorisé]"));
    // With automatic memorising off the offer stays.
    options().BAUTOMSAVE = false;
    a.Head = QStringLiteral("m");
    MemoriseOffer(a);
    EXPECT_EQ(calc->MemoriseCaption, QStringLiteral("mémoriser m ?"));
    // Still 1: k is stored and m only offered.
    EXPECT_EQ(definitionStore().DefinitionCount, 1);
}

TEST_F(CalculatorLineTest, TypedDefinitionsAreStoredAndUsedByLaterLines)
{
    struct Case {
        const char *line, *result;
    } cases[] = {
        {"a=5", "5"}, {"a+1", "6"}, {"fa(x)=x^2", nullptr}, {"fa(3)", "9"},
        {"fa(x)=x^3", nullptr}, {"fa(2)", "8"}, {"hb(u;v)=u-v", nullptr}, {"hb(10;4)", "6"},
    };
    // The order matters, as each call uses the definitions before it: fa(3) is 3^2 = 9, and fa(2)
    // is 2^3 = 8 once redefined, not 4. A null result leaves the box unchecked.
    for (const Case &c : cases) {
        const QString shown = enter(QString::fromUtf8(c.line));
        if (c.result) {
            EXPECT_EQ(shown, QString::fromUtf8(c.result)) << c.line;
        }
    }
    // Three heads for four definitions: the redefined fa keeps its place between a and hb.
    EXPECT_EQ(definitionStore().DefinitionHeads,
              QStringList({QStringLiteral("a"), QStringLiteral("fa(x)"), QStringLiteral("hb(u;v)")}));
    EXPECT_EQ(definitionStore().DefinitionTexts[1], QStringLiteral("x^3"));
    // The redefinition of fa asked first; its history line carries the tag.
    EXPECT_EQ(dialogs.LastText, QStringLiteral("Etes-vous sûr de vouloir redéfinir fa ?"));
    // Index 4 is the fifth line entered, fa(x)=x^3.
    EXPECT_TRUE(calc->HistoryLines[4].endsWith(QStringLiteral("\r[redéfini]")));
    EXPECT_EQ(calc->StatusText, QStringLiteral("analysé"));
}
