#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "../../platform/qtapp.h"
#include "../../support/sentmouse.h"
#include "controls/colors/colorhoneycomb.h"
#include "controls/colors/mycolordialog.h"

using namespace jorvane;

namespace {

// RRGGBB as written in colour tables, as a TColor.
TColor Hex(uint32_t rgb)
{
    return RGBColor(int(rgb >> 16) & 0xFF, int(rgb >> 8) & 0xFF, int(rgb) & 0xFF);
}

// A drag that starts on w, between points of w's parent: w may move meanwhile (a cursor
// follows the mouse), and each event is seen from where w then is, as a grabbed mouse is.
void drag(QWidget *w, QPoint from, QPoint to)
{
    auto send = [w](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        mouse(w, type, at - w->pos(), buttons);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    send(QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::NoButton);
}

// A reference hue in 0..1 from Qt's own conversion.
double QtHue(int r, int g, int b)
{
    return QColor(r, g, b).hslHueF();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Conversions

TEST(ColorConversions, PureColoursAndGreysHaveTheirKnownHSL)
{
    struct Case {
        int r, g, b;
        double hue, saturation, lightness;
    } cases[] = {
        {255, 0, 0, 0, 1, 0.5},           {0, 255, 0, 1.0 / 3, 1, 0.5},    {0, 0, 255, 2.0 / 3, 1, 0.5},
        {255, 255, 0, 1.0 / 6, 1, 0.5},   {0, 255, 255, 0.5, 1, 0.5},      {255, 0, 255, 5.0 / 6, 1, 0.5},
        {0, 0, 0, 0, 0, 0},               {255, 255, 255, 0, 0, 1},        {128, 128, 128, 0, 0, 128.0 / 255},
        {128, 0, 0, 0, 1, 64.0 / 255},    {255, 128, 128, 0, 1, 191.5 / 255}, {0, 128, 128, 0.5, 1, 64.0 / 255},
    };
    for (const Case &c : cases) {
        const THSL hsl = RGBToHSL(c.r, c.g, c.b);
        EXPECT_NEAR(hsl.Hue, c.hue, 1e-6) << c.r << "," << c.g << "," << c.b;
        EXPECT_NEAR(hsl.Saturation, c.saturation, 1e-6) << c.r << "," << c.g << "," << c.b;
        EXPECT_NEAR(hsl.Lightness, c.lightness, 1e-6) << c.r << "," << c.g << "," << c.b;
    }
}

TEST(ColorConversions, HSLToRGBGivesKnownColoursWithHalvesToEven)
{
    struct Case {
        float hue, saturation, lightness;
        TColor expected;
    } cases[] = {
        {0, 1, 0.5f, clRed},
        {1.0f / 3, 1, 0.5f, clLime},
        {2.0f / 3, 1, 0.5f, clBlue},
        {0.5f, 1, 0.5f, clAqua},
        {0, 0, 0.5f, RGBColor(128, 128, 128)}, // 127.5 goes to the even 128
        {0, 0, 0.5f + 1.0f / 512, RGBColor(128, 128, 128)}, // 127.998 rounds up
        {0, 0, 0.5f - 1.0f / 512, RGBColor(127, 127, 127)}, // 127.002 rounds down
        {0, 0, 1, clWhite},
        {0.75f, 0, 0, clBlack},
        {1.0f / 6, 1, 0.5f, clYellow},
        {1.0f, 1, 0.5f, clRed}, // hue 1 is hue 0
    };
    for (const Case &c : cases)
        EXPECT_EQ(HSLToColor(c.hue, c.saturation, c.lightness), c.expected) << c.hue << " " << c.lightness;
}

TEST(ColorConversions, AgreeWithQtOnASampleOfColours)
{
    // Qt's conversion is a second, independent one; both are single precision.
    for (int r = 0; r < 256; r += 17)
        for (int g = 3; g < 256; g += 23)
            for (int b = 5; b < 256; b += 29) {
                const THSL hsl = RGBToHSL(r, g, b);
                const QColor q(r, g, b);
                if (q.hslHueF() >= 0) {
                    EXPECT_NEAR(hsl.Hue, q.hslHueF(), 2e-3) << r << "," << g << "," << b;
                }
                EXPECT_NEAR(hsl.Saturation, q.hslSaturationF(), 2e-3) << r << "," << g << "," << b;
                EXPECT_NEAR(hsl.Lightness, q.lightnessF(), 2e-3) << r << "," << g << "," << b;
                const QColor back = QColor::fromHslF(q.hslHueF() < 0 ? 0 : q.hslHueF(), q.hslSaturationF(),
                                                     q.lightnessF());
                const TColor ours = HSLToColor(hsl.Hue, hsl.Saturation, hsl.Lightness);
                EXPECT_NEAR(RedOf(ours), back.red(), 1);
                EXPECT_NEAR(GreenOf(ours), back.green(), 1);
                EXPECT_NEAR(BlueOf(ours), back.blue(), 1);
            }
}

TEST(ColorConversions, EveryColourSurvivesTheRoundTrip)
{
    // The chooser turns every colour it is given into HSL and back: nothing may drift.
    int drifted = 0;
    for (int r = 0; r < 256; ++r)
        for (int g = 0; g < 256; ++g)
            for (int b = 0; b < 256; ++b) {
                const THSL hsl = RGBToHSL(r, g, b);
                if (HSLToColor(hsl.Hue, hsl.Saturation, hsl.Lightness) != RGBColor(r, g, b))
                    ++drifted;
            }
    EXPECT_EQ(drifted, 0);
}

// ---------------------------------------------------------------------------------------------
// The honeycomb

TEST(ColorHoneycomb, CellsLieAtTheirPlacesInTheirColours)
{
    TColorHoneycomb comb;
    ASSERT_EQ(comb.HoneycombCells().size(), 127u);
    ASSERT_EQ(comb.GreyCells().size(), 17u);
    const QImage &picture = comb.Picture();
    ASSERT_EQ(picture.size(), QSize(269, 265));
    // Centre (134, 110); ring r starts at (134 - 14r, 110), reaches the top left corner
    // (134 - 7r, 110 - 13r) at cell r, the top right at 2r, the right end at 3r, the lower
    // right at 4r and the lower left at 5r.
    struct Case {
        int x, y;
        uint32_t rgb;
    } cases[] = {
        {134, 110, 0xFFFFFF},
        {120, 110, 0xCCFFCC}, {127, 97, 0xCCFFFF}, {141, 97, 0xCCECFF},
        {148, 110, 0xFFCCFF}, {141, 123, 0xFFCCCC}, {127, 123, 0xFFFFCC},
        {106, 110, 0x99FF99}, {120, 84, 0x66FFFF}, {148, 84, 0x99CCFF},
        {162, 110, 0xFF99FF}, {148, 136, 0xFF9999}, {120, 136, 0xFFFF99},
        {113, 71, 0x00FFFF}, {176, 110, 0xFF66FF}, {155, 149, 0xFF7C80}, {113, 149, 0xFFFF66},
        {106, 58, 0x33CCCC}, {162, 58, 0x3366FF}, {190, 110, 0xFF00FF}, {162, 162, 0xFF5050}, {106, 162, 0xFFFF00},
        {64, 110, 0x008000}, {99, 45, 0x006699}, {169, 45, 0x3333FF},
        {204, 110, 0xCC00CC}, {169, 175, 0xCC0000}, {99, 175, 0xCC9900},
        {50, 110, 0x003300}, {92, 32, 0x003366}, {176, 32, 0x000066},
        {218, 110, 0x660066}, {176, 188, 0xA50021}, {92, 188, 0x663300},
        // the greys: the two large ends and the zigzag between them
        {48, 235, 0xFFFFFF}, {85, 228, 0xF8F8F8}, {92, 241, 0xEAEAEA}, {99, 228, 0xDDDDDD},
        {106, 241, 0xC0C0C0}, {183, 228, 0x080808}, {220, 235, 0x000000},
        // the large grey cells reach 17 pixels up and 14 across
        {48, 219, 0xFFFFFF}, {35, 235, 0xFFFFFF}, {220, 251, 0x000000},
        // the background
        {1, 1, 0xA0A0A4}, {0, 264, 0xA0A0A4}, {134, 200, 0xA0A0A4},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PixelToColor(picture.pixel(c.x, c.y)), Hex(c.rgb))
            << "(" << c.x << ", " << c.y << ") expected " << std::hex << c.rgb;
    // Every cell centre shows the cell's own colour, and no two cells share a centre.
    for (const auto *list : {&comb.HoneycombCells(), &comb.GreyCells()})
        for (const TSpotColor &cell : *list) {
            EXPECT_EQ(PixelToColor(picture.pixel(cell.X, cell.Y)), cell.Color) << cell.X << "," << cell.Y;
            int same = 0;
            for (const TSpotColor &other : comb.HoneycombCells())
                same += other.X == cell.X && other.Y == cell.Y;
            EXPECT_LE(same, 1);
        }
}

TEST(ColorHoneycomb, ArrowKeysWalkRowsAndTheGreyRow)
{
    TColorHoneycomb comb;
    using A = TColorHoneycomb::TArrow;
    auto at = [&](int x, int y) { return TColorHoneycomb::TPlace{false, comb.HoneycombCellAt(x, y)}; };
    auto grey = [](int k) { return TColorHoneycomb::TPlace{true, k}; };
    struct Case {
        TColorHoneycomb::TPlace from;
        A arrow;
        TColorHoneycomb::TPlace to;
    } cases[] = {
        {at(134, 110), A::Left, at(120, 110)},
        {at(134, 110), A::Up, at(127, 97)},
        {at(134, 110), A::Right, at(148, 110)},
        {at(134, 110), A::Down, at(141, 123)},
        {at(218, 110), A::Right, at(57, 123)},   // last of a row -> first of the next row down
        {at(57, 123), A::Left, at(218, 110)},    // first of a row -> last of the row above
        {at(92, 32), A::Left, at(92, 32)},       // first of the top row stays
        {at(92, 32), A::Up, at(92, 32)},
        {at(176, 32), A::Up, at(162, 32)},       // no row above: one cell left
        {at(176, 188), A::Right, grey(0)},       // last of the lowest row -> grey 0
        {at(176, 188), A::Down, grey(0)},
        {at(92, 188), A::Down, at(106, 188)},    // no row below: one cell right
        {grey(0), A::Left, at(176, 188)},
        {grey(0), A::Up, at(176, 188)},
        {grey(0), A::Right, grey(1)},
        {grey(5), A::Up, grey(4)},
        {grey(5), A::Down, grey(6)},
        {grey(16), A::Right, grey(16)},
        {grey(16), A::Down, grey(16)},
    };
    for (const Case &c : cases) {
        ASSERT_GE(c.from.Index, 0);
        const auto to = comb.Step(c.from, c.arrow);
        EXPECT_EQ(to, c.to) << "from " << comb.Cell(c.from).X << "," << comb.Cell(c.from).Y << " arrow "
                            << int(c.arrow) << " got " << comb.Cell(to).X << "," << comb.Cell(to).Y;
    }
    EXPECT_EQ(comb.LowestRowLastCell(), comb.HoneycombCellAt(176, 188));
}

// ---------------------------------------------------------------------------------------------
// The form

struct ColorBoxFixture : ::testing::Test {
    void SetUp() override { testApplication(); }
    void TearDown() override { setModalFormRunner(nullptr); }

    // The form shown on a colour, on the tab asked for.
    std::unique_ptr<TMyColorBox> Open(TColor color, bool customTab = false)
    {
        auto box = std::make_unique<TMyColorBox>();
        box->SetOldColor(color);
        box->show();
        QApplication::processEvents();
        if (customTab)
            box->PageControlColors->setCurrentWidget(box->TabSheetPersonnalisees);
        return box;
    }
    static QStringList Edits(const TMyColorBox &box)
    {
        return {box.EditRed->text(), box.EditGreen->text(), box.EditBlue->text()};
    }
};

TEST_F(ColorBoxFixture, ConstructionSelectsBlackThenTheWriterPlacesTheColour)
{
    TMyColorBox box;
    EXPECT_EQ(box.Selection.X, 220);
    EXPECT_EQ(box.Selection.Y, 235);
    EXPECT_EQ(box.ImageSpot->size(), QSize(37, 41));
    EXPECT_FALSE(box.ImageSpot->isHidden());

    struct Case {
        TColor color;
        bool onCell;
        int x, y;
        bool bigWhite;
    } cases[] = {
        {clWhite, true, 134, 110, true},
        {Hex(0xCCFFCC), true, 120, 110, false},
        {Hex(0xEAEAEA), true, 92, 241, false},
        {RGBColor(1, 2, 3), false, 176, 188, false}, // no cell: the lowest row's last cell
    };
    for (const Case &c : cases) {
        box.SetOldColor(c.color);
        EXPECT_EQ(box.Selection.X, c.x);
        EXPECT_EQ(box.Selection.Y, c.y);
        EXPECT_EQ(!box.ImageBigWhite->isHidden(), c.bigWhite);
        EXPECT_EQ(box.ShapeOldColor->BrushColor(), c.color);
        EXPECT_EQ(box.ShapeNewColor->BrushColor(), c.color);
        EXPECT_EQ(box.CurrentColor, c.color);
        EXPECT_EQ(box.PageControlColors->currentWidget(),
                  c.onCell ? box.TabSheetStandard : box.TabSheetPersonnalisees);
    }
}

TEST_F(ColorBoxFixture, ShowingOpensTheStandardTabWithTheSixValues)
{
    auto box = Open(RGBColor(255, 0, 0)); // FF0000 is a cell
    EXPECT_EQ(box->PageControlColors->currentWidget(), box->TabSheetStandard);
    auto other = Open(RGBColor(10, 200, 30)); // not a cell
    EXPECT_EQ(other->PageControlColors->currentWidget(), other->TabSheetStandard);
    const QStringList shown = {other->EditRed2->text(),  other->EditGreen2->text(),      other->EditBlue2->text(),
                               other->EditHue2->text(), other->EditSaturation2->text(), other->EditLight2->text()};
    // HSL of (10, 200, 30): hue 126.3 deg, saturation 0.905, lightness 0.412, each x 255.
    EXPECT_EQ(shown, QStringList({"10", "200", "30", "89", "231", "105"}));
    EXPECT_NEAR(other->EditHue2->text().toInt(), QtHue(10, 200, 30) * 255, 1);
}

TEST_F(ColorBoxFixture, TheFormIsACentredFixedWindowWithACloseBoxOnly)
{
    auto box = Open(clRed);
    EXPECT_EQ(box->size(), QSize(400, 407));
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Couleurs"));
    const Qt::WindowFlags flags = box->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    const QRect screen = box->screen()->availableGeometry();
    EXPECT_NEAR(box->geometry().center().x(), screen.center().x(), 2);
    EXPECT_NEAR(box->geometry().center().y(), screen.center().y(), 2);
}

TEST_F(ColorBoxFixture, ThePictureOnScreenShowsTheCellsAndTheSwatches)
{
    auto box = Open(Hex(0x3366FF));
    const QImage shot = box->grab().toImage();
    const QPoint comb = box->ImageDiscretColors->mapTo(box.get(), QPoint(0, 0));
    // Cells away from the marker, and the swatches.
    EXPECT_EQ(PixelToColor(shot.pixel(comb + QPoint(120, 110))), Hex(0xCCFFCC));
    EXPECT_EQ(PixelToColor(shot.pixel(comb + QPoint(92, 241))), Hex(0xEAEAEA));
    // The background of the picture is not drawn: the tab shows through.
    EXPECT_NE(PixelToColor(shot.pixel(comb + QPoint(2, 2))), clMedGray);
    const QPoint fresh = box->ShapeNewColor->mapTo(box.get(), box->ShapeNewColor->rect().center());
    const QPoint old = box->ShapeOldColor->mapTo(box.get(), box->ShapeOldColor->rect().center());
    EXPECT_EQ(PixelToColor(shot.pixel(fresh)), Hex(0x3366FF));
    EXPECT_EQ(PixelToColor(shot.pixel(old)), Hex(0x3366FF));
    // The marker frames the selected cell: its centre still shows the cell's colour, its
    // edge does not.
    EXPECT_EQ(PixelToColor(shot.pixel(comb + QPoint(162, 58))), Hex(0x3366FF));
}

TEST_F(ColorBoxFixture, ClicksAndDoubleClicksOnTheHoneycomb)
{
    auto box = Open(Hex(0x3366FF));
    QWidget *picture = box->ImageDiscretColors;
    QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(120, 110));
    EXPECT_EQ(box->CurrentColor, Hex(0xCCFFCC));
    EXPECT_EQ(box->ShapeNewColor->BrushColor(), Hex(0xCCFFCC));
    EXPECT_EQ(box->EditRed2->text(), QStringLiteral("204"));
    EXPECT_EQ(box->ImageSpot->geometry().center(), picture->geometry().topLeft() + QPoint(120, 110));
    // The background selects nothing.
    QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(box->CurrentColor, Hex(0xCCFFCC));
    // The white centre shows the big frame over grey 0; grey 0 itself does not.
    QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(134, 110));
    EXPECT_FALSE(box->ImageBigWhite->isHidden());
    QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(48, 235));
    EXPECT_TRUE(box->ImageBigWhite->isHidden());
    EXPECT_TRUE(box->SelectionIsGrey());
    EXPECT_EQ(box->ImageSpot->size(), QSize(37, 41));
    // Dragging over the cells selects each one passed.
    drag(picture, picture->pos() + QPoint(120, 110), picture->pos() + QPoint(190, 110));
    EXPECT_EQ(box->CurrentColor, Hex(0xFF00FF));
    // A double-click on a grey confirms it.
    QTest::mouseDClick(picture, Qt::LeftButton, {}, QPoint(92, 241));
    EXPECT_EQ(box->ModalResult(), mrOk);
    EXPECT_EQ(box->Color(), Hex(0xEAEAEA));
}

