#include "engine/base/storage/KeyValueStore.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sqlite3.h>
#include <unistd.h>

#include "engine/base/log/Log.h"
#include "engine/base/storage/FileUtils.h"

namespace engine {
namespace {

constexpr const char* STORE_FILE_NAME = "tavelorn.db";

// SQLite keeps these beside the database; they belong to it and must move with it, or a
// leftover journal would be replayed into the fresh file.
constexpr const char* COMPANION_SUFFIXES[] = {"-wal", "-shm", "-journal"};

// The one table, as SQLite keeps its definition in the schema.
constexpr const char* ENTRIES_TABLE =
    "entries(key TEXT PRIMARY KEY NOT NULL, value BLOB NOT NULL) WITHOUT ROWID";

bool exists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

uintmax_t fileSize(const std::string& path) {
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(path, error);
    return error ? 0 : size;
}

bool writable(const std::string& path) {
    return access(path.c_str(), W_OK) == 0;
}

std::string folderOf(const std::string& path) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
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

// While the file's own content is first read, any failure but these comes from the file
// (a schema format from the future, a schema that does not parse): it is no store of ours.
bool isContentCode(int code) {
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
    case SQLITE_FULL:
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_INTERRUPT:
    case SQLITE_PROTOCOL:
        return false;
    default:
        return true;
    }
}

// How a database file keeps its commits, from the version bytes of its header.
enum class FileKind { Empty, RollbackJournal, WriteAheadLog, NotSqlite };

FileKind fileKind(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char header[20] = {};
    in.read(header, sizeof header);
    const std::streamsize size = in.gcount();
    if (size == 0) {
        return FileKind::Empty;
    }
    if (size < static_cast<std::streamsize>(sizeof header) ||
        std::memcmp(header, "SQLite format 3", 16) != 0) {
        return FileKind::NotSqlite;
    }
    return header[18] == 2 || header[19] == 2 ? FileKind::WriteAheadLog : FileKind::RollbackJournal;
}

enum class Layout { None, Ours, Other, Unreadable };

// Our table exactly as we create it, with nothing attached to it: another table of that name,
// or an index or a check added to ours, could refuse the game's writes for good.
Layout layoutOf(sqlite3* db, int& code) {
    sqlite3_stmt* schema = nullptr;
    code = sqlite3_prepare_v2(
        db, "SELECT type, sql FROM sqlite_schema WHERE tbl_name = 'entries' COLLATE NOCASE", -1,
        &schema, nullptr);
    int rows = 0;
    bool ours = false;
    if (code == SQLITE_OK) {
        while ((code = sqlite3_step(schema)) == SQLITE_ROW) {
            const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(schema, 0));
            const auto* sql = reinterpret_cast<const char*>(sqlite3_column_text(schema, 1));
            ours = type != nullptr && sql != nullptr && std::string(type) == "table" &&
                   std::string(sql) == std::string("CREATE TABLE ") + ENTRIES_TABLE;
            ++rows;
        }
    }
    sqlite3_finalize(schema);
    if (code != SQLITE_DONE) {
        return Layout::Unreadable;
    }
    return rows == 0 ? Layout::None : rows == 1 && ours ? Layout::Ours : Layout::Other;
}

// Always a URI with every special byte escaped, so no path can pass options to SQLite.
std::string fileUri(const std::string& path, const char* options) {
    std::string uri = path.starts_with('/') ? "file://" : "file:";
    for (const char c : path) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '/' || c == '-' || c == '.' || c == '_' ||
                           c == '~';
        if (plain) {
            uri += c;
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            uri += escaped;
        }
    }
    if (options != nullptr) {
        uri += '?';
        uri += options;
    }
    return uri;
}

// SQLite replays any -wal it finds, whatever the database says. Only a store of the older
// log-keeping kind owns one; beside any other file it came from elsewhere (another save's,
// a sync tool's copy) and would overwrite the player's values, so it is set aside unread.
bool setAsideStrayLog(const std::string& path, FileKind kind) {
    const std::string wal = path + "-wal";
    if (kind == FileKind::WriteAheadLog || kind == FileKind::NotSqlite || !exists(wal)) {
        return true;
    }
    const std::string aside = damagedName(wal);
    std::error_code error;
    std::filesystem::rename(wal, aside, error);
    if (error) {
        log("KeyValueStore: cannot set the stray log %s aside: %s", wal.c_str(),
            error.message().c_str());
        return false;
    }
    log("KeyValueStore: %s is not the log of %s; set aside unread as %s", wal.c_str(), path.c_str(),
        aside.c_str());
    return true;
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
    if (!pending_.empty()) {
        ensureOpenLocked();
    }
    lazyInstance_ = false;
    closeLocked();
}

bool KeyValueStore::isOpen() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return db_ != nullptr;
}

bool KeyValueStore::isReadOnly() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return readOnly_;
}

std::string KeyValueStore::path() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return path_;
}

