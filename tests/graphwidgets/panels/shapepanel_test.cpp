// The editor panels of a shape: the shape and picture panel and the shape-text panel, opened
// on shapes of the 2D window offscreen and driven from a zero-time timer while their loop
// runs. The picture is 401 x 301 pixels of [-10, 10] x [-5, 5]: 20 pixels per unit across,
// 30 upwards.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTimer>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>

#include "controls/colors/colorpalettemenu.h"
#include "controls/colors/colorscontainer.h"
#include "controls/widgets/updown.h"
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/objects/objecttables.h"
#include "graph2d/plot/objecttables2d.h"
#include "graphwidgets/panels/shapepanel.h"
#include "graphwidgets/panels/shapepaneltext.h"
#include "graphwidgets/fills/texturedialog.h"
#include "../../graph2d/graph2dfixture.h"
#include "../../support/drawnobjects.h"

using namespace jorvane;

namespace {

// ---------------------------------------------------------------- the kinds of the chooser

TEST(ShapePanelKinds, TheChooserHoldsThirtyThreeShapesInRowsOfFiveThenFour)
{
    const auto &kinds = ShapeChooserKinds();
    ASSERT_EQ(kinds.size(), 33u);
    const QStringList &names = BitMapObjectTypeNames();
    // The positions checked sit at the edges of rows: 5 and 9 are the first and last of the second
    // row of five, 25 is the first of the first row of four.
    EXPECT_EQ(names.value(kinds.front()), QStringLiteral("Arc de cercle/ellipse"));
    EXPECT_EQ(names.value(kinds[5]), QStringLiteral("Ellipse"));
    EXPECT_EQ(names.value(kinds[9]), QStringLiteral("Triangle isocèle"));
    EXPECT_EQ(names.value(kinds[25]), QStringLiteral("Etoile à huit branches"));
    EXPECT_EQ(names.value(kinds.back()), QStringLiteral("Disque"));
    std::vector<int> rows;
    int n = 0;
    // Counts the shapes up to each row end. The test on 32 closes the last row by itself, so its
    // length is recorded whether or not a row end is reported after the last shape.
    for (int i = 0; i < 33; ++i) {
        ++n;
        if (ShapeChooserRowEndsAfter(i) || i == 32) {
            rows.push_back(n);
            n = 0;
        }
    }
    // 5 x 5 + 2 x 4 = 33, so the rows end after indices 4, 9, 14, 19, 24 and 28. Adding a shape to
    // the chooser changes this list, the size above and the 32 in the loop.
    EXPECT_EQ(rows, (std::vector<int>{5, 5, 5, 5, 5, 4, 4}));
    for (TBitMapObjectType special : {botCircle, botEquiTriangle, botEquiTriangleH, botIsoTriangleH,
                                      botSquare, botHexagoneH, botCube, botSphere, botCylindre})
        EXPECT_EQ(std::find(kinds.begin(), kinds.end(), special), kinds.end()) << int(special);
}

// Two mappings are compared side by side: the kind whose chooser item is checked, and the kind
// whose picture stands on the drawing item. They differ only for the group and the graph
// background, which check nothing but keep a picture of their own.
TEST(ShapePanelKinds, SpecialKindsAreCheckedAndPicturedAsTheirGeneralKind)
{
    struct Case {
        TBitMapObjectType kind, checked, pictured;
    };
    // A picture (botBitMap) counts as a rectangle in both columns, and botHeart stands for the
    // kinds that map to themselves.
    const Case cases[] = {
        {botCircle, botEllipse, botEllipse},
        {botCube, botParallelepipede, botParallelepipede},
        {botCylindre, botCone, botCone},
        {botEquiTriangle, botIsoTriangle, botIsoTriangle},
        {botEquiTriangleH, botIsoTriangleH, botIsoTriangleH},
        {botSphere, botEllipso, botEllipso},
        {botSquare, botRectangle, botRectangle},
        {botBitMap, botRectangle, botRectangle},
        {botHeart, botHeart, botHeart},
        {botGroup, botNone, botGroup},
        {botGraphBackground, botNone, botGraphBackground},
    };
    const auto &kinds = ShapeChooserKinds();
    for (const Case &c : cases) {
        EXPECT_EQ(ShapeChooserKind(c.kind), c.checked) << int(c.kind);
        EXPECT_EQ(DessinPictureKind(c.kind), c.pictured) << int(c.kind);
    }
    // The horizontal triangle and hexagon have no item: nothing is checked for them.
    for (TBitMapObjectType k : {botEquiTriangleH, botHexagoneH})
        EXPECT_EQ(std::find(kinds.begin(), kinds.end(), ShapeChooserKind(k)), kinds.end());
}

// ---------------------------------------------------------------- the panels on the window

class ShapePanelTest : public Graph2DWindowFixture {
protected:
    void SetUp() override
    {
        Graph2DWindowFixture::SetUp();
        // 401 columns make 400 steps for 20 units and 301 rows make 300 steps for 10 units. The
        // whole numbers of pixels per unit let the tests name exact pixels and exact label texts.
        window->SetImageSize(401, 301);
        TGraphState2D &g = window->Core.Graph;
        g.SetXMin(-10);
        g.SetXMax(10);
        g.SetYMin(-5);
        g.SetYMax(5);
        window->Redraw();
    }
    void TearDown() override
    {
        // The objects go while the window still exists, before the base class takes its turn.
        // Pointers returned by addShape must not be used after this.
        window->Core.Objects().ClearObjects();
        // Several tests switch to live mode (0); the apply mode is put back so that their choice
        // does not carry over through the options.
        options().DRAGGINGMODE = 1;
        Graph2DWindowFixture::TearDown();
    }
    TGraphObjectTables &tables() { return window->ObjectTables(); }
    // A filled shape over the pixels (l, t) .. (r, b), whose source size is its size.
    TBitMapObject *addShape(TBitMapObjectType kind, int l, int t, int r, int b)
    {
        // Both edges belong to the shape: columns 100 to 199 make it 100 pixels wide, rows 100 to
        // 149 make it 50 high. The pixels are turned into world points first, so the world window
        // of SetUp must be in place.
        return AddRedShape(*window, kind, worldX(l), worldY(t), worldX(r), worldY(b));
    }
    template <class P> P *openPanel()
    {
        // A panel that has closed can still be a child of the window until its deferred deletion
        // runs, and some tests open several in a row. Only the one whose loop is running is
        // wanted.
        P *found = nullptr;
        for (P *p : window->findChildren<P *>())
            if (p->Running())
                found = p;
        return found;
    }
    // Runs body on the panel while its loop runs, then closes it with Esc.
    template <class P> void drive(const std::function<void(P *)> &body, const std::function<void()> &open)
    {
        // The call that opens a panel does not return before the panel closes, so the body cannot
        // simply follow it. The timer is queued first and fires inside the panel's own loop; body
        // and ran stay alive because this function is still waiting in open().
        bool ran = false;
        QTimer::singleShot(0, [&] {
            P *p = openPanel<P>();
            // When no panel is running, ran stays false and the check after open() reports it.
            ran = p != nullptr;
            if (!p)
                return;
            body(p);
            if (QPointer<P> alive(p); alive && alive->Running())
                QTest::keyClick(p, Qt::Key_Escape);
        });
        // Comes back only after Esc has closed the panel, so whatever a test checks after drive()
        // already includes the effects of closing, such as pending edits being applied.
        open();
        EXPECT_TRUE(ran);
    }
    void driveShape(TBitMapObject *o, const std::function<void(TPopupBitMapObject *)> &body)
    {
        drive<TPopupBitMapObject>(body, [o] { o->ShowPopup(0, 0); });
    }
    void driveText(TBitMapObject *o, const std::function<void(TPopupBitMapTextObject *)> &body)
    {
        drive<TPopupBitMapTextObject>(body, [o] { o->ShowTextPopup(0, 0); });
    }
    // Types text over the whole contents of an integer edit.
    static void typeInto(QLineEdit *e, const QString &text)
    {
        // Real key presses go through the validator of the edit and change its text once per key,
        // so 150 passes through 1 and 15. setText, used elsewhere in these tests, skips the
        // validator and gives the whole value in one change.
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
    }
    // Types text over the number of a suffixed edit (" %", " °").
    static void typeNumber(QLineEdit *e, const QString &text)
    {
        // In "12.3 %" the space is at index 4, so the first four characters are selected and
        // replaced while " %" stays. Without a space the whole text is selected. The cursor ends
        // before the suffix, so further keys continue the number.
        const int suffix = int(e->text().indexOf(QLatin1Char(' ')));
        e->setFocus();
        e->setSelection(0, suffix < 0 ? int(e->text().size()) : suffix);
        QTest::keyClicks(e, text);
    }
};

// In live mode there is no copy: the panel works on the shape itself and has no "Appliquer" item,
// so each check can read the shape right after the edit. The steps build on each other, and their
// order matters.
TEST_F(ShapePanelTest, LiveEditsGoStraightToTheShape)
{
    options().DRAGGINGMODE = 0;
    TBitMapObject *o = addShape(botRectangle, 100, 100, 199, 149); // 100 x 50
    const int left = o->FPixelRect.Left;
    driveShape(o, [&](TPopupBitMapObject *p) {
        EXPECT_EQ(p->TBItemAppliquer, nullptr);
        // The same panel is 293 high in apply mode, where it also holds "Appliquer".
        EXPECT_EQ(p->height(), 275);
        EXPECT_GE(p->width(), 172); // its design's width, wider as its texts ask
        EXPECT_EQ(p->CopyBitMapObject(), o);
        EXPECT_EQ(p->EditBitMapObjectWidth->text(), QStringLiteral("100"));
        EXPECT_EQ(p->EditBitMapObjectHeight->text(), QStringLiteral("50"));
        EXPECT_EQ(p->EditBitMapObjectXScale->text(), QStringLiteral("100 %"));

        // x moves both edges at once, with the labels.
        typeInto(p->EditBitMapObjectDX, QStringLiteral("10"));
        // The offset counts from the place at opening and does not add up: the keys give 1 and
        // then 10, and the edge ends at left + 10, not left + 11.
        EXPECT_EQ(o->FPixelRect.Left, left + 10);
        EXPECT_EQ(o->GetWidth(), 100);
        // Pixel 110 is -10 + 110 / 20 = -4.5 in world units, shown with a sign and five decimals.
        EXPECT_EQ(p->LabelPosX->text(), QStringLiteral("x=-4.50000"));
        EXPECT_EQ(p->LabelPosI->text(), QStringLiteral("i=110"));

        // Translucency is kept within 1 .. 99.
        typeInto(p->EditTransparence, QStringLiteral("0"));
        // The correction is written back into the edit as well as to the shape; the shape holds
        // the percentage divided by 100.
        EXPECT_EQ(p->EditTransparence->text(), QStringLiteral("1"));
        EXPECT_FLOAT_EQ(o->TranslucideStrength, 0.01f);
        p->EditTransparence->setText(QStringLiteral("150"));
        EXPECT_EQ(p->EditTransparence->text(), QStringLiteral("99"));
        EXPECT_FLOAT_EQ(o->TranslucideStrength, 0.99f);

        // With "Proportions" 100 -> 150 across on 100 x 50 makes it 75 high.
        p->EditBitMapObjectWidth->setText(QStringLiteral("150"));
        // The height follows as 50 x 150 / 100 = 75. One edit thus rewrites the height and both
        // scale edits, and these rewrites must not start a further change of the size.
        EXPECT_EQ(o->GetWidth(), 150);
        EXPECT_EQ(o->GetHeight(), 75);
        EXPECT_EQ(p->EditBitMapObjectHeight->text(), QStringLiteral("75"));
        EXPECT_EQ(p->EditBitMapObjectXScale->text(), QStringLiteral("150 %"));
        EXPECT_EQ(p->EditBitMapObjectYScale->text(), QStringLiteral("150 %"));
        // The item is enabled because 150 x 75 is no longer the source size of 100 x 50.
        EXPECT_TRUE(p->TBItemTailleOrigine->isEnabled());

        // "Rétablir": the source size at 100 %, and the item disabled.
        p->TBItemTailleOrigine->trigger();
        EXPECT_EQ(o->GetWidth(), 100);
        EXPECT_EQ(o->GetHeight(), 50);
        EXPECT_EQ(p->EditBitMapObjectXScale->text(), QStringLiteral("100 %"));
        EXPECT_EQ(p->EditBitMapObjectYScale->text(), QStringLiteral("100 %"));
        EXPECT_EQ(p->EditBitMapObjectWidth->text(), QStringLiteral("100"));
        EXPECT_FALSE(p->TBItemTailleOrigine->isEnabled());

        // Without "Proportions", -W mirrors across at the same size; -(W + 5) widens it too.
        QTest::mouseClick(p->CheckBoxProportional, Qt::LeftButton);
        // The box starts checked, so one click clears it. With it still set the height would
        // follow the width, and the checks for 50 below would fail.
        ASSERT_FALSE(p->CheckBoxProportional->isChecked());
        p->EditBitMapObjectWidth->setText(QStringLiteral("-100"));
        // The mirroring is kept in the order of the edges, Right lying left of Left, while
        // GetWidth() still gives a positive size. Code that uses the rectangle must expect both
        // orders.
        EXPECT_LT(o->FPixelRect.Right, o->FPixelRect.Left);
        EXPECT_EQ(o->GetWidth(), 100);
        EXPECT_EQ(o->GetHeight(), 50);
        p->EditBitMapObjectWidth->setText(QStringLiteral("-105"));
        EXPECT_LT(o->FPixelRect.Right, o->FPixelRect.Left);
        EXPECT_EQ(o->GetWidth(), 105);
        EXPECT_EQ(o->GetHeight(), 50);
    });
}

// The scales refer to the source size, not to the size at opening. The source sizes are therefore
// set before the panel opens, so that its first texts already show the wanted percentage.
TEST_F(ShapePanelTest, ScaleAndAngleEditsReadCutAndStep)
{
    options().DRAGGINGMODE = 0;
    // 100 x 50 pixels of a 1000 x 500 source: 10 %.
    TBitMapObject *o = addShape(botRectangle, 100, 100, 199, 149);
    o->WidthSource = 1000;
    o->HeightSource = 500;
    driveShape(o, [&](TPopupBitMapObject *p) {
        QLineEdit *sx = p->EditBitMapObjectXScale;
        EXPECT_EQ(sx->text(), QStringLiteral("10 %"));
        typeNumber(sx, QStringLiteral("12.34"));
        // 12.34 is brought to one decimal in the edit itself, and the size follows the number
        // shown: 12.3 %, not 12.34 %.
        EXPECT_EQ(sx->text(), QStringLiteral("12.3 %"));
        EXPECT_EQ(o->GetWidth(), 123); // round(1000 x 0.123)
        // 500 x 0.123 and half of 123 both give 61.5, so the tolerance accepts 61 as well as 62.
        EXPECT_NEAR(o->GetHeight(), 61.5, 0.5); // "Proportions": half of 123
        // 0 would give no frame: the scale of the shape comes back.
        typeNumber(sx, QStringLiteral("0"));
        EXPECT_EQ(sx->text(), QStringLiteral("12.3 %"));
        EXPECT_EQ(o->GetWidth(), 123);
        typeNumber(sx, QStringLiteral("10"));
        EXPECT_EQ(o->GetWidth(), 100);
        // Down from 10 % the step is 0.1; up from 9.9 % it is 0.1 again.
        p->UpDownBitMapObjectXScale->ButtonDown->click();
        // 10 - 0.1 = 9.9, and 1000 x 0.099 = 99 pixels. The source of 1000 makes a tenth of a
        // percent exactly one pixel, so each small step can be seen in the width.
        EXPECT_EQ(sx->text(), QStringLiteral("9.9 %"));
        EXPECT_EQ(o->GetWidth(), 99);
        p->UpDownBitMapObjectXScale->ButtonUp->click();
        EXPECT_EQ(sx->text(), QStringLiteral("10 %"));

        // "45," does not turn the shape; "45,57" is cut to 45.5 degrees.
        QLineEdit *angle = p->EditBitMapObjectAngle;
        typeNumber(angle, QStringLiteral("45,"));
        // The unfinished number "45," counts as 45 and is left in the edit as typed. If it were
        // rewritten here, the digits that follow would not continue it.
        EXPECT_NEAR(o->Teta, 45 * std::numbers::pi / 180, 1e-12);
        // The cursor still stands before " °", so the keys give 45,5 and then 45,57. The second
        // decimal is dropped, not rounded: rounding would give 45.6.
        QTest::keyClicks(angle, QStringLiteral("57"));
        EXPECT_NEAR(o->Teta, 45.5 * std::numbers::pi / 180, 1e-12);
        // The decimal separator is left open: "45", one separator, "5 °" make six characters
        // whether it is a comma or a point.
        EXPECT_TRUE(angle->text().startsWith(QStringLiteral("45")));
        EXPECT_TRUE(angle->text().endsWith(QStringLiteral("5 °")));
        EXPECT_EQ(angle->text().size(), 6);
        // -30 is kept as 330 degrees.
        angle->setText(QStringLiteral("-30 °"));
        // -30 + 360 = 330: the shape and the edit both take the angle in its positive form.
        EXPECT_NEAR(o->Teta, 330 * std::numbers::pi / 180, 1e-9);
        EXPECT_EQ(angle->text(), QStringLiteral("330 °"));
    });

    TBitMapObject *b = addShape(botRectangle, 100, 100, 199, 149); // 100 %
    driveShape(b, [&](TPopupBitMapObject *p) {
        QLineEdit *sx = p->EditBitMapObjectXScale;
        // The step depends on the scale and on the direction: 100 goes down by 1 to 99, 99 goes up
        // by 1 to 100, and 100 goes up by 10 to 110.
        p->UpDownBitMapObjectXScale->ButtonDown->click();
        EXPECT_EQ(sx->text(), QStringLiteral("99 %"));
        EXPECT_EQ(b->GetWidth(), 99);
        p->UpDownBitMapObjectXScale->ButtonUp->click();
        EXPECT_EQ(sx->text(), QStringLiteral("100 %"));
        p->UpDownBitMapObjectXScale->ButtonUp->click();
        EXPECT_EQ(sx->text(), QStringLiteral("110 %"));
        EXPECT_EQ(b->GetWidth(), 110);
    });

    // 20000 % of a 10 x 5 source is kept at 10000 %.
    TBitMapObject *c = addShape(botRectangle, 100, 100, 199, 149);
    c->WidthSource = 10;
    c->HeightSource = 5;
    driveShape(c, [&](TPopupBitMapObject *p) {
        // 100 pixels of a source 10 wide are 1000 %.
        EXPECT_EQ(p->EditBitMapObjectXScale->text(), QStringLiteral("1000 %"));
        p->EditBitMapObjectXScale->setText(QStringLiteral("20000 %"));
        EXPECT_EQ(p->EditBitMapObjectXScale->text(), QStringLiteral("10000 %"));
        // 10000 % is 100 times the source: 10 x 100 = 1000 pixels. Without the limit the shape
        // would be 2000 wide.
        EXPECT_EQ(c->GetWidth(), 1000);
    });
}

TEST_F(ShapePanelTest, PositionLabelsShowTheWorldPointOfTheTopLeftCorner)
{
    options().DRAGGINGMODE = 0;
    // World x 1.5 is pixel 230; world y -2 is pixel 210.
    TBitMapObject *o = addShape(botEllipse, 230, 210, 269, 239);
    driveShape(o, [&](TPopupBitMapObject *p) {
        // (1.5 + 10) x 20 = 230 across. Rows count from the top, so world y -2 is (5 + 2) x 30 =
        // 210. Both signs are covered, as a positive number must carry its plus.
        EXPECT_EQ(p->LabelPosX->text(), QStringLiteral("x=+1.50000"));
        EXPECT_EQ(p->LabelPosY->text(), QStringLiteral("y=-2.00000"));
        EXPECT_EQ(p->LabelPosI->text(), QStringLiteral("i=230"));
        EXPECT_EQ(p->LabelPosJ->text(), QStringLiteral("j=210"));
    });
}

// In this mode the panel edits a copy of the shape. One move is taken through each way of applying
// it: the item, Enter, a list choice and the closing.
TEST_F(ShapePanelTest, InApplyModeEditsMoveOnlyTheOutlineUntilApplied)
{
    options().DRAGGINGMODE = 1;
    TBitMapObject *o = addShape(botRectangle, 100, 100, 199, 149);
    // The border is switched on first so that choosing no border later is a real change of the
    // shape.
    o->SetBBorder(true);
    const int left = o->FPixelRect.Left;
    // Reads the shape itself, never the copy, so it stays put while an edit is only pending.
    auto moved = [&] { return o->FPixelRect.Left - left; };
    driveShape(o, [&](TPopupBitMapObject *p) {
        ASSERT_NE(p->TBItemAppliquer, nullptr);
        EXPECT_EQ(p->height(), 293);
        ASSERT_NE(p->CopyBitMapObject(), o);
        EXPECT_FALSE(p->TBItemAppliquer->isEnabled());
        // A QImage held by value keeps its pixels when the original is painted on later, which
        // makes the comparison below meaningful.
        const QImage before = *window->ScreenImage();

        typeInto(p->EditBitMapObjectDX, QStringLiteral("10"));
        EXPECT_EQ(moved(), 0);
        EXPECT_TRUE(p->TBItemAppliquer->isEnabled());
        // The outline is drawn on the screen image, not the graph picture.
        EXPECT_NE(*window->ScreenImage(), before);
        p->TBItemAppliquer->trigger();
        EXPECT_EQ(moved(), 10);
        EXPECT_FALSE(p->TBItemAppliquer->isEnabled());

        // Enter applies.
        typeInto(p->EditBitMapObjectDX, QStringLiteral("20"));
        // The offset still counts from the place at opening, even after an apply: 20 typed after
        // an applied 10 ends at 20, not at 30.
        EXPECT_EQ(moved(), 10);
        QTest::keyClick(p->EditBitMapObjectDX, Qt::Key_Return);
        EXPECT_EQ(moved(), 20);

        // A list choice applies what is pending too.
        typeInto(p->EditBitMapObjectDX, QStringLiteral("25"));
        EXPECT_EQ(moved(), 20);
        // Calling the signal stands for opening the submenu with the mouse, which lets the panel
        // bring its items up to date before one is triggered.
        p->TBSubMenuItemDrawing->aboutToShow();
        p->TBSubMenuItemNoBordure->trigger();
        EXPECT_EQ(moved(), 25);
        EXPECT_FALSE(p->TBItemAppliquer->isEnabled());

        // Left pending, the move is applied when the panel closes.
        typeInto(p->EditBitMapObjectDX, QStringLiteral("30"));
        EXPECT_EQ(moved(), 25);
    });
    // Read after the panel's loop has ended: Esc closes the panel but does not throw the pending
    // move away.
    EXPECT_EQ(moved(), 30);
}

TEST_F(ShapePanelTest, AColourOutsideThePaletteGetsASwatchAndChecksOtherColours)
{
    TBitMapObject *o = addShape(botRectangle, 100, 100, 199, 149);
    const TColor odd = RGBColor(1, 2, 3);
    o->SetBorderColor(odd);
    driveShape(o, [&](TPopupBitMapObject *p) {
        IPanelOwner &owner = *window;
        TColorPaletteMenu *palette = owner.PanelColorPalette();
        // Counted before the submenu opens, because the opening is what adds the image for the
        // unknown colour.
        const qsizetype swatches = owner.PanelColorImages().size();
        p->subitemColor->aboutToShow();
        EXPECT_TRUE(palette->OtherColorsItem()->isChecked());
        // The added image shows the colour on the submenu, but no palette swatch stands for it, so
        // "Autres couleurs..." carries the check mark instead.
        EXPECT_EQ(owner.PanelColorImages().size(), swatches + 1);
        for (QAction *s : palette->SwatchItems())
            EXPECT_FALSE(s->isChecked());
        // A swatch of the palette goes to the border, switched on.
        QAction *second = palette->SwatchItems().value(1);
        // value() gives a null pointer when the list is too short, so this stops the body before
        // the pointer is used.
        ASSERT_NE(second, nullptr);
        second->trigger();
        EXPECT_EQ(o->BorderColor, TColorPaletteMenu::ItemColor(second));
        EXPECT_TRUE(o->BBorder);
    });
}

// Answers the fill chooser with a two-colour gradient from the top-left corner.
class GradientChooser : public IFillChooser {
public:
    // Returning true means the choice was accepted. The width of 3 is set along with the gradient
    // to show that it reaches the shape too.
    bool Execute(TFillChoice &c) override
    {
        c.BBkgColor = true;
        c.BkgStyle = bksGradient;
        c.GradStyle = gsCornerFromLT;
        c.GradStartColor = clRed;
        c.GradEndColor = clBlue;
        c.PatternWidth = 3;
        return true;
    }
};

TEST_F(ShapePanelTest, PatternDrawingModeAndFillChoicesGoToTheShapeAndApplyWhatIsPending)
{
    options().DRAGGINGMODE = 1;
    SetFillChooserFactory([] { return std::make_unique<GradientChooser>(); });
    TBitMapObject *o = addShape(botRectangle, 100, 100, 199, 149);
    const int left = o->FPixelRect.Left;
    driveShape(o, [&](TPopupBitMapObject *p) {
        typeInto(p->EditBitMapObjectDX, QStringLiteral("10"));
        EXPECT_EQ(o->FPixelRect.Left, left);
        p->TBSubMenuItemDrawing->aboutToShow();
        p->TBSubmenuItemYesBkgBrushStyle->aboutToShow();
        const QList<QAction *> patterns = p->TBSubmenuItemBrushStyle->actions();
        // Guards the positions used below: entries 0 and 2 and the last one are taken by index.
        ASSERT_GE(patterns.size(), 17);
        // "Pas de remplissage" empties the fill; the pending move is applied with it.
        patterns.at(0)->trigger();
        EXPECT_FALSE(o->BBkgColor);
        EXPECT_EQ(o->BkgStyle, bksClear);
        EXPECT_EQ(o->FPixelRect.Left, left + 10);
        EXPECT_TRUE(p->TBSubMenuItemNoBkg->isChecked());
        // "Lignes horizontales" fills with that pattern.
        patterns.at(2)->trigger();
        // BkgStyle goes back from bksClear to bksColor together with the pattern; the fill flag,
        // the style and the brush have to agree.
        EXPECT_TRUE(o->BBkgColor);
        EXPECT_EQ(o->BkgStyle, bksColor);
        EXPECT_EQ(o->BkgBrushStyle, mbsHorizontal);
        EXPECT_TRUE(p->TBSubMenuItemYesBkg->menuAction()->isChecked());

        p->TBSubMenuItemCopyMode->aboutToShow();
        QAction *transparent = nullptr;
        for (QAction *a : p->TBSubMenuItemCopyMode->actions())
            if (a->text() == QStringLiteral("transparent"))
                transparent = a;
        ASSERT_NE(transparent, nullptr);
        transparent->trigger();
        EXPECT_EQ(o->CopyMode, cmmSrcAnd);

        // The last entry opens the fill chooser, here GradientChooser, and its answer is copied to
        // the shape field by field.
        patterns.back()->trigger();
        EXPECT_EQ(o->BkgStyle, bksGradient);
        EXPECT_EQ(o->BkgGradStyle, gsCornerFromLT);
        EXPECT_EQ(o->BkgGradStartColor, clRed);
        EXPECT_EQ(o->BkgGradEndColor, clBlue);
        EXPECT_EQ(o->BkgBrushStyleWidth, 3);
    });
    // Takes the gradient chooser out again so that later tests do not get it. A failed ASSERT in
    // the body leaves only that lambda, so this line is still reached.
    SetFillChooserFactory({});
}

TEST_F(ShapePanelTest, TheChooserMarksTheShapeAndAChoiceKeepsFrameAndAngle)
{
    options().DRAGGINGMODE = 0;
    // The shape names are the tooltips of the items. An empty string means that no item is
    // checked.
    auto checkedName = [](TPopupBitMapObject *p) {
        for (QAction *a : p->FormItems)
            if (a->isChecked())
                return a->toolTip();
        return QString();
    };
    // The horizontal equilateral triangle expects an empty name: its general kind, the horizontal
    // isosceles triangle, is not in the chooser.
    const struct {
        TBitMapObjectType kind;
        const char *checked;
    } cases[] = {{botCircle, "Ellipse"}, {botCylindre, "Cône"}, {botEquiTriangleH, ""},
                 {botCube, "Parallélépipède"}};
    for (const auto &c : cases) {
        TBitMapObject *o = addShape(c.kind, 100, 100, 199, 149);
        driveShape(o, [&](TPopupBitMapObject *p) {
            ASSERT_EQ(p->FormItems.size(), 33);
            p->TBSubMenuItemDrawing->aboutToShow();
            EXPECT_EQ(checkedName(p), QString::fromUtf8(c.checked)) << int(c.kind);
        });
        window->Core.Objects().ClearObjects();
    }

    TBitMapObject *o = addShape(botRectangle, 100, 100, 199, 149);
    o->SetTeta(30 * std::numbers::pi / 180);
    o->ApplyRotation();
    // Copied by value before the panel opens, as the shape's own rectangle may be written during
    // the change of kind.
    const TDRect frame = o->FWorldRect;
    driveShape(o, [&](TPopupBitMapObject *p) {
        p->TBSubMenuItemFormStyle->aboutToShow();
        QAction *heart = nullptr;
        for (QAction *a : p->FormItems)
            if (a->toolTip() == QStringLiteral("Coeur"))
                heart = a;
        ASSERT_NE(heart, nullptr);
        heart->trigger();
        EXPECT_TRUE(heart->isChecked());
    });
    EXPECT_EQ(o->BitMapObjectType, botHeart);
    EXPECT_NEAR(o->Teta, 30 * std::numbers::pi / 180, 1e-12);
    // The four edges are compared to within a few last bits of a double, so the new kind has to
    // take over the world frame as it is, turned by the same 30 degrees.
    EXPECT_DOUBLE_EQ(o->FWorldRect.Left, frame.Left);
    EXPECT_DOUBLE_EQ(o->FWorldRect.Top, frame.Top);
    EXPECT_DOUBLE_EQ(o->FWorldRect.Right, frame.Right);
    EXPECT_DOUBLE_EQ(o->FWorldRect.Bottom, frame.Bottom);
}

TEST_F(ShapePanelTest, APictureReadsBackgroundAndFillsOnlyWhenDrawnTransparently)
{
    options().DRAGGINGMODE = 0;
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    IDrawingHost &host = *window;
    auto owned = TBitMapObject::CreateFromBitmap(&host, host.GraphBitmap(), picture);
    // The plain pointer is taken before the owner is moved into the table. The move hands over
    // ownership but leaves the object where it is, so pic stays valid until the objects are
    // cleared.
    TBitMapObject *pic = owned.get();
    pic->SetWorldWindow(-10, 10, -5, 5);
    pic->SetWorldPosition(worldX(100), worldY(100));
    tables().BitMapObjects.push_back(std::move(owned));
    tables().RebuildTabBaseGraphObject();
    ASSERT_EQ(pic->BitMapObjectType, botBitMap);

    // Lists the texts of the entries offered. QAction::isVisible() tells whether an entry is
    // hidden, not whether the menu is on screen, so the menu need not be open.
    auto shownModes = [](QMenu *m) {
        QStringList shown;
        for (QAction *a : m->actions())
            if (a->isVisible() && !a->isSeparator())
                shown << a->text();
        return shown;
    };
    driveShape(pic, [&](TPopupBitMapObject *p) {
        p->TBSubMenuItemDrawing->aboutToShow();
        EXPECT_EQ(p->TBSubMenuItemBkg->title(), QStringLiteral("Arrière plan"));
        EXPECT_EQ(p->TBSubMenuItemNoBkg->text(), QStringLiteral("Pas d'arrière plan"));
        EXPECT_EQ(p->TBSubmenuItemYesBkgBrushStyle->title(), QStringLiteral("Motif d'arrière plan"));
        EXPECT_TRUE(p->TBSubMenuItemImage->menuAction()->isVisible());
        EXPECT_FALSE(p->TBSubMenuItemFormStyle->menuAction()->isEnabled());
        EXPECT_EQ(shownModes(p->TBSubMenuItemCopyMode).size(), 8);
        for (int mode = 0; mode < 16; ++mode) {
            // The mode is set on the picture behind the panel's back, so the submenu has to be
            // opened again each time before its enabled state is read. In live mode the panel
            // works on this very object.
            pic->SetCopyMode(TMyCopyMode(mode));
            p->TBSubMenuItemDrawing->aboutToShow();
            const bool fills = mode == 1 || mode == 10 || mode == 13 || mode == 15;
            EXPECT_EQ(p->TBSubMenuItemBkg->menuAction()->isEnabled(), fills) << mode;
        }
    });

    TBitMapObject *shape = addShape(botPentagone, 200, 100, 249, 149);
    driveShape(shape, [&](TPopupBitMapObject *p) {
        p->TBSubMenuItemDrawing->aboutToShow();
        EXPECT_EQ(p->TBSubMenuItemBkg->title(), QStringLiteral("Remplissage"));
        EXPECT_FALSE(p->TBSubMenuItemImage->menuAction()->isVisible());
        EXPECT_TRUE(p->TBSubMenuItemBkg->menuAction()->isEnabled());
        // A shape is offered two drawing modes where the picture above had eight.
        EXPECT_EQ(shownModes(p->TBSubMenuItemCopyMode),
                  (QStringList{QStringLiteral("opaque"), QStringLiteral("transparent")}));
        EXPECT_TRUE(p->TBItemText->isVisible());
    });
}

TEST_F(ShapePanelTest, APictureTakesThePictureOfItsGraphAndTheOtherSourcesAreOffered)
{
    options().DRAGGINGMODE = 1;
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    IDrawingHost &host = *window;
    auto owned = TBitMapObject::CreateFromBitmap(&host, host.GraphBitmap(), picture);
    TBitMapObject *pic = owned.get();
    pic->SetWorldWindow(-10, 10, -5, 5);
    pic->SetWorldPosition(worldX(100), worldY(100));
    tables().BitMapObjects.push_back(std::move(owned));
    tables().RebuildTabBaseGraphObject();
    driveShape(pic, [&](TPopupBitMapObject *p) {
        p->TBSubMenuItemImage->aboutToShow();
        EXPECT_EQ(p->TBItemBitMapObjectThisGraph->text(), QStringLiteral("ce graphique 2D"));
        EXPECT_EQ(p->TBItemBitMapObjectTheOtherGraph->text(), QStringLiteral("l'autre graphique 2D"));
        EXPECT_EQ(p->TBItemBitMapObjectTheGraphXD1->text(), QStringLiteral("le graphique 3D n°1"));
        EXPECT_EQ(p->TBItemBitMapObjectTheGraphXD2->text(), QStringLiteral("le graphique 3D n°2"));
        EXPECT_TRUE(p->TBItemBitMapObjectThisGraph->isEnabled());
        // No clone window and no 3D window here.
        EXPECT_FALSE(p->TBItemBitMapObjectTheOtherGraph->isEnabled());
        EXPECT_FALSE(p->TBItemBitMapObjectTheGraphXD1->isEnabled());
        EXPECT_FALSE(p->TBItemBitMapObjectTheGraphXD2->isEnabled());
        // In apply mode the object and the copy are separate, and this choice must reach both at
        // once. If the copy kept its 40 x 30 source, the two would disagree on the scale.
        p->TBItemBitMapObjectThisGraph->trigger();
        // The graph's 401 x 301 picture is the new source, on the object and on the copy.
        EXPECT_EQ(pic->BitMapSource.size(), QSize(401, 301));
        EXPECT_EQ(pic->WidthSource, 401);
        EXPECT_EQ(p->CopyBitMapObject()->WidthSource, 401);
    });
}

// No panel is opened here: the two rules are asked directly. An arc can have a drawing mode
// without a fill, polylines have neither however many points they hold, and a free polygon gets
// both at three points but not at two.
TEST_F(ShapePanelTest, OpenShapesHaveNoFillAndThinPolygonsNoDrawingMode)
{
    struct Case {
        TBitMapObjectType kind;
        int points;
        bool fill, mode;
    };
    const Case cases[] = {
        {botArc, 0, false, true},          {botFreePolyLine, 4, false, false},
        {botFreeSPolyLine, 4, false, false}, {botFreePolygon, 2, false, false},
        {botFreeSPolygon, 3, true, true},  {botHexagone, 0, true, true},
    };
    for (const Case &c : cases) {
        TBitMapObject *o = addShape(c.kind, 100, 100, 199, 149);
        // The points all lie on the same spot, since only their number tells the cases apart.
        o->ParamArray.assign(size_t(c.points), TDPoint{0.5, 0.5});
        EXPECT_EQ(ShapeFillAllowed(*o), c.fill) << int(c.kind);
        EXPECT_EQ(ShapeCopyModeAllowed(*o), c.mode) << int(c.kind);
    }
}

TEST_F(ShapePanelTest, TheTextPanelKeepsTheSizeWithinOneToAHundred)
{
    // Both modes run the same edits through CopyBitMapObject(); they differ in the panel's height
    // and in when the shape itself changes.
    for (int mode : {0, 1}) {
        options().DRAGGINGMODE = mode;
        TBitMapObject *o = addShape(botRectangle, 100, 100, 199, 149);
        o->SetText(QStringLiteral("ab"));
        o->TextFont.Size = 12;
        driveText(o, [&](TPopupBitMapTextObject *p) {
            EXPECT_EQ(p->width(), 153);
            EXPECT_EQ(p->height(), mode ? 174 : 151);
            EXPECT_EQ(p->EditTextObjectSize->text(), QStringLiteral("12"));
            typeInto(p->EditTextObjectSize, QStringLiteral("0"));
            EXPECT_EQ(p->EditTextObjectSize->text(), QStringLiteral("1"));
            EXPECT_EQ(p->CopyBitMapObject()->TextFont.Size, 1);
            typeInto(p->EditTextObjectSize, QStringLiteral("150"));
            // The keys give 1, 15 and then 150, and only the last is cut to 100.
            EXPECT_EQ(p->EditTextObjectSize->text(), QStringLiteral("100"));
            EXPECT_EQ(p->CopyBitMapObject()->TextFont.Size, 100);
            // Neither a sign nor a letter can be typed.
            typeInto(p->EditTextObjectSize, QStringLiteral("-x7"));
            EXPECT_EQ(p->EditTextObjectSize->text(), QStringLiteral("7"));
            // Enter in the text breaks the line.
            p->EditTextObjectValue->setFocus();
            // Return breaks the line at the cursor, so the cursor goes to the end first. Elsewhere
            // the key applies the edits; in this field it belongs to the text.
            p->EditTextObjectValue->moveCursor(QTextCursor::End);
            QTest::keyClick(p->EditTextObjectValue, Qt::Key_Return);
            QTest::keyClicks(p->EditTextObjectValue, QStringLiteral("c"));
            // The shape stores the line break as a carriage return and a line feed, not as the
            // single line feed common in Qt texts.
            EXPECT_EQ(p->CopyBitMapObject()->Text, QStringLiteral("ab\r\nc"));
            if (mode == 1) {
                // The shape still has the size from before the opening, although the copy has been
                // through 1, 100 and 7.
                EXPECT_EQ(o->TextFont.Size, 12);
                EXPECT_TRUE(p->TBItemAppliquer->isEnabled());
            }
        });
        // Closing applied what was pending.
        EXPECT_EQ(o->TextFont.Size, 7);
        EXPECT_EQ(o->Text, QStringLiteral("ab\r\nc"));
        window->Core.Objects().ClearObjects();
    }
}

TEST_F(ShapePanelTest, TheGripEnlargesTheTextPanelAndItsMemoButNeverShrinksThem)
{
    options().DRAGGINGMODE = 0;
    TBitMapObject *o = addShape(botRectangle, 100, 100, 199, 149);
    driveText(o, [&](TPopupBitMapTextObject *p) {
        const QSize start = p->size();
        const QSize memo = p->EditTextObjectValue->size();
        QWidget *grip = p->ImageResizing;
        // Sends one mouse event straight to the grip. The local point never changes and only the
        // global one carries the drag, counted from where the grip is at that moment. As Qt
        // expects, a move names no button of its own and gives the pressed one in the held
        // buttons.
        auto send = [grip](QEvent::Type type, QPoint delta, Qt::MouseButtons held) {
            const QPointF at(4, 4);
            const QPointF global = QPointF(grip->mapToGlobal(QPoint(4, 4))) + QPointF(delta);
            QMouseEvent e(type, at, global, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          held, Qt::NoModifier);
            QApplication::sendEvent(grip, &e);
        };
        send(QEvent::MouseButtonPress, {}, Qt::LeftButton);
        send(QEvent::MouseMove, {30, 20}, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, {30, 20}, Qt::NoButton);
        // The panel and its memo grow by the same amount, so the space around the memo stays the
        // same.
        EXPECT_EQ(p->size(), start + QSize(30, 20));
        EXPECT_EQ(p->EditTextObjectValue->size(), memo + QSize(30, 20));
        send(QEvent::MouseButtonPress, {}, Qt::LeftButton);
        // Narrower than at the start: the width stops at its first value.
        send(QEvent::MouseMove, {-80, 0}, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, {-80, 0}, Qt::NoButton);
        // The second drag starts from start + (30, 20). 80 to the left would make the panel 50
        // narrower than at the start, so the width stops at its first value, while the 20 gained
        // in height stay.
        EXPECT_EQ(p->size(), start + QSize(0, 20));
        EXPECT_EQ(p->EditTextObjectValue->size(), memo + QSize(0, 20));
    });
}

TEST_F(ShapePanelTest, DessinOpensAShapePanelWithoutTexteOnTheSameCopy)
{
    options().DRAGGINGMODE = 1;
    TBitMapObject *o = addShape(botRectangle, 100, 100, 199, 149);
    o->SetText(QStringLiteral("ab"));
    const int left = o->FPixelRect.Left;
    driveText(o, [&](TPopupBitMapTextObject *p) {
        EXPECT_TRUE(p->TBItemDessin->isVisible());
        bool childRan = false;
        // "Dessin" runs the child's loop inside the text panel's loop, so this timer too has to be
        // queued before the item is triggered.
        QTimer::singleShot(0, [&] {
            TPopupBitMapObject *child = openPanel<TPopupBitMapObject>();
            ASSERT_NE(child, nullptr);
            childRan = true;
            // Both panels edit one copy, so a change made in the child is also pending for the
            // text panel.
            EXPECT_EQ(child->CopyBitMapObject(), p->CopyBitMapObject());
            EXPECT_FALSE(child->TBItemText->isVisible());
            typeInto(child->EditBitMapObjectDX, QStringLiteral("10"));
            EXPECT_TRUE(child->TBItemAppliquer->isEnabled());
            EXPECT_EQ(o->FPixelRect.Left, left);
            QTest::keyClick(child, Qt::Key_Escape);
        });
        // Returns only when the child has closed, which is why childRan and the shape can be
        // checked right after it.
        p->TBItemDessin->trigger();
        EXPECT_TRUE(childRan);
        // The child applied when it closed, and left "Appliquer" disabled here.
        EXPECT_EQ(o->FPixelRect.Left, left + 10);
        EXPECT_FALSE(p->TBItemAppliquer->isEnabled());
    });
}

TEST_F(ShapePanelTest, ADoubleClickOnAShapeOpensItsPanelAndTheXEditMovesIt)
{
    options().DRAGGINGMODE = 1;
    TBitMapObject *o = addShape(botRectangle, 100, 100, 199, 149);
    window->Redraw();
    const int left = o->FPixelRect.Left;
    bool ran = false;
    QTimer::singleShot(0, [&] {
        TPopupBitMapObject *p = openPanel<TPopupBitMapObject>();
        ASSERT_NE(p, nullptr);
        ran = true;
        // The shape found under the double-click is the one being edited, not its copy.
        EXPECT_EQ(p->BitMapObject(), o);
        typeInto(p->EditBitMapObjectDX, QStringLiteral("10"));
        QTest::keyClick(p->EditBitMapObjectDX, Qt::Key_Return);
        QTest::keyClick(p, Qt::Key_Escape);
    });
    // About the middle of the shape, which covers columns 100 to 199 and rows 100 to 149.
    const QPointF at(150, 125);
    // The window gets the events of a real double-click in their order: press, release, then the
    // double-click itself. Sending the last one runs the whole panel, so the checks below come
    // after it has closed.
    QMouseEvent press(QEvent::MouseButtonPress, at, window->ImageGraphique->mapToGlobal(at),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window->ImageGraphique, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, window->ImageGraphique->mapToGlobal(at),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(window->ImageGraphique, &release);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, at, window->ImageGraphique->mapToGlobal(at),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window->ImageGraphique, &dbl);
    EXPECT_TRUE(ran);
    EXPECT_EQ(o->FPixelRect.Left, left + 10);
    // The shape was drawn there: its red fill now starts 10 pixels further right.
    const QImage &g = *window->GraphBitmap();
    // Left + 30 lies 20 pixels inside the moved shape. Left + 5 was inside it before the move and
    // is now 5 pixels outside, so it must no longer be red.
    EXPECT_EQ(PixelColour(g, left + 10 + 20, 125), clRed);
    EXPECT_NE(PixelColour(g, left + 5, 125), clRed);
}

} // namespace
