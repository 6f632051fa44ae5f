// The menus of the drawn functions: line, points, error bars, order and parameters of each,
// the list of functions offered for removal, and the small icons of these menus.
#include "graph2d/window/tfgraphiques.h"

#include <QBitmap>
#include <QEvent>
#include <QFontMetrics>
#include <QIcon>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QToolBar>
#include <QToolTip>

#include <algorithm>
#include <cstdlib>
#include <tuple>

#include "common/canvas/canvasprimitives.h"
#include "common/canvas/colors.h"
#include "common/canvas/gpdrawing.h"
#include "common/canvas/imagecanvas.h"
#include "common/text/numberformat.h"
#include "common/program/options.h"
#include "common/maths/rounding.h"
#include "controls/entries/entryrichedit.h"
#include "controls/entries/entryview.h"
#include "controls/popups/toolbaritem.h"
#include "graphwidgets/menus/dropdowncombo.h"
#include "graphwidgets/menus/thicknessicons.h"
#include "graphwidgets/tables/tabledialogs.h"
#include "language/compiled/cfcomposite.h"
#include "platform/qtcolor.h"
#include "values/numbertext.h"

namespace jorvane {

namespace {

// The drawing helpers below use fixed coordinates laid out for this side of 12 pixels. Changing it
// alone would enlarge the images without moving what is painted on them.
constexpr int IconSide = 12;
constexpr int PointSizeCount = 13;
constexpr int PointSymbolCount = 11;
// Also handed to the line icon as a colour to avoid, so that the background chosen for a crossed
// icon does not coincide with the cross.
constexpr TColor RemovalCrossColour = 0xF372C2;

// The index is the point shape that the symbol items carry as their tag, so a new symbol must be
// added at the same position here and in the shapes CFcomposite draws. The accented texts are read
// as UTF-8.
const char *const SymbolHints[PointSymbolCount] = {
    "Points",           "Carrés pleins",    "Carrés vides",     "Cercles pleins",
    "Cercles vides",    "Triangles pleins", "Triangles vides",  "Triangles pleins",
    "Triangles vides",  "Croix",            "Croix diagonales"};

// Every function's submenu reuses these same object names. A name therefore tells which kind of
// item was hovered or clicked, and the item's tag tells which function it belongs to; handlers
// need both.
const QString LineName = QStringLiteral("subitemFunctionPenModeSolid");
const QString PointsName = QStringLiteral("subitemFunctionPenModePoint");
const QString ErrorsName = QStringLiteral("subitemFunctionPenModeErr");
const QString ParamName = QStringLiteral("subitemparam");
const QString ParamModifyName = QStringLiteral("subitemparammodify");
const QString OrderName = QStringLiteral("subitemFunctionOrdre");

// The image's top-right pixel is its transparent colour: every icon of these lists leaves
// that corner to the background it was filled with.
QIcon menuIconOf(const QImage &image)
{
    // A null image has no pixels, so reading its corner below would be invalid; an empty icon is
    // returned instead.
    if (image.isNull())
        return {};
    return MaskedIcon(image, image.pixel(image.width() - 1, 0));
}

// Stores the image index on the item and sets the matching icon. An index outside the list, such
// as -1 or one asked of a list not filled yet, removes the icon but is still stored. A null item
// is ignored.
void showImage(QAction *item, const QList<QImage> &list, int index)
{
    if (!item)
        return;
    SetItemImageIndex(item, index);
    item->setIcon(index >= 0 && index < list.size() ? menuIconOf(list[index]) : QIcon());
}

QImage whiteIcon(int side = IconSide)
{
    // QImage does not initialise its pixels, so the fill is needed before anything is drawn. It
    // also gives the top-right corner the white that menuIconOf later takes as the transparent
    // colour.
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(QColorOf(clWhite));
    return image;
}

// Short dashes in the point colour across the middle row of a 12 x 12 icon.
void drawPointDashes(QImage &image, TColor colour, int penWidth)
{
    QPainter p(&image);
    // Centres the dashes on the icon's middle. With penWidth 4, top is 6 - 2 = 4 and the dashes
    // cover rows 4 to 7; with the greatest width, 12, top is 0 and they fill the whole height.
    const int top = IconSide / 2 - penWidth / 2;
    // 12 / 5 gives two dashes, starting at x = 2 and x = 7 and each 3 pixels wide, so columns 2 to
    // 4 and 7 to 9 are painted.
    for (int g = 1; g <= IconSide / 5; ++g)
        p.fillRect(QRect(5 * g - 3, top, 3, penWidth), QColorOf(colour));
}

// The icon of a function: its line (pen modes 0 and 2) on a background colour that differs
// from the colours drawn, its points as dashes (pen modes 1 and 2), and for the removal list a
// cross over both.
QImage functionIcon(const CFcomposite &f, bool crossed)
{
    // The order of the steps matters: the line lays down its own background, the dashes are
    // painted over it, and the cross comes last so that neither hides it.
    QImage image = whiteIcon();
    const int mode = f.PenMode;
    if (mode == 0 || mode == 2) {
        std::vector<TColor> avoid{TColor(f.PointColor)};
        if (crossed)
            avoid.push_back(RemovalCrossColour);
        DrawThicknessIconFreeMask(image, f.Width, TColor(f.Color), avoid);
    }
    if (mode == 1 || mode == 2) {
        // When line and points are both shown, the dashes are two pixels thicker than the line so
        // that they stand out on it: a width of 2 gives dashes 4 high. With points alone the
        // height follows the point size. The clamp keeps at least one row and at most the icon's
        // height.
        const int pen = mode == 2 ? f.Width + 2 : RoundToInt32(PointSymbolSize(f.PointSize)) + 1;
        drawPointDashes(image, TColor(f.PointColor), std::clamp(pen, 1, IconSide));
    }
    if (crossed) {
        QPainter p(&image);
        QPen pen(QColorOf(RemovalCrossColour), 2);
        pen.setCapStyle(Qt::FlatCap);
        p.setPen(pen);
        // The cross sits one row lower for even line widths. With width 2, o is 1 and the first
        // stroke runs from (1, 3) to (9, 11); with width 3 it runs from (1, 2) to (9, 10).
        const int o = f.Width % 2 == 0 ? 1 : 0;
        p.drawLine(1, o + 2, 9, o + 10);
        p.drawLine(1, o + 10, 9, o + 2);
    }
    return image;
}

// The two axis icons: the axis width in the axis colour, without text.
// A function used only to draw point symbols with the plot's own code.
struct TSymbolPen {
    // One function object serves a whole series of icons. Each draw sets again the shape, size,
    // colour and error-bar count, so nothing from the previous icon carries over.
    CFcomposite F{nullptr};
    void draw(QImage &image, int shape, int size, TColor colour, int cx, int cy)
    {
        F.PointShape = uint8_t(shape);
        F.PointSize = size;
        F.PointColor = int32_t(colour);
        F.HistPointCount = 0; // no error bars
        TImageCanvas canvas(&image);
        F.DrawPointSymbol(canvas, cx, cy, 0, 0, 0, 1.0, clWhite);
    }
};

// The result's place in TBImageListFunctionPenMode is the index given here. Indices without a case
// return a plain white image, which keeps 8 and 9 at their fixed places in the list.
QImage penModeIcon(int index)
{
    QImage image = whiteIcon();
    TImageCanvas canvas(&image);
    QPainter p(&image);
    const QColor black = QColorOf(clBlack);
    switch (index) {
    case 0: p.fillRect(QRect(1, 5, 10, 2), black); break;
    case 1:
        for (int x : {2, 5, 8})
            p.fillRect(QRect(x, 5, 2, 2), black);
        break;
    case 2:
        // Qt allows one active painter on an image at a time, so this one is ended before the
        // error bar is drawn through the canvas.
        p.end();
        DrawErrorBar(canvas, 5, 6, 1, 3, 4, clBlack, 2, 0);
        break;
    case 3:
        p.fillRect(QRect(1, 6, 10, 1), black);
        for (int x : {2, 8})
            p.fillRect(QRect(x, 5, 3, 3), black);
        break;
    case 8: // a slider: the parameters
        p.fillRect(QRect(1, 6, 10, 1), black);
        p.fillRect(QRect(4, 3, 3, 7), black);
        break;
    case 9: // a pencil: modify
        p.setPen(QPen(black, 2));
        p.drawLine(2, 10, 9, 3);
        break;
    default: break;
    }
    return image;
}

// Images of the width, dash-style and dash-cap items of a line submenu.
QList<QImage> lineItemIcons()
{
    // The order of the list is a contract with MakeTToolBarFunctions, which asks for image 0 for
    // the width, 1 for the dash style and 2 for the dash cap. The point size item also borrows
    // image 0.
    QList<QImage> list;
    const QColor black = QColorOf(clBlack);
    QImage width = whiteIcon();
    {
        // The inner blocks of this method make each painter end before its image is copied into
        // the list.
        QPainter p(&width);
        p.fillRect(QRect(1, 1, 10, 1), black);
        p.fillRect(QRect(1, 4, 10, 2), black);
        p.fillRect(QRect(1, 8, 10, 3), black);
    }
    list.append(width);
    QImage style = whiteIcon();
    {
        QPainter p(&style);
        for (int x = 0; x < 11; x += 4)
            p.fillRect(QRect(x, 5, 2, 2), black);
    }
    list.append(style);
    QImage cap = whiteIcon();
    {
        QPainter p(&cap);
        p.setRenderHint(QPainter::Antialiasing);
        QPen pen(black, 5);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        p.drawLine(3, 6, 7, 6);
    }
    list.append(cap);
    return list;
}

QImage orderIcon()
{
    QImage image = whiteIcon();
    QPainter p(&image);
    // The grey square is painted first so that the black one covers their common part, columns and
    // rows 4 to 6, and appears to lie in front.
    p.fillRect(QRect(1, 4, 6, 6), QColorOf(0x808080));
    p.fillRect(QRect(4, 1, 6, 6), QColorOf(clBlack));
    return image;
}

} // namespace

// ---------------------------------------------------------------- the window's functions

namespace {

// Turns a menu number, counted from 1, into a function. Zero, negative and too large numbers give
// nullptr, which is how handlers reject a target without a valid tag. The pointer is borrowed: the
// list keeps ownership, so it must not be kept across a change of the list.
CFcomposite *functionAt(TGraphFunctionList &list, int k)
{
    if (k < 1 || k > list.FunctionCount())
        return nullptr;
    return list.Functions[size_t(k - 1)].get();
}

bool isFunctionItem(const QAction *a, const QString &name)
{
    return a && a->objectName() == name;
}

} // namespace

// ---------------------------------------------------------------- building

void TFGraphiques::buildFunctionMenus()
{
    // Created first because it is installed as an event filter on the error-bar menus below and on
    // the function menus that MakeTToolBarFunctions builds at the end.
    FunctionComboClicks = new TDropDownComboClicks(this);

    TBSubmenuItemFunctions = NamedMenu(QStringLiteral("TBSubmenuItemFunctions"), QString(), this);
    TBSubmenuItemFunctions->setTitle(QStringLiteral("Fonctions"));
    if (TBItemToolsColorsGraph) {
        // After "Arrière plan", before the axis items.
        QAction *axisX = TBSubmenuItemAxeXColThick ? TBSubmenuItemAxeXColThick->menuAction() : nullptr;
        // Inserting needs an action that is already in the target menu. Without the X axis item,
        // or when it is not there, the functions menu goes to the end.
        if (axisX && TBItemToolsColorsGraph->actions().contains(axisX))
            TBItemToolsColorsGraph->insertMenu(axisX, TBSubmenuItemFunctions);
        else
            TBItemToolsColorsGraph->addMenu(TBSubmenuItemFunctions);
    }

    // Icons that do not depend on the functions.
    TBImageListFunctionPenMode.clear();
    // Ten images are made although some indices draw nothing, because the items refer to them by
    // fixed number: 0 line, 1 points, 2 error bars, 8 parameters, 9 modify.
    for (int i = 0; i < 10; ++i)
        TBImageListFunctionPenMode.append(penModeIcon(i));
    TBImageListFunctionPenModeFirst = lineItemIcons();
    FunctionOrderIcon = orderIcon();
    TBImageListFunctionPointSymbol.clear();
    TSymbolPen symbols;
    for (int s = 0; s < PointSymbolCount; ++s) {
        QImage image = whiteIcon();
        // Shape 0 is drawn directly as a small disc. The other shapes go through the function's
        // own symbol code, so the icons match what the plot draws.
        if (s == 0) {
            TImageCanvas canvas(&image);
            GPDrawDisc(canvas, {6.0, 6.0}, 2.0, clBlack, true);
        } else {
            symbols.draw(image, s, 3, clBlack, 6, 6);
        }
        TBImageListFunctionPointSymbol.append(image);
    }
    TBImageListFunctionErrorMode.clear();
    // Image 0 is the general error-bar icon. Images 1 to 9 hold three styles for each of three
    // kinds: for t = 5, (5 - 1) % 3 gives style 1 and (5 - 1) / 3 gives kind 1. The error symbol
    // items use the same numbers as tags, so both sides must change together.
    for (int t = 0; t < 10; ++t) {
        QImage image = whiteIcon();
        TImageCanvas canvas(&image);
        if (t == 0)
            DrawErrorBar(canvas, 5, 6, 1, 3, 4, clBlack, 2, 0);
        else
            DrawErrorBar(canvas, 5, 6, 1, 3, 4, clBlack, uint8_t((t - 1) % 3), uint8_t((t - 1) / 3));
        TBImageListFunctionErrorMode.append(image);
    }

    // The pen-mode template and the templates it holds.
    auto keep = [this](QMenu *templ) {
        if (TBToolbarTemplates)
            TBToolbarTemplates->addAction(templ->menuAction());
    };
    TBSubmenuItemFunctionPenMode = NamedMenu(QStringLiteral("TBSubmenuItemFunctionPenMode"), QString(), this);
    keep(TBSubmenuItemFunctionPenMode);
    TBItemFunctionPenModeSolid = new QAction(TBSubmenuItemFunctionPenMode);
    TBItemFunctionPenModeSolid->setObjectName(QStringLiteral("TBItemFunctionPenModeSolid"));
    TBSubmenuItemFunctionPenMode->addAction(TBItemFunctionPenModeSolid);
    TBSubmenuItemFunctionPenModeSolid = NamedMenu(QStringLiteral("TBSubmenuItemFunctionPenModeSolid"), QString(), TBSubmenuItemFunctionPenMode);
    TBSubmenuItemFunctionPenMode->addMenu(TBSubmenuItemFunctionPenModeSolid);

    // Points: symbol, size, colour.
    TBSubmenuItemFunctionPenModePoint = NamedMenu(QStringLiteral("TBSubmenuItemFunctionPenModePoint"), QString(), TBSubmenuItemFunctionPenMode);
    TBSubmenuItemFunctionPenMode->addMenu(TBSubmenuItemFunctionPenModePoint);
    TBSubmenuItemFunctionPointSymbol = NamedMenu(QStringLiteral("TBSubmenuItemFunctionPointSymbol"), QString(), TBSubmenuItemFunctionPenModePoint);
    TBSubmenuItemFunctionPointSymbol->setToolTipsVisible(true);
    TBSubmenuItemFunctionPointSize = NamedMenu(QStringLiteral("TBSubmenuItemFunctionPointSize"), QString(), TBSubmenuItemFunctionPenModePoint);
    TBSubmenuItemFunctionPointColor = NamedMenu(QStringLiteral("TBSubmenuItemFunctionPointColor"), QString(), TBSubmenuItemFunctionPenModePoint);
    for (QMenu *m : {TBSubmenuItemFunctionPointSymbol, TBSubmenuItemFunctionPointSize,
                     TBSubmenuItemFunctionPointColor})
        TBSubmenuItemFunctionPenModePoint->addMenu(m);
    showImage(TBSubmenuItemFunctionPointSymbol->menuAction(), TBImageListFunctionPenMode, 1);
    showImage(TBSubmenuItemFunctionPointSize->menuAction(), TBImageListFunctionPenModeFirst, 0);
    showImage(TBSubmenuItemFunctionPointColor->menuAction(), TBImageListColors, 0);
    // The point colour follows the function the palette target names.
    LinkSubitems(TBSubmenuItemFunctionPointColor, TBSubmenuItemCol, [this](QMenu *item) {
        // The function number travels in the tag of PopupTargetItem. It is read before that
        // pointer is replaced and written on the new target, so the colour chosen next still finds
        // its function. With no valid function the previous target stays in place.
        const int i = ItemTag(PopupTargetItem);
        if (CFcomposite *f = functionAt(Core.Functions, i)) {
            SetItemTag(item->menuAction(), i);
            TBToolBarColorsBeforePopup(item->menuAction(), TColor(f->PointColor));
            PopupTargetItem = item->menuAction();
        }
    });

    // Error bars: three kinds, each a check box with its symbol and colour submenus.
    TBSubmenuItemFunctionPenModeError = NamedMenu(QStringLiteral("TBSubmenuItemFunctionPenModeError"), QString(), TBSubmenuItemFunctionPenMode);
    TBSubmenuItemFunctionPenMode->addMenu(TBSubmenuItemFunctionPenModeError);
    // This is the state of the shared template item. MakeTToolBarFunctions creates an error-bar
    // item for each function and enables that one according to the function's data.
    TBSubmenuItemFunctionPenModeError->menuAction()->setEnabled(false);
    struct Kind {
        const char *name;
        // Addresses of the window's menu fields, so that one loop can create the menus of the
        // three kinds and store them where the handlers look for them.
        QMenu **kind, **mode, **colour;
        // Icon of the kind in TBImageListFunctionErrorMode: 3, 6 and 9 are the last of the three
        // images of their kind.
        int image;
    };
    const Kind kinds[3] = {
        {"TBSubmenuItemFunctionErrorStat", &TBSubmenuItemFunctionErrorStat,
         &TBSubmenuItemFunctionErrorStatMode, &TBSubmenuItemFunctionErrorStatColor, 3},
        {"TBSubmenuItemFunctionErrorSystUp", &TBSubmenuItemFunctionErrorSystUp,
         &TBSubmenuItemFunctionErrorSystUpMode, &TBSubmenuItemFunctionErrorSystUpColor, 6},
        {"TBSubmenuItemFunctionErrorSystDown", &TBSubmenuItemFunctionErrorSystDown,
         &TBSubmenuItemFunctionErrorSystDownMode, &TBSubmenuItemFunctionErrorSystDownColor, 9}};
    for (int k = 0; k < 3; ++k) {
        const Kind &d = kinds[k];
        const QString name = QString::fromLatin1(d.name);
        QMenu *kind = NamedMenu(name, QString(), TBSubmenuItemFunctionPenModeError);
        QMenu *mode = NamedMenu(name + QStringLiteral("Mode"), QString(), kind);
        QMenu *colour = NamedMenu(name + QStringLiteral("Color"), QString(), kind);
        *d.kind = kind;
        *d.mode = mode;
        *d.colour = colour;
        TBSubmenuItemFunctionPenModeError->addMenu(kind);
        kind->addMenu(mode);
        kind->addMenu(colour);
        showImage(kind->menuAction(), TBImageListFunctionErrorMode, d.image);
        showImage(mode->menuAction(), TBImageListFunctionErrorMode, d.image);
        showImage(colour->menuAction(), TBImageListColors, 0);
        // The kind's own item and its symbol submenu's item are two ways to switch the same error
        // bar, so both get a click handler that treats them alike and both start unchecked.
        for (QAction *a : {kind->menuAction(), mode->menuAction()}) {
            MakeDropDownCombo(a, false);
            connect(a, &QAction::triggered, this, [this, a] { TBSubmenuItemFunctionPenModeErrorXXXClick(a); });
        }
        kind->installEventFilter(FunctionComboClicks);
        connect(mode, &QMenu::aboutToShow, this, [this, mode] { TBSubmenuItemFunctionErrorModeSelect(mode); });
        // Only the kind number k is captured. The function is looked up when the colour menu
        // opens, since this shared submenu serves whichever function is the target at that moment.
        LinkSubitems(colour, TBSubmenuItemCol, [this, k](QMenu *item) {
            const int i = ItemTag(PopupTargetItem);
            CFcomposite *f = functionAt(Core.Functions, i);
            if (!f)
                return;
            const int32_t c = k == 0 ? f->ErrorStatColor : k == 1 ? f->ErrorSystUpColor : f->ErrorSystDownColor;
            SetItemTag(item->menuAction(), i);
            TBToolBarColorsBeforePopup(item->menuAction(), TColor(c));
            PopupTargetItem = item->menuAction();
        });
    }
    // Must run after the items above were added, because it makes checkable and connects just
    // those present in the template at this point.
    for (QAction *a : TBSubmenuItemFunctionPenMode->actions()) {
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, a] { TToolBarSubFunctionPenModeItemClick(a); });
    }

    // Comes last: it links the templates and reads the icon lists prepared above.
    MakeTToolBarFunctions(TBSubmenuItemFunctions);
}

