/*
 * Checks how the calculator window names itself, opens files of several kinds, keeps its
 * recent-file lists and starts or closes a document. Captions and dialog filters are tested
 * through static functions without a window; the rest drives a real form with files written to a
 * temporary directory. Opening follows the kind of file: a table becomes an entry, an operator
 * file adds definitions, a picture goes to the 2D window, and a file without extension is judged
 * by its header. The tests share global state (document name, modified flag, options, workspace),
 * so each sets what it relies on. Message dialogs are answered from a preset value and their last
 * text is kept for the checks.
 */
#include "calculatorwindowfixture.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <QToolBar>

#include "calculator/startup/tdocmodified.h"
#include "common/files/fileaccess.h"
#include "common/files/picturecodecs.h"
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/objects/objecttables.h"
#include "controls/widgets/recentfilelist.h"
#include "documents/operatorfile.h"
#include "graph2d/window/tfgraphiques.h"
#include "graph2d/window/windowworkspace2d.h"
#include "platform/messagedialog.h"
#include "values/evalstate.h"

using namespace jorvane;

namespace {

TEST(CalculatorCaptions, DocumentModeAndOperatorPanels)
{
    // The two panel flags choose the ending of the caption. With neither set it is the version and
    // the number mode; with one set, the version gives way to the target window. The last row sets
    // both, and the 2D graph wins over the clone.
    const struct {
        const char *prefix;
        bool real, panels2D, panelsClone;
        const char *caption;
    } cases[] = {
        {"essai (modifié) - ", false, false, false, "essai (modifié) - Jorvane2.1 [complexe]"},
        {"Document - ", true, false, false, "Document - Jorvane2.1 [réel]"},
        {"Document - ", false, true, false, "Document - Jorvane [complexe]=>Graphique 2D"},
        {"w - ", true, false, true, "w - Jorvane [réel]=>Clône graphique 2D"},
        {"w - ", true, true, true, "w - Jorvane [réel]=>Graphique 2D"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TForm1::MakeCaption(QString::fromUtf8(c.prefix), c.real, c.panels2D, c.panelsClone),
                  QString::fromUtf8(c.caption));
}

TEST(CalculatorOpenDialog, FiltersShowTheirDescriptionsAndMatchTheirPatterns)
{
    const QStringList f = TForm1::OpenDialogNameFilters();
    // The entries are checked by index, so their order counts as well as their text.
    ASSERT_EQ(f.size(), 12);
    EXPECT_EQ(f[0], QStringLiteral("Documents au format Jorvane (*.jdf) (*.jdf)"));
    // The description keeps its commas, while the second parenthesis, the one Qt reads, separates
    // the patterns with spaces.
    EXPECT_EQ(f[2], QStringLiteral("Fichiers tableau (*.jtb, *.txt, *.xls) (*.jtb *.txt *.xls)"));
    EXPECT_EQ(f[7], QStringLiteral("Icônes (*.ico) (*.ico)"));
    EXPECT_EQ(f[10], QStringLiteral("Tous les fichiers image supportés (*.bmp, *.jpg, *.jpeg, *.gif, "
                                    "*.ico, *.wmf, *.emf) (*.bmp *.jpg *.jpeg *.gif *.ico *.wmf *.emf)"));
    // The pattern becomes a bare star, since *.* would leave out names that have no dot.
    EXPECT_EQ(f[11], QStringLiteral("Tous les fichiers (*.*) (*)"));
}

class CalculatorFiles : public CalculatorWindowFixture {
protected:
    // The documents are read and written with the windows' shares, as after start-up; an
    // earlier test's start-up left its own installed otherwise.
    void SetUp() override
    {
        CalculatorWindowFixture::SetUp();
        // Set after the base SetUp so that this workspace is the one in force when the test body
        // runs.
        setDocumentWorkspace(&workspace);
    }
    void TearDown() override
    {
        // The workspace is a member of this fixture, so the global pointer is cleared before the
        // object it points to goes away.
        setDocumentWorkspace(nullptr);
        CalculatorWindowFixture::TearDown();
    }
    // A document made by the headless driver from the lines.
    QString makeDocument(const QString &name, const QByteArray &lines)
    {
        const QString file = dir.filePath(name);
        QProcess driver;
        driver.start(QStringLiteral(JORVANE_ANALYSE_DRIVER), {QStringLiteral("--save"), file});
        // EXPECT is used here and not ASSERT, because ASSERT returns without a value and so cannot
        // stand in a function that returns a QString.
        EXPECT_TRUE(driver.waitForStarted());
        driver.write(lines);
        // Closing the channel tells the driver that its input has ended; the wait that follows
        // lasts at most 60 seconds.
        driver.closeWriteChannel();
        EXPECT_TRUE(driver.waitForFinished(60000));
        EXPECT_EQ(driver.exitCode(), 0);
        return file;
    }
    TGraph2DDocumentWorkspace workspace;
};

TEST_F(CalculatorFiles, CaptionOfANamedModifiedDocument)
{
    // The caption takes the name without directory or extension, so essai.jdf shows as essai. The
    // file itself is not created here.
    documentState().DocumentFileName = dir.filePath(QStringLiteral("essai.jdf"));
    DocModified().Modified = true;
    evalState().BNumberModeReal = false;
    form->UpdateCaption();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("essai (modifié) - Jorvane2.1 [complexe]"));
}

TEST_F(CalculatorFiles, NewAndCloseDoNothingOnAnUntitledWork)
{
    enter(QStringLiteral("1+1"));
    // Forced to false after the entry, so that the two clicks meet a work that is both untitled
    // and unmodified whatever the entry did to the flag.
    DocModified().Modified = false;
    form->TBItemNewDocumentClick();
    form->TBItemCloseDocumentClick();
    EXPECT_EQ(entryLists().EntryTexts, QStringList{QStringLiteral("1+1")});
    // A count of zero shows that neither click asked a question, not just that the entry survived.
    EXPECT_EQ(dialogs.MessageCount, 0);
    // Modified and untitled, Close still does nothing.
    DocModified().Modified = true;
    form->TBItemCloseDocumentClick();
    EXPECT_EQ(entryLists().EntryTexts, QStringList{QStringLiteral("1+1")});
    // New on it: the question, answered No, then a fresh work.
    dialogs.Answer = mrNo;
    form->TBItemNewDocumentClick();
    EXPECT_TRUE(entryLists().EntryTexts.isEmpty());
    EXPECT_FALSE(DocModified().Modified);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Document - Jorvane2.1 [complexe]"));
}

TEST_F(CalculatorFiles, CloseOfANamedWorkLeavesAModifiedUntitledOne)
{
    enter(QStringLiteral("1+1"));
    documentState().DocumentFileName = dir.filePath(QStringLiteral("essai.jdf"));
    DocModified().Modified = true;
    // Cancel leaves everything.
    dialogs.Answer = mrCancel;
    form->TBItemCloseDocumentClick();
    EXPECT_EQ(entryLists().EntryTexts.size(), 1);
    EXPECT_FALSE(documentState().DocumentFileName.isEmpty());
    // Refused while a computation runs.
    dialogs.Answer = mrNo;
    // A depth above zero counts as a running computation. The answer is already No, so a refusal
    // here comes from the depth and not from the dialog.
    busyState().ComputationDepth = 1;
    form->TBItemCloseDocumentClick();
    form->TBItemNewDocumentClick();
    EXPECT_EQ(entryLists().EntryTexts.size(), 1);
    // Back to zero, or the next Close would be refused too and the shared depth would reach later
    // tests.
    busyState().ComputationDepth = 0;
    form->TBItemCloseDocumentClick();
    EXPECT_TRUE(entryLists().EntryTexts.isEmpty());
    EXPECT_TRUE(documentState().DocumentFileName.isEmpty());
    // Closing clears the name and the entries but leaves the flag set, which is why the caption
    // below reads "Document (modifié)".
    EXPECT_TRUE(DocModified().Modified);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Document (modifié) - Jorvane2.1 [complexe]"));
}

TEST_F(CalculatorFiles, ATableFileIsEnteredWithItsFullPathAndAnalysed)
{
    // The capital extension shows that the kind of file is found without regard to case.
    const QString path = write(QStringLiteral("mesures.TXT"), "1 2\n3 4\n");
    form->Open(path);
    // The entry is the call a user could have typed, with the whole path between double quotes and
    // not just the file name.
    const QString call = QStringLiteral("openfile_tab(\"") + path + QStringLiteral("\")");
    ASSERT_EQ(entryLists().EntryTexts, QStringList{call});
    EXPECT_EQ(form->StatusState(), 1) << form->StatusText().toStdString();
    // A name holding a double quote cannot be written in the call: refused.
    const QString quoted = write(QStringLiteral("me\"sures.jtb"), "1\n");
    form->Open(quoted);
    EXPECT_EQ(dialogs.LastText, QStringLiteral("Impossible d'ouvrir le fichier %1!").arg(quoted));
    EXPECT_EQ(entryLists().EntryTexts.size(), 1);
}

TEST_F(CalculatorFiles, AFileWithoutExtensionIsOpenedByItsHeader)
{
    // The main 2D window, made at start-up, takes its share of the document.
    SetOperatorPads(nullptr);
    // The unique_ptr deletes the window even when a failed ASSERT leaves the test early.
    const std::unique_ptr<TFGraphiques> graph(CreateFGraphiques());
    ASSERT_NE(graph, nullptr);
    // The document holds one definition, fq, and one computation; finding fq after Open proves
    // that the contents were read.
    const QString made = makeDocument(QStringLiteral("w.jdf"), "fq(x)=x^2\n2+3\n");
    const QString bare = dir.filePath(QStringLiteral("travail"));
    // The copy has the same bytes under a name without extension, which leaves the contents as the
    // way to recognise it.
    ASSERT_TRUE(QFile::copy(made, bare));
    QFile check(bare);
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    // The text compared has 20 characters, so the 21 bytes read are enough to hold it.
    ASSERT_TRUE(check.read(21).startsWith("documentJorvane2.1.1"));
    check.close();
    form->Open(bare);
    EXPECT_EQ(documentState().DocumentFileName, bare);
    EXPECT_GE(FindStoredDefinition(QStringLiteral("fq")), 0);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("travail - Jorvane2.1 [complexe]"));
    // The document joined the recent list and the tool bar offers the list.
    ASSERT_FALSE(form->TBMRUListMain->Items().isEmpty());
    EXPECT_EQ(form->TBMRUListMain->Items().front(), bare);
    // With a recent file to offer, the plain open button gives way to the button with the
    // drop-down list.
    EXPECT_FALSE(form->TBItemOpen2->isVisible());
    EXPECT_TRUE(form->TBSubmenuItemMRU2->menuAction()->isVisible());
    // A file of no known kind is refused with the not-a-document message.
    const QString other = write(QStringLiteral("autre"), "rien de connu");
    form->Open(other);
    EXPECT_EQ(dialogs.LastText,
              QStringLiteral("Le fichier %1 n'est pas un fichier Jorvane valide!\r\rOuverture abandonnée...").arg(other));
    // The refused file must not replace the document that was already open.
    EXPECT_EQ(documentState().DocumentFileName, bare);
}

