#pragma once
// White pictures and their pixels for the drawing tests.
#include <QImage>

#include <set>
#include <utility>

#include "common/canvas/colors.h"

namespace jorvane {

inline QImage whitePicture(int w, int h, QRgb ground = 0xFFFFFFFFu)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(ground);
    return image;
}

using PixelSet = std::set<std::pair<int, int>>;

// The pixels that differ between two pictures of one size.
inline PixelSet changedPixels(const QImage &before, const QImage &after)
{
    PixelSet s;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y))
                s.insert({x, y});
    return s;
}

inline TColor colorAt(const QImage &image, int x, int y)
{
    return PixelToColor(image.pixel(x, y));
}

} // namespace jorvane
