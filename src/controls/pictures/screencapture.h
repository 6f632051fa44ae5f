#pragma once
// Screen captures taken with F7 (the window that was active), F8 (every visible window of the
// program) and F9 (the whole screen) while the capture keys are on, shown in a window from
// which they are saved as BMP, JPEG, GIF or transparent GIF. What belongs to no captured
// window is painted in CaptureTransparentColor.
//
// Under X11 the pictures are read from the screen. Where the screen cannot be read (Wayland,
// the offscreen platform), F7 and F8 render the program's windows themselves (without their
// frames) and F9 says that it cannot capture the screen.
#include <QImage>
#include <QPointer>
#include <QRect>

#include <vector>

#include "controls/widgets/modalform.h"
#include "controls/pictures/picturesave.h"
#include "platform/systemhelpers.h"

class QLabel;

namespace jorvane {

// The window a capture key pressed in a drop-down list asks to capture (its owner).
QPointer<QWidget> &CaptureTargetWindow();

struct TCapturedWindow {
    QRect Rect;      // on the screen
    QImage Picture;  // what it shows, Rect's size
};

// The windows laid on one picture one pixel wider and taller than their bounding rectangle
// (each rectangle first cut to the screen), the rest in CaptureTransparentColor, the cursor
// drawn at cursor (screen) when drawCursor. With fillCorners, each window's corners that lie in
// no other window's rectangle are flood-filled with the transparent colour (what shows round
// rounded frames).
QImage ComposeWindowsCapture(const std::vector<TCapturedWindow> &windows, QSize screen,
                             bool fillCorners, bool drawCursor, QPoint cursor);

// The cursor picture laid on a capture: its tip goes to the point.
void DrawCaptureCursor(QImage &capture, QPoint tip);

class TFormCapture : public TModalForm, public ICaptureWindow {
    Q_OBJECT
public:
    explicit TFormCapture(QWidget *owner = nullptr);

    // ICaptureWindow: takes the picture for the key and shows it modally.
    void CaptureForKey(int qtKey) override;
    // Takes the picture for the key (false: nothing could be taken; F9 then says why).
    bool TakeCapture(int qtKey);
    void RunCapture(int qtKey);
    void SavePicture1Accept();
    void TBItem1Click() { SetModalResult(mrCancel); }

    QImage Picture;          // the capture, 24 bits
    bool PictureTransparent = false;
    QLabel *Image1 = nullptr;
    QAction *SavePicture1 = nullptr;
};

// Capture windows are made by CaptureScreenKey from now on, and the pop-ups read the
// capture-keys switch.
void InstallScreenCapture();

} // namespace jorvane
