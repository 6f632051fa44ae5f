#pragma once
// A graph window for the editing tests of the shapes: it counts the window services the
// objects call and keeps the last cursor asked for.
#include "fakedrawinghost.h"

#include "drawing/bitmap/bitmapobject.h"

#include <memory>

namespace jorvane {

class TEditHost : public TFakeDrawingHost {
public:
    using TFakeDrawingHost::TFakeDrawingHost;
    int Paints = 0, Redraws = 0, Unselects = 0, Unchecks = 0, Popups = 0, TextPopups = 0;
    int Cursor = 12345;
    bool ModifiedDuringPopup = false;
    bool ChangeInTextPopup = false;

    void OnPaint() override { ++Paints; }
    void Redraw() override { ++Redraws; }
    void SetImageCursor(int cursor) override { Cursor = cursor; }
    void UnSelectImageObjectsWithoutDrawing() override { ++Unselects; }
    void UnCheckTBToolBarInsererItems() override { ++Unchecks; }
    void ShowShapePopup(TBitMapObject &o) override
    {
        ++Popups;
        ModifiedDuringPopup = o.IsBeingModified;
    }
    void ShowShapeTextPopup(TBitMapObject &o) override
    {
        ++TextPopups;
        o.FPopupChanged = ChangeInTextPopup;
    }

    // A shape on the window 0..(width - 1): one pixel per unit, pixel y = top - world y.
    std::unique_ptr<TBitMapObject> Make(TBitMapObjectType kind, double left, double top,
                                        double right, double bottom)
    {
        auto o = std::make_unique<TBitMapObject>(this, &Bitmap, kind);
        const double side = Bitmap.width() - 1;
        o->SetWorldWindow(0, side, 0, side);
        o->SetWorldRect(left, side - top, right, side - bottom);
        return o;
    }
};

} // namespace jorvane
