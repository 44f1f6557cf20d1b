// Platform services behind small interfaces: window and renderer, SVG rasteriser, text,
// PNG files, folders, web links. Only platform/ includes SDL.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat {

// Straight-alpha RGBA8 pixels, rows top to bottom.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

// Writes `img` as PNG to a temporary name beside `path`, then renames it into place.
bool writePng(const std::string& path, const Image& img, std::string& error);
bool readPng(const std::string& path, Image& out, std::string& error);
// Encodes `img` as PNG into `out` (the bytes a written file would hold; no alpha when every
// pixel is opaque).
bool encodePng(const Image& img, std::vector<uint8_t>& out, std::string& error);

// Rasterises an SVG file at `scale` (1 = the file's own size in layout pixels).
bool rasterizeSvg(const std::string& path, float scale, Image& out, std::string& error);
// Rasterises an SVG file into exactly `width` x `height` pixels, stretched to fill them.
bool rasterizeSvgTo(const std::string& path, int width, int height, Image& out, std::string& error);
// Reads the SVG's own size (width and height attributes) without rasterising; the whole
// file is parsed, so a broken one fails here.
bool svgSize(const std::string& path, float& width, float& height, std::string& error);

struct DrawCmd {
    int texture = -1;
    float x = 0, y = 0, w = 0, h = 0;              // destination in screen pixels (top-left, size)
    float srcX = 0, srcY = 0, srcW = 1, srcH = 1;  // source rectangle as fractions of the texture
    float angle = 0;                               // degrees clockwise about the centre
    float alpha = 1;                               // 0..1
    bool flipX = false;
    uint8_t r = 255, g = 255, b = 255;
};

// Window (or off-screen surface) and renderer.
class Video {
public:
    virtual ~Video() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual int createTexture(const Image& img) = 0;  // -1 on failure
    virtual void destroyTexture(int id) = 0;
    virtual void clear(uint8_t r, uint8_t g, uint8_t b) = 0;
    virtual void fillRect(float x, float y, float w, float h, uint8_t r, uint8_t g, uint8_t b, uint8_t a) = 0;
    virtual void draw(const DrawCmd& cmd) = 0;
    virtual void present() = 0;
    virtual bool readPixels(Image& out) = 0;  // the frame drawn last
};

// A real window when `headless` is false and a display is there; otherwise the software
// renderer on an off-screen surface. `why` explains a fall-back to headless.
std::unique_ptr<Video> makeVideo(int width, int height, bool headless, const std::string& title,
                                 bool& isHeadless, std::string& why);

// Window events of one poll.
struct WindowEvents {
    struct Pointer {
        int kind;  // 0 down, 1 move, 2 up
        float x, y;
    };
    std::vector<Pointer> pointer;
    bool back = false;  // Escape, Android back, AC Back
    bool quit = false;  // window closed
};
void pollEvents(WindowEvents& out);

// Text rendered with the bundled font into an image.
bool renderText(const std::string& text, int pointSize, uint8_t r, uint8_t g, uint8_t b, Image& out,
                std::string& error);

// Folders: XDG data home + "/muffora", XDG pictures folder (xdg-user-dirs, else ~/Pictures).
std::string defaultDataDir();
// XDG state home + "/muffora" (else ~/.local/state/muffora): where the log file goes.
std::string defaultStateDir();
// Sets how the C library keeps memory, before any thread starts.
void tuneMemory();
std::string defaultPicturesDir();
bool ensureDir(const std::string& path, std::string& error);
// Writes all of `text` to the file descriptor, going on after interruptions; false when a
// write fails (a closed pipe, a full disk, a file-size limit).
bool writeAll(int fd, const std::string& text);
// The folder of the running program's executable ("" when it cannot be told).
std::string executableDir();

// Opens an http or https address, or a file:// address of a local web page that exists, with
// the desktop's opener or the first browser found (no shell); other addresses are refused.
// The opener runs on its own; openUrl does not wait for it.
bool openUrl(const std::string& url, std::string& error);
// The check openUrl makes before opening: false with `error` filled for a refused address.
bool checkUrl(const std::string& url, std::string& error);
// The file path of a file:// address, its %XX escapes decoded; empty when it is none or is
// malformed.
std::string fileUrlPath(const std::string& url);
// Waits until every opener started so far has ended (shutdown and tests).
void waitForUrlOpeners();

}  // namespace plat
