// The 3D window on the offscreen platform, where no scene can be rendered: the entry, the
// redraw's bookkeeping, the overlay objects by depth, the erase commands, the message of the
// missing capability, the parameters by name and the hosts the window joins.
#include "graph3dfixture.h"
#include "window3dfixture.h"
#include "driver3dfixture.h"

#include "controls/entries/entryrichedit.h"
#include "graph3d/scene/glrenderer.h"
#include "graph3d/scene/scenesurface.h"
#include "graph3d/state/graph3dvaluenames.h"
#include "language/compiled/cfcomposite.h"
#include "language/hosts/entryeditor.h"
#include "platform/busycursor.h"
#include "platform/messagedialog.h"
#include "platform/settingsstore.h"
#include "../../support/sentmouse.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>

#include <QTemporaryDir>

#include <stdexcept>

namespace jorvane {
namespace {

// Runs the 3D window where its scene cannot be rendered and checks what a redraw still does:
// background, overlay objects, messages, flags and the data given to the surfaces. A typical test
// makes a Window3D, types functions or changes fields, redraws with bmpDrawing and reads pixels or
// state back. Making the window already redraws once, and the failure found then is shared state,
// so tests that need a surface sampled reset render3DState first. The driver tests at the end
// check exit codes, JSON lines, messages and the saved picture.
class Window3DTest : public Window3DFixture {
protected:
    // Messages of the missing capability shown so far.
    int unavailableMessages() const { return dialogs.LastId == 15 ? dialogs.MessageCount : 0; }
};

TEST_F(Window3DTest, WithoutFrameOrFunctionThePictureIsTheBackgroundAndNothingIsRendered)
{
    Window3D w;
    w.size(200, 150);
    // With the frame off and no function there is nothing to render, so no render is tried and the
    // message count must stay where the window's own first redraw left it.
    w->Params.SetBShowRepere(false);
    w->Params.SetGraphBackColor(clTeal);
    const int messages = dialogs.MessageCount; // the window's first redraw tried its frame
    w->bmpDrawing();
    EXPECT_EQ(w->GraphBitmapImage.size(), QSize(200, 150));
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200; ++x)
            ASSERT_EQ(w.pixel(x, y), clTeal) << x << "," << y;
    EXPECT_EQ(dialogs.MessageCount, messages);
    EXPECT_FALSE(w->SceneRendered);
    // The reference range follows the shown one at camera scale 1.
    EXPECT_EQ(w->Params.XMinRef, w->Params.XMin);
    EXPECT_FALSE(w->ViewZoomed);
    EXPECT_EQ(w->RedrawDepth, 0);
}

TEST_F(Window3DTest, OverlayObjectsStackByDepth)
{
    Window3D w;
    w.size(201, 201); // 100 pixels a unit
    w->Params.SetBShowRepere(false);
    // Listed first but deeper: drawn over the other where they overlap.
    w.rectangle(-0.5, 0.5, 0.3, -0.3, clBlue, 2);
    w.rectangle(-0.3, 0.3, 0.5, -0.5, clRed, 1);
    w->bmpDrawing();
    // With 100 pixels a unit and the origin at (100, 100), the blue one covers 50 to 130 both ways
    // and the red one 70 to 150. So 65 lies in blue alone, 135 in red alone and 100 in both, where
    // depth 2 wins over depth 1.
    EXPECT_EQ(w.pixel(100, 100), clBlue); // the overlap
    EXPECT_EQ(w.pixel(65, 65), clBlue);   // the blue one alone
    EXPECT_EQ(w.pixel(135, 135), clRed);  // the red one alone
    EXPECT_EQ(w.pixel(5, 5), clWhite);
    // An empty range shows no object (and draws nothing beyond the background).
    w->Params.XMax = w->Params.XMin;
    w->bmpDrawing();
    EXPECT_EQ(w.pixel(100, 100), clWhite);
}

TEST_F(Window3DTest, AFailedRenderSaysSoAtEveryRenderAndKeepsTheObjects)
{
    Window3D w;
    w.size(120, 90);
    w.rectangle(-0.5, 0.5, 0.5, -0.5, clRed, 1);
    const int before = dialogs.MessageCount;
    w->bmpDrawing();
    w->QuickBmpDrawing();
    w->bmpDrawing();
    // One message for each of the three redraws, the quick one included: knowing that rendering is
    // unavailable does not silence the next redraw. The red object is painted all the same.
    EXPECT_EQ(dialogs.MessageCount, before + 3);
    EXPECT_EQ(dialogs.LastId, 15);
    EXPECT_EQ(dialogs.LastText, Render3DUnavailableText());
    EXPECT_TRUE(dialogs.LastText.startsWith(
        QStringLiteral("L'extension WGL_ARB_pbuffer n'est pas supportée par votre carte graphique!")));
    EXPECT_FALSE(render3DState().Render3DAvailable);
    EXPECT_FALSE(w->SceneRendered);
    EXPECT_EQ(w.pixel(60, 45), clRed);
    EXPECT_EQ(w.pixel(2, 2), clWhite);
}

TEST_F(Window3DTest, TheMessageWithItsPictureComesAtEveryRenderTillTheUserSilencesIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The choice not to show the message again is kept in the settings, so they go to a temporary
    // file: an earlier choice cannot silence the boxes counted here, and this one does not outlast
    // the test.
    setSettingsFileForTests(dir.filePath(QStringLiteral("jorvane.ini")));
    RegisterDontShowAgainDialog(15, QStringLiteral("WGL_ARB_pbufferNonSupportee"), QString());
    QtDialogs screen;
    setDialogs(&screen);
    int shown = 0;
    bool picture = false, silence = false;
    setMessageBoxRunner([&](QMessageBox &box) {
        ++shown;
        picture = !box.iconPixmap().isNull();
        if (box.checkBox())
            box.checkBox()->setChecked(silence);
        box.button(QMessageBox::Ok)->click();
        return int(QMessageBox::Ok);
    });
    {
        Window3D w; // its first redraw fails
        w->bmpDrawing();
        EXPECT_EQ(shown, 2);
        EXPECT_TRUE(picture);
        // From here the box is ticked. It still appears a third time, since it must be open for
        // the tick to be made; the two redraws after that add nothing, so the count stays at 3.
        silence = true;
        w->bmpDrawing();
        EXPECT_EQ(shown, 3);
        w->bmpDrawing();
        w->QuickBmpDrawing();
        EXPECT_EQ(shown, 3);
    }
    setMessageBoxRunner(nullptr);
    // The fixture's dialogs go back before the test ends, because screen is a local object and
    // must not stay installed once it is destroyed.
    setDialogs(&dialogs);
    FreeDontShowAgainDialogs();
    setSettingsFileForTests(QString());
}

TEST_F(Window3DTest, EnterAnalysesTheEntryAndTheEraseCommandsEmptyTheWindow)
{
    Window3D w;
    w.size(160, 120);
    w.type(QStringLiteral("x*y"));
    ASSERT_EQ(w->NbFComposite(), 1);
    EXPECT_EQ(w->Surfaces.TabHeightField.size(), 1u);
    EXPECT_EQ(w->Functions.Functions[0]->GetNature(), fnContinuous);
    EXPECT_EQ(w->StatusText(), QStringLiteral("analysé et tracé"));
    // Replace mode: the next entry takes the place of the first.
    w.type(QStringLiteral("x+y"));
    EXPECT_EQ(w->NbFComposite(), 1);
    w->cmdModeSuperpo_OnClick();
    w.type(QStringLiteral("x-y"));
    EXPECT_EQ(w->NbFComposite(), 2);
    EXPECT_TRUE(w->TBItemMoveXObjectToolBar->isVisible());
    EXPECT_TRUE(w->TBItemViewTab->isEnabled());

    w.rectangle(-0.5, 0.5, 0.5, -0.5, clRed, 1);
    w->RichEditFonction->SetAllText(QStringLiteral("x"), w->RichEditFonction->TypingFormat());
    // This command clears the functions, their surfaces, the scene's nodes and the entry, but
    // leaves the red rectangle. cmdRaz, further down, removes the rectangle too.
    w->TBItemEffacerEntreesToutes->trigger();
    EXPECT_EQ(w->NbFComposite(), 0);
    EXPECT_TRUE(w->Surfaces.TabHeightField.empty());
    EXPECT_EQ(w->Scene.Functions->Count(), 0);
    EXPECT_EQ(w->Objects.Tables.BitMapObjects.size(), 1u);
    EXPECT_TRUE(w->RichEditFonction->Text().isEmpty());
    EXPECT_FALSE(w->TBItemViewTab->isEnabled());

    w.type(QStringLiteral("x*y"));
    ASSERT_EQ(w->NbFComposite(), 1);
    w->cmdRaz->trigger();
    EXPECT_EQ(w->NbFComposite(), 0);
    EXPECT_TRUE(w->Objects.Tables.BitMapObjects.empty());
}

// The status bar's hint is "Status de l'entrée en cours" over the texts of a state, and the
// message itself over any other text (an error too long for the bar is read whole).
TEST_F(Window3DTest, TheStatusHintShowsAMessageWhole)
{
    Window3D w;
    w.size(160, 120);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.window));
    TEntryStatusBar *bar = w->StatusBarRichEditFonction[2];
    // Hovers inside the bar and returns the hint, asked for afresh at each call because it depends
    // on the text shown at that moment.
    const auto hover = [bar] { return hoverHint(bar, QPoint(6, 5)); };
    const QString state = QStringLiteral("Status de l'entrée en cours");
    w.type(QStringLiteral("x*y"));
    ASSERT_EQ(w->StatusText(), QStringLiteral("analysé et tracé"));
    EXPECT_EQ(hover(), state);
    // An error of the analysis.
    w.type(QStringLiteral("sin(x"));
    const QString error = w->StatusText();
    ASSERT_NE(error, QStringLiteral("analysé et tracé"));
    ASSERT_GT(error.size(), 1);
    EXPECT_EQ(hover(), error);
    // Typing gives "?", a state again.
    QTest::keyClick(w->RichEditFonction, Qt::Key_A);
    ASSERT_EQ(w->StatusText(), QStringLiteral("?"));
    EXPECT_EQ(hover(), state);
    w->hide();
}

