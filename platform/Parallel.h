// Runs the items of a list side by side on a few threads where the platform has threads, one
// after another on the calling thread where it has none.
#pragma once

#include <cstddef>
#include <functional>

namespace plat {

// Calls `fn(i)` for every i below `count`, on up to `threads` threads (the caller's among
// them), and returns once every call has returned.
void forEachParallel(size_t count, unsigned threads, const std::function<void(size_t)>& fn);

}  // namespace plat
