// The line and arrow panel on the 2D window: its labels and part pictures, the moves of the
// ends in live and apply mode, the head, width, pen-style and dash-cap lists, the colour list
// of the window, and its opening by a double-click on the line.
#include "graphwidgets/panels/linepanel.h"

#include "../../graph2d/graph2dfixture.h"
#include "../../support/drawnobjects.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTimer>

#include <functional>

#include "controls/colors/colorpalettemenu.h"
#include "controls/popups/toolbaritem.h"
#include "drawing/arrows/arrowobject.h"
#include "drawing/objects/objecttables.h"
#include "platform/qtcolor.h"

using namespace jorvane;

namespace {

class LinePanelTest : public Graph2DWindowFixture {
protected:
    void SetUp() override
    {
        Graph2DWindowFixture::SetUp();
        window->Redraw();
    }
    void TearDown() override
    {
        window->Core.Objects().ClearObjects();
        Graph2DWindowFixture::TearDown();
    }
    // A line of the window between two world points.
    TArrowObject *addLine(double x1, double y1, double x2, double y2)
    {
        const auto &g = window->Core.Graph;
        TArrowObject *p = AddPlainLine(*window, g.XMin, g.XMax, g.YMin, g.YMax, x1, y1, x2, y2);
        window->Redraw();
        return p;
    }
    // Opens the line's panel, runs body on it while its loop runs, then closes it with Esc.
    void withPanel(TArrowObject *line, const std::function<void(TPopupArrowObject &)> &body)
    {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            QPointer<TPopupArrowObject> panel = window->findChild<TPopupArrowObject *>();
            ASSERT_TRUE(panel);
            ASSERT_TRUE(panel->Running());
            body(*panel);
            ran = true;
            if (panel)
                QTest::keyClick(panel->EditStartArrowObjectDX, Qt::Key_Escape);
        });
        line->ShowPopup(200, 200);
        EXPECT_TRUE(ran);
        // Freed once its loop has returned.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(window->findChild<TPopupArrowObject *>(), nullptr);
    }
    static void open(QMenu *submenu)
    {
        ASSERT_NE(submenu, nullptr);
        emit submenu->aboutToShow();
    }
    // The item of a list standing for picture index i.
    static QAction *item(QMenu *list, int i)
    {
        for (QAction *a : list->actions())
            if (ItemImageIndex(a) == i)
                return a;
        return nullptr;
    }
    void type(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    double unitsPerPixelX() const
    {
        const auto &g = window->Core.Graph;
        return (g.XMax - g.XMin) / (window->GraphBitmap()->width() - 1);
    }
};

