// The shell through the real binary: start-up music and first screen, the main menu's blink
// and Play, the recipe book's button bar (menu twice, sound off), back buttons and the back key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/support/Driver.h"
#include "tests/e2e/support/GameProcess.h"

using e2e::GameProcess;
using Json = nlohmann::json;

namespace {
std::vector<std::string> soundEvents(GameProcess& g, size_t since = 0) {
    std::vector<std::string> out;
    for (const auto& e : g.send({{"cmd", "sounds"}, {"since", since}})["events"]) {
        std::string event = e.value("event", "");
        // Mute and unmute concern the source, whatever clip it holds.
        bool muting = event == "mute" || event == "unmute";
        out.push_back(e.value("source", "") + " " + event + " " + (muting ? "" : e.value("clip", "")));
    }
    return out;
}
bool contains(const std::vector<std::string>& v, const std::string& s) {
    for (const auto& x : v)
        if (x == s) return true;
    return false;
}
// The first launch asks the privacy question over the main menu: answer it when it is there.
void answerPrivacy(GameProcess& g) {
    g.send({{"cmd", "advance"}, {"frames", 2}});
    if (g.send({{"cmd", "get"}, {"sel", "handler:agreetoPrivacy"}}).value("ok", false))
        g.send({{"cmd", "tap"}, {"sel", "handler:agreetoPrivacy"}});
    g.send({{"cmd", "advance"}, {"frames", 2}});
}
}  // namespace

TEST(ShellFlow, StartUpPlaysTheMenuMusicAndTheCharacterBlinks) {
    GameProcess g({"--now", "2026-05-04T10:00:00"});
    g.send({{"cmd", "advance"}, {"frames", 1}});
    EXPECT_TRUE(contains(soundEvents(g), "main play menuBGSound")) << g.errors();
    Json st = g.send({{"cmd", "state"}});
    EXPECT_EQ(st["stack"], Json::array({"MainMenu"}));
    EXPECT_EQ(st["panels"], Json::array({"MainMenuPanel"}));
    EXPECT_EQ(st["play"]["isSoundPaused"], false);

    auto eyesClosed = [&] {
        return g.send({{"cmd", "get"}, {"sel", "MainMenuPanel.character"}})["object"]["activeSelf"]
            .get<bool>();
    };
    EXPECT_FALSE(eyesClosed());
    g.send({{"cmd", "advance"}, {"seconds", 1.05}});
    EXPECT_TRUE(eyesClosed());
    g.send({{"cmd", "advance"}, {"seconds", 0.3}});
    EXPECT_FALSE(eyesClosed());
    g.send({{"cmd", "advance"}, {"seconds", 2.2}});  // past 3.5 s
    EXPECT_TRUE(
        g.send({{"cmd", "get"}, {"sel", "MainMenuPanel.cakeParticles"}})["object"]["activeSelf"].get<bool>());
    // The daily bonus moment is set up on the first launch.
    EXPECT_EQ(g.send({{"cmd", "settings"}})["settings"]["VAOpened"], "2026-05-04 10:00:00");
}

TEST(ShellFlow, PlayOpensTheRecipeBookAndBackReturns) {
    GameProcess g({"--ads-fill", "none"});
    answerPrivacy(g);
    e2e::Driver d{g};
    size_t mark = soundEvents(g).size();
    Json r = d.tap("handler:OnClickPlayButton");
    ASSERT_TRUE(r.value("ok", false)) << r.dump();
    EXPECT_EQ(r["hit"], "PlayButton");
    EXPECT_EQ(d.stack(), Json::array({"MainMenu", "SelectionScene"}));
    EXPECT_TRUE(contains(soundEvents(g, mark), "main once buttonClickSound"));

    g.send({{"cmd", "key"}, {"key", "back"}});
    EXPECT_EQ(d.stack(), Json::array({"MainMenu"}));
    EXPECT_EQ(g.send({{"cmd", "state"}})["panels"], Json::array({"MainMenuPanel"}));
    // A fresh main menu: its blinking starts over.
    auto eyesClosed = [&] {
        return g.send({{"cmd", "get"}, {"sel", "MainMenuPanel.character"}})["object"]["activeSelf"]
            .get<bool>();
    };
    g.send({{"cmd", "advance"}, {"seconds", 0.9}});
    EXPECT_FALSE(eyesClosed());
    g.send({{"cmd", "advance"}, {"seconds", 0.2}});
    EXPECT_TRUE(eyesClosed());

    // And the bar's own back button on the recipe book does the same.
    d.tap("handler:OnClickPlayButton");
    g.send({{"cmd", "advance"}, {"frames", 2}});
    r = d.tap("handler:BackBtnPressed");
    ASSERT_TRUE(r.value("ok", false)) << r.dump();
    EXPECT_EQ(d.stack(), Json::array({"MainMenu"}));
}

TEST(ShellFlow, TheButtonBarSlidesBothWaysAndSwitchesTheSoundOff) {
    GameProcess g({"--ads-fill", "none"});
    answerPrivacy(g);
    e2e::Driver d{g};
    d.tap("handler:OnClickPlayButton");
    g.send({{"cmd", "advance"}, {"frames", 2}});

    d.tap("handler:OnMenuButtonClicked");
    EXPECT_EQ(d.logCount("Menu Button Clicked"), 1);
    d.tap("handler:OnMenuButtonClicked");  // still sliding: deaf
    EXPECT_EQ(d.logCount("Menu Button Clicked"), 1);
    g.send({{"cmd", "advance"}, {"seconds", 0.5}});

    size_t mark = soundEvents(g).size();
    Json r = d.tap("handler:OnSoundButtonClicked");
    EXPECT_EQ(r["hit"], "SoundButton") << r.dump();
    EXPECT_EQ(g.send({{"cmd", "state"}})["play"]["isSoundPaused"], true);
    EXPECT_TRUE(contains(soundEvents(g, mark), "main mute "));
    EXPECT_EQ(g.send({{"cmd", "get"}, {"sel", "handler:OnSoundButtonClicked"}})["object"]["picture"],
              "button_mute");

    d.tap("handler:OnMenuButtonClicked");  // the slide has ended: it collapses
    EXPECT_EQ(d.logCount("Menu Button Clicked"), 2);
    g.send({{"cmd", "advance"}, {"seconds", 0.5}});
    d.tap("handler:OnMenuButtonClicked");
    EXPECT_EQ(d.logCount("Menu Button Clicked"), 3);
}

TEST(ShellFlow, BackKeyOnTheMainMenuQuitsWithStatusZero) {
    GameProcess g;
    g.send({{"cmd", "advance"}, {"frames", 2}});
    Json r = g.send({{"cmd", "key"}, {"key", "back"}});
    EXPECT_TRUE(r.value("ok", false)) << r.dump();
    EXPECT_EQ(g.wait(), 0) << g.errors();
}
