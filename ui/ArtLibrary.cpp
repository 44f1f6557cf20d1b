// The art library: picture names to SVG files, their own sizes, and their textures rasterised
// once at the screen's scale.
#include "ui/ArtLibrary.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <thread>

#include "engine/Engine.h"
#include "engine/PerContext.h"
#include "ui/RasterQueue.h"

namespace ui {

namespace {

// Turns picture names into textures, keeping for each name a short list of rasters by scale and
// pixel size. Rasters come from two paths: `prefetch()` and `hurry()` queue jobs whose results
// `upload()` makes into textures, while `texture()` returns a held one, claims a queued one or
// rasterises on the spot. Failures are recorded with id -1, so they are not tried again at that
// size and scale. When the disk cache is enabled, large textures are counted against a budget, and
// `beginFrame()` has to advance the frame number for the oldest ones to be told from those in use.
struct ArtInUse {
    ArtLibrary* library = nullptr;
};

bool plainName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    // The explicit length 3 keeps the NUL in the set; without it the string would end after the
    // backslash.
    return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

}  // namespace

ArtLibrary* art() {
    ArtInUse* in = eng::PerContext<ArtInUse>::here();
    return in ? in->library : nullptr;
}

// The pointer is not owned: the library must outlive its use through `art()`. With no slot for the
// current context the call does nothing.
void setArt(ArtLibrary* lib) {
    if (ArtInUse* in = eng::PerContext<ArtInUse>::here()) in->library = lib;
}

ArtLibrary::ArtLibrary(std::string folder) : folder_(std::move(folder)) {}

// Defined here because the header only declares `RasterQueue`, and destroying the `unique_ptr`
// needs the full type.
ArtLibrary::~ArtLibrary() = default;

const std::vector<std::string>& ArtLibrary::names() const {
    if (listed_) return names_;
    // Set before the scan, so a folder that cannot be opened gives an empty list once and is not
    // scanned again.
    listed_ = true;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ec))
        if (entry.path().extension() == ".svg") names_.push_back(entry.path().stem().string());
    std::sort(names_.begin(), names_.end());
    return names_;
}

void ArtLibrary::startWorkers() {
    if (queue_) return;
    const unsigned cores = std::thread::hardware_concurrency();
    // One core is left to the main thread: 8 cores give 7, cut to 4 workers; 1 core, or 0 when the
    // count is unknown, gives 1.
    const int workers = static_cast<int>(std::clamp(cores > 1 ? cores - 1 : 1u, 1u, kMaxWorkers));
    queue_ = std::make_unique<RasterQueue>(workers, cache_);
}

void ArtLibrary::drawOnDemand() {
    startWorkers();
    onDemand_ = true;
}

void ArtLibrary::prefetch(const std::vector<Want>& wants, float scale) {
    startWorkers();
    for (const Want& w : wants) {
        float ow = 0.f, oh = 0.f;
        if (w.width <= 0 || w.height <= 0 || !size(w.name, ow, oh)) continue;
        // A recorded failure counts as held too, so a broken picture is not queued again at the
        // same size.
        if (auto it = textures_.find(w.name);
            it != textures_.end() && holds(it->second, scale, w.width, w.height))
            continue;
        queue_->add({w.name, path(w.name), w.width, w.height, scale});
    }
}

void ArtLibrary::upload(plat::Video& video, size_t budget) {
    if (!queue_) return;
    // Without threads nothing else runs the jobs, so each call makes one itself.
    if (!queue_->threaded()) queue_->runOne();
    size_t spent = 0;
    RasterQueue::Done d;
    while (spent < budget && queue_->takeDone(d)) {
        // The extra 1 makes a failed raster with no pixels still use up budget. The check comes
        // before the take, so with any budget above zero a raster larger than the whole budget
        // still gets through, alone.
        spent += d.image.rgba.size() + 1;
        std::vector<Raster>& list = textures_[d.job.name];
        if (list.capacity() < kMaxSizes) list.reserve(kMaxSizes);
        // `texture()` may have made this size while the job was under way; a second texture would
        // be a duplicate.
        if (holds(list, d.job.scale, d.job.width, d.job.height)) continue;
        const size_t bytes = d.image.rgba.size();
        // With 14 MiB held, a 4 MiB raster would make 18 against a budget of 16, so it gets no
        // texture now.
        if (d.ok && budgeted() && screenSized(bytes) && textureBytes_ + bytes > kTextureBudget) {
            gaveBack_ = true;  // kept on disk until it is drawn
            continue;
        }
        // `used` stays 0 until the picture is drawn, so textures made ahead are the first to go
        // when the budget is exceeded.
        Raster r{-1, d.job.scale, d.job.width, d.job.height};
        r.id = textureFrom(video, d.job.name, d.ok ? &d.image : nullptr, d.error);
        count(r);
        list.push_back(r);
    }
}

