/*
 * Answers questions about the desktop and fits windows, tool bars, file dialogs and the capture
 * keys to it. The placement functions are plain arithmetic on their arguments. The compositing
 * probe, the screen-area override, the capture state and the capture-keys switch are
 * function-local statics handed out by reference, so a change is seen by the whole program. A
 * probe or area that has been set is consulted before Qt or X11 is asked.
 */
#include "platform/systemhelpers.h"

#include "common/text/cp1252.h"
#include "common/program/dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QScreen>
#include <QSet>
#include <QStandardPaths>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <climits>
#include <cstdlib>

#ifdef JORVANE_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace jorvane {

namespace {

std::function<bool()> &compositesProbe()
{
    static std::function<bool()> probe;
    return probe;
}

#ifdef JORVANE_HAVE_XCB
// A compositing manager owns the selection "_NET_WM_CM_S<n>" of the screen it composites.
bool x11Composites()
{
    auto *x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *c = x11 ? x11->connection() : nullptr;
    if (!c)
        return false;
    const QByteArray name = QByteArrayLiteral("_NET_WM_CM_S0");
    // The argument 1 asks for the atom only if it already exists: without it no client can own the
    // selection, and the answer is false. Replies are allocated by xcb and freed here; a failed
    // request gives a null reply, which free accepts.
    xcb_intern_atom_reply_t *atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, uint16_t(name.size()), name.constData()), nullptr);
    const xcb_atom_t selection = atom ? atom->atom : xcb_atom_t(XCB_NONE);
    std::free(atom);
    if (selection == XCB_NONE)
        return false;
    xcb_get_selection_owner_reply_t *owner =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr);
    const bool composites = owner && owner->owner != XCB_NONE;
    std::free(owner);
    return composites;
}
#endif

} // namespace

bool DesktopComposites()
{
    if (compositesProbe())
        return compositesProbe()();
    const QString platform = QGuiApplication::platformName();
    if (platform.startsWith(QLatin1String("wayland")))
        return true;
#ifdef JORVANE_HAVE_XCB
    if (platform == QLatin1String("xcb"))
        return x11Composites();
#endif
    return false;
}

void SetDesktopCompositesProbe(std::function<bool()> probe)
{
    compositesProbe() = std::move(probe);
}

void RefreshToolbarsIn(QObject *component)
{
    if (!component)
        return;
    // The walk stops at a tool bar, whose repaint covers its own area; anything else is searched
    // child by child.
    if (auto *bar = qobject_cast<QToolBar *>(component)) {
        bar->update();
        return;
    }
    for (QObject *child : component->children())
        RefreshToolbarsIn(child);
}

void RefreshAllToolbars()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        RefreshToolbarsIn(w);
}

namespace {

// Stores the mode on the action and passes it down through its submenu. The seen set also ends the
// walk should a menu lead back to itself. An action whose menu was already walked still gets its
// own mode.
void setItemMode(QAction *action, TTBItemDisplayMode mode, QSet<QMenu *> &seen)
{
    action->setProperty(DisplayModeProperty, int(mode));
    action->setIconVisibleInMenu(mode == nbdmDefault || mode == nbdmImageAndText);
    QMenu *menu = action->menu();
    if (!menu || seen.contains(menu)) // a menu shown under two items is walked once
        return;
    seen.insert(menu);
    for (QAction *sub : menu->actions())
        setItemMode(sub, mode, seen);
}

} // namespace

void SetToolbarDisplayMode(QWidget *toolbar, TTBItemDisplayMode mode)
{
    if (!toolbar)
        return;
    auto *bar = qobject_cast<QToolBar *>(toolbar);
    // The default mode keeps the style read from the bar itself, so a button that had another
    // style returns to the bar's.
    Qt::ToolButtonStyle style = bar ? bar->toolButtonStyle() : Qt::ToolButtonFollowStyle;
    switch (mode) {
    case nbdmTextOnly: style = Qt::ToolButtonTextOnly; break;
    case nbdmTextOnlyInMenus: style = Qt::ToolButtonIconOnly; break;
    case nbdmImageAndText: style = Qt::ToolButtonTextBesideIcon; break;
    default: break;
    }
    QSet<QMenu *> seen;
    for (QAction *action : toolbar->actions()) {
        setItemMode(action, mode, seen);
        QWidget *widget = bar ? bar->widgetForAction(action) : nullptr;
        if (auto *button = qobject_cast<QToolButton *>(widget))
            button->setToolButtonStyle(style);
    }
}

int ScreenHeight()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : 0;
}

