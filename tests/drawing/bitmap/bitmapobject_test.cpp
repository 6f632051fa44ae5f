// The shape and picture object's model: setters, kind sets, creation from the default style,
// change of kind, copies, depth table, and the placement in world units.
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/objects/selectobject.h"

#include "fakedrawinghost.h"
#include "guiapp.h"
#include "recordbytes.h"

#include "common/program/options.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

using namespace jorvane;

namespace {

// Each test builds shape or picture objects on a fresh fake host, changes them through their
// setters and reads their fields back. The host's style, kind and point records feed the
// constructor, so a test edits them before it creates the object. With the window 0..100 on 101
// pixels, world x equals pixel x and the pixel row is 100 - y, which is how the expected frames
// below are worked out. Objects start with both stale flags raised, so a test that watches the
// flags lowers them first. Depth tests go through the host's tables, which need a rebuild after
// each change before levels are read.
struct ObjectTest : ::testing::Test {
    TFakeDrawingHost host; // 101 x 101: one pixel per world unit on the window 0..100
    std::unique_ptr<TBitMapObject> make(TBitMapObjectType kind)
    {
        auto o = std::make_unique<TBitMapObject>(&host, &host.Bitmap, kind);
        o->SetWorldWindow(0, 100, 0, 100);
        return o;
    }
    static void clearStale(TBitMapObject &o) { o.FBkgHasChanged = o.FHasChanged = false; }
};

// ---------------------------------------------------------------- setters

TEST_F(ObjectTest, TranslucideMovesTheCopyModeToItsPartner)
{
    struct Case {
        TMyCopyMode From;
        bool On;
        TMyCopyMode To;
    };
    const Case cases[] = {
        {cmmSrcCopy, true, cmmSrcAnd},
        {cmmNotSrcCopy, true, cmmSrcInvert},
        {cmmGrayScale, true, cmmGrayScaleTransparent},
        {cmmGrayScaleInvert, true, cmmGrayScaleInvertTransparent},
        {cmmMergeCopy, true, cmmMergeCopy}, // no partner: the mode stays
        {cmmSrcAnd, false, cmmSrcCopy},
        {cmmSrcInvert, false, cmmNotSrcCopy},
        {cmmGrayScaleInvertTransparent, false, cmmGrayScaleInvert},
    };
    // A new object per row, so that no flag or mode left by one row can decide the next.
    for (const Case &c : cases) {
        auto o = make(botRectangle);
        o->SetCopyMode(c.From);
        // Construction raises FHasChanged, so without this the last check of the loop would pass
        // even if SetTranslucide marked nothing.
        clearStale(*o);
        o->SetTranslucide(c.On);
        EXPECT_EQ(o->CopyMode, c.To) << int(c.From);
        EXPECT_EQ(o->FTranslucide, c.On) << int(c.From);
        EXPECT_TRUE(o->FHasChanged);
    }
    // On a mode without partner the flag is kept while the property reads the copy mode.
    auto o = make(botRectangle);
    o->SetCopyMode(cmmMergeCopy);
    o->SetTranslucide(true);
    EXPECT_TRUE(o->FTranslucide);
    EXPECT_FALSE(o->GetTranslucide());
    // Writing the copy mode sets the flag from the mode.
    o->SetCopyMode(cmmGrayScaleTransparent);
    EXPECT_TRUE(o->FTranslucide);
    // The flag is still raised from the transparent grey mode just written, so this shows that a
    // mode without translucency lowers it.
    o->SetCopyMode(cmmMergePaint);
    EXPECT_FALSE(o->FTranslucide);
}

// All six values go to the same object in turn. The NaN follows 0.25, so a setter that merely
// ignored it would leave 0.25 and fail; it has to come out as 0. NaN compares false with every
// number, so a clamp made of comparisons must treat it on purpose.
TEST_F(ObjectTest, TranslucideStrengthIsClampedToUnit)
{
    auto o = make(botRectangle);
    const double in[] = {-0.5, 7, 0.25, std::nan(""), 1, 0};
    const double out[] = {0, 1, 0.25, 0, 1, 0};
    for (int i = 0; i < 6; ++i) {
        o->SetTranslucideStrength(in[i]);
        EXPECT_FLOAT_EQ(o->TranslucideStrength, float(out[i])) << i;
    }
}

TEST_F(ObjectTest, SettersMarkTheRenderingsStaleOnlyOnAChange)
{
    auto o = make(botRectangle);
    clearStale(*o);
    // Neither the border style nor the dash cap raises a stale flag, although the style is stored.
    o->SetBorderStyle(gpsDash);
    o->SetBorderDashCap(gdCapTriangle);
    EXPECT_FALSE(o->FBkgHasChanged);
    EXPECT_FALSE(o->FHasChanged);
    EXPECT_EQ(o->BorderStyle, gpsDash);

    // Writing back the current value must leave both flags down, whatever the default style holds.
    o->SetBkgGradEndColor(o->BkgGradEndColor); // same value
    o->SetBorderWidth(o->BorderWidth);
    EXPECT_FALSE(o->FBkgHasChanged || o->FHasChanged);

    o->SetBkgGradEndColor(0x123456);
    EXPECT_TRUE(o->FBkgHasChanged && o->FHasChanged);
    clearStale(*o);
    // Adding to the present width makes the value differ for any default, so the change is
    // certain.
    o->SetBorderWidth(o->BorderWidth + 3);
    EXPECT_TRUE(o->FBkgHasChanged && o->FHasChanged);

    // Clearing the fill flag never clears FHasChanged.
    o->FHasChanged = true;
    // FBkgHasChanged is still up from the width change above, so the last check proves that this
    // call really lowers it.
    o->SetFBkgHasChanged(false);
    EXPECT_TRUE(o->FHasChanged);
    EXPECT_FALSE(o->FBkgHasChanged);
}

TEST_F(ObjectTest, AnEmptyFillPictureFallsBackToAnUnfilledColour)
{
    auto o = make(botRectangle);
    QImage tile(4, 3, QImage::Format_RGB32);
    tile.fill(Qt::red);
    // The picture, its style and the fill switch are all set first, so that the null picture has
    // each of them to undo.
    o->SetBkgBrushBitMap(tile);
    o->SetBkgStyle(bksBitMap);
    o->SetBBkgColor(true);
    ASSERT_EQ(o->BkgBrushBitMap.size(), QSize(4, 3));
    // A null picture removes the fill altogether: the style returns to plain colour and the fill
    // is switched off, so bksBitMap is never left without a picture to paint.
    o->SetBkgBrushBitMap(QImage());
    EXPECT_TRUE(o->BkgBrushBitMap.isNull());
    EXPECT_EQ(o->BkgStyle, bksColor);
    EXPECT_FALSE(o->BBkgColor);

    // Leaving the texture style forgets the texture.
    o->SetTextureBitMap(tile);
    o->TextureIndice = 3;
    o->TextureName = QStringLiteral("bois");
    // The style is bksColor after the fallback above, so the texture style has to be entered
    // before it can be left. Leaving it resets picture, index (-1) and name together.
    o->SetBkgStyle(bksTexture);
    o->SetBkgStyle(bksGradient);
    EXPECT_TRUE(o->TextureBitMap.isNull());
    EXPECT_EQ(o->TextureIndice, -1);
    EXPECT_TRUE(o->TextureName.isEmpty());
}

TEST_F(ObjectTest, TextCountsOnlyWithAVisibleCharacter)
{
    auto o = make(botRectangle);
    EXPECT_FALSE(o->GetBHasText());
    // Space, carriage return, line feed and no-break space all count as blank. U+00A0 lies outside
    // ASCII, so a test for codes up to the plain space would wrongly take it as visible.
    o->SetText(QStringLiteral(" \r\n\u00A0 "));
    EXPECT_FALSE(o->GetBHasText());
    o->SetText(QStringLiteral(" a"));
    EXPECT_TRUE(o->GetBHasText());
}

TEST_F(ObjectTest, TheHostsCheckedMessageGoesToTheDialogs)
{
    SilentDialogs silent;
    // The dialogs are reached through a program-wide pointer to this local object. It must be set
    // back to null before the object goes out of scope, or later messages would use a dead
    // pointer.
    setDialogs(&silent);
    IDrawingHost &h = host;
    h.ShowCheckedMessage(11, QStringLiteral("trop de ressources"));
    setDialogs(nullptr);
    EXPECT_EQ(silent.MessageCount, 1);
    EXPECT_EQ(silent.LastText, QStringLiteral("trop de ressources"));
    EXPECT_TRUE(silent.LastCaption.isEmpty());
}

TEST(ObjectKindSets, ParametersOfTheKinds)
{
    int params = 0, sups = 0, arrays = 0;
    // Each predicate adds 0 or 1, so the sums are the sizes of the three sets. A kind that joins
    // or leaves a set changes a total and fails here.
    for (int k = 0; k < BitMapObjectTypeCount; ++k) {
        params += KindHasParam(TBitMapObjectType(k));
        sups += KindHasParamSup(TBitMapObjectType(k));
        arrays += KindHasParamArray(TBitMapObjectType(k));
    }
    // arc, anneau..isotriangleH (7), roundrect..losange (7), hexagoneH..octogone (3), moon..disk (9)
    EXPECT_EQ(params, 1 + 7 + 7 + 3 + 9);
    EXPECT_EQ(sups, 8);
    EXPECT_EQ(arrays, 4);
    // Totals alone would miss one kind exchanged for another, so single kinds are checked as well.
    // botAnneau has a first parameter but no second one.
    EXPECT_TRUE(KindHasParam(botCamembert));
    EXPECT_FALSE(KindHasParam(botPentagone));
    EXPECT_FALSE(KindHasParam(botHeart));
    EXPECT_TRUE(KindHasParamSup(botCylindre));
    EXPECT_FALSE(KindHasParamSup(botAnneau));
}

// ---------------------------------------------------------------- depth and kinds

TEST_F(ObjectTest, NewObjectsGoOnTopTheSelectionLeftOut)
{
    TGraphObjectTables &t = host.Tables;
    EXPECT_EQ(t.MaxObjectLevel(), 0);
    // The graph background lies under everything and leaves the first depth at 1.
    t.BitMapObjects.push_back(
        std::make_unique<TBitMapObject>(&host, &host.Bitmap, botGraphBackground));
    // The common table is rebuilt after every push, before a level is read or the next object is
    // built, so that it matches the lists that own the objects.
    t.RebuildTabBaseGraphObject();
    EXPECT_EQ(t.BitMapObjects[0]->IZProf, -1);
    // The background's depth of -1 does not pull the highest level below 0, so the first ordinary
    // object gets 0 + 1 = 1.
    EXPECT_EQ(t.MaxObjectLevel(), 0);
    t.Clear();
    t.BitMapObjects.push_back(std::make_unique<TBitMapObject>(&host, &host.Bitmap, botEllipse));
    t.RebuildTabBaseGraphObject();
    EXPECT_EQ(t.BitMapObjects[0]->IZProf, 1);
    t.BitMapObjects.push_back(std::make_unique<TBitMapObject>(&host, &host.Bitmap, botHeart));
    t.RebuildTabBaseGraphObject();
    EXPECT_EQ(t.BitMapObjects[1]->IZProf, 2);

    guiTestApplication(); // the rubber band's timer
    t.SelectObject = std::make_unique<TSelectObject>(&host, &host.Bitmap);
    t.SelectObject->GraphObjectType = gotSelectObject;
    // A depth far above the shapes: if the selection counted, the highest level would be 40 and
    // the next object would get 41 instead of 3.
    t.SelectObject->IZProf = 40;
    t.RebuildTabBaseGraphObject();
    ASSERT_EQ(t.TabBaseGraphObject.size(), 3u);
    EXPECT_EQ(t.TabBaseGraphObject.back(), t.SelectObject.get());
    EXPECT_EQ(t.MaxObjectLevel(), 2);
    // This one lives on the stack and is never put into the tables; only the depth given by its
    // constructor matters.
    TBitMapObject third(&host, &host.Bitmap, botCross);
    EXPECT_EQ(third.IZProf, 3);

    // The number and the kind must both match. The selection sits at position 2 of the table, yet
    // number 2 with its kind finds nothing, so the number is not simply a table position. A failed
    // search gives -1.
    EXPECT_EQ(t.FindIOriginInTabBase(1, gotBitMapObject), 1);
    EXPECT_EQ(t.FindIOriginInTabBase(2, gotSelectObject), -1);
    EXPECT_EQ(t.FindIOriginInTabBase(9, gotBitMapObject), -1);
    t.Clear();
    EXPECT_TRUE(t.TabBaseGraphObject.empty());
    EXPECT_EQ(t.MaxObjectLevel(), 0);
}

TEST_F(ObjectTest, AGroupReportsItsKindAndTheHooksDoNothing)
{
    // Before its first world window an object has the size its kind gives.
    auto group = std::make_unique<TBitMapObject>(&host, &host.Bitmap, botGroup);
    EXPECT_EQ(group->GraphObjectType, gotGroupObject);
    EXPECT_EQ(make(botRectangle)->GraphObjectType, gotBitMapObject);
    // The group is built without make, so no world window has yet turned a world frame into
    // pixels.
    EXPECT_EQ(group->WidthSource, 100);
    EXPECT_EQ(group->Width, 100);
    EXPECT_TRUE(group->BBorder);
    EXPECT_FALSE(group->BBkgColor);

    // The hooks are called through the base class, as code that knows only the base would do.
    // Depth and kind are compared afterwards to show that they leave the object alone.
    TBaseGraphObject &base = *group;
    const int depth = base.IZProf;
    base.EmptyHook0();
    base.EmptyHook1();
    base.EmptyHook2(1, 2);
    base.EmptyHook3(1, 2, 3, 4);
    base.EmptyHook4(1, 2, 3, 4);
    base.EmptyHook5(1);
    base.EmptyHook6(1);
    EXPECT_EQ(base.IZProf, depth);
    EXPECT_EQ(base.GraphObjectType, gotGroupObject);
}

// ---------------------------------------------------------------- creation

TEST_F(ObjectTest, AShapeTakesTheDefaultStyleAndItsKindEntry)
{
    // Two sources meet in the constructor: the style shared by the shapes, and the entry of
    // ShapeKinds indexed by the kind, which gives size, parameters and copy mode.
    TShapeStyleParam &s = host.Record.ShapeStyle;
    s.BBkgColor = true;
    s.BkgStyle = bksGradient;
    s.BkgGradStyle = gsCornerFromRB;
    s.BkgGradColorType = gctQuadriColor;
    s.BorderColor = 0x0000AA;
    s.BorderWidth = 4;
    s.FontSize = 17;
    s.FontStyle = 3;
    TShapeKindParam &k = host.Record.ShapeKinds[botRoundCadre];
    k.Width = 60;
    k.Height = 30;
    k.Param = 0.25;
    k.ParamSup = 0.5;
    k.CopyMode = cmmNotSrcCopy;
    auto o = std::make_unique<TBitMapObject>(&host, &host.Bitmap, botRoundCadre);
    EXPECT_EQ(o->BkgStyle, bksGradient);
    EXPECT_EQ(o->BkgGradStyle, gsCornerFromRB);
    EXPECT_EQ(o->BkgGradColorType, gctQuadriColor);
    EXPECT_EQ(o->BorderColor, 0x0000AA);
    EXPECT_EQ(o->BorderWidth, 4);
    EXPECT_EQ(o->TextFont.Size, 17);
    // The record holds the font style as a number; 3 comes out as bold and italic together.
    EXPECT_EQ(o->TextFont.Style, fsBold | fsItalic);
    EXPECT_EQ(o->WidthSource, 60);
    EXPECT_EQ(o->Height, 30);
    EXPECT_DOUBLE_EQ(o->Param, 0.25);
    EXPECT_DOUBLE_EQ(o->ParamSup, 0.5);
    // The old value starts equal to the parameter itself, so a new object has no parameter change
    // pending.
    EXPECT_DOUBLE_EQ(o->FOldParamSup, 0.5);
    EXPECT_EQ(o->CopyMode, cmmNotSrcCopy);
    // A new object has nothing rendered yet, so it starts with both flags raised. Tests of the
    // flags therefore call clearStale first.
    EXPECT_TRUE(o->FBkgHasChanged && o->FHasChanged);
    EXPECT_TRUE(o->ParamArray.empty());
    EXPECT_EQ(o->Teta, 0);
}

TEST_F(ObjectTest, FreeShapesTakeTheStoredPointsWithinTheirList)
{
    TShapePointList &pts = host.Record.FreeSPolygonPoints;
    pts.Points[0] = {0.1, 0.2};
    pts.Points[1] = {0.9, 0.5};
    pts.Points[2] = {0.3, 0.8};
    // Only the first Count points of the fixed list are taken, so the array gets 3 entries, not
    // the list's full capacity.
    pts.Count = 3;
    host.Record.FreeSPolygonControls.Count = 5000; // a damaged count reads the whole list only
    auto o = make(botFreeSPolygon);
    ASSERT_EQ(o->ParamArray.size(), 3u);
    EXPECT_DOUBLE_EQ(o->ParamArray[1].X, 0.9);
    // The count of 5000 is cut to the capacity of the list; trusting it would read past the end of
    // the stored controls.
    EXPECT_EQ(o->ParamSupArray.size(), size_t(TShapeControlList::Capacity));
    // The delta and old arrays are as long as the point array, so one vertex index serves all of
    // them.
    EXPECT_EQ(o->FParamArrayDelta.size(), 3u);
    EXPECT_EQ(o->FOldParamArray.size(), 3u);
    EXPECT_TRUE(o->FBSpline);
}

TEST_F(ObjectTest, AShapeWithNothingToShowGetsABorderOrItsFill)
{
    TShapeStyleParam &s = host.Record.ShapeStyle;
    // With border and fill both off the shape would be invisible, which is the case the
    // constructor has to repair.
    s.BBorder = false;
    s.BBkgColor = false;
    struct Case {
        TColor Fill, Border;
        bool WantBorder, WantFill;
        TColor WantBorderColor;
    };
    const Case cases[] = {
        {clWhite, clWhite, true, false, clBlack},  // all like the background: black border
        {clWhite, clRed, true, false, clRed},       // the border keeps its own colour
        {clYellow, clWhite, false, true, clWhite},  // a fill that shows is switched on
    };
    for (const Case &c : cases) {
        // The record is rewritten before each object is made, since the colours are read at
        // construction.
        s.BkgBrushColor = c.Fill;
        s.BorderColor = c.Border;
        auto o = make(botHexagone);
        EXPECT_EQ(o->BBorder, c.WantBorder);
        EXPECT_EQ(o->BBkgColor, c.WantFill);
        EXPECT_EQ(o->BorderColor, c.WantBorderColor);
    }
    // Pictures and groups are left as the style says.
    s.BkgBrushColor = clWhite;
    // The border colour is still white from the last row, so the colours equal those of the first
    // row. There a hexagon was given a black border; a picture gets none.
    EXPECT_FALSE(make(botBitMap)->BBorder);
}

TEST_F(ObjectTest, PicturesAreFittedToHalfTheGraph)
{
    TFakeDrawingHost big(800, 600);
    // Gradient style and type are set to other values than the ones expected below, to show that a
    // picture does not take them from the style.
    big.Record.ShapeStyle.BkgGradStyle = gsBorderToCenter;
    big.Record.ShapeStyle.BkgGradColorType = gctTriColor;
    big.Record.ShapeStyle.CopyMode = cmmGrayScale;
    struct Case {
        int W, H, WantW, WantH;
    };
    const Case cases[] = {
        {1000, 500, 400, 200},  // too wide: 800 div 2 wide, the height follows
        {100, 100, 100, 100},   // small: kept
        {200, 900, 67, 300},    // too high: 600 div 2 high, round(200*300/900) = 67
        {1000, 1000, 300, 300}, // too wide, then too high
    };
    for (const Case &c : cases) {
        QImage picture(c.W, c.H, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        auto o = TBitMapObject::CreateFromBitmap(&big, &big.Bitmap, picture);
        EXPECT_EQ(o->BitMapObjectType, botBitMap);
        EXPECT_EQ(o->Width, c.WantW) << c.W << "x" << c.H;
        EXPECT_EQ(o->Height, c.WantH) << c.W << "x" << c.H;
        EXPECT_EQ(o->WidthSource, c.W);
        // Pixel frames include both edge pixels: a picture 400 wide at column 0 ends at column
        // 399.
        EXPECT_EQ(o->FPixelRect.Right, c.WantW - 1);
        EXPECT_EQ(o->BkgGradStyle, gsVerticalTop);
        EXPECT_EQ(o->BkgGradColorType, gctBiColor);
        // A picture takes the copy mode of the general style, while the shape tested above took
        // the one of its kind entry.
        EXPECT_EQ(o->CopyMode, cmmGrayScale);
        // Fitting changes only the frame. The source keeps its full size, so the picture can later
        // return to its natural size.
        EXPECT_EQ(o->BitMapSource.size(), QSize(c.W, c.H));
        EXPECT_FALSE(o->FTextChanged);
    }
    // A null picture still gives a usable object, a plain rectangle, so the caller does not
    // receive a null pointer.
    auto none = TBitMapObject::CreateFromBitmap(&big, &big.Bitmap, QImage());
    EXPECT_EQ(none->BitMapObjectType, botRectangle);
    EXPECT_TRUE(none->BitMapSource.isNull());
}

TEST_F(ObjectTest, TheGraphBackgroundCoversTheGraphUnderEverything)
{
    // The background's fill comes from the host's Background settings. The border switched on in
    // the shape style must not reach it.
    host.Background.BKGSTYLE_BKG = bksGradient;
    host.Background.BKGGRADSTARTCOLOR_BKG = 0x010203;
    host.Record.ShapeStyle.BBorder = true;
    auto o = make(botGraphBackground);
    EXPECT_EQ(o->IZProf, -1);
    // The frame is one pixel larger than the graph in each direction: 101 + 1 = 102.
    EXPECT_EQ(o->Width, 102);
    EXPECT_EQ(o->Height, 102);
    EXPECT_FALSE(o->BBorder);
    EXPECT_TRUE(o->BBkgColor);
    EXPECT_EQ(o->BkgStyle, bksGradient);
    EXPECT_EQ(o->BkgGradStartColor, 0x010203);
    EXPECT_DOUBLE_EQ(o->FWorldRect.Left, 0);
    EXPECT_DOUBLE_EQ(o->FWorldRect.Top, 100);

    // The graph picture grows: the background follows at the next world window.
    host.Bitmap = QImage(201, 151, QImage::Format_RGB32);
    // The object was given the address of the host's picture, so it sees the replaced image
    // without being told. The size becomes 201 + 1 by 151 + 1, and the world frame is the new
    // window.
    o->SetWorldWindow(-5, 5, -1, 1);
    EXPECT_EQ(o->Width, 202);
    EXPECT_EQ(o->Height, 152);
    EXPECT_DOUBLE_EQ(o->FWorldRect.Left, -5);
    EXPECT_DOUBLE_EQ(o->FWorldRect.Top, 1);
    EXPECT_EQ(o->FPixelRect.Left, 0);
    EXPECT_EQ(o->FPixelRect.Top, 0);
}

TEST_F(ObjectTest, AChangeOfKindReadsTheEntryOfItsFamily)
{
    // The two entries differ on purpose. An arc turned into a cube takes the values of
    // botParallelepipede, 0.3 and 0.7, whereas a cube built directly takes its own, 0.11 and 0.22.
    host.Record.ShapeKinds[botParallelepipede].Param = 0.3;
    host.Record.ShapeKinds[botParallelepipede].ParamSup = 0.7;
    host.Record.ShapeKinds[botCube].Param = 0.11;
    host.Record.ShapeKinds[botCube].ParamSup = 0.22;
    auto arc = make(botArc);
    // The arguments are left, top, right, bottom. World y grows upwards, so an upright frame has a
    // top greater than its bottom.
    arc->SetWorldRect(10, 90, 50, 60);
    clearStale(*arc);
    arc->SetBitMapObjectType(botCube);
    EXPECT_EQ(arc->BitMapObjectType, botCube);
    EXPECT_DOUBLE_EQ(arc->Param, 0.3);
    EXPECT_DOUBLE_EQ(arc->ParamSup, 0.7);
    EXPECT_DOUBLE_EQ(arc->FOldParam, 0.3);
    EXPECT_TRUE(arc->FBkgHasChanged);

    auto cube = make(botCube);
    EXPECT_DOUBLE_EQ(cube->Param, 0.11);
    EXPECT_DOUBLE_EQ(cube->ParamSup, 0.22);

    // A kind without parameters clears them; the same kind changes nothing.
    arc->SetBitMapObjectType(botHeart);
    EXPECT_EQ(arc->Param, 0);
    EXPECT_EQ(arc->ParamSup, 0);
    // The flags are lowered again, so that if one is raised afterwards it can only come from
    // writing the same kind twice.
    clearStale(*arc);
    arc->SetBitMapObjectType(botHeart);
    EXPECT_FALSE(arc->FBkgHasChanged);
}

TEST_F(ObjectTest, BecomingASmoothFreeShapeTakesThePointsAndBuildsTheControls)
{
    TShapePointList &pts = host.Record.FreeSPolyLinePoints;
    // Vertices are stored as fractions of the frame, with (0, 0) at its top-left corner and (1, 1)
    // at its bottom-right one.
    const TDPoint stored[] = {{0, 0}, {0.5, 1}, {1, 0.25}, {0.75, 0.75}};
    for (int i = 0; i < 4; ++i)
        pts.Points[size_t(i)] = stored[i];
    pts.Count = 4;
    host.Record.ShapeStyle.BBorder = false;
    host.Record.ShapeStyle.BBkgColor = true;
    auto o = make(botRectangle);
    o->SetWorldRect(10, 90, 50, 60);
    // The constructor switches a border on when nothing would show. The fill is on here, so that
    // rule stays out of the way and the border seen later comes from the change of kind.
    ASSERT_FALSE(o->BBorder);
    o->SetBitMapObjectType(botFreeSPolyLine);
    ASSERT_EQ(o->ParamArray.size(), 4u);
    EXPECT_DOUBLE_EQ(o->ParamArray[1].Y, 1);
    EXPECT_DOUBLE_EQ(o->ParamArray[2].X, 1);
    EXPECT_TRUE(o->BBorder); // an open line shows by its border
    EXPECT_EQ(o->FParamArrayDelta.size(), 4u);
    EXPECT_EQ(o->FParamArrayPixels.size(), 4u);
    // Two control points per vertex at least, and their deltas alongside.
    EXPECT_GE(o->ParamSupArray.size(), 6u);
    EXPECT_EQ(o->FParamSupArrayDelta.size(), o->ParamSupArray.size());
    EXPECT_EQ(o->FOldParamSupArray.size(), o->ParamSupArray.size());
    // The first vertex lies at the frame's top-left corner in pixels.
    EXPECT_NEAR(o->FParamArrayPixels[0].X, 10, 1);
    EXPECT_NEAR(o->FParamArrayPixels[0].Y, 10, 1);
}

TEST_F(ObjectTest, AssignCopiesAllButThePendingTurn)
{
    auto source = make(botBitMap);
    source->SetWorldRect(10, 90, 40, 70);
    source->SetTeta(1.25);
    source->SetBkgGradSup2Color(0x00ABCD);
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::green);
    source->BitMapSource = picture;
    source->FGrayBitMapSource = picture.convertToFormat(QImage::Format_Grayscale8);
    source->FFillBitmap = picture;
    source->FRenderBitmap = picture;
    // Assign copies the cached pictures only while the source's flags are down; the second half of
    // the test raises them and gets no caches.
    clearStale(*source); // the caches are valid

    auto target = make(botEllipse);
    // The target has a turn of its own under way, from 0.5 by 0.25. The step survives the copy,
    // while the angle it starts from becomes the source's 1.25.
    target->FOldTeta = 0.5;
    target->SetDTeta(0.25);
    target->Assign(*source);
    EXPECT_DOUBLE_EQ(target->DTeta, 0.25);
    EXPECT_DOUBLE_EQ(target->Teta, 1.25);
    EXPECT_DOUBLE_EQ(target->FOldTeta, 1.25);
    EXPECT_EQ(target->BitMapObjectType, botBitMap);
    EXPECT_EQ(target->BitMapSource.size(), QSize(8, 6));
    EXPECT_EQ(target->BkgGradSup2Color, 0x00ABCD);
    EXPECT_DOUBLE_EQ(target->FWorldRect.Right, 40);
    EXPECT_FALSE(target->FGrayBitMapSource.isNull());
    EXPECT_FALSE(target->FFillBitmap.isNull());
    EXPECT_FALSE(target->FRenderBitmap.isNull());
    EXPECT_FALSE(target->FBkgHasChanged);
    // Own copies: changing the copy's pictures leaves the source's.
    target->FFillBitmap.fill(Qt::black);
    // QImage shares its pixels between copies until one is written to, so painting the target
    // black must leave the source green.
    EXPECT_EQ(source->FFillBitmap.pixel(0, 0), qRgb(0, 255, 0));

    // From stale caches the copy ends without any; the source keeps its own.
    source->SetFBkgHasChanged(true);
    auto second = make(botEllipse);
    second->Assign(*source);
    EXPECT_TRUE(second->FFillBitmap.isNull());
    EXPECT_TRUE(second->FRenderBitmap.isNull());
    EXPECT_TRUE(second->FBkgHasChanged && second->FHasChanged);
    EXPECT_FALSE(source->FFillBitmap.isNull());
}

// ---------------------------------------------------------------- placement

TEST_F(ObjectTest, AnEmptyWorldWindowIsIgnored)
{
    auto o = make(botRectangle);
    o->SetWorldRect(10, 90, 30, 80);
    clearStale(*o);
    const TRect before = o->FPixelRect;
    // A window with equal limits has no extent, and the scale divides by that extent. One call is
    // empty in x and the other in y; each must be dropped whole, leaving limits, scale, frame and
    // flags as they were.
    o->SetWorldWindow(5, 5, 0, 100);
    o->SetWorldWindow(0, 100, 7, 7);
    EXPECT_EQ(o->FXMax, 100);
    EXPECT_EQ(o->FYMin, 0);
    EXPECT_DOUBLE_EQ(o->FPixPerUnitX, 1);
    EXPECT_EQ(o->FPixelRect.Right, before.Right);
    EXPECT_FALSE(o->FBkgHasChanged || o->FHasChanged);
}

TEST_F(ObjectTest, ZoomingInTwiceDoublesThePixelSize)
{
    auto o = make(botRectangle);
    o->SetWorldRect(40, 60, 60, 40);
    // The frame covers columns 40 to 60; the margin moves the right edge to 63, so the width is 63
    // - 40 + 1 = 24.
    o->SetDXIRight(3);
    EXPECT_EQ(o->Width, 24);
    const TDRect world = o->FWorldRect;
    const double margin = o->FDXRight;
    o->FLastPixPerUnitX = o->FPixPerUnitX;
    o->FLastPixPerUnitY = o->FPixPerUnitY;
    clearStale(*o);
    o->SetWorldWindow(25, 75, 25, 75); // twice as many pixels per unit, same centre
    EXPECT_DOUBLE_EQ(o->FPixPerUnitX, 2);
    EXPECT_EQ(o->FPixelRect.Left, 30);           // (40 - 25) * 2
    EXPECT_EQ(o->FPixelRect.Right, 76);          // (60 + 3 - 25) * 2
    // Width counts both edge pixels, so it is the distance between the edges that doubles: 23
    // becomes 46, and the width 47, not 48.
    EXPECT_EQ(o->Width - 1, 2 * (24 - 1));
    EXPECT_EQ(o->Height - 1, 2 * 20);
    EXPECT_DOUBLE_EQ(o->FWorldRect.Left, world.Left);
    EXPECT_DOUBLE_EQ(o->FWorldRect.Right, world.Right);
    // The margin in world units is the one that lasts through a zoom. Its 3 units cover 6 pixels
    // at the new scale, and the frame above already includes them.
    EXPECT_DOUBLE_EQ(o->FDXRight, margin);
    EXPECT_EQ(o->DXIRight, 3); // the pixel margin keeps its old value
    EXPECT_TRUE(o->FBkgHasChanged && o->FHasChanged);
}

TEST_F(ObjectTest, MarginsMoveTheirEdgesAlongTheWorldAxes)
{
    auto o = make(botRectangle);
    o->SetWorldRect(10, 90, 30, 80); // pixels 10..30 by 10..20
    o->SetDXILeft(-2);
    // Vertical margins count upwards like world y, while rows count downwards: the top goes from
    // row 10 to 10 - 4 = 6, and the bottom from 20 to 20 + 3 = 23.
    o->SetDYITop(4);     // the top edge goes up: 4 pixels less
    o->SetDYIBottom(-3); // the bottom edge goes down
    EXPECT_EQ(o->FPixelRect.Left, 8);
    EXPECT_EQ(o->FPixelRect.Top, 6);
    EXPECT_EQ(o->FPixelRect.Bottom, 23);
    // With both edges counted, the width is 30 - 8 + 1 = 23 and the height 23 - 6 + 1 = 18.
    EXPECT_EQ(o->Width, 23);
    EXPECT_EQ(o->Height, 18);
    EXPECT_DOUBLE_EQ(o->FDYTop, 4);
    // Commit: the world frame takes the margins, which return to 0.
    o->ApplyRotation();
    EXPECT_DOUBLE_EQ(o->FWorldRect.Left, 8);
    EXPECT_DOUBLE_EQ(o->FWorldRect.Top, 94);
    EXPECT_DOUBLE_EQ(o->FWorldRect.Bottom, 77);
    EXPECT_EQ(o->DXILeft, 0);
    EXPECT_EQ(o->FDYBottom, 0);
    // Committing moves the margins into the world frame without moving anything on the screen: a
    // top of 94 is still row 100 - 94 = 6.
    EXPECT_EQ(o->FPixelRect.Top, 6);
    EXPECT_EQ(host.Modified, 1);

    // Four at once, then the size by one edge.
    o->SetPixelOffsets(1, 1, 1, 1);
    EXPECT_EQ(o->FPixelRect.Left, 9);
    EXPECT_EQ(o->FPixelRect.Top, 5);
    // The call replaces the margins set just before instead of adding to them: the real right edge
    // is 30 + 2.5 = 32.5, not 33.5. The whole-number margins are rounded, while the world and real
    // frames keep the fraction.
    o->SetPixelOffsetsFloat(0.5, 0, 2.5, 0);
    EXPECT_EQ(o->DXILeft, 0); // halves to even
    EXPECT_EQ(o->DXIRight, 2);
    EXPECT_DOUBLE_EQ(o->FRealPixelRect.Right, 32.5);
    EXPECT_DOUBLE_EQ(o->FDXLeft, 0.5);
}

TEST_F(ObjectTest, SetWidthMovesTheRightEdgeOrTheLeftOneWhenMirrored)
{
    auto o = make(botRectangle);
    o->SetWorldRect(10, 90, 30, 80);
    // The left edge stays at 10, so 31 pixels end at column 40 and the right margin is 40 - 30 =
    // 10.
    o->SetWidth(31);
    EXPECT_EQ(o->DXIRight, 10);
    EXPECT_EQ(o->FPixelRect.Right, 40);
    EXPECT_EQ(o->FPixelRect.Left, 10);
    EXPECT_EQ(o->GetWidth(), 31);
    o->SetHeight(6);
    // Six rows from row 10 end at row 15 instead of 20. The bottom edge moves up by 5, which is a
    // positive margin.
    EXPECT_EQ(o->DYIBottom, 5);
    EXPECT_EQ(o->FPixelRect.Bottom, 15);

    auto mirrored = make(botRectangle);
    mirrored->SetWorldRect(30, 90, 10, 80); // right edge left of the left one
    // The left edge, at 30, is the rightmost one here and is the one that moves. Column 10 stays,
    // so 26 pixels reach 10 + 25 = 35 and the left margin is 5.
    mirrored->SetWidth(26);
    EXPECT_EQ(mirrored->DXILeft, 5);
    EXPECT_EQ(mirrored->DXIRight, 0);
    EXPECT_EQ(mirrored->FPixelRect.Left, 35);
    EXPECT_EQ(mirrored->GetWidth(), 26);
}

TEST_F(ObjectTest, CentresOfAFrame)
{
    auto o = make(botRectangle);
    o->SetWorldRect(10, 90, 13, 87); // pixels (10, 10) to (13, 13)
    TPoint c;
    // The middle of 10 and 13 is 11.5, which becomes 11. FCenter holds the same whole number
    // although its fields are floating point.
    o->GetCenter(c);
    EXPECT_EQ(c.X, 11);
    EXPECT_EQ(c.Y, 11);
    EXPECT_DOUBLE_EQ(o->FCenter.X, 11);
    EXPECT_DOUBLE_EQ(o->FCenter.Y, 11);
    EXPECT_EQ(o->Width, 4);
}

TEST_F(ObjectTest, PlacingAtAPointKeepsThePixelSize)
{
    auto o = make(botRectangle);
    // The sizes are written directly to the fields, because SetWidth and SetHeight would move an
    // edge through a margin.
    o->Width = 21;
    o->Height = 11;
    // The point is the top-left corner. The far edges lie one less than the pixel count away: 20 +
    // 20 = 40 to the right and 70 - 10 = 60 below.
    o->SetWorldPosition(20, 70);
    EXPECT_DOUBLE_EQ(o->FWorldRect.Right, 40);
    EXPECT_DOUBLE_EQ(o->FWorldRect.Bottom, 60);
    EXPECT_EQ(o->FPixelRect.Left, 20);
    EXPECT_EQ(o->FPixelRect.Top, 30);
    EXPECT_EQ(o->FPixelRect.Bottom, 40);
    EXPECT_EQ(o->FWorldPixelRect.Right, 40);
    EXPECT_DOUBLE_EQ(o->FWidthWorld, 20);
}

TEST_F(ObjectTest, RotationAnglesAndSteps)
{
    auto o = make(botRectangle);
    clearStale(*o);
    // A step is added to FOldTeta, here 0, and the sum is brought back into one turn, while DTeta
    // keeps the step as given.
    o->SetDTeta(-0.5);
    EXPECT_NEAR(o->Teta, 2 * Pi - 0.5, 1e-15);
    EXPECT_TRUE(o->FBkgHasChanged && o->FHasChanged);
    EXPECT_DOUBLE_EQ(o->DTeta, -0.5);
    o->SetDTeta(0); // nothing, although Teta differs from FOldTeta
    EXPECT_NEAR(o->Teta, 2 * Pi - 0.5, 1e-15);
    // The step again starts from FOldTeta, not from the present angle: 0 plus three turns plus 1
    // gives 1, where adding to 2π - 0.5 would give 0.5.
    o->SetDTeta(3 * 2 * Pi + 1); // several turns at once
    EXPECT_NEAR(o->Teta, 1, 1e-12);
    // Taking whole turns off an infinite angle one at a time would never finish; the reduction
    // must end, and the result is NaN.
    o->SetDTeta(HUGE_VAL); // no endless reduction
    EXPECT_TRUE(std::isnan(o->Teta));

    auto p = make(botRectangle);
    // An angle set directly is not reduced: 7 is more than one turn, about 6.28, and is kept. It
    // also becomes the base for later steps and clears the pending one.
    p->SetTeta(7);
    EXPECT_DOUBLE_EQ(p->Teta, 7);
    EXPECT_DOUBLE_EQ(p->FOldTeta, 7);
    EXPECT_EQ(p->DTeta, 0);
    p->SetTeta(1);
    clearStale(*p);
    p->SetTeta(1);
    EXPECT_FALSE(p->FBkgHasChanged);

    EXPECT_NEAR(ReduceObjectAngle(-2 * Pi - 1), 2 * Pi - 1, 1e-12);
    // The upper end belongs to the range: exactly one turn stays one turn and does not become 0.
    EXPECT_DOUBLE_EQ(ReduceObjectAngle(2 * Pi), 2 * Pi);
    EXPECT_EQ(ReduceObjectAngle(-0.0), 0.0);
}

TEST_F(ObjectTest, UpdatePixelRectGivesBackTheNaturalSize)
{
    auto o = make(botRectangle);
    o->WidthSource = 31;
    o->HeightSource = 21;
    o->SetWorldRect(40, 30, 10, 60); // mirrored in x and in y: pixels 40..10 by 70..40
    // The mirrored frame is put in order first, so its top-left pixel is (10, 40). The natural
    // size is then laid out from there: 10 + 30 = 40 and 40 + 20 = 60.
    o->UpdatePixelRect();
    EXPECT_EQ(o->FPixelRect.Left, 10);
    EXPECT_EQ(o->FPixelRect.Top, 40);
    EXPECT_EQ(o->Width, 31);
    EXPECT_EQ(o->Height, 21);
    EXPECT_EQ(o->FPixelRect.Right, 40);
    EXPECT_EQ(o->FPixelRect.Bottom, 60);

    // Turned by a quarter: the turned top-left corner stays where it was.
    auto q = make(botRectangle);
    q->WidthSource = 41;
    q->HeightSource = 21;
    q->SetWorldRect(20, 80, 40, 60); // 21 x 21 pixels at (20, 20)
    q->SetTeta(Pi / 2);
    // Positive angles turn counterclockwise on the screen, where y runs down. With the centre at
    // (30, 30) and a quarter turn, the corner (20, 20) lands at (20, 40).
    auto corner = [](TBitMapObject &b) {
        // The top-left corner (Left, Top) turned about the centre, as drawn.
        const double dx = b.FRealPixelRect.Left - b.FCenter.X;
        const double dy = b.FRealPixelRect.Top - b.FCenter.Y;
        const double cs = std::cos(b.Teta), sn = std::sin(b.Teta);
        return TDPoint{b.FCenter.X + dx * cs + dy * sn, b.FCenter.Y - dx * sn + dy * cs};
    };
    const TDPoint before = corner(*q);
    // Widening from 21 to 41 pixels about the old centre would shift the turned corner. To hold it
    // at (20, 40) the centre has to move from (30, 30) to (30, 20).
    q->UpdatePixelRect();
    EXPECT_EQ(q->Width, 41);
    EXPECT_EQ(q->Height, 21);
    const TDPoint after = corner(*q);
    EXPECT_NEAR(after.X, before.X, 1e-9);
    EXPECT_NEAR(after.Y, before.Y, 1e-9);
}

TEST_F(ObjectTest, TheMovedFrameOutlineIsTheUnturnedFrameAtTheNewCentre)
{
    auto o = make(botRectangle);
    o->SetWorldRect(10, 90, 30, 80);
    o->SetTeta(0.7);
    TDynArrayTDPoint pts;
    // The new centre is in pixels, so -2 means upwards. The frame of columns 10 to 30 and rows 10
    // to 20 should appear at 15 to 35 and 8 to 18.
    o->GetMovedFrameOutline(TDPoint{o->FCenter.X + 5, o->FCenter.Y - 2}, pts);
    ASSERT_FALSE(pts.empty());
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (const TDPoint &p : pts) {
        minX = std::min(minX, p.X);
        maxX = std::max(maxX, p.X);
        minY = std::min(minY, p.Y);
        maxY = std::max(maxY, p.Y);
    }
    EXPECT_NEAR(minX, 15, 1);
    EXPECT_NEAR(maxX, 35, 1);
    // The rows are what reveal an unwanted turn: turned by 0.7, the frame would be about 20.5 high
    // instead of 10, while its width would grow by less than 2, within the tolerance.
    EXPECT_NEAR(minY, 8, 1);
    EXPECT_NEAR(maxY, 18, 1);
}

} // namespace
