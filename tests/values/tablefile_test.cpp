#include "dialogstestfixture.h"
#include "tablebuilders.h"
#include "values/evalstate.h"
#include "values/tablefile.h"

#include <QBuffer>
#include <QtEndian>
#include <gtest/gtest.h>

#include <cstring>

using namespace jorvane;
using namespace jorvane::testing;

namespace {

// One node record written by hand: little-endian Int32 and two IEEE doubles.
void Record(QByteArray &out, int32_t count, double re = 0, double im = 0)
{
    char buf[20];
    qToLittleEndian<int32_t>(count, buf);
    qToLittleEndian<double>(re, buf + 4);
    qToLittleEndian<double>(im, buf + 12);
    out.append(buf, 20);
}

QByteArray Save(const TDynVarArray &t)
{
    QByteArray out;
    BinaryWriter w(&out);
    t.SaveToFile(w);
    return out;
}

struct TableFileTest : DialogsTest {
    int warnings() const { return int(host.numbers.size()); }
    // Loads the bytes, from memory or through a device; gives OK, the node count and, when
    // asked, where the reader stands after the table.
    bool Load(const QByteArray &bytes, TDynVarArray &t, int &nodes, bool throughDevice = false,
              qint64 *end = nullptr)
    {
        QByteArray copy = bytes;
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        BinaryReader r = throughDevice ? BinaryReader(&buffer) : BinaryReader(bytes);
        bool ok = false;
        nodes = 0;
        t.LoadFromFile(r, ok, nodes);
        if (end)
            *end = r.pos();
        return ok;
    }
};

} // namespace

TEST_F(TableFileTest, WritesTheNodeFormByteForByte)
{
    const TDynVarArray t = Vec({1, {2, 3}});
    QByteArray expected;
    Record(expected, 2, 0, 0);
    Record(expected, 0, 1, 0);
    Record(expected, 0, 2, 3);
    const QByteArray bytes = Save(t);
    EXPECT_EQ(bytes.size(), 60);
    EXPECT_EQ(bytes, expected);

    TDynVarArray back;
    int nodes = 0;
    ASSERT_TRUE(Load(bytes, back, nodes));
    EXPECT_EQ(nodes, 3);
    EXPECT_TRUE(back.Equals(&t));

    EXPECT_EQ(Save(Mat({{1, 2, 3}, {4, 5, 6}})).size(), 9 * 20);
    EXPECT_EQ(Save(Mat({{5}})).size(), 3 * 20);
}

TEST_F(TableFileTest, RaggedTablesAndInnerValuesRoundTrip)
{
    TDynVarArray t = Mat({{1, 2, 3}, {4}});
    t.AppendChild(TDynVarArray({-0.5, 1e300}));
    t.GetChild(0)->SetValue({7, 8}); // an inner node's own value is kept too
    t.GetChild(0)->GetChild(1)->AppendChild(Vec({9, 10}));
    TDynVarArray back;
    int nodes = 0;
    ASSERT_TRUE(Load(Save(t), back, nodes));
    EXPECT_TRUE(back.Equals(&t));

    // Through a device as well.
    TDynVarArray viaDevice;
    EXPECT_TRUE(Load(Save(t), viaDevice, nodes, true));
    EXPECT_TRUE(viaDevice.Equals(&t));
}

TEST_F(TableFileTest, FiftyThousandNodesLoadAndOneMoreIsRefused)
{
    for (int leaves : {49999, 50000}) {
        QByteArray bytes;
        Record(bytes, leaves);
        for (int i = 0; i < leaves; ++i)
            Record(bytes, 0, i);
        TDynVarArray t;
        int nodes = 0;
        const bool ok = Load(bytes, t, nodes);
        if (leaves == 49999) {
            EXPECT_TRUE(ok);
            EXPECT_EQ(t.Count(), 49999);
            EXPECT_EQ(t.GetChild(49998)->Value.Real, 49998);
            EXPECT_EQ(warnings(), 0);
        } else {
            EXPECT_FALSE(ok);
            EXPECT_EQ(warnings(), 1);
            EXPECT_EQ(evalState().ErrorText, QStringLiteral("tableau non créé"));
        }
    }
}

TEST_F(TableFileTest, HugeCountsAreRefusedBeforeAllocating)
{
    // Counts that the bytes left cannot hold are damage: the load ends as a short file before
    // allocating (and without the size warning, which is for tables that are there), whether
    // the count is two billion in a 20-byte file, followed by a few records, or the 49,999
    // children of a node at the very end.
    QByteArray last;
    Record(last, 1);
    Record(last, 49999);
    QByteArray spread;
    Record(spread, 2);
    Record(spread, 30000);
    Record(spread, 30000);
    std::vector<QByteArray> cases{last, spread};
    for (int extra : {0, 3}) {
        QByteArray bytes;
        Record(bytes, 2000000000);
        for (int i = 0; i < extra; ++i)
            Record(bytes, 0);
        cases.push_back(bytes);
    }
    for (const QByteArray &bytes : cases) {
        TDynVarArray t;
        int nodes = 0;
        EXPECT_THROW(Load(bytes, t, nodes), EndOfFileReached) << bytes.size();
    }
    EXPECT_EQ(warnings(), 0);
}

