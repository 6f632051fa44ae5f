#pragma once
// A group of drawing objects of one graph window (shapes and pictures, labels, lines and
// arrows, other groups), selected, moved, resized, turned, mirrored, drawn, copied and stored
// as one object. It owns its members; a member's depth is its drawing order inside the group.
// The same class also serves as the rubber band that selects the objects it catches, and as
// the carrier that takes several selected objects through the clipboard.
//
// The group has no shape of its own: its frame is the smallest rectangle, turned with the
// group, that holds its members' outlines. It keeps that frame without borders (the "group"
// frame) and with them (the "outer" frame, which carries the handles), in world units, in
// pixel reals and in whole pixels. The shape object's own frame (FWorldRect, FRealPixelRect,
// FPixelRect) follows the group frame after every fit, and FHandleRect the outer one.
#include "drawing/bitmap/bitmapobject.h"

#include <functional>
#include <memory>
#include <vector>

namespace jorvane {

class TTextObject;
class TArrowObject;
struct TClipGroupObjectVS1p1;

class TGroupObject : public TBitMapObject {
public:
    // A new empty group of the owner window drawing on its graph picture; the kind passed is
    // not used (a group is always of the group kind).
    TGroupObject(IDrawingHost *owner, QImage *graphBitmap, TBitMapObjectType kind = botGroup);
    // Frees every member.
    ~TGroupObject() override;

    // ---- Members
    // Every member exactly once, in the order every group operation visits them (not the
    // depth order). Not owning: the four kind lists below own the members.
    TArrayBaseGraphObject FMemberTable;
    std::vector<std::unique_ptr<TGroupObject>> FGroups;
    std::vector<std::unique_ptr<TBitMapObject>> FShapes;
    std::vector<std::unique_ptr<TTextObject>> FTexts;
    std::vector<std::unique_ptr<TArrowObject>> FArrows;
    // The rubber band of a selection group is being drawn.
    bool FCreating = false;
    // Set only while the selection is being made into this group.
    bool FGrouping = false;
    // Set only while a nested group copied out of its parent commits.
    bool FUngrouping = false;
    // The group only carries several objects through the clipboard.
    bool FCopyCarrier = false;
    // Centre of FGroupPixelDRect, and its drag-start copy (pixel reals).
    TDPoint FGroupCenter;
    TDPoint FOldGroupCenter;
    // The last answer of IsVoidGroup.
    bool FVoid = false;
    // The members' frame without borders: world units, pixel reals, whole pixels.
    TDRect FGroupWorldRect;
    TDRect FGroupPixelDRect;
    // The members' frame with their borders (handles, rotation handle and hit test use it).
    TDRect FOuterWorldRect;
    TDRect FOuterPixelDRect;
    TRect FGroupPixelRect;
    // Drag-start copies of the group frame.
    TDRect FOldGroupWorldRect;
    TDRect FOldGroupPixelDRect;
    // Objects of the window caught by a selection group (not owned); after grouping, a copy of
    // the member table.
    TArrayBaseGraphObject FCandidates;

    // ---- Membership, grouping and ungrouping (groupobject.cpp)
    // Every member freed; the kind lists and the member table emptied (not the candidates).
    void FreeMembers();
    // The group frames copied from source, and the members rebuilt as new copies of its
    // members (member table ordered groups, shapes, labels, lines).
    void CopyMembersFrom(const TGroupObject &source);
    // A full, independent copy: the shape state, then the members.
    void AssignGroup(const TGroupObject &source);
    bool HasMembers() const;
    // Highest member depth, 0 without members (never below 0).
    int MaxMemberDepth() const;
    // Lowest member depth (at most 1000000000), 0 without members.
    int MinMemberDepth() const;
    // The members of positive depth renumbered 1..n in depth order (member-table order among
    // equal depths); the others keep theirs.
    void RenumberMemberDepths();
    // The same numbering on the group's container: the parent group, else the window.
    void RenumberSiblingDepths();
    // The window's objects wholly inside FPixelRect become candidates and are selected.
    void CollectCandidates();
    // The selected objects of the owner window become the members.
    void GroupSelection();
    // The members go back to the window, selected and ownerless, in the group's depth range;
    // the group is left empty.
    void Ungroup();
    // The group's world window to every member; the member table rebuilt as shapes, groups,
    // labels, lines.
    void UpdateMemberTable();
    // A group without members that caught fewer than two selected objects.
    bool IsVoidGroup();
    // The members' remembered drag outlines forgotten.
    void ResetMembersDragRects();
    // Whether a member, at any depth, has its drag outline on the screen.
    bool MembersDragOutlineShown() const;
    void SetIsSelect(bool value) override;

