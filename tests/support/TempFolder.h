/*
 * Gives a test a uniquely named folder for its files and deletes the whole tree when the object
 * goes. Names passed in are resolved against that folder, while write() and file() return full
 * paths that read() takes as they are.
 */
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace testsupport {

/// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tavelorn-XXXXXX").string();
        // mkdtemp replaces the six X's in the string's own buffer, so `pattern` is the real name
        // only after this call.
        if (mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "mkdtemp failed";
        }
        path_ = pattern;
    }
    ~TempFolder() {
        // With an error code remove_all reports file system errors instead of throwing, which
        // would end the program from a destructor.
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

    /// Writes `content` to `name` under the folder, making sub-folders as needed.
    std::string write(const std::string& name, const std::string& content) const {
        // `name` must be relative: joining an absolute path would discard the folder.
        const std::filesystem::path target = path_ / name;
        std::filesystem::create_directories(target.parent_path());
        // The temporary stream closes at the end of the statement, so the content is written out
        // before the path is returned.
        std::ofstream(target, std::ios::binary) << content;
        return target.string();
    }
    std::string write(const std::string& name, const std::vector<uint8_t>& content) const {
        return write(name, std::string(content.begin(), content.end()));
    }

    static std::string read(const std::string& path) {
        // A file that cannot be opened reads as an empty string.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Top level only and in no fixed order; sort before comparing.
    std::vector<std::string> names() const {
        std::vector<std::string> result;
        for (const auto& entry : std::filesystem::directory_iterator(path_)) {
            result.push_back(entry.path().filename().string());
        }
        return result;
    }

private:
    std::filesystem::path path_;
};

} // namespace testsupport
