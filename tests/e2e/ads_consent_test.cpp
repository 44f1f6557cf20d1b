// The privacy question and the ads through the real binary: nothing is asked for before an
// answer, the answer decides the "npa" extra of every request, a full-screen ad takes the
// screen's touches, and the next launches follow the stored answer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/support/Driver.h"
#include "tests/e2e/support/GameProcess.h"

using e2e::GameProcess;
using Json = nlohmann::json;

namespace {

// The shared driver, and the ad journal read as lines.
struct Driver : e2e::Driver {
    using e2e::Driver::Driver;

    // The journal as "event kind" lines, with " npa" where the extras ask for it.
    std::vector<std::string> adLines(size_t since = 0) {
        std::vector<std::string> out;
        for (const auto& e : ads(since)) {
            std::string line = e.value("event", "") + " " + e.value("kind", "");
            const Json& x = e["extras"];
            EXPECT_TRUE(x.is_object());
            if (x.value("npa", "") == "1") line += " npa";
            EXPECT_LE(x.size(), x.contains("npa") ? 1u : 0u) << e.dump();
            out.push_back(line);
        }
        return out;
    }
};

using Lines = std::vector<std::string>;

// A first launch on `data` that answers the privacy question with `answer` and quits cleanly.
void answerAndQuit(const testutil::TempDir& data, const std::string& answer) {
    GameProcess game({"--ads-fill", "none"}, data.path());
    Driver d{game};
    d.advance(0.2);
    d.tap(answer);
    d.send({{"cmd", "quit"}});
    EXPECT_EQ(game.wait(), 0);
}

}  // namespace

TEST(AdsConsent, AFreshLaunchAsksFirstAndRequestsNoAd) {
    GameProcess game({"--ads-latency", "0.1"});
    Driver d{game};
    d.advance(3.0);
    EXPECT_TRUE(d.shown("name:PrivacyMenu"));
    EXPECT_TRUE(d.shown("handler:OnClickPlayButton")) << "Play waits underneath";
    EXPECT_EQ(d.hit("handler:OnClickPlayButton"), "PrivacyBackdrop");
    EXPECT_EQ(d.hit("handler:OnClickMoreGameButton"), "PrivacyBackdrop");
    EXPECT_EQ(d.stack(), Json::array({"MainMenu"}));
    EXPECT_EQ(d.ads(), Json::array());
    EXPECT_FALSE(d.settings().contains("agreedprivacy"));

    EXPECT_EQ(d.hit("handler:OpenLink"), "PrivacyPolicyButton");
    // The policy is the page shipped with the game, opened by its file address.
    const std::string page =
        std::filesystem::canonical(std::string(MUFFORA_SOURCE_ASSETS) + "/privacy/policy.html").string();
    EXPECT_EQ(d.send({{"cmd", "urls"}})["urls"], Json::array({"file://" + page}));
    std::ifstream in(page);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("<h1>Muffora privacy policy</h1>"), std::string::npos);
    EXPECT_TRUE(d.shown("name:PrivacyMenu")) << "the link leaves the question open";
}

TEST(AdsConsent, AgreeingStoresOneAndStartsTheAdsWithoutNpa) {
    GameProcess game({"--ads-fill", "none"});
    Driver d{game};
    d.advance(0.5);
    EXPECT_EQ(d.hit("handler:agreetoPrivacy"), "AgreeButton");
    EXPECT_EQ(d.settings().value("agreedprivacy", -1), 1);
    EXPECT_FALSE(d.shown("name:PrivacyMenu"));
    Json first = d.ads();
    ASSERT_GE(first.size(), 1u);
    EXPECT_EQ(first[0], (Json{{"i", 0},
                              {"event", "initialize"},
                              {"kind", ""},
                              {"unit", "house-app-muffora"},
                              {"extras", Json::object()}}));
    EXPECT_EQ(d.adLines(1), (Lines{"request banner", "request interstitial", "request rewarded"}));
    const Json ev = d.ads(1);
    EXPECT_EQ(ev[0].value("unit", ""), "house-banner-bottom");
    EXPECT_EQ(ev[1].value("unit", ""), "house-interstitial-main");
    EXPECT_EQ(ev[2].value("unit", ""), "house-rewarded-unlock");

    EXPECT_EQ(d.hit("handler:OnClickPlayButton"), "PlayButton");
    EXPECT_EQ(d.stack(), Json::array({"MainMenu", "SelectionScene"}));
}

