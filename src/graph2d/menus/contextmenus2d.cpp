// The graph's context menus: the element pick under a pixel of the graph image, its hint and
// hand cursor, and the menu or editor it opens.
#include "graph2d/menus/contextmenus2d.h"

#include "common/program/dialogs.h"
#include "common/program/options.h"
#include "common/maths/rounding.h"
#include "controls/popups/toolbaritem.h"
#include "drawing/arrows/arrowobject.h"
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/zones/fillzoneobject.h"
#include "drawing/groups/groupobject.h"
#include "drawing/objects/objecttables.h"
#include "drawing/objects/selectobject.h"
#include "drawing/text/textobject.h"
#include "graph2d/plot/axes2d.h"
#include "graph2d/plot/containfunction.h"
#include "graph2d/window/tfgraphiques.h"
#include "language/compiled/cfcomposite.h"
#include "platform/qtcolor.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace jorvane {

namespace {

// Distances of the pick, in pixels: the base tolerance, the axis band (also the axis ends and
// the x mark spacing below which the band rule applies), the y mark spacing, the axis line
// inside the band.
constexpr int BaseTolerance = 7;
// The band is 14 pixels. Tests against it are strict, so a distance of 13 is inside and 14 is
// outside, except for the axis ends, which accept 14 as well.
constexpr int BandTolerance = 2 * BaseTolerance;
constexpr int YSpacingTolerance = 3 * BaseTolerance;
// Integer division gives 3, so under the band rule distances 0 to 2 pick the axis line and 3 to 13
// pick its marks.
constexpr int LineTolerance = BaseTolerance / 2;

// No bad entry met in the display order.
constexpr int NoBadEntry = INT_MIN;

// Returned by reference so that the setter can replace the stored factory. The static is built on
// first use and starts empty, which means no frame editor can be opened.
TGraphAxisPopupFactory &axisPopupFactory()
{
    static TGraphAxisPopupFactory factory;
    return factory;
}

// Catches the choice made in a menu while it runs, so that its command runs after the pick
// instead of inside the menu's loop: a release on an item, or Enter on the active one, closes
// every open menu and keeps the item.
class TMenuChoiceCatcher final : public QObject {
public:
    // A QPointer, so it reads as null if the action is destroyed before the menu's caller looks at
    // it.
    QPointer<QAction> Chosen;

protected:
    // Installed on the application, so it sees the events of all objects and lets through those of
    // anything but a QMenu. Returning true keeps the event from the menu, which then does not run
    // the item itself; returning false leaves the menu its normal behaviour.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *menu = qobject_cast<QMenu *>(watched);
        if (!menu)
            return false;
        QAction *a = nullptr;
        switch (event->type()) {
        // The press is only remembered, not consumed. It lets the release below be matched to the
        // menu where the button went down.
        case QEvent::MouseButtonPress:
            pressed_ = menu;
            return false;
        case QEvent::MouseButtonRelease:
            // A release without a press in the same menu is left to Qt, for instance when the
            // button was already down as the menu appeared, or when the user drags from a menu
            // into its submenu.
            if (pressed_ != menu)
                return false;
            a = menu->actionAt(static_cast<QMouseEvent *>(event)->position().toPoint());
            break;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Space &&
                key != Qt::Key_Select)
                return false;
            // The keyboard has no position, so the item is the highlighted one. It may be null,
            // which the test below handles.
            a = menu->activeAction();
            break;
        }
        default: return false;
        }
        // A plain submenu item opens its submenu; a submenu item with a check mark is also a
        // command of its own.
        if (!a || a->isSeparator() || !a->isEnabled() || !a->isVisible() || (a->menu() && !a->isCheckable()))
            return false;
        Chosen = a;
        // Hiding the topmost popup uncovers its parent, so repeating this closes a submenu first
        // and then the menus above it. The limit of 64 keeps the loop finite if a popup stays
        // active after being hidden.
        for (int guard = 0; guard < 64; ++guard) {
            QWidget *open = QApplication::activePopupWidget();
            if (!open)
                break;
            open->hide();
        }
        return true;
    }

private:
    // The menu that got the latest button press; null before the first one or once that menu is
    // destroyed.
    QPointer<QMenu> pressed_;
};

// Blocks in exec until the menu closes. An item kept by the catcher takes precedence, because exec
// then sees the menus hidden without a choice; otherwise the result of exec is used, which is null
// when the menu was dismissed.
QAction *runMenuModally(QMenu &menu, QPoint screenPoint)
{
    TMenuChoiceCatcher catcher;
    qApp->installEventFilter(&catcher);
    QAction *synchronous = menu.exec(screenPoint);
    // The filter is taken off as soon as exec returns, so that menus opened later are not caught
    // by it.
    qApp->removeEventFilter(&catcher);
    return catcher.Chosen ? catcher.Chosen.data() : synchronous;
}

// Empty until a runner is set, in which case showContextMenu falls back on runMenuModally.
TGraphContextMenuRunner &menuRunner()
{
    static TGraphContextMenuRunner runner;
    return runner;
}

// Whether a mark of `marks` (sorted, ascending or descending) lies less than `tolerance` from
// v without being `except`.
bool markNear(const std::vector<int> &marks, int v, int tolerance, int except)
{
    // front and back below need at least one element.
    if (marks.empty())
        return false;
    // Turns the strict distance into inclusive bounds: v = 100 with a tolerance of 7 gives 94 to
    // 106.
    const int lo = v - tolerance + 1, hi = v + tolerance - 1;
    // The direction is read from the two ends. A single mark counts as ascending, and either
    // branch would serve it.
    if (marks.front() <= marks.back()) {
        // Starts at the first mark not below lo and stops past hi. With marks 50, 100, 150, v =
        // 102, tolerance 7 and except = 100, it meets 100, skips it, stops at 150 and finds
        // nothing.
        for (auto it = std::lower_bound(marks.begin(), marks.end(), lo); it != marks.end() && *it <= hi; ++it)
            if (*it != except)
                return true;
    } else {
        // In a descending list the search needs the reversed comparison: it starts at the first
        // mark not above hi and walks down to lo.
        for (auto it = std::lower_bound(marks.begin(), marks.end(), hi, std::greater<int>());
             it != marks.end() && *it >= lo; ++it)
            if (*it != except)
                return true;
    }
    return false;
}

