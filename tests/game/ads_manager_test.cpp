// The ad manager: start-up order and identifiers, the "npa" extra read at every request,
// interstitial show-and-reload, the rewarded video with and without a loaded video, the lock
// child table, the stored unlock, rewards that come late, and removing the banner.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/BoxCollider.h"
#include "engine/SceneLoader.h"
#include "engine/Settings.h"
#include "game/ads/RewardedUnlock.h"
#include "game/shell/Ads.h"
#include "tests/game/ads_support.h"
#include "tests/support/TempDir.h"
#include "ui/Button.h"
#include "ui/Picture.h"

using adstest::AdsWorld;
using S = std::vector<std::string>;

// The component goes live in two stages: activating its object creates it and sets Instance, and
// the next step runs its start-up, which talks to the service. The test therefore checks the event
// count after each stage separately.
TEST(AdsManager, StartUpInitialisesThenAsksForABannerAnInterstitialAndAVideo) {
    AdsWorld w;
    eng::Object* o = w.make("AdManagerObject");
    o->setActive(false);
    AdManager* m = o->addComponent<AdManager>();
    m->adAndroidBannerId = "scene-banner";  // the scene's own value wins over the configuration
    EXPECT_EQ(AdManager::Instance.get(), nullptr) << "not created while its object is hidden";
    w.step();
    EXPECT_EQ(w.mark(), 0u);
    o->setActive(true);
    EXPECT_EQ(AdManager::Instance.get(), m) << "set when created, before the first run";
    EXPECT_EQ(w.mark(), 0u);
    w.step();
    auto ev = w.service.events(0);
    ASSERT_EQ(ev.size(), 4u);
    S got;
    for (auto& e : ev) got.push_back(e.event + " " + e.kind + " " + e.unit);
    // Each entry is event, kind and unit joined by single spaces. Initialising has no kind, so two
    // spaces stand before "app-7". The order matters too: initialising comes before the three
    // requests.
    EXPECT_EQ(got, (S{"initialize  app-7", "request banner scene-banner",
                      "request interstitial unit-interstitial", "request rewarded unit-rewarded"}));
    EXPECT_EQ(m->rewardBasedVideo, &w.service.rewardedVideo());
    w.engine.scene().destroy(o);
    w.step();
    EXPECT_EQ(AdManager::Instance.get(), nullptr);
}

// Only a stored integer 1 counts as agreement. A missing answer, 0, another number such as 2 and
// text that is no number all lead to the "npa" extra, so an unclear answer falls on the
// non-personalised side.
TEST(AdsManager, EveryRequestAsksForNonPersonalisedAdsUnlessThePlayerAgreed) {
    struct Case {
        const char* stored;  // nullptr: nothing stored
        bool npa;
    };
    for (const Case c :
         {Case{nullptr, true}, Case{"0", true}, Case{"1", false}, Case{"2", true}, Case{"yes", true}}) {
        AdsWorld w;
        if (c.stored) {
            std::string v = c.stored;
            // Stored as a string because std::stoi would throw on "yes"; the numeric cases go
            // through setInt, as the game's own answers do.
            if (v == "yes")
                w.engine.settings().setString("agreedprivacy", v);
            else
                w.engine.settings().setInt("agreedprivacy", std::stoi(v));
        }
        w.startManager();
        const char* n = c.npa ? " npa" : "";
        // Index 0 holds the initialise event, so reading from 1 leaves just the three requests.
        EXPECT_EQ(w.events(1), (S{std::string("request banner") + n, std::string("request interstitial") + n,
                                  std::string("request rewarded") + n}))
            << "stored " << (c.stored ? c.stored : "nothing");
    }
}

