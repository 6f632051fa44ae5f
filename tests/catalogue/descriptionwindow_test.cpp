// The description browser: its lists, the pictures made at build time, the header over the
// columns, selection by name, a missing picture, and printing.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

#include "../platform/qtapp.h"
#include "../support/pdfpages.h"
#include "catalogue/descriptionwindow.h"
#include "common/program/dialogs.h"
#include "language/optable/descriptionlists.h"
#include "language/engine/languagesetup.h"
#include "platform/apphints.h"

using namespace jorvane;

namespace {

// Prepares the browser with silent message boxes and the real program folder, under which the
// pictures are looked up. The language is set up before the window is created, because the lists
// are drawn from its operators.
struct DescriptionBrowser : ::testing::Test {
    TestApp app;
    SilentDialogs messages;
    TFDescription *w = nullptr;
    DescriptionBrowser()
    {
        SetUpLanguage();
        SetProgramFolder(QCoreApplication::applicationDirPath());
        setDialogs(&messages);
        w = FDescriptionCreate();
    }
    // One test points the program folder at a temporary directory, so it is set back here. The
    // dialog hook is cleared because messages is a member and goes away with the fixture.
    ~DescriptionBrowser() override
    {
        setDialogs(nullptr);
        setSystemDialogRunner(nullptr);
        SetProgramFolder(QCoreApplication::applicationDirPath());
        w->hide();
    }
    static QImage file(int category, int position)
    {
        return QImage(TFDescription::PictureFile(category, position));
    }
};

// Tells whether column x is dark, with a grey level of at most 64, over the whole height. A null
// picture has height 0 and gives false, so a missing file cannot pass as a black column. x must
// lie within the width.
bool blackColumn(const QImage &picture, int x)
{
    for (int y = 0; y < picture.height(); ++y)
        if (qGray(picture.pixel(x, y)) > 64)
            return false;
    return picture.height() > 0;
}

} // namespace

TEST(DescriptionLists, FollowTheCodeBlocksOfTheBuiltInOperatorsOnly)
{
    SetUpLanguage();
    const QStringList standard = DescriptionListEntries(dcStandards);
    ASSERT_FALSE(standard.isEmpty());
    EXPECT_EQ(standard.front(), QStringLiteral("="));
    // The entry for minus carries a trailing blank, so a lookup of the bare "-" in the list fails;
    // Select() has to bridge that difference.
    EXPECT_TRUE(standard.contains(QStringLiteral("- ")));
    EXPECT_FALSE(standard.contains(QStringLiteral("-")));
    EXPECT_TRUE(standard.contains(QStringLiteral("cos")));
    EXPECT_TRUE(DescriptionListEntries(dcEtendues).contains(QStringLiteral("gamma")));
    EXPECT_TRUE(DescriptionListEntries(dcElliptiques).contains(QStringLiteral("zeta")));
    EXPECT_TRUE(DescriptionListEntries(dcTableaux).contains(QStringLiteral("create_mat")));
    EXPECT_TRUE(DescriptionListEntries(dcCommandes).contains(QStringLiteral("fleche_graph")));
    // The constants are no category of the browser.
    for (int c = 0; c < DescriptionCategoryCount; ++c)
        EXPECT_FALSE(DescriptionListEntries(c).contains(QStringLiteral("hbar"))) << c;
    // Header places by list position.
    EXPECT_EQ(DescriptionColumnX(dcStandards, 49), 372);
    // The column depends on the position within a category, not on the category alone: 372 at
    // position 49, 373 at 51.
    EXPECT_EQ(DescriptionColumnX(dcStandards, 51), 373);
    EXPECT_EQ(DescriptionColumnX(dcEtendues, 57), 544);
    EXPECT_EQ(DescriptionColumnX(dcElliptiques, 20), 617);
    EXPECT_EQ(DescriptionColumnX(dcTableaux, 38), 443);
    EXPECT_EQ(DescriptionColumnX(dcCommandes, 60), 525);
    EXPECT_EQ(DescriptionColumnX(dcCommandes, 0), 580);
    const TDescriptionTexts cos = DescriptionTextsOf(QStringLiteral("cos"));
    EXPECT_EQ(cos.Identification, QStringLiteral("cos(x)"));
    EXPECT_EQ(cos.Description, QStringLiteral("cosinus"));
}

