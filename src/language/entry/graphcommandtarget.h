#pragma once
// What the graph commands of the entry lines need of a graph window: its kind, its picture
// size, its domains, the objects they add and the view changes they ask for. The 2D and 3D
// windows implement it beside IGraphWindow; the command handlers find it on the window that
// drawingTarget() gives. Every member runs on the GUI thread inside the analysis of a line.
#include "language/engine/commondecl.h"

namespace jorvane {

// A rectangle of world coordinates: x from XMin to XMax, y from YMin to YMax.
struct TGraphCommandDomain {
    double XMin = 0, XMax = 0, YMin = 0, YMax = 0;
};

// The switches the view commands turn over.
enum class TGraphCommandSwitch {
    GraduationsX, GraduationsY, GraduationsZ,
    LabelsX, LabelsY, LabelsZ,
    AxisX, AxisY, AxisZ,
};

// What an add-object call did.
enum class TGraphCommandOutcome {
    Kept,    // the object is drawn and stays
    Dropped, // it showed nothing on the picture and was taken back (no error)
    Failed,  // it could not be made (memory): the window showed the message already
};

class IGraphCommandTarget {
public:
    virtual ~IGraphCommandTarget();
    virtual bool CommandWindowIs3D() const = 0;

    // ---- Picture and domains
    // The picture of the graph in pixels (the 3D window: its 2D overlay's).
    virtual int CommandPictureWidth() const = 0;
    virtual int CommandPictureHeight() const = 0;
    virtual TGraphCommandDomain CommandVisibleDomain() const = 0;

    // ---- Drawing objects, in world coordinates of the visible domain. Each adds the object
    // on top of the others in the window's default style, shows a hidden window, redraws the
    // picture from the cached samples and keeps the object only when it drew something.
    virtual TGraphCommandOutcome CommandAddLine(double x1, double y1, double x2, double y2,
                                                bool arrow) = 0;
    // (x1, y1) is the corner the shape takes as its top-left one, (x2, y2) the opposite one.
    virtual TGraphCommandOutcome CommandAddShape(TBitMapObjectType kind, double x1, double y1,
                                                 double x2, double y2) = 0;
    virtual TGraphCommandOutcome CommandAddFillZone(double x, double y) = 0;
    virtual TGraphCommandOutcome CommandAddText(double x, double y) = 0;

    // ---- View (the arguments are checked by the caller)
    // The picture at W x H pixels as far as the screen and the window's panels allow it.
    virtual void CommandSetImageSize(int w, int h) = 0;
    // Reference and visible domain (ordered, finite, not empty).
    virtual void CommandSetDomain(const TGraphCommandDomain &domain) = 0;
    // The unit factors of x and y (finite, above 0).
    virtual void CommandSetScales(double ex, double ey) = 0;
    // The graduation steps (above 0); steps under a hundredth of the reference range take it.
    virtual void CommandSetSteps(double dx, double dy) = 0;
    // The custom zoom: factor 1 shows the reference domain, below 1 zooms in.
    virtual void CommandZoomFactor(double factor) = 0;
    // Zooms on the rectangle of pixels of the picture (Left < Right, Top < Bottom).
    virtual void CommandZoomPixels(int left, int top, int right, int bottom) = 0;
    virtual void CommandUnzoom() = 0;
    virtual void CommandErase() = 0;
    virtual void CommandToggleFrame() = 0;
    virtual void CommandToggleGrid() = 0;
    // Turns the switch over and redraws; false when the window has no such switch.
    virtual bool CommandToggle(TGraphCommandSwitch which) = 0;

    // ---- Redraws from the cached samples: into the window's image only, or painted.
    virtual void CommandRedraw() = 0;
    virtual void CommandRedrawPaint() = 0;
};

} // namespace jorvane
