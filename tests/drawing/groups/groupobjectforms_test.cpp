// The group's stream, document and clipboard forms: byte-exact round trips of empty and
// nested groups, the readers' limits (counts, nesting, damaged members), the copy carrier
// and its paste.
#include "drawing/groups/groupobject.h"

#include "drawing/arrows/arrowobject.h"
#include "drawing/groups/groupobjectrecord.h"
#include "drawing/records/objectblock.h"
#include "drawing/records/objectrecord.h"
#include "drawing/text/textobject.h"

#include "fakedrawinghost.h"
#include "guiapp.h"
#include "recordbytes.h"

#include "common/files/binaryfields.h"
#include "common/program/options.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

using namespace jorvane;

namespace {

// Overwrites sizeof(V) bytes at offset with the value as it lies in memory. There is no bounds
// check, so offset + sizeof(V) must stay within b. The non-const data() call detaches a shared
// QByteArray, so patching a copy leaves the array it was copied from intact. Callers name V
// explicitly because it fixes the width of the field being replaced.
template <typename V> void putAt(QByteArray &b, qsizetype offset, V v)
{
    std::memcpy(b.data() + offset, &v, sizeof(V));
}

// A window that counts the objects made for it: every new object asks for the highest depth.
struct CountingHost : TFakeDrawingHost {
    // 201 pixels cover 0 to 200 with both ends included, so a distance in world units is also a
    // distance in pixels. The paste test relies on this.
    CountingHost() : TFakeDrawingHost(201, 201) {}
    // Mutable because the counting happens in a const override. It counts calls since the last
    // reset, so a test zeroes it just before the read it measures.
    mutable int Made = 0;
    int MaxObjectLevel() const override
    {
        ++Made;
        return TFakeDrawingHost::MaxObjectLevel();
    }
};

struct GroupFormsTest : ::testing::Test {
    CountingHost host; // one pixel per world unit on 0..200
    // Refers into host, so it must stay declared after it: members are initialised in declaration
    // order.
    TGraphObjectTables &tables = host.Tables;
    GroupFormsTest()
    {
        guiTestApplication();
        // Options are shared by the whole program. The constructor fixes the ones these tests
        // depend on, and the destructor resets them so that nothing leaks into the next test.
        options().AntiAliasingOn = false;
        options().BCOMPRESSBITMAPS = false;
    }
    ~GroupFormsTest() override { options().reset(); }

