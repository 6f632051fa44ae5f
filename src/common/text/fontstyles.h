#pragma once
// Font style sets (bold, italic, underline, strike-out: bits 0 to 3) and the integer forms the
// settings keep of them.
#include <cstdint>

namespace jorvane {

enum TFontStyleBits : int { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

// A set of TFontStyleBits.
using TFontStyles = uint8_t;

// Bold 1, italic 2, underline 4, strike-out 8.
int FontStylesToInt(TFontStyles styles);
// The styles among the low byte of n (its other bits name no style).
TFontStyles IntToFontStyles(int n);
// One hexadecimal digit per style: bold 0x1, italic 0x10, underline 0x100, strike-out 0x1000.
int FontStylesToHexFlags(TFontStyles styles);
// The inverse: each of the four low hexadecimal digits that is not 0 sets its style.
TFontStyles HexFlagsToFontStyles(int flags);

// The largest font size the options keep (the settings read no larger one back).
inline constexpr int MaxOptionFontSize = 400;

} // namespace jorvane
