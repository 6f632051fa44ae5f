/*
 * Gives TBitMapObject drawing methods that paint nothing. Draw passes on to DrawToBitmap, which
 * leaves its picture untouched, while the methods with an output parameter still set it: an empty
 * outline, the stored FRealPixelRect, or a default-made TRect.
 */
#include "drawing/bitmapobject.h"

namespace jorvane {

void TBitMapObject::Draw(double scale) { DrawToBitmap(FGraphBitmap, scale); }
void TBitMapObject::DrawToBitmap(QImage *, double) {}
void TBitMapObject::DrawShape(QImage *, TImageCanvas *, const TDRect &, double, TDPoint, double,
                              double, const TDynArrayTDPoint &, const TDynArrayTDPoint &, double,
                              bool, TColor)
{
}
void TBitMapObject::RenderFill(QImage *, TImageCanvas *, const TDRect &, double, TDPoint, double,
                               double, const TDynArrayTDPoint &, const TDynArrayTDPoint &, double,
                               bool, TColor)
{
}
void TBitMapObject::BuildOutline(const TDRect &, TDPoint, TDynArrayTDPoint &points,
                                 const TDynArrayTDPoint &, const TDynArrayTDPoint &, double,
                                 double, double) const
{
    // Cleared rather than left alone, so that points from an earlier outline in the same array are
    // not taken for this one.
    points.clear();
}
void TBitMapObject::ComputePixelRect(const QImage *, TDRect &rect) { rect = FRealPixelRect; }
void TBitMapObject::RotatedFrameBounds(const TDRect &, TDPoint, TRect &bounds, double) const
{
    bounds = TRect{};
}

} // namespace jorvane
