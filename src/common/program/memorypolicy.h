#pragma once
// How the program's heap treats large blocks. The surfaces of the 3D windows and the tables
// of the calculator take blocks of several megabytes that live from one redraw or one document
// to the next. By default the C library hands such blocks back to the system when they are
// freed and maps fresh, zero-filled pages for the next ones: every 4 KB of a new surface then
// costs a page fault and a page of zeros, which took more time than building the surface from
// its stored grid. Kept in the heap, the memory of the surfaces just freed is used again as it
// is.
namespace jorvane {

// Blocks up to 32 MB come from the heap, and up to 128 MB of freed memory stays in it. Called
// once at start-up, before the large blocks are made. Does nothing where the C library has no
// such settings.
void KeepFreedMemoryForReuse();

} // namespace jorvane
