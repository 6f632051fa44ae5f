/*
 * Wraps the object block routines: a write starts from a rebuilt depth table, and a failed read is
 * rolled back.
 */
#include "drawing/records/objectshare.h"

#include "drawing/objects/drawinghost.h"
#include "drawing/objects/objecttables.h"

namespace jorvane {

void WriteObjectShare(BinaryWriter &f, const QString &fileName, TGraphObjectTables &tables)
{
    // A table left behind by an edit would leave objects out.
    tables.RebuildTabBaseGraphObject();
    WriteObjectBlock(f, fileName, tables);
}

void ReadObjectShare(BinaryReader &f, const QString &fileName, IDrawingHost &host,
                     const TObjectWorldWindow &window)
{
    TGraphObjectTables &tables = host.ObjectTables();
    // Taken before anything is read, since these lengths mark where the appended entries begin for
    // the cut below.
    const std::vector<size_t> before = tables.ListLengths();
    try {
        ReadObjectBlock(f, fileName, host, window);
    } catch (...) {
        tables.CutListsTo(before);
        throw;
    }
}

} // namespace jorvane
