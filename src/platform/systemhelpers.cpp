#include "platform/systemhelpers.h"

#include "common/cp1252.h"
#include "common/dialogs.h"
#include "common/fileaccess.h"
#include "common/rounding.h"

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
    return QPoint(int(qMin(x, right)), int(qMin(y, bottom)));
}

QPoint ClampToDesktop(QRect window, QRect desktop)
{
    return ClampToDesktop(window.topLeft(), window.size(), desktop);
}

QSize FitToDesktop(QSize size, QSize minimum, QRect desktop)
{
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

QRect AvailableScreenArea()
{
    if (screenAreaOverride().isValid())
        return screenAreaOverride();
    const QScreen *s = QGuiApplication::primaryScreen();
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

void ClampWindowToDesktop(int &left, int &top, int width, int height, int desktopWidth,
                          int desktopHeight)
{
    auto clamp = [](int &pos, int size, int desktop) {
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

void CaptureScreenKey(int qtKey)
{
    TCaptureState &state = captureState();
    if (state.Current || (qtKey != Qt::Key_F7 && qtKey != Qt::Key_F8 && qtKey != Qt::Key_F9))
        return;
    bool done = false;
    try {
        std::unique_ptr<ICaptureWindow> window;
        if (state.MakeCaptureWindow)
            window = state.MakeCaptureWindow();
        if (window) {
            state.Current = window.get();
            window->CaptureForKey(qtKey);
            done = true;
        }
    } catch (const std::exception &) {
    }
    state.Current = nullptr;
    if (!done)
        ShowMessageReset(QStringLiteral("Mémoire disponible insuffisante !"));
}

QString FourCCToStr(uint32_t code)
{
    QString s;
    for (int i = 0; i < 4; ++i)
        s += QChar(Cp1252ToChar(uint8_t(code >> (8 * i))));
    return s;
}

namespace {

uint32_t u32At(const QByteArray &b, qsizetype pos)
{
    const auto *p = reinterpret_cast<const uchar *>(b.constData() + pos);
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

bool tagAt(const QByteArray &b, qsizetype pos, const char (&tag)[5])
{
    return std::equal(tag, tag + 4, b.constData() + pos);
}

int toInt(uint32_t v)
{
    return v > uint32_t(INT_MAX) ? INT_MAX : int(v);
}

// Calls f(id position, body position, size) for each chunk of [begin, end); false when a
// chunk claims more bytes than are left.
template <class F>
bool forEachChunk(const QByteArray &b, qsizetype begin, qsizetype end, F &&f)
{
    qsizetype pos = begin;
    while (end - pos >= 8) {
        const qsizetype body = pos + 8;
        const uint32_t size = u32At(b, pos + 4);
        if (size > uint64_t(end - body))
            return false;
        if (!f(pos, body, qsizetype(size)))
            return true;
        pos = body + qsizetype(size) + (size & 1);
    }
    return true;
}

} // namespace

bool ParseAviHeader(const QByteArray &bytes, TAviFileInfo &info)
{
    info = {};
    if (bytes.size() < 12 || !tagAt(bytes, 0, "RIFF") || !tagAt(bytes, 8, "AVI "))
        return false;
    const qsizetype riffEnd = qsizetype(std::min<uint64_t>(uint64_t(bytes.size()),
                                                           8 + uint64_t(u32At(bytes, 4))));
    qsizetype hdrl = -1, hdrlEnd = -1;
    if (!forEachChunk(bytes, 12, riffEnd, [&](qsizetype id, qsizetype body, qsizetype size) {
            if (tagAt(bytes, id, "LIST") && size >= 4 && tagAt(bytes, body, "hdrl")) {
                hdrl = body + 4;
                hdrlEnd = body + size;
                return false;
            }
            return true;
        })
        || hdrl < 0)
        return false;
    bool haveMain = false, haveVideo = false, damaged = false;
    uint32_t microSecPerFrame = 0, width = 0, height = 0, rate = 0, scale = 0;
    const bool sound = forEachChunk(bytes, hdrl, hdrlEnd, [&](qsizetype id, qsizetype body,
                                                              qsizetype size) {
        if (tagAt(bytes, id, "avih") && size >= 40 && !haveMain) {
            haveMain = true;
            microSecPerFrame = u32At(bytes, body);
            width = u32At(bytes, body + 32);
            height = u32At(bytes, body + 36);
        } else if (tagAt(bytes, id, "LIST") && size >= 4 && tagAt(bytes, body, "strl")
                   && !haveVideo) {
            if (!forEachChunk(bytes, body + 4, body + size,
                              [&](qsizetype sid, qsizetype sbody, qsizetype ssize) {
                                  if (tagAt(bytes, sid, "strh") && ssize >= 28
                                      && tagAt(bytes, sbody, "vids")) {
                                      haveVideo = true;
                                      scale = u32At(bytes, sbody + 20);
                                      rate = u32At(bytes, sbody + 24);
                                  }
                                  return !haveVideo;
                              }))
                damaged = true;
            return !damaged;
        }
        return true;
    });
    if (!sound || damaged || !haveMain)
        return false;
    if (!haveVideo) { // no video stream header: the main header's frame period
        rate = 1000000;
        scale = microSecPerFrame;
    }
    info.FramesPerSecond = scale == 0 ? 0 : toInt(uint32_t(RoundHalfEven(double(rate) / scale)));
    info.Width = toInt(width);
    info.Height = toInt(height);
    info.Scale = toInt(scale);
    return true;
}

void ReadAviFileInfo(const QString &fileName, int &framesPerSecond, int &width, int &height,
                     int &scale)
{
    TAviFileInfo info;
    QFile file;
    // The headers lie at the start of the file: a megabyte holds them.
    if (OpenRegularFile(file, fileName))
        ParseAviHeader(file.read(1 << 20), info);
    framesPerSecond = info.FramesPerSecond;
    width = info.Width;
    height = info.Height;
    scale = info.Scale;
}

} // namespace jorvane
