// How the C library keeps the process's memory. glibc gives each thread that allocates its
// own arena, and the raster and sound workers' freed pictures and samples stay in theirs;
// two arenas in all keep a window's round some 40 MB smaller, with no measurable cost.
#include <malloc.h>

#include "platform/Platform.h"

namespace plat {

void tuneMemory() {
#ifdef __GLIBC__
    mallopt(M_ARENA_MAX, 2);
#endif
}

}  // namespace plat
