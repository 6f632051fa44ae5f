// The viewpoint and light dialogs seen in the 3D picture (OpenGL, under xvfb-run): each change
// shows at once, Cancel gives back the very picture, all drawn from the cached surfaces.
#include "gl3dfixture.h"
#include "window3dfixture.h"

#include "controls/colors/colorpalettemenu.h"
#include "controls/colors/colorscontainer.h"
#include "graph3d/tools/lightdialog3d.h"
#include "graph3d/tools/viewpointdialog3d.h"

#include <QAction>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace jorvane {
namespace {

// Each test measures the picture twice against a copy taken beforehand: while the dialog is open,
// then once it has been cancelled.
class GLLightView3DTest : public GLColour3DFixture {
protected:
    // Pixels that differ between two pictures of one size.
    static int differing(const QImage &a, const QImage &b)
    {
        // The loops follow the size of a, so b must be at least as large. Each comparison adds 0
        // or 1.
        int n = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                n += a.pixel(x, y) != b.pixel(x, y);
        return n;
    }
    // Call this before the command that opens the dialog: it installs the runner that stands in
    // for the user. The runner holds its own copy of the callback.
    template <class Form>
    static void answer(const std::function<void(Form &)> &with)
    {
        setModalFormRunner([with](TModalForm &f) {
            // A form of another type gives a null pointer here and is cancelled without running
            // the callback.
            if (auto *form = dynamic_cast<Form *>(&f)) {
                form->show();
                with(*form);
            }
            return int(mrCancel);
        });
    }
};

TEST_F(GLLightView3DTest, TheOrthogonalViewShowsAtOnceAndCancelGivesThePictureBack)
{
    Window3D w;
    ASSERT_TRUE(w.drawn(321, 241, QStringLiteral("x*y")));
    const QImage before = w->GraphBitmapImage.copy();
    const std::int64_t evaluated = w.evaluations();
    // Stays 0 if the expected dialog never opens, so the check for more than 100 pixels fails.
    int changed = 0;
    answer<TFViewPointBox>([&](TFViewPointBox &f) {
        QTest::mouseClick(f.RadioButtonOrthogonal, Qt::LeftButton);
        // Measured before Cancel is clicked, as the change is gone afterwards.
        changed = differing(before, w->GraphBitmapImage);
        f.ButtonCancel->click();
    });
    w->TBItemPopupViewPointModifyClick();
    // 100 is a low bar among the 321 x 241 = 77361 pixels.
    EXPECT_GT(changed, 100);
    EXPECT_EQ(differing(before, w->GraphBitmapImage), 0);
    EXPECT_EQ(w.evaluations(), evaluated);
}

TEST_F(GLLightView3DTest, ALightColourShowsAtOnceAndCancelGivesThePictureBack)
{
    Window3D w;
    ASSERT_TRUE(w.drawnUnframed(321, 241, QStringLiteral("x*y")));
    const QImage before = w->GraphBitmapImage.copy();
    int changed = 0;
    answer<TFLightSourceBox>([&](TFLightSourceBox &f) {
        // The swatches belong to the window's palette, not to the dialog. Were none of them red,
        // changed would stay 0 and the test would fail.
        for (QAction *s : w->ColorPalette->SwatchItems())
            if (TColorPaletteMenu::ItemColor(s) == clRed)
                s->trigger();
        changed = differing(before, w->GraphBitmapImage);
        f.ButtonCancel->click();
    });
    w->TBItemPopupLightModifyClick();
    EXPECT_GT(changed, 100);
    EXPECT_EQ(differing(before, w->GraphBitmapImage), 0);
}

} // namespace
} // namespace jorvane
