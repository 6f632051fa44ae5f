#include <gtest/gtest.h>

#include <QDrag>
#include <QListWidget>
#include <QMimeData>
#include <QScrollBar>

#include <cmath>

#include "../../platform/qtapp.h"
#include "controls/pictures/dragpicture.h"

using namespace jorvane;

namespace {

// TColor of an RGB triple (red in the low byte).
constexpr TColor Rgb(int r, int g, int b) { return TColor(r | (g << 8) | (b << 16)); }

QImage Filled(int w, int h, QRgb c)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(c);
    return image;
}

} // namespace

TEST(FadeEdges, RowsBlendTowardTheColourRoundingHalfToEven)
{
    // Picture (100, 50, 200), colour (201, 0, 255), depth 3: weights 1, 1/2, 0 from the edge.
    // Half way: (100 + 201) / 2 = 150.5 -> 150, 50 / 2 = 25, (200 + 255) / 2 = 227.5 -> 228.
    struct Case {
        TFadeEdges edges;
        int depthLR, depthTB;
        // pixel, expected colour
        std::vector<std::pair<QPoint, QRgb>> pixels;
    };
    const QRgb base = qRgb(100, 50, 200), full = qRgb(201, 0, 255), half = qRgb(150, 25, 228);
    const Case cases[] = {
        {feTop, 9, 3, {{{0, 0}, full}, {{9, 0}, full}, {{4, 1}, half}, {{4, 2}, base}, {{4, 5}, base}}},
        {feBottom, 9, 3, {{{0, 5}, full}, {{3, 4}, half}, {{3, 3}, base}, {{3, 0}, base}}},
        {feLeft, 3, 9, {{{0, 3}, full}, {{1, 3}, half}, {{2, 3}, base}, {{9, 3}, base}}},
        {feRight, 3, 9, {{{9, 0}, full}, {{8, 5}, half}, {{7, 2}, base}, {{0, 2}, base}}},
        // Depth 1: the outer row alone takes the colour.
        {feTop | feLeft, 1, 1, {{{5, 0}, full}, {{0, 3}, full}, {{5, 1}, base}, {{1, 3}, base}}},
        // Depth 0 fades nothing; a depth above the size is limited to it.
        {feTop, 0, 0, {{{4, 0}, base}}},
        {feLeft | feRight | feTop | feBottom, 0, 0, {{{0, 0}, base}, {{9, 5}, base}}},
    };
    for (const Case &c : cases) {
        QImage picture = Filled(10, 6, base);
        FadeEdges(picture, c.edges, c.depthLR, c.depthTB, Rgb(201, 0, 255));
        for (const auto &[p, want] : c.pixels)
            EXPECT_EQ(picture.pixel(p) & 0xFFFFFF, want & 0xFFFFFF)
                << "edges " << c.edges << " at " << p.x() << "," << p.y();
    }

    // Depth 5 on a black picture toward white: 255 x 3/4 = 191.25 -> 191, x 1/2 = 127.5 -> 128,
    // x 1/4 = 63.75 -> 64, then 0.
    QImage black = Filled(4, 8, qRgb(0, 0, 0));
    FadeEdges(black, feTop, 0, 5, Rgb(255, 255, 255));
    const int want[] = {255, 191, 128, 64, 0, 0};
    for (int r = 0; r < 6; ++r)
        EXPECT_EQ(qRed(black.pixel(2, r)), want[r]) << "row " << r;
    // A depth above the height: rows 0 .. h - 1, the last unchanged.
    QImage shallow = Filled(4, 3, qRgb(0, 0, 0));
    FadeEdges(shallow, feTop, 0, 50, Rgb(255, 255, 255));
    EXPECT_EQ(qRed(shallow.pixel(0, 0)), 255);
    EXPECT_EQ(qRed(shallow.pixel(0, 1)), 128);
    EXPECT_EQ(qRed(shallow.pixel(0, 2)), 0);
    // Every byte value on every row of a depth-7 fade, against the blend computed in floating
    // point (sixths: halves are exact, nearbyint rounds them to even).
    QImage ramp(256, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 256; ++x)
            ramp.setPixel(x, y, qRgb(x, 255 - x, x / 2));
    FadeEdges(ramp, feBottom, 0, 7, Rgb(77, 200, 3));
    for (int i = 0; i < 8; ++i) {
        const int y = 7 - i; // i counted from the bottom
        for (int x = 0; x < 256; ++x) {
            auto blend = [&](int v, int c) {
                return i >= 7 ? v : int(std::nearbyint((i * v + (6 - i) * c) / 6.0));
            };
            const QRgb p = ramp.pixel(x, y);
            ASSERT_EQ(qRed(p), blend(x, 77)) << x << "," << y;
            ASSERT_EQ(qGreen(p), blend(255 - x, 200)) << x << "," << y;
            ASSERT_EQ(qBlue(p), blend(x / 2, 3)) << x << "," << y;
        }
    }
    // An 8-bit picture becomes 32 bits per pixel.
    QImage gray = Filled(4, 4, qRgb(10, 10, 10)).convertToFormat(QImage::Format_Grayscale8);
    FadeEdges(gray, feTop, 0, 2, Rgb(0, 0, 250));
    EXPECT_EQ(gray.depth(), 32);
    EXPECT_EQ(gray.pixel(0, 0) & 0xFFFFFF, qRgb(0, 0, 250) & 0xFFFFFF);
}

