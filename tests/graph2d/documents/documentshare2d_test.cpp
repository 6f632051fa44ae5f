// The 2D window's share of a document: the graph parameters, the objects by depth, the
// functions with their sample caches and the layout go out and come back byte for byte; a
// damaged share is refused with the document message and changes nothing.
#include "documents/documentmessages.h"
#include "documents/graphparamconvert.h"
#include "drawing/arrows/arrowobject.h"
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/zones/fillzoneobject.h"
#include "drawing/groups/groupobject.h"
#include "drawing/objects/objecttables.h"
#include "drawing/objects/selectobject.h"
#include "drawing/text/textobject.h"
#include "graph2d/documents/documentshare2d.h"
#include "graph2dfixture.h"
#include "../../support/storeddefinitionbytes.h"
#include "values/complexfields.h"

#include <QTest>
#include "language/compiled/cfcomposite.h"

#include <QAction>
#include <QLineEdit>
#include <QtEndian>

#include <algorithm>
#include <functional>
#include <type_traits>
#include <vector>

using namespace jorvane;

namespace {

// Runs the window's document writers and readers on byte arrays in memory. Most tests build a
// state in the window, write it with a helper based on bytesOf, change or empty the window, read
// the bytes back through load() and then write again, expecting identical bytes. The refusal tests
// cut or patch a good share and check that the window's state is untouched and that one message
// came. Since a writer and a reader could share the same mistake, one test also walks the function
// share field by field against known values.
const QString FileName = QStringLiteral("/tmp/essai.jdf");
// The version handed to the readers unless a test picks another; it decides which form of the
// function share they expect.
const QString Newest = QStringLiteral("documentJorvane2.1.1");

// Collects what a writer callback produces. It makes whole shares as well as small patches: a
// callback that writes one int32 gives the four bytes to splice into a share.
QByteArray bytesOf(const std::function<void(BinaryWriter &)> &write)
{
    QByteArray bytes;
    BinaryWriter w(&bytes);
    write(w);
    return bytes;
}

// Reads through the document's own reader, so the byte order is the one the share uses. Four bytes
// must be there from the given place.
int32_t int32At(const QByteArray &b, int at)
{
    int32_t v = 0;
    BinaryReader r(b.mid(at, 4));
    ReadInt32(r, v);
    return v;
}

// One object of each kind the window keeps, added at a depth. A kind joins with one line.
struct ObjectKind {
    // The text that announces an object of this kind in the share; the depth test searches for it
    // to learn the order of writing.
    const char *Tag;
    std::function<void(TFGraphiques &, int)> Add;
};

// The depth is set before the move, after which o is empty. The list owns the object from then on.
// The table by depth is not rebuilt here, so a test that needs it does so itself.
template <typename T> void keep(std::unique_ptr<T> o, int depth, std::vector<std::unique_ptr<T>> &list)
{
    o->IZProf = depth;
    list.push_back(std::move(o));
}

// The order counts: tests take entry 0 as the shape, 1 as the text and 2 as the arrow. A new kind
// goes at the end.
const std::vector<ObjectKind> &objectKinds()
{
    static const std::vector<ObjectKind> kinds = {
        {"gotBitMapObject",
         [](TFGraphiques &w, int depth) {
             const TGraphState2D &g = w.Core.Graph;
             auto o = std::make_unique<TBitMapObject>(&w, w.GraphBitmap(), botEllipse);
             o->SetWorldWindow(g.XMin, g.XMax, g.YMin, g.YMax);
             o->SetWorldRect(-5, 0.5, 2, -0.5);
             keep(std::move(o), depth, w.ObjectTables().BitMapObjects);
         }},
        {"gotTextObject",
         [](TFGraphiques &w, int depth) {
             const TGraphState2D &g = w.Core.Graph;
             auto o = std::make_unique<TTextObject>(&w, w.GraphBitmap(), QStringLiteral("Aire"));
             o->SetWorldWindow(g.XMin, g.XMax, g.YMin, g.YMax);
             o->SetPosition(1, 0.5);
             o->Remeasure();
             keep(std::move(o), depth, w.ObjectTables().TextObjects);
         }},
        {"gotArrowObject",
         [](TFGraphiques &w, int depth) {
             const TGraphState2D &g = w.Core.Graph;
             auto o = std::make_unique<TArrowObject>(&w, w.GraphBitmap());
             o->SetWorldWindow(g.XMin, g.XMax, g.YMin, g.YMax);
             o->LineColor = clRed;
             o->SetPoints(-5, 0.5, 5, -0.5);
             keep(std::move(o), depth, w.ObjectTables().ArrowObjects);
         }},
    };
    return kinds;
}

class DocumentShare2D : public Graph2DWindowFixture {
protected:
    // The readers run as the document reader runs them.
    template <typename Load> bool load(const QByteArray &bytes, Load read, bool wholly = true)
    {
        // The window's readers and ApplyGraphParam run with this flag up, as they would inside a
        // document; with it down, ApplyGraphParam drops the zoom.
        busyState().DocumentLoading = true;
        BinaryReader r(bytes);
        const bool ok = read(r);
        busyState().DocumentLoading = false;
        // A section that is accepted must also be used up, otherwise the next section of a
        // document would start at the wrong byte. A refused one may stop anywhere.
        if (ok && wholly) {
            EXPECT_TRUE(r.atEnd());
        }
        return ok;
    }
    QByteArray objectShare()
    {
        return bytesOf([&](BinaryWriter &f) { window->WriteObjectsToFile(f, FileName); });
    }
    QByteArray functionShare()
    {
        return bytesOf([&](BinaryWriter &f) { window->WriteFunctionsToFile(f, FileName); });
    }
    bool loadObjects(const QByteArray &b)
    {
        return load(b, [&](BinaryReader &r) { return window->LoadObjectsFromFile(r, FileName); });
    }
    bool loadFunctions(const QByteArray &b, const QString &version = Newest)
    {
        return load(b, [&](BinaryReader &r) {
            return window->LoadFunctionsFromFile(r, FileName, version);
        });
    }
    // A plain function, a parametric curve and a point list with error bars, drawn.
    void threeFunctions()
    {
        // Superposition is switched on first, so each line typed adds a function. The resulting
        // order matters to the tests: index 1 is the curve and index 2 the point list.
        window->cmdModeSuperpo_OnClick();
        type(window, QStringLiteral("x^2"));
        type(window, QStringLiteral("param(cos(t);sin(t);0;6;40;t)"));
        // Each row has five numbers, more than the two a bare point needs; the error lists the
        // tests look for come from this function.
        type(window, QStringLiteral("point_hist(table[[-5;0.5;0.1;0.2;0.3];[0;-0.3;0.1;0.1;0.1];"
                                    "[5;0.8;0.2;0.1;0.1]];x)"));
        ASSERT_EQ(window->Core.Functions.FunctionCount(), 3);
        ASSERT_EQ(window->Core.Functions.Functions[1]->GetNature(), fnParam2D);
        ASSERT_EQ(window->Core.Functions.Functions[2]->GetNature(), fnDiscret);
        // One sample cache per function, at the same index.
        ASSERT_EQ(window->Core.Plot.Mem.size(), 3u);
    }
    // before is the message count taken just ahead of the load. Asking for exactly one more
    // catches a refusal that stays silent as well as one reported twice.
    void expectRefusedMessage(int before)
    {
        EXPECT_EQ(dialogs.MessageCount, before + 1);
        EXPECT_EQ(dialogs.LastText, NotADocumentText(FileName));
        EXPECT_EQ(dialogs.LastCaption, QStringLiteral("Abandon!"));
    }
};

TEST_F(DocumentShare2D, NoObjectWritesNoObjectNorZone)
{
    // Two int32 counts of zero: the objects, then the zones.
    const QByteArray none(8, '\0');
    EXPECT_EQ(objectShare(), none);
    // The rubber-band selection alone is never written.
    TGraphObjectTables &t = window->ObjectTables();
    t.SelectObject = std::make_unique<TSelectObject>(window, window->GraphBitmap());
    // After this the selection stands in the table by depth, so the writer has to leave it out by
    // itself; an empty table would prove nothing.
    t.RebuildTabBaseGraphObject();
    ASSERT_EQ(t.TabBaseGraphObject.size(), 1u);
    EXPECT_EQ(objectShare(), none);
    EXPECT_EQ(window->MaxObjectLevel(), 0);
}

TEST_F(DocumentShare2D, EveryObjectGoesOutByDepthAndComesBackAlike)
{
    // The first kind at depth 0, the second below the background's depth, the others above;
    // a second shape at depth 0 after the first.
    const auto &kinds = objectKinds();
    // With three kinds the depths are 0 for the shape, -1 for the text and 2 for the arrow, so the
    // order of writing differs from the order of creation.
    for (size_t k = 0; k < kinds.size(); ++k)
        kinds[k].Add(*window, k == 0 ? 0 : k == 1 ? -1 : int(k));
    kinds[0].Add(*window, 0);
    TGraphObjectTables &t = window->ObjectTables();
    // A different shape type tells the two shapes at depth 0 apart after the reading.
    t.BitMapObjects.back()->BitMapObjectType = botHeart;
    // The depth table is stale (empty): every object is written all the same.
    t.TabBaseGraphObject.clear();

    const QByteArray first = objectShare();
    EXPECT_EQ(int32At(first, 0), int32_t(kinds.size() + 1));
    // The closing zero is part of the search, so a tag that merely begins with this one is not
    // taken for it. The first match counts, which for the shapes is the earlier of the two.
    const auto at = [&](const char *tag) { return first.indexOf(QByteArray(tag) + '\0'); };
    EXPECT_LT(at(kinds[1].Tag), at(kinds[0].Tag));
    // Each kind from 2 on must follow the one before it in depth. For k = 2 that is kind 0,
    // because kind 1 lies at -1 and was checked above.
    for (size_t k = 2; k < kinds.size(); ++k)
        EXPECT_LT(at(kinds[k - 1 == 1 ? 0 : k - 1].Tag), at(kinds[k].Tag)) << kinds[k].Tag;

    window->Core.Objects().ClearObjects();
    ASSERT_TRUE(loadObjects(first));
    ASSERT_EQ(t.BitMapObjects.size(), 2u);
    // Equal depths keep their order.
    EXPECT_EQ(t.BitMapObjects[0]->BitMapObjectType, botEllipse);
    EXPECT_EQ(t.BitMapObjects[1]->BitMapObjectType, botHeart);
    EXPECT_EQ(t.TextObjects.size(), 1u);
    EXPECT_EQ(t.ArrowObjects.size(), 1u);
    // The reading rebuilds the table by depth too: three kinds and the second shape make four.
    EXPECT_EQ(t.TabBaseGraphObject.size(), kinds.size() + 1);
    EXPECT_EQ(t.TextObjects[0]->IZProf, -1);
    // The highest depth in use is that of the last kind, 2 for three kinds.
    EXPECT_EQ(window->MaxObjectLevel(), int(kinds.size()) - 1);
    EXPECT_EQ(objectShare(), first);
    EXPECT_EQ(dialogs.MessageCount, 0);
}

TEST_F(DocumentShare2D, GroupsAndZonesGoOutAndComeBackAlike)
{
    const auto &kinds = objectKinds();
    kinds[0].Add(*window, 1);
    kinds[1].Add(*window, 2);
    kinds[2].Add(*window, 3);
    TGraphObjectTables &t = window->ObjectTables();
    // Marks the shape and the text for GroupSelection; the arrow is left unmarked and must stay
    // outside the group.
    t.BitMapObjects[0]->IsSelect = true;
    t.TextObjects[0]->IsSelect = true;
    const TGraphState2D &g = window->Core.Graph;
    auto group = std::make_unique<TGroupObject>(window, window->GraphBitmap());
    group->SetWorldWindow(g.XMin, g.XMax, g.YMin, g.YMax);
    // The table takes over ownership on the next line, so a plain pointer is kept to reach the
    // group.
    TGroupObject *p = group.get();
    t.GroupObjects.push_back(std::move(group));
    t.RebuildTabBaseGraphObject();
    p->GroupSelection();
    ASSERT_EQ(p->FMemberTable.size(), 2u);
    auto zone = std::make_unique<TFillZoneObject>(window, window->GraphBitmap());
    zone->SetDomain(g.XMin, g.XMax, g.YMin, g.YMax);
    zone->SetStartPoint(0.5 * g.XMax, 0.5 * g.YMin);
    t.FillZoneObjects.push_back(std::move(zone));

    const QByteArray first = objectShare();
    window->Core.Objects().ClearObjects();
    // Emptied by hand, so the one zone counted after the load is certain to come from the share.
    t.FillZoneObjects.clear();
    ASSERT_TRUE(loadObjects(first));
    ASSERT_EQ(t.GroupObjects.size(), 1u);
    EXPECT_EQ(t.GroupObjects[0]->FMemberTable.size(), 2u);
    // The shape now belongs to the group's members and must not appear a second time as a free
    // object.
    EXPECT_TRUE(t.BitMapObjects.empty());
    EXPECT_EQ(t.ArrowObjects.size(), 1u);
    EXPECT_EQ(t.FillZoneObjects.size(), 1u);
    EXPECT_EQ(objectShare(), first);
    EXPECT_EQ(dialogs.MessageCount, 0);
}

TEST_F(DocumentShare2D, DamagedObjectShareIsRefusedAndChangesNothing)
{
    for (const ObjectKind &k : objectKinds())
        k.Add(*window, 1);
    const QByteArray good = objectShare();
    TGraphObjectTables &t = window->ObjectTables();
    // The window holds one shape when the damaged shares come.
    t.TextObjects.clear();
    t.ArrowObjects.clear();
    t.BitMapObjects.resize(1);
    t.RebuildTabBaseGraphObject();
    // The address is kept, not a copy: the check is that the very same object is still there, not
    // an equal one built anew.
    const TBitMapObject *kept = t.BitMapObjects[0].get();

    std::vector<QByteArray> damaged;
    // Well formed but for its tag: one object of a kind that does not exist, then the count of
    // zones.
    QByteArray unknown = bytesOf([](BinaryWriter &f) {
        WriteInt32(f, 1);
        WriteZString(f, u"gotNothingObject");
        WriteInt32(f, 0);
    });
    damaged.push_back(unknown);
    // A negative number of objects.
    damaged.push_back(bytesOf([](BinaryWriter &f) { WriteInt32(f, -1); WriteInt32(f, 0); }));
    QByteArray beyond = good;
    // The count is overwritten with 1000 while the bytes that follow still hold three objects.
    beyond.replace(0, 4, bytesOf([](BinaryWriter &f) { WriteInt32(f, 1000); }));
    damaged.push_back(beyond);
    // Every shorter length, from nothing to one byte missing, so the cut falls inside each field
    // in turn.
    for (int size = 0; size < good.size(); ++size)
        damaged.push_back(good.left(size));

    for (const QByteArray &d : damaged) {
        const int before = dialogs.MessageCount;
        EXPECT_FALSE(loadObjects(d)) << d.size();
        expectRefusedMessage(before);
        ASSERT_EQ(t.BitMapObjects.size(), 1u);
        EXPECT_EQ(t.BitMapObjects[0].get(), kept);
        EXPECT_TRUE(t.TextObjects.empty());
        EXPECT_TRUE(t.ArrowObjects.empty());
        ASSERT_EQ(t.TabBaseGraphObject.size(), 1u);
    }
    // The sound share still reads after them.
    ASSERT_TRUE(loadObjects(good));
    // The objects read join the shape the window already held, hence three plus one. A load does
    // not empty the window by itself.
    EXPECT_EQ(t.TabBaseGraphObject.size(), objectKinds().size() + 1);
}

TEST_F(DocumentShare2D, FunctionsAndTheirSamplesComeBackAlike)
{
    threeFunctions();
    // A deep copy, because the drawing that follows changes the window's bitmap.
    const QImage picture = window->Core.Plot.GraphBitmap.copy();
    const std::vector<TSampleSet> mem = window->Core.Plot.Mem;
    // These lists must hold something, or the comparisons after the load would pass on empty
    // against empty.
    ASSERT_FALSE(mem[2].PixelErrStat.empty());
    ASSERT_FALSE(mem[2].ErrStat.empty());
    ASSERT_FALSE(mem[1].XImag.empty());
    std::vector<QString> texts;
    for (const CFcompositePtr &fn : window->Core.Functions.Functions)
        texts.push_back(fn->GetExpressionText());
    const QByteArray first = functionShare();

    window->cmdModeSuperpo_OnClick(); // the stored mode comes back
    type(window, QStringLiteral("x^3"));
    // With superposition off, x^3 has replaced the three functions, so what is found after the
    // load can come from the share alone.
    ASSERT_EQ(window->Core.Functions.FunctionCount(), 1);
    window->Core.Plot.PictureIncomplete = true; // as a plot stopped part way leaves it
    ASSERT_TRUE(loadFunctions(first));
    EXPECT_FALSE(window->Core.Plot.PictureIncomplete) << "the work read replaces the plot cut short";
    EXPECT_TRUE(window->BModeSuperpo);
    ASSERT_EQ(window->Core.Functions.FunctionCount(), 3);
    EXPECT_EQ(window->Core.Functions.FunctionOrder, (std::vector<int>{0, 1, 2}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(window->Core.Functions.Functions[size_t(i)]->GetExpressionText(), texts[size_t(i)]);
    const std::vector<TSampleSet> &back = window->Core.Plot.Mem;
    ASSERT_EQ(back.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(back[i].PixelIndex, mem[i].PixelIndex) << i;
        EXPECT_EQ(back[i].ValueIndex, mem[i].ValueIndex) << i;
        EXPECT_EQ(back[i].Values, mem[i].Values) << i;
        EXPECT_EQ(back[i].XImag, mem[i].XImag) << i;
        EXPECT_EQ(back[i].Expression, mem[i].Expression) << i;
        EXPECT_EQ(back[i].Key.Width, mem[i].Key.Width) << i;
    }
    EXPECT_EQ(back[2].PixelErrSystDown, mem[2].PixelErrSystDown);
    EXPECT_EQ(back[2].ErrSystUp, mem[2].ErrSystUp);
    // Function 0 is no point list, so its error lists must come back empty.
    EXPECT_TRUE(back[0].PixelErrStat.empty());
    EXPECT_EQ(functionShare(), first);
    // Drawn again from what was read, the same picture.
    window->bmpDrawing();
    EXPECT_EQ(window->Core.Plot.GraphBitmap, picture);
    EXPECT_EQ(dialogs.MessageCount, 0);
}

TEST_F(DocumentShare2D, FunctionShareFollowsItsRowLayout)
{
    threeFunctions();
    // Small caches of known content; the point list's error lists are rows 9 and 16.
    std::vector<TSampleSet> mem(3);
    // The values depend on i where a mix-up between caches should show: the first bound is -10,
    // -11, -12, the first pixel x is 0, 1, 2, and the minimum is 0, -1, -2.
    for (int i = 0; i < 3; ++i) {
        TSampleSet &m = mem[size_t(i)];
        m.Key = TSampleKey{-10.0 - i, 10, -1, 1, 1, 1, 641, 481};
        m.Expression = QStringLiteral("e%1").arg(i);
        m.PixelIndex = {1, 0, 2};
        m.PixelX = {i, 7};
        m.PixelY = {8, 9};
        m.ValueIndex = {1, 2};
        m.X = {0.5, 1.5};
        m.XImag = {2.5};
        m.Values = {TComplexData(1, -1), TComplexData(2, 3)};
        m.MinValue = -i;
        m.MaxValue = i;
        // All three caches get error lists, though the functions at 0 and 1 are no point lists.
        // The writer must go by the nature of the function and write those of the third alone.
        m.PixelErrStat = {1, 2};
        m.PixelErrSystUp = {3, 4};
        m.PixelErrSystDown = {5, 6};
        m.ErrStat = {0.1};
        m.ErrSystUp = {0.2};
        m.ErrSystDown = {0.3};
    }
    // Only the fields checked below are set; the others keep their defaults.
    TGraphWindowLayout layout;
    layout.FormWidth = 800;
    layout.FormHeight = 600;
    layout.PanelGraphiqueWidth = 641;
    layout.ModeSuperpo = true;
    const QByteArray b = bytesOf([&](BinaryWriter &f) {
        WriteFunctionShare(f, FileName, window->Core.Functions, mem, layout);
    });

    BinaryReader r(b);
    int32_t v = 0;
    double d = 0;
    ReadInt32(r, v);
    ASSERT_EQ(v, 3);
    // The functions have no fixed length, so their own reader has to step over them before the
    // rows can be reached. It reads in the order of writing, the definition first and then the
    // attributes.
    for (int i = 0; i < 3; ++i) {
        CFcomposite fn;
        fn.LoadFromFile(r, Newest);
        fn.ReadAttributes(r, FileName, Newest);
    }
    // A list: its count, then its items.
    const auto list = [&]<typename T>(T item) {
        // The argument serves only to choose the item type: a double or an int32.
        std::vector<T> out;
        int32_t n = 0;
        ReadInt32(r, n);
        for (int32_t k = 0; k < n; ++k) {
            if constexpr (std::is_same_v<T, double>)
                ReadDouble(r, item);
            else
                ReadInt32(r, item);
            out.push_back(item);
        }
        return out;
    };
    const auto ints = [&] { return list(int32_t(0)); };
    const auto doubles = [&] { return list(0.0); };
    const auto byte = [&] {
        uint8_t x = 0;
        r.readBytes(reinterpret_cast<char *>(&x), 1);
        return int(x);
    };
    EXPECT_EQ(ints(), (std::vector<int32_t>{0, 1, 2}));                  // 3
    ReadInt32(r, v);                                                       // 4
    ASSERT_EQ(v, 3);
    for (int i = 0; i < 3; ++i) {
        // Each key is a list of eight doubles, and the width and height are stored as doubles too.
        ReadInt32(r, v);
        EXPECT_EQ(v, 8);
        ReadDouble(r, d);
        EXPECT_EQ(d, -10.0 - i);
        // Steps through the other seven values; d ends on the last, the height of 481.
        for (int k = 1; k < 8; ++k)
            ReadDouble(r, d);
        EXPECT_EQ(d, 481);
    }
    ReadInt32(r, v);                                                       // 5
    ASSERT_EQ(v, 3);
    for (int i = 0; i < 3; ++i) {
        QString s;
        ReadZString(r, s);
        EXPECT_EQ(s, QStringLiteral("e%1").arg(i));
    }
    const std::vector<std::vector<int32_t>> rows6to8 = {{1, 0, 2}, {0, 7}, {8, 9}};
    for (int row = 0; row < 3; ++row) {                                    // 6, 7, 8
        ReadInt32(r, v);
        ASSERT_EQ(v, 3);
        for (int i = 0; i < 3; ++i) {
            std::vector<int32_t> expected = rows6to8[size_t(row)];
            // Row 7 holds the pixel x lists, whose first item is the number of the cache.
            if (row == 1)
                expected[0] = i;
            EXPECT_EQ(ints(), expected);
        }
    }
    // One flag byte per function. Where it is 1, three lists follow at once: statistical,
    // systematic up, systematic down.
    EXPECT_EQ(byte(), 0);                                                  // 9
    EXPECT_EQ(byte(), 0);
    EXPECT_EQ(byte(), 1);
    EXPECT_EQ(ints(), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(ints(), (std::vector<int32_t>{3, 4}));
    EXPECT_EQ(ints(), (std::vector<int32_t>{5, 6}));
    ReadInt32(r, v);                                                       // 10
    ASSERT_EQ(v, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ints(), (std::vector<int32_t>{1, 2}));
    // The X values and then the second double of each sample, each row with one list per cache.
    for (const std::vector<double> &row : {std::vector<double>{0.5, 1.5}, std::vector<double>{2.5}}) {
        ReadInt32(r, v);                                                   // 11, 12
        ASSERT_EQ(v, 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(doubles(), row);
    }
    ReadInt32(r, v);                                                       // 13
    ASSERT_EQ(v, 3);
    for (int i = 0; i < 3; ++i) {
        ReadInt32(r, v);
        ASSERT_EQ(v, 2);
        // The count is in complex values, each two doubles with the real part first: (1, -1) and
        // (2, 3) give these four numbers.
        for (double expected : {1.0, -1.0, 2.0, 3.0}) {
            ReadDouble(r, d);
            EXPECT_EQ(d, expected);
        }
    }
    // One value per function for the whole row: the minimum is -i, and the maximum in the next row
    // is i.
    EXPECT_EQ(doubles(), (std::vector<double>{0, -1, -2}));               // 14
    EXPECT_EQ(doubles(), (std::vector<double>{0, 1, 2}));                 // 15
    // Laid out like row 9, but with lists of doubles.
    EXPECT_EQ(byte(), 0);                                                  // 16
    EXPECT_EQ(byte(), 0);
    EXPECT_EQ(byte(), 1);
    EXPECT_EQ(doubles(), (std::vector<double>{0.1}));
    EXPECT_EQ(doubles(), (std::vector<double>{0.2}));
    EXPECT_EQ(doubles(), (std::vector<double>{0.3}));
    EXPECT_EQ(byte(), 0);                                                  // 17
    ReadInt32(r, v);                                                       // 19
    EXPECT_EQ(v, 800);
    ReadInt32(r, v);                                                       // 20
    EXPECT_EQ(v, 600);
    ReadInt32(r, v);                                                       // 21
    ReadInt32(r, v);                                                       // 22
    ReadInt32(r, v);                                                       // 23
    EXPECT_EQ(v, 641);
    // Seven more layout sizes that the test did not set; they are read past to reach the flags.
    for (int row = 24; row <= 30; ++row)
        ReadInt32(r, v);
    EXPECT_EQ(byte(), 0);                                                  // 31
    // The superposition mode, set in the layout above.
    EXPECT_EQ(byte(), 1);                                                  // 34
    EXPECT_TRUE(r.atEnd());

    // And back.
    TFunctionShare2D share;
    BinaryReader again(b);
    ReadFunctionShare(again, FileName, Newest, window, share);
    EXPECT_TRUE(again.atEnd());
    // Compares the whole layout, including the fields stepped over above.
    EXPECT_EQ(share.Layout, layout);
    ASSERT_EQ(share.Mem.size(), 3u);
    EXPECT_EQ(share.Mem[2].PixelErrSystUp, mem[2].PixelErrSystUp);
    EXPECT_EQ(share.Mem[2].ErrSystDown, mem[2].ErrSystDown);
    EXPECT_TRUE(share.Mem[0].PixelErrStat.empty()); // not a point list
}

// An empty section as a document of that version has it: no function, no cache entry.
QByteArray emptyFunctionSection(bool withAuxRow)
{
    return bytesOf([&](BinaryWriter &f) {
        WriteInt32(f, 0); // functions
        WriteInt32(f, 0); // order
        // Each of these rows is a single count of 0, except row 9, which has one flag per function
        // and so is empty here. That makes 11 counts with the second-double row, 12, and 10
        // without it.
        for (int row = 4; row <= 15; ++row)
            if (row != 9 && (row != 12 || withAuxRow))
                WriteInt32(f, 0);
        WriteBool8(f, false);
        // The twelve sizes of rows 19 to 30. The last one, 80, is the height the version test
        // looks at to see whether the reader stayed in step.
        for (int32_t v : {800, 600, 641, 481, 641, 481, 700, 520, 700, 600, 700, 80})
            WriteInt32(f, v);
        WriteBool8(f, false);
        // The superposition mode is on, so a reader that is out of step is likely to miss it.
        WriteBool8(f, true);
    });
}

TEST_F(DocumentShare2D, OnlyNewerDocumentsKeepTheSecondDoublePerSample)
{
    struct Case {
        const char *Version;
        bool AuxRow;
    };
    // The change lies between 1.1 and 1.1.1; the cases stand on both sides of it.
    for (const Case c : {Case{"documentJorvane1.1", false}, Case{"documentJorvane1.0", false},
                         Case{"documentJorvane1.1.1", true}, Case{"documentJorvane2.0", true},
                         Case{"documentJorvane2.1.1", true}}) {
        const QString version = QString::fromLatin1(c.Version);
        EXPECT_EQ(DocumentKeepsAuxValues(version), c.AuxRow) << c.Version;
        TFunctionShare2D share;
        BinaryReader r(emptyFunctionSection(c.AuxRow));
        // No window is needed, since the section holds no function.
        ReadFunctionShare(r, FileName, version, nullptr, share);
        EXPECT_TRUE(r.atEnd()) << c.Version;
        EXPECT_TRUE(share.Layout.ModeSuperpo) << c.Version;
        EXPECT_EQ(share.Layout.PanelBasHeight, 80) << c.Version;
        // The other form does not read as this version.
        TFunctionShare2D other;
        BinaryReader wrong(emptyFunctionSection(!c.AuxRow));
        // The two forms differ by one count of four bytes, so everything after it shifts. That may
        // show in three ways, each accepted: the reader runs out of bytes, bytes are left over, or
        // the last size is wrong.
        bool refused = false;
        try {
            ReadFunctionShare(wrong, FileName, version, nullptr, other);
        } catch (const BinaryFieldError &) {
            refused = true;
        }
        EXPECT_TRUE(refused || !wrong.atEnd() || other.Layout.PanelBasHeight != 80) << c.Version;
    }
}

TEST_F(DocumentShare2D, OrderIsRepairedIntoAPermutation)
{
    struct Case {
        std::vector<int> Order;
        int Count;
        std::vector<int> Expected;
    };
    // Valid entries keep their first place, repeated and out of range ones are dropped, and the
    // missing indices follow in rising order. For {5, -1, 1} with three functions only 1 remains,
    // then 0 and 2 are added: {1, 0, 2}.
    const Case cases[] = {
        {{2, 0, 1}, 3, {2, 0, 1}},
        {{0, 0, 1}, 3, {0, 1, 2}},   // repeated
        {{5, -1, 1}, 3, {1, 0, 2}},  // out of range
        {{}, 2, {0, 1}},             // missing
        {{1, 1, 1}, 2, {1, 0}},
        {{3, 2}, 0, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RepairFunctionOrder(c.Order, c.Count), c.Expected);

    // A stored order that repeats a function still opens.
    type(window, QStringLiteral("x^2"));
    window->cmdModeSuperpo_OnClick();
    type(window, QStringLiteral("x^3"));
    // Reversed on purpose, so a repaired order differs from the default 0, 1.
    window->Core.Functions.FunctionOrder = {1, 0};
    QByteArray b = functionShare();
    // The order follows the two functions; make it 1, 1.
    const int at = 4 + int(bytesOf([&](BinaryWriter &f) {
                               // Writing each function again the way the share does gives their
                               // length; the 4 is the count in front of them.
                               for (const CFcompositePtr &fn : window->Core.Functions.Functions) {
                                   fn->SaveToFile(f);
                                   fn->WriteAttributes(f, FileName);
                               }
                           }).size());
    // Makes sure the place is right before patching: the length 2, then the items 1 and 0.
    ASSERT_EQ(b.mid(at, 12), bytesOf([](BinaryWriter &f) {
                  WriteInt32(f, 2);
                  WriteInt32(f, 1);
                  WriteInt32(f, 0);
              }));
    // Eight bytes on, past the length and the first item, stands the second item; the stored order
    // becomes 1, 1.
    b.replace(at + 8, 4, bytesOf([](BinaryWriter &f) { WriteInt32(f, 1); }));
    ASSERT_TRUE(loadFunctions(b));
    // The repeated 1 is dropped and the missing 0 added, which gives 1, 0 again.
    EXPECT_EQ(window->Core.Functions.FunctionOrder, (std::vector<int>{1, 0}));
}

TEST_F(DocumentShare2D, DamagedFunctionShareIsRefusedAndChangesNothing)
{
    threeFunctions();
    const QByteArray good = functionShare();
    // Switches superposition off, so x^3 replaces the three functions. The good share was written
    // with it on, and a load applied in part would show in the mode as well.
    window->cmdModeSuperpo_OnClick();
    type(window, QStringLiteral("x^3"));
    ASSERT_EQ(window->Core.Functions.FunctionCount(), 1);
    const std::vector<TSampleSet> mem = window->Core.Plot.Mem;

    std::vector<QByteArray> damaged;
    QByteArray beyond = good;
    // The largest int32 as the number of functions: the reader must notice that the bytes run out
    // and not rely on the count.
    beyond.replace(0, 4, bytesOf([](BinaryWriter &f) { WriteInt32(f, 0x7FFFFFFF); }));
    damaged.push_back(beyond);
    damaged.push_back(bytesOf([](BinaryWriter &f) { WriteInt32(f, -3); }));
    // A read per byte would take long on a share with samples, so about 150 cuts are spread over
    // it. The lower limit of 1 keeps the loop moving on a very short share.
    const int step = std::max(1, int(good.size() / 150));
    for (int size = 0; size < good.size(); size += step)
        damaged.push_back(good.left(size));
    // The end is cut byte by byte. Its last 51 bytes are one flag, twelve sizes of four bytes and
    // two more flags, so 80 reaches back beyond the whole layout.
    for (int size = std::max(0, int(good.size()) - 80); size < good.size(); ++size)
        damaged.push_back(good.left(size));

    for (const QByteArray &d : damaged) {
        const int before = dialogs.MessageCount;
        EXPECT_FALSE(loadFunctions(d)) << d.size();
        expectRefusedMessage(before);
        ASSERT_EQ(window->Core.Functions.FunctionCount(), 1);
        EXPECT_EQ(window->Core.Functions.Functions[0]->GetExpressionText(), QStringLiteral("x^3"));
        EXPECT_EQ(window->Core.Functions.FunctionOrder, (std::vector<int>{0}));
        ASSERT_EQ(window->Core.Plot.Mem.size(), mem.size());
        EXPECT_EQ(window->Core.Plot.Mem[0].Values, mem[0].Values);
        EXPECT_FALSE(window->BModeSuperpo);
    }
}

// The values a function's text gives, damaged in the window's share: the 0 the analysis puts
// before a minus (after a bracket, after an operator and a bracket, at the start) and the domain
// of a parametric curve. Each damage is refused, and the work stays as it was.
TEST_F(DocumentShare2D, AValueItsTextGivesDamagedInTheShareIsRefused)
{
    window->cmdModeSuperpo_OnClick();
    // x^2+1 has no leading minus and serves as the plain case. The curve has a minus of its own
    // and an upper bound given by an expression, 2*sqrt(2), instead of a number.
    const char *forms[] = {"sin(-x)", "(-x)", "exp(-(x))", "exp(-x^2/2)", "atan2(1;-x)", "2*(-x)",
                           "-x+1", "x^2+1", "param(cos(t);sin(-t);0;2*sqrt(2);40;t)"};
    for (const char *form : forms) type(window, QString::fromUtf8(form));
    ASSERT_EQ(window->Core.Functions.FunctionCount(), int(std::size(forms)));
    const QByteArray good = functionShare();
    std::vector<TokenPlace> zeros;
    std::vector<qsizetype> bounds;
    for (const CFcompositePtr &fn : window->Core.Functions.Functions) {
        // The function's own bytes are searched in the share to find where its definition starts;
        // the places collected from there on are offsets into the whole share.
        const QByteArray own = bytesOf([&](BinaryWriter &f) { fn->SaveToFile(f); });
        const qsizetype at = good.indexOf(own);
        ASSERT_GE(at, 0) << fn->EntryText.toStdString();
        std::vector<TokenPlace> tokens;
        std::vector<qsizetype> definitions;
        WalkDefinition(good, at, tokens, &definitions);
        // Picks the constants whose stored text is empty or just an opening bracket: a constant
        // that was typed has its digits there, one added by the analysis does not.
        for (const TokenPlace &t : tokens)
            if (t.Kind == ot_Constante && (good[t.Text] == '\0' || good.mid(t.Text, 2) == QByteArray("(\0", 2)))
                zeros.push_back(t);
        // The curve's T bounds, at the head of its domains.
        if (fn->GetNature() == fnParam2D)
            for (const qsizetype bound : {qsizetype(0), qsizetype(16)})
                bounds.push_back(DomainsOfDefinition(good, definitions, 0) + bound);
    }
    // A lower limit, so the test cannot pass because the walk found nothing.
    EXPECT_GE(zeros.size(), 7u);
    // The lower and the upper bound of the one curve, 16 bytes apart because each is a complex
    // value of two doubles.
    ASSERT_EQ(bounds.size(), 2u);
    std::vector<qsizetype> places = bounds;
    for (const TokenPlace &t : zeros) places.push_back(t.Value);
    int refused = 0;
    for (const qsizetype at : places)
        for (const TComplexData &damage : DamagedValues(good, at)) {
            QByteArray b = good;
            b.replace(at, 16, bytesOf([&](BinaryWriter &f) { WriteComplexValue(f, damage); }));
            // A damage equal to the stored value leaves a sound share, which would rightly be
            // accepted.
            if (b == good) continue;
            const int before = dialogs.MessageCount;
            EXPECT_FALSE(loadFunctions(b)) << "at " << at << ": " << damage.Real << " " << damage.Imaginary;
            expectRefusedMessage(before);
            ++refused;
        }
    // Shows that the loops did real work and that few cases were skipped as equal.
    EXPECT_GT(refused, 40);
    ASSERT_TRUE(loadFunctions(good));
    EXPECT_EQ(functionShare(), good);
}

TEST_F(DocumentShare2D, GraphParametersComeBackAndApplyKeepsTheZoomOnlyWhenLoading)
{
    TGraphParam2D r = window->GraphParam();
    // The lower case bounds and the upper case ones get different values, so the checks can tell
    // which of the two sets the window took.
    r.xmin = -10;
    r.xmax = 10;
    r.ymin = -1;
    r.ymax = 1;
    r.XMin = -2;
    r.XMax = 3;
    r.YMin = -0.5;
    r.YMax = 0.25;
    r.BZoomed = true;
    r.ZoomFactor = 4;
    r.BGrid = true;
    // A reference, so the later checks see each change without fetching the state again.
    const TGraphState2D &g = window->Core.Graph;

    // Without the loading flag the view starts at the full domain: XMin takes xmin, -10 and not
    // -2, and the zoom factor returns to 1.
    window->ApplyGraphParam(r); // a new window, "Nouveau"
    EXPECT_EQ(g.XMin, -10);
    EXPECT_EQ(g.XMax, 10);
    EXPECT_EQ(g.YMax, 1);
    EXPECT_FALSE(g.BZoomed);
    EXPECT_EQ(g.ZoomFactor, 1);
    EXPECT_TRUE(window->TBItemGrilleStatusBarreGraphique->isChecked());
    EXPECT_EQ(window->DomainEdits[0]->text(), QStringLiteral("-10"));

    busyState().DocumentLoading = true;
    window->ApplyGraphParam(r);
    busyState().DocumentLoading = false;
    EXPECT_EQ(g.XMin, -2);
    EXPECT_EQ(g.YMax, 0.25);
    EXPECT_TRUE(g.BZoomed);
    EXPECT_EQ(g.ZoomFactor, 4);
    EXPECT_EQ(window->DomainEdits[1]->text(), QStringLiteral("3"));

    const QByteArray first =
        bytesOf([&](BinaryWriter &f) { window->WriteGraphParamToFile(f, FileName); });
    ASSERT_EQ(first.size(), GraphParam2DSize);
    // Moves the bound away from the stored -2, so finding -2 again proves that the record was
    // read.
    window->Core.Graph.SetXMin(-7);
    ASSERT_TRUE(load(first, [&](BinaryReader &f) { return window->LoadGraphParamFromFile(f, FileName); }));
    EXPECT_EQ(g.XMin, -2);
    EXPECT_EQ(bytesOf([&](BinaryWriter &f) { window->WriteGraphParamToFile(f, FileName); }), first);

    // Short records change nothing.
    for (const QByteArray &shortRecord : {first.left(GraphParam2DSize - 1), QByteArray()}) {
        const int before = dialogs.MessageCount;
        EXPECT_FALSE(load(shortRecord, [&](BinaryReader &f) {
            return window->LoadGraphParamFromFile(f, FileName);
        }));
        expectRefusedMessage(before);
        EXPECT_EQ(g.XMin, -2);
    }
    // A 1.0 record is 15,712 bytes long; its domains and steps sit at the offsets
    // they have now mapped to the older layout (784 to 895).
    QByteArray old(GraphParamV10Size, '\0');
    // Fourteen doubles of eight bytes, 112 in all, fill the offsets 784 to 895.
    const double domains[] = {-10, 10, -1, 1, 2, 0.2, 1, 1, -10, 10, -1, 1, 2, 0.2};
    for (int k = 0; k < 14; ++k) {
        const int at = GraphParamV10Offset(784 + 8 * k);
        // A negative result would make the next line write in front of the buffer.
        ASSERT_GE(at, 0);
        // Writes the bytes in the record's order whatever the order of the machine.
        qToLittleEndian(domains[k], old.data() + at);
    }
    EXPECT_FALSE(load(old.left(GraphParamV10Size - 1), [&](BinaryReader &f) {
        return window->LoadGraphParamV10FromFile(f, FileName);
    }));
    EXPECT_EQ(g.XMin, -2);
    // Without a domain a window can show (all its bytes 0), it is a damaged record.
    EXPECT_FALSE(load(QByteArray(GraphParamV10Size, '\0'), [&](BinaryReader &f) {
        return window->LoadGraphParamV10FromFile(f, FileName);
    }));
    EXPECT_EQ(g.XMin, -2);
    EXPECT_TRUE(load(old, [&](BinaryReader &f) { return window->LoadGraphParamV10FromFile(f, FileName); }));
    EXPECT_EQ(g.XMin, -10);
}

TEST_F(DocumentShare2D, LayoutComesBack)
{
    type(window, QStringLiteral("x^2"));
    // The share is taken with superposition on and the picture at 641 x 481; both are then
    // changed, so each has to come from the share.
    window->cmdModeSuperpo_OnClick();
    const QByteArray first = functionShare();
    window->cmdModeSuperpo_OnClick();
    window->SetImageSize(300, 200);
    ASSERT_TRUE(loadFunctions(first));
    EXPECT_TRUE(window->BModeSuperpo);
    // The function list holds the mode for itself, so the load must set it there as well as in the
    // window.
    EXPECT_TRUE(window->Core.Functions.AddFunctions);
    EXPECT_EQ(window->ImageGraphique->width(), 641);
    EXPECT_EQ(window->ImageGraphique->height(), 481);
    // The size is kept twice, in the widget and in the drawing core, and the two must agree after
    // the load.
    EXPECT_EQ(window->Core.ImageWidth, 641);
    EXPECT_EQ(window->Core.ImageHeight, 481);
}

// A window that has never been shown has no layout yet: a document read then gives it its
// stored graph width when it shows, not a width computed from a picture never laid out (the
// window came back 340 pixels wider).
TEST_F(DocumentShare2D, AHiddenWindowTakesTheStoredGraphWidthWhenItShows)
{
    // Lifts the limits on the picture's size; with them in place it would keep its size and not
    // follow the window's layout. QWIDGETSIZE_MAX is Qt's value for no limit.
    auto unfix = [](TFGraphiques *w) {
        w->ImageGraphique->setMinimumSize(0, 0);
        w->ImageGraphique->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    };
    unfix(window);
    window->resize(900, 640);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // Gives layout work that was put off until after the show time to finish before the widths are
    // noted.
    QTest::qWait(50);
    type(window, QStringLiteral("x^2"));
    const QByteArray share = functionShare();
    const int savedWidth = window->width();
    const int savedGraph = window->ImageGraphique->width();
    // A width this large shows that the picture really was laid out, so the comparison at the end
    // means something.
    ASSERT_GT(savedGraph, 100);
    // A new window, never shown, reads the document, then shows.
    delete window;
    // The fixture's pointer gets the new window at once, since the old one has just been deleted.
    window = CreateFGraphiques();
    ASSERT_NE(window, nullptr);
    unfix(window);
    // The load has to meet a window that has not been shown, or the case under test would not
    // arise.
    ASSERT_FALSE(window->isVisible());
    ASSERT_TRUE(loadFunctions(share));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QTest::qWait(50);
    QCoreApplication::processEvents();
    // The picture, the window and the drawing core must all agree with what was saved; a width
    // worked out from a picture that was not laid out would show in at least one of them.
    EXPECT_EQ(window->ImageGraphique->width(), savedGraph);
    EXPECT_EQ(window->width(), savedWidth);
    EXPECT_EQ(window->Core.ImageWidth, savedGraph);
}

} // namespace
