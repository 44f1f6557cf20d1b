// The muffora program: options, boot, then the window loop, the headless loop or the
// automation driver.
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <random>

#include "app/Automation.h"
#include "app/Autoplay.h"
#include "app/Game.h"
#include "app/Options.h"
#include "engine/Engine.h"
#include "platform/Platform.h"

int main(int argc, char** argv) {
    plat::tuneMemory();
    std::vector<std::string> args(argv + 1, argv + argc);
    app::Options options;
    std::string error;
    if (!app::parseOptions(args, options, error)) {
        std::cerr << "muffora: " << error << "\nTry 'muffora --help'.\n";
        return 2;
    }
    if (options.help) {
        std::cout << app::usage();
        return 0;
    }
    if (options.version) {
        std::cout << "muffora " << MUFFORA_VERSION << "\n";
        return 0;
    }

    // The driver owns time and input, so a window would only stand still: automation runs headless.
    if (options.automation) options.headless = true;

    // Under automation standard output carries replies only: whatever a library prints goes
    // to standard error, and the replies go out on a private copy of the original stream.
    int replyFd = -1;
    if (options.automation) {
        std::fflush(stdout);
        replyFd = dup(STDOUT_FILENO);
        dup2(STDERR_FILENO, STDOUT_FILENO);
    }

    app::installStopSignals();
    app::Game game(options);
    std::vector<std::string> errors;
    if (!game.boot(errors)) {
        for (const auto& e : errors) std::cerr << "muffora: " << e << "\n";
        return 1;
    }

    if (options.automation) {
        app::Automation driver(game);
        return driver.run(STDIN_FILENO, replyFd);
    }
    if (options.autoplay) {
        const unsigned seed = options.seedGiven ? options.seed : std::random_device{}();
        std::cout << "autoplay: seed " << seed << (game.headless() ? ", headless" : ", in a window")
                  << std::endl;
        return app::Autoplay(game, seed, std::cout, std::cerr).run();
    }
    if (!game.headless()) return game.runWindow();
    game.engine().log().info("Running headless at " + std::to_string(options.fps) +
                             " frames a second with nothing on screen until stopped");
    return game.runHeadless();
}