namespace {

struct DragListFixture : ::testing::Test {
    TestApp app;
    QListWidget list;
    const QColor background{10, 200, 30};
    const QColor highlight{240, 20, 20};

    void SetUp() override
    {
        QPalette p = list.palette();
        p.setColor(QPalette::Base, background);
        p.setColor(QPalette::Highlight, highlight);
        list.setPalette(p);
        list.setSelectionMode(QAbstractItemView::ExtendedSelection);
        list.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        list.setUniformItemSizes(true);
        list.resize(200, 120);
        for (int i = 0; i < 30; ++i)
            list.addItem(QStringLiteral("entry %1").arg(i));
        list.show();
        QApplication::processEvents();
    }
    // What an entry draws (its cell runs the whole width of the list).
    QRect Drawn(int row)
    {
        QRect r = list.visualItemRect(list.item(row));
        r.setWidth(list.sizeHintForIndex(list.model()->index(row, 0)).width());
        return r;
    }
    void Select(std::initializer_list<int> rows)
    {
        list.clearSelection();
        for (int r : rows)
            list.item(r)->setSelected(true);
        QApplication::processEvents();
    }
};

} // namespace

TEST_F(DragListFixture, VisibleSelectionGivesItsEntriesWithoutFading)
{
    Select({1, 2, 3});
    QImage picture;
    QPoint origin;
    TFadeEdges edges = -1;
    ASSERT_TRUE(MakeDragPicture(&list, picture, origin, &edges));
    EXPECT_EQ(edges, 0);
    const QRect r1 = Drawn(1), r3 = Drawn(3);
    ASSERT_LT(r1.width(), list.viewport()->width() / 2);
    EXPECT_EQ(origin, r1.topLeft());
    const int widest = std::max({r1.width(), Drawn(2).width(), r3.width()});
    EXPECT_EQ(picture.size(), QSize(widest, r3.bottom() - r1.top() + 1));
    // The picture is the list's own painting of those entries (compared with a grab).
    const QImage canvas = list.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (const QPoint &p : {QPoint(0, 0), QPoint(picture.width() - 1, picture.height() - 1),
                            QPoint(picture.width() / 2, picture.height() / 2), QPoint(3, r1.height() + 2)})
        EXPECT_EQ(picture.pixel(p), canvas.pixel(p + origin)) << p.x() << "," << p.y();

    // The picture as dragged: the list's colour transparent, the rest opaque.
    const QImage dragged = DragPixmap(picture, background).toImage();
    int clear = 0, opaque = 0;
    for (int y = 0; y < dragged.height(); ++y)
        for (int x = 0; x < dragged.width(); ++x) {
            const bool isBackground = (picture.pixel(x, y) & 0xFFFFFF) == (background.rgb() & 0xFFFFFF);
            (qAlpha(dragged.pixel(x, y)) == 0 ? clear : opaque) += 1;
            EXPECT_EQ(qAlpha(dragged.pixel(x, y)) == 0, isBackground);
        }
    EXPECT_GT(opaque, 0);
}

