// The share sheet: one file with texts and a MIME type handed to another program. Every
// request is kept (the automation driver lists them); the desktop hands it to the mail
// handoff, xdg-email, with the subject, the body and the file attached.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace plat {

struct ShareRequest {
    std::string text;      // body text
    std::string file;      // path of the one file shared
    std::string link;      // an address shared with the text (may be empty)
    std::string subject;   // may be empty
    std::string mime;      // of the file, for example "image/png"
    bool chooser = false;  // let the player choose the receiving program
    std::string title;     // the chooser's title
};

class ShareSheet {
public:
    // `program`: the mail handoff, found through PATH unless it holds a '/'.
    explicit ShareSheet(std::string program = "xdg-email") : program_(std::move(program)) {}
    virtual ~ShareSheet() = default;

    // Keeps the request, then hands it on. False with `error` filled when it could not be
    // handed on (the request is kept all the same).
    bool share(const ShareRequest& request, std::string& error);
    const std::vector<ShareRequest>& requests() const { return requests_; }

    // The handoff's arguments for a request: every value right after its option, so no value
    // is ever read as an option; empty values are left out with their options. The file goes
    // as an absolute path.
    static std::vector<std::string> arguments(const ShareRequest& request);

protected:
    // Hands the request to the program (a headless run replaces this).
    virtual bool launch(const ShareRequest& request, std::string& error);

private:
    std::string program_;
    std::vector<ShareRequest> requests_;
};

// The share sheet of this platform: on the desktop the mail handoff; in the browser the Web
// Share API (text, title and the file) where the browser has it, else a download of the file.
std::unique_ptr<ShareSheet> makeShareSheet();

}  // namespace plat
