#include "platform/windowplacement.h"

#include "platform/systemhelpers.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QDialog>
#include <QHash>
#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace jorvane {

QRect FitFrameIntoArea(QRect frame, QSize minimum, QRect area)
{
    const QSize size = FitToDesktop(frame.size(), minimum, area);
    return QRect(ClampToDesktop(frame.topLeft(), size, area), size);
}

QRect WindowGrip(QRect frame, int step)
{
    return QRect(frame.topLeft(), QSize(std::min(frame.width(), 3 * step), step));
}

namespace {

// A frame stepped past the area's bottom or right edge is cut there while it keeps its minimum;
// what is still out is moved back in.
QRect keptInArea(QRect frame, QRect area, QSize minimum)
{
    if (frame.bottom() > area.bottom() && frame.top() <= area.bottom() &&
        area.bottom() - frame.top() + 1 >= std::max(minimum.height(), 1))
        frame.setBottom(area.bottom());
    if (frame.right() > area.right() && frame.left() <= area.right() &&
        area.right() - frame.left() + 1 >= std::max(minimum.width(), 1))
        frame.setRight(area.right());
    frame.moveTopLeft(ClampToDesktop(frame, area));
    return frame;
}

} // namespace

QRect CascadeFrame(QRect frame, const QList<QRect> &others, QRect area, int step, QSize minimum)
{
    const auto covered = [&](const QRect &f) {
        return std::count_if(others.begin(), others.end(),
                             [&](const QRect &o) { return f.intersects(WindowGrip(o, step)); });
    };
    qsizetype fewest = step > 0 ? covered(frame) : 0;
    if (fewest == 0)
        return frame;
    // The nearest place first, in steps down and then sideways (right, or left where the area
    // ends first): straight down leaves the title bars above whole. A frame that can neither go
    // down nor be made shorter steps up (and likewise left).
    const bool roomDown = qint64(frame.bottom()) + step <= area.bottom() || frame.height() - step >= minimum.height();
    const bool roomRight = qint64(frame.right()) + step <= area.right() || frame.width() - step >= minimum.width();
    const int down = roomDown ? step : -step;
    const int right = roomRight ? step : -step;
    // Up to three steps a window (a grip's width), sixteen at most.
    const int reach = int(std::min<qsizetype>(3 * (others.size() + 1), 16));
    QRect best = frame;
    for (int cost = 1; cost <= 2 * reach; ++cost)
        for (int across = 0; across <= std::min(cost, reach); ++across) {
            const int rows = cost - across;
            if (rows > reach)
                continue;
            for (const int side : {1, -1}) {
                if (across == 0 && side < 0)
                    continue;
                const QRect candidate = keptInArea(frame.translated(side * across * right, rows * down), area, minimum);
                if (candidate == frame)
                    continue;
                const qsizetype n = covered(candidate);
                if (n == 0)
                    return candidate;
                if (n < fewest) {
                    fewest = n;
                    best = candidate;
                }
            }
        }
    return best;
}

QRect CentredFrame(QSize frame, QRect over)
{
    return QRect(QPoint(over.left() + (over.width() - frame.width()) / 2, over.top() + (over.height() - frame.height()) / 2), frame);
}

namespace {

FrameMarginsSource &frameMarginsSource()
{
    static FrameMarginsSource source;
    return source;
}

// The margins of the frame the window system draws round a window as it reports them: while it
// frames a window again (one shown again after it was hidden), it may report a frame that does
// not hold the window (the 1×1 frame it starts with), whose margins are negative.
QMargins reportedMargins(const QWidget &w)
{
    if (frameMarginsSource())
        return frameMarginsSource()(w);
    const QRect frame = w.frameGeometry(), inner = w.geometry();
    return QMargins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                    frame.bottom() - inner.bottom());
}

// The window system is framing the window: the frame it reports does not hold the window.
bool beingFramed(const QWidget &w)
{
    const QMargins m = reportedMargins(w);
    return m.left() < 0 || m.top() < 0 || m.right() < 0 || m.bottom() < 0;
}

