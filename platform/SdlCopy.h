// Copies an SDL surface into a straight-alpha RGBA image (SDL's blend mode works with
// straight alpha, so no conversion of the alpha itself is needed).
#pragma once

#include <SDL.h>

#include "platform/Platform.h"

namespace plat {

bool surfaceToImage(SDL_Surface* surface, Image& out);

}  // namespace plat
