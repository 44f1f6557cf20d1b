// The settings store on disk: one SQLite file in the data folder. WAL journal, a busy timeout
// and upserts of changed keys only, so two copies of the game sharing one folder neither
// corrupt the file nor wipe each other's keys. A damaged file is moved aside, never reused.
#include <sqlite3.h>
#include <unistd.h>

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

constexpr int kInt = 0;
constexpr int kString = 1;
constexpr int kBusyTimeoutMs = 5000;
constexpr int kOpenRetries = 100;  // with kRetryPauseMs: up to 2 s of retries at start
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
            log.error("Settings: cannot create the data folder " + dir_ + " (" + ec.message() +
                      "); settings are kept in memory only");
            return false;
        }
        if (::access(dir_.c_str(), W_OK) != 0) {
            log.error("Settings: the data folder " + dir_ +
                      " cannot be written; settings are kept in memory only");
            return false;
        }
        std::string why;
        int code = openAndRead(out, why);
        // Two copies starting at once can meet while one sets up the journal or the table:
        // SQLite then answers "locked" at once instead of waiting, so try again for a while.
        for (int tries = 0; isBusy(code) && tries < kOpenRetries; ++tries) {
            close();
            out.clear();
            sqlite3_sleep(kRetryPauseMs);
            code = openAndRead(out, why);
        }
        if (code == SQLITE_OK) return true;
        close();
        out.clear();
        // A file that exists but cannot be opened as a database (a folder in its place, say)
        // is damage too; a missing one that cannot be made is a folder problem.
        std::error_code ignored;
        const bool unopenable = (code & 0xff) == SQLITE_CANTOPEN && fs::exists(path_, ignored);
        if (!isDamage(code) && !unopenable) {
            log.error("Settings: cannot use " + path_ + " (" + why + "); settings are kept in memory only");
            return false;
        }
        std::string moved;
        if (!moveAside(moved)) {
            log.error("Settings: " + path_ + " is damaged (" + why +
                      ") and cannot be moved aside; settings are kept in memory only");
            return false;
        }
        log.error("Settings: " + path_ + " is damaged (" + why + "); moved it to " + moved +
                  " and starting with defaults");
        code = openAndRead(out, why);
        if (code != SQLITE_OK) {
            close();
            out.clear();
            log.error("Settings: cannot create a new " + path_ + " (" + why +
                      "); settings are kept in memory only");
            return false;
        }
        return true;
    }

    bool save(const std::map<std::string, Value>& changed, const std::vector<std::string>& deleted,
              Log& log) override {
        if (!db_) return false;
        std::string why;
        if (!exec("BEGIN IMMEDIATE", why)) {
            log.error("Settings: cannot write " + path_ + " (" + why + ")");
            return false;
        }
        if (!writeAll(changed, deleted, why)) {
            std::string ignored;
            exec("ROLLBACK", ignored);
            log.error("Settings: cannot write " + path_ + " (" + why + ")");
            return false;
        }
        if (!exec("COMMIT", why)) {
            std::string ignored;
            exec("ROLLBACK", ignored);
            log.error("Settings: cannot write " + path_ + " (" + why + ")");
            return false;
        }
        return true;
    }

private:
    std::string dir_, path_;
    sqlite3* db_ = nullptr;

    void close() {
        if (db_) sqlite3_close_v2(db_);
        db_ = nullptr;
    }

    std::string lastError() const { return db_ ? sqlite3_errmsg(db_) : "out of memory"; }

    bool exec(const char* sql, std::string& why) { return run(sql, why) == SQLITE_OK; }

    // Opens the file (creating it), checks it and reads every row. SQLITE_OK or the failing code.
    int openAndRead(std::map<std::string, Value>& out, std::string& why) {
        int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            why = lastError();
            return rc;
        }
        sqlite3_extended_result_codes(db_, 0);
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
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

    bool writeAll(const std::map<std::string, Value>& changed, const std::vector<std::string>& deleted,
                  std::string& why) {
        if (!changed.empty()) {
            Statement up(db_,
                         "INSERT INTO settings(key, kind, ival, sval) VALUES(?1, ?2, ?3, ?4) "
                         "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, ival = excluded.ival, "
                         "sval = excluded.sval");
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
