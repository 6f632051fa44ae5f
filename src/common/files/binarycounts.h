#pragma once
// The counts in front of a file's lists, read and checked before anything is sized from them.
#include "common/files/binaryfields.h"

#include <cstdint>
#include <vector>

namespace jorvane {

// A count read, refused (BadSize) when negative or when that many items of at least bytesEach
// bytes cannot fit in what is left: a damaged count must not make us allocate gigabytes.
inline int32_t ReadCheckedCount(BinaryReader &f, qint64 bytesEach)
{
    int32_t count = 0;
    ReadInt32(f, count);
    const qint64 left = f.bytesLeft();
    if (count < 0 || (left >= 0 && qint64(count) * bytesEach > left))
        throw BinaryFieldError(BinaryFieldError::Kind::BadSize);
    return count;
}

// Room for count items, only when the bytes left are known (the count was checked against them).
template <typename V> void ReserveForCount(const BinaryReader &f, V &v, int32_t count)
{
    if (f.bytesLeft() >= 0)
        v.reserve(size_t(count));
}

// A list of doubles: its count, then the values.
inline void WriteDoubleList(BinaryWriter &f, const std::vector<double> &v)
{
    WriteInt32(f, int32_t(v.size()));
    for (double x : v)
        WriteDouble(f, x);
}

} // namespace jorvane
