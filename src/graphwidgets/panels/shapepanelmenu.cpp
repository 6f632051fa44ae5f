// The drawing menu of the shape panel: border, fill, drawing mode, shape chooser, order,
// picture sources and "Texte...", with the handlers of its lists.
#include "graphwidgets/panels/shapepanel.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QGridLayout>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

#include "common/program/dialogs.h"
#include "common/program/options.h"
#include "common/canvas/patternbitmaps.h"
#include "controls/pictures/picturesave.h"
#include "controls/widgets/recentfilelist.h"
#include "controls/popups/toolbaritem.h"
#include "documents/graphparam.h"
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/objects/drawinghost.h"
#include "graphwidgets/fills/texturedialog.h"
#include "graphwidgets/links/graphlinks.h"
#include "graphwidgets/objects/toolpictures.h"
#include "platform/messagedialog.h"

namespace jorvane {

namespace {

// The shape chooser as a grid of tool-bar buttons: each menu that shows the action gets a grid
// of its own whose buttons trigger the same items; a filler ends a row.
class TShapeGridAction final : public QWidgetAction {
public:
    explicit TShapeGridAction(QObject *parent) : QWidgetAction(parent) {}
    // Items and row fillers in display order. The list must be complete before the action is added
    // to a menu, because createWidget reads it once and later additions would not show.
    QList<QAction *> Items;

protected:
    // Qt calls this for each container that shows the action. The grid belongs to the given
    // parent, while the items stay shared between the grids.
    QWidget *createWidget(QWidget *parent) override
    {
        auto *grid = new QWidget(parent);
        auto *layout = new QGridLayout(grid);
        layout->setContentsMargins(2, 2, 2, 2);
        layout->setSpacing(1);
        int row = 0, column = 0;
        for (QAction *item : Items) {
            // A filler takes no cell: it moves to the next row and resets the column. With five
            // items before it, the sixth lands at row 1, column 0.
            if (item->property("IsNothing").toBool()) {
                ++row;
                column = 0;
                continue;
            }
            auto *button = new QToolButton(grid);
            // The button takes icon, tooltip and checked state from the action and triggers it
            // when clicked, so a check set on the item shows in every grid.
            button->setDefaultAction(item);
            button->setAutoRaise(true);
            button->setIconSize(QSize(20, 20));
            layout->addWidget(button, row, column++);
        }
        return grid;
    }
};

// Accepts null and then gives an empty name, which lets callers compare names without a null test
// of their own.
QString shapeNameOf(const QMenu *m) { return m ? m->objectName() : QString(); }

// These tests compare object names given in the build methods, and the case of each letter counts:
// some names have "SubMenu", others "Submenu". Renaming a menu in one place alone silently cuts
// its routing.
bool isBorderColour(const QString &n)
{
    return n == QLatin1String("TBSubItemYesBordureColor") ||
           n == QLatin1String("TBSubmenuItemYesBordure");
}
// The enclosing border menu matches here and in isBorderColour, so opening it refreshes both the
// colour and the width list.
bool isBorderWidth(const QString &n)
{
    return n == QLatin1String("TBSubItemYesBordureThickness") ||
           n == QLatin1String("TBSubmenuItemYesBordure");
}
// The outer fill menu counts as a pattern-colour menu, so its opening marks the pattern colour.
bool isPatternColour(const QString &n)
{
    return n == QLatin1String("TBSubmenuItemYesBkgColor") || n == QLatin1String("TBSubmenuItemBkg");
}
bool isBackColour(const QString &n) { return n == QLatin1String("TBSubmenuItemYesBkgBkgColor"); }
bool isPatternWidth(const QString &n) { return n == QLatin1String("TBSubmenuItemYesBkgStyleWidth"); }

// The name goes on the menu and on its action. The routing reads the menu's own name.
QMenu *namedSubmenu(QMenu *parent, const QString &name, const QString &caption)
{
    auto *m = new QMenu(caption, parent);
    m->setObjectName(name);
    m->menuAction()->setObjectName(name);
    parent->addMenu(m);
    return m;
}

QAction *namedItem(QMenu *parent, const QString &name, const QString &caption)
{
    auto *a = new QAction(caption, parent);
    a->setObjectName(name);
    parent->addAction(a);
    return a;
}

// No owner, or an owner without a list, gives an empty list, so callers can loop over it or test
// it for emptiness directly.
QStringList recentPictureFiles(IPanelOwner *owner)
{
    const TRecentFileList *list = owner ? owner->PanelRecentPictures() : nullptr;
    return list ? list->Items() : QStringList();
}

// The clipboard may have no MIME data at all, hence the pointer test before hasImage.
bool clipboardHoldsPicture()
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    return data && data->hasImage();
}

} // namespace

// ---------------------------------------------------------------- building

QImage TPopupBitMapObject::shapePicture(TBitMapObjectType kind) const
{
    const IDrawingHost *host = FBitMapObject ? FBitMapObject->FOwner : nullptr;
    // Stands in when there is no object or the object has no host. It is static so that the
    // reference below stays valid.
    static const TGraphParam2D defaults{};
    // The cast is needed because the host pointer is const here while GraphParam is called on a
    // non-const host; the record is then bound to a const reference.
    const TGraphParam2D &record =
        host ? const_cast<IDrawingHost *>(host)->GraphParam() : defaults;
    // Pictures are numbered kind + 5, whereas the chooser items carry kind - 5. The rectangle, at
    // 19 in the names table, uses picture 24 but item index 14, so the two offsets must not be
    // mixed.
    return ToolPicture12x14(int(kind) + 5, record);
}

