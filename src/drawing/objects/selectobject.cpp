/*
 * Runs the rubber band's life on the window: each timer tick erases the dotted frame drawn before
 * and draws it one phase further, by inverting pixels of the owner's screen image. FOldFrame and
 * FDrawnPhase record what is on that image, so code that repaints it or hides the frame has to
 * keep them true. Drags stop the timer, and a tick that finds the band unselected takes it out of
 * the owner's tables. Copying redraws the graph without selection marks, takes the pixels and then
 * puts the selection back.
 */
#include "drawing/objects/selectobject.h"

#include "common/canvas/canvasprimitives.h"
#include "common/canvas/imagecanvas.h"
#include "drawing/arrows/arrowobject.h"
#include "drawing/objects/drawinghost.h"
#include "drawing/objects/objecttables.h"
#include "drawing/text/textobject.h"
#include "platform/objectclipboard.h"

#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace jorvane {

TSelectObject::TSelectObject(IDrawingHost *owner, QImage *graphBitmap)
    : TBitMapObject(owner, graphBitmap, botSelect)
{
    GraphObjectType = gotSelectObject;
    FOldFrame = TRect{};
    FTimer = std::make_unique<QTimer>();
    FTimer->setInterval(TickInterval);
    // The lambda holds a bare this; that is enough because the timer is a member and ends with the
    // band, so no timeout can reach a freed object.
    QObject::connect(FTimer.get(), &QTimer::timeout, [this] { TimerTick(); });
    FTimer->start();
}

TSelectObject::~TSelectObject()
{
    if (FTimer)
        FTimer->stop();
}

bool TSelectObject::TimerRunning() const { return FTimer && FTimer->isActive(); }

// Starting a timer that already runs begins its interval anew.
void TSelectObject::setTimerRunning(bool on)
{
    if (!FTimer)
        return;
    if (on)
        FTimer->start();
    else
        FTimer->stop();
}

void TSelectObject::ClearRect()
{
    // Left and Right alone tell whether a frame is on screen; Top and Bottom keep their old
    // values, which are not looked at while both are 0.
    FOldFrame.Left = 0;
    FOldFrame.Right = 0;
}

TRect TSelectObject::PixelFrame()
{
    updateScales();
    updatePixelFrame();
    return FPixelRect;
}

// Inverting is its own undo: a second call with the same rectangle and phase restores the pixels.
// Another phase would touch other dots and leave marks, so erasing takes FOldFrame together with
// FDrawnPhase.
void TSelectObject::invertFrame(const TRect &r, int phase)
{
    QImage *screen = FOwner ? FOwner->ScreenImage() : nullptr;
    if (!screen || screen->isNull())
        return;
    TImageCanvas canvas(screen);
    TCanvasStateSaver saver(canvas);
    canvas.Pen.Style = psDot;
    canvas.Pen.Mode = pmNot;
    canvas.Pen.Width = 1;
    DrawStyledFrame(canvas, r, phase);
}

void TSelectObject::TimerTick()
{
    if (FFrameHidden)
        return;
    if (!IsSelect) {
        setTimerRunning(false);
        // The window's reference is the owning one: the rubber band leaves the tables, the
        // window re-anchors its objects, and the object is freed once this tick has returned
        // (never from inside its own timer's signal).
        if (!FOwner)
            return;
        TGraphObjectTables &tables = FOwner->ObjectTables();
        // Only the band that the tables still own may release itself; otherwise the release below
        // would take out another object.
        if (tables.SelectObject.get() != this)
            return;
        // From here nothing but the queued call owns the band. The depth table is rebuilt before
        // the owner is told, so it no longer lists this object when SelectObjectRemoved runs.
        TSelectObject *self = tables.SelectObject.release();
        tables.RebuildTabBaseGraphObject();
        FOwner->SelectObjectRemoved();
        QTimer::singleShot(0, [self] { delete self; });
        return;
    }
    const TRect frame = PixelFrame();
    if (FPixPerUnitX != FTickPixPerUnitX || FPixPerUnitY != FTickPixPerUnitY)
        ClearRect(); // redrawn at another zoom: the old frame is gone
    if (FOwner && FOwner->ScreenImage()) {
        if (FOldFrame.Left != 0 || FOldFrame.Right != 0)
            invertFrame(FOldFrame, FDrawnPhase);
        // Runs -1, 0, 1, ... 5, 0: six phases, so the pattern repeats every 600 ms.
        FPhase = FPhase >= 5 ? 0 : FPhase + 1;
        invertFrame(frame, FPhase);
        FDrawnPhase = FPhase;
        FOldFrame = frame;
    }
    // Stored last, since the comparison above needs the scales of the previous tick.
    FTickPixPerUnitX = FPixPerUnitX;
    FTickPixPerUnitY = FPixPerUnitY;
}

