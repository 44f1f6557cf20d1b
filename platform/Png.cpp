// PNG files through cairo. Writes go to a temporary name, reach the disk and are renamed into
// place (platform/PictureFiles.h), so a reader (the gallery, the share sheet) never sees half
// a picture, and a write that fails (a full disk, a file-size limit) leaves nothing behind.
#include <cairo.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/PictureFiles.h"
#include "platform/Pixels.h"
#include "platform/Platform.h"

namespace plat {

namespace {

cairo_status_t appendBytes(void* closure, const unsigned char* bytes, unsigned int length) {
    auto* out = static_cast<std::vector<uint8_t>*>(closure);
    out->insert(out->end(), bytes, bytes + length);
    return CAIRO_STATUS_SUCCESS;
}

// The PNG bytes of a picture of a valid size.
cairo_status_t encode(const Image& img, std::vector<uint8_t>& out) {
    int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, img.width);
    std::vector<uint8_t> data(static_cast<size_t>(stride) * img.height);
    toCairo(img, data.data(), stride);
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(data.data(), CAIRO_FORMAT_ARGB32, img.width, img.height, stride);
    cairo_status_t status = cairo_surface_status(surface);
    out.clear();
    if (status == CAIRO_STATUS_SUCCESS)
        status = cairo_surface_write_to_png_stream(surface, appendBytes, &out);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) out.clear();
    return status;
}

}  // namespace

bool writePng(const std::string& path, const Image& img, std::string& error) {
    if (!validImage(img, error)) return false;
    std::vector<uint8_t> bytes;
    if (cairo_status_t status = encode(img, bytes); status != CAIRO_STATUS_SUCCESS) {
        error = "cannot write " + path + ": " + cairo_status_to_string(status);
        return false;
    }
    return writeWhole(path, bytes, error);
}

bool encodePng(const Image& img, std::vector<uint8_t>& out, std::string& error) {
    out.clear();
    if (!validImage(img, error)) return false;
    if (cairo_status_t status = encode(img, out); status != CAIRO_STATUS_SUCCESS) {
        error = std::string("cannot encode the picture: ") + cairo_status_to_string(status);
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
