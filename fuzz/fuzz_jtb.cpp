// links: jv_values jv_common
// Table-file reader: any bytes either load a table within the node limit, or are refused
// cleanly (a short file, too many nodes, too deep).
#include "values/evalstate.h"
#include "values/tablefile.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

using namespace jorvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    BinaryReader reader(bytes);
    TDynVarArray table;
    bool ok = false;
    int nodes = 0;
    try {
        table.LoadFromFile(reader, ok, nodes);
    } catch (const BinaryFieldError &) {
        evalState().reset();
        return 0;
    }
    evalState().reset();
    if (nodes > 50000)
        std::abort();
    if (ok) {
        (void)table.Depth();
        QByteArray again;
        BinaryWriter writer(&again);
        table.SaveToFile(writer);
        // Every node read is written back, and nothing else: a count whose children are
        // missing fails the read.
        if (again.size() != qsizetype(nodes) * 20)
            std::abort();
    }
    return 0;
}
