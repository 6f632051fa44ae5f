// The label's state record in its four forms, read back by a byte parser of the test's own at
// the offsets the forms fix.
#include "drawing/text/textobjectrecord.h"

#include "recordbytes.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace jorvane;

namespace {

// Checks the byte layout of a text label's record by encoding one sample label and reading fields
// back at fixed offsets, without relying on the decoder. The first test does this for the four
// forms, then decodes the bytes and encodes them again, which must give the same bytes. The second
// damages a good clipboard record one field at a time and expects the decoder to refuse it, then
// shows that noise in unused bytes changes nothing. Both tests start from the same sample, so the
// expected numbers in the checks are the values set here.
TClipTextObjectVS1p1 textSample()
{
    TClipTextObjectVS1p1 r;
    r.IZProf = 21;
    // The floating values are sums of powers of two, so they survive storage exactly and the tests
    // can compare them with plain equality.
    r.WorldX = 1.5;
    r.WorldY = -7.25;
    r.BHandled = true;
    r.FontName = QStringLiteral("Times New Roman");
    r.FontCharset = 0;
    r.FontColor = 0x102030;
    r.FontSize = 14;
    r.FontStyle = 5;
    r.TextAlignement = taCenter;
    r.CopyMode = cmmSrcAnd;
    r.BkgColor = 0x405060;
    r.MBkgStyle = mbsCross;
    r.BkgStyleColor = 0x708090;
    r.BkgStyleWidth = 3;
    r.BBkgColor = true;
    r.BorderColor = 0x0A0B0C;
    r.BorderWidth = 4;
    r.BkgStyle = bksGradient;
    r.BBkgBrushBitMapLocked = true;
    r.BkgGradStartColor = 1;
    r.BkgGradEndColor = 2;
    r.BkgGradSup1Color = 3;
    r.BkgGradSup2Color = 4;
    r.BkgGradStyle = gsHorizontalLeft;
    r.BkgGradColorType = gctTriColor;
    r.BBkgGradPropagateForm = true;
    r.Translucide = true;
    r.TranslucideStrength = 0.75f;
    r.NiceImageRotation = false;
    r.BorderStyle = gpsDash;
    r.BorderDashCap = gdCapRound;
    r.TextureIndice = 6;
    r.TextureName = QStringLiteral("bois.jpg");
    r.BBorder = true;
    // Accented and superscript characters show that the text is stored as one byte per character:
    // 10 characters, counting CR and LF, give 10 bytes.
    r.Text = QStringLiteral("Aire é\r\nx²");
    r.Teta = 0.5;
    r.RefScaleX = 2.5;
    r.RefScaleY = 3.5;
    // The two picture flags differ so that swapping their neighbouring bytes would be noticed.
    r.HasBkgBrushBitMap = true;
    r.HasTextureBitMap = false;
    return r;
}

// Offsets of the fields after the five style fields' place, per form: texture index, texture
// name, its length, border flag, angle, picture flags.
struct Tail { TTextRecordForm form; int size, textureIndex, textureName, textureLen, border, teta, hasBrush; };

TEST(TextRecord, LayoutsReadByAByteParser)
{
    // Each older form is 8 bytes shorter than its newer one, because the opacity and border bytes
    // at 292 to 299 are absent; in the clipboard pair the texture index moves from 300 to 292.
    const Tail tails[] = {{TTextRecordForm::Clip, 1552, 300, 304, 504, 508, 1520, 1544},
                          {TTextRecordForm::ClipOld, 1544, 292, 296, 496, 500, 1512, 1536},
                          {TTextRecordForm::Document, 456, 208, 212, 412, 416, 424, 448},
                          {TTextRecordForm::DocumentOld, 448, 200, 204, 404, 408, 416, 440}};
    for (const Tail &t : tails) {
        const QByteArray b = EncodeTextRecord(textSample(), t.form);
        // Stops the test on a wrong size, since the reads below assume that the offsets lie inside
        // the array.
        ASSERT_EQ(b.size(), t.size);
        EXPECT_EQ(TextRecordSize(t.form), t.size);
        const bool doc = t.form == TTextRecordForm::Document || t.form == TTextRecordForm::DocumentOld;
        const int o = doc ? 8 : 0;        // documents start with the depth and 4 reserved bytes
        // The shift combines both differences, 8 - 100 = -92, so the font name's length moves from
        // 220 to 128 in a document.
        const int f = doc ? -92 : 0;      // and keep 100 bytes of font name, not 200
        if (doc) {
            EXPECT_EQ(at<int32_t>(b, 0), 21);
        }
        EXPECT_EQ(at<double>(b, o + 0), 1.5);
        EXPECT_EQ(at<double>(b, o + 8), -7.25);
        EXPECT_EQ(at<uint8_t>(b, o + 16), 1);
        EXPECT_EQ(b.mid(o + 17, 15), QByteArray("Times New Roman"));
        EXPECT_EQ(at<int32_t>(b, 220 + f), 15);
        EXPECT_EQ(at<int32_t>(b, 228 + f), 0x102030);
        EXPECT_EQ(at<int32_t>(b, 232 + f), 14);
        EXPECT_EQ(at<uint8_t>(b, 236 + f), 5);
        EXPECT_EQ(at<uint8_t>(b, 237 + f), taCenter);
        EXPECT_EQ(at<uint8_t>(b, 238 + f), cmmSrcAnd);
        EXPECT_EQ(at<int32_t>(b, 240 + f), 0x405060);
        EXPECT_EQ(at<uint8_t>(b, 244 + f), mbsCross);
        EXPECT_EQ(at<int32_t>(b, 252 + f), 3);
        EXPECT_EQ(at<int32_t>(b, 264 + f), 4);
        EXPECT_EQ(at<uint8_t>(b, 268 + f), bksGradient);
        EXPECT_EQ(at<int32_t>(b, 284 + f), 4);
        EXPECT_EQ(at<uint8_t>(b, 288 + f), gsHorizontalLeft);
        EXPECT_EQ(at<uint8_t>(b, 290 + f), 1);
        if (TextRecordHasStyleFields(t.form)) {
            EXPECT_EQ(at<uint8_t>(b, 291 + f), 1);
            EXPECT_EQ(at<float>(b, 292 + f), 0.75f);
            EXPECT_EQ(at<uint8_t>(b, 296 + f), 0);
            EXPECT_EQ(at<uint8_t>(b, 297 + f), gpsDash);
            EXPECT_EQ(at<uint8_t>(b, 298 + f), gdCapRound);
        } else {
            // The sample has the translucency flag set, so a 0 here proves that the older forms do
            // not store it.
            EXPECT_EQ(at<uint8_t>(b, 291 + f), 0); // reserved
        }
        EXPECT_EQ(at<int32_t>(b, t.textureIndex), 6);
        EXPECT_EQ(b.mid(t.textureName, 8), QByteArray("bois.jpg"));
        EXPECT_EQ(at<int32_t>(b, t.textureLen), 8);
        EXPECT_EQ(at<uint8_t>(b, t.border), 1);
        EXPECT_EQ(at<double>(b, t.teta), 0.5);
        EXPECT_EQ(at<double>(b, t.teta + 8), 2.5);
        EXPECT_EQ(at<double>(b, t.teta + 16), 3.5);
        EXPECT_EQ(at<uint8_t>(b, t.hasBrush), 1);
        EXPECT_EQ(at<uint8_t>(b, t.hasBrush + 1), 0);
        // Only the clipboard forms hold the text. Its bytes start right after the border flag and
        // its length is 1004 bytes past that flag, at 1512 in the newer form.
        if (!doc) {
            const QByteArray text("Aire \xE9\r\nx\xB2");
            EXPECT_EQ(b.mid(t.border + 1, text.size()), text);
            EXPECT_EQ(at<int32_t>(b, t.border + 1004), text.size());
        }

        // Byte-exact once read and written again; the older forms keep the reader's values.
        TClipTextObjectVS1p1 back;
        // A value unlike the sample's dash: it must be replaced when the form stores a border
        // style and survive when it does not.
        back.BorderStyle = gpsDot;
        ASSERT_TRUE(DecodeTextRecord(b, t.form, back));
        EXPECT_EQ(EncodeTextRecord(back, t.form), b);
        EXPECT_EQ(back.FontName, QStringLiteral("Times New Roman"));
        EXPECT_EQ(back.BorderStyle, TextRecordHasStyleFields(t.form) ? gpsDash : gpsDot);
        EXPECT_EQ(back.Text, doc ? QString() : textSample().Text);
    }
}

TEST(TextRecord, DamagedRecordsAreRefused)
{
    const QByteArray good = EncodeTextRecord(textSample(), TTextRecordForm::Clip);
    TClipTextObjectVS1p1 rec;
    EXPECT_FALSE(DecodeTextRecord(good.left(1551), TTextRecordForm::Clip, rec));
    struct Bad { int offset; int32_t value; };
    // Covers lengths past their room (201 and 300 for the 200-byte names, 1001 for the text),
    // negative numbers and an excessive font size. Each case starts from a fresh good copy, so a
    // refusal can only come from that field.
    for (const Bad bad : {Bad{220, 201}, Bad{220, -1}, Bad{504, 300}, Bad{1512, 1001}, Bad{232, 5000},
                          Bad{264, -2}}) {
        QByteArray b = good;
        std::memcpy(b.data() + bad.offset, &bad.value, 4);
        EXPECT_FALSE(DecodeTextRecord(b, TTextRecordForm::Clip, rec)) << bad.offset;
    }
    // These are single-byte enumerations, so just one byte is overwritten, with a number the
    // decoder must reject as a choice.
    for (const Bad bad : {Bad{237, 3}, Bad{244, 47}, Bad{268, 6}, Bad{288, 22}, Bad{297, 8}}) {
        QByteArray b = good;
        b[bad.offset] = char(bad.value);
        EXPECT_FALSE(DecodeTextRecord(b, TTextRecordForm::Clip, rec)) << bad.offset;
    }
    QByteArray noisy = good; // reserved bytes and bytes beyond the lengths are not read
    // Includes the first byte after each name, 17 + 15 and 304 + 8, which lies within the name's
    // room but past its stored length.
    for (int pad : {217, 219, 239, 299, 17 + 15, 304 + 8, 1509, 1516, 1546, 1551})
        noisy[pad] = char(0x5A);
    ASSERT_TRUE(DecodeTextRecord(noisy, TTextRecordForm::Clip, rec));
    // Comparing with the untouched record shows that the noise was neither kept in the fields nor
    // written back.
    EXPECT_EQ(EncodeTextRecord(rec, TTextRecordForm::Clip), good);
}

} // namespace