TEST_F(CalculatorFiles, RecentFilesThatAreMissingAreDroppedWithTheirMessage)
{
    const QString gone = dir.filePath(QStringLiteral("parti.jdf"));
    // Add takes the path without a file behind it; the absence is noticed when the item is chosen.
    form->TBMRUListMain->Add(gone);
    ASSERT_EQ(form->TBMRUListItemMain->Actions().size(), 1);
    // The item text is its rank, with an ampersand that makes the digit the shortcut key, followed
    // by the full path.
    EXPECT_EQ(form->TBMRUListItemMain->Actions().front()->text(), QStringLiteral("&1 ") + gone);
    form->TBMRUListItemMain->Actions().front()->trigger();
    EXPECT_EQ(dialogs.LastText, QStringLiteral("Le fichier %1 n'existe pas!\r\rOuverture abandonnée...").arg(gone));
    EXPECT_EQ(dialogs.LastCaption, QStringLiteral("Le fichier spécifié n'existe pas!"));
    EXPECT_TRUE(form->TBMRUListMain->IsEmpty());
    // The list is loaded again from its store, so a removal made in the menu alone would fail
    // here.
    EXPECT_TRUE(LoadMRUList(TMRUList::TBMRUListMain, 6).Items.isEmpty()) << "the stored list too";

    // An operator file that exists but is damaged: the loader's message, and it stays listed.
    const QString bad = write(QStringLiteral("abime.jop"), QByteArray("operatorsJorvane2.1.1\0\x05", 24));
    form->TBMRUList1->Add(bad);
    // Emptied first, as the message of the missing document above contains the very words that the
    // next check excludes.
    dialogs.LastText.clear();
    form->TBMRUList1Click(bad);
    EXPECT_FALSE(dialogs.LastText.contains(QStringLiteral("n'existe pas")));
    EXPECT_EQ(form->TBMRUList1->Items(), QStringList{bad});
    // A missing one goes.
    const QString goneOperators = dir.filePath(QStringLiteral("parti.jop"));
    form->TBMRUList1->Add(goneOperators);
    form->TBMRUList1Click(goneOperators);
    EXPECT_EQ(dialogs.LastText, QStringLiteral("Le fichier %1 n'existe pas!\r\rOuverture abandonnée...").arg(goneOperators));
    // The damaged file is still listed, so dropping the missing one removed that path and nothing
    // else.
    EXPECT_EQ(form->TBMRUList1->Items(), QStringList{bad});
}