TEST_F(DescriptionBrowser, EveryEntryHasItsPictureWithTheColumnWhereTheHeaderPointsAt)
{
    for (int c = 0; c < DescriptionCategoryCount; ++c) {
        const QListWidget *list = w->Lists[size_t(c)];
        EXPECT_EQ(list->count(), DescriptionListEntries(c).size());
        // At most the first 101 entries of a list are checked, positions 0 to 100.
        for (int i = 0; i < list->count() && i <= 100; ++i) {
            const QImage p = file(c, i);
            ASSERT_FALSE(p.isNull()) << TFDescription::PictureFile(c, i).toStdString();
            // Ties the table of header places to the pictures: the separating bar must be drawn at
            // the very x the header uses, or the labels would stand off their columns.
            EXPECT_TRUE(blackColumn(p, DescriptionColumnX(c, i))) << c << ' ' << i;
            EXPECT_EQ(p.pixel(p.width() - 1, 0), qRgb(255, 255, 255));
        }
    }
    // The combo box holds the lists one after another without merging, so a name found in two
    // categories counts twice.
    EXPECT_EQ(w->ComboBox1->count(), [] {
        int n = 0;
        for (int c = 0; c < DescriptionCategoryCount; ++c)
            n += int(DescriptionListEntries(c).size());
        return n;
    }());
}

TEST_F(DescriptionBrowser, TheFirstCommandShowsComma1WithTheBarAt580)
{
    ASSERT_TRUE(OpenDescriptionBrowser(dcCommandes));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->ListBoxCommandes->currentRow(), 0);
    // The five lists share one selection: a row chosen in one leaves the others at -1.
    EXPECT_EQ(w->ListBoxStandards->currentRow(), -1);
    // Label6 stands at the bar's x and Label5 50 pixels further right, 580 and 630 here. Choosing
    // another entry moves the header, as the 362 below shows.
    EXPECT_EQ(w->Label6->x(), 580);
    EXPECT_EQ(w->Label5->x(), 630);
    const QImage comma1 = file(dcCommandes, 0);
    // Both sides are brought to one pixel format, so that the comparison is about the pixels and
    // not about how each image is stored.
    EXPECT_EQ(w->Picture().convertToFormat(QImage::Format_RGB32), comma1.convertToFormat(QImage::Format_RGB32));
    EXPECT_TRUE(blackColumn(w->Picture(), 580));
    EXPECT_EQ(w->ComboBox1->currentText(), w->ListBoxCommandes->item(0)->text());
    EXPECT_EQ(messages.MessageCount, 0);
    // A click on another list's entry takes the selection over.
    QListWidget *standards = w->ListBoxStandards;
    const QRect r = standards->visualItemRect(standards->item(2));
    // The click goes to the viewport, since visualItemRect() gives viewport coordinates.
    QTest::mouseClick(standards->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(standards->currentRow(), 2);
    EXPECT_EQ(w->ListBoxCommandes->currentRow(), -1);
    EXPECT_EQ(w->Label6->x(), 362);
}

TEST_F(DescriptionBrowser, SelectFindsTheMinusEntryAndTheLaterCategoryWins)
{
    w->Select(QStringLiteral("-"));
    ASSERT_NE(w->ListBoxStandards->currentItem(), nullptr);
    EXPECT_EQ(w->ListBoxStandards->currentItem()->text(), QStringLiteral("- "));
    // A name that two categories list ends in the later one.
    QString shared;
    int later = -1;
    // Looks for a name in both lists instead of fixing one; without a break, the last match is
    // kept. The assertion after the loop makes sure there was one.
    for (const QString &e : DescriptionListEntries(dcEtendues))
        if (DescriptionListEntries(dcTableaux).contains(e))
            shared = e, later = dcTableaux;
    ASSERT_FALSE(shared.isEmpty());
    w->Select(shared);
    EXPECT_EQ(w->Lists[size_t(later)]->currentItem()->text(), shared);
    EXPECT_EQ(w->ListBoxEtendues->currentRow(), -1);
    EXPECT_EQ(w->ComboBox1->currentText(), shared);
    // The combo box chooses too.
    const int at = w->ComboBox1->findText(QStringLiteral("cos"));
    ASSERT_GE(at, 0);
    w->ComboBox1->setCurrentIndex(at);
    // The handler is called explicitly, so the test does not depend on which combo box signal
    // leads to it.
    w->ComboBox1Change();
    EXPECT_EQ(w->ListBoxStandards->currentItem()->text(), QStringLiteral("cos"));
}

