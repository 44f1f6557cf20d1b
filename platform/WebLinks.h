// The web-link service the game asks to open addresses with: keeps every address asked for
// (the automation driver lists them) and opens http and https ones without a shell.
#pragma once

#include <string>
#include <vector>

namespace plat {

class WebLinks {
public:
    virtual ~WebLinks() = default;
    // Notes the address, then opens it; false with `error` filled when refused or failed.
    bool open(const std::string& url, std::string& error);
    const std::vector<std::string>& requested() const { return requested_; }

protected:
    // The opening itself (tests replace it).
    virtual bool launch(const std::string& url, std::string& error);

private:
    std::vector<std::string> requested_;
};

}  // namespace plat
