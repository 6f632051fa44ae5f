// The 3D window's zoom and colour lists seen in its picture (OpenGL, under xvfb-run): the
// surface drawn half as large at 50 %, a wire frame in the colour and width picked for it, a
// grid shown in its colour; all drawn from the cached surfaces.
#include "gl3dfixture.h"
#include "window3dfixture.h"

#include "controls/colors/colorpalettemenu.h"
#include "controls/colors/colorscontainer.h"
#include "language/compiled/cfcomposite.h"

#include <QAction>
#include <QMenu>

namespace jorvane {
namespace {

class GLColourZoom3DTest : public GLColour3DFixture {
protected:
    static QAction *swatch(Window3D &w, TColor c)
    {
        for (QAction *s : w->ColorPalette->SwatchItems())
            if (TColorPaletteMenu::ItemColor(s) == c)
                return s;
        return nullptr;
    }
};

TEST_F(GLColourZoom3DTest, FiftyPercentDrawsTheSurfaceHalfAsLarge)
{
    Window3D w;
    ASSERT_TRUE(w.drawnUnframed(641, 481, QStringLiteral("x*y/4")));
    const QRect normal = DrawnBox(w->GraphBitmapImage, clWhite);
    ASSERT_GT(normal.width(), 20);
    ASSERT_LT(normal.right(), 640); // all of it in the picture
    const std::int64_t evaluated = w.evaluations();
    w->ZoomItems[5]->trigger();
    const QRect zoomed = DrawnBox(w->GraphBitmapImage, clWhite);
    EXPECT_NEAR(double(zoomed.width()) / normal.width(), 0.5, 0.03);
    EXPECT_NEAR(double(zoomed.height()) / normal.height(), 0.5, 0.03);
    EXPECT_NEAR(zoomed.center().x(), normal.center().x(), 3);
    w->ZoomItems[0]->trigger();
    EXPECT_EQ(DrawnBox(w->GraphBitmapImage, clWhite), normal);
    EXPECT_EQ(w.evaluations(), evaluated);
}

TEST_F(GLColourZoom3DTest, AWireFrameTakesTheColourAndWidthPickedAndAGridItsColour)
{
    Window3D w;
    w.size(321, 241);
    w->Params.SetBShowRepere(false);
    w.type(QStringLiteral("x*y"));
    CFcomposite &f = *w->Functions.Functions[0];
    f.SetShowMode(2);
    w->RedrawFromCacheNow();
    const TColor red = clRed;
    ASSERT_EQ(CountPixels(w->GraphBitmapImage, red), 0);
    const std::int64_t evaluated = w.evaluations();
    emit w->TBItemToolsColorsGraph->aboutToShow();
    QMenu *fn = w->TBSubmenuItemFunctions->actions().at(0)->menu();
    emit fn->aboutToShow();
    QMenu *wire = nullptr;
    for (QAction *a : fn->actions())
        if (a->objectName() == QLatin1String("subitemwireframe"))
            wire = a->menu();
    ASSERT_NE(wire, nullptr);
    emit wire->aboutToShow();
    swatch(w, red)->trigger();
    const int thin = CountPixels(w->GraphBitmapImage, red);
    EXPECT_GT(thin, 100);
    // Three pixels wide: more of it.
    emit w->TBItemToolsColorsGraph->aboutToShow();
    fn = w->TBSubmenuItemFunctions->actions().at(0)->menu();
    emit fn->aboutToShow();
    for (QAction *a : fn->actions())
        if (a->objectName() == QLatin1String("subitemwireframe"))
            emit a->menu()->aboutToShow();
    w->TBSubmenuItemThickness->actions().at(2)->trigger();
    EXPECT_GT(CountPixels(w->GraphBitmapImage, red), thin * 3 / 2);
    // The grid XY in blue, then shown.
    w->Params.SetBShowRepere(true);
    w->TBSubmenuItemGrillePopup(2);
    swatch(w, clBlue)->trigger();
    EXPECT_EQ(w->Params.Grids[2].Color, clBlue);
    const int before = CountPixels(w->GraphBitmapImage, clBlue);
    w->TBItemGrilleToolsGraphique2[2]->trigger();
    EXPECT_GT(CountPixels(w->GraphBitmapImage, clBlue), before + 100);
    EXPECT_EQ(w.evaluations(), evaluated);
}

} // namespace
} // namespace jorvane