TEST_F(CalculatorFiles, HidingARecentListHidesItInTheFileMenu)
{
    // One list gets a file and the picture list none, which gives an enabled and a disabled item
    // in the same menu.
    const QString a = write(QStringLiteral("a.jop"), "x"), b = write(QStringLiteral("b.jdf"), "x");
    form->TBMRUList1->Add(a);
    form->TBMRUListMain->Add(b);
    // Menus bring their items up to date when about to show, so the signal is emitted by hand in
    // place of opening the menu.
    emit form->TBSubMenuItemShow->aboutToShow();
    EXPECT_TRUE(form->TBItemMRUListOprVisible->isEnabled());
    EXPECT_FALSE(form->TBItemMRUListImagesVisible->isEnabled()) << "no recent picture";
    ASSERT_TRUE(form->TBItemMRUListOprVisible->isChecked());
    form->TBItemMRUListOprVisible->trigger();
    EXPECT_FALSE(options().BRECENTOPRFILELISTVISIBLE);
    // Emitted again because the option has changed since; the visibility of the items is checked
    // after this refresh.
    emit form->TBSubMenuItemFile->aboutToShow();
    EXPECT_FALSE(form->TBMRUListItemOpr->IsVisible());
    for (QAction *item : form->TBMRUListItemOpr->Actions())
        EXPECT_FALSE(item->isVisible());
    // The documents list shares the File menu with the operators list and must not be hidden along
    // with it.
    EXPECT_TRUE(form->TBMRUListItemMain->Actions().front()->isVisible());
    // The operators menu's own list and the tool-bar drop-down still show it.
    emit form->TBSubmenuItemMRU->aboutToShow();
    EXPECT_TRUE(form->TBMRUListItem1->Actions().front()->isVisible());
    emit form->TBSubmenuItemMRU2->aboutToShow();
    EXPECT_TRUE(form->TBMRUListItemOpr2->Actions().front()->isVisible());
    // A second trigger switches the option back on, and the list returns with its file still in
    // it.
    form->TBItemMRUListOprVisible->trigger();
    emit form->TBSubMenuItemFile->aboutToShow();
    EXPECT_TRUE(form->TBMRUListItemOpr->Actions().front()->isVisible());
}

