// PNG files in the browser build, through the stb image coders (no cairo there). Files are
// written whole, as on the desktop (platform/PictureFiles.h).
#include <vector>

#include "platform/PictureFiles.h"
#include "platform/Platform.h"

#define STBI_ONLY_PNG
#define STBI_NO_STDIO_FOPEN_WARNING
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace plat {

namespace {

// The context is the vector encodePng passes in; appending keeps the bytes in order however many
// pieces the encoder hands over.
void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

// On failure `out` is left empty, never holding its earlier contents or half a picture.
bool encodePng(const Image& img, std::vector<uint8_t>& out, std::string& error) {
    out.clear();
    if (!validImage(img, error)) return false;
    // Rows are packed with no padding, so the stride is four bytes a pixel: 400 for a width of
    // 100.
    if (!stbi_write_png_to_func(appendBytes, &out, img.width, img.height, 4, img.rgba.data(),
                                img.width * 4)) {
        error = "cannot encode the picture";
        out.clear();
        return false;
    }
    return true;
}

// Encoding comes first, so a picture that fails it never reaches writeWhole.
bool writePng(const std::string& path, const Image& img, std::string& error) {
    std::vector<uint8_t> bytes;
    return encodePng(img, bytes, error) && writeWhole(path, bytes, error);
}

// `out` keeps its old picture when the read fails.
bool readPng(const std::string& path, Image& out, std::string& error) {
    int w = 0, h = 0, channels = 0;
    // The final 4 makes the decoder return RGBA whatever the file holds; `channels` only receives
    // the file's own count.
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        error =
            "cannot read " + path + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "unknown error");
        return false;
    }
    out.width = w;
    out.height = h;
    // Copied before the decoder's buffer is freed; 20 by 10 pixels take 800 bytes.
    out.rgba.assign(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    return true;
}

}  // namespace plat
