// The pointers of the drawing tools: numbering, masks, and the cursor of the graph image.
#include "controls/popups/toolbaritem.h"
#include "graph2d/window/cursors2d.h"
#include "graph2dfixture.h"
#include "platform/busycursor.h"
#include "platform/cursors.h"

#include <QApplication>
#include <QBitmap>
#include <QMouseEvent>
#include <QToolBar>

using namespace jorvane;

namespace {

using CursorsTest = Graph2DFixture;
using InsertCursorsTest = Graph2DWindowFixture;

TEST_F(CursorsTest, BoolsToBytePutsTheFirstFlagHighest)
{
    const struct {
        std::array<bool, 8> Bits;
        int Byte;
    } cases[] = {
        {{true, false, false, false, false, false, false, true}, 129},
        {{true, true, true, true, true, true, true, true}, 255},
        {{false, false, false, false, false, false, false, false}, 0},
        {{false, true, false, false, false, false, false, false}, 64},
        {{false, false, false, false, true, true, false, false}, 12},
    };
    for (const auto &c : cases) {
        const auto &b = c.Bits;
        EXPECT_EQ(BoolsToByte(b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7]), c.Byte);
    }
}

// A picture of the transparent colour only, with one black and one blue pixel.
QImage testPicture()
{
    QImage picture(12, 14, QImage::Format_RGB32);
    picture.fill(QColor(255, 0, 255));
    picture.setPixel(0, 0, qRgb(0, 0, 0));
    picture.setPixel(5, 3, qRgb(0, 0, 255));
    return picture;
}

TEST_F(CursorsTest, NormalCursorMasks)
{
    const TCursorMasks m = ToolCursorMasks(ToolCursorBitmap(testPicture(), false), clFuchsia, false);
    // Row 0: white, white, white, outline (3, 0), tip (4, 0), outline (5, 0), white, white.
    EXPECT_EQ(m.And[0], 0xE3);
    EXPECT_EQ(m.Xor[0], 0x1C);
    // Row 1: the cross at (4, 1) is black between its outline.
    EXPECT_EQ(m.And[4], 0xE3);
    EXPECT_EQ(m.Xor[4], 0x14);
    EXPECT_EQ(m.And[1], 0xFF);
    EXPECT_EQ(m.Xor[1], 0x00);
    const struct {
        int X, Y;
        bool And, Xor;
    } pixels[] = {
        {4, 4, false, false},   // the cross: black
        {3, 3, false, true},    // its outline: white
        {20, 25, true, false},  // the ground: transparent
        {10, 10, false, true},  // the picture's transparent colour: white
        {7, 6, false, false},   // a black pixel of the picture
        {12, 9, false, false},  // another colour of the picture: black
        {31, 31, true, false},
    };
    for (const auto &p : pixels) {
        EXPECT_EQ(MaskBit(m.And, p.X, p.Y), p.And) << p.X << "," << p.Y;
        EXPECT_EQ(MaskBit(m.Xor, p.X, p.Y), p.Xor) << p.X << "," << p.Y;
    }
}

TEST_F(CursorsTest, RedCrossCursorMasks)
{
    const TCursorMasks m = ToolCursorMasks(ToolCursorBitmap(testPicture(), true), clFuchsia, true);
    const struct {
        int X, Y;
        bool And, Xor;
    } pixels[] = {
        {4, 4, false, false},  // the red cross: black
        {3, 3, false, true},   // the outline: white
        {20, 25, true, false}, // the ground: transparent
        {10, 10, false, false}, // the transparent colour: black
        {7, 6, false, true},   // black in the picture: white
        {12, 9, false, true},  // any other colour: white
    };
    for (const auto &p : pixels) {
        EXPECT_EQ(MaskBit(m.And, p.X, p.Y), p.And) << p.X << "," << p.Y;
        EXPECT_EQ(MaskBit(m.Xor, p.X, p.Y), p.Xor) << p.X << "," << p.Y;
    }
}

TEST_F(CursorsTest, SubstitutesAndSamplePixels)
{
    const struct {
        int Item, Picture;
        QPoint Sample;
    } cases[] = {{1, 51, {6, 2}}, {6, 50, {8, 1}}, {5, 5, {6, 6}}, {23, 23, {4, 4}},
                 {88, 89, {3, 1}}, {60, 61, {3, 2}}, {0, 0, {6, 6}}};
    for (const auto &c : cases) {
        EXPECT_EQ(CursorPictureOf(c.Item), c.Picture) << c.Item;
        EXPECT_EQ(TransparentPixelOf(c.Item), c.Sample) << c.Item;
    }
}

