// A picture encoded as PNG and written on a thread of its own (where the platform has
// threads; elsewhere before start() returns), to a temporary name and then renamed into
// place as every picture is. The frame that asked for it only read the pixels.
#pragma once

#include <memory>
#include <string>
#include <thread>

#include "platform/Platform.h"

namespace plat {

class PictureWrite {
public:
    // Begins writing `image` to `path`.
    static std::shared_ptr<PictureWrite> start(std::string path, Image image);
    // A write that is over already (a gallery that writes in its own way): `ok`, or `error`.
    static std::shared_ptr<PictureWrite> finished(std::string path, bool ok, std::string error);
    ~PictureWrite();
    PictureWrite(const PictureWrite&) = delete;
    PictureWrite& operator=(const PictureWrite&) = delete;

    // Waits for the write to be over (at once when it is), then: true when the picture is in
    // place, else false with `error` filled.
    bool finish(std::string& error);
    const std::string& path() const { return path_; }
    // Set by the gallery once it has counted the picture as saved.
    bool counted = false;

private:
    PictureWrite() = default;
    std::string path_;
    Image image_;
    bool ok_ = false;
    std::string error_;
    std::thread worker_;
};

}  // namespace plat
