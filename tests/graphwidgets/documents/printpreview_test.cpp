#include "../../graph2d/graph2dfixture.h"
#include "platform/systemhelpers.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>

#include "../../support/pdfpages.h"
#include "controls/pictures/fastbmpcontainer.h"
#include "documents/documentcommands.h"
#include "graphwidgets/documents/printpreview.h"

using namespace jorvane;

namespace {

TPrintMargins margins(int hundredths)
{
    TPrintMargins m;
    m.Left = m.Right = m.Top = m.Bottom = hundredths;
    return m;
}

TPrinterPage landscape()
{
    TPrinterPage p;
    std::swap(p.PW, p.PH);
    std::swap(p.PageWidth, p.PageHeight);
    p.Landscape = true;
    return p;
}

} // namespace

TEST(PrintPageModel, SheetMarginsAndDefaultPlace)
{
    const TPrinterPage a4; // 600 dots per inch, 4960 x 7016
    TPrintLayout layout;
    layout.PictureWidth = 620;
    layout.PictureHeight = 400;
    const TPageModel portrait = PreparePageModel(a4, 1024, margins(2000), {620, 400}, layout);
    EXPECT_EQ(portrait.Sheet, QSize(400, 565)); // 7016 / 4960 x 400 = 565.8
    EXPECT_EQ(PreparePageModel(landscape(), 1024, margins(2000), {620, 400}, layout).Sheet.width(), 566);

    // No layout: the picture fills the printable width with the screen's aspect, 5 pixels in.
    TPrintLayout fresh;
    fresh.PictureWidth = 620;
    fresh.PictureHeight = 400;
    const TPageModel m = PreparePageModel(a4, 1024, margins(2000), {620, 400}, fresh);
    // 20 mm of a 210 mm sheet 400 pixels wide: 38 pixels each side.
    EXPECT_NEAR(m.Printable.left(), 38, 1);
    EXPECT_NEAR(m.Printable.width(), 400 - 2 * 38, 2);
    EXPECT_EQ(m.Picture.topLeft(), QPoint(5, 5));
    EXPECT_EQ(m.Picture.width(), m.Printable.width() - 10);
    EXPECT_NEAR(double(m.Picture.height()) / m.Picture.width(), 400.0 / 620, 0.01);
    ASSERT_TRUE(fresh.HasLayout());
    // Its size on paper: its share of the sheet width times 21 cm.
    EXPECT_NEAR(fresh.PrintWidthCm, 20.997 * m.Picture.width() / 400, 0.01);
    EXPECT_NEAR(fresh.PrintPosXCm, 20.997 * 5 / 400, 0.01);
    EXPECT_NEAR(fresh.PrintHeightCm / fresh.PrintWidthCm, 400.0 / 620, 0.01);

    // Reopened, the picture comes back at its place; without the layout the default again.
    const TPageModel again = PreparePageModel(a4, 1024, margins(2000), {620, 400}, fresh);
    EXPECT_LE((again.Picture.topLeft() - m.Picture.topLeft()).manhattanLength(), 1);
    EXPECT_LE(std::abs(again.Picture.width() - m.Picture.width()), 1);
    fresh.RemoveLayout();
    const TPageModel other = PreparePageModel(a4, 1024, margins(3000), {620, 400}, fresh);
    EXPECT_EQ(other.Picture.topLeft(), QPoint(5, 5));
    EXPECT_LT(other.Picture.width(), m.Picture.width());
}

TEST(PrintPageModel, ASheetTallerThanTheRoomIsMadeSmallerWithItsAspect)
{
    const TPrinterPage a4;
    TPrintLayout layout;
    // On a screen 1600 pixels wide the sheet would be 625 x 884.
    EXPECT_EQ(PreparePageModel(a4, 1600, margins(2000), {620, 400}, layout).Sheet, QSize(625, 884));
    layout.RemoveLayout();
    const TPageModel m = PreparePageModel(a4, 1600, margins(2000), {620, 400}, layout, 800);
    EXPECT_LE(m.Sheet.height(), 800);
    EXPECT_GE(m.Sheet.height(), 798);
    EXPECT_NEAR(double(m.Sheet.height()) / m.Sheet.width(), 7016.0 / 4960, 0.01);
    EXPECT_NEAR(layout.PreviewScale, double(m.Sheet.height()) / 7016, 1e-12);
    // Room enough: the sheet from the width alone.
    layout.RemoveLayout();
    EXPECT_EQ(PreparePageModel(a4, 1600, margins(2000), {620, 400}, layout, 900).Sheet, QSize(625, 884));
}

