// The calculator's expression box as the user meets it: a long entry written back in its
// colours as one change of the box and broken into lines in one pass, the status bar's hint
// over a window that is not the active one, and the first click after an operator inserted from
// a pad.
#include "calculatorwindowfixture.h"

#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolTip>

#include "../../support/popupsteps.h"
#include "catalogue/infowindow.h"
#include "catalogue/keyboardinfowindow.h"
#include "catalogue/operatorpads.h"
#include "catalogue/padwindows.h"
#include "controls/entries/entrykeys.h"
#include "language/hosts/textrichedit.h"

using namespace jorvane;

namespace {

class EntryBox : public CalculatorWindowFixture {
protected:
    void TearDown() override
    {
        DestroyPads();
        CalculatorWindowFixture::TearDown();
    }
    // The line in the box as pasted.
    void paste(const QString &line)
    {
        box->SetAllText(line, form->EntryLook().Format(textOptions().COLTXT_FRAPPE));
    }
    void clickAnalyser() { QTest::mouseClick(form->cmdExe, Qt::LeftButton); }
    void analyse(const QString &line)
    {
        paste(line);
        clickAnalyser();
    }
    QString status(int bar) const { return form->StatusBars[bar]->PanelText; }
    // A click as the window system delivers it: to the window, at a point of one of its widgets.
    void clickThroughWindow(QWidget *w, QPoint at)
    {
        QTest::mouseClick(form->windowHandle(), Qt::LeftButton, Qt::NoModifier, w->mapTo(form.get(), at));
    }
};

// What the box goes through while the action runs: the changes of its text that Qt lays out
// (each one lays the whole text out again) and the resizes of its viewport (each one lays the
// text out again at the new width: a scroll bar gone and back).
struct BoxWork {
    int Changes = 0;
    int Resizes = 0;
};

class ResizeCount final : public QObject {
public:
    int Count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        Count += event->type() == QEvent::Resize;
        return false;
    }
};

BoxWork boxWork(TEntryRichEdit *box, const std::function<void()> &action)
{
    BoxWork work;
    const QMetaObject::Connection c = QObject::connect(box->document(), &QTextDocument::contentsChange,
                                                       [&work] { ++work.Changes; });
    ResizeCount resizes;
    box->viewport()->installEventFilter(&resizes);
    action();
    box->viewport()->removeEventFilter(&resizes);
    QObject::disconnect(c);
    work.Resizes = resizes.Count;
    return work;
}

} // namespace

// However many tokens and characters an entry has, the analysis writes it back into the box in
// one change of its text, without the scroll bar of a long text going and coming back: the line
// of values, one the compiler adds text to, one with a syntax error (written character by
// character) and a definition (its head character by character). The long line shows as the
// short one does.
TEST_F(EntryBox, ALongEntryIsWrittenBackInOneChangeOfTheBox)
{
    const TextOptions &t = textOptions();
    struct Case {
        QString head, term, tail;
    };
    const Case cases[] = {
        {QString(), QStringLiteral("1+"), QStringLiteral("10")},
        {QString(), QStringLiteral("sin+"), QStringLiteral("sin")},
        {QString(), QStringLiteral("1+"), QStringLiteral("1$")},
        {QStringLiteral("fq(x)="), QStringLiteral("x+"), QStringLiteral("1")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.head + c.term + c.tail).toStdString());
        const auto line = [&c](int terms) { return c.head + c.term.repeated(terms) + c.tail; };
        paste(line(2));
        const BoxWork shortLine = boxWork(box, [&] { clickAnalyser(); });
        const QString shortStatus = status(2);
        paste(line(400));
        const BoxWork longLine = boxWork(box, [&] { clickAnalyser(); });
        EXPECT_EQ(longLine.Changes, shortLine.Changes) << "a change per token or per character";
        EXPECT_EQ(longLine.Resizes, 0) << "the text laid out again as the scroll bar went and came";
        EXPECT_EQ(status(2), shortStatus);
        EXPECT_TRUE(box->Text().startsWith(c.head + c.term.left(1))) << box->Text().left(20).toStdString();
    }

    // The line of values: 400 ones and ten, each digit in the colour of values and each sign in
    // the colour of operators.
    analyse(QStringLiteral("1+").repeated(400) + QStringLiteral("10"));
    EXPECT_EQ(form->Edit3_->Text(), QStringLiteral("410"));
    EXPECT_EQ(status(2), QStringLiteral("analysé"));
    const QString text = box->Text();
    ASSERT_EQ(text.size(), 802);
    int wrong = 0;
    for (int i = 0; i < text.size(); ++i)
        wrong += box->CharFormatAt(i).Color != (text[i].isDigit() ? t.COLTXT_ANAREVAL : t.COLTXT_ANAOPVAL);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(box->CaretPosition(), text.size()) << "the caret after the line";
}

