/*
 * Turns an object's font into a Qt font in pixels, then finds how far a text drawn with such a
 * font reaches. The measure paints the text on an off-screen image and reads the pixels back along
 * one row and one column, instead of trusting the metrics alone. The metrics still set the image
 * size and serve as the result when no image can be made.
 */
#include "drawing/text/textink.h"

#include "common/canvas/drawhelpers.h"
#include "platform/fontlist.h"
#include "platform/qtcolor.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace jorvane {

QFont ObjectQFont(const TObjectFont &font, double zoom)
{
    // A stored family this system lacks draws in the family matched for it; the object keeps
    // the stored name.
    QFont f(DrawnFontFamily(font.Name));
    // 12 points at zoom 1 give 12 * 96 / 72 = 16 pixels.
    const double pixels = font.Size * 96.0 / 72.0 * zoom;
    f.setPixelSize(std::isfinite(pixels) ? std::max(1, static_cast<int>(std::lround(pixels))) : 1);
    f.setBold((font.Style & fsBold) != 0);
    f.setItalic((font.Style & fsItalic) != 0);
    f.setUnderline((font.Style & fsUnderline) != 0);
    f.setStrikeOut((font.Style & fsStrikeOut) != 0);
    return f;
}

void MeasureTextInkBounds(const QString &text, const QFont &font, TColor color,
                          TTextInkBounds &bounds)
{
    const QFontMetrics metrics(font);
    const int w = metrics.horizontalAdvance(text);
    const int h = metrics.height();
    // Ten characters with an advance of 80 give 160 / 10 + 80 = 96 pixels. The empty text is
    // handled apart because its size would be the divisor.
    const int width = text.isEmpty() ? 1 : (2 * w) / static_cast<int>(text.size()) + w;
    QImage scratch;
    if (width > 0 && h > 0)
        scratch = QImage(width, h, QImage::Format_RGB32);
    if (scratch.isNull()) {
        bounds = TTextInkBounds{0, w, 0, h};
        return;
    }
    scratch.fill(Qt::white);
    const QColor ink = QColorOf(color);
    const uint32_t ground = FindColorNotInList(PackARGB(255, 255, 255, 255),
                                               {PackARGB(ink.red(), ink.green(), ink.blue(), 255)});
    const QColor groundColor = QColor::fromRgb(ground);
    {
        // The painter lives in its own block so that it has finished with the image before the
        // pixels are read.
        QPainter p(&scratch);
        p.setFont(font);
        p.setBackgroundMode(Qt::OpaqueMode);
        p.setBackground(groundColor);
        p.setPen(ink);
        // The opaque ground of the written cell, then the glyphs over it.
        p.fillRect(QRect(0, 0, w, h), groundColor);
        p.drawText(0, metrics.ascent(), text);
    }
    // The mask drops the alpha byte, leaving only the colour to compare.
    const auto notWhite = [&](int x, int y) { return (scratch.pixel(x, y) & 0xFFFFFFu) != 0xFFFFFFu; };
    const int row = h / 2;
    for (int x = 0; x < width; ++x)
        if (notWhite(x, row)) { bounds.Left = x; break; }
    for (int x = width - 1; x >= 0; --x)
        if (notWhite(x, row)) { bounds.Right = x; break; }
    const int column = w / 2;
    // Keeps the column scan inside the image.
    if (column < width) {
        for (int y = 0; y < h; ++y)
            if (notWhite(column, y)) { bounds.Top = y; break; }
        for (int y = h - 1; y >= 0; --y)
            if (notWhite(column, y)) { bounds.Bottom = y; break; }
    }
}

} // namespace jorvane