// Refills the two submenus shared by all functions. A symbol item's tag is the point shape itself,
// whereas a size item's tag is the size minus one; the click handlers rely on this difference.
void TFGraphiques::MakeTToolBarFunctionPointAttributes()
{
    QMenu *symbols = TBSubmenuItemFunctionPointSymbol;
    QMenu *sizes = TBSubmenuItemFunctionPointSize;
    if (!symbols || !sizes)
        return;
    ClearMenuItems(symbols);
    for (int s = 0; s < TBImageListFunctionPointSymbol.size(); ++s) {
        TToolbarItem *item = AddToolbarItem(symbols, s, s, 0);
        item->setCheckable(true);
        item->setToolTip(s < PointSymbolCount ? QString::fromUtf8(SymbolHints[s]) : QString());
        showImage(item, TBImageListFunctionPointSymbol, s);
        connect(item, &QAction::triggered, this, [this, item] { TBSubItemFunctionPointSymbolClick(item); });
        // With 11 symbols this adds a filler after the fourth and the eighth. A filler has tag 0,
        // like the first symbol, so the IsNothing mark is what keeps it from being checked when
        // shape 0 is current.
        if ((s + 1) % 4 == 0) {
            // An inert filler ends a row of four symbols.
            TToolbarItem *filler = AddToolbarItem(symbols, 0, -1, 2);
            filler->setProperty("IsNothing", true);
        }
    }
    symbols->addSeparator();
    // Hidden and disabled. It also has tag 0, hence the same mark as the fillers.
    TToolbarItem *others = AddToolbarItem(symbols, 0, -1, 1);
    others->setText(QStringLiteral(" Autres..."));
    others->setProperty("IsNothing", true);
    others->setVisible(false);
    others->setEnabled(false);

    ClearMenuItems(sizes);
    for (int s = 0; s < PointSizeCount; ++s) {
        // Tags run from 0 to 12 for sizes 1 to 13. While the size images have not been drawn yet,
        // showImage leaves the items without an icon; opening a function's points menu draws them
        // in its shape and colour.
        TToolbarItem *item = AddToolbarItem(sizes, s, s, 2);
        item->setCheckable(true);
        showImage(item, TBImageListFunctionPointSize, s);
        connect(item, &QAction::triggered, this, [this, item] { TBSubItemFunctionPointSizeClick(item); });
    }
}

