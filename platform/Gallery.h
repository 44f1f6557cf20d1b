// The gallery the photos go to: named albums of PNG pictures, and the notices that a screen
// capture or an existing picture has been saved. On the desktop an album is a folder of the
// user's pictures folder; a phone has its camera folder and a media index instead.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/PictureWrite.h"
#include "platform/Platform.h"

namespace plat {

class Gallery {
public:
    enum class Notice { ScreenshotSaved, ImageSaved };
    using Listener = std::function<void()>;

    virtual ~Gallery() = default;

    // Writes `img` as `fileName` into `album` (made when missing), whole or not at all: a
    // reader never sees half a picture. The picture's path in `path`; false with `error`
    // naming the path and the cause.
    virtual bool savePicture(const std::string& album, const std::string& fileName, const Image& img,
                             std::string& path, std::string& error) = 0;
    // The same, with the encoding and writing on a thread of their own where the gallery can
    // (this one writes before it returns): null, with `error`, when the write cannot begin.
    // finishSave() takes the write in once it is over.
    virtual std::shared_ptr<PictureWrite> beginSavePicture(const std::string& album,
                                                           const std::string& fileName, Image img,
                                                           std::string& error);
    // Waits for the write if it is still under way; true once the picture is saved, else
    // false with `error` naming the path and the cause.
    bool finishSave(PictureWrite& write, std::string& error);
    // Copies the picture file `source` into `album` under its own name, by the same rules.
    virtual bool saveFile(const std::string& album, const std::string& source, std::string& path,
                          std::string& error) = 0;
    // Asks the media index to take the picture in; true once it has. Asked again until then.
    virtual bool registerPicture(const std::string& path) = 0;

    // Listeners of the notices; the number given back takes a listener off again.
    int listen(Notice notice, Listener fn);
    void unlisten(int id);
    // Raises a notice: every listener of it runs, in the order they came.
    void notify(Notice notice);

    // Every picture saved so far in this run, oldest first.
    const std::vector<std::string>& saved() const { return saved_; }

protected:
    void noteSaved(const std::string& path) { saved_.push_back(path); }

private:
    struct Entry {
        int id;
        Notice notice;
        Listener fn;
    };
    std::vector<Entry> listeners_;
    int nextId_ = 1;
    std::vector<std::string> saved_;
};

// Albums as folders of one pictures folder.
class FolderGallery : public Gallery {
public:
    explicit FolderGallery(std::string picturesDir) : picturesDir_(std::move(picturesDir)) {}
    const std::string& picturesDir() const { return picturesDir_; }
    std::string albumDir(const std::string& album) const { return picturesDir_ + "/" + album; }

    bool savePicture(const std::string& album, const std::string& fileName, const Image& img,
                     std::string& path, std::string& error) override;
    std::shared_ptr<PictureWrite> beginSavePicture(const std::string& album, const std::string& fileName,
                                                   Image img, std::string& error) override;
    bool saveFile(const std::string& album, const std::string& source, std::string& path,
                  std::string& error) override;
    // A folder has no media index: a picture that is on disk is in the gallery.
    bool registerPicture(const std::string& path) override;

private:
    // The album folder, made when missing; false with `error` filled.
    bool album(const std::string& name, std::string& dir, std::string& error) const;
    std::string picturesDir_;
};

// The gallery of this platform: albums as folders of `picturesDir`. In the browser each
// picture is also handed to the player as it is taken in (a download, or the phone's share
// sheet), as the page has no pictures folder of its own.
std::unique_ptr<FolderGallery> makeGallery(const std::string& picturesDir);

}  // namespace plat