TEST(AdsConsent, DisagreeingStoresZeroAndEveryRequestAsksForNpa) {
    GameProcess game({"--ads-latency", "0.2"});
    Driver d{game};
    d.advance(0.5);
    EXPECT_EQ(d.hit("handler:disagreetoPrivacy"), "DisagreeButton");
    EXPECT_EQ(d.settings().value("agreedprivacy", -1), 0);
    d.advance(0.55);  // the attempt half a second on finds the interstitial loaded
    EXPECT_EQ(d.adLines(1), (Lines{"request banner npa", "request interstitial npa", "request rewarded npa",
                                   "loaded banner npa", "loaded interstitial npa", "loaded rewarded npa",
                                   "show interstitial npa", "request interstitial npa"}));

    // The ad covers the game: the menu under it takes no tap until it is closed.
    EXPECT_EQ(d.hit("handler:OnClickPlayButton"), "(nothing)");
    EXPECT_EQ(d.stack(), Json::array({"MainMenu"}));
    EXPECT_TRUE(d.send({{"cmd", "ad"}, {"action", "close"}}).value("ok", false));
    EXPECT_FALSE(d.send({{"cmd", "ad"}, {"action", "close"}}).value("ok", true)) << "nothing left to close";
    size_t mark = d.adsMark();
    EXPECT_EQ(d.hit("handler:OnClickPlayButton"), "PlayButton");
    d.advance(0.5);
    EXPECT_EQ(d.stack(), Json::array({"MainMenu", "SelectionScene"}));
    for (const auto& line : d.adLines(mark))
        if (line.rfind("request", 0) == 0) EXPECT_EQ(line.substr(line.size() - 4), " npa") << line;
}

TEST(AdsConsent, ALaunchAfterAnAgreementSkipsTheQuestionAndShowsPlay) {
    testutil::TempDir data;
    answerAndQuit(data, "handler:agreetoPrivacy");
    GameProcess game({"--ads-latency", "0.1"}, data.path());
    Driver d{game};
    d.advance(0.05);
    EXPECT_FALSE(d.shown("name:PrivacyMenu"));
    EXPECT_FALSE(d.shown("name:PrivacyLayer"));
    EXPECT_TRUE(d.shown("handler:OnClickPlayButton"));
    EXPECT_EQ(d.adLines(),
              (Lines{"initialize ", "request banner", "request interstitial", "request rewarded"}))
        << "the menu's interstitial call finds nothing loaded yet";
    d.advance(0.5);
    EXPECT_EQ(d.hit("handler:OnClickPlayButton"), "PlayButton");
    EXPECT_EQ(d.stack(), Json::array({"MainMenu", "SelectionScene"}));
}

TEST(AdsConsent, ALaunchAfterADisagreementAsksAgain) {
    testutil::TempDir data;
    answerAndQuit(data, "handler:disagreetoPrivacy");
    GameProcess game({}, data.path());
    Driver d{game};
    d.advance(1.5);
    EXPECT_TRUE(d.shown("name:PrivacyMenu"));
    EXPECT_EQ(d.ads(), Json::array());
    EXPECT_EQ(d.hit("handler:agreetoPrivacy"), "AgreeButton");
    EXPECT_EQ(d.adLines(1), (Lines{"request banner", "request interstitial", "request rewarded"}))
        << "the new answer holds from now on";
}