// Fills one symbol submenu for kind 0, 1 or 2; other values are refused because their tags would
// fall outside the nine styles.
void TFGraphiques::MakeTToolBarFunctionErrPointAttributes(QMenu *submenu, int kind)
{
    if (!submenu || kind < 0 || kind > 2)
        return;
    ClearMenuItems(submenu);
    for (int j = 1; j <= 3; ++j) {
        // Kind 1 gives tags 4, 5 and 6. The tag is at once the image index and the code from which
        // TBSubItemFunctionErrPointSymbolClick recovers kind and style.
        const int tag = 3 * kind + j;
        TToolbarItem *item = AddToolbarItem(submenu, tag, tag, 2);
        item->setCheckable(true);
        showImage(item, TBImageListFunctionErrorMode, tag);
        connect(item, &QAction::triggered, this, [this, item] { TBSubItemFunctionErrPointSymbolClick(item); });
    }
}

// Draws one icon per function in list order, so function k has image k - 1. The axis icons must be
// appended afterwards, otherwise they would shift these positions.
void TFGraphiques::MakeColThickFunc()
{
    TBImageListColThickFunc.clear();
    for (const auto &f : Core.Functions.Functions)
        TBImageListColThickFunc.append(functionIcon(*f, false));
}

// Same positions as MakeColThickFunc, but with the removal cross. The axis icons follow the
// functions' images, so the number of functions is also the index of the first axis icon.
void TFGraphiques::MakeSupprColThickFunc()
{
    TBImageListSupprColThickFunc.clear();
    for (const auto &f : Core.Functions.Functions)
        TBImageListSupprColThickFunc.append(functionIcon(*f, true));
    AppendAxisIcons(TBImageListSupprColThickFunc);
}

