// The current context, and the numbering of the values contexts keep.
#include "engine/Context.h"

#include <atomic>

namespace eng {

namespace {
Context* gCurrent = nullptr;
}  // namespace

Context::~Context() {
    if (gCurrent == this) gCurrent = nullptr;
}

size_t Context::nextSlot() {
    static std::atomic<size_t> next{0};
    return next++;
}

Context* currentContext() { return gCurrent; }

void setCurrentContext(Context* context) { gCurrent = context; }

}  // namespace eng
