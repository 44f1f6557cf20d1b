// The automation driver: commands, selectors and replies on a line-based JSON pipe.
#include "app/Automation.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include "app/Game.h"
#include "app/Selector.h"
#include "engine/BoxCollider.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Registry.h"
#include "platform/Platform.h"

namespace app {

using Json = nlohmann::json;

namespace {

// A bad command: answered with ok:false, the game goes on.
struct BadCommand : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Gives a pointer into `cmd`, so it is good only while the command lives. An explicit JSON null
// counts as missing: {"since": null} takes the default just as {} does.
const Json* arg(const Json& cmd, const char* name) {
    auto it = cmd.find(name);
    return it == cmd.end() || it->is_null() ? nullptr : &*it;
}

// A missing or null argument and one of the wrong type get different messages. Nothing is
// converted, so a number is refused here rather than turned into text.
std::string needString(const Json& cmd, const char* name) {
    const Json* v = arg(cmd, name);
    if (!v) throw BadCommand(std::string("missing \"") + name + "\"");
    if (!v->is_string()) throw BadCommand(std::string("\"") + name + "\" must be a string");
    return v->get<std::string>();
}

// How often the wait for the next command looks at the stop flag.
constexpr int kStopCheckMs = 100;

// A typo of a few zeros must not hang the driver for days: no command runs more frames.
constexpr long long kMaxFrames = 10'000'000;

// The default is returned as it is, without the check against `min`. The type test looks at how
// the number is stored, so 5.0 is refused although its value is whole. The clamp keeps a huge
// unsigned value from turning negative in the conversion, which would report it as too small
// instead of too large.
long long optCount(const Json& cmd, const char* name, long long def, long long min) {
    const Json* v = arg(cmd, name);
    if (!v) return def;
    if (!v->is_number_integer())
        throw BadCommand(std::string("\"") + name + "\" must be a whole number, not " + v->dump());
    // Beyond a long long reads as its largest value: too many either way.
    long long n = v->is_number_unsigned() && v->get<unsigned long long>() > 9'000'000'000'000'000'000ULL
                      ? std::numeric_limits<long long>::max()
                      : v->get<long long>();
    if (n < min) throw BadCommand(std::string("\"") + name + "\" must be at least " + std::to_string(min));
    return n;
}

// A frame count for a command that runs frames: at most kMaxFrames.
long long frameCount(const Json& cmd, const char* what, long long def, long long min) {
    // The lower bound is checked in optCount and the upper one here, so a count clamped to the
    // largest long long still ends in the "at most" message.
    long long n = optCount(cmd, "frames", def, min);
    if (n > kMaxFrames)
        throw BadCommand(std::string(what) + " runs at most " + std::to_string(kMaxFrames) +
                         " frames at once");
    return n;
}

double needNumber(const Json& cmd, const char* name) {
    const Json* v = arg(cmd, name);
    if (!v) throw BadCommand(std::string("missing \"") + name + "\"");
    if (!v->is_number()) throw BadCommand(std::string("\"") + name + "\" must be a number");
    double d = v->get<double>();
    // A NaN compares false with everything, so it would slip through range checks such as `s < 0`
    // in advance() or the million-pixel limit in pointer(). Refusing it here lets the callers use
    // plain comparisons.
    if (!std::isfinite(d)) throw BadCommand(std::string("\"") + name + "\" must be finite");
    return d;
}

const char* levelText(eng::LogLevel l) {
    switch (l) {
        case eng::LogLevel::Info:
            return "info";
        case eng::LogLevel::Warning:
            return "warning";
        case eng::LogLevel::Error:
            return "error";
    }
    // Reached only by a level outside the three cases above.
    return "info";
}

// Game time with the float noise of summed frame steps rounded away.
double tidyTime(double t) { return std::round(t * 1e9) / 1e9; }

// Turns a selector into an object or throws BadCommand, with separate messages for a failed
// selection, a plain value and an empty reference. The reference is to the object the selection
// points at, not a copy, so the callers here turn it into screen coordinates before they run a
// frame.
eng::Object& needObject(Game& game, const std::string& sel) {
    Selection s;
    std::string error;
    if (!select(game.engine().scene(), sel, s, error)) throw BadCommand(error);
    if (s.kind != Selection::Kind::Object)
        throw BadCommand("selector " + sel + " designates a value, not an object");
    if (!s.object) throw BadCommand("selector " + sel + " designates an empty reference");
    return *s.object;
}

// The screen point of an object's centre: its collider's world centre, else its position.
void screenPoint(Game& game, const eng::Object& obj, float& x, float& y) {
    eng::Vec3 world = obj.position();
    if (auto* box = obj.getComponent<eng::BoxCollider>()) world = box->worldCenter();
    // The result is in the coordinates queuePointer() takes, so it can be queued as a touch
    // without further conversion.
    game.engine().input().worldToScreen(world, x, y);
}

// JSON null stands for "nothing was hit", so the "hit" key is in the reply either way. The name is
// copied out, and later frames cannot change a reply already built from it.
Json hitName(Game& game) {
    eng::Object* hit = game.engine().input().lastHit();
    return hit ? Json(hit->name) : Json();
}

// A class without the field, or a field without a getter, reads as null instead of failing the
// command. That lets state() list a fixed set of keys whether or not each one can be read.
Json readField(const eng::Component& c, const char* field) {
    const eng::FieldInfo* f = c.classInfo().findField(field);
    if (!f || !f->get) return Json();
    Json v = f->get(c);
    tidyFloats(v);
    return v;
}

// The first component of a class named `cls` on an active object (else on any live object).
eng::Component* firstOf(Game& game, const char* cls) {
    // A class name the registry does not know gives null, the same as a class with no instance, so
    // callers have one case to check.
    const eng::ClassInfo* info = eng::Registry::instance().find(cls);
    if (!info) return nullptr;
    auto comps = activeComponents(game.engine().scene(), *info);
    if (!comps.empty()) return comps.front();
    return game.engine().scene().findObjectOfType(*info, true);
}

std::string base64(const std::vector<uint8_t>& bytes) {
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Each started group of three bytes becomes four characters: 1 byte gives (1 + 2) / 3 * 4 = 4,
    // and 4 bytes give 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t n = std::min<size_t>(3, bytes.size() - i);
        uint32_t v = uint32_t(bytes[i]) << 16;
        if (n > 1) v |= uint32_t(bytes[i + 1]) << 8;
        if (n > 2) v |= bytes[i + 2];
        // A group of n bytes yields n + 1 digits, then padding. For the single byte 0x4D, v is
        // 0x4D0000; its top six bits are 19 (T), the next six are 16 (Q), and k = 2 and 3 exceed
        // n, so the text is "TQ==".
        for (size_t k = 0; k < 4; ++k) out += k <= n ? digits[(v >> (18 - 6 * k)) & 63] : '=';
    }
    return out;
}

}  // namespace

