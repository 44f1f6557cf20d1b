// The browser's gallery and share sheet. The page has no pictures folder and no mail program:
// a picture taken into the gallery, and the file of a share, are handed to the page, which
// offers them to the Web Share API where the browser has it, else as a download under the
// picture's own file name (page.js, offerFile).
#include <emscripten.h>

#include <filesystem>
#include <set>

#include "platform/Gallery.h"
#include "platform/ShareSheet.h"

namespace plat {

namespace {

EM_JS(int, pageOfferFile,
      (const char* path, const char* name, const char* mime, const char* title, const char* text), {
          if (!Module.mufforaOfferFile) return 0;
          Module.mufforaOfferFile({
              path : UTF8ToString(path),
              name : UTF8ToString(name),
              mime : UTF8ToString(mime),
              title : UTF8ToString(title),
              text : UTF8ToString(text)
          });
          return 1;
      });

bool offer(const std::string& path, const std::string& mime, const std::string& title,
           const std::string& text, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = "no file at " + path;
        return false;
    }
    const std::string name = std::filesystem::path(path).filename().string();
    if (!pageOfferFile(path.c_str(), name.c_str(), mime.c_str(), title.c_str(), text.c_str())) {
        error = "the page takes no files";
        return false;
    }
    return true;
}

class BrowserGallery final : public FolderGallery {
public:
    using FolderGallery::FolderGallery;

    // Taken in once the page has it; each picture is handed over once.
    bool registerPicture(const std::string& path) override {
        if (!FolderGallery::registerPicture(path)) return false;
        if (offered_.count(path)) return true;
        std::string error;
        if (!offer(path, "image/png", "", "", error)) return false;
        offered_.insert(path);
        return true;
    }

private:
    std::set<std::string> offered_;
};

class BrowserShareSheet final : public ShareSheet {
protected:
    bool launch(const ShareRequest& r, std::string& error) override {
        std::string text = r.text;
        if (!r.link.empty()) text += (text.empty() ? "" : "\n") + r.link;
        const std::string title = r.subject.empty() ? r.title : r.subject;
        return offer(r.file, r.mime.empty() ? "application/octet-stream" : r.mime, title, text, error);
    }
};

}  // namespace

std::unique_ptr<FolderGallery> makeGallery(const std::string& picturesDir) {
    return std::make_unique<BrowserGallery>(picturesDir);
}

std::unique_ptr<ShareSheet> makeShareSheet() { return std::make_unique<BrowserShareSheet>(); }

}  // namespace plat
