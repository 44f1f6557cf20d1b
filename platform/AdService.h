// The advertising service the game talks to (requests with extras, banner, interstitial and
// rewarded-video ads with their notices) and the built-in house-ad service behind it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Journal.h"

namespace plat {

using AdExtras = std::map<std::string, std::string>;

struct AdRequest {
    AdExtras extras;
};

class AdRequestBuilder {
public:
    AdRequestBuilder& addExtra(const std::string& key, const std::string& value);
    AdRequest build() const { return {extras_}; }

private:
    AdExtras extras_;
};

// Size in layout pixels; the standard banner is the one the house art is drawn for.
struct AdSize {
    int width = 728, height = 90;
    static AdSize standardBanner() { return {728, 90}; }
};

enum class AdPosition { Bottom, Top };

struct AdReward {
    std::string type = "reward";
    double amount = 1.0;
};

// What an ad tells its owner. Every notice runs on the main thread, from the service's
// per-frame update, never from inside the call that caused it.
struct AdNotices {
    std::function<void()> loaded;
    std::function<void(const std::string& message)> failedToLoad;
    std::function<void()> opened;
    std::function<void()> closed;
    std::function<void()> leftApplication;
};

class BannerAd {
public:
    virtual ~BannerAd() = default;
    virtual void load(const AdRequest& request) = 0;
    // Hide and destroy take the banner off the screen for good.
    virtual void hide() = 0;
    virtual void destroy() = 0;
    AdNotices notices;
};

class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    virtual void load(const AdRequest& request) = 0;
    // True only once the ad can be shown (loaded, and no other full-screen ad is up);
    // showing uses it up.
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;
    AdNotices notices;
};

// The service's single rewarded video.
class RewardedVideoAd {
public:
    virtual ~RewardedVideoAd() = default;
    virtual void load(const AdRequest& request, const std::string& unitId) = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;
    AdNotices notices;
    // The player earned the reward.
    std::function<void(const AdReward&)> rewarded;
};

class AdService {
public:
    virtual ~AdService() = default;
    virtual void initialize(const std::string& applicationId) = 0;
    virtual std::shared_ptr<BannerAd> createBanner(const std::string& unitId, AdSize size,
                                                   AdPosition position) = 0;
    virtual std::shared_ptr<InterstitialAd> createInterstitial(const std::string& unitId) = 0;
    virtual RewardedVideoAd& rewardedVideo() = 0;
};

// One entry of the service's journal for the automation driver.
struct AdEvent {
    // "initialize", "request", "loaded", "failed", "show", "closed", "reward", "hide", "destroy"
    std::string event;
    std::string kind;  // "banner", "interstitial", "rewarded"; empty for "initialize"
    std::string unit;  // ad unit identifier (the application identifier for "initialize")
    AdExtras extras;   // of the request the ad was last loaded with
};

struct HouseAdOptions {
    double latency = 1.0;                                    // game seconds from a request to its load notice
    bool fill = true;                                        // requests load (true) or fail (false)
    size_t keepEvents = Journal<AdEvent>::kDefaultCapacity;  // journal entries kept (0: none)
};

// The built-in house-ad service. Loads complete in update() after the latency has passed in
// game time. The reward notice comes from a thread of the service's own and reaches the game
// through a queue that update() drains on the main thread.
class HouseAdService final : public AdService {
public:
    explicit HouseAdService(HouseAdOptions options = {});
    ~HouseAdService() override;

    void initialize(const std::string& applicationId) override;
    std::shared_ptr<BannerAd> createBanner(const std::string& unitId, AdSize size,
                                           AdPosition position) override;
    std::shared_ptr<InterstitialAd> createInterstitial(const std::string& unitId) override;
    RewardedVideoAd& rewardedVideo() override;

    // The frame loop: advances loads and the watch clock by `gameDt`, then runs the queued notices.
    void update(float gameDt);

    enum class FullScreen { None, Interstitial, Rewarded };
    FullScreen fullScreen() const;
    struct BannerView {
        AdSize size;
        AdPosition position;
    };
    std::vector<BannerView> visibleBanners() const;
    // The same into `out` (cleared first), whose room a caller keeps from frame to frame.
    void visibleBanners(std::vector<BannerView>& out) const;
    // Game seconds the rewarded video must stay on screen before closing it earns the reward.
    static constexpr float kWatchSeconds = 5.f;
    float watchedSeconds() const;

    // Closes the full-screen ad on screen, without a reward.
    bool close();
    // The player's close button: a rewarded video watched to the end pays out first.
    bool closeByPlayer();
    // Delivers the reward from the service's own thread, then closes the rewarded video.
    bool rewardAndClose();

    // Thread-safe: runs `notice` on the main thread at the next update().
    void post(std::function<void()> notice);

    // The journalled events from index `since` on (from the oldest kept when `since` is older);
    // `from`, when given, receives the index of the first one returned.
    std::vector<AdEvent> events(size_t since, size_t* from = nullptr) const;
    size_t eventCount() const;

    // One ad of the service (the ad objects handed out are slots).
    struct Slot;

private:
    friend struct SlotAccess;
    void record(const Slot& slot, const std::string& event);
    void load(Slot& slot, const AdRequest& request);
    void show(Slot& slot);
    void notify(Slot& slot, std::function<void(AdNotices&)> fn);
    void complete(Slot& slot);

    HouseAdOptions options_;
    std::vector<std::weak_ptr<Slot>> loading_;  // in request order
    std::vector<std::weak_ptr<Slot>> banners_;
    std::vector<std::weak_ptr<Slot>> issued_;  // every ad handed out
    std::shared_ptr<Slot> onScreen_;           // kept alive while shown, even if its owner drops it
    std::shared_ptr<Slot> rewarded_;
    float watched_ = 0.f;

    mutable std::mutex mutex_;  // guards queue_ and events_
    std::vector<std::function<void()>> queue_;
    Journal<AdEvent> events_;
};

}  // namespace plat
