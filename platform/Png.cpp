// PNG files through cairo. Writes go to a temporary name, reach the disk and are renamed into
// place, so a reader (the gallery, the share sheet) never sees half a picture, and a write
// that fails (a full disk, a file-size limit) leaves nothing behind.
#include <cairo.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/Pixels.h"
#include "platform/Platform.h"

namespace plat {

namespace {

constexpr int maxSide = 32767;  // cairo's limit for image surfaces

bool validImage(const Image& img, std::string& error) {
    if (img.width <= 0 || img.height <= 0 || img.width > maxSide || img.height > maxSide) {
        error = "bad picture size " + std::to_string(img.width) + "x" + std::to_string(img.height);
        return false;
    }
    if (img.rgba.size() != static_cast<size_t>(img.width) * img.height * 4) {
        error = "picture data does not match its size";
        return false;
    }
    return true;
}

}  // namespace

namespace {

// cairo's PNG writer hands its bytes here; the first failing write (a full disk, a file-size
// limit) is kept and ends the picture.
struct PngSink {
    int fd = -1;
    int error = 0;
};

cairo_status_t writeBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* sink = static_cast<PngSink*>(closure);
    while (length > 0) {
        const ssize_t n = ::write(sink->fd, data, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            sink->error = n < 0 ? errno : ENOSPC;
            return CAIRO_STATUS_WRITE_ERROR;
        }
        data += n;
        length -= static_cast<unsigned int>(n);
    }
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

bool writePng(const std::string& path, const Image& img, std::string& error) {
    if (!validImage(img, error)) return false;
    int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, img.width);
    std::vector<uint8_t> data(static_cast<size_t>(stride) * img.height);
    toCairo(img, data.data(), stride);
    std::string tmp = path + ".tmp-" + std::to_string(getpid());
    PngSink sink;
    sink.fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (sink.fd < 0) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(data.data(), CAIRO_FORMAT_ARGB32, img.width, img.height, stride);
    cairo_status_t status = cairo_surface_status(surface);
    if (status == CAIRO_STATUS_SUCCESS)
        status = cairo_surface_write_to_png_stream(surface, writeBytes, &sink);
    cairo_surface_destroy(surface);
    // On disk before the rename, so a crash leaves the old picture or the whole new one.
    if (status == CAIRO_STATUS_SUCCESS && ::fsync(sink.fd) != 0) sink.error = errno;
    if (::close(sink.fd) != 0 && status == CAIRO_STATUS_SUCCESS && !sink.error) sink.error = errno;
    if (status != CAIRO_STATUS_SUCCESS || sink.error) {
        error = "cannot write " + path + ": " +
                (sink.error ? std::string(std::strerror(sink.error)) : cairo_status_to_string(status));
        std::remove(tmp.c_str());
        return false;
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        error = "cannot move the picture into place at " + path + ": " + std::strerror(errno);
        std::remove(tmp.c_str());
        return false;
    }
    return true;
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
