#include "values/tablefile.h"

#include "values/evalstate.h"
#include "values/tablesizeguard.h"

#include "common/files/fileaccess.h"

#include <QFile>

#include <algorithm>
#include <limits>
#include <utility>

namespace jorvane {

void TDynVarArray::SaveToFile(BinaryWriter &f) const
{
    // Pre-order without recursion: tables built by the language may be deep.
    std::vector<std::pair<const TDynVarArray *, size_t>> stack;
    const TDynVarArray *node = this;
    for (;;) {
        WriteInt32(f, int32_t(node->Count()));
        WriteDouble(f, node->Value.Real);
        WriteDouble(f, node->Value.Imaginary);
        if (node->Count() > 0) {
            stack.emplace_back(node, 0);
        }
        // Next node in pre-order: the next unwritten child of the deepest open node.
        node = nullptr;
        while (!stack.empty()) {
            auto &[parent, next] = stack.back();
            if (next < parent->children_.size()) {
                node = parent->children_[next++].get();
                break;
            }
            stack.pop_back();
        }
        if (!node)
            return;
    }
}

namespace {

template <class Field, class Reader>
void ReadField(BinaryReader &f, Field &value, qint64 size, Reader read)
{
    const qint64 left = f.bytesLeft();
    if (f.atEnd() || (left >= 0 && left < size))
        throw EndOfFileReached();
    read(f, value);
}

// Reads past Pending node records and every record their counts announce; throws as the
// reader does when a count is negative or the records run past the data.
void skipRecords(BinaryReader &f, int64_t pending)
{
    while (pending > 0) {
        int32_t count = 0;
        ReadField(f, count, 4, ReadInt32);
        if (count < 0)
            throw BinaryFieldError(BinaryFieldError::Kind::BadSize);
        f.skip(16);
        pending += int64_t(count) - 1;
        const qint64 left = f.bytesLeft();
        if (left >= 0 && pending * TableFileNodeSize > left)
            throw EndOfFileReached();
    }
}

// Walks the records of one table from where Reader stands, their counts alone read and nothing
// made: throws as the reader does on a negative count or on records announced that the bytes
// left cannot hold; false, with the reason in ErrorText, when the counts announce more than
// MaxNodes elements or a node with children MaxTableFileDepth - 1 levels down, as the reader
// would refuse them.
bool tableRecordsFit(BinaryReader &f, int64_t maxNodes)
{
    // The children still to walk of each node whose children are being walked, outermost first.
    std::vector<int32_t> open;
    // Records announced by the counts read so far, those read included.
    int64_t announced = 1, read = 0;
    while (read < announced) {
        while (!open.empty() && open.back() == 0)
            open.pop_back();
        if (!open.empty())
            --open.back();
        int32_t count = 0;
        ReadField(f, count, 4, ReadInt32);
        if (count < 0)
            throw BinaryFieldError(BinaryFieldError::Kind::BadSize);
        f.skip(16);
        ++read;
        if (count == 0)
            continue;
        announced += count;
        // Children the bytes cannot hold are damage, whatever their number.
        const qint64 left = f.bytesLeft();
        if (left >= 0 && (announced - read) * TableFileNodeSize > left)
            throw EndOfFileReached();
        if (announced > maxNodes) {
            evalState().ErrorText = TableTooLargeText();
            return false;
        }
        // The depth of this node is the count of nodes open above it.
        if (int(open.size()) + 1 >= MaxTableFileDepth) {
            evalState().ErrorText = TableTooDeepText();
            return false;
        }
        open.push_back(count);
    }
    return true;
}

} // namespace

void TDynVarArray::LoadFromFile(BinaryReader &f, bool &OK, int &NodeCount, int64_t MaxNodes)
{
    OK = true;
    // Open nodes whose children are still to be read: the node and the next child index.
    std::vector<std::pair<TDynVarArray *, int>> stack;
    // Records announced by the counts read so far and not read yet. Every count is checked
    // against the node budget and the bytes left before its children are allocated, so a
    // damaged count can neither allocate without bound nor make the reader run on.
    int64_t pending = 0;
    TDynVarArray *node = this;
    for (;;) {
        int32_t count = 0;
        double re = 0.0, im = 0.0;
        ReadField(f, count, 4, ReadInt32);
        ReadField(f, re, 8, ReadDouble);
        ReadField(f, im, 8, ReadDouble);
        // A count is never written negative: one read so is damage, not an empty node.
        if (count < 0)
            throw BinaryFieldError(BinaryFieldError::Kind::BadSize);
        ++NodeCount;
        const int64_t children = count;
        if (children > 0) {
            // Children announced and not there: the file was cut or the count damaged; refuse
            // it like any other short read rather than make up children or stop inside them.
            const qint64 left = f.bytesLeft();
            if (f.atEnd() || (left >= 0 && (pending + children) * TableFileNodeSize > left))
                throw EndOfFileReached();
        }
        const int64_t total = int64_t(NodeCount) + pending + children;
        const bool tooDeep = children > 0 && int(stack.size()) + 1 >= MaxTableFileDepth;
        if (total > MaxNodes || tooDeep) {
            // A whole table the program will not hold: its records are walked to their end, so
            // that what follows the table is read from its own place.
            if (total > MaxNodes)
                TableSizeGuard(total);
            else
                evalState().ErrorText = QStringLiteral("tableau non créé");
            skipRecords(f, pending + children);
            SetCount(0);
            Value = TComplexData();
            OK = false;
            return;
        }
        node->children_.clear();
        node->SetCount(int(children));
        node->Value = TComplexData(re, im);
        if (children > 0) {
            pending += children;
            stack.emplace_back(node, 0);
        }
        node = nullptr;
        while (!stack.empty()) {
            auto &[parent, next] = stack.back();
            if (next < parent->Count()) {
                node = parent->children_[size_t(next++)].get();
                --pending;
                break;
            }
            stack.pop_back();
        }
        if (!node)
            return;
    }
}

std::int64_t TableNodesBytesHold(const BinaryReader &reader)
{
    const qint64 left = reader.bytesLeft();
    // A device of unknown size (none the readers open) keeps the bound of a table built; the
    // nodes are counted in an int.
    return left >= 0 ? std::min<std::int64_t>(left / TableFileNodeSize + 1, std::numeric_limits<int>::max())
                     : MaxTableElements;
}

QString TableTooDeepText()
{
    return QStringLiteral("tableau de trop grande taille (plus de %1 niveaux imbriqués)").arg(MaxTableFileDepth - 1);
}

QString TableTooLargeText()
{
    return QStringLiteral("tableau de trop grande taille (plus de %1 éléments)").arg(MaxTableFileElements);
}

namespace {

// Why a table file of Table would be refused by a reader that takes at most MaxNodes elements:
// TableTooLargeText, TableTooDeepText, or empty. One walk for both bounds, without recursion
// (the depth is in question): each node's children are counted before they are walked, and the
// walk stops at the first node beyond either bound.
QString tableFileRefusal(const TDynVarArray &table, int64_t maxNodes)
{
    int64_t nodes = 1;
    std::vector<std::pair<const TDynVarArray *, int>> stack = {{&table, 0}};
    while (!stack.empty()) {
        const auto [node, depth] = stack.back();
        stack.pop_back();
        if (node->Count() == 0)
            continue;
        nodes += node->Count();
        if (nodes > maxNodes)
            return TableTooLargeText();
        // The reader refuses a node with children at this depth (LoadFromFile).
        if (depth + 1 >= MaxTableFileDepth)
            return TableTooDeepText();
        for (int k = 0; k < node->Count(); ++k)
            if (const TDynVarArray *child = node->GetChild(k))
                stack.emplace_back(child, depth + 1);
    }
    return QString();
}

} // namespace

bool TableFileHolds(const TDynVarArray &table)
{
    return tableFileRefusal(table, std::numeric_limits<int64_t>::max()).isEmpty();
}

bool TableFileTakes(const TDynVarArray &table, QString *why)
{
    const QString refused = tableFileRefusal(table, MaxTableFileElements);
    if (why && !refused.isEmpty())
        *why = refused;
    return refused.isEmpty();
}

bool ReadTableFile(const QString &path, TDynVarArray &table)
{
    table.SetCount(0);
    QFile file;
    if (!OpenRegularFile(file, path))
        return false;
    // A table of at most MaxTableFileElements elements is as many records, and its file holds
    // them and nothing else: a larger file is refused before a byte of it is read.
    const qint64 largest = MaxTableFileElements * TableFileNodeSize;
    if (file.size() > largest) {
        evalState().ErrorText = TableTooLargeText();
        return false;
    }
    QByteArray bytes;
    if (!ReadOpenFile(file, largest, bytes))
        return false;
    file.close();
    bool ok = false;
    try {
        // First the counts alone, then the table: a file refused makes none of it.
        BinaryReader records(bytes);
        // The file holds one table and nothing else: bytes after its tree mean its counts
        // were damaged (a lowered count ends the tree early, an inserted part shifts it).
        if (!tableRecordsFit(records, MaxTableFileElements) || !records.atEnd())
            return false;
        BinaryReader reader(bytes);
        int nodeCount = 0;
        table.LoadFromFile(reader, ok, nodeCount, MaxTableFileElements);
        ok = ok && reader.atEnd();
    } catch (const BinaryFieldError &) {
        ok = false;
    }
    if (!ok)
        table.SetCount(0);
    return ok && table.Count() > 0;
}

bool WriteTableFile(const QString &path, const TDynVarArray &table, QString *error)
{
    if (!TableFileTakes(table, error))
        return false;
    return SaveFile(
        path,
        [&](QIODevice &device) {
            try {
                BinaryWriter writer(&device);
                table.SaveToFile(writer);
            } catch (const BinaryFieldError &) {
                return false;
            }
            return true;
        },
        error);
}

} // namespace jorvane
