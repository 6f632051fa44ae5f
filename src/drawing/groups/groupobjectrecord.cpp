/*
 * Turns a group's state into a fixed-size byte block and back, for two forms that hold nearly the
 * same fields at different offsets. A layout table gives the offsets for each form, and the
 * encoder and decoder both walk it, so a field moved in one must move in the other. Decoding
 * reports damage by exception inside and by a false result outside.
 */
#include "drawing/groups/groupobjectrecord.h"

#include "drawing/records/objectrecord.h"

namespace jorvane {

namespace {

// Where the fields sit in each form; the documents' record starts with the depth and keeps
// no carrier flag.
struct TGroupRecordLayout {
    // An offset of -1 marks a field that the form does not carry.
    int Size;
    int IZProf, CopyCarrier, Kind, OwnerGroup;
    int WorldRect; // then the group's frame, Teta, TetaStart and the four sizes follow
    int RefScale;  // after 8 reserved bytes; then the four counts
};

// The offsets must add up: here 8 + 96 bytes of frames, angles and sizes + 8 reserved = 112, and
// 32 more for scales and counts make 144. The document form starts that run at 16 and so ends at
// 152.
constexpr TGroupRecordLayout ClipLayout{144, -1, 0, 1, 4, 8, 112};
constexpr TGroupRecordLayout DocLayout{152, 0, -1, 4, 8, 16, 120};

const TGroupRecordLayout &groupLayoutOf(TGroupRecordForm form)
{
    return form == TGroupRecordForm::Clip ? ClipLayout : DocLayout;
}

// All four values are doubles, so an order differing from getRect would swap edges without any
// error.
void putRect(TObjectRecord &b, int at, const TDRect &r)
{
    b.PutDouble(at, r.Bottom);
    b.PutDouble(at + 8, r.Left);
    b.PutDouble(at + 16, r.Right);
    b.PutDouble(at + 24, r.Top);
}

TDRect getRect(const TObjectRecord &b, int at)
{
    TDRect r;
    r.Bottom = b.GetDouble(at);
    r.Left = b.GetDouble(at + 8);
    r.Right = b.GetDouble(at + 16);
    r.Top = b.GetDouble(at + 24);
    return r;
}

// Zero is accepted; a negative count throws, which DecodeGroupRecord turns into false.
int32_t getCount(const TObjectRecord &b, int at)
{
    const int32_t n = b.GetInt32(at);
    if (n < 0)
        throw BinaryFieldError(BinaryFieldError::Kind::BadSize);
    return n;
}

} // namespace

int GroupRecordSize(TGroupRecordForm form) { return groupLayoutOf(form).Size; }

QByteArray EncodeGroupRecord(const TClipGroupObjectVS1p1 &r, TGroupRecordForm form)
{
    const TGroupRecordLayout &l = groupLayoutOf(form);
    TObjectRecord b(l.Size);
    if (l.IZProf >= 0)
        b.PutInt32(l.IZProf, r.IZProf);
    if (l.CopyCarrier >= 0)
        b.PutBool(l.CopyCarrier, r.CopyCarrier);
    b.PutByte(l.Kind, r.BitMapObjectType);
    b.PutInt32(l.OwnerGroup, r.OwnerGroup ? 1 : 0);
    int at = l.WorldRect;
    putRect(b, at, r.WorldRect);
    putRect(b, at + 32, r.GroupWorldRect);
    b.PutDouble(at + 64, r.Teta);
    b.PutDouble(at + 72, r.TetaStart);
    b.PutInt32(at + 80, r.Width);
    b.PutInt32(at + 84, r.Height);
    b.PutInt32(at + 88, r.WidthSource);
    b.PutInt32(at + 92, r.HeightSource);
    at = l.RefScale;
    b.PutDouble(at, r.RefScaleX);
    b.PutDouble(at + 8, r.RefScaleY);
    b.PutInt32(at + 16, r.GroupCount);
    b.PutInt32(at + 20, r.ShapeCount);
    b.PutInt32(at + 24, r.TextCount);
    b.PutInt32(at + 28, r.ArrowCount);
    return b.Bytes();
}

bool DecodeGroupRecord(const QByteArray &block, TGroupRecordForm form, TClipGroupObjectVS1p1 &rec)
{
    const TGroupRecordLayout &l = groupLayoutOf(form);
    try {
        // A block shorter than the form's size throws here, before any field is read.
        const TObjectRecord b(block, l.Size);
        // Fields the form lacks keep their defaults: depth 0 from a clipboard block, no carrier
        // flag from a document.
        TClipGroupObjectVS1p1 r;
        if (l.IZProf >= 0)
            r.IZProf = b.GetInt32(l.IZProf);
        if (l.CopyCarrier >= 0)
            r.CopyCarrier = b.GetBool(l.CopyCarrier);
        // A group record holds a group: any other kind is damage.
        r.BitMapObjectType = b.GetByte(l.Kind);
        if (r.BitMapObjectType != botGroup)
            return false;
        r.OwnerGroup = b.GetInt32(l.OwnerGroup) != 0;
        int at = l.WorldRect;
        r.WorldRect = getRect(b, at);
        r.GroupWorldRect = getRect(b, at + 32);
        r.Teta = b.GetDouble(at + 64);
        r.TetaStart = b.GetDouble(at + 72);
        r.Width = b.GetInt32(at + 80);
        r.Height = b.GetInt32(at + 84);
        r.WidthSource = b.GetInt32(at + 88);
        r.HeightSource = b.GetInt32(at + 92);
        at = l.RefScale;
        r.RefScaleX = b.GetDouble(at);
        r.RefScaleY = b.GetDouble(at + 8);
        r.GroupCount = getCount(b, at + 16);
        r.ShapeCount = getCount(b, at + 20);
        r.TextCount = getCount(b, at + 24);
        r.ArrowCount = getCount(b, at + 28);
        // Copied only once every field has been read, so a failure midway leaves the caller's
        // record as it was.
        rec = r;
        return true;
    } catch (const BinaryFieldError &) {
        return false;
    }
}

} // namespace jorvane