TEST_F(Window3DTest, TheFunctionToolsFollowTheFunctions)
{
    Window3D w;
    // Tool 4 works on a surface and there is no function yet, so the update drops it and hides the
    // rotation button. Tool 8 does not depend on functions and stays selected.
    w->MouseToolMode = 4;
    w->UpdateTBToolBarInsererItemsState();
    EXPECT_FALSE(w->TBItemRotateFuncObjectToolBar->isVisible());
    EXPECT_EQ(w->MouseToolMode, 0);
    w->MouseToolMode = 8;
    w->UpdateTBToolBarInsererItemsState();
    EXPECT_EQ(w->MouseToolMode, 8);
}

TEST_F(Window3DTest, ARedrawCutShortByAnExceptionLeavesNoDepthOrCacheRequestBehind)
{
    Window3D w;
    w.size(80, 60);
    w.type(QStringLiteral("x*y"));
    ASSERT_EQ(w->Surfaces.TabHeightField.size(), 1u);
    // The render is tried again, and the surface's sampling throws.
    render3DState().reset();
    TGLExtHeightField &field = *w->Surfaces.TabHeightField[0];
    field.SetOnGetHeight([](float, float, int, int, float &, TVector4f &, TTexPoint &) {
        throw std::runtime_error("sampling failed");
    });
    // Marks the heights as out of date, so that the next render samples them again and reaches the
    // throwing handler.
    field.StructureChanged();
    w->Surfaces.RedrawFromCache = true;
    EXPECT_THROW(w->bmpDrawing(), std::runtime_error);
    // The depth must return to 0 although the redraw never reached its end: a count left above 0
    // could make later redraws look nested.
    EXPECT_EQ(w->RedrawDepth, 0);
    EXPECT_FALSE(w->Surfaces.RedrawFromCache);
    EXPECT_FALSE(w->ForceDataRefresh);
    // The next redraw runs as any other.
    field.SetOnGetHeight({});
    w->bmpDrawing();
    EXPECT_EQ(w->RedrawDepth, 0);
}

