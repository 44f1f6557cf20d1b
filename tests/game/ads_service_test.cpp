// The house-ad service: load latency in game time and fill, one full-screen ad at a time,
// notices only from update(), the reward handed over from the service's own thread, and the
// touches a full-screen ad takes from the game.
#include <gtest/gtest.h>

#include <thread>

#include "engine/BoxCollider.h"
#include "game/ads/AdsRuntime.h"
#include "tests/game/ads_support.h"

using adstest::AdsWorld;
using S = std::vector<std::string>;
using FS = plat::HouseAdService::FullScreen;

namespace {
// Drives the house-ad service by hand through update(dt), so game time moves only when a test says
// so. The usual path is to create an ad, hook its notices, load, update until the load is done,
// show, and update once more to receive the queued notices. Screen state changes at once while
// notices wait, and the journal read with events(0) shows what was accepted and in which order.
// The later tests put the service inside an AdsRuntime with an engine, where queued pointer events
// pass through runFrame() and then runtime.frame().
plat::AdRequest npaRequest() { return plat::AdRequestBuilder().addExtra("npa", "1").build(); }
}  // namespace

TEST(AdsService, ALoadCompletesOnceItsLatencyOfGameTimeHasPassed) {
    struct Case {
        double latency;
        float dt;
        int framesBefore;  // frames that must not finish the load
    };
    // The frame counts stop one short of the latency: 59 frames of 1/60 s make about 0.983 s of
    // the 1 s, and 4 frames of 0.1 s make 0.4 s of 0.5 s. With latency 0 there is no frame to
    // spare, which shows that load() itself does not finish the ad and one update is still needed.
    for (const Case c : {Case{1.0, 1.f / 60.f, 59}, Case{0.5, 0.1f, 4}, Case{0.0, 1.f / 60.f, 0}}) {
        plat::HouseAdService s({c.latency, true});
        auto ad = s.createInterstitial("unit");
        int loadedNotices = 0;
        ad->notices.loaded = [&] { ++loadedNotices; };
        ad->load(npaRequest());
        for (int i = 0; i < c.framesBefore; ++i) s.update(c.dt);
        EXPECT_FALSE(ad->isLoaded()) << "latency " << c.latency;
        s.update(c.dt);
        EXPECT_TRUE(ad->isLoaded()) << "latency " << c.latency;
        // The notice arrives within the same update that finishes the load, and only once.
        EXPECT_EQ(loadedNotices, 1);
    }
}

TEST(AdsService, ClockSpeedZeroHoldsLoadsBack) {
    plat::HouseAdService s({0.2, true});
    auto ad = s.createInterstitial("unit");
    ad->load({});
    // The latency has to be above zero here. With latency 0 a single update(0.f) would finish the
    // load, as other tests rely on.
    for (int i = 0; i < 100; ++i) s.update(0.f);
    EXPECT_FALSE(ad->isLoaded());
}

TEST(AdsService, WithoutFillEveryLoadFailsWithAMessage) {
    plat::HouseAdService s({0.1, false});
    auto ad = s.createInterstitial("unit-i");
    std::string message;
    ad->notices.failedToLoad = [&](const std::string& m) { message = m; };
    ad->load(npaRequest());
    // One step of 0.2 s passes the 0.1 s latency, so the same update both fails the load and
    // delivers the message.
    s.update(0.2f);
    EXPECT_FALSE(ad->isLoaded());
    EXPECT_EQ(message, "No fill");
    auto ev = s.events(0);
    // Entry 0 is the request and entry 1 its failure. The size is asserted because the lines below
    // index entry 1, which must still carry the extras given to load().
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_EQ(ev[1].event, "failed");
    EXPECT_EQ(ev[1].unit, "unit-i");
    EXPECT_EQ(ev[1].extras, (plat::AdExtras{{"npa", "1"}}));
}

