// The art library: pictures by name, their own sizes and their textures.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/Platform.h"
#include "platform/RasterCache.h"

namespace ui {

// Pictures by name: assets/art/NAME.svg rasterised once at the screen's scale.
class ArtLibrary {
public:
    explicit ArtLibrary(std::string folder);
    ~ArtLibrary();
    // Names are plain file names inside the folder: a name with a path separator is unknown.
    bool exists(const std::string& name) const;
    // The picture's own size in layout units (from the SVG), false if unknown.
    bool size(const std::string& name, float& w, float& h) const;
    // The size of a picture already read elsewhere (the check at load), so it is not read again.
    void noteSize(const std::string& name, float w, float h) { sizes_[name] = {w, h}; }
    // The renderer's texture for the picture at the screen's `scale`, rasterised on first use
    // at its own size, -1 on failure.
    int texture(plat::Video& video, const std::string& name, float scale);
    // The same rasterised to exactly `pixelW` x `pixelH` screen pixels, the size it is drawn
    // at, so drawing copies it without scaling. A picture keeps one texture per size it is
    // drawn at (a few at most; past that it is drawn scaled from its own size), until the
    // screen's scale changes.
    int texture(plat::Video& video, const std::string& name, float scale, int pixelW, int pixelH);
    // The pixel size a layout size is rasterised and drawn at on a screen of `scale`.
    static int pixels(float layout, float scale);
    const std::string& folder() const { return folder_; }
    // Rasters and sizes are kept in `cacheFolder` between runs (none by default); set before
    // the first picture is asked for.
    void setCacheFolder(std::string cacheFolder) { cache_ = plat::RasterCache(std::move(cacheFolder)); }
    const plat::RasterCache& cache() const { return cache_; }
    std::string path(const std::string& name) const;
    // One error line per unknown or broken picture name, however often it is asked for.
    void reportMissing(const std::string& name, const std::string& why = "");
    // Gives the textures back to `video` (before the video goes).
    void releaseTextures(plat::Video& video);

    // Every picture name of the folder (its SVG files), sorted.
    const std::vector<std::string>& names() const;

    // A picture at a pixel size, to be rasterised ahead of its first showing.
    struct Want {
        std::string name;
        int width = 0, height = 0;
    };
    // Rasterises `wants` ahead, in that order, in worker threads where there are threads
    // (else a few each frame in upload()), at the screen's `scale`. A picture drawn before
    // its raster is ready waits for that one raster only.
    void prefetch(const std::vector<Want>& wants, float scale);
    // The main thread, once a frame: textures for the rasters finished since, `budget` bytes
    // of pixels at most (one raster at least, when any is finished).
    void upload(plat::Video& video, size_t budget);
    // A frame is about to draw `name` at that size: its raster, when still queued, is made
    // next (side by side with the frame's other pictures), before the rest asked for ahead.
    void hurry(const std::string& name, float scale, int pixelW, int pixelH);
    // Waits for every raster asked for and makes its texture.
    void finishPrefetch(plat::Video& video);
    // Rasters asked for and not yet textures.
    size_t prefetching() const;
    // A frame begins: the textures it draws are the newest in use.
    void beginFrame() { ++frame_; }
    // Whether a picture drawn now may find no texture ready (rasters under way, or textures
    // given back to keep within the budget).
    bool mayWait() const { return onDemand_ || gaveBack_ || prefetching() > 0; }
    // Nothing is rasterised ahead (a run that draws only now and then: a screenshot, a
    // photo), but what a frame draws for the first time is rasterised side by side on the
    // workers.
    void drawOnDemand();
    size_t screenTextureBytes() const { return textureBytes_; }

private:
    struct Raster {
        int id = -1;  // -1: the picture could not be made (not retried at this scale)
        float scale = 0.f;
        int width = 0, height = 0;  // pixels
        size_t bytes = 0;           // of the texture, when it is screen-sized (counted in the budget)
        uint64_t used = 0;          // the frame it was last drawn in
        bool at(float s, int w, int h) const { return scale == s && width == w && height == h; }
    };
    // Whether `list` has a raster of that scale and pixel size.
    static bool holds(const std::vector<Raster>& list, float scale, int pixelW, int pixelH);
    // Counts a texture just made in the budget, when it is screen-sized.
    void count(Raster& r);
    static constexpr size_t kMaxSizes = 4;
    // With rasters kept on disk, screen-sized textures (a background, a backdrop: each comes
    // and goes with its screen) beyond this many bytes are given back, those drawn longest ago
    // first, and made again from the disk when drawn again; such pictures rasterised ahead
    // past the budget are kept on disk only. Smaller pictures (an animation's frames, a
    // leaf's sides, which change within a screen) always keep their textures, and without
    // the disk every texture is kept.
    static constexpr size_t kScreenSized = 3u << 20;
    static constexpr size_t kTextureBudget = 16u << 20;
    static bool screenSized(size_t bytes) { return bytes >= kScreenSized; }
    size_t textureBytes_ = 0;  // of screen-sized textures
    uint64_t frame_ = 1;
    bool gaveBack_ = false;  // a texture was given back or a raster left on disk
    bool onDemand_ = false;
    void startWorkers();
    // Screen-sized textures not drawn this frame go until the budget holds.
    void keepToBudget(plat::Video& video);
    bool budgeted() const { return cache_.enabled(); }
    static constexpr unsigned kMaxWorkers = 4;
    std::string folder_;
    plat::RasterCache cache_{""};
    std::map<std::string, std::vector<Raster>> textures_;
    mutable std::map<std::string, std::pair<float, float>> sizes_;
    mutable std::map<std::string, bool> exists_;
    std::set<std::string> reported_;
    mutable std::vector<std::string> names_;
    mutable bool listed_ = false;
    std::unique_ptr<class RasterQueue> queue_;
    // Makes the texture of a finished raster, or reports why there is none.
    int textureFrom(plat::Video& video, const std::string& name, const plat::Image* image,
                    const std::string& error);
};

// The art library of the current run (engine/Context.h), null when none is set: the app sets
// its own at boot, a test its own.
ArtLibrary* art();
void setArt(ArtLibrary* lib);

}  // namespace ui