TEST_F(TableFileTest, ARefusedTableLeavesTheReaderAfterIt)
{
    // A table that is all there but that the program will not hold (too many nodes, nested
    // too deep) is refused and emptied, and the reader stands after its last record, where the
    // next field of a compiled function or a document starts: that field is read from its place.
    QByteArray wide;
    Record(wide, 2);
    Record(wide, 2, 7);
    Record(wide, 0);
    Record(wide, 0);
    Record(wide, 50000);
    for (int i = 0; i < 50000; ++i)
        Record(wide, 3 * (i % 2), i); // odd children hold three leaves each
    for (int i = 0; i < 25000 * 3; ++i)
        Record(wide, 0, -i);
    QByteArray deep;
    for (int i = 0; i < MaxTableFileDepth + 5; ++i)
        Record(deep, i % 3 == 0 ? 2 : 1, i); // every third node has a leaf beside the chain
    Record(deep, 0);
    for (int i = 0; i < (MaxTableFileDepth + 5 + 2) / 3; ++i)
        Record(deep, 0, 1);
    const struct { const char *what; QByteArray bytes; int warnings; } cases[] = {
        {"too many nodes", wide, 1},
        {"too deep", deep, 0},
    };
    for (const bool device : {false, true})
        for (const auto &c : cases) {
            QByteArray bytes = c.bytes;
            Record(bytes, 0, 123); // the field after the table
            const int before = warnings();
            evalState().ErrorText.clear();
            TDynVarArray t;
            int nodes = 0;
            qint64 end = -1;
            EXPECT_FALSE(Load(bytes, t, nodes, device, &end)) << c.what;
            EXPECT_EQ(end, c.bytes.size()) << c.what;
            EXPECT_EQ(t.Count(), 0) << c.what;
            EXPECT_EQ(t.Value, TComplexData()) << c.what;
            EXPECT_EQ(warnings() - before, c.warnings) << c.what;
            EXPECT_EQ(evalState().ErrorText, QStringLiteral("tableau non créé")) << c.what;
        }
}

TEST_F(TableFileTest, ShortFilesAndCountsAtTheEnd)
{
    // A file cut right after a node that announces children is cut all the same: no empty
    // children are made up for it, at the root or deeper.
    QByteArray atEnd;
    Record(atEnd, 3, 4, 5);
    QByteArray deeper;
    Record(deeper, 2);
    Record(deeper, 0, 1);
    Record(deeper, 4, 2);
    // Children announced but missing, a record cut short, an empty file.
    QByteArray missing;
    Record(missing, 3);
    Record(missing, 0, 1);
    QByteArray cut;
    Record(cut, 0, 1);
    cut.chop(6);
    int nodes = 0;
    // From memory and through a device, which tells its end its own way.
    for (const bool device : {false, true})
        for (const QByteArray &bytes : {atEnd, deeper, missing, cut, QByteArray()}) {
            TDynVarArray u;
            EXPECT_THROW(Load(bytes, u, nodes, device), EndOfFileReached) << bytes.size();
        }

    // A negative count is never written: at the root or deeper, it is damage, not a leaf.
    QByteArray negative;
    Record(negative, -5, 2);
    QByteArray negativeChild;
    Record(negativeChild, 2);
    Record(negativeChild, 0, 1);
    Record(negativeChild, -1, 2);
    for (const QByteArray &bytes : {negative, negativeChild}) {
        TDynVarArray n;
        EXPECT_THROW(Load(bytes, n, nodes), BinaryFieldError) << bytes.size();
    }
    EXPECT_EQ(QString::fromLatin1(EndOfFileReached().what()), EndOfFileReached::text());
}

TEST_F(TableFileTest, DeepChainsAreCappedWithoutRecursion)
{
    auto chain = [](int depth) {
        QByteArray bytes;
        for (int i = 0; i < depth; ++i)
            Record(bytes, 1, i);
        Record(bytes, 0, depth);
        return bytes;
    };
    TDynVarArray t;
    int nodes = 0;
    ASSERT_TRUE(Load(chain(MaxTableFileDepth - 1), t, nodes));
    EXPECT_EQ(t.Depth(), MaxTableFileDepth - 1);
    EXPECT_EQ(Save(t), chain(MaxTableFileDepth - 1));

    TDynVarArray deep;
    EXPECT_FALSE(Load(chain(40000), deep, nodes));
    EXPECT_EQ(evalState().ErrorText, QStringLiteral("tableau non créé"));
}
