// The settings store on disk: one SQLite file in the data folder. WAL journal and upserts of
// changed keys only, so two copies of the game sharing one folder neither corrupt the file
// nor wipe each other's keys. Another program's lock is waited for briefly (2 s in all at
// start, a few milliseconds at a flush), never for long: the game plays on and writes later.
// A read-only folder or file is read and used; a damaged file is moved aside, never reused.
#include <sqlite3.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>

#include "engine/Log.h"
#include "engine/Settings.h"

namespace eng {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kInt = 0;
constexpr int kString = 1;
// Start-up waits this long in all for another program's lock, then plays on without it.
constexpr std::chrono::milliseconds kStartWait{2000};
constexpr int kRetryPauseMs = 20;

// One prepared statement, finalised on every way out.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &st_, nullptr); }
    ~Statement() { sqlite3_finalize(st_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return rc_ == SQLITE_OK && st_; }
    int prepareCode() const { return rc_; }
    sqlite3_stmt* get() const { return st_; }

private:
    sqlite3_stmt* st_ = nullptr;
    int rc_ = SQLITE_ERROR;
};

std::string stampNow() {
    const std::time_t raw = std::time(nullptr);
    std::tm local{};
    localtime_r(&raw, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

bool isBusy(int code) { return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED; }

// Errors that say "the file is not a sound database", as opposed to "busy now" or "no access".
bool isDamage(int code) {
    switch (code & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_FORMAT:
        case SQLITE_SCHEMA:
        case SQLITE_MISMATCH:
        case SQLITE_ERROR:  // e.g. a table of the wrong shape
            return true;
        default:
            return false;
    }
}

// "file:" URI of a path, for opening a read-only file that nothing may change meanwhile.
std::string fileUri(const std::string& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri + "?immutable=1";
}

class SqliteStore final : public SettingsStore {
public:
    explicit SqliteStore(std::string dir)
        : dir_(std::move(dir)), path_((fs::path(dir_) / "settings.db").string()) {}
    ~SqliteStore() override { close(); }

    bool load(std::map<std::string, Value>& out, Log& log) override {
        out.clear();
        std::error_code ec;
        fs::create_directories(dir_, ec);
        if (ec || !fs::is_directory(dir_, ec)) {
            log.warning("Settings: cannot create the data folder " + dir_ + " (" + ec.message() +
                        "); settings are kept for this session only");
            return false;
        }
        std::error_code ignored;
        const bool exists = fs::exists(path_, ignored);
        if (::access(dir_.c_str(), W_OK) != 0 || (exists && ::access(path_.c_str(), W_OK) != 0))
            return loadReadOnly(out, log, exists);

        std::string why;
        deadline_ = Clock::now() + kStartWait;
        int code = openAndRead(out, why);
        // Two copies starting at once can meet while one sets up the journal or the table
        // (SQLite then answers "locked" at once instead of waiting), and another program may
        // hold the file: try again until the start-up wait is over.
        while (isBusy(code) && Clock::now() < deadline_) {
            close();
            out.clear();
            sqlite3_sleep(kRetryPauseMs);
            code = openAndRead(out, why);
        }
        if (code == SQLITE_OK) return true;
        close();
        out.clear();
        if (isBusy(code)) {
            // Kept as a store: the first flush after the lock is gone opens it and writes.
            log.warning("Settings: " + path_ + " is locked by another program (" + why +
                        "); starting with defaults, and changes are written once it is free");
            blocked_ = true;
            return true;
        }
        // A file that exists but cannot be opened as a database (a folder in its place, say)
        // is damage too; a missing one that cannot be made is a folder problem.
        const bool unopenable = (code & 0xff) == SQLITE_CANTOPEN && fs::exists(path_, ignored);
        if (!isDamage(code) && !unopenable) {
            log.error("Settings: cannot use " + path_ + " (" + why +
                      "); settings are kept for this session only");
            return false;
        }
        std::string moved;
        if (!moveAside(moved)) {
            log.error("Settings: " + path_ + " is damaged (" + why +
                      ") and cannot be moved aside; settings are kept for this session only");
            return false;
        }
        log.error("Settings: " + path_ + " is damaged (" + why + "); moved it to " + moved +
                  " and starting with defaults");
        code = openAndRead(out, why);
        if (code != SQLITE_OK) {
            close();
            out.clear();
            log.error("Settings: cannot create a new " + path_ + " (" + why +
                      "); settings are kept for this session only");
            return false;
        }
        return true;
    }

    bool save(const std::map<std::string, Value>& changed, const std::vector<std::string>& deleted,
              Log& log) override {
        return save(changed, {}, deleted, log);
    }

    bool save(const std::map<std::string, Value>& changed, const std::map<std::string, Value>& defaults,
              const std::vector<std::string>& deleted, Log& log) override {
        if (readOnly_) return false;
        deadline_ = Clock::now() + lockWait_;
        std::string why;
        if (!db_) {
            // Locked at start: open it now, if the lock is gone. Its stored values are not read
            // in mid-play; the changes only add to them.
            std::map<std::string, Value> ignored;
            const int code = openAndRead(ignored, why);
            if (code != SQLITE_OK) {
                close();
                return failed(log, isBusy(code), why);
            }
        }
        int code = run("BEGIN IMMEDIATE", why);
        if (code != SQLITE_OK) return failed(log, isBusy(code), why);
        if (!writeAll(defaults, kKeepStored, why) || !writeAll(changed, kReplace, why) ||
            !deleteAll(deleted, why) || (code = run("COMMIT", why)) != SQLITE_OK) {
            const bool busy = isBusy(code);
            std::string ignored;
            run("ROLLBACK", ignored);
            return failed(log, busy, why);
        }
        if (failing_ || blocked_)
            log.info("Settings: " + path_ + " is written again; the changes kept meanwhile are stored");
        failing_ = blocked_ = false;
        return true;
    }

    bool writable() const override { return !readOnly_; }
    void setLockWait(std::chrono::milliseconds wait) override { lockWait_ = wait; }

private:
    std::string dir_, path_;
    sqlite3* db_ = nullptr;
    Clock::time_point deadline_{};  // the busy handler gives up here
    std::chrono::milliseconds lockWait_{Settings::kFrameWait};
    bool readOnly_ = false;
    bool blocked_ = false;  // locked at start: opened at the first flush that can
    bool failing_ = false;  // writes fail: said once until one succeeds

    // One warning or error for a run of failed writes, not one per flush.
    bool failed(Log& log, bool busy, const std::string& why) {
        if (!failing_ && !blocked_) {
            if (busy)
                log.warning("Settings: " + path_ + " is locked by another program (" + why +
                            "); the changes are kept and written once it is free");
            else
                log.error("Settings: cannot write " + path_ + " (" + why +
                          "); the changes are kept and tried again");
        }
        failing_ = true;
        return false;
    }

    static int onBusy(void* self, int) {
        auto* store = static_cast<SqliteStore*>(self);
        if (Clock::now() >= store->deadline_) return 0;
        sqlite3_sleep(1);
        return 1;
    }

    void close() {
        if (db_) sqlite3_close_v2(db_);
        db_ = nullptr;
    }

    std::string lastError() const { return db_ ? sqlite3_errmsg(db_) : "out of memory"; }

    // A folder or file that cannot be written: read what is stored and keep changes in memory.
    bool loadReadOnly(std::map<std::string, Value>& out, Log& log, bool exists) {
        if (!exists) {
            log.warning("Settings: the data folder " + dir_ +
                        " cannot be written and holds no settings; settings are kept for this session only");
            return false;
        }
        deadline_ = Clock::now() + kStartWait;
        std::string why;
        int code = openReadOnly(path_.c_str(), SQLITE_OPEN_READONLY, out, why);
        if (code != SQLITE_OK) {
            // A WAL file read by another user needs its shared-memory file, which cannot be
            // made here; a file nothing may write to is read as it stands.
            close();
            out.clear();
            code = openReadOnly(fileUri(path_).c_str(), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, out, why);
        }
        if (code != SQLITE_OK) {
            close();
            out.clear();
            log.warning("Settings: cannot read " + path_ + " (" + why +
                        "); settings are kept for this session only");
            return false;
        }
        readOnly_ = true;
        log.warning("Settings: " + path_ +
                    " cannot be written; using the stored settings, and changes are kept "
                    "for this session only");
        return true;
    }

    int openReadOnly(const char* name, int flags, std::map<std::string, Value>& out, std::string& why) {
        int rc = sqlite3_open_v2(name, &db_, flags, nullptr);
        if (rc == SQLITE_OK) rc = prepareConnection(why);
        if (rc == SQLITE_OK) rc = quickCheck(why);
        if (rc == SQLITE_OK) rc = readRows(out, why);
        if (rc != SQLITE_OK && why.empty()) why = lastError();
        return rc;
    }

    int prepareConnection(std::string& why) {
        sqlite3_extended_result_codes(db_, 0);
        if (sqlite3_busy_handler(db_, &SqliteStore::onBusy, this) != SQLITE_OK) {
            why = lastError();
            return SQLITE_ERROR;
        }
        return SQLITE_OK;
    }

    // Opens the file (creating it), checks it and reads every row. SQLITE_OK or the failing code.
    int openAndRead(std::map<std::string, Value>& out, std::string& why) {
        int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            why = lastError();
            return rc;
        }
        if ((rc = prepareConnection(why)) != SQLITE_OK) return rc;
        if ((rc = quickCheck(why)) != SQLITE_OK) return rc;
        if ((rc = run("PRAGMA journal_mode=WAL", why)) != SQLITE_OK) return rc;
        if ((rc = run("CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, kind INTEGER, "
                      "ival INTEGER, sval TEXT)",
                      why)) != SQLITE_OK)
            return rc;
        return readRows(out, why);
    }

    int run(const char* sql, std::string& why) {
        Statement st(db_, sql);
        if (!st.ok()) {
            why = lastError();
            return st.prepareCode();
        }
        int rc;
        while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE) {
            why = lastError();
            return rc;
        }
        return SQLITE_OK;
    }

    int quickCheck(std::string& why) {
        Statement st(db_, "PRAGMA quick_check");
        if (!st.ok()) {
            why = lastError();
            return st.prepareCode();
        }
        int rc = sqlite3_step(st.get());
        if (rc != SQLITE_ROW) {
            why = lastError();
            return rc == SQLITE_DONE ? SQLITE_CORRUPT : rc;
        }
        const unsigned char* text = sqlite3_column_text(st.get(), 0);
        std::string verdict = text ? reinterpret_cast<const char*>(text) : "";
        if (verdict != "ok") {
            why = "quick_check: " + verdict;
            return SQLITE_CORRUPT;
        }
        return SQLITE_OK;
    }

    int readRows(std::map<std::string, Value>& out, std::string& why) {
        Statement st(db_, "SELECT key, kind, ival, sval FROM settings");
        if (!st.ok()) {
            why = lastError();
            return st.prepareCode();
        }
        int rc;
        while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
            const unsigned char* key = sqlite3_column_text(st.get(), 0);
            if (!key) continue;
            const std::string k(reinterpret_cast<const char*>(key), sqlite3_column_bytes(st.get(), 0));
            const int kind = sqlite3_column_int(st.get(), 1);
            if (kind == kInt) {
                // A value the game never wrote (text, a fraction, beyond an int) reads as missing,
                // so the default applies rather than a number cut down to 32 bits.
                const sqlite3_int64 v = sqlite3_column_int64(st.get(), 2);
                if (sqlite3_column_type(st.get(), 2) == SQLITE_INTEGER &&
                    v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
                    out[k] = static_cast<int>(v);
            } else if (kind == kString) {
                const unsigned char* s = sqlite3_column_text(st.get(), 3);
                out[k] = s ? std::string(reinterpret_cast<const char*>(s), sqlite3_column_bytes(st.get(), 3))
                           : std::string();
            }
            // Rows of an unknown kind are left alone: a later version of the game may own them.
        }
        if (rc != SQLITE_DONE) {
            why = lastError();
            return rc;
        }
        return SQLITE_OK;
    }

    // Upserts of changed keys; defaults leave a stored value as it is.
    static constexpr const char* kReplace =
        "INSERT INTO settings(key, kind, ival, sval) VALUES(?1, ?2, ?3, ?4) "
        "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, ival = excluded.ival, sval = excluded.sval";
    static constexpr const char* kKeepStored =
        "INSERT INTO settings(key, kind, ival, sval) VALUES(?1, ?2, ?3, ?4) ON CONFLICT(key) DO NOTHING";

    bool writeAll(const std::map<std::string, Value>& changed, const char* sql, std::string& why) {
        if (!changed.empty()) {
            Statement up(db_, sql);
            if (!up.ok()) {
                why = lastError();
                return false;
            }
            for (auto& [key, value] : changed) {
                sqlite3_reset(up.get());
                sqlite3_clear_bindings(up.get());
                sqlite3_bind_text(up.get(), 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
                if (const int* i = std::get_if<int>(&value)) {
                    sqlite3_bind_int(up.get(), 2, kInt);
                    sqlite3_bind_int(up.get(), 3, *i);
                    sqlite3_bind_null(up.get(), 4);
                } else {
                    const std::string& s = std::get<std::string>(value);
                    sqlite3_bind_int(up.get(), 2, kString);
                    sqlite3_bind_null(up.get(), 3);
                    sqlite3_bind_text(up.get(), 4, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
                }
                if (sqlite3_step(up.get()) != SQLITE_DONE) {
                    why = lastError();
                    return false;
                }
            }
        }
        return true;
    }

    bool deleteAll(const std::vector<std::string>& deleted, std::string& why) {
        if (!deleted.empty()) {
            Statement del(db_, "DELETE FROM settings WHERE key = ?1");
            if (!del.ok()) {
                why = lastError();
                return false;
            }
            for (auto& key : deleted) {
                sqlite3_reset(del.get());
                sqlite3_bind_text(del.get(), 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
                if (sqlite3_step(del.get()) != SQLITE_DONE) {
                    why = lastError();
                    return false;
                }
            }
        }
        return true;
    }

    // Renames the file and its journal files to "settings.db.damaged-YYYYMMDD-HHMMSS".
    bool moveAside(std::string& movedTo) {
        std::string base = path_ + ".damaged-" + stampNow();
        std::string target = base;
        std::error_code ec;
        for (int n = 2; fs::exists(target, ec) && n < 100; ++n) target = base + "-" + std::to_string(n);
        fs::rename(path_, target, ec);
        if (ec) return false;
        for (const char* suffix : {"-wal", "-shm"}) {
            std::error_code ignored;
            if (fs::exists(path_ + suffix, ignored)) fs::rename(path_ + suffix, target + suffix, ignored);
        }
        movedTo = target;
        return true;
    }
};

}  // namespace

std::unique_ptr<SettingsStore> makeSqliteStore(const std::string& dir) {
    return std::make_unique<SqliteStore>(dir);
}

}  // namespace eng
