/*
 * Converts style sets to and from integers, spreading bit n to hexadecimal digit n for the flag
 * form.
 */
#include "common/text/fontstyles.h"

namespace jorvane {

int FontStylesToInt(TFontStyles styles)
{
    return styles & 0x0F;
}

TFontStyles IntToFontStyles(int n)
{
    return TFontStyles(n & 0x0F);
}

int FontStylesToHexFlags(TFontStyles styles)
{
    int flags = 0;
    // Bold with underline is 5 and becomes 0x101; reading 0x201 back also gives 5.
    for (int bit = 0; bit < 4; ++bit)
        if (styles & (1 << bit))
            flags |= 1 << (4 * bit);
    return flags;
}

TFontStyles HexFlagsToFontStyles(int flags)
{
    TFontStyles styles = 0;
    for (int bit = 0; bit < 4; ++bit)
        if ((flags >> (4 * bit)) & 0xF)
            styles |= TFontStyles(1 << bit);
    return styles;
}

} // namespace jorvane
