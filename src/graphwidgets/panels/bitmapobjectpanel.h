#pragma once
// What the two panels of a shape or picture object share (the shape panel and the panel of the
// text it carries): the edited object and the object the edits act on, the private copy of
// apply mode and its commit into the object, and the opening of one panel from the other.
#include <memory>

#include "graphwidgets/panels/editorpanel.h"

namespace jorvane {

class TBitMapObject;

class TBitMapObjectPanel : public TEditorPanel {
    Q_OBJECT
public:
    explicit TBitMapObjectPanel(IPanelOwner *owner);
    ~TBitMapObjectPanel() override;

    // The edited object, set by the opener before Popup.
    TBitMapObject *BitMapObject() const { return FBitMapObject; }
    void SetBitMapObject(TBitMapObject *object) { FBitMapObject = object; }
    // The object the edits act on: a private copy in apply mode (a child panel gets its
    // parent's), else the object.
    TBitMapObject *CopyBitMapObject() const { return FCopyBitMapObject; }
    void SetCopyBitMapObject(TBitMapObject *copy) { FCopyBitMapObject = copy; }

protected:
    // Runs child, the other panel of the object, as a child panel on this panel's object and,
    // in apply mode, on its copy.
    void OpenOtherPanel(TBitMapObjectPanel *child);
    // The private copy of apply mode made from the object: its properties, no fill, no outline
    // on the screen yet.
    void MakeCopy();
    // The copy's geometry, angle and text go into the object.
    void CommitCopy() override;
    void SetObjectPopupChanged() override;

    TBitMapObject *FBitMapObject = nullptr;
    TBitMapObject *FCopyBitMapObject = nullptr;

private:
    std::unique_ptr<TBitMapObject> ownedCopy_;
};

} // namespace jorvane
