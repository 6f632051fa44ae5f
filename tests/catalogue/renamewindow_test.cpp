// The window that renames the stored operators in place or gives them a custom description, and
// the description dialog shared with the operator list and the 2D window.
#include "../language/entryvaluefixture.h"
#include "../platform/qtapp.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "catalogue/describedialog.h"
#include "catalogue/renamewindow.h"
#include "controls/widgets/storedtext.h"
#include "documents/documentcommands.h"
#include "language/optable/operatormemory.h"
#include "language/optable/oplookup.h"

using namespace jorvane;

namespace {

// The host the calculator installs passes the windows' share of a rename on.
class FollowingHost : public DefaultOperatorMemoryHost {
public:
    // Forwards the hook's three arguments unchanged. SetUp installs this host so that a rename
    // started outside the window can still reach its lists.
    void ShowRenamed(const QString &oldName, const QString &newName, TRenameCaller caller) override
    {
        FollowRename(oldName, newName, caller);
    }
};

// Adds document windows, a memory host and one rename window to the calculator line fixture. Tests
// store their operators first and then call open(), so the lists have rows when the window is
// shown. Dialogs are answered by a modal form runner instead of a user.
class RenameWindowTest : public CalculatorLineTest {
protected:
    void SetUp() override
    {
        // The application has to exist before any widget is created.
        testApplication();
        CalculatorLineTest::SetUp();
        setDocumentWindows(&docs);
        setOperatorMemoryHost(&host);
    }
    void TearDown() override
    {
        // The window goes first, while the host and the document windows it works with are still
        // installed. The global pointers are then cleared before the members they point to are
        // destroyed, and the runner is dropped because its lambda refers to locals of the finished
        // test.
        window.reset();
        setModalFormRunner(nullptr);
        setOperatorMemoryHost(nullptr);
        setDocumentWindows(nullptr);
        CalculatorLineTest::TearDown();
    }

