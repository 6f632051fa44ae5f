// The keys of the 2D window's key receiver (arrow keys move the selected drawing objects one
// pixel at a time) and the copy of the graph to the clipboard, taken without any selection
// mark so that the copied picture is clean.
#include "graph2d/plot/selectionflags2d.h"
#include "graph2d/window/tfgraphiques.h"

#include <QKeyEvent>
#include <QLineEdit>

#include <vector>

#include "controls/popupwindow.h"
#include "drawing/arrowobject.h"
#include "drawing/bitmapobject.h"
#include "drawing/groupobject.h"
#include "drawing/objecttables.h"
#include "drawing/selectobject.h"
#include "drawing/textobject.h"
#include "graphwidgets/objects/objectnudge.h"
#include "platform/objectclipboard.h"
#include "platform/systemhelpers.h"

namespace jorvane {

void TFGraphiques::MoveSelectedObjectByKey(TBaseGraphObject *object, int key)
{
    NudgeObjectByKey(object, key);
}

void TFGraphiques::EditKeyReceiverKeyDown(QObject *sender, int &key, Qt::KeyboardModifiers shift)
{
    (void)sender;
    (void)shift;
    if ((key == Qt::Key_F7 || key == Qt::Key_F8 || key == Qt::Key_F9) &&
        popupHooks().CaptureKeysEnabled && popupHooks().CaptureKeysEnabled())
        CaptureScreenKey(key);

    // Never while the mouse drags: the drag holds its own pending moves on the objects.
    bool lineMoved = false;
    if (IsArrowKey(key) && !MouseDragging && NudgeSelectedObjects(ObjectTables(), key, lineMoved))
        // Fill zones bounded by a moved line are filled again, as after a drag of the line.
        RedrawObjects(lineMoved);
    key = 0;
    if (EditKeyReceiver) {
        EditKeyReceiver->deselect();
        EditKeyReceiver->setCursorPosition(0);
    }
}

bool TFGraphiques::ImageGraphiqueCopyToClipBoard(const TGraphImage *image)
{
    if (image == nullptr || image->Picture.isNull())
        return false;
    return PutPictureOnClipboard(image->Picture);
}

TUnmarkedPicture::TUnmarkedPicture(TFGraphiques &window) : window_(window)
{
    TGraphObjectTables &t = window.ObjectTables();
    groups_ = SelectionFlags(t.GroupObjects);
    shapes_ = SelectionFlags(t.BitMapObjects);
    arrows_ = SelectionFlags(t.ArrowObjects);
    texts_ = SelectionFlags(t.TextObjects);
    const bool any = AnySelected(t.GroupObjects) || AnySelected(t.BitMapObjects) ||
                     AnySelected(t.ArrowObjects) || AnySelected(t.TextObjects);
    band_ = t.SelectObject.get();
    bandSelected_ = band_ != nullptr && band_->IsSelect;
    // Hidden first: a rubber band unselected with its frame running would leave the tables
    // at its next tick.
    if (band_)
        band_->SetFrameHidden(true);
    window.UnSelectImageObjectsWithoutDrawing();
    graphSelected_ = window.GraphSelectedFlag;
    window.GraphSelectedFlag = false;
    redrawn_ = band_ != nullptr || any || graphSelected_;
    if (redrawn_)
        window.RedrawObjects(false, false); // the image takes the clean picture
}

TUnmarkedPicture::~TUnmarkedPicture()
{
    TGraphObjectTables &t = window_.ObjectTables();
    RestoreSelectionFlags(t.GroupObjects, groups_);
    RestoreSelectionFlags(t.BitMapObjects, shapes_);
    RestoreSelectionFlags(t.ArrowObjects, arrows_);
    RestoreSelectionFlags(t.TextObjects, texts_);
    // The rubber band only when it is still the window's (the redraw lets events through).
    if (band_ && t.SelectObject.get() == band_) {
        band_->SetIsSelect(bandSelected_);
        band_->SetFrameHidden(false);
    }
    window_.GraphSelectedFlag = graphSelected_;
    if (redrawn_)
        window_.RedrawObjects();
}

void TFGraphiques::CopierLeGraphiqueClick()
{
    TUnmarkedPicture clean(*this);
    ImageGraphiqueCopyToClipBoard(ImageGraphique);
    TBSubMenuItemEditionPopup();
}

} // namespace jorvane