// The margins of the frame the window system draws round a window, as far as it has told them:
// none while it is framing the window (placed with such margins, a window went to the screen's
// right edge, its frame taken for a pixel).
QMargins frameMargins(const QWidget &w)
{
    return beingFramed(w) ? QMargins() : reportedMargins(w);
}

// A window's frame as the window system has told it.
QRect frameOf(const QWidget &w)
{
    return w.geometry().marginsAdded(frameMargins(w));
}

QPoint topLeftOf(const QMargins &m)
{
    return QPoint(m.left(), m.top());
}

// The windows placed: the program's windows, dialogs and tool windows with a frame. Pop-ups,
// hints and frameless windows place themselves; a maximised or minimised window is the
// window system's.
bool placed(const QWidget &w)
{
    if (!w.isWindow() || w.testAttribute(Qt::WA_DontShowOnScreen))
        return false;
    const Qt::WindowType type = w.windowType();
    if (type != Qt::Window && type != Qt::Dialog && type != Qt::Tool)
        return false;
    if (w.windowFlags() & (Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint))
        return false;
    return !(w.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

// The windows that are offset from the others when opened over them, and the ones they are
// offset from: the program's windows and dialogs, not its tool windows. A modal dialog stays
// over its owner.
bool cascades(const QWidget &w)
{
    return w.windowType() != Qt::Tool;
}

// A window's frame margins, or, while the window system has not framed it yet (a window shown
// for the first time), those of a window of the same kind it has framed: the frame then lands
// where the window is placed.
QMargins expectedMargins(const QWidget &w)
{
    const QMargins own = frameMargins(w);
    if (!own.isNull())
        return own;
    QMargins other;
    for (const QWidget *o : QApplication::topLevelWidgets()) {
        if (o == &w || !o->isVisible() || !placed(*o))
            continue;
        const QMargins m = frameMargins(*o);
        if (m.isNull())
            continue;
        if (o->windowType() == w.windowType())
            return m;
        if (other.isNull())
            other = m;
    }
    return other;
}

// The step of the offsets: the height of the window's title bar, at least 32 pixels.
int cascadeStep(const QMargins &margins)
{
    return std::max(32, margins.top());
}

QPoint topRightPlace(QRect area, int frameWidth, int margin)
{
    return QPoint(area.left() + area.width() - frameWidth - margin, area.top());
}

// Where a window goes when it shows, and again when the window system frames it otherwise than
// it was placed with.
struct Request {
    enum Kind { AtFrame, AtTopRight, Over };
    Kind kind = AtFrame;
    QPoint frameTopLeft;               // AtFrame: the place of its frame
    QSize size;                        // the inner size it asked for (a fit may have cut it)
    int margin = 0;                    // AtTopRight: from the area's right edge
    QPointer<const QWidget> owner;     // Over: the window it is centred over
};

struct Placement {
    QPointer<QWidget> window;
    Request request;
    bool requested = false;  // a place asked for, taken by the next show
    quint64 order = 0;       // when it last showed: it keeps clear of the windows shown before
    QMargins margins;        // the frame margins it was placed with
    bool userPlaced = false; // moved or sized by the user since it showed
    QSize given;             // the inner size it was last made smaller to, if any
    quint64 inputAtShow = 0; // the user's clicks and key presses when it showed
    // The inner rectangles it had since it showed, as it showed and as placed: the window
    // system answers each of them with an event of its own, late and in any order (the place a
    // dialog was made at, from a size not known yet, after the dialog was placed).
    QList<QRect> placesGiven;
    // A dialog is opening from its show until the user acts (a click or a key in the program, a
    // drag of its title bar): every answer of the window system meanwhile (its size, its frame, a
    // place of its own) is no choice of the user's, and the dialog is placed again for it. A few
    // times a show, should the window system keep refusing the place.
    bool opening = false;
    int placesLeft = 0;
};

// Kept for the life of the process: a window destroyed at its end still removes its entry.
QHash<const QWidget *, Placement> &placements()
{
    static auto *all = new QHash<const QWidget *, Placement>;
    return *all;
}

// The window the user last clicked or typed in: the one whose command runs.
QPointer<QWidget> &lastInputWindow()
{
    static QPointer<QWidget> w;
    return w;
}

// The user's clicks and key presses so far: a window is opening until the user does something.
quint64 &inputCount()
{
    static quint64 n = 0;
    return n;
}

quint64 &showCount()
{
    static quint64 n = 0;
    return n;
}

Placement &placementOf(QWidget &w)
{
    Placement &p = placements()[&w];
    if (p.window != &w) {
        p = Placement();
        p.window = &w;
        const QWidget *key = &w;
        QObject::connect(&w, &QObject::destroyed, [key] { placements().remove(key); });
    }
    return p;
}

// The frames of the windows shown before the one shown at `order` (the windows it keeps clear
// of).
QList<QRect> framesBefore(const QWidget &w, quint64 order)
{
    QList<QRect> frames;
    for (const QWidget *o : QApplication::topLevelWidgets()) {
        if (o == &w || !o->isVisible() || !placed(*o) || !cascades(*o))
            continue;
        const auto p = placements().constFind(o);
        if (p == placements().constEnd() || p->order < order)
            frames << frameOf(*o);
    }
    return frames;
}

class WindowPlacementFilter;
QPointer<WindowPlacementFilter> &placementFilter();

class WindowPlacementFilter final : public QObject {
public:
    using QObject::QObject;

    // Places again, in the order they showed, the windows placed with other frame margins than
    // the window system has since given them (a window shown before any was framed, placed by
    // its inner rectangle), and every window shown after the first of them: each as when it
    // showed, now with its frame. Windows the user has moved or sized are left where they are.
    void placeFramedAgain()
    {
        if (placing_)
            return;
        QList<QPointer<QWidget>> shown;
        for (const Placement &p : std::as_const(placements()))
            if (p.window && p.window->isVisible() && placed(*p.window) && !p.userPlaced)
                shown << p.window;
        std::sort(shown.begin(), shown.end(), [](const QPointer<QWidget> &a, const QPointer<QWidget> &b) {
            return placements().value(a.data()).order < placements().value(b.data()).order;
        });
        bool again = false;
        for (const QPointer<QWidget> &w : std::as_const(shown)) {
            if (!w || !placements().contains(w.data()))
                continue;
            Placement &p = placements()[w.data()];
            if (!again && expectedMargins(*w) == p.margins)
                continue;
            again = true;
            place(*w, p, true);
        }
    }

    // A window already shown asks for a place of its own (a dialog that learns where it goes as
    // it shows): placed there at once, and from then on as any window placed where it asked.
    void placeAgainAsAsked(QWidget &w)
    {
        Placement &p = placementOf(w);
        p.request.size = w.size();
        p.requested = false;
        place(w, p, true);
    }

    void placeShown(QWidget &w)
    {
        Placement &p = placementOf(w);
        if (!p.requested) {
            p.request = Request();
            if (w.windowType() == Qt::Dialog && !w.testAttribute(Qt::WA_Moved)) {
                // A dialog shown without a place of its own opens over its parent's window.
                p.request.kind = Request::Over;
                p.request.owner = w.parentWidget() ? w.parentWidget()->window() : nullptr;
            } else {
                p.request.frameTopLeft = w.geometry().topLeft() - topLeftOf(expectedMargins(w));
            }
        }
        p.request.size = w.size();
        p.requested = false;
        p.order = ++showCount();
        p.userPlaced = false;
        p.given = QSize();
        p.inputAtShow = inputCount();
        p.placesGiven = {w.geometry()};
        // A dialog, or a window of another type shown modal.
        p.opening = w.windowType() == Qt::Dialog || w.isModal();
        p.placesLeft = 12;
        place(w, p, true);
        if (p.opening)
            watchOpening(w, p.order, 50);
        else if (frameMargins(w).isNull())
            watchFrame(w, 30);
    }

    // An opening dialog that is not where it goes, for its size and frame now, is placed there.
    void placeIfMoved(QWidget &w)
    {
        const auto found = placements().find(&w);
        if (found == placements().end() || !isOpening(*found) || placing_ || !w.isVisible())
            return;
        Placement &p = *found;
        p.request.size = w.size(); // the size it shows at, whatever it was first given
        QMargins margins;
        if (target(w, p, true, margins).marginsRemoved(margins) == w.geometry() || p.placesLeft <= 0)
            return;
        --p.placesLeft;
        place(w, p, false);
    }

    static bool isOpening(const Placement &p)
    {
        return p.opening && !p.userPlaced && p.inputAtShow == inputCount();
    }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::MouseButtonPress || type == QEvent::KeyPress) {
            ++inputCount();
            // Not a pop-up menu's: the window whose menu it is keeps the command.
            if (object->isWidgetType()) {
                QWidget *w = static_cast<QWidget *>(object)->window();
                if (placed(*w))
                    lastInputWindow() = w;
            }
            return false;
        }
        if (type != QEvent::Show && type != QEvent::Move && type != QEvent::Resize)
            return false;
        if (placing_ || !object->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(object);
        if (!w->isWindow() || !w->isVisible() || !placed(*w))
            return false;
        if (type == QEvent::Show) {
            if (!event->spontaneous()) // not back from the task bar, where it was
                placeShown(*w);
            return false;
        }
        if (event->spontaneous()) {
            windowSystemMovedOrSized(*w, type == QEvent::Resize);
            return false;
        }
        if (QGuiApplication::mouseButtons() != Qt::NoButton)
            return false; // a window the user is dragging (a floating tool window)
        fit(*w, type == QEvent::Move);
        return false;
    }

private:
    // The window system's move or size. A window it has framed otherwise than it was placed
    // with is placed again, and the windows shown after it. Its answer to a place the window had
    // since it showed is no move of the user's: the window goes back where it was placed. A size
    // it gives a window going where its size decides (centred, at the top right) before the user
    // does anything is the window's size from then on: placed again with it (a dialog it sizes
    // after the show would otherwise keep the corner placed from its former size). Any other
    // move or size is the user's, left alone.
    void windowSystemMovedOrSized(QWidget &w, bool sized)
    {
        const auto found = placements().find(&w);
        if (found == placements().end())
            return;
        Placement &p = *found;
        // Where the window system puts a window while it frames it is no place of the user's:
        // it tells the window's place again once it is framed.
        if (beingFramed(w))
            return;
        if (isOpening(p)) {
            if (!sized && draggedByUser(w)) {
                userPlaced(p);
                return;
            }
            placeIfMoved(w);
            return;
        }
        if (expectedMargins(w) != p.margins) {
            placeFramedAgain();
            return;
        }
        // A move answers with a place (its size comes in answers of its own), a size with both.
        const QRect now = w.geometry();
        const bool given = std::any_of(p.placesGiven.cbegin(), p.placesGiven.cend(), [&](const QRect &r) {
            return sized ? r == now : r.topLeft() == now.topLeft();
        });
        if (given) {
            // The window is there on the screen now: put back where it goes (a dialog placed
            // before its form had its size, answered after it was placed again, would stay at
            // the corner of that size, nothing sizing it later to place it again).
            if (!p.userPlaced)
                place(w, p, false);
            return;
        }
        const bool opening = p.inputAtShow == inputCount();
        if (sized && p.request.kind != Request::AtFrame && !p.userPlaced && opening) {
            p.request.size = w.size();
            place(w, p, false);
            return;
        }
        userPlaced(p);
    }

    // Where the user put a window, it stays.
    static void userPlaced(Placement &p)
    {
        QWidget &w = *p.window;
        p.userPlaced = true;
        p.request = Request();
        p.request.frameTopLeft = frameOf(w).topLeft();
        p.request.size = w.size();
    }

    // A window shown is placed where it asked to go, fitted into the area and offset from the
    // windows shown before it.
    void place(QWidget &w, Placement &p, bool showing, bool offset = true)
    {
        const QScopedValueRollback<bool> guard(placing_, true);
        QMargins margins;
        const QRect frame = target(w, p, offset, margins);
        apply(w, p, frame, margins, showing);
    }

    // The frame the window goes to, and the frame margins it is placed with.
    static QRect target(const QWidget &w, const Placement &p, bool offset, QMargins &margins)
    {
        const QRect area = AvailableScreenArea(&w);
        margins = expectedMargins(w);
        const QSize minimum = w.minimumSize().grownBy(margins);
        const QSize size = (p.request.size.isValid() ? p.request.size : w.size()).grownBy(margins);
        QRect target(p.request.frameTopLeft, size);
        if (p.request.kind == Request::AtTopRight) {
            target.moveTopLeft(topRightPlace(area, size.width(), p.request.margin));
        } else if (p.request.kind == Request::Over) {
            const QWidget *owner = p.request.owner;
            target = CentredFrame(size, owner && owner->isVisible() ? frameOf(*owner) : area);
        }
        target = FitFrameIntoArea(target, minimum, area);
        if (offset && cascades(w) && !w.isModal())
            target = CascadeFrame(target, framesBefore(w, p.order), area, cascadeStep(margins), minimum);
        return target;
    }

    // The user drags the window by its title bar (the window system has the mouse, not the
    // program, while it does).
    static bool draggedByUser(const QWidget &w)
    {
        if (QGuiApplication::mouseButtons() != Qt::NoButton)
            return true;
        const QMargins m = frameMargins(w);
        const QRect frame = w.geometry().marginsAdded(m);
        return m.top() > 0 && QRect(frame.left(), frame.top(), frame.width(), m.top()).contains(QCursor::pos());
    }

    // A window the program moved or resized is fitted into the area: moved back, and made
    // smaller only when larger than the area (a window that sizes itself to keep a document's
    // picture size). A window the program moved is asked there from then on; one it sized
    // where it asked to go stays there (a dialog laid out once shown stays centred), and while
    // it is opening (the sizes of a document shown with it, before the user does anything) it
    // stays clear of the title bars of the windows shown before it.
    void fit(QWidget &w, bool moved)
    {
        Placement &p = placementOf(w);
        if (!moved && p.request.kind != Request::AtFrame) {
            p.request.size = w.size();
            place(w, p, false, p.inputAtShow == inputCount());
            return;
        }
        const QScopedValueRollback<bool> guard(placing_, true);
        const QRect area = AvailableScreenArea(&w);
        const QMargins margins = expectedMargins(w);
        const QSize minimum = w.minimumSize().grownBy(margins);
        const QRect frame = w.geometry().marginsAdded(margins);
        const QRect target = FitFrameIntoArea(frame, minimum, area);
        if (moved) {
            const QSize asked = p.request.size;
            p.request = Request();
            p.request.frameTopLeft = target.topLeft();
            p.request.size = asked;
        } else {
            p.request.size = w.size();
        }
        apply(w, p, target, margins, false);
    }

    // Gives the window its frame: a window's position is its frame's as far as the window
    // system has told its frame; a window it has not framed yet is placed by its inner corner.
    // A window shown where it asked to go is always moved, so that Qt leaves its place alone (a
    // dialog it would centre by guess); one shown where it is is moved only when it must be (Qt
    // has yet to put the frame of a window moved before it was made where it was asked).
    static void apply(QWidget &w, Placement &p, const QRect &target, const QMargins &margins, bool showing)
    {
        showing = showing && p.request.kind != Request::AtFrame;
        const QSize inner = target.size().shrunkBy(margins);
        if (inner != w.size()) {
            p.given = inner;
            w.resize(inner);
        }
        p.margins = margins;
        const QPoint corner = target.topLeft() + topLeftOf(margins);
        // QWidget::move takes the frame's corner as the widget knows its frame (its x() and y()).
        if (showing || corner != w.geometry().topLeft())
            w.move(corner - (w.geometry().topLeft() - QPoint(w.x(), w.y())));
        // Kept for the answers still to come; the latest few suffice.
        if (!p.placesGiven.contains(w.geometry()))
            p.placesGiven << w.geometry();
        if (p.placesGiven.size() > 8)
            p.placesGiven.removeFirst();
    }

    // A window shown before the window system framed it: once it is framed, the windows are
    // placed again with their frames (the window system gives no event for it when the window
    // keeps its inner place). On a display without frames, it stops asking after three seconds.
    void watchFrame(QWidget &w, int tries)
    {
        QTimer::singleShot(100, this, [this, window = QPointer<QWidget>(&w), tries] {
            if (!window || !window->isVisible())
                return;
            if (frameMargins(*window).isNull()) {
                if (tries > 1)
                    watchFrame(*window, tries - 1);
                return;
            }
            placeFramedAgain();
        });
    }

    // An opening dialog is looked at again and again for a few seconds: the window system
    // gives no event for a frame it draws round a window that keeps its inner place.
    void watchOpening(QWidget &w, quint64 order, int tries)
    {
        // Tied to the window: the filter may be made again meanwhile.
        QTimer::singleShot(100, &w, [window = QPointer<QWidget>(&w), order, tries] {
            WindowPlacementFilter *filter = placementFilter();
            if (!window || !window->isVisible() || !filter)
                return;
            const auto found = placements().constFind(window.data());
            if (found == placements().constEnd() || found->order != order || !isOpening(*found))
                return;
            filter->placeIfMoved(*window);
            if (tries > 1)
                filter->watchOpening(*window, order, tries - 1);
        });
    }

    bool placing_ = false;
};

bool &placementWanted()
{
    static bool wanted = false;
    return wanted;
}

QPointer<WindowPlacementFilter> &placementFilter()
{
    static QPointer<WindowPlacementFilter> filter;
    return filter;
}

// Run when the application is made (and at once when it exists).
void attachPlacementFilter()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!placementWanted() || !app || placementFilter())
        return;
    placementFilter() = new WindowPlacementFilter(app);
    app->installEventFilter(placementFilter());
}

} // namespace

