// Stored settings: integers and strings by key. Setting changes memory; flush() writes the
// changes to the store on disk in one transaction without holding up a frame; the end of the
// application writes too. What cannot be written now stays pending and is tried again.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace eng {

class Log;

// The store behind the settings (SQLite in the data folder; an in-memory one in tests).
class SettingsStore {
public:
    using Value = std::variant<int, std::string>;
    virtual ~SettingsStore() = default;
    // Reads every stored value. A damaged store is moved aside, logged as an error, and read
    // as empty; a locked one is read as far as it can be within a short wait. False only when
    // no store can be used at all.
    virtual bool load(std::map<std::string, Value>& out, Log& log) = 0;
    // Writes the given changes and deletions in one transaction; false leaves them to the
    // caller to try again.
    virtual bool save(const std::map<std::string, Value>& changed, const std::vector<std::string>& deleted,
                      Log& log) = 0;
    // The same, with `defaults` written only where the store holds no value for their key
    // yet. A store that cannot tell stores them as changes.
    virtual bool save(const std::map<std::string, Value>& changed,
                      const std::map<std::string, Value>& defaults, const std::vector<std::string>& deleted,
                      Log& log) {
        if (defaults.empty()) return save(changed, deleted, log);
        std::map<std::string, Value> all = defaults;
        for (auto& [key, value] : changed) all[key] = value;
        return save(all, deleted, log);
    }
    // False for a store that can be read but never written (a read-only folder).
    virtual bool writable() const { return true; }
    // How long the next saves may wait for a lock another program holds.
    virtual void setLockWait(std::chrono::milliseconds) {}
};

class Settings {
public:
    using Value = SettingsStore::Value;
    // A flush in the middle of play waits this long at most for another program's lock.
    static constexpr std::chrono::milliseconds kFrameWait{4};
    // The last write of a session may wait longer: no frame is waiting for it (and it stays
    // short, so a stop signal still ends the game within a second).
    static constexpr std::chrono::milliseconds kEndWait{500};
    // After a failed write the pending changes are tried again every this many frames
    // (about a second at 60 frames a second).
    static constexpr int kRetryFrames = 60;

    Settings(Log& log);
    ~Settings();

    // Attaches a store and reads it (the engine does this at start).
    void open(std::unique_ptr<SettingsStore> store);

    int getInt(const std::string& key, int def = 0) const;
    std::string getString(const std::string& key, const std::string& def = "") const;
    bool hasKey(const std::string& key) const;
    void setInt(const std::string& key, int value);
    void setString(const std::string& key, const std::string& value);
    // A first value for a key the game found absent: kept in memory like a set, but written
    // only where the store holds none. A store that was locked when the game started is read
    // as empty, and its stored values must not be overwritten by the game's first-launch
    // defaults once the lock goes.
    void setDefaultInt(const std::string& key, int value);
    void setDefaultString(const std::string& key, const std::string& value);
    void deleteKey(const std::string& key);
    void deleteAll();
    // Writes the changes since the last flush (held back while a Batch is open).
    void flush();
    // The session's last write: waits up to kEndWait for a lock.
    void flushAtEnd();
    // Called every frame: after a failed write, tries the pending changes again every
    // kRetryFrames frames.
    void retryPending();
    // Changes not yet written to the store.
    bool pending() const { return !changed_.empty() || !defaults_.empty() || !deleted_.empty(); }

    // Flushes inside a batch are held until it ends, which flushes once: changes made
    // together reach the store in one transaction, all or none.
    class Batch {
    public:
        explicit Batch(Settings& s) : s_(s) { ++s_.batches_; }
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        Settings& s_;
    };

    const std::map<std::string, Value>& all() const { return values_; }

private:
    void write();

    Log& log_;
    std::unique_ptr<SettingsStore> store_;
    std::map<std::string, Value> values_;
    std::map<std::string, Value> changed_;
    std::map<std::string, Value> defaults_;
    std::vector<std::string> deleted_;
    int batches_ = 0;
    bool heldFlush_ = false;  // a flush was asked for inside a batch
    bool failed_ = false;     // the last write failed: retryPending() tries again
    bool ended_ = false;      // the session's last write was tried (it waits only once)
    int framesToRetry_ = 0;
};

// The SQLite store in `dir` ("settings.db"); creates the folder if needed.
std::unique_ptr<SettingsStore> makeSqliteStore(const std::string& dir);
// A store that keeps nothing (tests, or when no data folder can be used).
std::unique_ptr<SettingsStore> makeMemoryStore();

}  // namespace eng
