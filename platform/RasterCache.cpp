/*
 * Looks for a raster or an SVG size in a folder of small files before asking the SVG code for it,
 * and files whatever had to be made. A lookup hashes the SVG's bytes into a key, opens the file
 * named after the picture and accepts it only if magic, key and dimensions agree. Otherwise the
 * result is made afresh and written through a temporary file and a rename, and a raster that was
 * written also trims the same picture's older sizes. Between calls the object holds nothing but
 * the folder's name.
 */
#include "platform/RasterCache.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace plat {

namespace {

namespace fs = std::filesystem;

constexpr char kRasterMagic[8] = {'M', 'F', 'R', 'L', 'E', '3', '2', '\n'};
constexpr char kSizeMagic[8] = {'M', 'F', 'S', 'I', 'Z', 'E', '1', '\n'};

// Goes to disk as raw memory: the fields fill 24 bytes with no padding, in the machine's own byte
// order. A change of layout needs a new magic, or old files would be read by the new rules.
struct RasterHeader {
    char magic[8];
    uint64_t key;
    uint32_t width, height;
};

struct SizeRecord {
    char magic[8];
    uint64_t key;
    float width, height;
};

// Names become file names only when they cannot climb out of the folder or hide.
bool safeName(const std::string& name) {
    // The length limit leaves room for the size, extension and temporary suffix within the 255
    // bytes many file systems allow a name.
    if (name.empty() || name.size() > 200 || name[0] == '.') return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-' || c == '.';
    });
}

// Writes `parts` to a name of this process and thread beside `path`, then renames it into
// place, so a reader never sees half a file and two runs never write into one.
bool writeAtomically(const std::string& path, const void* head, size_t headSize, const void* body,
                     size_t bodySize) {
    static std::atomic<unsigned> counter{0};
    std::error_code ec;
    // The error is not looked at: without the folder, the fopen below fails and the caller gets
    // false.
    fs::create_directories(fs::path(path).parent_path(), ec);
    // The process id tells processes apart, and the counter tells calls within one process apart,
    // threads included.
    const std::string tmp = path + ".tmp" + std::to_string(getpid()) + "-" + std::to_string(++counter);
    bool ok = false;
    if (std::FILE* f = std::fopen(tmp.c_str(), "wb")) {
        ok = std::fwrite(head, 1, headSize, f) == headSize &&
             (bodySize == 0 || std::fwrite(body, 1, bodySize, f) == bodySize);
        // The file is closed even after a short write, and the result counts because buffered
        // bytes may reach a full disk only here.
        ok = std::fclose(f) == 0 && ok;
    }
    if (ok) ok = std::rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) std::remove(tmp.c_str());
    return ok;
}

// Pixels are kept run-length coded, a 32-bit word before each stretch: with its top bit set,
// the next pixel repeated that many times; without, that many pixels as they are. Art is
// mostly flat colour and clear space, so files are an eighth of the pixels' size or less,
// and reading one back is little more than filling memory.
constexpr uint32_t kRunBit = 0x80000000u;
// A run costs two words, so two equal pixels gain nothing by being one and would only break up the
// literals around them.
constexpr size_t kMinRun = 3;

// Pixels from literalAt up to i are waiting to be written as literals; a long enough run flushes
// them first, which keeps the order. The pixels A A A A B C become five words: 0x80000004, A, 2,
// B, C.
void encode(const Image& image, std::vector<uint32_t>& out) {
    const size_t n = image.rgba.size() / 4;
    const uint8_t* bytes = image.rgba.data();
    auto px = [bytes](size_t i) {
        uint32_t p;
        std::memcpy(&p, bytes + i * 4, 4);
        return p;
    };
    out.clear();
    out.reserve(n / 8 + 16);
    size_t literalAt = 0, i = 0;
    auto flushLiterals = [&](size_t end) {
        if (end <= literalAt) return;
        out.push_back(static_cast<uint32_t>(end - literalAt));
        const size_t at = out.size();
        out.resize(at + (end - literalAt));
        std::memcpy(out.data() + at, bytes + literalAt * 4, (end - literalAt) * 4);
    };
    while (i < n) {
        const uint32_t p = px(i);
        size_t j = i + 1;
        while (j < n && px(j) == p && j - i < 0x7fffffffu) ++j;
        if (j - i >= kMinRun) {
            flushLiterals(i);
            out.push_back(kRunBit | static_cast<uint32_t>(j - i));
            out.push_back(p);
            literalAt = j;
        }
        i = j;
        if (i - literalAt >= 0x7fffffffu) {
            flushLiterals(i);
            literalAt = i;
        }
    }
    flushLiterals(n);
}

