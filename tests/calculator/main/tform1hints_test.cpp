// The typing aids of the calculator's entry edits: the completion list of operator names, the
// argument hint of the call being typed, the hover description and the name under a point.
#include "calculatorwindowfixture.h"

#include <QEventLoop>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTimer>

#include <memory>

#include "../../support/popupsteps.h"
#include "../../support/typedkeys.h"
#include "catalogue/describedialog.h"
#include "catalogue/infowindow.h"
#include "catalogue/keyboardinfowindow.h"
#include "catalogue/typingaids.h"
#include "controls/entries/infohover.h"
#include "controls/entries/operatorwordfinder.h"
#include "controls/entries/oppopupdowncombolist.h"
#include "controls/widgets/modalform.h"
#include "language/optable/helptables.h"
#include "language/optable/oplookup.h"
#include "language/optable/operatortable.h"

using namespace jorvane;

namespace {

void press(QWidget *w, QChar c)
{
    PressChar(w, c);
}

void release(QWidget *w, QChar c)
{
    ReleaseChar(w, c);
}

// Fixture for typing into a window whose aids may run event loops of their own. Test bodies queue
// their keys and checks as steps, and run() carries them out, inside a pop-up's loop when one is
// open.
class TypingAidsTest : public CalculatorWindowFixture {
protected:
    using Steps = PopupSteps;

    void SetUp() override
    {
        CalculatorWindowFixture::SetUp();
        HintOptions &o = hintOptions();
        // The options are global and some tests switch them off, so each test starts with all
        // three on.
        o.BOPLISTHINT = o.BOPARGHINT = o.BOPHINT = true;
        // Also global: a position left by an earlier test could make the first hover look like a
        // mouse that has not moved.
        LastOperatorInfoPosition() = QPoint(-1, -1);
        box->setFocus();
    }

    // The steps of typing text into w: each press and each release is one step, each
    // followed by an idle step (a pop-up that has just closed drops the input that reaches it
    // while it winds up, as keys typed for it).
    static Steps typing(QWidget *w, const QString &text)
    {
        Steps s;
        for (QChar c : text) {
            // The widget and the character are captured by value, since the step runs long after
            // this loop has ended. Each character gives four steps, so "si" gives eight.
            s.push_back([w, c] { press(w, c); });
            s.push_back([] {});
            s.push_back([w, c] { release(w, c); });
            s.push_back([] {});
        }
        return s;
    }
    static void add(Steps &to, const Steps &more) { to.insert(to.end(), more.begin(), more.end()); }

    // Runs the steps one after the other; a step that opens a pop-up with its own loop has the
    // next steps run inside that loop. The pop-ups still open at the end are closed.
    void run(Steps steps)
    {
        // The QPointer turns null if the window is deleted while the steps run, and closePopups
        // tests it before touching any pop-up.
        QPointer<TForm1> w(form.get());
        RunPopupSteps(std::move(steps), [w] { closePopups(w); });
    }

    static void closePopups(TForm1 *w)
    {
        if (w)
            ClosePopups(w->CompletionList, w->ArgumentHintWindow, w->HoverInfoWindow);
    }

    QStringList listItems() const
    {
        QStringList items;
        // Without a list the result is empty, which looks the same as an open list with no items;
        // tests that care check listOpen() first.
        if (TOpPopupDownComboList *l = form->CompletionList)
            for (int i = 0; i < l->ListBox->count(); ++i)
                items << l->ListBox->item(i)->text();
        return items;
    }
    bool listOpen() const { return CompletionListOpen(form->TypingAids); }
    TColor colourAt(int position) const { return box->CharFormatAt(position).Color; }

