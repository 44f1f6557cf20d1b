// The recording video and the raw SDL replay of a recorded frame.
#include "bench/DrawRecorder.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace bench {

// Notes what a frame asks of the video while the wrapped video still does the work, then repeats
// those calls with SDL alone. RecordingVideo keeps a copy of each created picture by texture id
// and, while recording, the calls since the last clear. RawReplay copies the calls and builds its
// own textures when constructed, so the frame must be fully recorded by then. After that, frame
// needs nothing from the recorder.
int RecordingVideo::createTexture(const plat::Image& img) {
    const int id = inner_->createTexture(img);
    if (id < 0) return id;
    // Ids index the list directly, so it grows to reach the new one: id 5 needs six slots. Slots
    // never filled stay null.
    if (images_.size() <= static_cast<size_t>(id)) images_.resize(static_cast<size_t>(id) + 1);
    images_[static_cast<size_t>(id)] = std::make_unique<plat::Image>(img);
    return id;
}

// Gives null for a negative id, one past the end or one never created. Destroying a texture leaves
// its copy here, so a recorded draw can still find its picture until the id is reused.
const plat::Image* RecordingVideo::image(int id) const {
    return id >= 0 && static_cast<size_t>(id) < images_.size() ? images_[static_cast<size_t>(id)].get()
                                                               : nullptr;
}

void RecordingVideo::clear(uint8_t r, uint8_t g, uint8_t b) {
    if (recording_) {
        // A clear marks the start of a frame, so the list holds one frame at most as long as each
        // frame begins with one.
        calls_.clear();
        calls_.push_back({Call::Kind::Clear, {}, 0, 0, 0, 0, r, g, b, 255});
    }
    inner_->clear(r, g, b);
}

void RecordingVideo::fillRect(float x, float y, float w, float h, uint8_t r, uint8_t g, uint8_t b,
                              uint8_t a) {
    if (recording_) calls_.push_back({Call::Kind::Fill, {}, x, y, w, h, r, g, b, a});
    inner_->fillRect(x, y, w, h, r, g, b, a);
}

void RecordingVideo::draw(const plat::DrawCmd& cmd) {
    if (recording_) calls_.push_back({Call::Kind::Draw, cmd});
    inner_->draw(cmd);
}

namespace {

// Turns a fraction of the picture into a whole texel position from 0 to `size`. NaN and infinities
// count as 0, and 0.3 of 64 is 19.2, which gives 19.
int fraction(float f, int size) {
    return static_cast<int>(
        std::lround(std::clamp(std::isfinite(f) ? f : 0.f, 0.f, 1.f) * static_cast<float>(size)));
}

}  // namespace

RawReplay::RawReplay(const RecordingVideo& recorded, int width, int height) {
    target_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = SDL_CreateSoftwareRenderer(target_);
    calls_ = recorded.calls();
    std::map<int, SDL_Texture*> made;
    for (const auto& c : calls_) {
        if (c.kind != RecordingVideo::Call::Kind::Draw || made.count(c.cmd.texture)) continue;
        const plat::Image* img = recorded.image(c.cmd.texture);
        SDL_Texture* t = nullptr;
        if (img) {
            // This surface borrows the recorded pixels without copying them; the conversion below
            // makes a separate ARGB surface. Both can go once the texture has been created from
            // it.
            SDL_Surface* s =
                SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(img->rgba.data()), img->width,
                                                   img->height, 32, img->width * 4, SDL_PIXELFORMAT_RGBA32);
            SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
            t = SDL_CreateTextureFromSurface(renderer_, argb);
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            SDL_FreeSurface(argb);
            SDL_FreeSurface(s);
            textures_.push_back(t);
        }
        // A missing picture is stored as null too, so its id is not looked up again.
        made[c.cmd.texture] = t;
    }
    // Each call as the game's video turns it into SDL's terms, worked out once: the replay
    // itself is SDL's work alone.
    for (const auto& c : calls_) {
        if (c.kind != RecordingVideo::Call::Kind::Draw) continue;
        const plat::DrawCmd& d = c.cmd;
        SDL_Texture* t = made[d.texture];
        if (!t) {
            // An empty entry keeps copies_ in step with the Draw calls; without it each later draw
            // in frame would use its neighbour's data.
            copies_.push_back({});
            continue;
        }
        int tw = 0, th = 0;
        SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
        const int sx = fraction(d.srcX, tw), sy = fraction(d.srcY, th);
        const auto alpha = static_cast<uint8_t>(std::lround(std::clamp(d.alpha, 0.f, 1.f) * 255.f));
        // Sizes are differences of rounded edges, so neighbouring regions meet exactly. Halves of
        // a 5-texel picture span 0 to 3 and 3 to 5, whereas rounding each 2.5 width alone would
        // give 3 and 3.
        copies_.push_back({t, sx, sy, fraction(d.srcX + d.srcW, tw) - sx, fraction(d.srcY + d.srcH, th) - sy,
                           d.x, d.y, d.w, d.h, d.angle, alpha, d.r, d.g, d.b, d.flipX});
    }
}

RawReplay::~RawReplay() {
    // Textures belong to the renderer and the renderer draws into the surface, so they are
    // released in that order.
    for (SDL_Texture* t : textures_) SDL_DestroyTexture(t);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (target_) SDL_FreeSurface(target_);
}

void RawReplay::frame() {
    size_t copy = 0;
    for (const auto& c : calls_) {
        switch (c.kind) {
            case RecordingVideo::Call::Kind::Clear:
                SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
                SDL_RenderClear(renderer_);
                break;
            case RecordingVideo::Call::Kind::Fill: {
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
                const SDL_FRect rect{c.x, c.y, c.w, c.h};
                SDL_RenderFillRectF(renderer_, &rect);
                break;
            }
            case RecordingVideo::Call::Kind::Draw: {
                if (copy >= copies_.size()) break;
                const Copy& k = copies_[copy++];
                // The cursor has already advanced, so a draw with nothing to show is skipped
                // without shifting the ones after it.
                if (!k.texture || k.alpha == 0 || k.sw <= 0 || k.sh <= 0) break;
                // Alpha and colour are state of the texture, which several draws may share, so
                // both are set before each copy.
                SDL_SetTextureAlphaMod(k.texture, k.alpha);
                SDL_SetTextureColorMod(k.texture, k.r, k.g, k.b);
                const SDL_Rect src{k.sx, k.sy, k.sw, k.sh};
                const SDL_FRect dst{k.x, k.y, k.w, k.h};
                SDL_RenderCopyExF(renderer_, k.texture, &src, &dst, k.angle, nullptr,
                                  k.flip ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
                break;
            }
        }
    }
    // SDL may queue render commands; flushing makes the drawing happen within this call.
    SDL_RenderFlush(renderer_);
}

}  // namespace bench
