// Reads the game's scene files the way a reviewer would, to tell the tests what the scene
// declares (the navigation controller's panels, in array order).
#pragma once

#include <string>
#include <vector>

namespace e2e {

// The state names of the navigation controller's panels, in the order of its "panels" array.
// Empty with `error` filled when the files cannot be read.
std::vector<std::string> panelStates(const std::string& sceneFile, std::string& error);

}  // namespace e2e
