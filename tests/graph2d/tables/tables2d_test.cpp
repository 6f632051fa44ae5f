// Stored constants, the parameters of a drawn function and stored tables from the 2D window,
// offscreen: the multi-constant dialog and the table viewer are fakes that edit as a user would.
#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

#include <cmath>
#include <functional>

#include "graphwidgets/tables/tabledialogs.h"
#include "graph2dfixture.h"
#include "controls/popups/toolbaritem.h"
#include "language/compiled/cfcomposite.h"
#include "language/engine/evaluator.h"
#include "language/optable/helptables.h"
#include "language/entry/memorise.h"
#include "language/optable/operatorrename.h"
#include "language/optable/operatorstore.h"
#include "language/optable/operatortable.h"
#include "operators/tablehost.h"
#include "platform/busycursor.h"
#include "platform/messagedialog.h"
#include "platform/settingsstore.h"

using namespace jorvane;

namespace {

// What the multi-constant dialog was given, and what the user does in it.
struct MultiConstantScript {
    int Runs = 0;
    // -2 until a dialog has run, so that an expected index of 0 can only come from execute().
    int FunctionIndex = -2;
    QStringList ConstantNames, CallNames;
    std::vector<TComplexData> ConstantValues;
    std::vector<std::vector<TComplexData>> CallValues;
    std::vector<std::vector<int>> CallIndices;
    QPoint Position;
    bool RecordedAsRunning = false;
    // The user's edits (on the dialog's values) and answer.
    std::function<void(IModifyMultiConstanteDialog &)> Edit;
    bool Confirm = true;
};

// Takes the dialog's place: execute() copies what the window filled in, lets the script's Edit
// change the dialog's own arrays and returns the script's answer without showing anything. The
// copies go into the script, which belongs to the fixture and can still be read when the dialog is
// gone.
class ScriptedMultiConstant : public IModifyMultiConstanteDialog {
public:
    ScriptedMultiConstant(MultiConstantScript &s, TFGraphiques *w) : s_(s), w_(w) {}
    bool execute() override
    {
        ++s_.Runs;
        s_.FunctionIndex = FunctionIndex;
        // Copied before Edit runs, so the script keeps the values the window offered and not those
        // the user left behind.
        s_.ConstantNames = ConstantNames;
        s_.ConstantValues = ConstantValues;
        s_.CallNames = TableNames;
        s_.CallValues = TableValues;
        s_.CallIndices = TableIndices;
        s_.Position = Position;
        // Can be seen only from here, while the dialog runs: afterwards the window's pointer is
        // expected to be null again.
        s_.RecordedAsRunning = w_->MultiConstantDialogInProgress == this;
        if (s_.Edit)
            s_.Edit(*this);
        return s_.Confirm;
    }

private:
    MultiConstantScript &s_;
    TFGraphiques *w_;
};

struct ViewerScript {
    int Runs = 0;
    QString Name;
    TDynVarArray Shown;
    std::function<void(TDynVarArray &)> Edit;
    bool Confirm = true;
};

// Does the same for the table viewer. The window hands the table over in DynVarTab, Edit changes
// it in place, and after a confirmation the window takes the result from there.
class ScriptedViewer : public ITableViewerDialog {
public:
    explicit ScriptedViewer(ViewerScript &s) : s_(s) {}
    bool execute() override
    {
        ++s_.Runs;
        s_.Name = DynVarTabName;
        s_.Shown = DynVarTab;
        if (s_.Edit)
            s_.Edit(DynVarTab);
        return s_.Confirm;
    }

private:
    ViewerScript &s_;
};

// Counts the marks of a modified document and passes everything on.
struct CountingStoredWindows : IStoredOperatorWindows {
    // The receiver in place before this one. It must be set before the first call, as every method
    // passes on to it without testing for null.
    IStoredOperatorWindows *Previous = nullptr;
    // Tests compare this with a count taken just before their action, since typing the definitions
    // may already have marked the document.
    int Modified = 0;
    void OperatorChanged(const QString &n) override { Previous->OperatorChanged(n); }
    void StoredOperatorsErased(const std::vector<QString> &s) override { Previous->StoredOperatorsErased(s); }
    void EnableStoredOperatorCommands(bool e) override { Previous->EnableStoredOperatorCommands(e); }
    void StoredOperatorListsChanged() override { Previous->StoredOperatorListsChanged(); }
    void DocumentModified() override
    {
        ++Modified;
        Previous->DocumentModified();
    }
};

// A table host whose files are tables in memory.
struct MemoryTableHost : DefaultTableHost {
    int Loads = 0, Saves = 0;
    // ToLoad is what a load returns, Saved the table last written. The file name given back by a
    // load is fixed, so a test can look for it in the entry.
    TDynVarArray ToLoad, Saved;
    bool LoadTableFile(const QString &, TDynVarArray &table, QString &fileName) override
    {
        ++Loads;
        table = ToLoad;
        fileName = QStringLiteral("/tmp/vecteur.jtb");
        return true;
    }
    bool SaveTableFile(const TDynVarArray &table, const QString &) override
    {
        ++Saves;
        Saved = table;
        return true;
    }
};

// Builds a table of one dimension: a root with one child per value, each with imaginary part 0. An
// empty list gives a root without children.
TDynVarArray vector(std::initializer_list<double> values)
{
    TDynVarArray t;
    for (double v : values)
        t.AppendChild(TDynVarArray(TComplexData(v, 0)));
    return t;
}

// Runs the 2D window with both dialogs replaced by scripts. A test types its definitions and
// functions, sets multi.Edit or viewer.Edit, triggers the command and then looks at the stored
// definition, the tokens of the drawn function and the picture.
class TablesTest : public Graph2DWindowFixture {
protected:
    void SetUp() override
    {
        Graph2DWindowFixture::SetUp();
        // Drawn functions keep following the stored constants.
        options().BOPTIMISEDGRAPHFUNCTIONS = false;
        // Labels along the y axis could cover the curve, which pictureFollows() has to find in
        // each column.
        window->Core.Graph.BLabelYValues = false;
        // The previous receiver is taken before the counter replaces it; in the other order the
        // counter would forward to itself without end.
        counting.Previous = &storedOperatorWindows();
        setStoredOperatorWindows(&counting);
        // Both factories hold a pointer to this fixture, which is why TearDown() removes them.
        SetMultiConstantDialogFactory([this](QWidget *) -> std::unique_ptr<IModifyMultiConstanteDialog> {
            return std::make_unique<ScriptedMultiConstant>(multi, window);
        });
        SetTableViewerDialogFactory([this](QWidget *) -> std::unique_ptr<ITableViewerDialog> {
            return std::make_unique<ScriptedViewer>(viewer);
        });
    }
    void TearDown() override
    {
        SetMultiConstantDialogFactory(nullptr);
        SetTableViewerDialogFactory(nullptr);
        setStoredOperatorWindows(counting.Previous);
        // Drops the table host as well, which is a local variable of the test that sets it.
        setTableHost(nullptr);
        Graph2DWindowFixture::TearDown();
    }
    void memorise(const QString &line)
    {
        type(window, line);
        // A line may wait as a pending definition instead of being stored at once; it is then
        // confirmed here. The check below searches for the part before the first equals sign,
        // kb(x;y;z) in the case of kb(x;y;z)=x/y+z.
        if (pendingDefinition(1).PendingDefinition)
            MemoriseCandidate(1);
        ASSERT_GE(FindStoredDefinition(line.section(QLatin1Char('='), 0, 0)), 0) << line.toStdString();
    }
    CFcomposite &drawn(int i) { return *window->FunctionList().Functions[std::size_t(i)]; }
    // The value of the stored constant Name.
    static TComplexData constant(const QString &name)
    {
        const int i = FindStoredDefinition(name);
        // The compiled definitions lie one place further than their texts: definition i is
        // FCompositeTable[i + 1] but DefinitionTexts[i]. The name has to be stored, as a failed
        // search gives a negative i. A constant holds its value in its first token.
        const CFcomposite *d = definitionStore().FCompositeTable[std::size_t(i + 1)].get();
        return *d->TokenPointers[0].AsValue();
    }
    static QString definitionText(const QString &name)
    {
        const TDefinitionStore &s = definitionStore();
        const int i = FindStoredDefinition(name);
        return s.DefinitionTexts[i];
    }
    // Whether the picture shows the only drawn function along y = fn(x), column by column.
    bool pictureFollows(const std::function<double(double)> &fn)
    {
        const QImage &img = window->Core.Plot.GraphBitmap;
        const TGraphState2D &g = window->Core.Graph;
        // Taken from the function itself, so the check does not depend on which colour the window
        // gave it.
        const TColor curve = TColor(drawn(0).Color);
        const int w = img.width(), h = img.height();
        int eligible = 0, hits = 0;
        for (int c = 0; c < w; ++c) {
            const double x = g.XMin + c * (g.XMax - g.XMin) / (w - 1);
            // The outer rows and columns lie on the bounds, hence h - 1 and w - 1: with y from -5
            // to 5 and 101 rows, y = 3 lands on row 20.
            const long row = std::lround((g.YMax - fn(x)) * (h - 1) / (g.YMax - g.YMin));
            if (row < 1 || row > h - 2)
                continue;
            ++eligible;
            hits += ColourNear(img, c, int(row), curve);
        }
        // More than 20 columns must count, or a curve wholly outside the picture would pass
        // without a single check.
        return eligible > 20 && hits == eligible;
    }
    // The editable arguments the dialog got for call c: value and token index.
    std::vector<std::pair<double, int>> editable(int c) const
    {
        // A negative index marks an argument that is no plain number, such as x in kb(x;2;1), and
        // is left out. The others keep their order, so that call gives the values 2 and 1.
        std::vector<std::pair<double, int>> out;
        for (std::size_t j = 0; j < multi.CallValues[std::size_t(c)].size(); ++j)
            if (multi.CallIndices[std::size_t(c)][j] >= 0)
                out.emplace_back(multi.CallValues[std::size_t(c)][j].Real, multi.CallIndices[std::size_t(c)][j]);
        return out;
    }
    // A constant and an operator of formal variables, and one function drawn with both:
    // x/2 + 1 + 2.
    void drawWithParameters()
    {
        // The constant and the operator are stored first, since the function typed after them
        // refers to both. kb(x;2;1) is x/2 + 1, and ka adds 2.
        memorise(QStringLiteral("ka=2"));
        memorise(QStringLiteral("kb(x;y;z)=x/y+z"));
        type(window, QStringLiteral("kb(x;2;1)+ka"));
        ASSERT_EQ(window->FunctionList().FunctionCount(), 1);
        ASSERT_TRUE(pictureFollows([](double x) { return x / 2 + 3; }));
    }
    // Sets the editable argument of value `from` to `to`.
    static void setArgument(IModifyMultiConstanteDialog &d, double from, double to)
    {
        // Compares the doubles exactly, which works for the small whole numbers used here, and
        // looks at the first call only. If two arguments had the same value, both would change.
        for (std::size_t j = 0; j < d.TableValues[0].size(); ++j)
            if (d.TableIndices[0][j] >= 0 && d.TableValues[0][j].Real == from)
                d.TableValues[0][j] = TComplexData(to, 0);
    }
    MultiConstantScript multi;
    ViewerScript viewer;
    CountingStoredWindows counting;
};

} // namespace

