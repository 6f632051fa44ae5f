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

#include "common/binaryfields.h"
#include "drawing/objectblock.h"
#include "graph2d/plot/plotstate.h"
#include "language/hosts/graphhost.h"

namespace jorvane {

class IDrawingHost;
class IFunctionOwner;
struct TGraphObjectTables;
struct TGraphParam2D;

// The sizes of a 2D window's parts as documents keep them.
struct TGraphLayout2D {
    bool OperatorListDocked = false; // the operator list shown and docked in this window
    int32_t OperatorListWidth = 0;   // kept only when docked
    int32_t FormWidth = 0;           // without the docked operator list
    int32_t FormHeight = 0;
    int32_t ImageWidth = 0, ImageHeight = 0;
    int32_t PanelGraphiqueWidth = 0, PanelGraphiqueHeight = 0;
    int32_t PanelHautWidth = 0, PanelHautHeight = 0;
    int32_t PanelHautBasViewWidth = 0, PanelHautBasViewHeight = 0;
    int32_t PanelBasWidth = 0, PanelBasHeight = 0;
    bool EntriesViewDocked = false; // the all-entries view shown and docked in this window
    int32_t EntriesViewWidth = 0, EntriesViewHeight = 0; // kept only when docked
    bool ModeSuperpo = false;

    friend bool operator==(const TGraphLayout2D &, const TGraphLayout2D &) = default;
};

// The layout as documents keep it: the operator list's flag and width, the twelve sizes, the
// entries view's flag and size, then the superposition mode (the 3D share keeps the same).
void WriteGraphLayout(BinaryWriter &f, const TGraphLayout2D &layout);
void ReadGraphLayout(BinaryReader &f, TGraphLayout2D &layout);

// ---- Graph parameters
// The record of a "documentJorvane1.0" document (15,712 bytes) onto record: the fields the
// older layout holds are replaced, the others kept. Nothing changes when the read fails.
void ReadGraphParamV10(BinaryReader &f, TGraphParam2D &record);

// ---- Drawing objects and fill zones
// The depth table is rebuilt from the lists first: every object is written, by increasing
// depth, objects of one depth in table order; the selection object never.
void WriteObjectShare(BinaryWriter &f, const QString &fileName, TGraphObjectTables &tables);
// The objects and zones appended to the host's tables, given the world window. When the block
// is damaged every object read is freed again, the tables are as they were, and the error
// passes on.
void ReadObjectShare(BinaryReader &f, const QString &fileName, IDrawingHost &host,
                     const TObjectWorldWindow &window);

// ---- Functions, sample caches and layout
struct TFunctionShare2D {
    std::vector<CFcompositePtr> Functions;
    std::vector<int> FunctionOrder; // a permutation of the function indices, back to front
    std::vector<TSampleSet> Mem;    // the sample caches as stored
    TGraphLayout2D Layout;
};

// Whether the caches of a document of that header keep the second double per sample.
bool DocumentKeepsAuxValues(const QString &version);

// The order made a permutation of 0 .. count - 1: positions out of range and repeated ones
// dropped, the functions it misses appended in index order.
std::vector<int> RepairFunctionOrder(const std::vector<int> &order, int count);

// The functions that open a share (their count, then each function with its attributes, owned
// by owner), then their order, repaired: its stored count is not trusted, there is one
// position per function. Every function takes at least leastBytesEach bytes of the share.
void ReadSharedFunctions(BinaryReader &f, const QString &fileName, const QString &version, IFunctionOwner *owner,
                         qint64 leastBytesEach, std::vector<CFcompositePtr> &functions, std::vector<int> &order);

void WriteFunctionShare(BinaryWriter &f, const QString &fileName,
                        const TGraphFunctionList &functions, const std::vector<TSampleSet> &mem,
                        const TGraphLayout2D &layout);
// Reads the section into share (its functions owned by owner); version is the document's
// header text. Throws BinaryFieldError when it is damaged; share is then left as it was.
void ReadFunctionShare(BinaryReader &f, const QString &fileName, const QString &version,
                       IFunctionOwner *owner, TFunctionShare2D &share);
// The functions, their order and caches of share replace those of the window's lists; the
// entry links stay (a document brings them in its calculator state).
void ApplyFunctionShare(TFunctionShare2D &share, TGraphFunctionList &functions, TPlotState2D &plot);

} // namespace jorvane
