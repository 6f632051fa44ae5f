// The editor panels of the drawing objects on the 3D windows (the main window and its clone):
// the width list is the window's, the pen styles and dash caps show the window's pictures, each
// choice acts on the object, and the window's own submenus take the width list back.
#include "graph3dfixture.h"
#include "window3dfixture.h"

#include "controls/popups/toolbaritem.h"
#include "drawing/arrows/arrowobject.h"
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/objects/objecttables.h"
#include "graphwidgets/panels/linepanel.h"
#include "graphwidgets/panels/shapepanel.h"
#include "common/canvas/colors.h"
#include "common/program/options.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <string>

namespace jorvane {
namespace {

class PanelLists3DTest : public Window3DFixture {
protected:
    void SetUp() override
    {
        Window3DFixture::SetUp();
        options().DRAGGINGMODE = 0; // live mode: each choice goes to the object at once
        options().AntiAliasingOn = true;
        w.size(401, 201);
        windows = {w.window, CreateFGraphiques3DClone()};
        windows[1]->SetImageSize(401, 201);
        for (TFGraphiques3D *g : windows) {
            g->Params.SetXMin(-2);
            g->Params.SetXMax(2);
            g->Params.SetYMin(-1);
            g->Params.SetYMax(1);
            g->QuickBmpDrawing();
        }
    }
    // A line drawn with the line tool from (x0, y0) to (x1, y1), pixels of the picture.
    static TArrowObject *drawLine(TFGraphiques3D *g, int x0, int y0, int x1, int y1)
    {
        EXPECT_TRUE(g->ArmToolByCode(54));
        g->InsertObject(x0, y0);
        bool over = false;
        g->ObjectMouseMove(x1, y1, over);
        g->EndInsertion(x1, y1);
        EXPECT_EQ(g->Objects.Tables.ArrowObjects.size(), 1u);
        return g->Objects.Tables.ArrowObjects.empty() ? nullptr : g->Objects.Tables.ArrowObjects.back().get();
    }
    // Runs body on the panel of type Panel that open() opens, while its loop runs, then closes it.
    template <class Panel>
    static void withPanel(TFGraphiques3D *g, const std::function<void()> &open,
                          const std::function<void(Panel &)> &body)
    {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            QPointer<Panel> panel = g->findChild<Panel *>();
            ASSERT_TRUE(panel);
            ASSERT_TRUE(panel->Running());
            body(*panel);
            ran = true;
            if (panel)
                QTest::keyClick(panel, Qt::Key_Escape);
        });
        open();
        EXPECT_TRUE(ran);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(g->findChild<Panel *>(), nullptr);
    }
    static void open(QMenu *menu)
    {
        ASSERT_NE(menu, nullptr);
        emit menu->aboutToShow();
    }
    // The items of a list that stand for a picture, by picture index.
    static std::vector<QAction *> pictureItems(QMenu *list)
    {
        std::vector<QAction *> out;
        for (QAction *a : list->actions())
            if (ItemImageIndex(a) >= 0)
                out.push_back(a);
        return out;
    }
    // An item's picture at its own size: black where the line is, clear where the ground was.
    static QImage picture(const QAction *a, QSize size) { return a->icon().pixmap(size).toImage(); }
    static bool dark(const QImage &img, int x, int y)
    {
        const QRgb p = img.pixel(x, y);
        return qAlpha(p) > 128 && qRed(p) < 128 && qGreen(p) < 128 && qBlue(p) < 128;
    }
    // The pixels of the line's colour in the picture: down column x near the line's row, and
    // along its row from x = 100 to 300.
    static bool lineColoured(const QImage &img, int x, int y, TColor c)
    {
        const QRgb p = img.pixel(x, y);
        return RGBColor(qRed(p), qGreen(p), qBlue(p)) == c;
    }
    static int lineRows(TFGraphiques3D *g, const TArrowObject *line, int x)
    {
        int n = 0;
        for (int y = line->TopStart - 10; y <= line->TopStart + 10; ++y)
            n += lineColoured(g->GraphBitmapImage, x, y, line->LineColor);
        return n;
    }
    static int lineColumns(TFGraphiques3D *g, const TArrowObject *line, int y)
    {
        int n = 0;
        for (int x = 100; x <= 300; ++x)
            n += lineColoured(g->GraphBitmapImage, x, y, line->LineColor);
        return n;
    }
    Window3D w;
    std::array<TFGraphiques3D *, 2> windows{};
};

