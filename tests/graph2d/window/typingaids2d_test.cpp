// The typing aids of the 2D window's function editor, driven by keys typed into the editor and
// mouse moves over it: the completion list of operator names, the argument hint of the call
// being typed and the operator hint under the mouse.
#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

#include "../../support/popupsteps.h"
#include "../../support/typedkeys.h"
#include "catalogue/infowindow.h"
#include "catalogue/keyboardinfowindow.h"
#include "catalogue/typingaids.h"
#include "controls/entries/infohover.h"
#include "controls/entries/oppopupdowncombolist.h"
#include "controls/popups/popupwindow.h"
#include "graph2dfixture.h"
#include "language/optable/operatortable.h"
#include "settings/textoptions.h"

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

void keyClick(QWidget *w, int key, const QString &text)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &up);
}

// The names of the operator table of two characters or more that begin with prefix.
QStringList tableNamesBeginningWith(const QString &prefix)
{
    QStringList names;
    for (const QString &n : operatorTable().OpStringNames)
        if (n.size() >= 2 && n.startsWith(prefix) && !names.contains(n))
            names << n;
    return names;
}

class TypingAids2DTest : public Graph2DWindowFixture {
protected:
    using Steps = PopupSteps;

    void SetUp() override
    {
        Graph2DWindowFixture::SetUp();
        textOptions().reset();
        HintOptions &o = hintOptions();
        o.BOPLISTHINT = o.BOPARGHINT = o.BOPHINT = true;
        LastOperatorInfoPosition() = QPoint(-1, -1);
        editor = window->RichEditFonction;
        window->show();
        editor->setFocus();
    }
    void TearDown() override
    {
        SetGuidedTourProbe({});
        Graph2DWindowFixture::TearDown();
    }

