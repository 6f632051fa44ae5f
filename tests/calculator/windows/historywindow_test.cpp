// The history window: records in order and in the history font, the text file of its displayed
// lines, the save dialog, the caret status, the close ticks and the font controls.
#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolBar>

#include <unistd.h>

#include "windowfixture.h"
#include "calculator/windows/historywindow.h"
#include "calculator/main/tform1.h"
#include "calculator/windows/tformdata.h"
#include "common/files/fileaccess.h"
#include "controls/entries/richeditsearch.h"
#include "documents/documentcommands.h"
#include "graph2d/window/headlessworkspace.h"
#include "platform/messagedialog.h"
#include "platform/richprint.h"

using namespace jorvane;

namespace {

// Drives a live history window and checks its text, files, status line and dialogs from outside.
// The fixture builds the shared data and the main form anew for each test, and open() then puts
// the window behind the global FHistoriqueRef(). Records reach it through the form, which leaves
// them in the shared data while there is no window, or straight through
// RichEditHistoriqueAddString. Dialogs are answered by runners installed in the test. Saved files
// are read back as raw bytes, and a file that cannot be opened reads the same as an empty one, so
// tests check the result of the save as well.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class HistoryWindow : public WindowFixture {
protected:
    // The form is built on a raw pointer to the data, so the data must exist first. The
    // directories are reset because the remembered history file is shared state and would
    // otherwise carry over from the test before.
    void SetUp() override
    {
        WindowFixture::SetUp();
        directories().reset();
        data = std::make_unique<TFormData>();
        form = std::make_unique<TForm1>(data.get());
    }
    // Goes from dependent to owner: the window was given the form and the form was given the data.
    // Deleting a null window is harmless, which covers tests that have already deleted theirs. The
    // runners are global and capture locals of the test by reference, so they must not outlive it.
    void TearDown() override
    {
        delete FHistoriqueRef();
        form.reset();
        data.reset();
        documentState().reset();
        setDocumentWorkspace(nullptr);
        setSystemDialogRunner(nullptr);
        setMessageBoxRunner(nullptr);
        WindowFixture::TearDown();
    }
    // The window is kept in the global reference, where the form and the helpers find it, and is
    // deleted by TearDown or by the test itself. The fixed width of 420 is what makes the long
    // paragraph of the file test wrap.
    TFHistorique &open()
    {
        FHistoriqueRef() = new TFHistorique(form.get());
        FHistoriqueRef()->resize(420, 300);
        FHistoriqueRef()->show();
        return *FHistoriqueRef();
    }
    // Needs a window: the global reference is followed without a check.
    QString status() const { return FHistoriqueRef()->StatusPanel0->text(); }

    std::unique_ptr<TFormData> data;
    std::unique_ptr<TForm1> form;
};

// Records separate lines with a bare \r and begin with their breaks. With two, as here, a record
// leaves an empty line between itself and the text before it. With one, as in recordC, it goes on
// the very next line.
const QString recordA = QStringLiteral("\r\rJorvane: x=0; y=0; 1+1\r => 2");
const QString recordB = QStringLiteral("\r\rGraphique 2D n°1: sin(x)\r[analysé et tracé]");
const QString recordC = QStringLiteral("\r[mémorisé]");

} // namespace