// Dashes of the pen styles, 35 pixels from the left: written out by hand from the runs of the
// styles (solid; 1 on 1 off; 2, 2; 3, 3; 18, 6; 9, 6, 3, 6; 9, 3, 3, 3, 3, 3).
std::string dashes(const char *period)
{
    std::string out;
    while (out.size() < 35)
        out += period;
    return out.substr(0, 35);
}

const char *const StylePeriods[7] = {
    "#",
    "#.",
    "##..",
    "###...",
    "##################......",
    "#########......###......",
    "#########...###...###...",
};

TEST_F(PanelLists3DTest, TheLinePanelOffersTheWidthsStylesAndCapsWithTheirPicturesAndEachActs)
{
    for (TFGraphiques3D *g : windows) {
        const char *which = g == windows[0] ? "main" : "clone";
        TArrowObject *line = drawLine(g, 60, 100, 340, 100);
        ASSERT_NE(line, nullptr) << which;
        withPanel<TPopupArrowObject>(g, [&] { line->ShowPopup(200, 100); }, [&](TPopupArrowObject &p) {
            // "Epaisseur": the nine widths of the window, each picture a line of its width.
            open(p.TBSubMenuItemArrowObjectLineWidth);
            const std::vector<QAction *> widths = pictureItems(p.TBSubMenuItemArrowObjectLineWidth);
            ASSERT_EQ(widths.size(), 9u) << which;
            for (int k = 0; k < 9; ++k) {
                EXPECT_EQ(ItemImageIndex(widths[size_t(k)]), k);
                EXPECT_TRUE(widths[size_t(k)]->isVisible()) << which << " " << k;
                EXPECT_EQ(widths[size_t(k)]->text(), QString::number(k + 1)) << which;
                const QImage img = picture(widths[size_t(k)], QSize(100, 12));
                ASSERT_EQ(img.size(), QSize(100, 12)) << which << " " << k;
                int rows = 0;
                for (int y = 0; y < img.height(); ++y)
                    rows += dark(img, 95, y);
                EXPECT_EQ(rows, k + 1) << which << " width " << k + 1;
                // The caption "n pt(s)" on the left, the ground clear between it and the line.
                int caption = 0;
                for (int y = 0; y < img.height(); ++y)
                    for (int x = 0; x < 12; ++x)
                        caption += dark(img, x, y);
                EXPECT_GT(caption, 3) << which << " " << k;
                EXPECT_EQ(qAlpha(img.pixel(35, 0)), 0) << which << " " << k;
            }
            widths[4]->trigger();
            EXPECT_EQ(line->FLineWidth, 5) << which;
            EXPECT_TRUE(widths[4]->isChecked()) << which;
            // The picture drawn again: the line is five pixels thick.
            EXPECT_EQ(lineRows(g, line, 200), 5) << which;

            // "Style": the seven dashes in pictures, then "aucun" for no pen.
            open(p.TBSubMenuItemArrowObjectLineStyle);
            const std::vector<QAction *> styles = pictureItems(p.TBSubmenuItemPenStyle);
            ASSERT_EQ(styles.size(), 8u) << which;
            for (int s = 0; s < 7; ++s) {
                const QImage img = picture(styles[size_t(s)], QSize(35, 8));
                ASSERT_EQ(img.size(), QSize(35, 8)) << which << " " << s;
                for (int y : {3, 4}) {
                    std::string row;
                    for (int x = 0; x < 35; ++x)
                        row += dark(img, x, y) ? '#' : '.';
                    EXPECT_EQ(row, dashes(StylePeriods[s])) << which << " style " << s << " row " << y;
                }
                EXPECT_FALSE(dark(img, 10, 0)) << which << " " << s;
                EXPECT_TRUE(styles[size_t(s)]->text().isEmpty()) << which << " " << s;
            }
            EXPECT_TRUE(styles[7]->icon().isNull()) << which;
            EXPECT_EQ(styles[7]->text(), QStringLiteral("aucun")) << which;
            const int solid = lineColumns(g, line, 100);
            styles[3]->trigger();
            EXPECT_EQ(line->FLinePenStyle, gpsDot) << which;
            EXPECT_EQ(line->FLineWidth, 5) << which;
            // Dotted: about half of the line's pixels along it are drawn.
            const int dotted = lineColumns(g, line, 100);
            EXPECT_EQ(solid, 201) << which;
            EXPECT_GT(dotted, 201 / 4) << which;
            EXPECT_LT(dotted, 201 * 3 / 4) << which;

            // "Extrémités": round, square and triangle caps, in pictures.
            EXPECT_FALSE(p.TBSubMenuItemArrowObjectEndLineStyle->icon().isNull()) << which;
            ASSERT_TRUE(p.TBSubMenuItemArrowObjectEndLineStyle->menuAction()->isEnabled()) << which;
            open(p.TBSubMenuItemArrowObjectEndLineStyle);
            const std::vector<QAction *> caps = pictureItems(p.TBSubmenuItemEndLineStyle);
            ASSERT_EQ(caps.size(), 3u) << which;
            // Left of where the segment starts (x = 6) and right of where it ends (x = 30): a
            // square cap draws nothing there, a triangle its point, a round cap its half disc.
            int ends[3] = {};
            for (int c = 0; c < 3; ++c) {
                const QImage img = picture(caps[size_t(c)], QSize(36, 10));
                ASSERT_EQ(img.size(), QSize(36, 10)) << which << " " << c;
                for (int y = 0; y < 10; ++y)
                    for (int x : {0, 1, 2, 3, 4, 5, 31, 32, 33, 34, 35})
                        ends[c] += dark(img, x, y);
                EXPECT_TRUE(dark(img, 18, 5)) << which << " " << c;
                EXPECT_TRUE(caps[size_t(c)]->isEnabled()) << which << " " << c;
            }
            EXPECT_EQ(ends[1], 0) << which;
            EXPECT_GT(ends[2], 0) << which;
            EXPECT_GT(ends[0], ends[2]) << which;
            caps[1]->trigger();
            EXPECT_EQ(line->FLineCap, gdCapSquare) << which;
            caps[2]->trigger();
            EXPECT_EQ(line->FLineCap, gdCapTriangle) << which;

            // The window's own submenu that opens takes the width list back: its choice goes
            // to the axis, not to the line.
            QAction axisWidth(QStringLiteral("épaisseur"));
            axisWidth.setObjectName(QStringLiteral("TBSubmenuItemPopupAxeXThickness"));
            g->TBSubmenuItemEPAISSXXXPopup(&axisWidth);
            pictureItems(g->TBSubmenuItemThickness)[2]->trigger();
            EXPECT_EQ(g->Params.Axes[0].Thick, 3) << which;
            EXPECT_EQ(line->FLineWidth, 5) << which;
            // Opened again, the panel's list is the panel's.
            open(p.TBSubMenuItemArrowObjectLineWidth);
            pictureItems(p.TBSubMenuItemArrowObjectLineWidth)[6]->trigger();
            EXPECT_EQ(line->FLineWidth, 7) << which;
            EXPECT_EQ(g->Params.Axes[0].Thick, 3) << which;
        });
        // Closed, the window's list is the window's again.
        QAction gridWidth(QStringLiteral("Epaisseur"));
        gridWidth.setObjectName(QStringLiteral("TBSubmenuItemGrilleXYWidth"));
        g->TBSubmenuItemEPAISSXXXPopup(&gridWidth);
        pictureItems(g->TBSubmenuItemThickness)[1]->trigger();
        EXPECT_EQ(g->Params.Grids[2].Thick, 2) << which;
        EXPECT_EQ(line->FLineWidth, 7) << which;
    }
}

