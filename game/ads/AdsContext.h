// What the ads code reaches outside the scene: the advertising service, the web-link service
// and the configuration the build passes on, kept in the current run's context. The app fills
// it at start; tests fill their own.
#pragma once

#include <string>

namespace plat {
class AdService;
class WebLinks;
}  // namespace plat

struct AdsConfig {
    std::string applicationId;
    std::string bannerUnitId;
    std::string interstitialUnitId;
    std::string rewardedUnitId;
    std::string privacyPolicyLink;
};

// A link as the game opens it: an address with a scheme ("https://...") as it is; a path
// without one names a page the game ships, relative to `folder` (the assets), and becomes
// its file:// address. Empty when such a page is not inside the folder or is not there.
std::string pageLink(const std::string& link, const std::string& folder);

// Reads the configuration file (assets/config.json). False with `error` filled when the file
// cannot be read or is not the expected shape; `out` keeps whatever could be read.
bool readAdsConfig(const std::string& path, AdsConfig& out, std::string& error);

struct AdsContext {
    plat::AdService* service = nullptr;
    plat::WebLinks* links = nullptr;
    AdsConfig config;
};

// The current run's; throws std::logic_error when no context is current.
AdsContext& adsContext();

// Gives the shell its call into the ad manager (game/shell/Ads.h), in the current run.
void installAdHooks();