TEST(AdsManager, AConsentChangeAffectsOnlyTheRequestsAfterIt) {
    AdsWorld w;
    AdManager* m = w.startManager(1);
    // mark() is the number of events so far, and events(mark) returns those added since, which
    // cuts the start-up requests out of the comparisons below.
    size_t mark = w.mark();
    w.engine.settings().setInt("agreedprivacy", 0);
    m->ShowRewardedVedio(nullptr, 0);  // nothing loaded yet, but it asks again
    EXPECT_EQ(w.events(mark), (S{"request rewarded npa"}));
    w.run(1.f);
    // Two video requests were made, one at start-up without the extra and one with it, but a
    // single video load arrives and it belongs to the later request. Banner and interstitial were
    // asked for before the answer changed, so they load without "npa".
    EXPECT_EQ(w.events(mark),
              (S{"request rewarded npa", "loaded banner", "loaded interstitial", "loaded rewarded npa"}))
        << "the loads keep the extras of their own requests";
    w.engine.settings().setInt("agreedprivacy", 1);
    mark = w.mark();
    // The show uses the ad already loaded, while the request that follows it reads the setting
    // afresh and so carries no "npa" now that 1 is stored again.
    m->ShowInterstitiol();
    EXPECT_EQ(w.events(mark), (S{"show interstitial", "request interstitial"}));
}

TEST(AdsManager, AnInterstitialShowsOnlyOnceLoadedAndTheNextIsAskedForAtOnce) {
    AdsWorld w(1.0);
    AdManager* m = w.startManager(1);
    size_t mark = w.mark();
    m->ShowInterstitiol();
    showInterstitial();  // the shell's hook reaches the same manager
    EXPECT_EQ(w.mark(), mark) << "before the first load: nothing shown, nothing asked";
    w.run(1.f);
    mark = w.mark();
    showInterstitial();
    EXPECT_EQ(w.events(mark), (S{"show interstitial", "request interstitial"}));
    // The first show used up the loaded ad and its replacement is still loading, so this call adds
    // neither a show nor a request.
    m->ShowInterstitiol();
    EXPECT_EQ(w.events(mark).size(), 2u) << "a second call right after shows nothing";
    // The opened and closed callbacks reach the log only when a frame runs, so a step comes before
    // each count.
    w.step();
    EXPECT_EQ(w.engine.log().count("HandleAdOpened event received"), 1);
    // Closing frees the screen, and the second that follows gives the replacement time to load.
    // Both are needed before the next show can succeed.
    w.service.close();
    w.run(1.f);
    mark = w.mark();
    m->ShowInterstitiol();
    EXPECT_EQ(w.events(mark), (S{"show interstitial", "request interstitial"}));
    w.step();
    EXPECT_EQ(w.engine.log().count("HandleAdClosed event received"), 1);
}

TEST(AdsManager, AfterAFailedLoadNoInterstitialIsShownAgain) {
    // The second argument makes every load fail, after the half second given as latency.
    AdsWorld w(0.5, false);
    AdManager* m = w.startManager(1);
    w.run(0.6f);
    size_t mark = w.mark();
    m->ShowInterstitiol();
    // An unchanged mark means no show and also no new request: the next interstitial is asked for
    // as part of showing one, so a call that shows nothing asks for nothing.
    EXPECT_EQ(w.mark(), mark);
    EXPECT_EQ(w.engine.log().count("HandleFailedToReceiveAd event received with message: No fill"), 3)
        << "banner, interstitial and video each report it";
    EXPECT_EQ(w.engine.log().count("banner"), 0);
}

TEST(AdsManager, TheBannersLoadIsTheOnlyOneThatSaysBanner) {
    AdsWorld w(0.5);
    w.startManager(1);
    w.run(0.6f);
    EXPECT_EQ(w.engine.log().count("banner"), 1);
}

TEST(AdsManager, WithoutAnAdvertisingServiceEveryAskIsQuiet) {
    AdsWorld w;
    // Cleared before the manager starts, so start-up itself meets the missing service and logs its
    // one line; the calls below must then cope without it.
    adsContext().service = nullptr;
    AdManager* m = w.startManager(1);
    EXPECT_EQ(w.linesStarting("AdManager: there is no advertising service").size(), 1u);
    m->ShowInterstitiol();
    m->ShowRewardedVedio(w.make("Item"), 1);
    m->removeAds();
    m->RequestBanner();
    m->RequestInterstitial();
    m->RequestRewardBasedVideo();
    w.step();
    EXPECT_EQ(w.mark(), 0u);
    // The item passed to ShowRewardedVedio is not remembered, because the caller is recorded only
    // when a video is really shown.
    EXPECT_EQ(m->CallerObj.get(), nullptr);
}

TEST(AdsManager, WithoutTheAdManagerTheShellsHookDoesNothing) {
    AdsWorld w;
    showInterstitial();
    EXPECT_EQ(w.mark(), 0u);
}

