#include "HeapRoom.h"

#include <climits>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace dravel::demo {

void KeepFreedMemory() {
#ifdef __GLIBC__
  // Reading a statement of a million columns into the designer builds and drops hundreds of
  // megabytes, and its whole text is copied several times on the way (tens of megabytes each).
  // Left to itself the allocator maps blocks over 32 MB on their own and unmaps them when they
  // are freed, and gives the top of its heap back once it is free: the next read then takes
  // every page again, one fault at a time, and at a million columns those faults cost more
  // than the reading. The blocks stay in the heap and serve the next read instead. The rows of
  // a large result are given back all the same: TRowStore::Clear trims the heap itself.
  mallopt(M_MMAP_MAX, 0);
  mallopt(M_TRIM_THRESHOLD, INT_MAX);
#endif
}

}  // namespace dravel::demo