TEST_F(Window3DTest, ARedrawAskedWhileASurfaceIsSampledReturnsAtOnce)
{
    Window3D w;
    w.size(80, 60);
    w.type(QStringLiteral("x*y"));
    render3DState().reset();
    TGLExtHeightField &field = *w->Surfaces.TabHeightField[0];
    int nested = 0;
    // Starts at -1 so that a handler never called cannot pass for the expected 0.
    int64_t startedInside = -1;
    field.SetOnGetHeight([&](float, float, int, int, float &z, TVector4f &c, TTexPoint &) {
        z = 0.0f;
        c = {1.0f, 1.0f, 1.0f, 1.0f};
        // Only the first sample asks for redraws. The count is raised before they run, so a sample
        // taken inside them would not ask again and recurse without end.
        if (nested++ == 0) {
            const int64_t before = w->RedrawsStarted;
            w->bmpDrawing();
            w->QuickBmpDrawing();
            startedInside = w->RedrawsStarted - before;
        }
    });
    field.StructureChanged();
    w->bmpDrawing();
    EXPECT_GT(nested, 1);
    EXPECT_EQ(startedInside, 0);
    EXPECT_EQ(w->RedrawDepth, 0);
    EXPECT_FALSE(TSceneRenderer::Rendering());
}

TEST_F(Window3DTest, TheRedrawShowsADomainWithoutExtentAsAWireOrAsPoints)
{
    Window3D w;
    w.size(80, 60);
    w.type(QStringLiteral("x*y"));
    ASSERT_EQ(w->NbFComposite(), 1);
    CFcomposite &f = *w->Functions.Functions[0];
    TGLExtHeightField &field = *w->Surfaces.TabHeightField[0];
    // Kept because the cases write into the same function: the last one has to get back the real
    // extent and steps altered by those before it.
    const TComplexData xMax = f.XMax;
    const std::int32_t nx = f.NXStep, ny = f.NYStep;
    struct Case {
        std::uint8_t mode;
        bool flatX, noSteps;
        std::uint8_t expected;
        bool wire, points;
    };
    // Without extent in x, the surface mode 1 becomes the wire mode 2, and mode 5 becomes the
    // points mode 4. Without steps, mode 3 becomes 4 too. The last case has both extent and steps
    // and keeps mode 1, which shows that the wire and points options are taken away again.
    for (const Case &c : {Case{1, true, false, 2, true, false}, Case{5, true, false, 4, false, true},
                          Case{3, false, true, 4, false, true}, Case{1, false, false, 1, false, false}}) {
        // Set again for each case, since the redraw writes the mode it settled on back into the
        // function.
        f.ShowMode = c.mode;
        f.XMax = c.flatX ? f.XMin : xMax;
        f.NXStep = c.noSteps ? 0 : nx;
        f.NYStep = c.noSteps ? 0 : ny;
        w->bmpDrawing();
        const TExtHeightFieldOptions o = field.Options();
        EXPECT_EQ(f.ShowMode, c.expected) << int(c.mode);
        EXPECT_EQ(HasHeightFieldOption(o, ehfoSurface), c.expected == 1) << int(c.mode);
        EXPECT_EQ(HasHeightFieldOption(o, ehfoWireFrame), c.wire) << int(c.mode);
        EXPECT_EQ(HasHeightFieldOption(o, ehfoPoints), c.points) << int(c.mode);
    }
}

