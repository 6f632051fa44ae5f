/*
 * Puts a line, a shape or a text on a graph window for a command, and resizes such a window. The
 * three Add functions differ only in the list, the constructor, the placing step and the drawn
 * test they hand to commandObjectAdd, which does the rest in a fixed order. The redraw must come
 * before the drawn test, since the object's own flag decides whether it stays. Whenever the object
 * is taken back, the depth table is rebuilt after the erase, so that it matches the lists again.
 */
#include "graphwidgets/objects/commandobjects.h"

#include "common/program/dialogs.h"
#include "drawing/arrows/arrowobject.h"
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/objects/objecttables.h"
#include "drawing/text/textobject.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLayout>
#include <QScreen>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <memory>
#include <new>

namespace jorvane {

namespace {

// Finds the entry by address rather than taking the last one, and does nothing when it is absent.
// The list owns its objects, so o must not be used afterwards.
template <class List>
void commandObjectErase(List &list, const void *o)
{
    const auto it = std::find_if(list.begin(), list.end(), [o](const auto &p) { return p.get() == o; });
    if (it != list.end())
        list.erase(it);
}

// Appends the object, places it (may throw bad_alloc), draws, and keeps it only when drawn.
template <class List, class Make, class Place, class Drawn>
TGraphCommandOutcome commandObjectAdd(TGraphObjectTables &t, List &list, const std::function<void()> &redraw,
                                      Make make, Place place, Drawn drawn)
{
    using Object = typename List::value_type::element_type;
    // Stays null until the list holds the object, so the handler can tell a failed creation, with
    // nothing to erase, from a failed placing.
    Object *o = nullptr;
    try {
        list.push_back(make());
        o = list.back().get();
        t.RebuildTabBaseGraphObject();
        place(*o);
    } catch (const std::bad_alloc &) {
        if (o)
            commandObjectErase(list, o);
        t.RebuildTabBaseGraphObject();
        ShowMessageReset(QStringLiteral("Mémoire disponible insuffisante !"));
        return TGraphCommandOutcome::Failed;
    }
    // redraw may be empty; the test below then judges what placing alone has drawn.
    if (redraw)
        redraw();
    if (drawn(*o))
        return TGraphCommandOutcome::Kept;
    commandObjectErase(list, o);
    t.RebuildTabBaseGraphObject();
    return TGraphCommandOutcome::Dropped;
}

} // namespace

TGraphCommandOutcome AddCommandLine(IDrawingHost &host, const TGraphCommandDomain &d,
                                    const std::function<void()> &redraw, double x1, double y1,
                                    double x2, double y2, bool arrow)
{
    TGraphObjectTables &t = host.ObjectTables();
    return commandObjectAdd(
        t, t.ArrowObjects, redraw, [&] { return std::make_unique<TArrowObject>(&host, host.GraphBitmap()); },
        [&](TArrowObject &o) {
            o.SetLineStyle(arrow ? lsArrow : lsLine);
            // The world window goes first because the points that follow are in its coordinates.
            o.SetWorldWindow(d.XMin, d.XMax, d.YMin, d.YMax);
            o.SetPoints(x1, y1, x2, y2);
        },
        [](TArrowObject &o) { return o.BDrawnSomething; });
}

TGraphCommandOutcome AddCommandShape(IDrawingHost &host, const TGraphCommandDomain &d,
                                     const std::function<void()> &redraw, TBitMapObjectType kind,
                                     double x1, double y1, double x2, double y2)
{
    TGraphObjectTables &t = host.ObjectTables();
    return commandObjectAdd(
        t, t.BitMapObjects, redraw,
        [&] { return std::make_unique<TBitMapObject>(&host, host.GraphBitmap(), kind); },
        [&](TBitMapObject &o) {
            o.SetWorldWindow(d.XMin, d.XMax, d.YMin, d.YMax);
            o.SetWorldRect(x1, y1, x2, y2);
        },
        [](TBitMapObject &o) { return o.BDrawnSomething; });
}

TGraphCommandOutcome AddCommandText(IDrawingHost &host, const TGraphCommandDomain &d,
                                    const std::function<void()> &redraw, double x, double y)
{
    TGraphObjectTables &t = host.ObjectTables();
    return commandObjectAdd(
        t, t.TextObjects, redraw, [&] { return std::make_unique<TTextObject>(&host, host.GraphBitmap()); },
        [&](TTextObject &o) {
            o.SetWorldWindow(d.XMin, d.XMax, d.YMin, d.YMax);
            o.SetPosition(x, y);
            // Tested after placing and before the redraw, so a text that already shows something
            // keeps its content.
            if (!o.GetBDrawnSomething())
                o.SetText(QStringLiteral("texte"));
        },
        [](TTextObject &o) { return o.GetBDrawnSomething(); });
}

void SettleCommandLayout(QWidget &window)
{
    if (window.layout())
        window.layout()->activate();
    // A null receiver delivers the pending layout requests of all widgets, nested ones included;
    // other kinds of posted events stay queued.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

void ResizeWindowForCommand(QWidget &window, int dW, int dH)
{
    int grow = dH;
    const QScreen *s = window.screen();
    const int screenHeight = s ? s->availableGeometry().height() : INT_MAX / 2;
    // Only growth in height is limited. With 1040 available pixels, a window of 1000 asked to grow
    // by 100 gets 52; one already above 1052 gets 0 and is not shrunk. Without a screen the limit
    // is INT_MAX / 2, which leaves room for the + 12.
    if (grow > 0 && window.height() + grow > screenHeight + 12)
        grow = std::max(0, screenHeight + 12 - window.height());
    window.resize(std::max(1, window.width() + dW), std::max(1, window.height() + grow));
    SettleCommandLayout(window);
}

} // namespace jorvane
