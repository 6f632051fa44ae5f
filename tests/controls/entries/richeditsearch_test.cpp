/*
 * Checks repeated text search in a rich edit, driven by a find dialog, and the plain string search
 * FindOccurrence. A fixture holds the edit and the dialog, and replaces the message box runner so
 * that questions are recorded and answered by code. Each step searches from the current selection,
 * so a test sets the dialog and selection first, then steps and reads back the new selection, the
 * dialog's direction and the recorded texts.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <QTextEdit>

#include "../../platform/qtapp.h"
#include "common/program/dialogs.h"
#include "controls/entries/richeditsearch.h"
#include "platform/messagedialog.h"

using namespace jorvane;

namespace {
class SearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testApplication();
        dialog = new TModalFindDialog;
        edit.setPlainText(QStringLiteral("abc x abc\nx abc"));
        // The runner captures this, so TearDown has to clear it before the fixture goes away. A
        // box that offers Yes is answered through answerYes and must then also have a No button;
        // any other box is closed with Ok.
        setMessageBoxRunner([this](QMessageBox &box) {
            texts << box.text();
            captions << box.windowTitle();
            pictures << box.iconPixmap();
            const QMessageBox::StandardButton b = box.standardButtons() & QMessageBox::Yes
                                                      ? (answerYes ? QMessageBox::Yes : QMessageBox::No)
                                                      : QMessageBox::Ok;
            box.button(b)->click();
            return int(b);
        });
    }
    void TearDown() override
    {
        delete dialog;
        setMessageBoxRunner(nullptr);
    }
    void select(int from, int to)
    {
        QTextCursor c = edit.textCursor();
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        edit.setTextCursor(c);
    }
    int selected() const { return edit.textCursor().selectionStart(); }
    bool step() { return SearchRichEditFind(edit, *dialog, QColor(10, 20, 30)); }
    // Declared before edit, because members are constructed in order and destroyed in reverse: the
    // application object has to outlive the widget.
    TestApp app;
    QTextEdit edit;
    TModalFindDialog *dialog = nullptr;
    QStringList texts, captions;
    QList<QPixmap> pictures;
    bool answerYes = true;
};

// The text has 15 positions, with the newline at 9, so "abc" starts at 0, 6 and 12.
TEST_F(SearchTest, DownPastTheLastHitAndYesFindsTheLastHitAbove)
{
    dialog->SetFindText(QStringLiteral("abc"));
    dialog->SetDown(true);
    select(0, 0);
    ASSERT_TRUE(step());
    EXPECT_EQ(selected(), 0);
    ASSERT_TRUE(step());
    EXPECT_EQ(selected(), 6);
    ASSERT_TRUE(step());
    EXPECT_EQ(selected(), 12);
    EXPECT_TRUE(texts.isEmpty());
    // Nothing below: asked, Yes, and the last hit above the selection (6) is selected.
    ASSERT_TRUE(step());
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts[0], QStringLiteral("Texte 'abc' non trouvé vers le bas.\rContinuer vers le haut ?"));
    EXPECT_EQ(captions[0], QStringLiteral("Recherche vers le bas..."));
    EXPECT_EQ(selected(), 6);
    // Answering Yes also turns the dialog round, so a further step would go on upwards.
    EXPECT_FALSE(dialog->Down());
    EXPECT_EQ(pictures[0].toImage().pixelColor(0, 0), QColor(10, 20, 30));
    EXPECT_EQ(edit.textCursor().selectedText(), QStringLiteral("abc"));
}

TEST_F(SearchTest, UpFromTheStartAndYesSearchesTheRestThenNothingEnds)
{
    dialog->SetFindText(QStringLiteral("x"));
    dialog->SetDown(false);
    // Shown so that the later isVisible() check proves that the failed search closed it.
    dialog->show();
    select(0, 0);
    ASSERT_TRUE(step());
    EXPECT_EQ(texts.value(0), QStringLiteral("Texte 'x' non trouvé vers le haut.\rContinuer vers le bas ?"));
    EXPECT_EQ(captions.value(0), QStringLiteral("Recherche vers le haut..."));
    EXPECT_EQ(selected(), 4);
    EXPECT_TRUE(dialog->Down());
    // A text found nowhere: the question, Yes, then the information box and the dialog closed.
    texts.clear();
    captions.clear();
    dialog->SetFindText(QStringLiteral("zz"));
    EXPECT_FALSE(step());
    ASSERT_EQ(texts.size(), 2);
    // The Yes above left the dialog searching down, so the question is about down, and this box
    // names the second direction, up.
    EXPECT_EQ(texts[1], QStringLiteral("Texte 'zz' non trouvé vers le haut.\r"));
    EXPECT_EQ(captions[1], QStringLiteral("Recherche vers le haut..."));
    EXPECT_FALSE(dialog->isVisible());
    // No: the search ends where it is.
    answerYes = false;
    texts.clear();
    dialog->SetDown(true);
    // Selects the final "c", which lies beyond the last "x" at 10, so the downward search has to
    // ask.
    select(14, 15);
    dialog->SetFindText(QStringLiteral("x"));
    EXPECT_FALSE(step());
    EXPECT_EQ(texts.size(), 1);
    EXPECT_EQ(selected(), 14);
}

// To is the end a hit may not pass: "abc" with To 2 gives -1, as the hit would end at 3. An
// underscore counts as part of a word, so "abc_x" is skipped, and an empty needle is never found.
TEST_F(SearchTest, CaseAndWholeWords)
{
    const struct {
        const char *Text, *Needle;
        int From, To;
        bool Case, Word;
        int Expected;
    } cases[] = {
        {"Abc abc", "abc", 0, 7, false, false, 0}, {"Abc abc", "abc", 0, 7, true, false, 4},
        {"xabc abc", "abc", 0, 8, false, true, 5}, {"abc_x abc", "abc", 0, 9, false, true, 6},
        {"abc", "abc", 0, 2, false, false, -1},    {"abcabc", "abc", 1, 6, false, false, 3},
        {"", "a", 0, 0, false, false, -1},         {"a", "", 0, 1, false, false, -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FindOccurrence(QString::fromUtf8(c.Text), QString::fromUtf8(c.Needle), c.From, c.To, c.Case,
                                 c.Word),
                  c.Expected)
            << c.Text << " / " << c.Needle;
}

} // namespace