    // The steps of typing text into the editor: each press and each release is one step, each
    // followed by an idle step (a pop-up that has just closed winds up its loop meanwhile).
    Steps typing(const QString &text) const
    {
        Steps s;
        QWidget *w = editor;
        for (QChar c : text) {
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
        QPointer<TFGraphiques> w(window);
        RunPopupSteps(std::move(steps), [w] { closePopups(w); });
    }

    static void closePopups(TFGraphiques *w)
    {
        if (w)
            ClosePopups(w->CompletionList, w->ArgumentHintWindow, w->OperatorHintWindow);
    }

    QStringList listItems() const
    {
        QStringList items;
        if (TOpPopupDownComboList *l = window->CompletionList)
            for (int i = 0; i < l->ListBox->count(); ++i)
                items << l->ListBox->item(i)->text();
        return items;
    }
    bool listOpen() const { return CompletionListOpen(window->TypingAids); }
    bool argumentHintShown() const
    {
        const TOperatorKeyboardInfoWindow *w = window->ArgumentHintWindow;
        return w && w->isVisible() && !w->Closed();
    }
    TColor colourAt(int position) const { return editor->CharFormatAt(position).Color; }
    void clear() { editor->Clear(); }

    // A point on the character at position of the editor (its viewport's coordinates).
    QPoint pointOn(int position, QPoint shift = QPoint(1, 2)) const
    {
        QTextCursor c(editor->document());
        c.setPosition(position);
        return editor->cursorRect(c).topLeft() + shift;
    }
    void moveMouse(QPoint at)
    {
        QWidget *v = editor->viewport();
        QMouseEvent e(QEvent::MouseMove, QPointF(at), QPointF(v->mapToGlobal(at)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
        // A real operator hint runs until it closes.
        QTimer::singleShot(0, [w = QPointer<TFGraphiques>(window)] { closePopups(w); });
        QApplication::sendEvent(v, &e);
    }

    TEntryRichEdit *editor = nullptr;
};

} // namespace

TEST_F(TypingAids2DTest, TwoLettersListTheNamesAndTheLastLetterOfANameColoursIt)
{
    const TColor opColour = textOptions().COLTXT_ANAOPVAL;
    const TColor typingColour = textOptions().COLTXT_FRAPPE;
    ASSERT_NE(opColour, typingColour);
    Steps s = typing(QStringLiteral("s"));
    s.push_back([&] {
        EXPECT_FALSE(listOpen()) << "one letter opens nothing";
        EXPECT_EQ(window->CompletionList, nullptr);
        EXPECT_EQ(editor->Text(), QStringLiteral("s"));
    });
    add(s, typing(QStringLiteral("i")));
    s.push_back([&] {
        ASSERT_TRUE(listOpen());
        EXPECT_TRUE(window->CompletionList->isVisible());
        EXPECT_EQ(window->CompletionList->EditWidget(), editor);
        EXPECT_EQ(window->CompletionList->FTypedLength, 2);
        // Every name of the table beginning with "si", and only those, in the order of their
        // operator codes (sin 27, sinh 39, si 1018, sig_vect 3015, sigma 5020), not the
        // alphabet's.
        const QStringList items = listItems();
        EXPECT_EQ(items, (QStringList{QStringLiteral("sin"), QStringLiteral("sinh"), QStringLiteral("si"),
                                      QStringLiteral("sig_vect"), QStringLiteral("sigma")}));
        QStringList expected = tableNamesBeginningWith(QStringLiteral("si"));
        expected.sort();
        QStringList sorted = items;
        sorted.sort();
        EXPECT_EQ(sorted, expected) << "a name of the table is missing from the list";
        EXPECT_EQ(editor->Text(), QStringLiteral("si")) << "each letter typed once";
        // "si" is itself a name.
        EXPECT_EQ(colourAt(0), opColour);
        EXPECT_EQ(colourAt(1), opColour);
    });
    add(s, typing(QStringLiteral("n")));
    s.push_back([&] {
        ASSERT_TRUE(listOpen()) << "sinh still begins with sin";
        EXPECT_FALSE(listItems().contains(QStringLiteral("si")));
        EXPECT_TRUE(listItems().contains(QStringLiteral("sinh")));
    });
    add(s, typing(QStringLiteral("h")));
    s.push_back([] {}); // the list's loop takes its close
    s.push_back([&] {
        EXPECT_FALSE(listOpen()) << "no longer name begins with sinh";
        EXPECT_EQ(editor->Text(), QStringLiteral("sinh"));
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(colourAt(i), opColour) << i;
    });
    add(s, typing(QStringLiteral("+")));
    s.push_back([&] {
        EXPECT_EQ(editor->Text(), QStringLiteral("sinh+"));
        EXPECT_EQ(colourAt(4), typingColour) << "typing goes on in the typing colour";
    });
    run(std::move(s));
    EXPECT_EQ(window->CompletionList, nullptr) << "a closed list is freed";
    EXPECT_EQ(editor->Text(), QStringLiteral("sinh+"));
}

TEST_F(TypingAids2DTest, BackspaceFollowsTheNameThatIsLeft)
{
    Steps s = typing(QStringLiteral("2*sin"));
    s.push_back([&] {
        ASSERT_TRUE(listOpen());
        EXPECT_FALSE(listItems().contains(QStringLiteral("si")));
        keyClick(editor, Qt::Key_Backspace, QStringLiteral("\b"));
    });
    s.push_back([&] {
        EXPECT_EQ(editor->Text(), QStringLiteral("2*si"));
        ASSERT_TRUE(listOpen());
        EXPECT_TRUE(listItems().contains(QStringLiteral("si")));
        EXPECT_EQ(window->CompletionList->FTypedLength, 2);
        keyClick(editor, Qt::Key_Backspace, QStringLiteral("\b"));
    });
    s.push_back([] {});
    s.push_back([&] {
        EXPECT_EQ(editor->Text(), QStringLiteral("2*s"));
        EXPECT_FALSE(listOpen()) << "one letter left";
    });
    run(std::move(s));
    EXPECT_EQ(editor->Text(), QStringLiteral("2*s"));
}

TEST_F(TypingAids2DTest, QuotedTextOpensNoList)
{
    for (const QString &text : {QStringLiteral("\"si"), QStringLiteral("«si"), QStringLiteral("x+«a»+\"sin"),
                                QStringLiteral("\"a\"+«si")}) {
        clear();
        Steps s = typing(text);
        s.push_back([&, text] {
            EXPECT_FALSE(listOpen()) << text.toStdString();
            EXPECT_EQ(window->CompletionList, nullptr) << text.toStdString();
            EXPECT_EQ(editor->Text(), text);
        });
        run(std::move(s));
    }
    // After a closed quote the names are completed again.
    clear();
    Steps s = typing(QStringLiteral("\"a\"+si"));
    s.push_back([&] { EXPECT_TRUE(listOpen()); });
    run(std::move(s));
}

TEST_F(TypingAids2DTest, TheArgumentHintHighlightsTheArgumentBeingTyped)
{
    // integ(F(z); u; w): a closed call as first argument, then the second, then the third.
    Steps s = typing(QStringLiteral("integ(sin(z)"));
    s.push_back([] {});
    s.push_back([&] {
        ASSERT_TRUE(argumentHintShown());
        EXPECT_EQ(window->TypingAids.LastArgumentHint.Name, QStringLiteral("integ"));
        EXPECT_EQ(window->ArgumentHintWindow->HintTextCount(), 3);
        EXPECT_EQ(window->ArgumentHintWindow->HintSelect(), 0);
    });
    add(s, typing(QStringLiteral(";0")));
    s.push_back([&] {
        ASSERT_TRUE(argumentHintShown());
        EXPECT_EQ(window->ArgumentHintWindow->HintSelect(), 1);
    });
    add(s, typing(QStringLiteral(";")));
    s.push_back([] {});
    s.push_back([&] {
        ASSERT_TRUE(argumentHintShown());
        const TOperatorKeyboardInfoWindow *w = window->ArgumentHintWindow;
        EXPECT_EQ(w->HintTextCount(), 3);
        EXPECT_EQ(w->HintSelect(), 2) << "the third line";
        EXPECT_EQ(w->HintLeftPar, QLatin1Char('('));
        EXPECT_EQ(w->HintRightPar, QLatin1Char(')'));
        EXPECT_EQ(window->TypingAids.LastArgumentHint.Lines,
                  QStringList({QStringLiteral("F(z): fonction complexe de la variable complexe z"),
                               QStringLiteral("u: entier, réel ou complexe quelconque"),
                               QStringLiteral("w: entier, réel ou complexe quelconque")}));
        EXPECT_EQ(window->TypingAids.LastArgumentHint.BracketPosition, 6);
        EXPECT_EQ(editor->Text(), QStringLiteral("integ(sin(z);0;"));
    });
    add(s, typing(QStringLiteral("1)")));
    s.push_back([] {});
    s.push_back([&] { EXPECT_FALSE(argumentHintShown()) << "no call around the caret"; });
    run(std::move(s));

    // table[ shows one line between square brackets; table( and sin[ show none.
    clear();
    s = typing(QStringLiteral("table["));
    s.push_back([] {});
    s.push_back([&] {
        ASSERT_TRUE(argumentHintShown());
        const TOperatorKeyboardInfoWindow *w = window->ArgumentHintWindow;
        EXPECT_EQ(window->TypingAids.LastArgumentHint.Name, QStringLiteral("table"));
        EXPECT_EQ(w->HintTextCount(), 1);
        EXPECT_EQ(w->HintSelect(), 0);
        EXPECT_EQ(w->HintLeftPar, QLatin1Char('['));
        EXPECT_EQ(w->HintRightPar, QLatin1Char(']'));
    });
    run(std::move(s));
    for (const QString &text : {QStringLiteral("table("), QStringLiteral("sin[")}) {
        clear();
        s = typing(text);
        s.push_back([] {});
        s.push_back([&, text] {
            EXPECT_FALSE(argumentHintShown()) << text.toStdString();
            EXPECT_EQ(editor->Text(), text);
        });
        run(std::move(s));
    }
}

// A user typing at 15 ms a key: each key is clicked from the event loop, whatever pop-up loop
// runs then, as the keyboard delivers it. The completion list closed by "(" once dropped the
// keys queued behind it, and the argument bubble opened meanwhile ran inside that drain:
// "sin(x)" came out as "sin(" and a syntax error. No key is lost, whatever pop-up opens.
TEST_F(TypingAids2DTest, KeysTypedQuicklyThroughThePopUpsAllArrive)
{
    const struct {
        const char *typed;
        bool drawn;
    } cases[] = {{"sin(x)", true}, {"cos(x)+sinh(x/2)", true}, {"exp(x", false}};
    for (const auto &c : cases) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            const QString typed = QString::fromLatin1(c.typed);
            clear();
            window->FunctionList().EntryFunctionPairs.clear();
            QEventLoop done;
            auto next = std::make_shared<std::function<void(int)>>();
            std::weak_ptr<std::function<void(int)>> weak = next;
            *next = [&, weak](int k) {
                auto self = weak.lock();
                if (!self)
                    return;
                if (k > typed.size()) {
                    done.quit();
                    return;
                }
                // The next key is due 15 ms later even while this one opens a pop-up's loop.
                QTimer::singleShot(15, editor, [self, k] { (*self)(k + 1); });
                if (k < typed.size())
                    QTest::keyClicks(editor, QString(typed.at(k)));
                else
                    QTest::keyClick(editor, Qt::Key_Return);
            };
            QTimer::singleShot(0, editor, [next] { (*next)(0); });
            done.exec();
            closePopups(window);
            QCoreApplication::processEvents();
            next.reset();
            EXPECT_EQ(editor->Text(), typed) << "try " << attempt;
            if (c.drawn) {
                EXPECT_EQ(window->StatusText(), QStringLiteral("analysé et tracé")) << c.typed;
            }
        }
    }
}

