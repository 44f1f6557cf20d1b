// The house-ad service: loads that complete after a latency of game time, one full-screen ad
// on screen at a time, a journal of everything asked and shown, and the reward notice handed
// from the service's own thread to the main thread.
#include "platform/AdService.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <utility>

namespace plat {

// Runs each ad through request, wait, loaded, shown and closed, with a shared slot holding its
// progress. Loading starts a countdown that update works off; showing takes the single screen
// place until close frees it. Notices are not called on the spot but queued, and update delivers
// them, so game code hears of them on the thread that drives update. The journal and the queue
// share one mutex because the reward step writes to both from another thread.
AdRequestBuilder& AdRequestBuilder::addExtra(const std::string& key, const std::string& value) {
    extras_[key] = value;
    return *this;
}

struct HouseAdService::Slot : std::enable_shared_from_this<Slot> {
    virtual ~Slot() = default;
    virtual AdNotices& notes() = 0;

    // Also the test for whether the ad still works: load and show do nothing and isLoaded is false
    // once it is null.
    HouseAdService* service = nullptr;  // null once the service is gone
    std::string kind, unit;
    AdExtras extras;
    bool loading = false, loaded = false;
    bool hidden = false, destroyed = false;  // banners
    double remaining = 0.0;
    AdSize size;
    AdPosition position = AdPosition::Bottom;
};

// The slots reach the service's private operations through these.
struct SlotAccess {
    static void load(HouseAdService::Slot& s, const AdRequest& r) { s.service->load(s, r); }
    static void show(HouseAdService::Slot& s) { s.service->show(s); }
    static void record(HouseAdService::Slot& s, const char* event) { s.service->record(s, event); }
    // Loaded, and the screen is free: while another full-screen ad is up this one cannot show.
    static bool canShow(const HouseAdService::Slot& s) {
        return s.service && s.loaded && !s.service->onScreen_;
    }
};

namespace {

// With a latency of 7 and ten steps of 0.7f, the steps add up to about 6.9999999 and leave roughly
// 0.0000001. That is within the margin, so the load ends on the tenth step and not the eleventh.
constexpr double kDoneWithin = 1e-5;  // float frame steps may fall a hair short of the latency

class HouseBanner final : public BannerAd, public HouseAdService::Slot {
public:
    AdNotices& notes() override { return notices; }
    void load(const AdRequest& request) override {
        if (service && !hidden && !destroyed) serviceLoad(request);
    }
    void hide() override;
    void destroy() override;
    void serviceLoad(const AdRequest& request);
};

class HouseInterstitial final : public InterstitialAd, public HouseAdService::Slot {
public:
    AdNotices& notes() override { return notices; }
    void load(const AdRequest& request) override;
    bool isLoaded() const override { return SlotAccess::canShow(*this); }
    void show() override;
};

class HouseRewarded final : public RewardedVideoAd, public HouseAdService::Slot {
public:
    AdNotices& notes() override { return notices; }
    void load(const AdRequest& request, const std::string& unitId) override;
    bool isLoaded() const override { return SlotAccess::canShow(*this); }
    void show() override;
};

}  // namespace

namespace {

void HouseBanner::serviceLoad(const AdRequest& request) { SlotAccess::load(*this, request); }

// Final for this banner, as nothing sets hidden back and load then refuses. Clearing loading makes
// the next update drop a pending load without a notice.
void HouseBanner::hide() {
    if (!service || hidden || destroyed) return;
    hidden = true;
    loading = false;
    SlotAccess::record(*this, "hide");
}

void HouseBanner::destroy() {
    if (!service || destroyed) return;
    destroyed = true;
    loading = false;
    SlotAccess::record(*this, "destroy");
}

void HouseInterstitial::load(const AdRequest& request) {
    if (service) SlotAccess::load(*this, request);
}

void HouseInterstitial::show() {
    if (service) SlotAccess::show(*this);
}

void HouseRewarded::load(const AdRequest& request, const std::string& unitId) {
    if (!service) return;
    // Set before loading so that the request's journal entry carries the new unit.
    unit = unitId;
    SlotAccess::load(*this, request);
}

void HouseRewarded::show() {
    if (service) SlotAccess::show(*this);
}

}  // namespace

HouseAdService::HouseAdService(HouseAdOptions options) : options_(options), events_(options.keepEvents) {
    // Built with make_shared because load and show call shared_from_this. It is not listed in
    // issued_, so the destructor has to detach it separately.
    auto r = std::make_shared<HouseRewarded>();
    r->service = this;
    r->kind = "rewarded";
    rewarded_ = r;
}

HouseAdService::~HouseAdService() {
    // Ads still held by the game must not reach back into a service that is gone.
    rewarded_->service = nullptr;
    if (onScreen_) onScreen_->service = nullptr;
    for (auto& w : issued_)
        if (auto s = w.lock()) s->service = nullptr;
}

void HouseAdService::initialize(const std::string& applicationId) {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.push({"initialize", "", applicationId, {}});
}

std::shared_ptr<BannerAd> HouseAdService::createBanner(const std::string& unitId, AdSize size,
                                                       AdPosition position) {
    auto b = std::make_shared<HouseBanner>();
    b->service = this;
    b->kind = "banner";
    b->unit = unitId;
    b->size = size;
    b->position = position;
    banners_.push_back(b);
    // Both lists hold weak references: the game owns the ad, and one it lets go simply drops out
    // at a later update.
    issued_.push_back(b);
    return b;
}

std::shared_ptr<InterstitialAd> HouseAdService::createInterstitial(const std::string& unitId) {
    auto i = std::make_shared<HouseInterstitial>();
    i->service = this;
    i->kind = "interstitial";
    i->unit = unitId;
    issued_.push_back(i);
    return i;
}

RewardedVideoAd& HouseAdService::rewardedVideo() { return static_cast<HouseRewarded&>(*rewarded_); }

void HouseAdService::record(const Slot& slot, const std::string& event) {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.push({event, slot.kind, slot.unit, slot.extras});
}

// A repeated load starts over: an ad that was ready is no longer so, and the full latency runs
// again.
void HouseAdService::load(Slot& slot, const AdRequest& request) {
    slot.extras = request.extras;
    record(slot, "request");
    slot.loading = true;
    slot.loaded = false;
    slot.remaining = options_.latency;
    std::shared_ptr<Slot> self = slot.shared_from_this();
    // Removes an earlier entry of the same slot; with two, update would take the frame time off
    // twice and the load would end early.
    std::erase_if(loading_, [&](const std::weak_ptr<Slot>& w) { return w.lock() == self; });
    loading_.push_back(self);
}

void HouseAdService::show(Slot& slot) {
    if (!slot.loaded || onScreen_) return;  // one full-screen ad at a time
    // One load pays for one show; the ad must be loaded again before the next.
    slot.loaded = false;
    // An owning reference, so the ad stays alive on screen even if the game drops its own.
    onScreen_ = slot.shared_from_this();
    watched_ = 0.f;
    record(slot, "show");
    notify(slot, [](AdNotices& n) {
        if (n.opened) n.opened();
    });
}

void HouseAdService::notify(Slot& slot, std::function<void(AdNotices&)> fn) {
    // The slot is held until delivery. Handlers are looked up only then, so one set after the
    // event but before the next delivery is still called.
    post([keep = slot.shared_from_this(), fn = std::move(fn)] { fn(keep->notes()); });
}

void HouseAdService::complete(Slot& slot) {
    slot.loading = false;
    if (options_.fill) {
        slot.loaded = true;
        record(slot, "loaded");
        notify(slot, [](AdNotices& n) {
            if (n.loaded) n.loaded();
        });
    } else {
        record(slot, "failed");
        notify(slot, [](AdNotices& n) {
            if (n.failedToLoad) n.failedToLoad("No fill");
        });
    }
}

void HouseAdService::update(float gameDt) {
    std::vector<std::shared_ptr<Slot>> done;
    for (auto it = loading_.begin(); it != loading_.end();) {
        std::shared_ptr<Slot> s = it->lock();
        // Drops ads that were released, and banners hidden or destroyed while loading.
        if (!s || !s->loading) {
            it = loading_.erase(it);
            continue;
        }
        s->remaining -= gameDt;
        if (s->remaining <= kDoneWithin) {
            done.push_back(s);
            it = loading_.erase(it);
        } else {
            ++it;
        }
    }
    // Runs before the queue is taken, so a load that ends in this frame is also announced in it.
    for (auto& s : done) complete(*s);
    // Only the rewarded video is timed, and in game time.
    if (onScreen_ && onScreen_ == rewarded_) watched_ += gameDt;
    for (auto* list : {&banners_, &issued_})
        std::erase_if(*list, [](const std::weak_ptr<Slot>& w) { return w.expired(); });

    std::vector<std::function<void()>> due;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Taken out under the lock but called after it is released: a notice that loads or shows
        // an ad locks the same mutex and would otherwise hang. What it posts waits for the next
        // update.
        due.swap(queue_);
    }
    for (auto& notice : due) notice();
}

