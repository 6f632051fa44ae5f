// Highlights in the 3D picture (OpenGL, under xvfb-run): a picked axis drawn in the
// complement of the background and given back exactly, a held surface's lines one pixel
// wider; all drawn from the cached surfaces, none of it a video frame.
#include "gl3dfixture.h"
#include "window3dfixture.h"

#include "graph3d/surfaces/extheightfield.h"
#include "language/compiled/cfcomposite.h"

#include <QMenu>
#include <QMouseEvent>

#include <cmath>

namespace jorvane {
namespace {

class GLHighlights3DTest : public GLWindow3DFixture {
protected:
    static std::array<bool, 20> flags(std::initializer_list<int> on)
    {
        std::array<bool, 20> f{};
        for (int k : on)
            f[std::size_t(k)] = true;
        return f;
    }
};

TEST_F(GLHighlights3DTest, APickedAxisTakesTheBackgroundsComplementAndComesBackExactly)
{
    const struct {
        TColor Background, Highlight;
    } cases[] = {{clWhite, clBlack}, {RGBColor(128, 128, 128), RGBColor(127, 127, 127)}, {clBlack, clWhite}};
    // A colour of the axis alone (the scene draws nothing else in it).
    const TColor axisColour = RGBColor(200, 30, 90);
    for (const auto &c : cases) {
        Window3D w;
        w.size(400, 300);
        w->Params.SetGraphBackColor(c.Background);
        w->Params.SetAxeColor(0, axisColour);
        for (int a = 0; a < 3; ++a)
            w->Params.SetGradAxeVisible(a, false);
        w->Params.SetAxeVisible(1, false);
        w->Params.SetAxeVisible(2, false);
        w->bmpDrawing();
        ASSERT_TRUE(w->SceneRendered);
        const QImage before = w->GraphBitmapImage.copy();
        const int marked = CountPixels(before, axisColour);
        ASSERT_GT(marked, 20);
        const int frames = w->AviFrameCount;
        const int renders = w->RenderCount;

        w->GraphSelectObject(flags({1}), {}, -1, -1, -1, -1, -1, true, true);
        EXPECT_EQ(w->RenderCount, renders + 1);
        EXPECT_TRUE(w->SkipVideoFrame);
        EXPECT_EQ(CountPixels(w->GraphBitmapImage, axisColour), 0);
        EXPECT_GE(CountPixels(w->GraphBitmapImage, c.Highlight) - CountPixels(before, c.Highlight), marked);
        // What the screen shows is the highlighted picture.
        EXPECT_EQ(w->ImageGraphique->Picture, w->GraphBitmapImage);

        w->GraphSelectObject(flags({1}), {}, -1, -1, -1, -1, -1, false, true);
        EXPECT_FALSE(w->SkipVideoFrame);
        EXPECT_EQ(w->GraphBitmapImage, before);
        EXPECT_EQ(w->AviFrameCount, frames);
    }
}

TEST_F(GLHighlights3DTest, AHighlightedSurfaceHasWiderLinesAndASecondSelectGivesItBack)
{
    Window3D w;
    w.size(400, 300);
    w->Params.SetBShowRepere(false);
    w.type(QStringLiteral("x*y"));
    CFcomposite &f = *w->Functions.Functions[0];
    f.SetShowMode(2);
    f.SetWireFrameColor(clRed);
    w->RedrawFromCacheNow();
    ASSERT_TRUE(w->SceneRendered);
    const QImage before = w->GraphBitmapImage.copy();
    const int red = CountPixels(before, clRed);
    ASSERT_GT(red, 100);
    const std::int64_t evaluated = w.evaluations();
    const TGLExtHeightField *field = w->Surfaces.TabHeightField[0].get();

    // Picked under the menu: black lines (the complement of white), wider.
    w->GraphSelectObject(flags({4}), {1}, -1, -1, -1, -1, -1, true, true);
    EXPECT_EQ(field->LineWidth(), f.WireFrameWidth + 1);
    EXPECT_EQ(field->PointWidth(), f.PointsSize3D + 1);
    EXPECT_EQ(field->ErrorsLineWidth(), f.ErrorsWidth3D + 1);
    EXPECT_EQ(CountPixels(w->GraphBitmapImage, clRed), 0);
    EXPECT_GT(CountPixels(w->GraphBitmapImage, clBlack), red + red / 4);
    w->GraphSelectObject(flags({4}), {1}, -1, -1, -1, -1, -1, false, true);
    EXPECT_EQ(w->GraphBitmapImage, before);

    // Held by a surface tool: the same lines, its own axes shown; twice gives it back.
    w->SelectFunction(field);
    EXPECT_TRUE(w->IsHighlightedInScene(0));
    EXPECT_EQ(field->LineWidth(), f.WireFrameWidth + 1);
    EXPECT_EQ(CountPixels(w->GraphBitmapImage, clRed), 0);
    // A full redraw meanwhile keeps the highlight.
    w->RedrawFromCacheNow();
    EXPECT_EQ(CountPixels(w->GraphBitmapImage, clRed), 0);
    w->SelectFunction(field);
    EXPECT_FALSE(w->IsHighlightedInScene(0));
    EXPECT_EQ(field->LineWidth(), f.WireFrameWidth);
    EXPECT_EQ(w->GraphBitmapImage, before);
    EXPECT_EQ(w->ImageGraphique->Picture, before);
    EXPECT_EQ(w.evaluations(), evaluated);
    EXPECT_EQ(w->AviFrameCount, 0);
}

TEST_F(GLHighlights3DTest, OverAnAxisTheHintNamesItAndARightClickHighlightsItWhileTheMenuIsOpen)
{
    Window3D w;
    w.size(400, 300);
    const TColor axisColour = RGBColor(200, 30, 90);
    w->Params.SetAxeColor(2, axisColour);
    w->bmpDrawing();
    ASSERT_TRUE(w->SceneRendered);
    const QImage before = w->GraphBitmapImage.copy();
    QPointF up;
    const TSceneView view = w->CurrentSceneView();
    ASSERT_TRUE(view.ProjectUp({0, 0, 2.5f}, up));
    const QPoint at(int(std::floor(up.x())), view.Height - 1 - int(std::floor(up.y())));
    auto send = [&w, at](QEvent::Type type, Qt::MouseButton b, Qt::MouseButtons held) {
        QMouseEvent e(type, QPointF(at), w->ImageGraphique->mapToGlobal(QPointF(at)), b, held, Qt::NoModifier);
        QCoreApplication::sendEvent(w->ImageGraphique, &e);
    };
    send(QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
    const QString hint = w->ImageGraphique->toolTip();
    EXPECT_TRUE(hint == QStringLiteral("axe Z\n\r(click droit pour modifier)")
                || hint == QStringLiteral("graduations de l'axe Z\n\r(click droit pour modifier)"))
        << hint.toStdString();

    int shownInAxisColour = -1, shownInHighlight = -1;
    w->PopupHooks.Exec = [&](QMenu *, QPoint) {
        shownInAxisColour = CountPixels(w->ImageGraphique->Picture, axisColour);
        shownInHighlight = CountPixels(w->ImageGraphique->Picture, clBlack);
    };
    send(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton);
    send(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(shownInAxisColour, 0);
    EXPECT_GT(shownInHighlight, CountPixels(before, clBlack));
    // The click removed the hint; the menu's end gave the picture back.
    EXPECT_TRUE(w->ImageGraphique->toolTip().isEmpty());
    EXPECT_EQ(w->GraphBitmapImage, before);
}

} // namespace
} // namespace jorvane
