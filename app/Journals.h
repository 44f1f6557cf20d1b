// What the ad, share and link services report to the automation driver. A service that the
// app builds registers its journal with the Game; until then the driver answers empty lists.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>

namespace app {

class AdJournal {
public:
    virtual ~AdJournal() = default;
    // Events from index `since` on, each {"i","event","kind","unit","extras"}.
    virtual nlohmann::json events(size_t since) const = 0;
    virtual size_t eventCount() const = 0;
    // "close" or "reward" on the interstitial or rewarded video now on screen; false with
    // `error` filled when there is none.
    virtual bool act(const std::string& action, std::string& error) = 0;
};

class ShareJournal {
public:
    virtual ~ShareJournal() = default;
    // Every share-sheet request: [{"text","file","link","subject","mime","chooser","title"}].
    virtual nlohmann::json shares() const = 0;
};

class LinkJournal {
public:
    virtual ~LinkJournal() = default;
    // Every web address the game asked to open, as an array of strings.
    virtual nlohmann::json urls() const = 0;
};

struct Journals {
    AdJournal* ads = nullptr;
    ShareJournal* shares = nullptr;
    LinkJournal* links = nullptr;
};

}  // namespace app
