#include "platform/windowplacement.h"

#include "platform/systemhelpers.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QPointer>
#include <QScopedValueRollback>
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
    const auto covers = [&](const QRect &f) {
        return std::any_of(others.begin(), others.end(),
                           [&](const QRect &o) { return f.intersects(WindowGrip(o, step)); });
    };
    if (step <= 0 || !covers(frame))
        return frame;
    // Right and down, or the other way where the area ends first.
    const int dx = qint64(frame.right()) + step <= area.right() ? step : -step;
    const int dy = qint64(frame.bottom()) + step <= area.bottom() ? step : -step;
    const int tries = int(std::min<qsizetype>(2 * others.size() + 2, 64));
    QRect first;
    for (int k = 1; k <= tries; ++k) {
        QRect candidate = frame.translated(k * dx, k * dy);
        candidate.moveTopLeft(ClampToDesktop(candidate, area));
        if (candidate.topLeft() == frame.topLeft())
            continue;
        if (first.isNull())
            first = candidate;
        if (!covers(candidate))
            return candidate;
    }
    return first.isNull() ? frame : first;
}

namespace {

QMargins frameMargins(const QWidget &w)
{
    const QRect frame = w.frameGeometry(), inner = w.geometry();
    return QMargins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                    frame.bottom() - inner.bottom());
}

} // namespace

int CascadeStep(const QWidget &window)
{
    return std::max(32, frameMargins(window).top());
}

namespace {

// A place the window's opener gave it, taken when the window shows (with its frame then):
// the margin from the area's right edge of a window opened at the top right.
constexpr char TopRightProperty[] = "jorvanePlacementTopRight";

QPoint topRightPlace(const QWidget &window, int margin)
{
    const QRect area = AvailableScreenArea(&window);
    return QPoint(area.left() + area.width() - window.frameGeometry().width() - margin, area.top());
}

} // namespace

void PlaceAtTopRight(QWidget &window, int margin)
{
    window.move(topRightPlace(window, margin));
    if (!window.isVisible())
        window.setProperty(TopRightProperty, margin);
}

namespace {

// The frame margins a window was last placed with: when the window system frames it later,
// it is fitted again.
constexpr char MarginsProperty[] = "jorvanePlacementMargins";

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
// offset from: the program's windows and dialogs, not its tool windows; a modal dialog stays
// over its owner.
bool cascades(const QWidget &w)
{
    return w.windowType() != Qt::Tool;
}

QList<QRect> otherFrames(const QWidget &w)
{
    QList<QRect> frames;
    for (const QWidget *o : QApplication::topLevelWidgets())
        if (o != &w && o->isVisible() && placed(*o) && cascades(*o))
            frames << o->frameGeometry();
    return frames;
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
        if (!w->isWindow())
            return false;
        if (!w->isVisible() || !placed(*w))
            return false;
        if (type == QEvent::Show) {
            if (!event->spontaneous()) // not back from the task bar, where it was
                place(*w, true);
            return false;
        }
        if (event->spontaneous()) {
            // The window system's: the user's own move or size is left alone, but a window
            // the window system has just framed is fitted again with its frame.
            const QVariant before = w->property(MarginsProperty);
            if (!before.isValid() || before.value<QMargins>() == frameMargins(*w))
                return false;
        } else if (QGuiApplication::mouseButtons() != Qt::NoButton) {
            return false; // a window the user is dragging (a floating tool window)
        }
        place(*w, false);
        return false;
    }

private:
    void place(QWidget &w, bool showing)
    {
        const QScopedValueRollback<bool> guard(placing_, true);
        const QRect area = AvailableScreenArea(&w);
        const QMargins margins = frameMargins(w);
        const QRect frame = w.frameGeometry();
        QRect target = frame;
        if (showing) {
            // The place its opener gave it, with the frame the window now has.
            const QVariant topRight = w.property(TopRightProperty);
            if (topRight.isValid())
                target.moveTopLeft(topRightPlace(w, topRight.toInt()));
            w.setProperty(TopRightProperty, QVariant());
            target = FitFrameIntoArea(target, w.minimumSize().grownBy(margins), area);
        } else {
            target.moveTopLeft(ClampToDesktop(target, area));
        }
        if (showing && cascades(w) && !w.isModal())
            target = CascadeFrame(target, otherFrames(w), area, CascadeStep(w));
        if (target.size() != frame.size())
            w.resize(target.size().shrunkBy(margins));
        if (target.topLeft() != frame.topLeft())
            w.move(target.topLeft());
        w.setProperty(MarginsProperty, QVariant::fromValue(margins));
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