namespace {
// A locked item: a box collider that starts disabled and four children, each with a sprite, a
// box collider and a button, under a parent named `parentName`.
struct Item {
    eng::Object* parent = nullptr;
    eng::Object* item = nullptr;
    eng::BoxCollider* box = nullptr;
    // The default names give the settings key "Recipe3Recipes", item name first and then parent
    // name, which the tests below look up.
    Item(AdsWorld& w, const std::string& name = "Recipe3", const std::string& parentName = "Recipes") {
        parent = w.make(parentName);
        item = w.make(name, "Untagged", parent);
        box = item->addComponent<eng::BoxCollider>();
        box->setEnabled(false);
        // Four children cover the highest lock index in use, 3 for kind 0, and leave others beside
        // it to show that only one is unlocked.
        for (int i = 0; i < 4; ++i) {
            eng::Object* c = w.make("Child" + std::to_string(i), "Untagged", item);
            c->addComponent<ui::Sprite>();
            c->addComponent<eng::BoxCollider>();
            c->addComponent<ui::Button>();
        }
    }
    // Which children are still locked, as "0123"-style digits.
    std::string locked() const {
        // Builds one digit for each child still enabled: with child 1 switched off the result is
        // "023". The sprite decides, and the collider and button must agree with it, so a child
        // that is only partly unlocked fails the test.
        std::string out;
        for (int i = 0; i < 4; ++i) {
            eng::Object* c = item->child(static_cast<size_t>(i));
            bool on = c->getComponent<ui::Sprite>()->enabled();
            EXPECT_EQ(on, c->getComponent<eng::BoxCollider>()->enabled());
            EXPECT_EQ(on, c->getComponent<ui::Button>()->enabled());
            if (on) out += static_cast<char>('0' + i);
        }
        return out;
    }
};

// Loads a video, shows it for `item` of `kind`, and delivers the reward from the service's thread.
void watchAndReward(AdsWorld& w, AdManager* m, eng::Object* item, int kind) {
    // A video is shown only once loaded, so the manager must already be started and this second
    // must pass first.
    w.run(1.f);
    m->ShowRewardedVedio(item, kind);
    // The reward is only queued when this returns; the caller must step the world before its
    // effects appear. A failed ASSERT leaves just this helper, not the test that called it.
    ASSERT_TRUE(w.service.rewardAndClose());
}
}  // namespace

TEST(AdsManager, TheRewardUnlocksTheLockChildOfTheCallersKind) {
    struct Case {
        int kind;
        const char* stillLocked;
        bool unlocked;
    };
    // Kind 0 maps to child 3, so "012" stay locked. Kind 5 has no lock child, so nothing changes:
    // the children and the item's collider stay as they were and no key is stored.
    for (const Case c :
         {Case{0, "012", true}, Case{1, "023", true}, Case{2, "013", true}, Case{5, "0123", false}}) {
        AdsWorld w;
        AdManager* m = w.startManager(1);
        Item it(w);
        watchAndReward(w, m, it.item, c.kind);
        w.step();
        EXPECT_EQ(it.locked(), c.stillLocked) << "kind " << c.kind;
        EXPECT_EQ(it.box->enabled(), c.unlocked) << "kind " << c.kind;
        EXPECT_EQ(w.engine.settings().hasKey("Recipe3Recipes"), c.unlocked) << "kind " << c.kind;
        EXPECT_EQ(m->CallerObj.get(), it.item) << "kept after the reward";
        EXPECT_EQ(m->CallerObjid, c.kind);
    }
}

TEST(AdsManager, TheLockChildTable) {
    // Kinds 0 and 3 are the ones to watch: 0 maps to the last child instead of the first, and 3 is
    // a valid child index but not a valid kind. Anything outside 0 to 2 gives -1.
    const std::pair<int, int> table[] = {{0, 3}, {1, 1}, {2, 2}, {3, -1}, {5, -1}, {-1, -1}};
    for (auto [kind, child] : table)
        EXPECT_EQ(RewardedUnlock::lockChildIndex(kind), child) << "kind " << kind;
}