TEST_F(InsertCursorsTest, EveryToolIconGetsTwoNumbersFromTwelve)
{
    const std::vector<int> &normal = InsertCursorIndex();
    const std::vector<int> &alt = InsertCursorIndexAlt();
    ASSERT_EQ(int(normal.size()), ToolPictureCount);
    ASSERT_EQ(alt.size(), normal.size());
    // In the order of the items: the insert bar, then the mouse modes.
    std::vector<int> images;
    for (QToolBar *bar : {window->TBToolbarInserer, window->TBToolbarMouseMode})
        for (QAction *a : bar->actions())
            if (!a->isSeparator() && ItemImageIndex(a) >= 0)
                images.push_back(ItemImageIndex(a));
    ASSERT_GE(images.size(), 40u);
    for (size_t i = 0; i < images.size(); ++i) {
        EXPECT_EQ(normal[size_t(images[i])], 12 + 2 * int(i)) << i;
        EXPECT_EQ(alt[size_t(images[i])], 13 + 2 * int(i)) << i;
    }
    EXPECT_EQ(normal[size_t(images[0])], 12);
    EXPECT_EQ(alt[size_t(images[1])], 15);
    // Images of no tool keep 0.
    EXPECT_EQ(normal[60], 0);
    // Each number is a registered 32 x 32 cursor with its hot spot at (3, 3).
    const TScreenCursor *c = ScreenCursorEntry(12);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->And.size(), 128u);
    EXPECT_EQ(c->Hot, QPoint(3, 3));
    const QCursor cursor = ScreenCursor(12);
    EXPECT_EQ(cursor.shape(), Qt::BitmapCursor);
    EXPECT_EQ(cursor.hotSpot(), QPoint(3, 3));
    const QImage shown = cursor.mask().toImage();
    const QImage black = cursor.bitmap().toImage();
    EXPECT_EQ(shown.size(), QSize(32, 32));
    // The cross (4, 4) is shown black; the far ground is not shown.
    EXPECT_EQ(QColor(shown.pixel(4, 4)), QColor(Qt::black));
    EXPECT_EQ(QColor(black.pixel(4, 4)), QColor(Qt::black));
    EXPECT_EQ(QColor(shown.pixel(30, 30)), QColor(Qt::white));
    EXPECT_EQ(QColor(black.pixel(3, 3)), QColor(Qt::white));
}

TEST_F(InsertCursorsTest, TheArmedToolShowsItsCursorOnTheGraph)
{
    ASSERT_TRUE(window->ArmToolByCode(24)); // rectangle
    const int n = ToolImageIndex(24);
    ASSERT_GE(n, 0);
    window->SetImageCursor(crMyCross);
    EXPECT_EQ(CursorNumberOf(*window->ImageGraphique), InsertCursorIndex()[size_t(n)]);
    // While the object is being drawn: the red-cross cursor.
    window->InsertionDone = true;
    window->SetImageCursor(crMyCross);
    EXPECT_EQ(CursorNumberOf(*window->ImageGraphique), InsertCursorIndexAlt()[size_t(n)]);
    window->InsertionDone = false;
    // Other cursors pass unchanged; with no tool the cross is the plain one.
    window->SetImageCursor(crZoom);
    EXPECT_EQ(CursorNumberOf(*window->ImageGraphique), crZoom);
    window->UnCheckTBToolBarInsererItems();
    window->SetImageCursor(crMyCross);
    EXPECT_EQ(CursorNumberOf(*window->ImageGraphique), crMyCross);
}

void sendMouse(TFGraphiques *w, QEvent::Type type, int x, int y, Qt::MouseButton button, Qt::MouseButtons held)
{
    const QPointF p(x, y);
    QMouseEvent e(type, p, w->ImageGraphique->mapToGlobal(p), button, held, Qt::NoModifier);
    QApplication::sendEvent(w->ImageGraphique, &e);
}

TEST_F(InsertCursorsTest, TheMouseOverTheGraphShowsTheToolCursors)
{
    window->bmpDrawing();
    window->OnPaint();
    ASSERT_TRUE(window->ArmToolByCode(16)); // circle
    const size_t n = size_t(ToolImageIndex(16));
    sendMouse(window, QEvent::MouseMove, 60, 60, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(CursorNumberOf(*window->ImageGraphique), InsertCursorIndex()[n]);
    EXPECT_EQ(window->ImageGraphique->cursor().shape(), Qt::BitmapCursor);
    // Drawing the circle: the red cross.
    sendMouse(window, QEvent::MouseButtonPress, 100, 100, Qt::LeftButton, Qt::LeftButton);
    sendMouse(window, QEvent::MouseMove, 160, 150, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(CursorNumberOf(*window->ImageGraphique), InsertCursorIndexAlt()[n]);
    sendMouse(window, QEvent::MouseButtonRelease, 160, 150, Qt::LeftButton, Qt::NoButton);
    EXPECT_NE(CursorNumberOf(*window->ImageGraphique), InsertCursorIndexAlt()[n]);
}

TEST_F(InsertCursorsTest, ToolPicturesAreTwelveByFourteenWithTheGroundAtTheirSample)
{
    const std::vector<QImage> pictures = ToolPictures12x14(window->GraphParam());
    ASSERT_EQ(int(pictures.size()), ToolPictureCount);
    for (int n : {0, 1, 3, 4, 6, 10, 30}) {
        const QImage &p = pictures[size_t(CursorPictureOf(n))];
        EXPECT_EQ(p.size(), QSize(12, 14));
        const QPoint at = TransparentPixelOf(n);
        EXPECT_EQ(PixelColour(p, at.x(), at.y()), clFuchsia) << n;
        // Something of the tool is drawn.
        int drawn = 0;
        for (int y = 0; y < 14; ++y)
            for (int x = 0; x < 12; ++x)
                drawn += PixelColour(p, x, y) != clFuchsia;
        EXPECT_GT(drawn, 4) << n;
    }
}

} // namespace
