/*
 * Holds one texture list per run, created at first call.
 */
#include "controls/texturelibrary.h"

namespace jorvane {

TArrayTTexture &TextureLibrary()
{
    static TArrayTTexture textures;
    return textures;
}

} // namespace jorvane
