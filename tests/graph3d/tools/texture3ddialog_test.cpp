// The surface-appearance dialog of the 3D graph: its arithmetic (gradient sample, scale texts
// and steps, grids), the settings it gives back, the preview's pixels, the keys of its grids,
// the scales, the pictures and the texture library, and the surface command of both 3D
// windows running it. Offscreen; the form is driven inside a modal-form runner.
#include "../window3dfixture.h"

#include "controls/colors/colorpalettemenu.h"
#include "controls/colors/colorscontainer.h"
#include "controls/widgets/modalform.h"
#include "controls/colors/mycolordialog.h"
#include "controls/textures/texturelibrary.h"
#include "controls/widgets/updown.h"
#include "graph3d/tools/texture3ddialog.h"
#include "graphwidgets/fills/texturebox.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include <functional>

using namespace jorvane;

namespace {

// ---------------------------------------------------------------- arithmetic

TEST(Texture3DArithmetic, ScaleTextsAndSteps)
{
    // ScaleText takes a factor and prints a percentage: 0.12345 is 12.345 %, cut to one decimal,
    // and a whole result such as -50 carries no decimal part.
    EXPECT_EQ(ScaleText(1), QStringLiteral("100 %"));
    EXPECT_EQ(ScaleText(0.12345), QStringLiteral("12.3 %"));
    EXPECT_EQ(ScaleText(-0.5), QStringLiteral("-50 %"));
    // Both ends of a step are percentages, not the factors ScaleText takes.
    struct Step {
        double from;
        bool up;
        double to;
    };
    // The step depends on whether the value moves away from zero or towards it, not on the sign
    // alone. From 100, up adds 10 but down takes 1; from -100 the roles swap, so up gives -99 and
    // down gives -110. Small values move by 0.1. Stepping never reaches zero from 0.1, and a zero
    // stays zero.
    const Step steps[] = {{100, true, 110}, {100, false, 99},  {99, false, 98},   {5, true, 5.1},
                          {1, false, 0.9},  {0.5, false, 0.4}, {-100, true, -99}, {-100, false, -110},
                          {0.1, false, 0.1}, {0, true, 0}};
    for (const Step &s : steps)
        EXPECT_DOUBLE_EQ(StepScalePercent(s.from, s.up), s.to) << s.from << (s.up ? " up" : " down");
}

TEST(Texture3DArithmetic, TypedScaleTexts)
{
    // The value of a refused text is a filler; the loop compares it only when ok is expected.
    struct Typed {
        const char *text;
        bool ok;
        double value;
    };
    // A plain 0 is raised to 0.1 and large values are held within 10000 either way. "0." is the
    // exception: it reads as 0 and is not raised, unlike "0". Comma and point both work as decimal
    // mark, and spaces inside the number are dropped, so "1 2 0 %" is 120.
    const Typed cases[] = {{"0", true, 0.1},         {"20000 %", true, 10000}, {"-20000", true, -10000},
                           {"12.345", true, 12.3},    {"12,345 %", true, 12.3}, {"0.", true, 0},
                           {"abc", false, 0},         {"1 2 0 %", true, 120}};
    for (const Typed &c : cases) {
        bool ok = false, empty = false;
        const double v = ParseScalePercent(QString::fromUtf8(c.text), ok, empty);
        EXPECT_EQ(ok, c.ok) << c.text;
        if (c.ok) {
            EXPECT_NEAR(v, c.value, 1e-9) << c.text;
        }
    }
    // Both flags start at the opposite of an empty text's outcome for empty, so the check below
    // can pass only if the call itself sets it. A lone percent sign counts as empty, not as a bad
    // number.
    bool ok = true, empty = false;
    ParseScalePercent(QStringLiteral(" %"), ok, empty);
    EXPECT_TRUE(empty);
}

TEST(Texture3DArithmetic, GradientSampleAndBlends)
{
    // The diagonal blend takes channels as byte / 256: white comes out 254.
    const QImage xy = DrawGradientSample(tgsfGradXY, clWhite, clWhite, clWhite, clWhite, QSize(2, 2));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(xy.pixel(x, y), qRgb(254, 254, 254)) << x << "," << y;
    // No style means no picture, even with usable colours and a usable size; the preview's null
    // picture for an unset gradient follows the same rule.
    EXPECT_TRUE(DrawGradientSample(tgsfNone, clWhite, clWhite, clWhite, clWhite, QSize(9, 9)).isNull());
    // Along X: colour 1 on the left, colour 2 on the right, the mid column half-way.
    const QImage gx = DrawGradientSample(tgsfGradX, RGBColor(255, 0, 0), RGBColor(0, 0, 255), 0, 0, QSize(3, 2));
    EXPECT_EQ(gx.pixel(0, 1), qRgb(255, 0, 0));
    // Half of 255 is 127.5 and rounds up to 128 in both channels; LerpColor rounds the same way at
    // the end of this test.
    EXPECT_EQ(gx.pixel(1, 0), qRgb(128, 0, 128));
    EXPECT_EQ(gx.pixel(2, 0), qRgb(0, 0, 255));
    // Along Y: colour 1 at the top, colour 4 at the bottom.
    const QImage gy = DrawGradientSample(tgsfGradY, RGBColor(0, 255, 0), 0, 0, RGBColor(0, 0, 0), QSize(2, 5));
    EXPECT_EQ(gy.pixel(0, 0), qRgb(0, 255, 0));
    EXPECT_EQ(gy.pixel(1, 4), qRgb(0, 0, 0));
    // Centred kinds: colour 2 at the rim, colour 1 at the centre.
    for (std::uint8_t style : {std::uint8_t(tgsfGradCenterEllipt), std::uint8_t(tgsfGradCenterRect)}) {
        // An odd side gives a true middle pixel: 41 columns run from 0 to 40, so 20 is the centre.
        // Loose bounds let the elliptic and the rectangular kind share the same checks.
        const QImage c = DrawGradientSample(style, RGBColor(255, 255, 255), RGBColor(0, 0, 0), 0, 0, QSize(41, 41));
        EXPECT_GT(qRed(c.pixel(20, 20)), 200) << int(style);
        EXPECT_LT(qRed(c.pixel(0, 0)), 60) << int(style);
    }
    EXPECT_EQ(LerpColor(RGBColor(0, 0, 0), RGBColor(255, 255, 255), 0.5), RGBColor(128, 128, 128));
}

TEST(Texture3DArithmetic, GridsAndPictureFit)
{
    // Shared by both tables below. Leaving the grid at an edge goes on in the neighbouring row or
    // column. Patterns: the eighth column holds just cells 42 to 46, so Left from 0 lands on the
    // end of the sixth row, 41, and Right from 46 on that row's start, 5. Textures: column five of
    // 12 has cells 4 and 9, so Down from 9 goes on at the top of the next column, which wraps to
    // 0.
    struct Move {
        int key, from, to;
    };
    // Patterns fill columns of 6, 8 columns, 47 cells.
    for (const Move &m : {Move{Qt::Key_Up, 0, 46}, Move{Qt::Key_Left, 0, 41}, Move{Qt::Key_Down, 46, 0},
                          Move{Qt::Key_Right, 46, 5}, Move{Qt::Key_Down, 0, 1}, Move{Qt::Key_Right, 0, 6}})
        EXPECT_EQ(PatternGridTarget(m.key, m.from), m.to) << m.key << " from " << m.from;
    // 12 textures in rows of 5.
    for (const Move &m : {Move{Qt::Key_Right, 4, 5}, Move{Qt::Key_Down, 9, 0}, Move{Qt::Key_Up, 0, 9},
                          Move{Qt::Key_Left, 0, 11}, Move{Qt::Key_Down, 1, 6}})
        EXPECT_EQ(TextureGridTarget(m.key, m.from, 12), m.to) << m.key << " from " << m.from;
    EXPECT_EQ(TextureScrollTop(4), 65);
    EXPECT_EQ(TextureScrollTop(3), 0);
    // 307 x 201 of room; 200 x 100 keeps the width, 153.5 goes to the even 154; centred.
    EXPECT_EQ(FittedPictureRect(QSize(309, 203), QSize(200, 100)), QRect(1, 24, 307, 154));
    // The leading space is part of the label, since callers compare the whole text.
    EXPECT_EQ(PictureSizeLabel(QImage(640, 480, QImage::Format_RGB32)), QStringLiteral(" (640x480)"));
    // The two bounds agree in their first component, 2, so the axis has no length there and is
    // read from the second component instead: 3 to 5.
    float a = 0, b = 0;
    DomainAxis(TComplexData{2, 3}, TComplexData{2, 5}, a, b);
    EXPECT_EQ(a, 3.0f);
    EXPECT_EQ(b, 5.0f);
}

// ---------------------------------------------------------------- the dialog

class Texture3DDialogTest : public Window3DFixture {
protected:
    // Puts the process-wide state the dialog reads (palette, picture files, texture folders,
    // message dialogs) into a known condition, so that no test depends on what an earlier one left
    // behind. TearDown undoes it.
    void SetUp() override
    {
        Window3DFixture::SetUp();
        ColorsContainer() = TColorsContainer();
        // The paths below are built from this folder. A fatal failure here makes GoogleTest skip
        // the test body, while TearDown still runs.
        ASSERT_TRUE(dir.isValid());
        // The reset comes before the user folder is set, so it cannot wipe the new value.
        fillPictureFiles().reset();
        fillPictureFiles().UserFolder = dir.filePath(QStringLiteral("user"));
        // The user folder is the same one given to the picture files above, so added textures and
        // chosen pictures share it. None of the three folders is created here; a test that needs
        // one on disk has to make it.
        SetTextureFolders(dir.filePath(QStringLiteral("stock")), dir.filePath(QStringLiteral("user")),
                          dir.filePath(QStringLiteral("other")));
        // From here on message dialogs are answered by this recorder; tests read LastId,
        // LastCaption and LastText from it afterwards.
        setDialogs(&numbered);
    }
    // The runner and the file chooser hold references to locals of the finished test, so they are
    // cleared before anything else can call them. The base class goes last, mirroring SetUp.
    void TearDown() override
    {
        setModalFormRunner({});
        SetFillPictureFileChooser({});
        SetTextureFolders(QString(), QString(), QString());
        fillPictureFiles().reset();
        ColorsContainer() = TColorsContainer();
        Window3DFixture::TearDown();
    }
    // Runs the dialog; act plays the user on the shown form; without a decision it is cancelled.
    bool run(TMyTexture3DDialog &d, const std::function<void(TMyTexture3DBox &)> &act)
    {
        // act is captured by reference, which holds because execute calls the runner before run
        // returns. The runner stands in for the modal loop: it returns the result code that
        // execute then acts on.
        setModalFormRunner([&act](TModalForm &form) {
            // The cast is unchecked, so this runner suits only tests in which no other modal form
            // opens. A test that also opens the colour dialog installs its own runner and tells
            // the forms apart.
            auto &box = static_cast<TMyTexture3DBox &>(form);
            // Nothing else shows the form here, and isVisible checks would fail on a hidden one.
            box.show();
            act(box);
            // mrNone means that act neither confirmed nor cancelled. A fatal assertion inside act
            // returns only from act, so it usually ends here as a cancel too, and run gives false.
            return box.ModalResult() == mrNone ? int(mrCancel) : box.ModalResult();
        });
        return d.execute();
    }
    // ASSERT_NE needs a void function and leaves only this helper, not the calling test, so a null
    // widget is reported and the test goes on without the click.
    static void click(QWidget *w)
    {
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
    }
    // The second components stay 0, so the range of both axes lies in the first ones; DomainAxis
    // shows the other case.
    static void domain(TMyTexture3DDialog &d, double x0, double x1, double y0, double y1)
    {
        d.XMin = TComplexData{x0, 0};
        d.XMax = TComplexData{x1, 0};
        d.YMin = TComplexData{y0, 0};
        d.YMax = TComplexData{y1, 0};
    }
    // Builds a library of n distinct entries whose Index equals their position. Tests rely on the
    // names (tex0.bmp, tex1.bmp, ...) and on the 8 x 6 size, both of which show up in the dialog's
    // label.
    static TArrayTTexture textures(int n)
    {
        TArrayTTexture list;
        for (int i = 0; i < n; ++i) {
            TTexture t;
            t.Bitmap = QImage(8, 6, QImage::Format_RGB32);
            t.Bitmap.fill(QColor(i % 256, 100, 200));
            t.Name = QStringLiteral("tex%1.bmp").arg(i);
            // The path leads nowhere on purpose: the pictures can come only from Bitmap, never
            // from disk.
            t.FileName = QStringLiteral("/nonexistent/") + t.Name;
            t.Index = i;
            list.push_back(t);
        }
        return list;
    }
    // A picture whose left half is red and right half blue.
    static QImage halves(int w, int h)
    {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(Qt::red);
        // With an odd width the blue part is the wider one: for 3 columns, w / 2 is 1, so column 0
        // is red and columns 1 and 2 are blue.
        for (int y = 0; y < h; ++y)
            for (int x = w / 2; x < w; ++x)
                img.setPixel(x, y, qRgb(0, 0, 255));
        return img;
    }
    // Uses EXPECT because a function that returns a value cannot hold an ASSERT; the path comes
    // back even when saving failed. Subfolders in the name must exist already, as save does not
    // create them.
    QString writePicture(const QString &name, const QImage &img) const
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(img.save(path, "BMP"));
        return path;
    }
    // Removed with its contents when the fixture goes, and each test has a fixture of its own, so
    // files written by one test are not seen by another.
    QTemporaryDir dir;
    // SetUp hands out its address, so it has to live as long as the fixture.
    NumberedDialogs numbered;
};