Json Automation::handle(const std::string& line, bool& quit) {
    Json cmd;
    try {
        cmd = Json::parse(line);
    } catch (const Json::parse_error& e) {
        // handleCommand() is not reached on this path, so the flags left by the previous command
        // are cleared here. `quit` still follows the engine, because the game may have asked to
        // quit earlier.
        quitAfterReply_ = false;
        interrupted_ = false;
        quit = game_.engine().quitRequested();
        return {{"ok", false}, {"error", std::string("not valid JSON: ") + e.what()}};
    }
    return handleCommand(cmd, quit);
}

// Whatever dispatch() throws as a std::exception becomes an ok:false reply, so a failed command
// does not end the session. Both flags belong to a single command and are cleared first; otherwise
// an earlier quit or interruption would leak into this reply.
Json Automation::handleCommand(const Json& cmd, bool& quit) {
    quitAfterReply_ = false;
    interrupted_ = false;
    Json reply;
    try {
        if (!cmd.is_object()) throw BadCommand("a command must be a JSON object");
        reply = dispatch(cmd);
        // A stop signal ends the frames of a command at once: the command did not finish.
        if (interrupted_)
            throw BadCommand("stopped by a signal at frame " +
                             std::to_string(game_.engine().time().frameCount()) +
                             "; the game is shutting down");
        // Set last, on top of the fields the command returned. This needs dispatch() to return an
        // object, which is why quit returns an empty object rather than null.
        reply["ok"] = true;
    } catch (const BadCommand& e) {
        reply = {{"ok", false}, {"error", e.what()}};
    } catch (const std::exception& e) {
        reply = {{"ok", false}, {"error", std::string("command failed: ") + e.what()}};
    }
    // Worked out after failures too: a command that was interrupted, or that failed after the game
    // asked to quit, must still end the session.
    quit = quitAfterReply_ || interrupted_ || game_.engine().quitRequested();
    return reply;
}

