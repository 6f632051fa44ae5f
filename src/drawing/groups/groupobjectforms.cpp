// The group's clipboard, stream and document forms, and the copy carrier.
#include "drawing/groups/groupobject.h"

#include "common/program/dialogs.h"
#include "common/maths/rounding.h"
#include "drawing/arrows/arrowobject.h"
#include "drawing/objects/drawinghost.h"
#include "drawing/groups/groupobjectrecord.h"
#include "drawing/objects/objecthelpers.h"
#include "drawing/records/objectrecord.h"
#include "drawing/objects/objecttables.h"
#include "drawing/text/textobject.h"
#include "platform/objectclipboard.h"

#include <QByteArray>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace jorvane {

namespace {

// The names and headers below identify data already on clipboards and in documents, so changing a
// letter makes that data unreadable. Copying writes the current format only; pasting tries it
// first and then the older one.
const QString GroupCurrentFormat = QStringLiteral("CF_MYGROUPOBJECTVS1P1");
const QString GroupOlderFormat = QStringLiteral("CF_MYGROUPOBJECTVS1P0");
// SaveToFile writes this header only, while the readers take it and the three below for a group.
const QString GroupHeaderV2 = QStringLiteral("GroupObjectJorvane2.0");
const QString GroupHeaderV111 = QStringLiteral("GroupObjectJorvane1.1.1");
const QString GroupHeaderV11 = QStringLiteral("GroupObjectJorvane1.1");
const QString HeaderShapeV1 = QStringLiteral("BitMapObjectJorvane1.0");

// Every member takes at least its Int32 depth and, in a stream, the Int64 size of its block;
// in a document, the 0 byte ending its header.
constexpr qint64 MinStreamMember = 4 + 8;
// With 100 bytes left in a document, at most 20 members can follow.
constexpr qint64 MinFileMember = 4 + 1;

// The counts of a record may not promise more members than the bytes left can hold: refused
// before anything is made for them. A reader that cannot tell what is left (a pipe) reads
// until the data ends.
void checkCounts(const TClipGroupObjectVS1p1 &r, const BinaryReader &f, qint64 minMember)
{
    // Summed in 64 bits, since four 32-bit counts can exceed 32 bits together.
    const qint64 total = qint64(r.GroupCount) + r.ShapeCount + r.TextCount + r.ArrowCount;
    const qint64 left = f.bytesLeft();
    // Dividing the bytes left avoids a product: 120 bytes of a stream allow 120 / 12 = 10 members,
    // and a record promising 11 is refused.
    if (left >= 0 && total > left / minMember)
        damaged(BinaryFieldError::Kind::BadSize);
}

// Zero stays zero, so a frame without width or height keeps none when its far edge is rebuilt from
// this sign.
double signOfValue(double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

} // namespace

// ---------------------------------------------------------------- record

void TGroupObject::GetGroupClipRecord(TClipGroupObjectVS1p1 &r)
{
    // Depth and OwnerGroup are written here but not taken back by SetGroupClipRecord. The readers
    // set the depth themselves.
    r.IZProf = IZProf;
    r.CopyCarrier = FCopyCarrier;
    r.BitMapObjectType = botGroup;
    r.OwnerGroup = FGroup != nullptr;
    r.WorldRect = FWorldRect;
    r.GroupWorldRect = FGroupWorldRect;
    r.Teta = Teta;
    r.TetaStart = FOldTeta;
    r.Width = GetWidth();
    r.Height = GetHeight();
    r.WidthSource = WidthSource;
    r.HeightSource = HeightSource;
    r.RefScaleX = FInitPixPerUnitX;
    r.RefScaleY = FInitPixPerUnitY;
    // The counts stand in the order in which the members are written; the readers rely on both
    // being the same.
    r.GroupCount = int32_t(FGroups.size());
    r.ShapeCount = int32_t(FShapes.size());
    r.TextCount = int32_t(FTexts.size());
    r.ArrowCount = int32_t(FArrows.size());
}

void TGroupObject::SetGroupClipRecord(const TClipGroupObjectVS1p1 &r)
{
    // Only the stored values are taken. Pixel frames and scales are stale after this until the
    // reader has worked them out and called ApplyRotation.
    FCopyCarrier = r.CopyCarrier;
    BitMapObjectType = botGroup;
    FWorldRect = r.WorldRect;
    FGroupWorldRect = r.GroupWorldRect;
    Teta = r.Teta;
    FOldTeta = r.TetaStart;
    Width = r.Width;
    Height = r.Height;
    WidthSource = r.WidthSource;
    HeightSource = r.HeightSource;
    FInitPixPerUnitX = r.RefScaleX;
    FInitPixPerUnitY = r.RefScaleY;
}

// ---------------------------------------------------------------- stream form

void TGroupObject::SaveToStream(BinaryWriter &stream)
{
    TClipGroupObjectVS1p1 r;
    GetGroupClipRecord(r);
    // The record goes ahead of the members because its counts are the only mark of how many of
    // each kind follow.
    WriteSizedBlock(stream, EncodeGroupRecord(r, TGroupRecordForm::Clip));
    // Groups, shapes, labels, arrows, each with its depth in front: readStreamForm reads in
    // exactly this order, so a change here needs the same change there.
    for (const auto &m : FGroups) {
        WriteInt32(stream, m->IZProf);
        m->SaveToStream(stream);
    }
    for (const auto &m : FShapes) {
        WriteInt32(stream, m->IZProf);
        m->SaveToStream(stream);
    }
    for (const auto &m : FTexts) {
        WriteInt32(stream, m->IZProf);
        m->SaveToStream(stream);
    }
    for (const auto &m : FArrows) {
        WriteInt32(stream, m->IZProf);
        m->SaveToStream(stream);
    }
}

void TGroupObject::LoadFromStream(BinaryReader &stream, uint8_t version, uint8_t placement)
{
    // Versions 0 and 2 mean the current form and 1 the older one; another number reads nothing and
    // leaves the group unchanged.
    if (version == 0 || version == 2)
        LoadFromStreamVS1P1(stream, placement);
    else if (version == 1)
        LoadFromStreamVS1P0(stream, placement);
}

void TGroupObject::LoadFromStreamVS1P1(BinaryReader &stream, uint8_t placement)
{
    readStreamForm(stream, false, placement, 0);
}

void TGroupObject::LoadFromStreamVS1P0(BinaryReader &stream, uint8_t placement)
{
    readStreamForm(stream, true, placement, 0);
}

void TGroupObject::readStreamForm(BinaryReader &stream, bool older, uint8_t placement,
                                  int nesting)
{
    // Counted from 0, so 64 levels are read and the 65th is refused. This bounds the recursion,
    // whose depth is otherwise set by the data.
    if (nesting >= MaxGroupNesting)
        damaged();
    TClipGroupObjectVS1p1 r;
    if (!DecodeGroupRecord(ReadSizedBlock(stream), TGroupRecordForm::Clip, r))
        damaged();
    // Record and counts are checked before SetGroupClipRecord and FreeMembers, so a bad record
    // leaves the group's present state and members in place.
    checkCounts(r, stream, MinStreamMember);
    SetGroupClipRecord(r);
    FreeMembers();
    // The same version numbers that LoadFromStream tells apart, here for the members' own forms.
    const uint8_t memberVersion = older ? 1 : 2;
    // Members in the older form see the group's world window before and after their read.
    auto window = [&](auto &m) {
        if (older)
            m.SetWorldWindow(FXMin, FXMax, FYMin, FYMax);
    };
    try {
        for (int32_t i = 0; i < r.GroupCount; ++i) {
            auto m = std::make_unique<TGroupObject>(FOwner, FGraphBitmap);
            window(*m);
            int32_t depth = 0;
            ReadInt32(stream, depth);
            // Called directly and not through LoadFromStream, which would start the nesting count
            // at 0 again. Placement 1 marks a member, which is neither shifted nor fitted into the
            // picture.
            m->readStreamForm(stream, older, 1, nesting + 1);
            window(*m);
            // Set after the read, so the depth written in front of the form is the one that holds.
            m->IZProf = depth;
            // Adopted only when completely read: until then the unique_ptr frees the member on an
            // exception, afterwards the FreeMembers in the handler does.
            AdoptMember(std::move(m));
        }
        // A member of another kind: its depth, then its own stream form.
        auto readMember = [&](auto m) {
            window(*m);
            int32_t depth = 0;
            ReadInt32(stream, depth);
            m->LoadFromStream(stream, memberVersion, 1);
            window(*m);
            m->IZProf = depth;
            AdoptMember(std::move(m));
        };
        for (int32_t i = 0; i < r.ShapeCount; ++i)
            readMember(std::make_unique<TBitMapObject>(FOwner, FGraphBitmap, botRectangle));
        for (int32_t i = 0; i < r.TextCount; ++i)
            readMember(std::make_unique<TTextObject>(FOwner, FGraphBitmap, QString()));
        for (int32_t i = 0; i < r.ArrowCount; ++i)
            readMember(std::make_unique<TArrowObject>(FOwner, FGraphBitmap));
    } catch (...) {
        // A damaged member fails the whole group: nothing half read stays.
        FreeMembers();
        throw;
    }
    if (!older) {
        // The frame refitted at the group's world window.
        FPixPerUnitX = FPixPerUnitY = 0;
        SetWorldWindow(FXMin, FXMax, FYMin, FYMax);
    } else {
        updateScales();
    }
    // Placement 0, used by pasting, shifts the group by 10 pixels and fits it into the picture.
    // Placement 1 does neither, and other values only fit it. A member in the older form still
    // passes through to have its frame rebuilt.
    if (older || placement != 1)
        placeReadGroup(placement == 0 ? 10 : 0, placement != 1);
    // The group's own pending offsets must be zero before ApplyRotation commits what is pending.
    // The members keep theirs, which placeReadGroup has just set and which are committed here.
    FDXLeft = FDXRight = FDYBottom = FDYTop = 0;
    DXILeft = DXIRight = DYIBottom = DYITop = 0;
    ApplyRotation();
}

void TGroupObject::placeReadGroup(double k, bool fit)
{
    updateScales();
    const double sX = FPixPerUnitX, sY = FPixPerUnitY;
    // Everything below divides by the scales. Without a picture or a usable scale the frame stays
    // as it was read.
    if (!FGraphBitmap || FGraphBitmap->isNull() || !std::isfinite(sX) || !std::isfinite(sY) ||
        sX == 0 || sY == 0)
        return;
    const int bw = FGraphBitmap->width(), bh = FGraphBitmap->height();
    TDRect &g = FGroupWorldRect;
    TDRect &w = FWorldRect;
    // The signs carry the mirroring: sx is -1 when Right lies left of Left. World y runs upwards,
    // so sy is 1 when Top is greater than Bottom.
    const double sx = signOfValue(g.Right - g.Left), sy = signOfValue(g.Top - g.Bottom);
    // With FXMin = 0 and 50 pixels per unit, x = 2 gives pixel 100; py counts down from FYMax
    // instead.
    auto px = [&](double x) { return (x - FXMin) * sX; };
    auto py = [&](double y) { return (FYMax - y) * sY; };
    // The edges as read, in pixels; the members' moves at the end are measured from these.
    const double Lp = px(g.Left), Rp = px(g.Right), Tp = py(g.Top), Bp = py(g.Bottom);
    const double W = Width, H = Height;
    // Right and, because world y runs upwards, down by k pixels.
    g.Left += k / sX;
    // The far edge comes from the stored pixel width, not from the stored edge, so the group keeps
    // its pixel size at the present scale: W = 101 at 50 pixels per unit gives 2 world units, or
    // -2 when mirrored.
    g.Right = g.Left + (W - 1) * sx / sX;
    g.Top -= k / sY;
    g.Bottom = g.Top - (H - 1) * sy / sY;
    if (fit) {
        // The side drawn on the left (top) of the screen, mirrored frame or not.
        auto leadX = [&](TDRect &r) -> double & { return sx > 0 ? r.Left : r.Right; };
        auto farX = [&](TDRect &r) -> double & { return sx > 0 ? r.Right : r.Left; };
        auto leadY = [&](TDRect &r) -> double & { return sy > 0 ? r.Top : r.Bottom; };
        auto farY = [&](TDRect &r) -> double & { return sy > 0 ? r.Bottom : r.Top; };
        const int x1 = RoundToInt32(px(g.Left)), x2 = RoundToInt32(px(g.Right));
        // Past the left side, the leading edge goes to pixel 0 and the far edge W - 1 pixels
        // further.
        if (std::min(x1, x2) < 0) {
            for (TDRect *r : {&w, &g}) {
                leadX(*r) = FXMin;
                farX(*r) = FXMin + (W - 1) / sX;
            }
        } else if (std::max(x1, x2) > bw - 1) {
            // Past the right side, the frame steps back 20 pixels. In a picture 1000 wide, a group
            // with W = 101 copied at 895 is shifted to 905, ends at 1005 and so moves to 885.
            for (TDRect *r : {&w, &g}) {
                leadX(*r) -= 20 / sX;
                farX(*r) = leadX(*r) + (W - 1) / sX;
            }
            // If the step back was not enough, the frame is set against the last column: for the
            // same sizes, from 899 to 999.
            if (RoundToInt32(px(farX(g))) > bw - 1)
                for (TDRect *r : {&w, &g}) {
                    farX(*r) = FXMin + (bw - 1) / sX;
                    leadX(*r) = FXMin + (bw - W) / sX;
                }
        }
        const int y1 = RoundToInt32(py(g.Top)), y2 = RoundToInt32(py(g.Bottom));
        // The same three cases for the height, with the signs turned because pixel row 0 lies at
        // FYMax.
        if (std::min(y1, y2) < 0) {
            for (TDRect *r : {&w, &g}) {
                leadY(*r) = FYMax;
                farY(*r) = FYMax - (H - 1) / sY;
            }
        } else if (std::max(y1, y2) > bh - 1) {
            for (TDRect *r : {&w, &g}) {
                leadY(*r) += 20 / sY;
                farY(*r) = leadY(*r) - (H - 1) / sY;
            }
            if (RoundToInt32(py(farY(g))) > bh - 1)
                for (TDRect *r : {&w, &g}) {
                    farY(*r) = FYMax - (bh - 1) / sY;
                    leadY(*r) = FYMax - (bh - H) / sY;
                }
        }
    }
    FGroupPixelDRect.Left = px(g.Left);
    FGroupPixelDRect.Right = px(g.Right);
    FGroupPixelDRect.Top = py(g.Top);
    FGroupPixelDRect.Bottom = py(g.Bottom);
    if (!fit)
        return;
    // How far each edge has moved, in whole pixels. The vertical ones are negated because offsets
    // count upwards: a plain shift by 10 gives dL = 10 and dT = -10. If the stored size differs
    // from the frame's size at this scale, opposite edges move differently and the members are
    // resized.
    const double dL = RoundHalfEven(FGroupPixelDRect.Left - Lp);
    const double dR = RoundHalfEven(FGroupPixelDRect.Right - Rp);
    const double dT = RoundHalfEven(-(FGroupPixelDRect.Top - Tp));
    const double dB = RoundHalfEven(-(FGroupPixelDRect.Bottom - Bp));
    for (const auto &m : FGroups)
        m->SetPixelOffsetsFloat(dL, dT, dR, dB);
    for (const auto &m : FShapes)
        m->SetPixelOffsetsFloat(dL, dT, dR, dB);
    // A label takes one horizontal and one vertical offset. In a mirrored frame the side on the
    // left of the screen is Right, and the upper one is Bottom, so those moves are used.
    for (const auto &m : FTexts)
        m->SetPixelOffsetsFloat(sx == -1 ? dR : dL, sy == -1 ? dB : dT);
    for (const auto &m : FArrows)
        m->SetPixelOffsetsFloat(dL, dT, dR, dB);
}

// ---------------------------------------------------------------- clipboard

bool TGroupObject::CopyToClipboard()
{
    try {
        QByteArray stream;
        BinaryWriter s(&stream);
        // Written before the picture is rendered, since rendering moves the members to and fro.
        SaveToStream(s);
        QImage picture;
        RenderMembersToBitmap(picture);
        QByteArray data;
        BinaryWriter w(&data);
        // One more sized block around the whole stream, which pasteData takes off first.
        WriteSizedBlock(w, stream);
        if (PutObjectOnClipboard(GroupCurrentFormat, data, picture))
            return true;
    } catch (const BinaryFieldError &) {
    } catch (const std::bad_alloc &) {
    }
    // Reached after either exception and also when the clipboard refuses the data.
    ShowMessageReset(CopyFailedText());
    return false;
}

void TGroupObject::PasteFromClipboard(bool &failed)
{
    // With neither format present nothing is read, and failed keeps the caller's value.
    if (ObjectBlockOnClipboard(GroupCurrentFormat))
        PasteFromClipboardVS1P1(failed);
    else if (ObjectBlockOnClipboard(GroupOlderFormat))
        PasteFromClipboardVS1P0(failed);
}

void TGroupObject::PasteFromClipboardVS1P1(bool &failed)
{
    const std::optional<QByteArray> data = ObjectBlockOnClipboard(GroupCurrentFormat);
    pasteData(data.value_or(QByteArray()), false, failed);
}

void TGroupObject::PasteFromClipboardVS1P0(bool &failed)
{
    const std::optional<QByteArray> data = ObjectBlockOnClipboard(GroupOlderFormat);
    pasteData(data.value_or(QByteArray()), true, failed);
}

void TGroupObject::pasteData(const QByteArray &data, bool older, bool &failed)
{
    failed = false;
    try {
        BinaryReader f(data);
        // The group is read from a reader of its own over this block, so it cannot run past the
        // block's end, and checkCounts measures the bytes left in the block alone.
        BinaryReader stream(ReadSizedBlock(f));
        readStreamForm(stream, older, 0, 0);
    } catch (const BinaryFieldError &) {
        ShowMessageReset(PasteFailedText());
        failed = true;
        return;
    } catch (const std::bad_alloc &) {
        // Memory can also run out after the member loop, where readStreamForm no longer frees the
        // members itself.
        FreeMembers();
        ShowMessageReset(PasteFailedText());
        failed = true;
        return;
    }
    // The flag comes from the record just read, so an ordinary group stays in the window as a
    // group.
    if (FCopyCarrier)
        dissolvePastedCarrier(); // last: it may free this group
}

void TGroupObject::dissolvePastedCarrier()
{
    // The members become selected objects of the window. The carrier then leaves the
    // window's group list, found by identity (the list's last element may be a group the
    // ungrouping just gave back), and is freed once the paste command has returned.
    Ungroup();
    if (!FOwner)
        return;
    TGraphObjectTables &tables = FOwner->ObjectTables();
    auto &groups = tables.GroupObjects;
    auto it = std::find_if(groups.begin(), groups.end(),
                           [this](const auto &g) { return g.get() == this; });
    if (it == groups.end())
        return; // not the window's: its holder frees it
    // Ownership is taken out before the erase: erasing the full pointer would delete the group
    // while its own method is running.
    TGroupObject *self = it->release();
    groups.erase(it);
    // Rebuilt after the erase, so the window's common table no longer lists the carrier.
    tables.RebuildTabBaseGraphObject();
    // A timer of zero fires when control is back in the event loop. By then the paste methods
    // still on the stack, which belong to this object, have returned.
    QTimer::singleShot(0, [self] { delete self; });
}

void TGroupObject::FillCopyCarrier()
{
    FreeMembers();
    FCandidates.clear();
    FCopyCarrier = true;
    if (!FOwner)
        return;
    // Copies of the selected objects, kind by kind in list order: the window keeps its own
    // objects, their selection and their depths.
    TGraphObjectTables &tables = FOwner->ObjectTables();
    // The graph's background is left out even when it is selected.
    for (const auto &o : tables.BitMapObjects)
        if (o->IsSelect && o->BitMapObjectType != botGraphBackground) {
            auto m = std::make_unique<TBitMapObject>(FOwner, FGraphBitmap, botRectangle);
            m->Assign(*o);
            m->IZProf = o->IZProf;
            AdoptMember(std::move(m));
        }
    for (const auto &o : tables.TextObjects)
        if (o->IsSelect) {
            auto m = std::make_unique<TTextObject>(FOwner, FGraphBitmap, QString());
            m->Assign(*o);
            m->IZProf = o->IZProf;
            AdoptMember(std::move(m));
        }
    for (const auto &o : tables.ArrowObjects)
        if (o->IsSelect) {
            auto m = std::make_unique<TArrowObject>(FOwner, FGraphBitmap);
            m->Assign(*o);
            m->IZProf = o->IZProf;
            AdoptMember(std::move(m));
        }
    // The carrier may stand in the same list and must not copy itself; groups without members are
    // skipped.
    for (const auto &o : tables.GroupObjects)
        if (o.get() != this && o->IsSelect && o->HasMembers()) {
            auto m = std::make_unique<TGroupObject>(FOwner, FGraphBitmap);
            m->AssignGroup(*o);
            m->IZProf = o->IZProf;
            AdoptMember(std::move(m));
        }
    FCandidates = FMemberTable;
    // With nothing selected the carrier stays empty and unselected, and no frame is fitted.
    if (FMemberTable.empty())
        return;
    // The flag covers only this first fit of the frame around the copies.
    FGrouping = true;
    ApplyRotation();
    FGrouping = false;
    IsSelect = true;
    // Taken before the renumbering, which would lose it: members of depths 4, 9 and 12 give the
    // carrier depth 12 and then become 1, 2 and 3.
    IZProf = MaxMemberDepth();
    RenumberMemberDepths();
}

// ---------------------------------------------------------------- documents

void TGroupObject::SaveToFile(BinaryWriter &f, const QString &fileName)
{
    TClipGroupObjectVS1p1 r;
    GetGroupClipRecord(r);
    WriteZString(f, GroupHeaderV2);
    const QByteArray record = EncodeGroupRecord(r, TGroupRecordForm::Document);
    // Written without a size in front, unlike the stream form. The reader takes exactly
    // GroupRecordSize bytes, so the record's length is part of the document format.
    f.writeBytes(record.constData(), record.size());
    for (const auto &m : FGroups) {
        WriteInt32(f, m->IZProf);
        m->SaveToFile(f, fileName);
    }
    for (const auto &m : FShapes) {
        WriteInt32(f, m->IZProf);
        m->SaveToFile(f, fileName);
    }
    for (const auto &m : FTexts) {
        WriteInt32(f, m->IZProf);
        m->SaveToFile(f, fileName);
    }
    for (const auto &m : FArrows) {
        WriteInt32(f, m->IZProf);
        // Arrows are saved without the file name, which their form does not take.
        m->SaveToFile(f);
    }
}

void TGroupObject::LoadFromFile(BinaryReader &f, const QString &fileName, bool &unknownHeader)
{
    QString header;
    ReadZString(f, header);
    // All four headers lead to the same reader. For another header only the flag is raised, and it
    // is not cleared on success, so the caller has to start it as false; the header has been
    // consumed either way.
    if (header == GroupHeaderV2 || header == GroupHeaderV111 || header == GroupHeaderV11 ||
        header == HeaderShapeV1)
        readFileForm(f, fileName, 0);
    else
        unknownHeader = true;
}

void TGroupObject::LoadFromFileV1(BinaryReader &f, const QString &fileName)
{
    // No header is read here: the reader must already stand at the record.
    readFileForm(f, fileName, 0);
}

void TGroupObject::readFileForm(BinaryReader &f, const QString &fileName, int nesting)
{
    if (nesting >= MaxGroupNesting)
        damaged();
    TClipGroupObjectVS1p1 r;
    if (!DecodeGroupRecord(TObjectRecord::Read(f, GroupRecordSize(TGroupRecordForm::Document))
                               .Bytes(),
                           TGroupRecordForm::Document, r))
        damaged();
    checkCounts(r, f, MinFileMember);
    // A document's outermost group has its depth from its record. For a member group the value
    // read in front of its header replaces this one after the read.
    IZProf = r.IZProf;
    SetGroupClipRecord(r);
    // Carriers exist for the clipboard only, so a group from a document is an ordinary one
    // whatever its record holds.
    FCopyCarrier = false;
    FreeMembers();
    // Unlike in the stream form, every member gets the window before and after its read, whatever
    // its version.
    auto window = [&](auto &m) { m.SetWorldWindow(FXMin, FXMax, FYMin, FYMax); };
    // A member whose header is unknown or whose form is damaged fails the whole group.
    auto memberFailed = [](bool failed) {
        if (failed)
            damaged();
    };
    try {
        for (int32_t i = 0; i < r.GroupCount; ++i) {
            auto m = std::make_unique<TGroupObject>(FOwner, FGraphBitmap);
            window(*m);
            int32_t depth = 0;
            ReadInt32(f, depth);
            QString header;
            // The member group's header is read here and not by LoadFromFile, so that the nesting
            // count goes on.
            ReadZString(f, header);
            memberFailed(header != GroupHeaderV2 && header != GroupHeaderV111 && header != GroupHeaderV11 &&
                         header != HeaderShapeV1);
            m->readFileForm(f, fileName, nesting + 1);
            window(*m);
            m->IZProf = depth;
            AdoptMember(std::move(m));
        }
        // A member of another kind: its depth, then its own document form.
        auto readMember = [&](auto m) {
            window(*m);
            int32_t depth = 0;
            ReadInt32(f, depth);
            bool failed = false;
            // Decided at compile time for each kind: a LoadFromFile that accepts the file name
            // gets it, another is called without.
            if constexpr (requires { m->LoadFromFile(f, fileName, failed); })
                m->LoadFromFile(f, fileName, failed);
            else
                m->LoadFromFile(f, failed);
            // The flag is turned into the same exception as damaged data, so one handler frees all
            // members read so far.
            memberFailed(failed);
            window(*m);
            m->IZProf = depth;
            AdoptMember(std::move(m));
        };
        for (int32_t i = 0; i < r.ShapeCount; ++i)
            readMember(std::make_unique<TBitMapObject>(FOwner, FGraphBitmap, botRectangle));
        for (int32_t i = 0; i < r.TextCount; ++i)
            readMember(std::make_unique<TTextObject>(FOwner, FGraphBitmap, QString()));
        for (int32_t i = 0; i < r.ArrowCount; ++i)
            readMember(std::make_unique<TArrowObject>(FOwner, FGraphBitmap));
    } catch (...) {
        FreeMembers();
        throw;
    }
    // Nothing of an earlier move may be committed by ApplyRotation, which then fits the frame
    // around the members just read. A group from a document keeps its place, so placeReadGroup is
    // not called.
    FDXLeft = FDXRight = FDYBottom = FDYTop = 0;
    DXILeft = DXIRight = DYIBottom = DYITop = 0;
    ApplyRotation();
}

} // namespace jorvane