// A long entry breaks into the lines Qt gives with breaks between words, a word longer than a
// line broken anywhere. One without a place to break between words ("1+1+...") is laid out
// breaking anywhere from the start: the same lines in one pass (for every line Qt otherwise
// looks over the whole rest of the text for the end of a word).
TEST_F(EntryBox, ALongEntryWithNoPlaceToBreakIsBrokenAnywhereIntoTheSameLines)
{
    struct Case {
        QString line;
        bool breaks; // a place to break between words (a blank, after a closing bracket...)
    };
    const Case cases[] = {
        {QStringLiteral("1+").repeated(400) + QStringLiteral("10"), false},
        {QStringLiteral("sin(x)*cos(x)+").repeated(60) + QStringLiteral("1"), true},
        {QStringLiteral("fq(x) = ") + QStringLiteral("x+").repeated(300) + QStringLiteral("1"), true},
    };
    const auto lineStarts = [this] {
        box->document()->documentLayout()->documentSize(); // laid out to its end
        QList<int> starts;
        for (QTextBlock b = box->document()->begin(); b.isValid(); b = b.next())
            for (int i = 0; b.layout() && i < b.layout()->lineCount(); ++i)
                starts << b.position() + b.layout()->lineAt(i).textStart();
        return starts;
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line.left(20).toStdString());
        analyse(c.line);
        EXPECT_EQ(box->wordWrapMode(),
                  c.breaks ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::WrapAnywhere);
        const QList<int> lines = lineStarts();
        EXPECT_GT(lines.size(), 3);
        box->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        EXPECT_EQ(lineStarts(), lines) << "other lines than with breaks between words";
    }
}

// A document keeps the entry being typed as a snapshot of the box, a font per character; the
// snapshot comes back into the box in one change too, as it was.
TEST_F(EntryBox, AnEntryKeptByADocumentComesBackInOneChange)
{
    int changes[2] = {};
    const int terms[2] = {2, 400};
    for (int k = 0; k < 2; ++k) {
        analyse(QStringLiteral("1+").repeated(terms[k]) + QStringLiteral("10"));
        const TTextRichEdit kept(box);
        box->Clear();
        changes[k] = boxWork(box, [&] { kept.WriteToRichEdit(box); }).Changes;
        const TTextRichEdit back(box);
        EXPECT_EQ(back.Text, kept.Text);
        EXPECT_TRUE(back.Fonts == kept.Fonts) << "each character in its font and colour";
    }
    EXPECT_EQ(changes[1], changes[0]) << "a change per run of one colour";
}

// A message longer than the status bar reads whole in the bar's hint, also once a message box
// has been answered and no window of ours is the active one: the mouse resting on the bar
// brings the hint, as Qt brings it over the active window.
TEST_F(EntryBox, TheStatusHintShowsALongMessageOverAWindowThatIsNotActive)
{
    analyse(QStringLiteral("openfile_tab(\"%1\")").arg(dir.filePath(QStringLiteral("absent.jtb"))));
    const QString message = QStringLiteral(
        "échec de chargement de tableau (fichier incorrect, vide ou problème d'ouverture)");
    ASSERT_EQ(status(2), message);
    TEntryStatusBar *bar = form->StatusBars[2];

    QWidget other;
    other.resize(120, 80);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    ASSERT_FALSE(form->isActiveWindow());
    QToolTip::hideText();
    const QPoint over = bar->mapTo(form.get(), QPoint(6, 5));
    QTest::mouseMove(form->windowHandle(), over - QPoint(0, 20));
    QTest::mouseMove(form->windowHandle(), over);
    // Qt's pause before a hint, and more.
    QElapsedTimer waited;
    waited.start();
    while (!QToolTip::isVisible() && waited.elapsed() < 5000)
        QTest::qWait(20);
    ASSERT_TRUE(QToolTip::isVisible()) << "no hint over the bar";
    EXPECT_EQ(QToolTip::text(), message);
    QToolTip::hideText();
    // Off the bar, the window's other hints wait for its activation as before.
    QTest::mouseMove(form->windowHandle(), form->cmdExe->mapTo(form.get(), QPoint(4, 4)));
    EXPECT_FALSE(form->testAttribute(Qt::WA_AlwaysShowToolTips));
}

