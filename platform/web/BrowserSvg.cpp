// SVG art in the browser: the page decodes every picture of the art folder before the game
// starts (page.js), and a picture is rasterised on demand by drawing it on a canvas at the
// size asked for, so it is as crisp at every screen's scale as on the desktop.
#include <emscripten.h>

#include "platform/PictureFiles.h"
#include "platform/Platform.h"

namespace plat {

namespace {

// The picture's own size, or 0 when the page did not prepare it (no such file, or a file the
// browser could not read as SVG).
EM_JS(int, browserSvgSize, (const char* path, float* w, float* h), {
    const art = Module.mufforaArt && Module.mufforaArt.get(UTF8ToString(path));
    if (!art) return 0;
    HEAPF32[w >> 2] = art.width;
    HEAPF32[h >> 2] = art.height;
    return 1;
});

// Draws the picture over `dw` x `dh` pixels into an `iw` x `ih` canvas and copies its
// straight-alpha RGBA rows to `out`. 0: not prepared; -1: the canvas failed.
EM_JS(int, browserSvgRaster, (const char* path, int iw, int ih, double dw, double dh, uint8_t* out), {
    const art = Module.mufforaArt && Module.mufforaArt.get(UTF8ToString(path));
    if (!art) return 0;
    try {
        let canvas = Module.mufforaArtCanvas;
        if (!canvas) canvas = Module.mufforaArtCanvas = document.createElement('canvas');
        canvas.width = iw;
        canvas.height = ih;
        const g = canvas.getContext('2d', {willReadFrequently : true});
        g.clearRect(0, 0, iw, ih);
        g.drawImage(art.image, 0, 0, dw, dh);
        HEAPU8.set(g.getImageData(0, 0, iw, ih).data, out);
        return 1;
    } catch (e) {
        console.error('muffora: cannot draw ' + UTF8ToString(path) + ': ' + e);
        return -1;
    }
});

bool preparedSize(const std::string& path, float& w, float& h, std::string& error) {
    if (!browserSvgSize(path.c_str(), &w, &h)) {
        error = "cannot read SVG " + path + ": the page has no such picture";
        return false;
    }
    return usableSvgSize(path, w, h, error);
}

}  // namespace

bool svgSize(const std::string& path, float& width, float& height, std::string& error) {
    return preparedSize(path, width, height, error);
}

bool rasterizeSvg(const std::string& path, float scale, Image& out, std::string& error) {
    float w = 0, h = 0;
    int iw = 0, ih = 0;
    if (!preparedSize(path, w, h, error) || !rasterSize(path, w, h, scale, iw, ih, error)) return false;
    out.width = iw;
    out.height = ih;
    out.rgba.assign(static_cast<size_t>(iw) * ih * 4, 0);
    if (browserSvgRaster(path.c_str(), iw, ih, double(w) * scale, double(h) * scale, out.rgba.data()) != 1) {
        error = "cannot draw SVG " + path + " on the page's canvas";
        return false;
    }
    return true;
}

bool rasterizeSvgTo(const std::string& path, int width, int height, Image& out, std::string& error) {
    float w = 0, h = 0;
    if (!preparedSize(path, w, h, error)) return false;
    if (width <= 0 || height <= 0 || width > kMaxRasterSide || height > kMaxRasterSide ||
        static_cast<double>(width) * height > kMaxRasterPixels) {
        error = "SVG " + path + " is too large at this size";
        return false;
    }
    out.width = width;
    out.height = height;
    out.rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    if (browserSvgRaster(path.c_str(), width, height, width, height, out.rgba.data()) != 1) {
        error = "cannot draw SVG " + path + " on the page's canvas";
        return false;
    }
    return true;
}

}  // namespace plat