TEST_F(Texture3DDialogTest, CancelChangesNothing)
{
    TMyTexture3DDialog d(nullptr);
    d.TextureModeFComposite3D = tmfGrad;
    d.GradientStyle = tgsfGradX;
    d.TabTextures = textures(3);
    EXPECT_FALSE(run(d, [](TMyTexture3DBox &box) {
        box.PageControl1->setCurrentWidget(box.TabSheetMotifs);
        // Several kinds of change are made on the form: page, pattern, transparency and the
        // library flag. They stay in the form, since the dialog object takes them over only on Ok.
        click(box.PatternThumbs[5]);
        box.TextureTransparence = 0.5f;
        box.TabTexturesHasChanged = true;
        click(box.ButtonCancel);
    }));
    EXPECT_EQ(d.TextureModeFComposite3D, tmfGrad);
    EXPECT_EQ(d.GradientStyle, tgsfGradX);
    // The test never sets the style, so this is the dialog's initial value, still there although
    // pattern 5 was clicked.
    EXPECT_EQ(d.BkgBrushStyle, mbsClear);
    EXPECT_FALSE(d.TabTexturesHasChanged);
    // The window's close button too.
    EXPECT_FALSE(run(d, [](TMyTexture3DBox &box) { box.close(); }));
    EXPECT_EQ(d.TextureModeFComposite3D, tmfGrad);
}

