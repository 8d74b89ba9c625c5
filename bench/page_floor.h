// The system's part of a cold call on its own: one write into each 4 kB
// page of a block of fresh memory, as 4 kB pages and with the block's
// whole 2 MB pages advised for transparent huge pages first (as the
// module advises its outputs; the advice is timed with the writes). The
// block starts 16 bytes past a page boundary, where the C library's
// allocator puts a large block's data.
#ifndef QUORVANE_BENCH_PAGE_FLOOR_H
#define QUORVANE_BENCH_PAGE_FLOOR_H

// fresh_pages/MB:SIZE/4k and fresh_pages/MB:SIZE/huge.
void registerPageFloors();

#endif
