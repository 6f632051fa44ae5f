// links: jv_documents jv_language jv_operators jv_numerics jv_values jv_common
// Table text files opened as openfile_tab opens them (TFOpenTableFile::ReadTableFile on a ".txt"
// file), in the column form or the nested form: any bytes either give a table or are refused
// with an empty table. A table given holds no more nodes than the bytes' characters hold (its
// memory in proportion to the file, a rectangular nested table included) nor than a text table
// holds, nested no deeper than a table file, and the text the program's writer writes for it
// (TableFileText) is read back: the reader reads what the writer writes, infinities and
// no-numbers included. The count of elements on the bytes is never above the table's. A
// message of a refusal stays short, whatever the text.
#include "documents/tablefiles.h"
#include "values/evalstate.h"
#include "values/tablefile.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace jorvane;

namespace {

int64_t nodes(const TDynVarArray &table)
{
    int64_t n = 0;
    std::vector<const TDynVarArray *> stack = {&table};
    while (!stack.empty()) {
        const TDynVarArray *node = stack.back();
        stack.pop_back();
        ++n;
        for (int i = 0; i < node->Count(); ++i)
            stack.push_back(node->GetChild(i));
    }
    return n;
}

QString inputPath()
{
    static QTemporaryDir folder;
    if (!folder.isValid())
        std::abort();
    return folder.filePath(QStringLiteral("input.txt"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = inputPath();
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
            std::abort();
    }
    TFOpenTableFile reader;
    const bool ok = reader.ReadTableFile(path);
    // A refusal's message quotes a few dozen characters of the text at most.
    if (evalState().ErrorText.size() > 200)
        std::abort();
    evalState().reset();
    if (ok != (reader.Table.Count() > 0))
        std::abort();
    if (!ok)
        return 0;
    // Each value takes a character and a blank, each row and block one more value's room at
    // most; a nested node at least a character.
    const int64_t made = nodes(reader.Table);
    if (made > 2 * int64_t(size) + 2 || made > MaxTableFileElements || reader.Table.Depth() >= MaxTableFileDepth)
        std::abort();
    // The count on the bytes, which refuses a text before it is decoded, never counts more
    // elements than the table has.
    if (TextTableElementsAtLeast(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size))) > made)
        std::abort();
    TDynVarArray back;
    if (!ReadTextTable(TableFileText(reader.Table), back))
        std::abort();
    evalState().reset();
    return 0;
}