bool Automation::screenPointOf(const std::string& sel, float& x, float& y, std::string& error) {
    try {
        // needObject() runs before anything is written, so `x` and `y` keep their values when the
        // selector is refused. Only BadCommand is turned into `error`; other exceptions pass on to
        // the caller.
        screenPoint(game_, needObject(game_, sel), x, y);
        return true;
    } catch (const BadCommand& e) {
        error = e.what();
        return false;
    }
}

Json Automation::dispatch(const Json& cmd) {
    std::string name = needString(cmd, "cmd");
    if (name == "advance") return advance(cmd);
    if (name == "state") return state();
    if (name == "get") return get(cmd);
    if (name == "tap") return tap(cmd);
    if (name == "drag") return drag(cmd);
    if (name == "pointer") return pointer(cmd);
    if (name == "key") return key(cmd);
    if (name == "log") return log(cmd);
    if (name == "sounds") return sounds(cmd);
    if (name == "listen") return listen(cmd);
    if (name == "ads") return ads(cmd);
    if (name == "ad") return ad(cmd);
    if (name == "shares") return shares();
    if (name == "urls") return urls();
    if (name == "settings") return settings();
    if (name == "screenshot") return screenshot(cmd);
    if (name == "quit") {
        // Only a flag is set. The game is shut down by run() after the reply has been written, so
        // the sender still gets its answer.
        quitAfterReply_ = true;
        return Json::object();
    }
    throw BadCommand("unknown command: " + name);
}

bool Automation::stepFrame() {
    // The game's own quit is looked at before the stop signal and does not mark the command
    // interrupted. A command cut short by it still answers ok:true, with `quit` set, while a
    // signal turns the reply into an error.
    if (game_.engine().quitRequested()) return false;
    if (stopRequested()) {
        interrupted_ = true;
        return false;
    }
    game_.step();
    return true;
}

void Automation::runFrames(long long n) {
    // The step is part of the loop condition, so the first refused frame ends the loop. With `n`
    // at 0 no frame runs.
    for (long long i = 0; i < n && stepFrame(); ++i) {
    }
}

Json Automation::clockFields() const {
    return {{"frame", game_.engine().time().frameCount()}, {"time", tidyTime(game_.engine().time().time())}};
}

Json Automation::advance(const Json& cmd) {
    const Json* frames = arg(cmd, "frames");
    const Json* seconds = arg(cmd, "seconds");
    if (frames && seconds) throw BadCommand("advance takes \"frames\" or \"seconds\", not both");
    const std::string tooMany = "advance runs at most " + std::to_string(kMaxFrames) + " frames at once";
    long long n = 0;
    if (frames) {
        // Zero frames is accepted: the command then just reports the clock without moving it.
        n = frameCount(cmd, "advance", 0, 0);
    } else if (seconds) {
        // A part of a frame counts as a whole one: 0.51 s at 60 fps is 30.6 frames, so 31 are run.
        double s = needNumber(cmd, "seconds");
        if (s < 0) throw BadCommand("\"seconds\" must not be negative");
        // Rounded up to whole frames; the small allowance keeps 0.5 s at 60 fps at 30 frames.
        double f = std::ceil(s * game_.options().fps - 1e-6);
        // Compared as a double, before the cast: converting a double that does not fit in a long
        // long is undefined.
        if (f > static_cast<double>(kMaxFrames)) throw BadCommand(tooMany);
        n = f < 0 ? 0 : static_cast<long long>(f);
    } else {
        throw BadCommand("advance needs \"frames\" or \"seconds\"");
    }
    runFrames(n);
    return clockFields();
}