void TSelectObject::SetFrameHidden(bool hide)
{
    if (hide) {
        setTimerRunning(false);
        if (FOldFrame.Left != 0 || FOldFrame.Right != 0)
            invertFrame(FOldFrame, FDrawnPhase);
    } else {
        // Hiding erased the frame but left FOldFrame set. Without forgetting it here, the next
        // tick would invert it once more and so draw it instead of erasing it. FFrameHidden is
        // therefore updated only after this test.
        if (FFrameHidden)
            ClearRect();
        setTimerRunning(true);
    }
    FFrameHidden = hide;
}

// The marching frame stops while the rectangle or a handle is dragged.
void TSelectObject::SetStartDragging(bool v)
{
    TBitMapObject::SetStartDragging(v);
    setTimerRunning(!v);
}
void TSelectObject::SetTopLeftStartDragging(bool v)
{
    TBitMapObject::SetTopLeftStartDragging(v);
    setTimerRunning(!v);
}
void TSelectObject::SetTopRightStartDragging(bool v)
{
    TBitMapObject::SetTopRightStartDragging(v);
    setTimerRunning(!v);
}
void TSelectObject::SetBottomLeftStartDragging(bool v)
{
    TBitMapObject::SetBottomLeftStartDragging(v);
    setTimerRunning(!v);
}
void TSelectObject::SetBottomRightStartDragging(bool v)
{
    TBitMapObject::SetBottomRightStartDragging(v);
    setTimerRunning(!v);
}
void TSelectObject::SetLeftStartDragging(bool v)
{
    TBitMapObject::SetLeftStartDragging(v);
    setTimerRunning(!v);
}
void TSelectObject::SetRightStartDragging(bool v)
{
    TBitMapObject::SetRightStartDragging(v);
    setTimerRunning(!v);
}
void TSelectObject::SetTopStartDragging(bool v)
{
    TBitMapObject::SetTopStartDragging(v);
    setTimerRunning(!v);
}
void TSelectObject::SetBottomStartDragging(bool v)
{
    TBitMapObject::SetBottomStartDragging(v);
    setTimerRunning(!v);
}

void TSelectObject::Draw(double scale) { DrawToBitmap(FGraphBitmap, scale); }

void TSelectObject::DrawToBitmap(QImage *bitmap, double)
{
    if (FFrameHidden)
        return;
    // The last pixel stands for the maximum: a picture 401 pixels wide over 10 units gives 400 /
    // 10 = 40 pixels per unit. Equal limits would divide by zero, so the former scales are kept
    // then.
    if (bitmap && !bitmap->isNull() && FXMax != FXMin && FYMax != FYMin) {
        FPixPerUnitX = (bitmap->width() - 1) / (FXMax - FXMin);
        FPixPerUnitY = (bitmap->height() - 1) / (FYMax - FYMin);
    }
    updatePixelFrame();
    updateCenter();
    FHandleRect = FRealPixelRect;
    FLastDrawRect = FRealPixelRect;
    BDrawnSomething = true;
}

void TSelectObject::DrawDragOutline(QImage *image)
{
    TBitMapObject::DrawDragOutline(image);
    ClearRect(); // the window's repaint wiped the marching frame
}

namespace {

// The selected flags of a window's objects, the rubber band's own and the graph's.
struct TSelectionMemo {
    std::vector<bool> Shapes, Texts, Arrows;
    bool Own = false, Graph = false;