TEST(PrintPageModel, NoPrinterAndNoPicture)
{
    testApplication();
    // A picture without area makes no layout, and nothing divides by zero.
    TPrintLayout layout;
    const TPageModel m = PreparePageModel(TPrinterPage{}, 1024, margins(2000), {0, 0}, layout);
    EXPECT_GT(m.Sheet.width(), 0);
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    const TPrinterPage page = PrinterPageOf(pdf);
    EXPECT_GT(page.PW, 0);
    EXPECT_GT(page.LX, 0);
}

TEST(PrintPageModel, EditTextsAndScaleSteps)
{
    EXPECT_EQ(PreviewEditText(12.3456, QStringLiteral(" cm")), QStringLiteral("12.345 cm"));
    EXPECT_EQ(PreviewEditText(0.2, QStringLiteral(" cm")), QStringLiteral("0.2 cm"));
    EXPECT_EQ(PreviewEditText(-1.5, QStringLiteral(" cm")), QStringLiteral("-1.5 cm"));
    struct Case {
        double from;
        bool up;
        double to;
    } steps[] = {{100, true, 110}, {100, false, 99}, {10, false, 9.9}, {50, true, 51},
                 {5, true, 5.1},   {0.001, true, 0.002}, {0.001, false, 0.001}};
    for (const Case &c : steps)
        EXPECT_NEAR(jorvane::ScaleStep(c.from, c.up), c.to, 1e-9) << c.from << (c.up ? " up" : " down");
}

TEST(PrintBorderPicture, WidthScaledToTheSheet)
{
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(Qt::white);
    TPrintBorder border;
    border.Width = 3;
    border.Color = clRed;
    // 3 x (4960 / 2) / 620 = 12 pixels, on the rectangle 5 pixels in.
    DrawPrintBorder(picture, border, 4960, 620);
    EXPECT_EQ(picture.pixel(0, 150), qRgb(255, 0, 0));
    EXPECT_EQ(picture.pixel(10, 150), qRgb(255, 0, 0));
    EXPECT_EQ(picture.pixel(12, 150), qRgb(255, 255, 255));
    EXPECT_EQ(picture.pixel(399, 150), qRgb(255, 0, 0));
    EXPECT_EQ(picture.pixel(200, 10), qRgb(255, 0, 0));
    EXPECT_EQ(picture.pixel(200, 12), qRgb(255, 255, 255));
}

namespace {

class PrintPreview : public Graph2DWindowFixture {
protected:
    void SetUp() override
    {
        Graph2DWindowFixture::SetUp();
        PageMargins() = margins(2000);
        PrintBorder(0) = TPrintBorder();
        window->PrintLayout = TPrintLayout();
    }
    void TearDown() override
    {
        setModalFormRunner(nullptr);
        Graph2DWindowFixture::TearDown();
    }
    // Opens the preview; `inside` acts on the shown form.
    void preview(const std::function<void(TFApercu &)> &inside)
    {
        setModalFormRunner([&](TModalForm &f) {
            inside(static_cast<TFApercu &>(f));
            return int(mrCancel);
        });
        window->cmdApercu(nullptr);
        setModalFormRunner(nullptr);
    }
    static void typeInto(QLineEdit *edit, const QString &text)
    {
        // The number is replaced, the unit stays.
        edit->setFocus();
        edit->setCursorPosition(0);
        const int unit = int(edit->text().indexOf(u' '));
        edit->setSelection(0, unit);
        QTest::keyClicks(edit, text);
    }
};

} // namespace

