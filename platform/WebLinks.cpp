// The web-link service: every address is noted before the opener sees it.
#include "platform/WebLinks.h"

#include "platform/Platform.h"

namespace plat {

bool WebLinks::open(const std::string& url, std::string& error) {
    requested_.push_back(url);
    return launch(url, error);
}

bool WebLinks::launch(const std::string& url, std::string& error) { return openUrl(url, error); }

}  // namespace plat
