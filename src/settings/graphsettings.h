#pragma once
// The settings of the four graph windows kept between runs when BSAVEGRAPHPARAM is on: the
// global parameter records written on close and read back before the windows exist.

namespace jorvane {

bool SaveGraph2DSettings();
bool SaveGraph3DSettings();
void LoadGraph2DSettings();
void LoadGraph3DSettings();

} // namespace jorvane
