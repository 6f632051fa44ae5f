/*
 * Lets the panels of a shape or picture object edit either the object or, in apply mode, a private
 * copy. MakeCopy builds the copy and points FCopyBitMapObject at it; CommitCopy later writes its
 * geometry, angle and text back. OpenOtherPanel hands both pointers to a child panel, so the two
 * panels work on one copy.
 */
#include "graphwidgets/panels/bitmapobjectpanel.h"

#include "drawing/bitmap/bitmapobject.h"

namespace jorvane {

TBitMapObjectPanel::TBitMapObjectPanel(IPanelOwner *owner) : TEditorPanel(owner) {}

TBitMapObjectPanel::~TBitMapObjectPanel() = default;

void TBitMapObjectPanel::OpenOtherPanel(TBitMapObjectPanel *child)
{
    // The child only borrows the copy: ownedCopy_ of the panel that ran MakeCopy keeps it alive.
    if (FApplyMode)
        child->SetCopyBitMapObject(FCopyBitMapObject);
    child->SetBitMapObject(FBitMapObject);
    OpenChildPanel(child);
}

void TBitMapObjectPanel::MakeCopy()
{
    TBitMapObject *o = FBitMapObject;
    if (o->BitMapObjectType == botBitMap)
        ownedCopy_ = TBitMapObject::CreateFromBitmap(o->FOwner, o->FGraphBitmap, o->BitMapSource);
    else
        ownedCopy_ = std::make_unique<TBitMapObject>(o->FOwner, o->FGraphBitmap, o->BitMapObjectType);
    TBitMapObject *c = ownedCopy_.get();
    c->AssignProperties(*o);
    c->SetFBkgHasChanged(true);
    c->FHasChanged = true;
    c->SetBkgStyle(bksColor);
    c->SetBkgBrushStyle(mbsClear);
    c->FLastOutlineRect = TDRect();
    c->IsBeingModified = true;
    FCopyBitMapObject = c;
}

void TBitMapObjectPanel::CommitCopy()
{
    TBitMapObject *o = FBitMapObject, *c = FCopyBitMapObject;
    // Without a separate copy there is nothing to write back.
    if (!o || !c || o == c)
        return;
    c->ApplyRotation();
    const TDRect w = c->FWorldRect;
    o->SetWorldRect(w.Left, w.Top, w.Right, w.Bottom);
    o->SetTeta(c->Teta);
    o->FCenter = c->FCenter;
    o->SetFBkgHasChanged(true);
    o->FHasChanged = true;
    o->TextFont.Size = c->TextFont.Size;
    o->Text = c->Text;
    o->TextFontChanged();
    o->ApplyRotation();
}

void TBitMapObjectPanel::SetObjectPopupChanged()
{
    if (FBitMapObject)
        FBitMapObject->FPopupChanged = true;
}

} // namespace jorvane
