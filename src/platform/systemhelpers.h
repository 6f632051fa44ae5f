#pragma once
// Helpers that touch the windowing system: the menu look of the desktop, the refreshing and
// display mode of the tool bars, the placement of a window inside the desktop, the screen
// capture keys, and the information of an AVI video file.
#include <QByteArray>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

class QObject;
class QWidget;

namespace jorvane {

// There is no Windows look here: both are always false, and every rule they gate stays off.
constexpr bool IsWindowsXPOrLater() { return false; }
constexpr bool FlatMenusEnabled() { return false; }

// Repaints component when it is a tool bar, else every tool bar among the objects it owns, at
// any depth.
void RefreshToolbarsIn(QObject *component);
// RefreshToolbarsIn for every top-level window of the program.
void RefreshAllToolbars();

// Display modes of tool-bar items.
enum TTBItemDisplayMode : int {
    nbdmDefault,         // the tool bar's own style; icons shown in menus
    nbdmTextOnly,        // text, no icon anywhere
    nbdmTextOnlyInMenus, // icon on the bar, text alone in menus
    nbdmImageAndText     // icon and text on the bar and in menus
};
// The action property in which an item keeps its display mode.
inline constexpr char DisplayModeProperty[] = "displayMode";
// Sets the display mode of every item of the tool bar and of their sub-items at any depth. A
// menu bar (the main menus) takes it the same way, its items having no buttons.
void SetToolbarDisplayMode(QWidget *toolbar, TTBItemDisplayMode mode);

// Whether the desktop composites its windows, so that a window may have see-through parts: on
// X11 a compositing manager holds the screen's selection; Wayland always composites; the
// offscreen platform and any other never. SetDesktopCompositesProbe replaces the question
// (tests; an empty probe gives it back).
bool DesktopComposites();
void SetDesktopCompositesProbe(std::function<bool()> probe);

// Height of the primary screen in pixels (0 without a screen).
int ScreenHeight();

// Where a window goes on the desktop: pulled back so that it starts on it and, when possible,
// ends on it too (a negative coordinate becomes the desktop's edge).
// Computed in 64 bits, so that any stored place and size is taken.
QPoint ClampToDesktop(QPoint topLeft, QSize size, QRect desktop);
QPoint ClampToDesktop(QRect window, QRect desktop);
// A window size that fits the desktop and is at least the minimum (the minimum wins when the
// desktop is smaller still).
QSize FitToDesktop(QSize size, QSize minimum, QRect desktop);

// The screen's available area (without the task bars): the one set by SetAvailableScreenArea
// when there is one (an invalid rectangle goes back to the screen's), else that of the screen
// the window is on, else the primary screen's.
QRect AvailableScreenArea(const QWidget *window = nullptr);
void SetAvailableScreenArea(const QRect &area);

// The folder an open or save dialog starts in: the stored folder when it exists, else the
// user's documents folder, else the home folder; never the process's working folder.
QString DialogStartFolder(const QString &stored);

// "description|patterns|…" (patterns separated by ";") as a file dialog's name filters: each
// description followed by its patterns in brackets, which the dialog takes and hides
// (QFileDialog::HideNameFilterDetails); "*.*" is every file.
QStringList DialogNameFilters(const QString &filter);

// Keeps a window being placed inside the desktop: a negative side becomes 0; one that would
// reach beyond the desktop is moved back, to 0 at most.
void ClampWindowToDesktop(int &left, int &top, int width, int height, int desktopWidth,
                          int desktopHeight);

// The capture window, as the screen-capture keys need it.
class ICaptureWindow {
public:
    virtual ~ICaptureWindow() = default;
    // Captures for the key: F7 the previously active window, F8 all active windows, F9 the
    // whole screen. An exception tells that it failed.
    virtual void CaptureForKey(int qtKey) = 0;
};
struct TCaptureState {
    // Makes the capture window (nullptr when it cannot).
    std::function<std::unique_ptr<ICaptureWindow>()> MakeCaptureWindow;
    ICaptureWindow *Current = nullptr; // the capture window while it exists
    void reset() { *this = TCaptureState(); }
};
TCaptureState &captureState();
// The keys F7, F8 and F9 (Qt key codes) open the capture window for their capture; nothing
// while one is already open. A failure shows "Mémoire disponible insuffisante !".
void CaptureScreenKey(int qtKey);
// The capture-keys switch: while it is on, F7, F8 and F9 take their screen capture in every
// window (the application's event filter, the pop-ups' loops, the graph windows' key receivers).
// Off at start; the program offers no command that turns it on.
bool &CaptureKeysEnabled();
// F7, F8 or F9.
bool IsCaptureKey(int qtKey);

// The four characters of a four-character code, low byte first.
QString FourCCToStr(uint32_t code);

struct TAviFileInfo {
    int FramesPerSecond = 0;
    int Width = 0;
    int Height = 0;
    int Scale = 0;
};
// The header of an AVI file in bytes (its start suffices): frames per second (the video
// stream's rate over its scale, rounded; 0 when the scale is 0), size and time scale. False,
// with all zero, when the bytes hold no sound AVI header.
bool ParseAviHeader(const QByteArray &bytes, TAviFileInfo &info);
// The same from a file; all zero, silently, for a missing or unreadable file. (Both are
// written in platform/avireader.cpp, with the rest of the reading of AVI files.)
void ReadAviFileInfo(const QString &fileName, int &framesPerSecond, int &width, int &height,
                     int &scale);

} // namespace jorvane