// An arrow's line is drawn with an odd width: its width list offers 1, 3, 5, 7 and 9 only while
// the panel is open, and every width again afterwards; a head's width goes to that head.
TEST_F(PanelLists3DTest, AnArrowOffersOddWidthsAndItsHeadsTheirOwn)
{
    TFGraphiques3D *g = windows[0];
    TArrowObject *line = drawLine(g, 60, 60, 300, 140);
    ASSERT_NE(line, nullptr);
    line->FEndArrowMode = 1;
    line->LineStyle = lsArrow;
    withPanel<TPopupArrowObject>(g, [&] { line->ShowPopup(200, 100); }, [&](TPopupArrowObject &p) {
        open(p.TBSubMenuItemArrowObjectLineWidth);
        for (QAction *a : pictureItems(g->TBSubmenuItemThickness))
            EXPECT_EQ(a->isVisible(), ItemImageIndex(a) % 2 == 0) << ItemImageIndex(a);
        ASSERT_TRUE(p.TBSubMenuItemArrowObjectEndWidth->menuAction()->isVisible());
        open(p.TBSubMenuItemArrowObjectEndWidth);
        pictureItems(g->TBSubmenuItemThickness)[3]->trigger();
        EXPECT_EQ(line->FEndWidth, 4);
        open(p.TBSubMenuItemArrowObjectEndStyle);
        pictureItems(p.TBSubmenuItemPenStyle)[4]->trigger();
        EXPECT_EQ(line->FEndPenStyle, gpsDash);
    });
    for (QAction *a : g->TBSubmenuItemThickness->actions())
        EXPECT_TRUE(a->isVisible());
}