TEST_F(HistoryWindow, FirstOpeningShowsTheWaitingRecordsInOrderInTheHistoryFontAndKeepsTheMark)
{
    // The window is deleted at the end of each pass, so the second pass again starts with records
    // that have to wait in the shared data.
    for (const bool modified : {false, true}) {
        for (const QString &r : {recordA, recordB, recordC})
            form->AddHistoryLine(r);
        // Set after the records are queued and just before the window opens, so the check below
        // sees only what opening and filling the window do to the mark.
        DocModified().SetModified(modified);
        TFHistorique &h = open();
        h.AddRecordsKeepingModified(data->TakePendingHistory());
        EXPECT_EQ(DocModified().Modified, modified);
        const QTextDocument &doc = *h.RichEditHistorique->document();
        EXPECT_EQ(doc.toPlainText(), QStringLiteral("\n\nJorvane: x=0; y=0; 1+1\n => 2\n\nGraphique "
                                                    "2D n°1: sin(x)\n[analysé et tracé]\n[mémorisé]"));
        // A cursor reports the format of the character before it, hence the step of one character
        // into each block. In an empty block that step would land in the next one, so those are
        // skipped.
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
            if (b.text().isEmpty())
                continue;
            QTextCursor c(b);
            c.movePosition(QTextCursor::NextCharacter);
            const QTextCharFormat g = c.charFormat();
            EXPECT_EQ(g.fontFamilies().toStringList().value(0), QStringLiteral("Microsoft Sans Serif"));
            EXPECT_EQ(g.fontPointSize(), 8);
            EXPECT_EQ(g.fontWeight(), QFont::Bold);
        }
        // Once it exists, records go straight to it and mark the work modified.
        DocModified().SetModified(false);
        form->AddHistoryLine(recordC);
        EXPECT_TRUE(data->PendingHistory().isEmpty());
        EXPECT_TRUE(doc.toPlainText().endsWith(QStringLiteral("[mémorisé]\n[mémorisé]")));
        EXPECT_TRUE(DocModified().Modified);
        // Not while a document is loading.
        DocModified().SetModified(false);
        // The flag is shared state and is lowered again straight after the call, otherwise later
        // records would go on leaving the mark alone.
        busyState().DocumentLoading = true;
        form->AddHistoryLine(recordC);
        busyState().DocumentLoading = false;
        EXPECT_FALSE(DocModified().Modified);
        delete FHistoriqueRef();
        // Deleting the window must also empty the global reference, since the form would otherwise
        // send the next record to a dead object.
        EXPECT_EQ(FHistoriqueRef(), nullptr);
    }
}

TEST_F(HistoryWindow, TheFileHoldsTheDisplayedLinesEachEndedByCrLf)
{
    TFHistorique &h = open();
    const QString path = dir.filePath(QStringLiteral("h.txt"));
    // An empty history writes an empty file.
    ASSERT_TRUE(h.EnregistrerHistorique(path));
    EXPECT_EQ(bytesOf(path), QByteArray());
    h.RichEditHistoriqueAddString(recordA);
    h.RichEditHistoriqueAddString(recordB);
    ASSERT_TRUE(h.EnregistrerHistorique(path));
    // The files' character set: "°" is B0, "é" E9.
    EXPECT_EQ(bytesOf(path), QByteArray("\r\n\r\nJorvane: x=0; y=0; 1+1\r\n => 2\r\n\r\nGraphique 2D "
                                        "n\xB0"
                                        "1: sin(x)\r\n[analys\xE9 et trac\xE9]\r\n"));
    // A successful save also makes its path the remembered history file, which a later plain save
    // reuses.
    EXPECT_EQ(directories().lastUsedFile(FileKind::Histories), path);

    // A long paragraph is written as the lines it is shown on.
    h.RichEditHistorique->clear();
    // The words mot0 to mot79 joined by spaces make 40 + 350 + 79 = 469 characters, far more than
    // one line of the window can hold.
    QStringList words;
    for (int i = 0; i < 80; ++i)
        words << QStringLiteral("mot%1").arg(i);
    const QString paragraph = words.join(QLatin1Char(' '));
    h.RichEditHistoriqueAddString(paragraph);
    // Lets pending layout and resize work finish, because the save depends on where the lines
    // break on screen.
    QApplication::processEvents();
    ASSERT_TRUE(h.EnregistrerHistorique(path));
    const QString text = QString::fromLatin1(bytesOf(path));
    ASSERT_TRUE(text.endsWith(QStringLiteral("\r\n")));
    // The last CR LF is cut off first, as splitting would otherwise yield an extra empty line at
    // the end.
    const QStringList lines = text.chopped(2).split(QStringLiteral("\r\n"));
    EXPECT_GT(lines.size(), 3);
    // Joining with nothing in between gives the paragraph back, so the space at each wrap stays in
    // the file at the end of its line and no character is lost or added.
    EXPECT_EQ(lines.join(QString()), paragraph);
    const QFontMetrics metrics(QTextCursor(h.RichEditHistorique->document()).charFormat().font());
    for (const QString &line : lines) {
        EXPECT_FALSE(line.contains(QLatin1Char('\r')) || line.contains(QLatin1Char('\n')));
        // Trimmed because the space kept at a wrap may hang past the right edge.
        EXPECT_LE(metrics.horizontalAdvance(line.trimmed()), h.RichEditHistorique->viewport()->width());
    }
}

