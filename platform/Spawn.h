// Starting desktop programs (the web opener, the mail handoff): the arguments go to the
// program as a list, never through a shell, and finished programs are collected.
#pragma once

#include <string>
#include <vector>

namespace plat {

// The program that `name` starts: itself when it holds a '/', else the first executable of
// that name in PATH. False when there is none.
bool findProgram(const std::string& name, std::string& path);

// Starts `program` (found through PATH unless it holds a '/') with `args` as its arguments,
// each one passed as it is. Does not wait for it. False with `error` filled when it cannot
// start.
bool spawnProgram(const std::string& program, const std::vector<std::string>& args, std::string& error);

// Waits until every program started so far has ended (shutdown and tests).
void waitForPrograms();

}  // namespace plat
