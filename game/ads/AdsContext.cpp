// The ads code's outside world, its hooks into the shell, and reading the configuration file.
#include "game/ads/AdsContext.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/PerContext.h"
#include "game/ads/AdManager.h"
#include "game/shell/Ads.h"

AdsContext& adsContext() {
    AdsContext* here = eng::PerContext<AdsContext>::here();
    if (!here) throw std::logic_error("the ads have no context: no context is current");
    return *here;
}

void installAdHooks() {
    // The shell's interstitial call: nothing happens until the ad manager exists.
    setInterstitialHook([] {
        if (AdManager* ads = AdManager::Instance.get()) ads->ShowInterstitiol();
    });
}

namespace {

bool readString(const nlohmann::json& obj, const char* key, std::string& out, std::string& error) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (!it->is_string()) {
        error = std::string("\"") + key + "\" must be a string";
        return false;
    }
    out = it->get<std::string>();
    return true;
}

}  // namespace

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
    ok = readString(*ads, "applicationId", out.applicationId, error) && ok;
    ok = readString(*ads, "bannerUnitId", out.bannerUnitId, error) && ok;
    ok = readString(*ads, "interstitialUnitId", out.interstitialUnitId, error) && ok;
    ok = readString(*ads, "rewardedUnitId", out.rewardedUnitId, error) && ok;
    if (!ok) error = path + ": " + error;
    return ok;
}