    // A point on the character at position of the box (its viewport's coordinates).
    QPoint pointOn(int position, QPoint shift = QPoint(1, 2)) const
    {
        QTextCursor c(box->document());
        c.setPosition(position);
        // The cursor rectangle lies at the left edge of the character, so the small shift moves
        // the point from the edge onto the character.
        return box->cursorRect(c).topLeft() + shift;
    }
    void moveMouse(QPoint at)
    {
        QWidget *v = box->viewport();
        QMouseEvent e(QEvent::MouseMove, QPointF(at), QPointF(v->mapToGlobal(at)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
        // A real description window runs until it closes.
        QTimer::singleShot(0, [f = QPointer<TForm1>(form.get())] { closePopups(f); });
        QApplication::sendEvent(v, &e);
    }
    void setText(const QString &text)
    {
        // The text is set whole in the typing colour, without key events, so no completion is
        // started by it.
        box->SetAllText(text, form->EntryLook().Format(textOptions().COLTXT_FRAPPE));
    }
};

} // namespace

TEST_F(TypingAidsTest, TwoLettersListTheNamesAndACompleteNameTakesTheOperatorColour)
{
    const TColor opColour = textOptions().COLTXT_ANAOPVAL;
    const TColor typingColour = textOptions().COLTXT_FRAPPE;
    // The colour checks below can tell a name from plain typing only if the two colours differ.
    ASSERT_NE(opColour, typingColour);
    Steps s = typing(box, QStringLiteral("s"));
    // Capturing by reference is fine here, as run() returns only after the steps are done and the
    // locals are still alive.
    s.push_back([&] {
        EXPECT_FALSE(listOpen()) << "one letter opens nothing";
        EXPECT_EQ(form->CompletionList, nullptr);
        EXPECT_EQ(box->Text(), QStringLiteral("s"));
    });
    add(s, typing(box, QStringLiteral("i")));
    s.push_back([&] {
        ASSERT_TRUE(listOpen());
        EXPECT_TRUE(form->CompletionList->isVisible());
        const QStringList items = listItems();
        for (const char *name : {"si", "sin", "sinh"})
            EXPECT_TRUE(items.contains(QLatin1String(name))) << name;
        for (const QString &item : items)
            EXPECT_TRUE(item.startsWith(QLatin1String("si"))) << item.toStdString();
        // With the list open a letter could reach both the list and the box; "si" shows that it
        // was entered once.
        EXPECT_EQ(box->Text(), QStringLiteral("si")) << "each letter typed once";
        EXPECT_EQ(colourAt(0), opColour);
        EXPECT_EQ(colourAt(1), opColour);
        // The typed length counts the letters of the name already in the box, here s and i.
        EXPECT_EQ(form->CompletionList->FTypedLength, 2);
    });
    add(s, typing(box, QStringLiteral("n")));
    s.push_back([&] {
        ASSERT_TRUE(listOpen()) << "sinh still begins with sin";
        // The list is narrowed with each letter: si is itself a name but does not begin with sin,
        // so it leaves while sinh stays.
        EXPECT_FALSE(listItems().contains(QStringLiteral("si")));
        EXPECT_TRUE(listItems().contains(QStringLiteral("sinh")));
    });
    add(s, typing(box, QStringLiteral("h")));
    s.push_back([] {}); // the list's loop takes its close
    s.push_back([&] {
        EXPECT_FALSE(listOpen()) << "no longer name begins with sinh";
        EXPECT_EQ(box->Text(), QStringLiteral("sinh"));
        // Letters typed before the name was complete are recoloured too, so all four are checked
        // and not just the last.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(colourAt(i), opColour) << i;
    });
    add(s, typing(box, QStringLiteral("+")));
    s.push_back([&] {
        EXPECT_EQ(box->Text(), QStringLiteral("sinh+"));
        EXPECT_EQ(colourAt(4), typingColour) << "typing goes on in the typing colour";
    });
    run(std::move(s));
    // Checked after run(), when the loop of the list has ended and its window can have been
    // deleted.
    EXPECT_EQ(form->CompletionList, nullptr) << "a closed list is freed";
    EXPECT_EQ(box->Text(), QStringLiteral("sinh+"));
}

TEST_F(TypingAidsTest, QuotedTextAndTheOptionOffOpenNoList)
{
    // The third text has a closed quotation before an open one, so it is the state at the caret
    // that counts, not whether a quote occurs.
    for (const QString &text : {QStringLiteral("\"si"), QStringLiteral("«si"), QStringLiteral("2*\"a\"+\"sin")}) {
        box->Clear();
        Steps s = typing(box, text);
        // The text is copied into the step, while the fixture is reached by reference.
        s.push_back([&, text] {
            EXPECT_FALSE(listOpen()) << text.toStdString();
            EXPECT_EQ(box->Text(), text);
        });
        run(std::move(s));
    }
    // After a closed quote the names are completed again.
    box->Clear();
    Steps s = typing(box, QStringLiteral("\"a\"+si"));
    s.push_back([&] { EXPECT_TRUE(listOpen()); });
    run(std::move(s));

    hintOptions().BOPLISTHINT = false;
    box->Clear();
    s = typing(box, QStringLiteral("sin"));
    s.push_back([&] {
        // With the option off the list is not even created, which is stricter than finding it
        // closed.
        EXPECT_EQ(form->CompletionList, nullptr);
        EXPECT_EQ(box->Text(), QStringLiteral("sin"));
    });
    run(std::move(s));
}

TEST_F(TypingAidsTest, BackspaceFollowsTheNameThatIsLeft)
{
    Steps s = typing(box, QStringLiteral("sin"));
    s.push_back([&] {
        ASSERT_TRUE(listOpen());
        // The key is sent while the list is open, so this also covers a Backspace arriving during
        // the list's own loop.
        QKeyEvent e(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
        QApplication::sendEvent(box, &e);
    });
    s.push_back([&] {
        EXPECT_EQ(box->Text(), QStringLiteral("si"));
        ASSERT_TRUE(listOpen());
        // si had left the list when the n was typed and must come back, so the names are looked up
        // again for the shorter prefix.
        EXPECT_TRUE(listItems().contains(QStringLiteral("si")));
    });
    run(std::move(s));
}

TEST_F(TypingAidsTest, TheXAndYEditsCompleteAtTheEndOfTheirTextOnly)
{
    TEntryRichEdit *x = form->Edit1_;
    x->Clear();
    x->setFocus();
    Steps s = typing(x, QStringLiteral("si"));
    s.push_back([&] {
        ASSERT_TRUE(listOpen());
        // One list serves several edits, so it has to point at the edit being typed in and not at
        // the main box.
        EXPECT_EQ(form->CompletionList->EditWidget(), x);
        EXPECT_EQ(form->CompletionList->FTypedLength, 2);
        // (Without a window manager the list takes the activation, which commits x.)
        EXPECT_TRUE(x->Text().startsWith(QLatin1String("si")));
    });
    run(std::move(s));

    x->SetAllText(QStringLiteral("+2"), form->EntryLook().Format(textOptions().COLTXT_FRAPPE));
    // The caret goes in front of "+2", so the letters typed next are not at the end of the text
    // and no list may open.
    x->SetCaretPosition(0);
    s = typing(x, QStringLiteral("si"));
    s.push_back([&] {
        EXPECT_FALSE(listOpen());
        EXPECT_EQ(x->Text(), QStringLiteral("si+2"));
    });
    run(std::move(s));
}

TEST(NameCompletion, PrefixBeforeTheCaret)
{
    // A plain test without the fixture: it needs an application and the language tables, but no
    // calculator window.
    TestApp app;
    SetUpLanguage();
    // In the rows that have a list, the start is the text length less the prefix length plus one:
    // "2*si" gives 4 - 2 + 1 = 3 and "(sinh" gives 5 - 4 + 1 = 2. "si" is a name and still not
    // complete, because longer names begin with it, while none does with "sinh".
    struct Case {
        const char *text;
        int length;        // 0: no list
        int start;         // 1-based, in text
        bool complete;
    } cases[] = {
        {"s", 0, 0, false},
        {"si", 2, 1, false},
        {"SI", 2, 1, false},
        {"sinh", 4, 1, true},
        {"2*si", 2, 3, false},
        {"(sinh", 4, 2, true},
        {"sin\b", 3, 2, false}, // Backspace: the prefix ends before the 8
        {"zzq", 0, 0, false},
        {"\"si", 0, 0, false},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const TNameCompletion r = NameCompletionFor(text);
        EXPECT_EQ(r.PrefixLength, c.length) << c.text;
        // Without a prefix the other fields have no expected value, so they are not compared.
        if (c.length == 0)
            continue;
        EXPECT_EQ(r.PrefixStart, c.start) << c.text;
        EXPECT_EQ(r.Complete(), c.complete) << c.text;
        for (const QString &n : r.Names)
            EXPECT_TRUE(n.startsWith(r.Prefix)) << c.text;
    }
    EXPECT_TRUE(NameCompletionFor(QStringLiteral("«si")).Quoted);
    // The closing mark ends the quotation, so what follows counts as ordinary text again.
    EXPECT_FALSE(NameCompletionFor(QStringLiteral("«a»si")).Quoted);
}

TEST_F(TypingAidsTest, ArgumentHintOfTheCallAroundTheCaret)
{
    // The innermost call still open decides: in "atan2(1;sin(" it is sin, and in "atan2(sin(2);"
    // the closed sin is passed over, leaving atan2 at its second argument. Selected counts from 0,
    // and the bracket must be the one the name takes, so "table(" and "sin[" give nothing.
    struct Case {
        const char *before;
        bool shown;
        const char *name;
        int lines;
        int selected;
        char left, right;
    } cases[] = {
        {"table[", true, "table", 1, 0, '[', ']'},
        {"table(", false, "", 0, 0, 0, 0},
        {"sin[", false, "", 0, 0, 0, 0},
        {"sin(", true, "sin", 1, 0, '(', ')'},
        {"atan2(1", true, "atan2", 2, 0, '(', ')'},
        {"atan2(1;", true, "atan2", 2, 1, '(', ')'},
        {"atan2(sin(2);", true, "atan2", 2, 1, '(', ')'},
        {"atan2(1;sin(", true, "sin", 1, 0, '(', ')'},
        {"atan2(1;2)+", false, "", 0, 0, 0, 0},
        {"2+3", false, "", 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        const QString before = QString::fromUtf8(c.before);
        // The caret stands at the end in these rows, so the text before it and the whole text are
        // the same.
        const TArgumentHint h = ArgumentHintFor(before, before);
        EXPECT_EQ(h.Shown, c.shown) << c.before;
        if (!c.shown)
            continue;
        EXPECT_EQ(h.Name, QString::fromUtf8(c.name)) << c.before;
        EXPECT_EQ(h.Lines.size(), c.lines) << c.before;
        EXPECT_EQ(h.Selected, c.selected) << c.before;
        EXPECT_EQ(h.LeftPar, QLatin1Char(c.left)) << c.before;
        EXPECT_EQ(h.RightPar, QLatin1Char(c.right)) << c.before;
    }
    // The lines are the argument help's fields.
    const TArgumentHint a = ArgumentHintFor(QStringLiteral("atan2("), QStringLiteral("atan2()"));
    EXPECT_EQ(a.Lines, QStringList({QStringLiteral("x: entier ou réel quelconque"),
                                    QStringLiteral("y: entier ou réel quelconque")}));
    // Counted from 1: the five characters of atan2 come first, so the bracket is the sixth.
    EXPECT_EQ(a.BracketPosition, 6);

    // A stored operator: its arguments; without an argument-help entry, no hint.
    enter(QStringLiteral("fq(x;y)=x+y"));
    ASSERT_GE(SearchOperatorIndex(QStringLiteral("fq")), 0);
    const TArgumentHint stored = ArgumentHintFor(QStringLiteral("fq(1;"), QStringLiteral("fq(1;"));
    EXPECT_TRUE(stored.Shown);
    // The definition has two parameters, x and y, and each gives a line; the semicolon already
    // typed selects the second.
    EXPECT_EQ(stored.Lines.size(), 2);
    EXPECT_EQ(stored.Selected, 1);
    RemoveArgHelpEntry(QStringLiteral("fq"), true);
    EXPECT_FALSE(ArgumentHintFor(QStringLiteral("fq(1;"), QStringLiteral("fq(1;")).Shown);
}

TEST_F(TypingAidsTest, TypedCallsHandTheirArgumentsToTheHintWindow)
{
    Steps s = typing(box, QStringLiteral("atan2(1"));
    // One more idle step, giving the hint window time to come up before it is examined.
    s.push_back([] {});
    s.push_back([&] {
        EXPECT_FALSE(listOpen());
        ASSERT_NE(form->ArgumentHintWindow, nullptr);
        TOperatorKeyboardInfoWindow *w = form->ArgumentHintWindow;
        EXPECT_EQ(w->HintTextCount(), 2);
        EXPECT_EQ(w->HintSelect(), 0);
        EXPECT_EQ(w->HintLeftPar, QLatin1Char('('));
        EXPECT_EQ(w->HintRightPar, QLatin1Char(')'));
        // value(1) returns an empty string if the second line is absent, so a short list fails the
        // check without stopping the program.
        EXPECT_EQ(form->TypingAids.LastArgumentHint.Lines.value(1),
                  QStringLiteral("y: entier ou réel quelconque"));
    });
    add(s, typing(box, QStringLiteral(";")));
    s.push_back([&] {
        ASSERT_NE(form->ArgumentHintWindow, nullptr);
        // The semicolon moves the selection on in the hint while the call stays the same.
        EXPECT_EQ(form->ArgumentHintWindow->HintSelect(), 1) << "the next argument";
    });
    add(s, typing(box, QStringLiteral(")")));
    s.push_back([] {});
    s.push_back([&] {
        const TOperatorKeyboardInfoWindow *w = form->ArgumentHintWindow;
        // The hint may be gone in three ways, deleted, hidden or closed but not yet deleted, and
        // all three are accepted because the moment of deletion depends on the event loop.
        EXPECT_TRUE(!w || !w->isVisible() || w->Closed()) << "no call around the caret";
        EXPECT_EQ(box->Text(), QStringLiteral("atan2(1;)"));
    });
    run(std::move(s));

    // "table[" between "[" and "]"; "table(" and "sin[" none.
    box->Clear();
    s = typing(box, QStringLiteral("table["));
    s.push_back([] {});
    s.push_back([&] {
        ASSERT_NE(form->ArgumentHintWindow, nullptr);
        TOperatorKeyboardInfoWindow *w = form->ArgumentHintWindow;
        // Both the stored hint and the window are checked, so a right hint handed over wrongly
        // would show.
        EXPECT_EQ(form->TypingAids.LastArgumentHint.Name, QStringLiteral("table"));
        EXPECT_EQ(w->HintTextCount(), 1);
        EXPECT_EQ(w->HintLeftPar, QLatin1Char('['));
        EXPECT_EQ(w->HintRightPar, QLatin1Char(']'));
    });
    run(std::move(s));
    for (const QString &text : {QStringLiteral("table("), QStringLiteral("sin[")}) {
        box->Clear();
        s = typing(box, text);
        s.push_back([] {});
        s.push_back([&, text] {
            const TOperatorKeyboardInfoWindow *w = form->ArgumentHintWindow;
            EXPECT_TRUE(!w || !w->isVisible() || w->Closed()) << text.toStdString();
            // The text must still be complete when no hint appears, so the refusal does not
            // swallow a key.
            EXPECT_EQ(box->Text(), text);
        });
        run(std::move(s));
    }
}

TEST_F(TypingAidsTest, TheWordFinderNamesTheOperatorUnderAPoint)
{
    setText(QStringLiteral("2*sin(3)+sinh(1)"));
    struct Case {
        int position;
        const char *name;
    } cases[] = {{0, ""}, {2, "sin"}, {3, "sin"}, {4, "sin"}, {6, ""}, {9, "sinh"}, {12, "sinh"}};
    for (const Case &c : cases)
        EXPECT_EQ(form->TBSubMemuItemRichEditExpressionBeforepopup(box, pointOn(c.position)),
                  QString::fromUtf8(c.name))
            << c.position;
    // Well below or right of the text: nothing.
    const QPoint s = pointOn(2);
    EXPECT_EQ(OperatorNameAtPoint(box, s + QPoint(0, 60)), QString());
    // Position 15 is the closing parenthesis at the end, so 40 pixels to its right there is no
    // text left.
    EXPECT_EQ(OperatorNameAtPoint(box, pointOn(15) + QPoint(40, 0)), QString());
    box->Clear();
    // An empty box has no character near the point, and the answer must be an empty name.
    EXPECT_EQ(OperatorNameAtPoint(box, QPoint(2, 2)), QString());
}

TEST_F(TypingAidsTest, HoverShowsTheShortHelpOnceTheMouseHasMoved)
{
    setText(QStringLiteral("2*sin(3)"));
    const QPoint on = pointOn(3); // the "i" of sin
    const QPoint global = box->viewport()->mapToGlobal(on);
    // The last position is set on the very point to be hovered, as though a description had just
    // been shown there.
    LastOperatorInfoPosition() = global;
    // Shifts of up to 3 pixels in either direction still count as the same place, and no
    // description opens.
    for (QPoint d : {QPoint(3, 0), QPoint(0, -3), QPoint(-3, 3), QPoint(0, 0)}) {
        moveMouse(on + d);
        EXPECT_EQ(form->TypingAids.HoverCount, 0) << d.x() << "," << d.y();
    }
    // Four pixels is the first distance that counts as a move, and the point must still lie on sin
    // for its help to show.
    moveMouse(on + QPoint(4, 0));
    ASSERT_EQ(form->TypingAids.HoverCount, 1);
    EXPECT_EQ(form->TypingAids.LastHoverTitle, QStringLiteral("sin(x)"));
    EXPECT_EQ(form->TypingAids.LastHoverText, QStringLiteral("sinus"));
    EXPECT_EQ(form->HoverInfoWindow, nullptr) << "freed once it has closed";

    // Off a name, while typing, or with the option off: nothing.
    LastOperatorInfoPosition() = QPoint(-100, -100);
    moveMouse(pointOn(0));
    moveMouse(pointOn(6));
    // Set by hand to stand for typing in progress, then put back so that the last move tests the
    // option alone.
    form->TypingIdle = false;
    moveMouse(on);
    form->TypingIdle = true;
    hintOptions().BOPHINT = false;
    moveMouse(on);
    EXPECT_EQ(form->TypingAids.HoverCount, 1);
}

// The five commands on stored operators: the hover gives each one's purpose, the argument hint
// says that effacer_op and decrire_op take an operator's name (no file).
TEST_F(TypingAidsTest, TheOperatorMemoryCommandsDescribeWhatTheyDo)
{
    struct Case {
        const char *entry, *title, *text;
    } cases[] = {
        {"effacer_op(gq)", "Effacer_Op(name)", "efface de la mémoire l'opérateur mémorisé sous le nom \"name\""},
        {"renommer_op(gq;\"hq\")", "Renommer_Op(ancien; nouveau)",
         "renomme en \"nouveau\" l'opérateur mémorisé sous le nom \"ancien\""},
        {"openfile_op()", "OpenFile_Op(name)",
         "chargement d'opérateurs à partir d'un fichier d'opérateurs; name est optionnel, il s'agit du nom du "
         "fichier à ouvrir"},
        {"writefile_op()", "WriteFile_Op(name)",
         "enregistrement des opérateurs mémorisés dans un fichier; name est optionnel, il s'agit du nom du "
         "fichier de sauvegarde"},
        {"decrire_op(gq;\"double\")", "Decrire_Op(name; description)",
         "ajoute/remplace une \"description\" personnalisée de l'opérateur mémorisé sous le nom \"name\" à "
         "destination des bulles d'aide"},
    };
    // The count is taken once and raised by one for each entry, so a hover that opened twice or
    // not at all fails at its own row.
    int hovers = form->TypingAids.HoverCount;
    for (const Case &c : cases) {
        setText(QString::fromUtf8(c.entry));
        // All entries are hovered at the same character, so without this the next move could count
        // as no move at all.
        LastOperatorInfoPosition() = QPoint(-100, -100);
        moveMouse(pointOn(2));
        ASSERT_EQ(form->TypingAids.HoverCount, ++hovers) << c.entry;
        EXPECT_EQ(form->TypingAids.LastHoverTitle, QString::fromUtf8(c.title)) << c.entry;
        EXPECT_EQ(form->TypingAids.LastHoverText, QString::fromUtf8(c.text)) << c.entry;
    }

    struct ArgCase {
        const char *before;
        int selected;
    } args[] = {{"effacer_op(", 0}, {"decrire_op(", 0}, {"decrire_op(gq;", 1}};
    // Both commands must share this first line word for word, which is why it is held in one
    // place.
    const QString name = QStringLiteral("name: nom d'un opérateur mémorisé");
    for (const ArgCase &c : args) {
        const QString before = QString::fromUtf8(c.before);
        const TArgumentHint h = ArgumentHintFor(before, before);
        ASSERT_TRUE(h.Shown) << c.before;
        EXPECT_EQ(h.Lines.value(0), name) << c.before;
        EXPECT_EQ(h.Selected, c.selected) << c.before;
    }
    // effacer_op takes the name alone, whereas decrire_op has a second line for the description.
    EXPECT_EQ(ArgumentHintFor(QStringLiteral("effacer_op("), QStringLiteral("effacer_op(")).Lines.size(), 1);
    EXPECT_EQ(ArgumentHintFor(QStringLiteral("decrire_op("), QStringLiteral("decrire_op(")).Lines,
              QStringList({name, QStringLiteral("description: texte entre guillemets")}));
}

TEST_F(TypingAidsTest, ThePopupMenuDescribesTheOperatorUnderTheClick)
{
    setText(QStringLiteral("2*sinh(3)"));
    {
        QMenu menu;
        // The point is on the i of sinh, and the items are built for the name found there.
        form->AddOperatorMenuItems(menu, box, pointOn(3));
        auto *d = menu.findChild<QAction *>(QStringLiteral("TBItemDescriptionDUnOperateurRichEditExpression"));
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->text(), QStringLiteral("description de sinh"));
        EXPECT_TRUE(d->isEnabled());
        for (const char *name : {"TBItemExempleNumeriqueRichEditExpression", "TBItemExempleGraphiqueRichEditExpression"}) {
            auto *a = menu.findChild<QAction *>(QLatin1String(name));
            ASSERT_NE(a, nullptr) << name;
            EXPECT_TRUE(a->isEnabled()) << name;
        }
        auto *insert = menu.findChild<QMenu *>(QStringLiteral("TBSubmenuItemInsererOp"));
        ASSERT_NE(insert, nullptr);
        // The submenu offers the main window's own operators menu through its action, not a copy
        // of it.
        EXPECT_TRUE(insert->actions().contains(form->TBSubMenuItemStandOperators->menuAction()));
        // The erase item belongs to stored operators, and sinh is a built-in one.
        EXPECT_EQ(menu.findChild<QAction *>(QStringLiteral("TBItemEffacer")), nullptr);
    }
    {
        QMenu menu;
        // The point is on the digit 2, so there is no name: the description item stays in the
        // menu, disabled and with a neutral text.
        form->AddOperatorMenuItems(menu, box, pointOn(0));
        auto *d = menu.findChild<QAction *>(QStringLiteral("TBItemDescriptionDUnOperateurRichEditExpression"));
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->text(), QStringLiteral("description de..."));
        EXPECT_FALSE(d->isEnabled());
    }
    // A stored operator: its own items instead of the description.
    enter(QStringLiteral("fq(x)=x+1"));
    setText(QStringLiteral("fq(2)"));
    QMenu menu;
    form->AddOperatorMenuItems(menu, box, pointOn(0));
    // The name is kept in the form, so the actions chosen later know which operator was clicked.
    EXPECT_EQ(form->PopupOperatorName, QStringLiteral("fq"));
    auto *erase = menu.findChild<QAction *>(QStringLiteral("TBItemEffacer"));
    ASSERT_NE(erase, nullptr);
    EXPECT_EQ(erase->text(), QStringLiteral("effacer fq de la mémoire"));
    auto *d = menu.findChild<QAction *>(QStringLiteral("TBItemDescriptionDUnOperateurRichEditExpression"));
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->isEnabled());
    // "décrire": the operator's own description dialog over the calculator; what is typed there
    // becomes its description.
    auto *describe = menu.findChild<QAction *>(QStringLiteral("TBItemDecrire"));
    ASSERT_NE(describe, nullptr);
    EXPECT_EQ(describe->text(), QStringLiteral("décrire/voir la description de fq"));
    int runs = 0;
    QWidget *over = nullptr;
    // Stands in for running a dialog. A form of another type is cancelled, so an unexpected dialog
    // cannot block the test; the description form is filled in and closed through its own Ok
    // button.
    setModalFormRunner([&](TModalForm &shown) {
        auto *f = dynamic_cast<TFDecrire *>(&shown);
        if (!f)
            return int(mrCancel);
        ++runs;
        over = f->parentWidget();
        f->Memo1->setPlainText(QStringLiteral("ajoute un"));
        QTest::mouseClick(f->ButtonOk, Qt::LeftButton);
        return f->ModalResult();
    });
    describe->trigger();
    // The runner holds references to local variables and is removed as soon as the action is done.
    setModalFormRunner(nullptr);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(over, form.get());
    QString help;
    // The entries are searched by key, since the position of fq in the shared list is not fixed.
    for (const QString &entry : helpLists().ShortHelpList)
        if (HelpEntryKey(entry) == QStringLiteral("fq"))
            help = entry;
    // The typed text is expected after the bar, at the end and behind a carriage return, so
    // whatever precedes it in the entry is left open.
    EXPECT_TRUE(StrAfterBar(help).endsWith(QStringLiteral("\rajoute un"))) << help.toStdString();
    // The result box has no operator items.
    QMenu result;
    form->AddOperatorMenuItems(result, form->Edit3_, QPoint(2, 2));
    EXPECT_EQ(result.findChild<QAction *>(QStringLiteral("TBItemDescriptionDUnOperateurRichEditExpression")), nullptr);
}

TEST_F(TypingAidsTest, AStoredTableUnderTheClickCanBeSavedOrViewed)
{
    // Typed without the aids, whose bubbles run loops of their own.
    HintOptions &o = hintOptions();
    o.BOPLISTHINT = o.BOPARGHINT = o.BOPHINT = false;
    enter(QStringLiteral("tq=table[1;2;3]"));
    setText(QStringLiteral("tq*2"));
    QMenu menu;
    form->AddOperatorMenuItems(menu, box, pointOn(0));
    // The table has a field of its own, apart from the operator name, which the save and view
    // items can refer to.
    EXPECT_EQ(form->PopupTableName, QStringLiteral("tq"));
    auto *save = menu.findChild<QAction *>(QStringLiteral("TBItemTabSave"));
    auto *view = menu.findChild<QAction *>(QStringLiteral("TBItemVisuTable"));
    ASSERT_NE(save, nullptr);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(save->text(), QStringLiteral("enregistrer le tableau tq dans un fichier"));
    EXPECT_EQ(view->text(), QStringLiteral("visualiser/modifier le tableau tq"));
    EXPECT_TRUE(save->isEnabled());
    EXPECT_TRUE(view->isEnabled());
    // Another click forgets the table; a stored function offers neither item.
    enter(QStringLiteral("fq(x)=x+1"));
    setText(QStringLiteral("fq(2)"));
    QMenu other;
    form->AddOperatorMenuItems(other, box, pointOn(0));
    // The field outlives a menu, so a click on something else has to empty it, or tq would still
    // be taken as the table clicked.
    EXPECT_TRUE(form->PopupTableName.isEmpty());
    EXPECT_EQ(other.findChild<QAction *>(QStringLiteral("TBItemTabSave")), nullptr);
    EXPECT_EQ(other.findChild<QAction *>(QStringLiteral("TBItemVisuTable")), nullptr);
}
