// The privacy question: start-up with and without a stored answer, what answering changes
// (and leaves), the interstitial tried half a second after each answer, the policy link.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/BoxCollider.h"
#include "engine/SceneLoader.h"
#include "game/ads/GDPRManager.h"
#include "tests/game/ads_support.h"

using adstest::AdsWorld;
using S = std::vector<std::string>;

namespace {
struct PrivacyWorld : AdsWorld {
    GDPRManager* gdpr = nullptr;
    eng::Object *layer = nullptr, *menu = nullptr, *adsObject = nullptr;
    eng::BoxCollider* blocker = nullptr;

    // `agreed` < 0: nothing stored.
    explicit PrivacyWorld(int agreed, double latency = 1.0) : AdsWorld(latency) {
        if (agreed >= 0) engine.settings().setInt("agreedprivacy", agreed);
        layer = make("PrivacyLayer");
        layer->setActive(false);
        menu = make("PrivacyMenu", "Untagged", layer);
        blocker = make("Backdrop", "Untagged", menu)->addComponent<eng::BoxCollider>();
        adsObject = make("AdManagerObject");
        adsObject->setActive(false);
        adsObject->addComponent<AdManager>();
        gdpr = make("GDPRManager")->addComponent<GDPRManager>();
        gdpr->parent_obj = layer;
        gdpr->PrivacyMenu = menu;
        gdpr->AdManagerObject = adsObject;
        gdpr->playbtn = blocker;
        step();
    }
    // Shown flags of the menu, parent_obj and the ad manager's object, and playbtn's enabled flag.
    std::string looks() const {
        auto b = [](bool on) { return on ? '1' : '0'; };
        return {b(menu->activeSelf()), b(layer->activeSelf()), b(adsObject->activeSelf()),
                b(blocker->enabled())};
    }
};
}  // namespace

TEST(AdsPrivacy, StartUpAsksUntilAnAnswerOtherThanZeroIsStored) {
    struct Case {
        int stored;
        const char* looks;  // menu, parent_obj, ad object, playbtn
        size_t adEvents;
    };
    for (const Case c : {Case{-1, "1101", 0}, Case{0, "1101", 0}, Case{1, "0010", 4}, Case{7, "0010", 4}}) {
        PrivacyWorld w(c.stored);
        EXPECT_EQ(w.looks(), c.looks) << "stored " << c.stored;
        EXPECT_EQ(w.mark(), c.adEvents) << "stored " << c.stored;
        EXPECT_EQ(AdManager::Instance.get() != nullptr, c.adEvents > 0);
    }
}

TEST(AdsPrivacy, EitherAnswerStoresItStartsTheAdsAndLeavesTheLayerShown) {
    struct Case {
        void (GDPRManager::*answer)();
        int stored;
        bool npa;
    };
    for (const Case c :
         {Case{&GDPRManager::agreetoPrivacy, 1, false}, Case{&GDPRManager::disagreetoPrivacy, 0, true}}) {
        PrivacyWorld w(-1);
        (w.gdpr->*c.answer)();
        EXPECT_EQ(w.engine.settings().getInt("agreedprivacy", -1), c.stored);
        EXPECT_EQ(w.looks(), "0111");
        w.step();
        EXPECT_EQ(w.events(1), (S{c.npa ? "request banner npa" : "request banner",
                                  c.npa ? "request interstitial npa" : "request interstitial",
                                  c.npa ? "request rewarded npa" : "request rewarded"}));
    }
}

TEST(AdsPrivacy, AnInterstitialIsTriedHalfASecondAfterEachAnswer) {
    PrivacyWorld w(-1, 0.1);
    auto shows = [&] {
        int n = 0;
        for (const auto& e : w.service.events(0)) n += e.event == "show" && e.kind == "interstitial";
        return n;
    };
    const double t0 = w.engine.time().time();
    w.gdpr->agreetoPrivacy();
    w.run(0.2f);
    const double t1 = w.engine.time().time() - t0;
    w.gdpr->disagreetoPrivacy();
    // Frame by frame: the first show at 0.5 s after the first answer, the second 0.5 s after the
    // second (the first ad closed in between, so the screen is free).
    std::vector<double> at;
    while (w.engine.time().time() - t0 < 1.0) {
        int before = shows();
        w.step();
        if (shows() > before) {
            at.push_back(w.engine.time().time() - t0);
            w.service.close();
        }
    }
    // A timed call runs in the first frame at or after its due time.
    ASSERT_EQ(at.size(), 2u);
    EXPECT_GE(at[0], 0.5 - 1e-6);
    EXPECT_LT(at[0], 0.5 + 1.0 / 60);
    EXPECT_GE(at[1], t1 + 0.5 - 1e-6);
    EXPECT_LT(at[1], t1 + 0.5 + 1.0 / 60);
}

