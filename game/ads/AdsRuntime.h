// The house ads as the running game has them: the service with its latency and fill, the
// web-link service, the configuration, the drawing over the game and the touches a full-screen
// ad takes. The app builds one at start and runs frame() after every engine frame.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/AdService.h"
#include "platform/WebLinks.h"
#include "ui/Renderer.h"

namespace eng {
class Engine;
}

// Draws the banners at their edge and the full-screen ad with its close button, and takes
// every touch while a full-screen ad is up (a tap on the close button closes it).
class AdOverlay final : public ui::Overlay {
public:
    explicit AdOverlay(plat::HouseAdService& service) : service_(service) {}
    void draw(plat::Video& video, ui::Renderer& r) override;
    void pictures(std::vector<Picture>& out) const override;
    // The input's pointer filter: true when the event was taken.
    bool takePointer(bool down, bool up, float x, float y);
    // The input's back-key filter: with a full-screen ad up, the back key closes it as the
    // player's close button does (a rewarded video pays only when watched to its end) and
    // goes no further; true when it was taken.
    bool takeBack();

    // The pictures it draws, checked with the scene's when the game starts.
    static constexpr const char* kPictures[] = {"ad_banner", "ad_interstitial", "ad_rewarded", "ad_close"};
    // Layout of the close button (centre and side, layout units, y up).
    static constexpr float kCloseX = 580.f, kCloseY = 300.f, kCloseSide = 80.f;
    static bool onClose(float x, float y);

private:
    plat::HouseAdService& service_;
    bool closePressed_ = false;
    std::vector<plat::HouseAdService::BannerView> banners_;  // this frame's; its room is kept
};

class AdsRuntime {
public:
    // `renderer` may be null (nothing drawn). A configuration that cannot be read is a warning
    // in the engine log; the ads then run with empty identifiers.
    AdsRuntime(eng::Engine& engine, ui::Renderer* renderer, const std::string& configFile,
               plat::HouseAdOptions options, std::unique_ptr<plat::WebLinks> links = nullptr);
    ~AdsRuntime();
    AdsRuntime(const AdsRuntime&) = delete;
    AdsRuntime& operator=(const AdsRuntime&) = delete;

    // After each engine frame: the service's clock moves by the frame's game time.
    void frame();

    plat::HouseAdService& service() { return service_; }
    plat::WebLinks& links() { return *links_; }

    // For the automation driver.
    nlohmann::json events(size_t since) const;
    size_t eventCount() const { return service_.eventCount(); }
    bool act(const std::string& action, std::string& error);
    nlohmann::json urls() const;

private:
    eng::Engine& engine_;
    ui::Renderer* renderer_;
    plat::HouseAdService service_;
    std::unique_ptr<plat::WebLinks> links_;
    AdOverlay overlay_;
};