    // The window as its run shows it.
    void open()
    {
        window = std::make_unique<TFRenommerOp>();
        // FRenommerOp() is the global slot for the running window. It is filled by hand here
        // because open() does not go through RunRenameWindow.
        FRenommerOp() = window.get();
        window->show();
    }
    // Reads one column of the top-level rows from top to bottom: 0 is the name, 1 the " = " sign,
    // 2 the definition's body.
    static QStringList column(QTreeWidget *list, int c)
    {
        QStringList s;
        for (int k = 0; k < list->topLevelItemCount(); ++k)
            s << list->topLevelItem(k)->text(c);
        return s;
    }
    static void click(QTreeWidget *list, int row, Qt::MouseButton button = Qt::LeftButton)
    {
        const QRect r = list->visualItemRect(list->topLevelItem(row));
        // visualItemRect gives viewport coordinates, and an item view takes its mouse events on
        // the viewport, so the click goes there and not to the list itself.
        QTest::mouseClick(list->viewport(), button, {}, r.center());
    }
    // Selects the row, asks for "Renommer", types Text into the editor and presses Enter.
    void renameInPlace(QTreeWidget *list, int row, const QString &text)
    {
        // The rename action is disabled without a selection, so the row has to be clicked before
        // the action is triggered.
        click(list, row);
        window->ButtonRenommerFonctions->trigger();
        auto *editor = list->viewport()->findChild<QLineEdit *>();
        // A fatal assertion leaves only this helper; the calling test carries on with its own
        // checks.
        ASSERT_NE(editor, nullptr);
        editor->setText(text);
        QTest::keyClick(editor, Qt::Key_Return);
        // The edit is finished from the event loop. The second round handles what the first one
        // may have queued.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    // The picture number is kept in the name column's user data: 0 for a function, 1 for a
    // constant, 2 for a table. Selecting a row adds 3, so a selected function has 3 and a selected
    // constant 4.
    static int stateImage(QTreeWidget *list, int row)
    {
        return list->topLevelItem(row)->data(0, Qt::UserRole).toInt();
    }
    // Entries look like "fq(x)|=2*x", so the name is compared with the key taken from the entry,
    // not with the whole text. Gives the first match, or a null string if there is none.
    static QString shortHelp(const char *key)
    {
        for (const QString &entry : helpLists().ShortHelpList)
            if (HelpEntryKey(entry) == QString::fromUtf8(key))
                return entry;
        return QString();
    }
    // The description dialog answers: checks what it shows, types Typed (unless null) and
    // presses the button.
    struct DescribeAnswer {
        // Null and empty differ: null leaves the text as shown, while an empty string clears it
        // and so removes the description.
        QString Typed;
        bool Ok = true;
        QString ShownLabel, ShownText, Title;
        QSize MinimumSize, Size;
        // Counts the dialogs that ran, which lets a test prove that a call opened none.
        int Runs = 0;
    };
    // The answer is captured by reference: it must outlive every dialog run, and changing it
    // between runs changes the next reply. The Shown fields are read before typing, so they hold
    // what the dialog itself offered.
    void answerDescriptions(DescribeAnswer &a)
    {
        setModalFormRunner([&a](TModalForm &form) {
            auto *f = dynamic_cast<TFDecrire *>(&form);
            if (!f)
                return int(mrCancel);
            // A form of another kind is cancelled, so an unexpected dialog cannot block the test.
            ++a.Runs;
            a.ShownLabel = f->Label1->text();
            a.ShownText = f->Memo1->toPlainText();
            a.Title = f->windowTitle();
            a.MinimumSize = f->minimumSize();
            a.Size = f->size();
            if (!a.Typed.isNull())
                f->Memo1->setPlainText(a.Typed);
            QTest::mouseClick(a.Ok ? f->ButtonOk : f->ButtonCancel, Qt::LeftButton);
            return f->ModalResult();
        });
    }

    // Members are destroyed in reverse order, so the application, declared first, outlives the
    // documents, the host and the window.
    TestApp app;
    DefaultDocumentWindows docs;
    FollowingHost host;
    std::unique_ptr<TFRenommerOp> window;
};

} // namespace

TEST_F(RenameWindowTest, ListsTheStoredOperatorsByKindInListOrder)
{
    store("fq(x;y)=x*y+1");
    // The constant is stored between the two functions: fq and gq must still come out next to each
    // other and in the order they were stored.
    store("ka=7");
    store("gq(x)=2*x");
    store("tq=table[1;2;3]");
    open();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Renommer un opérateur mémorisé/modifier sa description"));
    EXPECT_EQ(column(window->ListViewFonctions, 0), (QStringList{QStringLiteral("fq"), QStringLiteral("gq")}));
    EXPECT_EQ(column(window->ListViewFonctions, 1), (QStringList{QStringLiteral(" = "), QStringLiteral(" = ")}));
    // The parameters are not shown: fq(x;y) is listed as "fq" with only its body in the last
    // column.
    EXPECT_EQ(column(window->ListViewFonctions, 2), (QStringList{QStringLiteral("x*y+1"), QStringLiteral("2*x")}));
    EXPECT_EQ(column(window->ListViewConstantes, 0), QStringList(QStringLiteral("ka")));
    EXPECT_EQ(column(window->ListViewTableaux, 0), QStringList(QStringLiteral("tq")));
    EXPECT_EQ(window->ListViewFonctions->headerItem()->text(0), QStringLiteral("Nom"));
    EXPECT_EQ(stateImage(window->ListViewFonctions, 1), 0);
    EXPECT_EQ(stateImage(window->ListViewConstantes, 0), 1);
    EXPECT_EQ(stateImage(window->ListViewTableaux, 0), 2);
    // Nothing selected yet: nothing to rename or describe.
    EXPECT_FALSE(window->ButtonRenommerFonctions->isEnabled());
    EXPECT_FALSE(window->TBItemDecrire->isEnabled());
    // Only the width can change.
    EXPECT_EQ(window->minimumHeight(), window->maximumHeight());
    EXPECT_LT(window->minimumWidth(), window->maximumWidth());
}

TEST_F(RenameWindowTest, SelectionStaysInOneList)
{
    store("fq(x)=2*x");
    store("ka=7");
    store("tq=table[1;2;3]");
    open();
    click(window->ListViewFonctions, 0);
    EXPECT_TRUE(window->ButtonRenommerFonctions->isEnabled());
    EXPECT_EQ(stateImage(window->ListViewFonctions, 0), 3);

    // Selecting in one list clears the others, so the shared buttons have a single row to act on.
    // The function's picture also falls back from 3 to 0.
    click(window->ListViewConstantes, 0);
    EXPECT_TRUE(window->ListViewFonctions->selectedItems().isEmpty());
    EXPECT_EQ(window->ListViewConstantes->selectedItems().size(), 1);
    EXPECT_TRUE(window->ButtonRenommerFonctions->isEnabled());
    EXPECT_TRUE(window->TBItemDecrire->isEnabled());
    EXPECT_EQ(stateImage(window->ListViewFonctions, 0), 0);
    EXPECT_EQ(stateImage(window->ListViewConstantes, 0), 4);

    // The right-click menu opens on a list with a selected row.
    click(window->ListViewTableaux, 0, Qt::RightButton);
    EXPECT_TRUE(window->ListViewConstantes->selectedItems().isEmpty());
    EXPECT_EQ(window->ListViewTableaux->selectedItems().size(), 1);
    const QPoint at = window->ListViewTableaux->visualItemRect(window->ListViewTableaux->topLevelItem(0)).center();
    // QTest's right click sends only press and release, which select the row. The context menu
    // event has to be sent separately.
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, window->ListViewTableaux->viewport()->mapToGlobal(at));
    QApplication::sendEvent(window->ListViewTableaux->viewport(), &menuEvent);
    EXPECT_TRUE(window->TBSubmenuItemRenommer->isVisible());
    window->TBSubmenuItemRenommer->hide();