TEST(AdsService, NoticesWaitForTheNextUpdate) {
    plat::HouseAdService s({0.0, true});
    auto ad = s.createInterstitial("unit");
    S seen;
    ad->notices.opened = [&] { seen.push_back("opened"); };
    ad->notices.closed = [&] { seen.push_back("closed"); };
    ad->load({});
    s.update(0.f);
    ad->show();
    // The ad is opened and closed between two updates, so both notices are pending together and
    // have to come out in the order they happened.
    s.close();
    EXPECT_TRUE(seen.empty());
    s.update(0.f);
    EXPECT_EQ(seen, (S{"opened", "closed"}));
}

TEST(AdsService, OneFullScreenAdAtATimeAndShowingUsesTheAdUp) {
    plat::HouseAdService s({0.0, true});
    auto first = s.createInterstitial("a");
    auto second = s.createInterstitial("b");
    first->show();  // nothing loaded yet: nothing shown
    EXPECT_EQ(s.fullScreen(), FS::None);
    first->load({});
    second->load({});
    s.update(0.f);
    first->show();
    EXPECT_EQ(s.fullScreen(), FS::Interstitial);
    EXPECT_FALSE(first->isLoaded());
    // isLoaded() answers whether the ad could be shown now, not merely whether its load finished:
    // both loads ended in the same update, yet the second reports false while the first holds the
    // screen.
    EXPECT_FALSE(second->isLoaded()) << "the screen is taken";
    // A refused show must not use the ad up. That is why the second ad is loaded again after the
    // close and the journal counts a single show.
    second->show();
    EXPECT_TRUE(s.close());
    EXPECT_FALSE(s.close());
    EXPECT_TRUE(second->isLoaded()) << "kept for later";
    int shows = 0;
    // The comparison adds 1 for a show entry and 0 for the others. The early show of the unloaded
    // ad and the refused one must leave no entry.
    for (const auto& e : s.events(0)) shows += e.event == "show";
    EXPECT_EQ(shows, 1);
}

TEST(AdsService, AnInterstitialDroppedWhileShownStaysUntilClosed) {
    plat::HouseAdService s({0.0, true});
    auto ad = s.createInterstitial("a");
    bool closed = false;
    ad->notices.closed = [&] { closed = true; };
    ad->load({});
    s.update(0.f);
    ad->show();
    // This gives up the test's only handle while the ad is on screen. The screen must stay taken,
    // and the closed notice set earlier must still run after the handle is gone.
    ad.reset();
    EXPECT_EQ(s.fullScreen(), FS::Interstitial);
    EXPECT_TRUE(s.close());
    s.update(0.f);
    EXPECT_TRUE(closed);
}

TEST(AdsService, BannersShowWhenLoadedAndHideAndDestroyForGood) {
    plat::HouseAdService s({0.0, true});
    auto banner = s.createBanner("b", plat::AdSize::standardBanner(), plat::AdPosition::Bottom);
    EXPECT_TRUE(s.visibleBanners().empty());
    banner->load({});
    s.update(0.f);
    ASSERT_EQ(s.visibleBanners().size(), 1u);
    EXPECT_EQ(s.visibleBanners()[0].size.width, 728);
    banner->hide();
    banner->destroy();
    // The repeated destroy and the load after it must be silent: the journal expected below ends
    // with a single destroy and has no second request.
    banner->destroy();
    banner->load({});  // a destroyed banner loads nothing
    s.update(0.f);
    EXPECT_TRUE(s.visibleBanners().empty());
    S names;
    for (const auto& e : s.events(0)) names.push_back(e.event);
    EXPECT_EQ(names, (S{"request", "loaded", "hide", "destroy"}));
}