TEST_F(TablesTest, TheDialogOffersTheConstantsAndTheNumbersPassedToAnOperator)
{
    drawWithParameters();
    window->ModifyFCompositeParam(0, QPoint(120, 80));
    ASSERT_EQ(multi.Runs, 1);
    EXPECT_TRUE(multi.RecordedAsRunning);
    EXPECT_EQ(window->MultiConstantDialogInProgress, nullptr);
    EXPECT_EQ(multi.FunctionIndex, 0);
    EXPECT_EQ(multi.Position, QPoint(120, 80));
    EXPECT_EQ(multi.ConstantNames, QStringList{"ka"});
    ASSERT_EQ(multi.ConstantValues.size(), 1u);
    EXPECT_EQ(multi.ConstantValues[0], TComplexData(2, 0));
    ASSERT_EQ(multi.CallNames, QStringList{"kb"});
    ASSERT_EQ(multi.CallValues.size(), 1u);
    // Values and indices are parallel arrays, and editable() reads both at the same position.
    ASSERT_EQ(multi.CallIndices[0].size(), multi.CallValues[0].size());
    // x is no number: the two numbers only can be edited, and their indices are the tokens'.
    const auto args = editable(0);
    ASSERT_EQ(args.size(), 2u);
    EXPECT_EQ(args[0].first, 2);
    EXPECT_EQ(args[1].first, 1);
    CFcomposite &f = drawn(0);
    for (const auto &[value, index] : args) {
        // The index leads into the tokens of the drawn function, the place where a changed number
        // takes effect. Text and value of that token must both agree with the argument: for 2, a
        // text beginning with 2 and a value of 2.
        ASSERT_LT(index, f.TokenCount);
        EXPECT_TRUE(f.TokenTexts[index].startsWith(QString::number(value))) << f.TokenTexts[index].toStdString();
        ASSERT_NE(f.TokenPointers[std::size_t(index)].AsValue(), nullptr);
        EXPECT_EQ(f.TokenPointers[std::size_t(index)].AsValue()->Real, value);
    }
}

