// The page around the game in the browser build: the frame loop the browser drives, the
// page's command line (window.muffora.command), and what the page tells the game (hidden,
// the browser's back). The page's side of each of these is page.js.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace plat::web {

// Calls `frame(dt)` once per display refresh, dt in seconds since the last call, until it
// returns false; then calls `ended` once. Returns at once: the browser runs the loop.
void runFrameLoop(std::function<bool(float dt)> frame, std::function<void()> ended);

// window.muffora.command(line) answers with `handler(line)`.
void serveCommands(std::function<std::string(const std::string& line)> handler);

// Runs `hidden` whenever the page goes out of sight (another tab, the home screen, leaving).
void onPageHidden(std::function<void()> hidden);

// Tells the page the game has ended (the page offers to start it again), or could not start.
void gameEnded();
void bootFailed(const std::vector<std::string>& errors);

}  // namespace plat::web
