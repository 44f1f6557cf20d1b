// The picture writer's thread: encode, write, rename; the owner joins it when it needs the result.
#include "platform/PictureWrite.h"

#include <system_error>

namespace plat {

std::shared_ptr<PictureWrite> PictureWrite::start(std::string path, Image image) {
    std::shared_ptr<PictureWrite> w(new PictureWrite);
    w->path_ = std::move(path);
    w->image_ = std::move(image);
    PictureWrite* raw = w.get();
    auto write = [raw] {
        raw->ok_ = writePng(raw->path_, raw->image_, raw->error_);
        raw->image_ = Image{};  // the pixels are not needed once written
    };
    try {
        w->worker_ = std::thread(write);
    } catch (const std::system_error&) {
        write();  // a platform without threads: written here
    }
    return w;
}

std::shared_ptr<PictureWrite> PictureWrite::finished(std::string path, bool ok, std::string error) {
    std::shared_ptr<PictureWrite> w(new PictureWrite);
    w->path_ = std::move(path);
    w->ok_ = ok;
    w->error_ = std::move(error);
    return w;
}

PictureWrite::~PictureWrite() {
    if (worker_.joinable()) worker_.join();
}

bool PictureWrite::finish(std::string& error) {
    if (worker_.joinable()) worker_.join();
    if (!ok_) error = error_;
    return ok_;
}

}  // namespace plat