TEST(AdsService, ARewardComesFromAnotherThreadAndActsOnlyInTheNextUpdate) {
    plat::HouseAdService s({0.0, true});
    plat::RewardedVideoAd& video = s.rewardedVideo();
    // A default thread id equals that of no running thread, so the comparison further down also
    // fails if the callback did not run.
    std::thread::id rewardedOn;
    int rewards = 0;
    video.rewarded = [&](const plat::AdReward&) {
        rewardedOn = std::this_thread::get_id();
        ++rewards;
    };
    EXPECT_FALSE(s.rewardAndClose()) << "no video on screen";
    video.load({}, "unit-r");
    s.update(0.f);
    video.show();
    ASSERT_EQ(s.fullScreen(), FS::Rewarded);
    EXPECT_TRUE(s.rewardAndClose());
    EXPECT_EQ(s.fullScreen(), FS::None);
    // The video has already left the screen, but its reward is still queued. Callers must not
    // count on the reward when rewardAndClose() returns.
    EXPECT_EQ(rewards, 0);
    s.update(0.f);
    EXPECT_EQ(rewards, 1);
    // Although the reward is raised elsewhere, the callback runs on the thread that calls
    // update(), so game code in it needs no locking of its own against that thread.
    EXPECT_EQ(rewardedOn, std::this_thread::get_id());
    S names;
    for (const auto& e : s.events(0)) names.push_back(e.event + " " + e.kind + " " + e.unit);
    // The reward is journaled before the close, so a reader of the journal meets the payment while
    // the video still counts as open.
    EXPECT_EQ(names, (S{"request rewarded unit-r", "loaded rewarded unit-r", "show rewarded unit-r",
                        "reward rewarded unit-r", "closed rewarded unit-r"}));
}

TEST(AdsService, ThePlayersCloseButtonPaysOnlyForAVideoWatchedToTheEnd) {
    for (float watched : {1.f, plat::HouseAdService::kWatchSeconds}) {
        plat::HouseAdService s({0.0, true});
        plat::RewardedVideoAd& video = s.rewardedVideo();
        int rewards = 0;
        video.rewarded = [&](const plat::AdReward&) { ++rewards; };
        video.load({}, "r");
        s.update(0.f);
        video.show();
        // Adding 0.5 before the cast rounds to the nearest count, so a product slightly under a
        // whole number does not lose a frame. For 1 s this gives 10.5, cut to 10 updates of 0.1 s.
        for (int i = 0; i < static_cast<int>(watched * 10.f + 0.5f); ++i) s.update(0.1f);
        // The close succeeds for both watch times; only the reward delivered by the next update
        // differs.
        EXPECT_TRUE(s.closeByPlayer());
        s.update(0.f);
        EXPECT_EQ(rewards, watched >= plat::HouseAdService::kWatchSeconds ? 1 : 0) << "watched " << watched;
    }
}

TEST(AdsService, AdsHeldPastTheServiceDoNothing) {
    std::shared_ptr<plat::InterstitialAd> ad;
    std::shared_ptr<plat::BannerAd> banner;
    {
        // The inner scope ends the service while both handles live on. A loaded ad must then
        // report false, and the remaining calls have no expectations because returning normally is
        // the whole test.
        plat::HouseAdService s({0.0, true});
        ad = s.createInterstitial("a");
        banner = s.createBanner("b", {}, plat::AdPosition::Bottom);
        ad->load({});
        s.update(0.f);
    }
    EXPECT_FALSE(ad->isLoaded());
    ad->show();
    ad->load({});
    banner->hide();
    banner->destroy();
}

namespace {
struct Touched : eng::Component {
    ENG_COMPONENT(Touched)
public:
    int presses = 0;
    // Adding the bool counts a press as 1 and a release as 0, so a full tap raises the count by
    // one.
    void onPointerPress(bool down) override { presses += down; }
};
}  // namespace
ENG_REGISTER(Touched, eng::Component) {}

