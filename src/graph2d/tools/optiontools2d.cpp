/*
 * Registers the three factories that turn a requested kind into a concrete tool window or pop-up
 * for the graph window passed as owner.
 */
#include "graph2d/tools/optiontools2d.h"

#include "graph2d/tools/markeditor2d.h"

namespace jorvane {

void InstallOptionTools2D()
{
    SetOptionToolFactory([](TFGraphiques &owner, TOptionToolKind kind) -> std::unique_ptr<IOptionToolWindow2D> {
        switch (kind) {
        case otkAxes: return MakeAxesGraph(owner);
        case otkLabels: return MakeLabelsGraph(owner);
        case otkColors: return MakeColorsGraph(owner);
        }
        // Only a value outside the three kinds gets here; toggleOptionTool takes the null as a
        // failed creation.
        return nullptr;
    });
    SetGraphAxisPopupFactory([](TFGraphiques &owner, TGraphAxisPopupKind kind, int style) -> std::unique_ptr<IGraphAxisPopup> {
        if (kind == TGraphAxisPopupKind::AxisEnd)
            return MakeAxesBoundPopup(owner, style);
        return MakeAxisLabelPopup(owner, kind, style);
    });
    SetMarkLengthEditorFactory(MakeMarkLengthPopup);
}

} // namespace jorvane