    // A click on the window's background deselects everything.
    QTest::mouseClick(window->Panel1, Qt::LeftButton, {}, QPoint(2, window->Panel1->height() - 2));
    for (QTreeWidget *list : {window->ListViewFonctions, window->ListViewConstantes, window->ListViewTableaux})
        EXPECT_TRUE(list->selectedItems().isEmpty());
    EXPECT_FALSE(window->ButtonRenommerFonctions->isEnabled());
    EXPECT_FALSE(window->TBItemDecrire->isEnabled());
}

TEST_F(RenameWindowTest, AnAcceptedRenameRenamesEverywhere)
{
    store("fq(x)=2*x");
    // gq calls fq, so the rename must also reach the stored bodies of other operators: afterwards
    // gq(3) is still 2*3+1 = 7.
    store("gq(x)=fq(x)+1");
    store("ka=7");
    open();
    // The name is typed in capitals and stored in lower case, and the row keeps its place in the
    // list.
    renameInPlace(window->ListViewFonctions, 0, QStringLiteral("HQ"));
    EXPECT_EQ(dialogs.MessageCount, 0) << dialogs.LastText.toStdString();
    EXPECT_TRUE(window->RenamedFlag);
    EXPECT_EQ(column(window->ListViewFonctions, 0), (QStringList{QStringLiteral("hq"), QStringLiteral("gq")}));
    EXPECT_EQ(column(window->ListViewConstantes, 0), QStringList(QStringLiteral("ka")));
    EXPECT_EQ(definitionStore().DefinitionHeads[0], QStringLiteral("hq(x)"));
    EXPECT_TRUE(docs.Modified());
    // The new name computes, also inside the function that called the old one; the old one is gone.
    EXPECT_EQ(enter(QStringLiteral("hq(3)")), QStringLiteral("6"));
    EXPECT_EQ(enter(QStringLiteral("gq(3)")), QStringLiteral("7"));
    // A negative index means that the name is not found.
    EXPECT_LT(SearchOperatorIndex(QStringLiteral("fq")), 0);
    EXPECT_NE(enter(QStringLiteral("fq(3)")), QStringLiteral("6"));

    // A constant renamed the same way.
    docs.SetModified(false);
    renameInPlace(window->ListViewConstantes, 0, QStringLiteral("kb"));
    EXPECT_EQ(column(window->ListViewConstantes, 0), QStringList(QStringLiteral("kb")));
    EXPECT_EQ(enter(QStringLiteral("kb+1")), QStringLiteral("8"));
    EXPECT_TRUE(docs.Modified());
}

