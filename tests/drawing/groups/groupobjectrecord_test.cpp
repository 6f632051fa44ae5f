// The group's state record in its two forms, read back by a byte parser of the test's own at
// the offsets the forms fix.
#include "drawing/groups/groupobjectrecord.h"

#include "recordbytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

using namespace jorvane;

namespace {

// Overwrites sizeof(V) bytes in place, in the machine's own byte order. memcpy lets the offset be
// unaligned. Nothing checks the range, so offset + sizeof(V) must not pass the end of b. Callers
// spell V out, since it alone decides how many bytes change.
template <typename V> void putField(QByteArray &b, int offset, V v)
{
    std::memcpy(b.data() + offset, &v, sizeof(V));
}

// No two numbers here are equal, so a field written in another's place shows up in the
// comparisons. The doubles are sums of powers of two and survive a round trip exactly, which is
// why the tests can use EXPECT_EQ on them.
TClipGroupObjectVS1p1 sample()
{
    TClipGroupObjectVS1p1 r;
    r.IZProf = 17;
    r.CopyCarrier = true;
    r.OwnerGroup = true;
    r.WorldRect = {/*Bottom*/ -1.5, /*Left*/ 2.25, /*Right*/ 9.75, /*Top*/ 4.5};
    r.GroupWorldRect = {-1.25, 2.5, 9.5, 4.25};
    r.Teta = 0.625;
    r.TetaStart = -0.125;
    r.Width = 321;
    r.Height = 123;
    r.WidthSource = 55;
    r.HeightSource = 66;
    r.RefScaleX = 3.5;
    r.RefScaleY = 7.25;
    r.GroupCount = 1;
    r.ShapeCount = 2;
    r.TextCount = 3;
    r.ArrowCount = 4;
    return r;
}

// The offsets of the frame and the fields after it, from the start of each record.
struct Offsets {
    // Both forms share one layout from world onwards: 96 bytes of fields, 8 reserved bytes, then
    // the scales and counts. So refScale is world + 104 and the record ends at refScale + 32: 8,
    // 112, 144 for the clipboard and 16, 120, 152 for the document.
    int size, world, refScale;
};

// Checks the part common to both forms; the bytes before o.world differ and are left to the
// callers. The caller must have asserted the size first, as the reads go up to o.refScale + 31.
void expectFields(const QByteArray &b, const Offsets &o)
{
    // Two frames of four doubles come first, each in the order Bottom, Left, Right, Top, then the
    // two angles at +64 and +72 and the four Int32 sizes up to +95.
    EXPECT_EQ(at<double>(b, o.world), -1.5);
    EXPECT_EQ(at<double>(b, o.world + 8), 2.25);
    EXPECT_EQ(at<double>(b, o.world + 16), 9.75);
    EXPECT_EQ(at<double>(b, o.world + 24), 4.5);
    EXPECT_EQ(at<double>(b, o.world + 32), -1.25);
    EXPECT_EQ(at<double>(b, o.world + 40), 2.5);
    EXPECT_EQ(at<double>(b, o.world + 48), 9.5);
    EXPECT_EQ(at<double>(b, o.world + 56), 4.25);
    EXPECT_EQ(at<double>(b, o.world + 64), 0.625);
    EXPECT_EQ(at<double>(b, o.world + 72), -0.125);
    EXPECT_EQ(at<int32_t>(b, o.world + 80), 321);
    EXPECT_EQ(at<int32_t>(b, o.world + 84), 123);
    EXPECT_EQ(at<int32_t>(b, o.world + 88), 55);
    EXPECT_EQ(at<int32_t>(b, o.world + 92), 66);
    EXPECT_EQ(at<double>(b, o.refScale), 3.5);
    EXPECT_EQ(at<double>(b, o.refScale + 8), 7.25);
    EXPECT_EQ(at<int32_t>(b, o.refScale + 16), 1);
    EXPECT_EQ(at<int32_t>(b, o.refScale + 20), 2);
    EXPECT_EQ(at<int32_t>(b, o.refScale + 24), 3);
    EXPECT_EQ(at<int32_t>(b, o.refScale + 28), 4);
    // Reserved bytes before the scales are zero.
    for (int i = o.refScale - 8; i < o.refScale; ++i)
        EXPECT_EQ(b[i], 0) << i;
}

TEST(GroupRecord, ClipboardFormHasItsFieldsAtTheirOffsets)
{
    const QByteArray b = EncodeGroupRecord(sample(), TGroupRecordForm::Clip);
    // An assertion, not an expectation: with a shorter array the fixed offsets read below would
    // lie outside it.
    ASSERT_EQ(b.size(), 144);
    EXPECT_EQ(GroupRecordSize(TGroupRecordForm::Clip), 144);
    EXPECT_EQ(uint8_t(b[0]), 1); // copy carrier
    EXPECT_EQ(uint8_t(b[1]), 2); // a group
    EXPECT_EQ(b[2], 0);
    EXPECT_EQ(b[3], 0);
    // Only "not zero" is fixed for the owner field when OwnerGroup is true; the test ties it to no
    // particular value.
    EXPECT_NE(at<int32_t>(b, 4), 0);
    expectFields(b, {144, 8, 112});
}

TEST(GroupRecord, DocumentFormHasItsFieldsAtTheirOffsets)
{
    const QByteArray b = EncodeGroupRecord(sample(), TGroupRecordForm::Document);
    ASSERT_EQ(b.size(), 152);
    // This form opens with the depth as an Int32, so the kind byte moves to 4 and the owner to 8.
    // Bytes 12 to 15 pad the header to 16, which keeps the doubles on multiples of 8.
    EXPECT_EQ(at<int32_t>(b, 0), 17);
    EXPECT_EQ(uint8_t(b[4]), 2);
    for (int i : {5, 6, 7, 12, 13, 14, 15})
        EXPECT_EQ(b[i], 0) << i;
    EXPECT_NE(at<int32_t>(b, 8), 0);
    expectFields(b, {152, 16, 120});
    // A group without an owner writes 0 there.
    TClipGroupObjectVS1p1 top = sample();
    top.OwnerGroup = false;
    EXPECT_EQ(at<int32_t>(EncodeGroupRecord(top, TGroupRecordForm::Document), 8), 0);
}

TEST(GroupRecord, BothFormsReadBackAndIgnoreTheirReservedBytes)
{
    for (TGroupRecordForm form : {TGroupRecordForm::Clip, TGroupRecordForm::Document}) {
        QByteArray b = EncodeGroupRecord(sample(), form);
        const bool clip = form == TGroupRecordForm::Clip;
        // Reserved bytes full of noise, the owner field anything.
        const std::vector<int> reserved = clip ? std::vector<int>{2, 3, 104, 111}
                                               : std::vector<int>{5, 7, 12, 15, 112, 119};
        // The list names the first and last byte of each reserved run, for example 104 and 111 in
        // the clipboard form, so a decoder that reads a neighbouring field too wide meets the
        // noise.
        for (int i : reserved)
            b[i] = char(0xA5);
        TClipGroupObjectVS1p1 r;
        ASSERT_TRUE(DecodeGroupRecord(b, form, r));
        // Each form loses something: the clipboard record has no depth, so 0 is expected instead
        // of 17, and the document record has no copy carrier, so the flag comes back false
        // although sample() sets it.
        EXPECT_EQ(r.IZProf, clip ? 0 : 17);
        EXPECT_EQ(r.CopyCarrier, clip);
        EXPECT_EQ(r.WorldRect.Left, 2.25);
        EXPECT_EQ(r.WorldRect.Bottom, -1.5);
        EXPECT_EQ(r.GroupWorldRect.Top, 4.25);
        EXPECT_EQ(r.Teta, 0.625);
        EXPECT_EQ(r.TetaStart, -0.125);
        EXPECT_EQ(r.Width, 321);
        EXPECT_EQ(r.HeightSource, 66);
        EXPECT_EQ(r.RefScaleY, 7.25);
        EXPECT_EQ(r.ArrowCount, 4);
        // Bytes 16 to 95 avoid the header and the reserved run in both forms. For the document
        // they are the two frames and both angles; for the clipboard, whose fields start at 8,
        // they run from WorldRect.Left to Height.
        EXPECT_EQ(QByteArray(EncodeGroupRecord(r, form)).mid(16, 80),
                  EncodeGroupRecord(sample(), form).mid(16, 80));
    }
}

TEST(GroupRecord, DamagedRecordsAreRefusedWholly)
{
    const QByteArray good = EncodeGroupRecord(sample(), TGroupRecordForm::Clip);
    // A double carries the value for all three kinds, since it holds any Int32 exactly. NaN and
    // infinity belong with kind 2 only: converting them to an integer is undefined.
    struct Damage {
        const char *what;
        int offset;
        int kind; // 0 byte, 1 Int32, 2 Double
        double value;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The offsets follow from world = 8 and refScale = 112: the group count is at 112 + 16 = 128,
    // Teta at 8 + 64 = 72, WorldRect.Left at 16 and the second scale at 120.
    const Damage cases[] = {
        {"not a group", 1, 0, 5},
        {"kind beyond the kinds", 1, 0, 250},
        {"negative group count", 128, 1, -1},
        {"negative shape count", 132, 1, -7},
        {"negative text count", 136, 1, std::numeric_limits<int32_t>::min()},
        {"negative arrow count", 140, 1, -1},
        {"NaN frame", 16, 2, nan},
        {"infinite turn", 72, 2, inf},
        {"NaN scale", 120, 2, nan},
    };
    for (const Damage &d : cases) {
        // A fresh copy for each case, so a refusal can come only from the one field damaged here.
        QByteArray b = good;
        if (d.kind == 0)
            b[d.offset] = char(uint8_t(d.value));
        else if (d.kind == 1)
            putField<int32_t>(b, d.offset, int32_t(d.value));
        else
            putField<double>(b, d.offset, d.value);
        TClipGroupObjectVS1p1 r;
        // A marker to show partial decoding. Width sits at byte 88 and the counts from 128 on, so
        // a decoder that filled r as it read would have replaced 999 before it met a negative
        // count.
        r.Width = 999;
        EXPECT_FALSE(DecodeGroupRecord(b, TGroupRecordForm::Clip, r)) << d.what;
        EXPECT_EQ(r.Width, 999) << d.what; // untouched
    }
    TClipGroupObjectVS1p1 r;
    // One byte short of 144, and below one byte short of 152: the size must be complete before
    // anything is decoded.
    EXPECT_FALSE(DecodeGroupRecord(good.left(143), TGroupRecordForm::Clip, r));
    EXPECT_FALSE(DecodeGroupRecord(EncodeGroupRecord(sample(), TGroupRecordForm::Document)
                                       .left(151),
                                   TGroupRecordForm::Document, r));
}

} // namespace
