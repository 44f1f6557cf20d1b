// The running game's house ads: wiring the service into the frame loop, the input, the
// renderer and the driver's journal.
#include "game/ads/AdsRuntime.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engine/Engine.h"
#include "game/ads/AdsContext.h"

namespace {
// The origin is the centre of the screen and y goes up, so the screen runs from -640 to 640 across
// and from -360 to 360 up.
constexpr float kLayoutW = 1280.f, kLayoutH = 720.f;
}

// Half the side reaches 40 units each way from the centre: x from 540 to 620 and y from 260 to 340
// count as the cross, edges included.
bool AdOverlay::onClose(float x, float y) {
    const float h = kCloseSide * 0.5f;
    return std::fabs(x - kCloseX) <= h && std::fabs(y - kCloseY) <= h;
}

void AdOverlay::draw(plat::Video& /*video*/, ui::Renderer& r) {
    service_.visibleBanners(banners_);
    for (const auto& b : banners_) {
        const float w = static_cast<float>(b.size.width), h = static_cast<float>(b.size.height);
        // Pictures are placed by their centre, so a banner touches its edge when the centre is
        // half its height inside. With a height of 50, the bottom one gets (50 - 720) / 2 = -335
        // and covers -360 to -310; the top one gets 335.
        const float cy =
            b.position == plat::AdPosition::Bottom ? (h - kLayoutH) * 0.5f : (kLayoutH - h) * 0.5f;
        r.drawPicture("ad_banner", 0.f, cy, w, h);
    }
    using FS = plat::HouseAdService::FullScreen;
    const FS shown = service_.fullScreen();
    // Banners were drawn first, so a full-screen picture lies over them; with no such ad the
    // drawing ends here.
    if (shown == FS::None) return;
    r.drawPicture(shown == FS::Rewarded ? "ad_rewarded" : "ad_interstitial", 0.f, 0.f, kLayoutW, kLayoutH);
    r.drawPicture("ad_close", kCloseX, kCloseY, kCloseSide, kCloseSide);
    if (shown == FS::Rewarded) {
        const float left = plat::HouseAdService::kWatchSeconds - service_.watchedSeconds();
        // Written into a buffer of its own: the line changes once a second, the frames do not allocate.
        char line[64];
        // Rounding up keeps the count from showing 0 while time is left: 2.1 shows 3 and 0.2 shows
        // 1. At zero or below the line changes to the invitation to collect.
        if (left > 0.f)
            std::snprintf(line, sizeof line, "Your reward in %d s", static_cast<int>(std::ceil(left)));
        else
            std::snprintf(line, sizeof line, "Tap the cross to collect your reward");
        r.drawText(line, 0.f, -310.f, 34, 110, 60, 30);
    }
}

// The names and the full-screen and cross sizes must stay the same as those draw() uses. The
// banner is listed at its standard size, while draw() takes each banner's own.
void AdOverlay::pictures(std::vector<Picture>& out) const {
    const plat::AdSize banner = plat::AdSize::standardBanner();
    out.push_back({"ad_banner", static_cast<float>(banner.width), static_cast<float>(banner.height)});
    out.push_back({"ad_interstitial", kLayoutW, kLayoutH});
    out.push_back({"ad_rewarded", kLayoutW, kLayoutH});
    out.push_back({"ad_close", kCloseSide, kCloseSide});
}

bool AdOverlay::takePointer(bool down, bool up, float x, float y) {
    if (service_.fullScreen() == plat::HouseAdService::FullScreen::None) {
        // An ad can go between the press and the release, by the driver's "close" for instance.
        // Forgetting the press here keeps it from counting towards the next ad.
        closePressed_ = false;
        return false;  // banners leave the game's touches alone
    }
    // A tap counts when both its press and its release are on the cross: sliding onto it from
    // elsewhere, or off it before letting go, closes nothing.
    if (down) closePressed_ = onClose(x, y);
    if (up) {
        if (closePressed_ && onClose(x, y)) service_.closeByPlayer();
        closePressed_ = false;
    }
    // Moves and touches beside the cross are taken as well, so the game under the ad does not
    // react to them.
    return true;
}

bool AdOverlay::takeBack() {
    if (service_.fullScreen() == plat::HouseAdService::FullScreen::None) return false;
    // A finger may still be down on the cross; without this its release could close a second ad
    // that follows this one.
    closePressed_ = false;
    service_.closeByPlayer();
    return true;
}

