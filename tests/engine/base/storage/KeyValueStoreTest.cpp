#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "engine/base/storage/FileUtils.h"
#include "engine/base/storage/KeyValueStore.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes bytes(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

std::string text(const Bytes& data) {
    return std::string(data.begin(), data.end());
}

class KeyValueStoreTest : public ::testing::Test {
protected:
    testsupport::TempFolder folder;
    std::string path = folder.file("tavelorn.db");

    std::vector<std::string> damagedFiles() const {
        std::vector<std::string> found;
        for (const auto& name : folder.names()) {
            if (name.rfind("tavelorn.db.damaged-", 0) == 0) {
                found.push_back(name);
            }
        }
        return found;
    }
};

} // namespace

TEST_F(KeyValueStoreTest, WritesAreVisibleAtOnceAndReachDiskOnFlush) {
    engine::KeyValueStore store(path);
    ASSERT_TRUE(store.isOpen());
    EXPECT_TRUE(store.getDataForKey("thunders").empty());

    store.setDataForKey("thunders", bytes("1500"));
    store.setDataForKey("highscore", bytes("1.23457e+06"));
    EXPECT_EQ(text(store.getDataForKey("thunders")), "1500");

    // A second reader sees only what is committed.
    {
        engine::KeyValueStore other(path);
        EXPECT_TRUE(other.getDataForKey("thunders").empty());
    }
    ASSERT_TRUE(store.flush());
    {
        engine::KeyValueStore other(path);
        EXPECT_EQ(text(other.getDataForKey("thunders")), "1500");
        EXPECT_EQ(text(other.getDataForKey("highscore")), "1.23457e+06");
    }

    store.setDataForKey("thunders", bytes("20"));
    store.deleteValueForKey("highscore");
    EXPECT_EQ(text(store.getDataForKey("thunders")), "20");
    EXPECT_TRUE(store.getDataForKey("highscore").empty());
    ASSERT_TRUE(store.flush());
    store.close();

    engine::KeyValueStore reopened(path);
    EXPECT_EQ(text(reopened.getDataForKey("thunders")), "20");
    EXPECT_TRUE(reopened.getDataForKey("highscore").empty());
}

TEST_F(KeyValueStoreTest, ValuesAreKeptByteForByte) {
    Bytes large(1 << 20);
    for (size_t i = 0; i < large.size(); ++i) {
        large[i] = static_cast<uint8_t>(i * 31 + 7);
    }
    const Bytes withZeros = {0, 1, 0, 2, 0};
    const std::string oddKey = std::string("key\0with nul", 12) + " and \"quotes\" ' ;";
    {
        engine::KeyValueStore store(path);
        store.setDataForKey("large", large);
        store.setDataForKey("zeros", withZeros);
        store.setDataForKey("empty", Bytes());
        store.setDataForKey(oddKey, withZeros.data(), withZeros.size());
        ASSERT_TRUE(store.flush());
    }
    engine::KeyValueStore store(path);
    EXPECT_EQ(store.getDataForKey("large"), large);
    EXPECT_EQ(store.getDataForKey("zeros"), withZeros);
    EXPECT_TRUE(store.getDataForKey("empty").empty());
    EXPECT_EQ(store.getDataForKey(oddKey), withZeros);
    EXPECT_TRUE(store.getDataForKey("key").empty());
}

TEST_F(KeyValueStoreTest, ClosingCommitsWhatIsPending) {
    {
        engine::KeyValueStore store(path);
        store.setDataForKey("show_glider_tutorial", bytes("false"));
    }
    engine::KeyValueStore store(path);
    EXPECT_EQ(text(store.getDataForKey("show_glider_tutorial")), "false");
}

TEST_F(KeyValueStoreTest, AStoreWithoutAFileKeepsValuesUntilItHasOne) {
    testsupport::LogCapture capture;
    engine::KeyValueStore store(folder.file("no/such/folder/tavelorn.db"));
    EXPECT_FALSE(store.isOpen());
    EXPECT_TRUE(capture.contains("KeyValueStore: "));
    EXPECT_TRUE(store.getDataForKey("a").empty());
    store.setDataForKey("a", bytes("kept"));
    EXPECT_EQ(text(store.getDataForKey("a")), "kept");
    EXPECT_FALSE(store.flush());
    EXPECT_TRUE(capture.contains("kept in memory only"));
    EXPECT_TRUE(damagedFiles().empty());

    ASSERT_TRUE(store.open(path));
    ASSERT_TRUE(store.flush());
    engine::KeyValueStore other(path);
    EXPECT_EQ(text(other.getDataForKey("a")), "kept");
}

TEST_F(KeyValueStoreTest, TheGameStoreOpensLazilyInTheWritableFolder) {
    engine::FileUtils::getInstance().setWritablePath(folder.file("data"));
    auto& store = engine::KeyValueStore::getInstance();
    EXPECT_EQ(&store, &engine::KeyValueStore::getInstance());
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "data"));
    store.setDataForKey("tutorial", bytes("false"));
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(store.path(), folder.file("data/tavelorn.db"));

    engine::KeyValueStore other(folder.file("data/tavelorn.db"));
    EXPECT_EQ(text(other.getDataForKey("tutorial")), "false");
}