// Runs no frame, so asking for the state does not change game time. The keys are the same in each
// reply: without a navigation controller "stack" is an empty array, and without a GameManager
// "play" is null.
Json Automation::state() {
    Json j;
    Json stack = Json::array();
    if (eng::Component* nav = firstOf(game_, "GameNavigationController")) {
        Json s = readField(*nav, "navigationStack");
        if (s.is_array()) stack = s;
    }
    j["stack"] = stack;
    Json panels = Json::array();
    if (const eng::ClassInfo* base = eng::Registry::instance().find("BasePanel"))
        for (eng::Component* c : activeComponents(game_.engine().scene(), *base))
            panels.push_back(c->classInfo().name);
    // Each entry is the component's own class name, not the name of the base class used for the
    // search.
    j["panels"] = panels;
    Json play;
    if (eng::Component* gm = firstOf(game_, "GameManager")) {
        play = Json::object();
        for (const char* f : {"selectedFruitNo", "cupNumber", "ToppingNumber", "isGameOver", "isPaused",
                              "isSoundPaused", "OnMixingItemNumber"})
            play[f] = readField(*gm, f);
    }
    j["play"] = play;
    j["timeScale"] = tidy(game_.engine().time().timeScale());
    // Merges "frame" and "time" into the same object, next to the keys set above.
    j.update(clockFields());
    return j;
}

// Unlike the touch commands, this accepts a selector that designates a value, because describe()
// gets the whole selection and not just an object.
Json Automation::get(const Json& cmd) {
    std::string sel = needString(cmd, "sel");
    Selection s;
    std::string error;
    if (!select(game_.engine().scene(), sel, s, error)) throw BadCommand(error);
    return describe(s);
}

// A press and a release in two separate frames, so the game handles the press before the release
// is queued. The point is measured once: the release lands where the press did even if the object
// moves in between.
Json Automation::tap(const Json& cmd) {
    eng::Object& obj = needObject(game_, needString(cmd, "sel"));
    float x = 0, y = 0;
    screenPoint(game_, obj, x, y);
    auto& input = game_.engine().input();
    input.queuePointer({eng::PointerEvent::Kind::Down, x, y});
    stepFrame();
    // Read between the two frames, so the reply names what the press hit and not what the release
    // finds.
    Json hit = hitName(game_);
    input.queuePointer({eng::PointerEvent::Kind::Up, x, y});
    stepFrame();
    Json j = clockFields();
    j["hit"] = hit;
    return j;
}

// With the defaults this runs 22 frames: one for the press, 20 for the moves and one for the
// release. All arguments are checked and both ends found before the press is queued, so a refused
// drag leaves no pointer down.
Json Automation::drag(const Json& cmd) {
    std::string fromSel = needString(cmd, "from");
    std::string toSel = needString(cmd, "to");
    long long frames = frameCount(cmd, "drag", 20, 1);
    bool release = true;
    if (const Json* r = arg(cmd, "release")) {
        if (!r->is_boolean()) throw BadCommand("\"release\" must be true or false");
        release = r->get<bool>();
    }
    float fx = 0, fy = 0, tx = 0, ty = 0;
    // Both ends are measured before any frame runs. The drag aims at where the target was at the
    // start and does not follow it.
    screenPoint(game_, needObject(game_, fromSel), fx, fy);
    screenPoint(game_, needObject(game_, toSel), tx, ty);
    auto& input = game_.engine().input();
    input.queuePointer({eng::PointerEvent::Kind::Down, fx, fy});
    bool going = stepFrame();
    Json hit = hitName(game_);
    for (long long k = 1; k <= frames && going; ++k) {
        // Starts above 0 and ends at 1. With 20 frames from x = 100 to x = 300, move 5 has t =
        // 0.25 and goes to 150, and move 20 goes to 300.
        float t = static_cast<float>(k) / static_cast<float>(frames);
        input.queuePointer({eng::PointerEvent::Kind::Move, fx + (tx - fx) * t, fy + (ty - fy) * t});
        going = stepFrame();
    }
    // With "release" false the pointer stays down after the reply, and a later pointer command
    // with "up" has to end the gesture.
    if (release && going) {
        input.queuePointer({eng::PointerEvent::Kind::Up, tx, ty});
        stepFrame();
    }
    Json j = clockFields();
    j["hit"] = hit;
    return j;
}