TEST_F(PrintPreview, EditsOfSizeAndPosition)
{
    preview([&](TFApercu &f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Aperçu avant impression du graphique 2D"));
        EXPECT_TRUE(f.EditLargeur->text().endsWith(QStringLiteral(" cm")));
        EXPECT_EQ(f.EditScale->text(), QStringLiteral("100 %"));

        // Proportions on: the height and the scale follow a typed width.
        const double aspect = f.FHeightCm / f.FWidthCm;
        const double reference = f.FScaleRefWidthCm;
        typeInto(f.EditLargeur, QStringLiteral("12.3456"));
        EXPECT_EQ(f.EditLargeur->text(), QStringLiteral("12.345 cm"));
        EXPECT_NEAR(f.FHeightCm, 12.345 * aspect, 0.002);
        EXPECT_NEAR(f.FScale, 12.345 / reference, 1e-9);
        EXPECT_DOUBLE_EQ(window->PrintLayout.PrintWidthCm, 12.345);
        EXPECT_NEAR(f.FContainer->bmpWidth() / double(f.FContainer->FRefWidth), 12.345 / reference, 0.01);

        // Letters refused; "-" only in the positions; "0," stays while a decimal comes.
        QTest::keyClicks(f.EditLargeur, QStringLiteral("x-"));
        EXPECT_EQ(f.EditLargeur->text(), QStringLiteral("12.345 cm"));
        typeInto(f.EditLargeur, QStringLiteral("0,"));
        EXPECT_EQ(f.EditLargeur->text(), QStringLiteral("0, cm"));
        EXPECT_DOUBLE_EQ(window->PrintLayout.PrintWidthCm, 12.345) << "no size of no area is kept";
        typeInto(f.EditPosX, QStringLiteral("-2"));
        EXPECT_EQ(f.EditPosX->text(), QStringLiteral("-2 cm"));
        EXPECT_DOUBLE_EQ(window->PrintLayout.PrintPosXCm, -2);

        // The unit can be neither typed over nor deleted.
        f.EditPosX->setCursorPosition(int(f.EditPosX->text().size()));
        QTest::keyClick(f.EditPosX, Qt::Key_Backspace);
        f.EditPosX->setCursorPosition(2);
        QTest::keyClick(f.EditPosX, Qt::Key_Delete);
        EXPECT_EQ(f.EditPosX->text(), QStringLiteral("-2 cm"));

        // Up-downs: the scale by its decimal steps; a width never reaches 0.
        typeInto(f.EditScale, QStringLiteral("100"));
        f.UpDownChangingEx(f.EditScale, true);
        EXPECT_EQ(f.EditScale->text(), QStringLiteral("110 %"));
        typeInto(f.EditLargeur, QStringLiteral("0.05"));
        QTest::keyClick(f.EditLargeur, Qt::Key_Down);
        EXPECT_EQ(f.EditLargeur->text(), QStringLiteral("0.05 cm"));
        QTest::keyClick(f.EditPosX, Qt::Key_Down);
        EXPECT_EQ(f.EditPosX->text(), QStringLiteral("-2.1 cm"));

        // Proportions off: the scale shows 100 % and the typed width is the new reference.
        f.CheckBox1->click();
        EXPECT_FALSE(f.EditScale->isEnabled());
        typeInto(f.EditLargeur, QStringLiteral("8"));
        EXPECT_EQ(f.EditScale->text(), QStringLiteral("100 %"));
        EXPECT_DOUBLE_EQ(f.FScaleRefWidthCm, 8);
    });
    // The layout stays with the window.
    EXPECT_DOUBLE_EQ(window->PrintLayout.PrintWidthCm, 8);
}

TEST_F(PrintPreview, FitAndCentre)
{
    preview([&](TFApercu &f) {
        typeInto(f.EditLargeur, QStringLiteral("3"));
        f.MainMenu_Dimensionner();
        const QRect area = f.PanelContainer->rect();
        const QRect picture(f.FContainer->bmpLeft(), f.FContainer->bmpTop(), f.FContainer->bmpWidth(),
                            f.FContainer->bmpHeight());
        // A wide picture: the whole width, centred up and down.
        EXPECT_EQ(picture.width(), area.width());
        EXPECT_NEAR(picture.top(), area.height() - picture.bottom() - 1, 2);
        EXPECT_NEAR(window->PrintLayout.PrintPosXCm, 0, 0.05);
    });
}