TEST_F(Texture3DDialogTest, ModeFollowsThePageConfirmed)
{
    // modeIn is what the dialog starts with and act is what the user does before Ok; the fields
    // after it are the expected results.
    struct Case {
        const char *what;
        std::uint8_t modeIn;
        std::function<void(TMyTexture3DBox &)> act;
        std::uint8_t mode, mapping, style;
        bool bkg;
    };
    // Each case starts with sphere mapping and BBkgColor true, so a changed value was changed by
    // the confirmation. Mapping falls back to mtmmUser for the "no fill" pattern and for a
    // gradient without a style. BBkgColor comes back false in the two cases that end on tmfMotif
    // without a fill.
    const Case cases[] = {
        {"textures without selection keep the mode", tmfMotif,
         [](TMyTexture3DBox &b) { b.PageControl1->setCurrentWidget(b.TabSheetTextures); }, tmfMotif, mtmmSphere,
         tgsfNone, false},
        {"no fill pattern", tmfGrad,
         [](TMyTexture3DBox &b) {
             b.PageControl1->setCurrentWidget(b.TabSheetMotifs);
             click(b.PatternThumbs[0]);
         },
         tmfMotif, mtmmUser, tgsfNone, false},
        {"a pattern", tmfGrad,
         [](TMyTexture3DBox &b) {
             b.PageControl1->setCurrentWidget(b.TabSheetMotifs);
             click(b.PatternThumbs[12]);
         },
         tmfMotif, mtmmSphere, tgsfNone, true},
        {"gradients without a style", tmfMotif,
         [](TMyTexture3DBox &b) { b.PageControl1->setCurrentWidget(b.TabSheetGradients); }, tmfGrad, mtmmUser,
         tgsfNone, true},
        {"a texture", tmfMotif,
         [](TMyTexture3DBox &b) {
             b.PageControl1->setCurrentWidget(b.TabSheetTextures);
             click(b.TextureThumbs[1]);
         },
         tmfTexture, mtmmSphere, tgsfNone, true},
    };
    for (const Case &c : cases) {
        // A fresh dialog per case keeps one confirmation's results from becoming the next case's
        // input.
        TMyTexture3DDialog d(nullptr);
        d.TabTextures = textures(3);
        d.TextureModeFComposite3D = c.modeIn;
        d.TextureMappingModeFComposite3D = mtmmSphere;
        d.BBkgColor = true;
        EXPECT_TRUE(run(d, [&](TMyTexture3DBox &box) {
            c.act(box);
            click(box.ButtonOk);
        })) << c.what;
        EXPECT_EQ(d.TextureModeFComposite3D, c.mode) << c.what;
        EXPECT_EQ(d.TextureMappingModeFComposite3D, c.mapping) << c.what;
        EXPECT_EQ(d.GradientStyle, c.style) << c.what;
        EXPECT_EQ(d.BBkgColor, c.bkg) << c.what;
        // Each picture comes back only with its own mode.
        EXPECT_EQ(d.TextureBitMap.isNull(), c.mode != tmfTexture) << c.what;
        EXPECT_TRUE(d.ImageBitMap.isNull()) << c.what;
    }
}

TEST_F(Texture3DDialogTest, PictureComesBackOnlyWithItsMode)
{
    // The same dialog runs twice: what the first confirmation leaves in it is the input of the
    // second.
    TMyTexture3DDialog d(nullptr);
    d.TextureModeFComposite3D = tmfBitMap;
    d.ImageBitMap = halves(10, 10);
    d.TextureBitMap = halves(4, 4); // not read: the mode is not a texture
    ASSERT_TRUE(run(d, [](TMyTexture3DBox &box) {
        // The page shown at opening is derived from the mode given in.
        EXPECT_EQ(box.ActivePage(), box.TabSheetBitMap);
        EXPECT_TRUE(box.TextureBitMap.isNull());
        click(box.ButtonOk);
    }));
    EXPECT_EQ(d.TextureModeFComposite3D, tmfBitMap);
    EXPECT_EQ(d.ImageBitMap.size(), QSize(10, 10));
    EXPECT_TRUE(d.TextureBitMap.isNull());
    // This run starts with the 10 x 10 picture and tmfBitMap. Confirming a pattern must drop the
    // picture, not just change the mode.
    ASSERT_TRUE(run(d, [](TMyTexture3DBox &box) {
        box.PageControl1->setCurrentWidget(box.TabSheetMotifs);
        click(box.PatternThumbs[3]);
        click(box.ButtonOk);
    }));
    EXPECT_EQ(d.TextureModeFComposite3D, tmfMotif);
    EXPECT_TRUE(d.ImageBitMap.isNull());
}

