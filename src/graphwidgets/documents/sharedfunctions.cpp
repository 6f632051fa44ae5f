#include "graphwidgets/documents/sharedfunctions.h"

#include <algorithm>
#include <cstdint>

#include "common/files/binarycounts.h"
#include "language/compiled/cfcomposite.h"
#include "language/compiled/storedcalls.h"

namespace jorvane {

std::vector<int> RepairFunctionOrder(const std::vector<int> &order, int count)
{
    std::vector<int> repaired;
    repaired.reserve(size_t(std::max(count, 0)));
    std::vector<uint8_t> seen(size_t(std::max(count, 0)), 0);
    for (int i : order)
        if (i >= 0 && i < count && !seen[size_t(i)]) {
            seen[size_t(i)] = 1;
            repaired.push_back(i);
        }
    for (int i = 0; i < count; ++i)
        if (!seen[size_t(i)])
            repaired.push_back(i);
    return repaired;
}

void ReadSharedFunctions(BinaryReader &f, const QString &fileName, const QString &version, IFunctionOwner *owner,
                         qint64 leastBytesEach, std::vector<CFcompositePtr> &functions, std::vector<int> &order)
{
    const int32_t n = ReadCheckedCount(f, leastBytesEach);
    // The calls of stored operators are checked as the calculator's definitions are: a call
    // with other counts than its operator's would have the evaluation take other operands.
    const TStoredCallForms forms = SharedFunctionCallForms();
    std::vector<CFcompositePtr> read;
    for (int32_t i = 0; i < n; ++i) {
        CFcompositePtr fn(new CFcomposite(owner));
        fn->LoadFromFile(f, version);
        CheckStoredCalls(*fn, forms);
        fn->ReadAttributes(f, fileName, version);
        read.push_back(std::move(fn));
    }
    // The stored count of the order is not trusted: the order has one position per function.
    int32_t ignored = 0;
    ReadInt32(f, ignored);
    std::vector<int> positions;
    const qint64 left = f.bytesLeft();
    if (left >= 0 && qint64(n) * 4 > left)
        throw BinaryFieldError(BinaryFieldError::Kind::BadSize);
    positions.reserve(size_t(n));
    for (int32_t i = 0; i < n; ++i) {
        int32_t position = 0;
        ReadInt32(f, position);
        positions.push_back(position);
    }
    functions = std::move(read);
    order = RepairFunctionOrder(positions, n);
}

} // namespace jorvane