// Makes the chooser menu once, with its 33 checkable items in a single grid action.
// MakeTToolBarDrawing must call it before it links TBSubMenuItemForm under the drawing menu.
void TPopupBitMapObject::buildFormList()
{
    TBToolBarForm = new QToolBar(BackPanel);
    TBToolBarForm->setObjectName(QStringLiteral("TBToolBarForm"));
    TBToolBarForm->hide();
    TBSubMenuItemForm = new QMenu(this);
    TBSubMenuItemForm->setObjectName(QStringLiteral("TBSubmenuItemForm"));
    TBSubMenuItemForm->menuAction()->setObjectName(QStringLiteral("TBSubmenuItemForm"));
    TBToolBarForm->addAction(TBSubMenuItemForm->menuAction());
    auto *grid = new TShapeGridAction(TBSubMenuItemForm);
    const QStringList &names = BitMapObjectTypeNames();
    const auto &kinds = ShapeChooserKinds();
    for (int i = 0; i < ShapeChooserCount; ++i) {
        const TBitMapObjectType kind = kinds[size_t(i)];
        auto *item = new TToolbarItem(grid);
        item->Tag = int(kind) - 5;
        // The arc, kind 5, gets index 0. TBToolBarFormBeforePopup and TToolBarSubFormItemClick add
        // the 5 back, so a change of this offset has to be made in all three places.
        item->ImageIndex = int(kind) - 5;
        item->Options = tboToolbarStyle | tboToolbarSize;
        item->setCheckable(true);
        item->setObjectName(QStringLiteral("TBItemForm%1").arg(int(kind)));
        // value() returns an empty string for a kind outside the names table, where operator[]
        // would be an error.
        item->setToolTip(names.value(int(kind)));
        item->setText(names.value(int(kind)));
        item->setIcon(MaskedIcon(shapePicture(kind), qRgb(255, 0, 255)));
        // A button inside a widget action doesn't close the menu around it, so the click hides the
        // drawing menu itself. That menu does not exist yet when this runs; the member is read at
        // click time through this.
        connect(item, &QAction::triggered, this, [this, item] {
            TBSubMenuItemDrawing->hide();
            TToolBarSubFormItemClick(item);
        });
        FormItems.append(item);
        grid->Items.append(item);
        // The filler goes into the grid's list only. FormItems keeps the real items, which lets
        // the marking loop run over it without a test for fillers. No filler follows the last
        // item.
        if (ShapeChooserRowEndsAfter(i) && i + 1 < ShapeChooserCount) {
            auto *filler = new TToolbarItem(grid);
            filler->Options = tboToolbarStyle;
            filler->setProperty("IsNothing", true);
            grid->Items.append(filler);
        }
    }
    // Added last on purpose: a QMenu asks a widget action for its widget as soon as it is added,
    // and the grid would come out empty before the loop.
    TBSubMenuItemForm->addAction(grid);
}

// Builds the border branch: a checkable "Bordure" entry that also carries the colour, width,
// pen-style and dash-cap lists, and "Pas de bordure" as its opposite. markBorderSwitch keeps the
// two checks opposed.
void TPopupBitMapObject::buildBorderMenu(QMenu *drawing)
{
    TBSubMenuItemBordure = namedSubmenu(drawing, QStringLiteral("TBSubMenuItemBordure"),
                                        QStringLiteral("Bordure"));
    TBSubMenuItemYesBordure = namedSubmenu(TBSubMenuItemBordure,
                                           QStringLiteral("TBSubmenuItemYesBordure"),
                                           QStringLiteral("Bordure"));
    // A submenu's action doesn't trigger on a plain click in Qt; eventFilter triggers it, and the
    // connection below then switches the border on.
    QAction *yes = TBSubMenuItemYesBordure->menuAction();
    yes->setCheckable(true);
    connect(yes, &QAction::triggered, this,
            [this] { TBSubMenuItemYesNoBordureClick(TBSubMenuItemYesBordure); });
    // One refresh serves the border menu and its lists. The menu passed in tells
    // TBSubmenuItemEPAISSCOLXXXPopup which list to mark.
    auto epaisscol = [this](QMenu *m) { TBSubmenuItemEPAISSCOLXXXPopup(m); };
    connect(TBSubMenuItemYesBordure, &QMenu::aboutToShow, this,
            [this] { TBSubmenuItemEPAISSCOLXXXPopup(TBSubMenuItemYesBordure); });
    subitemColor = LinkColorSubmenu(TBSubMenuItemYesBordure,
                                    QStringLiteral("TBSubItemYesBordureColor"), QString(),
                                    QString(), epaisscol);
    subitemThickness = LinkWidthSubmenu(TBSubMenuItemYesBordure,
                                        QStringLiteral("TBSubItemYesBordureThickness"),
                                        QString(), QString(), epaisscol);
    subitempenstyle = MakePenStyleSubmenu(TBSubMenuItemYesBordure,
                                          QStringLiteral("TBSubItemYesBordurePenStyle"),
                                          QString());
    subitemdashcap = MakeDashCapSubmenu(TBSubMenuItemYesBordure,
                                        QStringLiteral("TBSubItemYesBordureDashCap"), QString());
    // The colour and width lists were given the refresh as an argument; these two were made
    // without one, so their opening is connected here.
    for (QMenu *m : {subitempenstyle, subitemdashcap})
        connect(m, &QMenu::aboutToShow, this, [this, m] { TBSubmenuItemEPAISSCOLXXXPopup(m); });
    for (QMenu *m : {subitemColor, subitemThickness, subitempenstyle, subitemdashcap})
        connect(m->menuAction(), &QAction::triggered, this,
                [this, m] { TBSubMenuItemYesNoBordureClick(m); });
    // The pen styles and dash caps are drawn only with anti-aliasing.
    subitempenstyle->menuAction()->setEnabled(options().AntiAliasingOn);
    // A first state only. TBSubmenuItemEPAISSCOLXXXPopup sets it again with the border style taken
    // into account, since a solid line leaves the cap list disabled.
    subitemdashcap->menuAction()->setEnabled(options().AntiAliasingOn);
    TBSubMenuItemNoBordure = namedItem(TBSubMenuItemBordure,
                                       QStringLiteral("TBSubMenuItemNoBordure"),
                                       QStringLiteral("Pas de bordure"));
    TBSubMenuItemNoBordure->setCheckable(true);
    connect(TBSubMenuItemNoBordure, &QAction::triggered, this,
            [this] { TBSubMenuItemYesNoBordureClick(TBSubMenuItemNoBordure); });
}

