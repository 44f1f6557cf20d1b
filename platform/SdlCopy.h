// Copies an SDL surface into a straight-alpha RGBA image (SDL's blend mode works with
// straight alpha, so no conversion of the alpha itself is needed). For platform/'s own SDL
// code: the surface is only declared here, so the header needs no SDL of its own.
#pragma once

#include "platform/Platform.h"

struct SDL_Surface;

namespace plat {

// `opaque`: every pixel's alpha reads 255 (a screen frame, whatever the surface keeps there).
bool surfaceToImage(SDL_Surface* surface, Image& out, bool opaque = false);

}  // namespace plat
