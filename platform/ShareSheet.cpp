// The desktop share sheet: xdg-email started with an argument list (no shell), when it is
// installed.
#include "platform/ShareSheet.h"

#include <filesystem>

#include "platform/Spawn.h"

namespace plat {

// Records a share request, then turns it into an option list and starts the program with it. The
// start sits in the virtual launch, so a subclass can replace it while the recording stays the
// same.
bool ShareSheet::share(const ShareRequest& request, std::string& error) {
    requests_.push_back(request);
    return launch(request, error);
}

std::vector<std::string> ShareSheet::arguments(const ShareRequest& r) {
    std::vector<std::string> args{"--utf8"};
    if (!r.subject.empty()) args.insert(args.end(), {"--subject", r.subject});
    std::string body = r.text;
    // Text and link share one body: "Hi" with link "L" gives "Hi", a newline, then "L"; a link
    // alone gets no leading newline.
    if (!r.link.empty()) body += (body.empty() ? "" : "\n") + r.link;
    if (!body.empty()) args.insert(args.end(), {"--body", body});
    if (!r.file.empty()) {
        std::error_code ec;
        const std::filesystem::path abs = std::filesystem::absolute(r.file, ec);
        args.insert(args.end(), {"--attach", ec ? r.file : abs.lexically_normal().string()});
    }
    return args;
}

bool ShareSheet::launch(const ShareRequest& request, std::string& error) {
    std::string path;
    if (!findProgram(program_, path)) {
        error = program_ + " is not installed";
        return false;
    }
    return spawnProgram(path, arguments(request), error);
}

}  // namespace plat