// Builds the picture sources. Captions start in the wording for a 2D owner, and
// TBSubmenuItemImagePopup rewrites them and the enabled states at each opening.
void TPopupBitMapObject::buildImageMenu(QMenu *drawing)
{
    TBSubMenuItemImage = namedSubmenu(drawing, QStringLiteral("TBSubmenuItemImage"),
                                      QStringLiteral("Image"));
    connect(TBSubMenuItemImage, &QMenu::aboutToShow, this, [this] { TBSubmenuItemImagePopup(); });
    // Names are plain Latin-1, but captions hold accented letters and must be read as UTF-8. The
    // action passes itself as sender because TBItemBitMapObjectClick compares it with the member
    // pointers.
    auto source = [this](const char *name, const char *caption) {
        QAction *a = namedItem(TBSubMenuItemImage, QString::fromLatin1(name),
                               QString::fromUtf8(caption));
        connect(a, &QAction::triggered, this, [this, a] { TBItemBitMapObjectClick(a); });
        return a;
    };
    TBItemBitMapObjectFile = source("TBItemBitMapObjectFile", "à partir d'un fichier");
    TBSubMenuItemReouvrir = namedSubmenu(TBSubMenuItemImage, QStringLiteral("TBSubMenuItemReouvrir"),
                                         QStringLiteral("réouvrir"));
    // Stays off until TBSubmenuItemImagePopup finds at least one recent file.
    TBSubMenuItemReouvrir->menuAction()->setEnabled(false);
    // Rebuilding at each opening picks up changes to the list, such as the entry MRUListClick
    // removes when a file is gone. clear() also deletes the old actions that the menu owns, and
    // their connections with them.
    connect(TBSubMenuItemReouvrir, &QMenu::aboutToShow, this, [this] {
        // The recent pictures, newest first; a choice goes to this panel.
        TBSubMenuItemReouvrir->clear();
        const QStringList files = recentPictureFiles(FOwner);
        for (int i = 0; i < files.size(); ++i) {
            const QString file = files.at(i);
            QAction *a = TBSubMenuItemReouvrir->addAction(TRecentFileList::ItemCaption(i, file));
            a->setObjectName(QStringLiteral("TBMRUListItem1"));
            // The file name is captured by value, since the loop variable is gone by the time the
            // item is chosen.
            connect(a, &QAction::triggered, this, [this, file] { MRUListClick(file); });
        }
    });
    TBItemBitMapObjectColler = source("TBItemBitMapObjectColler", "à partir du presse-papiers");
    TBItemBitMapObjectThisGraph = source("TBItemBitMapObjectThisGraph", "ce graphique 2D");
    TBItemBitMapObjectTheOtherGraph = source("TBItemBitMapObjectTheOtherGraph", "l'autre graphique 2D");
    TBItemBitMapObjectTheGraphXD1 = source("TBItemBitMapObjectTheGraphXD1", "le graphique 3D n°1");
    TBItemBitMapObjectTheGraphXD2 = source("TBItemBitMapObjectTheGraphXD2", "le graphique 3D n°2");
}

// Builds the fill branch on the pattern of the border branch: a checkable entry holding the
// pattern, two colour lists and the width list, beside a "no fill" item. The French captions set
// here are those of a shape; refreshCaptions changes four of them for a picture.
void TPopupBitMapObject::buildFillMenu(QMenu *drawing)
{
    TBSubMenuItemBkg = namedSubmenu(drawing, QStringLiteral("TBSubmenuItemBkg"),
                                    QStringLiteral("Remplissage"));
    connect(TBSubMenuItemBkg, &QMenu::aboutToShow, this,
            [this] { TBSubmenuItemCOLXXXPopup(TBSubMenuItemBkg); });
    TBSubMenuItemYesBkg = namedSubmenu(TBSubMenuItemBkg, QStringLiteral("TBSubmenuItemYesBkg"),
                                       QStringLiteral("Remplissage"));
    TBSubMenuItemYesBkg->menuAction()->setToolTip(
        QStringLiteral("Définir la couleur de fond du remplissage"));
    TBSubMenuItemYesBkg->menuAction()->setCheckable(true);
    connect(TBSubMenuItemYesBkg->menuAction(), &QAction::triggered, this,
            [this] { TBSubMenuItemYesNoBkgClick(TBSubMenuItemYesBkg); });
    connect(TBSubMenuItemYesBkg, &QMenu::aboutToShow, this,
            [this] { TBSubmenuItemCOLXXXPopup(TBSubMenuItemYesBkg); });
    // This list gets its own refresh, because it is marked from the whole fill description that
    // fillPreview gathers and not from one colour or width.
    TBSubmenuItemYesBkgBrushStyle = LinkBrushStyleSubmenu(
        TBSubMenuItemYesBkg, QStringLiteral("TBSubmenuItemYesBkgBrushStyle"),
        QStringLiteral("Motif de remplissage"), QStringLiteral("Définir le motif du remplissage"),
        [this](QMenu *m) { TBSubmenuItemBRUSHSTYLEXXXPopup(m); });
    auto colour = [this](QMenu *m) { TBSubmenuItemCOLXXXPopup(m); };
    TBSubMenuItemYesBkgColor = LinkColorSubmenu(
        TBSubMenuItemYesBkg, QStringLiteral("TBSubmenuItemYesBkgColor"),
        QStringLiteral("Couleur de motif"),
        QStringLiteral("Définir la couleur de fond du remplissage"), colour);
    TBSubMenuItemYesBkgBkgColor = LinkColorSubmenu(
        TBSubMenuItemYesBkg, QStringLiteral("TBSubmenuItemYesBkgBkgColor"),
        QStringLiteral("Couleur de fond"),
        QStringLiteral("Définir la couleur de fond du remplissage"), colour);
    TBSubMenuItemYesBkgStyleWidth = LinkWidthSubmenu(
        TBSubMenuItemYesBkg, QStringLiteral("TBSubmenuItemYesBkgStyleWidth"),
        QStringLiteral("Epaisseur de ligne/taille de motif"), QString(),
        [this](QMenu *m) { TBSubmenuItemEPAISSXXXPopup(m); });
    // A click on the caption of any of these lists asks for the fill to be switched on, which
    // TBSubMenuItemYesNoBkgClick does if there is something to fill with.
    for (QMenu *m : {TBSubmenuItemYesBkgBrushStyle, TBSubMenuItemYesBkgColor,
                     TBSubMenuItemYesBkgBkgColor, TBSubMenuItemYesBkgStyleWidth})
        connect(m->menuAction(), &QAction::triggered, this,
                [this, m] { TBSubMenuItemYesNoBkgClick(m); });
    TBSubMenuItemNoBkg = namedItem(TBSubMenuItemBkg, QStringLiteral("TBSubmenuItemNoBkg"),
                                   QStringLiteral("Pas de remplissage"));
    TBSubMenuItemNoBkg->setCheckable(true);
    connect(TBSubMenuItemNoBkg, &QAction::triggered, this,
            [this] { TBSubMenuItemYesNoBkgClick(TBSubMenuItemNoBkg); });
}