// Queues one raw pointer event and runs one frame. A gesture can be spread over several commands
// this way, with other commands in between.
Json Automation::pointer(const Json& cmd) {
    std::string action = needString(cmd, "action");
    eng::PointerEvent::Kind kind;
    if (action == "down")
        kind = eng::PointerEvent::Kind::Down;
    else if (action == "move")
        kind = eng::PointerEvent::Kind::Move;
    else if (action == "up")
        kind = eng::PointerEvent::Kind::Up;
    else
        throw BadCommand("\"action\" must be \"down\", \"move\" or \"up\"");
    double dx = needNumber(cmd, "x"), dy = needNumber(cmd, "y");
    // Off-screen points are fine (nothing is hit there); only sizes no screen has are refused.
    if (std::fabs(dx) > 1e6 || std::fabs(dy) > 1e6)
        throw BadCommand("\"x\" and \"y\" must lie within a million pixels");
    float x = static_cast<float>(dx), y = static_cast<float>(dy);
    game_.engine().input().queuePointer({kind, x, y});
    stepFrame();
    Json j = clockFields();
    j["hit"] = hitName(game_);
    return j;
}

Json Automation::key(const Json& cmd) {
    std::string k = needString(cmd, "key");
    if (k != "back") throw BadCommand("unknown key: " + k + " (the device has \"back\")");
    // The key is only queued here; the frame that follows lets the game handle it before the reply
    // is built.
    game_.engine().input().queueBackKey();
    stepFrame();
    return clockFields();
}

Json Automation::log(const Json& cmd) {
    size_t since = static_cast<size_t>(optCount(cmd, "since", 0, 0));
    const auto& lines = game_.engine().log().lines();
    Json out = Json::array();
    // Lines older than the journal keeps are gone; the reply starts at the oldest kept.
    for (size_t i = std::max(since, lines.first()); i < lines.size(); ++i)
        out.push_back({{"i", i}, {"level", levelText(lines[i].level)}, {"text", lines[i].text}});
    return {{"lines", out}, {"next", lines.size()}};
}

// Pages like log(): "i" is the event's running index, and "next" is the value to pass as "since"
// the next time.
Json Automation::sounds(const Json& cmd) {
    size_t since = static_cast<size_t>(optCount(cmd, "since", 0, 0));
    const auto& events = game_.engine().audio().events();
    Json out = Json::array();
    for (size_t i = std::max(since, events.first()); i < events.size(); ++i)
        out.push_back(
            {{"i", i}, {"source", events[i].source}, {"event", events[i].event}, {"clip", events[i].clip}});
    return {{"events", out}, {"next", events.size()}};
}

// What the mixer puts out, as a speaker would hear it: the loudest sample of the next
// `buffers` buffers the audio device mixes (the game's frames do not move meanwhile).
Json Automation::listen(const Json& cmd) {
    const long long n = optCount(cmd, "buffers", 4, 1);
    // Checked before the narrowing to int below, so the cast cannot lose anything.
    if (n > 1000) throw BadCommand("\"buffers\" must be at most 1000");
    const int buffers = static_cast<int>(n);
    float peak = 0.f;
    if (!game_.engine().audio().device().listen(buffers, peak))
        throw BadCommand("no audio device mixes sound in this run");
    return {{"peak", peak}, {"buffers", buffers}};
}

Json Automation::ads(const Json& cmd) {
    size_t since = static_cast<size_t>(optCount(cmd, "since", 0, 0));
    AdJournal* j = game_.journals.ads;
    // A game without an ad journal answers like one that has shown no ads, so callers need no
    // special case.
    if (!j) return {{"events", Json::array()}, {"next", 0}};
    Json events = j->events(since);
    if (!events.is_array()) events = Json::array();
    return {{"events", events}, {"next", j->eventCount()}};
}

