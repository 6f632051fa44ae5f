// The 2D window as the owner of the editor panels: its order submenu, colour dialog, fill
// chooser and screen picture.
#include "graph2d/tfgraphiques.h"

#include <QMenu>

#include "common/dialogs.h"
#include "controls/mycolordialog.h"
#include "controls/recentfilelist.h"
#include "controls/texturelibrary.h"
#include "graph2d/companions2d.h"
#include "graph2d/texturedialog2d.h"

namespace jorvane {

void TFGraphiques::PanelOrderMenuSelect()
{
    TBSubmenuItemObjectOrdreSelect(TBSubmenuItemObjectOrdre);
}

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
    // The calculator's recent pictures: the chooser offers them and may add or drop some,
    // whether or not the user confirms.
    TRecentFileList *recent = calculatorCommands2D() ? calculatorCommands2D()->RecentFiles(2) : nullptr;
    if (recent)
        choice.RecentImages = recent->Items();
    const bool confirmed = chooser->Execute(choice);
    if (recent) {
        const QStringList before = recent->Items();
        for (const QString &file : before)
            if (!choice.RecentImages.contains(file))
                recent->Remove(file);
        for (auto it = choice.RecentImages.crbegin(); it != choice.RecentImages.crend(); ++it)
            recent->Add(*it);
    }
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