// False on anything but exactly `n` pixels in well-formed stretches.
bool decode(const uint32_t* in, size_t words, size_t n, uint32_t* px) {
    size_t at = 0, i = 0;
    while (i < words) {
        const uint32_t head = in[i++];
        const size_t count = head & ~kRunBit;
        // `at` never passes n, so the subtraction cannot wrap, and a count too big for the picture
        // is refused before anything is written. A zero count is refused too, as encode() never
        // makes one.
        if (count == 0 || count > n - at) return false;
        if (head & kRunBit) {
            if (i >= words) return false;
            std::fill_n(px + at, count, in[i++]);
        } else {
            if (count > words - i) return false;
            std::memcpy(px + at, in + i, count * 4);
            i += count;
        }
        at += count;
    }
    return at == n;
}

}  // namespace

RasterCache::RasterCache(std::string folder) : folder_(std::move(folder)) {}

bool RasterCache::rasterize(const std::string& name, const std::string& svgPath, int width, int height,
                            Image& out, std::string& error) const {
    uint64_t key = 0;
    // An SVG that cannot be read gets no key and skips the cache, so the call below still runs and
    // decides the outcome.
    const bool keyed = enabled() && keyOf(svgPath, key);
    if (keyed && load(name, key, width, height, out)) return true;
    if (!rasterizeSvgTo(svgPath, width, height, out, error)) return false;
    if (keyed) store(name, key, out);
    return true;
}

bool RasterCache::svgSize(const std::string& name, const std::string& svgPath, float& width, float& height,
                          std::string& error) const {
    uint64_t key = 0;
    const bool keyed = enabled() && keyOf(svgPath, key);
    if (keyed && loadSize(name, key, width, height)) return true;
    // The qualifier is needed: inside the class, plain svgSize would find this method and not the
    // free function.
    if (!plat::svgSize(svgPath, width, height, error)) return false;
    if (keyed) storeSize(name, key, width, height);
    return true;
}

bool RasterCache::keyOf(const std::string& svgPath, uint64_t& key) {
    std::FILE* f = std::fopen(svgPath.c_str(), "rb");
    if (!f) return false;
    // FNV-1a over the bytes, then the length: a changed file is a new key.
    uint64_t h = 14695981039346656037ull;
    uint64_t length = 0;
    unsigned char buf[16384];
    // A read of zero bytes means either the end or an error, which ferror tells apart afterwards.
    // The multiplication wraps at 64 bits, as FNV-1a expects.
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) {
        for (size_t i = 0; i < n; ++i) h = (h ^ buf[i]) * 1099511628211ull;
        length += n;
    }
    const bool ok = !std::ferror(f);
    std::fclose(f);
    key = h ^ (length * 0x9E3779B97F4A7C15ull);
    return ok;
}

std::string RasterCache::rasterPath(const std::string& name, int width, int height) const {
    return folder_ + "/" + name + "@" + std::to_string(width) + "x" + std::to_string(height) + ".raster";
}

std::string RasterCache::sizePath(const std::string& name) const { return folder_ + "/" + name + ".size"; }

// On a miss `out` keeps its old width and height, and its pixels may have been cleared, so callers
// must go by the result alone.
bool RasterCache::load(const std::string& name, uint64_t key, int width, int height, Image& out) const {
    if (!enabled() || !safeName(name) || width <= 0 || height <= 0) return false;
    std::FILE* f = std::fopen(rasterPath(name, width, height).c_str(), "rb");
    if (!f) return false;
    RasterHeader h{};
    const size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
    bool ok = std::fread(&h, 1, sizeof h, f) == sizeof h && std::memcmp(h.magic, kRasterMagic, 8) == 0 &&
              h.key == key && h.width == static_cast<uint32_t>(width) &&
              h.height == static_cast<uint32_t>(height);
    long end = 0;
    // One-pixel stretches are the costliest at two words each, so n pixels never need more than 2n
    // words. The limit keeps a damaged or foreign file from asking for a huge buffer; a 2 x 2
    // picture may have 10 words at most.
    ok = ok && std::fseek(f, 0, SEEK_END) == 0 && (end = std::ftell(f)) > static_cast<long>(sizeof h) &&
         (static_cast<size_t>(end) - sizeof h) % 4 == 0 &&
         (static_cast<size_t>(end) - sizeof h) / 4 <= n * 2 + 2 &&
         std::fseek(f, static_cast<long>(sizeof h), SEEK_SET) == 0;
    std::vector<uint32_t> words;
    if (ok) {
        words.resize((static_cast<size_t>(end) - sizeof h) / 4);
        ok = std::fread(words.data(), 4, words.size(), f) == words.size();
    }
    std::fclose(f);
    if (ok) {
        out.rgba.resize(n * 4);
        ok = decode(words.data(), words.size(), n, reinterpret_cast<uint32_t*>(out.rgba.data()));
    }
    if (!ok) {
        out.rgba.clear();
        return false;
    }
    out.width = width;
    out.height = height;
    return true;
}