// Reads pixels of the graph picture as 0xRRGGBB.
class TPixelReader {
public:
    // Both 32-bit formats store each pixel as a QRgb, so their rows can be read directly; other
    // formats go through the slower pixel(). Only a reference is kept, so the image must outlive
    // the reader.
    explicit TPixelReader(const QImage &image)
        : image_(image), w_(image.width()), h_(image.height()),
          direct_(image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32)
    {
    }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }
    // Has no bounds check of its own: call Inside first. The alpha byte is masked off so that the
    // result compares equal to what rgbOf returns.
    QRgb At(int x, int y) const
    {
        const QRgb p = direct_ ? reinterpret_cast<const QRgb *>(image_.constScanLine(y))[x] : image_.pixel(x, y);
        return p & 0xFFFFFFu;
    }
    // A pixel of colour c on the square ring of radius r round (x, y) (r = 0: the pixel).
    bool RingHas(int x, int y, int r, QRgb c) const
    {
        // Pixels outside the image count as no match, so a ring may hang over the border.
        auto at = [&](int px, int py) { return Inside(px, py) && At(px, py) == c; };
        if (r == 0)
            return at(x, y);
        // The top and bottom rows include the corners and the side columns below leave them out,
        // so no pixel is read twice. For r = 2 that makes 10 pixels here and 6 below.
        for (int px = x - r; px <= x + r; ++px)
            if (at(px, y - r) || at(px, y + r))
                return true;
        for (int py = y - r + 1; py <= y + r - 1; ++py)
            if (at(x - r, py) || at(x + r, py))
                return true;
        return false;
    }

private:
    // Not owned, and the size and format kept beside it are those at construction: the image must
    // not change while the reader is in use.
    const QImage &image_;
    int w_, h_;
    bool direct_;
};

// Gives a drawing colour the same alpha-free form as TPixelReader::At, without which equal colours
// would never match.
QRgb rgbOf(int32_t colour) { return QColorOf(TColor(colour)).rgb() & 0xFFFFFFu; }

// Whether function fn lies under (X, Y): a few rings of pixels of its colours first (skipped
// with anti-aliasing, whose blended pixels have no exact colour), then the exact test.
bool functionUnder(const TFGraphiques &w, const TPixelReader &pixels, bool antiAliasing, int X, int Y, int n,
                   const CFcomposite &fn)
{
    // Half the pen width plus 2 pixels of slack: a width of 3 gives 3.
    const int lineTolerance = fn.Width / 2 + 2;
    int rmax = 2;
    // Where point symbols are drawn, the search reaches a quarter of their extent but never less
    // than 2 pixels: an extent of 20 gives 5, an extent of 4 stays at 2.
    if (fn.PenMode == 1 || fn.PenMode == 2)
        rmax = std::max(2, int(RoundHalfEven(fn.GetPointSymbolExtent() / 4)));
    // Starting from true skips the colour search, so with anti-aliasing the exact test alone
    // decides.
    bool found = antiAliasing;
    if (!found) {
        const QRgb line = rgbOf(fn.Color), point = rgbOf(fn.PointColor);
        if (fn.PenMode == 1) {
            // Rings grow outwards from the pixel, so a click right on the symbol ends the search
            // at once. In this mode the line colour is not looked for.
            for (int r = 0; r <= rmax && !found; ++r)
                found = pixels.RingHas(X, Y, r, point);
        } else if (fn.PenMode == 2) {
            // Both colours are accepted here, since the pixel may belong to a symbol or to the
            // line joining them.
            for (int r = 0; r <= rmax && !found; ++r)
                found = pixels.RingHas(X, Y, r, point) || pixels.RingHas(X, Y, r, line);
        } else {
            for (int r = 0; r <= 2 && !found; ++r)
                found = pixels.RingHas(X, Y, r, line);
        }
    }
    // No matching colour nearby rules the function out without the exact test. A colour match
    // alone is not enough, as another element can share the colour.
    if (!found)
        return false;
    // The last two arguments are the reach for points and the tolerance for the line. The one this
    // pen mode has no use for is passed as 0.
    if (fn.PenMode == 1)
        return w.ContainFunction(X, Y, n, rmax, 0);
    if (fn.PenMode == 2)
        return w.ContainFunction(X, Y, n, rmax, lineTolerance);
    return w.ContainFunction(X, Y, n, 0, lineTolerance);
}

// Width and height of a text of the frame in its font.
struct TTextSize {
    int w = 0, h = 0;
};
// The height is that of the font, not of the glyphs, so all texts in one font get boxes of equal
// height.
TTextSize measured(const QFontMetrics &fm, const QString &text) { return {fm.horizontalAdvance(text), fm.height()}; }

bool anyFlagOf(const TGraphHitFlags &f, std::initializer_list<int> flags)
{
    for (int i : flags)
        if (f[size_t(i)])
            return true;
    return false;
}

// The flags that open an editor instead of the menu.
bool opensEditor(const TGraphHitFlags &f) { return anyFlagOf(f, {4, 7, 8, 9, 10, 11, 13, 14, 15}); }

// The icon ground of a mark picture drawn in colour c.
TColor groundFor(TColor c) { return c == clWhite ? clFuchsia : clWhite; }