TEST(AdsPrivacy, TheAttemptShowsNothingWhenNoAdHasLoadedYet) {
    PrivacyWorld w(-1, 1.0);
    w.gdpr->agreetoPrivacy();
    w.run(0.6f);
    for (const auto& e : w.service.events(0)) EXPECT_NE(e.event, "show");
    w.run(0.6f);
    w.gdpr->interstitial_show();
    EXPECT_EQ(w.service.fullScreen(), plat::HouseAdService::FullScreen::Interstitial);
}

TEST(AdsPrivacy, OpeningThePolicyAsksForTheConfiguredAddress) {
    PrivacyWorld w(-1);
    EXPECT_EQ(w.gdpr->privacyPolicyLink, "https://example.com/privacy");
    w.gdpr->OpenLink();
    EXPECT_EQ(w.links.requested(), (S{"https://example.com/privacy"}));
}

TEST(AdsPrivacy, AnAddressThatIsNotAWebPageIsRefusedWithAWarning) {
    PrivacyWorld w(-1);
    plat::WebLinks real;  // the platform's own checks, which refuse before any program starts
    adsContext().links = &real;
    w.gdpr->privacyPolicyLink = "file:///etc/passwd";
    w.gdpr->OpenLink();
    EXPECT_EQ(real.requested(), (S{"file:///etc/passwd"}));
    EXPECT_EQ(w.linesStarting(
                   "Cannot open the privacy policy 'file:///etc/passwd': a file address must name a web page")
                  .size(),
              1u);
}

TEST(AdsPrivacy, InstanceFindsTheOneInTheSceneAndLooksAgainOnceItIsGone) {
    PrivacyWorld w(-1);
    EXPECT_EQ(GDPRManager::Instance(), w.gdpr);
    w.engine.scene().destroy(&w.gdpr->object());
    w.step();
    EXPECT_EQ(GDPRManager::Instance(), nullptr);
    GDPRManager* second = w.make("Another")->addComponent<GDPRManager>();
    EXPECT_EQ(GDPRManager::Instance(), second);
}

TEST(AdsPrivacy, TheSceneCheckNamesEveryMissingPart) {
    PrivacyWorld w(1);
    eng::SceneCheck ok;
    w.gdpr->validate(ok);
    EXPECT_TRUE(ok.ok());
    GDPRManager* bare = w.make("Bare")->addComponent<GDPRManager>();
    bare->AdManagerObject = w.make("Empty");
    eng::SceneCheck check;
    bare->validate(check);
    ASSERT_EQ(check.errors().size(), 4u);
    EXPECT_NE(check.errors()[3].find("'Empty' carries no AdManager"), std::string::npos) << check.errors()[3];
}

// The configured policy address: a path names a page shipped in the assets folder and opens
// by its file address; an address with a scheme is kept; nothing outside the folder is named.
TEST(AdsPrivacy, APolicyPathNamesAShippedPage) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("ads_page_" + std::to_string(::getpid()));
    fs::create_directories(root / "assets" / "privacy");
    std::ofstream(root / "assets" / "privacy" / "policy.html") << "<p>policy</p>";
    std::ofstream(root / "outside.html") << "<p>not ours</p>";
    const std::string assets = (root / "assets").string();
    const std::string page = "file://" + fs::canonical(root).string() + "/assets/privacy/policy.html";
    struct Case {
        std::string link, expected;
    };
    const Case cases[] = {
        {"privacy/policy.html", page},
        {"./privacy/../privacy/policy.html", page},
        {"https://example.com/privacy", "https://example.com/privacy"},
        {"privacy/missing.html", ""},
        {"../outside.html", ""},
        {(root / "outside.html").string(), ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(pageLink(c.link, assets), c.expected) << c.link;
    fs::remove_all(root);
}
