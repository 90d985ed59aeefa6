/*
 * Finds and reads resource files, and writes saved data so that a crash leaves either the old file
 * or the new one. Reads resolve a name through the search paths and then the resource root; writes
 * take their path as given and go through a temporary file. The mutex guards the root, the search
 * paths, the writable folder and the set of names already reported missing. Failures are logged
 * and returned as empty results or false.
 */
#include "engine/base/storage/FileUtils.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

#include "engine/base/log/Log.h"

namespace engine {
namespace {

// The one place that names the saved-data folder; it must never change, or players lose saves.
constexpr const char* DATA_FOLDER_NAME = "tavelorn";

// An empty path stays empty, because a lone slash would turn "no folder" into the filesystem root.
std::string withTrailingSlash(std::string path) {
    if (!path.empty() && path.back() != '/') {
        path.push_back('/');
    }
    return path;
}

// With /game as the current folder, "." becomes "/game/". The result is fixed at the time of the
// call, so a later change of the current folder does not move it. If the path cannot be resolved
// it is kept as given.
std::string absoluteFolder(const std::string& path) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return withTrailingSlash(error ? path : absolute.lexically_normal().string());
}

// The error_code overload reports a missing or unreachable path as false instead of throwing; a
// folder is false as well.
bool isRegularFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

std::string homeFolder() {
    // NOLINTNEXTLINE(concurrency-mt-unsafe): nothing in the game sets the environment.
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return home;
    }
    // The strings of the passwd entry live in this buffer, so the folder has to be copied into the
    // returned string before the buffer goes away.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_dir != nullptr && found->pw_dir[0] == '/') {
        return found->pw_dir;
    }
    return {};
}

// Appends in chunks until nothing more arrives, so the size need not be known beforehand. A short
// read may mean the end or an error; ferror() tells them apart, and on an error the partial data
// is dropped.
bool readWholeFile(const std::string& path, std::vector<uint8_t>& out) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        // Loader threads read files too: the category's message keeps no buffer shared between
        // threads, as strerror's may.
        const int error = errno;
        log("FileUtils: cannot open %s: %s", path.c_str(),
            std::generic_category().message(error).c_str());
        return false;
    }
    uint8_t chunk[65536];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        out.insert(out.end(), chunk, chunk + got);
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        log("FileUtils: cannot read %s", path.c_str());
        out.clear();
        return false;
    }
    return true;
}

// A single write() may take fewer bytes than asked, so the loop moves on by what was accepted. An
// interrupted call is simply repeated; on any other failure errno is left for the caller to
// report.
bool writeAll(int fd, const uint8_t* bytes, size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// Syncing the folder makes the rename itself survive a power cut; failure only costs that.
void syncFolderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The temporary file sits next to its target because rename() replaces a file in one step only
// within the same filesystem. Readers thus see the whole old content or the whole new content.
bool replaceFile(const uint8_t* bytes, size_t size, const std::string& path) {
    if (path.empty()) {
        log("FileUtils: cannot write a file without a name");
        return false;
    }
    // pid and counter keep writers in this and other processes apart; O_EXCL guards the rest,
    // such as a temporary left by a killed process whose pid came round again.
    static std::atomic<unsigned> counter{0};
    std::string temporary;
    int fd = -1;
    // The counter moves on with every attempt, so a name that is already taken leads to a fresh
    // one. Any other error would not go away by retrying and ends the loop.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = path + ".tmp-" + std::to_string(::getpid()) + "-" +
                    std::to_string(counter.fetch_add(1));
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            break;
        }
    }
    if (fd < 0) {
        const int error = errno;
        log("FileUtils: cannot create %s: %s", temporary.c_str(),
            std::generic_category().message(error).c_str());
        return false;
    }
    // The data must reach the disk before the rename, or a power cut could leave the final name
    // pointing at incomplete content.
    bool ok = writeAll(fd, bytes, size) && ::fsync(fd) == 0;
    // Saved at once because close() may overwrite errno; a failure of close() itself replaces it
    // only when the steps before it succeeded.
    int error = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && std::rename(temporary.c_str(), path.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        log("FileUtils: cannot write %s: %s", path.c_str(),
            std::generic_category().message(error).c_str());
        ::unlink(temporary.c_str());
        return false;
    }
    syncFolderOf(path);
    return true;
}

} // namespace

FileUtils& FileUtils::getInstance() {
    // Never deleted, so code that runs during static destruction can still use it.
    static FileUtils* instance = new FileUtils();
    return *instance;
}

FileUtils::FileUtils() : resourceRoot_(absoluteFolder(".")) {}

void FileUtils::setDefaultResourceRootPath(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    resourceRoot_ = absoluteFolder(path.empty() ? "." : path);
}

