// Command-line options of the muffora program, parsed without side effects so tests can
// check every rule.
#pragma once

#include <string>
#include <vector>

namespace app {

struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool automation = false;
    bool verbose = false;     // every log line on the terminal, not only warnings and errors
    bool autoplay = false;    // the game plays one round by itself
    std::string dataDir;      // empty: the platform's per-user data folder
    std::string picturesDir;  // empty: the user's pictures folder
    std::string cacheDir;     // empty: the XDG cache home's muffora/art
    int width = 1280;
    int height = 720;
    int fps = 60;
    std::string now;  // "YYYY-MM-DDTHH:MM:SS" or empty for the real clock
    unsigned seed = 0;
    bool seedGiven = false;  // without --seed the draws are seeded from the clock
    double adsLatency = 1.0;
    bool adsFill = true;  // --ads-fill all (true) or none (false)
    std::string assets;   // empty: MUFFORA_ASSETS, then the source tree, then the install
};

// Parses argv[1..]. False with `error` filled on an unknown option, a missing value or a
// value out of its range.
bool parseOptions(const std::vector<std::string>& args, Options& out, std::string& error);

// The --help text.
std::string usage();

// The assets folder to use: the option, else the MUFFORA_ASSETS variable, else the installed
// ones beside the executable (share/muffora/assets next to bin/) when they are there, else
// the source tree's.
std::string resolveAssets(const std::string& option);

}  // namespace app