TEST_F(TablesTest, ConfirmedChangesAreDrawnAndTheTextStays)
{
    drawWithParameters();
    const int modifiedBefore = counting.Modified;
    // The divisor 2 becomes 4 and ka becomes -3: x/4 + 1 - 3.
    multi.Edit = [](IModifyMultiConstanteDialog &d) {
        // Only the dialog's arrays change here. After the confirmation the window has to carry
        // them into the stored constant and into the function's tokens by itself.
        d.ConstantValues[0] = TComplexData(-3, 0);
        setArgument(d, 2, 4);
    };
    window->ModifyFCompositeParam(0, QPoint(-32000, -32000));
    ASSERT_EQ(multi.Runs, 1);
    // The function keeps its text with the 2 although the curve is now drawn with 4, while the
    // text of the constant follows its value and becomes -3. The picture shows both at work: x/4 +
    // 1 - 3 = x/4 - 2.
    EXPECT_EQ(drawn(0).GetExpressionText(), QStringLiteral("kb(x;2;1)+ka"));
    EXPECT_TRUE(pictureFollows([](double x) { return x / 4 - 2; }));
    EXPECT_EQ(constant(QStringLiteral("ka")), TComplexData(-3, 0));
    EXPECT_EQ(definitionText(QStringLiteral("ka")), QStringLiteral("-3"));
    EXPECT_GT(counting.Modified, modifiedBefore);
}

