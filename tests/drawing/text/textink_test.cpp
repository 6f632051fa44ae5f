#include "drawing/text/textink.h"
#include "platform/objectclipboard.h"

#include "guiapp.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <gtest/gtest.h>

using namespace jorvane;

namespace {

TObjectFont SansFont(int size)
{
    TObjectFont f;
    f.Name = QStringLiteral("DejaVu Sans");
    f.Size = size;
    return f;
}

} // namespace

TEST(TextInk, FontSizeIsInPixelsAtNinetySixPerInch)
{
    guiTestApplication();
    EXPECT_EQ(ObjectQFont(SansFont(12)).pixelSize(), 16);
    EXPECT_EQ(ObjectQFont(SansFont(12), 2.0).pixelSize(), 32);
    EXPECT_EQ(ObjectQFont(SansFont(0)).pixelSize(), 1);
    const TObjectFont styled{QStringLiteral("DejaVu Sans"), 10, clBlack, fsBold | fsItalic, 1};
    const QFont q = ObjectQFont(styled);
    EXPECT_TRUE(q.bold());
    EXPECT_TRUE(q.italic());
    EXPECT_FALSE(q.underline());
}

TEST(TextInk, BoundsSpanTheWrittenCell)
{
    guiTestApplication();
    const QFont font = ObjectQFont(SansFont(20));
    const QFontMetrics metrics(font);
    TTextInkBounds one, two;
    MeasureTextInkBounds(QStringLiteral("o"), font, clBlack, one);
    MeasureTextInkBounds(QStringLiteral("oo"), font, clBlack, two);
    // The opaque ground makes the whole cell ink: its width is the advance, its height the
    // line height.
    EXPECT_EQ(one.Left, 0);
    EXPECT_EQ(one.Width(), metrics.horizontalAdvance(QStringLiteral("o")));
    EXPECT_EQ(two.Width(), metrics.horizontalAdvance(QStringLiteral("oo")));
    EXPECT_EQ(one.Top, 0);
    EXPECT_EQ(one.Height(), metrics.height());
    // A white font still shows: the ground is neither white nor the font's colour.
    TTextInkBounds white;
    MeasureTextInkBounds(QStringLiteral("o"), font, clWhite, white);
    EXPECT_EQ(white.Width(), one.Width());
}

TEST(TextInk, EmptyTextKeepsTheBoundsItWasGiven)
{
    guiTestApplication();
    TTextInkBounds b{3, 9, 2, 14};
    MeasureTextInkBounds(QString(), ObjectQFont(SansFont(10)), clBlack, b);
    EXPECT_EQ(b.Left, 3);
    EXPECT_EQ(b.Right, 9);
    EXPECT_EQ(b.Top, 2);
    EXPECT_EQ(b.Bottom, 14);
}

TEST(ObjectClipboard, BlockPictureAndTextTravelTogether)
{
    guiTestApplication();
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QByteArray block("\x01\x02\x00\x03", 4);
    ASSERT_TRUE(PutObjectOnClipboard(QStringLiteral("CF_TESTOBJECT"), block, picture,
                                     QStringLiteral("étiquette")));
    const auto read = ObjectBlockOnClipboard(QStringLiteral("CF_TESTOBJECT"));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, block);
    EXPECT_FALSE(ObjectBlockOnClipboard(QStringLiteral("CF_OTHER")).has_value());
    EXPECT_EQ(ClipboardPicture().size(), QSize(4, 3));
    EXPECT_EQ(ClipboardPicture().pixel(1, 1) & 0xFFFFFFu, 0xFF0000u);
    EXPECT_EQ(ClipboardText(), QStringLiteral("étiquette"));
    EXPECT_EQ(PrivateClipboardMimeType(QStringLiteral("CF_X")),
              QStringLiteral("application/x-qt-windows-mime;value=\"CF_X\""));
}

// A family of the original platform that this system lacks draws in the family fontconfig
// matches for it; the object keeps the stored name for its records.
TEST(TextInk, AStoredFamilyThisSystemLacksDrawsInTheMatchedFamily)
{
    guiTestApplication();
    for (const char *name : {"MS Sans Serif", "MS Serif", "Times New Roman", "Courier New"}) {
        const TObjectFont stored{QString::fromLatin1(name), 10, clBlack, 0, 0};
        if (QFontDatabase::hasFamily(stored.Name))
            continue; // installed here: drawn as itself
        const QFont q = ObjectQFont(stored);
        EXPECT_TRUE(QFontDatabase::hasFamily(q.family())) << name << " drawn as " << q.family().toStdString();
        EXPECT_EQ(q.family(), QFontInfo(QFont(stored.Name)).family()) << name;
        EXPECT_EQ(stored.Name, QString::fromLatin1(name));
    }
    // An installed family is drawn as itself.
    EXPECT_EQ(ObjectQFont(SansFont(10)).family(), QStringLiteral("DejaVu Sans"));
}
