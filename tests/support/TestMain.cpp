// Test entry point: headless SDL drivers so no test ever needs a display or a sound card, and
// a cache folder of this process's own (gone at exit), so no game a test starts reads art
// drawn by another run or leaves any in the user's cache.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    char cache[] = "/tmp/muffora-test-cache-XXXXXX";
    const bool ownCache = mkdtemp(cache) != nullptr;
    if (ownCache) setenv("XDG_CACHE_HOME", cache, 1);
    ::testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    std::error_code ec;
    if (ownCache) std::filesystem::remove_all(cache, ec);
    return status;
}
