#pragma once
// "&Nouveau" and "Fe&rmer" of every window: the question about unsaved changes, the workspace
// reset, then the graph windows (defaults and erased for a new work, erased for a closed one).
#include <functional>

namespace jorvane {

enum class TGraphKind { Graph2D, Graph3D };

// False when refused or cancelled, or when there was nothing to do.
bool NewDocumentCommand();
bool CloseDocumentCommand();
// The graph windows of a kind take their part of both commands, the 2D windows first, then the
// 3D ones: newDocument true for New (default parameters, then erased), false for Close (erased,
// parameters kept). Each kind installs its part when its first window is made.
void SetGraphWindowsDocumentReset(TGraphKind kind, std::function<void(bool newDocument)> reset);

} // namespace jorvane
