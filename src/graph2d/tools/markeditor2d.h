#pragma once
// The in-place editor of the graduation mark length of an axis of a 2D window, reached
// through a factory, which the program installs at start-up (InstallOptionTools2D); while none
// is installed (tests that drive a window alone) the items that open the editor are disabled.
#include <QPoint>

#include <functional>
#include <memory>

#include "language/engine/commondecl.h"

namespace jorvane {

class TFGraphiques;

class IMarkLengthEditor {
public:
    virtual ~IMarkLengthEditor() = default;
    // Shows the editor at a screen point and returns when it is closed.
    virtual void Popup(QPoint screenPoint) = 0;
};

// Makes the editor owned by a window, for pwsLabelAxeX (x marks) or pwsLabelAxeY.
using TMarkLengthEditorFactory =
    std::function<std::unique_ptr<IMarkLengthEditor>(TFGraphiques &owner, TPopupWindowStyle style)>;

void SetMarkLengthEditorFactory(TMarkLengthEditorFactory factory);
const TMarkLengthEditorFactory &MarkLengthEditorFactory();

} // namespace jorvane
