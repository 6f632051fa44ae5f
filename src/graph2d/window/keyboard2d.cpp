// The keys of the 2D window's key receiver (arrow keys move the selected drawing objects one
// pixel at a time) and the copy of the graph to the clipboard, taken without any selection
// mark so that the copied picture is clean.
#include "graph2d/window/tfgraphiques.h"

#include <QKeyEvent>
#include <QLineEdit>

#include <vector>

#include "controls/popups/popupwindow.h"
#include "drawing/arrows/arrowobject.h"
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/groups/groupobject.h"
#include "drawing/objects/objecttables.h"
#include "drawing/objects/selectobject.h"
#include "drawing/text/textobject.h"
#include "graphwidgets/objects/objectnudge.h"
#include "platform/objectclipboard.h"
#include "platform/systemhelpers.h"

namespace jorvane {

void SendCaptureKeyToMainGraph2D(int key)
{
    TFGraphiques *graph = FGraphiques();
    if (!graph || !graph->EditKeyReceiver) {
        // No 2D window to take it: the capture is taken all the same.
        CaptureScreenKey(key);
        return;
    }
    graph->activateWindow();
    graph->EditKeyReceiver->setFocus();
    graph->EditKeyReceiverKeyDown(graph->EditKeyReceiver, key, Qt::NoModifier);
}

void TFGraphiques::MoveSelectedObjectByKey(TBaseGraphObject *object, int key)
{
    NudgeObjectByKey(object, key);
}

void TFGraphiques::EditKeyReceiverKeyDown(QObject *sender, int &key, Qt::KeyboardModifiers shift)
{
    (void)sender;
    (void)shift;
    if (IsCaptureKey(key) && popupHooks().CaptureKeysEnabled && popupHooks().CaptureKeysEnabled())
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

TUnmarkedPicture::TUnmarkedPicture(TFGraphiques &window)
    : scope_(window.ObjectTables(), window.GraphSelectedFlag, [&window] { window.UnSelectImageObjectsWithoutDrawing(); },
             // The image takes the clean picture.
             [&window] { window.RedrawObjects(false, false); }, [&window] { window.RedrawObjects(); })
{
}

void TFGraphiques::CopierLeGraphiqueClick()
{
    TUnmarkedPicture clean(*this);
    ImageGraphiqueCopyToClipBoard(ImageGraphique);
    TBSubMenuItemEditionPopup();
}

} // namespace jorvane