TEST_F(Window3DTest, ASurfaceIsPaintedOnlyWithAPictureWhichReachesTheSceneOnce)
{
    Window3D w;
    w.size(80, 60);
    w.type(QStringLiteral("x*y"));
    ASSERT_EQ(w->NbFComposite(), 1);
    CFcomposite &f = *w->Functions.Functions[0];
    TGLExtHeightField &field = *w->Surfaces.TabHeightField[0];
    ASSERT_NE(w->SurfaceNode(0), nullptr);
    const TSceneMaterial &material = w->SurfaceNode(0)->Material;
    f.ShowMode = 1;
    // Picture mode with an empty picture: the surface must fall back to its colours instead of
    // being textured with nothing.
    f.TextureModeFComposite3D = tmfBitMap;
    f.TextureBitMap = QImage();
    w->bmpDrawing();
    EXPECT_FALSE(material.TextureEnabled);
    EXPECT_EQ(field.ColorMode(), hfcmAmbientAndDiffuse);

    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    f.TextureBitMap = picture;
    f.TextureChanged = true;
    f.TextureBTransparent = true;
    f.TextureTransparence = 0.3f;
    w->bmpDrawing();
    EXPECT_TRUE(material.TextureEnabled);
    EXPECT_EQ(field.ColorMode(), hfcmNone);
    EXPECT_TRUE(HasHeightFieldOption(field.Options(), ehfoTextureCoordinates));
    EXPECT_EQ(material.BlendingMode, bmTransparency);
    // Transparency is the opposite of alpha: 1 - 0.3 = 0.7.
    EXPECT_NEAR(material.FrontDiffuseAlpha, 0.7f, 1e-6f);
    EXPECT_EQ(material.TextureImage.size(), QSize(4, 4));
    EXPECT_FALSE(f.TextureChanged);
    // Later redraws leave the scene's copy alone.
    w->SurfaceNode(0)->Material.TextureImage = QImage();
    f.TextureBTransparent = false;
    w->bmpDrawing();
    // The scene's copy was emptied by hand, so a second copy would show up here. With
    // TextureChanged false it stays empty, though the function still has its picture.
    EXPECT_TRUE(material.TextureImage.isNull());
    EXPECT_EQ(material.BlendingMode, bmOpaque);
    EXPECT_EQ(material.FrontDiffuseAlpha, 1.0f);
}

