#pragma once
// Menu and tool-bar ticks that say whether a window is shown: a tick follows its window however
// the window was shown or closed (its own item, another window's item, a document, the window
// manager's close button), not only when its own item was clicked.
#include <QString>

class QAction;

namespace jorvane {

// The item is ticked while a window of that object name is visible, and unticked while none
// is (none is made yet, or all are hidden). It is forgotten when it is destroyed.
void TickFollowsWindow(QAction *item, const QString &windowName);

} // namespace jorvane