// A writer killed in the middle of a big flush: the file must still hold exactly what the
// previous flush committed, including keys that the lost flush overwrote or deleted.
TEST_F(KeyValueStoreTest, AWriterKilledMidTransactionLeavesTheLastCommit) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeFds[0]);
        engine::KeyValueStore store(path);
        for (int i = 0; i < 10; ++i) {
            store.setDataForKey("a" + std::to_string(i), bytes("committed " + std::to_string(i)));
        }
        store.setDataForKey("gone", bytes("still here"));
        if (!store.flush() || write(pipeFds[1], "1", 1) != 1) {
            _exit(1);
        }
        // Keys sort before and after the big ones, so both kinds of change hit the file early
        // and late in the transaction.
        store.setDataForKey("a0", bytes("overwritten"));
        store.deleteValueForKey("gone");
        const Bytes big(16 * 1024, 0x5A);
        for (int i = 0; i < 3000; ++i) {
            store.setDataForKey("b" + std::to_string(i), big);
        }
        store.setDataForKey("z", bytes("late"));
        store.flush();
        [[maybe_unused]] auto ignored = write(pipeFds[1], "2", 1);
        _exit(0);
    }
    close(pipeFds[1]);
    char signal = 0;
    ASSERT_EQ(read(pipeFds[0], &signal, 1), 1);
    ASSERT_EQ(signal, '1');

    // Kill once the uncommitted pages are well on their way to disk.
    auto onDisk = [&] {
        std::error_code error;
        uintmax_t total = 0;
        for (const char* suffix : {"", "-wal", "-journal"}) {
            const auto size = std::filesystem::file_size(path + suffix, error);
            total += error ? 0 : size;
        }
        return total;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (onDisk() < 8u * 1024 * 1024 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended on its own";
    EXPECT_EQ(read(pipeFds[0], &signal, 1), 0) << "the big flush finished before the kill";
    close(pipeFds[0]);

    testsupport::LogCapture capture;
    engine::KeyValueStore store(path);
    ASSERT_TRUE(store.isOpen());
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(text(store.getDataForKey("a" + std::to_string(i))),
                  "committed " + std::to_string(i));
    }
    EXPECT_EQ(text(store.getDataForKey("gone")), "still here");
    for (int i : {0, 1234, 2999}) {
        EXPECT_TRUE(store.getDataForKey("b" + std::to_string(i)).empty()) << i;
    }
    EXPECT_TRUE(store.getDataForKey("z").empty());
    EXPECT_TRUE(damagedFiles().empty());
    EXPECT_FALSE(capture.contains("damaged"));
}

TEST_F(KeyValueStoreTest, DamagedFilesAreMovedAsideAndReplaced) {
    // A sound store of many pages to damage in different ways.
    std::string sound;
    {
        engine::KeyValueStore store(path);
        for (int i = 0; i < 200; ++i) {
            store.setDataForKey("key" + std::to_string(i), Bytes(3000, static_cast<uint8_t>(i)));
        }
        ASSERT_TRUE(store.flush());
    }
    sound = testsupport::TempFolder::read(path);
    ASSERT_GT(sound.size(), 16u * 4096);

    struct Case {
        const char* name;
        std::string content;
    };
    std::string garbledPages = sound;
    for (size_t i = 4096; i < garbledPages.size() / 2; ++i) {
        garbledPages[i] = static_cast<char>(i * 131);
    }
    std::string badHeader = sound;
    badHeader.replace(0, 16, "SQLite format 2");
    const Case cases[] = {
        {"text", "this is not a database, just some words that fill a page or so"},
        {"garbled pages", garbledPages},
        {"truncated", sound.substr(0, sound.size() / 2)},
        {"bad header", badHeader},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempFolder caseFolder;
        const std::string file = caseFolder.write("tavelorn.db", c.content);
        // A journal left beside it belongs to the damaged file and must go with it.
        caseFolder.write("tavelorn.db-wal", "stale journal");
        testsupport::LogCapture capture;
        engine::KeyValueStore store(file);
        ASSERT_TRUE(store.isOpen());
        EXPECT_TRUE(capture.contains("damaged store moved aside to " + file + ".damaged-"));
        EXPECT_TRUE(store.getDataForKey("key1").empty());

        std::vector<std::string> aside;
        for (const auto& name : caseFolder.names()) {
            if (name.rfind("tavelorn.db.damaged-", 0) == 0 && !name.ends_with("-wal")) {
                aside.push_back(name);
            }
        }
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(testsupport::TempFolder::read(caseFolder.file(aside[0])), c.content);
        EXPECT_NE(testsupport::TempFolder::read(file + "-wal"), "stale journal");

        store.setDataForKey("thunders", bytes("7"));
        ASSERT_TRUE(store.flush());
        store.close();
        engine::KeyValueStore reopened(file);
        EXPECT_EQ(text(reopened.getDataForKey("thunders")), "7");
    }
}

TEST_F(KeyValueStoreTest, AnEmptyFileIsAnEmptyStoreNotADamagedOne) {
    folder.write("tavelorn.db", "");
    testsupport::LogCapture capture;
    engine::KeyValueStore store(path);
    ASSERT_TRUE(store.isOpen());
    EXPECT_TRUE(store.getDataForKey("a").empty());
    EXPECT_TRUE(damagedFiles().empty());
    EXPECT_TRUE(capture.lines().empty());
}
