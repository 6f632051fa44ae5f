/*
 * Tests the 2D window's command that saves the graph as a picture, from the dialog as it opens to
 * the file on disk and the name remembered afterwards. A runner stands in for the save dialog: it
 * records the proposed values, then answers with the test's own name and type. Message boxes are
 * answered the same way and their titles collected. The remembered file and extension live outside
 * the window, so SetUp resets them, and within a test the order of saves matters because a later
 * dialog opens on what an earlier save left.
 */
#include "../../graph2d/graph2dfixture.h"

#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>

#include "common/files/picturecodecs.h"
#include "controls/pictures/picturesave.h"
#include "graphwidgets/documents/pictureexport.h"
#include "platform/messagedialog.h"
#include "settings/registrystore.h"

using namespace jorvane;

namespace {

class PictureExport : public Graph2DWindowFixture {
protected:
    void SetUp() override
    {
        Graph2DWindowFixture::SetUp();
        directories().reset();
        LastPictureExt() = QStringLiteral("bmp");
        setMessageBoxRunner([this](QMessageBox &box) {
            messages << box.windowTitle();
            return int(QMessageBox::Ok);
        });
    }
    void TearDown() override
    {
        // The save and message runners capture this fixture, so they must be gone before it is
        // destroyed.
        setSavePictureDialogRunner(nullptr);
        setModalFormRunner(nullptr);
        setMessageBoxRunner(nullptr);
        directories().reset();
        Graph2DWindowFixture::TearDown();
    }
    // Runs the command; the dialog as it opened is kept and answered with name and type.
    void save(const QString &name, int type)
    {
        // The name and type are captured by copy because the runner stays installed after save()
        // returns, when references to its parameters would dangle.
        setSavePictureDialogRunner([=, this](TSavePictureDialog &d) {
            shown = d;
            d.FileName = name;
            d.FilterIndex = type;
            return true;
        });
        window->ActionSaveGraphiqueExecute();
    }
    QTemporaryDir dir;
    TSavePictureDialog shown;
    QStringList messages;
};

} // namespace

TEST_F(PictureExport, TypesNamesAndTheRememberedName)
{
    directories().folder(FileKind::Graphs) = dir.path();
    save(dir.filePath(QStringLiteral("courbe")), ptGif);
    // The first time: the graph folder, "Graphique2D.bmp", BMP.
    EXPECT_EQ(shown.InitialDir, dir.path());
    EXPECT_EQ(shown.FileName, QStringLiteral("Graphique2D.bmp"));
    EXPECT_EQ(shown.FilterIndex, ptBmp);
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("courbe.gif"))));
    EXPECT_EQ(LastPictureExt(), QStringLiteral("gif"));

    // The chosen type wins over the typed extension: "courbe.txt" with ptBmp is written as
    // "courbe.bmp".
    save(dir.filePath(QStringLiteral("courbe.txt")), ptBmp);
    EXPECT_EQ(shown.FileName, dir.filePath(QStringLiteral("courbe.gif")));
    EXPECT_EQ(shown.FilterIndex, ptGif);
    QFile bmp(dir.filePath(QStringLiteral("courbe.bmp")));
    ASSERT_TRUE(bmp.open(QIODevice::ReadOnly));
    QImage back;
    ASSERT_TRUE(DecodeBmp(bmp.readAll(), back));
    EXPECT_EQ(back.size(), window->Core.Plot.GraphBitmap.size()) << "the graph's size";

    // The type changed in the dialog: the name follows.
    TSavePictureDialog d;
    d.FileName = QStringLiteral("graphe.bmp");
    d.FilterIndex = ptJpeg;
    SavePictureDialogOnTypeChange(d);
    EXPECT_EQ(d.FileName, QStringLiteral("graphe.jpeg"));
    // An extension that already fits the type is kept as typed, capitals included.
    d.FileName = QStringLiteral("graphe.JPEG");
    SavePictureDialogOnTypeChange(d);
    EXPECT_EQ(d.FileName, QStringLiteral("graphe.JPEG"));
}

TEST_F(PictureExport, CancelledJpegAndFailedWrite)
{
    // Cancelling the JPEG's own form writes no file, yet the name, its extension now "jpg", is
    // still remembered.
    setModalFormRunner([](TModalForm &) { return int(mrCancel); });
    save(dir.filePath(QStringLiteral("COURBE.JPG")), ptJpg);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("COURBE.jpg"))));
    EXPECT_EQ(directories().lastUsedFile(FileKind::Graphs), dir.filePath(QStringLiteral("COURBE.jpg")));
    EXPECT_EQ(LastPictureExt(), QStringLiteral("jpg"));

    // The folder "missing" is never created, so the write fails and the earlier remembered name
    // must survive.
    save(dir.filePath(QStringLiteral("missing/graphe.bmp")), ptBmp);
    EXPECT_EQ(messages, QStringList{QStringLiteral("Enregistrement impossible!")});
    EXPECT_EQ(directories().lastUsedFile(FileKind::Graphs), dir.filePath(QStringLiteral("COURBE.jpg")));
    EXPECT_EQ(LastPictureExt(), QStringLiteral("jpg"));
}