std::string FileUtils::getDefaultResourceRootPath() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return resourceRoot_;
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::string folder = withTrailingSlash(path);
    std::lock_guard<std::mutex> lock(mutex_);
    // Earlier folders win in findFile(), so a path added at the front overrides files of the same
    // name further back.
    searchPaths_.insert(front ? searchPaths_.begin() : searchPaths_.end(), std::move(folder));
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::vector<std::string> folders;
    folders.reserve(paths.size());
    for (const auto& path : paths) {
        folders.push_back(withTrailingSlash(path));
    }
    std::lock_guard<std::mutex> lock(mutex_);
    searchPaths_ = std::move(folders);
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return searchPaths_;
}

// With root /game/ and search path hd/, the name ui/a.png is tried as /game/hd/ui/a.png and then
// as /game/ui/a.png. An absolute name skips the search, and an absolute search path is used
// without the root.
std::string FileUtils::findFile(const std::string& filename) const {
    if (filename.empty()) {
        return {};
    }
    if (filename.front() == '/') {
        return isRegularFile(filename) ? filename : std::string();
    }
    std::string root;
    std::vector<std::string> folders;
    {
        // The settings are copied so that the disk checks below run without holding the lock.
        std::lock_guard<std::mutex> lock(mutex_);
        root = resourceRoot_;
        folders = searchPaths_;
    }
    // The empty folder stands for the resource root itself, tried last.
    folders.push_back(std::string());
    for (const auto& folder : folders) {
        std::string candidate = (!folder.empty() && folder.front() == '/' ? folder : root + folder);
        candidate += filename;
        if (isRegularFile(candidate)) {
            return candidate;
        }
    }
    return {};
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    // Must run before the lock below is taken, since findFile() locks the same non-recursive
    // mutex.
    std::string found = findFile(filename);
    if (found.empty()) {
        std::lock_guard<std::mutex> lock(mutex_);
        // The insertion succeeds once per name, so a file asked for every frame is logged a single
        // time.
        if (reportedMissing_.insert(filename).second) {
            log("FileUtils: file not found: %s", filename.c_str());
        }
    }
    return found;
}

bool FileUtils::isFileExist(const std::string& filename) const {
    // Goes to findFile() directly, so probing for an optional file neither logs it nor marks it as
    // reported.
    return !findFile(filename).empty();
}

// A missing file, an unreadable one and an empty one all give an empty vector; callers that must
// tell them apart need another check.
std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& filename) const {
    std::vector<uint8_t> data;
    const std::string path = fullPathForFilename(filename);
    if (!path.empty()) {
        readWholeFile(path, data);
    }
    return data;
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    const std::vector<uint8_t> data = getDataFromFile(filename);
    return std::string(data.begin(), data.end());
}

bool FileUtils::writeDataToFile(const std::vector<uint8_t>& data, const std::string& path) const {
    return replaceFile(data.data(), data.size(), path);
}

bool FileUtils::writeStringToFile(const std::string& text, const std::string& path) const {
    return replaceFile(reinterpret_cast<const uint8_t*>(text.data()), text.size(), path);
}

std::string FileUtils::getWritablePath() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (writablePath_.empty()) {
        writablePath_ = defaultWritablePath();
    }
    // The flag is set after a successful creation, so a failed one is tried again on the next
    // call. The path is returned in either case.
    if (!writablePathReady_) {
        std::error_code error;
        std::filesystem::create_directories(writablePath_, error);
        if (error) {
            log("FileUtils: cannot create the writable folder %s: %s", writablePath_.c_str(),
                error.message().c_str());
        } else {
            writablePathReady_ = true;
        }
    }
    return writablePath_;
}

void FileUtils::setWritablePath(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    // An empty path brings back the default, which the next getWritablePath() works out anew.
    writablePath_ = path.empty() ? std::string() : absoluteFolder(path);
    writablePathReady_ = false;
}

std::string FileUtils::defaultWritablePath() {
    // The XDG rules say a relative value is invalid and must be ignored.
    // NOLINTNEXTLINE(concurrency-mt-unsafe): nothing in the game sets the environment.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A value of /data gives /data/tavelorn/.
    if (xdg != nullptr && xdg[0] == '/') {
        return withTrailingSlash((std::filesystem::path(xdg) / DATA_FOLDER_NAME).string());
    }
    const std::string home = homeFolder();
    if (!home.empty()) {
        return withTrailingSlash(
            (std::filesystem::path(home) / ".local" / "share" / DATA_FOLDER_NAME).string());
    }
    // The last resort depends on the current folder, so starting from another folder would lead to
    // different saved data.
    std::string fallback = absoluteFolder(DATA_FOLDER_NAME);
    log("FileUtils: no home folder; saved data goes to %s", fallback.c_str());
    return fallback;
}

} // namespace engine
