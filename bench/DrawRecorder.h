// The benchmark's view of the game's drawing: a video that passes every call on to the game's
// own and keeps what it was asked (the pictures it was given, the calls of a frame), and the
// same calls replayed with raw SDL on a software renderer like the game's, as the floor.
#pragma once

#include <memory>
#include <vector>

#include "platform/Platform.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace bench {

class RecordingVideo final : public plat::Video {
public:
    explicit RecordingVideo(std::unique_ptr<plat::Video> inner) : inner_(std::move(inner)) {}

    // While on, each call of a frame is kept (cleared at each clear()).
    void record(bool on) { recording_ = on; }

    struct Call {
        enum class Kind { Clear, Fill, Draw } kind;
        plat::DrawCmd cmd;                 // Draw
        float x = 0, y = 0, w = 0, h = 0;  // Fill
        uint8_t r = 0, g = 0, b = 0, a = 0;
    };
    const std::vector<Call>& calls() const { return calls_; }
    const plat::Image* image(int id) const;

    int width() const override { return inner_->width(); }
    int height() const override { return inner_->height(); }
    int createTexture(const plat::Image& img) override;
    void destroyTexture(int id) override { inner_->destroyTexture(id); }
    void clear(uint8_t r, uint8_t g, uint8_t b) override;
    void fillRect(float x, float y, float w, float h, uint8_t r, uint8_t g, uint8_t b, uint8_t a) override;
    void draw(const plat::DrawCmd& cmd) override;
    void present() override { inner_->present(); }
    bool readPixels(plat::Image& out) override { return inner_->readPixels(out); }

private:
    std::unique_ptr<plat::Video> inner_;
    bool recording_ = false;
    std::vector<Call> calls_;
    std::vector<std::unique_ptr<plat::Image>> images_;  // by texture id
};

// A frame's calls with SDL alone: an ARGB8888 software renderer of the same size, a texture
// per picture the frame draws, and per call what the game's video does with SDL.
class RawReplay {
public:
    RawReplay(const RecordingVideo& recorded, int width, int height);
    ~RawReplay();
    RawReplay(const RawReplay&) = delete;
    RawReplay& operator=(const RawReplay&) = delete;
    void frame();

private:
    struct Copy {
        SDL_Texture* texture = nullptr;
        int sx = 0, sy = 0, sw = 0, sh = 0;
        float x = 0, y = 0, w = 0, h = 0, angle = 0;
        uint8_t alpha = 0, r = 0, g = 0, b = 0;
        bool flip = false;
    };
    SDL_Surface* target_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::vector<SDL_Texture*> textures_;
    std::vector<RecordingVideo::Call> calls_;
    std::vector<Copy> copies_;
};

}  // namespace bench
