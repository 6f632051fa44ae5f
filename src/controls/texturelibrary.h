#pragma once
// The shared texture library: the pictures that fills and surfaces may use, loaded at start-up
// from the settings or the texture folders and kept at exit. The calculator's data holder owns
// it; every window reaches it here.
#include <QString>

#include "drawing/texturetable.h"

namespace jorvane {

// The library for the run.
TArrayTTexture &TextureLibrary();

} // namespace jorvane
