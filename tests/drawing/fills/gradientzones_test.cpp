// The 22 gradient styles of a fill zone in two, three and four colours, compared with the
// pictures they had when every band was drawn by a polygon of its own
// (data/gradientzones.png: the styles in order, eleven to a row).
#include "drawing/zones/fillzoneobject.h"

#include "fakedrawinghost.h"
#include "guiapp.h"

#include <gtest/gtest.h>

#include <QPainter>

using namespace jorvane;

namespace {

constexpr int Width = 120, Height = 90, PerRow = 11;

// A zone bounded by a slanted line and a notch, so that its box is not its shape, painted
// with a gradient of the given style.
QImage gradientZone(int style)
{
    TFakeDrawingHost host(Width, Height);
    {
        QPainter p(&host.Bitmap);
        p.setPen(Qt::black);
        p.drawLine(0, 10, Width - 1, Height - 25);
        p.drawLine(40, Height - 1, 70, 40);
        p.drawLine(70, 40, 90, Height - 1);
    }
    TFillZoneObject zone(&host, &host.Bitmap);
    zone.SetDomain(0, Width - 1, 0, Height - 1);
    zone.SetStartPoint(20, 20); // pixel (20, 69): below the slanted line, left of the notch
    zone.SetBkgStyle(bksGradient);
    zone.SetBkgGradStyle(TGradientStyle(style));
    zone.SetBkgGradColorType(TGradientColorType(style % 3 == 0 ? gctBiColor
                                                : style % 3 == 1 ? gctTriColor
                                                                 : gctQuadriColor));
    zone.SetBkgGradStartColor(RGBColor(250, 20, 30));
    zone.SetBkgGradEndColor(RGBColor(10, 40, 220));
    zone.SetBkgGradSup1Color(RGBColor(240, 230, 20));
    zone.SetBkgGradSup2Color(RGBColor(20, 200, 60));
    zone.Draw(&host.Bitmap, 1);
    return host.Bitmap;
}

} // namespace

TEST(GradientZones, EveryStyleKeepsItsPicture)
{
    guiTestApplication();
    QImage all(Width * PerRow, Height * 2, QImage::Format_RGB32);
    for (int style = 0; style < GradientStyleCount; ++style) {
        const QImage img = gradientZone(style);
        QPainter p(&all);
        p.drawImage((style % PerRow) * Width, (style / PerRow) * Height, img);
    }
    const QImage reference(QStringLiteral(JORVANE_TEST_DATA "/gradientzones.png"));
    ASSERT_EQ(reference.size(), all.size());
    for (int style = 0; style < GradientStyleCount; ++style) {
        const QRect cell((style % PerRow) * Width, (style / PerRow) * Height, Width, Height);
        EXPECT_TRUE(all.copy(cell) == reference.convertToFormat(QImage::Format_RGB32).copy(cell))
            << "style " << style;
    }
}