TEST(AdsManager, ARewardedVideoShowsOnlyWhenLoadedAndIsAlwaysAskedForAgain) {
    AdsWorld w;
    AdManager* m = w.startManager(1);
    Item first(w, "First"), second(w, "Second");
    size_t mark = w.mark();
    // Kind 1 is passed so that the 0 expected below proves the call left CallerObjid alone when
    // there was no video to show.
    m->ShowRewardedVedio(first.item, 1);
    EXPECT_EQ(w.events(mark), (S{"request rewarded"}));
    EXPECT_EQ(m->CallerObj.get(), nullptr);
    EXPECT_EQ(m->CallerObjid, 0);
    EXPECT_EQ(w.engine.log().count("rewarded vedio Called"), 0);

    w.run(1.f);
    mark = w.mark();
    m->ShowRewardedVedio(second.item, 2);
    EXPECT_EQ(w.events(mark), (S{"show rewarded", "request rewarded"}));
    EXPECT_EQ(m->CallerObj.get(), second.item);
    EXPECT_EQ(m->CallerObjid, 2);
    EXPECT_EQ(w.engine.log().count("rewarded vedio Called"), 1);
}

TEST(AdsManager, TheRewardFromTheServicesThreadActsOnTheMainThreadsNextFrame) {
    AdsWorld w;
    AdManager* m = w.startManager(1);
    Item it(w);
    watchAndReward(w, m, it.item, 1);
    // The reward has been delivered by now, yet the scene and the settings are untouched until the
    // main thread runs a frame.
    EXPECT_EQ(it.locked(), "0123");
    EXPECT_FALSE(w.engine.settings().hasKey("Recipe3Recipes"));
    w.step();
    EXPECT_EQ(it.locked(), "023");
    EXPECT_EQ(w.engine.log().count("HandleAdClosed event received"), 1);
}

TEST(AdsManager, ARewardAfterTheItemIsGoneDoesNothing) {
    AdsWorld w;
    AdManager* m = w.startManager(1);
    Item it(w);
    watchAndReward(w, m, it.item, 0);
    // Destroyed between the reward and the frame that handles it. CallerObj then reads null
    // instead of dangling, and the handler skips both the unlock and the stored key.
    w.engine.scene().destroy(it.item);
    w.step();
    EXPECT_FALSE(w.engine.settings().hasKey("Recipe3Recipes"));
    EXPECT_EQ(m->CallerObj.get(), nullptr);
}

TEST(AdsManager, ARewardAfterTheAdManagerIsGoneDoesNothing) {
    AdsWorld w;
    AdManager* m = w.startManager(1);
    Item it(w);
    watchAndReward(w, m, it.item, 0);
    // Here the item survives and the manager goes while its reward is still waiting, so the
    // waiting work must not reach into the destroyed manager.
    w.engine.scene().destroy(&m->object());
    w.step();
    EXPECT_EQ(it.locked(), "0123");
}

TEST(AdsManager, TheUnlockIsOnDiskAtOnceUnderTheTwoNamesJoined) {
    testutil::TempDir dir;
    AdsWorld w;
    // The store is opened before the manager starts, so the unlock written later goes to this
    // folder.
    w.engine.settings().open(eng::makeSqliteStore(dir.path()));
    AdManager* m = w.startManager(1);
    Item it(w, "Cake", "Shelf");
    watchAndReward(w, m, it.item, 2);
    w.step();
    // Read back by a second store, as a relaunch after a crash would.
    eng::Log log;
    log.echo = false;
    eng::Settings reread(log);
    // The first store is still open and nothing has closed or explicitly saved it, so finding the
    // value here shows that the unlock itself wrote it out.
    reread.open(eng::makeSqliteStore(dir.path()));
    EXPECT_EQ(reread.getInt("CakeShelf", 0), 1);
    EXPECT_FALSE(reread.hasKey("Cake Shelf"));
    EXPECT_EQ(RewardedUnlock::unlockKey(*it.item), "CakeShelf");
    EXPECT_EQ(RewardedUnlock::unlockKey(*it.parent), "Shelf") << "a root has no parent name to add";
}

