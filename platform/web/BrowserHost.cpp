// The browser side of the page's hooks: the functions page.js calls (exported by name) and
// the frame loop on the browser's animation frames.
#include "platform/web/BrowserHost.h"

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <map>
#include <utility>

namespace plat::web {

namespace {

struct Hooks {
    std::function<bool(float)> frame;
    std::function<void()> ended;
    std::map<std::string, std::function<std::string(const std::string&)>> calls;
    std::function<void()> hidden;
    double last = 0;
    bool drewFirst = false;
    // How long the last frames took inside the game (ms), oldest first once full.
    std::vector<double> frameMs = std::vector<double>(600, 0.0);
    size_t frames = 0;
    std::string reply;  // the last answer, kept until the next call
};

Hooks& hooks() {
    static Hooks h;
    return h;
}

// The time each of the last frames took inside the game, in ms, oldest first: a JSON array.
std::string frameTimes() {
    const Hooks& h = hooks();
    const size_t n = std::min(h.frames, h.frameMs.size());
    std::string out = "[";
    for (size_t i = 0; i < n; ++i) {
        const double ms = h.frameMs[(h.frames - n + i) % h.frameMs.size()];
        out += (i ? "," : "") + std::to_string(ms);
    }
    return out + "]";
}

// Marks the page's timeline (performance.mark) where the first frame has been drawn.
EM_JS(void, markFirstFrame, (), { performance.mark('muffora-first-frame'); });

void oneFrame(void*) {
    Hooks& h = hooks();
    const double now = emscripten_get_now();
    const float dt = h.last > 0 ? static_cast<float>((now - h.last) / 1000.0) : 0.f;
    h.last = now;
    const bool goOn = h.frame && h.frame(dt);
    h.frameMs[h.frames++ % h.frameMs.size()] = emscripten_get_now() - now;
    if (!std::exchange(h.drewFirst, true)) markFirstFrame();
    if (goOn) return;
    emscripten_cancel_main_loop();
    h.frame = nullptr;
    if (auto ended = std::exchange(h.ended, nullptr)) ended();
}

EM_JS(void, pageGameEnded, (), {
    if (Module.mufforaEnded) Module.mufforaEnded();
});

EM_JS(void, pageBootFailed, (const char* text), {
    if (Module.mufforaBootFailed) Module.mufforaBootFailed(UTF8ToString(text));
});

}  // namespace

void runFrameLoop(std::function<bool(float dt)> frame, std::function<void()> ended) {
    hooks().frame = std::move(frame);
    hooks().ended = std::move(ended);
    hooks().last = 0;
    serve("frame-times", [](const std::string&) { return frameTimes(); });
    // 0 frames a second: the browser's own refresh; no simulated endless loop, main returns.
    emscripten_set_main_loop_arg(oneFrame, nullptr, 0, 0);
}

void serve(const std::string& name, std::function<std::string(const std::string& argument)> handler) {
    hooks().calls[name] = std::move(handler);
}

void onPageHidden(std::function<void()> hidden) { hooks().hidden = std::move(hidden); }

void gameEnded() { pageGameEnded(); }

void bootFailed(const std::vector<std::string>& errors) {
    std::string text;
    for (const auto& e : errors) text += e + "\n";
    pageBootFailed(text.c_str());
}

}  // namespace plat::web

extern "C" {

// A call from the page (window.muffora.command, ...): its answer stays valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* muffora_call(const char* name, const char* argument) {
    auto& h = plat::web::hooks();
    auto it = h.calls.find(name ? name : "");
    h.reply = it != h.calls.end() ? it->second(argument ? argument : "")
                                  : R"({"ok":false,"error":"the game is not running"})";
    return h.reply.c_str();
}

EMSCRIPTEN_KEEPALIVE void muffora_page_hidden() {
    if (auto& hidden = plat::web::hooks().hidden) hidden();
}

// The browser's back gesture: the device back key, seen by the window's events like Escape.
EMSCRIPTEN_KEEPALIVE void muffora_back_key() {
    if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    e.key.keysym.sym = SDLK_AC_BACK;
    SDL_PushEvent(&e);
}

}  // extern "C"
