// The page around the game in the browser build: the frame loop the browser drives, the
// page's command line (window.muffora.command), and what the page tells the game (hidden,
// the browser's back). The page's side of each of these is page.js.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace plat::web {

// Where the page puts the game's data (page.js passes it as --assets). Its web pages (the
// privacy policy) are also served beside the page, under their paths within this folder.
constexpr const char* kPageAssets = "/muffora/assets";

// Calls `frame(dt)` once per display refresh, dt in seconds since the last call, until it
// returns false; then calls `ended` once. Returns at once: the browser runs the loop.
void runFrameLoop(std::function<bool(float dt)> frame, std::function<void()> ended);

// The page's calls into the game: muffora_call(name, argument) answers with
// `handler(argument)` for the handler served under `name` (page.js: "command" for
// window.muffora.command, "point" for window.muffora.pointOf).
void serve(const std::string& name, std::function<std::string(const std::string& argument)> handler);

// Runs `hidden` whenever the page goes out of sight (another tab, the home screen, leaving).
void onPageHidden(std::function<void()> hidden);

// Tells the page the game has ended (the page offers to start it again), or could not start.
void gameEnded();
void bootFailed(const std::vector<std::string>& errors);

}  // namespace plat::web