    bool Any() const
    {
        auto any = [](const std::vector<bool> &v) {
            return std::find(v.begin(), v.end(), true) != v.end();
        };
        // The band's own flag counts too, so copying while the band is selected goes through the
        // hiding and redrawing.
        return Own || Graph || any(Shapes) || any(Texts) || any(Arrows);
    }
};

// Flags are kept by position in each list, so they fit their objects again only while the lists
// keep their order.
TSelectionMemo rememberSelection(IDrawingHost &host, const TSelectObject &band)
{
    TSelectionMemo m;
    const TGraphObjectTables &t = host.ObjectTables();
    for (const auto &o : t.BitMapObjects)
        m.Shapes.push_back(o->IsSelect);
    for (const auto &o : t.TextObjects)
        m.Texts.push_back(o->IsSelect);
    for (const auto &o : t.ArrowObjects)
        m.Arrows.push_back(o->IsSelect);
    m.Own = band.IsSelect;
    m.Graph = host.GraphSelected();
    return m;
}

void restoreSelection(IDrawingHost &host, TSelectObject &band, const TSelectionMemo &m)
{
    TGraphObjectTables &t = host.ObjectTables();
    // The window may not have changed its lists meanwhile; only what still matches is put back.
    for (size_t i = 0; i < t.BitMapObjects.size() && i < m.Shapes.size(); ++i)
        t.BitMapObjects[i]->IsSelect = m.Shapes[i];
    for (size_t i = 0; i < t.TextObjects.size() && i < m.Texts.size(); ++i)
        t.TextObjects[i]->IsSelect = m.Texts[i];
    for (size_t i = 0; i < t.ArrowObjects.size() && i < m.Arrows.size(); ++i)
        t.ArrowObjects[i]->IsSelect = m.Arrows[i];
    band.IsSelect = m.Own;
    host.SetGraphSelected(m.Graph);
}

} // namespace

QImage TSelectObject::CopyAreaToBitmap()
{
    const TRect f = PixelFrame();
    // The right and bottom edges are exclusive: Left = 10 and Right = 13 give x1 = 10 and x2 = 12,
    // three columns. In 64 bits the subtractions cannot overflow, even with edges at the ends of
    // the 32-bit range.
    const int64_t x1 = std::min(f.Left, f.Right), x2 = int64_t(std::max(f.Left, f.Right)) - 1;
    const int64_t y1 = std::min(f.Top, f.Bottom), y2 = int64_t(std::max(f.Top, f.Bottom)) - 1;
    if (x2 - x1 < 1 || y2 - y1 < 1 || !FGraphBitmap || FGraphBitmap->isNull())
        return QImage();
    // Only the graph has pixels: a frame reaching past it (after a zoom in, it may be
    // millions of pixels wide) copies the part that lies on the graph.
    const int64_t cx1 = std::max<int64_t>(x1, 0), cy1 = std::max<int64_t>(y1, 0);
    // A frame from 90 to 300 on a picture 200 pixels wide gives cx1 = 90 and cx2 = 199, so 110
    // columns are copied.
    const int64_t cx2 = std::min<int64_t>(x2, FGraphBitmap->width() - 1);
    const int64_t cy2 = std::min<int64_t>(y2, FGraphBitmap->height() - 1);
    // Tested before the selection is touched, so this return has nothing to put back.
    if (cx2 - cx1 < 1 || cy2 - cy1 < 1)
        return QImage();

    // The graph drawn again without selection marks, copied, then the selection put back.
    TSelectionMemo memo;
    bool any = false;
    if (FOwner) {
        memo = rememberSelection(*FOwner, *this);
        FOwner->SetGraphSelected(false);
        FOwner->UnSelectImageObjectsWithoutDrawing();
        any = memo.Any();
        // With nothing selected the picture already lacks the marks, and both redraws are spared.
        if (any) {
            SetFrameHidden(true);
            FOwner->Redraw();
        }
    }
    // copy() makes a picture with its own pixels, so the second Redraw does not bring the marks
    // into it.
    QImage area = FGraphBitmap->copy(int(cx1), int(cy1), int(cx2 - cx1 + 1), int(cy2 - cy1 + 1));
    if (FOwner) {
        // The flags come back before Redraw, which can then draw the marks again, and before the
        // next tick, which would remove a band it found unselected.
        restoreSelection(*FOwner, *this, memo);
        if (any) {
            SetFrameHidden(false);
            FOwner->Redraw();
        }
    }
    return area;
}

bool TSelectObject::CopyToClipboard()
{
    const QImage area = CopyAreaToBitmap();
    if (area.isNull())
        return false;
    return PutPictureOnClipboard(area);
}

} // namespace jorvane