void ArtLibrary::finishPrefetch(plat::Video& video) {
    while (queue_ && queue_->pending() > 0) {
        queue_->waitIdle();
        upload(video, static_cast<size_t>(-1));
    }
}

void ArtLibrary::hurry(const std::string& name, float scale, int pixelW, int pixelH) {
    if (!queue_ || !queue_->threaded()) return;
    auto it = textures_.find(name);
    if (it != textures_.end()) {
        if (holds(it->second, scale, pixelW, pixelH)) return;
        // Drawn at many sizes: it is drawn from its own size (see texture()).
        float ownW = 0.f, ownH = 0.f;
        // Must follow the same fallback as `texture()`, or the workers would make a size that is
        // then not asked for.
        if (it->second.size() >= kMaxSizes && size(name, ownW, ownH)) {
            pixelW = pixels(ownW, scale);
            pixelH = pixels(ownH, scale);
            if (holds(it->second, scale, pixelW, pixelH)) return;
        }
    }
    // Never asked for, given back or left on disk: asked for now, at the front.
    if (exists(name)) queue_->add({name, path(name), pixelW, pixelH, scale});
    queue_->hurry(name, pixelW, pixelH, scale);
}

size_t ArtLibrary::prefetching() const { return queue_ ? queue_->pending() : 0; }

int ArtLibrary::textureFrom(plat::Video& video, const std::string& name, const plat::Image* image,
                            const std::string& error) {
    if (!image) {
        reportMissing(name, error);
        return -1;
    }
    const int id = video.createTexture(*image);
    if (id < 0) reportMissing(name, "no texture for it");
    return id;
}

std::string ArtLibrary::path(const std::string& name) const {
    return (std::filesystem::path(folder_) / (name + ".svg")).string();
}

// Both answers are remembered, so a file added after the first question stays unknown. The name is
// checked before the path is built, which keeps the look-up inside the folder.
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
        // A failure is stored as 0 x 0, so a broken file is read only once; `w` and `h` are then
        // left untouched.
        if (!exists(name) || !cache_.svgSize(name, path(name), fw, fh, error)) fw = fh = 0.f;
        it = sizes_.emplace(name, std::make_pair(fw, fh)).first;
    }
    if (!(it->second.first > 0.f && it->second.second > 0.f)) return false;
    w = it->second.first;
    h = it->second.second;
    return true;
}

int ArtLibrary::pixels(float layout, float scale) {
    const float p = std::round(layout * scale);
    // 100 at scale 1.5 gives 150, and 0.2 rounds to 0 and becomes 1. The limits are tested before
    // the cast because converting a float beyond int's range is undefined.
    return p >= 1.f ? (p < 65536.f ? static_cast<int>(p) : 65536) : 1;
}

int ArtLibrary::texture(plat::Video& video, const std::string& name, float scale) {
    float w = 0.f, h = 0.f;
    if (!size(name, w, h)) {
        reportMissing(name);
        return -1;
    }
    return texture(video, name, scale, pixels(w, scale), pixels(h, scale));
}

