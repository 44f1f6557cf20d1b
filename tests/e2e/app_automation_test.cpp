// The automation driver answering commands in this process: a command already parsed gets
// the answer its text would, and a line that is not JSON says so.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Automation.h"
#include "app/Game.h"
#include "app/Options.h"
#include "tests/support/TempDir.h"

namespace {

using Json = nlohmann::json;

struct BootedGame {
    testutil::TempDir data;
    std::unique_ptr<app::Game> game;
    std::unique_ptr<app::Automation> driver;
    std::vector<std::string> errors;
    BootedGame() {
        app::Options o;
        o.headless = true;
        o.automation = true;
        o.dataDir = data.path();
        o.picturesDir = data.file("pictures");
        o.cacheDir = data.file("cache");
        o.seed = 3;
        o.seedGiven = true;
        o.assets = MUFFORA_SOURCE_ASSETS;
        game = std::make_unique<app::Game>(o);
        if (game->boot(errors)) driver = std::make_unique<app::Automation>(*game);
    }
};

TEST(AutomationCommands, ParsedCommandsAnswerAsTheirTextDoes) {
    BootedGame g;
    ASSERT_TRUE(g.driver) << ::testing::PrintToString(g.errors);
    app::Automation& a = *g.driver;
    bool quit = true;

    for (const Json& cmd : {Json::array({1, 2, 3}), Json(5), Json("advance"), Json(nullptr), Json(true),
                            Json(1.5), Json::array()}) {
        SCOPED_TRACE(cmd.dump());
        quit = true;
        const Json parsed = a.handleCommand(cmd, quit);
        EXPECT_EQ(parsed, (Json{{"ok", false}, {"error", "a command must be a JSON object"}}));
        EXPECT_FALSE(quit);
        quit = true;
        EXPECT_EQ(a.handle(cmd.dump(), quit), parsed);
        EXPECT_FALSE(quit);
    }

    // Lines that are not JSON at all: only the text path meets them.
    for (const std::string line : {"this is not json", "", "{\"cmd\":\"advance\",", "{'cmd':'state'}"}) {
        SCOPED_TRACE(line);
        quit = true;
        const Json r = a.handle(line, quit);
        EXPECT_EQ(r.value("ok", true), false);
        EXPECT_EQ(r.value("error", "").rfind("not valid JSON: ", 0), 0u) << r.dump();
        EXPECT_EQ(r.size(), 2u) << r.dump();
        EXPECT_FALSE(quit);
    }

    // A good command runs the same either way, and quit says so either way.
    const Json step = {{"cmd", "advance"}, {"frames", 2}};
    const Json first = a.handleCommand(step, quit);
    ASSERT_EQ(first.value("ok", false), true) << first.dump();
    EXPECT_FALSE(quit);
    const Json second = a.handle(step.dump(), quit);
    ASSERT_EQ(second.value("ok", false), true) << second.dump();
    EXPECT_EQ(second.value("frame", 0LL), first.value("frame", 0LL) + 2);
    EXPECT_EQ(a.handleCommand({{"cmd", "quit"}}, quit).value("ok", false), true);
    EXPECT_TRUE(quit);
    a.handle("not json", quit);
    EXPECT_FALSE(quit) << "a quit asked for earlier is not carried over";
    EXPECT_EQ(a.handle("{\"cmd\":\"quit\"}", quit).value("ok", false), true);
    EXPECT_TRUE(quit);
    a.handleCommand(Json(7), quit);
    EXPECT_FALSE(quit);
}

}  // namespace
