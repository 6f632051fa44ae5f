#pragma once
// A 3D graph window's share of a document, made and read without any widget: the parameter
// record and its companion, the drawing objects and fill zones, then the functions with their
// cached surface grids, the lists the window carries for documents and the window's layout.
// The window hands its record, tables and lists; tools, tests and benchmarks run the same code
// windowless.
//
// Readers trust no count: a count below 0 or beyond the bytes left, a grid larger than any
// surface may be, an unknown object tag or data that ends too early throw BinaryFieldError.
// They read into scratch records first, so that a damaged share changes nothing.
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

#include "common/files/binaryfields.h"
#include "documents/graphparam.h"
#include "drawing/records/objectshare.h"
#include "graphwidgets/documents/sharedfunctions.h"
#include "graphwidgets/documents/windowlayout.h"
#include "language/hosts/graphhost.h"

namespace jorvane {

class IDrawingHost;
class IFunctionOwner;
struct TGraphObjectTables;

// The lists a 3D window keeps only for documents: the per-function domains and texts carried
// unchanged, and the greatest and least heights of each function (one entry per function).
struct TDocumentLists3D {
    std::vector<std::array<double, 8>> Domains;
    QStringList Texts;
    std::vector<double> MaxHeights, MinHeights;
    friend bool operator==(const TDocumentLists3D &, const TDocumentLists3D &) = default;
};

// The window's sizes as documents keep them: the same record as the 2D window's.
using TGraphLayout3D = TGraphWindowLayout;

// ---- Parameter record (section A)
// Which form a document of that header keeps: the record and its companion (2.1.1, 2.1), the
// record alone (2.0.2, 2.0.1) or the older 2.0 block. Documents before 2.0 have no 3D share.
enum class TParamShareForm3D { None, RecordAndCompanion, RecordOnly, OlderBlock };
TParamShareForm3D ParamShareForm3D(const QString &version);

void WriteParamShare3D(BinaryWriter &f, const TGraphParam3D &record, const TGraphParam3DExt &companion);
// Reads the section of a document of header version onto record and, when the document has
// it, companion (hasCompanion tells). Nothing changes when the read fails.
void ReadParamShare3D(BinaryReader &f, const QString &version, TGraphParam3D &record,
                      TGraphParam3DExt &companion, bool &hasCompanion);

// ---- Functions, grids, lists and layout (section C)
struct TFunctionShare3D {
    std::vector<CFcompositePtr> Functions;
    std::vector<int> FunctionOrder; // a permutation of the function indices, back to front
    TDocumentLists3D Lists;         // the heights sized to the functions
    TGraphLayout3D Layout;
};

// The kind written before a function's grid: its nature widened to 32 bits.
int32_t GridKind3D(CFcomposite &function);

void WriteFunctionShare3D(BinaryWriter &f, const QString &fileName, const TGraphFunctionList &functions,
                          const TDocumentLists3D &lists, const TGraphLayout3D &layout);
// Reads the section into share (its functions owned by owner, their grids in their caches).
// Throws BinaryFieldError when it is damaged; share is then left as it was. With keepGrids
// false the grids are checked as closely but their nodes skipped, not kept: the check of a
// document before it is read.
void ReadFunctionShare3D(BinaryReader &f, const QString &fileName, const QString &version,
                         IFunctionOwner *owner, TFunctionShare3D &share, bool keepGrids = true);

// A grid of a 2.0 document, stored with its two indexes swapped, read back the right way: the
// result has one row per element of the first stored row, row i holding stored element i of
// every stored row; a stored row too short for i gives a missing node.
template <typename Grid> Grid UnswapGrid3D(const Grid &stored);

// ---- The whole share, windowless: section A, B and C of a window that holds what is given.
void WriteWindowShare3D(BinaryWriter &f, const QString &fileName, const TGraphParam3D &record,
                        const TGraphParam3DExt &companion, TGraphObjectTables &objects,
                        const TGraphFunctionList &functions, const TDocumentLists3D &lists,
                        const TGraphLayout3D &layout);

} // namespace jorvane