// Removes from its list an object that draws nothing after its editor closed; true when done.
// The editor may have removed the object itself: it is looked for before it is asked.
template <class List, class Object, class Blank>
bool dropIfBlank(List &list, Object *object, Blank blank)
{
    // Compares addresses only, so the pointer may already dangle. It is dereferenced only once the
    // list is known to still hold it.
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == object) {
            if (!blank(*object))
                return false;
            // The list owns its objects, so this destroys the object: the caller must not use its
            // pointer after a true result.
            list.erase(it);
            return true;
        }
    return false;
}

} // namespace

// Passing an empty factory turns the axis editors off: frameEditor then returns without
// highlighting anything.
void SetGraphAxisPopupFactory(TGraphAxisPopupFactory factory) { axisPopupFactory() = std::move(factory); }
const TGraphAxisPopupFactory &GraphAxisPopupFactory() { return axisPopupFactory(); }

// Passing an empty runner brings back the built-in modal menu.
void SetGraphContextMenuRunner(TGraphContextMenuRunner runner) { menuRunner() = std::move(runner); }
const TGraphContextMenuRunner &GraphContextMenuRunner() { return menuRunner(); }

// ---------------------------------------------------------------- building

void TFGraphiques::buildContextMenus()
{
    // The popup and its axis submenus have to exist already; this method only adds to them.
    QMenu *popup = TBSubmenuItemPopup;
    if (!popup)
        return;
    // The menu and its action get the same name, so that a lookup by object name works from either
    // side.
    auto named = [](QMenu *m, const char *name) {
        m->setObjectName(QString::fromLatin1(name));
        m->menuAction()->setObjectName(QString::fromLatin1(name));
        return m;
    };
    // Order: "arrière plan", "repère", "grillle", "dessiner/insérer", "Edition", a line, the
    // fill-zone items, the graduation and axis submenus, a line, the functions while open.
    QMenu *grid = popup->findChild<QMenu *>(QStringLiteral("TBSubmenuItemPopupGrille"), Qt::FindDirectChildrenOnly);
    if (grid)
        grid->setTitle(QStringLiteral("grillle"));
    QAction *gridAction = grid ? grid->menuAction() : nullptr;
    // The x marks submenu is the anchor for most insertions below. If it is missing the anchor is
    // null, and Qt then appends at the end.
    QAction *marksX = TBSubmenuItemReperesAxeX ? TBSubmenuItemReperesAxeX->menuAction() : nullptr;

    TBSubmenuItemPopupShowRepere = named(new QMenu(QStringLiteral("repère"), popup), "TBSubmenuItemPopupShowRepere");
    // Goes before the grid item, which puts it between the background and the grid.
    popup->insertMenu(gridAction ? gridAction : marksX, TBSubmenuItemPopupShowRepere);
    // The callback sets the two check marks as opposites from BShowRepere, so the menu follows the
    // graph's state and not its own last click.
    LinkSubitems(TBSubmenuItemPopupShowRepere, TBSubmenuItemShowRepere, [this](QMenu *) {
        if (TBItemShowRepere)
            TBItemShowRepere->setChecked(Core.Graph.BShowRepere);
        if (TBItemNotShowRepere)
            TBItemNotShowRepere->setChecked(!Core.Graph.BShowRepere);
    });

    if (TBSubmenuItemInserer) {
        TBSubmenuItemPopupInserer = named(new QMenu(QStringLiteral("dessiner/insérer"), popup),
                                          "TBSubmenuItemPopupInserer");
        TBSubmenuItemPopupInserer->menuAction()->setToolTip(QStringLiteral("Insérer un objet"));
        // Everything inserted from here on goes right before the same anchor, so the order of the
        // calls is the order in the menu: insert, edition, separator, zone items.
        popup->insertMenu(marksX, TBSubmenuItemPopupInserer);
        LinkSubitems(TBSubmenuItemPopupInserer, TBSubmenuItemInserer);
    }
    if (TBSubMenuItemEdition) {
        TBSubmenuItemPopupEdition = named(new QMenu(QStringLiteral("Edition"), popup), "TBSubmenuItemPopupEdition");
        popup->insertMenu(marksX, TBSubmenuItemPopupEdition);
        LinkSubitems(TBSubmenuItemPopupEdition, TBSubMenuItemEdition, [this](QMenu *) { TBSubMenuItemEditionPopup(); });
    }
    // By default Qt hides separators that are doubled or at an end. With that off, the separators
    // show exactly when showContextMenu makes them visible, whatever items around them are hidden.
    popup->setSeparatorsCollapsible(false);
    TBSeparatorItemPopup = popup->insertSeparator(marksX);
    TBSeparatorItemPopup->setObjectName(QStringLiteral("TBSeparatorItemPopup"));
    // These are existing actions shared with the menu, not copies, so their enabled and visible
    // states are common to every place that shows them.
    for (QAction *zone : {TBItemFillZoneObjectModify, TBItemSupprFillZoneObject})
        if (zone)
            popup->insertAction(marksX, zone);
    // Must stay last: showContextMenu appends the functions' items behind it, and shows it only
    // when a function was picked.
    TBSeparatorItemPopup2 = popup->addSeparator();
    TBSeparatorItemPopup2->setObjectName(QStringLiteral("TBSeparatorItemPopup2"));
}

// AxesPopup is set by frameEditor while an axis-end editor is open and cleared when it closes, so
// outside that time this does nothing.
void TFGraphiques::PostPopupClose()
{
    if (AxesPopup)
        AxesPopup->PostClose();
}

// ---------------------------------------------------------------- the pick

