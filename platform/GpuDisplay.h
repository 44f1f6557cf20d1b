// Whether the display the window is on draws GL with a GPU. Where it does not (an X server
// with no direct rendering, such as Xvfb or a VNC server), a GL renderer would be a software
// rasteriser anyway: slower to start than SDL's own software renderer and some 90 MB bigger.
#pragma once

struct SDL_Window;

namespace plat {

// False only when the window's display is known to have no GPU rendering; true otherwise,
// and on every display this build cannot ask.
bool displayRendersOnGpu(SDL_Window* window);

}  // namespace plat
