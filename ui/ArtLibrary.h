// The art library: pictures by name, their own sizes and their textures.
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>

#include "platform/Platform.h"

namespace ui {

// Pictures by name: assets/art/NAME.svg rasterised once at the screen's scale.
class ArtLibrary {
public:
    explicit ArtLibrary(std::string folder);
    // Names are plain file names inside the folder: a name with a path separator is unknown.
    bool exists(const std::string& name) const;
    // The picture's own size in layout units (from the SVG), false if unknown.
    bool size(const std::string& name, float& w, float& h) const;
    // The renderer's texture for the picture (rasterised on first use), -1 on failure.
    int texture(plat::Video& video, const std::string& name, float scale);
    const std::string& folder() const { return folder_; }
    std::string path(const std::string& name) const;
    // One error line per unknown or broken picture name, however often it is asked for.
    void reportMissing(const std::string& name, const std::string& why = "");
    // Gives the textures back to `video` (before the video goes).
    void releaseTextures(plat::Video& video);

private:
    struct Raster {
        int id = -1;  // -1: the picture could not be made (not retried at this scale)
        float scale = 0.f;
    };
    std::string folder_;
    std::map<std::string, Raster> textures_;
    mutable std::map<std::string, std::pair<float, float>> sizes_;
    mutable std::map<std::string, bool> exists_;
    std::set<std::string> reported_;
};

// The art library of the current run (engine/Context.h), null when none is set: the app sets
// its own at boot, a test its own.
ArtLibrary* art();
void setArt(ArtLibrary* lib);

}  // namespace ui