void TFGraphiques::PickGraphElements(int X, int Y, TGraphHit &hit, std::vector<int> &functionFlags,
                                     int *badOrderEntry)
{
    // The pick is built in a local and copied to the caller at the end, so nothing from an earlier
    // pick survives in hit. An axis end of -1 means none.
    TGraphHit h;
    h.AxisEnd = -1;
    TGraphHitFlags &f = h.Flags;
    if (badOrderEntry)
        *badOrderEntry = NoBadEntry;
    const TGraphState2D &g = Core.Graph;
    const TAxesLayout &a = Core.Axes;
    const QImage &bitmap = Core.Plot.GraphBitmap;
    const int W = bitmap.width(), H = bitmap.height();
    const int ax = a.AxisColumn, ay = a.AxisRow;

    // 1. Drawing objects, from the front; the earlier entry wins between equal depths.
    TGraphObjectTables &t = ObjectTables();
    // The table has to be current before it is indexed, as the positions gathered below are
    // positions in it.
    t.RebuildTabBaseGraphObject();
    {
        const int maxLevel = MaxObjectLevel();
        const TArrayBaseGraphObject &table = t.TabBaseGraphObject;
        std::vector<int> order;
        order.reserve(table.size());
        for (size_t i = 0; i < table.size(); ++i) {
            // Leaves out empty entries, the selection object, and objects whose depth lies outside
            // 1 to the highest level.
            const TBaseGraphObject *o = table[i];
            if (o && o->GraphObjectType != gotSelectObject && o->IZProf >= 1 && o->IZProf <= maxLevel)
                order.push_back(int(i));
        }
        // A higher IZProf is nearer the front. The stable sort keeps table order between equals:
        // depths 1, 3, 3 give the order 1, 2, 0.
        std::stable_sort(order.begin(), order.end(),
                         [&table](int i, int j) { return table[size_t(i)]->IZProf > table[size_t(j)]->IZProf; });
        for (int i : order) {
            TBaseGraphObject *o = table[size_t(i)];
            const TGraphObjectType kind = o->GraphObjectType;
            bool hitHere = false;
            // A group is tested through TBitMapObject, from which TGroupObject therefore has to
            // derive.
            if (kind == gotBitMapObject || kind == gotGroupObject) {
                auto &s = *static_cast<TBitMapObject *>(o);
                // The axis limits are handed over before the test, so that the object is placed by
                // the current view and not by an earlier one.
                s.SetWorldWindow(g.XMin, g.XMax, g.YMin, g.YMax);
                int cursor = -1, part = -1;
                hitHere = s.HitTest(X, Y, cursor, part);
            } else if (kind == gotTextObject) {
                auto &s = *static_cast<TTextObject *>(o);
                s.SetWorldWindow(g.XMin, g.XMax, g.YMin, g.YMax);
                int part = -1, part2 = -1;
                hitHere = s.HitTest(X, Y, part, part2);
            } else if (kind == gotArrowObject) {
                auto &s = *static_cast<TArrowObject *>(o);
                s.SetWorldWindow(g.XMin, g.XMax, g.YMin, g.YMax);
                int part = -1;
                hitHere = s.HitTest(X, Y, part);
            }
            if (!hitHere)
                continue;
            // Turns the position in the common table into one in the list of that kind, which is
            // how ImageGraphiquePopups later fetches the object.
            const int index = t.FindIOriginInTabBase(i, kind);
            switch (kind) {
            case gotGroupObject: f[15] = true; h.GroupIndex = index; break;
            case gotBitMapObject: f[14] = true; h.ShapeIndex = index; break;
            case gotTextObject: f[11] = true; h.TextIndex = index; break;
            default: f[13] = true; h.ArrowIndex = index; break;
            }
            // Only the frontmost object counts, so at most one of the flags 11, 13, 14 and 15 is
            // set.
            break;
        }
    }

    // 2. Axes and graduation marks.
    {
        const std::vector<int> &marks = a.GradXPixels;
        const int d = std::abs(Y - ay);
        // With fewer than two marks, marks of no height, or marks under 14 pixels apart, single
        // marks cannot be told apart. The distance from the axis alone then chooses between the
        // axis and its marks.
        if (marks.size() < 2 || g.LabelXHeight == 0 || marks[1] - marks[0] < BandTolerance) {
            if (d >= LineTolerance && d < BandTolerance)
                f[5] = true;
            else if (d < LineTolerance)
                f[1] = true;
        } else if (d < BandTolerance) {
            // With wide spacing a mark must be near. The mark at the crossing with the other axis
            // is excluded, so a click there takes the axis. For marks at 100 and 150, 4 pixels off
            // the axis, X = 104 picks the marks and X = 120 the axis; 10 pixels off, X = 120 picks
            // neither.
            f[5] = markNear(marks, X, BaseTolerance, ax);
            if (d < BaseTolerance && !f[5])
                f[1] = true;
        }
    }
    {
        const std::vector<int> &marks = a.GradYPixels;
        const int d = std::abs(X - ax);
        // Mirrors the x axis, with two differences: rows decrease along the list, hence the
        // reversed subtraction, and the spacing needed is 21 pixels.
        if (marks.size() < 2 || g.LabelYWidth == 0 || marks[0] - marks[1] < YSpacingTolerance) {
            if (d >= LineTolerance && d < BandTolerance)
                f[6] = true;
            else if (d < LineTolerance)
                f[2] = true;
        } else if (d < BandTolerance) {
            f[6] = markNear(marks, Y, BaseTolerance, ay);
            if (d < BaseTolerance && !f[6])
                f[2] = true;
        }
    }

    // 3. Functions, from the front of the display order; several can be hit.
    const int count = Core.Functions.FunctionCount();
    // One entry per function, all 0 at first. The caller's vector is overwritten even when there
    // is no function.
    functionFlags.assign(size_t(std::max(count, 0)), 0);
    if (count > 0) {
        const TPixelReader pixels(bitmap);
        const bool antiAliasing = options().AntiAliasingOn;
        const std::vector<int> &order = Core.Functions.FunctionOrder;
        int hits = 0;
        for (auto it = order.rbegin(); it != order.rend(); ++it) {
            const int n = *it;
            // Invalid entries are skipped and the search goes on; only the first one met is
            // reported.
            if (n < 0 || n >= count) {
                if (badOrderEntry && *badOrderEntry == NoBadEntry)
                    *badOrderEntry = n;
                continue;
            }
            // Skips functions that have no plot data, and repeated entries already hit, which
            // would otherwise be tested and counted again.
            if (size_t(n) >= Core.Plot.Mem.size() || functionFlags[size_t(n)] == 1)
                continue;
            const CFcomposite *fn = Core.Functions.Functions[size_t(n)].get();
            if (fn && functionUnder(*this, pixels, antiAliasing, X, Y, n, *fn)) {
                functionFlags[size_t(n)] = 1;
                ++hits;
            }
        }
        f[3] = hits > 0;
    }

    // 4. Axis titles and graduation values, each measured in its own font.
    {
        const QFontMetrics fm(GraphFont(g.PolNameGraphAxeXLabel, g.LabelAxeXSize, g.PolStyleGraphAxeXLabel));
        const TTextSize s = measured(fm, g.LabelAxeXValue);
        // This title is placed from the right edge and above the axis. With W = 800, an offset of
        // 10 and a text 40 wide, left is 749 and the box ends at 789.
        const int left = W - 1 - g.LabelAxeXDX - s.w, top = ay - g.LabelAxeXDY - s.h;
        f[7] = left <= X && X <= left + s.w && top <= Y && Y < top + s.h;
    }
    {
        const QFontMetrics fm(GraphFont(g.PolNameGraphAxeYLabel, g.LabelAxeYSize, g.PolStyleGraphAxeYLabel));
        const TTextSize s = measured(fm, g.LabelAxeYValue);
        // The y title is placed from the axis column and from the top of the image, so its row
        // does not depend on where the x axis lies.
        const int left = ax + g.LabelAxeYDX, top = g.LabelAxeYDY;
        f[8] = left <= X && X <= left + s.w && top <= Y && Y < top + s.h;
    }
    if (a.GradXPixels.size() >= 2) {
        // One row of texts: its height first, then only the texts that start left of X.
        const QFontMetrics fm(GraphFont(g.PolNameGraphAxeX, g.LabelValXSize, g.PolStyleGraphAxeX));
        const int top = ay + g.LabelXHeight + g.DYLabelX, h = fm.height();
        if (top <= Y && Y <= top + h)
            for (size_t i = 0; i < a.GradXPixels.size() && i < a.GradXValues.size() && !f[9]; ++i) {
                const int w = fm.horizontalAdvance(GraduationText(a.GradXValues[i]));
                const int left = GraduationTextLeft(a.GradXPixels[i] + g.DXLabelX, w, W);
                f[9] = left <= X && X <= left + w;
            }
    }
    if (a.GradYPixels.size() >= 2) {
        const QFontMetrics fm(GraphFont(g.PolNameGraphAxeY, g.LabelValYSize, g.PolStyleGraphAxeY));
        const int h = fm.height();
        for (size_t i = 0; i < a.GradYPixels.size() && i < a.GradYValues.size() && !f[10]; ++i) {
            // Each y value has its own row, so the row is checked first and a text is only
            // measured when Y falls on it.
            const int top = a.GradYPixels[i] + g.DYLabelY;
            if (Y < top || Y > top + h)
                continue;
            const int w = fm.horizontalAdvance(GraduationText(a.GradYValues[i]));
            const int left = GraduationTextLeft(ax - g.LabelYWidth - g.DXLabelY - w, w, W);
            f[10] = left <= X && X <= left + w;
        }
    }

    // 5. Axis ends.
    const int dy = std::abs(Y - ay), dx = std::abs(X - ax);
    // The order settles corners where two ends overlap: with both axes near the top left corner,
    // the left end wins over the top one. The numbers run left, right, top, bottom.
    if (X <= BandTolerance && dy <= BandTolerance)
        h.AxisEnd = 0;
    else if (X >= W - BandTolerance && dy <= BandTolerance)
        h.AxisEnd = 1;
    else if (Y <= BandTolerance && dx <= BandTolerance)
        h.AxisEnd = 2;
    else if (Y >= H - BandTolerance && dx <= BandTolerance)
        h.AxisEnd = 3;
    // A title often sits close to an axis end, and it wins. AxisEnd keeps its value in that case,
    // so this flag must be tested before the index is used.
    f[4] = h.AxisEnd >= 0 && !f[7] && !f[8];

    // 6. Fill zones: the last zone that draws and holds the point.
    {
        auto &zones = t.FillZoneObjects;
        // The zones get the current axis limits before any of them is asked about the point.
        for (const auto &z : zones)
            if (z)
                z->SetDomain(g.XMin, g.XMax, g.YMin, g.YMax);
        for (size_t i = 0; i < zones.size(); ++i) {
            int code = -1;
            // There is no break: a later zone that holds the point overwrites the index of an
            // earlier one.
            if (zones[i] && zones[i]->GetBDrawnSomething() && zones[i]->PointInZone(X, Y, code)) {
                f[12] = true;
                h.FillZoneIndex = int(i);
            }
        }
    }

    // 7.
    f[0] = !opensEditor(f);
    hit = h;
}