// Builds the whole drawing menu in a fixed order: the shared image lists and the chooser first,
// then the menu and its button, then the submenus, and last the event filters and captions, which
// need those submenus to exist.
void TPopupBitMapObject::MakeTToolBarDrawing()
{
    // A second call does nothing; building again would add a second menu and double the
    // connections.
    if (TBSubMenuItemDrawing)
        return;
    TBitMapObject *o = FBitMapObject;
    // Without an object the width and colour images are made for a black border of width 1.
    MakeColThickFunc(o ? o->BorderWidth : 1, o ? o->BorderColor : clBlack);
    MakeBrushStyleList();
    buildFormList();

    TBSubMenuItemDrawing = new QMenu(this);
    TBSubMenuItemDrawing->setObjectName(QStringLiteral("TBSubMenuItemDrawing"));
    TBSubMenuItemDrawing->menuAction()->setObjectName(QStringLiteral("TBSubMenuItemDrawing"));
    TBSubMenuItemDrawing->menuAction()->setToolTip(QStringLiteral(
        "Définir la bordure, le remplissage du fond, le mode, la forme, l'ordre du dessin et le "
        "texte du dessin"));
    TBSubMenuItemDrawing->menuAction()->setIcon(
        MaskedIcon(shapePicture(o ? DessinPictureKind(o->BitMapObjectType) : botRectangle),
                   qRgb(255, 0, 255)));
    connect(TBSubMenuItemDrawing, &QMenu::aboutToShow, this,
            [this] { TBSubmenuItemDrawingPopup(); });
    TBToolBarDrawing->addAction(TBSubMenuItemDrawing->menuAction());
    // InstantPopup makes a press on the button open the menu. The button exists only once the
    // action is in the bar, and the cast covers a bar that returns no tool button.
    if (auto *button = qobject_cast<QToolButton *>(
            TBToolBarDrawing->widgetForAction(TBSubMenuItemDrawing->menuAction())))
        button->setPopupMode(QToolButton::InstantPopup);
    TBToolBarDrawing->adjustSize();

    buildBorderMenu(TBSubMenuItemDrawing);
    buildImageMenu(TBSubMenuItemDrawing);
    buildFillMenu(TBSubMenuItemDrawing);
    TBSubMenuItemCopyMode = MakeCopyModeSubmenu(TBSubMenuItemDrawing,
                                                QStringLiteral("TBSubmenuItemCopyMode"),
                                                QStringLiteral("Mode de dessin"));
    connect(TBSubMenuItemCopyMode, &QMenu::aboutToShow, this,
            [this] { TBSubmenuItemCOPYMODEXXXPopup(TBSubMenuItemCopyMode); });
    // Links the chooser from buildFormList under the drawing menu instead of making a second set
    // of items, so FormItems remains the one list to mark.
    TBSubMenuItemFormStyle = LinkSubitems(TBSubMenuItemDrawing,
                                          QStringLiteral("TBSubmenuItemFormStyle"),
                                          QStringLiteral("Forme"), TBSubMenuItemForm,
                                          [this](QMenu *m) { TBSubmenuItemFORMSTYLEXXXPopup(m); });
    TBSubMenuItemOrdre = LinkOrderSubmenu(TBSubMenuItemDrawing);
    TBItemText = namedItem(TBSubMenuItemDrawing, QStringLiteral("TBItemText"),
                           QStringLiteral("Texte..."));
    TBItemText->setVisible(FBTextVisible);
    connect(TBItemText, &QAction::triggered, this, [this] { TBItemTextOnClick(); });
    // The split items: a click on their caption acts, hovering opens their list.
    for (QMenu *m : {TBSubMenuItemBordure, TBSubMenuItemYesBordure, TBSubMenuItemBkg,
                     TBSubMenuItemYesBkg})
        m->installEventFilter(this);
    // Comes last because it touches submenus of the image, fill and drawing-mode builders. Without
    // an object it returns at once and the captions stay as built.
    refreshCaptions();
}

bool TPopupBitMapObject::eventFilter(QObject *watched, QEvent *event)
{
    // For anything that isn't a menu the cast gives null and the event goes on to the base class
    // at the end.
    auto *menu = qobject_cast<QMenu *>(watched);
    if (menu && event->type() == QEvent::MouseButtonRelease &&
        (menu == TBSubMenuItemBordure || menu == TBSubMenuItemYesBordure ||
         menu == TBSubMenuItemBkg || menu == TBSubMenuItemYesBkg)) {
        auto *m = static_cast<QMouseEvent *>(event);
        QAction *a = menu->actionAt(m->position().toPoint());
        // Takes over only an enabled entry that has a submenu. Plain items, disabled ones and
        // clicks beside the entries are left to QMenu. The closing loop is limited to 16 rounds,
        // so a popup that refuses to close can't hang the panel.
        if (a && a->menu() && a->isEnabled()) {
            // The menus close first, as after any choice; each close takes one off the stack.
            for (int i = 0; i < 16 && QApplication::activePopupWidget(); ++i)
                QApplication::activePopupWidget()->close();
            // Triggering toggles the checkable entry and runs its handler, which then sets the
            // check from the object's real state.
            a->trigger();
            // The release is consumed, so the menu that has just been closed doesn't process it as
            // well.
            return true;
        }
    }
    return TEditorPanel::eventFilter(watched, event);
}

void TPopupBitMapObject::refreshCaptions()
{
    TBitMapObject *o = FBitMapObject;
    // The menu is tested as well as the object, since neither is certain to exist when the
    // captions are refreshed.
    if (!o || !TBSubMenuItemDrawing)
        return;
    const bool picture = IsPictureKind(o->BitMapObjectType);
    // The picture sources make sense only for a picture, so a shape doesn't show the submenu at
    // all.
    TBSubMenuItemImage->menuAction()->setVisible(picture);
    TBSubMenuItemBkg->setTitle(picture ? QStringLiteral("Arrière plan") : QStringLiteral("Remplissage"));
    TBSubMenuItemYesBkg->setTitle(picture ? QStringLiteral("Arrière plan")
                                          : QStringLiteral("Remplissage"));
    TBSubmenuItemYesBkgBrushStyle->setTitle(picture ? QStringLiteral("Motif d'arrière plan")
                                                    : QStringLiteral("Motif de remplissage"));
    TBSubMenuItemNoBkg->setText(picture ? QStringLiteral("Pas d'arrière plan")
                                        : QStringLiteral("Pas de remplissage"));
    // The list of drawing modes depends on the kind too, so it is told whether the object is a
    // picture.
    ShowCopyModeItems(TBSubMenuItemCopyMode, picture);
}

// ---------------------------------------------------------------- opening the drawing menu

