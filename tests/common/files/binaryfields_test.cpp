/*
 * Tests the binary field functions in both directions: exact bytes, round trips, cut or damaged
 * input, and devices that fail. A BinaryWriter or BinaryReader works over a QByteArray or a
 * QIODevice, and many read cases run on both because the two must agree. The fields carry no type
 * mark, so they have to be read in the order in which they were written. Failures arrive as
 * BinaryFieldError, whose kind tells data that ended, a bad count and a failed write apart, and a
 * target keeps its old value when its read fails. TestDevice adds what a plain buffer lacks: an
 * unknown size and limited room.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QIODevice>
#include <QSaveFile>
#include <QTemporaryDir>
#include <cmath>
#include <functional>

#include "common/files/binaryfields.h"

using namespace jorvane;

namespace {

QByteArray bytes(std::initializer_list<int> list)
{
    QByteArray b;
    // The cast keeps the low eight bits, so values above 127 such as 0xFE can be listed as they
    // appear in the file.
    for (int v : list)
        b.append(char(v));
    return b;
}

QByteArray written(const std::function<void(BinaryWriter &)> &write)
{
    QByteArray out;
    BinaryWriter w(&out);
    write(w);
    return out;
}

// A device over a byte array that can pose as sequential (no size known) and that takes at
// most `room` bytes on writes, like a full disk.
class TestDevice : public QIODevice
{
public:
    // A negative room means no limit. The device opens itself, so a test can hand it straight to a
    // reader or writer.
    explicit TestDevice(QByteArray data, bool sequential = false, qint64 room = -1)
        : m_data(std::move(data)), m_sequential(sequential), m_room(room)
    {
        open(QIODevice::ReadWrite);
    }
    bool isSequential() const override { return m_sequential; }
    // A sequential QIODevice may fetch more than was asked for and hold it in its own buffer.
    // m_readPos has already passed those bytes, so the base class count is added; without it
    // atEnd() would be true while data is still waiting.
    qint64 bytesAvailable() const override { return m_data.size() - m_readPos + QIODevice::bytesAvailable(); }
    bool atEnd() const override { return bytesAvailable() == 0; }
    QByteArray m_data;

protected:
    qint64 readData(char *data, qint64 max) override
    {
        const qint64 n = qMin(max, m_data.size() - m_readPos);
        memcpy(data, m_data.constData() + m_readPos, size_t(n));
        m_readPos += n;
        return n;
    }
    qint64 writeData(const char *data, qint64 len) override
    {
        qint64 n = len;
        // A full device reports no error here, only a smaller count. With room 2, an Int32 has two
        // of its four bytes taken and 2 returned, and the next write returns 0, so the writer has
        // to compare the count with what it asked for.
        if (m_room >= 0) {
            n = qMin(len, m_room);
            m_room -= n;
        }
        m_data.append(data, n);
        return n;
    }

private:
    bool m_sequential;
    qint64 m_room;
    qint64 m_readPos = 0;
};

} // namespace

// Expected bytes worked out by hand from the IEEE 754 layouts, little-endian.
TEST(BinaryFields, ByteFormOfEachField)
{
    EXPECT_EQ(written([](BinaryWriter &w) { WriteInt32(w, 0x01020304); }), bytes({4, 3, 2, 1}));
    EXPECT_EQ(written([](BinaryWriter &w) { WriteInt32(w, -2); }), bytes({0xFE, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(written([](BinaryWriter &w) { WriteBool8(w, true); WriteBool8(w, false); }), bytes({1, 0}));
    EXPECT_EQ(written([](BinaryWriter &w) { WriteDouble(w, 1.0); }), bytes({0, 0, 0, 0, 0, 0, 0xF0, 0x3F}));
    // 3 - 2i: the doubles 3.0 then -2.0
    EXPECT_EQ(written([](BinaryWriter &w) { WriteComplex(w, 3.0, -2.0); }),
              bytes({0, 0, 0, 0, 0, 0, 0x08, 0x40, 0, 0, 0, 0, 0, 0, 0, 0xC0}));
    EXPECT_EQ(written([](BinaryWriter &w) { WriteZString(w, u""); }), bytes({0}));
    // Each character takes one byte, not its UTF-8 form: é is 0xE9 and € is 0x80, as in
    // Windows-1252. Latin-1 has no euro sign.
    EXPECT_EQ(written([](BinaryWriter &w) { WriteZString(w, u"Aé€"); }), bytes({'A', 0xE9, 0x80, 0}));
    // x = 1, y = -2, z = 0.5, not computed, then three zero bytes
    EXPECT_EQ(written([](BinaryWriter &w) { WriteFuncData3D(w, {1.0f, -2.0f, 0.5f, 1}); }),
              bytes({0, 0, 0x80, 0x3F, 0, 0, 0, 0xC0, 0, 0, 0, 0x3F, 1, 0, 0, 0}));
    EXPECT_EQ(written([](BinaryWriter &w) { WriteParamFuncData3D(w, {0.0f, 0.0f, 2.0f, 0}); }),
              bytes({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x40, 0, 0, 0, 0}));
    // Five floats make 20 bytes, and the flag with its three zero bytes 4 more: a node of 24
    // bytes, against 16 for the two kinds above.
    EXPECT_EQ(written([](BinaryWriter &w) { WriteDataFuncData3D(w, {0, 0, 0, 1.0f, -1.0f, 7}); }),
              bytes({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x3F, 0, 0, 0x80, 0xBF, 7, 0, 0, 0}));
}

TEST(BinaryFields, FieldsReadBackInOrder)
{
    QByteArray data;
    BinaryWriter w(&data);
    WriteInt32(w, -123456789);
    WriteBool8(w, true);
    // -0.1 has no exact binary form, yet the comparison below can be exact because the same eight
    // bytes come back.
    WriteDouble(w, -0.1);
    WriteDouble(w, INFINITY);
    // 1e300 is beyond the range of a float, and -4.5e-310 is a subnormal double, so a detour
    // through float or a flush to zero would show.
    WriteComplex(w, 1e300, -4.5e-310);
    WriteZString(w, u"ligne « un »");
    WriteDataFuncData3D(w, {1, 2, 3, 4, 5, 9});
    // The position counts the bytes written so far, and they are in the array while the writer is
    // still alive.
    EXPECT_EQ(w.pos(), data.size());

    for (bool fromDevice : {false, true}) {
        SCOPED_TRACE(fromDevice);
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        BinaryReader r = fromDevice ? BinaryReader(&buffer) : BinaryReader(data);
        int32_t i = 0; bool b = false; double d = 0, inf = 0, re = 0, im = 0; QString s;
        TDataFuncData3D node;
        ReadInt32(r, i); ReadBool8(r, b); ReadDouble(r, d); ReadDouble(r, inf);
        ReadComplex(r, re, im); ReadZString(r, s); ReadDataFuncData3D(r, node);
        EXPECT_EQ(i, -123456789);
        EXPECT_TRUE(b);
        EXPECT_EQ(d, -0.1);
        EXPECT_EQ(inf, INFINITY);
        EXPECT_EQ(re, 1e300);
        EXPECT_EQ(im, -4.5e-310);
        EXPECT_EQ(s, QStringLiteral("ligne « un »"));
        EXPECT_EQ(node.E2, 5.0f);
        EXPECT_EQ(node.Flag, 9);
        EXPECT_TRUE(r.atEnd());
        EXPECT_EQ(r.pos(), data.size());
    }
}

TEST(BinaryFields, AFlagIsZeroOrOne)
{
    // The only bytes written; any other is refused and leaves the value as it was.
    const struct { int byte; bool value; bool refused; } cases[] = {
        {0, false, false}, {1, true, false}, {2, true, true}, {0x80, false, true}, {255, true, true}};
    for (const auto &c : cases) {
        BinaryReader r(bytes({c.byte}));
        // For a refused byte, `value` is what v holds before the read and must still hold after
        // it; for an accepted one it is the expected result.
        bool v = c.value;
        if (c.refused) {
            EXPECT_THROW(ReadBool8(r, v), BinaryFieldError) << c.byte;
            EXPECT_EQ(v, c.value) << c.byte;
        } else {
            // Starting from the opposite value makes a read that leaves v alone fail the check.
            v = !c.value;
            ReadBool8(r, v);
            EXPECT_EQ(v, c.value) << c.byte;
        }
    }
}

TEST(BinaryFields, ZStringEnds)
{
    QString s = QStringLiteral("x");
    // The length is given because the data contains 0 bytes; without it the array would end after
    // "ab".
    BinaryReader cut(QByteArray("ab\0cd\0ef", 8));
    ReadZString(cut, s);
    EXPECT_EQ(s, QStringLiteral("ab"));
    ReadZString(cut, s);
    EXPECT_EQ(s, QStringLiteral("cd"));
    // The last text has lost its 0 byte: the record was cut, and the text is refused rather
    // than taken as whole; at the very end there is no text at all. From memory and from a
    // device alike; the text read before is left as it was.
    EXPECT_THROW(ReadZString(cut, s), BinaryFieldError);
    EXPECT_EQ(s, QStringLiteral("cd"));
    for (const QByteArray &bytes : {QByteArray("ef"), QByteArray()})
        for (bool fromDevice : {false, true}) {
            QByteArray copy = bytes;
            QBuffer device(&copy);
            ASSERT_TRUE(device.open(QIODevice::ReadOnly));
            BinaryReader r = fromDevice ? BinaryReader(&device) : BinaryReader(bytes);
            try {
                ReadZString(r, s);
                ADD_FAILURE() << "a cut text was read: " << bytes.constData();
            } catch (const BinaryFieldError &e) {
                // A text cut short and a missing text give the same kind, so a caller cannot tell
                // them apart by it.
                EXPECT_EQ(e.kind(), BinaryFieldError::Kind::EndOfData);
            }
            EXPECT_EQ(s, QStringLiteral("cd"));
        }

    // a text with an embedded 0 comes back cut there
    QByteArray data;
    BinaryWriter w(&data);
    // The explicit length keeps the 0 and the c in the view; a view of the literal alone would
    // already end at the 0.
    WriteZString(w, QStringView(u"ab\0c", 4));
    BinaryReader r(data);
    ReadZString(r, s);
    EXPECT_EQ(s, QStringLiteral("ab"));
}

TEST(BinaryFields, ZStringMaxConsumesAtMostTheLimit)
{
    // a 20-character header and what follows: 21 bytes consumed
    QByteArray header = QByteArray("documentJorvane2.1.1") + '\0' + QByteArray(50, 'z');
    BinaryReader r1(header);
    QString s;
    ReadZStringMax(r1, 200, s);
    EXPECT_EQ(s, QStringLiteral("documentJorvane2.1.1"));
    // 20 characters and the 0 byte. The z bytes stay unread for whatever field follows.
    EXPECT_EQ(r1.pos(), 21);

    // 300 bytes without a 0 byte: 200 characters, 200 bytes consumed, from a file too
    QByteArray noZero(300, 'q');
    QBuffer buffer(&noZero);
    buffer.open(QIODevice::ReadOnly);
    for (BinaryReader r : {BinaryReader(noZero), BinaryReader(&buffer)}) {
        ReadZStringMax(r, 200, s);
        // Reaching the limit is no error: the text is whatever was read up to there, and reading
        // can go on at byte 200.
        EXPECT_EQ(s, QString(200, QLatin1Char('q')));
        EXPECT_EQ(r.pos(), 200);
        EXPECT_EQ(r.bytesLeft(), 100);
    }

    // a limit of exactly the text and its 0 byte, a limit of 0, and a short file
    BinaryReader r2(QByteArray("abc\0", 4));
    // The limit counts bytes consumed, the 0 byte included, so 4 is just enough for three
    // characters and their end. With a limit of 3 the 0 would be left for the next field.
    ReadZStringMax(r2, 4, s);
    EXPECT_EQ(s, QStringLiteral("abc"));
    EXPECT_TRUE(r2.atEnd());
    BinaryReader r3(QByteArray("abc"));
    // A limit of 0 consumes nothing but still sets the target: the "abc" of the read before is
    // replaced by an empty text.
    ReadZStringMax(r3, 0, s);
    EXPECT_EQ(s, QString());
    EXPECT_EQ(r3.pos(), 0);
    // Unlike ReadZString, this function takes the end of the data as the end of the text, so a
    // missing 0 byte is accepted here.
    ReadZStringMax(r3, 200, s);
    EXPECT_EQ(s, QStringLiteral("abc"));
}

TEST(BinaryFields, ShortReadsFailAndLeaveTheTargetAlone)
{
    // Too few for each reader below, the smallest of which needs four bytes. A Bool8 needs only
    // one, so it is tried on empty input at the end.
    const QByteArray three = bytes({1, 2, 3});
    // Where a lambda catches the failure, it checks that the target kept its value and throws
    // again, so that the loop below can check the kind.
    const std::function<void(BinaryReader &)> readers[] = {
        [](BinaryReader &r) { int32_t v = 42; try { ReadInt32(r, v); } catch (...) { EXPECT_EQ(v, 42); throw; } },
        [](BinaryReader &r) { double v = 42; try { ReadDouble(r, v); } catch (...) { EXPECT_EQ(v, 42); throw; } },
        [](BinaryReader &r) { double a = 1, b = 2; try { ReadComplex(r, a, b); } catch (...) { EXPECT_EQ(a + b, 3); throw; } },
        [](BinaryReader &r) { TFuncData3D n{5, 5, 5, 0}; try { ReadFuncData3D(r, n); } catch (...) { EXPECT_EQ(n.X, 5); throw; } },
        [](BinaryReader &r) { TParamFuncData3D n; ReadParamFuncData3D(r, n); },
        [](BinaryReader &r) { TDataFuncData3D n; ReadDataFuncData3D(r, n); },
        [](BinaryReader &r) { char b[4]; r.readBytes(b, 4); },
        [](BinaryReader &r) { r.skip(4); },
    };
    for (const auto &read : readers) {
        QByteArray copy = three;
        // A new buffer for each reader function, because a failed read may have moved the position
        // of the last one.
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        for (BinaryReader r : {BinaryReader(three), BinaryReader(&buffer)}) {
            try {
                read(r);
                ADD_FAILURE() << "no failure";
            } catch (const BinaryFieldError &e) {
                EXPECT_EQ(e.kind(), BinaryFieldError::Kind::EndOfData);
                EXPECT_FALSE(e.message().isEmpty());
            }
        }
    }
    // The braces matter: with round brackets this line would declare a function.
    BinaryReader empty{QByteArray()};
    bool b = true;
    EXPECT_THROW(ReadBool8(empty, b), BinaryFieldError);
    EXPECT_TRUE(b);
}

TEST(BinaryFields, GridByteFormAndRoundTrip)
{
    // 2 rows of 3 and 0 nodes: 4 + (4 + 3 x 16) + 4 bytes
    const TFuncData3DArrayArray grid = {{{1, 2, 3, 0}, {4, 5, 6, 1}, {7, 8, 9, 0}}, {}};
    QByteArray data;
    BinaryWriter w(&data);
    WriteGrid(w, grid);
    ASSERT_EQ(data.size(), 4 + (4 + 3 * 16) + 4);
    // The row count 2, then the first row's own count 3. Each row carries its length, so rows of
    // one grid may differ.
    EXPECT_EQ(data.left(8), bytes({2, 0, 0, 0, 3, 0, 0, 0}));
    // An empty row is just its count, 0, with no nodes after it.
    EXPECT_EQ(data.right(4), bytes({0, 0, 0, 0}));
    BinaryReader r(data);
    TFuncData3DArrayArray back;
    ReadGrid(r, back);
    ASSERT_EQ(back.size(), 2u);
    ASSERT_EQ(back[0].size(), 3u);
    EXPECT_EQ(back[0][1].Z, 6.0f);
    EXPECT_EQ(back[0][1].Invalid, 1);
    EXPECT_TRUE(back[1].empty());
    EXPECT_TRUE(r.atEnd());

    // an empty grid is the single Int32 0; data grids use 24-byte nodes
    EXPECT_EQ(written([](BinaryWriter &w) { WriteGrid(w, TParamFuncData3DArrayArray{}); }), bytes({0, 0, 0, 0}));
    const TDataFuncData3DArrayArray dataGrid = {{{1, 2, 3, 4, 5, 0}}, {{6, 7, 8, 9, 10, 1}, {0, 0, 0, 0, 0, 2}}};
    QByteArray d2;
    BinaryWriter w2(&d2);
    WriteGrid(w2, dataGrid);
    EXPECT_EQ(d2.size(), 4 + (4 + 24) + (4 + 2 * 24));
    // read back through a device that cannot tell its size
    TestDevice seq(d2, true);
    BinaryReader r2(&seq);
    // -1 stands for an unknown size. ReadGrid then has nothing to hold the counts against and must
    // still read a sound grid.
    EXPECT_EQ(r2.bytesLeft(), -1);
    TDataFuncData3DArrayArray back2;
    ReadGrid(r2, back2);
    ASSERT_EQ(back2.size(), 2u);
    EXPECT_EQ(back2[1][0].E2, 10.0f);
    EXPECT_EQ(back2[1][1].Flag, 2);
}

TEST(BinaryFields, DamagedGridCountsAreRefusedBeforeAllocation)
{
    // One row, so the size checks below show whether a failed read emptied or replaced the
    // caller's grid.
    const TParamFuncData3DArrayArray untouched = {{{1, 1, 1, 0}}};
    // A row needs at least 4 bytes for its count and a node here 16, so a count can be held
    // against the bytes left: 2 rows need 8 where 4 remain, and one node needs 16 where 15 remain.
    // The huge column count is 0x40000000; times 16 that is 2^34, which would wrap to 0 in 32 bits
    // and pass. A count that is itself cut is EndOfData, not BadSize.
    const struct { const char *name; QByteArray data; BinaryFieldError::Kind kind; } cases[] = {
        {"negative rows", bytes({0xFF, 0xFF, 0xFF, 0xFF}), BinaryFieldError::Kind::BadSize},
        {"2^31-1 rows in 8 bytes", bytes({0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0}), BinaryFieldError::Kind::BadSize},
        {"2 rows, 4 bytes for them", bytes({2, 0, 0, 0, 0, 0, 0, 0}), BinaryFieldError::Kind::BadSize},
        {"negative columns", bytes({1, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF}), BinaryFieldError::Kind::BadSize},
        {"huge columns", bytes({1, 0, 0, 0, 0, 0, 0, 0x40}), BinaryFieldError::Kind::BadSize},
        {"one node short of 16 bytes",
         bytes({1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), BinaryFieldError::Kind::BadSize},
        {"no row count", bytes({1, 0}), BinaryFieldError::Kind::EndOfData},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TParamFuncData3DArrayArray grid = untouched;
        BinaryReader r(c.data);
        try {
            ReadGrid(r, grid);
            ADD_FAILURE() << "accepted";
        } catch (const BinaryFieldError &e) {
            EXPECT_EQ(e.kind(), c.kind);
        }
        EXPECT_EQ(grid.size(), 1u);
        // a device that cannot tell its size still stops at the real end
        TestDevice seq(c.data, true);
        BinaryReader rs(&seq);
        // The kind is left open here: with no size known, a count that is too large may only show
        // when the data runs out.
        EXPECT_THROW(ReadGrid(rs, grid), BinaryFieldError);
        // Still untouched, even if some rows could be read before the data ended.
        EXPECT_EQ(grid.size(), 1u);
    }
}

TEST(BinaryFields, EveryFailedOrShortWriteIsReported)
{
    // Each writer puts out at least three bytes, one more than the device below has room for, so
    // each must run into the short write.
    const std::function<void(BinaryWriter &)> writers[] = {
        [](BinaryWriter &w) { WriteInt32(w, 1); },
        [](BinaryWriter &w) { WriteDouble(w, 1); },
        [](BinaryWriter &w) { WriteComplex(w, 1, 2); },
        [](BinaryWriter &w) { WriteZString(w, u"abcdef"); },
        [](BinaryWriter &w) { WriteFuncData3D(w, {}); },
        [](BinaryWriter &w) { WriteParamFuncData3D(w, {}); },
        [](BinaryWriter &w) { WriteDataFuncData3D(w, {}); },
        [](BinaryWriter &w) { WriteGrid(w, TFuncData3DArrayArray{{{}}}); },
        [](BinaryWriter &w) { w.writeZeros(3); },
    };
    for (const auto &write : writers) {
        // Made anew for each writer, since the room shrinks with every byte taken.
        TestDevice full(QByteArray(), false, 2); // room for 2 bytes only
        BinaryWriter w(&full);
        EXPECT_THROW(write(w), BinaryFieldError);
    }
    // the Bool8 fills the last byte of room; the next one fails
    TestDevice full(QByteArray(), false, 1);
    BinaryWriter w(&full);
    WriteBool8(w, true);
    try {
        WriteBool8(w, true);
        ADD_FAILURE() << "short write passed";
    } catch (const BinaryFieldError &e) {
        EXPECT_EQ(e.kind(), BinaryFieldError::Kind::WriteFailed);
    }
    // a device that is not open for writing
    QByteArray target;
    QBuffer readOnly(&target);
    // Here the write fails outright instead of coming up short, and that must be reported as well.
    readOnly.open(QIODevice::ReadOnly);
    BinaryWriter wr(&readOnly);
    EXPECT_THROW(WriteInt32(wr, 5), BinaryFieldError);
}

TEST(BinaryFields, Char100IsOneHundredBytes)
{
    TChar100 field;
    StrToChar100(QStringLiteral("légende"), field);
    QByteArray data;
    BinaryWriter w(&data);
    WriteChar100(w, field);
    ASSERT_EQ(data.size(), 100);
    // Seven characters of one byte each, then the 0 byte. The escape \xE9 ends before the g only
    // because g is no hex digit; a letter from a to f there would be taken into it.
    EXPECT_EQ(data.left(8), QByteArray("l\xE9gende\0", 8));
    BinaryReader r(data);
    TChar100 back;
    ReadChar100(r, back);
    EXPECT_EQ(Char100ToStr(back), QStringLiteral("légende"));
    // The text ends at its eighth byte, but the field has a fixed size, so 99 bytes are refused
    // all the same.
    BinaryReader shortData(data.left(99));
    EXPECT_THROW(ReadChar100(shortData, back), BinaryFieldError);
}

TEST(BinaryFields, SaveFileAndFileRoundTrip)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("grille.bin"));
    const TFuncData3DArrayArray grid = {{{1, 2, 3, 0}}, {{4, 5, 6, 1}, {7, 8, 9, 0}}};
    {
        // QSaveFile writes to a temporary file and puts it at the path only on commit(), so all
        // fields must be written before that call and the file can be opened for reading only
        // after it.
        QSaveFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        BinaryWriter w(&out);
        WriteZString(w, u"documentJorvane2.1.1");
        WriteGrid(w, grid);
        ASSERT_TRUE(out.commit());
    }
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    BinaryReader r(&in);
    // The header with its 0 byte takes 21, the row count 4, and the rows of one and two nodes 20
    // and 36: 81 bytes in all.
    EXPECT_EQ(r.bytesLeft(), 21 + 4 + (4 + 16) + (4 + 2 * 16));
    QString header;
    ReadZStringMax(r, 200, header);
    EXPECT_EQ(header, QStringLiteral("documentJorvane2.1.1"));
    TFuncData3DArrayArray back;
    ReadGrid(r, back);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1][1].Y, 8.0f);
    EXPECT_TRUE(r.atEnd());
    int32_t more = 0;
    // The data is used up exactly, so even a plain Int32 fails after the grid.
    EXPECT_THROW(ReadInt32(r, more), BinaryFieldError);
}

TEST(SurfaceGrids, TheTotalOfTwoCountsIsCheckedInSixtyFourBits)
{
    // The cases place the limit on the product: 20000 x 5 = 100000 still fits, while 317 x 316 =
    // 100172 does not. Zero rows fit with any column count shown. The product of -1 and 5 is below
    // the limit, so negative counts need a check of their own. The largest pair gives just under
    // 2^62, which 64 signed bits can hold.
    const struct {
        std::int64_t rows, columns;
        bool fits;
    } cases[] = {
        {20000, 5, true},      {100000, 1, true},    {0, 0x7FFFFFFF, true},
        {316, 316, true},      {317, 316, false},    {20000, 6, false},
        {65536, 65536, false}, // 2^32: wraps to 0 in 32 bits
        {0x7FFFFFFF, 0x7FFFFFFF, false}, {-1, 5, false}, {5, -1, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(SurfaceGridFits(c.rows, c.columns), c.fits) << c.rows << " x " << c.columns;
        // The same answer is expected with the counts swapped, so neither may have a limit of its
        // own that the other lacks.
        EXPECT_EQ(SurfaceGridFits(c.columns, c.rows), c.fits) << c.columns << " x " << c.rows;
    }
}