// The index counts from 0 here, unlike the menu numbers, so callers pass their number minus one.
// Without such a function the existing images are kept, since the list is cleared after the check.
void TFGraphiques::MakeTBImageListFunctionPointSize(int index)
{
    CFcomposite *f = functionAt(Core.Functions, index + 1);
    if (!f)
        return;
    TBImageListFunctionPointSize.clear();
    const int shape = f->PointShape;
    // Half-extent of a symbol relative to PointSymbolSize: the disc that stands for shape 0 needs
    // far less room than the other shapes.
    const double scale = shape == 0 ? 0.5 : 2.0;
    int largest = 0;
    for (int s = 1; s <= PointSizeCount; ++s)
        largest = std::max(largest, RoundToInt32(2 * scale * PointSymbolSize(s) + 1));
    // The largest symbol sets one side for the whole series, with a margin of a pixel at each
    // edge, so the icons share a size and a centre. If the largest PointSymbolSize were 3, a shape
    // other than 0 would need 2 * 2 * 3 + 1 = 13 pixels, giving side 15 and centre 7.
    const int side = std::max(IconSide, largest + 2);
    const int centre = side / 2;
    TSymbolPen symbols;
    for (int s = 1; s <= PointSizeCount; ++s) {
        QImage image = whiteIcon(side);
        if (shape == 0) {
            // A single pixel on the screen: a disc of the size's extent here.
            TImageCanvas canvas(&image);
            GPDrawDisc(canvas, {double(centre), double(centre)}, 0.5 * PointSymbolSize(s),
                       TColor(f->PointColor), true);
        } else {
            symbols.draw(image, shape, s, TColor(f->PointColor), centre, centre);
        }
        TBImageListFunctionPointSize.append(image);
    }
}

