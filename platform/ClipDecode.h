// Sound files decoded whole into the mixer's own format, off the mixer's lock. SDL_mixer's
// loader holds that lock for the whole decode of an OGG file, so every sound started
// meanwhile (on the main thread) waited for it; this decoder holds nothing.
#pragma once

#include <string>

struct Mix_Chunk;

namespace plat {

// The samples of an OGG Vorbis file as a chunk for the open mixer (freed by Mix_FreeChunk);
// null when the file is not OGG Vorbis or cannot be decoded, with `error` filled, and the
// caller may try SDL_mixer's own loader.
Mix_Chunk* decodeOggUnlocked(const std::string& path, std::string& error);

}  // namespace plat
