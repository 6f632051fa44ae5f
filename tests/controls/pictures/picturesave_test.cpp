#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>

#include "../../platform/qtapp.h"
#include "common/files/picturecodecs.h"
#include "controls/pictures/jpegqualitydialog.h"
#include "controls/pictures/picturesave.h"
#include "platform/messagedialog.h"

using namespace jorvane;

TEST(PictureSave, NamesFollowTheChosenType)
{
    struct Case {
        const char *name, *ext, *forced, *typeChanged;
    } cases[] = {
        {"courbe", "gif", "courbe.gif", "courbe.gif"},
        {"courbe.txt", "bmp", "courbe.bmp", "courbe.bmp"},
        {"COURBE.JPG", "jpg", "COURBE.jpg", "COURBE.JPG"},
        {"graphe.bmp", "jpeg", "graphe.jpeg", "graphe.jpeg"},
        {"graphe.JPEG", "jpeg", "graphe.jpeg", "graphe.JPEG"},
        {"/tmp/v1.2/graphe", "bmp", "/tmp/v1.2/graphe.bmp", "/tmp/v1.2/graphe.bmp"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ForcePictureExtension(QString::fromUtf8(c.name), QString::fromUtf8(c.ext)),
                  QString::fromUtf8(c.forced));
        EXPECT_EQ(TypeChangedPictureName(QString::fromUtf8(c.name), QString::fromUtf8(c.ext)),
                  QString::fromUtf8(c.typeChanged));
    }
    EXPECT_EQ(PictureTypeOfExtension(QStringLiteral("jpeg")), 3);
    EXPECT_EQ(PictureTypeOfExtension(QStringLiteral("JPG")), 0);
}

namespace {

struct Writing : ::testing::Test {
    TestApp app;
    QTemporaryDir dir;
    QImage picture{40, 30, QImage::Format_RGB32};
    QStringList messages;
    int answer = QMessageBox::No;
    Writing()
    {
        picture.fill(qRgb(200, 30, 40));
        setMessageBoxRunner([this](QMessageBox &box) {
            messages << box.windowTitle() + u'|' + box.text();
            return answer;
        });
    }
    ~Writing() override
    {
        setMessageBoxRunner(nullptr);
        setModalFormRunner(nullptr);
    }
    QString path(const char *name) const { return dir.filePath(QString::fromUtf8(name)); }
};

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST_F(Writing, BmpIs24BitsAndGraphSized)
{
    QString name = path("courbe.txt");
    EXPECT_EQ(WritePictureOfType(nullptr, picture, name, ptBmp, clWhite), TPictureWrite::Written);
    EXPECT_EQ(name, path("courbe.bmp"));
    const QByteArray bmp = fileBytes(name);
    ASSERT_GE(bmp.size(), 54);
    EXPECT_EQ(quint8(bmp[28]), 24); // bits per pixel of the info header
    QImage back;
    ASSERT_TRUE(DecodeBmp(bmp, back));
    EXPECT_EQ(back.size(), QSize(40, 30));
    EXPECT_EQ(back.pixel(5, 5), qRgb(200, 30, 40));
}

TEST_F(Writing, JpegAsksItsOptions)
{
    setModalFormRunner([](TModalForm &) { return int(mrCancel); });
    QString name = path("courbe");
    EXPECT_EQ(WritePictureOfType(nullptr, picture, name, ptJpeg, clWhite), TPictureWrite::Cancelled);
    EXPECT_FALSE(QFile::exists(path("courbe.jpeg")));

    setModalFormRunner([](TModalForm &f) {
        static_cast<TFJPEGSaveOptions &>(f).CheckBoxGrayScale->click();
        return int(mrOk);
    });
    name = path("courbe");
    EXPECT_EQ(WritePictureOfType(nullptr, picture, name, ptJpg, clWhite), TPictureWrite::Written);
    QImage back;
    ASSERT_TRUE(DecodeJpeg(fileBytes(path("courbe.jpg")), back));
    const QRgb p = back.pixel(20, 15);
    EXPECT_EQ(qRed(p), qGreen(p));
    EXPECT_EQ(qGreen(p), qBlue(p));
}

TEST_F(Writing, ForcedNameOfAnExistingFileIsAskedFirst)
{
    QFile old(path("graphe.gif"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    QString name = path("graphe.png");
    answer = QMessageBox::No;
    EXPECT_EQ(WritePictureOfType(nullptr, picture, name, ptGif, clWhite), TPictureWrite::Cancelled);
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(fileBytes(path("graphe.gif")), QByteArray("old"));
    answer = QMessageBox::Yes;
    name = path("graphe.png");
    EXPECT_EQ(WritePictureOfType(nullptr, picture, name, ptGif, clWhite), TPictureWrite::Written);
    EXPECT_TRUE(fileBytes(path("graphe.gif")).startsWith("GIF8"));
    // The name the user typed itself was asked about by the save dialog.
    messages.clear();
    name = path("graphe.gif");
    EXPECT_EQ(WritePictureOfType(nullptr, picture, name, ptGif, clWhite), TPictureWrite::Written);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(Writing, FailureIsShownAndNothingIsWritten)
{
    QString name = dir.filePath(QStringLiteral("missing/folder/graphe.bmp"));
    answer = QMessageBox::Ok;
    EXPECT_EQ(WritePictureOfType(nullptr, picture, name, ptBmp, clWhite), TPictureWrite::Failed);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Enregistrement impossible!|Le fichier ")));
    EXPECT_TRUE(messages[0].contains(QStringLiteral("ne peut être ouvert pour l'écriture.")));

    // The picture of the message lies on the window's colour.
    const QImage sign = CannotWriteFilePicture(clRed);
    EXPECT_EQ(sign.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(sign.pixel(31, 0), qRgb(255, 0, 0));
    EXPECT_NE(sign.pixel(10, 5), qRgb(255, 0, 0));
}
