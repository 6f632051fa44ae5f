#pragma once
// The program's F1 while a 3D window records in manual mode.

namespace jorvane {

// F1 pressed anywhere: the main 3D window, else the clone, adds the picture it shows to its
// recording when it may. True when the key was used.
bool Video3DF1KeyDown();

} // namespace jorvane