TEST_F(Texture3DDialogTest, TransparencyEdit)
{
    TMyTexture3DDialog d(nullptr);
    d.TextureModeFComposite3D = tmfMotif;
    d.BkgBrushStyle = mbsCross;
    d.TextureBTransparent = true;
    d.TextureTransparence = 1.5f; // outside 0.01 .. 0.99: ignored
    ASSERT_TRUE(run(d, [](TMyTexture3DBox &box) {
        EXPECT_EQ(box.EditTransparence->text(), QStringLiteral("0"));
        ASSERT_TRUE(box.EditTransparence->isVisible());
        box.EditTransparence->setFocus();
        box.EditTransparence->selectAll();
        // The x and the minus sign are refused as they are typed, which leaves 150. The upper
        // bound is not applied during typing but when the edit is left.
        QTest::keyClicks(box.EditTransparence, QStringLiteral("1x5-0"));
        EXPECT_EQ(box.EditTransparence->text(), QStringLiteral("150"));
        // The event is sent directly, so the test does not depend on real focus changes offscreen,
        // and sendEvent has it handled before the next line.
        QFocusEvent out(QEvent::FocusOut); // leaving the edit commits it
        QApplication::sendEvent(box.EditTransparence, &out);
        EXPECT_EQ(box.EditTransparence->text(), QStringLiteral("99"));
        EXPECT_FLOAT_EQ(box.TextureTransparence, 0.99f);
        click(box.ButtonOk);
    }));
    EXPECT_FLOAT_EQ(d.TextureTransparence, 0.99f);
    // The 0.99 from the first run is inside the accepted range, so this time the edit shows it.
    ASSERT_TRUE(run(d, [](TMyTexture3DBox &box) {
        EXPECT_EQ(box.EditTransparence->text(), QStringLiteral("99"));
        box.EditTransparence->setFocus();
        box.EditTransparence->clear();
        // One key does two things: the empty text is read as 0 and the form closes with Ok, which
        // is why no button is clicked. Zero is a valid result here although a value read in must
        // lie within 0.01 to 0.99.
        QTest::keyClick(box.EditTransparence, Qt::Key_Return); // Enter confirms
    }));
    EXPECT_FLOAT_EQ(d.TextureTransparence, 0.0f);
}

TEST_F(Texture3DDialogTest, CommonRowFollowsThePage)
{
    TMyTexture3DDialog d(nullptr);
    d.TextureModeFComposite3D = tmfMotif;
    d.BkgBrushStyle = mbsClear;
    // The result is ignored: act makes no decision, so the run ends as a cancel.
    run(d, [](TMyTexture3DBox &box) {
        EXPECT_FALSE(box.CheckBoxShine->isEnabled());
        EXPECT_FALSE(box.CheckBoxMetallic->isEnabled());
        click(box.PatternThumbs[11]); // solid: lit, no mirror
        EXPECT_TRUE(box.CheckBoxShine->isEnabled());
        EXPECT_TRUE(box.CheckBoxBTransparent->isEnabled());
        EXPECT_FALSE(box.CheckBoxMetallic->isEnabled());
        click(box.PatternThumbs[12]);
        EXPECT_TRUE(box.CheckBoxMetallic->isEnabled());
        // No gradient style is set, so the shared boxes go grey again although a pattern is still
        // selected on the other page.
        box.PageControl1->setCurrentWidget(box.TabSheetGradients);
        EXPECT_FALSE(box.CheckBoxShine->isEnabled());
        EXPECT_FALSE(box.CheckBoxMetallic->isEnabled());
    });
}

// ---------------------------------------------------------------- preview

TEST_F(Texture3DDialogTest, PreviewLaysCopiesOverTheDomain)
{
    for (float xScale : {1.0f, -1.0f}) {
        TMyTexture3DDialog d(nullptr);
        // At scale 1 a copy is one domain unit wide, so a range of 2 holds two copies along each
        // axis and 76 pixels split into 38 each.
        domain(d, 0, 2, 0, 2);
        d.TextureModeFComposite3D = tmfBitMap;
        d.ImageBitMap = halves(40, 40);
        d.BitMapXScale = xScale;
        d.BitMapYScale = 1;
        run(d, [&](TMyTexture3DBox &box) {
            const QImage p = box.ImageApercu->Picture();
            ASSERT_EQ(p.size(), QSize(76, 76));
            // Four copies of 38 x 38: red then blue across each copy, mirrored by a negative scale.
            const QRgb left = xScale > 0 ? qRgb(255, 0, 0) : qRgb(0, 0, 255);
            const QRgb right = xScale > 0 ? qRgb(0, 0, 255) : qRgb(255, 0, 0);
            // Copies start at pixels 0 and 38 and change colour in their middle, 19 pixels
            // further. Columns 2 and 35 sample the first copy and 40 and 73 the second, all clear
            // of the seams; the three rows reach into both rows of copies.
            for (int y : {2, 40, 73}) {
                EXPECT_EQ(p.pixel(2, y), left) << xScale;
                EXPECT_EQ(p.pixel(35, y), right) << xScale;
                EXPECT_EQ(p.pixel(40, y), left) << xScale;
                EXPECT_EQ(p.pixel(73, y), right) << xScale;
            }
        });
    }
}

TEST_F(Texture3DDialogTest, EmptyFillsShowNoPreviewAndFlatDomainsDoNotDivide)
{
    TMyTexture3DDialog d(nullptr);
    domain(d, 1, 1, 0, 0); // flat both ways
    d.TextureModeFComposite3D = tmfGrad;
    run(d, [](TMyTexture3DBox &box) {
        // Gradient mode without a style has nothing to draw, so the picture is null rather than
        // blank.
        EXPECT_TRUE(box.ImageApercu->Picture().isNull());
        box.PageControl1->setCurrentWidget(box.TabSheetMotifs);
        click(box.PatternThumbs[0]);
        EXPECT_TRUE(box.ImageApercu->Picture().isNull());
        click(box.PatternThumbs[11]);
        EXPECT_EQ(box.ImageApercu->Picture().size(), QSize(76, 76));
        // The picture is handed over directly, with no file chooser, and appears in the preview
        // once its page is current.
        box.AcceptPicture(halves(10, 10));
        box.PageControl1->setCurrentWidget(box.TabSheetBitMap);
        EXPECT_EQ(box.ImageApercu->Picture().size(), QSize(76, 76));
        // Fitting a flat domain while keeping proportions divides by nothing.
        box.CheckBoxTextureAdapteSize->click();
        box.CheckBoxBitMapSizeLocked->click();
        // isfinite is false for infinity and for NaN, the results of dividing a nonzero value and
        // zero by a zero range.
        EXPECT_TRUE(std::isfinite(box.BitMapXScale));
        EXPECT_TRUE(std::isfinite(box.BitMapYScale));
    });
}

