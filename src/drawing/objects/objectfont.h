#pragma once
// The font of an object's text: name, size in points, colour, style set and character set.
#include "common/canvas/colors.h"
#include "common/text/fontstyles.h"

#include <QString>

#include <cstdint>

namespace jorvane {

// Alignment of text lines, in the platform's order.
enum TAlignment : std::uint8_t { taLeftJustify, taRightJustify, taCenter };

struct TObjectFont {
    QString Name;
    int32_t Size = 10;
    TColor Color = clBlack;
    TFontStyles Style = 0;
    int32_t Charset = 1;
};

inline bool operator==(const TObjectFont &a, const TObjectFont &b)
{
    return a.Name == b.Name && a.Size == b.Size && a.Color == b.Color && a.Style == b.Style &&
           a.Charset == b.Charset;
}

} // namespace jorvane
