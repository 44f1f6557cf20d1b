// The SDL window and renderer, or the software renderer on an off-screen surface when there
// is no display. Window frames are drawn into a target texture so a capture can read the
// frame drawn last even after it was presented. Textures, the off-screen surface and the
// target are made in the renderer's own pixel format, so drawing takes SDL's fast paths with
// no conversion per pixel.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/GpuDisplay.h"
#include "platform/Platform.h"
#include "platform/SdlCopy.h"

namespace plat {

namespace {

constexpr int maxScreenSide = 16384;
// SDL's software renderer blends and copies ARGB8888 on its fast paths.
constexpr Uint32 kSoftwareFormat = SDL_PIXELFORMAT_ARGB8888;
constexpr size_t kKeptConversion = 1 << 20;  // bytes of conversion room kept between textures

// RGBA bytes into little-endian ARGB8888 words (B, G, R, A bytes): red and blue change places.
// SDL's own conversion takes its general path for this pair, several times slower.
void swapRedBlue(const uint8_t* from, uint8_t* to, size_t pixels) {
    for (size_t i = 0; i < pixels; ++i) {
        uint32_t p;
        std::memcpy(&p, from + i * 4, 4);
        p = (p & 0xff00ff00u) | ((p >> 16) & 0xffu) | ((p & 0xffu) << 16);
        std::memcpy(to + i * 4, &p, 4);
    }
}

// The first 32-bit format with alpha the renderer lists: the one its textures use natively.
Uint32 nativeFormat(SDL_Renderer* r) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(r, &info) == 0)
        for (Uint32 i = 0; i < info.num_texture_formats; ++i) {
            const Uint32 f = info.texture_formats[i];
            if (SDL_BITSPERPIXEL(f) == 32 && SDL_ISPIXELFORMAT_ALPHA(f) && !SDL_ISPIXELFORMAT_FOURCC(f))
                return f;
        }
    return kSoftwareFormat;
}

class SdlVideo;
SdlVideo* activeWindow = nullptr;  // the window that pollEvents maps pointer positions for

