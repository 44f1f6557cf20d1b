// The desktop gallery: album folders of the pictures folder, pictures written to a temporary
// name and renamed, and the two notices.
#include "platform/Gallery.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>

namespace plat {

namespace fs = std::filesystem;

namespace {

// A name of one file inside a folder: no path separators, no "." or "..".
bool plainName(const std::string& name) {
    // A NUL inside the name would end it early once it is passed on as a C string, so the file
    // made would not be the one asked for.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

}  // namespace

// Numbers count up from 1 and are not handed out again by unlisten(), so an old number cannot take
// off a later listener.
int Gallery::listen(Notice notice, Listener fn) {
    listeners_.push_back({nextId_, notice, std::move(fn)});
    return nextId_++;
}

void Gallery::unlisten(int id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
}

// The whole save runs before this returns, and the caller gets a write that is already finished,
// so it can call finishSave() just as for a threaded one.
std::shared_ptr<PictureWrite> Gallery::beginSavePicture(const std::string& album, const std::string& fileName,
                                                        Image img, std::string& error) {
    std::string path;
    if (!savePicture(album, fileName, img, path, error)) return nullptr;
    auto done = PictureWrite::finished(path, true, "");
    done->counted = true;  // savePicture counted it
    return done;
}

// The counted flag makes repeated calls harmless: a picture enters saved() once, and a failed
// write not at all.
bool Gallery::finishSave(PictureWrite& write, std::string& error) {
    if (!write.finish(error)) return false;
    if (!write.counted) noteSaved(write.path());
    write.counted = true;
    return true;
}

void Gallery::notify(Notice notice) {
    // A listener may take itself (or others) off while the notice runs.
    const std::vector<Entry> list = listeners_;
    // Walks the copy but looks each number up in the live list. With listeners 1, 2 and 3, if 1
    // takes off 2, then 2 is skipped and 3 still runs. One added meanwhile waits for the next
    // notice.
    for (const Entry& e : list) {
        const bool still =
            std::any_of(listeners_.begin(), listeners_.end(), [&](const Entry& l) { return l.id == e.id; });
        if (still && e.notice == notice && e.fn) e.fn();
    }
}

// The name is checked before the folder is made, so an album cannot land outside the pictures
// folder.
bool FolderGallery::album(const std::string& name, std::string& dir, std::string& error) const {
    if (!plainName(name)) {
        error = "the album name '" + name + "' is not a plain folder name";
        return false;
    }
    dir = albumDir(name);
    return ensureDir(dir, error);
}

bool FolderGallery::savePicture(const std::string& albumName, const std::string& fileName, const Image& img,
                                std::string& path, std::string& error) {
    if (!plainName(fileName)) {
        error = "the picture name '" + fileName + "' is not a plain file name";
        return false;
    }
    std::string dir;
    if (!album(albumName, dir, error)) return false;
    const std::string target = dir + "/" + fileName;
    // The path and the saved list change only after the write succeeds; on failure the caller's
    // path stays as it was.
    if (!writePng(target, img, error)) return false;
    path = target;
    noteSaved(target);
    return true;
}

// Names and the album folder are checked on the calling thread, so those errors come back at once.
// The picture is not noted as saved here: finishSave() does that when the write has succeeded.
std::shared_ptr<PictureWrite> FolderGallery::beginSavePicture(const std::string& albumName,
                                                              const std::string& fileName, Image img,
                                                              std::string& error) {
    if (!plainName(fileName)) {
        error = "the picture name '" + fileName + "' is not a plain file name";
        return nullptr;
    }
    std::string dir;
    if (!album(albumName, dir, error)) return nullptr;
    return PictureWrite::start(dir + "/" + fileName, std::move(img));
}

bool FolderGallery::saveFile(const std::string& albumName, const std::string& source, std::string& path,
                             std::string& error) {
    std::error_code ec;
    if (!fs::is_regular_file(source, ec)) {
        error = "no picture at " + source;
        return false;
    }
    std::string dir;
    if (!album(albumName, dir, error)) return false;
    const std::string target = dir + "/" + fs::path(source).filename().string();
    // The temporary file sits in the album folder itself, so the rename stays on one file system
    // and puts the finished copy in place in one step. The process id keeps two running games from
    // writing to the same temporary name.
    const std::string tmp = target + ".tmp-" + std::to_string(::getpid());
    // Overwriting lets a temporary file left by an earlier run with the same process id be
    // replaced.
    fs::copy_file(source, tmp, fs::copy_options::overwrite_existing, ec);
    if (!ec) fs::rename(tmp, target, ec);
    if (ec) {
        error = "cannot copy " + source + " to " + target + ": " + ec.message();
        // The removal has its own error code: after a failed copy there may be no temporary file,
        // and the cause is already in the message.
        std::error_code ignored;
        fs::remove(tmp, ignored);
        return false;
    }
    path = target;
    noteSaved(target);
    return true;
}

bool FolderGallery::registerPicture(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

}  // namespace plat