TEST_F(CalculatorFiles, AnOperatorFileOpensByItsExtensionAndJoinsTheRecentList)
{
    enter(QStringLiteral("gq(x)=3*x"));
    ASSERT_TRUE(AnyStoredOperator());
    const QString file = dir.filePath(QStringLiteral("ops.JOP"));
    ASSERT_TRUE(SaveOperatorsFile(file));
    // Memory is emptied between saving and opening, so gq can be found afterwards only if the file
    // brought it back.
    ViderToutesLesFonctions(true);
    ASSERT_FALSE(AnyStoredOperator());
    form->Open(file);
    EXPECT_GE(FindStoredDefinition(QStringLiteral("gq")), 0);
    EXPECT_EQ(form->TBMRUList1->Items(), QStringList{file});
    EXPECT_TRUE(form->TBSubmenuItemMRU->menuAction()->isEnabled());
}

TEST_F(CalculatorFiles, APictureGoesIntoTheMain2DWindowOpenedAndCentred)
{
    SetOperatorPads(nullptr);
    TFGraphiques *graph = CreateFGraphiques();
    ASSERT_NE(graph, nullptr);
    QImage red(20, 10, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray bmp;
    ASSERT_TRUE(EncodeBmp(red, bmp));
    const QString path = write(QStringLiteral("photo.BMP"), bmp);
    form->Open(path);
    EXPECT_TRUE(graph->isVisible());
    const auto &shapes = graph->ObjectTables().BitMapObjects;
    // A failed ASSERT here keeps the next lines from reading an element that does not exist.
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0]->BitMapSource.size(), QSize(20, 10));
    // Comparing with the source pixel checks the colours as well as the size after the trip
    // through the BMP file.
    EXPECT_EQ(shapes[0]->BitMapSource.pixel(3, 3), red.pixel(3, 3));
    EXPECT_EQ(graph->InsertToolCode, 0) << "back to the normal mode";
    EXPECT_EQ(form->TBMRUListImages->Items(), QStringList{path});
    // A picture that cannot be read is reported as the graph windows report it, inserts
    // nothing and leaves the recent pictures.
    const QString damaged = write(QStringLiteral("abime.gif"), "GIF89a");
    // Put in the list beforehand, so that its absence at the end is the work of the failed
    // opening.
    form->TBMRUListImages->Add(damaged);
    QStringList titles, texts;
    // The runner stands in for showing the box: it notes title and text and answers Ok, so the
    // test does not wait for a user.
    setMessageBoxRunner([&](QMessageBox &box) {
        titles << box.windowTitle();
        texts << box.text();
        return int(QMessageBox::Ok);
    });
    form->Open(damaged);
    // The runner refers to local lists, so it is removed before they go out of scope.
    setMessageBoxRunner(nullptr);
    EXPECT_EQ(titles, QStringList{QStringLiteral("Chargement de l'image impossible!")});
    EXPECT_TRUE(!texts.isEmpty() && texts.front().contains(damaged));
    EXPECT_EQ(graph->ObjectTables().BitMapObjects.size(), 1u);
    EXPECT_EQ(form->TBMRUListImages->Items(), QStringList{path});
    delete graph;
}

