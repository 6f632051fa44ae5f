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
    // Loads the bytes, from memory or through a device; gives OK and the node count.
    bool Load(const QByteArray &bytes, TDynVarArray &t, int &nodes, bool throughDevice = false)
    {
        QByteArray copy = bytes;
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        BinaryReader r = throughDevice ? BinaryReader(&buffer) : BinaryReader(bytes);
        bool ok = false;
        nodes = 0;
        t.LoadFromFile(r, ok, nodes);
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
    // A count of two billion in a 20-byte file, then the same count followed by more data.
    for (int extra : {0, 3}) {
        QByteArray bytes;
        Record(bytes, 2000000000);
        for (int i = 0; i < extra; ++i)
            Record(bytes, 0);
        TDynVarArray t;
        int nodes = 0;
        EXPECT_FALSE(Load(bytes, t, nodes));
        EXPECT_EQ(t.Count(), 0);
    }
    EXPECT_EQ(warnings(), 2);

    // The children announced by a node at the very end count against the budget too.
    QByteArray last;
    Record(last, 1);
    Record(last, 49999);
    TDynVarArray t;
    int nodes = 0;
    EXPECT_FALSE(Load(last, t, nodes));
    EXPECT_EQ(warnings(), 3);

    // Counts that the bytes left cannot hold end the load as a short file, before allocating.
    QByteArray shortData;
    Record(shortData, 2);
    Record(shortData, 30000);
    Record(shortData, 30000);
    TDynVarArray u;
    EXPECT_THROW(Load(shortData, u, nodes), EndOfFileReached);
    EXPECT_EQ(u.GetChild(0)->Count(), 0);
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

    // A negative count is a leaf.
    QByteArray negative;
    Record(negative, -5, 2);
    TDynVarArray n;
    ASSERT_TRUE(Load(negative, n, nodes));
    EXPECT_EQ(n.Count(), 0);
    EXPECT_EQ(n.Value, TComplexData(2));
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