TEST_F(DescriptionBrowser, AMissingPictureIsNamedAndThePreviousOneStays)
{
    QTemporaryDir dir;
    const QString stand = dir.path() + QStringLiteral("/data/bitmaps/stand/");
    ASSERT_TRUE(QDir().mkpath(stand));
    // Files count from 1 and list positions from 0, hence i - 1. The copying must come before
    // SetProgramFolder(), after which PictureFile() would look in the temporary folder itself.
    // Since stand3.bmp is left out, position 2 has no picture.
    for (int i : {1, 2})
        ASSERT_TRUE(QFile::copy(TFDescription::PictureFile(dcStandards, i - 1), stand + QStringLiteral("stand%1.bmp").arg(i)));
    // Not a picture: the picture is emptied, silently.
    QFile junk(stand + QStringLiteral("stand4.bmp"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("pas une image");
    junk.close();
    SetProgramFolder(dir.path());
    w->show();
    // Clears any earlier selection, so that choosing row 1 is a real change and loads stand2.bmp.
    w->ListBoxSelectClear();
    w->ListBoxStandards->setCurrentRow(1);
    const QImage second = w->Picture();
    ASSERT_FALSE(second.isNull());
    // Position 2 needs the absent stand3.bmp: one message names it, and the picture of position 1
    // stays.
    w->ListBoxStandards->setCurrentRow(2);
    ASSERT_EQ(messages.MessageCount, 1);
    const QString m = messages.LastText;
    EXPECT_TRUE(m.startsWith(QStringLiteral("Veuillez placer le fichier stand3.bmp\rdans le sous-répertoire \"bitmaps/stand\""))) << m.toStdString();
    EXPECT_TRUE(m.endsWith(QStringLiteral("ou\rréinstaller/réparer l'application à l'aide du programme d'installation.")));
    EXPECT_EQ(w->Picture(), second);
    // Clicked with the mouse: one message.
    w->ListBoxSelectClear();
    const QRect r = w->ListBoxStandards->visualItemRect(w->ListBoxStandards->item(2));
    // A mouse click both changes the current row and counts as a click, yet the message may appear
    // just once, taking the count from 1 to 2.
    QTest::mouseClick(w->ListBoxStandards->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(messages.MessageCount, 2);
    EXPECT_EQ(w->Picture(), second);
    // The selection still moves to the entry, although its picture could not be shown.
    EXPECT_EQ(w->ComboBox1->currentText(), w->ListBoxStandards->item(2)->text());
    // Position 3 finds stand4.bmp, which exists but cannot be decoded. That case is told apart
    // from an absent file: no message, and an empty picture.
    w->ListBoxStandards->setCurrentRow(3);
    EXPECT_EQ(messages.MessageCount, 2);
    EXPECT_TRUE(w->Picture().isNull());
}

TEST(DescriptionPrint, ThePictureSpansTheMarginsInProportionAndInPureBlack)
{
    TPrintMargins m;
    m.Left = 2540;
    m.Right = 1270;
    m.Top = 5080;
    // The printer adds its own unprintable border, so that is subtracted from each margin before
    // conversion to dots, 2540 units to the inch. For the top: (5080 - 1270) / 2540 * 600 = 900.
    const TMarginSet unprintable{635, 635, 1270, 0};
    // At 600 dpi: left (2540-635)/2540*600 = 450, right 4960-1-150 = 4809, top 900.
    const QRect r = DescriptionPrintRect(QSize(800, 100), 4960, 600, 600, m, unprintable);
    EXPECT_EQ(r.left(), 450);
    EXPECT_EQ(r.top(), 900);
    EXPECT_EQ(r.width(), 4809 - 450);
    EXPECT_EQ(r.height(), 545); // 100 * 4359 / 800 = 544.875
    // On a page 400 dots wide the right limit is 400 - 1 - 150 = 249, left of the start at 450, so
    // no room remains and the rectangle is empty.
    EXPECT_TRUE(DescriptionPrintRect(QSize(800, 100), 400, 600, 600, m, unprintable).isEmpty());
    // An empty picture has no proportion to keep, and its width of 0 could not serve as a divisor.
    EXPECT_TRUE(DescriptionPrintRect(QSize(), 4960, 600, 600, m, unprintable).isEmpty());

    testApplication();
    QImage grey(3, 1, QImage::Format_RGB32);
    grey.setPixel(0, 0, qRgb(255, 255, 255));
    // Anything short of pure white turns black, even a grey of 250, so faint lines are printed in
    // full.
    grey.setPixel(1, 0, qRgb(250, 250, 250));
    grey.setPixel(2, 0, qRgb(0, 0, 200));
    const QImage bw = BlackOnWhite(grey);
    EXPECT_EQ(bw.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(bw.pixel(1, 0), qRgb(0, 0, 0));
    EXPECT_EQ(bw.pixel(2, 0), qRgb(0, 0, 0));
}

TEST_F(DescriptionBrowser, PrintsThePictureOnOnePage)
{
    ASSERT_TRUE(OpenDescriptionBrowser(dcStandards));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("description.pdf"));
    bool toFile = false;
    // Takes the place of the modal print dialog and sends the dialog's own printer to a PDF file,
    // so that the pages can be counted afterwards.
    setSystemDialogRunner([&](QDialog &dialog) {
        auto &d = static_cast<QPrintDialog &>(dialog);
        toFile = d.testOption(QAbstractPrintDialog::PrintToFile);
        d.printer()->setOutputFormat(QPrinter::PdfFormat);
        d.printer()->setOutputFileName(pdf);
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(w->TBItemPrintClick());
    EXPECT_TRUE(toFile);
    EXPECT_EQ(pdfPages(pdf), 1);
    // A cancelled dialog makes the print command return false.
    setSystemDialogRunner([](QDialog &) { return int(QDialog::Rejected); });
    EXPECT_FALSE(w->TBItemPrintClick());
}