TEST_F(HistoryWindow, SaveAsAddsTheExtensionRemembersTheNameWrittenAndRefusesTxtAlone)
{
    TFHistorique &h = open();
    h.RichEditHistoriqueAddString(recordA);
    QString typed, proposed, title;
    int runs = 0;
    // Stands in for the user: it notes the title and the proposed name, then types the name of the
    // current case. Any dialog other than a file dialog is rejected, and so is an empty name,
    // which plays the cancel button.
    setSystemDialogRunner([&](QDialog &d) {
        ++runs;
        auto *f = qobject_cast<QFileDialog *>(&d);
        if (!f)
            return int(QDialog::Rejected);
        title = f->windowTitle();
        proposed = QFileInfo(f->selectedFiles().value(0)).fileName();
        if (typed.isEmpty())
            return int(QDialog::Rejected);
        f->selectFile(typed);
        return int(QDialog::Accepted);
    });
    const QByteArray first = "\r\n\r\nJorvane: x=0; y=0; 1+1\r\n => 2\r\n";
    struct Case {
        const char *typed;   // "" cancels the dialog
        const char *written; // nullptr: nothing written
    };
    // The order matters, as the name remembered by one case is what the next one proposes. The
    // cancelled case and the bare extension must leave that memory as it was, while "Historique"
    // leaves "Historique.txt" for the last case to offer.
    const Case cases[] = {{"", nullptr}, {".txt", nullptr}, {"Historique", "Historique.txt"}, {"h2.txt", "h2.txt"}};
    for (const Case &c : cases) {
        const QString before = directories().lastUsedFile(FileKind::Histories);
        typed = *c.typed ? dir.filePath(QLatin1String(c.typed)) : QString();
        h.TBItemSaveUnderClick();
        EXPECT_EQ(title, QStringLiteral("Enregistrement de l'historique sous..."));
        EXPECT_EQ(proposed, before.isEmpty() ? QStringLiteral("Historique.txt") : QFileInfo(before).fileName())
            << c.typed;
        if (!c.written) {
            EXPECT_EQ(directories().lastUsedFile(FileKind::Histories), before) << c.typed;
            continue;
        }
        const QString written = dir.filePath(QLatin1String(c.written));
        EXPECT_EQ(bytesOf(written), first) << c.typed;
        EXPECT_EQ(directories().lastUsedFile(FileKind::Histories), written);
    }
    // Neither the bare extension nor the name without its extension may exist, which shows that
    // the extension is settled before anything is written.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral(".txt"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("Historique"))));
    // A plain save goes to the remembered file without asking.
    const int asked = runs;
    h.RichEditHistoriqueAddString(recordC);
    h.TBItemSaveClick();
    EXPECT_EQ(runs, asked);
    EXPECT_EQ(bytesOf(dir.filePath(QStringLiteral("h2.txt"))), first + "[m\xE9moris\xE9]\r\n");
    // The earlier file keeps its single record, so the plain save went only to the last name
    // remembered.
    EXPECT_EQ(bytesOf(dir.filePath(QStringLiteral("Historique.txt"))), first);
}

