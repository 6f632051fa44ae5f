// A 3D window's share of a document made and read without any window: the three sections, the
// grids of the three kinds of surface, the older forms, and the damaged shares refused whole.
#include "graph3dfixture.h"

#include "drawing/arrows/arrowobject.h"
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/groups/groupobject.h"
#include "drawing/objects/objecttables.h"
#include "drawing/objects/plaindrawinghost.h"
#include "drawing/objects/selectobject.h"
#include "drawing/text/textobject.h"
#include "graph3d/documents/documentshare3d.h"
#include "graph3d/documents/documentworkspace3d.h"
#include "graph3d/state/graph3dstate.h"
#include "graph3d/surfaces/graph3dfunctions.h"
#include "language/compiled/cfcomposite.h"
#include "language/engine/compilepasses.h"

#include <QtEndian>

namespace jorvane {
namespace {

constexpr int SectionASize = 17448 + 2000;

int32_t int32At(const QByteArray &b, qsizetype at)
{
    return qFromLittleEndian<int32_t>(b.constData() + at);
}

void putInt32(QByteArray &b, qsizetype at, int32_t v)
{
    qToLittleEndian<int32_t>(v, b.data() + at);
}

class DocumentShare3DTest : public Graph3DTest {
protected:
    // A function of the window compiled from text, its grid given.
    CFcomposite &add(const QString &text)
    {
        CFcompositePtr f(new CFcomposite(&glue));
        EXPECT_TRUE(CompileExpression(text, *f, 0, true)) << text.toStdString();
        // A surface's U and V domains are its text's, as the analysis reads them.
        if (f->GetNature() == fnParam3D) f->ReadParam3DDomain();
        list.Functions.push_back(std::move(f));
        list.FunctionOrder.push_back(int(list.Functions.size()) - 1);
        return *list.Functions.back();
    }
    // The three kinds, each with a small grid of its own.
    void addThreeKinds()
    {
        CFcomposite &e = add(QStringLiteral("sin(x)*cos(y)"));
        e.HeightCache = {{{0, 0, 0, 0}, {0, 1, 0.5f, 0}}, {{1, 0, -0.25f, 0}, {1, 1, 0, 1}}};
        CFcomposite &p = add(QStringLiteral("param3d(u;v;u*v;0;1;4;0;1;4;u;v)"));
        p.ParamCache = {{{1, 2, 3, 0}}, {{4, 5, 6, 0}, {7, 8, 9, 1}}};
        CFcomposite &d = add(QStringLiteral("point_hist3d(table[[0;0;1;0.5];[1;0;2;0.5];[2;1;3;0.5]])"));
        d.DataCache = {{{0, 0, 1, 0.5f, 0.5f, 0}, {1, 0, 2, 0.5f, 0.5f, 0}, {2, 1, 3, 0.5f, 0.5f, 0}}};
        lists.MaxHeights = {1, 2, 3};
        lists.MinHeights = {-1, -2, -3};
        lists.Domains = {{1, 2, 3, 4, 5, 6, 7, 8}};
        lists.Texts = {QStringLiteral("texte é")};
        layout.FormWidth = 700;
        layout.FormHeight = 500;
        layout.PanelGraphiqueWidth = layout.ImageWidth = 400;
        layout.PanelGraphiqueHeight = layout.ImageHeight = 300;
        layout.ModeSuperpo = true;
    }
    // One object of each kind at depths 1 to 4.
    void addObjects(TPlainDrawingHost &host)
    {
        const TGraphParam3D &r = graphParams().GraphParam3D;
        auto shape = std::make_unique<TBitMapObject>(&host, &host.Bitmap, botRectangle);
        shape->SetWorldWindow(r.XMin, r.XMax, r.YMin, r.YMax);
        shape->SetWorldRect(-0.5, 0.5, 0.5, -0.5);
        shape->IZProf = 2;
        host.Tables.BitMapObjects.push_back(std::move(shape));
        auto text = std::make_unique<TTextObject>(&host, &host.Bitmap, QStringLiteral("bonjour"));
        text->SetWorldWindow(r.XMin, r.XMax, r.YMin, r.YMax);
        text->IZProf = 1;
        host.Tables.TextObjects.push_back(std::move(text));
        auto arrow = std::make_unique<TArrowObject>(&host, &host.Bitmap);
        arrow->SetWorldWindow(r.XMin, r.XMax, r.YMin, r.YMax);
        arrow->IZProf = 3;
        host.Tables.ArrowObjects.push_back(std::move(arrow));
        auto group = std::make_unique<TGroupObject>(&host, &host.Bitmap);
        group->SetWorldWindow(r.XMin, r.XMax, r.YMin, r.YMax);
        group->IZProf = 4;
        host.Tables.GroupObjects.push_back(std::move(group));
    }
    QByteArray share(TGraphObjectTables &objects)
    {
        QByteArray bytes;
        BinaryWriter f(&bytes);
        WriteWindowShare3D(f, QStringLiteral("essai.jdf"), graphParams().GraphParam3D, graphParams().GraphParam3DExt,
                           objects, list, lists, layout);
        return bytes;
    }
    // The share read back whole (as a document 2.1.1 holds it) and written again.
    QByteArray readAndWriteAgain(const QByteArray &bytes, TFunctionShare3D &read)
    {
        BinaryReader f(bytes);
        TGraphParam3D record = graphParams().GraphParam3DDefault;
        TGraphParam3DExt companion;
        bool hasCompanion = false;
        ReadParamShare3D(f, Version, record, companion, hasCompanion);
        EXPECT_TRUE(hasCompanion);
        TPlainDrawingHost host(200, 150);
        ReadObjectShare(f, QStringLiteral("essai.jdf"), host,
                        TObjectWorldWindow{record.XMin, record.XMax, record.YMin, record.YMax});
        ReadFunctionShare3D(f, QStringLiteral("essai.jdf"), Version, &glue, read);
        EXPECT_TRUE(f.atEnd());
        TGraphFunctionList again;
        for (CFcompositePtr &fn : read.Functions)
            again.Functions.push_back(std::move(fn));
        read.Functions.clear();
        again.FunctionOrder = read.FunctionOrder;
        QByteArray out;
        BinaryWriter w(&out);
        WriteWindowShare3D(w, QStringLiteral("essai.jdf"), record, companion, host.Tables, again, read.Lists,
                           read.Layout);
        for (CFcompositePtr &fn : again.Functions)
            read.Functions.push_back(std::move(fn));
        return out;
    }
    const QString Version = QStringLiteral("documentJorvane2.1.1");
    TGraphFunctionList list;
    TGraph3DState state;
    TGraph3DFunctions glue{list, state};
    TDocumentLists3D lists;
    TGraphLayout3D layout;
};

TEST_F(DocumentShare3DTest, NoObjectWritesTwoZeroCountsAlsoWithTheSelectionFrameAlone)
{
    TPlainDrawingHost host(200, 150);
    const QByteArray empty = share(host.Tables);
    EXPECT_EQ(int32At(empty, SectionASize), 0);
    EXPECT_EQ(int32At(empty, SectionASize + 4), 0);
    host.Tables.SelectObject = std::make_unique<TSelectObject>(&host, &host.Bitmap);
    host.Tables.RebuildTabBaseGraphObject();
    const QByteArray frame = share(host.Tables);
    EXPECT_EQ(int32At(frame, SectionASize), 0);
    EXPECT_EQ(int32At(frame, SectionASize + 4), 0);
    EXPECT_EQ(frame, empty);
}

TEST_F(DocumentShare3DTest, ObjectsAndTheThreeKindsOfSurfaceComeBackByteForByte)
{
    addThreeKinds();
    TPlainDrawingHost host(200, 150);
    addObjects(host);
    const QByteArray bytes = share(host.Tables);
    EXPECT_EQ(int32At(bytes, SectionASize), 4);
    TFunctionShare3D read;
    const QByteArray again = readAndWriteAgain(bytes, read);
    qsizetype differs = 0;
    while (differs < std::min(again.size(), bytes.size()) && again[differs] == bytes[differs])
        ++differs;
    EXPECT_EQ(differs, bytes.size()) << "the first byte that differs";
    EXPECT_EQ(again.size(), bytes.size());
    ASSERT_EQ(read.Functions.size(), 3u);
    // Each grid went to the cache of its kind, node for node.
    EXPECT_EQ(read.Functions[0]->HeightCache.size(), 2u);
    EXPECT_EQ(read.Functions[0]->HeightCache[1][1].Invalid, 1);
    EXPECT_FLOAT_EQ(read.Functions[0]->HeightCache[1][0].Z, -0.25f);
    EXPECT_TRUE(read.Functions[0]->ParamCache.empty());
    ASSERT_EQ(read.Functions[1]->ParamCache.size(), 2u);
    EXPECT_FLOAT_EQ(read.Functions[1]->ParamCache[1][1].Z, 9.0f);
    ASSERT_EQ(read.Functions[2]->DataCache.size(), 1u);
    EXPECT_FLOAT_EQ(read.Functions[2]->DataCache[0][2].E2, 0.5f);
    EXPECT_EQ(read.Lists, lists);
    EXPECT_TRUE(read.Layout.ModeSuperpo);
    EXPECT_EQ(read.Layout.PanelGraphiqueWidth, 400);
}

TEST_F(DocumentShare3DTest, AKindOf259IsReadByItsLowByteAndFillsTheParametricGrid)
{
    add(QStringLiteral("param3d(u;v;u*v;0;1;4;0;1;4;u;v)")).ParamCache = {{{1, 2, 3, 0}}};
    TPlainDrawingHost host(200, 150);
    QByteArray bytes = share(host.Tables);
    // From the end: the layout (51 bytes), both height lists (12 each), the grid (row count,
    // one row of one 16-byte node), then the kind.
    const qsizetype kindAt = bytes.size() - 51 - 12 - 12 - (4 + 4 + 16) - 4;
    ASSERT_EQ(int32At(bytes, kindAt), 3);
    putInt32(bytes, kindAt, 259);
    TFunctionShare3D read;
    readAndWriteAgain(bytes, read);
    ASSERT_EQ(read.Functions.size(), 1u);
    ASSERT_EQ(read.Functions[0]->ParamCache.size(), 1u);
    EXPECT_FLOAT_EQ(read.Functions[0]->ParamCache[0][0].Y, 2.0f);
    EXPECT_TRUE(read.Functions[0]->HeightCache.empty());
}

TEST_F(DocumentShare3DTest, OlderGridsAreTurnedBackAndRaggedRowsLeaveMissingNodes)
{
    // Stored 3 rows of 5: node (i, j) of the surface was stored at row j, element i.
    TFuncData3DArrayArray stored(3, TFuncData3DArray(5));
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 5; ++i)
            stored[size_t(j)][size_t(i)] = TFuncData3D{float(i), float(j), float(10 * i + j), 0};
    const TFuncData3DArrayArray grid = UnswapGrid3D(stored);
    ASSERT_EQ(grid.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(grid[size_t(i)].size(), 3u);
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(grid[size_t(i)][size_t(j)].Z, float(10 * i + j)) << i << " " << j;
    }
    // The middle row stored with 2 elements: the nodes it lacks are missing, not made up.
    stored[1].resize(2);
    const TFuncData3DArrayArray ragged = UnswapGrid3D(stored);
    ASSERT_EQ(ragged.size(), 5u);
    EXPECT_EQ(ragged[1][1].Invalid, 0);
    EXPECT_EQ(ragged[3][1].Invalid, 1);
    EXPECT_EQ(ragged[3][2].Invalid, 0);
    EXPECT_TRUE(UnswapGrid3D(TFuncData3DArrayArray()).empty());
}

TEST_F(DocumentShare3DTest, DocumentsWithoutTheCompanionKeepTheProjection)
{
    TGraphParam3DExt companion;
    companion.ProjectionMode = 1;
    TGraphParam3D record = graphParams().GraphParam3DDefault;
    record.XMin = -7;
    QByteArray bytes;
    BinaryWriter w(&bytes);
    WriteGraphParam3D(w, record);
    for (const char *version : {"documentJorvane2.0.2", "documentJorvane2.0.1"}) {
        BinaryReader f(bytes);
        TGraphParam3D read = graphParams().GraphParam3DDefault;
        bool hasCompanion = true;
        ReadParamShare3D(f, QString::fromLatin1(version), read, companion, hasCompanion);
        EXPECT_FALSE(hasCompanion) << version;
        EXPECT_EQ(companion.ProjectionMode, 1) << version;
        EXPECT_EQ(read.XMin, -7) << version;
        EXPECT_TRUE(f.atEnd()) << version;
    }
}

TEST_F(DocumentShare3DTest, HeightListsHaveOneEntryPerFunction)
{
    addThreeKinds();
    lists.MaxHeights = {5};
    lists.MinHeights = {1, 2, 3, 4, 5};
    TPlainDrawingHost host(200, 150);
    TFunctionShare3D read;
    readAndWriteAgain(share(host.Tables), read);
    EXPECT_EQ(read.Lists.MaxHeights, (std::vector<double>{5, 0, 0}));
    EXPECT_EQ(read.Lists.MinHeights, (std::vector<double>{1, 2, 3}));
}

TEST_F(DocumentShare3DTest, AnOrderThatIsNoPermutationIsRepaired)
{
    addThreeKinds();
    list.FunctionOrder = {2, 0, 1};
    TPlainDrawingHost host(200, 150);
    QByteArray bytes = share(host.Tables);
    // The order's three positions follow its count, just after the function records: find
    // them as the only place holding 3, 2, 0, 1.
    QByteArray order;
    for (int32_t v : {3, 2, 0, 1})
        order.append(reinterpret_cast<const char *>(&v), 4);
    const qsizetype at = bytes.indexOf(order);
    ASSERT_GT(at, 0);
    putInt32(bytes, at + 4, 2);
    putInt32(bytes, at + 8, 2);
    putInt32(bytes, at + 12, 99);
    TFunctionShare3D read;
    readAndWriteAgain(bytes, read);
    EXPECT_EQ(read.FunctionOrder, (std::vector<int>{2, 0, 1}));
}

TEST_F(DocumentShare3DTest, DamagedSharesAreRefusedBeforeAnythingIsMade)
{
    addThreeKinds();
    TPlainDrawingHost host(200, 150);
    addObjects(host);
    const QByteArray good = share(host.Tables);
    // The first object's tag follows the object count. From the end: the layout (51 bytes),
    // both height lists (4 + 3 × 8 each), the data grid (kind, 1 row of 3 nodes of 24 bytes),
    // the parametric one (kind, rows of 1 and 2 nodes), then the explicit grid (2 rows of 2),
    // whose row count follows its kind.
    constexpr qsizetype tagAt = SectionASize + 4;
    const qsizetype gridAt = good.size() - 51 - 2 * 28 - (4 + 4 + 4 + 72) - (4 + 4 + 20 + 36) - (4 + 2 * 36);
    ASSERT_EQ(int32At(good, gridAt - 4), 0);
    ASSERT_EQ(int32At(good, gridAt), 2);
    ASSERT_EQ(int32At(good, gridAt + 4), 2);
    const struct {
        const char *what;
        std::function<void(QByteArray &)> damage;
    } cases[] = {
        {"negative object count", [](QByteArray &b) { putInt32(b, SectionASize, -1); }},
        {"object count past the bytes", [](QByteArray &b) { putInt32(b, SectionASize, 1 << 30); }},
        {"unknown tag", [](QByteArray &b) { b[tagAt + 3] = 'X'; }},
        {"negative grid rows", [gridAt](QByteArray &b) { putInt32(b, gridAt, -2); }},
        {"grid rows past the bytes", [gridAt](QByteArray &b) { putInt32(b, gridAt, 100000); }},
        {"row length past the bytes", [gridAt](QByteArray &b) { putInt32(b, gridAt + 4, 1 << 28); }},
        {"cut short", [](QByteArray &b) { b.chop(20); }},
    };
    for (const auto &c : cases) {
        QByteArray bytes = good;
        c.damage(bytes);
        EXPECT_THROW(CheckWindowShare3D(*std::make_unique<BinaryReader>(bytes), QStringLiteral("essai.jdf"), Version),
                     BinaryFieldError)
            << c.what;
    }
    // A grid no surface can hold is refused even when the bytes are there: 2 rows whose second
    // row is longer than a surface of 2 rows may be.
    QByteArray big;
    BinaryWriter w(&big);
    WriteInt32(w, 2);
    WriteInt32(w, 0);
    WriteInt32(w, int32_t(MaxSurfaceGridNodes + 2));
    w.writeZeros(16 * (MaxSurfaceGridNodes + 2));
    QByteArray bytes = good;
    bytes.replace(gridAt, 4 + 2 * (4 + 2 * 16), big);
    EXPECT_THROW(CheckWindowShare3D(*std::make_unique<BinaryReader>(bytes), QStringLiteral("essai.jdf"), Version),
                 BinaryFieldError);
    EXPECT_NO_THROW(CheckWindowShare3D(*std::make_unique<BinaryReader>(good), QStringLiteral("essai.jdf"), Version));
    // Documents before 2.0 have no 3D share.
    EXPECT_THROW(CheckWindowShare3D(*std::make_unique<BinaryReader>(good), QStringLiteral("essai.jdf"),
                                    QStringLiteral("documentJorvane1.1.1")),
                 BinaryFieldError);
}

} // namespace
} // namespace jorvane
