#include "engine/base/storage/KeyValueStore.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <sqlite3.h>

#include "engine/base/log/Log.h"
#include "engine/base/storage/FileUtils.h"

namespace engine {
namespace {

constexpr const char* kStoreFileName = "tavelorn.db";

// SQLite keeps these beside the database; they belong to it and must move with it, or a
// leftover journal would be replayed into the fresh file.
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

bool exists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

std::string damagedName(const std::string& path) {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    std::string base = path + ".damaged-" + stamp;
    std::string name = base;
    for (int i = 1; exists(name); ++i) {
        name = base + "-" + std::to_string(i);
    }
    return name;
}

bool isDamageCode(int code) {
    code &= 0xff;
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
}

} // namespace

KeyValueStore& KeyValueStore::getInstance() {
    static KeyValueStore* instance = [] {
        auto* store = new KeyValueStore();
        store->lazyInstance_ = true;
        return store;
    }();
    return *instance;
}

KeyValueStore::KeyValueStore() = default;

KeyValueStore::KeyValueStore(const std::string& path) {
    open(path);
}

KeyValueStore::~KeyValueStore() {
    std::lock_guard<std::mutex> lock(mutex_);
    closeLocked();
    if (!pending_.empty()) {
        log("KeyValueStore: %zu unsaved values dropped", pending_.size());
    }
}

bool KeyValueStore::open(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    lazyInstance_ = false;
    closeLocked();
    return openLocked(path);
}

void KeyValueStore::close() {
    std::lock_guard<std::mutex> lock(mutex_);
    lazyInstance_ = false;
    closeLocked();
}

bool KeyValueStore::isOpen() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return db_ != nullptr;
}

std::string KeyValueStore::path() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return path_;
}

bool KeyValueStore::openLocked(const std::string& path) {
    path_ = path;
    bool damaged = false;
    if (openFile(path, damaged)) {
        return true;
    }
    if (!damaged) {
        return false;
    }
    const std::string aside = damagedName(path);
    std::error_code error;
    std::filesystem::rename(path, aside, error);
    if (error) {
        log("KeyValueStore: cannot move the damaged store %s aside: %s", path.c_str(),
            error.message().c_str());
        return false;
    }
    for (const char* suffix : kCompanionSuffixes) {
        if (!exists(path + suffix)) {
            continue;
        }
        std::filesystem::rename(path + suffix, aside + suffix, error);
        if (error) {
            log("KeyValueStore: cannot move %s%s aside (%s); removing it", path.c_str(), suffix,
                error.message().c_str());
            std::filesystem::remove(path + suffix, error);
        }
    }
    log("KeyValueStore: damaged store moved aside to %s; starting empty", aside.c_str());
    return openFile(path, damaged);
}

bool KeyValueStore::openFile(const std::string& path, bool& damaged) {
    damaged = false;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    int code = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
    auto fail = [&](const std::string& what) {
        damaged = isDamageCode(code);
        log("KeyValueStore: %s: %s (%s)", path.c_str(), what.c_str(),
            db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(code));
        release();
        return false;
    };
    if (code != SQLITE_OK) {
        return fail("cannot open");
    }
    // Another instance of the game may hold the file for a moment.
    sqlite3_busy_timeout(db_, 5000);

    // WAL with full sync: a commit is durable once flush() returns, and a process killed or a
    // machine stopped at any point leaves the last commit intact.
    if ((code = sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr)) !=
            SQLITE_OK ||
        (code = sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr)) !=
            SQLITE_OK) {
        return fail("cannot set up");
    }

    // The full check rather than quick_check: the file is small, and index damage counts too.
    sqlite3_stmt* check = nullptr;
    code = sqlite3_prepare_v2(db_, "PRAGMA integrity_check", -1, &check, nullptr);
    if (code == SQLITE_OK) {
        code = sqlite3_step(check);
    }
    const auto* verdict =
        code == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0)) : nullptr;
    const bool sound = verdict != nullptr && std::string(verdict) == "ok";
    sqlite3_finalize(check);
    if (!sound) {
        if (code == SQLITE_ROW) {
            code = SQLITE_CORRUPT;
        }
        return fail("integrity check failed");
    }

    // user_version is the layout version, for whoever changes the layout later.
    code = sqlite3_exec(db_,
                        "CREATE TABLE IF NOT EXISTS entries("
                        "key TEXT PRIMARY KEY NOT NULL, value BLOB NOT NULL) WITHOUT ROWID;"
                        "PRAGMA user_version=1",
                        nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) {
        return fail("cannot create the table");
    }

    // A table of that name with other columns is not our layout: treat it like damage.
    if (sqlite3_prepare_v2(db_, "SELECT value FROM entries WHERE key = ?1", -1, &select_,
                           nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO entries(key, value) VALUES(?1, ?2)", -1,
                           &upsert_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, "DELETE FROM entries WHERE key = ?1", -1, &erase_, nullptr) !=
            SQLITE_OK) {
        code = SQLITE_CORRUPT;
        return fail("unexpected layout");
    }
    return true;
}