    // ---- Frames, zoom and transforms (groupobjectframe.cpp)
    // The frame fitted around the members' outlines (with or without their borders) in the
    // axes of angle teta, given unturned about its centre; all zeros without a point.
    TDRect ComputeFrame(bool withBorders, double teta);
    void SetWorldWindow(double xMin, double xMax, double yMin, double yMax) override;
    void SetDXILeft(int32_t value) override;
    void SetDXIRight(int32_t value) override;
    void SetDYIBottom(int32_t value) override;
    void SetDYITop(int32_t value) override;
    // Pending pixel moves of the four edges (vertical ones upwards), passed on to the members.
    void SetPixelOffsets(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    void SetPixelOffsetsFloat(double left, double top, double right, double bottom) override;
    void DragHandleTo(int handle, bool inObjectAxes, double DX, double DY) override;
    void MoveFrameEdges(bool inObjectAxes, double dLeft, double dRight, double dTop,
                        double dBottom) override;
    // A resize of the frame by kW, kH (in the frame's axes at angle teta) passed on to every
    // member, from its drag-start geometry: points move from oldCentre to newCentre.
    void ScaleMembers(double kW, double kH, TDPoint oldCentre, TDPoint newCentre, double teta);
    void SetTeta(double value) override;
    void SetDTeta(double value) override;
    // Commits the pending move, resize and turn of the group and of every member, then fits
    // the frame again around them.
    void ApplyRotation() override;
    // Commits the pending moves without angle work and without a new fit.
    void ApplyPendingOffsets();
    void MirrorHorizontal() override;
    void MirrorVertical() override;
    void MirrorBoth() override;
    // Back to the pixel size the group had when it was made.
    void UpdatePixelRect() override;
    void StoreOldGeometry() override;
    void SetStartDragging(bool value) override;
    void SetTopLeftStartDragging(bool value) override;
    void SetTopRightStartDragging(bool value) override;
    void SetBottomLeftStartDragging(bool value) override;
    void SetBottomRightStartDragging(bool value) override;
    void SetLeftStartDragging(bool value) override;
    void SetRightStartDragging(bool value) override;
    void SetTopStartDragging(bool value) override;
    void SetBottomStartDragging(bool value) override;
    void SetRotateStartDragging(bool value) override;
    void GetOutline(TDynArrayTDPoint &points) override;
    void GetOutlineWithBorder(TDynArrayTDPoint &points) override;
    void GetMovedFrameOutline(TDPoint centre, TDynArrayTDPoint &points) override;
    // Every member inside r; false without members.
    bool IsInRect(const TRect &r) override;
    void GetCenter(TPoint &centre) const override;
    int32_t GetWidth() override;
    int32_t GetHeight() override;
    bool GetFUseFocus() const override;
    void StoreAsDefaultStyle(bool onlyShapeParams) override;

    // ---- Drawing, handles, hit test and editor panel (groupobjectdraw.cpp,
    // groupobjecthit.cpp)
    void Draw(double scale) override;
    // The members by increasing depth, member-table order among equal depths.
    void DrawToBitmap(QImage *bitmap, double scale) override;
    void DrawSelection(QImage *bitmap) override;
    void DrawRotationHandle(QImage *bitmap, const TDRect &rect) override;
    void DrawDragOutline(QImage *image) override;
    void DrawCornerMarksXor() override;
    // Answers 0 on a member, 1..8 the resize handles, 9 the rotation handle, -1 nothing; handles
    // only while selected.
    bool HitTest(int X, int Y, int &cursorKind, int &part) override;
    void ShowPopup(int X, int Y) override;
    // Every member drawn into a picture of the members' own size (the clipboard picture).
    virtual void RenderMembersToBitmap(QImage &bitmap);
    // Marks the textures the members use.
    virtual void MarkMembersUsedTextures(TArrayTTexture &textures) const;

    // ---- Clipboard, stream and document forms (groupobjectforms.cpp)
    void GetGroupClipRecord(TClipGroupObjectVS1p1 &record);
    void SetGroupClipRecord(const TClipGroupObjectVS1p1 &record);
    bool CopyToClipboard() override;
    void PasteFromClipboard(bool &failed) override;
    void PasteFromClipboardVS1P1(bool &failed) override;
    void PasteFromClipboardVS1P0(bool &failed) override;
    void SaveToStream(BinaryWriter &stream) override;
    void LoadFromStream(BinaryReader &stream, uint8_t version, uint8_t placement) override;
    void LoadFromStreamVS1P1(BinaryReader &stream, uint8_t placement) override;
    void LoadFromStreamVS1P0(BinaryReader &stream, uint8_t placement) override;
    void SaveToFile(BinaryWriter &f, const QString &fileName) override;
    void LoadFromFile(BinaryReader &f, const QString &fileName, bool &unknownHeader) override;
    void LoadFromFileV1(BinaryReader &f, const QString &fileName) override;

protected:
    // A member appended to its kind list and to the member table, owned by this group.
    void AdoptMember(std::unique_ptr<TGroupObject> member);
    void AdoptMember(std::unique_ptr<TBitMapObject> member);
    void AdoptMember(std::unique_ptr<TTextObject> member);
    void AdoptMember(std::unique_ptr<TArrowObject> member);
    // The frame fitted anew around the members, keeping the mirroring of `current`.
    void Refit(const TDRect &current);
    // Pixel reals of a world frame with the pending world moves added.
    TDRect PixelFrameOf(const TDRect &world) const;
    // World values of a pixel-real frame.
    TDRect WorldFrameOf(const TDRect &pixels) const;
    // The start or end of a drag of the group passed to the members; then, after the shape
    // object's own setter, the group's drag-start frames (and the end of a rubber band).
    void StartGroupDrag(bool value, void (TBitMapObject::*setter)(bool), bool rotation);
    void EndGroupDragStart(bool value, bool rotation, bool bottomRight);
    // A resize: the shape object's pending edge moves (pendingMoves), then the group frames
    // from them and the members scaled from their drag-start geometry.
    void ResizeFrame(const std::function<void()> &pendingMoves);
    // Folds the pending offsets into the frames; whether any was pending.
    bool foldPendingOffsets();

    // ---- Forms: the copy carrier and the readers' own steps (groupobjectforms.cpp)
public:
    // Deepest nesting of groups a reader takes.
    static constexpr int MaxGroupNesting = 64;
    // The group becomes a copy carrier holding copies of the window's selected objects; the
    // window keeps its objects as they are. A carrier pasted from the clipboard dissolves: its
    // members join the window, selected, and the carrier leaves the window's group list and
    // is freed once the paste command has returned.
    void FillCopyCarrier();
    // Levels of groups from this one down to its deepest member group (1 without member groups).
    int NestingLevels() const;

private:
    void readStreamForm(BinaryReader &stream, bool older, uint8_t placement, int nesting);
    void readFileForm(BinaryReader &f, const QString &fileName, int nesting);
    void placeReadGroup(double k, bool fit);
    void pasteData(const QByteArray &data, bool older, bool &failed);
    void dissolvePastedCarrier();
};

} // namespace jorvane