TEST_F(Texture3DDialogTest, HugeCopiesAreSampledNotMade)
{
    // 10000 % on a domain a thousandth wide asks for copies of millions of pixels a side.
    TMyTexture3DDialog d(nullptr);
    // A copy is 100 units wide on a range of 0.001, which is 100000 times the preview: 76 x 100000
    // is 7.6 million pixels a side. The preview must read the source pixel by pixel instead of
    // building that copy.
    domain(d, 0, 0.001, 0, 0.001);
    d.TextureModeFComposite3D = tmfBitMap;
    d.ImageBitMap = halves(40, 40);
    d.BitMapXScale = d.BitMapYScale = 100;
    run(d, [](TMyTexture3DBox &box) {
        const QImage p = box.ImageApercu->Picture();
        ASSERT_EQ(p.size(), QSize(76, 76));
        // The corner of the first copy shows: its red half covers the whole preview.
        EXPECT_EQ(p.pixel(75, 75), qRgb(255, 0, 0));
    });
}

TEST_F(Texture3DDialogTest, ResizingLaysOutOnceTheFrameStops)
{
    TMyTexture3DDialog d(nullptr);
    d.TextureModeFComposite3D = tmfMotif;
    run(d, [](TMyTexture3DBox &box) {
        EXPECT_EQ(box.minimumSize(), QSize(427, 444));
        // 100 wider and 50 higher than the minimum, so both directions of the layout are
        // exercised.
        box.resize(527, 494);
        EXPECT_FALSE(box.PageControl1->isVisible()); // hidden while the frame is dragged
        // The layout happens later, from the event loop. This macro keeps processing events until
        // the condition holds or its timeout ends, so the sizes below must be read after it.
        QTRY_VERIFY(box.PageControl1->isVisible());
        EXPECT_EQ(box.PageControl1->size(), QSize(443, 454));
        EXPECT_EQ(box.PanelImage->size(), QSize(409, 230));
        EXPECT_EQ(box.ButtonOk->x(), 453);
    });
}

// ---------------------------------------------------------------- gradients

TEST_F(Texture3DDialogTest, ParametricSurfacesNameTheirAxesUAndV)
{
    struct Case {
        std::uint8_t mode;
        const char *x, *y, *xy;
    };
    // IsParam3D is set in both cases: the axis names change to U and V only while the form is in
    // gradient mode, and a pattern keeps X and Y.
    for (const Case &c : {Case{tmfGrad, "U", "V", "Suivant U et V"}, Case{tmfMotif, "X", "Y", "Suivant X et Y"}}) {
        TMyTexture3DDialog d(nullptr);
        d.IsParam3D = true;
        d.TextureModeFComposite3D = c.mode;
        d.GradientStyle = tgsfGradXY;
        run(d, [&](TMyTexture3DBox &box) {
            EXPECT_EQ(box.LabelX->text(), QString::fromUtf8(c.x));
            EXPECT_EQ(box.LabelY->text(), QString::fromUtf8(c.y));
            EXPECT_EQ(box.RadioButtonGradXY->text(), QString::fromUtf8(c.xy));
            // The XY kind blends four colours, so the third chooser shows as well; the kinds along
            // one axis need just two.
            if (c.mode == tmfGrad) {
                EXPECT_TRUE(box.RadioButtonGradXY->isChecked());
                EXPECT_TRUE(box.TBSubmenuItemColor3->isVisible());
            }
        });
    }
}

TEST_F(Texture3DDialogTest, GradientKindShowsItsChoosersAndDoubleClickConfirms)
{
    TMyTexture3DDialog d(nullptr);
    d.TextureModeFComposite3D = tmfMotif;
    ASSERT_TRUE(run(d, [](TMyTexture3DBox &box) {
        box.PageControl1->setCurrentWidget(box.TabSheetGradients);
        EXPECT_FALSE(box.TBSubmenuItemColor1->isVisible());
        // A gradient along Y runs from colour 1 to colour 4, as in DrawGradientSample, so those
        // two choosers appear and the second stays hidden.
        click(box.RadioButtonGradY);
        EXPECT_TRUE(box.TBSubmenuItemColor1->isVisible());
        EXPECT_TRUE(box.TBSubmenuItemColor4->isVisible());
        EXPECT_FALSE(box.TBSubmenuItemColor2->isVisible());
        EXPECT_TRUE(box.PanelY->isVisible());
        EXPECT_FALSE(box.ImageApercu->Picture().isNull());
        QTest::mouseDClick(box.ImageGradShow, Qt::LeftButton);
    }));
    EXPECT_EQ(d.TextureModeFComposite3D, tmfGrad);
    EXPECT_EQ(d.GradientStyle, tgsfGradY);
    // A double click on a kind chooses it and confirms.
    ASSERT_TRUE(run(d, [](TMyTexture3DBox &box) {
        // The first run left the mode at tmfGrad, so the form opens on the gradients page and the
        // button can be hit without changing page.
        QTest::mouseDClick(box.RadioButtonGradCenterRect, Qt::LeftButton);
    }));
    EXPECT_EQ(d.GradientStyle, tgsfGradCenterRect);
}

TEST_F(Texture3DDialogTest, OtherColourRedrawsThePatternsOnlyWhenItChanges)
{
    Window3D w;
    TMyTexture3DDialog d(w.window);
    d.TextureModeFComposite3D = tmfMotif;
    d.BkgBrushColor = RGBColor(255, 255, 255);
    d.BkgBrushStyleColor = RGBColor(0, 0, 0);
    d.BkgBrushStyleWidth = 1;
    // The runner captures it by reference, so assigning a new colour later changes what the next
    // colour dialog answers.
    TColor answer = RGBColor(255, 255, 255);
    // Installed by hand instead of through run, because two kinds of form pass through it:
    // OtherColorClick opens the colour dialog while the texture form is still running, which
    // enters this runner a second time.
    setModalFormRunner([&](TModalForm &form) -> int {
        // The colour dialog the window opens answers for the user.
        if (auto *colour = qobject_cast<TMyColorBox *>(&form)) {
            colour->ChosenColor = answer;
            return mrOk;
        }
        auto &box = static_cast<TMyTexture3DBox &>(form);
        box.show();
        // OtherColorClick takes no argument; the chooser and the starting colour it works on are
        // set here first.
        box.ShowColorInChooser(box.TBSubmenuItemBkgColor, box.BkgBrushColor);
        // The key identifies the image's contents object, so an equal key shows that the thumbnail
        // was not drawn again, which comparing pixels could not tell from a redraw in the same
        // colours.
        const qint64 before = box.PatternThumbs[12]->Normal().cacheKey();
        box.OtherColorClick(); // the same white: nothing drawn again
        EXPECT_EQ(box.PatternThumbs[12]->Normal().cacheKey(), before);
        answer = RGBColor(0, 200, 0);
        box.OtherColorClick();
        EXPECT_EQ(box.BkgBrushColor, RGBColor(0, 200, 0));
        const QImage thumb = box.PatternThumbs[12]->Normal();
        EXPECT_NE(thumb.cacheKey(), before);
        bool green = false;
        // One green pixel in the middle column is enough: the strokes are black and one pixel
        // wide, so some of the ground stays visible between them.
        for (int y = 0; y < thumb.height(); ++y)
            green = green || thumb.pixel(thumb.width() / 2, y) == qRgb(0, 200, 0);
        EXPECT_TRUE(green);
        box.ButtonOkClick();
        return box.ModalResult();
    });
    ASSERT_TRUE(d.execute());
    EXPECT_EQ(d.BkgBrushColor, RGBColor(0, 200, 0));
}