TEST_F(ColorBoxFixture, AClickOnTheWaitingCellTakesItsColour)
{
    // The colour is no cell, so the selection waits on A50021; a click there must take A50021.
    auto box = Open(RGBColor(1, 2, 3));
    QTest::mouseClick(box->ImageDiscretColors, Qt::LeftButton, {}, QPoint(176, 188));
    EXPECT_EQ(box->CurrentColor, Hex(0xA50021));
    box->ButtonOk->click();
    EXPECT_EQ(box->Color(), Hex(0xA50021));
}

TEST_F(ColorBoxFixture, ArrowKeysOnTheStandardTab)
{
    auto box = Open(Hex(0xA50021)); // the last cell of the lowest row
    QWidget *keys = box->EditKeyReceiver;
    QTest::keyClick(keys, Qt::Key_Right);
    EXPECT_TRUE(box->SelectionIsGrey());
    EXPECT_EQ(box->Selection.CellIndex, 0);
    EXPECT_EQ(box->CurrentColor, clWhite);
    EXPECT_TRUE(box->ImageBigWhite->isHidden());
    QTest::keyClick(keys, Qt::Key_Left);
    EXPECT_FALSE(box->SelectionIsGrey());
    EXPECT_EQ(box->CurrentColor, Hex(0xA50021));
    EXPECT_EQ(box->EditRed2->text(), QStringLiteral("165"));
    // Up from the centre's left neighbour's row, back to the centre.
    box->SetOldColor(Hex(0xCCFFCC));
    QTest::keyClick(keys, Qt::Key_Right);
    EXPECT_EQ(box->CurrentColor, clWhite);
    EXPECT_FALSE(box->ImageBigWhite->isHidden());
    EXPECT_EQ(box->ShapeNewColor->BrushColor(), clWhite);
    QTest::keyClick(keys, Qt::Key_Down);
    EXPECT_EQ(box->CurrentColor, Hex(0xFFCCCC));
}

