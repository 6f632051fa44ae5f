#pragma once
// What one graph window asks of the other kind: each link is installed at start-up, and while
// none is installed the other kind's windows are seen as absent.

namespace jorvane {

// The 3D window as the 2D windows and the calculator reach it (absent until it exists).
class IGraph3DLink {
public:
    virtual ~IGraph3DLink() = default;
    virtual bool Exists() const = 0;
    virtual bool Create() = 0; // false when it could not be made
    virtual bool Visible() const = 0;
    virtual bool Minimised() const = 0;
    virtual void Close() = 0;
    virtual void Restore() = 0;
    virtual void ShowAtTopRight() = 0;
};

void SetGraph3DLink(IGraph3DLink *link);
IGraph3DLink *graph3DLink();
// The 3D window's command of the 2D and calculator windows: made when missing, then shown at
// the top right, closed when shown, or restored when minimised. Whether it is shown after.
bool ToggleGraph3DWindow();

} // namespace jorvane
