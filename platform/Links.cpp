// Web links: http and https addresses and the game's own local pages, handed to the
// desktop's opener (or the first browser found) as one argument, never through a shell.
// MUFFORA_URL_OPENER may name another opener program.
#include <cstdlib>

#include "platform/Platform.h"
#include "platform/Spawn.h"

namespace plat {

void waitForUrlOpeners() { waitForPrograms(); }

bool openUrl(const std::string& url, std::string& error) {
    if (!checkUrl(url, error)) return false;
    // The desktop's own opener first, then the browsers Debian knows of; MUFFORA_URL_OPENER
    // names the only one to use.
    std::vector<std::vector<std::string>> openers;
    if (const char* env = std::getenv("MUFFORA_URL_OPENER"); env && *env)
        openers.push_back({env});
    else
        openers = {{"xdg-open"},      {"gio", "open"}, {"sensible-browser"},
                   {"x-www-browser"}, {"firefox"},     {"chromium"}};
    std::string tried;
    for (auto& opener : openers) {
        std::vector<std::string> args(opener.begin() + 1, opener.end());
        args.push_back(url);
        std::string why;
        if (spawnProgram(opener[0], args, why)) return true;
        tried += (tried.empty() ? "" : "; ") + why;
    }
    error = "no program to open web pages with: " + tried;
    return false;
}

}  // namespace plat
