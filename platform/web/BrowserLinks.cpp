// Web links in the browser: an http or https address opens in a new tab that gets no handle
// back to the game's page (noopener).
#include <emscripten.h>

#include "platform/Platform.h"

namespace plat {

namespace {

EM_JS(int, browserOpenTab, (const char* url), {
    try {
        window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer');
        return 1;
    } catch (e) {
        return 0;
    }
});

}  // namespace

bool openUrl(const std::string& url, std::string& error) {
    if (!checkWebAddress(url, error)) return false;
    if (!browserOpenTab(url.c_str())) {
        error = "the browser refused to open a tab";
        return false;
    }
    return true;
}

// A tab is the browser's: there is nothing to wait for.
void waitForUrlOpeners() {}

}  // namespace plat
