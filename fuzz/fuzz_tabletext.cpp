// links: jv_documents jv_language jv_operators jv_numerics jv_values jv_common
// Table text reader: any bytes, in the column form or the nested form, either give a table
// within the size limit or are refused with an empty table.
#include "documents/tablefiles.h"
#include "values/evalstate.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

using namespace jorvane;

namespace {

long nodes(const TDynVarArray &t)
{
    long n = 1;
    for (int i = 0; i < t.Count(); ++i)
        n += nodes(*t.GetChild(i));
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = DecodeTableText(bytes);
    for (const bool nested : {false, true}) {
        TDynVarArray table;
        const bool ok = nested ? ReadNestedTextTable(text, table) : ReadTextTable(text, table);
        if (ok != (table.Count() > 0))
            std::abort();
        // Inner nodes come on top of the 50,000 values.
        if (nodes(table) > 3 * 50000 + 1)
            std::abort();
        evalState().reset();
    }
    return 0;
}
