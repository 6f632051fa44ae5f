#pragma once
// A graph window's drawing objects and fill zones in a document, written and read without any
// widget. The reader trusts no count: a damaged block changes nothing.
#include <QString>

#include "common/files/binaryfields.h"
#include "drawing/records/objectblock.h"

namespace jorvane {

class IDrawingHost;
struct TGraphObjectTables;

// The depth table is rebuilt from the lists first: every object is written, by increasing
// depth, objects of one depth in table order; the selection object never.
void WriteObjectShare(BinaryWriter &f, const QString &fileName, TGraphObjectTables &tables);
// The objects and zones appended to the host's tables, given the world window. When the block
// is damaged every object read is freed again, the tables are as they were, and the error
// passes on.
void ReadObjectShare(BinaryReader &f, const QString &fileName, IDrawingHost &host,
                     const TObjectWorldWindow &window);

} // namespace jorvane