// The far edges are handled first and the near edges last, so the near ones win. On a desktop 1920
// wide starting at 0, a window 800 wide at 1500 moves to 1120; one 2500 wide would go to -580 and
// is put back to 0.
QPoint ClampToDesktop(QPoint topLeft, QSize size, QRect desktop)
{
    // In 64 bits: stored places and sizes may be anything an int holds.
    const qint64 right = qint64(desktop.left()) + desktop.width();
    const qint64 bottom = qint64(desktop.top()) + desktop.height();
    qint64 x = topLeft.x(), y = topLeft.y();
    if (x + size.width() > right)
        x = right - size.width();
    if (y + size.height() > bottom)
        y = bottom - size.height();
    // Never past the desktop's left or top edge, even for a window larger than the desktop.
    x = qMax(x, qint64(desktop.left()));
    y = qMax(y, qint64(desktop.top()));
    // A negative size passes the far-edge test wherever the window starts, so the place itself is
    // capped at the far edge too.
    return QPoint(int(qMin(x, right)), int(qMin(y, bottom)));
}

QPoint ClampToDesktop(QRect window, QRect desktop)
{
    return ClampToDesktop(window.topLeft(), window.size(), desktop);
}

QSize FitToDesktop(QSize size, QSize minimum, QRect desktop)
{
    // Raising the room to the minimum first lets the minimum win. With a minimum of 400×300 on a
    // 1920×1080 desktop, 3000×200 becomes 1920×300.
    const QSize room = desktop.size().expandedTo(minimum);
    return size.expandedTo(minimum).boundedTo(room);
}

namespace {

QRect &screenAreaOverride()
{
    static QRect area;
    return area;
}

} // namespace

QRect AvailableScreenArea(const QWidget *window)
{
    if (screenAreaOverride().isValid())
        return screenAreaOverride();
    const QScreen *s = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    // The fixed rectangle serves when Qt reports no screen, so callers still get a usable area.
    return s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
}

void SetAvailableScreenArea(const QRect &area)
{
    screenAreaOverride() = area;
}

QString DialogStartFolder(const QString &stored)
{
    if (!stored.isEmpty() && QFileInfo(stored).isDir())
        return stored;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

QStringList DialogNameFilters(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    // Descriptions and patterns come in pairs, and a last piece without a partner is dropped.
    // "Images|*.bmp; *.jpg|All|*.*" gives "Images (*.bmp *.jpg)" and "All (*)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString &p : patterns)
            p = p.trimmed();
        // Replaced only when it stands alone: as a wildcard, "*.*" asks for a dot in the name and
        // would hide files without one.
        if (patterns == QStringList{QStringLiteral("*.*")})
            patterns = {QStringLiteral("*")};
        filters << parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filters;
}

void ClampWindowToDesktop(int &left, int &top, int width, int height, int desktopWidth,
                          int desktopHeight)
{
    auto clamp = [](int &pos, int size, int desktop) {
        // A side moved to 0 needs no second test: from there a window reaches beyond the desktop
        // only when it is larger, and 0 is the answer then too.
        if (pos < 0)
            pos = 0;
        else if (int64_t(pos) + size > desktop)
            pos = int(std::max<int64_t>(0, int64_t(desktop) - size));
    };
    clamp(left, width, desktopWidth);
    clamp(top, height, desktopHeight);
}

TCaptureState &captureState()
{
    static TCaptureState state;
    return state;
}

bool &CaptureKeysEnabled()
{
    static bool enabled = false;
    return enabled;
}

bool IsCaptureKey(int qtKey)
{
    return qtKey == Qt::Key_F7 || qtKey == Qt::Key_F8 || qtKey == Qt::Key_F9;
}

void CaptureScreenKey(int qtKey)
{
    TCaptureState &state = captureState();
    // Current is set while a capture runs, so a key arriving from within it is ignored.
    if (state.Current || (qtKey != Qt::Key_F7 && qtKey != Qt::Key_F8 && qtKey != Qt::Key_F9))
        return;
    bool done = false;
    try {
        std::unique_ptr<ICaptureWindow> window;
        if (state.MakeCaptureWindow)
            window = state.MakeCaptureWindow();
        // A missing maker, a null window and a standard exception all leave done false and end in
        // the same message.
        if (window) {
            state.Current = window.get();
            window->CaptureForKey(qtKey);
            done = true;
        }
    } catch (const std::exception &) {
    }
    // The window is destroyed at the end of the try block, before this line, so a key pressed
    // during its destruction is still refused.
    state.Current = nullptr;
    if (!done)
        ShowMessageReset(QStringLiteral("Mémoire disponible insuffisante !"));
}

QString FourCCToStr(uint32_t code)
{
    QString s;
    // Takes the low byte first: 0x34363248 gives "H264". Bytes above 127 are read as Windows-1252.
    for (int i = 0; i < 4; ++i)
        s += QChar(Cp1252ToChar(uint8_t(code >> (8 * i))));
    return s;
}

} // namespace jorvane
