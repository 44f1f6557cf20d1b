// Command-line parsing for the muffora program.
#include "app/Options.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/Clock.h"
#include "platform/Platform.h"

#ifndef MUFFORA_ASSETS_FROM_BIN
#define MUFFORA_ASSETS_FROM_BIN "../share/muffora/assets"  // the install layout: bin/ beside share/
#endif

namespace app {

namespace {

// Only plain digits get in: the first character must be one, because strtoll by itself would also
// take leading spaces and a sign, so " 5", "+5" and "-5" are refused. `out` is written only on
// success, and the bounds `lo` and `hi` are both allowed.
bool parseLong(const std::string& text, long long lo, long long hi, long long& out) {
    if (text.empty() || text.size() > 20 || !std::isdigit(static_cast<unsigned char>(text[0]))) return false;
    // strtoll reports overflow only through errno and leaves it alone on success, so an old value
    // has to be cleared first. The `end` test refuses trailing text: "60fps" stops at 'f'.
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
    out = v;
    return true;
}

// Splits at the first 'x', so "1280x720" gives 1280 and 720, while "1280x720x2" leaves "720x2" for
// the height, which parseLong refuses. Neither `w` nor `h` changes unless both halves pass.
bool parseSize(const std::string& text, int& w, int& h) {
    auto x = text.find('x');
    if (x == std::string::npos) return false;
    long long a = 0, b = 0;
    if (!parseLong(text.substr(0, x), 1, 16384, a) || !parseLong(text.substr(x + 1), 1, 16384, b))
        return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

// A leading '.' is let through so that ".5" reads as 0.5; a lone "." converts nothing, leaves
// `end` on the dot and fails. The first-character test also keeps out signs, spaces and the words
// "inf" and "nan", which strtod would accept.
bool parseSeconds(const std::string& text, double& out) {
    if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '.')) return false;
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    if (errno != 0 || *end != '\0' || !std::isfinite(v) || v < 0.0 || v > 3600.0) return false;
    out = v;
    return true;
}

}  // namespace

// Works from left to right and writes straight into `o`: a repeated option keeps its last value,
// and a failure leaves the options before it already set. Each false return has filled `error`.
bool parseOptions(const std::vector<std::string>& args, Options& o, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::string value;
        bool inlineValue = false;
        // Splits at the first '=' only, so "--data-dir=/a=b" gives the value "/a=b". `inlineValue`
        // is kept apart from `value` because "--help=" has an empty value and must still be
        // refused.
        if (auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            inlineValue = true;
        }
        auto flag = [&](bool& target) {
            if (inlineValue) {
                error = "option " + name + " takes no value";
                return false;
            }
            target = true;
            return true;
        };
        // Without an inline value, takes the next argument and moves `i` past it, so the loop
        // doesn't read it again as an option. That argument is taken whatever it looks like, a
        // leading "--" included.
        auto needValue = [&]() {
            if (inlineValue) return true;
            if (i + 1 >= args.size()) {
                error = "option " + name + " needs a value";
                return false;
            }
            value = args[++i];
            return true;
        };
        // Returns false so that a branch can fill `error` and leave in one statement.
        auto bad = [&](const std::string& what) {
            error = "bad value for " + name + ": '" + value + "' (expected " + what + ")";
            return false;
        };

        if (name == "--help" || name == "-h") {
            if (!flag(o.help)) return false;
        } else if (name == "--version") {
            if (!flag(o.version)) return false;
        } else if (name == "--headless") {
            if (!flag(o.headless)) return false;
        } else if (name == "--automation") {
            if (!flag(o.automation)) return false;
        } else if (name == "--verbose") {
            if (!flag(o.verbose)) return false;
        } else if (name == "--autoplay") {
            if (!flag(o.autoplay)) return false;
        } else if (name == "--data-dir" || name == "--pictures-dir" || name == "--assets" ||
                   name == "--cache-dir") {
            if (!needValue()) return false;
            // An empty folder can't be passed on: Game::boot and resolveAssets read an empty
            // string as "not given" and would quietly use the default.
            if (value.empty()) return bad("a folder");
            (name == "--data-dir"    ? o.dataDir
             : name == "--assets"    ? o.assets
             : name == "--cache-dir" ? o.cacheDir
                                     : o.picturesDir) = value;
        } else if (name == "--size") {
            if (!needValue()) return false;
            if (!parseSize(value, o.width, o.height)) return bad("WxH, for example 1280x720");
        } else if (name == "--fps") {
            if (!needValue()) return false;
            long long v = 0;
            // The lower bound matters: Game::frameTime divides by this number.
            if (!parseLong(value, 1, 1000, v)) return bad("a whole number from 1 to 1000");
            o.fps = static_cast<int>(v);
        } else if (name == "--now") {
            if (!needValue()) return false;
            eng::DateTime dt;
            // `dt` only proves that the text parses; the text itself is what gets stored and
            // handed to the engine.
            if (!eng::DateTime::parseIso(value, dt)) return bad("YYYY-MM-DDTHH:MM:SS");
            o.now = value;
        } else if (name == "--seed") {
            if (!needValue()) return false;
            long long v = 0;
            if (!parseLong(value, 0, 4294967295LL, v)) return bad("a whole number from 0 to 4294967295");
            o.seed = static_cast<unsigned>(v);
            // Tells "--seed 0" from no seed at all, which `seed` alone could not; Game::boot
            // reseeds the engine when this is set.
            o.seedGiven = true;
        } else if (name == "--ads-latency") {
            if (!needValue()) return false;
            if (!parseSeconds(value, o.adsLatency)) return bad("seconds from 0 to 3600");
        } else if (name == "--ads-fill") {
            if (!needValue()) return false;
            if (value == "all")
                o.adsFill = true;
            else if (value == "none")
                o.adsFill = false;
            else
                return bad("all or none");
        } else {
            error = "unknown option: " + args[i];
            return false;
        }
    }
    // Checked after the loop so that the order of the two options makes no difference.
    if (o.automation && o.autoplay) {
        error = "--automation and --autoplay cannot go together: one of them plays the game";
        return false;
    }
    return true;
}

