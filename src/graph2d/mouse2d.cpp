// The mouse on the 2D window's graph image: press, move and release, the zoom box and the
// pointer's coordinates.
#include "graph2d/tfgraphiques.h"

namespace jorvane {

bool TFGraphiques::ImageGraphiquePopups(int, int, bool)
{
    return false; // the graph's context menus and element pick do not exist yet
}

// Until the handlers exist: the mouse does nothing on the graph.
void TFGraphiques::FGraphiques_OnMouseDown(QObject *, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {}
void TFGraphiques::FGraphiques_OnMouseMove(QObject *, Qt::MouseButtons, Qt::KeyboardModifiers, int, int) {}
void TFGraphiques::FGraphiques_OnMouseUp(QObject *, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {}
void TFGraphiques::ObjectMouseDown(bool &hit, int, int) { hit = false; }
void TFGraphiques::ObjectMouseMove(int, int, bool &hit) { hit = false; }
void TFGraphiques::ObjectMouseUp() {}
void TFGraphiques::ShowPointerCoordinates(int, int) {}

} // namespace jorvane
