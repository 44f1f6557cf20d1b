// Web links: only http and https addresses, handed to the desktop's opener as one argument
// (never through a shell). MUFFORA_URL_OPENER may name another opener program.
#include <cstdlib>

#include "platform/Platform.h"
#include "platform/Spawn.h"

namespace plat {

void waitForUrlOpeners() { waitForPrograms(); }

bool openUrl(const std::string& url, std::string& error) {
    if (!checkWebAddress(url, error)) return false;
    const char* env = std::getenv("MUFFORA_URL_OPENER");
    const std::string opener = env && *env ? env : "xdg-open";
    return spawnProgram(opener, {url}, error);
}

}  // namespace plat