// Rebuilds the shared attribute submenus, then adds one submenu per function. The window's main
// functions menu is emptied and its icons are redrawn first; another container is not cleared
// here, so items are added to what it already holds.
void TFGraphiques::MakeTToolBarFunctions(QMenu *container)
{
    if (!container)
        return;
    MakeTToolBarFunctionPointAttributes();
    MakeTToolBarFunctionErrPointAttributes(TBSubmenuItemFunctionErrorStatMode, 0);
    MakeTToolBarFunctionErrPointAttributes(TBSubmenuItemFunctionErrorSystUpMode, 1);
    MakeTToolBarFunctionErrPointAttributes(TBSubmenuItemFunctionErrorSystDownMode, 2);

    const int n = Core.Functions.FunctionCount();
    if (container == TBSubmenuItemFunctions) {
        MakeColThickFunc();
        AppendAxisIcons(TBImageListColThickFunc);
        // Undoes the disabling done below when the list was empty at an earlier build.
        container->setEnabled(true);
        ClearMenuItems(container);
    }
    if (n == 0) {
        if (TBSubmenuItemFunctions)
            TBSubmenuItemFunctions->setEnabled(false);
        return;
    }
    const bool antiAliasing = options().AntiAliasingOn;
    const bool optimised = options().BOPTIMISEDGRAPHFUNCTIONS;
    for (int k = 1; k <= n; ++k) {
        // This reference is used while building only. The callbacks below capture the number k and
        // look the function up again, because the list may have changed by the time a menu opens.
        CFcomposite &f = *Core.Functions.Functions[size_t(k - 1)];
        const bool discrete = f.Nature == fnDiscret;

        // The function's item.
        const QString text = f.GetExpressionText();
        QString fitted;
        // The caption may be shortened to fit. In that case the whole expression goes into a
        // tooltip, which a QMenu shows only once tooltips are switched on for it.
        const bool cut = FitExpressionCaption(font(), text, fitted);
        auto *item = new QMenu(container);
        const QString number = FormatInteger(k);
        item->setTitle(QStringLiteral("F") + number + QStringLiteral(" [ ") + fitted);
        QAction *itemAction = item->menuAction();
        // The size of the tag is the function number throughout this submenu, but its sign varies:
        // the function, colour, error-bar and order items carry k, while the line, width, style,
        // cap, points and parameter items carry -k. Handlers that accept both signs take the
        // absolute value.
        SetItemTag(itemAction, k);
        itemAction->setData(k); // the order items read the function from here
        showImage(itemAction, TBImageListColThickFunc, k - 1);
        if (cut) {
            itemAction->setToolTip(QStringLiteral("F") + number + QStringLiteral("[") + text
                                   + QStringLiteral("]"));
            container->setToolTipsVisible(true);
        }
        item->installEventFilter(FunctionComboClicks);
        // The submenus below are shared by all functions, so their check marks and targets must be
        // brought up to date each time this function's menu opens.
        connect(item, &QMenu::aboutToShow, this, [this, item] { TBSubmenuItemEPAISSCOLXXXPopup(item->menuAction()); });
        connect(item, &QMenu::hovered, this, [this](QAction *a) { TBSubmenuItemFunctionPenModeSolidPointSelect(a); });
        container->addMenu(item);

        // 1 the line, with its colour, width, dash style and dash cap.
        QMenu *line = NamedMenu(LineName, QString(), item);
        item->addMenu(line);
        SetItemTag(line->menuAction(), -k);
        showImage(line->menuAction(), TBImageListFunctionPenMode, 0);
        // Tabulated data have no line, so the item is disabled and stays unchecked for them
        // whatever the pen mode says.
        line->menuAction()->setEnabled(!discrete);
        MakeDropDownCombo(line->menuAction(), !discrete && (f.PenMode == 0 || f.PenMode == 2));
        connect(line->menuAction(), &QAction::triggered, this,
                [this, a = line->menuAction()] { TBSubmenuItemFunctionPenModeClick(a); });

        QMenu *colour = LinkSubitems(line, QString(), QString(), TBSubmenuItemCol, [this, k](QMenu *m) {
            // The number is looked up again on opening; if the function no longer exists, the
            // palette keeps its previous target.
            if (CFcomposite *g = functionAt(Core.Functions, k)) {
                TBToolBarColorsBeforePopup(m->menuAction(), TColor(g->Color));
                PopupTargetItem = m->menuAction();
            }
        });
        // Positive, because the colour item becomes PopupTargetItem and its tag is passed to
        // functionAt without taking the absolute value.
        SetItemTag(colour->menuAction(), k);
        showImage(colour->menuAction(), TBImageListColors, 0);

        // The thickness, style and cap callbacks give the function's own item as target instead of
        // the linked submenu, because that item has the positive number.
        QMenu *width = LinkSubitems(line, QString(), QString(), TBSubmenuItemThickness, [this, k, itemAction](QMenu *) {
            if (CFcomposite *g = functionAt(Core.Functions, k))
                TBToolBarEpaisseursBeforePopup(itemAction, g->Width);
        });
        SetItemTag(width->menuAction(), -k);
        showImage(width->menuAction(), TBImageListFunctionPenModeFirst, 0);

        QMenu *style = LinkSubitems(line, QString(), QString(), TBSubmenuItemLineStyle, [this, k, itemAction](QMenu *) {
            if (CFcomposite *g = functionAt(Core.Functions, k))
                TBToolBarLineStyleBeforePopup(itemAction, g->LineStyle);
        });
        SetItemTag(style->menuAction(), -k);
        showImage(style->menuAction(), TBImageListFunctionPenModeFirst, 1);
        style->menuAction()->setEnabled(antiAliasing);

        QMenu *cap = LinkSubitems(line, QString(), QString(), TBSubmenuItemDashCap, [this, k, itemAction](QMenu *) {
            if (CFcomposite *g = functionAt(Core.Functions, k)) {
                // The cap template is shared, so its state is set for this function on opening:
                // caps need a dashed style, that is a LineStyle other than 0, and anti-aliasing.
                // The item's own state, set below, dates from the last build.
                if (TBSubmenuItemDashCap)
                    TBSubmenuItemDashCap->setEnabled(g->LineStyle != 0 && options().AntiAliasingOn);
                TBToolBarDashCapBeforePopup(itemAction, g->DashCap);
            }
        });
        SetItemTag(cap->menuAction(), -k);
        showImage(cap->menuAction(), TBImageListFunctionPenModeFirst, 2);
        cap->menuAction()->setEnabled(antiAliasing && f.LineStyle != 0);

        // 2 the points.
        QMenu *points = LinkSubitems(item, PointsName, QString(), TBSubmenuItemFunctionPenModePoint,
                                     [this](QMenu *m) { TBSubmenuItemFunctionPointSymbolSizePopup(m); });
        SetItemTag(points->menuAction(), -k);
        showImage(points->menuAction(), TBImageListFunctionPenMode, 1);
        MakeDropDownCombo(points->menuAction(), f.PenMode == 1 || f.PenMode == 2);
        connect(points->menuAction(), &QAction::triggered, this,
                [this, a = points->menuAction()] { TBSubmenuItemFunctionPenModeClick(a); });

        // 3 the error bars.
        QMenu *errors = LinkSubitems(item, ErrorsName, QString(), TBSubmenuItemFunctionPenModeError,
                                     [this](QMenu *m) { TBSubmenuItemFunctionPointSymbolSizePopup(m); });
        SetItemTag(errors->menuAction(), k);
        showImage(errors->menuAction(), TBImageListFunctionPenMode, 2);
        // Error bars need tabulated data with more than one value per point. Counts 2, 3 and 4 are
        // told apart when the item is hovered.
        errors->menuAction()->setEnabled(discrete && f.HistPointCount > 1);
        // The check mark comes from the function's own answer, not from a flag kept by the menu.
        MakeDropDownCombo(errors->menuAction(), f.UpdateShowErrors());
        errors->installEventFilter(FunctionComboClicks);
        connect(errors->menuAction(), &QAction::triggered, this,
                [this, a = errors->menuAction()] { TBSubmenuItemFunctionPenModeErrorXXXClick(a); });
        connect(errors, &QMenu::hovered, this, [this](QAction *a) { TBSubmenuItemFunctionPenModeSolidPointSelect(a); });

        // 4 the parameters of a function that depends on stored constants or operators.
        QMenu *param = NamedMenu(ParamName, QString(), item);
        item->addMenu(param);
        SetItemTag(param->menuAction(), -k);
        showImage(param->menuAction(), TBImageListFunctionPenMode, 8);
        const bool usesConstants = f.UsesConstants();
        const bool usesOperators = f.UsesVariableOperators();
        // Stored constants can be modified only while optimisation is off; variable operators can
        // be modified in either case. A function using both therefore stays enabled with
        // optimisation on, and the tooltip below explains just the case where optimisation alone
        // blocks the item.
        param->menuAction()->setEnabled((usesConstants && !optimised) || usesOperators);
        if (usesConstants && optimised && !usesOperators) {
            param->menuAction()->setToolTip(QStringLiteral(
                "disponible uniquement si l'option \"optimisation du tracé des fonctions est désactivée\""));
            item->setToolTipsVisible(true);
        }
        auto *modify = new TToolbarItem(param);
        modify->setObjectName(ParamModifyName);
        modify->setText(QStringLiteral("modifier..."));
        // Negative like its parent's tag; TBSubMenuItemFunctionModifyParamClick negates it to get
        // the number back.
        modify->Tag = -k;
        showImage(modify, TBImageListFunctionPenMode, 9);
        param->addAction(modify);
        // The multi-constant dialog may not exist in this build.
        modify->setEnabled(bool(multiConstantDialogFactory()));
        connect(modify, &QAction::triggered, this, [this, modify] { TBSubMenuItemFunctionModifyParamClick(modify); });

        // 5, 6 the drawing order.
        item->addSeparator();
        // The callback receives the function's whole submenu rather than the order menu, because
        // the number is stored as data on that submenu's action.
        QMenu *order = LinkSubitems(item, OrderName, QString(), TBSubmenuItemObjectOrdre,
                                    [this, item](QMenu *) { TBSubMenuItemFunctionContainerOnPopup(item); });
        SetItemTag(order->menuAction(), k);
        order->menuAction()->setIcon(menuIconOf(FunctionOrderIcon));
    }
}

// Adds one removal item per function without emptying the container, so a caller that rebuilds a
// menu must clear it first. The main functions menu also gets its icons redrawn and its enabled
// state set.
void TFGraphiques::MakeTToolBarSupprFunctions(QMenu *container)
{
    if (!container)
        return;
    const int n = Core.Functions.FunctionCount();
    if (container == TBSubmenuItemFunctions) {
        MakeColThickFunc();
        AppendAxisIcons(TBImageListColThickFunc);
        container->setEnabled(n > 0);
    }
    if (n == 0) {
        if (TBSubmenuItemFunctions)
            TBSubmenuItemFunctions->setEnabled(false);
        return;
    }
    // The context menu needs the verb in each caption, so function 2 reads "Supprimer F2 [ ..."
    // there and "n°2 [ ..." elsewhere.
    const bool popup = container == TBSubmenuItemPopup;
    for (int k = 1; k <= n; ++k) {
        const QString text = Core.Functions.Functions[size_t(k - 1)]->GetExpressionText();
        QString fitted;
        const bool cut = FitExpressionCaption(font(), text, fitted);
        // The tag is the number counted from 1 that TBItemSupprFunctionClick expects; the image
        // index is one less.
        TToolbarItem *item = AddToolbarItem(container, k, k - 1, 1);
        const QString number = FormatInteger(k);
        item->setText((popup ? QStringLiteral("Supprimer F") : QStringLiteral("n°")) + number
                      + QStringLiteral(" [ ") + fitted);
        if (cut) {
            item->setToolTip(QStringLiteral("n°") + number + QStringLiteral(" [ ") + text + QStringLiteral(" ]"));
            container->setToolTipsVisible(true);
        }
        // This method does not redraw the crossed icons. MakeSupprColThickFunc must have run since
        // the last change of the functions for the pictures to match.
        showImage(item, TBImageListSupprColThickFunc, k - 1);
        connect(item, &QAction::triggered, this, [this, item] { TBItemSupprFunctionClick(item); });
    }
}

