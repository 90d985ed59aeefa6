#pragma once

#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace engine {

/// File access: finding read-only resources through an ordered list of search folders, reading
/// whole files, and the writable folder where saved data lives.
///
/// Threads: configure search paths and folders at start-up on the main thread; lookups and reads
/// are safe from any thread (the loading worker reads while the main thread draws).
class FileUtils {
public:
    /// The game's instance, created on first use and never destroyed.
    static FileUtils& getInstance();

    /// A separate instance (tests, tools); starts like the game's one.
    FileUtils();

    /// Folder under which relative search paths are resolved; the current directory at
    /// construction until set. Stored with a trailing '/'.
    void setDefaultResourceRootPath(const std::string& path);
    std::string getDefaultResourceRootPath() const;

    /// Search folders in lookup order, as given (a trailing '/' is added). A relative folder is
    /// resolved under the resource root at lookup time.
    void addSearchPath(const std::string& path, bool front = false);
    void setSearchPaths(const std::vector<std::string>& paths);
    std::vector<std::string> getSearchPaths() const;

    /// An absolute name is returned when it names an existing file. A relative name is looked up
    /// in each search folder in order, then in the resource root itself; the first existing file
    /// wins. Returns "" when nothing is found, and logs that once per name.
    std::string fullPathForFilename(const std::string& filename) const;

    /// Whether fullPathForFilename would find a file; never logs.
    bool isFileExist(const std::string& filename) const;

    /// The whole file found for `filename`; empty (and logged) when missing or unreadable.
    std::vector<uint8_t> getDataFromFile(const std::string& filename) const;
    std::string getStringFromFile(const std::string& filename) const;

    /// Replaces the file at `path` (a full path, used as given) atomically: the bytes go to a
    /// temporary file in the same folder, which is synced and renamed over the target, so a
    /// reader or a crash sees the old file or the new one. The folder must exist. False (and
    /// logged) on failure, in which case the old file is untouched.
    bool writeDataToFile(const std::vector<uint8_t>& data, const std::string& path) const;
    bool writeStringToFile(const std::string& text, const std::string& path) const;

    /// The folder for saved data, with a trailing '/', created on first request. Defaults to
    /// defaultWritablePath(); setWritablePath (the --data-dir option) overrides it and an empty
    /// path restores the default. Set it before the key-value store is first used.
    std::string getWritablePath();
    void setWritablePath(const std::string& path);

    /// $XDG_DATA_HOME/tavelorn/ when that variable holds an absolute path, otherwise
    /// ~/.local/share/tavelorn/. Read from the environment on every call; creates nothing.
    static std::string defaultWritablePath();

private:
    std::string findFile(const std::string& filename) const;

    mutable std::mutex mutex_;
    std::string resourceRoot_;
    std::vector<std::string> searchPaths_;
    std::string writablePath_;
    bool writablePathReady_ = false;
    mutable std::set<std::string> reportedMissing_;
};

} // namespace engine
