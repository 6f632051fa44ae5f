#pragma once
// A 2D graph window's share of a document, made and read without any widget: the graph
// parameters, the drawing objects and fill zones, then the functions with their sample caches
// and the window's layout. The window fills a layout record and hands its tables; tools and
// tests run the same code windowless.
//
// Readers trust no count: a count below 0 or beyond the bytes left, an unknown object tag, or
// data that ends too early throw BinaryFieldError. They read into scratch records first, so
// that a damaged share changes nothing.
#include <QString>

#include <cstdint>
#include <vector>

#include "common/files/binaryfields.h"
#include "drawing/records/objectshare.h"
#include "graphwidgets/documents/sharedfunctions.h"
#include "graphwidgets/documents/windowlayout.h"
#include "graph2d/plot/plotstate.h"
#include "language/hosts/graphhost.h"

namespace jorvane {

class IDrawingHost;
class IFunctionOwner;
struct TGraphObjectTables;
struct TGraphParam2D;

// ---- Graph parameters
// The record of a "documentJorvane1.0" document (15,712 bytes) onto record: the fields the
// older layout holds are replaced, the others kept. Nothing changes when the read fails.
void ReadGraphParamV10(BinaryReader &f, TGraphParam2D &record);

// ---- Functions, sample caches and layout
struct TFunctionShare2D {
    std::vector<CFcompositePtr> Functions;
    std::vector<int> FunctionOrder; // a permutation of the function indices, back to front
    std::vector<TSampleSet> Mem;    // the sample caches as stored
    TGraphWindowLayout Layout;
};

// Whether the caches of a document of that header keep the second double per sample.
bool DocumentKeepsAuxValues(const QString &version);

void WriteFunctionShare(BinaryWriter &f, const QString &fileName,
                        const TGraphFunctionList &functions, const std::vector<TSampleSet> &mem,
                        const TGraphWindowLayout &layout);
// Reads the section into share (its functions owned by owner); version is the document's
// header text. Throws BinaryFieldError when it is damaged; share is then left as it was.
void ReadFunctionShare(BinaryReader &f, const QString &fileName, const QString &version,
                       IFunctionOwner *owner, TFunctionShare2D &share);
// The functions, their order and caches of share replace those of the window's lists; the
// entry links stay (a document brings them in its calculator state).
void ApplyFunctionShare(TFunctionShare2D &share, TGraphFunctionList &functions, TPlotState2D &plot);

} // namespace jorvane