// Clears and recreates the menu items, including those of the shared symbol and size submenus. A
// handler must read what it needs from its sender before calling this and leave the sender alone
// afterwards.
void TFGraphiques::RebuildFunctionMenus()
{
    MakeTToolBarFunctions(TBSubmenuItemFunctions);
    FunctionsRefreshColorsToolWindow();
}

// ---------------------------------------------------------------- opening

void TFGraphiques::TBSubmenuItemEPAISSCOLXXXPopup(QAction *sender)
{
    if (!sender)
        return;
    // Colour and thickness are prepared for any sender. The line style, cap, pen mode and order
    // steps further down need a function and are skipped when the tag names none.
    TBSubmenuItemCOLXXXPopup(sender);
    TBSubmenuItemEPAISSXXXPopup(sender);
    const bool antiAliasing = options().AntiAliasingOn;
    if (CFcomposite *f = functionAt(Core.Functions, ItemTag(sender))) {
        TBToolBarLineStyleBeforePopup(sender, f->LineStyle);
        if (TBSubmenuItemDashCap)
            TBSubmenuItemDashCap->setEnabled(f->LineStyle != 0 && antiAliasing);
        TBToolBarDashCapBeforePopup(sender, f->DashCap);
        TBToolBarFunctionPenModeBeforePopup(sender, f->PenMode);
        TBSubMenuItemFunctionContainerOnPopup(sender->menu());
    }
    if (TBSubmenuItemLineStyle)
        TBSubmenuItemLineStyle->setEnabled(antiAliasing);
}

void TFGraphiques::TBToolBarFunctionPenModeBeforePopup(QAction *target, int mode)
{
    if (TBSubmenuItemFunctionPenMode) {
        const QList<QAction *> items = TBSubmenuItemFunctionPenMode->actions();
        for (int i = 0; i < items.size(); ++i)
            items[i]->setChecked(i == mode);
    }
    ThicknessTargetItem = target;
}

// Runs when an item is hovered, before its submenu is used. It loads the shared error-bar items
// with the state of the function concerned, points the palette at the right colour and leaves the
// function number on the palette target for the click handlers.
void TFGraphiques::TBSubmenuItemFunctionPenModeSolidPointSelect(QAction *item)
{
    if (!item)
        return;
    TGraphFunctionList &list = Core.Functions;
    auto is = [item](QMenu *templ, const QString &name) {
        return (templ && item == templ->menuAction()) || item->objectName() == name;
    };
    // Selects the current colour in the palette and makes the given menu the palette target. The
    // tag is not set here but once at the end of the method.
    auto prepare = [this](QMenu *target, int32_t colour) {
        if (!target)
            return;
        TBToolBarColorsBeforePopup(target->menuAction(), TColor(colour));
        PopupTargetItem = target->menuAction();
    };

    if (isFunctionItem(item, ErrorsName)) {
        if (CFcomposite *f = functionAt(list, ItemTag(item))) {
            const int c = f->HistPointCount;
            // A count of 2 means statistical errors alone, 3 systematic errors alone and 4 both.
            // With 3, for example, the statistical item is disabled and the up and down items are
            // enabled.
            const bool stat = c == 2 || c == 4, syst = c == 3 || c == 4;
            for (auto [menu, on] : {std::pair{TBSubmenuItemFunctionErrorStat, stat},
                                    std::pair{TBSubmenuItemFunctionErrorSystUp, syst},
                                    std::pair{TBSubmenuItemFunctionErrorSystDown, syst}})
                if (menu)
                    menu->menuAction()->setEnabled(on);
            item->setChecked(f->UpdateShowErrors());
            for (auto [kind, mode, on] :
                 {std::tuple{TBSubmenuItemFunctionErrorStat, TBSubmenuItemFunctionErrorStatMode, f->GetShowErrorStat()},
                  std::tuple{TBSubmenuItemFunctionErrorSystUp, TBSubmenuItemFunctionErrorSystUpMode,
                             f->GetShowErrorSystUp()},
                  std::tuple{TBSubmenuItemFunctionErrorSystDown, TBSubmenuItemFunctionErrorSystDownMode,
                             f->GetShowErrorSystDown()}})
                for (QMenu *m : {kind, mode})
                    if (m)
                        m->menuAction()->setChecked(on);
            prepare(TBSubmenuItemFunctionPenModeError, f->ErrorStatColor);
        }
    }

    // The function's own items carry its number; the template's items act on the function
    // the palette target names.
    const bool own = isFunctionItem(item, LineName) || isFunctionItem(item, PointsName)
                     || isFunctionItem(item, ErrorsName) || isFunctionItem(item, ParamName);
    // For a template item the number must be read here, before prepare replaces PopupTargetItem
    // with a menu that may still carry another function's tag.
    const int i = own ? std::abs(ItemTag(item)) : ItemTag(PopupTargetItem);
    CFcomposite *f = functionAt(list, i);
    if (!f)
        return;
    if (is(TBSubmenuItemFunctionPenModeSolid, LineName))
        prepare(TBSubmenuItemFunctionPenModeSolid, f->Color);
    else if (is(TBSubmenuItemFunctionPenModePoint, PointsName))
        prepare(TBSubmenuItemFunctionPointColor, f->PointColor);
    else if (is(TBSubmenuItemFunctionErrorStat, QStringLiteral("TBSubmenuItemFunctionErrorStat")))
        prepare(TBSubmenuItemFunctionErrorStatColor, f->ErrorStatColor);
    else if (is(TBSubmenuItemFunctionErrorSystUp, QStringLiteral("TBSubmenuItemFunctionErrorSystUp")))
        prepare(TBSubmenuItemFunctionErrorSystUpColor, f->ErrorSystUpColor);
    else if (is(TBSubmenuItemFunctionErrorSystDown, QStringLiteral("TBSubmenuItemFunctionErrorSystDown")))
        prepare(TBSubmenuItemFunctionErrorSystDownColor, f->ErrorSystDownColor);
    // Passes the number on to the current target. This also matters for the parameter item, which
    // matches none of the colour cases: the existing target then takes over this function's
    // number.
    if (PopupTargetItem)
        SetItemTag(PopupTargetItem, i);
}

