// A page starts no programs: the desktop's program starter, refusing, for the code that
// shares it (the share sheet's own handoff, which the browser's share sheet replaces).
#include "platform/Spawn.h"

namespace plat {

bool findProgram(const std::string&, std::string&) { return false; }

bool spawnProgram(const std::string& program, const std::vector<std::string>&, std::string& error) {
    error = "a page starts no programs (" + program + ")";
    return false;
}

void waitForPrograms() {}

}  // namespace plat
