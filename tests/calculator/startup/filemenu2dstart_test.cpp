// Files named on the command line or kept as the start-up file open through the 2D window's
// Open, as from outside its menus: a table goes to the calculator, a picture lands at once.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include "startfixture.h"
#include "calculator/startup/startingform.h"
#include "calculator/main/tform1.h"
#include "common/files/picturecodecs.h"
#include "controls/widgets/recentfilelist.h"
#include "documents/documentcommands.h"
#include "documents/documenthosts.h"
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/objects/objecttables.h"
#include "graph2d/window/tfgraphiques.h"
#include "language/entry/entryanalysis.h"
#include "language/entry/memorise.h"
#include "language/optable/operatorstore.h"
#include "operators/tablehost.h"
#include "language/optable/operatorrename.h"
#include "platform/settingsstore.h"

using namespace jorvane;

namespace {

class StartOpen : public StartFixture {
protected:
    // The base set-up runs first. The flag is then stored before a test body builds its form, so
    // it is already in place when the start-up begins.
    void SetUp() override
    {
        StartFixture::SetUp();
        SettingsStore s;
        s.WriteBool(QStringLiteral("ConfOptions"), QStringLiteral("BNOTFIRSTRUN"), true);
    }
};

} // namespace

TEST_F(StartOpen, ATableOnTheCommandLineIsReadIntoTheCalculator)
{
    const QString path = write(QStringLiteral("mesures.txt"), "1 2\n3 4\n");
    TFStartingForm form({path}, nullptr);
    run(form);
    // The path goes between the quotes exactly as written, with no escaping. The comparison is
    // with a one-item list, so a second entry, or the same call entered twice, fails as well.
    const QString call = QStringLiteral("openfile_tab(\"") + path + QStringLiteral("\")");
    EXPECT_EQ(entryLists().EntryTexts, QStringList{call});
    TFGraphiques *graph = FGraphiques();
    ASSERT_NE(graph, nullptr);
    ASSERT_NE(graph->EntryTexts(), nullptr);
    EXPECT_TRUE(graph->EntryTexts()->isEmpty()) << "nothing drawn in the 2D window";
}

TEST_F(StartOpen, APictureOnTheCommandLineLandsAtTheGraphCornerAtOnce)
{
    // Unequal sides, so a width and height swapped on the way would show in the size check as 20
    // by 30.
    QImage blue(30, 20, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    QByteArray bmp;
    ASSERT_TRUE(EncodeBmp(blue, bmp));
    const QString path = write(QStringLiteral("photo.bmp"), bmp);
    TFStartingForm form({path}, nullptr);
    run(form);
    TFGraphiques *graph = FGraphiques();
    ASSERT_NE(graph, nullptr);
    EXPECT_TRUE(graph->isVisible());
    const auto &shapes = graph->ObjectTables().BitMapObjects;
    // Stops the test here unless there is exactly one shape, as the next line reads the first
    // element.
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0]->BitMapSource.size(), QSize(30, 20));
    EXPECT_EQ(graph->InsertToolCode, 0) << "back to the normal mode";
    EXPECT_EQ(form.Calculator->TBMRUListImages->Items(), QStringList{path});
}

TEST_F(StartOpen, TheStartUpFileOpensByItsHeader)
{
    // A document under a name that says nothing of it.
    const QString path = dir.filePath(QStringLiteral("demarrage.dat"));
    QProcess driver;
    driver.start(QStringLiteral(JORVANE_ANALYSE_DRIVER), {QStringLiteral("--save"), path});
    ASSERT_TRUE(driver.waitForStarted());
    driver.write("fq(x)=x^2\n");
    // Ends the driver's standard input after the one definition. A reader waiting for the end of
    // its input would otherwise hold the wait below until its 60000 ms run out.
    driver.closeWriteChannel();
    ASSERT_TRUE(driver.waitForFinished(60000));
    ASSERT_EQ(driver.exitCode(), 0);
    {
        // The inner block destroys this store before the form is built.
        SettingsStore s;
        s.WriteInteger(QStringLiteral("ConfOptions"), QStringLiteral("FILELOADEDATSTART"), 2);
        s.WriteString(QStringLiteral("ConfOptions"), QStringLiteral("FILELOADEDATSTARTNAME"), path);
    }
    // No file is named here, so the path can come only from the settings written above.
    TFStartingForm form({}, nullptr);
    run(form);
    EXPECT_EQ(documentState().DocumentFileName, path);
    // The definition was typed in another process, so it reaches this one through the saved
    // document. Index 0 counts as found.
    EXPECT_GE(FindStoredDefinition(QStringLiteral("fq")), 0);
    EXPECT_EQ(options().FILELOADEDATSTART, 2) << "the option stays";
}