// Prepares the shared symbol, size and colour submenus for the function whose points or error-bar
// menu is opening. A linked item gives the number through its own tag, another menu through the
// current palette target.
void TFGraphiques::TBSubmenuItemFunctionPointSymbolSizePopup(QMenu *item)
{
    const QAction *a = item ? item->menuAction() : nullptr;
    const bool own = isFunctionItem(a, PointsName) || isFunctionItem(a, ErrorsName);
    const int i = own ? std::abs(ItemTag(a)) : ItemTag(PopupTargetItem);
    CFcomposite *f = functionAt(Core.Functions, i);
    if (!f)
        return;
    if (TBSubmenuItemFunctionPointSymbol)
        for (QAction *s : TBSubmenuItemFunctionPointSymbol->actions())
            if (dynamic_cast<TToolbarItem *>(s) && !s->property("IsNothing").toBool())
                s->setChecked(ItemTag(s) == f->PointShape);
    if (TBSubmenuItemFunctionPointSize) {
        const QList<QAction *> sizes = TBSubmenuItemFunctionPointSize->actions();
        const int n = f->PointSize;
        // The size images and check marks are refreshed only for a size that has an item. Size 5
        // checks the item at position 4.
        if (n >= 1 && n <= sizes.size()) {
            // Redrawn on each opening because the shared list may still show the shape and colour
            // of another function.
            MakeTBImageListFunctionPointSize(i - 1);
            for (int k = 0; k < sizes.size(); ++k) {
                showImage(sizes[k], TBImageListFunctionPointSize, k);
                sizes[k]->setChecked(k == n - 1);
            }
        }
        // Shape 0 is a single pixel on the plot, so a size would have no effect on it.
        TBSubmenuItemFunctionPointSize->menuAction()->setEnabled(f->PointShape != 0);
    }
    if (TBSubmenuItemFunctionPointColor) {
        TBToolBarColorsBeforePopup(TBSubmenuItemFunctionPointColor->menuAction(), TColor(f->PointColor));
        PopupTargetItem = TBSubmenuItemFunctionPointColor->menuAction();
    }
    // Needed after the target changed just above: the symbol, size and error handlers read the
    // function number from this tag.
    SetItemTag(PopupTargetItem, i);
}

// ---------------------------------------------------------------- clicks

void TFGraphiques::TBSubmenuItemFunctionPenModeClick(QAction *sender)
{
    if (!sender)
        return;
    const bool line = isFunctionItem(sender, LineName)
                      || (TBSubmenuItemFunctionPenModeSolid && sender == TBSubmenuItemFunctionPenModeSolid->menuAction());
    const bool points = isFunctionItem(sender, PointsName)
                        || (TBSubmenuItemFunctionPenModePoint && sender == TBSubmenuItemFunctionPenModePoint->menuAction());
    if (!line && !points)
        return;
    const bool own = isFunctionItem(sender, LineName) || isFunctionItem(sender, PointsName);
    // The number comes from the item itself when it belongs to a function's menu, and from the
    // palette target when it belongs to the template.
    const int i = own ? std::abs(ItemTag(sender)) : ItemTag(PopupTargetItem);
    CFcomposite *f = functionAt(Core.Functions, i);
    if (!f)
        return;
    // The click has toggled the check mark already: it tells what the user asked for.
    const bool on = sender->isChecked();
    const int mode = f->PenMode;
    if (line) {
        // Pen mode 0 is the line, 1 the points and 2 both. Removing the line leaves the points,
        // even if they were not shown, so the function never vanishes from the plot. Starting from
        // 2, unchecking the line gives 1, and checking it again gives 2.
        if (!on && (mode == 2 || mode == 0))
            f->SetPenMode(1);
        else if (on && mode == 1)
            f->SetPenMode(2);
        // Set again from the resulting mode, so that the mark shows what is drawn even when the
        // click changed nothing.
        sender->setChecked(f->PenMode == 0 || f->PenMode == 2);
    } else {
        // Tabulated data are drawn as points: they keep them.
        if (f->Nature != fnDiscret) {
            if (!on && (mode == 2 || mode == 1))
                f->SetPenMode(0);
            else if (on && mode == 0)
                f->SetPenMode(2);
        }
        // For tabulated data the click had already cleared the mark although the mode did not
        // change; this puts it back.
        sender->setChecked(f->PenMode == 1 || f->PenMode == 2);
    }
    RedrawObjects();
}

namespace {

// After a point attribute changed: a function drawn as a line only shows its points too.
void pointsShown(CFcomposite &f, QMenu *pointTemplate)
{
    // Modes 1 and 2 already show the points. Going to 2 rather than 1 keeps the line visible.
    if (f.PenMode == 0) {
        f.SetPenMode(2);
        if (pointTemplate)
            pointTemplate->menuAction()->setChecked(true);
    }
}

} // namespace

void TFGraphiques::TBSubItemFunctionPointSymbolClick(QAction *sender)
{
    if (!dynamic_cast<TToolbarItem *>(sender))
        return;
    // The number is copied now because RebuildFunctionMenus recreates the items, and it is needed
    // once more after that call.
    const int i = ItemTag(PopupTargetItem);
    CFcomposite *f = functionAt(Core.Functions, i);
    if (!f)
        return;
    const int shape = std::clamp(ItemTag(sender), 0, PointSymbolCount - 1);
    f->SetPointShape(uint8_t(shape));
    if (TBSubmenuItemFunctionPointSize)
        TBSubmenuItemFunctionPointSize->menuAction()->setEnabled(shape != 0);
    pointsShown(*f, TBSubmenuItemFunctionPenModePoint);
    RedrawObjects();
    RebuildFunctionMenus();
    // The size images depend on the shape, so they are drawn again for the symbol just chosen.
    MakeTBImageListFunctionPointSize(i - 1);
}

void TFGraphiques::TBSubItemFunctionPointSizeClick(QAction *sender)
{
    if (!dynamic_cast<TToolbarItem *>(sender))
        return;
    const int i = ItemTag(PopupTargetItem);
    CFcomposite *f = functionAt(Core.Functions, i);
    if (!f)
        return;
    // The tag counts from 0 and sizes from 1, so the first item gives size 1 and the last one 13.
    f->SetPointSize(std::clamp(ItemTag(sender) + 1, 1, PointSizeCount));
    if (TBSubmenuItemFunctionPointSize)
        TBSubmenuItemFunctionPointSize->menuAction()->setEnabled(f->PointShape != 0);
    pointsShown(*f, TBSubmenuItemFunctionPenModePoint);
    RedrawObjects();
    RebuildFunctionMenus();
    MakeTBImageListFunctionPointSize(i - 1);
}

void TFGraphiques::TBSubItemFunctionErrPointSymbolClick(QAction *sender)
{
    if (!sender)
        return;
    const int i = ItemTag(PopupTargetItem);
    CFcomposite *f = functionAt(Core.Functions, i);
    // Read before the rebuild below, which clears the submenu this item belongs to.
    const int t = ItemTag(sender);
    if (!f || t < 1 || t > 9)
        return;
    auto carry = [](QMenu *kind, QMenu *mode, bool on) {
        for (QMenu *m : {kind, mode})
            if (m)
                m->menuAction()->setChecked(on);
    };
    // Tags 1 to 3, 4 to 6 and 7 to 9 are the three kinds, and subtracting the first tag of the
    // kind gives the style. Tag 5 is systematic up with style 5 - 4 = 1.
    if (t <= 3) {
        f->SetErrorStatStyle(uint8_t(t - 1));
        // Choosing a symbol also switches that error bar on, so the choice is visible without a
        // second click.
        f->SetShowErrorStat(true);
        carry(TBSubmenuItemFunctionErrorStat, TBSubmenuItemFunctionErrorStatMode, f->GetShowErrorStat());
    } else if (t <= 6) {
        f->SetErrorSystUpStyle(uint8_t(t - 4));
        f->SetShowErrorSystUp(true);
        carry(TBSubmenuItemFunctionErrorSystUp, TBSubmenuItemFunctionErrorSystUpMode, f->GetShowErrorSystUp());
    } else {
        f->SetErrorSystDownStyle(uint8_t(t - 7));
        f->SetShowErrorSystDown(true);
        carry(TBSubmenuItemFunctionErrorSystDown, TBSubmenuItemFunctionErrorSystDownMode,
              f->GetShowErrorSystDown());
    }
    // The general switch is turned on as well; the mark below then follows what the function
    // reports, not what was asked.
    f->SetShowErrors(true);
    if (TBSubmenuItemFunctionPenModeError)
        TBSubmenuItemFunctionPenModeError->menuAction()->setChecked(f->UpdateShowErrors());
    RedrawObjects();
    RebuildFunctionMenus();
    MakeTBImageListFunctionPointSize(i - 1);
}

