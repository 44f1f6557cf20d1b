// The replaced global operator new behind testutil::AllocationCounter: each allocation of an
// armed thread is counted, and the call stack of the first one is kept for the report.
#include "tests/support/AllocationCounter.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

constexpr int kDepth = 24;

struct ThreadState {
    bool armed = false;
    bool inside = false;  // taking a stack must not count itself
    size_t count = 0;
    int depth = 0;
    void* stack[kDepth] = {};
};

thread_local ThreadState tState;

// backtrace() loads its unwinder on first use, which allocates: do that before anything arms.
const bool kUnwinderReady = [] {
    void* frames[2];
    return backtrace(frames, 2) >= 0;
}();

void noteAllocation() {
    ThreadState& s = tState;
    if (!s.armed || s.inside) return;
    if (s.count++ == 0) {
        s.inside = true;
        s.depth = backtrace(s.stack, kDepth);
        s.inside = false;
    }
}

void* allocate(std::size_t n) {
    noteAllocation();
    return std::malloc(n ? n : 1);
}

}  // namespace

namespace testutil {

void AllocationCounter::arm() {
    (void)kUnwinderReady;
    tState.count = 0;
    tState.depth = 0;
    tState.armed = true;
}

void AllocationCounter::disarm() { tState.armed = false; }

size_t AllocationCounter::count() { return tState.count; }

std::string AllocationCounter::firstStack() {
    const bool was = tState.armed;
    tState.armed = false;
    std::string out;
    for (int i = 1; i < tState.depth; ++i) {  // frame 0 is the counter itself
        Dl_info info{};
        const char* name = nullptr;
        char* demangled = nullptr;
        if (dladdr(tState.stack[i], &info) && info.dli_sname) {
            int status = 0;
            demangled = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
            name = status == 0 && demangled ? demangled : info.dli_sname;
        }
        char addr[32];
        std::snprintf(addr, sizeof addr, "%p", tState.stack[i]);
        const std::string line = name ? name : addr;
        std::free(demangled);
        if (line.rfind("testing::", 0) == 0) break;  // the test framework's own frames
        out += "  " + line + "\n";
    }
    tState.armed = was;
    return out;
}

}  // namespace testutil

// The replacements pair malloc with free on purpose; GCC cannot see that through inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
    if (void* p = allocate(n)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return allocate(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return allocate(n); }
void* operator new(std::size_t n, std::align_val_t a) {
    noteAllocation();
    const std::size_t align = static_cast<std::size_t>(a);
    if (void* p = std::aligned_alloc(align, (n + align - 1) / align * align)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) { return operator new(n, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
