// The automation driver: one JSON command per input line, one JSON reply per output line.
// Time moves only with the commands; the game's own quit ends the run after the reply.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace app {

class Game;

class Automation {
public:
    explicit Automation(Game& game) : game_(game) {}

    // Where no file can be handed over (the browser), a screenshot without a path answers
    // with the PNG itself, base64 in "png". Off: the path is required.
    void setInlineScreenshots(bool on) { inlineScreenshots_ = on; }

    // Answers one input line. `quit` is set when the game must shut down after this reply
    // (the quit command, or the game asked to quit during the frames the command ran).
    nlohmann::json handle(const std::string& line, bool& quit);
    // The same for a command already parsed (the round played by itself, in this process).
    nlohmann::json handleCommand(const nlohmann::json& cmd, bool& quit);

    // The screen point a tap on `sel` lands on: the centre of the object's box collider, else
    // its position. False with `error` filled when `sel` designates no object.
    bool screenPointOf(const std::string& sel, float& x, float& y, std::string& error);

    // Reads commands from `inFd` and writes replies to `outFd` until quit, end of input or a
    // stop signal; then shuts the game down (settings written). Returns the exit status.
    int run(int inFd, int outFd);

private:
    using Json = nlohmann::json;
    Json dispatch(const Json& cmd);
    Json advance(const Json& cmd);
    Json state();
    Json get(const Json& cmd);
    Json tap(const Json& cmd);
    Json drag(const Json& cmd);
    Json pointer(const Json& cmd);
    Json key(const Json& cmd);
    Json log(const Json& cmd);
    Json sounds(const Json& cmd);
    Json listen(const Json& cmd);
    Json ads(const Json& cmd);
    Json ad(const Json& cmd);
    Json shares();
    Json urls();
    Json settings();
    Json screenshot(const Json& cmd);

    // One frame, unless the game asked to quit or a stop signal came (then false; a signal
    // marks the command interrupted).
    bool stepFrame();
    // Runs up to `n` frames, stopping early when the game asks to quit or a signal comes.
    void runFrames(long long n);
    Json clockFields() const;

    Game& game_;
    bool quitAfterReply_ = false;
    bool inlineScreenshots_ = false;
    bool interrupted_ = false;
};

}  // namespace app