int ArtLibrary::texture(plat::Video& video, const std::string& name, float scale, int pixelW, int pixelH) {
    auto it = textures_.find(name);
    if (it == textures_.end()) it = textures_.emplace(name, std::vector<Raster>{}).first;
    std::vector<Raster>& list = it->second;
    for (Raster& r : list)
        if (r.at(scale, pixelW, pixelH)) {
            r.used = frame_;
            return r.id;
        }
    // The screen changed size: the picture is drawn again at the new scale.
    std::erase_if(list, [&](const Raster& r) {
        // Entries of another scale go whether or not they have a texture, so a picture that failed
        // gets a new try at the new scale.
        if (r.scale == scale) return false;
        if (r.id >= 0) video.destroyTexture(r.id);
        textureBytes_ -= r.bytes;
        return true;
    });
    float ownW = 0.f, ownH = 0.f;
    const bool known = size(name, ownW, ownH);
    if (known && list.size() >= kMaxSizes) {
        // Drawn at many sizes (a size that changes): one texture at its own size serves them all.
        const int w = pixels(ownW, scale), h = pixels(ownH, scale);
        // The inner call asks for exactly the own size, so it cannot recurse again; it may add
        // that size as a fifth entry.
        if (pixelW != w || pixelH != h) return texture(video, name, scale, w, h);
    }
    Raster r;
    r.scale = scale;
    r.width = pixelW;
    r.height = pixelH;
    r.used = frame_;
    if (!exists(name) || !known) {
        reportMissing(name);
    } else {
        // Asked for ahead: that raster alone is waited for (or made here when no worker has it yet).
        RasterQueue::Done d;
        if (queue_ && queue_->claim(name, pixelW, pixelH, scale, d)) {
            r.id = textureFrom(video, name, d.ok ? &d.image : nullptr, d.error);
        } else {
            plat::Image img;
            std::string error;
            const bool ok = cache_.rasterize(name, path(name), pixelW, pixelH, img, error);
            r.id = textureFrom(video, name, ok ? &img : nullptr, error);
        }
    }
    // Counting comes before the budget check below, so the new texture's own bytes are part of the
    // total.
    count(r);
    if (list.capacity() < kMaxSizes) list.reserve(kMaxSizes);
    list.push_back(r);
    const int id = r.id;  // `list` may lose entries below, never this one: it is drawn now
    if (budgeted() && textureBytes_ > kTextureBudget) keepToBudget(video);
    return id;
}

bool ArtLibrary::holds(const std::vector<Raster>& list, float scale, int pixelW, int pixelH) {
    return std::any_of(list.begin(), list.end(),
                       [&](const Raster& r) { return r.at(scale, pixelW, pixelH); });
}

void ArtLibrary::count(Raster& r) {
    // 1024 x 768 x 4 is exactly 3 MiB and is counted. Anything smaller keeps `bytes` at 0, so
    // taking `bytes` off the total later is right for every entry. The casts come first to keep
    // the product out of int.
    const size_t bytes = static_cast<size_t>(r.width) * static_cast<size_t>(r.height) * 4;
    if (r.id >= 0 && screenSized(bytes)) r.bytes = bytes;
    textureBytes_ += r.bytes;
}

// Each round searches all the lists for the counted texture drawn longest ago and drops it: 18 MiB
// with a 4 MiB oldest ends at 14. Textures used in the current frame are passed over, so the total
// may stay above the budget.
void ArtLibrary::keepToBudget(plat::Video& video) {
    while (textureBytes_ > kTextureBudget) {
        std::vector<Raster>* oldestList = nullptr;
        size_t oldest = 0;
        for (auto& [name, list] : textures_)
            for (size_t i = 0; i < list.size(); ++i)
                if (list[i].id >= 0 && list[i].bytes > 0 && list[i].used < frame_ &&
                    (!oldestList || list[i].used < (*oldestList)[oldest].used)) {
                    oldestList = &list;
                    oldest = i;
                }
        if (!oldestList) return;  // everything held is drawn in this frame
        video.destroyTexture((*oldestList)[oldest].id);
        textureBytes_ -= (*oldestList)[oldest].bytes;
        oldestList->erase(oldestList->begin() + static_cast<std::ptrdiff_t>(oldest));
        gaveBack_ = true;
    }
}

void ArtLibrary::reportMissing(const std::string& name, const std::string& why) {
    // The context is tested first, so a name is not marked as reported when there is no log to
    // write to.
    if (!eng::hasCurrent() || !reported_.insert(name).second) return;
    if (why.empty())
        eng::current().log().error("Unknown picture '" + name + "'");
    else
        eng::current().log().error("Cannot draw picture '" + name + "': " + why);
}

void ArtLibrary::releaseTextures(plat::Video& video) {
    for (auto& [name, list] : textures_)
        for (const Raster& r : list)
            if (r.id >= 0) video.destroyTexture(r.id);
    // Recorded failures go too, so every picture is made afresh when next asked for; the known
    // sizes stay.
    textures_.clear();
    textureBytes_ = 0;
}

}  // namespace ui