TEST_F(ColorBoxFixture, TypingInTheRedEditClampsAndMovesTheMapCursor)
{
    auto box = Open(RGBColor(0, 100, 50), true);
    QLineEdit *red = box->EditRed;
    red->setFocus();
    red->selectAll();
    QTest::keyClick(red, Qt::Key_Backspace);
    EXPECT_EQ(red->text(), QString());
    QTest::keyClicks(red, QStringLiteral("300"));
    EXPECT_EQ(red->text(), QStringLiteral("255"));
    EXPECT_EQ(red->cursorPosition(), 3);
    EXPECT_EQ(box->CurrentColor, RGBColor(255, 100, 50));
    EXPECT_EQ(box->ShapeNewColor->BrushColor(), RGBColor(255, 100, 50));
    EXPECT_NEAR(box->MapCursorCentre().x(), QtHue(255, 100, 50) * 255, 1);
    EXPECT_EQ(box->ImageCursor->geometry().center(), box->ImageColors->pos() + box->MapCursorCentre());
    // Letters never reach the edit.
    QTest::keyClicks(box->EditGreen, QStringLiteral("x-"));
    EXPECT_EQ(box->EditGreen->text(), QStringLiteral("100"));
    // Enter is taken by the edit: it neither confirms nor closes the form.
    QTest::keyClick(red, Qt::Key_Return);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->ModalResult(), mrNone);
}