TEST_F(TablesTest, CancellingRestoresConstantsAndArgumentsAndRedraws)
{
    drawWithParameters();
    // The dialog applies the edits as the user types them, and draws them.
    multi.Confirm = false;
    multi.Edit = [this](IModifyMultiConstanteDialog &d) {
        d.ConstantValues[0] = TComplexData(-3, 0);
        setArgument(d, 2, 4);
        // Writes where the values are used: ka into the first token of its definition, the
        // arguments into the tokens their indices name. The cancel therefore finds tokens already
        // changed, and the window has to put the old values back.
        CFcomposite &f = drawn(0);
        *definitionStore().FCompositeTable[std::size_t(FindStoredDefinition(QStringLiteral("ka")) + 1)]
             ->TokenPointers[0]
             .AsValue() = d.ConstantValues[0];
        for (std::size_t j = 0; j < d.TableValues[0].size(); ++j)
            if (d.TableIndices[0][j] >= 0)
                *f.TokenPointers[std::size_t(d.TableIndices[0][j])].AsValue() = d.TableValues[0][j];
        // The samples are kept under the expression's text, which these edits leave as it is.
        // Without clearing that key, the redraw could reuse the samples of the old curve.
        window->ClearSampleCacheKey(f.GetExpressionText());
        window->Redraw();
        ASSERT_TRUE(pictureFollows([](double x) { return x / 4 - 2; }));
    };
    // Taken after the definitions were typed, so that only the cancelled dialog is measured.
    const int modifiedBefore = counting.Modified;
    window->ModifyFCompositeParam(0, QPoint(-32000, -32000));
    ASSERT_EQ(multi.Runs, 1);
    EXPECT_EQ(constant(QStringLiteral("ka")), TComplexData(2, 0));
    EXPECT_EQ(definitionText(QStringLiteral("ka")), QStringLiteral("2"));
    // editable() reads the script's copies, made before the edits, so the tokens are compared with
    // the original 2 and 1.
    for (const auto &[value, index] : editable(0))
        EXPECT_EQ(drawn(0).TokenPointers[std::size_t(index)].AsValue()->Real, value);
    EXPECT_TRUE(pictureFollows([](double x) { return x / 2 + 3; }));
    EXPECT_EQ(counting.Modified, modifiedBefore);
}

