#include "settings/graphsettings.h"

namespace jorvane {

bool SaveGraph2DSettings() { return true; }
bool SaveGraph3DSettings() { return true; }
void LoadGraph2DSettings() {}
void LoadGraph3DSettings() {}

} // namespace jorvane
