/*
 * Checks printing and dragging by their results: pages counted in real PDF files, pixels of a drag
 * picture, and borders computed from a page and its printable rectangle. The printing tests build
 * a document, send a range of it through PrintRichEditRange to a PDF in a temporary folder and
 * count the pages that come out. The other tests stand alone and need no file. The expected
 * numbers of the border test are worked out by hand, including how halves are rounded.
 */
#include <gtest/gtest.h>

#include <QDrag>
#include <QFile>
#include <QMimeData>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include "platform/dragimage.h"
#include "platform/richprint.h"
#include "qtapp.h"
#include "../support/pdfpages.h"

using namespace jorvane;

namespace {

// Paragraphs of text, each after the first starting a new page.
void fillPages(QTextDocument &doc, int pages)
{
    // The break belongs to the format of the new paragraph, so n pages take n paragraphs and n - 1
    // breaks. The first text goes into the empty paragraph that a new document already has.
    QTextCursor c(&doc);
    for (int p = 0; p < pages; ++p) {
        if (p > 0) {
            QTextBlockFormat f;
            f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            c.insertBlock(f);
        }
        c.insertText(QStringLiteral("Page %1 : du texte à imprimer, ").arg(p + 1).repeated(5));
    }
}

class RichPrint : public ::testing::Test {
protected:
    TestApp app;
    QTemporaryDir dir;

    // Returns the number of pages, or 0 when no file was written; the success reported by the call
    // comes back through ok.
    int print(const QTextDocument &doc, int start, int length, const TPrintMargins &m, bool *ok)
    {
        // A new name for each print, so a PDF left by an earlier call is not counted for one that
        // wrote nothing.
        const QString file = dir.filePath(QStringLiteral("sortie%1.pdf").arg(++m_count));
        QPrinter printer(QPrinter::ScreenResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        *ok = PrintRichEditRange(doc, start, length, printer, m);
        return QFile::exists(file) ? pdfPages(file) : 0;
    }

private:
    int m_count = 0;
};

TEST_F(RichPrint, OnePagePerPageOfText)
{
    // The text of a rich edit, as the calculator's boxes hold it.
    QTextEdit edit;
    // The edit owns this document, so it is used by reference and lives as long as the edit.
    QTextDocument &three = *edit.document();
    fillPages(three, 3);
    bool ok = false;
    EXPECT_EQ(print(three, 0, three.characterCount(), TPrintMargins(), &ok), 3);
    EXPECT_TRUE(ok);
    QTextDocument one;
    fillPages(one, 1);
    EXPECT_EQ(print(one, 0, one.characterCount(), TPrintMargins(), &ok), 1);
    EXPECT_TRUE(ok);
    // The range of the first page of three prints one page.
    const int firstEnd = three.firstBlock().length() - 1;
    // The length of a block includes its separator. One less stops before the second paragraph,
    // which carries the page break.
    EXPECT_EQ(print(three, 0, firstEnd, TPrintMargins(), &ok), 1);
    // A long text without breaks flows over several pages.
    QTextDocument longText;
    QTextCursor(&longText).insertText(QStringLiteral("Une ligne de texte.\n").repeated(400));
    EXPECT_GT(print(longText, 0, longText.characterCount(), TPrintMargins(), &ok), 3);
}

TEST_F(RichPrint, MarginsWithoutRoomPrintNothingAndStop)
{
    QTextDocument doc;
    fillPages(doc, 2);
    TPrintMargins m;
    // The margins are in hundredths of a millimetre. Together they ask for 400 mm, while an A4
    // page is 210 mm wide, so no width is left for text.
    m.Left = m.Right = 20000; // 20 cm on each side of an A4 or letter page
    // Starts true, so the false below must come from the call.
    bool ok = true;
    EXPECT_EQ(print(doc, 0, doc.characterCount(), m, &ok), 0);
    EXPECT_FALSE(ok);
}

TEST(DragImage, PictureOfTheButtonWithItsFaceTransparent)
{
    testApplication();
    QPushButton button(QStringLiteral("W"));
    // No border and a flat background give the button's face exactly the colour that MaskColor
    // removes.
    button.setStyleSheet(QStringLiteral(
        "QPushButton { background: rgb(212, 208, 200); border: none; color: black; }"));
    button.resize(40, 20);
    TMyDragControlObject drag(&button, 2, 2);
    drag.MaskColor = QColor(212, 208, 200);
    const QPixmap picture = drag.GetDragImages();
    ASSERT_EQ(picture.size(), QSize(40, 20));
    const QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(image.pixel(39, 19)), 0);
    // Of 800 pixels, the opaque ones must be few but present: the letter stays and the face goes.
    // Pixels blended at the edges of the letter are the reason for a range, not an exact count.
    int opaque = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            opaque += qAlpha(image.pixel(x, y)) == 255;
    EXPECT_GT(opaque, 5); // the caption
    EXPECT_LT(opaque, 200);
    QDrag *qdrag = drag.MakeDrag(new QMimeData);
    EXPECT_EQ(qdrag->hotSpot(), QPoint(2, 2));
    EXPECT_EQ(qdrag->pixmap().size(), QSize(40, 20));
    // The drag is never executed, so the test deletes it itself.
    delete qdrag;
    // Without a control there is nothing to draw, and the picture is null.
    TMyDragControlObject none(nullptr, 2, 2);
    EXPECT_TRUE(none.GetDragImages().isNull());
}

} // namespace

TEST(PrinterLimits, UnprintableBordersInPixelsAndHundredthsOfAMillimetre)
{
    struct Case {
        QSize page;
        QRect paint;
        int dpiX, dpiY;
        // In the order left, right, top, bottom. In the second row the right border is 2550 - (150
        // + 2300) = 100 pixels and the bottom one 3300 - (75 + 3150) = 75. The third row has
        // unequal resolutions, so the same 75 pixels give 318 across and 952 down.
        TMarginSet pixels, hundredths;
    };
    // 100 px at 600 dpi: 100 x 2540 / 600 = 423.33; 150 px at 300 dpi: exactly 1270;
    // 25 px at 600 dpi: 105.83; halves go to the even: 75 px at 600 dpi is 317.5, at 200 dpi
    // 952.5.
    const Case cases[] = {
        {{5100, 6600}, {100, 100, 4900, 6400}, 600, 600, {100, 100, 100, 100}, {423, 423, 423, 423}},
        {{2550, 3300}, {150, 75, 2300, 3150}, 300, 300, {150, 100, 75, 75}, {1270, 847, 635, 635}},
        {{5100, 3300}, {25, 75, 5000, 3150}, 600, 200, {25, 75, 75, 75}, {106, 318, 952, 952}},
        {{1000, 1000}, {0, 0, 1000, 1000}, 300, 300, {0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const Case &c : cases) {
        const TPrinterLimits l = PrinterLimitsOf(c.page, c.paint, c.dpiX, c.dpiY);
        EXPECT_EQ(l.Pixels, c.pixels) << c.paint.x();
        EXPECT_EQ(l.Hundredths, c.hundredths) << c.paint.x();
    }
}

TEST(CurrentPrinterSheet, WithoutAPrinterAnA4SheetAt600Dpi)
{
    testApplication();
    QPrinter &printer = CurrentPrinter();
    EXPECT_EQ(printer.resolution(), 600);
    // A4 is 595 x 842 points; at 600 dots per inch 4958.3 x 7016.7 dots, rounded.
    const QRect sheet = printer.pageLayout().fullRectPixels(printer.resolution());
    EXPECT_EQ(sheet.width(), 4958);
    EXPECT_EQ(sheet.height(), 7017);
}