TEST_F(ColorBoxFixture, EditsCountEmptyAsZeroAndRepairPastedTexts)
{
    auto box = Open(RGBColor(40, 100, 50), true);
    QLineEdit *green = box->EditGreen;
    green->setFocus();
    green->selectAll();
    QTest::keyClick(green, Qt::Key_Backspace);
    EXPECT_EQ(green->text(), QString()); // stays empty
    EXPECT_EQ(box->CurrentColor, RGBColor(40, 0, 50));
    // What can only come by pasting: a text that is no number takes the current value back, a
    // negative number counts as 0, a large one as 255.
    struct Case {
        QLineEdit *edit;
        const char *pasted;
        const char *shown;
        TColor color;
    } cases[] = {
        {box->EditBlue, "abc", "50", RGBColor(40, 0, 50)},
        {box->EditRed, "-7", "0", RGBColor(0, 0, 50)},
        {box->EditBlue, "123456789012", "255", RGBColor(0, 0, 255)},
        {box->EditRed, "12", "12", RGBColor(12, 0, 255)},
    };
    for (const Case &c : cases) {
        c.edit->setText(QString::fromLatin1(c.pasted));
        EXPECT_EQ(c.edit->text(), QString::fromLatin1(c.shown)) << c.pasted;
        EXPECT_EQ(box->CurrentColor, c.color) << c.pasted;
    }
    // The up-downs step the channel.
    box->UpDownRed->ButtonUp->click();
    EXPECT_EQ(box->EditRed->text(), QStringLiteral("13"));
    EXPECT_EQ(box->CurrentColor, RGBColor(13, 0, 255));
    box->UpDownBlue->ButtonUp->click();
    EXPECT_EQ(box->EditBlue->text(), QStringLiteral("255"));
}

