/*
 * Turns one OGG Vorbis file into a chunk in the open mixer's sample format, in three stages: the
 * stream is read whole as 16-bit PCM, converted to the mixer's rate, layout and format, then
 * wrapped as a chunk. The mixer must be open first, since its settings decide the conversion. Each
 * failure returns null with the error text filled, and a build without vorbisfile fails every
 * time.
 */
#include "platform/ClipDecode.h"

#include <SDL.h>
#include <SDL_mixer.h>

#ifdef MUFFORA_HAVE_VORBISFILE
#include <vorbis/vorbisfile.h>
#endif

#include <cstring>
#include <vector>

namespace plat {

Mix_Chunk* decodeOggUnlocked(const std::string& path, std::string& error) {
#ifdef MUFFORA_HAVE_VORBISFILE
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&freq, &format, &channels)) {
        error = "the mixer is not open";
        return nullptr;
    }
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) {
        error = "not an OGG Vorbis file";
        return nullptr;
    }
    const vorbis_info* info = ov_info(&vf, -1);
    const int fileChannels = info ? info->channels : 0;
    const long fileRate = info ? info->rate : 0;
    std::vector<Uint8> pcm;
    bool ok = fileChannels > 0 && fileRate > 0;
    if (ok) {
        const ogg_int64_t frames = ov_pcm_total(&vf, -1);
        // Two bytes per sample: one second of 44100 Hz stereo reserves 44100 * 2 * 2 = 176,400
        // bytes.
        if (frames > 0) pcm.reserve(static_cast<size_t>(frames) * static_cast<size_t>(fileChannels) * 2);
        char buf[16384];
        for (int section = 0;;) {
            const long n = ov_read(&vf, buf, sizeof buf, SDL_BYTEORDER == SDL_BIG_ENDIAN, 2, 1, &section);
            if (n == 0) break;
            if (n < 0) {
                if (n == OV_HOLE) continue;  // a gap in the stream: play on past it
                ok = false;
                break;
            }
            // A chained file whose later part changes its layout is left to SDL_mixer.
            const vorbis_info* now = ov_info(&vf, section);
            if (!now || now->channels != fileChannels || now->rate != fileRate) {
                ok = false;
                break;
            }
            pcm.insert(pcm.end(), buf, buf + n);
        }
    }
    ov_clear(&vf);
    // A stream that yields no samples counts as a failure too, so no empty chunk is made.
    if (!ok || pcm.empty()) {
        error = "cannot decode the OGG Vorbis stream";
        return nullptr;
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(fileChannels), static_cast<int>(fileRate),
                          format, static_cast<Uint8>(channels), freq) < 0) {
        error = std::string("cannot convert the samples: ") + SDL_GetError();
        return nullptr;
    }
    cvt.len = static_cast<int>(pcm.size());
    // SDL converts in place, so the buffer is sized for the largest stage of the conversion:
    // len_mult times the input. It comes from SDL_malloc because Mix_FreeChunk releases it with
    // SDL_free.
    auto* samples = static_cast<Uint8*>(SDL_malloc(pcm.size() * static_cast<size_t>(cvt.len_mult)));
    if (!samples) {
        error = "out of memory";
        return nullptr;
    }
    std::memcpy(samples, pcm.data(), pcm.size());
    Uint32 length = static_cast<Uint32>(pcm.size());
    if (cvt.needed) {
        cvt.buf = samples;
        if (SDL_ConvertAudio(&cvt) < 0) {
            SDL_free(samples);
            error = std::string("cannot convert the samples: ") + SDL_GetError();
            return nullptr;
        }
        // The converted length can differ from the input's: 88,200 bytes of mono become 176,400 in
        // stereo at the same rate and sample size.
        length = static_cast<Uint32>(cvt.len_cvt);
    }
    // The chunk points at these samples without copying them, so they are freed here only when no
    // chunk was made.
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(samples, length);
    if (!chunk) {
        SDL_free(samples);
        error = Mix_GetError();
        return nullptr;
    }
    chunk->allocated = 1;  // Mix_FreeChunk gives the samples back with SDL_free
    return chunk;
#else
    (void)path;
    error = "no OGG decoder of its own in this build";
    return nullptr;
#endif
}

}  // namespace plat
