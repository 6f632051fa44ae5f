#pragma once
// The graph commands of the entry lines: the drawing commands that put lines, arrows, shapes,
// fill zones and texts on a graph window (in graph units, "_graph", or in pixels of the
// picture, "_pixgraph"), and the view commands that set its picture size, domain, scales,
// steps and zoom, erase it and turn its frame, grid, graduations, labels and axes on or off.
// The handlers act on the window drawingTarget() names, through its IGraphCommandTarget; a
// failure leaves its text in ErrorText, without the command's name, and the result is always
// the empty value.
#include "language/engine/commondecl.h"

namespace jorvane {

class IGraphCommandTarget;

// Workers of the drawing commands. Pixel: the points are pixels of the picture (converted
// with the window's picture size and visible domain). Nothing while a document loads, nor
// without a graph window.
void GraphCmdLine(double x1, double y1, double x2, double y2, bool isArrow, bool isPixel);
void GraphCmdShape(double x1, double y1, double x2, double y2, TBitMapObjectType kind,
                   bool isPixel);
void GraphCmdFillZone(double x, double y, bool isPixel);
void GraphCmdText(double x, double y, bool isPixel);
// The picture redrawn from the cached samples, into the window's image only / then painted.
void GraphCmdRedraw(IGraphCommandTarget *window);
void GraphCmdRedrawPaint(IGraphCommandTarget *window);
// The picture size of set_dimgraph2d and set_dimgraph3d (arguments as typed).
void GraphCmdSetImageSize(double w, double h, IGraphCommandTarget *window);

// Registers the sixty handlers (called by SetUpLanguage).
void RegisterGraphCommandHandlers();

} // namespace jorvane
