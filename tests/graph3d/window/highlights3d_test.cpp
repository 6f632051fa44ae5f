// The hint over the 3D picture for what lies under the pointer, and the graduation-length
// pop-up of the scene menu (offscreen, no OpenGL needed).
#include "graph3dfixture.h"
#include "window3dfixture.h"

#include "../../support/fakecalculatorcommands.h"

#include "controls/widgets/modalform.h"
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/zones/fillzoneobject.h"
#include "graphwidgets/links/calculatorlinks.h"
#include "graphwidgets/tools/marklength.h"
#include "settings/textoptions.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>

namespace jorvane {
namespace {

// Checks the hint over the 3D picture and the pop-ups opened from it, with hooks in place of
// menus, panels and modal forms so that no test waits for a user. The hint texts are tested by
// calling the window's update directly through hint(), which turns element indexes into flags. The
// menu, the length pop-up and the temporary marks are reached by sending a right-button press to
// the picture widget. Hint options are shared state that tests change freely, so the fixture saves
// them before each test and puts them back afterwards.
class Highlights3DTest : public Window3DFixture {
protected:
    void SetUp() override
    {
        // The base runs first here and last in TearDown, so the options are saved and restored
        // while the base fixture is set up.
        Window3DFixture::SetUp();
        kept_ = hintOptions();
    }
    void TearDown() override
    {
        hintOptions() = kept_;
        Window3DFixture::TearDown();
    }
    // Turns a list of element indexes into the flag array; the order of the list is lost. Indexes
    // must lie in 0 .. 19, as the array access does not check them.
    static std::array<bool, 20> flags(std::initializer_list<int> on)
    {
        std::array<bool, 20> f{};
        for (int k : on)
            f[std::size_t(k)] = true;
        return f;
    }
    // Gives the tooltip only while the hint switch is on, so a text left on the widget with the
    // switch off counts as no hint. A nonzero entry of hits means that the surface of that index
    // is under the pointer; bitMap is the index of a shape, -1 for none.
    static QString hint(Window3D &w, std::initializer_list<int> on, std::vector<int> hits = {}, int bitMap = -1)
    {
        w->UpdateImageGraphiqueHint(false, flags(on), -1, bitMap, -1, -1, hits);
        return w->ImageGraphiqueShowHint ? w->ImageGraphique->toolTip() : QString();
    }
    HintOptions kept_;
};

TEST_F(Highlights3DTest, TheHintNamesTheLastSceneElementThenEverySurfaceUnderThePointer)
{
    Window3D w;
    // Without this the second entry would not be kept beside the first, and the cases need both F1
    // and F2.
    w->Functions.AddFunctions = true;
    w.type(QStringLiteral("x*y"));
    w.type(QStringLiteral("x+y"));
    ASSERT_EQ(w->NbFComposite(), 2);
    const QString tail = QStringLiteral("\n\r(click droit pour modifier)");
    // Flag 4 stands for the surfaces, and the highest of the other flags names the scene element.
    // With {1, 6, 4} and hits {1, 0}, flag 6 wins over 1 and gives the graduations of the x axis,
    // then flag 4 adds F1 alone because the second hit is 0.
    const struct {
        std::initializer_list<int> On;
        std::vector<int> Hits;
        QString Text;
    } cases[] = {
        {{1}, {}, QStringLiteral("axe X") + tail},
        {{1, 6, 4}, {1, 0}, QStringLiteral("graduations de l'axe X\n\rF1 [ x*y ]") + tail},
        {{3, 4}, {1, 1}, QStringLiteral("axe Z\n\rF1 [ x*y ]\n\rF2 [ x+y ]") + tail},
        {{4}, {0, 1}, QStringLiteral("F2 [ x+y ]") + tail},
        {{2, 10}, {}, QStringLiteral("étiquette de l'axe Y") + tail},
        {{11, 14}, {}, QStringLiteral("étiquettes des graduations de l'axe Z") + tail},
        // A fill zone alone, the graph alone, a surface list shorter than the flags: none.
        {{16}, {}, QString()},
        {{0}, {}, QString()},
        {{4}, {}, QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(hint(w, c.On, c.Hits), c.Text) << c.Text.toStdString();

    // A click, or the option off: no hint, the switch off.
    EXPECT_FALSE(hint(w, {1}).isEmpty());
    // The call just before left a hint showing, so the two checks below prove that a click clears
    // both the switch and the text.
    w->UpdateImageGraphiqueHint(true, flags({1}), -1, -1, -1, -1, {});
    EXPECT_FALSE(w->ImageGraphiqueShowHint);
    EXPECT_TRUE(w->ImageGraphique->toolTip().isEmpty());
    hintOptions().BHINTGRAPH3D = false;
    EXPECT_TRUE(hint(w, {1}).isEmpty());
    // Switched on again first, so that the missing hint below is due to BHINT alone.
    hintOptions().BHINTGRAPH3D = true;
    hintOptions().BHINT = false;
    EXPECT_TRUE(hint(w, {1}).isEmpty());
}

TEST_F(Highlights3DTest, ALongExpressionIsCutToTwoHundredPixelsAndAShapeNamesItsKindUnlessSelected)
{
    Window3D w;
    // One x and sixty times "+x" make 121 characters, meant to be far wider than the limit.
    QString expression = QStringLiteral("x");
    for (int k = 0; k < 60; ++k)
        expression += QStringLiteral("+x");
    w.type(expression);
    ASSERT_EQ(w->NbFComposite(), 1);
    const QStringList lines = hint(w, {4}, {1}).split(QStringLiteral("\n\r"));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("F1 [ x+x")));
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("... ]")));
    // Widths are measured in the window's own font. mid(5) drops "F1 [ ", so the 200 pixels cover
    // the cut expression with its "... ]". Four more characters must go over the limit, which
    // shows that the text was not cut much too early.
    const QFontMetrics fm(w->font());
    EXPECT_LE(fm.horizontalAdvance(lines[0].mid(5)), 200);
    EXPECT_GT(fm.horizontalAdvance(lines[0].mid(5) + QStringLiteral("+x+x")), 200);

