// The art library: picture names to SVG files, their own sizes, and their textures rasterised
// once at the screen's scale.
#include "ui/ArtLibrary.h"

#include <filesystem>

#include "engine/Engine.h"
#include "engine/PerContext.h"

namespace ui {

namespace {

struct ArtInUse {
    ArtLibrary* library = nullptr;
};

bool plainName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

}  // namespace

ArtLibrary* art() {
    ArtInUse* in = eng::PerContext<ArtInUse>::here();
    return in ? in->library : nullptr;
}

void setArt(ArtLibrary* lib) {
    if (ArtInUse* in = eng::PerContext<ArtInUse>::here()) in->library = lib;
}

ArtLibrary::ArtLibrary(std::string folder) : folder_(std::move(folder)) {}

std::string ArtLibrary::path(const std::string& name) const {
    return (std::filesystem::path(folder_) / (name + ".svg")).string();
}

bool ArtLibrary::exists(const std::string& name) const {
    auto it = exists_.find(name);
    if (it != exists_.end()) return it->second;
    std::error_code ec;
    const bool found = plainName(name) && std::filesystem::is_regular_file(path(name), ec);
    exists_[name] = found;
    return found;
}

bool ArtLibrary::size(const std::string& name, float& w, float& h) const {
    auto it = sizes_.find(name);
    if (it == sizes_.end()) {
        float fw = 0.f, fh = 0.f;
        std::string error;
        if (!exists(name) || !plat::svgSize(path(name), fw, fh, error)) fw = fh = 0.f;
        it = sizes_.emplace(name, std::make_pair(fw, fh)).first;
    }
    if (!(it->second.first > 0.f && it->second.second > 0.f)) return false;
    w = it->second.first;
    h = it->second.second;
    return true;
}

int ArtLibrary::texture(plat::Video& video, const std::string& name, float scale) {
    auto it = textures_.find(name);
    if (it != textures_.end()) {
        if (it->second.scale == scale) return it->second.id;
        // The screen changed size: draw the picture again at the new scale.
        if (it->second.id >= 0) video.destroyTexture(it->second.id);
        textures_.erase(it);
    }
    Raster r;
    r.scale = scale;
    if (!exists(name)) {
        reportMissing(name);
    } else {
        plat::Image img;
        std::string error;
        if (!plat::rasterizeSvg(path(name), scale, img, error))
            reportMissing(name, error);
        else if ((r.id = video.createTexture(img)) < 0)
            reportMissing(name, "no texture for it");
    }
    textures_[name] = r;
    return r.id;
}

void ArtLibrary::reportMissing(const std::string& name, const std::string& why) {
    if (!eng::hasCurrent() || !reported_.insert(name).second) return;
    if (why.empty())
        eng::current().log().error("Unknown picture '" + name + "'");
    else
        eng::current().log().error("Cannot draw picture '" + name + "': " + why);
}

void ArtLibrary::releaseTextures(plat::Video& video) {
    for (auto& [name, r] : textures_)
        if (r.id >= 0) video.destroyTexture(r.id);
    textures_.clear();
}

}  // namespace ui