// Handles the general error-bar item and the check boxes of the three kinds. Any other sender
// leaves the function and the plot unchanged.
void TFGraphiques::TBSubmenuItemFunctionPenModeErrorXXXClick(QAction *sender)
{
    if (!sender)
        return;
    const bool own = isFunctionItem(sender, ErrorsName);
    // No absolute value is needed: a function's error-bar item carries the positive number, unlike
    // its line and points items.
    const int i = own ? ItemTag(sender) : ItemTag(PopupTargetItem);
    CFcomposite *f = functionAt(Core.Functions, i);
    if (!f)
        return;
    auto of = [sender](QMenu *kind, QMenu *mode) {
        return (kind && sender == kind->menuAction()) || (mode && sender == mode->menuAction());
    };
    // The click has toggled the check mark already: the new state is the opposite of the old.
    const bool on = sender->isChecked();
    if (own || (TBSubmenuItemFunctionPenModeError && sender == TBSubmenuItemFunctionPenModeError->menuAction())) {
        f->SetShowErrors(on);
        sender->setChecked(f->UpdateShowErrors());
    } else if (of(TBSubmenuItemFunctionErrorStat, TBSubmenuItemFunctionErrorStatMode)) {
        f->SetShowErrorStat(on);
    } else if (of(TBSubmenuItemFunctionErrorSystUp, TBSubmenuItemFunctionErrorSystUpMode)) {
        f->SetShowErrorSystUp(on);
    } else if (of(TBSubmenuItemFunctionErrorSystDown, TBSubmenuItemFunctionErrorSystDownMode)) {
        f->SetShowErrorSystDown(on);
    } else {
        return;
    }
    // All three states are read back from the function, whichever switch was clicked, so the
    // shared marks agree with the function rather than with the click.
    for (auto [kind, mode, shown] :
         {std::tuple{TBSubmenuItemFunctionErrorStat, TBSubmenuItemFunctionErrorStatMode, f->GetShowErrorStat()},
          std::tuple{TBSubmenuItemFunctionErrorSystUp, TBSubmenuItemFunctionErrorSystUpMode, f->GetShowErrorSystUp()},
          std::tuple{TBSubmenuItemFunctionErrorSystDown, TBSubmenuItemFunctionErrorSystDownMode,
                     f->GetShowErrorSystDown()}})
        for (QMenu *m : {kind, mode})
            if (m)
                m->menuAction()->setChecked(shown);
    // Switching one kind can change the overall answer, so the function's own item takes its mark
    // from it once the changes are done.
    if (own)
        sender->setChecked(f->UpdateShowErrors());
    RedrawObjects();
}

void TFGraphiques::TBSubmenuItemFunctionErrorModeSelect(QMenu *sender)
{
    CFcomposite *f = functionAt(Core.Functions, ItemTag(PopupTargetItem));
    if (!sender || !f)
        return;
    // base is the tag of the first symbol of the kind, so an item is checked when its tag minus
    // base equals the style. With systematic up and style 2, the item with tag 6 is checked. This
    // mirrors the decoding in TBSubItemFunctionErrPointSymbolClick.
    int style = -1, base = 0;
    if (sender == TBSubmenuItemFunctionErrorStatMode) {
        style = f->ErrorStatStyle;
        base = 1;
    } else if (sender == TBSubmenuItemFunctionErrorSystUpMode) {
        style = f->ErrorSystUpStyle;
        base = 4;
    } else if (sender == TBSubmenuItemFunctionErrorSystDownMode) {
        style = f->ErrorSystDownStyle;
        base = 7;
    } else {
        return;
    }
    for (QAction *a : sender->actions())
        if (dynamic_cast<TToolbarItem *>(a))
            a->setChecked(ItemTag(a) - base == style);
}

// Sets one pen mode exclusively, unlike TBSubmenuItemFunctionPenModeClick, which combines line and
// points. The item is recognised by its object name, so renaming it in buildFunctionMenus would
// silently disable it here.
void TFGraphiques::TToolBarSubFunctionPenModeItemClick(QAction *sender)
{
    CFcomposite *f = functionAt(Core.Functions, ItemTag(PopupTargetItem));
    if (!sender || !f)
        return;
    const QString name = sender->objectName();
    // Tabulated data have no line to draw: they keep their points.
    if (name == QLatin1String("TBItemFunctionPenModeSolid") && f->Nature != fnDiscret)
        f->SetPenMode(0);
    else if (name == QLatin1String("TBSubmenuItemFunctionPenModePoint"))
        f->SetPenMode(1);
    RedrawObjects();
    RebuildFunctionMenus();
    // Both the main window and the clone have their colours window refreshed. The cast gives
    // nullptr when a window does not exist or is of another type, and it is then skipped.
    for (int number : {int(gwMain2D), int(gwClone2D)})
        if (auto *w = dynamic_cast<TFGraphiques *>(graphWindow(number)))
            w->RefreshColorsToolWindow();
}

void TFGraphiques::TBSubMenuItemFunctionModifyParamClick(QAction *sender)
{
    const int k = isFunctionItem(sender, ParamModifyName) ? -ItemTag(sender) : ItemTag(PopupTargetItem);
    // The number is checked as 1 to the function count, then passed on counted from 0.
    if (k >= 1 && k <= Core.Functions.FunctionCount())
        ModifyFCompositeParam(k - 1, EditorPopupPoint);
}

// Removes the text entry behind a function rather than the function alone, then brings the
// entries, buttons, views and menus back in line. If no pair names the function, nothing changes.
void TFGraphiques::TBItemSupprFunctionClick(QAction *sender)
{
    const int k = ItemTag(sender);
    // The entry that drew the function: the last pair that names it.
    const auto &pairs = Core.Functions.EntryFunctionPairs;
    // Pairs hold an entry index and a function index, both from 0, so function 3 is searched as
    // second == 2. The reverse search returns the latest match.
    const auto found = std::find_if(pairs.rbegin(), pairs.rend(),
                                    [k](const std::pair<int, int> &p) { return p.second + 1 == k; });
    if (found == pairs.rend())
        return;
    // Copied out of the pair, because the entries are updated further down and the iterator should
    // not be relied on after that.
    const int e = found->first;
    TabTextIndiceDeleteTextIndex(e);
    QStringList &texts = *EntryTexts();
    int &current = *CurrentEntry();
    // The entry index is checked before the text is removed, and the current index changes only
    // together with the list.
    if (e >= 0 && e < texts.size()) {
        // Keeps the same entry current when an earlier one goes: with current at 2, removing entry
        // 0 makes it 1. If the current entry itself is removed, the index stays and designates the
        // next text, or lies past the end when it was the last.
        texts.removeAt(e);
        if (e < current)
            --current;
    }
    UpdateEntrees(true);
    // Covers that last case: the button is enabled only while the current index still names an
    // existing text.
    TBItemEffacerEntreeCours->setEnabled(current >= 0 && current < texts.size());
    // With no text left there is nothing to edit, so the entry controls are disabled as well.
    if (texts.isEmpty())
        DisableEntryControls();
    RefreshEntryView(clone_ ? evGraph2DClone : evGraph2D, true);
    // The tooltip repeats the edited text, so it is renewed once the entry view has been
    // refreshed; one still on screen is hidden.
    RichEditFonction->setToolTip(RichEditFonction->Text());
    QToolTip::hideText();
    UpdateCursorAndBlockPos(true);
    RefreshColorsToolWindow();
    // The menus must no longer offer the function that went (nor the old numbers).
    RebuildFunctionMenus();
}

} // namespace jorvane
