// The muffora page's entry point: the options the page passes (from its address), the boot,
// then either the frame loop the browser drives, or, under automation, no loop at all and
// every protocol line answered through window.muffora.command.
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "app/Automation.h"
#include "app/Game.h"
#include "app/Options.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Settings.h"
#include "platform/Platform.h"
#include "platform/web/BrowserHost.h"

namespace {

using Json = nlohmann::json;

// Outside automation the page's own loop owns time and input: only readings are answered.
const std::set<std::string> kDrivingCommands = {"advance", "tap", "drag", "pointer", "key", "ad", "quit"};

struct Page {
    std::unique_ptr<app::Game> game;
    std::unique_ptr<app::Automation> driver;
    bool ended = false;
};

Page& page() {
    static Page p;
    return p;
}

std::string refusal(const std::string& why) { return Json{{"ok", false}, {"error", why}}.dump(); }

void end() {
    Page& p = page();
    if (p.ended) return;
    p.ended = true;
    p.game->shutdown();
    plat::web::gameEnded();
}

std::string answer(const std::string& line) {
    Page& p = page();
    if (p.ended) return refusal("the game has ended");
    if (!p.game->options().automation) {
        Json cmd = Json::parse(line, nullptr, false);
        if (cmd.is_object() && cmd["cmd"].is_string() &&
            kDrivingCommands.count(cmd["cmd"].get<std::string>()))
            return refusal("the page plays by touch; \"" + cmd["cmd"].get<std::string>() +
                           "\" needs the page opened with ?automation=1");
    }
    bool quit = false;
    const Json reply = p.driver->handle(line, quit);
    std::string text = reply.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (quit) end();
    return text;
}

// Where a tap on an object lands, in the screen's pixels: for tests that touch the page.
std::string pointOf(const std::string& sel) {
    Page& p = page();
    float x = 0, y = 0;
    std::string error;
    if (p.ended) return refusal("the game has ended");
    if (!p.driver->screenPointOf(sel, x, y, error)) return refusal(error);
    return Json{{"ok", true}, {"x", x}, {"y", y}}.dump();
}

bool frame(float dt) {
    app::Game& game = *page().game;
    // Turning the phone resizes the page, and with it the screen the touches are mapped on.
    game.engine().input().setScreen(game.video().width(), game.video().height());
    // A tab come back from the background resumes where it was, not a long step later.
    return game.frameInWindow(std::clamp(dt, 0.f, 0.1f));
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::Options options;
    std::string error;
    if (!app::parseOptions(args, options, error)) {
        plat::web::bootFailed({error});
        return 2;
    }
    // As on the desktop, the driver owns time and input: automation draws off-screen.
    if (options.automation) options.headless = true;
    // The browser's own audio output even headless: it mixes in real time as the desktop's
    // silent driver does, where SDL's silent driver would need a thread.
    setenv("SDL_AUDIODRIVER", "emscripten", 1);

    Page& p = page();
    p.game = std::make_unique<app::Game>(options);
    std::vector<std::string> errors;
    if (!p.game->boot(errors)) {
        for (const auto& e : errors) std::cerr << "muffora: " << e << "\n";
        plat::web::bootFailed(errors);
        return 1;
    }
    p.driver = std::make_unique<app::Automation>(*p.game);
    p.driver->setInlineScreenshots(true);
    plat::web::serve("command", answer);
    plat::web::serve("point", pointOf);
    // A phone may drop a hidden page without warning: what is stored is written while it can be.
    plat::web::onPageHidden([] {
        if (!page().ended) page().game->engine().settings().flush();
    });
    if (!options.automation) plat::web::runFrameLoop(frame, end);
    return 0;
}