TEST_F(TypingAids2DTest, EachAidFollowsItsOption)
{
    // Argument hints off: none, the list still completes.
    hintOptions().BOPARGHINT = false;
    Steps s = typing(QStringLiteral("integ(sin(z);0;"));
    s.push_back([] {});
    s.push_back([&] {
        EXPECT_EQ(window->ArgumentHintWindow, nullptr);
        EXPECT_EQ(editor->Text(), QStringLiteral("integ(sin(z);0;"));
    });
    add(s, typing(QStringLiteral("si")));
    s.push_back([&] { EXPECT_TRUE(listOpen()); });
    run(std::move(s));

    // The list off: the characters go in as typed, no list; the argument hint still shows.
    hintOptions().BOPARGHINT = true;
    hintOptions().BOPLISTHINT = false;
    clear();
    s = typing(QStringLiteral("sinh(2*si"));
    s.push_back([] {});
    s.push_back([&] {
        EXPECT_EQ(window->CompletionList, nullptr);
        EXPECT_EQ(editor->Text(), QStringLiteral("sinh(2*si"));
        ASSERT_TRUE(argumentHintShown());
        EXPECT_EQ(window->TypingAids.LastArgumentHint.Name, QStringLiteral("sinh"));
    });
    run(std::move(s));
    EXPECT_EQ(window->CompletionList, nullptr);
}