TEST(AdsService, AFullScreenAdTakesEveryTouchAndItsCrossClosesIt) {
    AdsWorld w(0.0);
    AdsRuntime runtime(w.engine, nullptr, "/nonexistent/config.json", {0.0, true});
    eng::Object* under = w.make("UnderTheAd");
    under->addComponent<eng::BoxCollider>()->size = {1280.f, 720.f, 0.f};
    auto* touched = under->addComponent<Touched>();
    // Pointer events are queued in screen coordinates, hence the conversion from world units.
    // Press and release go into separate frames, each followed by runtime.frame(), so the service
    // is updated between them.
    auto tapAt = [&](float wx, float wy) {
        float sx = 0, sy = 0;
        w.engine.input().worldToScreen({wx, wy, 0.f}, sx, sy);
        w.engine.input().queuePointer({eng::PointerEvent::Kind::Down, sx, sy});
        w.engine.runFrame(1.f / 60.f);
        runtime.frame();
        w.engine.input().queuePointer({eng::PointerEvent::Kind::Up, sx, sy});
        w.engine.runFrame(1.f / 60.f);
        runtime.frame();
    };
    auto banner =
        runtime.service().createBanner("b", plat::AdSize::standardBanner(), plat::AdPosition::Bottom);
    auto ad = runtime.service().createInterstitial("i");
    banner->load({});
    ad->load({});
    runtime.frame();
    tapAt(0.f, -315.f);  // on the banner: the game still gets it
    EXPECT_EQ(touched->presses, 1);

    ad->show();
    tapAt(0.f, 0.f);
    EXPECT_EQ(touched->presses, 1);
    // Nothing was hit at all: the tap was held back from the objects, not delivered and then
    // ignored by one of them.
    EXPECT_EQ(w.engine.input().lastHit(), nullptr);
    EXPECT_EQ(runtime.service().fullScreen(), FS::Interstitial);
    tapAt(AdOverlay::kCloseX, AdOverlay::kCloseY);
    EXPECT_EQ(runtime.service().fullScreen(), FS::None);
    EXPECT_EQ(touched->presses, 1) << "the closing tap is the ad's";
    // The same point is tapped again now that the ad is gone. The press reaches the game, which
    // shows that the blocking ends with the ad and that the object really lies under the cross.
    tapAt(AdOverlay::kCloseX, AdOverlay::kCloseY);
    EXPECT_EQ(touched->presses, 2);
}

TEST(AdsService, ThePressMustStartOnTheCrossToClose) {
    AdsWorld w(0.0);
    AdsRuntime runtime(w.engine, nullptr, "/nonexistent/config.json", {0.0, true});
    auto ad = runtime.service().createInterstitial("i");
    ad->load({});
    runtime.frame();
    ad->show();
    float cx = 0, cy = 0, mx = 0, my = 0;
    w.engine.input().worldToScreen({AdOverlay::kCloseX, AdOverlay::kCloseY, 0.f}, cx, cy);
    w.engine.input().worldToScreen({0.f, 0.f, 0.f}, mx, my);
    // The pointer goes down in the middle, slides onto the cross and is released there, all queued
    // for one frame. A release on the cross alone must not count as a closing tap.
    w.engine.input().queuePointer({eng::PointerEvent::Kind::Down, mx, my});
    w.engine.input().queuePointer({eng::PointerEvent::Kind::Move, cx, cy});
    w.engine.input().queuePointer({eng::PointerEvent::Kind::Up, cx, cy});
    w.engine.runFrame(1.f / 60.f);
    EXPECT_EQ(runtime.service().fullScreen(), FS::Interstitial);
}

TEST(AdsService, TheDriversActionsNameWhatIsWrong) {
    AdsWorld w(0.0);
    AdsRuntime runtime(w.engine, nullptr, "/nonexistent/config.json", {0.0, true});
    std::string error;
    EXPECT_FALSE(runtime.act("close", error));
    EXPECT_EQ(error, "no interstitial or rewarded video on screen");
    auto ad = runtime.service().createInterstitial("i");
    ad->load({});
    runtime.frame();
    ad->show();
    // The refused reward must leave the interstitial on screen, otherwise the close two lines
    // below would have nothing to close.
    EXPECT_FALSE(runtime.act("reward", error));
    EXPECT_EQ(error, "the ad on screen is an interstitial, which has no reward");
    EXPECT_TRUE(runtime.act("close", error));
    nlohmann::json ev = runtime.events(0);
    // Request, loaded, show and closed make four entries with indices 0 to 3; the two refused
    // actions add none.
    ASSERT_EQ(ev.size(), 4u);
    EXPECT_EQ(ev[3], (nlohmann::json{{"i", 3},
                                     {"event", "closed"},
                                     {"kind", "interstitial"},
                                     {"unit", "i"},
                                     {"extras", nlohmann::json::object()}}));
    // Reading from 4, exactly the journal's length, and from 99, far past it, both give an empty
    // array and no error, so a poller can keep asking from its last position.
    EXPECT_EQ(runtime.events(4), nlohmann::json::array());
    EXPECT_EQ(runtime.events(99), nlohmann::json::array());
}
