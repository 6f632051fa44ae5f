// The 3D printout with OpenGL (under xvfb-run): the scene drawn again at print size from the
// cached surfaces, laid where the layout says, and the screen picture given back as it was.
#include "gl3dfixture.h"
#include "window3dfixture.h"

#include "common/program/options.h"
#include "graphwidgets/documents/printpage.h"
#include "platform/richprint.h"

#include <QPageSize>
#include <QPrinter>

#include <cmath>

namespace jorvane {
namespace {

class GLPrint3DTest : public GLWindow3DFixture {
protected:
    void SetUp() override
    {
        GLWindow3DFixture::SetUp();
        if (IsSkipped())
            return;
        savedMargins = PageMargins();
        TPrintMargins m;
        m.Left = m.Right = m.Top = m.Bottom = 2000;
        PageMargins() = m;
        PrintBorder(2).On = false;
        CurrentPrinter().setPageSize(QPageSize(QPageSize::A4));
    }
    void TearDown() override
    {
        if (!IsSkipped()) {
            PageMargins() = savedMargins;
            PrintBorder(2) = TPrintBorder();
        }
        GL3DTest::TearDown();
    }
    TPrintMargins savedMargins;
};

TEST_F(GLPrint3DTest, TheSceneIsPrintedFromTheCacheWhereTheLayoutSays)
{
    Window3D w;
    ASSERT_TRUE(w.drawnUnframed(400, 200, QStringLiteral("0")));
    const QImage screen = w->GraphBitmapImage.copy();
    const std::int64_t evaluations = w.evaluations();

    TPrinterPage page; // A4 at 100 dots per inch
    page.LX = page.LY = 100;
    page.PW = page.PageWidth = 827;
    page.PH = page.PageHeight = 1169;
    QImage sheet(page.PW, page.PH, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    ASSERT_TRUE(w->GraphPrintOn(sheet, page));

    // The flat square seen from above its diagonal is symmetric about the picture's middle.
    const double ox = 100 * 2000 / 2540.0;
    const int left = int(100 * w->PrintLeftCm / 2.54 + ox), top = int(100 * w->PrintTopCm / 2.54 + ox);
    const int width = int(100 * w->PrintWidthCm / 2.54), height = int(100 * w->PrintHeightCm / 2.54);
    QRect box;
    for (int y = 0; y < sheet.height(); ++y)
        for (int x = 0; x < sheet.width(); ++x)
            if (qGray(sheet.pixel(x, y)) < 230)
                box |= QRect(x, y, 1, 1);
    ASSERT_FALSE(box.isEmpty());
    EXPECT_TRUE(QRect(left, top, width + 1, height + 1).contains(box)) << "inside the laid-out picture";
    EXPECT_NEAR(box.left() + box.right(), 2 * left + width, 4);
    EXPECT_GT(box.width(), width / 4);

    EXPECT_EQ(w.evaluations(), evaluations) << "nothing sampled again";
    EXPECT_EQ(w->GraphBitmapImage, screen) << "the screen picture given back";
    EXPECT_FALSE(w->PrintMode);
    EXPECT_EQ(options().PRINT_QUALITY, 1);
}

} // namespace
} // namespace jorvane
