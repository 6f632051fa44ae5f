// The 2D window as the owner of the editor panels: its order submenu, colour dialog, fill
// chooser and screen picture.
#include "graph2d/window/tfgraphiques.h"

#include <QMenu>

#include "common/dialogs.h"
#include "controls/mycolordialog.h"
#include "controls/recentfilelist.h"
#include "controls/texturelibrary.h"
#include "graph2d/window/companions2d.h"
#include "graph2d/fills/texturedialog2d.h"

namespace jorvane {

// Opening the order menu from a panel runs the window's own submenu handler, which points the four
// items back at the objects (data -1) and, when a single object is counted, enables them by its
// depth.
void TFGraphiques::PanelOrderMenuSelect()
{
    TBSubmenuItemObjectOrdreSelect(TBSubmenuItemObjectOrdre);
}

// Reads the states the items were last given, possibly by a function's submenu, without working
// them out again.
bool TFGraphiques::PanelOrderEnabled() const
{
    for (const QAction *a : {TBItemAvancer, TBItemReculer, TBItemMettreAvantPlan, TBItemMettreArrierePlan})
        if (a && a->isEnabled())
            return true;
    return false;
}

bool TFGraphiques::PanelColorDialog(TColor &color)
{
    TMyColorDialog chooser;
    chooser.Color = color;
    if (!chooser.execute())
        return false;
    // Written back after a confirmed dialog; on cancel the caller's colour stays as it was.
    color = chooser.Color;
    return true;
}

bool TFGraphiques::PanelRunFillChooser(TFillChoice &choice)
{
    const FillChooserFactory &factory = fillChooserFactory();
    std::unique_ptr<IFillChooser> chooser = factory ? factory() : nullptr;
    if (!chooser) {
        ShowMessageReset(QStringLiteral("Mémoire disponible insuffisante !"));
        return false;
    }
    choice.Textures = FillChooserTextures();
    choice.TexturesChanged = false;
    const bool confirmed = ExecuteFillChooser(*chooser, choice);
    // Edited textures reach the window's library on confirmation; a cancelled chooser may still
    // have altered the list in choice.
    if (confirmed && choice.TexturesChanged)
        SetTextures(choice.Textures);
    return confirmed;
}

void TFGraphiques::PanelRepaintScreen()
{
    if (ImageGraphique)
        ImageGraphique->update();
}

} // namespace jorvane
