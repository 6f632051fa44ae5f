// Curves two to five pixels wide, smooth and not, solid and dashed, compared with the pictures
// the redraw made of them before it drew thick curves its own way (data/thickcurves.png: one
// picture per width from left to right, smooth above, aliased below).
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cstdlib>

#include "graph2d/plot/redraw2d.h"
#include "graph2dfixture.h"
#include "language/compiled/cfcomposite.h"
#include "language/engine/compilepasses.h"

using namespace jorvane;

namespace {

constexpr int PictureWidth = 240, PictureHeight = 160;
constexpr int Widths[] = {2, 3, 4, 5};

class ThickCurves2DTest : public Graph2DFixture {
protected:
    void TearDown() override
    {
        core.Functions.Functions.clear();
        Graph2DFixture::TearDown();
    }

    void add(const char *entry, TColor colour, int width, TGPenStyle style = gpsSolid)
    {
        CFcompositePtr f(new CFcomposite);
        ASSERT_TRUE(CompileExpression(QString::fromUtf8(entry), *f)) << entry;
        f->Color = colour;
        f->Width = width;
        f->LineStyle = uint8_t(style);
        core.Functions.Functions.push_back(std::move(f));
        core.Functions.FunctionOrder.push_back(core.Functions.FunctionCount() - 1);
    }

    // Smooth curves, steep ones leaving the picture, an asymptote and a dashed curve, all of
    // one width, drawn by a full redraw.
    QImage draw(int width, bool antiAlias)
    {
        core.Functions.Functions.clear();
        core.Functions.FunctionOrder.clear();
        core.Plot.Mem.clear();
        core.ImageWidth = PictureWidth;
        core.ImageHeight = PictureHeight;
        // No text: the pictures hold only what the curves and the axes draw.
        core.Graph.BLabelXValues = core.Graph.BLabelYValues = false;
        core.Graph.LabelAxeXValue.clear();
        core.Graph.LabelAxeYValue.clear();
        core.Graph.YMin = -3;
        core.Graph.YMax = 3;
        options().AntiAliasingOn = antiAlias;
        add("sin(3*x)", clRed, width);
        add("x^3-2*x", clBlue, width);
        add("1/x", RGBColor(0, 128, 0), width);
        add("2*cos(x)*exp(-x^2/20)", RGBColor(128, 0, 128), width);
        add("sqrt(abs(x))-2", RGBColor(200, 100, 0), width, gpsDash);
        core.bmpDrawing();
        return core.Plot.GraphBitmap.convertToFormat(QImage::Format_RGB32);
    }

    TGraph2DCore core;
};

TEST_F(ThickCurves2DTest, ThickCurvesMatchTheirReferencePictures)
{
    QImage all(PictureWidth * 4, PictureHeight * 2, QImage::Format_RGB32);
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 4; ++i) {
            const QImage img = draw(Widths[i], row == 0);
            for (int y = 0; y < PictureHeight; ++y)
                for (int x = 0; x < PictureWidth; ++x)
                    all.setPixel(i * PictureWidth + x, row * PictureHeight + y, img.pixel(x, y));
        }
    const QImage reference(QStringLiteral(JORVANE_TEST_DATA "/thickcurves.png"));
    ASSERT_EQ(reference.size(), all.size());
    // Every channel of every pixel within one level of the reference.
    int off = 0;
    for (int y = 0; y < all.height(); ++y)
        for (int x = 0; x < all.width(); ++x) {
            const QRgb a = all.pixel(x, y), b = reference.pixel(x, y);
            const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                    std::abs(qBlue(a) - qBlue(b))});
            if (d > 1 && ++off <= 10)
                ADD_FAILURE() << "width " << Widths[x / PictureWidth]
                              << (y < PictureHeight ? " smooth" : " aliased") << " at ("
                              << x % PictureWidth << ", " << y % PictureHeight << "): "
                              << std::hex << a << " instead of " << b;
        }
    EXPECT_EQ(off, 0);
}

} // namespace