TEST_F(ColorBoxFixture, TheTSLModeShowsHueSaturationAndLightness)
{
    auto box = Open(clRed, true);
    EXPECT_EQ(Edits(*box), QStringList({"255", "0", "0"}));
    box->ComboBoxModes->setCurrentIndex(1);
    EXPECT_FALSE(box->RGBMode);
    EXPECT_EQ(Edits(*box), QStringList({"0", "255", "128"}));
    EXPECT_EQ(box->LabelRed->text(), QStringLiteral("Teinte:"));
    EXPECT_EQ(box->LabelGreen->text(), QStringLiteral("Saturation:"));
    EXPECT_EQ(box->LabelBlue->text(), QStringLiteral("Lumière:"));
    // In TSL the edits set the cursors directly: lightness 64 puts the bar's cursor at 191.
    box->EditBlue->setText(QStringLiteral("64"));
    EXPECT_EQ(box->LightCursorCentre(), 191);
    EXPECT_EQ(box->CurrentColor, HSLToColor(0, 1, 64.0f / 255));
    EXPECT_EQ(box->CurrentColor, RGBColor(128, 0, 0));
    box->ComboBoxModes->setCurrentIndex(0);
    EXPECT_EQ(Edits(*box), QStringList({"128", "0", "0"}));
    EXPECT_EQ(box->LabelRed->text(), QStringLiteral("Rouge:"));
}