void TPopupBitMapObject::TBSubmenuItemDrawingPopup()
{
    // Brings the whole menu in line with the object before it shows: enabled states, list marks
    // and the two yes/no switches. The submenu handlers are called here so that their icons and
    // marks are right before any of them is opened.
    TBitMapObject *o = FBitMapObject;
    if (!o)
        return;
    if (FOwner) {
        FOwner->PanelOrderMenuSelect();
        TBSubMenuItemOrdre->menuAction()->setEnabled(FOwner->PanelOrderEnabled());
    }
    // Done at each opening, because the object's kind may have changed since the menu was built.
    refreshCaptions();
    TBSubMenuItemBkg->menuAction()->setEnabled(ShapeFillAllowed(*o));
    TBSubMenuItemCopyMode->menuAction()->setEnabled(ShapeCopyModeAllowed(*o));
    TBSubMenuItemFormStyle->menuAction()->setEnabled(o->BitMapObjectType != botBitMap);
    TBSubmenuItemBRUSHSTYLEXXXPopup(TBSubMenuItemYesBkg);
    TBSubmenuItemBRUSHSTYLEXXXPopup(TBSubmenuItemYesBkgBrushStyle);
    TBSubmenuItemCOLXXXPopup(TBSubMenuItemYesBkgColor);
    TBSubmenuItemCOLXXXPopup(TBSubMenuItemYesBkgBkgColor);
    TBSubmenuItemEPAISSXXXPopup(TBSubMenuItemYesBkgStyleWidth);
    TBSubmenuItemFORMSTYLEXXXPopup(TBSubMenuItemFormStyle);
    // A gradient, picture or texture fill has its own colours, so the pattern settings below are
    // disabled for it.
    const bool special = o->BkgStyle == bksGradient || o->BkgStyle == bksBitMap ||
                         o->BkgStyle == bksTexture;
    // A solid fill leaves this list enabled but disables the next two. A pattern that is neither
    // clear nor solid enables all three, and a clear one enables none.
    TBSubMenuItemYesBkgColor->menuAction()->setEnabled(!special && o->BkgBrushStyle != mbsClear);
    const bool lines = o->BkgBrushStyle != mbsClear && o->BkgBrushStyle != mbsSolid;
    TBSubMenuItemYesBkgBkgColor->menuAction()->setEnabled(!special && lines);
    TBSubMenuItemYesBkgStyleWidth->menuAction()->setEnabled(!special && lines);
    markBorderSwitch();
    markFillSwitch();
}

// ---------------------------------------------------------------- routing of the lists

TPanelFillPreview TPopupBitMapObject::fillPreview() const
{
    TPanelFillPreview f;
    const TBitMapObject *o = FBitMapObject;
    if (!o)
        return f;
    // Copies the object's fill fields for the preview in the lists. A new fill attribute that
    // affects how the fill looks has to be added here too, or the preview won't reflect it.
    f.BkgStyle = o->BkgStyle;
    f.BrushStyle = o->BkgBrushStyle;
    f.BrushColor = o->BkgBrushColor;
    f.BrushStyleColor = o->BkgBrushStyleColor;
    f.BrushBitMap = o->BkgBrushBitMap;
    f.TextureBitMap = o->TextureBitMap;
    f.GradStyle = o->BkgGradStyle;
    f.GradColorType = o->BkgGradColorType;
    f.GradStartColor = o->BkgGradStartColor;
    f.GradEndColor = o->BkgGradEndColor;
    f.GradSup1Color = o->BkgGradSup1Color;
    f.GradSup2Color = o->BkgGradSup2Color;
    return f;
}

// Marks the current colour in the list being opened. The menu's name selects the border, pattern
// or background colour, and a menu that matches none is left as it is.
void TPopupBitMapObject::TBSubmenuItemCOLXXXPopup(QMenu *sender)
{
    TBitMapObject *o = FBitMapObject;
    if (!o || !sender)
        return;
    const QString n = shapeNameOf(sender);
    if (isBorderColour(n))
        TBToolBarColorsBeforePopup(sender, o->BorderColor);
    else if (isPatternColour(n))
        TBToolBarColorsBeforePopup(sender, o->BkgBrushStyleColor);
    else if (isBackColour(n))
        TBToolBarColorsBeforePopup(sender, o->BkgBrushColor);
}

// Serves more than widths: the pen-style and dash-cap lists are routed here by name as well, so
// that TBSubmenuItemEPAISSCOLXXXPopup can refresh any border list with the same two calls.
void TPopupBitMapObject::TBSubmenuItemEPAISSXXXPopup(QMenu *sender)
{
    TBitMapObject *o = FBitMapObject;
    if (!o || !sender)
        return;
    const QString n = shapeNameOf(sender);
    if (isBorderWidth(n))
        TBToolBarEpaisseursBeforePopup(sender, o->BorderWidth);
    else if (isPatternWidth(n))
        TBToolBarEpaisseursBeforePopup(sender, o->BkgBrushStyleWidth);
    else if (n == QLatin1String("TBSubItemYesBordurePenStyle"))
        TBToolBarPenStyleBeforePopup(sender, int(o->BorderStyle));
    else if (n == QLatin1String("TBSubItemYesBordureDashCap"))
        TBToolBarDashCapBeforePopup(sender, int(o->BorderDashCap));
}

void TPopupBitMapObject::TBSubmenuItemEPAISSCOLXXXPopup(QMenu *sender)
{
    TBitMapObject *o = FBitMapObject;
    if (!o)
        return;
    // The images are rebuilt first, since the icon set below is taken from this list and should
    // show the present width and colour.
    MakeColThickFunc(o->BorderWidth, o->BorderColor);
    if (!TBImageListColThickFunc.isEmpty())
        TBSubMenuItemYesBordure->menuAction()->setIcon(
            QIcon(QPixmap::fromImage(TBImageListColThickFunc.constFirst())));
    // Caps matter only for the ends of dashes, so a solid border disables the list even with
    // anti-aliasing on.
    subitemdashcap->menuAction()->setEnabled(options().AntiAliasingOn &&
                                             o->BorderStyle != gpsSolid);
    // Both routers are called and the name decides. The enclosing border menu matches in both, the
    // colour list in the first alone, and the pen-style list in the second alone.
    TBSubmenuItemCOLXXXPopup(sender);
    TBSubmenuItemEPAISSXXXPopup(sender);
}

void TPopupBitMapObject::TBSubmenuItemCOPYMODEXXXPopup(QMenu *sender)
{
    if (FBitMapObject && shapeNameOf(sender) == QLatin1String("TBSubmenuItemCopyMode"))
        TBToolBarCopyModeBeforePopup(sender, int(FBitMapObject->CopyMode));
}

// Accepts the pattern list and the menu around it, which lets markFill refresh both through the
// same path.
void TPopupBitMapObject::TBSubmenuItemBRUSHSTYLEXXXPopup(QMenu *sender)
{
    const QString n = shapeNameOf(sender);
    if (FBitMapObject && (n == QLatin1String("TBSubmenuItemYesBkgBrushStyle") ||
                          n == QLatin1String("TBSubmenuItemYesBkg")))
        TBToolBarBrushStyleBeforePopup(sender, fillPreview());
}

void TPopupBitMapObject::markBorderSwitch()
{
    if (!FBitMapObject || !TBSubMenuItemYesBordure)
        return;
    // The two items are not in an exclusive group, so both checks are written, always as
    // opposites.
    TBSubMenuItemYesBordure->menuAction()->setChecked(FBitMapObject->BBorder);
    TBSubMenuItemNoBordure->setChecked(!FBitMapObject->BBorder);
}