void HouseAdService::post(std::function<void()> notice) {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(std::move(notice));
}

HouseAdService::FullScreen HouseAdService::fullScreen() const {
    if (!onScreen_) return FullScreen::None;
    return onScreen_ == rewarded_ ? FullScreen::Rewarded : FullScreen::Interstitial;
}

std::vector<HouseAdService::BannerView> HouseAdService::visibleBanners() const {
    std::vector<BannerView> out;
    visibleBanners(out);
    return out;
}

void HouseAdService::visibleBanners(std::vector<BannerView>& out) const {
    out.clear();
    // A banner that is reloading is left out until the new load succeeds.
    for (auto& w : banners_)
        if (auto s = w.lock(); s && s->loaded && !s->hidden && !s->destroyed)
            out.push_back({s->size, s->position});
}

float HouseAdService::watchedSeconds() const { return fullScreen() == FullScreen::Rewarded ? watched_ : 0.f; }

bool HouseAdService::close() {
    if (!onScreen_) return false;
    // Frees the screen before the closed notice is delivered, so its handler can show another ad.
    std::shared_ptr<Slot> slot = std::move(onScreen_);
    onScreen_.reset();
    record(*slot, "closed");
    notify(*slot, [](AdNotices& n) {
        if (n.closed) n.closed();
    });
    return true;
}

