// Stored settings in memory, with the changes since the last flush handed to the store in
// one go (and again later when that fails); and the store that keeps nothing.
#include "engine/Settings.h"

#include <algorithm>

#include "engine/Log.h"

namespace eng {

Settings::Settings(Log& log) : log_(log) {}

Settings::~Settings() {
    if (ended_)
        flush();  // the engine's shutdown already waited for a lock once
    else
        flushAtEnd();
}

Settings::Batch::~Batch() {
    if (--s_.batches_ == 0 && s_.heldFlush_) {
        s_.heldFlush_ = false;
        s_.flush();
    }
}

void Settings::open(std::unique_ptr<SettingsStore> store) {
    store_ = std::move(store);
    if (!store_) return;
    std::map<std::string, Value> stored;
    if (!store_->load(stored, log_)) {
        store_.reset();  // memory only; the store has said why
        return;
    }
    // Values set before the store was attached win over stored ones.
    for (auto& [key, value] : stored)
        if (!changed_.count(key) && std::find(deleted_.begin(), deleted_.end(), key) == deleted_.end())
            values_[key] = value;
}

int Settings::getInt(const std::string& key, int def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : def;
}

std::string Settings::getString(const std::string& key, const std::string& def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : def;
}

bool Settings::hasKey(const std::string& key) const { return values_.count(key) != 0; }

void Settings::setInt(const std::string& key, int value) {
    values_[key] = value;
    changed_[key] = value;
    defaults_.erase(key);
    std::erase(deleted_, key);
}

void Settings::setString(const std::string& key, const std::string& value) {
    values_[key] = value;
    changed_[key] = value;
    defaults_.erase(key);
    std::erase(deleted_, key);
}

void Settings::setDefaultInt(const std::string& key, int value) {
    values_[key] = value;
    changed_.erase(key);
    defaults_[key] = value;
    std::erase(deleted_, key);
}

void Settings::setDefaultString(const std::string& key, const std::string& value) {
    values_[key] = value;
    changed_.erase(key);
    defaults_[key] = value;
    std::erase(deleted_, key);
}

void Settings::deleteKey(const std::string& key) {
    values_.erase(key);
    changed_.erase(key);
    defaults_.erase(key);
    if (std::find(deleted_.begin(), deleted_.end(), key) == deleted_.end()) deleted_.push_back(key);
}

void Settings::deleteAll() {
    std::vector<std::string> keys;
    for (auto& kv : values_) keys.push_back(kv.first);
    for (auto& k : keys) deleteKey(k);
}

void Settings::flush() {
    if (batches_ > 0) {
        heldFlush_ = true;
        return;
    }
    if (store_) store_->setLockWait(kFrameWait);
    write();
}

void Settings::flushAtEnd() {
    heldFlush_ = false;
    ended_ = true;
    if (store_) store_->setLockWait(kEndWait);
    write();
}

void Settings::retryPending() {
    if (!failed_ || batches_ > 0 || --framesToRetry_ > 0) return;
    flush();
}

void Settings::write() {
    if (!pending()) return;
    // Memory only, or a store that can only be read: the values live for this session.
    if (!store_ || !store_->writable()) return;
    if (store_->save(changed_, defaults_, deleted_, log_)) {
        changed_.clear();
        defaults_.clear();
        deleted_.clear();
        failed_ = false;
        return;
    }
    // The changes stay pending: a later flush, or retryPending(), tries again.
    failed_ = true;
    framesToRetry_ = kRetryFrames;
}

namespace {

class MemoryStore final : public SettingsStore {
public:
    bool load(std::map<std::string, Value>& out, Log&) override {
        out.clear();
        return true;
    }
    bool save(const std::map<std::string, Value>&, const std::vector<std::string>&, Log&) override {
        return true;
    }
};

}  // namespace

std::unique_ptr<SettingsStore> makeMemoryStore() { return std::make_unique<MemoryStore>(); }

}  // namespace eng