// The border of a shape: the window's widths, and the pen styles and dash caps in pictures.
TEST_F(PanelLists3DTest, AShapesBorderTakesTheWindowsWidthsStylesAndCaps)
{
    for (TFGraphiques3D *g : windows) {
        const char *which = g == windows[0] ? "main" : "clone";
        auto o = std::make_unique<TBitMapObject>(g, &g->GraphBitmapImage, botRectangle);
        o->SetWorldWindow(g->Params.XMin, g->Params.XMax, g->Params.YMin, g->Params.YMax);
        o->SetWorldRect(-1, 0.5, 0, -0.5);
        o->SetBBorder(true);
        o->IZProf = 1;
        TBitMapObject *shape = o.get();
        g->Objects.Tables.BitMapObjects.push_back(std::move(o));
        g->UpdateTabBaseGraphObject();
        withPanel<TPopupBitMapObject>(g, [&] { shape->ShowPopup(200, 100); }, [&](TPopupBitMapObject &p) {
            open(p.subitemThickness);
            const std::vector<QAction *> widths = pictureItems(p.subitemThickness);
            ASSERT_EQ(widths.size(), 9u) << which;
            EXPECT_FALSE(p.subitemThickness->icon().isNull()) << which;
            widths[3]->trigger();
            EXPECT_EQ(shape->BorderWidth, 4) << which;
            const std::vector<QAction *> styles = pictureItems(p.subitempenstyle);
            ASSERT_EQ(styles.size(), 7u) << which;
            for (QAction *a : styles)
                EXPECT_EQ(picture(a, QSize(35, 8)).size(), QSize(35, 8)) << which;
            EXPECT_FALSE(p.subitempenstyle->icon().isNull()) << which;
            open(p.subitempenstyle);
            styles[5]->trigger();
            EXPECT_EQ(shape->BorderStyle, gpsDashDot) << which;
            const std::vector<QAction *> caps = pictureItems(p.subitemdashcap);
            ASSERT_EQ(caps.size(), 3u) << which;
            for (QAction *a : caps)
                EXPECT_EQ(picture(a, QSize(36, 10)).size(), QSize(36, 10)) << which;
            open(p.subitemdashcap);
            caps[2]->trigger();
            EXPECT_EQ(shape->BorderDashCap, gdCapTriangle) << which;
        });
    }
}

} // namespace
} // namespace jorvane
