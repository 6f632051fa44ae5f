/*
 * Compares and copies the five character attributes that make up a font, so a caller can tell
 * whether formatting really needs to change.
 */
#include "language/hosts/richfont.h"

namespace jorvane {

bool AttributesMatchFont(const TRichCharFormat &attributes, const TRichCharFormat &font)
{
    return attributes.Style == font.Style && attributes.Color == font.Color
           && attributes.Name == font.Name && attributes.Size == font.Size
           && attributes.Charset == font.Charset;
}

bool ApplyFontToAttributes(TRichCharFormat &attributes, const TRichCharFormat &font)
{
    bool changed = false;
    // Assigning only on a difference keeps the result false when the attributes already match the
    // font.
    auto copy = [&changed](auto &to, const auto &from) {
        if (to != from) {
            to = from;
            changed = true;
        }
    };
    copy(attributes.Color, font.Color);
    copy(attributes.Style, font.Style);
    copy(attributes.Name, font.Name);
    copy(attributes.Charset, font.Charset);
    copy(attributes.Size, font.Size);
    return changed;
}

} // namespace jorvane
