#pragma once
// The length in pixels of the graduation marks of one axis of a graph window, edited in a
// small pop-up.
#include <QPoint>

#include <functional>

#include "controls/popups/popupwindow.h"
#include "language/engine/commondecl.h"

class QLabel;
class QLineEdit;

namespace jorvane {

class TUpDown;

// What the mark-length pop-up edits in its window: the length of the style's axis, its setter,
// and the window's redraw with its samples kept (with what else shows the length).
struct TMarkLengthTarget {
    std::function<int(TPopupWindowStyle)> Value;
    std::function<void(TPopupWindowStyle, int)> SetValue;
    std::function<void()> Redraw;
};

// The length in pixels of the graduation marks of one axis of a 2D or 3D window.
class TPopupReperesXY : public TPopupWindow {
public:
    TPopupReperesXY(QWidget *owner, TPopupWindowStyle style, TMarkLengthTarget target, bool graph3D);

    TPopupWindowStyle PopupWindowStyle = pwsLabelAxeX;
    // The one matching the kind of the owner is set.
    TMarkLengthTarget Graph, Graph3D;
    QWidget *BackPanel = nullptr;
    QLineEdit *EditLabelXYWidthHeight = nullptr;
    TUpDown *UpDownLabelXYWidthHeight = nullptr;
    QLabel *ImageXYWidthHeight = nullptr;
    bool BEditReady = false;

    void Popup(QPoint p) override;
    void UpdateImageAndEdit();
    void UpDateAllEdit(QLineEdit *edit);
    void EditOnChange();
    void FGraphiquesParentUpdate();
    int Parameter() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void LoopStarted() override;

private:
    const TMarkLengthTarget &target() const { return Graph.Value ? Graph : Graph3D; }
    void buildControls();
};

} // namespace jorvane
