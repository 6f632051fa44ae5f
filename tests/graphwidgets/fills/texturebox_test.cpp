// The fill chooser "Dégradés, textures, image et motifs": gradient families and variants, the
// single-colour mode, confirmation and cancel, the texture grid and its keys, the pattern grid,
// the files it writes, and the 2D window's background through the installed chooser.
// Offscreen; the form is driven by synthesized clicks and keys inside a modal-form runner.
#include "controls/colors/colorpalettemenu.h"
#include "controls/colors/colorscontainer.h"
#include "controls/widgets/modalform.h"
#include "controls/textures/texturelibrary.h"
#include "controls/textures/texturesmanagerform.h"
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/objects/objecttables.h"
#include "graphwidgets/fills/texturebox.h"
#include "graphwidgets/fills/texturedialog.h"
#include "../../graph2d/graph2dfixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QMenu>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>

#include <set>

using namespace jorvane;

namespace {

class TextureBoxTest : public Graph2DFixture {
protected:
    void SetUp() override
    {
        ColorsContainer() = TColorsContainer();
        Graph2DFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        fillPictureFiles().reset();
        fillPictureFiles().UserFolder = dir.filePath(QStringLiteral("user"));
    }
    void TearDown() override
    {
        setModalFormRunner({});
        SetFillPictureFileChooser({});
        SetFillChooserFactory({});
        fillPictureFiles().reset();
        Graph2DFixture::TearDown();
        ColorsContainer() = TColorsContainer();
    }
    // Runs the dialog; act plays the user on the shown form. Without a decision the form is
    // cancelled.
    bool run(TMyTextureDialog &d, const std::function<void(TMyTextureBox &)> &act)
    {
        setModalFormRunner([&act](TModalForm &form) {
            auto &box = static_cast<TMyTextureBox &>(form);
            box.show();
            act(box);
            return box.ModalResult() == mrNone ? int(mrCancel) : box.ModalResult();
        });
        return d.execute();
    }
    static void click(QWidget *w)
    {
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
    }
    static TMyTextureDialog gradientDialog(TGradientStyle style)
    {
        TMyTextureDialog d;
        d.BBkgColor = true;
        d.BkgStyle = bksGradient;
        d.GradientStyle = style;
        d.StartColor = RGBColor(255, 0, 0);
        d.EndColor = RGBColor(0, 0, 255);
        return d;
    }
    // Textures of distinct colours, 8 x 6 pixels, named tex0.bmp, tex1.bmp...
    static TArrayTTexture textures(int n)
    {
        TArrayTTexture list;
        for (int i = 0; i < n; ++i) {
            TTexture t;
            t.Bitmap = QImage(8, 6, QImage::Format_RGB32);
            t.Bitmap.fill(QColor(10 * i, 255 - 10 * i, 100));
            t.Name = QStringLiteral("tex%1.bmp").arg(i);
            t.FileName = QStringLiteral("/nonexistent/") + t.Name;
            t.Index = i;
            list.push_back(t);
        }
        return list;
    }
    static QImage rendered(QWidget *w)
    {
        QImage img(w->size(), QImage::Format_RGB32);
        img.fill(Qt::magenta);
        w->render(&img);
        return img;
    }
    QTemporaryDir dir;
};

// The form grows (never shrinks below the size it opens with: its design size, or wider when
// its captions ask for it): the pages with it, the buttons and the preview along its right
// edge, the grids and the picture with the pages.
TEST_F(TextureBoxTest, FormGrowsWithItsPages)
{
    TMyTextureDialog d;
    run(d, [&](TMyTextureBox &box) {
        EXPECT_GE(box.width(), 427);
        EXPECT_EQ(box.height(), 357);
        EXPECT_EQ(box.minimumSize(), box.size());
        // 100 x 50 more than designed.
        const int dw = box.width() - 427 + 100;
        box.resize(box.width() + 100, 407);
        EXPECT_EQ(box.PageControl1->size(), QSize(330 + dw, 367));
        EXPECT_EQ(box.ButtonOk->pos(), QPoint(336 + dw, 22));
        EXPECT_EQ(box.PanelApercu->pos(), QPoint(336 + dw, 289));
        EXPECT_EQ(box.ScrollBoxTextures->size(), QSize(309 + dw, 281));
        EXPECT_EQ(box.ButtonAutreTexture->pos(), QPoint(6, 316));
        EXPECT_EQ(box.PanelImage->size(), QSize(309 + dw, 253));
    });
}

// Every gradient style opens on its family and variant and comes back unchanged from Ok; the
// centre styles stand for two variants each and hide the last two.
TEST_F(TextureBoxTest, EveryStyleOpensOnItsFamilyAndVariant)
{
    for (int s = 0; s <= 21; ++s) {
        SCOPED_TRACE(s);
        const int family = s < 20 ? s / 4 : 5;
        const int variant = s < 20 ? s % 4 : s - 20;
        TMyTextureDialog d = gradientDialog(TGradientStyle(s));
        const bool ok = run(d, [&](TMyTextureBox &box) {
            EXPECT_EQ(box.ActivePage(), box.TabSheetGradients);
            for (int f = 0; f < 6; ++f)
                EXPECT_EQ(box.FamilyButtons[size_t(f)]->isChecked(), f == family);
            EXPECT_EQ(box.SelectedVariant(), variant);
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(box.MyClickedImageVariantes[size_t(k)]->State() == TFillThumb::stClicked1, k == variant);
            EXPECT_EQ(box.MyClickedImageVariantes[2]->isVisible(), family != 5);
            EXPECT_EQ(box.PanelVariantes[3]->isVisible(), family != 5);
            EXPECT_EQ(box.CheckBoxPropagateForm->isVisible(), family >= 4);
            click(box.ButtonOk);
        });
        EXPECT_TRUE(ok);
        EXPECT_EQ(int(d.GradientStyle), s);
        EXPECT_EQ(d.BkgStyle, bksGradient);
        EXPECT_TRUE(d.BBkgColor);
    }
}

// The selected variant's place is kept across families; the centre family folds 3 onto 1.
TEST_F(TextureBoxTest, FamiliesKeepTheVariantPlace)
{
    TMyTextureDialog d = gradientDialog(gsDiagLBRTFromC);
    const bool ok = run(d, [&](TMyTextureBox &box) {
        EXPECT_TRUE(box.findChild<QRadioButton *>(QStringLiteral("RadioButtonDiagLBRT"))->isChecked());
        EXPECT_EQ(box.SelectedVariant(), 2);
        click(box.findChild<QRadioButton *>(QStringLiteral("RadioButtonVertical")));
        EXPECT_EQ(box.GradientStyle, gsVerticalTBToC);
        EXPECT_EQ(box.SelectedVariant(), 2);
        EXPECT_FALSE(box.FamilyButtons[3]->isChecked());
        click(box.findChild<QRadioButton *>(QStringLiteral("RadioButtonCenter")));
        EXPECT_EQ(box.SelectedVariant(), 0);
        EXPECT_EQ(box.GradientStyle, gsCenterToBorder);
        EXPECT_FALSE(box.MyClickedImageVariantes[2]->isVisible());
        EXPECT_TRUE(box.CheckBoxPropagateForm->isVisible());
        // A click on variant 2 picks the other centre style.
        click(box.MyClickedImageVariantes[1]);
        EXPECT_EQ(box.GradientStyle, gsBorderToCenter);
        EXPECT_EQ(box.SelectedVariant(), 1);
        click(box.ButtonOk);
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(d.GradientStyle, gsBorderToCenter);
}

// The variant pictures show their gradient (start colour on the start side), the selected one
// in a black and white frame, and the preview shows the selected one.
TEST_F(TextureBoxTest, VariantPicturesAndPreview)
{
    TMyTextureDialog d = gradientDialog(gsVerticalTop);
    run(d, [&](TMyTextureBox &box) {
        const QImage top = box.MyClickedImageVariantes[0]->Normal();
        ASSERT_EQ(top.size(), QSize(61, 61));
        // Variant 1 of "Vertical" starts at the top: red there, blue at the bottom.
        EXPECT_GT(qRed(top.pixel(30, 3)), 200);
        EXPECT_LT(qBlue(top.pixel(30, 3)), 60);
        EXPECT_GT(qBlue(top.pixel(30, 57)), 200);
        // Variant 2 runs the other way.
        const QImage bottom = box.MyClickedImageVariantes[1]->Normal();
        EXPECT_GT(qBlue(bottom.pixel(30, 3)), 200);
        EXPECT_GT(qRed(bottom.pixel(30, 57)), 200);
        const QImage framed = box.MyClickedImageVariantes[0]->Framed();
        EXPECT_EQ(framed.pixel(0, 0) & 0xFFFFFF, 0u);
        EXPECT_EQ(framed.pixel(60, 30) & 0xFFFFFF, 0u);
        EXPECT_EQ(framed.pixel(1, 1) & 0xFFFFFF, 0xFFFFFFu);
        EXPECT_EQ(framed.pixel(30, 30), top.pixel(30, 30));
        // The preview stretches the selected variant's picture over 76 x 76.
        const QImage preview = rendered(box.ImageApercu);
        ASSERT_EQ(preview.size(), QSize(76, 76));
        EXPECT_GT(qRed(preview.pixel(38, 3)), 200);
        EXPECT_GT(qBlue(preview.pixel(38, 72)), 200);
    });
}

// "Unicolore" derives the end colour from the start colour by the slider: white at 0, the
// start colour at 50, black at 100; "Bicolore" gives the user's end colour back.
TEST_F(TextureBoxTest, SingleColourSlider)
{
    const TColor start = RGBColor(40, 120, 200), userEnd = RGBColor(0, 90, 0);
    struct Case {
        int slider;
        TColor end;
    };
    const Case cases[] = {{0, RGBColor(255, 255, 255)}, {100, RGBColor(0, 0, 0)}, {50, start}};
    TMyTextureDialog d = gradientDialog(gsHorizontalLeft);
    d.StartColor = start;
    d.EndColor = userEnd;
    const bool ok = run(d, [&](TMyTextureBox &box) {
        click(box.RadioButtonUniColor);
        EXPECT_TRUE(box.PanelClairFonce->isVisible());
        EXPECT_FALSE(box.TBSubmenuItemEndColor->isVisible());
        for (const Case &c : cases) {
            box.JvxSliderClairFonce->setValue(c.slider);
            EXPECT_EQ(box.EndColor, c.end) << c.slider;
        }
        // 30: 40 % lighter, each channel up by 102 (kept below 256); 80: 60 % darker, down by 153.
        box.JvxSliderClairFonce->setValue(30);
        EXPECT_EQ(box.EndColor, RGBColor(142, 222, 255));
        box.JvxSliderClairFonce->setValue(80);
        EXPECT_EQ(box.EndColor, RGBColor(0, 0, 47));
        click(box.RadioButtonBiColor);
        EXPECT_EQ(box.EndColor, userEnd);
        EXPECT_FALSE(box.PanelClairFonce->isVisible());
        click(box.RadioButtonUniColor);
        box.JvxSliderClairFonce->setValue(50);
        click(box.ButtonOk);
    });
    ASSERT_TRUE(ok);
    EXPECT_EQ(d.EndColor, start);
    EXPECT_EQ(d.GradientColorType, gctBiColor);
}

// The colour count moves the end colour's sub-menu last and shows the intermediate ones.
TEST_F(TextureBoxTest, ColourCountArrangesTheColourItems)
{
    TMyTextureDialog d = gradientDialog(gsVerticalTop);
    const bool ok = run(d, [&](TMyTextureBox &box) {
        struct Case {
            QRadioButton *button;
            int endTop;
            bool sup1, sup2;
            TGradientColorType type;
        };
        const Case cases[] = {{box.RadioButtonTriColor, 52, true, false, gctTriColor},
                              {box.RadioButtonQuadriColor, 72, true, true, gctQuadriColor},
                              {box.RadioButtonBiColor, 32, false, false, gctBiColor},
                              {box.RadioButtonTriColor, 52, true, false, gctTriColor}};
        for (const Case &c : cases) {
            click(c.button);
            EXPECT_EQ(box.TBSubmenuItemEndColor->y(), c.endTop);
            EXPECT_EQ(box.TBSubmenuItemSup1Color->isVisible(), c.sup1);
            EXPECT_EQ(box.TBSubmenuItemSup2Color->isVisible(), c.sup2);
            EXPECT_EQ(box.GradientColorType, c.type);
            if (c.sup1) {
                EXPECT_EQ(box.TBSubmenuItemSup1Color->y(), 32);
            }
        }
        click(box.ButtonOk);
    });
    ASSERT_TRUE(ok);
    EXPECT_EQ(d.GradientColorType, gctTriColor);
}

// A colour chosen in a sub-menu goes to its colour; one no swatch shows checks "Autres couleurs".
TEST_F(TextureBoxTest, ColourSubMenus)
{
    TMyTextureDialog d = gradientDialog(gsVerticalTop);
    d.StartColor = RGBColor(1, 2, 3); // in no palette: a swatch of its own
    const bool ok = run(d, [&](TMyTextureBox &box) {
        auto *palette = box.findChild<TColorPaletteMenu *>();
        ASSERT_NE(palette, nullptr);
        box.ColorMenuPopup(box.TBSubmenuItemStartColor);
        EXPECT_EQ(box.CurrentColorItem, QStringLiteral("TBSubmenuItemStartColor"));
        // The palette learnt the colour handed in, so its swatch is there and checked.
        int checked = 0;
        for (QAction *a : palette->SwatchItems())
            if (a->isChecked()) {
                ++checked;
                EXPECT_EQ(TColorPaletteMenu::ItemColor(a), RGBColor(1, 2, 3));
            }
        EXPECT_EQ(checked, 1);
        // A yellow swatch for the end colour.
        box.ColorMenuPopup(box.TBSubmenuItemEndColor);
        QAction *yellow = nullptr;
        for (QAction *a : palette->SwatchItems())
            if (TColorPaletteMenu::ItemColor(a) == clYellow)
                yellow = a;
        ASSERT_NE(yellow, nullptr);
        yellow->trigger();
        EXPECT_EQ(box.EndColor, clYellow);
        EXPECT_EQ(box.UserEndColor, clYellow);
        EXPECT_EQ(box.StartColor, RGBColor(1, 2, 3));
        click(box.ButtonOk);
    });
    ASSERT_TRUE(ok);
    EXPECT_EQ(d.EndColor, clYellow);
}

// Cancel (button or close box) returns false and changes nothing, the texture flag included.
TEST_F(TextureBoxTest, CancelChangesNothing)
{
    for (int how = 0; how < 2; ++how) {
        TMyTextureDialog d = gradientDialog(gsCornerFromLB);
        d.SetTabTextures(textures(3));
        d.BkgBrushStyle = mbsCross;
        const bool ok = run(d, [&](TMyTextureBox &box) {
            click(box.findChild<QRadioButton *>(QStringLiteral("RadioButtonHorizontal")));
            click(box.RadioButtonQuadriColor);
            box.TabTexturesHasChanged = true;
            box.TabTextures.clear();
            if (how == 0)
                click(box.ButtonCancel);
            else
                box.close();
        });
        EXPECT_FALSE(ok);
        EXPECT_EQ(d.GradientStyle, gsCornerFromLB);
        EXPECT_EQ(d.GradientColorType, gctBiColor);
        EXPECT_EQ(d.BkgStyle, bksGradient);
        EXPECT_TRUE(d.BBkgColor);
        EXPECT_EQ(d.BkgBrushStyle, mbsCross);
        EXPECT_FALSE(d.TabTexturesHasChanged());
        EXPECT_EQ(d.TabTextures().size(), 3u);
    }
}

// Another fill than a gradient: no family, no variant picture; Ok on "Dégradés" gives no fill
// and keeps the fill kind handed in.
TEST_F(TextureBoxTest, OkOnGradientsWithoutAVariant)
{
    TMyTextureDialog d;
    d.BBkgColor = true;
    d.BkgStyle = bksColor;
    d.BkgBrushStyle = mbsCross;
    const bool ok = run(d, [&](TMyTextureBox &box) {
        EXPECT_EQ(box.ActivePage(), box.TabSheetMotifs);
        box.PageControl1->setCurrentWidget(box.TabSheetGradients);
        for (QRadioButton *b : box.FamilyButtons)
            EXPECT_FALSE(b->isChecked());
        for (TFillThumb *t : box.MyClickedImageVariantes)
            EXPECT_FALSE(t->isVisible());
        EXPECT_TRUE(box.PanelVariantes[0]->isVisible());
        click(box.ButtonOk);
    });
    ASSERT_TRUE(ok);
    EXPECT_FALSE(d.BBkgColor);
    EXPECT_EQ(d.BkgStyle, bksColor);
}

// Pages not offered have no tab; the others keep their order.
TEST_F(TextureBoxTest, PagesOffered)
{
    TMyTextureDialog d;
    d.GradientsVisible = false;
    d.SetTabTextures(textures(42));
    run(d, [&](TMyTextureBox &box) {
        ASSERT_EQ(box.PageControl1->count(), 3);
        EXPECT_EQ(box.PageControl1->tabText(0), QStringLiteral("Textures (42)"));
        EXPECT_EQ(box.PageControl1->tabText(1), QStringLiteral("Image"));
        EXPECT_EQ(box.PageControl1->tabText(2), QStringLiteral("Motifs"));
        EXPECT_EQ(box.windowTitle(), QStringLiteral("Dégradés, textures, image et motifs"));
        EXPECT_EQ(box.TextureThumbCount, 42);
        // Thumbnail 7 sits in row 1, column 2 of the 65-pixel grid.
        EXPECT_EQ(box.TextureThumbs[7]->pos(), QPoint(130, 65));
    });
}

// The arrow keys on the texture grid of 12 (rows of 5, the last row holds 10 and 11).
TEST_F(TextureBoxTest, TextureGridKeys)
{
    struct Case {
        int from;
        int key;
        int to;
    };
    const Case cases[] = {
        {4, Qt::Key_Right, 5},  // the fifth of a row: the first of the next
        {11, Qt::Key_Right, 0}, // the last: the first
        {0, Qt::Key_Left, 11},  // the first: the last
        {6, Qt::Key_Left, 5},
        {2, Qt::Key_Down, 7},
        {7, Qt::Key_Down, 3},   // column 2 has no third row: top of column 3
        {9, Qt::Key_Down, 0},   // column 4 wraps to column 0
        {0, Qt::Key_Up, 9},     // above the top: the bottom of column 4
        {10, Qt::Key_Up, 5},
        {3, Qt::Key_Home, 3},   // not an arrow: swallowed, nothing moves
        {3, Qt::Key_A, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.from);
        TArrayTTexture list = textures(12);
        TMyTextureDialog d;
        d.BkgStyle = bksTexture;
        d.BBkgColor = true;
        d.TextureIndice = c.from;
        d.TextureName = list[size_t(c.from)].Name;
        d.SetTextureBitMap(list[size_t(c.from)].Bitmap);
        d.SetTabTextures(list);
        const bool ok = run(d, [&](TMyTextureBox &box) {
            EXPECT_EQ(box.ActivePage(), box.TabSheetTextures);
            EXPECT_EQ(box.SelectedTexture(), c.from);
            QTest::keyClick(box.ScrollBoxTextures, Qt::Key(c.key));
            EXPECT_EQ(box.SelectedTexture(), c.to);
            click(box.ButtonOk);
        });
        ASSERT_TRUE(ok);
        EXPECT_EQ(d.BkgStyle, bksTexture);
        EXPECT_EQ(d.TextureName, QStringLiteral("tex%1.bmp").arg(c.to));
        EXPECT_EQ(d.TextureIndice, c.to);
        EXPECT_EQ(d.TextureBitMap().pixel(0, 0), list[size_t(c.to)].Bitmap.pixel(0, 0));
        EXPECT_FALSE(d.TabTexturesHasChanged());
    }
}

// A click beside the thumbnails deselects; Ok then gives no fill.
TEST_F(TextureBoxTest, TextureClicksAndLabel)
{
    TMyTextureDialog d;
    d.BkgStyle = bksTexture;
    d.SetTabTextures(textures(3));
    const bool ok = run(d, [&](TMyTextureBox &box) {
        box.PageControl1->setCurrentWidget(box.TabSheetTextures);
        click(box.TextureThumbs[1]);
        EXPECT_EQ(box.SelectedTexture(), 1);
        EXPECT_EQ(box.LabelTextureFileName->text(), QStringLiteral("tex1.bmp (8x6)"));
        // The sign of a user texture, not the stock one.
        const QImage status = box.ImageTextureStatus->pixmap().toImage();
        EXPECT_EQ(status.convertToFormat(QImage::Format_ARGB32), TextureStatusIcon(false));
        EXPECT_NE(TextureStatusIcon(true), TextureStatusIcon(false));
        const QImage preview = rendered(box.ImageApercu);
        EXPECT_EQ(preview.pixel(38, 38), textures(3)[1].Bitmap.pixel(0, 0));
        QTest::mouseClick(box.TexturesGrid, Qt::LeftButton, {}, QPoint(300, 10));
        EXPECT_EQ(box.SelectedTexture(), -1);
        click(box.ButtonOk);
    });
    ASSERT_TRUE(ok);
    EXPECT_FALSE(d.BBkgColor);
    EXPECT_TRUE(d.TextureBitMap().isNull());
}

// Opening on texture 20 of 30 scrolls its row into view; the wheel scrolls by rows of 65
// pixels within the range.
TEST_F(TextureBoxTest, TextureScrolling)
{
    TArrayTTexture list = textures(30);
    TMyTextureDialog d;
    d.BkgStyle = bksTexture;
    d.BBkgColor = true;
    d.TextureIndice = 20;
    d.TextureName = list[20].Name;
    d.SetTextureBitMap(list[20].Bitmap);
    d.SetTabTextures(list);
    run(d, [&](TMyTextureBox &box) {
        QScrollBar *bar = box.ScrollBoxTextures->verticalScrollBar();
        ASSERT_GT(bar->maximum(), 130);
        EXPECT_EQ(bar->value(), std::min(bar->maximum(), (21 / 5) * 65));
        auto wheel = [&](int delta) {
            const QPointF at(20, 20);
            QWheelEvent e(at, box.ScrollBoxTextures->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(box.ScrollBoxTextures->viewport(), &e);
        };
        bar->setValue(0);
        wheel(-120);
        EXPECT_EQ(bar->value(), 65);
        wheel(-240);
        EXPECT_EQ(bar->value(), std::min(bar->maximum(), 195));
        wheel(120 * 10);
        EXPECT_EQ(bar->value(), 0);
        EXPECT_EQ(box.SelectedTexture(), 20); // the wheel selects nothing
    });
}

// Escape on the texture grid still cancels the dialog; a letter on the patterns page reaches
// the hidden edit.
TEST_F(TextureBoxTest, DialogKeysPassThroughTheGrids)
{
    TMyTextureDialog d;
    d.BkgStyle = bksTexture;
    d.SetTabTextures(textures(3));
    const bool ok = run(d, [&](TMyTextureBox &box) {
        box.PageControl1->setCurrentWidget(box.TabSheetMotifs);
        QTest::keyClick(box.EditReceiver, Qt::Key_Q);
        EXPECT_EQ(box.EditReceiver->text(), QStringLiteral("q"));
        box.PageControl1->setCurrentWidget(box.TabSheetTextures);
        box.ScrollBoxTextures->setFocus();
        QTest::keyClick(box.ScrollBoxTextures, Qt::Key_Escape);
        EXPECT_EQ(box.ModalResult(), mrCancel);
    });
    EXPECT_FALSE(ok);
}

// The pattern grid: cells by column of 6, the mapping of the table, the keys, the preview.
TEST_F(TextureBoxTest, PatternGridMapping)
{
    const std::pair<int, TMyBrushStyle> cells[] = {
        {0, mbsClear},      {1, mbs4Pourcent},     {10, mbs96Pourcent},          {11, mbsSolid},
        {12, mbsHorizontal}, {17, mbsDiagCross},   {18, mbsHorizontalH},         {38, mbsVertDash},
        {39, mbsOpenSquares}, {43, mbsUpTriangles}, {46, mbsFullDownTriangles}};
    for (const auto &[cell, style] : cells) {
        EXPECT_EQ(TMyTextureBox::PatternOfCell(cell), style) << cell;
        EXPECT_EQ(TMyTextureBox::CellOfPattern(style), cell) << cell;
    }
    std::set<int> all;
    for (int c = 0; c < 47; ++c)
        all.insert(int(TMyTextureBox::PatternOfCell(c)));
    EXPECT_EQ(all.size(), 47u);
}

TEST_F(TextureBoxTest, PatternGridKeysAndPreview)
{
    struct Case {
        TMyBrushStyle from;
        int key;
        int toCell;
    };
    const Case table[] = {
        {mbs37p5Pourcent, Qt::Key_Down, 6},       // cell 5 (column 0, row 5): top of column 1
        {mbsClear, Qt::Key_Up, 46},               // cell 0: the last cell
        {mbsFullDownTriangles, Qt::Key_Right, 5}, // cell 46 ends row 4: start of row 5
        {mbsOpenCircles, Qt::Key_Right, 0}, // cell 41, the last of row 5: wraps to cell 0
        {mbsClear, Qt::Key_Left, 41},       // row 5 lacks column 7: its last cell is 41
        {mbsHorizontal, Qt::Key_Left, 6},
    };
    for (const Case &c : table) {
        SCOPED_TRACE(int(c.from));
        TMyTextureDialog d;
        d.BkgStyle = bksColor;
        d.BBkgColor = true;
        d.BkgBrushStyle = c.from;
        d.BkgBrushStyleColor = RGBColor(0, 0, 255);
        d.BkgBrushColor = RGBColor(255, 255, 0);
        d.BkgBrushStyleWidth = 1;
        const bool ok = run(d, [&](TMyTextureBox &box) {
            EXPECT_EQ(box.ActivePage(), box.TabSheetMotifs);
            EXPECT_EQ(box.SelectedPattern(), TMyTextureBox::CellOfPattern(c.from));
            QTest::keyClick(box.EditReceiver, Qt::Key(c.key));
            EXPECT_EQ(box.SelectedPattern(), c.toCell);
            click(box.ButtonOk);
        });
        ASSERT_TRUE(ok);
        EXPECT_EQ(d.BkgBrushStyle, TMyTextureBox::PatternOfCell(c.toCell));
        EXPECT_EQ(d.BBkgColor, c.toCell != 0);
    }
}

// The "no fill" pattern previews in the panel's colour, a solid one in its colour; a thickness
// change redraws the thumbnails.
TEST_F(TextureBoxTest, PatternPreviewPixels)
{
    TMyTextureDialog d;
    d.BkgStyle = bksClear;
    d.BkgBrushStyle = mbsClear;
    d.BkgBrushStyleColor = RGBColor(0, 0, 255);
    d.BkgBrushColor = RGBColor(255, 255, 0);
    d.BkgBrushStyleWidth = 1;
    run(d, [&](TMyTextureBox &box) {
        EXPECT_EQ(box.SelectedPattern(), 0);
        const QColor panel = box.PanelMotif->palette().color(QPalette::Window);
        const QImage preview = rendered(box.ImageApercu);
        for (const QPoint p : {QPoint(0, 0), QPoint(38, 38), QPoint(75, 75)})
            EXPECT_EQ(preview.pixel(p) & 0xFFFFFF, panel.rgb() & 0xFFFFFF);
        EXPECT_EQ(box.LabelMotifs->text(), QStringLiteral("Pas de remplissage"));
        // Horizontal lines: both colours show in a column of the preview.
        click(box.PatternThumbs[12]);
        EXPECT_EQ(box.LabelMotifs->text(), QStringLiteral("Lignes horizontales"));
        const QImage lines = rendered(box.ImageApercu);
        bool blue = false, yellow = false;
        for (int y = 0; y < 76; ++y) {
            blue |= (lines.pixel(38, y) & 0xFFFFFF) == 0x0000FFu;
            yellow |= (lines.pixel(38, y) & 0xFFFFFF) == 0xFFFF00u;
        }
        EXPECT_TRUE(blue && yellow);
        const QImage before = box.PatternThumbs[12]->Normal();
        box.ThicknessItemClick(4);
        EXPECT_EQ(box.BkgBrushStyleWidth, 4);
        EXPECT_NE(box.PatternThumbs[12]->Normal(), before);
        click(box.ButtonOk);
    });
}

// A chooser run with nothing but its own defaults shows its patterns: silver lines on white,
// never black on black.
TEST_F(TextureBoxTest, PatternsShowOnTheirGroundWithTheDefaults)
{
    TMyTextureDialog d;
    d.BkgStyle = bksColor;
    run(d, [&](TMyTextureBox &box) {
        box.PageControl1->setCurrentWidget(box.TabSheetMotifs);
        for (int cell : {12, 13, 18, 39}) {
            const QImage thumb = box.PatternThumbs[size_t(cell)]->Normal();
            std::set<QRgb> colours;
            for (int y = 0; y < thumb.height(); ++y)
                for (int x = 0; x < thumb.width(); ++x)
                    colours.insert(thumb.pixel(x, y) & 0xFFFFFF);
            EXPECT_GE(colours.size(), 2u) << cell;
            EXPECT_TRUE(colours.count(0xFFFFFFu)) << cell << ": the white ground";
            EXPECT_FALSE(colours.count(0u)) << cell << ": nothing black";
        }
    });
}

// File names: a free name beside an existing one, and a texture name cut to a safe base name.
TEST_F(TextureBoxTest, SafeNamesAndFreeNames)
{
    const std::pair<QString, QString> names[] = {
        {QStringLiteral("wood.bmp"), QStringLiteral("wood.bmp")},
        {QStringLiteral("../../etc/passwd"), QStringLiteral("passwd.bmp")},
        {QStringLiteral("C:\\pics\\stone.jpg"), QStringLiteral("stone.jpg")},
        {QStringLiteral(".."), QStringLiteral("texture.bmp")},
        {QString(), QStringLiteral("texture.bmp")},
        {QStringLiteral("a..b.png"), QStringLiteral("ab.png")},
    };
    for (const auto &[in, out] : names)
        EXPECT_EQ(SafeTextureFileName(in), out) << in.toStdString();

    const QString folder = dir.filePath(QStringLiteral("free"));
    QDir().mkpath(folder);
    auto write = [](const QString &path, const QByteArray &bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write(folder + QStringLiteral("/a.bmp"), "one");
    write(dir.filePath(QStringLiteral("src.bmp")), "two");
    write(dir.filePath(QStringLiteral("same.bmp")), "one");
    QString existing;
    EXPECT_EQ(FreeFileNameIn(folder, QStringLiteral("a.bmp"), dir.filePath(QStringLiteral("src.bmp")), &existing),
              folder + QStringLiteral("/a_2.bmp"));
    EXPECT_TRUE(existing.isEmpty());
    EXPECT_EQ(FreeFileNameIn(folder, QStringLiteral("a.bmp"), dir.filePath(QStringLiteral("same.bmp")), &existing),
              folder + QStringLiteral("/a.bmp"));
    EXPECT_EQ(existing, folder + QStringLiteral("/a.bmp"));
}

// Added texture files are copied into the user folder without replacing a different file of
// the same name; a listed name is skipped; the list's flag is raised.
TEST_F(TextureBoxTest, AddedTexturesNeverOverwrite)
{
    const QString user = fillPictureFiles().UserTexturesFolder();
    QDir().mkpath(user);
    QImage red(4, 4, QImage::Format_RGB32), green(5, 3, QImage::Format_RGB32);
    red.fill(Qt::red);
    green.fill(Qt::green);
    ASSERT_TRUE(red.save(user + QStringLiteral("/stone.bmp"), "BMP"));
    QDir().mkpath(dir.filePath(QStringLiteral("pics")));
    const QString stone = dir.filePath(QStringLiteral("pics/stone.bmp"));
    const QString tex1 = dir.filePath(QStringLiteral("pics/tex1.bmp"));
    ASSERT_TRUE(green.save(stone, "BMP"));
    ASSERT_TRUE(green.save(tex1, "BMP"));
    const QString broken = dir.filePath(QStringLiteral("pics/broken.bmp"));
    {
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
    }
    SetFillPictureFileChooser([&](QWidget *, const QString &title, const QString &, const QString &, const QString &,
                                  bool multiple) {
        EXPECT_EQ(title, QStringLiteral("Ouverture d'une image..."));
        EXPECT_TRUE(multiple);
        return QStringList{tex1, broken, stone};
    });
    TMyTextureDialog d;
    d.BkgStyle = bksTexture;
    d.SetTabTextures(textures(2));
    const bool ok = run(d, [&](TMyTextureBox &box) {
        box.PageControl1->setCurrentWidget(box.TabSheetTextures);
        click(box.ButtonAutreTexture);
        EXPECT_EQ(box.TabTextures.size(), 3u); // tex1.bmp is listed already, broken.bmp unreadable
        EXPECT_EQ(dialogs.LastCaption, QStringLiteral("Chargement de l'image impossible!"));
        EXPECT_EQ(box.TextureThumbCount, 3);
        EXPECT_EQ(box.SelectedTexture(), 2);
        EXPECT_EQ(box.PageControl1->tabText(box.PageControl1->indexOf(box.TabSheetTextures)),
                  QStringLiteral("Textures (3)"));
        click(box.ButtonOk);
    });
    ASSERT_TRUE(ok);
    ASSERT_TRUE(d.TabTexturesHasChanged());
    ASSERT_EQ(d.TabTextures().size(), 3u);
    const TTexture &added = d.TabTextures()[2];
    EXPECT_EQ(added.FileName, user + QStringLiteral("/stone_2.bmp"));
    EXPECT_EQ(added.Name, QStringLiteral("stone_2.bmp"));
    EXPECT_TRUE(added.IsUser);
    EXPECT_EQ(d.TextureName, added.Name);
    // The file that was there keeps its picture.
    QImage kept(user + QStringLiteral("/stone.bmp"));
    EXPECT_EQ(kept.size(), QSize(4, 4));
    EXPECT_EQ(kept.pixel(1, 1) & 0xFFFFFF, 0xFF0000u);
}

// A document's texture missing from the library is appended and saved under a safe base name
// inside the user folder, beside (not over) a file of that name; the list is not "changed".
TEST_F(TextureBoxTest, CurrentTextureIsSavedSafely)
{
    const QString user = fillPictureFiles().UserTexturesFolder();
    QDir().mkpath(user);
    QImage old(3, 3, QImage::Format_RGB32);
    old.fill(Qt::red);
    ASSERT_TRUE(old.save(user + QStringLiteral("/evil.bmp"), "BMP"));
    QImage picture(7, 5, QImage::Format_RGB32);
    picture.fill(QColor(0, 0, 255));
    TMyTextureDialog d;
    d.BkgStyle = bksTexture;
    d.BBkgColor = true;
    d.TextureIndice = 0;
    d.TextureName = QStringLiteral("../../evil");
    d.SetTextureBitMap(picture);
    d.SetTabTextures(textures(2));
    const bool ok = run(d, [&](TMyTextureBox &box) {
        ASSERT_EQ(box.TabTextures.size(), 3u);
        EXPECT_EQ(box.TabTextures[2].FileName, user + QStringLiteral("/evil_2.bmp"));
        EXPECT_EQ(box.TextureThumbCount, 3);
        EXPECT_EQ(box.SelectedTexture(), 2);
        EXPECT_FALSE(box.TabTexturesHasChanged);
        click(box.ButtonOk);
    });
    ASSERT_TRUE(ok);
    EXPECT_FALSE(d.TabTexturesHasChanged());
    EXPECT_EQ(d.TextureName, QStringLiteral("evil_2.bmp"));
    EXPECT_EQ(QImage(user + QStringLiteral("/evil.bmp")).size(), QSize(3, 3));
    EXPECT_EQ(QImage(user + QStringLiteral("/evil_2.bmp")).size(), QSize(7, 5));
    // Nothing was written outside the user folder.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("evil"))));
}

// "Gérer les textures ..." runs the manager on the chooser's list; a list changed there
// replaces the thumbnails, selects the last one and is handed back on Ok.
TEST_F(TextureBoxTest, ManagerChangesTheList)
{
    const QString stock = dir.filePath(QStringLiteral("stock")), user = dir.filePath(QStringLiteral("user")),
                  other = dir.filePath(QStringLiteral("other"));
    for (const QString &f : {stock, user, other})
        QDir().mkpath(f);
    SetTextureFolders(stock, user, other);
    TArrayTTexture list = textures(4);
    for (TTexture &t : list) {
        t.FileName = user + QLatin1Char('/') + t.Name;
        t.IsUser = true;
        ASSERT_TRUE(t.Bitmap.save(t.FileName, "BMP"));
    }
    TMyTextureDialog d;
    d.BkgStyle = bksGradient;
    d.SetTabTextures(list);
    int managerRuns = 0;
    setModalFormRunner([&](TModalForm &form) {
        if (auto *m = dynamic_cast<TFTexturesManager *>(&form)) {
            ++managerRuns;
            m->show();
            m->SelectEntries({0});
            m->TBItemSuppr->trigger();
            QTest::mouseClick(m->ButtonOk, Qt::LeftButton);
            m->hide();
            return m->ModalResult();
        }
        auto &box = static_cast<TMyTextureBox &>(form);
        box.show();
        box.PageControl1->setCurrentWidget(box.TabSheetTextures);
        EXPECT_EQ(box.TextureThumbCount, 4);
        QTest::mouseClick(box.ButtonTexturesManager, Qt::LeftButton);
        EXPECT_TRUE(box.TabTexturesHasChanged);
        EXPECT_EQ(box.TextureThumbCount, 3);
        EXPECT_EQ(box.SelectedTexture(), 2);
        EXPECT_EQ(box.TextureName, QStringLiteral("tex3.bmp"));
        EXPECT_EQ(box.PageControl1->tabText(box.PageControl1->indexOf(box.TabSheetTextures)),
                  QStringLiteral("Textures (3)"));
        QTest::mouseClick(box.ButtonOk, Qt::LeftButton);
        return box.ModalResult();
    });
    const bool ok = d.execute();
    SetTextureFolders({}, {}, {});
    TextureLibrary().clear();
    ASSERT_TRUE(ok);
    EXPECT_EQ(managerRuns, 1);
    ASSERT_TRUE(d.TabTexturesHasChanged());
    ASSERT_EQ(d.TabTextures().size(), 3u);
    EXPECT_EQ(d.TabTextures()[0].Name, QStringLiteral("tex1.bmp"));
    EXPECT_EQ(d.BkgStyle, bksTexture);
    EXPECT_EQ(d.TextureName, QStringLiteral("tex3.bmp"));
}

// A picture from a file and from the clipboard; the recent list takes the file.
TEST_F(TextureBoxTest, PictureFromFileAndClipboard)
{
    QImage picture(64, 32, QImage::Format_RGB32);
    picture.fill(QColor(0, 128, 0));
    const QString file = dir.filePath(QStringLiteral("wide.bmp"));
    ASSERT_TRUE(picture.save(file, "BMP"));
    SetFillPictureFileChooser(
        [&](QWidget *, const QString &, const QString &, const QString &, const QString &, bool multiple) {
            EXPECT_FALSE(multiple);
            return QStringList{file};
        });
    QStringList recent;
    TMyTextureDialog d;
    d.MRUImagesList = &recent;
    const bool ok = run(d, [&](TMyTextureBox &box) {
        box.PageControl1->setCurrentWidget(box.TabSheetBitMap);
        box.TBSubmenuItemImageSelectPopup();
        box.TBItemBitMapObjectFile->trigger();
        EXPECT_EQ(box.ImageBitMap.size(), QSize(64, 32));
        EXPECT_EQ(box.LabelImageBitMap->text(), QStringLiteral(" (64x32)"));
        EXPECT_TRUE(box.CheckBoxBkgBrushBitMapLocked->isVisible());
        // The picture keeps its proportions in the room inside the panel's frame (307 x 201 at
        // the design size: 307 x 153.5, rounded; wider when the form opens wider).
        const QSize room = box.PanelImage->size() - QSize(2, 2);
        ASSERT_GE(room.width(), 307);
        ASSERT_LE(room.width(), 2 * room.height());
        EXPECT_EQ(box.ImageShowBitMap->width(), room.width());
        EXPECT_NEAR(box.ImageShowBitMap->height(), room.width() / 2.0, 1);
        // The clipboard's picture replaces it; the item is usable only while there is one.
        QImage copied(10, 20, QImage::Format_RGB32);
        copied.fill(Qt::blue);
        QApplication::clipboard()->setImage(copied);
        box.TBSubmenuItemImageSelectPopup();
        ASSERT_TRUE(box.TBItemBitMapObjectColler->isEnabled());
        box.TBItemBitMapObjectColler->trigger();
        EXPECT_EQ(box.ImageBitMap.size(), QSize(10, 20));
        QApplication::clipboard()->clear();
        box.TBSubmenuItemImageSelectPopup();
        EXPECT_FALSE(box.TBItemBitMapObjectColler->isEnabled());
        box.TBItemBitMapObjectFile->trigger();
        click(box.ButtonOk);
    });
    ASSERT_TRUE(ok);
    EXPECT_EQ(d.BkgStyle, bksBitMap);
    EXPECT_TRUE(d.BBkgColor);
    EXPECT_EQ(d.ImageBitMap().size(), QSize(64, 32));
    EXPECT_EQ(recent, QStringList{file});
    EXPECT_EQ(fillPictureFiles().DefaultPictureExt, QStringLiteral("bmp"));
}

// The 2D window's "Dégradés, ..." item is usable once the chooser is installed, and a gradient
// confirmed in it becomes the graph's background.
class TextureBoxWindowTest : public Graph2DWindowFixture {
protected:
    void TearDown() override
    {
        setModalFormRunner({});
        SetFillChooserFactory({});
        Graph2DWindowFixture::TearDown();
    }
};

TEST_F(TextureBoxWindowTest, InstalledChooserFillsTheBackground)
{
    // The item shows in the background's colour menu; without a chooser it cannot be used.
    SetFillChooserFactory({});
    window->MakeTToolBarColors();
    emit window->TBSubmenuItemBkgColor->aboutToShow();
    QAction *fills = window->ColorPalette->FillsItem();
    ASSERT_NE(fills, nullptr);
    EXPECT_TRUE(fills->isVisible());
    EXPECT_FALSE(fills->isEnabled());
    InstallFillChooser([]() -> IPanelOwner * { return FGraphiques(); });
    emit window->TBSubmenuItemBkgColor->aboutToShow();
    fills = window->ColorPalette->FillsItem();
    EXPECT_TRUE(fills->isEnabled());

    setModalFormRunner([this](TModalForm &form) {
        auto &box = static_cast<TMyTextureBox &>(form);
        box.show();
        // The picture sources: this graph, not the clone that does not exist, no 3D graph.
        box.TBSubmenuItemImageSelectPopup();
        EXPECT_TRUE(box.TBItemBitMapObjectThisGraph->isEnabled());
        EXPECT_EQ(box.TBItemBitMapObjectThisGraph->text(), QStringLiteral("ce graphique 2D"));
        EXPECT_FALSE(box.TBItemBitMapObjectTheOtherGraph->isEnabled());
        EXPECT_FALSE(box.TBItemBitMapObjectTheGraphXD1->isEnabled());
        box.TBItemBitMapObjectThisGraph->trigger();
        EXPECT_EQ(box.ImageBitMap.size(), window->GraphBitmap()->size());
        box.PageControl1->setCurrentWidget(box.TabSheetGradients);
        QTest::mouseClick(box.findChild<QRadioButton *>(QStringLiteral("RadioButtonVertical")), Qt::LeftButton);
        box.SetStartColor(RGBColor(255, 0, 0));
        box.SetEndColor(RGBColor(0, 0, 255));
        box.MyImageClick(0);
        QTest::mouseClick(box.ButtonOk, Qt::LeftButton);
        return box.ModalResult();
    });
    fills->trigger();
    const auto &shapes = window->ObjectTables().BitMapObjects;
    ASSERT_FALSE(shapes.empty());
    const TBitMapObject &bg = *shapes.front();
    EXPECT_EQ(bg.BitMapObjectType, botGraphBackground);
    EXPECT_EQ(bg.BkgStyle, bksGradient);
    EXPECT_TRUE(bg.BBkgColor);
    EXPECT_EQ(bg.BkgGradStyle, gsVerticalTop);
    EXPECT_EQ(bg.BkgGradStartColor, RGBColor(255, 0, 0));
    // The graph shows it: red at the top, blue at the bottom.
    const QImage &picture = window->Core.Plot.GraphBitmap;
    EXPECT_GT(qRed(picture.pixel(3, 3)), 200);
    EXPECT_GT(qBlue(picture.pixel(3, 477)), 200);
}

} // namespace
