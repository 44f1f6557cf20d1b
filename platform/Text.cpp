// Labels: text drawn anti-aliased with the DejaVu Sans font (bold where installed).
// MUFFORA_FONT may name another TrueType file.
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string_view>
#include <utility>

#include "platform/Platform.h"
#include "platform/SdlCopy.h"

namespace plat {

namespace {

const char* const fontFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

// Fonts stay open for the whole run, one per size. A size already found is looked up by its
// number alone, so drawing a new text in a known size allocates nothing here.
TTF_Font* font(int size, std::string& error) {
    static std::map<std::pair<std::string, int>, TTF_Font*> fonts;
    static std::map<int, TTF_Font*> bySize;
    static std::string bySizeFor;  // the MUFFORA_FONT those were found for
    const char* env = std::getenv("MUFFORA_FONT");
    const std::string_view wanted = env ? env : "";
    if (wanted != bySizeFor) {
        bySize.clear();
        bySizeFor.assign(wanted);
    }
    if (auto it = bySize.find(size); it != bySize.end()) return it->second;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        error = std::string("cannot start the font library: ") + TTF_GetError();
        return nullptr;
    }
    std::vector<std::string> candidates;
    if (const char* own = std::getenv("MUFFORA_FONT"); own && *own)
        candidates.push_back(own);
    else
        candidates.assign(std::begin(fontFiles), std::end(fontFiles));
    for (const auto& file : candidates) {
        auto key = std::make_pair(file, size);
        if (auto it = fonts.find(key); it != fonts.end()) return bySize[size] = it->second;
        if (TTF_Font* f = TTF_OpenFont(file.c_str(), size)) {
            fonts[key] = f;
            return bySize[size] = f;
        }
    }
    error = "no font found (tried " + candidates.front() + (candidates.size() > 1 ? " and others" : "") +
            "): " + TTF_GetError();
    return nullptr;
}

}  // namespace

bool renderText(const std::string& text, int pointSize, uint8_t r, uint8_t g, uint8_t b, Image& out,
                std::string& error) {
    TTF_Font* f = font(std::clamp(pointSize, 1, 512), error);
    if (!f) return false;
    if (text.empty()) {
        // Nothing to draw: a clear strip one line high keeps layout code simple.
        out.width = 1;
        out.height = std::max(1, TTF_FontHeight(f));
        out.rgba.assign(static_cast<size_t>(out.height) * 4, 0);
        return true;
    }
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{r, g, b, 255});
    if (!s) {
        error = std::string("cannot draw the text: ") + TTF_GetError();
        return false;
    }
    bool ok = surfaceToImage(s, out);
    SDL_FreeSurface(s);
    if (!ok) error = std::string("cannot convert the text: ") + SDL_GetError();
    return ok;
}

}  // namespace plat