// ---------------------------------------------------------------- keys

TEST_F(Texture3DDialogTest, ArrowKeysMoveInBothGrids)
{
    TMyTexture3DDialog d(nullptr);
    d.TextureModeFComposite3D = tmfMotif;
    d.BkgBrushStyle = mbsClear;
    d.TabTextures = textures(12);
    run(d, [](TMyTexture3DBox &box) {
        ASSERT_EQ(box.ActivePage(), box.TabSheetMotifs);
        // Keys go to a different widget on each page: EditReceiver for the patterns, the scroll
        // box for the textures. The moves repeat those of GridsAndPictureFit, now through the
        // form: 0 up to 46, down to 0, left to 41.
        QTest::keyClick(box.EditReceiver, Qt::Key_Up);
        EXPECT_EQ(box.SelectedPattern(), 46);
        QTest::keyClick(box.EditReceiver, Qt::Key_Down);
        EXPECT_EQ(box.SelectedPattern(), 0);
        QTest::keyClick(box.EditReceiver, Qt::Key_Left);
        EXPECT_EQ(box.SelectedPattern(), 41);
        EXPECT_EQ(box.BkgBrushStyle, PatternStyleOfCell(41));

        box.PageControl1->setCurrentWidget(box.TabSheetTextures);
        // The click selects the cell the next key starts from.
        click(box.TextureThumbs[4]);
        QTest::keyClick(box.ScrollBoxTextures, Qt::Key_Right);
        EXPECT_EQ(box.SelectedTexture(), 5);
        click(box.TextureThumbs[9]);
        QTest::keyClick(box.ScrollBoxTextures, Qt::Key_Down);
        EXPECT_EQ(box.SelectedTexture(), 0);
        QTest::keyClick(box.ScrollBoxTextures, Qt::Key_Left);
        EXPECT_EQ(box.SelectedTexture(), 11);
        EXPECT_EQ(box.TextureIndice, 11);
    });
}

// ---------------------------------------------------------------- scales

TEST_F(Texture3DDialogTest, ScaleEditsTypeStepAndKeepProportions)
{
    TMyTexture3DDialog d(nullptr);
    domain(d, 0, 4, 0, 2);
    d.TextureModeFComposite3D = tmfBitMap;
    d.ImageBitMap = halves(100, 100);
    d.BitMapXScale = d.BitMapYScale = 1;
    ASSERT_TRUE(run(d, [](TMyTexture3DBox &box) {
        EXPECT_EQ(box.EditBitMapXScale->text(), QStringLiteral("100 %"));
        // The edits step in percent while the fields hold factors: 100 % up gives 110 %, stored as
        // 1.1. The Down key on the Y edit gives 99 %, stored as 0.99.
        click(box.UpDownBitMapXScale->ButtonUp);
        EXPECT_EQ(box.EditBitMapXScale->text(), QStringLiteral("110 %"));
        EXPECT_FLOAT_EQ(box.BitMapXScale, 1.1f);
        box.EditBitMapYScale->setFocus();
        QTest::keyClick(box.EditBitMapYScale, Qt::Key_Down);
        EXPECT_FLOAT_EQ(box.BitMapYScale, 0.99f);

        struct Typed {
            const char *text;
            const char *shown;
            float scale;
        };
        for (const Typed &t : {Typed{"0", "0.1 %", 0.001f}, Typed{"20000", "10000 %", 100.0f},
                               Typed{"12.345", "12.3 %", 0.123f}}) {
            box.EditBitMapXScale->setText(QString::fromUtf8(t.text));
            // Return makes the edit show the value it took, so a typed 0 turns into 0.1 % and
            // 20000 into 10000 %.
            QTest::keyClick(box.EditBitMapXScale, Qt::Key_Return);
            EXPECT_EQ(box.EditBitMapXScale->text(), QString::fromUtf8(t.shown)) << t.text;
            EXPECT_FLOAT_EQ(box.BitMapXScale, t.scale) << t.text;
        }
        // A text that is no number gives the former value back.
        box.EditBitMapXScale->setText(QStringLiteral("zz"));
        EXPECT_FLOAT_EQ(box.BitMapXScale, 0.123f);

        // Locked: X from 100 % to 200 % doubles Y.
        box.EditBitMapXScale->setText(QStringLiteral("100 %"));
        box.EditBitMapYScale->setText(QStringLiteral("50 %"));
        box.CheckBoxBitMapSizeLocked->click();
        // Ticking the lock can rewrite the scales, so they are put back to a known ratio. Changing
        // the X text from 100 % to 200 % then multiplies by 2 / 1, and Y goes from 0.5 to 1.0.
        box.BitMapXScale = 1;
        box.BitMapYScale = 0.5f;
        box.EditBitMapXScale->setText(QStringLiteral("200 %"));
        EXPECT_FLOAT_EQ(box.BitMapXScale, 2.0f);
        EXPECT_FLOAT_EQ(box.BitMapYScale, 1.0f);

        // Fitted to the 4 x 2 domain with proportions kept, the square picture covers it: 4 and 4.
        box.CheckBoxTextureAdapteSize->click();
        // Width asks for 4 and height for 2; with equal scales the larger one wins, so the copy
        // runs past the domain in Y instead of leaving part of it bare.
        EXPECT_FLOAT_EQ(box.BitMapXScale, 4.0f);
        EXPECT_FLOAT_EQ(box.BitMapYScale, 4.0f);
        EXPECT_FALSE(box.PanelBitMapScale->isVisible());
        click(box.ButtonOk);
    }));
    EXPECT_TRUE(d.TextureAdapteSize);
    EXPECT_TRUE(d.BitMapSizeLocked);
    EXPECT_FLOAT_EQ(d.BitMapYScale, 4.0f);
}