// The preview is never taller than the screen's free area (it opened 1019 pixels tall on a
// screen of 1000).
TEST_F(PrintPreview, TheFormFitsTheScreensFreeHeight)
{
    int natural = 0, naturalSheet = 0;
    preview([&](TFApercu &f) {
        natural = f.height();
        naturalSheet = f.PanelApercu->height();
    });
    ASSERT_GT(natural, 200);
    const QRect area(0, 0, 1024, natural - 100);
    SetAvailableScreenArea(area);
    preview([&](TFApercu &f) {
        EXPECT_LE(f.frameGeometry().height(), area.height());
        EXPECT_LT(f.PanelApercu->height(), naturalSheet);
        EXPECT_NEAR(double(f.PanelApercu->height()) / f.PanelApercu->width(), 7016.0 / 4960, 0.02);
        // The whole sheet and its dimensions panel lie inside the form.
        EXPECT_LE(f.PanelApercu->geometry().bottom(), f.height());
        EXPECT_TRUE(f.rect().contains(f.PanelDimPos->geometry()));
    });
}

TEST_F(PrintPreview, BorderAndQualityMenus)
{
    options().PRINT_QUALITY = 0;
    preview([&](TFApercu &f) {
        // No function: the menu bar's quality is off, the choice lasts only the preview.
        EXPECT_FALSE(f.TBSubmenuItemQuality->isEnabled());
        f.TBItemQualityQuality2->trigger();
        EXPECT_EQ(options().PRINT_QUALITY, 1);
        EXPECT_TRUE(f.TBItemQualityQuality->isChecked());
        EXPECT_FALSE(f.TBItemQualitySpeed->isChecked());

        f.TBItemNoBordure1->trigger();
        EXPECT_FALSE(PrintBorder(0).On);
        EXPECT_TRUE(f.TBItemNoBordure2->isChecked());
        // A thickness chosen switches the border on.
        f.BorderThicknessChosen(4);
        EXPECT_TRUE(PrintBorder(0).On);
        EXPECT_EQ(PrintBorder(0).Width, 4);
        EXPECT_EQ(f.FContainer->PenBordure.width(), 4);
        EXPECT_TRUE(f.TBSubmenuItemYesBordure2->menuAction()->isChecked());
        f.TBItemNoBordure2->trigger();
        setModalFormRunner([](TModalForm &) { return int(mrCancel); });
        f.TBItemAutresCouleursClick(); // cancelled, yet the border is on again
        EXPECT_TRUE(PrintBorder(0).On);
    });
    EXPECT_EQ(options().PRINT_QUALITY, 0);
}

TEST_F(PrintPreview, PrintsOnePageWithoutChangingTheWork)
{
    type(window, QStringLiteral("x^2"));
    documentWindows().SetModified(false);
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("graph.pdf")));
    // Never previewed: the printout makes the default layout.
    EXPECT_FALSE(window->PrintLayout.HasLayout());
    ASSERT_TRUE(window->GraphPrint(printer));
    EXPECT_TRUE(window->PrintLayout.HasLayout());
    EXPECT_EQ(pdfPages(dir.filePath(QStringLiteral("graph.pdf"))), 1);
    EXPECT_FALSE(documentWindows().Modified());
    EXPECT_TRUE(window->Core.Plot.PrintBitmap.isNull());
    EXPECT_DOUBLE_EQ(window->PrintLayout.PrintWidthRatio, 1.0);

    // On a page picture: the graph lies where the layout says, a border round it.
    TPrinterPage page;
    page.LX = page.LY = 100;
    page.PW = page.PageWidth = 827;
    page.PH = page.PageHeight = 1169;
    QImage sheet(827, 1169, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    window->PrintLayout.RemoveLayout();
    ASSERT_TRUE(window->GraphPrintOn(sheet, page));
    const TPrintLayout &l = window->PrintLayout;
    const int left = int(100 * l.PrintPosXCm / 2.54 + 100 * 2000 / 2540.0);
    const int top = int(100 * l.PrintPosYCm / 2.54 + 100 * 2000 / 2540.0);
    EXPECT_EQ(sheet.pixel(left - 3, top + 20), qRgb(255, 255, 255));
    // The border of one pixel (the scaled width would be 0 on this small sheet), stretched.
    int darkest = 255;
    for (int x = left - 1; x <= left + 2; ++x)
        darkest = std::min(darkest, qGray(sheet.pixel(x, top + 20)));
    EXPECT_LT(darkest, 128) << "the border";
}