TEST_F(Window3DTest, AZoomedCameraLeavesTheReferenceRange)
{
    Window3D w;
    w->Params.SetCameraScale(2.0f);
    // A marker value: at camera scale 2 the redraw must leave it alone, and back at scale 1 it is
    // overwritten with XMin. The reference range thus keeps the last unzoomed range.
    w->Params.XMinRef = -3;
    w->bmpDrawing();
    EXPECT_TRUE(w->CameraZoomed);
    EXPECT_EQ(w->Params.XMinRef, -3);
    EXPECT_TRUE(w->ViewZoomed);
    w->Params.SetCameraScale(1.0f);
    w->bmpDrawing();
    EXPECT_FALSE(w->CameraZoomed);
    EXPECT_EQ(w->Params.XMinRef, w->Params.XMin);
    EXPECT_FALSE(w->ViewZoomed);
}

TEST_F(Window3DTest, ANumberModeChangeMarksEveryFunctionAndDocumentsLoadingChangeNothing)
{
    Window3D w;
    w->cmdModeSuperpo_OnClick();
    w.type(QStringLiteral("x*y"));
    w.type(QStringLiteral("x+y"));
    // Clears marks left by the typing, which would hide whether the redraws below set them.
    for (const auto &f : w->Functions.Functions)
        f->SetToRecompute(false);
    busyState().DocumentLoading = true;
    // The mode changes while a document is loading, and the redraw marks nothing. The change is
    // not lost: the first redraw after the load still finds it, marks both functions and records
    // the new mode.
    evalState().BNumberModeReal = !evalState().BNumberModeReal;
    w->bmpDrawing();
    for (const auto &f : w->Functions.Functions)
        EXPECT_FALSE(f->NeedsRecompute);
    busyState().DocumentLoading = false;
    w->bmpDrawing();
    for (const auto &f : w->Functions.Functions)
        EXPECT_TRUE(f->NeedsRecompute);
    EXPECT_EQ(w->NumberModeAtRedraw, evalState().BNumberModeReal);
}

