// The shared colour palette of the 2D window's menus and the elements its colours go to.
//
// Every colour item of the window shows the palette template TBSubmenuItemCol as its own
// sub-items (LinkSubitems). Opening such an item records it as the colour target and marks the
// swatch of the target's colour; a swatch click applies its colour to that target and redraws
// the graph from the cached samples. "Autres couleurs..." goes through the colour chooser and,
// for the background only, "Dégradés, ..." through the fill chooser, which turns the background
// into a picture object (the first object of the shape list, at depth -1).
#include "graph2d/window/tfgraphiques.h"

#include <QMenu>
#include <QPainter>
#include <QToolBar>

#include <algorithm>

#include "common/program/dialogs.h"
#include "common/program/options.h"
#include "common/canvas/patternbitmaps.h"
#include "common/text/textutils.h"
#include "controls/colors/colorpalettemenu.h"
#include "controls/colors/colorscontainer.h"
#include "controls/colors/mycolordialog.h"
#include "controls/textures/texturelibrary.h"
#include "controls/popups/toolbaritem.h"
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/objects/objecttables.h"
#include "graphwidgets/tables/tabledialogs.h"
#include "graph2d/window/companions2d.h"
#include "graphwidgets/fills/texturedialog.h"
#include "graphwidgets/menus/thicknessicons.h"
#include "language/compiled/cfcomposite.h"
#include "platform/qtcolor.h"