    TBitMapObject *shape = w.rectangle(-0.5, 0.5, 0.5, -0.5, clRed, 0);
    shape->SetBitMapObjectType(botEllipse);
    EXPECT_EQ(hint(w, {18}, {}, 0), QStringLiteral("ellipse\n\r(click droit pour modifier)"));
    shape->IsSelect = true;
    EXPECT_TRUE(hint(w, {18}, {}, 0).isEmpty());
    // Deselected again, so that the next empty hint comes from the background type and not from
    // the selection.
    shape->IsSelect = false;
    shape->SetBitMapObjectType(botGraphBackground);
    EXPECT_TRUE(hint(w, {18}, {}, 0).isEmpty());
    // An index outside the list: no hint.
    EXPECT_TRUE(hint(w, {18}, {}, 1).isEmpty());
}

TEST_F(Highlights3DTest, TheLengthItemOfTheZGraduationsEditsTheZLengthWhereTheMenuOpened)
{
    Window3D w;
    w.size(200, 150);
    w->bmpDrawing();
    QMenu *scene = nullptr;
    // Returns at once instead of running the menu. The menu and its items are still used after the
    // hook has returned, so they must outlive the call.
    w->PopupHooks.Exec = [&scene](QMenu *menu, QPoint) { scene = menu; };
    const QPoint click(40, 30);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(click), w->ImageGraphique->mapToGlobal(QPointF(click)),
                      Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    // sendEvent delivers the press before it returns, so the hook has already run when scene is
    // checked.
    QCoreApplication::sendEvent(w->ImageGraphique, &press);
    ASSERT_TRUE(scene);
    ASSERT_TRUE(w->TBItemLabelZLength);
    EXPECT_EQ(w->TBItemLabelZLength->toolTip(), QStringLiteral("longeur des graduations"));
    EXPECT_TRUE(scene->findChildren<QMenu *>().size() > 0);

    QPoint shownAt;
    QString shownHint;
    // Kept to show that the edit changes the z length and leaves x and y alone.
    const int x = w->Params.GradAxes[0].Length, y = w->Params.GradAxes[1].Length;
    // Plays the user's part inside the call: notes where the pop-up would open, checks that it
    // starts from the current z length, then types. The cast relies on the window passing a
    // TPopupReperesXY here.
    w->RunMarkLengthPopup = [&](QWidget *popup, QPoint at) {
        shownAt = at;
        auto *p = static_cast<TPopupReperesXY *>(popup);
        shownHint = p->EditLabelXYWidthHeight->toolTip();
        EXPECT_EQ(p->EditLabelXYWidthHeight->text(), QString::number(w->Params.GradAxes[2].Length));
        p->show();
        // Emptied or a lone minus sign: unchanged; then 12.
        p->EditLabelXYWidthHeight->setText(QString());
        p->EditLabelXYWidthHeight->setText(QStringLiteral("-"));
        // Means something only while the starting length is not 12 already.
        EXPECT_NE(w->Params.GradAxes[2].Length, 12);
        p->EditLabelXYWidthHeight->setText(QStringLiteral("12"));
    };
    // Later, from elsewhere: the menu's point counts, not the mouse.
    w->TBItemLabelZLength->trigger();
    EXPECT_EQ(w->Params.GradAxes[2].Length, 12);
    EXPECT_EQ(w->Params.GradAxes[0].Length, x);
    EXPECT_EQ(w->Params.GradAxes[1].Length, y);
    EXPECT_EQ(shownAt, w->ImageGraphique->mapToGlobal(click));
    EXPECT_EQ(shownHint, QStringLiteral("Longueur des graduations"));
}