// With show false this is the hover: hint, cursor and result only. With show true it is the click,
// which also opens the menu or an editor and does not return until that has closed.
bool TFGraphiques::ImageGraphiquePopups(int X, int Y, bool show)
{
    TGraphHit hit;
    std::vector<int> functionFlags;
    int badEntry = NoBadEntry;
    PickGraphElements(X, Y, hit, functionFlags, &badEntry);
    // A display order naming no function: the click says so and stops; the hover ignores it.
    if (show && badEntry != NoBadEntry) {
        ShowMessageReset(QStringLiteral("I Order=") + QString::number(badEntry));
        return false;
    }
    const TGraphHitFlags &f = hit.Flags;
    // Flag 12 and flags 1 to 10 count as an element. A drawing object alone, flags 11 and 13 to
    // 15, does not, so over it the hover returns false and leaves the cursor as it is.
    bool elementHit = f[12];
    for (int i = 1; i <= 10; ++i)
        elementHit = elementHit || f[size_t(i)];

    // 8.
    UpdateImageGraphiqueHint(show, hit, functionFlags);
    if (!show) {
        if (elementHit && ImageGraphique)
            ImageGraphique->setCursor(Qt::PointingHandCursor);
        return elementHit;
    }

    // Showing. 1.
    GraphPick = hit;
    // GraphPick now holds this pick. showContextMenu and the editor branches read it from there
    // instead of getting it as an argument.
    const TGraphState2D &g = Core.Graph;
    // 3.
    if (TBSubmenuItemPopupBkgColor)
        TBToolBarColorsBeforePopup(TBSubmenuItemPopupBkgColor->menuAction(), g.GraphBackColor);
    if (TBSubmenuItemBkgColor)
        TBToolBarColorsBeforePopup(TBSubmenuItemBkgColor->menuAction(), g.GraphBackColor);
    // 4.
    const QPoint S = ImageGraphique ? ImageGraphique->mapToGlobal(QPoint(X, Y)) : QPoint(X, Y);
    PickScreenPoint = S;
    if (!f[0]) {
        // This is the editor case. For the menu, showContextMenu calls the same two methods itself
        // when a function was picked.
        MakeColThickFunc();
        MakeSupprColThickFunc();
    }

    // Editors and menus run their own event loop, in which this window can be destroyed. After
    // each of them alive must be tested before any member is touched.
    QPointer<TFGraphiques> alive(this);
    TGraphObjectTables &t = ObjectTables();
    // The highlight is drawn by inverting pixels: a second call takes it away, unless the graph
    // was redrawn meanwhile (an editor that changed something redraws it), which took it away
    // already.
    int64_t redrawsAtHighlight = 0;
    // The redraw count is noted before drawing, so any redraw started later shows up as a
    // difference in unhighlight.
    auto highlight = [&](const TGraphHit &which) {
        redrawsAtHighlight = Core.RedrawsStarted;
        Core.GraphSelectObject(which, functionFlags);
    };
    // Needs the same pick that was given to highlight: inverting a different set of pixels would
    // leave marks on the graph.
    auto unhighlight = [&](const TGraphHit &which) {
        if (!alive)
            return;
        if (Core.RedrawsStarted == redrawsAtHighlight)
            Core.GraphSelectObject(which, functionFlags);
        else
            OnPaint();
    };
    // Only the picked object is highlighted for its editor.
    auto objectOnly = [&](int flag) {
        // A copy with one flag left on. The indices stay, so the highlight still knows which
        // object is meant.
        TGraphHit only = GraphPick;
        only.Flags.fill(false);
        only.Flags[size_t(flag)] = true;
        return only;
    };
    auto frameEditor = [&](TGraphAxisPopupKind kind, int style) {
        const TGraphAxisPopupFactory &factory = GraphAxisPopupFactory();
        std::unique_ptr<IGraphAxisPopup> editor = factory ? factory(*this, kind, style) : nullptr;
        // No factory, or a factory that returns nothing, means no editor and no highlight to undo.
        if (!editor)
            return;
        // A copy, because GraphPick can change while the editor is open and the highlight has to
        // be removed with the values it was drawn with.
        const TGraphHit which = GraphPick;
        if (kind == TGraphAxisPopupKind::AxisEnd)
            AxesPopup = editor.get();
        highlight(which);
        editor->Popup(S);
        if (!alive)
            return;
        // Cleared before the editor is destroyed at the end of the lambda, so PostPopupClose never
        // meets a dangling pointer.
        AxesPopup = nullptr;
        unhighlight(which);
    };
    // After its editor closed, an object that draws nothing is removed.
    auto afterObjectEditor = [&](bool removed, bool isLine) {
        if (!alive || !removed)
            return;
        // The common table holds plain pointers, one of them to the object just destroyed, so it
        // is rebuilt before anything is redrawn from it.
        t.RebuildTabBaseGraphObject();
        RedrawObjects(isLine);
        SetModified();
    };

    // 5.
    const bool objectFlag = f[11] || f[13] || f[14] || f[15];
    if (!opensEditor(f)) {
        showContextMenu(S, functionFlags);
    } else if (f[4] && !objectFlag) {
        // Indexed by AxisEnd. The top end comes before the bottom one, so 2 is the maximum of y
        // and 3 its minimum.
        static const TPopupAxesGraphStyle ends[4] = {tagsXmin, tagsXmax, tagsYmax, tagsYmin};
        if (GraphPick.AxisEnd >= 0 && GraphPick.AxisEnd <= 3)
            frameEditor(TGraphAxisPopupKind::AxisEnd, ends[GraphPick.AxisEnd]);
    } else if ((f[7] || f[8]) && !objectFlag) {
        frameEditor(TGraphAxisPopupKind::AxisTitle, f[7] ? pwsLabelAxeX : pwsLabelAxeY);
    } else if ((f[9] || f[10]) && !objectFlag) {
        frameEditor(TGraphAxisPopupKind::AxisValues, f[9] ? pwsLabelAxeX : pwsLabelAxeY);
    } else if (f[11] && GraphPick.TextIndex >= 0 && size_t(GraphPick.TextIndex) < t.TextObjects.size()) {
        // A plain pointer, which may dangle once the editor has closed; afterwards it is only
        // handed to dropIfBlank.
        TTextObject *o = t.TextObjects[size_t(GraphPick.TextIndex)].get();
        const TGraphHit which = objectOnly(11);
        highlight(which);
        o->ShowPopup(S.x(), S.y());
        unhighlight(which);
        // Tested here although afterObjectEditor tests it too: dropIfBlank is evaluated first, as
        // an argument, and works on the object tables.
        if (alive)
            afterObjectEditor(dropIfBlank(t.TextObjects, o, [](TTextObject &x) { return !x.GetBDrawnSomething(); }), false);
    } else if (f[13] && GraphPick.ArrowIndex >= 0 && size_t(GraphPick.ArrowIndex) < t.ArrowObjects.size()) {
        TArrowObject *o = t.ArrowObjects[size_t(GraphPick.ArrowIndex)].get();
        const TGraphHit which = objectOnly(13);
        highlight(which);
        o->ShowPopup(S.x(), S.y());
        unhighlight(which);
        if (alive)
            afterObjectEditor(dropIfBlank(t.ArrowObjects, o, [](TArrowObject &x) { return !x.BDrawnSomething; }), true);
    } else if (f[14] && GraphPick.ShapeIndex >= 0 && size_t(GraphPick.ShapeIndex) < t.BitMapObjects.size()) {
        TBitMapObject *o = t.BitMapObjects[size_t(GraphPick.ShapeIndex)].get();
        const TGraphHit which = objectOnly(14);
        highlight(which);
        // On the text a shape carries, the editor of that text.
        o->SetWorldWindow(g.XMin, g.XMax, g.YMin, g.YMax);
        int cursor = -1, part = -1;
        // The pick discarded the part that was hit, so the test is repeated to learn it. The axis
        // limits are set again first, as in the pick.
        o->HitTest(X, Y, cursor, part);
        // Part -2 stands for the text carried by the shape; any other part opens the editor of the
        // shape itself.
        if (part == -2)
            o->ShowTextPopup(S.x(), S.y());
        else
            o->ShowPopup(S.x(), S.y());
        unhighlight(which);
        if (alive)
            afterObjectEditor(dropIfBlank(t.BitMapObjects, o, [](TBitMapObject &x) { return !x.BDrawnSomething; }), false);
    } else if (f[15] && GraphPick.GroupIndex >= 0 && size_t(GraphPick.GroupIndex) < t.GroupObjects.size()) {
        TGroupObject *o = t.GroupObjects[size_t(GraphPick.GroupIndex)].get();
        const TGraphHit which = objectOnly(15);
        highlight(which);
        o->ShowPopup(S.x(), S.y());
        unhighlight(which);
        if (alive)
            afterObjectEditor(dropIfBlank(t.GroupObjects, o, [](TGroupObject &x) { return !x.BDrawnSomething; }), false);
    }
    // Only locals may be used from here if the window is gone.
    if (!alive)
        return elementHit;

    // 6.
    if (t.SelectObject)
        t.SelectObject->ClearRect();
    // The flags go but the indices stay. A menu command queued by showContextMenu runs after this,
    // so it can rely on the indices of GraphPick and not on its flags.
    GraphPick.Flags.fill(false);
    return elementHit;
}