TEST(AdsManager, AnItemWithoutItsLockChildIsUnlockedAsFarAsItGoes) {
    AdsWorld w;
    AdManager* m = w.startManager(1);
    eng::Object* parent = w.make("P");
    // This item has neither a collider nor children. Each gap is tolerated: the unlock is still
    // stored under "BareP", and two log lines tell of the trouble.
    eng::Object* item = w.make("Bare", "Untagged", parent);
    watchAndReward(w, m, item, 0);
    w.step();
    EXPECT_EQ(w.engine.settings().getInt("BareP", 0), 1);
    EXPECT_EQ(w.linesStarting("Unlocking 'Bare'").size(), 2u);
}

TEST(AdsManager, RemoveAdsTakesTheBannerAwayForGood) {
    AdsWorld w;
    AdManager* m = w.startManager(1);
    w.run(1.f);
    ASSERT_EQ(w.service.visibleBanners().size(), 1u);
    size_t mark = w.mark();
    m->removeAds();
    EXPECT_TRUE(w.service.visibleBanners().empty());
    EXPECT_EQ(w.events(mark), (S{"hide banner", "destroy banner"}));
    // A second removal finds no banner left and adds no events, so the count stays at the hide and
    // destroy of the first.
    m->removeAds();
    w.run(2.f);
    EXPECT_EQ(w.events(mark).size(), 2u) << "no banner is asked for again";
}

TEST(AdsManager, RewardedUnlockRestoresAStoredUnlockEachTimeTheItemAppears) {
    AdsWorld w;
    w.engine.settings().setInt("Recipe3Recipes", 1);
    // A panel template copied at each showing, as the navigation does.
    eng::Object* tmpl = w.engine.scene().createTemplate("Recipes");
    for (const char* name : {"Recipe2", "Recipe3"}) {
        eng::Object* item = w.engine.scene().createObject(name);
        item->setParent(tmpl, false);
        item->addComponent<eng::BoxCollider>()->setEnabled(false);
        // Kind 1 uses child 1 as its lock, so two children are enough here.
        item->addComponent<RewardedUnlock>()->kind = 1;
        for (int i = 0; i < 2; ++i) {
            eng::Object* c = w.engine.scene().createObject("Lock" + std::to_string(i));
            c->setParent(item, false);
            c->addComponent<ui::Sprite>();
            c->addComponent<eng::BoxCollider>();
        }
    }
    // Every copy starts out locked, as the template is, so the second showing passes only if the
    // stored unlock is applied again to the new objects.
    for (int showing = 0; showing < 2; ++showing) {
        eng::Object* copy = w.engine.scene().instantiate(*tmpl);
        w.step();
        // Children keep the order in which they were added: index 1 is Recipe3, which has a stored
        // unlock, and index 0 is Recipe2, which has none and must stay locked.
        eng::Object* open = copy->child(1);
        eng::Object* shut = copy->child(0);
        EXPECT_TRUE(open->getComponent<eng::BoxCollider>()->enabled()) << "showing " << showing;
        EXPECT_FALSE(open->child(1)->getComponent<ui::Sprite>()->enabled());
        EXPECT_FALSE(open->child(1)->getComponent<eng::BoxCollider>()->enabled());
        EXPECT_TRUE(open->child(0)->getComponent<ui::Sprite>()->enabled());
        EXPECT_FALSE(shut->getComponent<eng::BoxCollider>()->enabled());
        EXPECT_TRUE(shut->child(1)->getComponent<ui::Sprite>()->enabled());
        w.engine.scene().destroy(copy);
        w.step();
    }
}

TEST(AdsManager, TheSceneCheckRefusesALockedItemWithoutItsLock) {
    AdsWorld w;
    struct Case {
        int kind, children;
        bool ok;
    };
    // An item needs at least its lock index plus one children: kind 0 uses index 3, so 4 pass and
    // 3 fail; kind 2 passes with 3; kind 1 fails with 1. Kind 5 has no lock index, so even 6
    // children do not help.
    for (const Case c :
         {Case{0, 4, true}, Case{0, 3, false}, Case{2, 3, true}, Case{1, 1, false}, Case{5, 6, false}}) {
        eng::Object* item = w.make("Item");
        for (int i = 0; i < c.children; ++i) w.make("C", "Untagged", item);
        auto* u = item->addComponent<RewardedUnlock>();
        u->kind = c.kind;
        eng::SceneCheck check;
        u->validate(check);
        EXPECT_EQ(check.ok(), c.ok) << "kind " << c.kind << " with " << c.children << " children";
    }
}