Json Automation::ad(const Json& cmd) {
    std::string action = needString(cmd, "action");
    if (action != "close" && action != "reward")
        throw BadCommand("\"action\" must be \"close\" or \"reward\"");
    AdJournal* j = game_.journals.ads;
    // The message for a missing journal, and for a refusal where act() leaves the text alone;
    // act() can replace it with a reason of its own.
    std::string error = "no interstitial or rewarded video on screen";
    if (!j || !j->act(action, error)) throw BadCommand(error);
    return clockFields();
}

// Gives the whole list each time, without "since" paging. A missing journal, or a result that is
// not an array, reads as an empty list.
Json Automation::shares() {
    ShareJournal* j = game_.journals.shares;
    Json s = j ? j->shares() : Json::array();
    return {{"shares", s.is_array() ? s : Json::array()}};
}

Json Automation::urls() {
    LinkJournal* j = game_.journals.links;
    Json u = j ? j->urls() : Json::array();
    return {{"urls", u.is_array() ? u : Json::array()}};
}

// Integers stay JSON numbers and the rest is read as text. A stored type other than these two
// would make std::get throw, and handleCommand() would answer with an error.
Json Automation::settings() {
    Json out = Json::object();
    for (const auto& [k, v] : game_.engine().settings().all()) {
        if (const int* i = std::get_if<int>(&v))
            out[k] = *i;
        else
            out[k] = std::get<std::string>(v);
    }
    return {{"settings", out}};
}

Json Automation::screenshot(const Json& cmd) {
    // A given path wins even when inline screenshots are on; the PNG goes into the reply only when
    // there is none.
    if (inlineScreenshots_ && !arg(cmd, "path")) {
        std::vector<uint8_t> png;
        std::string error;
        if (!game_.screenshotPng(png, error)) throw BadCommand("cannot take the screenshot: " + error);
        return {{"png", base64(png)}};
    }
    std::string path = needString(cmd, "path");
    if (path.empty()) throw BadCommand("\"path\" must not be empty");
    std::string error;
    if (!game_.screenshot(path, error))
        throw BadCommand("cannot write the screenshot to " + path + ": " + error);
    return {{"path", path}};
}

// Input is collected in `buffer` because a read can end in the middle of a line or bring several
// at once. Complete lines are answered before more input is read, and the stop flag is looked at
// only when none is waiting.
int Automation::run(int inFd, int outFd) {
    std::string buffer;
    char chunk[4096];
    bool eof = false;
    auto answer = [&](const std::string& line) {
        bool quit = false;
        Json reply = handle(line, quit);
        // With indent -1 the reply stays on one line, as the protocol needs. Invalid UTF-8, from a
        // log text for instance, is replaced, because the default handler would throw here,
        // outside the try block of handleCommand().
        bool written =
            plat::writeAll(outFd, reply.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n");
        // A failed write ends the session as well, since further replies could not be delivered
        // either.
        return quit || !written;
    };
    while (true) {
        size_t nl = buffer.find('\n');
        if (nl != std::string::npos) {
            // Every line read is answered, after a stop signal too: a command that runs frames
            // then stops at once and says so.
            std::string line = buffer.substr(0, nl);
            buffer.erase(0, nl + 1);
            // Accepts Windows line ends. An empty line is still answered, as invalid JSON, so
            // replies keep matching lines one to one.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (answer(line)) break;
            continue;
        }
        if (eof) {
            // A last line without its newline still counts; then end of input is quit.
            if (!buffer.empty() && buffer.find_first_not_of(" \t\r") != std::string::npos) answer(buffer);
            break;
        }
        if (stopRequested()) break;
        // The wait wakes now and then, so a signal that came just before it is not missed.
        pollfd p{inFd, POLLIN, 0};
        // Covers both a timeout and a wait broken by a signal; either way the loop goes back to
        // the stop check.
        if (::poll(&p, 1, kStopCheckMs) <= 0) continue;
        ssize_t n = ::read(inFd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        // A read error is treated like the end of input. The next pass then answers what is left
        // in the buffer and leaves the loop.
        if (n <= 0)
            eof = true;
        else
            buffer.append(chunk, static_cast<size_t>(n));
    }
    // Reached from each way out of the loop, so the game is shut down after a failed write or a
    // signal too.
    game_.shutdown();
    return 0;
}

}  // namespace app