// Labels of the ends: eight characters, world x and y with a sign, the pixel column and row
// from the graph's world window; a number with an exponent keeps it. Part pictures follow the
// head kinds.
TEST_F(LinePanelTest, LabelsAndPartPictures)
{
    options().DRAGGINGMODE = 0;
    const struct {
        double X1, Y1, X2, Y2;
        int StartMode, EndMode;
        const char *Xs, *Ys, *Xe;
        int StartPart, EndPart;
    } cases[] = {
        {1.5, -0.25, 5, 0.5, 0, 4, "x=+1.500", "y=-0.250", "x=+5.000", 1, 10},
        {-2, 0.125, 3, 0, 1, 0, "x=-2.000", "y=+0.125", "x=+3.000", 3, 2},
        {0.5, 0.75, 123456, 0, 2, 3, "x=+0.500", "y=+0.750", nullptr, 5, 8},
    };
    const auto &g = window->Core.Graph;
    const int W = window->GraphBitmap()->width(), H = window->GraphBitmap()->height();
    for (const auto &c : cases) {
        TArrowObject *line = addLine(c.X1, c.Y1, c.X2, c.Y2);
        line->FStartArrowMode = uint8_t(c.StartMode);
        line->FEndArrowMode = uint8_t(c.EndMode);
        line->LineStyle = c.StartMode || c.EndMode ? lsArrow : lsLine;
        withPanel(line, [&](TPopupArrowObject &p) {
            EXPECT_EQ(p.LabelPosXstart->text(), QString::fromLatin1(c.Xs));
            EXPECT_EQ(p.LabelPosYstart->text(), QString::fromLatin1(c.Ys));
            if (c.Xe) {
                EXPECT_EQ(p.LabelPosXend->text(), QString::fromLatin1(c.Xe));
            } else {
                // 123456 keeps its exponent: "x=+1.23E" and the exponent's digits.
                const QString t = p.LabelPosXend->text();
                EXPECT_TRUE(t.startsWith(QStringLiteral("x=+1.23E"))) << t.toStdString();
                EXPECT_TRUE(t.endsWith(QStringLiteral("5"))) << t.toStdString();
            }
            const int i = int(std::lround((c.X1 - g.XMin) * (W - 1) / (g.XMax - g.XMin)));
            const int j = int(std::lround((g.YMax - c.Y1) * (H - 1) / (g.YMax - g.YMin)));
            EXPECT_EQ(p.LabelPosIstart->text(), QStringLiteral("i=%1").arg(i));
            EXPECT_EQ(p.LabelPosJstart->text(), QStringLiteral("j=%1").arg(j));
            EXPECT_EQ(ItemImageIndex(p.TBSubMenuItemArrowObjectStart->menuAction()), c.StartPart);
            EXPECT_EQ(ItemImageIndex(p.TBSubMenuItemArrowObjectEnd->menuAction()), c.EndPart);
            EXPECT_EQ(ItemImageIndex(p.TBSubMenuItemArrowObjectLine->menuAction()), 0);
            // Under a head without a kind only the kind item shows.
            const bool startHead = c.StartMode != 0;
            EXPECT_EQ(p.TBSubMenuItemArrowObjectStartArrowSize->menuAction()->isVisible(), startHead);
            EXPECT_EQ(p.TBSubMenuItemArrowObjectStartColor->menuAction()->isVisible(), startHead);
            EXPECT_EQ(p.TBSubMenuItemArrowObjectStartWidth->menuAction()->isVisible(),
                      c.StartMode == 1 || c.StartMode == 3);
            EXPECT_TRUE(p.TBSubMenuItemArrowObjectStartArrowMode->menuAction()->isVisible());
        });
    }
}

// The part pictures are the shared ones tinted: black becomes the part's colour, the rest the
// mask (fuchsia, or white for a fuchsia part).
TEST_F(LinePanelTest, PartPicturesAreTintedWithTheirColours)
{
    const QImage &line = ArrowPanelPictures().ArrowObjectParts.at(0);
    const struct {
        TColor Colour, Mask;
    } cases[] = {{clRed, RGBColor(255, 0, 255)}, {RGBColor(255, 0, 255), clWhite}, {clBlack, RGBColor(255, 0, 255)}};
    for (const auto &c : cases) {
        TColor mask = 0;
        const QImage tinted = TintArrowPart(line, c.Colour, mask);
        EXPECT_EQ(mask, c.Mask);
        int inked = 0;
        for (int y = 0; y < line.height(); ++y)
            for (int x = 0; x < line.width(); ++x) {
                const bool black = (line.pixel(x, y) & 0xFFFFFF) == 0;
                inked += black;
                EXPECT_EQ(PixelColour(tinted, x, y), black ? c.Colour : c.Mask);
            }
        EXPECT_GT(inked, 5);
    }
}