TEST_F(Window3DTest, ParametersAreSetByTheirRecordNames)
{
    TGraph3DState s;
    EXPECT_TRUE(SetGraph3DParameter(s, QStringLiteral("AxeYVisible"), QStringLiteral("0")));
    EXPECT_FALSE(s.Axes[1].Visible);
    // The axis letter picks the index, X 0, Y 1 and Z 2, and a decimal comma is accepted.
    EXPECT_TRUE(SetGraph3DParameter(s, QStringLiteral("GradAxeZStep"), QStringLiteral("0,5")));
    EXPECT_FLOAT_EQ(s.GradAxes[2].Step, 0.5f);
    // Red is the low byte of a colour, so 0xFF is pure red.
    EXPECT_TRUE(SetGraph3DParameter(s, QStringLiteral("GraphBackColor"), QStringLiteral("0xFF")));
    EXPECT_EQ(s.GraphBackColor, clRed);
    EXPECT_TRUE(SetGraph3DParameter(s, QStringLiteral("TextAxeXValue"), QStringLiteral("abscisses")));
    EXPECT_EQ(s.TextAxes[0].Value, QStringLiteral("abscisses"));
    EXPECT_TRUE(SetGraph3DParameter(s, QStringLiteral("BShowRepere"), QStringLiteral("false")));
    EXPECT_FALSE(s.BShowRepere);
    // The pairs fail for different reasons: an unknown axis, a word that is no boolean, a value
    // too large for its field, text where a number is due, a number beyond 32 bits, and an empty
    // name.
    const char *refused[][2] = {{"AxeWVisible", "0"}, {"AxeYVisible", "peut-être"},
                                {"GradAxeXGradType", "300"}, {"GradAxeXMin", "x"},
                                {"AxeXThick", "99999999999"}, {"", "1"}};
    for (const auto &r : refused)
        EXPECT_FALSE(SetGraph3DParameter(s, QLatin1String(r[0]), QLatin1String(r[1]))) << r[0];
    // 36 names repeated for the three axes and 32 single ones make 140. Adding a parameter changes
    // this count.
    EXPECT_EQ(Graph3DParameterNames().size(), 32 + 36 * 3);
}

// A window layer installed before the 3D one: the 3D window answers for its numbers and
// contexts and hands the others on, and joins the chains only once.
struct EarlierLayer final : IGraphHost, IAnalysisWindows {
    // Remembers the number it was asked for, which proves that the question was handed on, and
    // answers null as the last link of the chain.
    IGraphWindow *GraphWindow(int n) override
    {
        Asked = n;
        return nullptr;
    }
    IEntryEditor *EntryControl(int) override { return nullptr; }
    IEntryEditor *ResultBox(int) override { return nullptr; }
    void SetAnalysisState(int context, int) override { LastContext = context; }
    void LabelErreurHasNewText(int, const QString &) override {}
    int LastContext = -1;
    int Asked = 0;
};

