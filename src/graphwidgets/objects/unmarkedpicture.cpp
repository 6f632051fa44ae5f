// The selection marks of a graph window kept aside while its picture leaves the window.
#include "graphwidgets/objects/unmarkedpicture.h"

#include "drawing/arrows/arrowobject.h"
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/groups/groupobject.h"
#include "drawing/objects/objecttables.h"
#include "drawing/objects/selectobject.h"
#include "drawing/text/textobject.h"
#include "graphwidgets/objects/selectionflags.h"

namespace jorvane {

TUnmarkedScope::TUnmarkedScope(TGraphObjectTables &tables, bool &graphSelected,
                               const std::function<void()> &unselectAll, const std::function<void()> &redrawClean,
                               std::function<void()> redrawBack)
    : tables_(tables), graphSelected_(graphSelected), redrawBack_(std::move(redrawBack))
{
    TGraphObjectTables &t = tables;
    groups_ = SelectionFlags(t.GroupObjects);
    shapes_ = SelectionFlags(t.BitMapObjects);
    arrows_ = SelectionFlags(t.ArrowObjects);
    texts_ = SelectionFlags(t.TextObjects);
    const bool any = AnySelected(t.GroupObjects) || AnySelected(t.BitMapObjects) || AnySelected(t.ArrowObjects)
                     || AnySelected(t.TextObjects);
    band_ = t.SelectObject.get();
    bandSelected_ = band_ != nullptr && band_->IsSelect;
    // Hidden first: a rubber band unselected with its frame running would leave the tables
    // at its next tick.
    if (band_)
        band_->SetFrameHidden(true);
    unselectAll();
    wasGraphSelected_ = graphSelected;
    graphSelected = false;
    redrawn_ = band_ != nullptr || any || wasGraphSelected_;
    if (redrawn_)
        redrawClean();
}

TUnmarkedScope::~TUnmarkedScope()
{
    TGraphObjectTables &t = tables_;
    RestoreSelectionFlags(t.GroupObjects, groups_);
    RestoreSelectionFlags(t.BitMapObjects, shapes_);
    RestoreSelectionFlags(t.ArrowObjects, arrows_);
    RestoreSelectionFlags(t.TextObjects, texts_);
    // The rubber band only when it is still the window's (the redraw lets events through).
    if (band_ && t.SelectObject.get() == band_) {
        band_->SetIsSelect(bandSelected_);
        band_->SetFrameHidden(false);
    }
    graphSelected_ = wasGraphSelected_;
    if (redrawn_ && redrawBack_) {
        // Drawing again must not throw out of a scope that may end by an exception.
        try {
            redrawBack_();
        } catch (...) {
        }
    }
}

} // namespace jorvane