void KeyValueStore::closeLocked() {
    if (db_ != nullptr) {
        flushLocked();
    }
    release();
}

void KeyValueStore::release() {
    sqlite3_finalize(select_);
    sqlite3_finalize(upsert_);
    sqlite3_finalize(erase_);
    select_ = upsert_ = erase_ = nullptr;
    sqlite3_close(db_);
    db_ = nullptr;
}

bool KeyValueStore::ensureOpenLocked() {
    if (db_ == nullptr && lazyInstance_) {
        lazyInstance_ = false;
        openLocked(FileUtils::getInstance().getWritablePath() + kStoreFileName);
    }
    return db_ != nullptr;
}

bool KeyValueStore::execute(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        log("KeyValueStore: %s failed: %s", sql, sqlite3_errmsg(db_));
        return false;
    }
    return true;
}

std::vector<uint8_t> KeyValueStore::getDataForKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (auto it = pending_.find(key); it != pending_.end()) {
        return it->second.value_or(std::vector<uint8_t>());
    }
    if (!ensureOpenLocked()) {
        return {};
    }
    std::vector<uint8_t> value;
    sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    const int code = sqlite3_step(select_);
    if (code == SQLITE_ROW) {
        const auto* bytes = static_cast<const uint8_t*>(sqlite3_column_blob(select_, 0));
        const int size = sqlite3_column_bytes(select_, 0);
        if (bytes != nullptr && size > 0) {
            value.assign(bytes, bytes + size);
        }
    } else if (code != SQLITE_DONE) {
        log("KeyValueStore: cannot read \"%s\": %s", key.c_str(), sqlite3_errmsg(db_));
    }
    sqlite3_reset(select_);
    sqlite3_clear_bindings(select_);
    return value;
}

void KeyValueStore::setDataForKey(const std::string& key, const std::vector<uint8_t>& value) {
    std::lock_guard<std::mutex> lock(mutex_);
    pending_[key] = value;
}

void KeyValueStore::setDataForKey(const std::string& key, const uint8_t* data, size_t size) {
    std::lock_guard<std::mutex> lock(mutex_);
    pending_[key] = size == 0 ? std::vector<uint8_t>() : std::vector<uint8_t>(data, data + size);
}

void KeyValueStore::deleteValueForKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    pending_[key] = std::nullopt;
}

bool KeyValueStore::flush() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (pending_.empty()) {
        return true;
    }
    // A store that failed to open earlier gets another chance with each flush.
    if (db_ == nullptr && lazyInstance_) {
        ensureOpenLocked();
    } else if (db_ == nullptr && !path_.empty()) {
        openLocked(path_);
    }
    if (db_ == nullptr) {
        log("KeyValueStore: no store file; %zu values kept in memory only", pending_.size());
        return false;
    }
    return flushLocked();
}

bool KeyValueStore::flushLocked() {
    if (pending_.empty()) {
        return true;
    }
    if (!execute("BEGIN IMMEDIATE")) {
        return false;
    }
    for (const auto& [key, value] : pending_) {
        sqlite3_stmt* statement = value ? upsert_ : erase_;
        sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (value && value->empty()) {
            sqlite3_bind_zeroblob(statement, 2, 0);
        } else if (value) {
            sqlite3_bind_blob64(statement, 2, value->data(), value->size(), SQLITE_STATIC);
        }
        const int code = sqlite3_step(statement);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        if (code != SQLITE_DONE) {
            log("KeyValueStore: cannot write \"%s\": %s", key.c_str(), sqlite3_errmsg(db_));
            execute("ROLLBACK");
            return false;
        }
    }
    if (!execute("COMMIT")) {
        execute("ROLLBACK");
        return false;
    }
    pending_.clear();
    return true;
}

} // namespace engine
