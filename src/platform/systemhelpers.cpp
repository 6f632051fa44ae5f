#include "platform/systemhelpers.h"

#include "common/cp1252.h"
#include "common/dialogs.h"

#include <QApplication>
#include <QMenu>
#include <QScreen>
#include <QSet>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

namespace jorvane {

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

} // namespace jorvane
