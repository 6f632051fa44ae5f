// Calculator lines end to end: the value shown, the error texts, the entry lists, the x and y
// edits and the history line.
#include "entryvaluefixture.h"

#include "language/hosts/calculatorwindows.h"
#include "language/entry/entryanalysis.h"
#include "language/optable/operatorstore.h"
#include "operators/builtinhandlers.h"
#include "operators/operatorhandler.h"
#include "operators/tablehost.h"

#include <functional>
#include <new>
#include <stdexcept>

using namespace jorvane;

namespace {

void throwingHandler(TOperatorCall &)
{
    throw std::runtime_error("broken operator");
}

// The examples window: an entry box and a result box of its own.
class ExamplesWindow final : public IAnalysisWindows {
public:
    TMemoryRichEditor entry, result;
    TRichEditorEntry entryEditor{entry, TEntryLook()}, resultEditor{result, TEntryLook()};
    IEntryEditor *EntryControl(int c) override { return c == acExamples ? &entryEditor : nullptr; }
    IEntryEditor *ResultBox(int c) override { return c == acExamples ? &resultEditor : nullptr; }
    void SetAnalysisState(int, int) override {}
    void LabelErreurHasNewText(int, const QString &) override {}
};

// A table file read whole, after which what the command does next fails as Fail says.
class FailingTableHost final : public DefaultTableHost {
public:
    std::function<void()> Fail;
    bool LoadTableFile(const QString &, TDynVarArray &table, QString &fileName) override
    {
        table.SetCount(3);
        fileName = QStringLiteral("t.jtb");
        return true;
    }
    void StartOpenAnimation() override
    {
        if (Fail)
            Fail();
    }
};

// The calculator's own windows, but for the "analysé" the analysis shows once the line is read,
// which fails as Fail says.
class FailingCalculatorWindows final : public IAnalysisWindows {
public:
    explicit FailingCalculatorWindows(ICalculatorHost &host) : windows(host) {}
    std::function<void()> Fail;
    IEntryEditor *EntryControl(int c) override { return windows.EntryControl(c); }
    IEntryEditor *ResultBox(int c) override { return windows.ResultBox(c); }
    void SetAnalysisState(int c, int state) override { windows.SetAnalysisState(c, state); }
    void LabelErreurHasNewText(int c, const QString &text) override
    {
        if (Fail && text == QStringLiteral("analysé"))
            Fail();
        windows.LabelErreurHasNewText(c, text);
    }
    TCalculatorAnalysisWindows windows;
};

} // namespace

TEST_F(CalculatorLineTest, ValueIsShownStoredAndWrittenToTheHistoryOnce)
{
    calc->SetPanelX(TComplexData(1, 0));
    EXPECT_EQ(enter(QStringLiteral("2+3")), QStringLiteral("5"));
    EXPECT_EQ(calc->StatusText, QStringLiteral("analysé"));
    EXPECT_EQ(calc->StatusState, 1);
    ASSERT_EQ(calc->HistoryLines.size(), 1);
    EXPECT_EQ(calc->HistoryLines.front(), QStringLiteral("\r\rJorvane: x=1; y=0; 2+3\r => 5"));
    EXPECT_EQ(entryLists().EntryTexts, QStringList{QStringLiteral("2+3")});
    EXPECT_EQ(entryLists().EntryResults, QStringList{QStringLiteral("5")});
    EXPECT_EQ(entryLists().CurrentEntryIndex, 1);
    // The value's parts take their colours: 5 is real.
    EXPECT_EQ(calc->Edit3().CharFormatAt(0).Color, TEntryLook().COLTXT_ANAREVAL);
}

TEST_F(CalculatorLineTest, AnOperatorErrorIsShownWithoutItsBarAndStoredWithAnAt)
{
    // ln(x) with x = 0: the error comes from the evaluation (a constant call such as ln(0) is
    // already refused while its arguments are folded, before anything is stored).
    const QString shown = enter(QStringLiteral("ln(x)"));
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_FALSE(shown.contains(u'|'));
    EXPECT_TRUE(shown.startsWith(QStringLiteral("ln")));
    EXPECT_EQ(calc->StatusText, shown);
    EXPECT_EQ(calc->StatusState, 0);
    EXPECT_EQ(calc->Edit3().CharFormatAt(0).Color, TEntryLook().COLTXT_ANAERR);
    EXPECT_EQ(entryLists().EntryResults, QStringList{QStringLiteral("@") + shown});
    EXPECT_EQ(calc->HistoryLines.last(),
              QStringLiteral("\r\rJorvane: x=0; y=0; ln(x)\r => ") + shown);
}

TEST_F(CalculatorLineTest, AnExceptionInAnOperatorShowsMachineError)
{
    RegisterOperatorHandler(ohSin, &throwingHandler);
    EXPECT_EQ(enter(QStringLiteral("sin(x)+1")), QStringLiteral("erreur machine"));
    EXPECT_EQ(entryLists().EntryResults, QStringList{QStringLiteral("@erreur machine")});
    RegisterBuiltInHandlers();
    // The calculator goes on working afterwards.
    EXPECT_EQ(enter(QStringLiteral("2*3")), QStringLiteral("6"));
}