TEST_F(Texture3DDialogTest, LockedScaleFromZeroKeepsTheOther)
{
    TMyTexture3DDialog d(nullptr);
    d.TextureModeFComposite3D = tmfBitMap;
    d.ImageBitMap = halves(10, 20);
    // The lock scales Y by new X over old X, which has no value when the old X is 0. Y then keeps
    // its 0.3 and X alone moves to 0.5.
    d.BitMapXScale = 0;
    d.BitMapYScale = 0.3f;
    run(d, [](TMyTexture3DBox &box) {
        box.BitMapSizeLocked = true; // locked without rewriting the scales
        box.EditBitMapXScale->setText(QStringLiteral("50 %"));
        EXPECT_FLOAT_EQ(box.BitMapXScale, 0.5f);
        EXPECT_FLOAT_EQ(box.BitMapYScale, 0.3f);
    });
}

// ---------------------------------------------------------------- pictures

TEST_F(Texture3DDialogTest, PictureSourcesAndDamagedFiles)
{
    const QString good = writePicture(QStringLiteral("good.bmp"), halves(640, 480));
    const QString bad = dir.filePath(QStringLiteral("bad.jpg"));
    {
        // The enclosing block destroys the file object, which closes it and writes its bytes out
        // before the dialog tries to read them.
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
    }
    QString answer = good;
    // answer is captured by reference: assigning another path below changes which file the next
    // choice returns.
    SetFillPictureFileChooser([&](QWidget *, const QString &, const QString &, const QString &, const QString &,
                                  bool) { return QStringList{answer}; });
    Window3D w;
    TMyTexture3DDialog d(w.window);
    d.TextureModeFComposite3D = tmfMotif;
    QStringList recent;
    d.MRUImagesList = &recent;
    ASSERT_TRUE(run(d, [&](TMyTexture3DBox &box) {
        box.PageControl1->setCurrentWidget(box.TabSheetBitMap);
        // The items get their captions and enabled state when the menu opens, so the popup handler
        // is called before they are checked.
        box.TBSubmenuItemImageSelectPopup();
        EXPECT_EQ(box.TBItemBitMapObjectTheOtherGraph->text(), QStringLiteral("l'autre graphique 3D"));
        EXPECT_FALSE(box.TBItemBitMapObjectTheOtherGraph->isEnabled()); // no clone
        EXPECT_TRUE(box.TBItemBitMapObjectThisGraph->isEnabled());
        box.CreateBitMapObject(box.TBItemBitMapObjectFile);
        EXPECT_EQ(box.LabelImageBitMap->text(), QStringLiteral(" (640x480)"));
        EXPECT_TRUE(box.CheckBoxTextureAdapteSize->isVisible());
        answer = bad;
        box.CreateBitMapObject(box.TBItemBitMapObjectFile);
        EXPECT_EQ(numbered.LastCaption, QStringLiteral("Chargement de l'image impossible!"));
        EXPECT_EQ(box.ImageBitMap.size(), QSize(640, 480)); // the former picture kept
        // Shown fitted and centred in its panel.
        box.PanelImage->resize(309, 203);
        // The panel of 309 x 203 leaves 307 x 201 inside its border. A 200 x 100 picture becomes
        // 307 x 154, and (201 - 154) / 2 = 23 rows above it put its top at 1 + 23 = 24.
        box.AcceptPicture(halves(200, 100));
        EXPECT_EQ(box.ImageShowBitMap->geometry(), QRect(1, 24, 307, 154));
        click(box.ButtonOk);
    }));
    EXPECT_EQ(d.TextureModeFComposite3D, tmfBitMap);
    // The file that failed to load does not enter the list of recent pictures.
    EXPECT_EQ(recent, QStringList{good});
}

TEST_F(Texture3DDialogTest, TheCloneConfirmsAndTakesPicturesForItself)
{
    Window3D main;
    TFGraphiques3D *clone = CreateFGraphiques3DClone();
    ASSERT_NE(clone, nullptr);
    // Pictures of their own sizes tell the two windows apart.
    main->GraphBitmapImage = QImage(120, 90, QImage::Format_RGB32);
    clone->GraphBitmapImage = QImage(200, 150, QImage::Format_RGB32);
    TMyTexture3DDialog d(clone);
    d.TextureModeFComposite3D = tmfMotif;
    ASSERT_TRUE(run(d, [&](TMyTexture3DBox &box) {
        EXPECT_EQ(box.GraphWindow, clone);
        box.TBSubmenuItemImageSelectPopup();
        EXPECT_TRUE(box.TBItemBitMapObjectTheOtherGraph->isEnabled());
        // "This" and "other" are relative to the window the dialog was made for: with the clone as
        // owner, "this" gives its 200 x 150 picture and "other" the main window's 120 x 90.
        box.CreateBitMapObject(box.TBItemBitMapObjectThisGraph);
        EXPECT_EQ(box.ImageBitMap.size(), QSize(200, 150));
        box.CreateBitMapObject(box.TBItemBitMapObjectTheOtherGraph);
        EXPECT_EQ(box.ImageBitMap.size(), QSize(120, 90));
        // A marker no real cursor position would give, so a changed value proves that the double
        // click wrote it.
        clone->MouseDownX = clone->MouseDownY = -12345;
        QTest::mouseDClick(box.PatternThumbs[7], Qt::LeftButton);
        // The double click confirms and notes the cursor in the clone's picture.
        EXPECT_NE(clone->MouseDownX, -12345);
        EXPECT_EQ(box.ModalResult(), mrOk);
    }));
    EXPECT_EQ(d.BkgBrushStyle, PatternStyleOfCell(7));
}

// ---------------------------------------------------------------- texture library

