#include "common/canvas/colors.h"

#include <algorithm>
#include <cmath>

#include "common/text/numberformat.h"
#include "common/maths/rounding.h"

namespace jorvane {

namespace {

// The classic desktop colours, one per system colour index (index 25 is unused).
constexpr TColor DefaultSystemRgb[SystemColorCount] = {
    RGBColor(200, 200, 200), // scroll bar
    RGBColor(0, 0, 0),       // desktop
    RGBColor(153, 180, 209), // active caption
    RGBColor(191, 205, 219), // inactive caption
    RGBColor(240, 240, 240), // menu
    RGBColor(255, 255, 255), // window
    RGBColor(100, 100, 100), // window frame
    RGBColor(0, 0, 0),       // menu text
    RGBColor(0, 0, 0),       // window text
    RGBColor(0, 0, 0),       // caption text
    RGBColor(180, 180, 180), // active border
    RGBColor(244, 247, 252), // inactive border
    RGBColor(171, 171, 171), // application work space
    RGBColor(0, 120, 215),   // highlight
    RGBColor(255, 255, 255), // highlighted text
    RGBColor(240, 240, 240), // button face
    RGBColor(160, 160, 160), // button shadow
    RGBColor(109, 109, 109), // grey text
    RGBColor(0, 0, 0),       // button text
    RGBColor(0, 0, 0),       // inactive caption text
    RGBColor(255, 255, 255), // button highlight
    RGBColor(105, 105, 105), // 3D dark shadow
    RGBColor(227, 227, 227), // 3D light
    RGBColor(0, 0, 0),       // tool tip text
    RGBColor(255, 255, 225), // tool tip background
    RGBColor(0, 0, 0),       // (unused)
    RGBColor(0, 102, 204),   // hot-tracked item
    RGBColor(185, 209, 234), // active caption gradient end
    RGBColor(215, 228, 242), // inactive caption gradient end
    RGBColor(51, 153, 255),  // menu highlight
    RGBColor(240, 240, 240), // menu bar
};

int lightenChannel(int c, float percent)
{
    if (std::isnan(percent))
        return c;
    const double step = std::fabs(double(percent)) * 2.55;
    const double v = percent >= 0 ? std::min(255.0, c + step) : std::max(0.0, c - step);
    return int(RoundHalfEven(v));
}

} // namespace

void SystemColorTable::reset()
{
    std::copy(std::begin(DefaultSystemRgb), std::end(DefaultSystemRgb), m_rgb);
}

TColor SystemColorTable::rgb(int index) const
{
    return (index >= 0 && index < SystemColorCount) ? m_rgb[index] : clBlack;
}

void SystemColorTable::setRgb(int index, TColor rgb)
{
    if (index >= 0 && index < SystemColorCount)
        m_rgb[index] = rgb & 0xFFFFFF;
}

SystemColorTable &systemColors()
{
    static SystemColorTable table;
    return table;
}

TColor ColorToRGBValue(TColor c)
{
    if (c < 0)
        return systemColors().rgb(c & 0xFF);
    return c;
}

TColor InvertColor(TColor c)
{
    const TColor rgb = ColorToRGBValue(c);
    return RGBColor(255 - RedOf(rgb), 255 - GreenOf(rgb), 255 - BlueOf(rgb));
}

int ColorBrightness(TColor c)
{
    const TColor rgb = ColorToRGBValue(c);
    return RedOf(rgb) + GreenOf(rgb) + BlueOf(rgb);
}

TColor LightenColor(TColor c, float percent)
{
    const TColor rgb = ColorToRGBValue(c);
    return RGBColor(lightenChannel(RedOf(rgb), percent), lightenChannel(GreenOf(rgb), percent),
                    lightenChannel(BlueOf(rgb), percent));
}

QString ColorToRVBText(TColor c)
{
    const int32_t low = c % 65536;
    return QStringLiteral("RVB=(") + FormatInteger(low % 256) + QStringLiteral(", ")
        + FormatInteger(low / 256) + QStringLiteral(", ") + FormatInteger(c / 65536) + QStringLiteral(")");
}

uint32_t ColorToPixel(TColor c)
{
    const TColor rgb = ColorToRGBValue(c);
    return 0xFF000000u | (uint32_t(RedOf(rgb)) << 16) | (uint32_t(GreenOf(rgb)) << 8) |
           uint32_t(BlueOf(rgb));
}

TColor PixelToColor(uint32_t pixel)
{
    return RGBColor(int((pixel >> 16) & 0xFF), int((pixel >> 8) & 0xFF), int(pixel & 0xFF));
}

} // namespace jorvane