TEST_F(Highlights3DTest, AShapesMarksShowWhileItsPanelIsOpenAndCancelOutAfterwards)
{
    Window3D w;
    w.size(200, 150);
    w.rectangle(-0.5, 0.5, 0.5, -0.5, clRed, 0);
    w->QuickBmpDrawing();
    w->OnPaint();
    // A deep copy, so later drawing on the window's bitmap cannot change the reference picture.
    const QImage before = w->GraphBitmapImage.copy();
    // Reports shape 0 wherever the press falls, so the test does not depend on hit testing.
    w->OverlayHooks.ObjectsUnderPoint = [](int, int, TPopupHit3D &hit) {
        hit.Flags[TPopupHit3D::FlagShape] = true;
        hit.BitMapIndex = 0;
    };
    QImage during;
    // Runs while the panel counts as open, the one moment when the marks can be caught on the
    // shown picture.
    w->OverlayHooks.OpenObjectPanel = [&w, &during](const TPopupHit3D &, QPoint) {
        during = w->ImageGraphique->Picture.copy();
    };
    const QPoint click(100, 75);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(click), w->ImageGraphique->mapToGlobal(QPointF(click)),
                      Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w->ImageGraphique, &press);
    // A null image would mean that the panel hook never ran, and the inequality below would then
    // pass for nothing.
    ASSERT_FALSE(during.isNull());
    EXPECT_NE(during, before);
    EXPECT_EQ(w->GraphBitmapImage, before);
    EXPECT_EQ(w->ImageGraphique->Picture, before);
    // No highlight of a scene: a video may take the picture.
    EXPECT_FALSE(w->SkipVideoFrame);
}

TEST_F(Highlights3DTest, AFillZoneUnderTheMenuShowsItsSpanEndsTillTheMenuCloses)
{
    Window3D w;
    w.size(120, 90);
    auto zone = std::make_unique<TFillZoneObject>(w.window, w->GraphBitmap());
    zone->SetBkgStyle(bksColor);
    zone->SetBrushStyle(mbsSolid);
    zone->SetStyleColor(clYellow);
    const TGraph3DState &p = w->Params;
    zone->SetDomain(p.XMin, p.XMax, p.YMin, p.YMax);
    // The middle of the domain, which falls on pixel (60, 45) of the 120 x 90 picture; that pixel
    // is checked after the fill.
    zone->SetStartPoint((p.XMin + p.XMax) / 2, (p.YMin + p.YMax) / 2);
    // Filled once on the picture: the zone keeps its spans (the picture's redraws do not paint
    // zones).
    w->bmpDrawing();
    zone->Draw(w->GraphBitmap(), 1);
    ASSERT_EQ(w.pixel(60, 45), clYellow);
    // The window's table owns the zone from here on and the local pointer is null, so the zone had
    // to be set up and drawn before.
    w->Objects.Tables.FillZoneObjects.push_back(std::move(zone));
    w->QuickBmpDrawing();
    w->OnPaint();
    const QImage before = w->GraphBitmapImage.copy();
    w->OverlayHooks.ObjectsUnderPoint = [](int, int, TPopupHit3D &hit) {
        hit.Flags[TPopupHit3D::FlagFillZone] = true;
        hit.FillZoneIndex = 0;
    };
    QImage during;
    // The picture is taken from inside the menu hook, as the span ends show only until the menu
    // closes.
    w->PopupHooks.Exec = [&w, &during](QMenu *, QPoint) { during = w->ImageGraphique->Picture.copy(); };
    const QPoint click(60, 45);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(click), w->ImageGraphique->mapToGlobal(QPointF(click)),
                      Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w->ImageGraphique, &press);
    ASSERT_FALSE(during.isNull());
    EXPECT_NE(during, before);
    EXPECT_EQ(w->GraphBitmapImage, before);
    EXPECT_EQ(w->ImageGraphique->Picture, before);
    // The zone alone has no hint.
    EXPECT_TRUE(w->ImageGraphique->toolTip().isEmpty());
}

TEST_F(Highlights3DTest, TheOptionItemsShowTheHintOptionsAndAskTheCalculatorForTheSettings)
{
    Window3D w;
    QString title;
    // Answers in place of the modal loop, with Cancel. It captures a local by reference, so it is
    // removed as soon as the item has been triggered.
    setModalFormRunner([&title](TModalForm &form) {
        title = form.windowTitle();
        return int(mrCancel);
    });
    w->TBItemHintOptions->trigger();
    setModalFormRunner(nullptr);
    EXPECT_EQ(title, QStringLiteral("Options des bulles d'aide"));

    struct Commands final : NoCalculatorCommands {
        void RunConfiguration(QWidget *owner) override { Owners.push_back(owner); }
        std::vector<QWidget *> Owners;
    } commands;
    // The commands object lives on the stack, so the former one is put back before the test ends.
    ICalculatorCommands *kept = calculatorCommands();
    SetCalculatorCommands(&commands);
    w->TBItemConfiguration->trigger();
    SetCalculatorCommands(kept);
    // Compares the whole list, so the settings must be asked for exactly once, with this window as
    // owner.
    EXPECT_EQ(commands.Owners, std::vector<QWidget *>{w.window});
}

} // namespace
} // namespace jorvane