TEST_F(RenameWindowTest, ARefusedRenameShowsTheOldNameInLowerCase)
{
    store("fq(x)=2*x");
    store("gq(x)=3*x");
    open();
    struct Case {
        const char *typed;
        const char *message; // the end of the rename's message; null: none
        bool busy;
    } cases[] = {
        {"a+b", " n'est pas un nom valide d'opérateur", false},
        {"sin", "\"sin\" n'est pas un nom valide d'opérateur", false},
        {"GQ", "\"gq\" est le nom d'un opérateur déjà existant", false},
        {"", nullptr, false},
        {"Fq", nullptr, false}, // the same name: nothing to rename
        {"hq", nullptr, true},  // a computation runs
    };
    QTreeWidgetItem *item = window->ListViewFonctions->topLevelItem(0);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        dialogs.MessageCount = 0;
        // A depth above zero stands for a running computation, which refuses the rename without a
        // message. It goes back to 0 right after the edit so that the next case and enter() are
        // not affected.
        busyState().ComputationDepth = c.busy ? 1 : 0;
        // The old name must be taken before the edit, because the row's text is overwritten next.
        // ListViewEdited can restore "fq" only from what was noted here.
        window->ListViewEditing(item);
        // The list shows what was typed until the edit ends.
        item->setText(0, QString::fromUtf8(c.typed));
        window->ListViewEdited(item, QString::fromUtf8(c.typed));
        busyState().ComputationDepth = 0;
        EXPECT_EQ(item->text(0), QStringLiteral("fq"));
        EXPECT_FALSE(window->RenamedFlag);
        EXPECT_FALSE(docs.Modified());
        EXPECT_EQ(definitionStore().DefinitionHeads[0], QStringLiteral("fq(x)"));
        // Counts messages as well as checking their text: an empty name, the same name in another
        // case and a busy program are all refused silently.
        EXPECT_EQ(dialogs.MessageCount, c.message ? 1 : 0);
        if (c.message) {
            EXPECT_TRUE(dialogs.LastText.contains(QString::fromUtf8(c.message)))
                << dialogs.LastText.toStdString();
        }
    }
    EXPECT_EQ(enter(QStringLiteral("fq(3)")), QStringLiteral("6"));

    // Through the editor: one message, given once the editor has closed.
    dialogs.MessageCount = 0;
    renameInPlace(window->ListViewFonctions, 1, QStringLiteral("sin"));
    EXPECT_EQ(dialogs.MessageCount, 1);
    EXPECT_EQ(column(window->ListViewFonctions, 0), (QStringList{QStringLiteral("fq"), QStringLiteral("gq")}));
    // No editor is left in the viewport, so the refused edit was closed and not reopened.
    EXPECT_EQ(window->ListViewFonctions->viewport()->findChild<QLineEdit *>(), nullptr);
    EXPECT_FALSE(docs.Modified());
}

TEST_F(RenameWindowTest, ARenameElsewhereShowsInTheVisibleWindow)
{
    store("fq(x)=2*x");
    store("gq(x)=3*x");
    store("ka=7");
    store("tq=table[1;2]");
    open();
    // The operator list's in-place rename.
    bool success = false, changed = false;
    // This rename does not start in the window, so its row changes only if the news is passed on
    // to it. The two flags are outputs, and success is checked before the lists are.
    RenameUserOperateur(QStringLiteral("gq"), QStringLiteral("hq"), success, changed, TRenameCaller::OperatorList);
    ASSERT_TRUE(success);
    EXPECT_EQ(column(window->ListViewFonctions, 0), (QStringList{QStringLiteral("fq"), QStringLiteral("hq")}));
    EXPECT_EQ(column(window->ListViewConstantes, 0), QStringList(QStringLiteral("ka")));
    EXPECT_EQ(column(window->ListViewTableaux, 0), QStringList(QStringLiteral("tq")));
    // The language's command.
    enter(QStringLiteral("renommer_op(ka;\"kb\")"));
    EXPECT_EQ(column(window->ListViewConstantes, 0), QStringList(QStringLiteral("kb")));
    // A hidden window is left as it is.
    window->hide();
    enter(QStringLiteral("renommer_op(tq;\"tr\")"));
    // The hidden list still says "tq" although the operator is now "tr". Indices start at 0, so
    // tr[1] is the second element, 2.
    EXPECT_EQ(column(window->ListViewTableaux, 0), QStringList(QStringLiteral("tq")));
    EXPECT_EQ(enter(QStringLiteral("tr[1]")), QStringLiteral("2"));
}

