// The list of per-type resets behind singleton_detail::resetAll.
#include "game/shell/Singleton.h"

namespace singleton_detail {

namespace {
std::vector<void (*)()>& resets() {
    static std::vector<void (*)()> list;
    return list;
}
}  // namespace

void registerReset(void (*reset)()) { resets().push_back(reset); }

void resetAll() {
    for (auto* r : resets()) r();
}

}  // namespace singleton_detail