class SdlVideo : public Video {
public:
    // Off-screen: renders into an RGBA surface of the given size.
    static std::unique_ptr<SdlVideo> offscreen(int w, int h, std::string& why) {
        auto v = std::unique_ptr<SdlVideo>(new SdlVideo);
        v->surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, kSoftwareFormat);
        if (!v->surface_) {
            why = std::string("cannot make the off-screen surface: ") + SDL_GetError();
            return nullptr;
        }
        v->renderer_ = SDL_CreateSoftwareRenderer(v->surface_);
        if (!v->renderer_) {
            why = std::string("cannot make the software renderer: ") + SDL_GetError();
            return nullptr;
        }
        v->format_ = kSoftwareFormat;
        v->software_ = true;
        return v;
    }

    // A window; null with `why` filled when there is no usable display.
    static std::unique_ptr<SdlVideo> window(int w, int h, const std::string& title, std::string& why) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            why = std::string("no video: ") + SDL_GetError();
            return nullptr;
        }
        auto v = std::unique_ptr<SdlVideo>(new SdlVideo);
        v->videoInit_ = true;
        const char* driver = SDL_GetCurrentVideoDriver();
        if (driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0)) {
            why = std::string("no display (video driver ") + driver + ")";
            return nullptr;
        }
        v->window_ =
            SDL_CreateWindow(title.empty() ? "Muffora" : title.c_str(), SDL_WINDOWPOS_CENTERED,
                             SDL_WINDOWPOS_CENTERED, w, h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!v->window_) {
            why = std::string("cannot open a window: ") + SDL_GetError();
            return nullptr;
        }
        // SDL_RENDER_DRIVER, when set, chooses the renderer. Otherwise a display with no GPU
        // rendering gets SDL's software renderer, drawing into the window's own shared-memory
        // framebuffer: no GL library is loaded, and the window is up in a fraction of the time.
        const char* chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
        if ((!chosen || !*chosen) && !displayRendersOnGpu(v->window_)) {
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            v->renderer_ = SDL_CreateRenderer(v->window_, -1, SDL_RENDERER_SOFTWARE);
        }
        if (!v->renderer_)
            v->renderer_ =
                SDL_CreateRenderer(v->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        if (!v->renderer_) v->renderer_ = SDL_CreateRenderer(v->window_, -1, SDL_RENDERER_SOFTWARE);
        if (!v->renderer_) {
            why = std::string("cannot make a renderer: ") + SDL_GetError();
            return nullptr;
        }
        v->format_ = nativeFormat(v->renderer_);
        SDL_RendererInfo info{};
        v->software_ =
            SDL_GetRendererInfo(v->renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        v->ensureTarget();
        activeWindow = v.get();
        return v;
    }

    ~SdlVideo() override {
        if (activeWindow == this) activeWindow = nullptr;
        for (SDL_Texture* t : textures_)
            if (t) SDL_DestroyTexture(t);
        if (target_) SDL_DestroyTexture(target_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        if (surface_) SDL_FreeSurface(surface_);
        if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    int width() const override { return outputSize().first; }
    int height() const override { return outputSize().second; }

    // Size in pixels of the mapped window, for pointer scaling.
    SDL_Window* sdlWindow() const { return window_; }

    int createTexture(const Image& img) override {
        if (img.width <= 0 || img.height <= 0 ||
            img.rgba.size() != static_cast<size_t>(img.width) * img.height * 4)
            return -1;
        const bool swap = format_ == SDL_PIXELFORMAT_ARGB8888 && SDL_BYTEORDER == SDL_LIL_ENDIAN;
        // The software renderer's textures are its own pixels: a picture is converted straight
        // into them, with no copy in between.
        const bool direct = software_ && (swap || format_ == SDL_PIXELFORMAT_RGBA32);
        SDL_Texture* t = SDL_CreateTexture(renderer_, format_,
                                           direct ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC,
                                           img.width, img.height);
        if (!t) return -1;
        const int pitch = img.width * 4;
        bool updated = false;
        if (direct) {
            void* into = nullptr;
            int intoPitch = 0;
            if (SDL_LockTexture(t, nullptr, &into, &intoPitch) == 0) {
                for (int y = 0; y < img.height; ++y) {
                    const uint8_t* from = img.rgba.data() + static_cast<size_t>(y) * pitch;
                    uint8_t* to = static_cast<uint8_t*>(into) + static_cast<size_t>(y) * intoPitch;
                    if (swap)
                        swapRedBlue(from, to, static_cast<size_t>(img.width));
                    else
                        std::memcpy(to, from, static_cast<size_t>(pitch));
                }
                SDL_UnlockTexture(t);
                updated = true;
            }
        } else {
            const void* pixels = img.rgba.data();
            if (format_ != SDL_PIXELFORMAT_RGBA32) {
                if (converted_.capacity() < std::min(img.rgba.size(), kKeptConversion))
                    converted_.reserve(kKeptConversion);  // once, for every small picture to come
                converted_.resize(img.rgba.size());
                if (swap) {
                    swapRedBlue(img.rgba.data(), converted_.data(), img.rgba.size() / 4);
                } else if (SDL_ConvertPixels(img.width, img.height, SDL_PIXELFORMAT_RGBA32, img.rgba.data(),
                                             pitch, format_, converted_.data(), pitch) != 0) {
                    SDL_DestroyTexture(t);
                    return -1;
                }
                pixels = converted_.data();
            }
            updated = SDL_UpdateTexture(t, nullptr, pixels, pitch) == 0;
            // Room for small pictures (labels) is kept; a big one's is given back.
            if (converted_.capacity() > kKeptConversion) {
                converted_.clear();
                converted_.shrink_to_fit();
            }
        }
        if (!updated) {
            SDL_DestroyTexture(t);
            return -1;
        }
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        if (!freeIds_.empty()) {
            int id = freeIds_.back();
            freeIds_.pop_back();
            textures_[static_cast<size_t>(id)] = t;
            return id;
        }
        textures_.push_back(t);
        return static_cast<int>(textures_.size()) - 1;
    }

    void destroyTexture(int id) override {
        SDL_Texture* t = texture(id);
        if (!t) return;
        SDL_DestroyTexture(t);
        textures_[static_cast<size_t>(id)] = nullptr;
        freeIds_.push_back(id);
    }

    void clear(uint8_t r, uint8_t g, uint8_t b) override {
        ensureTarget();
        SDL_SetRenderDrawColor(renderer_, r, g, b, 255);
        SDL_RenderClear(renderer_);
    }

    void fillRect(float x, float y, float w, float h, uint8_t r, uint8_t g, uint8_t b, uint8_t a) override {
        if (!(w > 0 && h > 0)) return;
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, r, g, b, a);
        SDL_FRect rect{x, y, w, h};
        SDL_RenderFillRectF(renderer_, &rect);
    }

    void draw(const DrawCmd& cmd) override {
        SDL_Texture* t = texture(cmd.texture);
        if (!t || !(cmd.w > 0 && cmd.h > 0)) return;
        float alpha = std::isfinite(cmd.alpha) ? std::clamp(cmd.alpha, 0.f, 1.f) : 0.f;
        auto alphaMod = static_cast<uint8_t>(std::lround(alpha * 255.f));
        if (alphaMod == 0) return;
        int tw = 0, th = 0;
        SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
        SDL_Rect src{fraction(cmd.srcX, tw), fraction(cmd.srcY, th), 0, 0};
        src.w = fraction(cmd.srcX + cmd.srcW, tw) - src.x;
        src.h = fraction(cmd.srcY + cmd.srcH, th) - src.y;
        if (src.w <= 0 || src.h <= 0) return;
        SDL_SetTextureAlphaMod(t, alphaMod);
        SDL_SetTextureColorMod(t, cmd.r, cmd.g, cmd.b);
        SDL_FRect dst{cmd.x, cmd.y, cmd.w, cmd.h};
        SDL_RenderCopyExF(renderer_, t, &src, &dst, std::isfinite(cmd.angle) ? cmd.angle : 0.0, nullptr,
                          cmd.flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    }

    void present() override {
        if (!window_) {
            SDL_RenderFlush(renderer_);
            return;
        }
        if (target_) {
            SDL_SetRenderTarget(renderer_, nullptr);
            SDL_RenderCopy(renderer_, target_, nullptr, nullptr);
            SDL_RenderPresent(renderer_);
            SDL_SetRenderTarget(renderer_, target_);
        } else {
            SDL_RenderPresent(renderer_);
        }
    }

    bool readPixels(Image& out) override {
        // The screen is opaque; whatever the surface keeps in its alpha is not part of the frame.
        if (!window_) {
            SDL_RenderFlush(renderer_);
            return surfaceToImage(surface_, out, true);
        }
        int w = 0, h = 0;
        if (target_)
            SDL_QueryTexture(target_, nullptr, nullptr, &w, &h);
        else
            SDL_GetRendererOutputSize(renderer_, &w, &h);
        out.width = w;
        out.height = h;
        out.rgba.resize(static_cast<size_t>(w) * h * 4);
        if (w <= 0 || h <= 0 ||
            SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), w * 4) != 0)
            return false;
        for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
        return true;
    }

private:
    SdlVideo() = default;

    std::pair<int, int> outputSize() const {
        if (!window_) return {surface_->w, surface_->h};
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        return {w, h};
    }

    SDL_Texture* texture(int id) const {
        return id >= 0 && static_cast<size_t>(id) < textures_.size() ? textures_[static_cast<size_t>(id)]
                                                                     : nullptr;
    }

    static int fraction(float f, int size) {
        if (!std::isfinite(f)) return 0;
        return static_cast<int>(std::lround(std::clamp(f, 0.f, 1.f) * static_cast<float>(size)));
    }

    // Window frames go into a texture of the output size (remade when the window is resized).
    void ensureTarget() {
        if (!window_ || noTarget_) return;
        auto [w, h] = outputSize();
        if (target_ && w == targetW_ && h == targetH_) return;
        SDL_SetRenderTarget(renderer_, nullptr);
        if (target_) SDL_DestroyTexture(target_);
        target_ = nullptr;
        if (!SDL_RenderTargetSupported(renderer_) || w <= 0 || h <= 0) {
            noTarget_ = w > 0 && h > 0;
            return;
        }
        target_ = SDL_CreateTexture(renderer_, format_, SDL_TEXTUREACCESS_TARGET, w, h);
        if (target_) SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_NONE);  // the frame replaces the window
        if (!target_ || SDL_SetRenderTarget(renderer_, target_) != 0) {
            if (target_) SDL_DestroyTexture(target_);
            target_ = nullptr;
            noTarget_ = true;
            return;
        }
        targetW_ = w;
        targetH_ = h;
    }

    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* target_ = nullptr;
    int targetW_ = 0, targetH_ = 0;
    bool noTarget_ = false;
    bool software_ = false;  // SDL's software renderer: textures are plain surfaces
    bool videoInit_ = false;
    Uint32 format_ = SDL_PIXELFORMAT_ARGB8888;
    std::vector<uint8_t> converted_;  // a picture's pixels in format_, while its texture is made
    std::vector<SDL_Texture*> textures_;
    std::vector<int> freeIds_;
};

