// The show modes of a function of the 3D window: filled surface, wire frame, points and error
// bars, as the bits 1, 2, 4 and 8 of its show mode, switched from the function's submenu.
#include "graph3d/window/tfgraphiques3d.h"

#include "controls/popups/toolbaritem.h"
#include "graph3d/surfaces/dataheightfield.h"
#include "language/compiled/cfcomposite.h"
#include "values/complexcompare.h"
#include "values/dynvararray.h"

#include <QAction>
#include <QMenu>

namespace jorvane {

namespace {

enum : std::uint8_t { ModeSurface = 1, ModeWireFrame = 2, ModePoints = 4, ModeErrors = 8, AllModes = 15 };

std::uint8_t modeOfItem(const QString &name)
{
    if (name == QLatin1String("subitemsurface"))
        return ModeSurface;
    if (name == QLatin1String("subitemwireframe"))
        return ModeWireFrame;
    if (name == QLatin1String("subitempoints"))
        return ModePoints;
    if (name == QLatin1String("subitemerrors"))
        return ModeErrors;
    return 0;
}

// What is shown instead once the last mode is turned off: a surface needs both ranges, a wire
// frame one of them; over a single point nothing else can be drawn.
std::uint8_t fallbackMode(std::uint8_t removed, bool flatX, bool flatY)
{
    if (removed == ModeSurface)
        return ModeWireFrame;
    if (removed == ModeWireFrame)
        return (flatX || flatY) ? ModePoints : ModeSurface;
    if (!flatX && !flatY)
        return ModeSurface;
    return flatX != flatY ? ModeWireFrame : 0;
}

} // namespace

bool TFGraphiques3D::GetFCompositeCanDraw3DErr(int index) const
{
    if (index < 0 || std::size_t(index) >= Surfaces.TabHeightField.size())
        return false;
    const TGLExtHeightField *field = Surfaces.TabHeightField[std::size_t(index)].get();
    if (!field || field->Kind() != skData)
        return false;
    const TDynVarArray *table = static_cast<const TGLDataHeightField *>(field)->Data();
    if (!table || table->Count() < 1)
        return false;
    const TDynVarArray *point = table->GetChild(0);
    if (point && table->Depth() == 3)
        point = point->Count() > 0 ? point->GetChild(0) : nullptr;
    return point && point->Count() > 3;
}

void TFGraphiques3D::TBSubmenuItemFunctionPenModeClick(QAction *item)
{
    if (!item || !CurrentFunctionItem)
        return;
    const int n = ItemTag(CurrentFunctionItem);
    if (n < 1 || n > NbFComposite())
        return;
    if (item->objectName() == QLatin1String("subitemsurfacemodify")) {
        // A colouring chosen for a surface not shown turns the surface on.
        if (!ModifySurface3D(n - 1))
            return;
        auto *surfaceMenu = qobject_cast<QMenu *>(item->parent());
        QAction *surface = surfaceMenu ? surfaceMenu->menuAction() : nullptr;
        if (surface && surface->objectName() == QLatin1String("subitemsurface")) {
            if (!surface->isChecked())
                TBSubmenuItemFunctionPenModeClick(surface);
        } else if (!(Functions.Functions[std::size_t(n - 1)]->ShowMode & ModeSurface)) {
            QAction off;
            off.setObjectName(QStringLiteral("subitemsurface"));
            off.setCheckable(true);
            TBSubmenuItemFunctionPenModeClick(&off);
        }
        return;
    }
    const std::uint8_t bit = modeOfItem(item->objectName());
    if (bit == 0)
        return;
    CFcomposite &f = *Functions.Functions[std::size_t(n - 1)];
    std::uint8_t mode = f.ShowMode;
    if (!item->isChecked()) {
        item->setChecked(true);
        mode |= bit;
    } else if (mode & bit) {
        item->setChecked(false);
        mode &= std::uint8_t(~bit);
        if ((mode & AllModes) == 0)
            mode |= fallbackMode(bit, SameComplexValue(f.XMin, f.XMax), SameComplexValue(f.YMin, f.YMax));
    } else {
        return; // the item was ticked for a mode already off: nothing to change
    }
    f.SetShowMode(mode); // marks the document when the mode changes
    RedrawFromCacheNow();
}

void TFGraphiques3D::RedrawFromCacheNow()
{
    Surfaces.RedrawFromCache = true;
    bmpDrawing();
    OnPaint();
    Surfaces.RedrawFromCache = false;
}

} // namespace jorvane