TEST_F(ColorBoxFixture, DraggingACursorKeepsTheOtherValues)
{
    auto box = Open(RGBColor(200, 60, 60), true);
    const float lightness = box->Lightness;
    // Drag the map cursor by its middle to the map's point (170, 40).
    const QPoint map = box->ImageColors->pos();
    drag(box->ImageCursor, map + box->MapCursorCentre(), map + QPoint(170, 40));
    EXPECT_EQ(box->MapCursorCentre(), QPoint(170, 40));
    EXPECT_EQ(box->Lightness, lightness);
    EXPECT_NEAR(box->Hue, 170.0 / 255, 0.01);
    EXPECT_NEAR(box->Saturation, 215.0 / 255, 0.01);
    EXPECT_TRUE(box->MapCursorFocused);
    EXPECT_TRUE(box->ImageSpot->isHidden());
    // Past the map's edge the cursor stops at it.
    drag(box->ImageColors, map + QPoint(30, 30), map + QPoint(400, -50));
    EXPECT_EQ(box->MapCursorCentre(), QPoint(255, 0));
    EXPECT_EQ(box->Lightness, lightness);

    const float hue = box->Hue, saturation = box->Saturation;
    const QPoint bar = box->PanelImageLight->pos() + QPoint(30, 0);
    drag(box->ImageCursorLight, bar + QPoint(0, box->LightCursorCentre()), bar + QPoint(0, 200));
    EXPECT_EQ(box->LightCursorCentre(), 200);
    EXPECT_TRUE(box->LightCursorFocused);
    EXPECT_FALSE(box->MapCursorFocused);
    EXPECT_EQ(box->Hue, hue);
    EXPECT_EQ(box->Saturation, saturation);
    EXPECT_FLOAT_EQ(box->Lightness, 55.0f / 255);
    EXPECT_EQ(box->CurrentColor, HSLToColor(hue, saturation, 55.0f / 255));
    // A press on the bar centres the cursor there.
    mouse(box->ImageLight, QEvent::MouseButtonPress, QPoint(10, 20), Qt::LeftButton);
    mouse(box->ImageLight, QEvent::MouseButtonRelease, QPoint(10, 20), Qt::NoButton);
    EXPECT_EQ(box->LightCursorCentre(), 20);
    EXPECT_EQ(Edits(*box)[0].toInt(), RedOf(box->CurrentColor));
    // The bar's rows run from white to black through the hue and saturation.
    const QImage rows = box->ImageLight->Picture();
    EXPECT_EQ(PixelToColor(rows.pixel(3, 0)), clWhite);
    EXPECT_EQ(PixelToColor(rows.pixel(3, 255)), clBlack);
    EXPECT_EQ(PixelToColor(rows.pixel(3, 128)), HSLToColor(hue, saturation, 127.0f / 255));
}