// The overlay keeps a reference to the service, so service_ must stay declared before overlay_ in
// the class. Without `links` a plain WebLinks is made, so links_ is set from here on. A run's
// context must be current, because adsContext() throws without one.
AdsRuntime::AdsRuntime(eng::Engine& engine, ui::Renderer* renderer, const std::string& configFile,
                       plat::HouseAdOptions options, std::unique_ptr<plat::WebLinks> links)
    : engine_(engine),
      renderer_(renderer),
      service_(options),
      links_(links ? std::move(links) : std::make_unique<plat::WebLinks>()),
      overlay_(service_) {
    AdsConfig config;
    std::string error;
    if (!readAdsConfig(configFile, config, error)) engine_.log().warning("Ads configuration: " + error);
    // The privacy policy is a page shipped beside the configuration.
    const std::string folder = std::filesystem::path(configFile).parent_path().string();
    const std::string policy = pageLink(config.privacyPolicyLink, folder);
    if (policy.empty() && !config.privacyPolicyLink.empty())
        engine_.log().warning("Ads configuration: the privacy policy page " + config.privacyPolicyLink +
                              " is not in " + folder);
    // The resolved address replaces the configured one even when it is empty, so a page that was
    // not found is not handed on as a link.
    config.privacyPolicyLink = policy;
    AdsContext& ctx = adsContext();
    ctx.service = &service_;
    ctx.links = links_.get();
    ctx.config = config;
    installAdHooks();
    if (renderer_) renderer_->addOverlay(&overlay_);
    // Both filters capture `this`, so the object must stay where it is until the destructor takes
    // them away. A move arrives in the overlay with `down` and `up` both false.
    engine_.input().pointerFilter = [this](const eng::PointerEvent& e, eng::Vec3 world) {
        return overlay_.takePointer(e.kind == eng::PointerEvent::Kind::Down,
                                    e.kind == eng::PointerEvent::Kind::Up, world.x, world.y);
    };
    engine_.input().backFilter = [this] { return overlay_.takeBack(); };
}

// Everything that points into this object is taken back before the members go. The run's context
// must still be current at this point.
AdsRuntime::~AdsRuntime() {
    engine_.input().pointerFilter = nullptr;
    engine_.input().backFilter = nullptr;
    if (renderer_) renderer_->removeOverlay(&overlay_);
    AdsContext& ctx = adsContext();
    // Cleared only while it still points at this object's service, so another runtime that has
    // since filled the context keeps its own; the same goes for the links.
    if (ctx.service == &service_) ctx.service = nullptr;
    if (ctx.links == links_.get()) ctx.links = nullptr;
}

void AdsRuntime::frame() { service_.update(engine_.time().deltaTime()); }

nlohmann::json AdsRuntime::events(size_t since) const {
    nlohmann::json out = nlohmann::json::array();
    size_t i = since;
    // `i` is passed by address so the service can set the number of the first event it returns;
    // the loop counts on from there. Three events starting at 5 are numbered 5, 6 and 7.
    for (const auto& e : service_.events(since, &i)) {
        nlohmann::json extras = nlohmann::json::object();
        for (const auto& [k, v] : e.extras) extras[k] = v;
        out.push_back(
            {{"i", i++}, {"event", e.event}, {"kind", e.kind}, {"unit", e.unit}, {"extras", extras}});
    }
    return out;
}

bool AdsRuntime::act(const std::string& action, std::string& error) {
    using FS = plat::HouseAdService::FullScreen;
    if (action == "reward") {
        if (service_.fullScreen() == FS::Rewarded) return service_.rewardAndClose();
        error = service_.fullScreen() == FS::None
                    ? "no interstitial or rewarded video on screen"
                    : "the ad on screen is an interstitial, which has no reward";
        return false;
    }
    if (action == "close") {
        // The driver closes through close(), whereas the cross and the back key go through
        // closeByPlayer().
        if (service_.close()) return true;
        error = "no interstitial or rewarded video on screen";
        return false;
    }
    error = "unknown ad action: " + action;
    return false;
}

nlohmann::json AdsRuntime::urls() const {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& u : links_->requested()) out.push_back(u);
    return out;
}
