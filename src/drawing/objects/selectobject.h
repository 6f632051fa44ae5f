#pragma once
// The rubber-band selection of a graph window: a rectangle shape object whose frame marches
// as dots on the window's screen image (one pixel every 100 ms) while it stays selected. It
// selects the objects it frames and copies its area of the graph as a picture. It is never
// stored in documents nor put on the clipboard as an object, and it frees itself at the first
// tick after the window unselected it.
#include "drawing/bitmap/bitmapobject.h"

#include "common/maths/planetypes.h"

#include <QImage>

#include <memory>

class QTimer;

namespace jorvane {

class TSelectObject : public TBitMapObject {
public:
    static constexpr int TickInterval = 100; // ms

    // A rubber band of the owner window on its graph picture; the timer runs from the start.
    TSelectObject(IDrawingHost *owner, QImage *graphBitmap);
    ~TSelectObject() override;

    std::unique_ptr<QTimer> FTimer;
    bool FFrameHidden = false;
    // The frame drawn on the screen image; Left = Right = 0 when none is.
    TRect FOldFrame;
    // Phase of the dot pattern (-1 before the first tick, then 0..5) and the one the frame on
    // screen was drawn with.
    int32_t FPhase = -1;
    int32_t FDrawnPhase = -1;
    // The scales of the previous tick: when they change the graph was redrawn at another zoom.
    double FTickPixPerUnitX = 0, FTickPixPerUnitY = 0;

    // The frame on screen is forgotten without drawing (the screen image was repainted).
    void ClearRect();
    // Hide: the frame erased and the animation stopped; show: the animation resumed.
    void SetFrameHidden(bool hide);
    // One step of the animation; when the rubber band is no longer selected, it leaves the
    // window's tables instead and is freed once the tick has returned.
    void TimerTick();
    bool TimerRunning() const;

    bool GetFUseFocus() const override { return true; }
    void SetStartDragging(bool value) override;
    void SetTopLeftStartDragging(bool value) override;
    void SetTopRightStartDragging(bool value) override;
    void SetBottomLeftStartDragging(bool value) override;
    void SetBottomRightStartDragging(bool value) override;
    void SetLeftStartDragging(bool value) override;
    void SetRightStartDragging(bool value) override;
    void SetTopStartDragging(bool value) override;
    void SetBottomStartDragging(bool value) override;
    void Draw(double scale) override;
    // Geometry only: the frame lives on the screen image, never on the graph picture.
    void DrawToBitmap(QImage *bitmap, double scale) override;
    void DrawDragOutline(QImage *image) override;
    // The area of the graph picture inside the frame, without selection marks; null when it
    // is less than 2 pixels wide or high, or when the picture cannot be made.
    QImage CopyAreaToBitmap();
    // The area as a clipboard picture; nothing changes on the clipboard without one.
    bool CopyToClipboard() override;

    // The frame in pixels from the world frame and the pending moves (not normalised).
    TRect PixelFrame();

private:
    void setTimerRunning(bool on);
    // Inverts the dotted frame r at phase on the screen image.
    void invertFrame(const TRect &r, int phase);
};

} // namespace jorvane
