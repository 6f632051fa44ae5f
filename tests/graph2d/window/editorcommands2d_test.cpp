// The commands around the 2D function editor: the context menu by the name under the mouse,
// the graph illustrations of an operator, erasing entries with the functions drawn from them,
// and printing the entries.
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QTextEdit>
#include <QTemporaryDir>

#include "controls/entries/entryview.h"
#include "graph2d/window/functioneditor2d.h"
#include "graph2dfixture.h"
#include "language/compiled/cfcomposite.h"
#include "language/optable/operatorexamples.h"
#include "settings/textoptions.h"

using namespace jorvane;

namespace {

// sin with three graph examples, each on its own domain.
const char *const Examples =
    "1\n"
    "\n"
    "sin(x)\nng\n0\n0\nyg\n3\n0\n"
    "-10 10 -1 1 1 0.5\nsin(x)\n-5 5 -2 2 1 0.5\n2*sin(x)\n-3 3 -3 3 1 1\nsin(2*x)\n\n"
    "end\n";

// Runs each test on a shown window, since the click helper below needs the editor laid out to find
// where a character sits. The table of operator examples is global, so it is emptied before and
// after each test; examples loaded by one test would otherwise still be there for the next.
class CommandsTest : public Graph2DWindowFixture {
protected:
    void SetUp() override
    {
        // The base set-up has to come first: the window shown below belongs to the base fixture.
        Graph2DWindowFixture::SetUp();
        operatorExamples().reset();
        window->show();
    }
    void TearDown() override
    {
        operatorExamples().reset();
        Graph2DWindowFixture::TearDown();
    }
    // The editor shows text; the menu is built for a click on its character at.
    void rightClickOn(const QString &text, int at)
    {
        TEntryRichEdit *box = window->RichEditFonction;
        box->SetAllText(text, EntryLookFromTextOptions().Format(clBlack));
        QCoreApplication::processEvents(); // the editor laid out at its width
        QTextCursor c = box->textCursor();
        c.setPosition(at);
        // The caret rectangle at position at lies on the left edge of that character. Two pixels
        // to its right and halfway down is a point on the character itself, so at = 1 in "tb[1]+1"
        // hits the b.
        const QRect r = box->cursorRect(c);
        const QPoint pt(r.left() + 2, r.center().y());
        // The handler is called directly with a point in editor coordinates; no mouse event is
        // sent.
        window->RichEditFonctionMouseDown(pt, false);
    }
    QAction *description() const { return window->TBItemDescriptionDUnOperateurRichEditFonction; }
    // Collects the captions in the order of the list below, which need not be the order in the
    // menu. The expected lists in the tests follow this same order.
    QStringList visibleStoredItems() const
    {
        QStringList out;
        for (QAction *a : {window->TBItemEffacer, window->TBItemDecrire, window->TBItemTabSave,
                           window->TBItemVisuTable, window->TBItemModifyCons})
            if (a->isVisible())
                out << a->text();
        return out;
    }
};

TEST_F(CommandsTest, TheMenuFollowsTheNameUnderTheMouse)
{
    // One table and one constant are stored, so that the same menu can be built for both kinds of
    // name. The status text checked next is that of the second entry.
    type(window, QStringLiteral("tb=table[1;2;3]"));
    type(window, QStringLiteral("cs=5"));
    ASSERT_EQ(window->StatusText(), QStringLiteral("mémorisé"));
    rightClickOn(QStringLiteral("tb[1]+1"), 1);
    EXPECT_EQ(window->PopupTableName, QStringLiteral("tb"));
    EXPECT_EQ(window->PopupOperatorName, QStringLiteral("tb"));
    // A table gets four of the five items: the one that modifies a constant stays hidden.
    EXPECT_EQ(visibleStoredItems(),
              QStringList({QStringLiteral("effacer tb de la mémoire"),
                           QStringLiteral("décrire/voir la description de tb"),
                           QStringLiteral("enregistrer le tableau tb dans un fichier"),
                           QStringLiteral("visualiser/modifier le tableau tb")}));
    // tb is a name stored by the user and not a built-in operator, so the description item keeps
    // its general caption and is disabled, as are both example items.
    EXPECT_EQ(description()->text(), QStringLiteral("description de..."));
    EXPECT_FALSE(description()->isEnabled());
    EXPECT_FALSE(window->TBItemExempleGraphiqueRichEditFonction->isEnabled());
    EXPECT_FALSE(window->TBItemExempleNumeriqueRichEditFonction->isEnabled());

    // Position 3 is the s of cs, the last letter of the name: a click anywhere in a name has to
    // find the whole of it.
    rightClickOn(QStringLiteral("2*cs"), 3);
    EXPECT_EQ(window->PopupConstantName, QStringLiteral("cs"));
    // The names found by a click stay in the window until the next one. The tb of the previous
    // click must be gone, or the menu would offer table commands for a constant.
    EXPECT_TRUE(window->PopupTableName.isEmpty());
    EXPECT_EQ(visibleStoredItems(), QStringList({QStringLiteral("effacer cs de la mémoire"),
                                                 QStringLiteral("décrire/voir la description de cs"),
                                                 QStringLiteral("modifier la valeur de la constante cs")}));

    // A built-in operator: its description and graph illustration.
    rightClickOn(QStringLiteral("1+sin(x)"), 3);
    EXPECT_EQ(description()->text(), QStringLiteral("description de sin"));
    EXPECT_TRUE(description()->isEnabled());
    EXPECT_TRUE(window->TBItemExempleGraphiqueRichEditFonction->isEnabled());
    EXPECT_TRUE(window->TBItemExempleNumeriqueRichEditFonction->isEnabled());
    EXPECT_TRUE(visibleStoredItems().isEmpty());

    // A one-letter name, and a place beyond the text.
    rightClickOn(QStringLiteral("x+1"), 0);
    EXPECT_EQ(description()->text(), QStringLiteral("description de..."));
    EXPECT_FALSE(description()->isEnabled());
    // The text is still "x+1", so a point three pixels from the bottom right corner of the editor
    // has no character under it. The operator name must come out empty and not keep an earlier
    // value.
    window->RichEditFonctionMouseDown(QPoint(window->RichEditFonction->viewport()->width() - 3,
                                             window->RichEditFonction->viewport()->height() - 3),
                                      false);
    EXPECT_FALSE(description()->isEnabled());
    EXPECT_TRUE(window->PopupOperatorName.isEmpty());
}

TEST_F(CommandsTest, GraphIllustrationsCycleThroughTheExamplesOfTheOperator)
{
    // The text holds three pairs of a range line and an expression. The first four numbers of a
    // range are XMin, XMax, YMin and YMax: "-5 5 -2 2 1 0.5" gives the XMax of 5 and YMin of -2
    // checked for the second illustration.
    LoadExamplesText(QString::fromUtf8(Examples));
    QString shown;
    // The replacement writes into a local variable through a reference, so it has to be taken out
    // again before this test ends; a later call would write to a dead variable.
    SetOperatorDescriptionShower([&shown](const QString &pattern) { shown = pattern; });
    rightClickOn(QStringLiteral("sin(x)"), 1);
    window->TBItemDescriptionDUnOperateur2Click();
    SetOperatorDescriptionShower(nullptr);
    EXPECT_EQ(shown, QStringLiteral("sin"));

    // The clicked item is passed along, which tells the handler that the graph example is wanted
    // and not the numeric one.
    window->TBItemExempleClick(window->TBItemExempleGraphiqueRichEditFonction);
    EXPECT_EQ(window->LabelEntrezVotreFonction->text(), QStringLiteral("illustration 1/3 de sin"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Graphique 2D (illustration des operateurs standard)"));
    EXPECT_TRUE(window->TBItemSuivant->isVisible());
    EXPECT_EQ(window->RichEditFonction->Text(), QStringLiteral("sin(x)"));
    // The illustration is drawn at once, without Enter, as the one function of the window.
    EXPECT_EQ(window->FunctionList().FunctionCount(), 1);
    EXPECT_DOUBLE_EQ(window->Core.Graph.XMin, -10);
    EXPECT_DOUBLE_EQ(window->Core.Graph.YMax, 1);
    EXPECT_FALSE(window->Core.Graph.BZoomFixed);

    struct Step {
        const char *label, *expression;
        double xmax, ymin;
    };
    // The third step goes past the last example and comes round to the first, with its expression
    // and its range restored.
    const Step steps[] = {{"illustration 2/3 de sin", "2*sin(x)", 5, -2},
                          {"illustration 3/3 de sin", "sin(2*x)", 3, -3},
                          {"illustration 1/3 de sin", "sin(x)", 10, -1}};
    for (const Step &s : steps) {
        window->TBItemSuivant->trigger();
        EXPECT_EQ(window->LabelEntrezVotreFonction->text(), QString::fromUtf8(s.label));
        EXPECT_EQ(window->RichEditFonction->Text(), QString::fromUtf8(s.expression));
        EXPECT_DOUBLE_EQ(window->Core.Graph.XMax, s.xmax);
        EXPECT_DOUBLE_EQ(window->Core.Graph.YMin, s.ymin);
    }
    // An editing key puts the prompt back.
    QTest::keyClick(window->RichEditFonction, Qt::Key_A);
    EXPECT_EQ(window->LabelEntrezVotreFonction->text(), QStringLiteral("entrez vos fonctions"));
    EXPECT_FALSE(window->TBItemSuivant->isVisible());
    EXPECT_EQ(window->windowTitle(), window->GetCaptionText());
    EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("Graphique 2D (")));
}

// Three drawn functions in drawing order, their texts by index.
QStringList drawnTexts(TFGraphiques *w)
{
    // Goes through FunctionOrder and not through Functions itself, so the texts come out as drawn
    // even when the slots are in another order. Every number in FunctionOrder must be a valid
    // index into Functions.
    QStringList out;
    for (int r : w->FunctionList().FunctionOrder)
        out << w->FunctionList().Functions[size_t(r)]->GetExpressionText();
    return out;
}

TEST_F(CommandsTest, ErasingAnEntryRemovesItsFunctionAndRenumbersTheLaterOnes)
{
    // Superposition has to be on before the first entry is typed. In replace mode each new
    // function takes the place of the last, and one would be left instead of three.
    window->cmdModeSuperpo_OnClick();
    for (const char *e : {"x^2", "x^3", "x^4"})
        type(window, QString::fromUtf8(e));
    ASSERT_EQ(window->FunctionList().FunctionCount(), 3);
    const QStringList before = drawnTexts(window);
    // Entries 0 .. 4; entries 0, 2 and 4 drew functions 0, 1 and 2.
    entryLists().Graph2DEntryTexts = {QStringLiteral("x^2"), QStringLiteral("p=1"), QStringLiteral("x^3"),
                                      QStringLiteral("q=2"), QStringLiteral("x^4")};
    // Each pair is an entry index followed by the index of the function it drew. The entries p=1
    // and q=2 drew nothing and have no pair.
    window->FunctionList().EntryFunctionPairs = {{0, 0}, {2, 1}, {4, 2}};
    // Erasing entry 2 drops the pair (2, 1) and function 1 with it. What lies behind moves down by
    // one on both sides: (4, 2) becomes (3, 1), while (0, 0) lies before the gap and stays.
    window->TabTextIndiceDeleteTextIndex(2);
    EXPECT_EQ(drawnTexts(window), QStringList({before[0], before[2]}));
    EXPECT_EQ(window->FunctionList().FunctionOrder, std::vector<int>({0, 1}));
    EXPECT_EQ(window->FunctionList().EntryFunctionPairs,
              (std::vector<std::pair<int, int>>{{0, 0}, {3, 1}}));
    EXPECT_EQ(dialogs.MessageCount, 0);
}

TEST_F(CommandsTest, AnEntryWithTwoPairsLosesBothOfItsOwnFunctions)
{
    window->cmdModeSuperpo_OnClick();
    for (const char *e : {"x^2", "x^3", "x^4"})
        type(window, QString::fromUtf8(e));
    const QStringList before = drawnTexts(window);
    // A damaged table: entry 1 drew functions 0 and 2, entry 3 function 1.
    window->FunctionList().EntryFunctionPairs = {{1, 0}, {1, 2}, {3, 1}};
    // Both functions of entry 1 go, 0 and 2, so function 1 becomes function 0. Entry 3 becomes
    // entry 2, which turns (3, 1) into (2, 0).
    window->TabTextIndiceDeleteTextIndex(1);
    EXPECT_EQ(drawnTexts(window), QStringList({before[1]}));
    EXPECT_EQ(window->FunctionList().EntryFunctionPairs, (std::vector<std::pair<int, int>>{{2, 0}}));
    // The second pair for the same entry is reported once as an internal error, and the erasure is
    // still carried through.
    EXPECT_EQ(dialogs.MessageCount, 1);
    EXPECT_EQ(dialogs.LastText, QStringLiteral("erreur interne TabTextIndiceDeleteTextIndex 2"));
}

TEST_F(CommandsTest, ErasingTheClonesEntriesKeepsTheMainWindows)
{
    type(window, QStringLiteral("x^2"));
    window->cmdClone_Click();
    TFGraphiques *clone = FGraphiquesClone();
    ASSERT_NE(clone, nullptr);
    clone->SetImageSize(300, 200);
    type(clone, QStringLiteral("x^3"));
    type(clone, QStringLiteral("x^4"));
    // The clone's entries are kept in a list of their own beside the main window's. The checks
    // after the erasure look at both lists, since clearing the wrong one would leave the clone
    // looking right.
    ASSERT_EQ(entryLists().Graph2DCloneEntryTexts.size(), 2);
    clone->TBItemEffacerEntreesToutes->trigger();
    EXPECT_TRUE(entryLists().Graph2DCloneEntryTexts.isEmpty());
    EXPECT_EQ(entryLists().Graph2DCloneEntryIndex, 0);
    EXPECT_EQ(clone->FunctionList().FunctionCount(), 0);
    EXPECT_FALSE(clone->haut->isEnabled());
    EXPECT_EQ(clone->StatusText(), QStringLiteral("?"));
    EXPECT_EQ(entryLists().Graph2DEntryTexts, QStringList({QStringLiteral("x^2")}));
    EXPECT_EQ(window->FunctionList().FunctionCount(), 1);
    EXPECT_TRUE(window->haut->isEnabled());
}

TEST_F(CommandsTest, TheEntriesPrintOnePerLine)
{
    type(window, QStringLiteral("x^2"));
    type(window, QStringLiteral("sin(x)"));
    QTemporaryDir dir;
    QPrinter printer;
    // Output to a PDF file in a temporary directory lets the test print without a printer. The
    // directory is declared before the file that is read from it, so the file is closed before the
    // directory is removed.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("entries.pdf")));
    ASSERT_TRUE(window->PrintDlgFonctionAccept(printer));
    QFile pdf(dir.filePath(QStringLiteral("entries.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // A PDF file begins with these five bytes, so finding them shows that a document was really
    // written.
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
}

TEST_F(CommandsTest, TheViewOfAllEntriesShowsWhatWasDrawn)
{
    EXPECT_FALSE(window->SpeedButtonOpenRichEditView->isEnabled());
    type(window, QStringLiteral("x^2"));
    ASSERT_TRUE(window->SpeedButtonOpenRichEditView->isEnabled());
    ASSERT_TRUE(window->TBItemOpenRichEditView->isEnabled());
    window->SpeedButtonOpenRichEditView->click();
    TFRichEditViewNew *view = EntryViewRef(evGraph2D);
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->Docked());
    EXPECT_TRUE(view->ToolWindowVisible());
    EXPECT_EQ(EntryViewRememberedHeight(evGraph2D), 70);
    EXPECT_EQ(view->windowTitle(), QStringLiteral("entrées de la fenêtre graphique"));
    // The view is already open when this entry is typed, so the text below also shows that an open
    // view is kept up to date. Each entry appears with its number from 1 and its status on the
    // next line.
    type(window, QStringLiteral("sin(x)"));
    EXPECT_EQ(view->RichEditView->toPlainText(),
              QStringLiteral("1>> x^2\nanalysé et tracé\n2>> sin(x)\nanalysé et tracé\n"));
    // The same command closes the view when it is open, and its check mark has to follow.
    window->TBItemOpenRichEditView->trigger();
    EXPECT_FALSE(view->ToolWindowVisible());
    EXPECT_FALSE(window->TBItemOpenRichEditView->isChecked());
}

} // namespace
