#pragma once
// The functions that open a graph window's share of a document, as both graph windows keep
// them: their count, each function with its attributes, then their order.
#include <QString>

#include <vector>

#include "common/files/binaryfields.h"
#include "language/hosts/graphhost.h"

namespace jorvane {

class IFunctionOwner;

// The order made a permutation of 0 .. count - 1: positions out of range and repeated ones
// dropped, the functions it misses appended in index order.
std::vector<int> RepairFunctionOrder(const std::vector<int> &order, int count);

// The functions that open a share (their count, then each function with its attributes, owned
// by owner), then their order, repaired: its stored count is not trusted, there is one
// position per function. Every function takes at least leastBytesEach bytes of the share. The
// calls of stored operators in each function are checked (SharedFunctionCallForms).
void ReadSharedFunctions(BinaryReader &f, const QString &fileName, const QString &version, IFunctionOwner *owner,
                         qint64 leastBytesEach, std::vector<CFcompositePtr> &functions, std::vector<int> &order);

} // namespace jorvane
