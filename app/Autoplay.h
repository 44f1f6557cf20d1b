// The demo that a machine without a screen can run: the game plays one whole round by itself,
// from the privacy question to a photo of the cupcake in the gallery, through the same input
// path as a player (touches, drags and waits, given as automation commands), in a window or
// headless. The recipe, the cup, the cream and the sprinkles come from the seed. It shares
// nothing: on a desktop a share opens the mail program, which no unattended demo should.
#pragma once

#include <nlohmann/json.hpp>
#include <ostream>
#include <random>
#include <string>

#include "app/Automation.h"

namespace app {

class Game;

class Autoplay {
public:
    // Writes one line per stage, and the photo's path, to `out`; problems go to `err`.
    Autoplay(Game& game, unsigned seed, std::ostream& out, std::ostream& err);

    // Plays the round and shuts the game down; 0 once the photo is in the album, 1 when a
    // stage got stuck, 0 as well when a stop signal or the window's close ended it early.
    int run();

private:
    using Json = nlohmann::json;
    struct Stuck {
        std::string what;
    };

    // The automation command's reply; a refused command is a stuck stage.
    Json send(const Json& cmd);
    bool tryCommand(const Json& cmd, Json& reply);
    void advance(double seconds);
    // Waits, a little at a time, until `done` holds; stuck after `limit` seconds of game time.
    template <class F>
    void waitFor(F done, double limit, const std::string& what);
    // Waits until the object stands still (a tool gliding onto the table is not yet to be taken).
    void waitSettled(const std::string& sel);
    bool shown(const std::string& sel);
    Json object(const std::string& sel);
    std::string top();
    // How many objects `selector#i` finds, from 0 up.
    int count(const std::string& selector);
    void tap(const std::string& sel);
    void drag(const std::string& from, const std::string& to, bool release = true);
    void releasePointer();
    // A full-screen ad takes every touch: the player closes it with its close button.
    void closeAdIfShown();
    // Writes the engine log's new warnings and errors to `err`.
    void echoProblems();
    // Waits until the object takes touches (a tool armed, a knob unlocked).
    void waitUnlocked(const std::string& sel, const std::string& what);
    // Taps the button once it shows and waits for the screen it leads to.
    void goOn(const std::string& sel, const std::string& state, const std::string& what);
    int pick(int n);
    void stage(const std::string& name, const std::string& detail);

    void privacy();
    void mainMenu();
    void recipeBook();
    void mixing();
    void pouring();
    void oven();
    void cupTray();
    void cream();
    void sprinkles();
    std::string photo();

    Game& game_;
    Automation driver_;
    std::mt19937 random_;
    std::ostream& out_;
    std::ostream& err_;
    size_t adsSeen_ = 0;
    size_t logSeen_ = 0;
    int adsOnScreen_ = 0;
};

}  // namespace app
