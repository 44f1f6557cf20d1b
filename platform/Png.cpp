// PNG files: written by the game's own encoder (zlib's fastest level, stretches of rows
// deflated on several threads, no alpha for an opaque frame), read through cairo. Writes go
// to a temporary name, reach the disk and are renamed into place (platform/PictureFiles.h),
// so a reader (the gallery, the share sheet) never sees half a picture, and a write that
// fails (a full disk, a file-size limit) leaves nothing behind.
#include <cairo.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/PictureFiles.h"
#include "platform/Pixels.h"
#include "platform/Platform.h"

namespace plat {

namespace {

constexpr int kRowsPerStretch = 64;
constexpr unsigned kMaxThreads = 8;

}  // namespace

namespace {

void put32(std::vector<uint8_t>& out, uint32_t v) {
    const uint8_t b[4] = {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16),
                          static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
    out.insert(out.end(), b, b + 4);
}

void chunk(std::vector<uint8_t>& out, const char* type, const uint8_t* data, size_t size) {
    put32(out, static_cast<uint32_t>(size));
    const size_t at = out.size();
    out.insert(out.end(), type, type + 4);
    if (size) out.insert(out.end(), data, data + size);
    put32(out, static_cast<uint32_t>(crc32(0, out.data() + at, static_cast<uInt>(size + 4))));
}

// One stretch of rows, filtered ("sub": each byte less the one a pixel to its left, which
// turns the flat colours of the game's art into runs of zeros) and deflated on its own. The
// stretches end on a byte boundary without closing the stream, so they join into one stream.
struct Stretch {
    int first = 0, rows = 0;
    bool last = false;
    std::vector<uint8_t> filtered, deflated;
    uLong adler = 1;
    bool ok = false;

    void run(const Image& img, int channels) {
        const size_t line = static_cast<size_t>(img.width) * channels + 1;
        filtered.resize(line * static_cast<size_t>(rows));
        for (int r = 0; r < rows; ++r) {
            const uint8_t* src = img.rgba.data() + static_cast<size_t>(first + r) * img.width * 4;
            uint8_t* dst = filtered.data() + line * static_cast<size_t>(r);
            dst[0] = 1;  // sub
            uint8_t prev[4] = {0, 0, 0, 0};
            for (int x = 0; x < img.width; ++x)
                for (int c = 0; c < channels; ++c) {
                    const uint8_t v = src[x * 4 + c];
                    dst[1 + x * channels + c] = static_cast<uint8_t>(v - prev[c]);
                    prev[c] = v;
                }
        }
        adler = adler32(1, filtered.data(), static_cast<uInt>(filtered.size()));
        z_stream z{};
        if (deflateInit2(&z, kLevel, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return;
        deflated.resize(deflateBound(&z, filtered.size()) + 16);
        z.next_in = filtered.data();
        z.avail_in = static_cast<uInt>(filtered.size());
        z.next_out = deflated.data();
        z.avail_out = static_cast<uInt>(deflated.size());
        const int status = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
        ok = last ? status == Z_STREAM_END : status == Z_OK && z.avail_in == 0;
        deflated.resize(z.total_out);
        deflateEnd(&z);
        filtered.clear();
        filtered.shrink_to_fit();
    }
    // zlib's fastest level: a screen of the game's art still packs to about a tenth.
    static constexpr int kLevel = 1;
};

}  // namespace

bool encodePng(const Image& img, std::vector<uint8_t>& out, std::string& error) {
    out.clear();
    if (!validImage(img, error)) return false;
    // A frame of the screen is opaque: it goes without its alpha.
    bool opaque = true;
    for (size_t i = 3; i < img.rgba.size() && opaque; i += 4) opaque = img.rgba[i] == 255;
    const int channels = opaque ? 3 : 4;

    // Stretches of rows deflated side by side, on as many threads as help (none where the
    // platform has no threads: then one after another here).
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const int parts =
        std::clamp(img.height / kRowsPerStretch, 1, static_cast<int>(std::min(cores, kMaxThreads)));
    std::vector<Stretch> stretches(static_cast<size_t>(parts));
    for (int i = 0; i < parts; ++i) {
        Stretch& s = stretches[static_cast<size_t>(i)];
        s.first = img.height * i / parts;
        s.rows = img.height * (i + 1) / parts - s.first;
        s.last = i == parts - 1;
    }
    std::vector<std::thread> workers;
    for (size_t i = 1; i < stretches.size(); ++i) {
        try {
            workers.emplace_back([&, i] { stretches[i].run(img, channels); });
        } catch (const std::system_error&) {
            stretches[i].run(img, channels);
        }
    }
    stretches[0].run(img, channels);
    for (std::thread& t : workers) t.join();

    std::vector<uint8_t> idat = {0x78, 0x01};  // deflate, 32 KB window, fastest
    uLong adler = 1;
    for (const Stretch& s : stretches) {
        if (!s.ok) {
            error = "cannot compress the picture";
            return false;
        }
        idat.insert(idat.end(), s.deflated.begin(), s.deflated.end());
        adler = adler32_combine(
            adler, s.adler, static_cast<z_off_t>((static_cast<size_t>(img.width) * channels + 1) * s.rows));
    }
    put32(idat, static_cast<uint32_t>(adler));

    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    out.assign(signature, signature + 8);
    std::vector<uint8_t> header;
    put32(header, static_cast<uint32_t>(img.width));
    put32(header, static_cast<uint32_t>(img.height));
    header.insert(header.end(), {8, static_cast<uint8_t>(opaque ? 2 : 6), 0, 0, 0});
    chunk(out, "IHDR", header.data(), header.size());
    chunk(out, "IDAT", idat.data(), idat.size());
    chunk(out, "IEND", nullptr, 0);
    return true;
}

bool writePng(const std::string& path, const Image& img, std::string& error) {
    std::vector<uint8_t> bytes;
    return encodePng(img, bytes, error) && writeWhole(path, bytes, error);
}

bool readPng(const std::string& path, Image& out, std::string& error) {
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    cairo_status_t status = cairo_surface_status(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = "cannot read " + path + ": " + cairo_status_to_string(status);
        cairo_surface_destroy(surface);
        return false;
    }
    // Pictures without alpha come back as RGB24: the unused byte must read as opaque.
    cairo_format_t format = cairo_image_surface_get_format(surface);
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) {
        cairo_surface_t* converted =
            cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(surface),
                                       cairo_image_surface_get_height(surface));
        cairo_t* cr = cairo_create(converted);
        cairo_set_source_surface(cr, surface, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
        surface = converted;
        format = CAIRO_FORMAT_ARGB32;
    }
    cairo_surface_flush(surface);
    int w = cairo_image_surface_get_width(surface);
    int h = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    const uint8_t* data = cairo_image_surface_get_data(surface);
    if (format == CAIRO_FORMAT_ARGB32) {
        fromCairo(data, w, h, stride, out);
    } else {
        // RGB24 pixels carry no alpha and their top byte is undefined.
        out.width = w;
        out.height = h;
        out.rgba.assign(static_cast<size_t>(w) * h * 4, 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint32_t px;
                std::memcpy(&px, data + static_cast<size_t>(y) * stride + x * 4, 4);
                uint8_t* d = out.rgba.data() + (static_cast<size_t>(y) * w + x) * 4;
                d[0] = (px >> 16) & 0xff;
                d[1] = (px >> 8) & 0xff;
                d[2] = px & 0xff;
                d[3] = 255;
            }
    }
    cairo_surface_destroy(surface);
    return true;
}

}  // namespace plat
