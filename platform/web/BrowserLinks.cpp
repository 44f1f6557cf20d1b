// Web links in the browser: an address opens in a new tab that gets no handle back to the
// game's page (noopener). The game's own pages (file:// addresses into its data, such as the
// privacy policy) are served beside the page under the same relative paths.
#include <emscripten.h>

#include "platform/Platform.h"
#include "platform/web/BrowserHost.h"

namespace plat {

namespace {

// `relative`: an address relative to the page, else a whole address.
EM_JS(int, browserOpenTab, (const char* url, int relative), {
    try {
        let target = UTF8ToString(url);
        if (relative) target = new URL(encodeURI(target), document.baseURI).href;
        window.open(target, '_blank', 'noopener,noreferrer');
        return 1;
    } catch (e) {
        return 0;
    }
});

}  // namespace

bool openUrl(const std::string& url, std::string& error) {
    if (!checkUrl(url, error)) return false;
    std::string target = url;
    const std::string path = fileUrlPath(url);
    const std::string data = std::string(web::kPageAssets) + "/";
    if (!path.empty()) {
        if (path.rfind(data, 0) != 0) {
            error = "the page serves only the game's own pages";
            return false;
        }
        target = path.substr(data.size());
    }
    if (!browserOpenTab(target.c_str(), path.empty() ? 0 : 1)) {
        error = "the browser refused to open a tab";
        return false;
    }
    return true;
}

// A tab is the browser's: there is nothing to wait for.
void waitForUrlOpeners() {}

}  // namespace plat