void setFrameMarginsSource(FrameMarginsSource source)
{
    frameMarginsSource() = std::move(source);
}

QMargins WindowFrameMargins(const QWidget &window)
{
    return expectedMargins(window);
}

QSize SizeGivenByPlacement(const QWidget &window)
{
    const auto p = placements().constFind(&window);
    return p == placements().constEnd() ? QSize() : p->given;
}

void PlaceAtTopRight(QWidget &window, int margin)
{
    window.move(topRightPlace(AvailableScreenArea(&window), window.frameGeometry().width(), margin));
    Placement &p = placementOf(window);
    p.request = Request();
    p.request.kind = Request::AtTopRight;
    p.request.margin = margin;
    p.requested = !window.isVisible();
}

void PlaceOver(QWidget &window, const QWidget *owner)
{
    const QWidget *over = owner ? owner->window() : nullptr;
    Placement &p = placementOf(window);
    p.request = Request();
    p.request.kind = Request::Over;
    p.request.owner = over;
    // Shown already, it is placed by the filter: moved by the program otherwise, the filter
    // would take the move for a place of its own and forget the request, the window then left
    // where its size, not known yet, put it.
    if (window.isVisible() && placementFilter() && placed(window)) {
        placementFilter()->placeAgainAsAsked(window);
        return;
    }
    p.requested = !window.isVisible();
    // Placed by the filter when it shows, at the size it shows at: its size now is not yet its
    // own (that of a window never shown, or its form's design size).
    if (placementFilter())
        return;
    const QRect rect = over && over->isVisible() ? over->frameGeometry() : AvailableScreenArea(&window);
    window.move(CentredFrame(window.frameGeometry().size(), rect).topLeft());
}

QWidget *DialogParent(QWidget *fallback)
{
    // The window last clicked or typed in: without a window manager, the active window is the
    // last one the program activated, not the one the user works in.
    if (QWidget *last = lastInputWindow(); last && last->isVisible() && !last->isMinimized())
        return last;
    if (QWidget *active = QApplication::activeWindow())
        return active;
    return fallback;
}

Qt::WindowFlags DialogWindowFlags()
{
    return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
           Qt::WindowCloseButtonHint;
}

void PrepareDialog(QDialog &dialog)
{
    dialog.setWindowFlags(DialogWindowFlags());
    PlaceOver(dialog, dialog.parentWidget());
}

void InstallWindowPlacement()
{
    placementWanted() = true;
    static const bool registered = [] {
        qAddPreRoutine(&attachPlacementFilter);
        return true;
    }();
    (void)registered;
    attachPlacementFilter();
}

bool WindowPlacementInstalled()
{
    return placementWanted() && (!QCoreApplication::instance() || placementFilter());
}

void RemoveWindowPlacement()
{
    placementWanted() = false;
    delete placementFilter().data();
}

} // namespace jorvane