void TPopupBitMapObject::markFillSwitch()
{
    if (!FBitMapObject || !TBSubMenuItemYesBkg)
        return;
    // Both checks come from the object's flag and not from the click, so a refused request to fill
    // shows as "no fill" again.
    TBSubMenuItemYesBkg->menuAction()->setChecked(FBitMapObject->BBkgColor);
    TBSubMenuItemNoBkg->setChecked(!FBitMapObject->BBkgColor);
}

// Call this after the pattern or fill style has changed. It refreshes the two places that preview
// the fill but not the on/off checks, which markFillSwitch handles.
void TPopupBitMapObject::markFill()
{
    TBSubmenuItemBRUSHSTYLEXXXPopup(TBSubMenuItemYesBkg);
    TBSubmenuItemBRUSHSTYLEXXXPopup(TBSubmenuItemYesBkgBrushStyle);
}

// ---------------------------------------------------------------- switches

void TPopupBitMapObject::TBSubMenuItemYesNoBordureClick(QObject *sender)
{
    TBitMapObject *o = FBitMapObject;
    if (!o)
        return;
    // List handlers pass TBSubMenuItemYesBordure as sender to mean "make sure the border is on".
    // That is harmless when it already is, because the test below then skips both the change and
    // the redraw.
    const bool yes = sender == TBSubMenuItemYesBordure || sender == subitemColor ||
                     sender == subitemThickness;
    if (yes && !o->BBorder) {
        o->SetBBorder(true);
        FGraphiquesParentUpdate();
    } else if (sender == TBSubMenuItemNoBordure && o->BBorder) {
        o->SetBBorder(false);
        FGraphiquesParentUpdate();
    }
    // Runs even when nothing changed. Qt has already toggled the clicked item, so choosing the
    // option in force would otherwise leave it unchecked.
    markBorderSwitch();
}

void TPopupBitMapObject::TBSubMenuItemYesNoBkgClick(QObject *sender)
{
    TBitMapObject *o = FBitMapObject;
    if (!o)
        return;
    const bool yes = sender == TBSubMenuItemYesBkg || sender == TBSubmenuItemYesBkgBrushStyle ||
                     sender == TBSubMenuItemYesBkgColor || sender == TBSubMenuItemYesBkgBkgColor ||
                     sender == TBSubMenuItemYesBkgStyleWidth;
    // A colour fill with a clear pattern would paint nothing, so it can't be switched on. Styles
    // that compare greater than bksColor count without a look at the pattern, which makes the
    // order of that enumeration matter.
    const bool somethingToFill =
        (o->BkgStyle == bksColor && o->BkgBrushStyle != mbsClear) || o->BkgStyle > bksColor;
    if (yes && somethingToFill && !o->BBkgColor) {
        o->SetBBkgColor(true);
        UpdateTransparenceState();
        FGraphiquesParentUpdate();
    } else if (sender == TBSubMenuItemNoBkg && o->BBkgColor) {
        o->SetBBkgColor(false);
        UpdateTransparenceState();
        FGraphiquesParentUpdate();
    }
    // Sets back the check Qt toggled, both after a repeated choice and after a request refused for
    // want of something to fill with.
    markFillSwitch();
}

// ---------------------------------------------------------------- list clicks

void TPopupBitMapObject::TToolBarSubColorItemClick(QAction *sender)
{
    TBitMapObject *o = FBitMapObject;
    if (!o)
        return;
    const TColor c = ItemColor(sender);
    const QString n = CurrentSubmenuName();
    // The list is kept in a local because refreshing a list can change FCurrentSubmenu, as
    // TBToolBarFormBeforePopup does.
    QMenu *current = FCurrentSubmenu;
    if (isBorderColour(n)) {
        o->SetBorderColor(c);
        TBToolBarColorsBeforePopup(current, c);
        // Choosing a border colour also shows a border that was off; the fill branches do the same
        // through their own switch.
        TBSubMenuItemYesNoBordureClick(TBSubMenuItemYesBordure);
    } else if (isPatternColour(n)) {
        o->SetBkgBrushStyleColor(c);
        TBToolBarColorsBeforePopup(current, c);
        TBSubMenuItemYesNoBkgClick(TBSubMenuItemYesBkg);
    } else if (isBackColour(n)) {
        o->SetBkgBrushColor(c);
        TBToolBarColorsBeforePopup(current, c);
        TBSubMenuItemYesNoBkgClick(TBSubMenuItemYesBkg);
    } else {
        return;
    }
    MakeColThickFunc(o->BorderWidth, o->BorderColor);
    // Needed although the switch may have redrawn already: it does so only when it changes state,
    // and the new colour must show when the border or fill was on before.
    FGraphiquesParentUpdate();
}

void TPopupBitMapObject::TBItemAutresCouleursClick()
{
    TBitMapObject *o = FBitMapObject;
    if (!o)
        return;
    const QString n = CurrentSubmenuName();
    QMenu *current = FCurrentSubmenu;
    // Receives the present colour of the list the item was chosen from, so the dialog opens on it.
    // An unknown list returns before any dialog appears.
    TColor c;
    if (isBorderColour(n))
        c = o->BorderColor;
    else if (isPatternColour(n))
        c = o->BkgBrushStyleColor;
    else if (isBackColour(n))
        c = o->BkgBrushColor;
    else
        return;
    // A cancelled dialog sets the colour it opened on again.
    RunColorDialog(c);
    if (FOwner) {
        FOwner->AddColor(c);
        FOwner->UpdateAllToolBarColors();
    }
    if (isBorderColour(n)) {
        o->SetBorderColor(c);
        TBToolBarColorsBeforePopup(current, c);
        TBSubMenuItemYesNoBordureClick(TBSubMenuItemYesBordure);
    } else {
        // Two cases remain here, pattern or background, because other names have already returned
        // above.
        if (isPatternColour(n))
            o->SetBkgBrushStyleColor(c);
        else
            o->SetBkgBrushColor(c);
        TBToolBarColorsBeforePopup(current, c);
        TBSubMenuItemYesNoBkgClick(TBSubMenuItemYesBkg);
    }
    MakeColThickFunc(o->BorderWidth, o->BorderColor);
    FGraphiquesParentUpdate();
}

void TPopupBitMapObject::TToolBarSubEpaisseursItemClick(QAction *sender)
{
    TBitMapObject *o = FBitMapObject;
    if (!o)
        return;
    // Widths start at 1 while items count from 0, so the third item gives width 3.
    const int w = ItemImageIndex(sender) + 1;
    const QString n = CurrentSubmenuName();
    QMenu *current = FCurrentSubmenu;
    if (isBorderWidth(n)) {
        // Called before the width is compared, so that picking the width already in force still
        // turns on a border that was off.
        TBSubMenuItemYesNoBordureClick(TBSubMenuItemYesBordure);
        if (w != o->BorderWidth) {
            o->SetBorderWidth(w);
            MakeColThickFunc(o->BorderWidth, o->BorderColor);
            FGraphiquesParentUpdate();
            TBToolBarEpaisseursBeforePopup(current, w);
        }
    } else if (isPatternWidth(n)) {
        // Same order as for the border: the fill is asked for first, and only a different width
        // costs a redraw and a new mark.
        TBSubMenuItemYesNoBkgClick(TBSubMenuItemYesBkg);
        if (w != o->BkgBrushStyleWidth) {
            o->SetBkgBrushStyleWidth(w);
            FGraphiquesParentUpdate();
            TBToolBarEpaisseursBeforePopup(current, w);
        }
    }
}

