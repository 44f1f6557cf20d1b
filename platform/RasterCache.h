// Rasterised art kept on disk between runs, so a picture drawn once is never rasterised
// again until its SVG changes: each raster is filed under its picture's name and pixel size,
// with a key made from the SVG file's bytes, and read back only when the key still matches.
// The SVG's own size is kept the same way, for the art check at start-up. The cache is a
// help, never a source: a missing, stale, foreign or damaged file is a miss, and a file that
// cannot be written is skipped.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Platform.h"

namespace plat {

class RasterCache {
public:
    // Pictures of one name are kept at this many pixel sizes at most; the oldest go first.
    static constexpr int kMaxSizesPerPicture = 4;

    // An empty folder keeps nothing.
    explicit RasterCache(std::string folder);
    const std::string& folder() const { return folder_; }
    bool enabled() const { return !folder_.empty(); }

    // rasterizeSvgTo() through the cache: read back when `name` was rasterised at that size
    // from the same SVG, else rasterised and kept.
    bool rasterize(const std::string& name, const std::string& svgPath, int width, int height, Image& out,
                   std::string& error) const;
    // svgSize() through the cache: a size kept from the same SVG was read from a file that
    // parsed, so it needs no second parse.
    bool svgSize(const std::string& name, const std::string& svgPath, float& width, float& height,
                 std::string& error) const;

    // The key of an SVG file's bytes; false when the file cannot be read.
    static bool keyOf(const std::string& svgPath, uint64_t& key);

    // The raster of `name` at `width` x `height` made from the SVG with `key`.
    bool load(const std::string& name, uint64_t key, int width, int height, Image& out) const;
    void store(const std::string& name, uint64_t key, const Image& image) const;

    // The SVG's own size, as svgSize() read it from the SVG with `key`.
    bool loadSize(const std::string& name, uint64_t key, float& width, float& height) const;
    void storeSize(const std::string& name, uint64_t key, float width, float height) const;

private:
    std::string rasterPath(const std::string& name, int width, int height) const;
    std::string sizePath(const std::string& name) const;
    void prune(const std::string& name, const std::string& written) const;
    std::string folder_;
};

// The folder the game caches into: XDG cache home + "/muffora/art"; empty where nothing
// outlives the run (the browser).
std::string defaultArtCacheDir();

}  // namespace plat
