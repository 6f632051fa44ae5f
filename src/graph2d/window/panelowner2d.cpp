// The 2D window as the owner of the editor panels: their openers, its order submenu, colour
// dialog, fill chooser, picture sources and screen picture.
#include "graph2d/window/tfgraphiques.h"

#include <QMenu>

#include "common/program/dialogs.h"
#include "controls/colors/mycolordialog.h"
#include "controls/widgets/recentfilelist.h"
#include "controls/textures/texturelibrary.h"
#include "graph2d/window/companions2d.h"
#include "graphwidgets/fills/texturedialog.h"
#include "graphwidgets/panels/grouppanel.h"
#include "graphwidgets/panels/linepanel.h"
#include "graphwidgets/panels/shapepanel.h"
#include "graphwidgets/panels/shapepaneltext.h"
#include "graphwidgets/panels/textpanel.h"
#include "graphwidgets/panels/zonepanel.h"

namespace jorvane {

// ---------------------------------------------------------------- the openers

void TFGraphiques::ShowShapePopup(TBitMapObject &object) { PopupShapePanel(*this, object); }

void TFGraphiques::ShowShapeTextPopup(TBitMapObject &object) { PopupShapeTextPanel(*this, object); }

void TFGraphiques::ShowTextPopup(TTextObject &object) { PopupTextPanel(*this, object); }

// Group, arrow and zone panels are given a point to open at; the shape and text panels get the
// object alone.
void TFGraphiques::ShowGroupPopup(TGroupObject &object, int x, int y)
{
    PopupGroupPanel(*this, object, QPoint(x, y));
}

void TFGraphiques::ShowArrowPopup(TArrowObject &object, int x, int y)
{
    PopupArrowPanel(*this, object, QPoint(x, y));
}

void TFGraphiques::ShowFillZonePopup(TFillZoneObject &object, int x, int y)
{
    PopupFillZonePanel(*this, object, QPoint(x, y));
}

// ---------------------------------------------------------------- what the panels reach

void TFGraphiques::PanelOrderMenuSelect()
{
    TBSubmenuItemObjectOrdreSelect(TBSubmenuItemObjectOrdre);
}

bool TFGraphiques::PanelOrderEnabled() const
{
    // One enabled item of the four is enough; an item that does not exist counts as disabled.
    for (const QAction *a : {TBItemAvancer, TBItemReculer, TBItemMettreAvantPlan, TBItemMettreArrierePlan})
        if (a && a->isEnabled())
            return true;
    return false;
}

bool TFGraphiques::PanelColorDialog(TColor &color)
{
    TMyColorDialog chooser;
    // The dialog works on its own copy, so a cancelled choice leaves the caller's colour as it
    // was.
    chooser.Color = color;
    if (!chooser.execute())
        return false;
    color = chooser.Color;
    return true;
}

bool TFGraphiques::PanelRunFillChooser(TFillChoice &choice)
{
    // The owner is set here, before the chooser runs, so the caller need not fill it in.
    choice.Owner = this;
    return RunFillChooserOnLibrary(choice, RecentPictureList());
}

IPanelOwner *TFGraphiques::PanelOtherGraph()
{
    // The main window answers with the clone and the clone with the main window. The result is
    // null when the other one does not exist, so callers must test it.
    TFGraphiques *other = clone_ ? FGraphiques() : FGraphiquesClone();
    return other != this ? other : nullptr;
}

TRecentFileList *TFGraphiques::PanelRecentPictures() { return RecentPictureList(); }

void TFGraphiques::PanelRepaintScreen()
{
    // Qt queues this paint and returns at once, and several requests in a row may be merged into
    // one. Nothing happens while the image does not exist.
    if (ImageGraphique)
        ImageGraphique->update();
}

} // namespace jorvane
