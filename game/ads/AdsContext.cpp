// The ads code's outside world, its hooks into the shell, and reading the configuration file.
#include "game/ads/AdsContext.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/PerContext.h"
#include "game/ads/AdManager.h"
#include "game/shell/Ads.h"

// Gives the ads code its per-run context, connects the shell's interstitial call to the ad
// manager, and turns the configuration file and page links into usable values. adsContext throws
// when no context is current, so callers need no null check. readAdsConfig fills an AdsConfig, and
// AdManager takes its application and unit identifiers from the one in the context.
AdsContext& adsContext() {
    AdsContext* here = eng::PerContext<AdsContext>::here();
    if (!here) throw std::logic_error("the ads have no context: no context is current");
    return *here;
}

void installAdHooks() {
    // The shell's interstitial call: nothing happens until the ad manager exists.
    setInterstitialHook([] {
        // The manager is looked up at each call, not captured, so the hook can be installed early
        // and follows a replaced manager.
        if (AdManager* ads = AdManager::Instance.get()) ads->ShowInterstitiol();
    });
}

namespace {

bool readString(const nlohmann::json& obj, const char* key, std::string& out, std::string& error) {
    auto it = obj.find(key);
    // A missing key is no error and leaves out as it was, so values set beforehand act as
    // defaults.
    if (it == obj.end()) return true;
    if (!it->is_string()) {
        error = std::string("\"") + key + "\" must be a string";
        return false;
    }
    out = it->get<std::string>();
    return true;
}

}  // namespace

std::string pageLink(const std::string& link, const std::string& folder) {
    namespace fs = std::filesystem;
    // A full address passes through unchanged; anything else is taken as a path inside folder.
    if (link.empty() || link.find("://") != std::string::npos) return link;
    std::error_code ec;
    const fs::path base = fs::weakly_canonical(fs::absolute(folder, ec), ec);
    const fs::path page = fs::weakly_canonical(base / link, ec);
    // Compares whole path components after ".." and symbolic links are resolved. With folder
    // /data/game, "../x.html" becomes /data/x.html, the match stops before "game", and the result
    // is empty.
    const auto [end, ignored] = std::mismatch(base.begin(), base.end(), page.begin(), page.end());
    if (ec || end != base.end() || !fs::is_regular_file(page, ec)) return {};
    static const char* hex = "0123456789ABCDEF";
    std::string url = "file://";
    for (unsigned char c : page.string()) {
        // Other bytes are percent-encoded one at a time: a space, 0x20, becomes %20.
        if (std::isalnum(c) || std::strchr("/-_.~", c)) {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += hex[c >> 4];
            url += hex[c & 15];
        }
    }
    return url;
}

bool readAdsConfig(const std::string& path, AdsConfig& out, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = path + ": not a JSON object";
        return false;
    }
    bool ok = readString(doc, "privacyPolicyLink", out.privacyPolicyLink, error);
    auto ads = doc.find("ads");
    if (ads == doc.end()) return ok;
    if (!ads->is_object()) {
        error = path + ": \"ads\" must be an object";
        return false;
    }
    // readString stands before && so that it runs even after a failure: a bannerUnitId of 7 makes
    // the result false, yet the two identifiers after it are still read.
    ok = readString(*ads, "applicationId", out.applicationId, error) && ok;
    ok = readString(*ads, "bannerUnitId", out.bannerUnitId, error) && ok;
    ok = readString(*ads, "interstitialUnitId", out.interstitialUnitId, error) && ok;
    ok = readString(*ads, "rewardedUnitId", out.rewardedUnitId, error) && ok;
    if (!ok) error = path + ": " + error;
    return ok;
}