    // The group belongs to the caller and is in no table yet. A test either keeps it as a
    // free-standing reader or carrier, or moves it into tables.GroupObjects to make it part of the
    // window.
    std::unique_ptr<TGroupObject> newGroup()
    {
        auto g = std::make_unique<TGroupObject>(&host, &host.Bitmap);
        g->SetWorldWindow(0, 200, 0, 200);
        return g;
    }
    TBitMapObject *shape(double l, double t, double r, double b, bool selected)
    {
        // World y grows upwards, so t is larger than b in every call, as in shape(10, 190, 40,
        // 160, true).
        auto o = std::make_unique<TBitMapObject>(&host, &host.Bitmap, botEllipse);
        o->SetWorldWindow(0, 200, 0, 200);
        o->SetWorldRect(l, t, r, b);
        o->IsSelect = selected;
        // The raw pointer is taken before ownership moves to the table. It stays valid when the
        // vector grows, since only the unique_ptr moves and not the object.
        TBitMapObject *p = o.get();
        tables.BitMapObjects.push_back(std::move(o));
        // The flat table over all kinds does not follow a push_back into one of the lists, so each
        // helper rebuilds it after adding an object.
        tables.RebuildTabBaseGraphObject();
        return p;
    }
    TTextObject *label(double x, double y, bool selected)
    {
        auto o = std::make_unique<TTextObject>(&host, &host.Bitmap, QStringLiteral("Pq"));
        o->SetWorldWindow(0, 200, 0, 200);
        o->SetPosition(x, y);
        o->DrawToBitmap(&host.Bitmap, 1); // measured
        // Drawing was needed only for the measuring, so the pixels it left are wiped.
        host.Bitmap.fill(Qt::white);
        o->IsSelect = selected;
        TTextObject *p = o.get();
        tables.TextObjects.push_back(std::move(o));
        tables.RebuildTabBaseGraphObject();
        return p;
    }
    TArrowObject *line(double x1, double y1, double x2, double y2, bool selected)
    {
        auto o = std::make_unique<TArrowObject>(&host, &host.Bitmap);
        o->SetWorldWindow(0, 200, 0, 200);
        o->SetPoints(x1, y1, x2, y2);
        o->IsSelect = selected;
        TArrowObject *p = o.get();
        tables.ArrowObjects.push_back(std::move(o));
        tables.RebuildTabBaseGraphObject();
        return p;
    }
    TGroupObject *groupSelected()
    {
        // The new group goes into the window's list and the flat table before GroupSelection runs
        // on it. Selected objects then leave the window's lists and become its members, so what to
        // group is chosen through IsSelect beforehand.
        tables.GroupObjects.push_back(newGroup());
        TGroupObject *p = tables.GroupObjects.back().get();
        tables.RebuildTabBaseGraphObject();
        p->GroupSelection();
        return p;
    }
    void unselectAll()
    {
        // Only objects held directly by the window are reached. Members of a group are no longer
        // in these lists and keep their own flag.
        for (auto &o : tables.BitMapObjects)
            o->IsSelect = false;
        for (auto &o : tables.TextObjects)
            o->IsSelect = false;
        for (auto &o : tables.ArrowObjects)
            o->IsSelect = false;
        for (auto &o : tables.GroupObjects)
            o->IsSelect = false;
    }
    // Three levels: outer = {middle, shape}, middle = {inner, shape, line},
    // inner = {shape, label}.
    TGroupObject *nested()
    {
        shape(10, 190, 40, 160, true);
        label(60, 180, true);
        groupSelected();
        unselectAll();
        // The first grouping took the shape and the label out of the window, so the inner group is
        // the only one in the list and sits at index 0.
        tables.GroupObjects[0]->IsSelect = true;
        shape(20, 120, 70, 90, true);
        line(100, 100, 150, 140, true);
        groupSelected();
        unselectAll();
        // The inner group has now moved into the middle one, so index 0 means the middle group
        // here. Without the unselectAll before it, leftover selections could end up in the next
        // group.
        tables.GroupObjects[0]->IsSelect = true;
        shape(120, 60, 180, 20, true);
        TGroupObject *outer = groupSelected();
        unselectAll();
        return outer;
    }
    static QByteArray streamOf(TGroupObject &g)
    {
        // The bare form: a sized record followed by the members, with no header text.
        QByteArray b;
        BinaryWriter w(&b);
        g.SaveToStream(w);
        return b;
    }
    static QByteArray fileOf(TGroupObject &g)
    {
        // The document form, which puts a header text in front of the sized record.
        QByteArray b;
        BinaryWriter w(&b);
        g.SaveToFile(w, QStringLiteral("essai.jgr"));
        return b;
    }
};

// Depths, kinds and owners of a group and of its nested groups, level by level.
void expectSameTree(const TGroupObject &a, const TGroupObject &b, int level = 0)
{
    SCOPED_TRACE(level);
    // The sizes are asserted first because the loops below index b with the counts of a. A failed
    // ASSERT leaves only this call, so at a nested level the callers still go on with their own
    // checks.
    ASSERT_EQ(a.FGroups.size(), b.FGroups.size());
    ASSERT_EQ(a.FShapes.size(), b.FShapes.size());
    ASSERT_EQ(a.FTexts.size(), b.FTexts.size());
    ASSERT_EQ(a.FArrows.size(), b.FArrows.size());
    // Guards the running index i: the four loops together read exactly this many entries of the
    // member table.
    ASSERT_EQ(b.FMemberTable.size(),
              b.FGroups.size() + b.FShapes.size() + b.FTexts.size() + b.FArrows.size());
    // The member table of a group read back lists groups, shapes, labels, lines.
    size_t i = 0;
    for (const auto &m : b.FGroups)
        EXPECT_EQ(b.FMemberTable[i++], m.get());
    for (const auto &m : b.FShapes)
        EXPECT_EQ(b.FMemberTable[i++], m.get());
    for (const auto &m : b.FTexts)
        EXPECT_EQ(b.FMemberTable[i++], m.get());
    for (const auto &m : b.FArrows)
        EXPECT_EQ(b.FMemberTable[i++], m.get());
    for (size_t k = 0; k < a.FShapes.size(); ++k) {
        EXPECT_EQ(b.FShapes[k]->IZProf, a.FShapes[k]->IZProf);
        // The owner must be the group that was read, not the one that was written, so it is
        // compared with b itself.
        EXPECT_EQ(b.FShapes[k]->FGroup, &b);
        EXPECT_EQ(b.FShapes[k]->BitMapObjectType, a.FShapes[k]->BitMapObjectType);
    }
    for (size_t k = 0; k < a.FTexts.size(); ++k) {
        EXPECT_EQ(b.FTexts[k]->IZProf, a.FTexts[k]->IZProf);
        EXPECT_EQ(b.FTexts[k]->FGroup, &b);
        EXPECT_EQ(b.FTexts[k]->Text, a.FTexts[k]->Text);
    }
    for (size_t k = 0; k < a.FArrows.size(); ++k) {
        EXPECT_EQ(b.FArrows[k]->IZProf, a.FArrows[k]->IZProf);
        EXPECT_EQ(b.FArrows[k]->FGroup, &b);
    }
    for (size_t k = 0; k < a.FGroups.size(); ++k) {
        EXPECT_EQ(b.FGroups[k]->IZProf, a.FGroups[k]->IZProf);
        EXPECT_EQ(b.FGroups[k]->FGroup, &b);
        expectSameTree(*a.FGroups[k], *b.FGroups[k], level + 1);
    }
}

TEST_F(GroupFormsTest, AnEmptyGroupIsItsRecordAloneAndReadsBackEmpty)
{
    auto g = newGroup();
    const QByteArray s = streamOf(*g);
    // An 8-byte size, then the 144-byte record it announces. With no members nothing follows.
    ASSERT_EQ(s.size(), 8 + 144);
    EXPECT_EQ(at<int64_t>(s, 0), 144);
    EXPECT_EQ(uint8_t(s[8 + 1]), 2);
    // The four member counts are the last 16 bytes of the record, at 128, 132, 136 and 140.
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(at<int32_t>(s, 8 + 128 + 4 * k), 0);
    auto back = newGroup();
    BinaryReader r(s);
    back->LoadFromStream(r, 2, 1);
    EXPECT_TRUE(r.atEnd());
    EXPECT_FALSE(back->HasMembers());
    EXPECT_EQ(streamOf(*back), s);

    const QByteArray f = fileOf(*g);
    // The text has 21 characters. The explicit length 22 makes QByteArray take the terminating 0
    // as well, which belongs to the header in the file.
    const QByteArray header("GroupObjectJorvane2.0", 22); // with its 0 byte
    ASSERT_EQ(f.size(), 22 + 152);
    EXPECT_EQ(f.left(22), header);
    auto fromFile = newGroup();
    BinaryReader fr(f);
    bool unknown = false;
    fromFile->LoadFromFile(fr, QStringLiteral("essai.jgr"), unknown);
    EXPECT_FALSE(unknown);
    EXPECT_TRUE(fr.atEnd());
    EXPECT_FALSE(fromFile->HasMembers());
    EXPECT_EQ(fileOf(*fromFile), f);
}

TEST_F(GroupFormsTest, ThreeLevelsRoundTripByteForByteWithDepthsKindsAndOwners)
{
    TGroupObject *outer = nested();
    ASSERT_EQ(outer->FGroups.size(), 1u);
    ASSERT_EQ(outer->FGroups[0]->FGroups.size(), 1u);
    ASSERT_EQ(outer->FGroups[0]->FGroups[0]->FTexts.size(), 1u);

    // The stream: the record, then each member's depth before its own form, groups first.
    const QByteArray s = streamOf(*outer);
    EXPECT_EQ(at<int64_t>(s, 0), 144);
    EXPECT_EQ(at<int32_t>(s, 8 + 128), 1); // one group
    EXPECT_EQ(at<int32_t>(s, 8 + 132), 1); // one shape
    EXPECT_EQ(at<int32_t>(s, 8 + 136), 0);
    EXPECT_EQ(at<int32_t>(s, 8 + 140), 0);
    // 8 + 144 = 152 is the first byte after the outer record. The 4-byte depth of the nested group
    // stands there, so its own size field starts at 156.
    EXPECT_EQ(at<int32_t>(s, 152), outer->FGroups[0]->IZProf);
    EXPECT_EQ(at<int64_t>(s, 156), 144); // the nested group's record follows
    auto back = newGroup();
    BinaryReader r(s);
    back->LoadFromStream(r, 2, 1);
    EXPECT_TRUE(r.atEnd());
    expectSameTree(*outer, *back);
    EXPECT_EQ(streamOf(*back), s);

    // The document form, alone and inside the objects block of a window.
    const QByteArray f = fileOf(*outer);
    auto fromFile = newGroup();
    BinaryReader fr(f);
    bool unknown = false;
    fromFile->LoadFromFile(fr, QStringLiteral("essai.jgr"), unknown);
    ASSERT_FALSE(unknown);
    EXPECT_TRUE(fr.atEnd());
    // The document form also carries the depth of the outermost group. In the stream form a depth
    // stands before each member, and expectSameTree compares members only.
    EXPECT_EQ(fromFile->IZProf, outer->IZProf);
    expectSameTree(*outer, *fromFile);
    EXPECT_EQ(fileOf(*fromFile), f);

    QByteArray block;
    BinaryWriter bw(&block);
    WriteObjectBlock(bw, QStringLiteral("essai.jgr"), tables);
    // A second window with its own tables, so everything found there came from the block. Writing
    // it again must give the same bytes, which also covers whatever the tree comparison does not
    // look at.
    CountingHost other;
    BinaryReader br(block);
    ReadObjectBlock(br, QStringLiteral("essai.jgr"), other, {0, 200, 0, 200});
    ASSERT_EQ(other.Tables.GroupObjects.size(), 1u);
    expectSameTree(*outer, *other.Tables.GroupObjects[0]);
    QByteArray again;
    BinaryWriter aw(&again);
    WriteObjectBlock(aw, QStringLiteral("essai.jgr"), other.Tables);
    EXPECT_EQ(again, block);

    // The oldest accepted header reads the same layout.
    QByteArray old = f;
    // This header is 22 characters plus its 0 byte, one byte longer than the 22 it replaces. All
    // that follows moves by one, so the reader must continue from the end of the header it
    // recognised, not from a fixed offset.
    const QByteArray shapeHeader("BitMapObjectJorvane1.0", 23);
    old.replace(0, 22, shapeHeader);
    auto fromOld = newGroup();
    BinaryReader orr(old);
    fromOld->LoadFromFile(orr, QStringLiteral("essai.jgr"), unknown);
    ASSERT_FALSE(unknown);
    expectSameTree(*outer, *fromOld);
    QByteArray other2 = f;
    // Index 20 is the last digit: 18 characters of name, then '2', '.' and '0'. An unknown header
    // on the outermost group is reported through the flag and leaves the group empty; it does not
    // throw.
    other2[20] = '9'; // "GroupObjectJorvane2.9"
    auto refused = newGroup();
    BinaryReader rr(other2);
    refused->LoadFromFile(rr, QStringLiteral("essai.jgr"), unknown);
    EXPECT_TRUE(unknown);
    EXPECT_FALSE(refused->HasMembers());
}

TEST_F(GroupFormsTest, CountsBeyondTheBytesLeftAreRefusedBeforeAnythingIsMade)
{
    // Nothing follows the record of an empty group, so even a count of 1 asks for more than the
    // bytes left.
    auto g = newGroup();
    const QByteArray s = streamOf(*g);
    const QByteArray f = fileOf(*g);
    struct Case {
        bool file;
        int countAt;
        int32_t count;
    };
    // Each form has all four count fields damaged in turn. In a file they lie 22 bytes further on:
    // the first is at 22 + 8 + 128 = 158, against 136 in a stream. The offsets all differ, so the
    // traced countAt identifies the case.
    const Case cases[] = {
        {false, 8 + 128, 1},           {false, 8 + 132, 1000000},
        {false, 8 + 136, 2000000000},  {false, 8 + 140, 7},
        {true, 22 + 136, 1},           {true, 22 + 140, 1000000},
        {true, 22 + 144, 2000000000},  {true, 22 + 148, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.countAt);
        QByteArray bytes = c.file ? f : s;
        putAt<int32_t>(bytes, c.countAt, c.count);
        auto reader = newGroup();
        // Reset after the reader group is made, so that only objects made during the load are
        // counted.
        host.Made = 0;
        BinaryReader r(bytes);
        bool unknown = false;
        // A plain try block is used instead of EXPECT_THROW because the kind of the error is
        // checked too. ADD_FAILURE is reached only if the load accepts the count.
        try {
            if (c.file)
                reader->LoadFromFile(r, QStringLiteral("essai.jgr"), unknown);
            else
                reader->LoadFromStream(r, 2, 1);
            ADD_FAILURE() << "taken";
        } catch (const BinaryFieldError &e) {
            EXPECT_EQ(e.kind(), BinaryFieldError::Kind::BadSize);
        }
        EXPECT_EQ(host.Made, 0); // no member was made
        EXPECT_FALSE(reader->HasMembers());
    }
}

TEST_F(GroupFormsTest, NestingIsCappedAt64Levels)
{
    // levels groups, each holding the next one; the innermost is empty.
    auto chain = [](int levels) {
        QByteArray bytes;
        BinaryWriter w(&bytes);
        for (int i = 0; i < levels; ++i) {
            TClipGroupObjectVS1p1 r;
            // For three levels this writes a record with count 1, a depth, a record with count 1,
            // a depth, and a record with count 0.
            r.GroupCount = i + 1 < levels ? 1 : 0;
            WriteSizedBlock(w, EncodeGroupRecord(r, TGroupRecordForm::Clip));
            // The depth that precedes every member. Without it the next record would be read 4
            // bytes off.
            if (i + 1 < levels)
                WriteInt32(w, 1);
        }
        return bytes;
    };
    // 64 is the last depth accepted and 65 the first refused. 100000 levels give about 15.6
    // million well-formed bytes (156 per level), which shows that the cap stops the reader long
    // before it has followed the data down.
    for (int levels : {64, 65, 100000}) {
        SCOPED_TRACE(levels);
        const QByteArray bytes = chain(levels);
        auto g = newGroup();
        BinaryReader r(bytes);
        bool taken = true;
        try {
            g->LoadFromStream(r, 2, 1);
        } catch (const BinaryFieldError &) {
            taken = false;
        }
        EXPECT_EQ(taken, levels <= 64);
        if (levels > 64) {
            EXPECT_FALSE(g->HasMembers());
            continue;
        }
        const TGroupObject *p = g.get();
        // Starts at 1 because the outermost group counts as a level, so 64 levels means 63 nested
        // groups.
        int depth = 1;
        while (!p->FGroups.empty()) {
            p = p->FGroups[0].get();
            ++depth;
        }
        EXPECT_EQ(depth, 64);
    }
}

TEST_F(GroupFormsTest, ADamagedMemberFailsTheWholeGroup)
{
    TGroupObject *outer = nested();
    const QByteArray s = streamOf(*outer);
    // The outer group's own shape is its last member: its block size made too large.
    QByteArray bytes = s;
    // The shape is written alone to learn its length. Its offset is then found from the end of the
    // stream, without adding up the sizes of the nested groups before it.
    const QByteArray shapeBlock = [&] {
        QByteArray b;
        BinaryWriter w(&b);
        outer->FShapes[0]->SaveToStream(w);
        return b;
    }();
    const qsizetype shapeAt = s.size() - shapeBlock.size();
    ASSERT_EQ(s.mid(shapeAt), shapeBlock);
    // 2 to the 40th is far more than the bytes left. The nested group comes earlier in the stream,
    // so the emptiness check below also shows that members already read are dropped.
    putAt<int64_t>(bytes, shapeAt, int64_t(1) << 40);
    auto g = newGroup();
    BinaryReader r(bytes);
    EXPECT_THROW(g->LoadFromStream(r, 2, 1), BinaryFieldError);
    EXPECT_FALSE(g->HasMembers());

    // In a document a member with an unknown header fails the group, whose reader stops.
    QByteArray f = fileOf(*outer);
    // The only label sits in the inner group, two levels below the one being loaded, so the error
    // has to travel up through both.
    const qsizetype label = f.indexOf(QByteArray("TextObjectJorvane"));
    // indexOf gives -1 when nothing is found, which must not be used as an index on the next line.
    ASSERT_GT(label, 0);
    f[label] = 'X';
    auto h = newGroup();
    BinaryReader fr(f);
    bool unknown = false;
    EXPECT_THROW(h->LoadFromFile(fr, QStringLiteral("essai.jgr"), unknown), BinaryFieldError);
    EXPECT_FALSE(h->HasMembers());
}

TEST_F(GroupFormsTest, ACopyCarrierTakesCopiesAndItsPasteLeavesNoGroup)
{
    // A group of the window, selected: it travels as a nested group.
    shape(120, 60, 180, 20, true);
    TGroupObject *kept = groupSelected();
    kept->IsSelect = true;
    // The cast holds only because the sole member of this group is a shape. Clearing its flag
    // leaves the group itself as the selected object.
    for (TBaseGraphObject *m : kept->FMemberTable)
        static_cast<TBitMapObject *>(m)->IsSelect = false;
    TBitMapObject *disc = shape(10, 190, 40, 160, true);
    TTextObject *text = label(60, 180, true);
    // Left unselected on purpose: the carrier must end up with no line.
    line(100, 100, 150, 140, false);
    const int discDepth = disc->IZProf, textDepth = text->IZProf;
    // Both counts are 1 here, since the first shape already belongs to the kept group.
    const size_t shapes = tables.BitMapObjects.size(), texts = tables.TextObjects.size();

    // The carrier is never put in the window's tables. It finds the selection through its host and
    // takes copies, so the originals need no restoring.
    auto carrier = newGroup();
    carrier->FillCopyCarrier();
    // The window is untouched: same objects, same selection, same depths.
    EXPECT_EQ(tables.BitMapObjects.size(), shapes);
    EXPECT_EQ(tables.BitMapObjects[0].get(), disc);
    EXPECT_EQ(tables.TextObjects[0].get(), text);
    EXPECT_EQ(tables.GroupObjects.size(), 1u);
    EXPECT_EQ(tables.GroupObjects[0].get(), kept);
    EXPECT_TRUE(disc->IsSelect);
    EXPECT_TRUE(text->IsSelect);
    EXPECT_EQ(disc->IZProf, discDepth);
    EXPECT_EQ(text->IZProf, textDepth);
    EXPECT_EQ(kept->FShapes.size(), 1u);
    EXPECT_EQ(carrier->FShapes.size(), 1u);
    EXPECT_EQ(carrier->FTexts.size(), 1u);
    EXPECT_EQ(carrier->FGroups.size(), 1u);
    EXPECT_TRUE(carrier->FArrows.empty());
    EXPECT_TRUE(carrier->FCopyCarrier);
    // The copy belongs to the carrier, while the original disc stays in the window's own list.
    EXPECT_EQ(carrier->FShapes[0]->FGroup, carrier.get());
    ASSERT_TRUE(carrier->CopyToClipboard());

    // The paste command puts a new group last in the window's list and pastes into it.
    unselectAll();
    tables.GroupObjects.push_back(newGroup());
    TGroupObject *pasted = tables.GroupObjects.back().get();
    // Starts as true, so the check below passes only if the paste itself clears it.
    bool failed = true;
    pasted->PasteFromClipboard(failed);
    EXPECT_FALSE(failed);
    // No carrier is left: the window holds its own group and the copy of it released by the
    // paste (the list's last element by then), plus the released shape and label.
    ASSERT_EQ(tables.GroupObjects.size(), 2u);
    EXPECT_EQ(tables.GroupObjects[0].get(), kept);
    // From here on pasted is only compared as an address and never followed, because the paste has
    // taken that group out of the window.
    EXPECT_NE(tables.GroupObjects[1].get(), pasted);
    EXPECT_EQ(tables.GroupObjects[1]->FShapes.size(), 1u);
    EXPECT_TRUE(tables.GroupObjects[1]->IsSelect);
    EXPECT_EQ(tables.GroupObjects[1]->FGroup, nullptr);
    ASSERT_EQ(tables.BitMapObjects.size(), shapes + 1);
    ASSERT_EQ(tables.TextObjects.size(), texts + 1);
    EXPECT_TRUE(tables.BitMapObjects.back()->IsSelect);
    EXPECT_EQ(tables.BitMapObjects.back()->FGroup, nullptr);
    EXPECT_TRUE(tables.TextObjects.back()->IsSelect);
    EXPECT_EQ(tables.TabBaseGraphObject.size(),
              tables.BitMapObjects.size() + tables.GroupObjects.size() +
                  tables.TextObjects.size() + tables.ArrowObjects.size());
    // A carrier left in the flat table would be a dangling pointer once it is freed.
    for (TBaseGraphObject *o : tables.TabBaseGraphObject)
        EXPECT_NE(o, static_cast<TBaseGraphObject *>(pasted));
    QCoreApplication::processEvents(); // the carrier is freed
}

TEST_F(GroupFormsTest, APastedGroupLandsTenPixelsRightAndBelow)
{
    shape(40, 150, 80, 110, true);
    label(100, 140, true);
    TGroupObject *g = groupSelected();
    // A copy of the frame, not a reference, so it holds the position from before the copy and
    // paste.
    const TDRect before = g->FGroupWorldRect;
    ASSERT_TRUE(g->CopyToClipboard());
    tables.GroupObjects.push_back(newGroup());
    // An ordinary group was copied here, not a carrier, so the pasted group stays in the list and
    // its members can be read through this pointer.
    TGroupObject *pasted = tables.GroupObjects.back().get();
    bool failed = true;
    pasted->PasteFromClipboard(failed);
    ASSERT_FALSE(failed);
    ASSERT_EQ(pasted->FShapes.size(), 1u);
    // The members move by whole pixels; the frame is fitted around them again.
    EXPECT_NEAR(pasted->FGroupWorldRect.Left, before.Left + 10, 0.5);
    // World y grows upwards, so ten pixels below means a Top smaller by 10. The frame may differ
    // by half a pixel from the fitting, while the members must match almost exactly.
    EXPECT_NEAR(pasted->FGroupWorldRect.Top, before.Top - 10, 0.5);
    EXPECT_NEAR(pasted->FShapes[0]->FWorldRect.Left, g->FShapes[0]->FWorldRect.Left + 10, 1e-6);
    EXPECT_NEAR(pasted->FTexts[0]->FWorldX, g->FTexts[0]->FWorldX + 10, 1e-6);

    // Near the right edge the pasted group would leave the picture: it comes back 20 pixels
    // to the left of where the 10-pixel move put it.
    tables.Clear();
    shape(170, 150, 195, 110, true);
    TGroupObject *edge = groupSelected();
    const TDRect nearEdge = edge->FGroupWorldRect;
    ASSERT_TRUE(edge->CopyToClipboard());
    tables.GroupObjects.push_back(newGroup());
    TGroupObject *inside = tables.GroupObjects.back().get();
    inside->PasteFromClipboard(failed);
    ASSERT_FALSE(failed);
    // The left edge of the shape goes from 170 to 180, where its right edge would be 205 and
    // outside 0 to 200. Going back 20 puts it at 160, a net move of 10 to the left with the right
    // edge at 185.
    EXPECT_NEAR(inside->FGroupWorldRect.Left, nearEdge.Left - 10, 0.5);
    // Only the horizontal move is turned back. The bottom goes from 110 to 100, still inside the
    // picture, so the move down stays.
    EXPECT_NEAR(inside->FGroupWorldRect.Top, nearEdge.Top - 10, 0.5);
    EXPECT_LE(inside->FGroupWorldRect.Right, 200.5);
}

} // namespace
