// SDL surface to RGBA image, honouring the surface's row pitch; the renderer's own ARGB8888
// frames are copied with a plain byte swap, other formats through SDL's converter.
#include "platform/SdlCopy.h"

#include <SDL.h>

#include <cstring>

namespace plat {

namespace {

// Expects out.rgba to be sized already. The shifts work on the pixel's value, not its bytes in
// memory, so 0x80112233 gives 11 22 33 80 on either byte order, or 11 22 33 ff when opaque.
void argbRows(const SDL_Surface* s, Image& out, bool opaque) {
    const uint32_t alpha = opaque ? 0xff000000u : 0u;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
        uint8_t* dst = out.rgba.data() + static_cast<size_t>(y) * s->w * 4;
        for (int x = 0; x < s->w; ++x) {
            uint32_t px;
            std::memcpy(&px, row + x * 4, 4);  // native-endian 0xAARRGGBB
            px |= alpha;
            dst[x * 4 + 0] = static_cast<uint8_t>(px >> 16);
            dst[x * 4 + 1] = static_cast<uint8_t>(px >> 8);
            dst[x * 4 + 2] = static_cast<uint8_t>(px);
            dst[x * 4 + 3] = static_cast<uint8_t>(px >> 24);
        }
    }
}

}  // namespace

bool surfaceToImage(SDL_Surface* surface, Image& out, bool opaque) {
    if (!surface) return false;
    out.width = surface->w;
    out.height = surface->h;
    out.rgba.resize(static_cast<size_t>(surface->w) * surface->h * 4);
    // Some surfaces have usable pixels only while locked, so both branches run before the unlock
    // and neither returns early.
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    bool ok = true;
    if (surface->format->format == SDL_PIXELFORMAT_ARGB8888) {
        argbRows(surface, out, opaque);
    } else {
        // RGBA32 names the byte order R, G, B, A on any machine. If SDL refuses the conversion,
        // the result is false though `out` already has its new size, so its pixels must not be
        // used.
        ok = SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels,
                               surface->pitch, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), surface->w * 4) == 0;
        if (ok && opaque)
            for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return ok;
}

}  // namespace plat