TEST_F(DragListFixture, GapsBetweenSelectedEntriesTakeTheListColour)
{
    Select({0, 2});
    QImage picture;
    QPoint origin;
    ASSERT_TRUE(MakeDragPicture(&list, picture, origin));
    const QRect r0 = list.visualItemRect(list.item(0)), r1 = list.visualItemRect(list.item(1));
    for (int x = 0; x < picture.width(); x += 7)
        EXPECT_EQ(picture.pixel(x, r1.center().y() - r0.top()), background.rgb()) << x;
}

TEST_F(DragListFixture, EntryCutByTheTopFadesIntoTheListColour)
{
    const QRect r0 = list.visualItemRect(list.item(0));
    list.verticalScrollBar()->setValue(r0.height() + r0.height() / 2); // entry 1 half hidden
    QApplication::processEvents();
    Select({1, 2});
    ASSERT_LT(list.visualItemRect(list.item(1)).top(), 0);
    QImage picture;
    QPoint origin;
    TFadeEdges edges = 0;
    ASSERT_TRUE(MakeDragPicture(&list, picture, origin, &edges));
    EXPECT_EQ(edges, feTop);
    EXPECT_EQ(origin.y(), 0);
    for (int x = 0; x < picture.width(); ++x)
        ASSERT_EQ(picture.pixel(x, 0) & 0xFFFFFF, background.rgb() & 0xFFFFFF) << x;
    // The last row is not faded: it is the list's own painting.
    const QImage canvas = list.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int last = picture.height() - 1;
    EXPECT_EQ(picture.pixel(picture.width() / 2, last), canvas.pixel(origin.x() + picture.width() / 2, origin.y() + last));
}

TEST_F(DragListFixture, NoPictureWithoutVisibleSelection)
{
    QImage picture;
    QPoint origin;
    Select({});
    EXPECT_FALSE(MakeDragPicture(&list, picture, origin));
    Select({28, 29}); // below the visible part
    TFadeEdges edges = 0;
    EXPECT_FALSE(MakeDragPicture(&list, picture, origin, &edges));
    EXPECT_TRUE(picture.isNull());

    // A drag without a picture still carries its data.
    QDrag *drag = MakeListDrag(&list, new QMimeData, QPoint(5, 5));
    EXPECT_TRUE(drag->pixmap().isNull());
    delete drag;
}

TEST_F(DragListFixture, DragHotSpotIsTheMouseInThePictureLimitedToIt)
{
    Select({1, 2});
    const QRect r1 = Drawn(1);
    struct Case {
        QPoint mouse, want;
    };
    const int w = std::max(r1.width(), Drawn(2).width()), h2 = 2 * r1.height();
    const Case cases[] = {
        {r1.topLeft() + QPoint(4, 3), QPoint(4, 3)},
        {r1.topLeft() + QPoint(-10, -10), QPoint(0, 0)},
        {r1.topLeft() + QPoint(w + 50, h2 + 50), QPoint(w - 1, h2 - 1)},
    };
    for (const Case &c : cases) {
        QDrag *drag = MakeListDrag(&list, new QMimeData, c.mouse);
        EXPECT_EQ(drag->hotSpot(), c.want);
        EXPECT_EQ(drag->pixmap().size(), QSize(w, h2));
        delete drag;
    }
}