TEST_F(PrintPreview, SpeedDrawsTheSamplesQualityComputesEveryColumn)
{
    type(window, QStringLiteral("x^2"));
    TPrinterPage page;
    page.LX = page.LY = 100;
    page.PW = page.PageWidth = 827;
    page.PH = page.PageHeight = 1169;
    QImage sheet(827, 1169, QImage::Format_RGB32);
    // Speed: the cached samples are drawn at print size, nothing is computed.
    options().PRINT_QUALITY = 0;
    window->Core.LastEvaluations = -1;
    ASSERT_TRUE(window->GraphPrintOn(sheet, page));
    EXPECT_EQ(window->Core.LastEvaluations, -1);
    // Quality: one sample per column of the print picture, and the one past its right edge.
    options().PRINT_QUALITY = 1;
    std::vector<int> counts;
    const int columns = int(std::nearbyint(window->Core.ImageWidth * (827 / 2.0) / window->Core.Plot.ScreenWidth));
    ASSERT_TRUE(window->GraphPrintOn(sheet, page));
    EXPECT_EQ(window->Core.LastEvaluations, columns + 1);
}

namespace {

// The wait window of the print computation: Stop pressed at its first update.
class StoppingHost final : public IProgressHost {
public:
    int OpenProgressWindow(const QString &, bool) override { return 0; }
    void UpdateProgressWindow(const QString &, bool, int) override {}
    void CloseProgressWindow(bool, int) override {}
    void UpdateWaitWindow(const QString &, bool, int, bool, double, bool) override
    {
        stopFlags().WaitStopFlag = true;
    }
    int ShowWaitWindow(const QString &caption, bool) override
    {
        Caption = caption;
        return 0;
    }
    QString Caption;
};

} // namespace

TEST_F(PrintPreview, StoppedComputationPrintsNothing)
{
    type(window, QStringLiteral("x^2"));
    options().PRINT_QUALITY = 1;
    StoppingHost host;
    setProgressHost(&host);
    window->Core.WaitAfterMs = -1; // shown at once, so that Stop can be pressed
    window->Core.WaitProjectedMs = -1;
    TPrinterPage page;
    page.LX = page.LY = 100;
    page.PW = page.PageWidth = 827;
    page.PH = page.PageHeight = 1169;
    QImage sheet(827, 1169, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    window->GraphPrintOn(sheet, page);
    setProgressHost(nullptr);
    EXPECT_EQ(host.Caption, QStringLiteral("Veuillez patienter, préparation de l'impression en cours..."));
    EXPECT_EQ(sheet.pixelColor(300, 400), QColor(Qt::white));
    bool blank = true;
    for (int y = 0; y < sheet.height() && blank; y += 7)
        for (int x = 0; x < sheet.width() && blank; x += 7)
            blank = sheet.pixel(x, y) == qRgb(255, 255, 255);
    EXPECT_TRUE(blank) << "nothing printed";
    EXPECT_FALSE(window->Core.Plot.PrintAborted);
}

TEST_F(PrintPreview, ToolBarTwins)
{
    QToolBar *bar = window->TBToolbarStandardFGraphiques;
    ASSERT_NE(bar, nullptr);
    QStringList names;
    for (QAction *a : bar->actions())
        names << a->objectName();
    for (const char *name : {"TBItemSaveGraphAsPicture", "TBItemConfigurePageToolBar", "TBItemApercu", "cmdPrint"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(name))) << name;
    auto *print = window->findChild<QMenu *>(QStringLiteral("cmdPrint"));
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(print->defaultAction()->text(), QStringLiteral("I&mprimer le graphique..."));
}