TEST_F(TablesTest, AnUnchangedConfirmationNeitherRedrawsNorRecomputes)
{
    drawWithParameters();
    const int redraws = window->Core.Plot.RedrawCount;
    const int modifiedBefore = counting.Modified;
    window->ModifyFCompositeParam(0, QPoint(-32000, -32000));
    ASSERT_EQ(multi.Runs, 1);
    EXPECT_EQ(window->Core.Plot.RedrawCount, redraws);
    EXPECT_FALSE(drawn(0).NeedsRecompute);
    // The cached samples are still filed under the text of the function, so they have not been
    // given up.
    EXPECT_EQ(window->Core.Plot.Mem[0].Expression, QStringLiteral("kb(x;2;1)+ka"));
    EXPECT_EQ(counting.Modified, modifiedBefore);
}

TEST_F(TablesTest, TheParametersItemActsOnTheFunctionOfItsTarget)
{
    drawWithParameters();
    window->EditorPopupPoint = QPoint(30, 40);
    QAction target(nullptr);
    window->PopupTargetItem = &target;
    // Tags count the functions from 1. With one function drawn, 0, 2 and -1 name none, and the
    // dialog must stay closed.
    for (int tag : {0, 2, -1}) {
        SetItemTag(&target, tag);
        window->TBSubMenuItemFunctionModifyParamClick(nullptr);
    }
    EXPECT_EQ(multi.Runs, 0);
    // Tag 1 is the function of index 0, and the dialog is given the point of the editor's popup.
    SetItemTag(&target, 1);
    window->TBSubMenuItemFunctionModifyParamClick(nullptr);
    EXPECT_EQ(multi.Runs, 1);
    EXPECT_EQ(multi.FunctionIndex, 0);
    EXPECT_EQ(multi.Position, QPoint(30, 40));
    // Opened from the colour menu, the dialog takes its default place.
    emit window->TBItemToolsColorsGraph->aboutToShow();
    window->PopupTargetItem = &target; // the menu's opening aimed the palette at the background
    window->TBSubMenuItemFunctionModifyParamClick(nullptr);
    EXPECT_EQ(multi.Position, QPoint(-32000, -32000));
    // target is local, so the window must not keep its address.
    window->PopupTargetItem = nullptr;
}

TEST_F(TablesTest, TheWarningSilencedWithNoKeepsRefusing)
{
    drawWithParameters();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The settings are moved to a temporary folder, so that the silenced warning leaves nothing in
    // the user's own file.
    setSettingsFileForTests(dir.filePath(QStringLiteral("jorvane.ini")));
    RegisterDontShowAgainDialog(16, QStringLiteral("DSADialog16"),
                                QStringLiteral("Warning_ModifierConstanteAssociee"));
    // The real message dialogs replace the fixture's for this test: they build the box that the
    // runner below receives and answers.
    QtDialogs real;
    setDialogs(&real);
    int shown = 0;
    QString text, caption;
    setMessageBoxRunner([&](QMessageBox &box) {
        ++shown;
        text = box.text();
        caption = box.windowTitle();
        // The box not to be asked again is ticked before No is clicked, so that the refusal itself
        // is remembered.
        if (box.checkBox())
            box.checkBox()->setChecked(true);
        box.button(QMessageBox::No)->click();
        return int(QMessageBox::No);
    });
    window->ModifyFCompositeParam(0, QPoint(-32000, -32000));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(caption, QStringLiteral("Attention!"));
    EXPECT_TRUE(text.startsWith(QStringLiteral("Vous êtes sur le point de modifier une ou des constantes")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("Etes-vous sûr de vouloir continuer?")));
    // Silenced with No: later calls stop without asking.
    window->ModifyFCompositeParam(0, QPoint(-32000, -32000));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(multi.Runs, 0);
    // The runner and the dialogs refer to locals of this test, so both are replaced before it
    // ends. The remembered answer and the settings file are then dropped too, or later tests would
    // meet a silenced warning.
    setMessageBoxRunner(nullptr);
    setDialogs(&dialogs);
    FreeDontShowAgainDialogs();
    setSettingsFileForTests(QString());
}

