// The desktop's gallery and share sheet: albums as folders of the user's pictures folder, and
// the mail handoff (xdg-email).
#include "platform/Gallery.h"
#include "platform/ShareSheet.h"

namespace plat {

std::unique_ptr<FolderGallery> makeGallery(const std::string& picturesDir) {
    return std::make_unique<FolderGallery>(picturesDir);
}

std::unique_ptr<ShareSheet> makeShareSheet() { return std::make_unique<ShareSheet>(); }

}  // namespace plat
