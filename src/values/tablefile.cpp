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

bool TableFileHolds(const TDynVarArray &table)
{
    // Without recursion: the depth is what is in question.
    std::vector<std::pair<const TDynVarArray *, int>> stack = {{&table, 0}};
    while (!stack.empty()) {
        const auto [node, depth] = stack.back();
        stack.pop_back();
        if (node->Count() == 0)
            continue;
        // The reader refuses a node with children at this depth (LoadFromFile).
        if (depth + 1 >= MaxTableFileDepth)
            return false;
        for (int k = 0; k < node->Count(); ++k)
            if (const TDynVarArray *child = node->GetChild(k))
                stack.emplace_back(child, depth + 1);
    }
    return true;
}

bool ReadTableFile(const QString &path, TDynVarArray &table)
{
    table.SetCount(0);
    QFile file;
    if (!OpenRegularFile(file, path))
        return false;
    bool ok = false;
    try {
        BinaryReader reader(&file);
        int nodeCount = 0;
        // Any table the writer wrote opens again: the file's bytes bound it, not the size of a
        // table typed or built.
        table.LoadFromFile(reader, ok, nodeCount, TableNodesBytesHold(reader));
        // The file holds one table and nothing else: bytes after its tree mean its counts
        // were damaged (a lowered count ends the tree early, an inserted part shifts it).
        if (ok && !reader.atEnd())
            ok = false;
    } catch (const BinaryFieldError &) {
        ok = false;
    }
    if (!ok)
        table.SetCount(0);
    return ok && table.Count() > 0;
}

bool WriteTableFile(const QString &path, const TDynVarArray &table, QString *error)
{
    if (!TableFileHolds(table))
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