TEST_F(TablesTest, AViewerEditGoesIntoTheStoredTable)
{
    type(window, QStringLiteral("kc=table[1;2;3]"));
    ASSERT_EQ(window->StatusText(), QStringLiteral("mémorisé"));
    // The submenus get their items when the menu is about to open; as no menu is opened here, the
    // signal is sent by hand.
    emit window->OperatorsMenu->aboutToShow();
    ASSERT_EQ(window->TBSubmenuItemVisuTable->actions().size(), 1);
    QAction *item = window->TBSubmenuItemVisuTable->actions()[0];
    EXPECT_TRUE(item->isEnabled());

    // Confirmed without a change: nothing is marked.
    const int modifiedBefore = counting.Modified;
    item->trigger();
    ASSERT_EQ(viewer.Runs, 1);
    EXPECT_EQ(viewer.Name, QStringLiteral("kc"));
    EXPECT_TRUE(viewer.Shown.Equals(std::make_unique<TDynVarArray>(vector({1, 2, 3})).get()));
    EXPECT_EQ(counting.Modified, modifiedBefore);

    // One element changed, one added.
    viewer.Edit = [](TDynVarArray &t) {
        // Children count from 0, so child 1 is the 2: the table 1, 2, 3 becomes 1, 7, 3, 9.
        t.GetChild(1)->Value = TComplexData(7, 0);
        t.AppendChild(TDynVarArray(TComplexData(9, 0)));
    };
    item->trigger();
    ASSERT_EQ(viewer.Runs, 2);
    EXPECT_GT(counting.Modified, modifiedBefore);
    // Four elements have the indices 0 to 3, so the help text must carry the new upper bound.
    EXPECT_TRUE(helpLists().ArgHelpList.contains(QStringLiteral("kc|(indice i entier; 0<=i<= 3)")));
    EXPECT_TRUE(evalState().ErrorText.isEmpty());
    CFcomposite *d = definitionStore().FCompositeTable[std::size_t(FindStoredDefinition(QStringLiteral("kc")) + 1)].get();
    TTableResult table;
    TComplexData value;
    // Evaluates the stored definition instead of only reading its text, which shows that the edit
    // left a definition that still yields a table.
    Evaluate(*d, ComplexZero, ComplexZero, ComplexZero, table, value);
    ASSERT_TRUE(table);
    EXPECT_TRUE(table->Equals(std::make_unique<TDynVarArray>(vector({1, 7, 3, 9})).get()));
    // Three semicolons separate four elements.
    EXPECT_EQ(definitionText(QStringLiteral("kc")).count(QLatin1Char(';')), 3);

    // The editor popup's item on the table; without a viewer it is offered disabled.
    viewer.Edit = nullptr;
    // The popup's command finds its table by this name and not by a menu item of its own.
    window->PopupTableName = QStringLiteral("kc");
    window->TBItemVisuTable->trigger();
    EXPECT_EQ(viewer.Runs, 3);
    EXPECT_TRUE(viewer.Shown.Equals(std::make_unique<TDynVarArray>(vector({1, 7, 3, 9})).get()));
    SetTableViewerDialogFactory(nullptr);
    emit window->OperatorsMenu->aboutToShow();
    EXPECT_FALSE(window->TBSubmenuItemVisuTable->actions()[0]->isEnabled());
    EXPECT_TRUE(window->TBSubmenuItemTabSave->actions()[0]->isEnabled());
}