// Mouse positions come in window points; the game works in renderer pixels (high-DPI screens).
void windowScale(float& sx, float& sy) {
    sx = sy = 1.f;
    if (!activeWindow || !activeWindow->sdlWindow()) return;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(activeWindow->sdlWindow(), &ww, &wh);
    if (ww > 0 && wh > 0) {
        sx = static_cast<float>(activeWindow->width()) / static_cast<float>(ww);
        sy = static_cast<float>(activeWindow->height()) / static_cast<float>(wh);
    }
}

}  // namespace

std::unique_ptr<Video> makeVideo(int width, int height, bool headless, const std::string& title,
                                 bool& isHeadless, std::string& why) {
    width = std::clamp(width, 1, maxScreenSide);
    height = std::clamp(height, 1, maxScreenSide);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    if (!headless) {
        if (auto v = SdlVideo::window(width, height, title, why)) {
            isHeadless = false;
            return v;
        }
    }
    isHeadless = true;
    std::string offWhy;
    auto v = SdlVideo::offscreen(width, height, offWhy);
    if (!v) why = why.empty() ? offWhy : why + "; " + offWhy;
    return v;
}

void pollEvents(WindowEvents& out) {
    if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
    // One finger at a time drives the pointer; others are ignored until it lifts.
    static bool fingerHeld = false;
    static SDL_FingerID finger = 0;
    float sx = 1.f, sy = 1.f;
    windowScale(sx, sy);
    const float screenW = activeWindow ? static_cast<float>(activeWindow->width()) : 0.f;
    const float screenH = activeWindow ? static_cast<float>(activeWindow->height()) : 0.f;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING:
                out.quit = true;
                break;
            case SDL_KEYDOWN:
                if (!e.key.repeat &&
                    (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE ||
                     e.key.keysym.scancode == SDL_SCANCODE_AC_BACK || e.key.keysym.sym == SDLK_AC_BACK))
                    out.back = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Touches arrive as finger events; SDL's mouse copies of them would double each tap.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                out.pointer.push_back({e.type == SDL_MOUSEBUTTONDOWN ? 0 : 2,
                                       static_cast<float>(e.button.x) * sx,
                                       static_cast<float>(e.button.y) * sy});
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                out.pointer.push_back(
                    {1, static_cast<float>(e.motion.x) * sx, static_cast<float>(e.motion.y) * sy});
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
                int kind = e.type == SDL_FINGERDOWN ? 0 : e.type == SDL_FINGERMOTION ? 1 : 2;
                if (kind == 0) {
                    if (fingerHeld) break;
                    fingerHeld = true;
                    finger = e.tfinger.fingerId;
                } else if (!fingerHeld || e.tfinger.fingerId != finger) {
                    break;
                }
                if (kind == 2) fingerHeld = false;
                out.pointer.push_back({kind, e.tfinger.x * screenW, e.tfinger.y * screenH});
                break;
            }
            default:
                break;
        }
    }
}

}  // namespace plat