// Moving the ends: live mode moves the line at once; apply mode moves its outline only, until
// Enter, "Appliquer", a list choice or the closing.
TEST_F(LinePanelTest, MovingTheEndsInBothModes)
{
    enum Commit { None, Enter, ApplyItem, ListChoice, Closing };
    const struct {
        int Mode;
        Commit How;
    } cases[] = {{0, None}, {1, Enter}, {1, ApplyItem}, {1, ListChoice}, {1, Closing}};
    for (const auto &c : cases) {
        options().DRAGGINGMODE = c.Mode;
        TArrowObject *line = addLine(1, 0.5, 4, -0.5);
        const int L0 = line->LeftStart, T0 = line->TopEnd;
        withPanel(line, [&](TPopupArrowObject &p) {
            type(p.EditStartArrowObjectDX, QStringLiteral("10"));
            type(p.EditEndArrowObjectDY, QStringLiteral("-4"));
            if (c.Mode == 0) {
                EXPECT_EQ(line->LeftStart, L0 + 10);
                EXPECT_EQ(line->TopEnd, T0 + 4); // y upwards: -4 is 4 rows down
                return;
            }
            // Only the copy moved; "Appliquer" waits.
            EXPECT_EQ(line->LeftStart, L0);
            EXPECT_EQ(p.FCopyArrowObject->LeftStart, L0 + 10);
            ASSERT_NE(p.TBItemAppliquer, nullptr);
            EXPECT_TRUE(p.TBItemAppliquer->isEnabled());
            EXPECT_EQ(p.LabelPosIstart->text(), QStringLiteral("i=%1").arg(L0 + 10));
            switch (c.How) {
            case Enter: QTest::keyClick(p.EditEndArrowObjectDY, Qt::Key_Return); break;
            case ApplyItem: p.TBItemAppliquer->trigger(); break;
            case ListChoice:
                open(p.TBSubMenuItemArrowObjectEndArrowMode);
                item(p.TBSubmenuItemArrowStyle, 2)->trigger();
                break;
            default: return;
            }
            EXPECT_EQ(line->LeftStart, L0 + 10);
            EXPECT_EQ(line->TopEnd, T0 + 4);
            EXPECT_FALSE(p.TBItemAppliquer->isEnabled());
        });
        // After the closing the moves are part of the world points.
        EXPECT_NEAR(line->FXStart, 1 + 10 * unitsPerPixelX(), 1e-9) << c.Mode << c.How;
        EXPECT_EQ(line->DXIStart, 0);
        EXPECT_EQ(line->LeftStart, L0 + 10);
    }
}

