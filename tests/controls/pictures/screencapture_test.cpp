#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "../../platform/qtapp.h"
#include "common/files/picturecodecs.h"
#include "controls/pictures/screencapture.h"

using namespace jorvane;

namespace {

const QRgb Clear = qRgb(162, 161, 161);

// A window picture: one colour, its four corner pixels green.
QImage windowPicture(QSize size, QRgb colour)
{
    QImage p(size, QImage::Format_RGB32);
    p.fill(colour);
    for (QPoint c : {QPoint(0, 0), QPoint(size.width() - 1, 0), QPoint(0, size.height() - 1),
                     QPoint(size.width() - 1, size.height() - 1)})
        p.setPixel(c, qRgb(0, 255, 0));
    return p;
}

} // namespace

TEST(ScreenCapture, WindowsOnTheTransparentColour)
{
    const std::vector<TCapturedWindow> windows = {
        {QRect(10, 20, 100, 80), windowPicture({100, 80}, qRgb(255, 0, 0))},
        {QRect(70, 70, 100, 80), windowPicture({100, 80}, qRgb(0, 0, 255))},
        // Beyond the screen's right edge: cut to it.
        {QRect(780, 0, 50, 10), windowPicture({50, 10}, qRgb(255, 255, 0))},
    };
    const QImage c = ComposeWindowsCapture(windows, QSize(800, 600), true, false, {});
    // Bounding rectangle (10, 0) .. (799, 149), one pixel more each way.
    ASSERT_EQ(c.size(), QSize(791, 151));
    EXPECT_EQ(c.pixel(300, 100), Clear) << "outside every window";
    EXPECT_EQ(c.pixel(0, 20), Clear) << "a free corner is filled";
    EXPECT_EQ(c.pixel(50, 60), qRgb(255, 0, 0));
    EXPECT_EQ(c.pixel(60, 70), qRgb(0, 255, 0)) << "a corner inside the other window stays";

    // Without the corner fills, the cursor's tip lands on its point.
    const QImage d = ComposeWindowsCapture(windows, QSize(800, 600), false, true, QPoint(50, 60));
    EXPECT_EQ(d.pixel(0, 20), qRgb(0, 255, 0));
    EXPECT_EQ(d.pixel(789, 0), qRgb(255, 255, 0)) << "the part on the screen";
    EXPECT_EQ(d.pixel(790, 0), Clear);
    EXPECT_EQ(d.pixel(40, 60), qRgb(0, 0, 0)) << "the arrow's outline at its tip";
}

TEST(ScreenCapture, AllWindowsRenderedWhereTheScreenCannotBeRead)
{
    TestApp app;
    QWidget a, b;
    for (auto [w, colour, rect] : {std::tuple{&a, QColor(255, 0, 0), QRect(100, 100, 200, 150)},
                                   std::tuple{&b, QColor(0, 0, 255), QRect(250, 200, 200, 150)}}) {
        w->setAutoFillBackground(true);
        QPalette pal = w->palette();
        pal.setColor(QPalette::Window, colour);
        w->setPalette(pal);
        w->setGeometry(rect);
        w->show();
    }
    TFormCapture form;
    ASSERT_TRUE(form.TakeCapture(Qt::Key_F8));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Capture de toutes les fenêtres actives"));
    const QImage &c = form.Picture;
    const QPoint o(100, 100);
    EXPECT_EQ(c.pixel(QPoint(400, 120) - o), Clear);
    EXPECT_EQ(c.pixel(QPoint(120, 320) - o), Clear);
    EXPECT_EQ(c.pixel(QPoint(120, 120) - o), qRgb(255, 0, 0));
    EXPECT_EQ(c.pixel(QPoint(400, 300) - o), qRgb(0, 0, 255));

    // The whole screen cannot be read here: a message, no capture.
    SilentDialogs host;
    setDialogs(&host);
    EXPECT_FALSE(form.TakeCapture(Qt::Key_F9));
    EXPECT_EQ(host.MessageCount, 1);
    setDialogs(nullptr);
}

TEST(ScreenCapture, SavedAsTransparentGifOrBmp)
{
    TestApp app;
    QTemporaryDir dir;
    TFormCapture form;
    form.Picture = ComposeWindowsCapture({{QRect(0, 0, 20, 20), windowPicture({20, 20}, qRgb(9, 9, 9))},
                                          {QRect(30, 30, 20, 20), windowPicture({20, 20}, qRgb(9, 9, 9))}},
                                         QSize(800, 600), false, false, {});
    for (int type : {ptTransparentGif, ptBmp}) {
        setSavePictureDialogRunner([&](TSavePictureDialog &d) {
            d.FileName = dir.filePath(QStringLiteral("capture"));
            d.FilterIndex = type;
            return true;
        });
        form.SavePicture1Accept();
    }
    setSavePictureDialogRunner(nullptr);
    QFile gifFile(dir.filePath(QStringLiteral("capture.gif")));
    ASSERT_TRUE(gifFile.open(QIODevice::ReadOnly));
    const QByteArray gif = gifFile.readAll();
    const int at = int(gif.indexOf(QByteArray("\x21\xF9\x04", 3)));
    ASSERT_GE(at, 0);
    const int entry = 13 + 3 * quint8(gif[at + 6]);
    EXPECT_EQ(qRgb(quint8(gif[entry]), quint8(gif[entry + 1]), quint8(gif[entry + 2])), Clear);
    QImage back;
    ASSERT_TRUE(DecodeGif(gif, back));
    EXPECT_EQ(back.pixel(40, 5), qRgb(255, 255, 255)) << "transparent, laid on white";
    EXPECT_EQ(back.pixel(5, 5), qRgb(9, 9, 9));

    QFile bmpFile(dir.filePath(QStringLiteral("capture.bmp")));
    ASSERT_TRUE(bmpFile.open(QIODevice::ReadOnly));
    ASSERT_TRUE(DecodeBmp(bmpFile.readAll(), back));
    EXPECT_EQ(back.pixel(40, 5), Clear);
}