void RasterCache::store(const std::string& name, uint64_t key, const Image& image) const {
    if (!enabled() || !safeName(name) || image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4)
        return;
    RasterHeader h{};
    std::memcpy(h.magic, kRasterMagic, 8);
    h.key = key;
    h.width = static_cast<uint32_t>(image.width);
    h.height = static_cast<uint32_t>(image.height);
    std::vector<uint32_t> words;
    encode(image, words);
    const std::string path = rasterPath(name, image.width, image.height);
    if (writeAtomically(path, &h, sizeof h, words.data(), words.size() * 4)) prune(name, path);
}

// A window resized again and again would leave a raster at every size: the newest few stay.
// The one just written always stays: files written within one tick of the file clock share
// their time, and a file from a clock set back looks older than it is.
void RasterCache::prune(const std::string& name, const std::string& written) const {
    std::error_code ec;
    std::vector<std::pair<fs::file_time_type, fs::path>> others;
    // safeName() allows no "@", so the prefix for "cat" cannot match files of "cat2" or of any
    // other name. Temporary files end in another extension and are passed over.
    const std::string prefix = name + "@";
    const std::string writtenFile = fs::path(written).filename().string();
    for (const auto& entry : fs::directory_iterator(folder_, ec)) {
        const std::string file = entry.path().filename().string();
        if (file != writtenFile && file.size() > prefix.size() &&
            file.compare(0, prefix.size(), prefix) == 0 && entry.path().extension() == ".raster") {
            std::error_code tec;
            // When the time cannot be read, the call gives the earliest time there is, so that
            // file sorts as the oldest.
            others.emplace_back(fs::last_write_time(entry.path(), tec), entry.path());
        }
    }
    // One place belongs to the file just written. With five others and a limit of 4, room is 3:
    // the newest three stay and two are removed. Age counts from writing, as load() does not touch
    // the time.
    const size_t room = static_cast<size_t>(kMaxSizesPerPicture) - 1;
    if (others.size() <= room) return;
    std::sort(others.begin(), others.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (size_t i = room; i < others.size(); ++i) fs::remove(others[i].second, ec);
}

bool RasterCache::loadSize(const std::string& name, uint64_t key, float& width, float& height) const {
    if (!enabled() || !safeName(name)) return false;
    std::FILE* f = std::fopen(sizePath(name).c_str(), "rb");
    if (!f) return false;
    SizeRecord r{};
    // The fgetc refuses a file longer than one record, and the comparisons with zero also refuse
    // NaN.
    const bool ok = std::fread(&r, 1, sizeof r, f) == sizeof r && std::fgetc(f) == EOF &&
                    std::memcmp(r.magic, kSizeMagic, 8) == 0 && r.key == key && r.width > 0.f &&
                    r.height > 0.f;
    std::fclose(f);
    if (!ok) return false;
    width = r.width;
    height = r.height;
    return true;
}

// There is one size file per name, so a changed SVG replaces the old record. A failed write is
// ignored and only costs another parse next time.
void RasterCache::storeSize(const std::string& name, uint64_t key, float width, float height) const {
    if (!enabled() || !safeName(name)) return;
    SizeRecord r{};
    std::memcpy(r.magic, kSizeMagic, 8);
    r.key = key;
    r.width = width;
    r.height = height;
    writeAtomically(sizePath(name), &r, sizeof r, nullptr, 0);
}

}  // namespace plat
