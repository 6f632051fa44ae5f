#pragma once
// Our canvas: a current pen, brush and pen position drawing on a picture (QImage,
// Format_RGB32) the way the plotting and the drawing objects expect of it.
//  - LineTo paints from the pen position up to, not including, its end pixel; a one-pixel
//    pen lights exactly the pixels of a Bresenham walk (along the longer axis, the error term
//    starting at -(longer div 2), adding the shorter extent per step and stepping the other
//    axis when it becomes positive).
//  - Rectangle and Ellipse take their box with the right and bottom edges exclusive.
//  - Polygon closes the outline and fills it by the odd-even rule; Polyline neither closes
//    nor fills (and does not paint its last point).
//  - Every pixel a call paints is painted once, through the pen mode (a raster operation of
//    the pen colour and the pixel's colour), so that xor and not drawings undo themselves.
//    FillRect copies the brush whatever the mode.
#include "common/canvas/colors.h"
#include "common/canvas/drawingtypes.h"
#include "common/maths/planetypes.h"

#include <QImage>

#include <vector>

namespace jorvane {

struct TCanvasPen {
    TColor Color = clBlack;
    int Width = 1;
    TPenStyle Style = psSolid;
    TPenMode Mode = pmCopy;
};

struct TCanvasBrush {
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
    QImage Bitmap;  // when not null, solid fills tile this picture instead of the colour
    TPoint Origin;  // the picture's pixel (0, 0) lands on this pixel (and every tile after)
};

class TImageCanvas {
public:
    // The canvas draws on *image, which it does not own; a picture in another format is
    // converted to Format_RGB32 first. A null pointer gives a canvas that draws nothing.
    explicit TImageCanvas(QImage *image = nullptr);

    QImage *Image() const { return m_image; }
    int Width() const;
    int Height() const;

    TCanvasPen Pen;
    TCanvasBrush Brush;
    TPoint PenPos;

    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void Rectangle(int left, int top, int right, int bottom);
    void Ellipse(int left, int top, int right, int bottom);
    void Polygon(const TPoint *points, int count);
    void Polyline(const TPoint *points, int count);
    void FillRect(TRect r);
    // CLR_INVALID (-1) outside the picture.
    TColor Pixel(int x, int y) const;
    // Sets the pixel as it is (no pen mode); nothing outside the picture.
    void SetPixel(int x, int y, TColor c);

private:
    QImage *m_image = nullptr;
};

// Polygons painted in order, each filled by the odd-even rule and outlined one pixel wide in
// its own colour over the ones before: the pixels that Polygon gives them one after the other
// with a solid one-pixel pen and a solid brush of that colour in copy mode, found in one
// layer of polygon numbers and then coloured. The picture must be of format RGB32.
// holes[k], when given and not empty, lies inside polygon k + 1 with a margin of a pixel and
// more: polygon k is not filled there (the next one paints it all), so that nested polygons
// cost little more than the picture.
void PaintPolygonsInOrder(QImage &image, const std::vector<TDynArrayTPoint> &polygons,
                          const std::vector<TColor> &colours,
                          const std::vector<TDynArrayTDPoint> &holes = {});

// The pen and brush of a canvas, put back when the scope ends.
class TCanvasStateSaver {
public:
    explicit TCanvasStateSaver(TImageCanvas &canvas)
        : m_canvas(canvas), m_pen(canvas.Pen), m_brush(canvas.Brush)
    {
    }
    ~TCanvasStateSaver()
    {
        m_canvas.Pen = m_pen;
        m_canvas.Brush = m_brush;
    }
    TCanvasStateSaver(const TCanvasStateSaver &) = delete;
    TCanvasStateSaver &operator=(const TCanvasStateSaver &) = delete;

private:
    TImageCanvas &m_canvas;
    TCanvasPen m_pen;
    TCanvasBrush m_brush;
};

// What a pixel of colour D (0xRRGGBB) becomes under pen mode M with pen colour P (0xRRGGBB).
uint32_t ApplyPenMode(TPenMode mode, uint32_t pen, uint32_t dest);

} // namespace jorvane
