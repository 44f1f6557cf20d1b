// Counts heap allocations made by one thread while it is armed, through a replaced global
// operator new. Only the programs that link AllocationCounter.cpp have the replacement (the
// allocation test and the benchmark); other threads (audio, background workers) never count.
#pragma once

#include <cstddef>
#include <string>

namespace testutil {

class AllocationCounter {
public:
    // Arms the calling thread: its allocations count from here until disarm().
    static void arm();
    static void disarm();
    // Allocations counted since the last arm().
    static size_t count();
    // Where the first allocation after the last arm() came from (symbol names of the call
    // stack, one per line), or empty when there was none.
    static std::string firstStack();
};

// Arms the counter for one scope.
struct CountAllocations {
    CountAllocations() { AllocationCounter::arm(); }
    ~CountAllocations() { AllocationCounter::disarm(); }
    size_t count() const { return AllocationCounter::count(); }
};

}  // namespace testutil