TEST_F(Window3DTest, TheWindowJoinsTheHostChainsOnce)
{
    EarlierLayer earlier;
    setGraphHost(&earlier);
    setAnalysisWindows(&earlier);
    {
        Window3D w;
        EXPECT_EQ(graphWindow(gwMain3D), static_cast<IGraphWindow *>(w.window));
        EXPECT_EQ(graphWindow(gwMain2D), nullptr);
        EXPECT_EQ(earlier.Asked, gwMain2D);
        EXPECT_TRUE(GraphHostInstalled(&earlier));
        analysisWindows()->SetAnalysisState(acGraph2D, 5);
        EXPECT_EQ(earlier.LastContext, acGraph2D);
        analysisWindows()->SetAnalysisState(acGraph3D, 5);
        EXPECT_EQ(w->AnalysisState, 5);
    }
    // Made again: still one link per layer, nothing loops.
    Window3D again;
    EXPECT_EQ(graphWindow(gwMain3D), static_cast<IGraphWindow *>(again.window));
    EXPECT_EQ(graphWindow(9), nullptr);
    EXPECT_EQ(earlier.Asked, 9);
    // The link after the 3D layer is still the earlier one. A second 3D link, added by the second
    // window, would show up here.
    EXPECT_EQ(analysisWindows()->NextAnalysisWindows(), &earlier);
    // The earlier layer is a local object, so both chains are emptied before it goes.
    setGraphHost(nullptr);
    setAnalysisWindows(nullptr);
}

// ---------------------------------------------------------------- the headless driver

TEST(Graph3DDriverTest, OffscreenTheDriverSaysItCannotDrawAndShowsTheBackground)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString png = dir.filePath(QStringLiteral("s.png"));
    const Driver3DRun r = RunDriver3D({QStringLiteral("--size"), QStringLiteral("641x481"),
                                       QStringLiteral("--png"), png},
                                      "x*y\n", QStringLiteral("offscreen"));
    ASSERT_EQ(r.ExitCode, 0) << r.Errors.constData();
    ASSERT_EQ(r.Lines.size(), 1);
    EXPECT_EQ(r.Lines[0].value(QStringLiteral("functions")).toInt(), 1);
    EXPECT_FALSE(r.Lines[0].value(QStringLiteral("rendered")).toBool());
    const QString errors = QString::fromUtf8(r.Errors);
    const QString text = QStringLiteral("L'extension WGL_ARB_pbuffer n'est pas supportée par votre carte graphique!\n"
                                        "Impossible de dessiner en 3 dimensions !");
    EXPECT_TRUE(errors.contains(text));
    // A message the user may silence is printed once, under its caption (it was printed a
    // second time without it).
    EXPECT_EQ(errors.count(text), errors.count(ApplicationTitle() + QLatin1Char('\n') + text)) << r.Errors.constData();
    QImage img(png);
    ASSERT_EQ(img.size(), QSize(641, 481));
    img = img.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            ASSERT_EQ(img.pixel(x, y), 0xFFFFFFFFu) << x << "," << y;
}

TEST(Graph3DDriverTest, BadOptionsAndPicturesThatCannotBeWrittenEndTheRun)
{
    const QString offscreen = QStringLiteral("offscreen");
    const QStringList refused[] = {
        {QStringLiteral("--set"), QStringLiteral("AxeWVisible=0")},
        {QStringLiteral("--set"), QStringLiteral("AxeXVisible")},
        {QStringLiteral("--set"), QStringLiteral("GradAxeXStep=pas")},
        {QStringLiteral("--size"), QStringLiteral("10")},
    };
    // An unknown name, a setting without "=", a value that is no number and a size without a
    // height. Wrong options end the run with code 2; files that cannot be written or read, below,
    // end it with 1.
    for (const QStringList &args : refused)
        EXPECT_EQ(RunDriver3D(args, QByteArray(), offscreen).ExitCode, 2) << args.join(' ').toStdString();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString unwritable = dir.filePath(QStringLiteral("absent/s.png"));
    const Driver3DRun r = RunDriver3D({QStringLiteral("--png"), unwritable}, "x\n", offscreen);
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_FALSE(r.Errors.isEmpty());
    // A mouse file that cannot be read ends the run too.
    const Driver3DRun mouse = RunDriver3D({QStringLiteral("--mouse"), dir.filePath(QStringLiteral("absent.txt"))}, "", offscreen);
    EXPECT_EQ(mouse.ExitCode, 1);
    EXPECT_TRUE(mouse.Errors.contains("fichier de souris illisible"));
}

} // namespace
} // namespace jorvane
