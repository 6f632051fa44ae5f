#pragma once
// What the floating editor panels of the drawing objects reach of the graph window that owns
// the edited object: its colour, width, line-style and order lists, its colour dialog, its
// picture and redraws. The 2D window implements it; the 3D window will too.

namespace jorvane {

class IPanelOwner {
public:
    virtual ~IPanelOwner() = default;
};

} // namespace jorvane
