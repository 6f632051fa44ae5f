/*
 * Checks picture controls: how a picture is placed in its client area, how bevels and automatic
 * size affect it, and how the two image buttons handle states, clicks, transparency and hint
 * colours. The placement test needs no widget and works on plain numbers. The others run on a
 * fixture that holds the application object, feed the controls solid-colour pictures, send them
 * events, then compare single pixels of Render() or Picture() and count callbacks. The tool tip
 * palette is shared by the whole application, so the hint test also checks that it is put back.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QTest>
#include <QToolTip>

#include "../../platform/qtapp.h"
#include "controls/pictures/clickedimage.h"
#include "platform/qtcolor.h"

using namespace jorvane;

namespace {

// The 32-bit format keeps colours exact and opaque, so a pixel can be compared directly with a
// qRgb value.
QImage Solid(int w, int h, QRgb color)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

struct ClickedImageFixture : ::testing::Test {
    TestApp app;
};

} // namespace

// Proportional alone only shrinks: 40 x 20 stays as it is in 100 x 100, and needs stretch to grow
// to 100 x 50. When fitting one side leaves the other too long, the other side decides: 300 x 100
// in 100 x 20 would be 33 high, so the height becomes 20 and the width 60. Centring halves the
// space left, also when it is negative: (100 - 151) / 2 gives -25. An empty picture has no ratio
// and takes the whole client area.
TEST(ClickedImage, DestinationRectangle)
{
    struct Case {
        int w, h, cw, ch;
        bool stretch, proportional, center;
        QRect want;
    };
    // Worked by hand from the picture and client sizes.
    const Case cases[] = {
        {40, 20, 100, 100, false, false, false, QRect(0, 0, 40, 20)},
        {40, 20, 100, 100, false, false, true, QRect(30, 40, 40, 20)},
        {40, 20, 100, 100, true, false, false, QRect(0, 0, 100, 100)},
        {40, 20, 100, 100, false, true, false, QRect(0, 0, 40, 20)},   // fits: kept as is
        {40, 20, 100, 100, true, true, false, QRect(0, 0, 100, 50)},   // stretched, ratio 2
        {200, 100, 100, 100, false, true, true, QRect(0, 25, 100, 50)},
        {100, 200, 100, 100, false, true, true, QRect(25, 0, 50, 100)},
        {300, 100, 100, 20, false, true, false, QRect(0, 0, 60, 20)},  // 100 x 33 too high
        {30, 90, 20, 100, false, true, false, QRect(0, 0, 20, 60)},    // 33 x 100 too wide
        {100, 30, 100, 100, true, true, false, QRect(0, 0, 100, 30)},  // trunc(100 / 3.33..)
        {151, 151, 100, 100, false, false, true, QRect(-25, -25, 151, 151)}, // toward zero
        {0, 0, 100, 100, true, true, false, QRect(0, 0, 100, 100)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ImageDestRect(c.w, c.h, c.cw, c.ch, c.stretch, c.proportional, c.center), c.want)
            << c.w << "x" << c.h << " in " << c.cw << "x" << c.ch;
}

TEST_F(ClickedImageFixture, BevelledButtonShowsItsPictureInsideTheBevel)
{
    TNewClickedImage image;
    // A bevel of 2 on both sides leaves 65 - 2 * 2 = 61, exactly the picture size, so no scaling
    // touches the colours.
    image.resize(65, 65);
    image.SetBevelOuter(bvLowered);
    image.SetBevelWidth(2);
    image.SetDefaultPicture(Solid(61, 61, qRgb(200, 10, 20)));
    EXPECT_EQ(image.DestRect(), QRect(2, 2, 61, 61));
    const QImage shown = image.Render();
    const QRgb shadow = QColorOf(clBtnShadow).rgb(), light = QColorOf(clBtnHighlight).rgb();
    // With equal colours the edge checks below could not tell lowered from raised.
    ASSERT_NE(shadow, light);
    struct Pixel {
        int x, y;
        QRgb want;
    };
    const Pixel pixels[] = {
        {2, 2, qRgb(200, 10, 20)}, {62, 62, qRgb(200, 10, 20)}, {32, 32, qRgb(200, 10, 20)},
        {0, 0, shadow}, {1, 1, shadow}, {0, 40, shadow}, {40, 1, shadow}, // top and left
        {64, 64, light}, {63, 63, light}, {64, 20, light}, {20, 63, light}, // bottom and right
        {64, 0, light}, {0, 64, light}, // the two corners the bottom-right lines take
    };
    for (const Pixel &p : pixels)
        EXPECT_EQ(shown.pixel(p.x, p.y), p.want) << p.x << "," << p.y;

    // A larger picture, proportional and centred, fills the 61 x 61 inside.
    image.SetProportional(true);
    image.SetCenter(true);
    // Twice the inner size, so the ratio is exact, and a single colour stays the same when scaled.
    image.SetDefaultPicture(Solid(122, 122, qRgb(0, 90, 180)));
    EXPECT_EQ(image.DestRect(), QRect(2, 2, 61, 61));
    const QImage scaled = image.Render();
    EXPECT_EQ(scaled.pixel(2, 2), qRgb(0, 90, 180));
    EXPECT_EQ(scaled.pixel(62, 62), qRgb(0, 90, 180));
    EXPECT_EQ(scaled.pixel(1, 1), shadow);

    // Raised: the colours change places.
    image.SetBevelOuter(bvRaised);
    const QImage raised = image.Render();
    EXPECT_EQ(raised.pixel(0, 0), light);
    EXPECT_EQ(raised.pixel(64, 64), shadow);
}

TEST_F(ClickedImageFixture, AutoSizeAddsTheBevelAndWidthStaysPositive)
{
    TNewClickedImage image;
    image.SetBevelOuter(bvLowered);
    image.SetBevelWidth(2);
    image.SetAutoSize(true);
    image.SetDefaultPicture(Solid(32, 20, qRgb(1, 2, 3)));
    // The bevel counts on both sides: 32 + 2 * 2 = 36 and 20 + 2 * 2 = 24. Removing it below
    // resizes the control at once, without setting the picture again.
    EXPECT_EQ(image.size(), QSize(36, 24));
    image.SetBevelOuter(bvNone);
    EXPECT_EQ(image.size(), QSize(32, 20));
    image.SetBevelWidth(0);
    EXPECT_EQ(image.BevelWidth(), 1);
    image.SetBevelWidth(-4);
    EXPECT_EQ(image.BevelWidth(), 1);

    TMyImage plain;
    EXPECT_EQ(plain.size(), QSize(105, 105));
    // Turned on while there is no picture yet; the size follows once one is set.
    plain.SetAutoSize(true);
    plain.SetPicture(Solid(32, 20, qRgb(1, 2, 3)));
    EXPECT_EQ(plain.size(), QSize(32, 20));
}

// Both image buttons behave alike: the same checks run on each.
template <class Button>
static void CheckStatesAndClicks(Button &button, void (Button::*setNormal)(const QImage &))
{
    // Each picture has its own grey level, so one pixel is enough to tell which of them is
    // showing.
    const QImage normal = Solid(20, 20, qRgb(10, 10, 10));
    const QImage entered = Solid(20, 20, qRgb(20, 20, 20));
    const QImage selected = Solid(20, 20, qRgb(30, 30, 30));
    // Same size as the pictures; the clicks below at (10, 10) are therefore inside and the release
    // at (40, 40) is outside.
    button.resize(20, 20);
    (button.*setNormal)(normal);
    // The handlers hold references to these locals and stay set on the button, so the caller must
    // not send it events after this function returns.
    int stateChanges = 0, clicks = 0, downs = 0;
    button.OnStateChanged = [&](QWidget *) { ++stateChanges; };
    button.OnClick = [&](TMyImage *) { ++clicks; };
    button.OnMouseDown = [&](TMyImage *, QMouseEvent *) { ++downs; };

    // A state without its picture changes nothing but still notifies.
    button.SetState(stEntered);
    EXPECT_EQ(button.State(), stDefault);
    EXPECT_EQ(button.Picture().pixel(0, 0), normal.pixel(0, 0));
    EXPECT_EQ(stateChanges, 1);

    // Setting the picture of the current state through the set shows it at once.
    button.Pictures().SetPicEnter(entered);
    button.SetState(stEntered);
    EXPECT_EQ(button.State(), stEntered);
    EXPECT_EQ(button.Picture().pixel(0, 0), entered.pixel(0, 0));
    button.Pictures().SetPicEnter(Solid(20, 20, qRgb(21, 21, 21)));
    EXPECT_EQ(button.Picture().pixel(0, 0), qRgb(21, 21, 21));
    // Back to the normal state, so that the click below starts from there.
    button.SetState(stDefault);

    // Without a selected picture a click leaves the normal state, and one left click
    // clicks twice: on the press and on the release.
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(button.State(), stDefault);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(downs, 1);

    button.Pictures().SetPicClicked1(selected);
    clicks = downs = 0;
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(10, 10));
    // The selected state outlasts the release; the button does not fall back to normal by itself.
    EXPECT_EQ(button.State(), stClicked1);
    EXPECT_EQ(button.Picture().pixel(0, 0), selected.pixel(0, 0));
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(downs, 1);

    // Another button clicks once (on the press only).
    clicks = 0;
    QTest::mouseClick(&button, Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_EQ(clicks, 1);

    // Releasing outside the control does not click again.
    clicks = 0;
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(40, 40));
    EXPECT_EQ(clicks, 1);

    // Loaded shows the normal picture again.
    button.Loaded();
    // Only the picture is checked here, not what State() returns.
    EXPECT_EQ(button.Picture().pixel(0, 0), normal.pixel(0, 0));
}

// The setter of the normal picture has a different name in each class, hence the member pointer.
// Separate blocks end one button and its trace before the next begins.
TEST_F(ClickedImageFixture, StatesAndClicksOfBothButtons)
{
    {
        SCOPED_TRACE("TMyClickedImage");
        TMyClickedImage button;
        CheckStatesAndClicks(button, &TMyClickedImage::SetNormalPicture);
    }
    {
        SCOPED_TRACE("TNewClickedImage");
        TNewClickedImage button;
        CheckStatesAndClicks(button, &TNewClickedImage::SetDefaultPicture);
    }
}

namespace {

// Stands under the button as its parent and counts the presses that the button lets through.
struct PressCounter : QWidget {
    int presses = 0;
    void mousePressEvent(QMouseEvent *) override { ++presses; }
};

} // namespace

TEST_F(ClickedImageFixture, TransparentPixelsLetClicksThroughAndShowTheBackground)
{
    PressCounter below;
    below.resize(100, 100);
    auto *button = new TMyClickedImage(&below);
    button->setGeometry(0, 0, 20, 20);
    QImage picture = Solid(20, 20, qRgb(0, 0, 255));
    const QRgb key = qRgb(255, 0, 255);
    // With a height of 20 the bottom-left pixel is (0, 19). The same colour at (5, 5) makes a hole
    // inside the picture to click on.
    picture.setPixel(0, 19, key); // bottom-left: the transparent colour
    picture.setPixel(5, 5, key);
    button->SetNormalPicture(picture);
    button->SetTransparent(true);
    int clicks = 0;
    button->OnClick = [&](TMyImage *) { ++clicks; };

    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(below.presses, 1);
    EXPECT_EQ(clicks, 0);
    // Ends the first press, so that the next one is a press of its own.
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(10, 10));
    // Still 1: a press on an opaque pixel stays with the button and does not reach the parent.
    EXPECT_EQ(below.presses, 1);
    EXPECT_EQ(clicks, 1);
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(10, 10));

    const QImage shown = button->Render();
    EXPECT_EQ(qAlpha(shown.pixel(5, 5)), 0);
    EXPECT_EQ(shown.pixel(10, 10), qRgb(0, 0, 255));

    // Not transparent: the same pixel hits and paints.
    button->SetTransparent(false);
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(below.presses, 1);
    // The key colour is now painted like any other instead of being left clear.
    EXPECT_EQ(button->Render().pixel(5, 5), key);
}

TEST_F(ClickedImageFixture, HintColourFollowsThePointerFromButtonToButton)
{
    QWidget parent;
    auto *first = new TMyClickedImage(&parent);
    auto *second = new TNewClickedImage(&parent);
    first->HintColor = clRed;
    second->HintColor = clYellow;
    const QColor original = QToolTip::palette().color(QPalette::ToolTipBase);
    // If the palette were already red, the check after entering the first button would prove
    // nothing.
    ASSERT_NE(original, QColor(Qt::red));
    int enters = 0, leaves = 0;
    first->OnMouseEnter = [&](QWidget *) { ++enters; };
    first->OnMouseLeave = [&](QWidget *) { ++leaves; };

    // Events are sent straight to the widget, so the result does not depend on where the real
    // pointer is.
    auto enter = [](QWidget *w) {
        QEnterEvent e(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(w, &e);
    };
    auto leave = [](QWidget *w) {
        QEvent e(QEvent::Leave);
        QApplication::sendEvent(w, &e);
    };
    enter(first);
    EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipBase), QColor(255, 0, 0));
    // No picture for the entered state was set, so the state stays as it was although the hint
    // colour changes.
    EXPECT_EQ(first->State(), stDefault);
    leave(first);
    EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipBase), original);
    enter(second);
    EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipBase), QColor(255, 255, 0));
    leave(second);
    EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipBase), original);
    // Only the first button has these handlers, so the visit to the second one does not count.
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(leaves, 1);

    // A button destroyed with the pointer inside gives the colour back.
    enter(first);
    // No leave event is sent before this, so the destructor has to restore the colour. Deleting a
    // child also removes it from its parent, which later frees only the second button.
    delete first;
    EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipBase), original);
}