void TPopupBitMapObject::TToolBarSubPenStyleItemClick(QAction *sender)
{
    TBitMapObject *o = FBitMapObject;
    // The click is taken only if the list in use is the pen-style list; the dash-cap and
    // drawing-mode handlers check their own names in the same way.
    if (!o || CurrentSubmenuName() != QLatin1String("TBSubItemYesBordurePenStyle"))
        return;
    QMenu *current = FCurrentSubmenu;
    TBSubMenuItemYesNoBordureClick(TBSubMenuItemYesBordure);
    const int v = ItemValue(sender);
    // A negative value stands for no usable style and must not reach the cast. The current style
    // is skipped to save a redraw, but the border has been switched on by then.
    if (v >= 0 && v != int(o->BorderStyle)) {
        o->SetBorderStyle(TGPenStyle(v));
        FGraphiquesParentUpdate();
        TBToolBarPenStyleBeforePopup(current, v);
    }
}

void TPopupBitMapObject::TToolBarSubDashCapItemClick(QAction *sender)
{
    TBitMapObject *o = FBitMapObject;
    if (!o || CurrentSubmenuName() != QLatin1String("TBSubItemYesBordureDashCap"))
        return;
    QMenu *current = FCurrentSubmenu;
    TBSubMenuItemYesNoBordureClick(TBSubMenuItemYesBordure);
    const int v = ItemValue(sender);
    // Follows the pen-style handler: negative values are ignored, and an unchanged cap only makes
    // sure the border is on.
    if (v >= 0 && v != int(o->BorderDashCap)) {
        o->SetBorderDashCap(TGDashCap(v));
        FGraphiquesParentUpdate();
        TBToolBarDashCapBeforePopup(current, v);
    }
}

void TPopupBitMapObject::TToolBarSubCopyModeItemClick(QAction *sender)
{
    TBitMapObject *o = FBitMapObject;
    if (!o || CurrentSubmenuName() != QLatin1String("TBSubmenuItemCopyMode"))
        return;
    const int v = ItemValue(sender);
    // The range is checked before the cast to the enumeration, and a repeated choice of the
    // current mode ends here.
    if (v < 0 || v >= MyCopyModeCount || v == int(o->CopyMode))
        return;
    QMenu *current = FCurrentSubmenu;
    o->SetCopyMode(TMyCopyMode(v));
    // The mode also decides whether a picture may have a background, but that submenu is updated
    // only at the next opening of the drawing menu, through ShapeFillAllowed.
    UpdateTransparenceState();
    FGraphiquesParentUpdate();
    TBToolBarCopyModeBeforePopup(current, v);
}

void TPopupBitMapObject::TToolBarSubBrushStyleItemClick(QAction *sender)
{
    TBitMapObject *o = FBitMapObject;
    if (!o)
        return;
    // A missing sender or an item without an index means the clear pattern, which removes the
    // fill.
    const int index = sender ? ItemImageIndex(sender) : -1;
    const TMyBrushStyle s = index >= 0 ? ItemIndexToBrushStyle(index) : mbsClear;
    o->SetBkgBrushStyle(s);
    // Pattern, style and flag move together. A real pattern replaces a gradient or texture by a
    // colour fill and switches it on; the clear one switches the fill off and sets bksClear.
    // Changing one alone could leave a fill marked as on with nothing to draw.
    if (s != mbsClear) {
        o->SetBkgStyle(bksColor);
        o->SetBBkgColor(true);
    } else {
        o->SetBBkgColor(false);
        o->SetBkgStyle(bksClear);
    }
    markFill();
    markFillSwitch();
    UpdateTransparenceState();
    FGraphiquesParentUpdate();
}

// ---------------------------------------------------------------- shape chooser

void TPopupBitMapObject::TBSubmenuItemFORMSTYLEXXXPopup(QMenu *sender)
{
    TBitMapObject *o = FBitMapObject;
    if (!o || shapeNameOf(sender) != QLatin1String("TBSubmenuItemFormStyle"))
        return;
    sender->menuAction()->setEnabled(o->BitMapObjectType != botBitMap);
    // The kind is folded first, so that a square checks the rectangle item and a sphere the
    // ellipsoid item.
    TBToolBarFormBeforePopup(sender, ShapeChooserKind(o->BitMapObjectType));
}

void TPopupBitMapObject::TBToolBarFormBeforePopup(QMenu *item, TBitMapObjectType kind)
{
    for (QAction *a : std::as_const(FormItems)) {
        // Index 14 plus 5 matches kind 19, the rectangle in the names table. At most one item
        // matches; for botNone none does, and the submenu then keeps the icon it had.
        const bool on = ItemImageIndex(a) + 5 == int(kind);
        // setChecked doesn't emit triggered, so marking an item can't start a shape change.
        a->setChecked(on);
        if (on && item)
            item->menuAction()->setIcon(a->icon());
    }
    // Records the chooser's menu as the current list, which also replaces whichever attribute list
    // was current before.
    FCurrentSubmenu = item;
}

void TPopupBitMapObject::TToolBarSubFormItemClick(QAction *sender)
{
    TBitMapObject *o = FBitMapObject, *c = FCopyBitMapObject;
    if (!o || !c)
        return;
    const int index = sender ? ItemImageIndex(sender) : -1;
    // Undoes the offset given in buildFormList. Without an index the kind stays botNone and the
    // object is left alone.
    const TBitMapObjectType k = index >= 0 ? TBitMapObjectType(index + 5) : botNone;
    if (k == botNone)
        return;
    // The object keeps the frame and the angle being edited.
    c->ApplyRotation();
    // The frame is copied into a local after the rotation has been applied to the copy, so it
    // holds the state the user is editing and not the object's older one.
    const TDRect w = c->FWorldRect;
    const double teta = c->Teta;
    o->SetWorldRect(w.Left, w.Top, w.Right, w.Bottom);
    o->SetTeta(teta);
    o->ApplyRotation();
    o->SetBitMapObjectType(k);
    // The working copy must change kind along with the object. When both pointers are the same
    // object the change has already been made.
    if (c != o)
        c->SetBitMapObjectType(k);
    // Marks the chosen item again, since a click on the shape already checked makes Qt uncheck it.
    TBToolBarFormBeforePopup(TBSubMenuItemFormStyle, k);
    FGraphiquesParentUpdate();
}