bool KeyValueStore::openLocked(const std::string& path) {
    path_ = path;
    readOnly_ = false;
    readOnlyReported_ = false;
    const FileKind kind = fileKind(path);
    const bool folderWritable = writable(folderOf(path));
    if (folderWritable && !setAsideStrayLog(path, kind)) {
        return false;
    }
    if (exists(path) && (!folderWritable || !writable(path))) {
        // Nobody can change a file in a read-only folder, so SQLite may skip the locks and
        // journal files it could not create there; but a journal or log left beside the file
        // still has to be applied, which needs the ordinary mode.
        const bool unapplied = fileSize(path + "-journal") > 0 ||
                               (kind == FileKind::WriteAheadLog && exists(path + "-wal"));
        return openReadOnlyLocked(path, !folderWritable && !unapplied);
    }

    bool damaged = false;
    if (openFile(path, Access::ReadWrite, damaged)) {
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
    for (const char* suffix : COMPANION_SUFFIXES) {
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
    return openFile(path, Access::ReadWrite, damaged);
}

bool KeyValueStore::openReadOnlyLocked(const std::string& path, bool immutable) {
    readOnly_ = true;
    log("KeyValueStore: %s cannot be written; playing with its saved values, progress will not "
        "be kept",
        path.c_str());
    if (fileSize(path) == 0) {
        return false;
    }
    bool damaged = false;
    if (openFile(path, immutable ? Access::Immutable : Access::ReadOnly, damaged)) {
        return true;
    }
    log("KeyValueStore: %s is left as it is; starting from defaults", path.c_str());
    return false;
}

bool KeyValueStore::openFile(const std::string& path, Access access, bool& damaged) {
    damaged = false;
    const bool wasEmpty = fileSize(path) == 0;
    const bool write = access == Access::ReadWrite;
    const int flags = SQLITE_OPEN_URI | SQLITE_OPEN_FULLMUTEX |
                      (write ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY);
    const char* options = access == Access::Immutable  ? "mode=ro&immutable=1"
                          : access == Access::ReadOnly ? "mode=ro"
                                                       : nullptr;
    int code = sqlite3_open_v2(fileUri(path, options).c_str(), &db_, flags, nullptr);
    auto fail = [&](const std::string& what, bool reading = false) {
        damaged = reading ? isContentCode(code) : isDamageCode(code);
        log("KeyValueStore: %s: %s (%s)", path.c_str(), what.c_str(),
            db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(code));
        release();
        return false;
    };
    if (code != SQLITE_OK) {
        return fail("cannot open");
    }
    // The file is outside input: nothing in its schema (triggers, views, functions in
    // defaults or checks) may run when our statements touch the table.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    // Another instance of the game may hold the file for a moment.
    sqlite3_busy_timeout(db_, 5000);

    // Before anything is written, so that a damaged file and its log are set aside as found.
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
        return fail("integrity check failed", true);
    }

    const Layout layout = layoutOf(db_, code);
    if (layout == Layout::Unreadable) {
        return fail("cannot read the schema", true);
    }
    // A database without our table is another program's, or a save of the older kind whose
    // -wal log (which held all of it) was lost.
    if (layout == Layout::None && !wasEmpty) {
        code = SQLITE_CORRUPT;
        return fail("holds no store of ours");
    }
    if (layout == Layout::Other) {
        code = SQLITE_CORRUPT;
        return fail("unexpected layout");
    }

    if (write) {
        if (!useRollbackJournal(code)) {
            return fail("cannot set up");
        }
        // user_version is the layout version, for whoever changes the layout later.
        const std::string create =
            std::string("CREATE TABLE IF NOT EXISTS ") + ENTRIES_TABLE + "; PRAGMA user_version=1";
        code = sqlite3_exec(db_, create.c_str(), nullptr, nullptr, nullptr);
        if (code != SQLITE_OK) {
            return fail("cannot create the table");
        }
    }

    // Our table but statements that do not compile: treat it like damage too.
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

bool KeyValueStore::useRollbackJournal(int& code) {
    // A rollback journal rather than a write-ahead log: each commit lands in the database file
    // itself, so that file alone is the save (a copy of it is a whole backup), and the journal
    // exists only while a flush runs. EXTRA also syncs the folder once the journal is deleted,
    // so a power cut cannot bring it back and undo a commit that flush() reported. A store of
    // the older log-keeping kind has its log folded in here.
    sqlite3_stmt* mode = nullptr;
    code = sqlite3_prepare_v2(db_, "PRAGMA journal_mode=DELETE", -1, &mode, nullptr);
    if (code == SQLITE_OK) {
        code = sqlite3_step(mode);
    }
    const auto* name =
        code == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(mode, 0)) : nullptr;
    const bool switched = name != nullptr && std::string(name) == "delete";
    sqlite3_finalize(mode);
    if (!switched) {
        if (code == SQLITE_ROW) {
            code = SQLITE_BUSY;
        }
        return false;
    }
    code = sqlite3_exec(db_, "PRAGMA synchronous=EXTRA", nullptr, nullptr, nullptr);
    return code == SQLITE_OK;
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
        openLocked(FileUtils::getInstance().getWritablePath() + STORE_FILE_NAME);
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

namespace {

std::mutex flushObserverMutex;
std::function<void()> flushObserverValue;

} // namespace

std::function<void()> KeyValueStore::flushObserver() {
    const std::lock_guard<std::mutex> lock(flushObserverMutex);
    return flushObserverValue;
}

void KeyValueStore::setFlushObserver(std::function<void()> observer) {
    const std::lock_guard<std::mutex> lock(flushObserverMutex);
    flushObserverValue = std::move(observer);
}

bool KeyValueStore::flush() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (pending_.empty()) {
        return true;
    }
    if (readOnly_) {
        return flushLocked();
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
    if (readOnly_) {
        if (!readOnlyReported_) {
            readOnlyReported_ = true;
            log("KeyValueStore: %s is read-only; changes are kept in memory only and lost at exit",
                path_.c_str());
        }
        return false;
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
    const std::function<void()> observer = flushObserver();
    if (observer) {
        observer();
    }
    return true;
}

} // namespace engine
