// The 3D window as the owner of the editor panels of its drawing objects: their openers, its
// colour swatches, order submenu, colour dialog, fill chooser, picture sources and screen.
#include "graph3d/window/tfgraphiques3d.h"

#include <QAction>
#include <QMenu>

#include "controls/colors/colorpalettemenu.h"
#include "controls/colors/colorscontainer.h"
#include "controls/colors/mycolordialog.h"
#include "controls/widgets/recentfilelist.h"
#include "graphwidgets/documents/pictureopen.h"
#include "graphwidgets/fills/texturedialog.h"
#include "graphwidgets/panels/grouppanel.h"
#include "graphwidgets/panels/linepanel.h"
#include "graphwidgets/panels/shapepanel.h"
#include "graphwidgets/panels/shapepaneltext.h"
#include "graphwidgets/panels/textpanel.h"
#include "graphwidgets/panels/zonepanel.h"

namespace jorvane {

// ---------------------------------------------------------------- the openers

void TFGraphiques3D::ShowShapePopup(TBitMapObject &object) { PopupShapePanel(*this, object); }

void TFGraphiques3D::ShowShapeTextPopup(TBitMapObject &object) { PopupShapeTextPanel(*this, object); }

void TFGraphiques3D::ShowTextPopup(TTextObject &object) { PopupTextPanel(*this, object); }

void TFGraphiques3D::ShowGroupPopup(TGroupObject &object, int x, int y)
{
    // The coordinates go on unchanged, so x and y must already be in the system PopupGroupPanel
    // expects.
    PopupGroupPanel(*this, object, QPoint(x, y));
}

void TFGraphiques3D::ShowArrowPopup(TArrowObject &object, int x, int y)
{
    PopupArrowPanel(*this, object, QPoint(x, y));
}

void TFGraphiques3D::ShowFillZonePopup(TFillZoneObject &object, int x, int y)
{
    PopupFillZonePanel(*this, object, QPoint(x, y));
}

// ---------------------------------------------------------------- colours

QMenu *TFGraphiques3D::PanelColorMenu()
{
    // The palette is built on the first request and reused afterwards, so its handlers are
    // installed once.
    if (!ObjectColorPalette) {
        // The swatches the panels show; their clicks go to the panel that prepared them.
        ObjectColorPalette = new TColorPaletteMenu(this, true);
        ObjectColorPalette->Menu()->setObjectName(QStringLiteral("TBSubmenuItemCol"));
        // The client is looked up at click time, not captured, so one menu serves whichever panel
        // is current; with none set, the click is dropped.
        ObjectColorPalette->OnSwatchItemClick = [this](QAction *item) {
            if (PanelListClient_)
                PanelListClient_->PanelColorItemClick(item);
        };
        ObjectColorPalette->OnOtherColors = [this] {
            if (PanelListClient_)
                PanelListClient_->PanelOtherColorsClick();
        };
        // This must follow the assignment of ObjectColorPalette, because the method returns at
        // once while that pointer is null.
        PanelMakeTToolBarColors();
    }
    return ObjectColorPalette->Menu();
}

void TFGraphiques3D::PanelMakeTToolBarColors()
{
    // Before the first PanelColorMenu call there is nothing to refresh; that call fills the
    // swatches itself.
    if (!ObjectColorPalette)
        return;
    const TColorsContainer &palette = ColorsContainer();
    ObjectColorImages.clear();
    ObjectColorImages.reserve(palette.Count());
    // Swatches may be shorter than the palette: with a count of 12 and 10 swatches, indexes 0 to 9
    // are taken ready-made and 10 and 11 are made from Colors, which must have entries there.
    for (int i = 0; i < palette.Count(); ++i)
        ObjectColorImages.append(i < palette.Swatches.size() ? palette.Swatches.at(i)
                                                             : TColorsContainer::MakeSwatch(palette.Colors.at(i)));
    ObjectColorPalette->MakeTToolBarColors();
}

bool TFGraphiques3D::PanelColorDialog(TColor &color)
{
    TMyColorDialog chooser;
    chooser.Color = color;
    // On cancel the caller's colour stays untouched; it is replaced only after the dialog is
    // accepted.
    if (!chooser.execute())
        return false;
    color = chooser.Color;
    return true;
}

void TFGraphiques3D::AddColor(TColor color) { ColorsContainer().AddColor(color); }

void TFGraphiques3D::UpdateAllToolBarColors()
{
    // The qualifier is needed: without it the name would resolve to this method, which would call
    // itself without end. The window's own swatches are rebuilt after the shared update.
    jorvane::UpdateAllToolBarColors();
    PanelMakeTToolBarColors();
}

// ---------------------------------------------------------------- the rest the panels reach

bool TFGraphiques3D::PanelOrderEnabled() const
{
    // One enabled order action is enough, and actions that are null are skipped.
    for (const QAction *a : {TBItemAvancer, TBItemReculer, TBItemMettreAvantPlan, TBItemMettreArrierePlan})
        if (a && a->isEnabled())
            return true;
    return false;
}

bool TFGraphiques3D::PanelRunFillChooser(TFillChoice &choice)
{
    // Owner is set here before the chooser runs, replacing whatever the caller had put in it.
    choice.Owner = this;
    return RunFillChooserOnLibrary(choice, RecentPictureList());
}

IPanelOwner *TFGraphiques3D::PanelOtherGraph()
{
    // A clone looks to the main window and the main window to its clone. If the lookup gives this
    // same window, the result is null, so callers never get the window itself as its own
    // counterpart and must handle null.
    TFGraphiques3D *other = IsClone() ? FGraphiques3D() : FGraphiques3DClone();
    return other != this ? other : nullptr;
}

void TFGraphiques3D::PanelOpenPictureFile(QImage &picture, bool &failed)
{
    // The lambda routes the reading through this window's Chargerlimage, whose failure flag comes
    // back in bad.
    AskObjectPictureFile(this, picture, failed,
                         [this](const QString &path, QImage &read, bool &bad) { Chargerlimage(path, read, bad); });
}

TRecentFileList *TFGraphiques3D::PanelRecentPictures() { return RecentPictureList(); }

void TFGraphiques3D::PanelRepaintScreen()
{
    // Without a screen the request is simply dropped.
    if (ImageGraphique)
        ImageGraphique->update();
}

} // namespace jorvane
