#include "platform/windowplacement.h"

#include "platform/systemhelpers.h"

#include <QApplication>
#include <QCoreApplication>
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
    return QRect(frame.topLeft(), QSize(step, step));
}

QRect CascadeFrame(QRect frame, const QList<QRect> &others, QRect area, int step)
{
    const auto covered = [&](const QRect &f) {
        return std::count_if(others.begin(), others.end(),
                             [&](const QRect &o) { return f.intersects(WindowGrip(o, step)); });
    };
    qsizetype fewest = step > 0 ? covered(frame) : 0;
    if (fewest == 0)
        return frame;
    // The nearest place first, in steps down (up where the area ends first) and then sideways
    // (right, or left where the area ends first): straight down leaves the title bars above
    // whole. Where no place clears every grip, the one that covers the fewest.
    const int down = qint64(frame.bottom()) + step <= area.bottom() ? step : -step;
    const int right = qint64(frame.right()) + step <= area.right() ? step : -step;
    const int reach = int(std::min<qsizetype>(others.size() + 1, 16));
    QRect best = frame;
    for (int cost = 1; cost <= 2 * reach; ++cost)
        for (int across = 0; across <= std::min(cost, reach); ++across) {
            const int rows = cost - across;
            if (rows > reach)
                continue;
            for (const int side : {1, -1}) {
                if (across == 0 && side < 0)
                    continue;
                QRect candidate = frame.translated(side * across * right, rows * down);
                candidate.moveTopLeft(ClampToDesktop(candidate, area));
                if (candidate.topLeft() == frame.topLeft())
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

namespace {

// The margin from the area's right edge of a hidden window PlaceAtTopRight placed, taken when
// it shows (with its frame then).
constexpr char TopRightProperty[] = "jorvanePlacementTopRight";
// The frame margins a window was last placed with: when the window system frames it otherwise
// later, it is fitted again.
constexpr char MarginsProperty[] = "jorvanePlacementMargins";

// The margins of the frame the window system draws round a window, as far as it has told them.
QMargins frameMargins(const QWidget &w)
{
    const QRect frame = w.frameGeometry(), inner = w.geometry();
    return QMargins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                    frame.bottom() - inner.bottom());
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
// offset from: the program's windows and dialogs, not its tool windows.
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

QList<QRect> otherFrames(const QWidget &w)
{
    QList<QRect> frames;
    for (const QWidget *o : QApplication::topLevelWidgets())
        if (o != &w && o->isVisible() && placed(*o) && cascades(*o))
            frames << o->frameGeometry();
    return frames;
}

QPoint topRightPlace(QRect area, int frameWidth, int margin)
{
    return QPoint(area.left() + area.width() - frameWidth - margin, area.top());
}

class WindowPlacementFilter final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::Show && type != QEvent::Move && type != QEvent::Resize)
            return false;
        if (placing_ || !object->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(object);
        if (!w->isWindow() || !w->isVisible() || !placed(*w))
            return false;
        if (type == QEvent::Show) {
            if (!event->spontaneous()) // not back from the task bar, where it was
                place(*w, true);
            return false;
        }
        if (event->spontaneous()) {
            // The window system's: the user's own move or size is left alone, but a window
            // the window system has framed otherwise than it was placed with is fitted again.
            if (!framedOtherwise(*w))
                return false;
        } else if (QGuiApplication::mouseButtons() != Qt::NoButton) {
            return false; // a window the user is dragging (a floating tool window)
        }
        place(*w, false);
        return false;
    }

private:
    static bool framedOtherwise(const QWidget &w)
    {
        const QVariant before = w.property(MarginsProperty);
        return before.isValid() && before.value<QMargins>() != frameMargins(w);
    }

    // A window shown before the window system has framed it is placed as if its frame were that
    // of the program's other windows; where none is framed yet either, it is placed by its inner
    // rectangle, and its frame may then reach out of the area (a title bar above the screen) with
    // no move or resize to tell: it is looked at again once the window system has had time to
    // frame it.
    void checkFrameLater(QWidget &w)
    {
        const QPointer<QWidget> window(&w);
        for (const int ms : {50, 250, 1000})
            QTimer::singleShot(ms, this, [this, window] {
                if (window && window->isVisible() && placed(*window) && framedOtherwise(*window))
                    place(*window, false);
            });
    }

    // A window shown, moved or resized is fitted into the area (moved back, and made smaller
    // only when larger than the area); a window shown is also offset from the others.
    void place(QWidget &w, bool showing)
    {
        const QScopedValueRollback<bool> guard(placing_, true);
        const QRect area = AvailableScreenArea(&w);
        const QMargins known = frameMargins(w);
        const QMargins margins = expectedMargins(w);
        const QRect frame = w.geometry().marginsAdded(margins);
        QRect target = frame;
        if (showing) {
            const QVariant topRight = w.property(TopRightProperty);
            if (topRight.isValid())
                target.moveTopLeft(topRightPlace(area, frame.width(), topRight.toInt()));
            w.setProperty(TopRightProperty, QVariant());
            target = FitFrameIntoArea(target, w.minimumSize().grownBy(margins), area);
            if (cascades(w) && !w.isModal()) // a modal dialog stays over its owner
                target = CascadeFrame(target, otherFrames(w), area, std::max(32, margins.top()));
        } else {
            // Moved back into the area, and made smaller only where it is larger than the area
            // (a window that sizes itself to keep a document's picture size).
            target = FitFrameIntoArea(target, w.minimumSize().grownBy(margins), area);
        }
        if (target.size() != frame.size())
            w.resize(target.size().shrunkBy(margins));
        // A window's position is its frame's as far as the window system has told its frame:
        // a window it has not framed yet is placed by its inner corner.
        const QPoint inner = target.topLeft() + QPoint(margins.left(), margins.top());
        if (inner != w.geometry().topLeft())
            w.move(inner - QPoint(known.left(), known.top()));
        w.setProperty(MarginsProperty, QVariant::fromValue(margins));
        if (showing && known.isNull())
            checkFrameLater(w);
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

void PlaceAtTopRight(QWidget &window, int margin)
{
    window.move(topRightPlace(AvailableScreenArea(&window), window.frameGeometry().width(), margin));
    if (!window.isVisible())
        window.setProperty(TopRightProperty, margin);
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