TEST_F(TablesTest, TablesAreSavedAndLoadedThroughTheTableFiles)
{
    MemoryTableHost host;
    host.ToLoad = vector({4, 5});
    setTableHost(&host);
    type(window, QStringLiteral("kc=table[1;2;3]"));
    emit window->OperatorsMenu->aboutToShow();
    ASSERT_EQ(window->TBSubmenuItemTabSave->actions().size(), 1);
    window->TBSubmenuItemTabSave->actions()[0]->trigger();
    ASSERT_EQ(host.Saves, 1);
    EXPECT_TRUE(host.Saved.Equals(std::make_unique<TDynVarArray>(vector({1, 2, 3})).get()));
    EXPECT_TRUE(evalState().ErrorText.isEmpty());
    // A second way to the same save: the popup's command takes the table named here, where the
    // menu has one item per table.
    window->PopupTableName = QStringLiteral("kc");
    window->TBItemTabSave->trigger();
    EXPECT_EQ(host.Saves, 2);
    // A name that is no stored table does nothing.
    window->PopupTableName = QStringLiteral("kz");
    window->TBItemTabSave->trigger();
    EXPECT_EQ(host.Saves, 2);

    // "Charger un tableau...": the command typed after the entry's text and entered; the
    // analysis writes the file read into the entry.
    window->RichEditFonction->Clear();
    window->TBItemLoadTable->trigger();
    // The host is asked once, and the name it gave back appears both in the typed command and in
    // the shared file state.
    EXPECT_EQ(host.Loads, 1);
    EXPECT_EQ(window->RichEditFonction->Text(), QStringLiteral("openfile_tab(\"/tmp/vecteur.jtb\")"));
    EXPECT_EQ(tableFileState().LastTableFileName, QStringLiteral("/tmp/vecteur.jtb"));
}

TEST_F(TablesTest, TheTabulatedSaveMenusListTheDrawnFunctions)
{
    type(window, QStringLiteral("x^2"));
    // Keeps the first function when the second is typed, so that the menus have two to list.
    window->cmdModeSuperpo_OnClick();
    // 61 terms make 121 characters, too long for a menu item: its text is cut with dots and the
    // tooltip holds the whole expression.
    const QString longText = QStringLiteral("x") + QStringLiteral("+x").repeated(60);
    type(window, longText);
    ASSERT_EQ(window->FunctionList().FunctionCount(), 2);
    for (QMenu *m : {window->TBSubmenuItemSaveFunctionsBinaryTab, window->TBSubmenuItemSaveFunctionsExcelTab}) {
        ASSERT_NE(m, nullptr);
        EXPECT_TRUE(window->TBSubmenuItemSaveFunctionsTab->actions().contains(m->menuAction()));
        EXPECT_TRUE(window->TBSubMenuItemFile->actions().contains(window->TBSubmenuItemSaveFunctionsTab->menuAction()));
        for (int open = 0; open < 2; ++open) // opened twice: the items are not repeated
            emit m->aboutToShow();
        const QList<QAction *> items = m->actions();
        ASSERT_EQ(items.size(), 2);
        EXPECT_EQ(items[0]->text(), QStringLiteral("F1 [ x^2 ]"));
        EXPECT_EQ(ItemTag(items[0]), 1);
        // An action without a tooltip of its own answers with its text, so either result means
        // that none was set.
        EXPECT_TRUE(items[0]->toolTip().isEmpty() || items[0]->toolTip() == items[0]->text());
        EXPECT_TRUE(items[1]->text().startsWith(QStringLiteral("F2 [ x+x")));
        EXPECT_TRUE(items[1]->text().endsWith(QStringLiteral("... ]")));
        EXPECT_EQ(ItemTag(items[1]), 2);
        EXPECT_EQ(items[1]->toolTip(), QStringLiteral("F2[") + longText + QStringLiteral("]"));
    }
}
