// Lines and arrows: head shapes, hit tests, moves, drawing by pixels on both paths, the
// clipboard picture, and the record of the clipboard, stream and document forms read back by
// a byte parser of the test's own.
#include "drawing/arrows/arrowobject.h"

#include "fakedrawinghost.h"
#include "guiapp.h"
#include "recordbytes.h"

#include "common/files/binaryfields.h"
#include "common/program/dialogs.h"
#include "common/canvas/gpdrawing.h"
#include "common/program/options.h"
#include "platform/objectclipboard.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include <cmath>
#include <cstring>
#include <memory>

using namespace jorvane;

namespace {

struct ArrowTest : ::testing::Test {
    TFakeDrawingHost host{201, 201}; // one pixel per world unit on 0..200; row = 200 - y
    SilentDialogs messages;
    ArrowTest()
    {
        setDialogs(&messages);
        options().AntiAliasingOn = false;
    }
    ~ArrowTest() override
    {
        setDialogs(nullptr);
        options().reset();
        gpSettings().reset();
    }
    // A line between two pixels (x right, y down).
    std::unique_ptr<TArrowObject> line(int x1, int y1, int x2, int y2, uint8_t startMode = 0,
                                       uint8_t endMode = 0)
    {
        auto o = std::make_unique<TArrowObject>(&host, &host.Bitmap);
        o->SetWorldWindow(0, 200, 0, 200);
        o->FStartArrowMode = startMode;
        o->FEndArrowMode = endMode;
        o->SetPoints(x1, 200 - y1, x2, 200 - y2);
        return o;
    }
};

TEST_F(ArrowTest, HeadShapesFollowTheSizeTables)
{
    struct Case { int size, bx, by, radius; };
    const Case cases[] = {{1, 4, -10, 3},  {2, 6, -14, 5},  {3, 8, -18, 7},
                          {4, 9, -21, 9},  {5, 10, -24, 11}, {6, 12, -28, 13},
                          {7, 14, -32, 15}, {8, 15, -35, 17}, {9, 16, -38, 19}};
    for (const Case &c : cases) {
        auto o = line(20, 100, 120, 100, ahmFilledTriangle, ahmFilledCircle);
        o->FStartArrowSize = c.size;
        o->FEndArrowSize = c.size;
        o->UpdateGeometry();
        ASSERT_EQ(o->FStartHeadPoints.size(), 3u);
        EXPECT_EQ(o->FStartHeadPoints[0].X, 0);
        EXPECT_EQ(o->FStartHeadPoints[0].Y, 0);
        EXPECT_EQ(o->FStartHeadPoints[1].X, c.bx) << c.size;
        EXPECT_EQ(o->FStartHeadPoints[1].Y, c.by) << c.size;
        EXPECT_EQ(o->FStartHeadPoints[2].X, -c.bx) << c.size;
        ASSERT_EQ(o->FEndHeadCircle.size(), 2u);
        EXPECT_DOUBLE_EQ(o->FEndHeadCircle[0], c.radius) << c.size;
    }
}

TEST_F(ArrowTest, StyleFromTheWindowAndLineStyle)
{
    host.Record.ArrowStyle.EndArrowKind = 0;
    auto plain = std::make_unique<TArrowObject>(&host, &host.Bitmap);
    EXPECT_EQ(plain->LineStyle, lsLine);
    EXPECT_FALSE(plain->BIsArrow);
    EXPECT_EQ(plain->IZProf, 1);

    plain->FStartArrowMode = ahmOpenCircle;
    plain->SetLineStyle(lsArrow);
    EXPECT_EQ(plain->FStartArrowMode, 0);
    EXPECT_EQ(plain->FEndArrowMode, ahmFilledTriangle);
    plain->FStartArrowMode = ahmOpenCircle;
    plain->SetLineStyle(lsArrow); // the same style again changes nothing
    EXPECT_EQ(plain->FStartArrowMode, ahmOpenCircle);
}

TEST_F(ArrowTest, HitTestParts)
{
    auto longLine = line(50, 100, 150, 100);
    auto shortLine = line(100, 150, 106, 150);
    struct Case { TArrowObject *o; bool selected; int x, y; bool hit; int part; };
    const Case cases[] = {
        {longLine.get(), true, 100, 100, true, 0},  // the body
        {longLine.get(), true, 50, 103, true, 1},   // 3 px from the start
        {longLine.get(), true, 50, 104, false, -1}, // exactly 4 px: no handle
        {longLine.get(), true, 150, 97, true, 2},
        {longLine.get(), false, 50, 103, false, -1}, // unselected: no handles
        {shortLine.get(), true, 103, 152, true, 2},  // near both ends: the end wins
        {longLine.get(), true, 201, 100, false, -7}, // outside the picture: part kept
    };
    for (const Case &c : cases) {
        c.o->IsSelect = c.selected;
        int part = -7;
        EXPECT_EQ(c.o->HitTest(c.x, c.y, part), c.hit) << c.x << ',' << c.y;
        EXPECT_EQ(part, c.part) << c.x << ',' << c.y;
    }
}

TEST_F(ArrowTest, MovesAndTheStartPoint)
{
    auto o = line(10, 190, 100, 150); // world (10, 10) to (100, 50)
    o->SetPixelOffsets(0, 0, 5, 0);
    o->SetStartPoint(30, 40);
    EXPECT_DOUBLE_EQ(o->FXStart, 30);
    EXPECT_DOUBLE_EQ(o->FYStart, 40);
    EXPECT_DOUBLE_EQ(o->FXEnd, 105); // the end keeps its world point, pending move folded in
    EXPECT_DOUBLE_EQ(o->FYEnd, 50);
    EXPECT_EQ(host.Modified, 1);
    o->ApplyPendingOffsets();
    EXPECT_EQ(host.Modified, 1); // nothing pending: no mark
    o->SetPixelOffsets(2, 3, 4, 5);
    o->ApplyPendingOffsets();
    EXPECT_EQ(host.Modified, 5);
    EXPECT_DOUBLE_EQ(o->FXEnd, 109);
    EXPECT_DOUBLE_EQ(o->FYStart, 43); // y moves count upwards
}

TEST_F(ArrowTest, RubberBand)
{
    auto o = line(20, 50, 80, 50);
    EXPECT_FALSE(o->IsInRect({0, 0, 0, 200}));
    EXPECT_TRUE(o->IsInRect({10, 40, 81, 60}));  // round caps reach one pixel beyond the end
    EXPECT_FALSE(o->IsInRect({10, 40, 70, 60}));
    EXPECT_TRUE(o->IsInRect({81, 60, 10, 40}));  // any side order
}

// Colour of a pixel after the line is drawn on a white picture.
QRgb pixelAfter(TArrowObject &o, int x, int y, bool smooth = false)
{
    QImage &pic = *o.FBitmap;
    pic.fill(Qt::white);
    o.DrawToBitmap(&pic, smooth, 1);
    return pic.pixel(x, y);
}

TEST_F(ArrowTest, SmoothLineStopsAtTheBaseOfAFilledHead)
{
    options().AntiAliasingOn = true;
    auto o = line(20, 100, 120, 100, 0, ahmFilledTriangle);
    o->LineColor = clRed;
    o->FLineWidth = 20; // wider than the head: the cut shows beside it
    o->EndArrowColor = clBlue;
    // The head of size 1 is 7 × 1.5 = 10.5 px long: the line ends at 120 - 10.5 = 109.5.
    EXPECT_LE(distance(pixelAfter(*o, 109, 108), clRed), 3);
    EXPECT_LE(distance(pixelAfter(*o, 110, 108), clWhite), 3);
    o->FEndArrowMode = 0;
    EXPECT_LE(distance(pixelAfter(*o, 119, 108), clRed), 3);
}

TEST_F(ArrowTest, BothPathsDrawLineAndHeads)
{
    for (bool smooth : {false, true}) {
        options().AntiAliasingOn = smooth;
        auto o = line(20, 100, 120, 100, 0, ahmFilledTriangle);
        o->LineColor = clRed;
        o->FLineWidth = 5;
        o->EndArrowColor = clBlack;
        o->FEndArrowSize = 3; // 17.5 px long, 15 px wide
        EXPECT_LE(distance(pixelAfter(*o, 60, 101), clRed), 3) << smooth;
        EXPECT_LE(distance(pixelAfter(*o, 112, 101), clBlack), 3) << smooth;
        EXPECT_LE(distance(pixelAfter(*o, 106, 104), clBlack), 3) << smooth; // beside the line
        o->FLinePenStyle = gpsClear; // heads only
        EXPECT_LE(distance(pixelAfter(*o, 60, 100), clWhite), 3) << smooth;
        EXPECT_LE(distance(pixelAfter(*o, 112, 100), clBlack), 3) << smooth;
        EXPECT_TRUE(o->BDrawnSomething);
        o->SetPoints(300, 100, 400, 100); // wholly outside
        o->DrawToBitmap(o->FBitmap, true, 1);
        EXPECT_FALSE(o->BDrawnSomething) << smooth;
    }
}

TEST_F(ArrowTest, ClipboardPictureKeepsThickStraightLinesWhole)
{
    guiTestApplication();
    struct Case { int x1, y1, x2, y2; };
    for (const Case c : {Case{20, 100, 120, 100}, Case{100, 20, 100, 120}}) {
        auto o = line(c.x1, c.y1, c.x2, c.y2);
        o->LineColor = clRed;
        o->FLineWidth = 9;
        QImage pic;
        o->RenderToBitmap(pic);
        // Margins of 4 on both sides: the 9 rows (columns) of the line fit.
        const bool horizontal = c.y1 == c.y2;
        ASSERT_GE(horizontal ? pic.height() : pic.width(), 9);
        for (int k = 0; k < 9; ++k) {
            const int px = horizontal ? 50 : k, py = horizontal ? k : 50;
            EXPECT_LE(distance(pic.pixel(px, py), clRed), 3) << k;
        }
        // The world window and the line's place on the window are back.
        EXPECT_EQ(o->FXMax, 200);
        EXPECT_EQ(o->LeftStart, c.x1);
        EXPECT_EQ(o->TopEnd, c.y2);
    }
    // Ends beyond any pixel range (a damaged or absurd line) give a small picture, not a huge one.
    auto far = line(0, 0, 0, 0, ahmOpenTriangle, ahmFilledCircle);
    far->SetPoints(1e300, -1e300, 1e300, -1e300);
    QImage pic;
    far->RenderToBitmap(pic);
    EXPECT_FALSE(pic.isNull());
    EXPECT_LE(qint64(pic.width()) * pic.height(), 10000);
}

TEST_F(ArrowTest, DragOutlineGoesWhenDrawnAgain)
{
    auto o = line(20, 30, 90, 80);
    o->IsBeingModified = true;
    QImage screen(201, 201, QImage::Format_RGB32);
    screen.fill(Qt::white);
    const QImage before = screen;
    o->DrawDragOutline(&screen);
    const QImage shown = screen;
    EXPECT_NE(shown, before);
    o->DrawDragOutline(&screen); // same place: erased and drawn again
    EXPECT_EQ(screen, shown);
    o->FShownDragSegment = {};
    o->DrawDragOutline(&screen); // forgotten segment: drawn once more, which erases it
    EXPECT_EQ(screen, before);
}

// ---- Record and forms

TClipArrowObjectVS1p0 sampleRecord()
{
    TClipArrowObjectVS1p0 rec;
    rec.IZProf = 7;
    rec.LineColor = 0x123456;
    rec.LineWidth = 3;
    rec.LinePenStyle = gpsDash;
    rec.LineCap = gdCapTriangle;
    rec.DirX = 0.6;
    rec.DirY = -0.8;
    rec.Length = 55;
    rec.StartArrowColor = 0x00FF00;
    rec.StartWidth = 2;
    rec.StartArrowMode = ahmOpenCircle;
    rec.StartArrowSize = 4;
    rec.StartPenStyle = gpsDot;
    rec.EndArrowColor = 0x0000FF;
    rec.EndWidth = 5;
    rec.EndArrowMode = ahmFilledTriangle;
    rec.EndArrowSize = 9;
    rec.EndPenStyle = gpsDashDot;
    rec.XStart = 1.25;
    rec.YStart = -2.5;
    rec.XEnd = 100.125;
    rec.YEnd = 64;
    rec.BHandled = true;
    return rec;
}

TEST(ArrowRecord, LayoutReadByAByteParser)
{
    const QByteArray b = EncodeClipArrowRecord(sampleRecord());
    ASSERT_EQ(b.size(), 128);
    EXPECT_EQ(at<int32_t>(b, 0), 0);
    EXPECT_EQ(at<int32_t>(b, 4), 7);
    EXPECT_EQ(at<int32_t>(b, 8), 0x123456);
    EXPECT_EQ(at<int32_t>(b, 12), 3);
    EXPECT_EQ(at<uint8_t>(b, 16), gpsDash);
    EXPECT_EQ(at<uint8_t>(b, 17), gdCapTriangle);
    EXPECT_EQ(at<double>(b, 24), 0.6);
    EXPECT_EQ(at<double>(b, 32), -0.8);
    EXPECT_EQ(at<int32_t>(b, 40), 55);
    EXPECT_EQ(at<int32_t>(b, 44), 0x00FF00);
    EXPECT_EQ(at<int32_t>(b, 48), 2);
    EXPECT_EQ(at<uint8_t>(b, 52), ahmOpenCircle);
    EXPECT_EQ(at<int32_t>(b, 56), 4);
    EXPECT_EQ(at<uint8_t>(b, 60), gpsDot);
    EXPECT_EQ(at<int32_t>(b, 64), 0x0000FF);
    EXPECT_EQ(at<int32_t>(b, 68), 5);
    EXPECT_EQ(at<uint8_t>(b, 72), ahmFilledTriangle);
    EXPECT_EQ(at<int32_t>(b, 76), 9);
    EXPECT_EQ(at<uint8_t>(b, 80), gpsDashDot);
    EXPECT_EQ(at<double>(b, 88), 1.25);
    EXPECT_EQ(at<double>(b, 96), -2.5);
    EXPECT_EQ(at<double>(b, 104), 100.125);
    EXPECT_EQ(at<double>(b, 112), 64.0);
    EXPECT_EQ(at<uint8_t>(b, 120), 1);
    for (int pad : {18, 19, 20, 21, 22, 23, 53, 54, 55, 61, 62, 63, 73, 74, 75, 81, 87, 121, 127})
        EXPECT_EQ(b[pad], 0) << pad;
}

TEST(ArrowRecord, ReaderChecksAndIgnoresReservedBytes)
{
    const QByteArray good = EncodeClipArrowRecord(sampleRecord());
    QByteArray noisy = good;
    for (int pad : {0, 1, 2, 3, 18, 23, 53, 81, 121, 127})
        noisy[pad] = char(0xAA);
    TClipArrowObjectVS1p0 rec;
    ASSERT_TRUE(DecodeClipArrowRecord(noisy, rec));
    EXPECT_EQ(EncodeClipArrowRecord(rec), good); // byte-exact once rewritten

    struct Bad { int offset; uint8_t byte; };
    for (const Bad bad : {Bad{52, 5}, Bad{72, 9}, Bad{56, 0}, Bad{76, 10}, Bad{16, 8}, Bad{17, 3}}) {
        QByteArray b = good;
        b[bad.offset] = char(bad.byte);
        EXPECT_FALSE(DecodeClipArrowRecord(b, rec)) << bad.offset;
    }
    EXPECT_FALSE(DecodeClipArrowRecord(good.left(127), rec));
}

TEST_F(ArrowTest, StreamAndDocumentRoundTrips)
{
    auto o = line(20, 100, 120, 60, ahmOpenTriangle, ahmFilledCircle);
    o->IZProf = 12;
    o->LineColor = 0x00AB12;

    QByteArray stream;
    BinaryWriter sw(&stream);
    o->SaveToStream(sw);
    ASSERT_EQ(stream.size(), 8 + 128);
    EXPECT_EQ(at<int64_t>(stream, 0), 128);
    auto back = std::make_unique<TArrowObject>(&host, &host.Bitmap);
    back->SetWorldWindow(0, 200, 0, 200);
    BinaryReader sr(stream);
    back->LoadFromStream(sr, 2, 1);
    EXPECT_TRUE(sr.atEnd());
    EXPECT_EQ(back->FXEnd, 120);
    EXPECT_EQ(back->FYEnd, 140);
    QByteArray again;
    BinaryWriter aw(&again);
    back->SaveToStream(aw);
    EXPECT_EQ(again, stream);

    BinaryReader skipped(stream);
    back->LoadFromStream(skipped, 3, 1); // unknown version: nothing read
    EXPECT_EQ(skipped.pos(), 0);
    QByteArray shortBlock = stream.left(8 + 100);
    std::memset(shortBlock.data(), 0, 8);
    shortBlock[0] = 100;
    BinaryReader sh(shortBlock);
    EXPECT_THROW(back->LoadFromStream(sh, 2, 1), BinaryFieldError);

    QByteArray file;
    BinaryWriter fw(&file);
    o->SaveToFile(fw);
    const int headerSize = int(std::strlen(ArrowFileHeader)) + 1;
    ASSERT_EQ(file.size(), headerSize + 128);
    EXPECT_EQ(file.left(headerSize - 1), QByteArray(ArrowFileHeader));
    EXPECT_EQ(at<int32_t>(file, headerSize + 4), 12);
    QByteArray older = file;
    older.replace(0, headerSize - 1, QByteArray(ArrowFileHeaderV0));
    for (const QByteArray &doc : {file, older}) {
        auto read = std::make_unique<TArrowObject>(&host, &host.Bitmap);
        read->SetWorldWindow(0, 200, 0, 200);
        BinaryReader fr(doc);
        bool error = false;
        read->LoadFromFile(fr, error);
        EXPECT_FALSE(error);
        EXPECT_EQ(read->IZProf, 12);
        QByteArray resaved;
        BinaryWriter rw(&resaved);
        read->SaveToFile(rw);
        EXPECT_EQ(resaved, file);
    }
    QByteArray unknown = file;
    unknown[0] = 'X';
    BinaryReader ur(unknown);
    bool error = false;
    back->LoadFromFile(ur, error);
    EXPECT_TRUE(error);
}

// A line and an arrow read from each form are a line and an arrow, whatever the window's style of
// the moment: with heads in the style the plain line stays a line, without them the arrow stays
// an arrow.
TEST_F(ArrowTest, EachFormGivesBackALineOrAnArrowByItsHeads)
{
    guiTestApplication();
    for (const uint8_t styleHead : {uint8_t(0), uint8_t(ahmFilledTriangle)}) {
        for (const uint8_t endMode : {uint8_t(0), uint8_t(ahmOpenTriangle)}) {
            auto o = line(20, 100, 120, 60, 0, endMode);
            o->FLineWidth = 2;
            QByteArray stream, file;
            BinaryWriter sw(&stream), fw(&file);
            o->SaveToStream(sw);
            o->SaveToFile(fw);
            ASSERT_TRUE(o->CopyToClipboard());
            host.Record.ArrowStyle.EndArrowKind = styleHead;
            for (int form = 0; form < 3; ++form) {
                auto back = std::make_unique<TArrowObject>(&host, &host.Bitmap);
                back->SetWorldWindow(0, 200, 0, 200);
                ASSERT_EQ(back->LineStyle, styleHead ? lsArrow : lsLine);
                bool failed = false;
                if (form == 0) {
                    BinaryReader r(stream);
                    back->LoadFromStream(r, 2, 1);
                } else if (form == 1) {
                    BinaryReader r(file);
                    back->LoadFromFile(r, failed);
                } else {
                    back->PasteFromClipboard(failed);
                }
                ASSERT_FALSE(failed) << form;
                EXPECT_EQ(back->LineStyle, endMode ? lsArrow : lsLine) << form << ' ' << int(styleHead);
                EXPECT_EQ(back->BIsArrow, endMode != 0) << form;
                EXPECT_EQ(back->FLineWidth, 2) << form;
            }
        }
    }
}

TEST_F(ArrowTest, ClipboardCopyAndPaste)
{
    guiTestApplication();
    auto o = line(20, 100, 120, 60);
    ASSERT_TRUE(o->CopyToClipboard());
    EXPECT_FALSE(ClipboardPicture().isNull());

    auto pasted = std::make_unique<TArrowObject>(&host, &host.Bitmap);
    pasted->IZProf = 33;
    pasted->SetWorldWindow(0, 200, 0, 200);
    bool failed = true;
    pasted->PasteFromClipboard(failed);
    EXPECT_FALSE(failed);
    EXPECT_EQ(pasted->LeftStart, 30); // 10 px right and 10 px down
    EXPECT_EQ(pasted->TopStart, 110);
    EXPECT_EQ(pasted->LeftEnd, 130);
    EXPECT_EQ(pasted->TopEnd, 70);

    // The older format is read; its depth field is never applied.
    TClipArrowObjectVS1p0 rec = sampleRecord();
    rec.IZProf = 77;
    rec.XStart = 10;
    rec.YStart = 10;
    rec.XEnd = 20;
    rec.YEnd = 20;
    ASSERT_TRUE(PutObjectOnClipboard(QString::fromLatin1(ArrowClipboardFormatV0), EncodeClipArrowRecord(rec), {}));
    pasted->PasteFromClipboard(failed);
    EXPECT_FALSE(failed);
    EXPECT_EQ(pasted->IZProf, 33);
    EXPECT_EQ(pasted->FEndArrowSize, 9);

    // A block shorter than the record fails the paste; no line on the clipboard does nothing.
    ASSERT_TRUE(PutObjectOnClipboard(QString::fromLatin1(ArrowClipboardFormat), QByteArray(100, '\0'), {}));
    pasted->PasteFromClipboard(failed);
    EXPECT_TRUE(failed);
    EXPECT_EQ(messages.LastText, QStringLiteral("Impossible de charger l'objet depuis le presse-papiers!"));
    ASSERT_TRUE(PutObjectOnClipboard(QStringLiteral("CF_SOMETHINGELSE"), QByteArray(128, '\0'), {}));
    failed = false;
    pasted->PasteFromClipboard(failed);
    EXPECT_FALSE(failed);
}

TEST_F(ArrowTest, PastedLineNearTheEdgeMovesWhole)
{
    auto o = line(175, 100, 195, 90); // +10 would cross the right edge
    o->PastePlacement(10);
    // Moved 20 px back to the left after the shift: both ends, the line unchanged in shape.
    EXPECT_EQ(o->LeftStart, 165);
    EXPECT_EQ(o->LeftEnd, 185);
    EXPECT_EQ(o->TopStart, 110);
    EXPECT_EQ(o->TopEnd, 100);
    auto high = line(20, 5, 60, 30); // +10 stays inside: only the shift
    high->PastePlacement(10);
    EXPECT_EQ(high->TopStart, 15);
    auto wide = line(-30, 50, 40, 50); // its left end lies outside: brought to the left edge
    wide->PastePlacement(10);
    EXPECT_EQ(wide->LeftStart, 0);
    EXPECT_EQ(wide->LeftEnd, 70);
}

} // namespace

namespace {

TEST_F(ArrowTest, WindowTablesListTheLines)
{
    host.Tables.ArrowObjects.push_back(line(10, 10, 50, 50));
    host.Tables.RebuildTabBaseGraphObject();
    host.Tables.ArrowObjects.push_back(std::make_unique<TArrowObject>(&host, &host.Bitmap));
    EXPECT_EQ(host.Tables.ArrowObjects.back()->IZProf, 2); // above the first line
    host.Tables.ArrowObjects.back()->IZProf = 9;
    host.Tables.RebuildTabBaseGraphObject();
    EXPECT_EQ(host.Tables.MaxObjectLevel(), 9);
    EXPECT_EQ(host.Tables.FindIOriginInTabBase(1, gotArrowObject), 1);
    EXPECT_EQ(host.Tables.FindIOriginInTabBase(1, gotBitMapObject), -1);
}

} // namespace
