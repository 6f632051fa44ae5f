// Documents opened from the File menus of the calculator and of the 2D window in the whole
// program, with the application filter that refuses input while the program is busy. An open
// once left one busy level behind: every key and click after it was refused.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include "startfixture.h"
#include "calculator/startup/startingform.h"
#include "calculator/main/tform1.h"
#include "controls/entries/entryrichedit.h"
#include "controls/pictures/screenanimations.h"
#include "documents/documentcommands.h"
#include "documents/documenthosts.h"
#include "graph2d/window/tfgraphiques.h"
#include "language/entry/entryanalysis.h"
#include "language/entry/memorise.h"
#include "language/optable/operatorstore.h"
#include "operators/tablehost.h"
#include "platform/settingsstore.h"

using namespace jorvane;

namespace {

class DocumentOpen : public StartFixture {
protected:
    void SetUp() override
    {
        StartFixture::SetUp();
        SettingsStore s;
        s.WriteBool(QStringLiteral("ConfOptions"), QStringLiteral("BNOTFIRSTRUN"), true);
        // The work typed between the opens is not saved over the document.
        dialogs.Answer = mrNo;
    }
    static void waitFor(const std::function<bool()> &done)
    {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < 10000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    QString makeDocument(const QByteArray &lines)
    {
        const QString file = dir.filePath(QStringLiteral("w.jdf"));
        QProcess driver;
        driver.start(QStringLiteral(JORVANE_ANALYSE_DRIVER), {QStringLiteral("--save"), file});
        EXPECT_TRUE(driver.waitForStarted());
        driver.write(lines);
        driver.closeWriteChannel();
        EXPECT_TRUE(driver.waitForFinished(60000));
        EXPECT_EQ(driver.exitCode(), 0);
        return file;
    }
    // A click on the menu's title in the menu bar: true when the menu opened.
    static bool clickMenu(QMenuBar *bar, QMenu *menu)
    {
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                          bar->actionGeometry(menu->menuAction()).center());
        return menu->isVisible();
    }
    static void closeMenu(QMenu *menu)
    {
        if (menu->isVisible())
            QTest::keyClick(menu, Qt::Key_Escape);
        menu->hide();
    }
    // Fichier, then "Ouvrir...", then the file picked in the open dialog, as the user does.
    void openFromFileMenu(QMenuBar *bar, QMenu *file, QAction *open, const QString &path)
    {
        ASSERT_TRUE(clickMenu(bar, file)) << "the File menu did not open";
        {
            ModalPlayer player({path});
            QTest::mouseClick(file, Qt::LeftButton, Qt::NoModifier, file->actionGeometry(open).center());
            ASSERT_EQ(player.Titles.size(), 1) << "no open dialog";
            EXPECT_EQ(player.Unexpected, QString());
        }
        EXPECT_EQ(documentState().DocumentFileName, path);
        // No entry is analysed while the open animation runs.
        waitFor([] { return !AnimationRunning(); });
        // The document brings its typing aids back; their pop-ups run loops of their own that
        // these keys typed one call after the other would wait on (tested with the editors).
        hintOptions().BOPLISTHINT = hintOptions().BOPARGHINT = hintOptions().BOPHINT = false;
    }
    void expectCalculatorTakesInput(TForm1 *calc)
    {
        EXPECT_TRUE(busyState().NotBusy());
        calc->activateWindow();
        calc->RichEditExpression_->setFocus();
        calc->RichEditExpression_->Clear();
        QTest::keyClicks(calc->RichEditExpression_, QStringLiteral("fq(3)+2"));
        QTest::keyClick(calc->RichEditExpression_, Qt::Key_Return);
        auto *result = calc->findChild<TEntryRichEdit *>(QStringLiteral("Edit3"));
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->Text(), QStringLiteral("11")) << "3^2 + 2, with the document's fq";
        auto *bar = calc->menuBar();
        EXPECT_TRUE(clickMenu(bar, calc->TBSubMenuItemFile)) << "a click on a menu is refused";
        closeMenu(calc->TBSubMenuItemFile);
    }
    void expectGraphTakesInput(TFGraphiques *graph, const QString &line)
    {
        EXPECT_TRUE(busyState().NotBusy());
        graph->activateWindow();
        graph->RichEditFonction->setFocus();
        graph->RichEditFonction->Clear();
        QTest::keyClicks(graph->RichEditFonction, line);
        QTest::keyClick(graph->RichEditFonction, Qt::Key_Return);
        EXPECT_EQ(graph->StatusText(), QStringLiteral("analysé et tracé")) << line.toStdString();
        EXPECT_TRUE(clickMenu(graph->menuBar(), graph->TBSubMenuItemFile));
        closeMenu(graph->TBSubMenuItemFile);
    }
};

} // namespace

TEST_F(DocumentOpen, AfterOpeningFromEitherFileMenuKeysAndClicksAct)
{
    const QString doc = makeDocument("fq(x)=x^2\nsin(x)\n");
    TFStartingForm form({}, nullptr);
    run(form);
    TForm1 *calc = form.Calculator;
    ASSERT_NE(calc, nullptr);

    openFromFileMenu(calc->menuBar(), calc->TBSubMenuItemFile, calc->TBItemOpen, doc);
    expectCalculatorTakesInput(calc);

    TFGraphiques *graph = FGraphiques();
    ASSERT_NE(graph, nullptr);
    graph->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(graph));
    expectGraphTakesInput(graph, QStringLiteral("x^2-3"));

    // From the 2D window, twice: still usable after each.
    for (int k = 0; k < 2; ++k) {
        openFromFileMenu(graph->menuBar(), graph->TBSubMenuItemFile, graph->TBItemOpen, doc);
        expectGraphTakesInput(graph, QStringLiteral("fq(x)-1"));
        expectCalculatorTakesInput(calc);
    }
    // The open animation's layer does not stay behind as a window of its own.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    int layers = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        layers += w->objectName() == QLatin1String("AnimationLayer");
    EXPECT_EQ(layers, 0);
}