// ---------------------------------------------------------------- picture sources

void TPopupBitMapObject::TBSubmenuItemImagePopup()
{
    // Without an owner this is false, so the captions take the 2D wording while the items that
    // need an owner are disabled.
    const bool is3D = FOwner && FOwner->PanelOwnerIs3D();
    TBItemBitMapObjectThisGraph->setText(is3D ? QStringLiteral("ce graphique 3D")
                                              : QStringLiteral("ce graphique 2D"));
    TBItemBitMapObjectTheOtherGraph->setText(is3D ? QStringLiteral("l'autre graphique 3D")
                                                  : QStringLiteral("l'autre graphique 2D"));
    TBItemBitMapObjectTheGraphXD1->setText(is3D ? QStringLiteral("le graphique 2D n°1")
                                                : QStringLiteral("le graphique 3D n°1"));
    TBItemBitMapObjectTheGraphXD2->setText(is3D ? QStringLiteral("le graphique 2D n°2")
                                                : QStringLiteral("le graphique 3D n°2"));
    TBItemBitMapObjectThisGraph->setEnabled(FOwner != nullptr);
    TBItemBitMapObjectTheOtherGraph->setEnabled(FOwner && FOwner->PanelOtherGraph());
    // The windows of the other kind: the 3D ones for a 2D owner, the 2D ones for a 3D owner.
    TBItemBitMapObjectTheGraphXD1->setEnabled(FOwner && OtherKindWindow(is3D, 0));
    TBItemBitMapObjectTheGraphXD2->setEnabled(FOwner && OtherKindWindow(is3D, 1));
    // Tested at each opening; TBItemBitMapObjectClick tests again, because the clipboard can
    // change while the menu is open.
    TBItemBitMapObjectColler->setEnabled(clipboardHoldsPicture());
    TBSubMenuItemReouvrir->menuAction()->setEnabled(!recentPictureFiles(FOwner).isEmpty());
    TBItemBitMapObjectFile->setEnabled(FOwner != nullptr);
}

void TPopupBitMapObject::TBItemBitMapObjectClick(QAction *sender)
{
    // Stays null unless the chosen source delivers a picture, and a null image changes nothing.
    // That is why the branches can skip a missing owner or window without reporting it.
    QImage b;
    if (sender == TBItemBitMapObjectThisGraph) {
        if (FOwner)
            FOwner->PanelGraphPicture(b);
    } else if (sender == TBItemBitMapObjectTheOtherGraph) {
        if (IPanelOwner *other = FOwner ? FOwner->PanelOtherGraph() : nullptr)
            other->PanelGraphPicture(b);
    } else if (sender == TBItemBitMapObjectTheGraphXD1 || sender == TBItemBitMapObjectTheGraphXD2) {
        // Indexes 0 and 1 have to match those TBSubmenuItemImagePopup uses to enable the two
        // items, or an item would fetch another window's picture.
        if (FOwner)
            OtherKindPicture(FOwner->PanelOwnerIs3D(), sender == TBItemBitMapObjectTheGraphXD1 ? 0 : 1, b);
    } else if (sender == TBItemBitMapObjectFile) {
        bool failed = false;
        if (FOwner)
            FOwner->PanelOpenPictureFile(b, failed);
        if (failed)
            return;
    } else if (sender == TBItemBitMapObjectColler) {
        if (!clipboardHoldsPicture())
            return;
        b = QApplication::clipboard()->image();
    }
    // Every source ends in this one test, so applyPicture is never given a null image from here.
    if (b.isNull() || (b.width() == 0 && b.height() == 0))
        return;
    applyPicture(b);
}

void TPopupBitMapObject::MRUListClick(const QString &fileName)
{
    // A listed file may have been moved or deleted since. The user is told, the entry is removed
    // so that it isn't offered again, and the object keeps its picture.
    if (!QFileInfo(fileName).exists()) {
        const QColor window = QApplication::palette().color(QPalette::Window);
        ShowPictureMessage(QStringLiteral("Le fichier %1 n'existe pas!").arg(fileName) +
                               QStringLiteral("\r\rOuverture abandonnée..."),
                           QStringLiteral("Le fichier spécifié n'existe pas!"),
                           TMsgDlgType::mtCustom, mbOK,
                           QPixmap::fromImage(CannotReadFilePicture(
                               RGBColor(window.red(), window.green(), window.blue()))));
        if (TRecentFileList *list = FOwner ? FOwner->PanelRecentPictures() : nullptr)
            list->Remove(fileName);
        return;
    }
    QImage b;
    bool failed = false;
    if (FOwner)
        FOwner->PanelLoadPictureFile(fileName, b, failed);
    // A reported failure and an empty image end the same way, without touching the object.
    if (failed || b.isNull() || (b.width() == 0 && b.height() == 0))
        return;
    applyPicture(b);
}

// Shared end of the menu sources and the recent files. It sets the picture, redraws the graph,
// then refreshes the edits and the restore item in that order, so they show the values that follow
// from the new source.
void TPopupBitMapObject::applyPicture(const QImage &picture)
{
    TBitMapObject *o = FBitMapObject, *c = FCopyBitMapObject;
    if (!o)
        return;
    o->SetBitMapSource(picture);
    // The copy measures its scale against the new source size too.
    if (c && c != o)
        c->SetBitMapSource(picture);
    FGraphiquesParentUpdate();
    // The flag is lowered while the edits are rewritten and then put back to its former value, not
    // simply to true, so that a caller that had lowered it finds it still lowered.
    const bool ready = FEditsReady;
    FEditsReady = false;
    UpDateAllEdit(nullptr);
    FEditsReady = ready;
    updateRestoreItem();
}

// ---------------------------------------------------------------- fill dialog

void TPopupBitMapObject::TBItemDegradesTexturesClick()
{
    TBitMapObject *o = FBitMapObject;
    if (!o)
        return;
    // The dialog works on a separate description of the fill, and the object takes it over only
    // when RunFillDialog returns true.
    TFillChoice choice = FillChoiceOf(*o);
    if (RunFillDialog(choice))
        TakeFillChoice(*o, choice);
    // From here on the steps run after a refusal too; they read the object, so the marks then show
    // the unchanged fill.
    markFill();
    // The width list is marked again only while the object has a fill; otherwise it waits for the
    // next opening of the drawing menu.
    if (o->BBkgColor)
        TBSubmenuItemEPAISSXXXPopup(TBSubMenuItemYesBkgStyleWidth);
    markFillSwitch();
    UpdateTransparenceState();
    FGraphiquesParentUpdate();
}

} // namespace jorvane
