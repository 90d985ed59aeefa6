/*
 * Exercises the file helper on real files in temporary folders: finding names through the search
 * folders and the resource root, reading, writing by way of a temporary file, and choosing the
 * writable folder. The fixture gives each test its own instance with a temporary folder as root,
 * so search paths set by one test do not reach the next. Environment variables are shared by the
 * whole process, so the tests change them through ScopedEnv, which puts them back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/base/storage/FileUtils.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace {

class FileUtilsTest : public ::testing::Test {
protected:
    FileUtilsTest() { files.setDefaultResourceRootPath(folder.path().string()); }

    size_t countLines(const testsupport::LogCapture& capture, const std::string& fragment) {
        const auto lines = capture.lines();
        return std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(fragment) != std::string::npos;
        });
    }

    // Declared before files and so destroyed after it: the root folder lasts as long as the helper
    // that points to it.
    testsupport::TempFolder folder;
    engine::FileUtils files;
};

// Sets an environment variable for the lifetime of the object, then restores it.
class ScopedEnv {
public:
    // A null value unsets the variable. The old value is copied, as the pointer from getenv may
    // not survive setenv; the name is kept as a pointer and must outlive the object.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

private:
    const char* name_;
    // Without a value the variable was unset before, which the destructor must tell apart from set
    // but blank.
    std::optional<std::string> old_;
};

} // namespace

TEST_F(FileUtilsTest, SearchFoldersAreTriedInOrderThenTheRoot) {
    folder.write("common/sheets/a.plist", "sheets");
    folder.write("common/a.plist", "common");
    folder.write("common/b.plist", "common b");
    folder.write("top.txt", "root");
    folder.write("common/missions/missions.json", "[]");

    files.addSearchPath("common/sheets");
    files.addSearchPath("common/");
    EXPECT_EQ(files.getSearchPaths(), (std::vector<std::string>{"common/sheets/", "common/"}));

    // a.plist lies in both folders and the first in the list wins; top.txt is in neither and is
    // found through the root, which is not in the list.
    EXPECT_EQ(files.getStringFromFile("a.plist"), "sheets");
    EXPECT_EQ(files.getStringFromFile("b.plist"), "common b");
    EXPECT_EQ(files.getStringFromFile("top.txt"), "root");
    EXPECT_EQ(files.getStringFromFile("missions/missions.json"), "[]");
    EXPECT_EQ(files.fullPathForFilename("b.plist"), folder.file("common/b.plist"));

    files.setSearchPaths({"common/", "common/sheets"});
    EXPECT_EQ(files.getStringFromFile("a.plist"), "common");
    // The flag puts the folder at the front. The entry already at the end stays, so duplicates are
    // allowed.
    files.addSearchPath("common/sheets", true);
    EXPECT_EQ(files.getSearchPaths(),
              (std::vector<std::string>{"common/sheets/", "common/", "common/sheets/"}));
    EXPECT_EQ(files.getStringFromFile("a.plist"), "sheets");
}

TEST_F(FileUtilsTest, RelativeFoldersFollowTheRootAbsoluteOnesDoNot) {
    testsupport::TempFolder other;
    folder.write("assets/x.txt", "first root");
    other.write("assets/x.txt", "second root");
    folder.write("fixed/y.txt", "absolute");

    files.setSearchPaths({"assets/", folder.file("fixed")});
    EXPECT_EQ(files.getStringFromFile("x.txt"), "first root");
    // x.txt has already been found under the old root. After the change the relative folder must
    // be resolved anew, with no earlier result reused.
    files.setDefaultResourceRootPath(other.path().string());
    EXPECT_EQ(files.getDefaultResourceRootPath(), other.path().string() + "/");
    EXPECT_EQ(files.getStringFromFile("x.txt"), "second root");
    EXPECT_EQ(files.getStringFromFile("y.txt"), "absolute");
}

TEST_F(FileUtilsTest, AbsoluteNamesAreUsedAsGiven) {
    const std::string path = folder.write("abs.txt", "here");
    EXPECT_EQ(files.fullPathForFilename(path), path);
    EXPECT_TRUE(files.isFileExist(path));
    EXPECT_EQ(files.fullPathForFilename(folder.file("nope.txt")), "");
}

TEST_F(FileUtilsTest, MissingFilesGiveEmptyResultsAndAreLoggedOnce) {
    std::filesystem::create_directories(folder.path() / "adir");
    testsupport::LogCapture capture;
    EXPECT_FALSE(files.isFileExist("missing.png"));
    EXPECT_EQ(countLines(capture, "missing.png"), 0u) << "isFileExist must not log";

    EXPECT_EQ(files.fullPathForFilename("missing.png"), "");
    EXPECT_TRUE(files.getDataFromFile("missing.png").empty());
    EXPECT_EQ(files.getStringFromFile("missing.png"), "");
    // Three failed lookups of one name, for its path, its data and its text, share a single log
    // line.
    EXPECT_EQ(countLines(capture, "file not found: missing.png"), 1u);

    // A folder is not a file, and an empty name finds nothing.
    EXPECT_FALSE(files.isFileExist("adir"));
    EXPECT_EQ(files.fullPathForFilename(""), "");
}

TEST_F(FileUtilsTest, ReadsBinaryFilesWhole) {
    std::string content(200000, '\0');
    for (size_t i = 0; i < content.size(); ++i) {
        // As 7 is odd, i * 7 runs through all 256 byte values, zeros and line ends included, so a
        // reader that stops at one or converts it would be noticed.
        content[i] = static_cast<char>(i * 7);
    }
    folder.write("blob.bin", content);
    const auto data = files.getDataFromFile("blob.bin");
    EXPECT_EQ(std::string(data.begin(), data.end()), content);
    folder.write("empty.txt", "");
    EXPECT_TRUE(files.isFileExist("empty.txt"));
    EXPECT_TRUE(files.getDataFromFile("empty.txt").empty());
}

TEST_F(FileUtilsTest, WritingReplacesTheFileAndLeavesNoTemporary) {
    const std::string path = folder.file("item.png");
    ASSERT_TRUE(files.writeStringToFile("first", path));
    ASSERT_TRUE(files.writeDataToFile({'s', 0, 'c'}, path));
    // The length is given because a string built from the bare literal would end at the zero byte.
    EXPECT_EQ(testsupport::TempFolder::read(path), std::string("s\0c", 3));
    ASSERT_TRUE(files.writeStringToFile("", path));
    EXPECT_EQ(testsupport::TempFolder::read(path), "");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"item.png"});
}

TEST_F(FileUtilsTest, AFailedWriteIsReportedAndKeepsWhatWasThere) {
    testsupport::LogCapture capture;
    EXPECT_FALSE(files.writeStringToFile("x", folder.file("no/such/folder/file.txt")));
    // The rename onto a folder fails after the temporary was written: it must be cleaned up.
    std::filesystem::create_directories(folder.path() / "taken");
    // Gives the folder some content, which also shows that the failed write left it alone.
    folder.write("taken/keep.txt", "kept");
    EXPECT_FALSE(files.writeStringToFile("x", folder.file("taken")));
    EXPECT_EQ(testsupport::TempFolder::read(folder.file("taken/keep.txt")), "kept");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"taken"});
    EXPECT_FALSE(files.writeStringToFile("x", ""));
    EXPECT_EQ(countLines(capture, "FileUtils: cannot"), 3u);
}

TEST_F(FileUtilsTest, WritablePathIsCreatedOnDemandAndCanBeOverridden) {
    files.setWritablePath(folder.file("data/dir"));
    // Setting the path creates nothing; the getter makes the folder, parents included.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "data"));
    EXPECT_EQ(files.getWritablePath(), folder.file("data/dir") + "/");
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "data/dir"));

    // A relative --data-dir is fixed against the current folder when it is given.
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    files.setWritablePath("rel");
    // The current folder belongs to the whole process. Putting it back before the check also
    // proves that rel was resolved when it was set.
    std::filesystem::current_path(previous);
    EXPECT_EQ(files.getWritablePath(), folder.file("rel") + "/");
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "rel"));

    ScopedEnv xdg("XDG_DATA_HOME", folder.file("xdg").c_str());
    files.setWritablePath("");
    EXPECT_EQ(files.getWritablePath(), folder.file("xdg/tavelorn") + "/");
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "xdg/tavelorn"));
}

TEST(FileUtilsDefaultTest, DefaultWritablePathFollowsTheXdgRules) {
    // A fixed HOME makes the fallback independent of the machine the test runs on.
    ScopedEnv home("HOME", "/home/player");
    struct Case {
        const char* xdg;
        const char* expected;
    };
    const Case cases[] = {
        {"/data/xdg", "/data/xdg/tavelorn/"},
        {"/data/xdg/", "/data/xdg/tavelorn/"},
        {"relative/xdg", "/home/player/.local/share/tavelorn/"}, // must be ignored
        {"", "/home/player/.local/share/tavelorn/"},
        {nullptr, "/home/player/.local/share/tavelorn/"},
    };
    for (const auto& c : cases) {
        // Destroyed at the end of each pass, so the next case starts from the original
        // environment. A null entry stands for an unset variable.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(engine::FileUtils::defaultWritablePath(), c.expected)
            << (c.xdg ? c.xdg : "unset");
    }
}

TEST(FileUtilsDefaultTest, TheGameInstanceIsOne) {
    // Equal addresses show that both calls return the same object, unlike the separate instances
    // the fixture builds.
    EXPECT_EQ(&engine::FileUtils::getInstance(), &engine::FileUtils::getInstance());
}