TEST_F(HistoryWindow, AFileThatCannotBeWrittenIsKeptAndTheFailureShown)
{
    TFHistorique &h = open();
    h.RichEditHistoriqueAddString(recordA);
    const QString remembered = dir.filePath(QStringLiteral("avant.txt"));
    // A name set by hand, so that a failed save which replaced it would be noticed.
    directories().lastUsedFile(FileKind::Histories) = remembered;
    // This target is tried whoever runs the test, so there is a failing save even for the
    // superuser.
    QStringList targets = {QStringLiteral("/proc/version")};
    const QString locked = dir.filePath(QStringLiteral("verrou"));
    QDir().mkdir(locked);
    const QString inLocked = locked + QStringLiteral("/h.txt");
    ASSERT_TRUE(SaveBytesToFile(inLocked, "ancien"));
    if (geteuid() != 0) { // a read-only folder does not stop the superuser
        // Only the folder loses its write permission, not the file in it. A save that simply
        // overwrote the file in place would succeed here, so the expected failure depends on the
        // save needing write access to the folder.
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        targets << inLocked;
    }
    QString caption, text;
    setMessageBoxRunner([&](QMessageBox &box) {
        caption = box.windowTitle();
        text = box.text();
        return int(QMessageBox::Ok);
    });
    for (const QString &target : targets) {
        const QByteArray old = bytesOf(target);
        // Emptied for each target, so a caption left from the previous failure cannot pass for a
        // new message.
        caption.clear();
        EXPECT_FALSE(h.EnregistrerHistorique(target));
        EXPECT_EQ(caption, QStringLiteral("Enregistrement impossible!"));
        EXPECT_EQ(text, QStringLiteral("Le fichier ") + target
                            + QStringLiteral("\rne peut être ouvert pour l'écriture.\rLe fichier est "
                                             "peut-être protégé en écriture ou le disque est plein."));
        EXPECT_EQ(bytesOf(target), old);
        EXPECT_EQ(directories().lastUsedFile(FileKind::Histories), remembered);
    }
    // Write access is given back so that the folder and the file in it can be removed afterwards.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(HistoryWindow, StatusShowsTheCaretLineAndColumnAndTheLineReachedByShiftUp)
{
    TFHistorique &h = open();
    QTextEdit *edit = h.RichEditHistorique;
    // Three lines with the caret left after "hi". Both numbers count from 1, so two characters
    // before the caret give column 3.
    h.RichEditHistoriqueAddString(QStringLiteral("abc\rdefg\rhi"));
    EXPECT_EQ(status(), QStringLiteral("Ligne   3  Colonne   3"));
    QTextCursor c = edit->textCursor();
    c.setPosition(1);
    edit->setTextCursor(c);
    EXPECT_EQ(status(), QStringLiteral("Ligne   1  Colonne   2"));
    // Up on the first line would leave the text: dropped.
    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_EQ(edit->textCursor().position(), 1);
    EXPECT_EQ(status(), QStringLiteral("Ligne   1  Colonne   2"));
    // The first line takes positions 0 to 2 and its break position 3, so the second line starts at
    // 4. Position 7 then has three characters before it on that line, which is column 4.
    c.setPosition(7); // "def|g"
    edit->setTextCursor(c);
    EXPECT_EQ(status(), QStringLiteral("Ligne   2  Colonne   4"));
    // The end of the selection stays on line 2; the line shown is the one reached.
    QTest::keyClick(edit, Qt::Key_Up, Qt::ShiftModifier);
    // A start below 4 means the moving end has reached the first line, while the anchor stays at
    // 7.
    EXPECT_LT(edit->textCursor().selectionStart(), 4);
    EXPECT_EQ(edit->textCursor().selectionEnd(), 7);
    EXPECT_TRUE(status().startsWith(QStringLiteral("Ligne   1  ")));
    // The next key clears it.
    QTest::keyClick(edit, Qt::Key_Down);
    EXPECT_TRUE(status().startsWith(QStringLiteral("Ligne   2  ")));
}

TEST_F(HistoryWindow, ClosingHidesItAndUnticksTheItemsThatOpenIt)
{
    TFHistorique &h = open();
    const QList<QAction *> items = {form->ActionFHistorique, form->OcmdFHistorique};
    for (QAction *a : items)
        EXPECT_TRUE(a->isChecked()) << a->objectName().toStdString();
    h.close();
    EXPECT_FALSE(h.isVisible());
    // Closing only hides the window. The object and its reference remain, so the text is kept and
    // records still have somewhere to go.
    EXPECT_EQ(FHistoriqueRef(), &h);
    for (QAction *a : items)
        EXPECT_FALSE(a->isChecked()) << a->objectName().toStdString();
}

TEST_F(HistoryWindow, FontControlsChangeTheWholeTextWithinTheSizesAndLeaveTheMark)
{
    TFHistorique &h = open();
    h.RichEditHistoriqueAddString(recordA);
    DocModified().SetModified(false);
    // Reads the size at the very end of the text, so a change that reached only the beginning
    // would not pass.
    auto sizeOfText = [&] {
        QTextCursor c(h.RichEditHistorique->document());
        c.movePosition(QTextCursor::End);
        return c.charFormat().fontPointSize();
    };
    struct Case {
        const char *typed;
        int size; // the size in force afterwards
    };
    // Each case starts from the size left by the one before. "0", "401" and "abc" are refused and
    // leave the 12 in force, an empty entry counts as 1, and 400 is the largest size accepted.
    const Case cases[] = {{"12", 12}, {"0", 12}, {"401", 12}, {"abc", 12}, {"", 1}, {"400", 400}, {"9", 9}};
    for (const Case &c : cases) {
        h.ComboBoxFontSizesChange(QLatin1String(c.typed));
        EXPECT_EQ(HistoryFont().Size, c.size) << c.typed;
        EXPECT_EQ(sizeOfText(), c.size) << c.typed;
    }
    // Bold is on by design: the item takes it off the whole text.
    EXPECT_TRUE(h.TBItemGras->isChecked());
    h.TBItemGras->trigger();
    // The lowest bit of the style stands for bold.
    EXPECT_EQ(HistoryFont().Style & 1, 0);
    // The record opens with two breaks, so blocks 0 and 1 are empty and the first visible text is
    // in block 2.
    QTextCursor first(h.RichEditHistorique->document()->findBlockByNumber(2));
    first.movePosition(QTextCursor::NextCharacter);
    EXPECT_EQ(first.charFormat().fontWeight(), QFont::Normal);
    EXPECT_FALSE(DocModified().Modified);
    // The font dialog's choice becomes the history font.
    h.FontEdit1Accept(QFont(QStringLiteral("DejaVu Sans"), 14), Qt::blue);
    EXPECT_EQ(HistoryFont().Size, 14);
    EXPECT_EQ(HistoryFont().Color, QColor(Qt::blue));
    // The size box has to follow a font chosen in the dialog, or it would show a size no longer in
    // force.
    EXPECT_EQ(h.ComboBoxFontSizes->currentText(), QStringLiteral("14"));
    EXPECT_FALSE(DocModified().Modified);
}

TEST_F(HistoryWindow, ADocumentCarriesTheWindowsLines)
{
    TFHistorique &h = open();
    h.RichEditHistoriqueAddString(recordA);
    // The two leading breaks of the record give two empty lines before its text, four lines in
    // all.
    const QStringList lines = {QString(), QString(), QStringLiteral("Jorvane: x=0; y=0; 1+1"),
                               QStringLiteral(" => 2")};
    EXPECT_EQ(form->HistoryLines(), lines);
    THeadlessDocumentWorkspace workspace;
    setDocumentWorkspace(&workspace);
    const QString path = dir.filePath(QStringLiteral("w.jdf"));
    qint64 size = 0;
    ASSERT_TRUE(SaveDocument(path, size, false, false));
    // Emptied between saving and opening, so the lines found afterwards can only have come from
    // the document. The mark is cleared next, because opening must not set it.
    h.RichEditHistorique->clear();
    DocModified().SetModified(false);
    ASSERT_TRUE(OpenDocument(path));
    EXPECT_EQ(form->HistoryLines(), lines);
    EXPECT_EQ(h.RichEditHistorique->toPlainText(), QStringLiteral("\n\nJorvane: x=0; y=0; 1+1\n => 2"));
    EXPECT_FALSE(DocModified().Modified);
    // Without the window the lines wait in the shared data, and show as lines in the window
    // made for them, after the records of the lines analysed meanwhile.
    delete FHistoriqueRef();
    form->SetHistoryLines(lines);
    EXPECT_EQ(form->HistoryLines(), lines);
    data->AddPendingHistory(recordA);
    // Added after existing lines, the record brings three more and not four: its first break ends
    // the last line and only the second leaves an empty one. That makes 4 + 3 = 7 lines.
    const QStringList both = lines + QStringList{QString(), lines[2], lines[3]};
    EXPECT_EQ(form->HistoryLines(), both);
    form->cmdFHistoriqueClick();
    ASSERT_NE(FHistoriqueRef(), nullptr);
    EXPECT_EQ(FHistoriqueRef()->RichEditHistorique->toPlainText(),
              QStringLiteral("\n\nJorvane: x=0; y=0; 1+1\n => 2\n\nJorvane: x=0; y=0; 1+1\n => 2"));
    EXPECT_EQ(form->HistoryLines(), both);
}

TEST_F(HistoryWindow, TheReplaceDialogFindsWithTheFindDialogsOptionsAndReplacesNothing)
{
    TFHistorique &h = open();
    h.RichEditHistoriqueAddString(QStringLiteral("\r\rJorvane: x=0; y=0; 1+1\r => 2\r\rJorvane: 1+1"));
    const QString before = h.RichEditHistorique->toPlainText();
    EXPECT_TRUE(h.SearchFind1->isEnabled());
    QStringList questions;
    // Answers No to each question and keeps its title, which is how the test knows that a search
    // ended without a hit.
    setMessageBoxRunner([&](QMessageBox &box) {
        questions << box.windowTitle();
        return int(QMessageBox::No);
    });
    TModalFindDialog &replace = *h.SearchReplace1Dialog;
    replace.SetFindText(QStringLiteral("JORVANE"));
    replace.SetDown(true);
    replace.SetMatchCase(false);
    // The two dialogs are set to disagree on case. "JORVANE" is found only if case is ignored, so
    // the result tells whose option was used.
    h.SearchFind1Dialog->SetMatchCase(true);
    h.SearchFind1Dialog->show();
    // The search runs down from the caret, so it is put at the start to have both occurrences
    // ahead of it.
    QTextCursor start(h.RichEditHistorique->document());
    h.RichEditHistorique->setTextCursor(start);
    // Case is the find dialog's: no hit, the question is asked, the find dialog closes.
    emit replace.Find();
    EXPECT_EQ(questions, QStringList{QStringLiteral("Recherche vers le bas...")});
    EXPECT_FALSE(h.SearchFind1Dialog->isVisible());
    EXPECT_FALSE(h.RichEditHistorique->textCursor().hasSelection());
    h.SearchFind1Dialog->SetMatchCase(false);
    for (int hit = 0; hit < 2; ++hit) {
        emit replace.Find();
        const QTextCursor c = h.RichEditHistorique->textCursor();
        EXPECT_EQ(c.selectedText(), QStringLiteral("Jorvane"));
        // The first occurrence is at position 2, after the two empty lines. Looking from 3 skips
        // it and gives the second, so the second search must have gone on from the first hit.
        EXPECT_EQ(c.selectionStart(), before.indexOf(QStringLiteral("Jorvane"), hit ? 3 : 0));
    }
    EXPECT_EQ(h.RichEditHistorique->toPlainText(), before);
    // An empty history offers no search.
    h.RichEditHistorique->clear();
    EXPECT_FALSE(h.SearchFind1->isEnabled());
}

TEST_F(HistoryWindow, RightClickOffersTheStandardItemsAndTheTogglesHideTheBars)
{
    // Zeroed first, so the margins checked below must have been set by making the window. At 1000
    // for 1 cm, the unit is a hundredth of a millimetre.
    PageMargins() = TPrintMargins{0, 0, 0, 0};
    TFHistorique &h = open();
    // Made with margins of 1 cm.
    EXPECT_EQ(PageMargins().Left, 1000);
    EXPECT_EQ(PageMargins().Bottom, 1000);
    // A text edit receives its mouse events on the viewport, so the click goes there and not to
    // the edit itself.
    for (QWidget *w : {h.RichEditHistorique->viewport(), static_cast<QWidget *>(h.StatusBar)}) {
        QTest::mouseClick(w, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
        auto *menu = h.findChild<QMenu *>(QStringLiteral("StandardPopup"));
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->actions(), h.TBToolbarStandard->actions());
        // Removed before the next click, so that the lookup by name cannot return the menu of the
        // previous widget.
        delete menu;
    }
    struct Toggle {
        const char *item;
        QWidget *bar;
    };
    const Toggle toggles[] = {{"TBVisibilityToggleItem2", h.TBToolbarStandard},
                              {"TBVisibilityToggleItem1", h.TBToolbarFont},
                              {"TBVisibilityToggleItemStatusBar", h.StatusBar}};
    for (const Toggle &t : toggles) {
        auto *a = h.findChild<QAction *>(QLatin1String(t.item));
        ASSERT_NE(a, nullptr) << t.item;
        EXPECT_TRUE(t.bar->isVisible()) << t.item;
        // The first trigger hides the bar and the second brings it back, so each toggle starts
        // with the bars all visible.
        a->trigger();
        EXPECT_FALSE(t.bar->isVisible()) << t.item;
        a->trigger();
        EXPECT_TRUE(t.bar->isVisible()) << t.item;
    }
}

TEST_F(HistoryWindow, PasteTakesPlainTextOnlyIntoTheFocusedTextOfTheActiveWindow)
{
    TFHistorique &h = open();
    // Offers the same clipboard content in two forms with different words, so the pasted text
    // shows which one was taken. The clipboard takes ownership of the object.
    auto *mime = new QMimeData;
    mime->setText(QStringLiteral("collé"));
    mime->setHtml(QStringLiteral("<b>gras</b>"));
    QApplication::clipboard()->setMimeData(mime);
    // Without the focus the paste must do nothing, even though the clipboard holds usable text.
    h.RichEditHistorique->clearFocus();
    h.EditPaste1Execute();
    EXPECT_TRUE(h.RichEditHistorique->toPlainText().isEmpty());
    h.activateWindow();
    h.RichEditHistorique->setFocus();
    // The second half needs a window that is really active, which some platforms cannot give to a
    // test, so it is skipped there and not failed.
    if (!QTest::qWaitForWindowActive(&h) || !h.RichEditHistorique->hasFocus())
        GTEST_SKIP() << "no window activation on this platform";
    h.EditPaste1Execute();
    EXPECT_EQ(h.RichEditHistorique->toPlainText(), QStringLiteral("collé"));
}

TEST_F(HistoryWindow, PrintingTakesTheSelectionOrTheWholeText)
{
    TFHistorique &h = open();
    // Each record adds three lines, about 600 in all, enough to fill more than two pages.
    for (int i = 0; i < 200; ++i)
        h.RichEditHistoriqueAddString(QStringLiteral("\r\rJorvane: x=0; y=0; %1+1\r => %2").arg(i).arg(i + 1));
    // The printer is shared, so the settings made here are the ones the window prints with. PDF
    // output sends the pages to a file where they can be counted.
    QPrinter &printer = CurrentPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    bool offered = false;
    // Accepts the print dialog without showing it and notes whether it offered to print the
    // selection.
    setSystemDialogRunner([&](QDialog &d) {
        auto *p = qobject_cast<QPrintDialog *>(&d);
        offered = p && p->testOption(QAbstractPrintDialog::PrintSelection);
        return int(p ? QDialog::Accepted : QDialog::Rejected);
    });
    // Prints to the named file and counts its page objects, or returns -1 if there is no file. The
    // pattern refuses a letter after "/Page", so the "/Pages" entry of the page tree is not
    // counted.
    auto pages = [&](const QString &name) {
        const QString file = dir.filePath(name);
        printer.setOutputFileName(file);
        h.TBItemPrintClick();
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        return int(QString::fromLatin1(f.readAll()).count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"))));
    };
    printer.setPrintRange(QPrinter::AllPages);
    const int all = pages(QStringLiteral("tout.pdf"));
    // Nothing is selected yet, so the choice must not be offered.
    EXPECT_FALSE(offered);
    EXPECT_GT(all, 2);
    QTextCursor c(h.RichEditHistorique->document());
    c.setPosition(10);
    // Fifty characters, which fit on a single page, so a count of 1 shows that the rest was left
    // out.
    c.setPosition(60, QTextCursor::KeepAnchor);
    h.RichEditHistorique->setTextCursor(c);
    printer.setPrintRange(QPrinter::Selection);
    EXPECT_EQ(pages(QStringLiteral("selection.pdf")), 1);
    EXPECT_TRUE(offered);
    // The text is still selected here. The range chosen on the printer decides, so the page count
    // must equal that of the first run.
    printer.setPrintRange(QPrinter::AllPages);
    EXPECT_EQ(pages(QStringLiteral("tout2.pdf")), all);
    EXPECT_EQ(dialogs.MessageCount, 0);
}
