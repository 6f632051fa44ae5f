// Printing, the print preview, the picture export and the copy of the 3D graph on the
// offscreen platform (no scene is drawn there: the objects over it are the picture).
#include "graph3dfixture.h"
#include "window3dfixture.h"

#include "common/program/options.h"
#include "common/files/picturecodecs.h"
#include "controls/pictures/fastbmpcontainer.h"
#include "controls/widgets/modalform.h"
#include "controls/pictures/picturesave.h"
#include "documents/documentcommands.h"
#include "drawing/objects/objecttables.h"
#include "graphwidgets/documents/printpage.h"
#include "platform/messagedialog.h"
#include "platform/objectclipboard.h"
#include "platform/richprint.h"
#include "platform/systemhelpers.h"
#include "settings/registrystore.h"

#include <QAction>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPageSize>
#include <QPrinter>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolBar>

#include <cmath>
#include <stdexcept>

namespace jorvane {
namespace {

// Checks output of the 3D graph window by reading pixels of a 400 by 200 picture whose halves are
// red and blue, so a single pixel tells position, scale and clipping. Print3DTest builds the
// window and sets the state it shares with the program: margins, border slot 2, printer, print
// quality and the modified flag. Printing goes through GraphPrintOn with a QImage as the paper, or
// through the window's own actions with runners answering the dialogs. Export3DTest adds canned
// answers for saving a picture. The tests then look at what was produced and at what the command
// left behind in the window.
TPrintMargins printMargins(int hundredths)
{
    TPrintMargins m;
    // The unit is a hundredth of a millimetre: 2000 is 2 cm, which the tests turn into dots as 100
    // * 2000 / 2540, or 78.7 at 100 dots per inch.
    m.Left = m.Right = m.Top = m.Bottom = hundredths;
    return m;
}

// An A4 sheet at 100 dots per inch: small enough to be a picture of the test.
TPrinterPage a4At100()
{
    TPrinterPage page;
    // A4 is 210 by 297 mm, so 8.27 by 11.69 inches, which at 100 dots per inch gives the 827 and
    // 1169 below. Resolution and sizes must change together, or the sheet is no longer A4.
    page.LX = page.LY = 100;
    page.PW = page.PageWidth = 827;
    page.PH = page.PageHeight = 1169;
    return page;
}

// Holds one window and the saved margins. The window is a member, so it exists before SetUp runs
// and is destroyed only after TearDown has cleared the runners.
class Print3DTest : public Window3DFixture {
protected:
    void SetUp() override
    {
        Window3DFixture::SetUp();
        w.size(400, 200);
        TGraph3DState &p = w->Params;
        // The ranges are 4 wide and 2 high, the same 2 to 1 as the picture, and x = 0 is the
        // middle, where the two coloured halves meet.
        p.SetXMin(-2);
        p.SetXMax(2);
        p.SetYMin(-1);
        p.SetYMax(1);
        w->QuickBmpDrawing();
        // Kept before the next line overwrites them, because the margins are global and TearDown
        // has to put them back.
        savedMargins = PageMargins();
        PageMargins() = printMargins(2000);
        PrintBorder(2) = TPrintBorder();
        CurrentPrinter().setPageSize(QPageSize(QPageSize::A4));
        // Starts at 0 so that the 1 expected after a print can only come from the print itself.
        options().PRINT_QUALITY = 0;
        // Done last, so that the sizing and the new ranges above cannot leave the work marked as
        // modified when a test begins.
        documentWindows().SetModified(false);
    }
    void TearDown() override
    {
        // The runners installed by the tests capture locals or the fixture itself, so they must be
        // dropped before those are gone. The null rectangle likewise withdraws the screen area set
        // by the preview test.
        setModalFormRunner(nullptr);
        setSavePictureDialogRunner(nullptr);
        setMessageBoxRunner(nullptr);
        SetAvailableScreenArea(QRect());
        PageMargins() = savedMargins;
        PrintBorder(2) = TPrintBorder();
        directories().reset();
        Window3DFixture::TearDown();
    }
    // A red rectangle over the left half of the picture, and a blue one over the right half.
    void halves()
    {
        // Corners are in graph units, top left then bottom right: this one runs from x = -2 to the
        // middle, and the next from the middle to x = 2.
        w.rectangle(-2, 1, 0, -1, clRed, 1);
        w.rectangle(0, 1, 2, -1, clBlue, 2);
        // Drawn at once, so that GraphBitmapImage already shows both halves when a test copies or
        // compares it.
        w->QuickBmpDrawing();
    }
    Window3D w;
    TPrintMargins savedMargins;
};

// ---------------------------------------------------------------- printout

TEST_F(Print3DTest, FirstPrintFitsThePrintableWidthFromTheCachedSurfaces)
{
    w.type(QStringLiteral("x*y"));
    halves();
    // Counted after the expression has been typed and drawn. An equal count after the print proves
    // that the surface came from the cache.
    const std::int64_t evaluations = w.evaluations();
    documentWindows().SetModified(false);
    ASSERT_FALSE(w->PrintLayout.HasLayout());
    const TPrinterPage page = a4At100();
    QImage sheet(page.PW, page.PH, QImage::Format_RGB32);
    // A new QImage holds uninitialised memory. White plays the paper and is what the samples
    // outside the picture must still find.
    sheet.fill(Qt::white);
    ASSERT_TRUE(w->GraphPrintOn(sheet, page));

    // A4 is 21 cm wide; 2 cm margins leave 17 cm, less the preview's anchors.
    const TPrintLayout &l = w->PrintLayout;
    ASSERT_TRUE(l.HasLayout());
    EXPECT_GT(l.PrintWidthCm, 16.0);
    EXPECT_LE(l.PrintWidthCm, 17.0);
    EXPECT_NEAR(l.PrintWidthCm / l.PrintHeightCm, 400.0 / 200.0, 0.02) << "the picture's proportions";
    // On the sheet, where the layout says: red on the left, blue on the right, paper outside.
    const double ox = 100 * 2000 / 2540.0;
    // PrintLeftCm and PrintTopCm start at the margin, not at the paper's edge, hence the added
    // 78.7 dots. A left of 0 gives column 78, and a width of 17 cm gives 669 dots.
    const int left = int(100 * w->PrintLeftCm / 2.54 + ox), top = int(100 * w->PrintTopCm / 2.54 + ox);
    const int width = int(100 * l.PrintWidthCm / 2.54), height = int(100 * l.PrintHeightCm / 2.54);
    // Sampled at a quarter and three quarters of the width, far from the seam and the edges. The
    // two paper samples stand 4 dots outside, so rounding by a dot changes none of them.
    EXPECT_EQ(PixelToColor(sheet.pixel(left + width / 4, top + height / 2)), clRed);
    EXPECT_EQ(PixelToColor(sheet.pixel(left + 3 * width / 4, top + height / 2)), clBlue);
    EXPECT_EQ(PixelToColor(sheet.pixel(left - 4, top + height / 2)), clWhite);
    EXPECT_EQ(PixelToColor(sheet.pixel(left + width / 2, top + height + 4)), clWhite);

    // What the print leaves: quality on, the screen drawing, nothing sampled again, the work
    // as it was, no busy cursor, the preview's place reset.
    EXPECT_EQ(options().PRINT_QUALITY, 1);
    EXPECT_FALSE(w->PrintMode);
    EXPECT_TRUE(w->PrintBitmap.isNull());
    EXPECT_EQ(w.evaluations(), evaluations);
    EXPECT_FALSE(documentWindows().Modified());
    // The level is a count, so 0 means that whatever raised it during the print also lowered it.
    EXPECT_EQ(busyState().BusyLevel, 0);
    EXPECT_DOUBLE_EQ(l.PrintWidthRatio, 1.0);
    EXPECT_EQ(w->GraphBitmapImage.size(), QSize(400, 200));
}

// Checks the pen's scaling on DrawPrintBorder alone, then the window's use of the border through a
// whole print.
TEST_F(Print3DTest, TheBorderScalesWithTheSheet)
{
    // Pen 2 for a screen picture 800 wide on a sheet 4960 wide: 2 x 2480 / 800 = 6.2, so a
    // 6-pixel pen along the rectangle 2 pixels in: columns 0 to 4 inked, the middle not.
    QImage picture(400, 200, QImage::Format_RGB32);
    picture.fill(Qt::white);
    TPrintBorder border;
    border.Width = 2;
    border.Color = clRed;
    // The picture's own width of 400 plays no part in the pen: only the sheet's 4960 and the
    // screen picture's 800 do.
    DrawPrintBorder(picture, border, 4960, 800);
    for (int x : {0, 4})
        EXPECT_EQ(PixelToColor(picture.pixel(x, 100)), clRed) << x;
    EXPECT_EQ(PixelToColor(picture.pixel(6, 100)), clWhite);
    // The right side mirrors the left: inked from column 399 in to 395, clear again by 393.
    EXPECT_EQ(PixelToColor(picture.pixel(395, 100)), clRed);
    EXPECT_EQ(PixelToColor(picture.pixel(393, 100)), clWhite);

    // The 3D window's own border (slot 2) goes round its printout; off, none.
    halves();
    const TPrinterPage page = a4At100();
    // The same window prints with the border on and then off, so the second pass also shows that
    // nothing of the first border stays behind.
    for (bool on : {true, false}) {
        PrintBorder(2).On = on;
        PrintBorder(2).Color = clLime;
        QImage sheet(page.PW, page.PH, QImage::Format_RGB32);
        sheet.fill(Qt::white);
        ASSERT_TRUE(w->GraphPrintOn(sheet, page));
        const double ox = 100 * 2000 / 2540.0;
        const int left = int(100 * w->PrintLeftCm / 2.54 + ox), top = int(100 * w->PrintTopCm / 2.54 + ox);
        bool green = false;
        // Four columns are searched because rounding may shift the edge by a dot. Only lime passes
        // the test below: white paper has too much red, and the red half has too little green.
        for (int x = left - 1; x <= left + 2; ++x)
            green = green || (qGreen(sheet.pixel(x, top + 40)) > 128 && qRed(sheet.pixel(x, top + 40)) < 128);
        EXPECT_EQ(green, on);
    }
}

// A layout has two parts: centimetres, which hold for any resolution, and the preview's offset and
// scale, which start again when the page changes.
TEST_F(Print3DTest, AnotherPageKeepsTheCentimetresAndStartsThePlaceAgain)
{
    halves();
    const TPrinterPage a4 = a4At100();
    // Left unfilled because none of its pixels are read: this first print only gives the window a
    // layout to alter.
    QImage sheet(a4.PW, a4.PH, QImage::Format_RGB32);
    ASSERT_TRUE(w->GraphPrintOn(sheet, a4));
    // The user moved and scaled the picture in the preview.
    w->PrintLeftCm = 3.0;
    w->PrintWidthCm = 10.0;
    // Any values other than 0 and 1.0 would do: they make the reset visible after the second
    // print.
    w->PrintPictureLeft = 40;
    w->PrintScaleX = 0.5;
    // The same sheet, twice as fine: the centimetres stay, the rest starts again.
    TPrinterPage fine = a4;
    // Resolution and dots double together, so the paper keeps its size in centimetres while the
    // page counts as a different one.
    fine.LX = fine.LY = 200;
    fine.PW = fine.PageWidth = 2 * a4.PW;
    fine.PH = fine.PageHeight = 2 * a4.PH;
    QImage big(fine.PW, fine.PH, QImage::Format_RGB32);
    big.fill(Qt::white);
    ASSERT_TRUE(w->GraphPrintOn(big, fine));
    EXPECT_DOUBLE_EQ(w->PrintLeftCm, 3.0);
    EXPECT_DOUBLE_EQ(w->PrintWidthCm, 10.0);
    EXPECT_EQ(w->PrintPictureLeft, 0);
    EXPECT_DOUBLE_EQ(w->PrintScaleX, 1.0);
    // 10 cm at 200 dots per inch from 3 cm past the 2 cm margin: 5 cm to 15 cm of the sheet.
    const int left = int(200 * 5.0 / 2.54), right = int(200 * 15.0 / 2.54);
    // Middle row of the picture: 2.0 is the margin in centimetres, and the top and height are read
    // back after the print.
    const int y = int(200 * (w->PrintTopCm + 2.0 + w->PrintHeightCm / 2) / 2.54);
    // The edges fall at columns 393 and 1181, so the samples are 383 and 403 on the left, 1171 and
    // 1191 on the right.
    EXPECT_EQ(PixelToColor(big.pixel(left - 10, y)), clWhite);
    EXPECT_EQ(PixelToColor(big.pixel(left + 10, y)), clRed);
    EXPECT_EQ(PixelToColor(big.pixel(right - 10, y)), clBlue);
    EXPECT_EQ(PixelToColor(big.pixel(right + 10, y)), clWhite);
}

// A null QImage refuses a painter, so the print fails after being asked for. Everything it may
// have changed beforehand must be put back.
TEST_F(Print3DTest, APrintOnADeviceThatCannotBePaintedLeavesTheWindowAsItWas)
{
    halves();
    auto &shapes = w->Objects.Tables.BitMapObjects;
    shapes[0]->IsSelect = true;
    w->GraphSelected = true;
    // Set to true here, where the first print test uses false: between them they show that the
    // flag is restored, not simply cleared.
    documentWindows().SetModified(true);
    QImage none; // no device to paint on
    EXPECT_FALSE(w->GraphPrintOn(none, a4At100()));
    EXPECT_FALSE(w->PrintMode);
    EXPECT_TRUE(w->PrintBitmap.isNull());
    // The page that could not be printed is not remembered by the window.
    EXPECT_EQ(w->PrinterPageWidth, 0);
    EXPECT_TRUE(shapes[0]->IsSelect);
    EXPECT_FALSE(shapes[1]->IsSelect);
    EXPECT_TRUE(w->GraphSelected);
    EXPECT_TRUE(documentWindows().Modified());
    EXPECT_EQ(busyState().BusyLevel, 0);
}

TEST_F(Print3DTest, PrintsOnePdfPageThroughThePrintDialog)
{
    QTemporaryDir dir;
    QPrinter &printer = CurrentPrinter();
    // The printer is shared by the whole program, so its format and file name are kept to be given
    // back below.
    const QPrinter::OutputFormat format = printer.outputFormat();
    const QString file = printer.outputFileName();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("graphe3d.pdf")));
    int asked = 0;
    // Answers the print dialog in the user's place. It captures a local counter and this fixture's
    // TearDown does not remove it, so the test does so right after the trigger.
    setSystemDialogRunner([&](QDialog &) {
        ++asked;
        return int(QDialog::Accepted);
    });
    halves();
    QAction *print = w->findChild<QAction *>(QStringLiteral("TBItemPrintGraph"));
    ASSERT_TRUE(print);
    EXPECT_EQ(print->text(), QStringLiteral("I&mprimer le graphique..."));
    print->trigger();
    setSystemDialogRunner(nullptr);
    // The name goes back before the format, because setting a file name can itself switch the
    // printer's format.
    printer.setOutputFileName(file);
    printer.setOutputFormat(format);
    EXPECT_EQ(asked, 1);
    QFile pdf(dir.filePath(QStringLiteral("graphe3d.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    EXPECT_EQ(options().PRINT_QUALITY, 1);
}

TEST_F(Print3DTest, AResizeDropsTheLayout)
{
    // The window is shown and its events handled first, so that its opening resizes are over
    // before a layout exists to be dropped.
    w->show();
    QCoreApplication::processEvents();
    w->cmdApercu(w.window);
    ASSERT_TRUE(w->PrintLayout.HasLayout());
    // A copy, not a reference, so the comparison below is against the values before the redraw.
    const TPrintLayout kept = w->PrintLayout;
    // Drawn again at the same size: the layout stays.
    w->QuickBmpDrawing();
    EXPECT_DOUBLE_EQ(w->PrintLayout.PrintWidthCm, kept.PrintWidthCm);
    // The picture given back to the window, then its panel made larger.
    w->SetImageSize(0, 0);
    w->ImageGraphique->setFixedSize(460, 240);
    // The new size reaches the window through resize events, so the layout is dropped only once
    // these are processed.
    QCoreApplication::processEvents();
    EXPECT_FALSE(w->PrintLayout.HasLayout());
    // The next preview fits the new picture, once drawn.
    w->QuickBmpDrawing();
    w->cmdApercu(w.window);
    // The new proportion is 1.917 and the old one 2, so a tolerance of 0.02 tells a fresh fit from
    // a kept layout.
    EXPECT_NEAR(w->PrintLayout.PrintWidthCm / w->PrintLayout.PrintHeightCm, 460.0 / 240.0, 0.02);
}

// ---------------------------------------------------------------- preview

TEST_F(Print3DTest, ThePreviewShowsTheUnmarkedPictureAndPutsEverythingBack)
{
    halves();
    auto &shapes = w->Objects.Tables.BitMapObjects;
    shapes[1]->IsSelect = true;
    w->GraphSelected = true;
    // Redrawn so that the selection marks really are in the picture before the preview has to take
    // them out.
    w->QuickBmpDrawing();
    documentWindows().SetModified(true);
    // The preview's sheet follows the real screen width, so the expected value is computed from
    // it: 800 would give 312.5, cut to 312.
    const int screenWidth = QGuiApplication::primaryScreen()->geometry().width();
    SetAvailableScreenArea(QRect(0, 0, screenWidth, 5000)); // room for the whole sheet
    QString caption;
    int sheetWidth = 0;
    bool unmarked = false, selected = true;
    // Runs in place of the modal loop. The form and the cleared selection last only as long as the
    // command, so they are read here into locals and checked afterwards.
    setModalFormRunner([&](TModalForm &f) {
        auto &preview = static_cast<TFApercu &>(f);
        caption = preview.windowTitle();
        sheetWidth = preview.PanelApercu->width();
        selected = shapes[1]->IsSelect || w->GraphSelected;
        // The window's picture must equal the preview's while nothing is selected, so both are
        // without marks at that moment.
        unmarked = w->GraphBitmapImage == preview.FContainer->Bitmap();
        return int(mrCancel);
    });
    QAction *item = w->findChild<QAction *>(QStringLiteral("TBItemShowBeforePrint"));
    ASSERT_TRUE(item);
    item->trigger();
    EXPECT_EQ(caption, QStringLiteral("Aperçu avant impression du graphique 3D"));
    // A portrait sheet is 400 pixels wide on a screen 1024 wide.
    EXPECT_EQ(sheetWidth, int(std::trunc(screenWidth * 400.0 / 1024)));
    EXPECT_FALSE(selected);
    EXPECT_TRUE(unmarked);
    EXPECT_TRUE(shapes[1]->IsSelect);
    EXPECT_TRUE(w->GraphSelected);
    EXPECT_TRUE(documentWindows().Modified());
    EXPECT_EQ(w->Preview3D(), nullptr);
}

TEST_F(Print3DTest, AFailedPreviewPutsEverythingBack)
{
    halves();
    auto &shapes = w->Objects.Tables.BitMapObjects;
    shapes[0]->IsSelect = true;
    w->QuickBmpDrawing();
    const QImage marked = w->GraphBitmapImage;
    documentWindows().SetModified(false);
    // Records each message, then passes it on to the base class so that the silent behaviour stays
    // the same.
    struct : SilentDialogs {
        QStringList Texts;
        void ShowMessage(const QString &text, const QString &caption) override
        {
            Texts << text;
            SilentDialogs::ShowMessage(text, caption);
        }
    } shown;
    setDialogs(&shown);
    // The exception leaves from the point where the form would be shown, so the command has
    // already cleared the selection and must undo that on its way out.
    setModalFormRunner([](TModalForm &) -> int { throw std::runtime_error("no room"); });
    w->cmdApercu(nullptr);
    // The fixture's own dialogs return before the local recorder goes out of scope.
    setDialogs(&dialogs);
    EXPECT_TRUE(shown.Texts.contains(QStringLiteral("Mémoire disponible insuffisante !"))) << shown.Texts.join(u'|').toStdString();
    EXPECT_TRUE(shapes[0]->IsSelect);
    EXPECT_EQ(w->GraphBitmapImage, marked) << "the marks drawn again";
    EXPECT_FALSE(documentWindows().Modified());
    EXPECT_EQ(w->Preview3D(), nullptr);
    EXPECT_EQ(busyState().BusyLevel, 0);
}

// ---------------------------------------------------------------- picture file

class Export3DTest : public Print3DTest {
protected:
    // The base comes first because it prepares the window. The runners set afterwards replace none
    // of its own, and its TearDown removes them.
    void SetUp() override
    {
        Print3DTest::SetUp();
        directories().reset();
        LastPictureExt() = QStringLiteral("bmp");
        setMessageBoxRunner([this](QMessageBox &box) {
            messages << box.text();
            // Read at the moment of the question, so a test can change its answer between two
            // saves.
            return int(answer);
        });
        setModalFormRunner([](TModalForm &) { return int(mrOk); }); // the JPEG options
    }
    // The command run; the dialog as it opened is kept and answered with name and type.
    void save(const QString &name, int type)
    {
        setSavePictureDialogRunner([=, this](TSavePictureDialog &d) {
            // Copied before the fields are overwritten: shown holds what the window proposed, not
            // what the test typed.
            shown = d;
            d.FileName = name;
            d.FilterIndex = type;
            return true;
        });
        w->ActionSaveGraphiqueExecute();
    }
    QTemporaryDir dir;
    TSavePictureDialog shown;
    QStringList messages;
    QMessageBox::StandardButton answer = QMessageBox::Yes;
};

// The type decides: a missing extension is added, and one that differs, even only in case or
// between jpg and jpeg, is replaced. Thus "x.png" saved as ptJpg becomes "x.jpg", and "vue.BMP"
// becomes "vue.bmp".
TEST_F(Export3DTest, TheChosenTypeGivesTheExtension)
{
    halves();
    const struct {
        const char *Typed;
        int Type;
        const char *Written;
    } cases[] = {{"graphe", ptGif, "graphe.gif"}, {"vue.BMP", ptBmp, "vue.bmp"}, {"x.png", ptJpg, "x.jpg"},
                 {"y.jpg", ptJpeg, "y.jpeg"}};
    for (const auto &c : cases) {
        save(dir.filePath(QLatin1String(c.Typed)), c.Type);
        QFile file(dir.filePath(QLatin1String(c.Written)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.Written;
        // Decoded from the bytes without a name, so the extension cannot help the reader.
        const QImage back = QImage::fromData(file.readAll());
        ASSERT_FALSE(back.isNull()) << c.Written;
        EXPECT_EQ(back.size(), QSize(400, 200)) << c.Written;
        // The halves survive even the lossy formats.
        const QRgb red = back.pixel(100, 100), blue = back.pixel(300, 100);
        EXPECT_GT(qRed(red), 200) << c.Written;
        EXPECT_LT(qBlue(red), 60) << c.Written;
        EXPECT_GT(qBlue(blue), 200) << c.Written;
        EXPECT_EQ(directories().lastUsedFile(FileKind::Graphs), dir.filePath(QLatin1String(c.Written)));
    }
    // None of the written names existed beforehand, so there was no replacement to ask about.
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("vue.BMP.bmp"))));
}

TEST_F(Export3DTest, TheDefaultNameTheRememberedTypeAndACancelledJpeg)
{
    LastPictureExt() = QStringLiteral("jpg");
    directories().folder(FileKind::Graphs) = dir.path();
    // Replaces the runner from SetUp: the JPEG options are now refused after the file dialog has
    // been accepted.
    setModalFormRunner([](TModalForm &) { return int(mrCancel); });
    save(dir.filePath(QStringLiteral("vue.gif")), ptJpeg);
    // With no file used yet the default name is proposed, still ending in bmp, while the filter
    // follows the remembered "jpg".
    EXPECT_EQ(shown.FileName, QStringLiteral("Graphique3D.bmp"));
    EXPECT_EQ(shown.FilterIndex, ptJpg);
    EXPECT_EQ(shown.InitialDir, dir.path());
    EXPECT_EQ(shown.Title, QStringLiteral("Enregistrement du graphique comme image..."));
    // Cancelled: nothing written, yet the name and its extension are remembered.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("vue.jpeg"))));
    EXPECT_EQ(directories().lastUsedFile(FileKind::Graphs), dir.filePath(QStringLiteral("vue.jpeg")));
    EXPECT_EQ(LastPictureExt(), QStringLiteral("jpeg"));
    // A second save, run to see what the dialog now proposes: the name and type remembered from
    // the cancelled one.
    save(dir.filePath(QStringLiteral("autre")), ptBmp);
    EXPECT_EQ(shown.FileName, dir.filePath(QStringLiteral("vue.jpeg")));
    EXPECT_EQ(shown.FilterIndex, ptJpeg);
}

TEST_F(Export3DTest, AForcedExtensionThatNamesAnotherFileAsksFirst)
{
    // The dialog was asked about "x.png"; "x.jpg" is another file the user did not choose.
    const QString kept = dir.filePath(QStringLiteral("x.jpg"));
    {
        QFile f(kept);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Plain text, so an untouched file is told from a replaced one both by its bytes and by
        // failing to load as a picture.
        f.write("les notes");
    }
    answer = QMessageBox::No;
    save(dir.filePath(QStringLiteral("x.png")), ptJpg);
    ASSERT_EQ(messages.size(), 1);
    // The question must name the file really at risk, not the "x.png" that was typed.
    EXPECT_TRUE(messages[0].contains(kept));
    QFile f(kept);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("les notes"));
    // Closed so that the next save can replace the file on platforms that lock open ones.
    f.close();
    answer = QMessageBox::Yes;
    save(dir.filePath(QStringLiteral("x.png")), ptJpg);
    EXPECT_EQ(messages.size(), 2);
    EXPECT_FALSE(QImage(kept).isNull()) << "replaced once agreed";
}

// ---------------------------------------------------------------- clipboard

TEST_F(Print3DTest, TheCopyHasNoMarks)
{
    halves();
    // The reference: the picture drawn with nothing selected.
    const QImage clean = w->GraphBitmapImage.copy();
    auto &shapes = w->Objects.Tables.BitMapObjects;
    shapes[0]->IsSelect = true;
    w->GraphSelected = true;
    w->QuickBmpDrawing();
    const QImage marked = w->GraphBitmapImage.copy();
    // Guards the test: if the marks did not show, a copy that kept them would pass as clean.
    ASSERT_NE(marked, clean) << "the selection shows";
    QAction *item = w->findChild<QAction *>(QStringLiteral("CopierLeGraphique"));
    ASSERT_TRUE(item);
    EXPECT_TRUE(w->TBSubMenuItemEdition->actions().contains(item));
    item->trigger();
    // Comparing two QImages also compares their formats, and the clipboard may hand back another
    // one, hence the conversion.
    EXPECT_EQ(ClipboardPicture().convertToFormat(QImage::Format_RGB32), clean);
    EXPECT_TRUE(shapes[0]->IsSelect);
    EXPECT_TRUE(w->GraphSelected);
    // The screen gets its marks back, so the clean picture existed only for the copy.
    EXPECT_EQ(w->GraphBitmapImage, marked);
}

TEST_F(Print3DTest, TheStandardToolBarCarriesTheTwins)
{
    auto *bar = w->findChild<QToolBar *>(QStringLiteral("TBToolbarStandardFGraphiques"));
    ASSERT_TRUE(bar);
    QStringList names;
    for (QAction *a : bar->actions())
        names << a->objectName();
    for (const char *name : {"TBItem14", "TBItem7", "TBItemApercu", "cmdPrint"})
        EXPECT_TRUE(names.contains(QLatin1String(name))) << name;
    // The same object name serves a tool bar action and a menu, and the type given to findChild
    // picks the menu.
    auto *print = w->findChild<QMenu *>(QStringLiteral("cmdPrint"));
    ASSERT_TRUE(print);
    ASSERT_TRUE(print->defaultAction());
    EXPECT_EQ(print->defaultAction()->objectName(), QStringLiteral("TBItemImprimerGraphiqueToolBar"));
    EXPECT_EQ(w->TBItemSaveGraphAsPicture->text(), QStringLiteral("Enregistrer &le graphique dans un fichier image..."));
}

} // namespace
} // namespace jorvane