bool HouseAdService::closeByPlayer() {
    // Closing after the full watch time earns the reward; closing sooner just closes. The margin
    // again forgives rounding in the frame steps.
    if (fullScreen() == FullScreen::Rewarded && watched_ + kDoneWithin >= kWatchSeconds)
        return rewardAndClose();
    return close();
}

bool HouseAdService::rewardAndClose() {
    if (fullScreen() != FullScreen::Rewarded) return false;
    std::shared_ptr<Slot> slot = onScreen_;
    // As a network service would, the notice comes from a thread of its own.
    auto give = [this, slot] {
        record(*slot, "reward");
        post([slot] {
            auto& video = static_cast<HouseRewarded&>(*slot);
            if (video.rewarded) video.rewarded(AdReward{});
        });
    };
    try {
        std::thread giver(give);
        // Waiting here puts the reward in the queue ahead of the closed notice and keeps this
        // object alive while the thread uses it.
        giver.join();
    } catch (const std::system_error&) {
        give();  // a platform without threads: the queue still hands it to the next frame
    }
    return close();
}

std::vector<AdEvent> HouseAdService::events(size_t since, size_t* from) const {
    std::lock_guard<std::mutex> lock(mutex_);
    // A start older than the oldest kept event is moved up, and from tells the caller where the
    // list really begins. Asking since 0 when events 40 to 44 are kept returns those five and sets
    // from to 40.
    since = std::max(since, events_.first());
    if (from) *from = since;
    std::vector<AdEvent> out;
    for (size_t i = since; i < events_.size(); ++i) out.push_back(events_[i]);
    return out;
}

size_t HouseAdService::eventCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return events_.size();
}

}  // namespace plat