// ---------------------------------------------------------------- the menu

void TFGraphiques::showContextMenu(QPoint S, const std::vector<int> &functionFlags)
{
    QMenu *popup = TBSubmenuItemPopup;
    if (!popup)
        return;
    // A reference into GraphPick, not a copy: it follows any change made to the pick.
    const TGraphHitFlags &f = GraphPick.Flags;
    const TGraphState2D &g = Core.Graph;

    // Only the items of the picked elements show: the others wait hidden until the menu closed.
    QAction *marksX = TBSubmenuItemReperesAxeX ? TBSubmenuItemReperesAxeX->menuAction() : nullptr;
    QAction *marksY = TBSubmenuItemReperesAxeY ? TBSubmenuItemReperesAxeY->menuAction() : nullptr;
    QAction *axisX = TBSubmenuItemPopupAxeX ? TBSubmenuItemPopupAxeX->menuAction() : nullptr;
    QAction *axisY = TBSubmenuItemPopupAxeY ? TBSubmenuItemPopupAxeY->menuAction() : nullptr;
    // Pairs each optional item with the flag that shows it. Items not listed here keep the
    // visibility they had.
    const std::vector<std::pair<QAction *, bool>> picked = {
        {TBItemFillZoneObjectModify, f[12]}, {TBItemSupprFillZoneObject, f[12]},
        {marksX, f[5]}, {marksY, f[6]}, {axisX, f[1]}, {axisY, f[2]}, {TBSeparatorItemPopup2, f[3]},
    };
    for (const auto &[item, shown] : picked)
        if (item)
            item->setVisible(shown);
    if (TBSeparatorItemPopup)
        TBSeparatorItemPopup->setVisible(true);
    // These insert items are looked up by object name and made visible again, whatever hid them
    // before.
    if (TBSubmenuItemInserer)
        for (const char *name : {"TBItemTextObject", "TBItemFillZoneObject", "TBItemLineObject", "TBItemArrowObject"})
            for (QAction *a : TBSubmenuItemInserer->actions())
                if (a->objectName() == QLatin1String(name))
                    a->setVisible(true);

    // 1.
    if (f[12] && TBItemSupprFillZoneObject)
        TBItemSupprFillZoneObject->setEnabled(true);
    MenuScreenPoint = TPoint{S.x(), S.y()};
    // 2.
    if (f[1] && TBSubmenuItemPopupAxeXCol) {
        // The colour and thickness submenus are prepared with the axis's current values before the
        // menu opens.
        TBToolBarColorsBeforePopup(TBSubmenuItemPopupAxeXCol->menuAction(), g.GraphAxeXColor);
        if (TBSubmenuItemPopupAxeXThickness)
            TBToolBarEpaisseursBeforePopup(TBSubmenuItemPopupAxeXThickness->menuAction(), g.AxeXThickness);
    }
    if (f[2] && TBSubmenuItemPopupAxeYCol) {
        TBToolBarColorsBeforePopup(TBSubmenuItemPopupAxeYCol->menuAction(), g.GraphAxeYColor);
        if (TBSubmenuItemPopupAxeYThickness)
            TBToolBarEpaisseursBeforePopup(TBSubmenuItemPopupAxeYThickness->menuAction(), g.AxeYThickness);
    }
    // 3. The functions' items for the time the menu is open: only the picked ones show.
    std::vector<QAction *> appended;
    if (f[3]) {
        // Taken before the functions' items are added, so that everything from this count onwards
        // is known to be temporary. This relies on the makers appending at the end.
        const QList<QAction *> before = popup->actions();
        MakeColThickFunc();
        MakeSupprColThickFunc();
        MakeTToolBarFunctions(popup);
        popup->addSeparator();
        MakeTToolBarSupprFunctions(popup);
        const QList<QAction *> after = popup->actions();
        for (qsizetype i = before.size(); i < after.size(); ++i) {
            QAction *a = after[i];
            appended.push_back(a);
            // Tags count functions from 1 and the flags from 0: tag 3 is shown if functionFlags[2]
            // is 1. An item with no valid tag is hidden, unless it is a separator.
            const int k = ItemTag(a);
            a->setVisible(a->isSeparator() ||
                          (k >= 1 && size_t(k) <= functionFlags.size() && functionFlags[size_t(k - 1)] == 1));
        }
    }
    // 4.
    const std::pair<bool, int> marks[2] = {{f[5], 0}, {f[6], 1}};
    // The same steps serve both axes: i = 0 is x and i = 1 is y, and i is also the index of the
    // axis's picture in the image list.
    for (const auto &[on, i] : marks) {
        if (!on)
            continue;
        const bool y = i == 1;
        if (QAction *length = y ? TBItemLabelYWidth : TBItemLabelXHeight)
            length->setVisible(true);
        MakeTBImageListReperes(TBImageListReperes);
        QMenu *item = y ? TBSubmenuItemReperesAxeY : TBSubmenuItemReperesAxeX;
        const TColor colour = y ? g.LabelYColor : g.LabelXColor;
        if (item && i < TBImageListReperes.size()) {
            // White marks get a fuchsia ground and all others a white one, so the ground never
            // equals the drawn colour.
            item->menuAction()->setIcon(MaskedIcon(TBImageListReperes[i], QColorOf(groundFor(colour)).rgb()));
            SetItemImageIndex(item->menuAction(), i);
        }
        if (QMenu *c = y ? TBSubmenuItemReperesAxeYColor : TBSubmenuItemReperesAxeXColor)
            TBToolBarColorsBeforePopup(c->menuAction(), colour);
        if (QMenu *w = y ? TBSubmenuItemReperesAxeYThickness : TBSubmenuItemReperesAxeXThickness)
            TBToolBarEpaisseursBeforePopup(w->menuAction(), y ? g.LabelYThickness : g.LabelXThickness);
        if (QMenu *k = y ? TBSubmenuItemReperesAxeYGraduation : TBSubmenuItemReperesAxeXGraduation)
            TBToolBarGraduationsBeforePopup(k->menuAction(), y ? g.GraduationsYType : g.GraduationsXType);
    }

    // 5.
    QPointer<TFGraphiques> alive(this);
    // Copied because the menu's loop may change GraphPick, while the second call must invert
    // exactly the same pixels as the first.
    const TGraphHit which = GraphPick;
    const int64_t redraws = Core.RedrawsStarted;
    Core.GraphSelectObject(which, functionFlags);
    MenuScreenPoint = TPoint{S.x(), S.y()};
    GraphPopupPoint = S;
    const TGraphContextMenuRunner &runner = GraphContextMenuRunner();
    // A runner that has been set replaces the modal loop. Either way the result is the chosen
    // action, or null.
    QAction *chosen = runner ? runner(*popup, S) : runMenuModally(*popup, S);
    if (!alive)
        return;
    // An unchanged count means the inverted pixels are still there, and the second call restores
    // them; otherwise the redraw removed them and a repaint is enough.
    if (Core.RedrawsStarted == redraws)
        Core.GraphSelectObject(which, functionFlags);
    else
        OnPaint();

    // 6. The menu holds its own items again, all visible.
    std::vector<QPointer<QObject>> dropped;
    // The items are only detached here. The chosen action may be one of them or sit in one of
    // their submenus, so deleting now would lose the command.
    for (QAction *a : appended) {
        popup->removeAction(a);
        // For a submenu the QMenu is kept for deletion, as it owns its action. Objects whose
        // parent is not the popup belong elsewhere and are left alone.
        if (QMenu *m = a->menu(); m && m->parent() == popup)
            dropped.emplace_back(m);
        else if (a->parent() == popup)
            dropped.emplace_back(a);
    }
    // Undoes the hiding above, so the menu does not carry the state of this pick into the next
    // one.
    for (QAction *a : popup->actions())
        a->setVisible(true);

    // 7. The chosen command runs once the pick has returned; the functions' items go after it.
    QPointer<QAction> command(chosen);
    // Queued with this window as context, so the call is dropped if the window is destroyed first.
    // The command and the items are held by QPointer and read as null if something deletes them in
    // between.
    QMetaObject::invokeMethod(
        this,
        [command, dropped] {
            // The trigger comes before the deletions because the command may belong to one of the
            // dropped items. Deleting a null pointer does nothing, so items already gone need no
            // test.
            if (command && command->isEnabled())
                command->trigger();
            for (const QPointer<QObject> &o : dropped)
                delete o.data();
        },
        Qt::QueuedConnection);
}

} // namespace jorvane