TEST_F(TypingAids2DTest, TheGuidedTourAndTheCaretAtTheStartLeaveTheKeysToTheEditor)
{
    // While the calculator's tour runs the keys go in as typed and no aid shows.
    bool tour = true;
    SetGuidedTourProbe([&tour] { return tour; });
    Steps s = typing(QStringLiteral("sin(si"));
    s.push_back([] {});
    s.push_back([&] {
        EXPECT_EQ(editor->Text(), QStringLiteral("sin(si"));
        EXPECT_EQ(window->CompletionList, nullptr);
        EXPECT_EQ(window->ArgumentHintWindow, nullptr);
    });
    run(std::move(s));

    // At the very start of the text a character goes in as typed (before the rest).
    tour = false;
    editor->SetAllText(QStringLiteral("i(2)"), EntryLookFromTextOptions().Format(textOptions().COLTXT_FRAPPE));
    editor->SetCaretPosition(0);
    s = typing(QStringLiteral("s"));
    s.push_back([&] {
        EXPECT_EQ(editor->Text(), QStringLiteral("si(2)"));
        EXPECT_EQ(editor->CaretPosition(), 1);
        EXPECT_EQ(window->CompletionList, nullptr);
    });
    run(std::move(s));
}

TEST_F(TypingAids2DTest, TheOperatorHintDescribesTheNameUnderTheMouse)
{
    editor->SetAllText(QStringLiteral("2*sinh(3)"), EntryLookFromTextOptions().Format(textOptions().COLTXT_FRAPPE));
    const QPoint on = pointOn(4); // the "n" of sinh
    const QPoint global = editor->viewport()->mapToGlobal(on);
    LastOperatorInfoPosition() = global;
    // Within 3 pixels of where the last hint closed: nothing.
    for (QPoint d : {QPoint(3, 0), QPoint(0, -3), QPoint(-3, 3)}) {
        moveMouse(on + d);
        EXPECT_EQ(window->TypingAids.HoverCount, 0) << d.x() << "," << d.y();
    }
    moveMouse(on + QPoint(0, 4));
    ASSERT_EQ(window->TypingAids.HoverCount, 1);
    EXPECT_EQ(window->TypingAids.LastHoverTitle, QStringLiteral("sinh(x)"));
    EXPECT_EQ(window->TypingAids.LastHoverText, QStringLiteral("sinus hyperbolique"));
    EXPECT_EQ(window->OperatorHintWindow, nullptr) << "freed once it has closed";

    // Off a name, between a key down and its key up, or with the option off: nothing.
    LastOperatorInfoPosition() = QPoint(-100, -100);
    moveMouse(pointOn(0));
    moveMouse(pointOn(7));
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(editor, &down);
    EXPECT_FALSE(window->MouseHintsAllowed);
    moveMouse(on);
    EXPECT_EQ(window->TypingAids.HoverCount, 1);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(editor, &up);
    EXPECT_TRUE(window->MouseHintsAllowed);
    hintOptions().BOPHINT = false;
    moveMouse(on);
    EXPECT_EQ(window->TypingAids.HoverCount, 1);
    hintOptions().BOPHINT = true;
    moveMouse(on);
    EXPECT_EQ(window->TypingAids.HoverCount, 2);
    EXPECT_EQ(window->TBSubMemuItemRichEditFonctionBeforepopup(on), QStringLiteral("sinh"));
}

TEST_F(TypingAids2DTest, TheWindowsMethodsDriveTheSameAids)
{
    editor->SetAllText(QStringLiteral("atan2(1;"), EntryLookFromTextOptions().Format(textOptions().COLTXT_FRAPPE));
    editor->SetCaretPosition(8);
    Steps s;
    s.push_back([&] { window->AfficheOpArg(editor, editor->Text()); });
    s.push_back([&] {
        ASSERT_TRUE(argumentHintShown());
        EXPECT_EQ(window->ArgumentHintWindow->HintSelect(), 1);
        EXPECT_EQ(window->TypingAids.LastArgumentHint.Lines.value(1),
                  QStringLiteral("y: entier ou réel quelconque"));
    });
    run(std::move(s));

    // An empty list closes an open one.
    clear();
    s = typing(QStringLiteral("co"));
    s.push_back([&] {
        ASSERT_TRUE(listOpen());
        window->AfficheOpPopupDownComboList(QStringList(), editor, 0, 0);
    });
    s.push_back([] {});
    s.push_back([&] { EXPECT_FALSE(listOpen()); });
    run(std::move(s));
    EXPECT_EQ(window->CompletionList, nullptr);
}
