// Stored settings: integers and strings by key (rule 12). Setting changes memory; flush()
// writes to the store on disk in one transaction; the end of the application writes too.
#pragma once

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
    // as empty; false only when no store can be used at all.
    virtual bool load(std::map<std::string, Value>& out, Log& log) = 0;
    // Writes the given changes and deletions in one transaction.
    virtual bool save(const std::map<std::string, Value>& changed, const std::vector<std::string>& deleted,
                      Log& log) = 0;
};

class Settings {
public:
    using Value = SettingsStore::Value;
    Settings(Log& log);
    ~Settings();

    // Attaches a store and reads it (the engine does this at start).
    void open(std::unique_ptr<SettingsStore> store);

    int getInt(const std::string& key, int def = 0) const;
    std::string getString(const std::string& key, const std::string& def = "") const;
    bool hasKey(const std::string& key) const;
    void setInt(const std::string& key, int value);
    void setString(const std::string& key, const std::string& value);
    void deleteKey(const std::string& key);
    void deleteAll();
    // Writes the changes since the last flush.
    void flush();

    const std::map<std::string, Value>& all() const { return values_; }

private:
    Log& log_;
    std::unique_ptr<SettingsStore> store_;
    std::map<std::string, Value> values_;
    std::map<std::string, Value> changed_;
    std::vector<std::string> deleted_;
};

// The SQLite store in `dir` ("settings.db"); creates the folder if needed.
std::unique_ptr<SettingsStore> makeSqliteStore(const std::string& dir);
// A store that keeps nothing (tests, or when no data folder can be used).
std::unique_ptr<SettingsStore> makeMemoryStore();

}  // namespace eng