// The defaults and ranges in this text are typed by hand, so a change in parseOptions has to be
// repeated here.
std::string usage() {
    return "Usage: muffora [options]\n"
           "A cupcake-making game for touch screens.\n"
           "\n"
           "  --help                 show this text and exit\n"
           "  --version              show the version and exit\n"
           "  --headless             no window: draw into an off-screen frame, silent audio\n"
           "  --automation           read JSON commands on standard input, answer on standard output\n"
           "                         (the whole log then goes to standard error)\n"
           "  --verbose              show every log line on the terminal, not only warnings and errors\n"
           "  --autoplay             play one whole round by itself, ending with a photo in the album\n"
           "  --data-dir DIR         the game's data folder (settings.db, share pictures)\n"
           "  --pictures-dir DIR     where the gallery album goes\n"
           "  --cache-dir DIR        where drawn art is kept between runs\n"
           "                         (default $XDG_CACHE_HOME/muffora/art, else ~/.cache/muffora/art)\n"
           "  --size WxH             screen size in pixels (default 1280x720)\n"
           "  --fps N                frames per second of the headless frame step (default 60)\n"
           "  --now YYYY-MM-DDTHH:MM:SS  local date and time at the first frame\n"
           "  --seed N               seed of the game's random draws\n"
           "  --ads-latency S        seconds from an ad request to its load notice (default 1.0)\n"
           "  --ads-fill all|none    whether ad requests load or fail (default all)\n"
           "  --assets DIR           the game's assets folder\n"
           "\n"
           "Warnings and errors show on the terminal; the whole log is kept in\n"
           "$XDG_STATE_HOME/muffora/muffora.log (else ~/.local/state/muffora/muffora.log).\n";
}

// The first source that applies wins: the option, the environment variable, the installed folder,
// the source folder if built in. The first two are returned without a look at the disk; Game::boot
// reports a folder that isn't there.
std::string resolveAssets(const std::string& option) {
    if (!option.empty()) return option;
    if (const char* env = std::getenv("MUFFORA_ASSETS"); env && *env) return env;
    namespace fs = std::filesystem;
    std::error_code ec;
    // An installed game finds its assets beside its own executable, wherever the install was
    // put or moved to.
    std::string installed;
    // The ".." is folded in the text alone: "/opt/bin" becomes "/opt/share/muffora/assets" with
    // the default layout.
    if (const std::string exe = plat::executableDir(); !exe.empty())
        installed = (fs::path(exe) / MUFFORA_ASSETS_FROM_BIN).lexically_normal().string();
    if (!installed.empty() && fs::is_directory(installed, ec)) return installed;
#ifdef MUFFORA_SOURCE_ASSETS
    if (fs::is_directory(MUFFORA_SOURCE_ASSETS, ec)) return MUFFORA_SOURCE_ASSETS;
#endif
    // Nothing was found, yet the installed path is still returned so that boot's error names the
    // place searched. The relative "assets" is left for when the executable's folder is unknown.
    return installed.empty() ? std::string("assets") : installed;
}

}  // namespace app