TEST_F(ColorBoxFixture, ArrowKeysMoveTheFocusedCursor)
{
    auto box = Open(RGBColor(200, 60, 60), true);
    mouse(box->ImageColors, QEvent::MouseButtonPress, QPoint(100, 100), Qt::LeftButton);
    mouse(box->ImageColors, QEvent::MouseButtonRelease, QPoint(100, 100), Qt::NoButton);
    const float lightness = box->Lightness;
    QWidget *keys = box->EditKeyReceiver;
    QTest::keyClick(keys, Qt::Key_Right);
    QTest::keyClick(keys, Qt::Key_Up);
    EXPECT_EQ(box->MapCursorCentre(), QPoint(101, 99));
    EXPECT_EQ(box->Lightness, lightness);
    // The map's pixels: hue to the right, saturation upwards, lightness one half.
    const QImage map = box->ImageColors->Picture();
    EXPECT_EQ(PixelToColor(map.pixel(0, 0)), clRed);
    EXPECT_EQ(PixelToColor(map.pixel(85, 0)), clLime);
    EXPECT_EQ(PixelToColor(map.pixel(170, 0)), clBlue);
    EXPECT_EQ(PixelToColor(map.pixel(40, 255)), RGBColor(128, 128, 128));

    mouse(box->ImageLight, QEvent::MouseButtonPress, QPoint(5, 50), Qt::LeftButton);
    mouse(box->ImageLight, QEvent::MouseButtonRelease, QPoint(5, 50), Qt::NoButton);
    QTest::keyClick(keys, Qt::Key_Down);
    QTest::keyClick(keys, Qt::Key_Down);
    QTest::keyClick(keys, Qt::Key_Left); // the bar moves only up and down
    EXPECT_EQ(box->LightCursorCentre(), 52);
    EXPECT_EQ(box->MapCursorCentre(), QPoint(101, 99));
    // A click in an edit leaves both cursors unfocused: the arrows then move nothing.
    QTest::mouseClick(box->EditRed, Qt::LeftButton);
    EXPECT_FALSE(box->MapCursorFocused || box->LightCursorFocused);
    QTest::keyClick(keys, Qt::Key_Down);
    EXPECT_EQ(box->LightCursorCentre(), 52);
}