namespace jorvane {

namespace {

QIcon imageIcon(const QImage &image)
{
    return QIcon(QPixmap::fromImage(image));
}

// A null item gives an empty name, which matches no target name, so the comparisons need no null
// test of their own.
QString nameOf(const QAction *item)
{
    return item ? item->objectName() : QString();
}

// The background has two entries, one in the tools menu and one in the graph popup; both count as
// the same target.
bool isBackgroundTarget(const QString &name)
{
    return name == QLatin1String("TBSubmenuItemBkgColor") || name == QLatin1String("TBSubmenuItemPopupBkgColor");
}

} // namespace

// ---------------------------------------------------------------- building

void TFGraphiques::buildColorMenus()
{
    // The palette comes first: every colour item below links to its menu as the shared list of
    // sub-items.
    ColorPalette = new TColorPaletteMenu(this, true);
    TBSubmenuItemCol = ColorPalette->Menu();
    TBSubmenuItemCol->setObjectName(QStringLiteral("TBSubmenuItemCol"));
    TBSubmenuItemCol->setTitle(QStringLiteral("Col"));
    TBSubmenuItemCol->menuAction()->setObjectName(QStringLiteral("TBSubmenuItemCol"));
    if (TBToolbarTemplates)
        TBToolbarTemplates->addAction(TBSubmenuItemCol->menuAction());
    // The palette does not know the window's targets, so it reports its clicks through these three
    // callbacks.
    ColorPalette->OnSwatchItemClick = [this](QAction *item) { TToolBarSubColorItemClick(item); };
    ColorPalette->OnOtherColors = [this] { TBItemAutresCouleursClick(); };
    ColorPalette->OnFills = [this] { TBItemDegradesTexturesClick(); };

    // Refreshes the colours and check marks just before the tools menu is shown.
    connect(TBItemToolsColorsGraph, &QMenu::aboutToShow, this, [this] { TBSubmenuItemBkgColorPopup(); });
    // Targets are identified by their action, so the menu being opened is handed on as its action.
    auto opening = [this](QMenu *item) { TBSubmenuItemCOLXXXPopup(item->menuAction()); };
    TBSubmenuItemBkgColor = LinkSubitems(TBItemToolsColorsGraph, QStringLiteral("TBSubmenuItemBkgColor"),
                                         QStringLiteral("Arrière plan"), TBSubmenuItemCol, opening);
    TBSubmenuItemBkgColor->menuAction()->setToolTip(QStringLiteral("Définir la couleur du fond du graphique"));

    // "arrière plan" heads the graph popup; the axis and graduation submenus follow.
    TBSubmenuItemPopupBkgColor = new QMenu(QStringLiteral("arrière plan"), this);
    TBSubmenuItemPopupBkgColor->setObjectName(QStringLiteral("TBSubmenuItemPopupBkgColor"));
    // The name goes on the action too, because nameOf reads the action's name, not the menu's.
    TBSubmenuItemPopupBkgColor->menuAction()->setObjectName(QStringLiteral("TBSubmenuItemPopupBkgColor"));
    LinkSubitems(TBSubmenuItemPopupBkgColor, TBSubmenuItemCol, opening);
    if (TBSubmenuItemPopup) {
        const QList<QAction *> popup = TBSubmenuItemPopup->actions();
        // Inserting before the first action puts the entry on top; with an empty popup the null
        // position appends it.
        TBSubmenuItemPopup->insertMenu(popup.isEmpty() ? nullptr : popup.first(), TBSubmenuItemPopupBkgColor);
    }
    // Each axis and graduation submenu starts with its colour item.
    auto colourItem = [&](QMenu *parent, const char *name) -> QMenu * {
        // A missing parent menu gives a null colour item, which is why later uses test these
        // pointers.
        if (!parent)
            return nullptr;
        return LinkSubitems(parent, QString::fromLatin1(name), QStringLiteral("couleur"), TBSubmenuItemCol,
                            opening);
    };
    TBSubmenuItemPopupAxeXCol = colourItem(TBSubmenuItemPopupAxeX, "TBSubmenuItemPopupAxeXCol");
    TBSubmenuItemPopupAxeYCol = colourItem(TBSubmenuItemPopupAxeY, "TBSubmenuItemPopupAxeYCol");
    TBSubmenuItemReperesAxeXColor = colourItem(TBSubmenuItemReperesAxeX, "TBSubmenuItemReperesAxeXColor");
    TBSubmenuItemReperesAxeYColor = colourItem(TBSubmenuItemReperesAxeY, "TBSubmenuItemReperesAxeYColor");

    // Fills the palette now that it exists; an earlier call would return at once.
    MakeTToolBarColors();
    // Copied to a local because the handler below runs while the window is being destroyed and
    // must not read its members.
    const bool clone = clone_;
    const TColorToolbarOwner owner = clone ? TColorToolbarOwner::Graph2DClone : TColorToolbarOwner::Graph2D;
    // The registered callback can outlive the window; the guarded pointer then becomes null and
    // the call does nothing.
    QPointer<TFGraphiques> self(this);
    RegisterColorToolbars(owner, [self] {
        if (self)
            self->MakeTToolBarColors();
    });
    // The registration goes with the window, unless a newer window of the same kind made its
    // own meanwhile.
    const void *me = this;
    // The palette's end stands for the window's. The saved address is compared and not
    // dereferenced, so a window half torn down does no harm here.
    connect(ColorPalette, &QObject::destroyed, [owner, clone, me] {
        const TFGraphiques *current = clone ? FGraphiquesClone() : FGraphiques();
        if (!current || current == me)
            UnregisterColorToolbars(owner);
    });
}

void TFGraphiques::MakeTToolBarColors()
{
    // Rebuilds the swatch list so that entry i belongs to colour i of the palette. Swatches
    // appended since the last rebuild are dropped, and image indexes taken from the old list may
    // no longer fit.
    if (!ColorPalette)
        return;
    const TColorsContainer &palette = ColorsContainer();
    TBImageListColors.clear();
    TBImageListColors.reserve(palette.Count());
    // The container may hold fewer ready swatches than colours: with 20 colours and 16 swatches,
    // those for 16 to 19 are made here.
    for (int i = 0; i < palette.Count(); ++i)
        TBImageListColors.append(i < palette.Swatches.size() ? palette.Swatches.at(i)
                                                             : TColorsContainer::MakeSwatch(palette.Colors.at(i)));
    // Must run before the two icons are read: entry 0 is the other colours icon and entry 1 the
    // preview of the background.
    MakeTBImageListAutresCouleurs();
    ColorPalette->MakeTToolBarColors();
    if (QAction *others = ColorPalette->OtherColorsItem())
        others->setIcon(imageIcon(TBImageListAutresCouleurs.value(0)));
    if (QAction *fills = ColorPalette->FillsItem()) {
        fills->setIcon(imageIcon(TBImageListAutresCouleurs.value(1)));
        // Without a fill chooser in the program the item is there but cannot be used.
        fills->setEnabled(bool(fillChooserFactory()));
    }
}

// ---------------------------------------------------------------- targets

TColor TFGraphiques::ColorTargetColor(const QAction *target) const
{
    // The fixed targets are recognised by name first; what is left is taken as an item of a
    // function, chosen by its tag. A target that is neither reads as black.
    const TGraphState2D &g = Core.Graph;
    const QString name = nameOf(target);
    if (name == QLatin1String("TBSubmenuItemGridColor"))
        return g.GridColor;
    if (isBackgroundTarget(name))
        return g.GraphBackColor;
    // The same axis colour is reached from several menus, each with its own item name.
    if (name == QLatin1String("TBSubmenuItemColorAxeXColThick") || name == QLatin1String("TBSubmenuItemPopupAxeXCol")
        || name == QLatin1String("TBSubmenuItemAxeXColThick"))
        return g.GraphAxeXColor;
    if (name == QLatin1String("TBSubmenuItemColorAxeYColThick") || name == QLatin1String("TBSubmenuItemPopupAxeYCol")
        || name == QLatin1String("TBSubmenuItemAxeYColThick"))
        return g.GraphAxeYColor;
    if (name == QLatin1String("TBSubmenuItemReperesAxeXColor"))
        return g.LabelXColor;
    if (name == QLatin1String("TBSubmenuItemReperesAxeYColor"))
        return g.LabelYColor;
    // Tags count functions from 1: with three functions, tag 3 reads index 2, while tags 0 and 4
    // give black.
    const int tag = ItemTag(target);
    if (tag <= 0 || tag > Core.Functions.FunctionCount())
        return clBlack;
    const CFcomposite &f = *Core.Functions.Functions[size_t(tag - 1)];
    if (name == QLatin1String("TBSubmenuItemFunctionPointColor"))
        return f.PointColor;
    if (name == QLatin1String("TBSubmenuItemFunctionErrorStatColor"))
        return f.ErrorStatColor;
    if (name == QLatin1String("TBSubmenuItemFunctionErrorSystUpColor"))
        return f.ErrorSystUpColor;
    if (name == QLatin1String("TBSubmenuItemFunctionErrorSystDownColor"))
        return f.ErrorSystDownColor;
    // An item with a valid tag but none of the names above stands for the curve itself.
    return f.Color;
}

// Stores the colour for the target and adjusts what depends on it. It does not redraw: the click
// handlers do that once, after all their changes.
void TFGraphiques::ApplyColorToTarget(const QAction *target, TColor c)
{
    TGraphState2D &g = Core.Graph;
    const QString name = nameOf(target);
    if (name == QLatin1String("TBSubmenuItemGridColor")) {
        g.SetGridColor(c);
        return;
    }
    if (isBackgroundTarget(name)) {
        g.SetGraphBackColor(c);
        return;
    }
    if (name == QLatin1String("TBSubmenuItemColorAxeXColThick") || name == QLatin1String("TBSubmenuItemPopupAxeXCol")) {
        g.SetGraphAxeXColor(c);
        // Choosing a colour for an axis also turns its flag on. The tool window is refreshed last
        // so that it reads both new values.
        g.BAxeX = true;
        RefreshColorsToolWindow();
        return;
    }
    if (name == QLatin1String("TBSubmenuItemColorAxeYColThick") || name == QLatin1String("TBSubmenuItemPopupAxeYCol")) {
        g.SetGraphAxeYColor(c);
        g.BAxeY = true;
        RefreshColorsToolWindow();
        return;
    }
    if (name == QLatin1String("TBSubmenuItemReperesAxeXColor")) {
        g.SetLabelXColor(c);
        // As with the axes, a colour for the graduations switches them on before the labels window
        // is refreshed.
        g.SetBLabelX(true);
        RefreshLabelsToolWindow();
        return;
    }
    if (name == QLatin1String("TBSubmenuItemReperesAxeYColor")) {
        g.SetLabelYColor(c);
        g.SetBLabelY(true);
        RefreshLabelsToolWindow();
        return;
    }
    const int tag = ItemTag(target);
    // Without a valid function number there is nothing to colour, and the call ends without a
    // change.
    if (tag <= 0 || tag > Core.Functions.FunctionCount())
        return;
    CFcomposite &f = *Core.Functions.Functions[size_t(tag - 1)];
    // Ticks a menu item found by name; a menu that lacks the item is simply passed over.
    auto checkItem = [this](const char *itemName) {
        if (auto *item = findChild<QAction *>(QString::fromLatin1(itemName)))
            item->setChecked(true);
    };
    if (name == QLatin1String("TBSubmenuItemFunctionPointColor")) {
        f.SetPointColor(c);
        // Points take a colour: a function drawn as a line shows its points as well.
        if (f.PenMode == 0) {
            // Mode 0 is line alone, 1 points alone and 2 both. Going from 0 to 2 makes the new
            // point colour visible without losing the line.
            f.SetPenMode(2);
            checkItem("TBSubmenuItemFunctionPenModePoint");
        }
    } else if (name == QLatin1String("TBSubmenuItemFunctionErrorStatColor")) {
        f.SetErrorStatColor(c);
    } else if (name == QLatin1String("TBSubmenuItemFunctionErrorSystUpColor")) {
        f.SetErrorSystUpColor(c);
    } else if (name == QLatin1String("TBSubmenuItemFunctionErrorSystDownColor")) {
        f.SetErrorSystDownColor(c);
    } else {
        f.SetColor(c);
        // The curve takes a colour: a function drawn as points shows its line as well.
        if (f.PenMode == 1) {
            // The mirror case: mode 1 becomes 2, while modes that already draw the line are kept.
            f.SetPenMode(2);
            checkItem("TBSubmenuItemFunctionPenModeSolid");
        }
    }
}

// Removes the first background picture, if there is one, leaving the plain colour. The list owns
// the object, so erasing destroys it and any pointer or reference to it is dead afterwards.
void TFGraphiques::RemoveGraphBackgroundObject()
{
    auto &shapes = ObjectTables().BitMapObjects;
    const auto at = std::find_if(shapes.begin(), shapes.end(), [](const std::unique_ptr<TBitMapObject> &o) {
        return o && o->BitMapObjectType == botGraphBackground;
    });
    if (at == shapes.end())
        return;
    shapes.erase(at); // the later objects move up by one, in order
    const TGraphState2D &g = Core.Graph;
    // List positions have shifted, so the table of base objects is brought up to date with the
    // current bounds.
    Core.Objects().UpdateTabBaseGraphObject(g.XMin, g.XMax, g.YMin, g.YMax);
}

// Builds the background picture again from the stored background record. It returns without adding
// anything when the record is absent, off, plain, or names a picture or texture that cannot be
// restored.
void TFGraphiques::RecreateGraphBackgroundObject()
{
    TGraphBackgroundParam *b = GraphBackground();
    if (!b || !b->BKG_BKG)
        return;
    const int style = b->BKGSTYLE_BKG;
    // A clear or plain ground is the window's colour; a picture is not kept in the record.
    if (style == bksClear || (style == bksColor && b->BKGBRUSHSTYLE_BKG == mbsSolid)
        || style == bksBitMap)
        return;
    if (style == bksTexture) {
        // Only the texture the record names, at its place in the library, with a picture.
        const TArrayTTexture &textures = TextureLibrary();
        const int index = b->TEXTUREINDICE_BKG;
        // The stored index is checked against the present library before use, since the library
        // may be shorter than when the record was made.
        if (index < 0 || index >= int(textures.size()))
            return;
        const TTexture &t = textures[size_t(index)];
        // The index alone is not enough: after a change of the library another texture may sit at
        // that place, so the name has to match too.
        if (Char100ToStr(b->TEXTURENAME_BKG) != t.Name || t.Bitmap.isNull() || t.Bitmap.width() <= 0
            || t.Bitmap.height() <= 0)
            return;
        // A deep copy, so later changes to the library's picture do not reach the background.
        b->TextureBitMap = t.Bitmap.copy();
    }
    auto o = std::make_unique<TBitMapObject>(this, GraphBitmap(), botGraphBackground);
    const TGraphState2D &g = Core.Graph;
    // Depth -1 and the first place in the list put the background under the other objects.
    o->IZProf = -1;
    o->SetWorldWindow(g.XMin, g.XMax, g.YMin, g.YMax);
    // The position is the upper left corner of the graph, hence XMin with YMax.
    o->SetWorldPosition(g.XMin, g.YMax);
    auto &shapes = ObjectTables().BitMapObjects;
    // Ownership passes to the list here; o is null from now on.
    shapes.insert(shapes.begin(), std::move(o));
    Core.Objects().UpdateTabBaseGraphObject(g.XMin, g.XMax, g.YMin, g.YMax);
}

// ---------------------------------------------------------------- preparing and opening

QAction *TFGraphiques::currentColorTarget()
{
    // The palette follows its target's life: an item that went is no target any more.
    PopupTargetItem = ColorPalette ? ColorPalette->CurrentTargetItem() : nullptr;
    return PopupTargetItem;
}

// Makes target the item that the next palette click will colour, marks the swatch of its colour
// and gives the item the matching icon and image index.
void TFGraphiques::TBToolBarColorsBeforePopup(QAction *target, TColor color)
{
    PanelListClient_ = nullptr; // the window's own item takes the list back from a panel
    if (!ColorPalette)
        return;
    const bool background = isBackgroundTarget(nameOf(target));
    // A background that is currently a picture has no single colour to show, so it is treated
    // apart.
    const bool pictureMode = background && BitMapObjectGraphBackGround();
    const int match = ColorPalette->TBToolBarColorsBeforePopup(target, color, background, pictureMode);
    // Stored before the null test, so a null target clears the previous one.
    PopupTargetItem = target;
    if (!target)
        return;
    if (pictureMode) {
        // Entry 1 is the small preview of the background picture, shown in place of a colour
        // swatch.
        target->setIcon(imageIcon(TBImageListAutresCouleurs.value(1)));
        SetItemImageIndex(target, 1);
        if (match < 0)
            TBImageListColors.append(ColorsContainer().GetColorBitmap(ColorToRGBValue(color)));
        return;
    }
    // A negative match means no swatch has this colour. The upper bound matters too, as the list
    // here may be shorter than the palette; both cases fall through to a new swatch.
    if (match >= 0 && match < TBImageListColors.size()) {
        target->setIcon(imageIcon(TBImageListColors.at(match)));
        SetItemImageIndex(target, match);
        return;
    }
    // A colour of no swatch (set by a document or an option window) gets a swatch of its own.
    TBImageListColors.append(ColorsContainer().GetColorBitmap(ColorToRGBValue(color)));
    target->setIcon(imageIcon(TBImageListColors.constLast()));
    // The new swatch is the last entry: a list of 40 grows to 41 and the index is 40.
    SetItemImageIndex(target, int(TBImageListColors.size() - 1));
}

// Called as a colour menu opens. From the sender's name or tag it works out which item is the
// target and its present colour, and hands both to TBToolBarColorsBeforePopup. A sender that fits
// no case leaves the target as it was.
void TFGraphiques::TBSubmenuItemCOLXXXPopup(QAction *sender)
{
    if (!sender)
        return;
    const TGraphState2D &g = Core.Graph;
    const QString name = sender->objectName();
    // Gives null for a null item, an item without a menu or an empty menu, so calls can be nested
    // without tests between them.
    auto firstSubitem = [](QAction *item) -> QAction * {
        QMenu *menu = item ? item->menu() : nullptr;
        if (!menu)
            return nullptr;
        const QList<QAction *> items = menu->actions();
        return items.isEmpty() ? nullptr : items.first();
    };
    if (isBackgroundTarget(name)) {
        // Both background entries record the tools menu's item as the target, if it exists, so its
        // icon is the one kept up to date.
        TBToolBarColorsBeforePopup(TBSubmenuItemBkgColor ? TBSubmenuItemBkgColor->menuAction() : sender,
                                   g.GraphBackColor);
    } else if (name == QLatin1String("TBSubmenuItemAxeXColThick") || name == QLatin1String("TBSubmenuItemAxeYColThick")) {
        // These senders are parent menus: the target is their first sub-item, not the sender.
        const bool x = name == QLatin1String("TBSubmenuItemAxeXColThick");
        if (QAction *item = firstSubitem(sender))
            TBToolBarColorsBeforePopup(item, x ? g.GraphAxeXColor : g.GraphAxeYColor);
    } else if (name == QLatin1String("TBSubmenuItemReperesAxeXColor")) {
        TBToolBarColorsBeforePopup(sender, g.LabelXColor);
    } else if (name == QLatin1String("TBSubmenuItemReperesAxeYColor")) {
        TBToolBarColorsBeforePopup(sender, g.LabelYColor);
    } else if (name == QLatin1String("TBSubmenuItemPopupAxeXCol")) {
        TBToolBarColorsBeforePopup(sender, g.GraphAxeXColor);
    } else if (name == QLatin1String("TBSubmenuItemPopupAxeYCol")) {
        TBToolBarColorsBeforePopup(sender, g.GraphAxeYColor);
    } else if (ItemTag(sender) > 0) {
        // A function item: the colour item is its first sub-item's first sub-item.
        if (QAction *item = firstSubitem(firstSubitem(sender))) {
            // The tag is above 0 here but may exceed the number of functions if the menu is older
            // than the list; black is used then.
            const int tag = ItemTag(sender);
            const TColor c = tag <= Core.Functions.FunctionCount()
                                 ? TColor(Core.Functions.Functions[size_t(tag - 1)]->Color)
                                 : clBlack;
            TBToolBarColorsBeforePopup(item, c);
        }
    }
}

// ---------------------------------------------------------------- clicks

void TFGraphiques::TToolBarSubColorItemClick(QAction *sender)
{
    // While a panel has borrowed the palette, the click belongs to it and the window's target is
    // not touched.
    if (PanelListClient_) {
        PanelListClient_->PanelColorItemClick(sender);
        return;
    }
    // An item with a negative image index carries no swatch, and its colour is taken as black.
    const TColor c = ItemImageIndex(sender) < 0 ? clBlack : TColorPaletteMenu::ItemColor(sender);
    QAction *target = currentColorTarget();
    TBToolBarColorsBeforePopup(target, c);
    ApplyColorToTarget(target, c);
    // A plain colour replaces a picture background. The picture has to go before the redraw, or it
    // would still cover the new colour.
    if (isBackgroundTarget(nameOf(target)))
        RemoveGraphBackgroundObject();
    RedrawObjects();
    // May delete and recreate menu items, so the local target must not be used after this call.
    RebuildFunctionMenus();
    UpdateAllToolBarColors();
    currentColorTarget(); // the function menus may have taken the target with them
}

void TFGraphiques::TBItemAutresCouleursClick()
{
    if (PanelListClient_) {
        PanelListClient_->PanelOtherColorsClick();
        return;
    }
    QAction *target = currentColorTarget();
    const bool background = isBackgroundTarget(nameOf(target));
    TMyColorDialog chooser;
    // The chooser opens on the target's present colour, and c starts with the same value, which is
    // what a cancel leaves in place.
    chooser.Color = ColorTargetColor(target);
    TColor c = chooser.Color;
    bool removeBackground = false;
    if (chooser.execute()) {
        c = chooser.Color;
        // Decided in the confirmed branch alone, so a cancelled choice keeps a picture background.
        removeBackground = background && BitMapObjectGraphBackGround();
    }
    // A cancelled choice gives the current colour again: nothing changes colour, but the rules
    // that go with a colour (a function's pen mode) still apply.
    ApplyColorToTarget(target, c);
    if (removeBackground)
        RemoveGraphBackgroundObject();
    RedrawObjects();
    // Added before the tool bars are updated, because the swatches are built from this container.
    ColorsContainer().AddColor(c);
    RebuildFunctionMenus();
    UpdateAllToolBarColors();
    // The icons of the window's colour items show the colours in force.
    const TGraphState2D &g = Core.Graph;
    // These items are looked up by name since they may not exist; one that is missing is skipped.
    auto prepare = [this](const char *name, TColor colour) {
        if (auto *item = findChild<QAction *>(QString::fromLatin1(name)))
            TBToolBarColorsBeforePopup(item, colour);
    };
    prepare("TBSubmenuItemGridColor", g.GridColor);
    if (TBSubmenuItemBkgColor)
        TBToolBarColorsBeforePopup(TBSubmenuItemBkgColor->menuAction(), g.GraphBackColor);
    prepare("TBSubmenuItemColorAxeXColThick", g.GraphAxeXColor);
    prepare("TBSubmenuItemColorAxeYColThick", g.GraphAxeYColor);
    if (TBSubmenuItemPopupAxeXCol)
        TBToolBarColorsBeforePopup(TBSubmenuItemPopupAxeXCol->menuAction(), g.GraphAxeXColor);
    if (TBSubmenuItemPopupAxeYCol)
        TBToolBarColorsBeforePopup(TBSubmenuItemPopupAxeYCol->menuAction(), g.GraphAxeYColor);
    // The window and its clone can each have a colours tool window, so both are refreshed; either
    // may be absent.
    if (TFGraphiques *main = FGraphiques())
        main->RefreshColorsToolWindow();
    if (TFGraphiques *clone = FGraphiquesClone())
        clone->RefreshColorsToolWindow();
}

// Runs the fill chooser on the background and stores the result as a plain colour or as a picture
// object. The chooser works on a copy of the settings, so the object and the shape list are
// changed after confirmation and not before.
void TFGraphiques::TBItemDegradesTexturesClick()
{
    const FillChooserFactory &factory = fillChooserFactory();
    // An unset factory and one that returns null end alike, in the message below.
    std::unique_ptr<IFillChooser> chooser = factory ? factory() : nullptr;
    if (!chooser) {
        ShowMessageReset(QStringLiteral("Mémoire disponible insuffisante !"));
        return;
    }
    auto &shapes = ObjectTables().BitMapObjects;
    // Stays at -1 when the background is still plain; otherwise it is the position of the first
    // background object.
    int existing = -1;
    for (size_t i = 0; i < shapes.size(); ++i)
        if (shapes[i] && shapes[i]->BitMapObjectType == botGraphBackground) {
            existing = int(i);
            break;
        }
    std::unique_ptr<TBitMapObject> temporary;
    if (existing < 0) {
        // Held outside the list until confirmed: on an early return it is freed and the graph has
        // not changed.
        temporary = std::make_unique<TBitMapObject>(this, GraphBitmap(), botGraphBackground);
        if (!ObjectTables().FillZoneObjects.empty()) {
            // Asked when a plain background may become a picture while fill zones exist. Any
            // answer but yes leaves before the chooser opens.
            const int answer = dialogs().MessageDlgDSA(
                23,
                QStringLiteral("Vous êtes sur le point de rendre non uniforme l'arrière plan du graphique.\n\r"
                               "La ou les zones de remplissage qu'il contient en seront affectées!\n\r\r"
                               "Etes-vous sûr de vouloir continuer?"),
                QStringLiteral("Attention!"), TMsgDlgType::mtWarning, mbYes | mbNo);
            if (answer != mrYes)
                return;
        }
    }
    // Refers to the listed object or to the temporary one. It is invalid once the uniform branch
    // below has removed or freed that object.
    TBitMapObject &o = existing >= 0 ? *shapes[size_t(existing)] : *temporary;

    TFillChoice choice = FillChoiceOf(o);
    choice.Textures = FillChooserTextures();
    choice.Owner = this;
    const bool confirmed = ExecuteFillChooser(*chooser, choice, RecentPictureList());
    if (!confirmed)
        return; // a cancelled chooser changes nothing

    SetModified();
    // The library is renewed first, so the object takes its fill when the edited textures are
    // already in place.
    if (choice.TexturesChanged)
        SetTextures(choice.Textures);
    TakeFillChoice(o, choice);

    // Uniform means a clear or switched-off background, or a colour with a clear or solid brush. A
    // colour with a hatched brush is not uniform and becomes a picture, as does a gradient.
    const bool uniform = (choice.BkgStyle == bksColor
                          && (choice.BrushStyle == mbsClear || choice.BrushStyle == mbsSolid))
                         || choice.BkgStyle == bksClear || !choice.BBkgColor;
    const TGraphState2D &g = Core.Graph;
    if (uniform) {
        // A plain background is the window's background colour, not a picture.
        if (choice.BBkgColor && choice.BkgStyle == bksColor && choice.BrushStyle == mbsSolid)
            Core.Graph.SetGraphBackColor(choice.PatternColor);
        // An earlier picture would hide the plain colour, so it is removed.
        if (existing >= 0)
            RemoveGraphBackgroundObject();
        temporary.reset();
    } else if (temporary) {
        // The new background goes first in the shape list, under everything else.
        temporary->IZProf = -1;
        // The object gets the full bounds of the graph and is anchored at its upper left corner.
        temporary->SetWorldWindow(g.XMin, g.XMax, g.YMin, g.YMax);
        temporary->SetWorldPosition(g.XMin, g.YMax);
        // Has to precede the move into the list, after which temporary is null.
        temporary->StoreAsDefaultStyle(false);
        shapes.insert(shapes.begin(), std::move(temporary));
        Core.Objects().UpdateTabBaseGraphObject(g.XMin, g.XMax, g.YMin, g.YMax);
    } else {
        // An existing object was edited in place, so its position in the list and its bounds stay
        // as they are.
        o.StoreAsDefaultStyle(false);
    }
    RedrawObjects();
    UpdateAllToolBarColors();
}

// ---------------------------------------------------------------- background preview

void TFGraphiques::MakeTBImageListAutresCouleurs()
{
    // Leaves exactly two entries: the fixed other colours icon, made once and kept, and a fresh
    // preview of the background.
    const int w = TColorsContainer::SwatchWidth, h = TColorsContainer::SwatchHeight;
    if (TBImageListAutresCouleurs.isEmpty())
        TBImageListAutresCouleurs.append(OtherColoursIcon());
    // Drops the old preview, so repeated calls do not lengthen the list.
    while (TBImageListAutresCouleurs.size() > 1)
        TBImageListAutresCouleurs.removeLast();

    QImage preview(w, h, QImage::Format_RGB32);
    preview.fill(Qt::white);
    const TBitMapObject *background = nullptr;
    for (const auto &o : ObjectTables().BitMapObjects)
        if (o && o->BitMapObjectType == botGraphBackground) {
            background = o.get();
            break;
        }
    // Without a background object the preview shows a sample gradient, as a hint of what the fill
    // entry offers.
    if (!background || background->BkgStyle == bksGradient) {
        // A gradient rectangle slightly larger than the preview, without border.
        TBitMapObject sample(this, &preview, botRectangle);
        sample.SetWorldWindow(0, 1, 0, 1);
        sample.SetWorldRect(0, 13.0 / 12.0, 13.0 / 12.0, -1.0 / 12.0);
        sample.SetBBorder(false);
        sample.SetText(QString());
        sample.SetCopyMode(cmmSrcCopy);
        sample.SetTranslucide(false);
        sample.Teta = 0;
        sample.SetBBkgColor(true);
        sample.SetBkgStyle(bksGradient);
        // With no background to copy from, the sample keeps the gradient settings it was created
        // with.
        if (background) {
            sample.SetBkgGradStyle(background->BkgGradStyle);
            sample.SetBkgGradColorType(background->BkgGradColorType);
            sample.SetBkgGradStartColor(background->BkgGradStartColor);
            sample.SetBkgGradEndColor(background->BkgGradEndColor);
            sample.SetBkgGradSup1Color(background->BkgGradSup1Color);
            sample.SetBkgGradSup2Color(background->BkgGradSup2Color);
        }
        // A reference to the program's shared option: it is switched off for the sample and must
        // be put back, or other drawings would lose their smoothing.
        bool &antiAliasing = options().AntiAliasingOn;
        const bool savedAntiAliasing = antiAliasing;
        antiAliasing = false;
        sample.DrawToBitmap(&preview, 1.0);
        sample.DrawToBitmap(&preview, 1.0);
        antiAliasing = savedAntiAliasing;
    } else if ((background->BkgStyle == bksBitMap && !background->BkgBrushBitMap.isNull())
               || (background->BkgStyle == bksTexture && !background->TextureBitMap.isNull())) {
        // The condition above has checked that the picture matching the style is not null.
        const QImage &picture =
            background->BkgStyle == bksBitMap ? background->BkgBrushBitMap : background->TextureBitMap;
        QPainter p(&preview);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // The picture is stretched to the swatch, whatever its proportions.
        p.drawImage(QRect(0, 0, w, h), picture);
    } else if (background->BkgStyle == bksColor) {
        const QImage pattern = MakePatternBitmap(BrushStyleToIndex(background->BkgBrushStyle),
                                                 background->BkgBrushStyleColor,
                                                 background->BkgBrushColor, 1, background->BkgBrushStyleWidth);
        // No pattern means a plain fill with the brush colour.
        if (pattern.isNull()) {
            preview.fill(QColorOf(background->BkgBrushColor));
        } else {
            QPainter p(&preview);
            // An image brush repeats, so a small pattern covers the whole swatch.
            p.fillRect(QRect(0, 0, w, h), QBrush(pattern));
        }
    }
    // Appended in every case. A bitmap or texture style whose picture is null matches no branch
    // and leaves the preview white.
    TBImageListAutresCouleurs.append(preview);
}

// Prepares the tools menu each time it is about to open, since colours may have changed elsewhere
// in the meantime.
void TFGraphiques::TBSubmenuItemBkgColorPopup()
{
    EditorPopupPoint = QPoint(MultiConstantDefaultPosition, MultiConstantDefaultPosition);
    const TGraphState2D &g = Core.Graph;
    // The colours in use are added before the swatches are rebuilt below, so that each can have a
    // swatch.
    for (TColor c : {g.GraphBackColor, g.GraphAxeXColor, g.GraphAxeYColor})
        ColorsContainer().AddColor(c);
    RebuildFunctionMenus();
    MakeTToolBarColors();
    // Comes after the rebuild because the image index it stores refers to the new swatch list.
    if (TBSubmenuItemBkgColor)
        TBToolBarColorsBeforePopup(TBSubmenuItemBkgColor->menuAction(), g.GraphBackColor);
    MakeTToolBarAxesColThick(); // the axis items' icons and check marks
}

} // namespace jorvane