// An operator inserted from a pad opens the argument bubble of its call, which runs until a
// click elsewhere. The click that closes it still does what a click does: in the expression
// box it places the caret, and the caret's line and column show under the box; on the x edit
// it gives the edit the focus.
class EntryBoxBesideAPad : public EntryBox {};

// The keys typed after a pad insertion fill the call's arguments: the insertion gives the
// calculator's window the activation with the focus, as a user expects after clicking the pad
// (the keyboard once stayed with the pad, and the typed text and Enter went nowhere).
TEST_F(EntryBoxBesideAPad, WhatIsTypedAfterAPadInsertionGoesIntoTheCall)
{
    // Without the argument bubble, whose loop would take the keys of a test's one step.
    hintOptions().BOPARGHINT = false;
    form->PadCommandClick(pkEtendues);
    QWidget *pad = PadWindow(pkEtendues);
    ASSERT_NE(pad, nullptr);
    form->move(0, form->y());
    pad->move(form->frameGeometry().right() + 40, form->y());
    QPushButton *solzero = nullptr;
    for (QPushButton *b : pad->findChildren<QPushButton *>())
        if (b->text() == QStringLiteral("solZero(F(x); x1; x2)"))
            solzero = b;
    ASSERT_NE(solzero, nullptr);
    box->SetAllText(QString(), form->EntryLook().Format(textOptions().COLTXT_FRAPPE));
    // The user's click on the pad activates it.
    pad->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(pad));
    QTest::mouseClick(solzero, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(form->isActiveWindow());
    EXPECT_EQ(QApplication::focusWidget(), box);
    // Typed as the window system gives keys: to the window that has the keyboard.
    for (char c : std::string("p(x);2;3"))
        QTest::keyClick(QGuiApplication::focusWindow(), c);
    // Typed over the call's empty arguments as into any text: the separators typed come in front
    // of those the insertion wrote.
    EXPECT_EQ(box->Text(), QStringLiteral("solzero(p(x);2;3;;)"));
}

TEST_F(EntryBoxBesideAPad, TheFirstClickAfterAPadInsertionPlacesTheCaretOrTakesTheFocus)
{
    hintOptions().BOPARGHINT = true;
    form->PadCommandClick(pkEtendues);
    QWidget *pad = PadWindow(pkEtendues);
    ASSERT_NE(pad, nullptr);
    // Beside the calculator, as the user has it (kept inside the screen, whose width it needs:
    // this test runs on the screen of 1600 x 1000).
    form->move(0, form->y());
    pad->move(form->frameGeometry().right() + 40, form->y());
    QPushButton *gamma = nullptr;
    for (QPushButton *b : pad->findChildren<QPushButton *>())
        if (b->text() == QStringLiteral("gamma(z)"))
            gamma = b;
    ASSERT_NE(gamma, nullptr);

    struct Case {
        const char *name;
        QWidget *target; // clicked at `at`
        QPoint at;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"the expression box", box->viewport(), QPoint(2, 4), // on the first character
         [&] {
             EXPECT_EQ(box->CaretPosition(), 0);
             EXPECT_EQ(status(1).toStdString(), CaretText(1, 1).toStdString())
                 << "the caret's place under the box";
             EXPECT_EQ(form->focusWidget(), box);
         }},
        {"the x edit", form->Edit1_->viewport(), QPoint(4, 4),
         [&] { EXPECT_EQ(form->focusWidget(), form->Edit1_) << "the x edit took the focus"; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(pad->frameGeometry().contains(c.target->mapToGlobal(c.at)))
            << "the pad lies over the point clicked";
        box->setFocus();
        box->SetAllText(QStringLiteral("1+2+3+"), form->EntryLook().Format(textOptions().COLTXT_FRAPPE));
        box->SetCaretPosition(6);
        bool hintRunning = false;
        PopupSteps steps;
        steps.push_back([&] { QTest::mouseClick(gamma, Qt::LeftButton); });
        steps.push_back([] {});
        steps.push_back([&] {
            hintRunning = form->ArgumentHintWindow && form->ArgumentHintWindow->InLoop();
            clickThroughWindow(c.target, c.at);
        });
        steps.push_back([] {});
        steps.push_back([] {});
        QPointer<TForm1> f(form.get());
        RunPopupSteps(std::move(steps), [f] {
            if (f)
                ClosePopups(f->CompletionList, f->ArgumentHintWindow, f->HoverInfoWindow);
        });
        QCoreApplication::processEvents();
        EXPECT_TRUE(hintRunning) << "the bubble of gamma's argument ran";
        EXPECT_EQ(box->Text(), QStringLiteral("1+2+3+gamma()"));
        c.check();
    }
}