// Head kinds: a filled disc at the end of a plain line makes it an arrow of odd width whose
// end shows picture 10; the line's width list then offers odd widths only, and every width
// again once the panel has closed. A head drawn with no pen is no head.
TEST_F(LinePanelTest, HeadKindsWidthsAndPenStyles)
{
    options().DRAGGINGMODE = 0;
    TArrowObject *line = addLine(-3, 0, 3, 0.5);
    line->FLineWidth = 2;
    QMenu *widths = window->TBSubmenuItemThickness;
    withPanel(line, [&](TPopupArrowObject &p) {
        open(p.TBSubMenuItemArrowObjectEndArrowMode);
        // The end's kinds only: pictures 0..4 shown, 5..9 hidden.
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(item(p.TBSubmenuItemArrowStyle, i)->isVisible(), i < 5) << i;
        item(p.TBSubmenuItemArrowStyle, 4)->trigger();
        EXPECT_EQ(line->FEndArrowMode, 4);
        EXPECT_EQ(line->LineStyle, lsArrow);
        EXPECT_EQ(line->FLineWidth, 3);
        EXPECT_EQ(ItemImageIndex(p.TBSubMenuItemArrowObjectEnd->menuAction()), 10);
        EXPECT_TRUE(p.TBSubMenuItemArrowObjectEndColor->menuAction()->isVisible());
        EXPECT_FALSE(p.TBSubMenuItemArrowObjectEndWidth->menuAction()->isVisible());

        open(p.TBSubMenuItemArrowObjectLineWidth);
        for (QAction *a : widths->actions()) {
            if (ItemImageIndex(a) >= 0) {
                EXPECT_EQ(a->isVisible(), (ItemImageIndex(a) + 1) % 2 == 1) << ItemImageIndex(a);
            }
        }
        item(widths, 4)->trigger(); // 5 pixels
        EXPECT_EQ(line->FLineWidth, 5);

        // The start gets an open triangle, then no pen: no head, width 1.
        open(p.TBSubMenuItemArrowObjectStartArrowMode);
        item(p.TBSubmenuItemArrowStyle, 6)->trigger();
        EXPECT_EQ(line->FStartArrowMode, 1);
        EXPECT_TRUE(p.TBSubMenuItemArrowObjectStartWidth->menuAction()->isVisible());
        open(p.TBSubMenuItemArrowObjectStartWidth);
        item(widths, 2)->trigger();
        EXPECT_EQ(line->FStartWidth, 3);
        open(p.TBSubMenuItemArrowObjectStartStyle);
        item(p.TBSubmenuItemPenStyle, gpsClear)->trigger();
        EXPECT_EQ(line->FStartPenStyle, gpsClear);
        EXPECT_EQ(line->FStartArrowMode, 0);
        EXPECT_EQ(line->FStartWidth, 1);
        EXPECT_FALSE(p.TBSubMenuItemArrowObjectStartColor->menuAction()->isVisible());
        // A kind chosen again brings the pen back.
        open(p.TBSubMenuItemArrowObjectStartArrowMode);
        item(p.TBSubmenuItemArrowStyle, 7)->trigger();
        EXPECT_EQ(line->FStartArrowMode, 2);
        EXPECT_EQ(line->FStartPenStyle, gpsSolid);

        // No pen on the line: width 1, and it stays 1.
        open(p.TBSubMenuItemArrowObjectLineStyle);
        item(p.TBSubmenuItemPenStyle, gpsClear)->trigger();
        EXPECT_EQ(line->FLinePenStyle, gpsClear);
        EXPECT_EQ(line->FLineWidth, 1);
        open(p.TBSubMenuItemArrowObjectLineWidth);
        item(widths, 6)->trigger();
        EXPECT_EQ(line->FLineWidth, 1);
    });
    for (QAction *a : widths->actions())
        EXPECT_TRUE(a->isVisible());
}

// Without anti-aliasing: the dash caps offer the first two only, the dash-cap item is there
// for a solid line, and a head's pen style needs a width of 1.
TEST_F(LinePanelTest, DashCapsAndHeadStylesWithoutAntiAliasing)
{
    options().DRAGGINGMODE = 0;
    options().AntiAliasingOn = false;
    TArrowObject *line = addLine(-3, 0, 3, 0.5);
    line->FEndArrowMode = 1;
    line->LineStyle = lsArrow;
    line->FEndWidth = 2;
    withPanel(line, [&](TPopupArrowObject &p) {
        EXPECT_TRUE(p.TBSubMenuItemArrowObjectEndLineStyle->menuAction()->isEnabled());
        open(p.TBSubMenuItemArrowObjectEndLineStyle);
        const bool enabled[3] = {true, true, false};
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(item(p.TBSubmenuItemEndLineStyle, i)->isEnabled(), enabled[i]) << i;
        item(p.TBSubmenuItemEndLineStyle, 1)->trigger();
        EXPECT_EQ(line->FLineCap, gdCapSquare);
        EXPECT_FALSE(p.TBSubMenuItemArrowObjectEndStyle->menuAction()->isEnabled());
        open(p.TBSubMenuItemArrowObjectEndWidth);
        item(window->TBSubmenuItemThickness, 0)->trigger();
        EXPECT_EQ(line->FEndWidth, 1);
        EXPECT_TRUE(p.TBSubMenuItemArrowObjectEndStyle->menuAction()->isEnabled());
    });
}