TEST_F(Texture3DDialogTest, AddingTexturesStopsAtTheLimit)
{
    // The first name repeats an entry of textures(149) and the other three are new, so one choice
    // covers the duplicate, the last free place and the refusal.
    QStringList files;
    for (const char *name : {"tex3.bmp", "new1.bmp", "new2.bmp", "new3.bmp"})
        files << writePicture(QString::fromLatin1(name), halves(8, 8));
    SetFillPictureFileChooser([&](QWidget *, const QString &, const QString &, const QString &, const QString &,
                                  bool multiple) {
        EXPECT_TRUE(multiple);
        return files;
    });
    TMyTexture3DDialog d(nullptr);
    d.TabTextures = textures(149);
    d.TextureModeFComposite3D = tmfTexture;
    // No texture is selected at the start, so the selection checked below comes from adding.
    d.TextureIndice = -1;
    ASSERT_TRUE(run(d, [](TMyTexture3DBox &box) {
        box.PageControl1->setCurrentWidget(box.TabSheetTextures);
        click(box.ButtonAutreTexture);
        // "tex3.bmp" is listed already; one more reaches 150 and the rest is refused.
        EXPECT_EQ(box.TabTextures.size(), 150u);
        EXPECT_EQ(box.TabTextures.back().Name, QStringLiteral("new1.bmp"));
        EXPECT_FALSE(box.ButtonAutreTexture->isEnabled());
        // The last texture added becomes the selected one: index 149 in a list of 150.
        EXPECT_EQ(box.SelectedTexture(), 149);
        EXPECT_EQ(box.PageControl1->tabText(box.PageControl1->indexOf(box.TabSheetTextures)),
                  QStringLiteral("Textures (150)"));
        click(box.ButtonOk);
    }));
    EXPECT_EQ(numbered.LastId, 20);
    EXPECT_EQ(numbered.LastText, QStringLiteral("Nombre maximum (150) de textures autorisé atteint!"));
    EXPECT_TRUE(d.TabTexturesHasChanged);
    EXPECT_EQ(d.TabTextures.size(), 150u);
    // The added file was copied into the user folder.
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("user/new1.bmp"))));
    // The entry points at the copy in the user folder, not at the chosen file, and its path is
    // compared in cleaned form.
    EXPECT_EQ(d.TabTextures.back().FileName, QDir::cleanPath(dir.filePath(QStringLiteral("user/new1.bmp"))));
}

TEST_F(Texture3DDialogTest, AnotherTextureStartsAtFullScaleAndTheSurfaceTextureIsAdopted)
{
    TMyTexture3DDialog d(nullptr);
    d.TabTextures = textures(4);
    d.TextureModeFComposite3D = tmfTexture;
    // The surface's texture is not in the library: it is taken in and written under its base
    // name, never over a file there.
    QDir().mkpath(dir.filePath(QStringLiteral("user")));
    // Its 3 x 3 size differs from the surface's 6 x 4 texture, so the last check can tell whether
    // this file was overwritten.
    writePicture(QStringLiteral("user/tex.bmp"), halves(3, 3));
    // Only the last part of the name counts: the folders before it are dropped, and since tex.bmp
    // is taken in the user folder the new file becomes tex_2.bmp.
    d.TextureName = QStringLiteral("../../elsewhere/tex.bmp");
    d.TextureBitMap = halves(6, 4);
    // The index lies beyond the four entries, so it cannot select anything; the selection has to
    // come from adopting the picture, which puts it at index 4.
    d.TextureIndice = 7;
    d.TextureXScale = 0.5f;
    d.TextureYScale = 2;
    ASSERT_TRUE(run(d, [](TMyTexture3DBox &box) {
        // Fatal, because the lines below take the last entry and thumbnail 4.
        ASSERT_EQ(box.TabTextures.size(), 5u);
        const TTexture &adopted = box.TabTextures.back();
        EXPECT_EQ(adopted.Name, QStringLiteral("tex_2.bmp"));
        EXPECT_TRUE(QFileInfo(adopted.FileName).isFile());
        EXPECT_EQ(box.SelectedTexture(), 4);
        EXPECT_EQ(box.EditTextureXScale->text(), QStringLiteral("50 %"));
        click(box.TextureThumbs[4]); // the same texture: scales kept
        EXPECT_FLOAT_EQ(box.TextureXScale, 0.5f);
        // Choosing a different texture resets both scales to 1, while the click on the selected
        // one above left 0.5 and 2 alone.
        click(box.TextureThumbs[1]);
        EXPECT_FLOAT_EQ(box.TextureXScale, 1.0f);
        EXPECT_FLOAT_EQ(box.TextureYScale, 1.0f);
        EXPECT_EQ(box.EditTextureYScale->text(), QStringLiteral("100 %"));
        EXPECT_EQ(box.LabelTextureFileName->text(), QStringLiteral("tex1.bmp (8x6)"));
        click(box.ButtonOk);
    }));
    EXPECT_EQ(d.TextureIndice, 1);
    EXPECT_EQ(d.TextureName, QStringLiteral("tex1.bmp"));
    EXPECT_EQ(d.TextureBitMap.size(), QSize(8, 6));
    EXPECT_FALSE(d.TabTexturesHasChanged); // adopting alone does not change the library
    // The file already there is untouched.
    QImage kept;
    ASSERT_TRUE(kept.load(dir.filePath(QStringLiteral("user/tex.bmp"))));
    EXPECT_EQ(kept.size(), QSize(3, 3));
}

// ---------------------------------------------------------------- the surface command

TEST_F(Texture3DDialogTest, BothWindowsRunItFromTheSurfaceCommand)
{
    Window3D w;
    TFGraphiques3D *clone = CreateFGraphiques3DClone();
    ASSERT_NE(clone, nullptr);
    for (TFGraphiques3D *win : {w.window, clone}) {
        // The window creates its texture dialog through this maker, so it has to be set before the
        // surface command can open one.
        ASSERT_TRUE(bool(win->Texture3DDialogMaker)) << win->objectName().toStdString();
        win->RichEditFonction->setFocus();
        // Cleared first so that the typed formula is the whole text; Return then turns it into a
        // surface.
        win->RichEditFonction->Clear();
        QTest::keyClicks(win->RichEditFonction, QStringLiteral("x*y"));
        QTest::keyClick(win->RichEditFonction, Qt::Key_Return);
        // Fatal, because Functions[0] is dereferenced after the command.
        ASSERT_EQ(win->NbFComposite(), 1) << win->objectName().toStdString();
        // Installed anew for each window, with win captured by value, so the form is checked
        // against the window whose command opened it.
        setModalFormRunner([win](TModalForm &form) {
            auto &box = static_cast<TMyTexture3DBox &>(form);
            box.show();
            EXPECT_EQ(box.GraphWindow, win);
            box.PageControl1->setCurrentWidget(box.TabSheetMotifs);
            click(box.PatternThumbs[12]);
            click(box.ButtonOk);
            return box.ModalResult();
        });
        TriggerSurfaceModify(win);
        // The choice is read from the surface itself, not from a dialog object: this covers the
        // last step, in which the window copies the confirmed settings into its function.
        const CFcomposite &f = *win->Functions.Functions[0];
        EXPECT_EQ(f.TextureModeFComposite3D, tmfMotif);
        EXPECT_EQ(f.BkgBrushStyle, PatternStyleOfCell(12));
    }
}

} // namespace
