#pragma once
// The guard every table creation passes before it allocates its elements.
#include <cstdint>

namespace jorvane {

// Largest number of elements (nodes, for a table file) a table may have.
inline constexpr int64_t MaxTableElements = 50000;

// The memory a table of Count elements is said to take, about 400 bytes an element, in whole
// megabytes (Count * 400 div 1048576, without overflow for any non-negative Count).
int64_t TableMegabytes(int64_t count);

// True when a table of Count elements may be created. Above the limit: restores the normal
// cursor, shows the too-large-table warning (silenceable message 6), sets ErrorText to
// "tableau non créé" and gives false; the caller then creates nothing.
bool TableSizeGuard(int64_t count);

} // namespace jorvane
