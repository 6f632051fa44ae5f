#pragma once
// Rich-text character attributes compared with and set from a font. A font here is the same
// record as the attributes (name, colour, size, character set, styles): the height follows the
// size, and the pitch is not kept by our fonts.
#include "language/hosts/analysishost.h"

namespace jorvane {

// Whether the attributes have the font's styles, colour, name, size and character set.
bool AttributesMatchFont(const TRichCharFormat &attributes, const TRichCharFormat &font);

// Copies colour, styles, name, character set and size from the font, each only when it
// differs. True when anything changed.
bool ApplyFontToAttributes(TRichCharFormat &attributes, const TRichCharFormat &font);

} // namespace jorvane