// The window's colour list serves the line and both heads; the swatch clicked goes to the part
// whose submenu opened last, and the part pictures take the colour.
TEST_F(LinePanelTest, ColoursOfTheParts)
{
    options().DRAGGINGMODE = 1;
    TArrowObject *line = addLine(-3, 0, 3, 0.5);
    line->FStartArrowMode = 2;
    line->LineStyle = lsArrow;
    const TColor before = line->EndArrowColor;
    withPanel(line, [&](TPopupArrowObject &p) {
        QAction *red = nullptr;
        for (QAction *a : window->ColorPalette->SwatchItems())
            if (TColorPaletteMenu::ItemColor(a) == clRed)
                red = a;
        ASSERT_NE(red, nullptr);
        open(p.TBSubMenuItemArrowObjectStartColor);
        red->trigger();
        EXPECT_EQ(line->StartArrowColor, clRed);
        EXPECT_EQ(line->EndArrowColor, before);
        EXPECT_TRUE(red->isChecked());
        // The start's pictures (3, 5, 7, 9) are red where the shared ones are black.
        const QImage &shared = ArrowPanelPictures().ArrowObjectParts.at(5);
        const QImage &mine = p.TBImageListArrowObjectParts.at(5);
        int red_ = 0;
        for (int y = 0; y < shared.height(); ++y)
            for (int x = 0; x < shared.width(); ++x)
                if ((shared.pixel(x, y) & 0xFFFFFF) == 0)
                    red_ += PixelColour(mine, x, y) == clRed;
        EXPECT_GT(red_, 5);
        // A colour outside the palette checks "Autres couleurs..." and gets a swatch.
        line->LineColor = RGBColor(1, 2, 3);
        open(p.TBSubMenuItemArrowObjectLineColor);
        EXPECT_TRUE(window->ColorPalette->OtherColorsItem()->isChecked());
        const int shown = ItemImageIndex(p.TBSubMenuItemArrowObjectLineColor->menuAction());
        ASSERT_GE(shown, 0);
        EXPECT_EQ(PixelColour(window->TBImageListColors.at(shown), 6, 6), RGBColor(1, 2, 3));
    });
}

// In apply mode a list choice redraws the line and shows the copy's outline over it; closing
// with nothing left to apply takes that outline off the screen.
TEST_F(LinePanelTest, NoOutlineStaysAfterTheClosing)
{
    options().DRAGGINGMODE = 1;
    TArrowObject *line = addLine(-3, 0.2, 3, -0.4);
    QImage withOutline;
    withPanel(line, [&](TPopupArrowObject &p) {
        open(p.TBSubMenuItemArrowObjectEndLineStyle);
        item(p.TBSubmenuItemEndLineStyle, 1)->trigger();
        EXPECT_FALSE(p.TBItemAppliquer->isEnabled());
        withOutline = *window->ScreenImage();
    });
    ASSERT_NE(window->ScreenImage(), nullptr);
    EXPECT_NE(withOutline, *window->GraphBitmap());
    EXPECT_EQ(*window->ScreenImage(), *window->GraphBitmap());
}

// Offscreen, end to end: a double-click on the line opens its panel on that line.
TEST_F(LinePanelTest, ADoubleClickOnTheLineOpensItsPanel)
{
    options().DRAGGINGMODE = 1;
    TArrowObject *line = addLine(-5, 0, 5, 0);
    const QPoint mid((line->LeftStart + line->LeftEnd) / 2, line->TopStart);
    TArrowObject *seen = nullptr;
    QTimer::singleShot(0, [&] {
        TPopupArrowObject *panel = window->findChild<TPopupArrowObject *>();
        ASSERT_NE(panel, nullptr);
        seen = panel->FArrowObject;
        EXPECT_EQ(panel->height(), 211);
        QTest::keyClick(panel, Qt::Key_Escape);
    });
    QTest::mouseDClick(window->ImageGraphique, Qt::LeftButton, Qt::NoModifier, mid);
    EXPECT_EQ(seen, line);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window->findChild<TPopupArrowObject *>(), nullptr);
}

} // namespace
