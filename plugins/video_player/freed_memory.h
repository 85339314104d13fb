#pragma once

namespace merova {

// What the C library keeps of the memory a player's threads free. Each libmpv core runs a demuxer
// and decoder threads, and glibc gives each such thread an arena of its own: what the thread frees
// stays in that arena for reuse. After a wall of four players had gone, a few of its threads' arenas
// still held 15 MB each at their end, and each visit to the wall added to the resident size. Only
// glibc has these arenas; elsewhere both calls do nothing.

// Once per process, before the first core starts: the free end of an arena goes back to the system
// past 128 KB. By default glibc raises that bound as the program frees large blocks, up to 64 MB kept
// at the end of each arena. Blocks are mapped on their own only from 32 MB on (glibc's own upper
// bound): mapped from 128 KB on, every picture buffer was mapped and faulted in anew, and the first
// live frame came five times later.
void keepLittleFreedMemory();

// After a core is gone: hands back the free pages inside every arena, on a pool thread (a few
// milliseconds).
void returnFreedMemory();

} // namespace merova