// Fichier › a recent picture of the calculator: inserted at once with its top-left corner at
// the graph's, even where a panel lies over that corner of the graph (the information on the
// last function drawn), and nothing is left armed; the same item of the active 2D window's
// File menu arms the picture tool and the picture goes where the graph is clicked next.
TEST_F(CalculatorFiles, ARecentPictureOfTheCalculatorIsInsertedAtOnceAtTheCornerOfTheGraph)
{
    SetOperatorPads(nullptr);
    TFGraphiques *graph = CreateFGraphiques();
    ASSERT_NE(graph, nullptr);
    graph->show();
    graph->SetImageSize(401, 301);
    graph->Redraw();
    // Taken before any picture is inserted, at a point the picture will cover, and compared later
    // with what lies beyond its edges.
    const TColor background = PixelToColor(graph->GraphBitmap()->pixel(30, 30));
    graph->affichePanelFunctionNews();
    graph->PanelFunctionNews->move(0, 0);
    ASSERT_NE(graph->ImageGraphique->childAt(QPoint(0, 0)), nullptr) << "a panel over the corner";
    QImage red(60, 40, QImage::Format_RGB32);
    red.fill(Qt::red);
    // If red were the background colour, the pixel checks below would prove nothing.
    ASSERT_NE(PixelToColor(red.pixel(0, 0)), background);
    QByteArray bmp;
    ASSERT_TRUE(EncodeBmp(red, bmp));
    const QString path = write(QStringLiteral("rouge.bmp"), bmp);
    form->TBMRUListImages->Add(path);
    form->activateWindow();
    // The calculator must be the active window here, as the active one may treat the same recent
    // picture differently: below, the 2D window arms a tool instead of inserting.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));

    emit form->TBSubMenuItemFile->aboutToShow();
    ASSERT_FALSE(form->TBMRUListItemImages->Actions().isEmpty());
    form->TBMRUListItemImages->Actions().front()->trigger();
    const auto &shapes = graph->ObjectTables().BitMapObjects;
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0]->BitMapSource.size(), QSize(60, 40));
    EXPECT_EQ(graph->InsertToolCode, 0);
    EXPECT_TRUE(graph->TBItemNormalMode->isChecked());
    // The graph shows it from its corner (beside the marks of the selected picture, at its
    // corners and the middles of its sides) to 59, 39, and its background beyond.
    const QImage &shown = *graph->GraphBitmap();
    // The picture is 60 by 40, so from the corner it covers 0 to 59 across and 0 to 39 down, and
    // these five points are inside it.
    for (const QPoint p : {QPoint(2, 12), QPoint(12, 2), QPoint(30, 30), QPoint(57, 30), QPoint(45, 37)})
        EXPECT_EQ(PixelToColor(shown.pixel(p)), clRed) << p.x() << "," << p.y();
    // Column 62 is just past the right edge and row 42 just below the bottom one.
    for (const QPoint p : {QPoint(62, 30), QPoint(45, 42)})
        EXPECT_EQ(PixelToColor(shown.pixel(p)), background) << p.x() << "," << p.y();

    // From the 2D window's own File menu: armed, placed by the next click.
    graph->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(graph));
    emit graph->TBSubMenuItemFile->aboutToShow();
    ASSERT_FALSE(graph->TBMRUListItemImages->Actions().isEmpty());
    graph->TBMRUListItemImages->Actions().front()->trigger();
    // shapes refers to the live table, so a count still at 1 means that the menu item alone
    // inserted nothing.
    EXPECT_EQ(shapes.size(), 1u);
    EXPECT_EQ(graph->InsertToolCode, 9);
    QTest::mouseClick(graph->ImageGraphique, Qt::LeftButton, {}, QPoint(200, 150));
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_EQ(graph->InsertToolCode, 0);
    // Placed by its top-left corner at 200, 150, the picture reaches 259, 189 and covers this
    // point. Centred on the click it would stop at column 229 and miss it.
    EXPECT_EQ(PixelToColor(graph->GraphBitmap()->pixel(230, 170)), clRed);
    delete graph;
}

} // namespace
