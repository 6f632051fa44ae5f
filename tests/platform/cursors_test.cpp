// The program's own cursors: a picture for each number, with its hot spot, and the numbers
// the widgets report back.
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include "common/program/dialogs.h"
#include "platform/busycursor.h"
#include "platform/cursors.h"
#include "qtapp.h"

#include <vector>

using namespace jorvane;

TEST(ProgramCursors, EachNumberHasItsOwnPictureAndHotSpot)
{
    testApplication();
    std::vector<QImage> seen;
    // Relies on the numbers from crRot1 to crRotGraph running without a gap: any number in between
    // must give a 32 x 32 bitmap.
    for (int number = crRot1; number <= crRotGraph; ++number) {
        const QCursor cursor = ProgramCursor(number);
        EXPECT_EQ(cursor.shape(), Qt::BitmapCursor) << number;
        const QImage picture = cursor.pixmap().toImage();
        ASSERT_EQ(picture.size(), QSize(32, 32)) << number;
        EXPECT_TRUE(QRect(0, 0, 32, 32).contains(cursor.hotSpot())) << number;
        // Something opaque and something see-through.
        int opaque = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                opaque += qAlpha(picture.pixel(x, y)) > 0;
        // More than 20 of the 1024 pixels must show, and not all of them, which rules out an empty
        // picture and a solid square.
        EXPECT_GT(opaque, 20) << number;
        EXPECT_LT(opaque, 32 * 32) << number;
        // Compares with the pictures of all lower numbers, so two numbers sharing one picture are
        // found.
        for (const QImage &other : seen)
            EXPECT_NE(picture, other) << number;
        seen.push_back(picture);
    }
    EXPECT_EQ(ProgramCursor(crMyCross).hotSpot(), QPoint(16, 16));
    EXPECT_EQ(ProgramCursor(crMouse1).hotSpot(), QPoint(1, 1));
    EXPECT_EQ(ProgramCursor(0).shape(), Qt::ArrowCursor);
    // A number outside the program's own range falls back to the arrow.
    EXPECT_EQ(ProgramCursor(12).shape(), Qt::ArrowCursor);
}

TEST(ProgramCursors, AWidgetReportsTheNumberItWasGiven)
{
    testApplication();
    QWidget w;
    // Mixes the program's own numbers with those of standard shapes, as both must be read back
    // from the widget unchanged.
    const int numbers[] = {crRot1,   crParam1MDown, crHandText, crRotGraph, crSizeNESW,  crSizeNS,
                           crSizeNWSE, crSizeWE,    crCross,    crDefault,  crHandPoint, crSizeAll};
    for (int number : numbers) {
        SetCursorNumber(w, number);
        EXPECT_EQ(CursorNumberOf(w), number);
    }
    w.setCursor(Qt::OpenHandCursor); // a window's own cursor
    // A cursor set directly on the widget has no number of the program, and 1 is reported for it.
    EXPECT_EQ(CursorNumberOf(w), 1);
}