TEST_F(ColorBoxFixture, DoubleClicksOnTheCursorOrTheBarConfirm)
{
    for (bool onBar : {false, true}) {
        auto box = Open(RGBColor(1, 2, 3), true);
        mouse(box->ImageLight, QEvent::MouseButtonPress, QPoint(5, 100), Qt::LeftButton);
        mouse(box->ImageLight, QEvent::MouseButtonRelease, QPoint(5, 100), Qt::NoButton);
        const TColor picked = box->CurrentColor;
        EXPECT_NE(picked, RGBColor(1, 2, 3));
        QTest::mouseDClick(onBar ? static_cast<QWidget *>(box->ImageLight) : box->ImageCursor, Qt::LeftButton, {},
                           QPoint(5, 5));
        EXPECT_EQ(box->ModalResult(), mrOk);
        EXPECT_EQ(box->Color(), box->CurrentColor);
    }
}

TEST_F(ColorBoxFixture, ReturningToTheStandardTabPlacesTheNewColour)
{
    auto box = Open(RGBColor(1, 2, 3), true);
    box->EditRed->setText(QStringLiteral("255"));
    box->EditGreen->setText(QStringLiteral("255"));
    box->EditBlue->setText(QStringLiteral("0"));
    box->PageControlColors->setCurrentWidget(box->TabSheetStandard);
    EXPECT_EQ(box->Selection.X, 106);
    EXPECT_EQ(box->Selection.Y, 162); // FFFF00, ring 4
    EXPECT_FALSE(box->ImageSpot->isHidden());
    EXPECT_EQ(box->EditGreen2->text(), QStringLiteral("255"));
}

// ---------------------------------------------------------------------------------------------
// The component

TEST_F(ColorBoxFixture, ExecuteReturnsTheChosenColourOnlyOnOk)
{
    const TColor opening = RGBColor(1, 2, 3);
    struct Case {
        const char *how;
        bool confirmed;
    } cases[] = {{"ok", true}, {"cancel", false}, {"close", false}, {"escape", false}};
    for (const Case &c : cases) {
        TColor seen = -1;
        setModalFormRunner([&](TModalForm &form) {
            auto &box = static_cast<TMyColorBox &>(form);
            seen = box.CurrentColor;
            box.show();
            QTest::mouseClick(box.ImageDiscretColors, Qt::LeftButton, {}, QPoint(120, 110));
            const std::string how = c.how;
            if (how == "ok")
                box.ButtonOk->click();
            else if (how == "cancel")
                box.ButtonCancel->click();
            else if (how == "close")
                box.close();
            else
                QTest::keyClick(box.EditKeyReceiver, Qt::Key_Escape);
            return box.ModalResult();
        });
        TMyColorDialog dialog;
        dialog.Color = opening;
        EXPECT_EQ(dialog.execute(), c.confirmed) << c.how;
        EXPECT_EQ(seen, opening);
        EXPECT_EQ(dialog.Color, c.confirmed ? Hex(0xCCFFCC) : opening) << c.how;
    }
}

TEST_F(ColorBoxFixture, ExecuteOnWhiteConfirmsWhite)
{
    setModalFormRunner([](TModalForm &form) {
        auto &box = static_cast<TMyColorBox &>(form);
        EXPECT_FALSE(box.ImageBigWhite->isHidden());
        EXPECT_EQ(box.Selection.X, 134);
        box.ButtonOk->click();
        return mrNone;
    });
    TMyColorDialog dialog;
    dialog.Color = clWhite;
    EXPECT_TRUE(dialog.execute());
    EXPECT_EQ(dialog.Color, clWhite);
}
