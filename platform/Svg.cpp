// SVG art through librsvg and cairo: the intrinsic size (which parses the whole file, so it
// is also the check at load), and rasterising at a scale into straight-alpha RGBA (cairo
// draws premultiplied).
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cctype>
#include <cmath>

#include "platform/PictureFiles.h"
#include "platform/Pixels.h"
#include "platform/Platform.h"

namespace plat {

namespace {

// Reads an SVG file and either reports its size or draws it into an image. Both rasterising calls
// follow the same path: open the file, settle its size in document units, work out the scale, then
// let render check the pixel size and draw. Each call parses the file anew, and Handle drops the
// librsvg object on every way out, early failures included.
struct Handle {
    RsvgHandle* h = nullptr;
    ~Handle() {
        if (h) g_object_unref(h);
    }
};

bool openSvg(const std::string& path, Handle& handle, std::string& error) {
    GError* err = nullptr;
    handle.h = rsvg_handle_new_from_file(path.c_str(), &err);
    if (!handle.h) {
        // The message is copied into why before the GError is freed, and trailing whitespace is
        // cut so the error stays on one line's end.
        std::string why = err && err->message ? err->message : "unknown error";
        while (!why.empty() && std::isspace(static_cast<unsigned char>(why.back()))) why.pop_back();
        error = "cannot read SVG " + path + ": " + why;
        if (err) g_error_free(err);
        return false;
    }
    return true;
}

bool intrinsicSize(const std::string& path, RsvgHandle* h, double& w, double& hgt, std::string& error) {
    if (!rsvg_handle_get_intrinsic_size_in_pixels(h, &w, &hgt)) {
        // No absolute width and height: fall back to the view box.
        gboolean hasW = FALSE, hasH = FALSE, hasBox = FALSE;
        RsvgLength lw, lh;
        RsvgRectangle box{};
        rsvg_handle_get_intrinsic_dimensions(h, &hasW, &lw, &hasH, &lh, &hasBox, &box);
        // Only the box counts here, even if one of width and height was given: a view box of "0 0
        // 24 12" yields 24 by 12.
        if (!hasBox) {
            error = "SVG " + path + " has neither a size nor a view box";
            return false;
        }
        w = box.width;
        hgt = box.height;
    }
    return usableSvgSize(path, w, hgt, error);
}

}  // namespace

bool svgSize(const std::string& path, float& width, float& height, std::string& error) {
    Handle handle;
    if (!openSvg(path, handle, error)) return false;
    double w = 0, h = 0;
    if (!intrinsicSize(path, handle.h, w, h, error)) return false;
    width = static_cast<float>(w);
    height = static_cast<float>(h);
    return true;
}

namespace {

// Draws the document, scaled by (sx, sy), into a surface of iw x ih pixels.
bool render(const std::string& path, RsvgHandle* h, double w, double hgt, double sx, double sy, int iw,
            int ih, Image& out, std::string& error) {
    // One factor is made a double before multiplying, so two large sides cannot overflow int. For
    // rasterizeSvgTo this is the check that stops a zero or negative width or height.
    if (iw <= 0 || ih <= 0 || iw > kMaxRasterSide || ih > kMaxRasterSide ||
        static_cast<double>(iw) * ih > kMaxRasterPixels) {
        error = "SVG " + path + " is too large at this scale";
        return false;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, iw, ih);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        error = std::string("cannot make a surface for ") + path + ": " +
                cairo_status_to_string(cairo_surface_status(surface));
        // Cairo returns an error surface and not null on failure, so it is still destroyed.
        cairo_surface_destroy(surface);
        return false;
    }
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, sx, sy);
    // The viewport stays in document units because the context already scales: a 100 by 50
    // document at scale 2 covers 200 by 100 pixels.
    RsvgRectangle viewport{0, 0, w, hgt};
    GError* err = nullptr;
    bool ok = rsvg_handle_render_document(h, cr, &viewport, &err);
    cairo_destroy(cr);
    if (!ok) {
        error = "cannot draw SVG " + path + ": " + (err && err->message ? err->message : "unknown error");
        if (err) g_error_free(err);
        cairo_surface_destroy(surface);
        return false;
    }
    // Pending drawing must reach the memory before it is read directly. The pixels belong to the
    // surface, so they are converted before it is destroyed, and the stride is passed because rows
    // may be padded.
    cairo_surface_flush(surface);
    fromCairo(cairo_image_surface_get_data(surface), iw, ih, cairo_image_surface_get_stride(surface), out);
    cairo_surface_destroy(surface);
    return true;
}

}  // namespace

bool rasterizeSvg(const std::string& path, float scale, Image& out, std::string& error) {
    // Written as a negated comparison so that NaN fails too; infinity passes it and is caught by
    // isfinite.
    if (!(scale > 0) || !std::isfinite(scale)) {
        error = "bad scale for SVG " + path;
        return false;
    }
    Handle handle;
    if (!openSvg(path, handle, error)) return false;
    double w = 0, h = 0;
    if (!intrinsicSize(path, handle.h, w, h, error)) return false;
    int iw = 0, ih = 0;
    if (!rasterSize(path, w, h, scale, iw, ih, error)) return false;
    return render(path, handle.h, w, h, scale, scale, iw, ih, out, error);
}

bool rasterizeSvgTo(const std::string& path, int width, int height, Image& out, std::string& error) {
    Handle handle;
    if (!openSvg(path, handle, error)) return false;
    double w = 0, h = 0;
    if (!intrinsicSize(path, handle.h, w, h, error)) return false;
    // Each axis gets its own scale, so the picture fills the requested size and may be stretched:
    // 100 by 50 drawn into 300 by 100 uses 3 and 2.
    return render(path, handle.h, w, h, width / w, height / h, width, height, out, error);
}

}  // namespace plat
