// The function editor of the 2D window driven by keys: Enter draws, Up and Down recall the
// window's own entries, editing keys return to typing, entries are erased with their function.
#include <QAction>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QTextCursor>
#include <QLabel>
#include <QPushButton>

#include "graph2d/window/functioneditor2d.h"
#include "graph2dfixture.h"
#include "language/compiled/cfcomposite.h"
#include "settings/textoptions.h"

using namespace jorvane;

namespace {

// Drives the editor with key events and reads the results from the window and from the shared
// entry lists. The text options are reset to their defaults, as several tests compare colours and
// fonts with them.
class EditorTest : public Graph2DWindowFixture {
protected:
    void SetUp() override
    {
        Graph2DWindowFixture::SetUp();
        textOptions().reset();
        window->show();
    }
    void key(int k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::keyClick(window->RichEditFonction, Qt::Key(k), m);
    }
    QString text() const { return window->RichEditFonction->Text(); }
    QString status() const { return window->StatusText(); }
    QString entryNumber() const { return window->StatusBarRichEditFonction[0]->text(); }
    // A reference to the shared list itself, not a copy: it shows changes made by later keys.
    QStringList &entries() { return entryLists().Graph2DEntryTexts; }
    // The position of the entry in the editor. It equals the size of the list when the editor is
    // on the new entry, which is not stored yet.
    int index() const { return entryLists().Graph2DEntryIndex; }
};

TEST_F(EditorTest, EnterDrawsUpRecallsTheDrawnFunctionDownGivesAnEmptyEntry)
{
    // Nothing to recall yet.
    EXPECT_FALSE(window->haut->isEnabled());
    EXPECT_FALSE(window->bas->isEnabled());
    window->RichEditFonction->setFocus();
    // With no entry stored, Up and Down must leave both the index and the status as they are.
    key(Qt::Key_Up);
    key(Qt::Key_Down);
    EXPECT_EQ(status(), QStringLiteral("?"));
    EXPECT_EQ(index(), 0);

    type(window, QStringLiteral("x^2"));
    EXPECT_EQ(window->FunctionList().FunctionCount(), 1);
    EXPECT_EQ(status(), QStringLiteral("analysé et tracé"));
    // The states seen in these tests: 7 after an entry is analysed and drawn, 3 for a recalled
    // entry whose function is on the graph, 2 for a recalled one that is not, and 4 once an
    // editing key has returned to typing.
    EXPECT_EQ(window->AnalysisState, 7);
    // The number shown is the index plus one: one entry is stored, the index is 1 and the new
    // entry is number 2.
    EXPECT_EQ(entryNumber(), QStringLiteral("Entrée   2"));
    EXPECT_TRUE(window->haut->isEnabled());
    EXPECT_TRUE(window->effacerentrees->isEnabled());
    EXPECT_TRUE(window->TBItemPrintEntries->isEnabled());

    key(Qt::Key_Up);
    const TextOptions &t = textOptions();
    EXPECT_EQ(text(), QStringLiteral("x^2"));
    EXPECT_EQ(window->AnalysisState, 3);
    EXPECT_EQ(status(), QStringLiteral("fonction actuellement tracée"));
    EXPECT_EQ(entryNumber(), QStringLiteral("Entrée   1"));
    EXPECT_EQ(window->RichEditFonction->BackColor(), TColor(t.COLBKG_SUPERPO));
    // Its own drawing colour (the option is on by default), underlined.
    const TRichCharFormat f = window->RichEditFonction->CharFormatAt(1);
    EXPECT_TRUE(t.BCOLFUNCTION_SUPERPO);
    EXPECT_EQ(f.Color, TColor(window->FunctionList().Functions[0]->Color));
    EXPECT_TRUE(f.Style & fsUnderline);
    // The first entry has nothing before it, so the button for going up is off while the one for
    // going down comes on.
    EXPECT_FALSE(window->haut->isEnabled());
    EXPECT_TRUE(window->bas->isEnabled());
    EXPECT_TRUE(window->TBItemEffacerEntreeCours->isEnabled());

    // Down from the last stored entry leads to the new, empty one, in the typing colours. There is
    // no stored entry to erase there, so that command goes off again.
    key(Qt::Key_Down);
    EXPECT_TRUE(text().isEmpty());
    EXPECT_EQ(status(), QStringLiteral("?"));
    EXPECT_FALSE(window->bas->isEnabled());
    EXPECT_TRUE(window->haut->isEnabled());
    EXPECT_EQ(entryNumber(), QStringLiteral("Entrée   2"));
    EXPECT_EQ(window->RichEditFonction->BackColor(), TColor(t.COLBKG_FRAPPE));
    EXPECT_FALSE(window->TBItemEffacerEntreeCours->isEnabled());
}

TEST_F(EditorTest, RecallStopsAtTheFirstEntryAndAnUndrawnEntryShowsInRecallColours)
{
    type(window, QStringLiteral("x^2"));
    type(window, QStringLiteral("x^3"));
    ASSERT_EQ(entries().size(), 2);
    // Two of the four presses are spare: the index goes from 2 to 1 to 0 and must stay there, not
    // run below the start of the list.
    for (int k = 0; k < 4; ++k)
        key(Qt::Key_Up);
    EXPECT_EQ(index(), 0);
    EXPECT_EQ(text(), QStringLiteral("x^2"));
    // Replace mode: only the last entry's function is drawn.
    EXPECT_EQ(window->AnalysisState, 2);
    EXPECT_EQ(status(), QStringLiteral("analysé"));
    EXPECT_EQ(window->RichEditFonction->BackColor(), TColor(textOptions().COLBKG_RAPPEL));
    EXPECT_EQ(window->RichEditFonction->CharFormatAt(0).Color, TColor(textOptions().COLTXT_RAPPEL));
    // Again one press too many: from 0 to 1 to 2, where the new entry stops it.
    for (int k = 0; k < 3; ++k)
        key(Qt::Key_Down);
    EXPECT_EQ(index(), 2);
    EXPECT_TRUE(text().isEmpty());
}

TEST_F(EditorTest, ARecalledEntryAnalysedAgainIsReplacedInPlaceAndALongOneIsKeptWhole)
{
    type(window, QStringLiteral("x^2"));
    type(window, QStringLiteral("x^3"));
    key(Qt::Key_Up);
    key(Qt::Key_Up);
    ASSERT_EQ(text(), QStringLiteral("x^2"));
    // The caret goes to the end first, so that the typed "+1" makes "x^2+1".
    key(Qt::Key_End);
    QTest::keyClicks(window->RichEditFonction, QStringLiteral("+1"));
    key(Qt::Key_Return);
    // The index was still 0 when Return was pressed, so the result overwrites entry 0; the list
    // keeps its two entries and their order.
    EXPECT_EQ(entries(), QStringList({QStringLiteral("x^2+1"), QStringLiteral("x^3")}));

    // 601 characters: recalled as typed, so that analysing it again draws the same function.
    QString longEntry = QStringLiteral("x");
    for (int k = 0; k < 300; ++k)
        longEntry += QStringLiteral("+0");
    ASSERT_EQ(longEntry.size(), 601);
    // Down stops at the new entry, so two presses are enough to reach it from either stored entry.
    // The long text is then added as a third entry and replaces none.
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    type(window, longEntry);
    EXPECT_EQ(entries().size(), 3);
    EXPECT_EQ(index(), 3);
    key(Qt::Key_Up);
    EXPECT_EQ(text(), longEntry);
}

TEST_F(EditorTest, UpOnTheSecondLineRecallsOnlyWhenRepeatedThere)
{
    type(window, QStringLiteral("x^2"));
    TEntryRichEdit *box = window->RichEditFonction;
    // A narrow editor makes the text wrap. The lines meant here are those on the screen, as the
    // text has no line breaks, and events are processed so that the new width is laid out before
    // lines are counted.
    box->setFixedWidth(120);
    QCoreApplication::processEvents();
    QString wrapped;
    for (int k = 0; k < 20; ++k)
        wrapped += QStringLiteral("x+ ");
    box->SetAllText(wrapped, box->TypingFormat());
    box->SetCaretPosition(int(wrapped.size()));
    ASSERT_GE(box->LineCount(), 3);
    // The caret on line 1: a first Up is left to the editor; a second one that finds the
    // caret still there recalls the previous entry.
    box->SetCaretPosition(0);
    QTextCursor c = box->textCursor();
    c.movePosition(QTextCursor::Down);
    box->setTextCursor(c);
    ASSERT_EQ(box->CaretLine(), 1);
    EXPECT_FALSE(window->RichEditFonction_KeyDown(Qt::Key_Up));
    EXPECT_EQ(index(), 1);
    EXPECT_TRUE(window->RichEditFonction_KeyDown(Qt::Key_Up));
    EXPECT_EQ(index(), 0);
    EXPECT_EQ(text(), QStringLiteral("x^2"));

    // With real keys the editor moves the caret to line 0 first, and the next Up recalls.
    key(Qt::Key_Down);
    // Down has brought back the empty new entry, so the wrapped text is put in again before the
    // same start is tried with real keys.
    box->SetAllText(wrapped, box->TypingFormat());
    box->SetCaretPosition(0);
    c = box->textCursor();
    c.movePosition(QTextCursor::Down);
    box->setTextCursor(c);
    key(Qt::Key_Up);
    EXPECT_EQ(box->CaretLine(), 0);
    EXPECT_EQ(text(), wrapped);
    key(Qt::Key_Up);
    EXPECT_EQ(text(), QStringLiteral("x^2"));
}

TEST_F(EditorTest, EditingKeysReturnToTypingAndMovesDoNot)
{
    type(window, QStringLiteral("x^2"));
    struct Case {
        int key;
        bool editing;
    };
    // The flag tells whether the key counts as editing. Home, End and Page Up do, although they
    // change no text; Left and Right do not.
    const Case cases[] = {{Qt::Key_Home, true},  {Qt::Key_End, true},    {Qt::Key_PageUp, true},
                          {Qt::Key_Delete, true}, {Qt::Key_Left, false}, {Qt::Key_Right, false},
                          {Qt::Key_F5, false},    {Qt::Key_Shift, false}};
    for (const Case &k : cases) {
        key(Qt::Key_Up);
        ASSERT_EQ(window->AnalysisState, 3);
        // In the middle of "x^2" the caret has room on both sides, so moves and Delete all have
        // something to act on.
        window->RichEditFonction->SetCaretPosition(1);
        key(k.key);
        EXPECT_EQ(window->AnalysisState, k.editing ? 4 : 3) << k.key;
        EXPECT_EQ(status(), k.editing ? QStringLiteral("?") : QStringLiteral("fonction actuellement tracée"))
            << k.key;
        // Back to the new entry, so that the next Up recalls the stored one afresh, whatever this
        // key did to the text in the editor.
        key(Qt::Key_Down);
    }
    // A printable key types as usual.
    window->RichEditFonction->Clear();
    QTest::keyClicks(window->RichEditFonction, QStringLiteral("s"));
    EXPECT_EQ(text(), QStringLiteral("s"));
    EXPECT_EQ(window->RichEditFonction->BackColor(), TColor(textOptions().COLBKG_FRAPPE));
}

TEST_F(EditorTest, OnlyEnterAnalysesAndStatusTextsLoseTheirReturns)
{
    window->RichEditFonction->setFocus();
    QTest::keyClicks(window->RichEditFonction, QStringLiteral("x^2"));
    // Return with Ctrl held must neither store an entry nor draw.
    key(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(entries().isEmpty());
    EXPECT_EQ(window->FunctionList().FunctionCount(), 0);
    // The text is set again, so the next steps start from "x^2" whatever the key above did to it.
    window->RichEditFonction->SetAllText(QStringLiteral("x^2"), window->RichEditFonction->TypingFormat());
    // Keys wait while an entry is analysed.
    window->EntryReady = false;
    // The same call is made twice with the same text: it does nothing while EntryReady is false
    // and stores one entry once it is true.
    window->cmdExe_Click();
    EXPECT_TRUE(entries().isEmpty());
    window->EntryReady = true;
    window->cmdExe_Click();
    EXPECT_EQ(entries().size(), 1);

    window->LabelErreurHasNewText(QStringLiteral("ligne\r une\r"));
    EXPECT_EQ(status(), QStringLiteral("ligne une"));
}

TEST_F(EditorTest, ErasingTheOnlyEntryTakesItsFunctionAndTurnsTheCommandsOff)
{
    type(window, QStringLiteral("x^2"));
    window->TBItemEffacerEntreeCoursClick(); // the new entry is no stored one: nothing
    EXPECT_EQ(entries().size(), 1);
    key(Qt::Key_Up);
    window->TBItemEffacerEntreeCoursClick();
    EXPECT_TRUE(entries().isEmpty());
    EXPECT_EQ(window->FunctionList().FunctionCount(), 0);
    // A pair left behind would point to a function that no longer exists.
    EXPECT_TRUE(window->FunctionList().EntryFunctionPairs.empty());
    // The casts give the list a single element type, which the loop needs because the buttons are
    // of different classes.
    for (QWidget *w : {static_cast<QWidget *>(window->effacerentrees), static_cast<QWidget *>(window->haut),
                       static_cast<QWidget *>(window->bas),
                       static_cast<QWidget *>(window->SpeedButtonOpenRichEditView)})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    for (QAction *a : {window->TBItemPrintEntries, window->TBItemPrintEntriesToolBar,
                       window->TBItemOpenRichEditView, window->TBItemEffacerEntreeCours})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    EXPECT_EQ(status(), QStringLiteral("?"));
    EXPECT_EQ(entryNumber(), QStringLiteral("Entrée   1"));
}

TEST_F(EditorTest, ClearingTheTextKeepsTheEntriesAndTheEraseButtonsRedraw)
{
    type(window, QStringLiteral("x^2"));
    window->RichEditFonction->SetAllText(QStringLiteral("sin(x)"), window->RichEditFonction->TypingFormat());
    // Set by hand to stand for an operator illustration on show. Clearing the text must also put
    // the usual prompt back.
    window->LabelEntrezVotreFonction->setText(QStringLiteral("illustration 1/2 de sin"));
    window->cmdRichEditFonctionRaz->click();
    EXPECT_TRUE(text().isEmpty());
    EXPECT_EQ(window->LabelEntrezVotreFonction->text(), QStringLiteral("entrez vos fonctions"));
    EXPECT_EQ(entries().size(), 1);
    EXPECT_EQ(window->FunctionList().FunctionCount(), 1);

    // "tracer" analyses the entry; "effacer" erases the graph and its functions.
    window->RichEditFonction->SetAllText(QStringLiteral("x^3"), window->RichEditFonction->TypingFormat());
    window->cmdGraph->click();
    EXPECT_EQ(entries().size(), 2);
    // Erasing the graph takes the functions but not the entries, so both can still be recalled.
    window->cmdRaz->click();
    EXPECT_EQ(window->FunctionList().FunctionCount(), 0);
    EXPECT_EQ(entries().size(), 2);
}

TEST_F(EditorTest, ACalculatorButtonDroppedOnTheEditorInsertsItsTemplate)
{
    QWidget calculator;
    calculator.setObjectName(QStringLiteral("Form1"));
    // The buttons are local objects with a local parent declared before them. They are destroyed
    // first and leave the parent, which would otherwise try to delete them itself.
    QPushButton sinKey(QStringLiteral("sin(x)"), &calculator);
    QPushButton divKey(QStringLiteral("div(x; y)"), &calculator);
    window->Button1EndDrag(&sinKey, window->RichEditFonction);
    // The argument names of the caption are dropped and the brackets kept. The caret goes just
    // after the opening one: "sin(" has four characters, so it stands at 4.
    EXPECT_EQ(text(), QStringLiteral("sin()"));
    EXPECT_EQ(window->RichEditFonction->CaretPosition(), 4);
    window->RichEditFonction->Clear();
    window->Button1EndDrag(&divKey, window->RichEditFonction);
    // With two arguments the separator stays, and the caret waits at the place of the first.
    EXPECT_EQ(text(), QStringLiteral("div(;)"));
    EXPECT_EQ(window->RichEditFonction->CaretPosition(), 4);
    // A button of another window, or a target that is no entry box, inserts nothing.
    QWidget other;
    QPushButton stray(QStringLiteral("cos(x)"), &other);
    window->RichEditFonction->Clear();
    window->Button1EndDrag(&stray, window->RichEditFonction);
    // This time the button is a proper calculator key and the target is wrong; the call before had
    // it the other way round.
    window->Button1EndDrag(&sinKey, window->ButtonOk);
    EXPECT_TRUE(text().isEmpty());
}

} // namespace

// A fresh window's editor types in the entry font: its size in points, drawn in an installed
// family (the family fontconfig matches for a stored name this system lacks), while the text
// keeps the stored name; the characters on the screen are as tall as that size makes them.
TEST_F(EditorTest, AFreshEditorTypesInTheEntryFontDrawnInAnInstalledFamily)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const TextOptions &t = textOptions();
    TEntryRichEdit *e = window->RichEditFonction;
    e->setFocus();
    QTest::keyClicks(e, QStringLiteral("abs"));
    const TRichCharFormat f = e->CharFormatAt(1);
    EXPECT_EQ(f.Name, t.POLNAME_ALL);
    EXPECT_EQ(f.Size, t.POLSIZE_ALL);
    QTextCursor c(e->document());
    // The character format at a cursor is that of the character before it, so position 2 gives the
    // b, the same character as CharFormatAt(1) above.
    c.setPosition(2);
    const QFont drawn = c.charFormat().font();
    const QString family = drawn.families().value(0, drawn.family());
    EXPECT_TRUE(QFontDatabase::hasFamily(family)) << family.toStdString();
    // QFontInfo describes the font really used for drawing, not the one asked for. One point of
    // difference is allowed for sizes the system rounds.
    const QFontInfo info(drawn);
    EXPECT_NEAR(info.pointSizeF(), t.POLSIZE_ALL, 1.0);
    // On the screen: the letters' ink is as tall as the font's ascent, give or take (the caret
    // is not drawn).
    e->clearFocus();
    QCoreApplication::processEvents();
    const QImage shot = e->viewport()->grab().toImage();
    // Starting values that cross: if no dark pixel is found, bottom stays at -1, below top, and
    // the check after the loop fails with its message.
    int top = shot.height(), bottom = -1;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (qGray(shot.pixel(x, y)) < 160) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GE(bottom, top) << "nothing drawn";
    // Half the ascent is enough, as the height of letters differs between families: with an ascent
    // of 16 pixels the ink must span at least 8 rows.
    EXPECT_GE(bottom - top + 1, QFontMetrics(drawn).ascent() / 2);
}
