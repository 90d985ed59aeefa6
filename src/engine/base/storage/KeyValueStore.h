#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// The persistent key-value store: string keys and byte values in an SQLite database.
///
/// Writes are kept in memory until flush(), which commits them all in one transaction: a crash
/// or power cut at any moment leaves either everything up to the previous flush or everything
/// up to this one on disk, never a mix and never a damaged file. Reads see unflushed writes at
/// once.
///
/// The database file alone holds every commit: the store keeps a rollback journal, which
/// exists only while a flush runs (or after one was cut short, until the next open undoes it).
/// A "-wal" log beside a file that keeps none is not ours and is set aside unread, as
/// "<file>-wal.damaged-<UTC time>"; a store of the older log-keeping kind is converted on open.
///
/// A file that is not a sound store of ours (not SQLite, failing the integrity check, another
/// layout, a database without our table) is logged, renamed to "<file>.damaged-<UTC time>" for
/// inspection and replaced by an empty store, so reads give their defaults. When no file can
/// be opened at all, the store keeps working in memory and flush() reports failure.
///
/// A file that cannot be written (it, or its folder, is read-only) is opened read-only: reads
/// give the saved values, writes stay in memory, and flush() fails with one log line. Such a
/// file is never moved or changed, even when damaged.
///
/// Every member is safe from any thread (one lock around it all).
class KeyValueStore {
public:
    /// The game's store, "<writable path>/tavelorn.db", opened on first use and never
    /// destroyed (so only flush() or close() put its writes on disk); set the writable path
    /// before first use.
    static KeyValueStore& getInstance();

    /// A store that is not yet open (reads see only what was set on it).
    KeyValueStore();
    /// Opens `path` at once.
    explicit KeyValueStore(const std::string& path);
    /// Commits what was set since the last flush, then closes: a clean shutdown keeps it.
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    /// Commits what is pending to any open file and closes it, then opens (or creates) `path`.
    /// Writes made while no file was open go to the new one on the next flush. False when the
    /// file could not be opened even after a damaged one was moved aside.
    bool open(const std::string& path);
    /// Commits what is pending (opening the game's store first if it never was) and closes;
    /// later writes stay in memory until open().
    void close();
    bool isOpen() const;
    std::string path() const;

    /// The value, or empty when the key holds nothing.
    std::vector<uint8_t> getDataForKey(const std::string& key);
    void setDataForKey(const std::string& key, const std::vector<uint8_t>& value);
    void setDataForKey(const std::string& key, const uint8_t* data, size_t size);
    void deleteValueForKey(const std::string& key);

    /// Commits every write since the last flush, atomically. On failure (logged) nothing of
    /// them is on disk and they stay pending for the next flush; returns false. A read-only
    /// store always fails, logging that only once.
    bool flush();
    /// True when the file could only be opened for reading.
    bool isReadOnly() const;

    /// Called after each flush that put writes into a file (not for one with nothing to write,
    /// nor a failed one), on the flushing thread with the store locked: keep it short. The web
    /// host copies the file into the browser's storage then. Empty clears it.
    static void setFlushObserver(std::function<void()> observer);

private:
    enum class Access { ReadWrite, ReadOnly, Immutable };

    bool openLocked(const std::string& path);
    bool openReadOnlyLocked(const std::string& path, bool immutable);
    bool openFile(const std::string& path, Access access, bool& damaged);
    bool useRollbackJournal(int& code);
    void closeLocked();
    void release();
    bool flushLocked();
    static std::function<void()> flushObserver();
    bool ensureOpenLocked();
    bool execute(const char* sql);

    mutable std::mutex mutex_;
    std::string path_;
    bool lazyInstance_ = false;
    // The file cannot be written: flushes fail, and say so once.
    bool readOnly_ = false;
    bool readOnlyReported_ = false;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    // Unflushed writes; an empty optional is a deletion.
    std::map<std::string, std::optional<std::vector<uint8_t>>> pending_;
};

} // namespace engine