// A line that an exception ends (memory that runs out after a table file was read, or once the
// line shows "analysé"; an operator that fails in an unforeseen way) says so in the result box
// and the status, where it ended without a word before, showing the table read or "analysé":
// the assignment stored nothing and offers nothing. The next line works.
TEST_F(CalculatorLineTest, ALineAnExceptionEndsSaysSoAndStoresNothing)
{
    const auto outOfMemory = [] { throw std::bad_alloc(); };
    const auto broken = [] { throw std::runtime_error("broken"); };
    FailingTableHost files;
    FailingCalculatorWindows windows(*calc);
    const struct {
        const char *Name;
        std::function<void()> Read, Analysed;
        const char *Shown;
    } cases[] = {
        {"memory after the read", outOfMemory, nullptr, "Mémoire disponible insuffisante !"},
        {"an exception after the read", broken, nullptr, "erreur machine"},
        {"memory once analysed", nullptr, outOfMemory, "Mémoire disponible insuffisante !"},
    };
    setTableHost(&files);
    setAnalysisWindows(&windows);
    for (const auto &c : cases) {
        files.Fail = c.Read;
        windows.Fail = c.Analysed;
        EXPECT_EQ(enter(QStringLiteral("kq=openfile_tab(\"t.jtb\")")), QString::fromUtf8(c.Shown)) << c.Name;
        EXPECT_EQ(calc->StatusText, QString::fromUtf8(c.Shown)) << c.Name;
        EXPECT_EQ(calc->StatusState, 0) << c.Name;
        EXPECT_EQ(definitionStore().DefinitionHeads.firstIndexOfKey(QStringLiteral("kq")), -1) << c.Name;
        EXPECT_FALSE(calc->NamedDefinitionOffered()) << c.Name;
    }
    files.Fail = nullptr;
    windows.Fail = nullptr;
    EXPECT_EQ(enter(QStringLiteral("kq=openfile_tab(\"t.jtb\")")).left(5), QStringLiteral("[0]=0"));
    EXPECT_NE(calc->StatusState, 0);
    setAnalysisWindows(nullptr);
    setTableHost(nullptr);
}

TEST_F(CalculatorLineTest, ConfirmingAnEarlierEntryReplacesItInPlace)
{
    enter(QStringLiteral("1+1"));
    enter(QStringLiteral("2+2"));
    entryLists().CurrentEntryIndex = 0;
    calc->Enter(QStringLiteral("3+3"));
    EXPECT_EQ(entryLists().EntryTexts, QStringList({QStringLiteral("3+3"), QStringLiteral("2+2")}));
    EXPECT_EQ(entryLists().EntryResults, QStringList({QStringLiteral("6"), QStringLiteral("4")}));
}

TEST_F(CalculatorLineTest, TheXAndYEditsSetTheCalculatorsVariables)
{
    AnalyseEntry(TEntrySource::EditX, QStringLiteral("2+3"));
    EXPECT_EQ(calc->Edit1().Text(), QStringLiteral("5"));
    EXPECT_EQ(calc->PanelX(), TComplexData(5, 0));
    AnalyseEntry(TEntrySource::EditY, QStringLiteral("x-1"));
    EXPECT_EQ(calc->PanelY(), TComplexData(4, 0));
    EXPECT_EQ(enter(QStringLiteral("x*y")), QStringLiteral("20"));
    // An error leaves x as it was; the edit shows the message in the error colour.
    AnalyseEntry(TEntrySource::EditX, QStringLiteral("ln(x-5)"));
    EXPECT_EQ(calc->PanelX(), TComplexData(5, 0));
    EXPECT_TRUE(calc->Edit1().Text().startsWith(QStringLiteral("ln")));
    EXPECT_EQ(calc->Edit1().CharFormatAt(0).Color, TEntryLook().COLTXT_ANAERR);
    // Neither edit writes a history line nor stores an entry.
    EXPECT_EQ(calc->HistoryLines.size(), 1);
    EXPECT_EQ(entryLists().EntryTexts.size(), 1);
}

TEST_F(CalculatorLineTest, ALongLineIsStoredWholeSoThatItAnalysesAgainWhenRecalled)
{
    QString line = QStringLiteral("1");
    for (int i = 0; i < 300; ++i)
        line += QStringLiteral("+1");
    ASSERT_GT(line.size(), 500);
    EXPECT_EQ(enter(line), QStringLiteral("301"));
    ASSERT_EQ(entryLists().EntryTexts.size(), 1);
    EXPECT_EQ(entryLists().EntryTexts.front(), line);
    EXPECT_EQ(enter(entryLists().EntryTexts.front()), QStringLiteral("301"));
}

TEST_F(CalculatorLineTest, TheExamplesWindowShowsTheOutcomeAndKeepsNoList)
{
    ExamplesWindow window;
    setAnalysisWindows(&window);
    AnalyseEntry(TEntrySource::Examples, QStringLiteral("2*3"));
    EXPECT_EQ(window.result.Text(), QStringLiteral("6"));
    AnalyseEntry(TEntrySource::Examples, QStringLiteral("ln(0)"));
    EXPECT_TRUE(window.result.Text().startsWith(QStringLiteral("ln")));
    EXPECT_FALSE(window.result.Text().contains(u'|'));
    EXPECT_EQ(window.result.CharFormatAt(0).Color, entryColours().COLTXT_ANAERR);
    setAnalysisWindows(nullptr);
    EXPECT_TRUE(entryLists().EntryTexts.isEmpty());
    EXPECT_TRUE(calc->HistoryLines.isEmpty());
    EXPECT_TRUE(pendingDefinition(3).PendingDefinition == nullptr);
}
