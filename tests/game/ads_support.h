// A small world for the ads tests: the house-ad service with a chosen latency and fill, a
// web-link service that only takes notes, and frames run the way the game runs them.
#pragma once

#include <string>
#include <vector>

#include "game/ads/AdManager.h"
#include "game/ads/AdsContext.h"
#include "platform/AdService.h"
#include "platform/WebLinks.h"
#include "tests/game/shell_support.h"

namespace adstest {

class NotedLinks final : public plat::WebLinks {
protected:
    bool launch(const std::string&, std::string&) override { return true; }
};

struct AdsWorld : shelltest::World {
    explicit AdsWorld(double latency = 1.0, bool fill = true) : service(plat::HouseAdOptions{latency, fill}) {
        AdsContext& c = adsContext();
        c.service = &service;
        c.links = &links;
        c.config = {"app-7", "unit-banner", "unit-interstitial", "unit-rewarded",
                    "https://example.com/privacy"};
        installAdHooks();  // as the game's boot does
    }
    ~AdsWorld() {
        engine.shutdown();  // the ad manager goes before the service it holds ads of
    }

    // One frame as the game runs it: the engine's frame, then the ad service's.
    void step(float dt = 1.f / 60.f) {
        engine.runFrame(dt);
        service.update(engine.time().deltaTime());
    }
    void run(float seconds) {
        const double end = engine.time().time() + seconds - 1e-6;
        do step();
        while (engine.time().time() < end);
    }
    // An ad manager on a shown object, started; `agreed` < 0 stores nothing.
    AdManager* startManager(int agreed = -1) {
        if (agreed >= 0) engine.settings().setInt("agreedprivacy", agreed);
        AdManager* m = make("AdManagerObject")->addComponent<AdManager>();
        step();
        return m;
    }
    // Journal entries from `since` as "event kind" plus " npa" when the request asked for it.
    std::vector<std::string> events(size_t since = 0) const {
        std::vector<std::string> out;
        for (const auto& e : service.events(since)) {
            auto npa = e.extras.find("npa");
            out.push_back(e.event + " " + e.kind +
                          (npa != e.extras.end() && npa->second == "1" ? " npa" : ""));
        }
        return out;
    }
    size_t mark() const { return service.eventCount(); }

    plat::HouseAdService service;
    NotedLinks links;
};

}  // namespace adstest