TEST_F(RenameWindowTest, ADescriptionFollowsTheFirstLineOfTheShortHelp)
{
    store("fq(x)=2*x");
    const QString plain = shortHelp("fq");
    // The plain entry is the head, a "|" and the "=" with the body; the descriptions below are
    // appended to it.
    ASSERT_EQ(plain, QStringLiteral("fq(x)|=2*x"));
    DescribeAnswer a;
    answerDescriptions(a);

    a.Typed = QStringLiteral("double de x\nsur deux lignes");
    EXPECT_TRUE(DescribeStoredOperator(nullptr, QStringLiteral("fq")));
    EXPECT_EQ(a.Title, QStringLiteral("Ajouter/modifier une description personnalisée"));
    EXPECT_EQ(a.ShownLabel, QStringLiteral("Description de fq"));
    EXPECT_EQ(a.ShownText, QString());
    EXPECT_EQ(a.MinimumSize, a.Size);
    // A carriage return separates the description from the first line, while line feeds inside the
    // description are kept as typed.
    EXPECT_EQ(shortHelp("fq"), plain + QStringLiteral("\rdouble de x\nsur deux lignes"));
    EXPECT_TRUE(docs.Modified());

    // The cases run in order and each starts from the help left by the one before. That is why the
    // second empty text changes nothing: the first has already removed "triple".
    struct Case {
        const char *typed; // null: left as shown
        bool ok;
        const char *helpAfter; // appended to the plain entry
        bool modified;
    } cases[] = {
        {"autre chose", false, "\rdouble de x\nsur deux lignes", false}, // "Annuler"
        {nullptr, true, "\rdouble de x\nsur deux lignes", false},        // unchanged
        {"triple", true, "\rtriple", true},
        {"", true, "", true}, // empty: the first line only
        {"", true, "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed ? c.typed : "(unchanged)");
        docs.SetModified(false);
        // fromUtf8("") is empty but not null, so the empty cases do clear the text, while
        // QString() leaves it untouched.
        a.Typed = c.typed ? QString::fromUtf8(c.typed) : QString();
        a.Ok = c.ok;
        // The result tells whether the description really changed, not whether "Ok" was pressed:
        // confirming the text as shown gives false and leaves the document unmodified.
        EXPECT_EQ(DescribeStoredOperator(nullptr, QStringLiteral("fq")), c.modified);
        EXPECT_EQ(shortHelp("fq"), plain + QString::fromUtf8(c.helpAfter));
        EXPECT_EQ(docs.Modified(), c.modified);
    }
    // A name that is not stored, or has no entry of its own, asks nothing.
    const int runs = a.Runs;
    EXPECT_FALSE(DescribeStoredOperator(nullptr, QString()));
    EXPECT_FALSE(DescribeStoredOperator(nullptr, QStringLiteral("fqz")));
    EXPECT_EQ(a.Runs, runs);
}

TEST_F(RenameWindowTest, DescribeActsOnTheSelectedRow)
{
    store("fq(x)=2*x");
    store("ka=7");
    open();
    DescribeAnswer a;
    a.Typed = QStringLiteral("sept");
    answerDescriptions(a);
    click(window->ListViewConstantes, 0);
    window->TBItemDecrire->trigger();
    EXPECT_EQ(a.ShownLabel, QStringLiteral("Description de ka"));
    EXPECT_TRUE(shortHelp("ka").endsWith(QStringLiteral("\rsept")));
    // The other operator's entry is unchanged, so the description went only to the selected row.
    EXPECT_EQ(shortHelp("fq"), QStringLiteral("fq(x)|=2*x"));
    // The description reaches the language's lookups as well: decrire_op replaces it.
    enter(QStringLiteral("decrire_op(ka;\"huit moins un\")"));
    EXPECT_TRUE(shortHelp("ka").endsWith(QStringLiteral("\rhuit moins un")));
}

TEST_F(RenameWindowTest, TheMenuCommandRunsOneWindowAtATime)
{
    store("fq(x)=2*x");
    TFRenommerOp *seen = nullptr;
    bool secondMadeNone = false;
    QStringList shown;
    // Stands in for the modal loop: whatever happens in this lambda happens while the window runs.
    // The results are copied to locals because the window no longer exists once RunRenameWindow
    // returns.
    setModalFormRunner([&](TModalForm &form) {
        auto *w = dynamic_cast<TFRenommerOp *>(&form);
        if (!w)
            return int(mrCancel);
        seen = w;
        w->show();
        shown = column(w->ListViewFonctions, 0);
        // The command again while the window runs brings it to the front.
        RunRenameWindow(nullptr);
        // The global slot must still hold the same window, and it must be visible, after the
        // nested call.
        secondMadeNone = FRenommerOp() == w && w->isVisible();
        QTest::mouseClick(w->cmdExit, Qt::LeftButton);
        return w->ModalResult();
    });
    RunRenameWindow(nullptr);
    EXPECT_NE(seen, nullptr);
    EXPECT_TRUE(secondMadeNone);
    EXPECT_EQ(shown, QStringList(QStringLiteral("fq")));
    // Released after its run.
    EXPECT_EQ(FRenommerOp(), nullptr);
}

TEST_F(RenameWindowTest, EscapeInTheEditorCancelsOnlyTheEdit)
{
    store("fq(x)=2*x");
    open();
    click(window->ListViewFonctions, 0);
    window->ButtonRenommerFonctions->trigger();
    auto *editor = window->ListViewFonctions->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    // The old name is noted as soon as the editor opens, before anything is typed.
    EXPECT_EQ(window->RenameOldName, QStringLiteral("fq"));
    editor->setText(QStringLiteral("hq"));
    // Escape goes to the editor, where it must end the edit without also closing the window, as it
    // could in a dialog.
    QTest::keyClick(editor, Qt::Key_Escape);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(column(window->ListViewFonctions, 0), QStringList(QStringLiteral("fq")));
    EXPECT_EQ(definitionStore().DefinitionHeads[0], QStringLiteral("fq(x)"));
    EXPECT_TRUE(window->isVisible());
    EXPECT_NE(window->ModalResult(), mrOk);
    EXPECT_FALSE(docs.Modified());
}

// The new name goes into documents and operator files, which keep Windows-1252: its editor keeps
// out what they cannot hold and says so.
TEST_F(RenameWindowTest, TheNewNameKeepsOutWhatAFileCannotHold)
{
    QStringList words;
    // The shower collects the messages in a local list captured by reference, so it is removed at
    // the end of the test before that list goes.
    SetKeptOutWordShower([&words](QWidget *, const QString &word) { words << word; });
    store("fq(x)=2*x");
    open();
    click(window->ListViewFonctions, 0);
    window->ButtonRenommerFonctions->trigger();
    auto *editor = window->ListViewFonctions->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(KeepsStoredText(editor));
    // Windows-1252 has é but no α, so "hαqé" is cut to "hqé" and exactly one message names the α.
    editor->setText(QStringLiteral("h\u03B1q\u00E9"));
    EXPECT_EQ(editor->text(), QStringLiteral("hq\u00E9"));
    ASSERT_EQ(words.size(), 1);
    EXPECT_TRUE(words[0].contains(QStringLiteral("« \u03B1 »")));
    // Cancels the edit, so "hqé" is never applied as a name.
    QTest::keyClick(editor, Qt::Key_Escape);
    SetKeptOutWordShower(nullptr);
}
