// The side-by-side loop: each thread takes the next item until none is left.
#include "platform/Parallel.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace plat {

void forEachParallel(size_t count, unsigned threads, const std::function<void(size_t)>& fn) {
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < count; i = next++) fn(i);
    };
    std::vector<std::thread> helpers;
    const size_t wanted = std::min<size_t>(count, std::max(1u, threads)) - (count > 0 ? 1 : 0);
    for (size_t i = 0; i < wanted; ++i) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // no (more) threads: the caller does the rest
        }
    }
    work();
    for (std::thread& t : helpers) t.join();
}

}  // namespace plat
