/*
 * Exercises KeyValueStore against real SQLite files in temporary folders. Many tests follow one
 * pattern: prepare or damage a file, open a store on it, then open another store on the same path
 * to see what was committed, since a store also answers reads from its own unflushed writes. A
 * LogCapture has to exist before the store is constructed, because opening already writes the log
 * lines under test. Two tests fork: one kills a writer in the middle of a flush, the other gives
 * up root so that permission bits count.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sqlite3.h>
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

// Each test gets its own fixture object, and so its own folder and a path where no database exists
// yet. folder is declared before path because path is initialised from it.
class KeyValueStoreTest : public ::testing::Test {
protected:
    testsupport::TempFolder folder;
    std::string path = folder.file("tavelorn.db");

    std::vector<std::string> damagedFiles() const {
        std::vector<std::string> found;
        for (const auto& name : folder.names()) {
            // rfind from position 0 can match only at the beginning, so this is a prefix test:
            // "tavelorn.db.damaged-1" counts, "tavelorn.db-wal.damaged-1" does not.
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

    // The second round changes keys already on disk. The overwrite and the delete must hide the
    // committed values at once, before the flush, and then replace them in the file.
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
    // One mebibyte whose bytes step by 31 modulo 256: 7, 38, 69 and so on, with index 8 giving 255
    // and index 9 wrapping to 30. As 31 is odd, all 256 byte values occur.
    Bytes large(1 << 20);
    for (size_t i = 0; i < large.size(); ++i) {
        large[i] = static_cast<uint8_t>(i * 31 + 7);
    }
    const Bytes withZeros = {0, 1, 0, 2, 0};
    // The length 12 is given because a plain C string would end at the nul after "key". The quotes
    // and the semicolon would break a statement that pasted the key into its SQL text.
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
    // Fails if keys were cut at the first nul, since oddKey would then have been stored as "key".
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
    // The parent folders do not exist, so opening fails. The store still serves pending values
    // from memory, and flush returns false without dropping them.
    engine::KeyValueStore store(folder.file("no/such/folder/tavelorn.db"));
    EXPECT_FALSE(store.isOpen());
    EXPECT_TRUE(capture.contains("KeyValueStore: "));
    EXPECT_TRUE(store.getDataForKey("a").empty());
    store.setDataForKey("a", bytes("kept"));
    EXPECT_EQ(text(store.getDataForKey("a")), "kept");
    EXPECT_FALSE(store.flush());
    EXPECT_TRUE(capture.contains("kept in memory only"));
    EXPECT_TRUE(damagedFiles().empty());

    // Opening a real path on the same object carries the pending value over, so the next flush
    // writes "kept" there.
    ASSERT_TRUE(store.open(path));
    ASSERT_TRUE(store.flush());
    engine::KeyValueStore other(path);
    EXPECT_EQ(text(other.getDataForKey("a")), "kept");
}

// The web host copies the file into the browser's storage when told: after each flush that wrote.
TEST_F(KeyValueStoreTest, TheFlushObserverHearsOfEachFlushThatWrote) {
    int heard = 0;
    // The observer is static, one for all stores, and captures a local by reference. It must be
    // cleared before heard goes out of scope, or a later flush would touch a dead variable.
    engine::KeyValueStore::setFlushObserver([&heard] { ++heard; });
    {
        engine::KeyValueStore nowhere(folder.file("no/such/folder/tavelorn.db"));
        nowhere.setDataForKey("a", bytes("1"));
        EXPECT_FALSE(nowhere.flush());
        EXPECT_EQ(heard, 0) << "a failed flush";
    }
    engine::KeyValueStore store(path);
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(heard, 0) << "nothing to write";
    store.setDataForKey("a", bytes("1"));
    store.deleteValueForKey("b");
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(heard, 1);
    store.setDataForKey("a", bytes("2"));
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(heard, 2);
    engine::KeyValueStore::setFlushObserver(nullptr);
    store.setDataForKey("a", bytes("3"));
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(heard, 2) << "cleared";
}

TEST_F(KeyValueStoreTest, TheGameStoreOpensLazilyInTheWritableFolder) {
    // The game store takes its place from the writable path, which therefore has to be set before
    // the store is first used. Fetching the instance must create nothing on disk, so the data
    // folder is still missing after it.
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
    // The child reports over the pipe: "1" after the small commit, "2" after the big one. The
    // parent waits for the first and must not see the second.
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
        // 3000 values of 16 KiB make about 47 MiB, far more than the 8 MiB the parent waits for,
        // which leaves a wide window for the kill.
        const Bytes big(16 * 1024, 0x5A);
        for (int i = 0; i < 3000; ++i) {
            store.setDataForKey("b" + std::to_string(i), big);
        }
        store.setDataForKey("z", bytes("late"));
        store.flush();
        [[maybe_unused]] auto ignored = write(pipeFds[1], "2", 1);
        _exit(0);
    }
    // The parent drops its write end so that only the child holds one. Otherwise a read after the
    // child's death would block instead of returning 0 for end of file.
    close(pipeFds[1]);
    char signal = 0;
    ASSERT_EQ(read(pipeFds[0], &signal, 1), 1);
    ASSERT_EQ(signal, '1');

    // Kill once the uncommitted pages are well on their way to disk.
    auto onDisk = [&] {
        std::error_code error;
        uintmax_t total = 0;
        // Which companion file exists depends on the journal mode, so all the sizes are added up.
        // For a missing file file_size sets error, and it counts as 0.
        for (const char* suffix : {"", "-wal", "-journal"}) {
            const auto size = std::filesystem::file_size(path + suffix, error);
            total += error ? 0 : size;
        }
        return total;
    };
    // The deadline keeps a stalled writer from hanging the test. The checks after the kill then
    // decide the result.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (onDisk() < 8u * 1024 * 1024 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // Death by signal shows that the child did not exit by itself, and end of file on the pipe
    // shows that "2" was not sent. If either check fails, the kill came too late to interrupt the
    // flush.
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
    // The first 4096 bytes stay intact, so the header still looks right and the damage shows only
    // further into the file.
    for (size_t i = 4096; i < garbledPages.size() / 2; ++i) {
        garbledPages[i] = static_cast<char>(i * 131);
    }
    std::string badHeader = sound;
    badHeader.replace(0, 16, "SQLite format 2");
    std::string futureFormat = sound;
    // The field is big-endian in bytes 44 to 47, so setting its last byte makes the number 9.
    // SQLite defines formats 1 to 4 only.
    futureFormat[47] = 9; // the schema format number
    const Case cases[] = {
        {"text", "this is not a database, just some words that fill a page or so"},
        {"garbled pages", garbledPages},
        {"truncated", sound.substr(0, sound.size() / 2)},
        {"bad header", badHeader},
        {"schema format from the future", futureFormat},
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
        // The damaged file has to survive byte for byte, so nothing may write to it before it is
        // moved aside.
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
    // SQLite takes a zero-length file for a new database, so there is nothing to rescue and
    // nothing to log: the store uses the file in place.
    folder.write("tavelorn.db", "");
    testsupport::LogCapture capture;
    engine::KeyValueStore store(path);
    ASSERT_TRUE(store.isOpen());
    EXPECT_TRUE(store.getDataForKey("a").empty());
    EXPECT_TRUE(damagedFiles().empty());
    EXPECT_TRUE(capture.lines().empty());
}

namespace {

// Writes a database the way another program (or an older build of the game) would.
void runSql(const std::string& path, const std::string& sql, bool keepLog = false) {
    sqlite3* db = nullptr;
    // ASSERT macros need a void function and return only from it, so a failed open ends this
    // helper, not the calling test.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    if (keepLog) {
        // Closing the last connection normally copies the log into the database and deletes it.
        // Switching that off leaves the -wal file behind, as a crash would.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error != nullptr ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// A save of the older kind: every commit sits in the -wal log, the database file holds only
// its header page.
constexpr const char* LOG_KEEPING_SAVE =
    "PRAGMA journal_mode=WAL;"
    "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, value BLOB NOT NULL) WITHOUT ROWID;"
    "INSERT INTO entries VALUES('thunders', CAST('999999' AS BLOB));";

std::vector<std::string> namesStartingWith(const testsupport::TempFolder& folder,
                                           const std::string& prefix) {
    std::vector<std::string> found;
    for (const auto& name : folder.names()) {
        if (name.rfind(prefix, 0) == 0) {
            found.push_back(name);
        }
    }
    return found;
}

// Root writes through any permission bits, so as root the body runs in a child that gives up
// root first. The child's failures are printed there and reported here by its exit status.
template <typename Body>
void runAsPlainUser(const testsupport::TempFolder& folder, Body body) {
    // Text still buffered at the fork would be printed by both processes.
    std::fflush(stdout);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group goes first: once the user id is dropped, the process may no longer change its
        // group. A process that is not root skips both calls and runs the body as it is.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
            _exit(77);
        }
        // The new user may be unable to list or enter the folder, and the body would then fail for
        // reasons that have nothing to do with the store. Status 77 tells the parent to skip.
        if (access(folder.path().c_str(), R_OK | X_OK) != 0) {
            _exit(77);
        }
        body();
        // _exit does not flush stdio, so the child's failure messages could be lost without this.
        std::fflush(stdout);
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77) {
        // GTEST_SKIP returns from this helper only. The caller goes on, restores the permissions
        // and makes its remaining checks.
        GTEST_SKIP() << "cannot run as a user without write access here";
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "failed in the child, above";
}

} // namespace

TEST_F(KeyValueStoreTest, EveryCommitIsInTheDatabaseFileItself) {
    engine::KeyValueStore store(path);
    store.setDataForKey("thunders", bytes("1500"));
    ASSERT_TRUE(store.flush());

    // With the game still running: no companion file holds anything of the save, so a copy
    // of the database alone (a player's backup, a sync tool) is all of it.
    EXPECT_EQ(folder.names(), std::vector<std::string>{"tavelorn.db"});
    testsupport::TempFolder backup;
    const std::string copy = backup.write("tavelorn.db", testsupport::TempFolder::read(path));
    testsupport::LogCapture capture;
    engine::KeyValueStore restored(copy);
    EXPECT_EQ(text(restored.getDataForKey("thunders")), "1500");
    EXPECT_TRUE(capture.lines().empty());
}

TEST_F(KeyValueStoreTest, ALogThatIsNotTheStoresIsSetAsideUnread) {
    // Another save's log, as a sync tool or a half-copied backup would leave it.
    testsupport::TempFolder other;
    // This log holds 999999 for thunders while the save below holds 1500, so applying the foreign
    // log would show in the value read.
    runSql(other.file("tavelorn.db"), LOG_KEEPING_SAVE, true);
    const std::string foreignLog = testsupport::TempFolder::read(other.file("tavelorn.db-wal"));
    ASSERT_FALSE(foreignLog.empty());

    struct Case {
        const char* name;
        bool save;
    };
    const Case cases[] = {{"beside the player's save", true}, {"with no save beside it", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempFolder caseFolder;
        const std::string file = caseFolder.file("tavelorn.db");
        if (c.save) {
            engine::KeyValueStore store(file);
            store.setDataForKey("thunders", bytes("1500"));
        }
        caseFolder.write("tavelorn.db-wal", foreignLog);

        testsupport::LogCapture capture;
        engine::KeyValueStore store(file);
        ASSERT_TRUE(store.isOpen());
        EXPECT_EQ(text(store.getDataForKey("thunders")), c.save ? "1500" : "");
        EXPECT_TRUE(capture.contains("set aside unread as " + file + "-wal.damaged-"));
        const auto aside = namesStartingWith(caseFolder, "tavelorn.db-wal.damaged-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(testsupport::TempFolder::read(caseFolder.file(aside[0])), foreignLog);
    }
}

TEST_F(KeyValueStoreTest, AnOlderSaveInItsLogIsFoldedInOrSetAsideWhenTheLogIsLost) {
    {
        SCOPED_TRACE("with its log");
        testsupport::TempFolder caseFolder;
        const std::string file = caseFolder.file("tavelorn.db");
        runSql(file, LOG_KEEPING_SAVE, true);
        ASSERT_TRUE(std::filesystem::exists(file + "-wal"));
        {
            // Reading 999999 shows that the log was applied. After closing, only the database is
            // left in the folder, so the value now lives in that file, as the reopened store
            // confirms.
            engine::KeyValueStore store(file);
            EXPECT_EQ(text(store.getDataForKey("thunders")), "999999");
        }
        EXPECT_EQ(caseFolder.names(), std::vector<std::string>{"tavelorn.db"});
        engine::KeyValueStore reopened(file);
        EXPECT_EQ(text(reopened.getDataForKey("thunders")), "999999");
    }
    {
        SCOPED_TRACE("its log lost");
        testsupport::TempFolder caseFolder;
        const std::string file = caseFolder.file("tavelorn.db");
        runSql(file, LOG_KEEPING_SAVE, true);
        // Without its log the file has a header but no entries table. Unlike a zero-length file,
        // it is not taken for a new store but moved aside unchanged. remove returns false for a
        // missing file, so it does not matter whether a -shm file was left.
        std::filesystem::remove(file + "-wal");
        std::filesystem::remove(file + "-shm");
        const std::string header = testsupport::TempFolder::read(file);
        testsupport::LogCapture capture;
        engine::KeyValueStore store(file);
        ASSERT_TRUE(store.isOpen());
        EXPECT_TRUE(capture.contains("holds no store of ours"));
        const auto aside = namesStartingWith(caseFolder, "tavelorn.db.damaged-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(testsupport::TempFolder::read(caseFolder.file(aside[0])), header);
    }
}

// The file is outside input: anything in its schema beyond our table could refuse or undo the
// game's writes for good.
TEST_F(KeyValueStoreTest, AnyOtherLayoutIsSetAsideAndReplaced) {
    constexpr const char* ours =
        "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, value BLOB NOT NULL) WITHOUT ROWID;";
    struct Case {
        const char* name;
        std::string schema;
    };
    // Either the table's definition differs, our exact table has an extra object beside it, or a
    // view stands in its place. SQLite ignores case in table names, so Entries would answer
    // queries for entries although its definition is another.
    const Case cases[] = {
        {"other columns", "CREATE TABLE entries(k, v);"},
        {"another case", "CREATE TABLE Entries(key TEXT PRIMARY KEY NOT NULL, value BLOB);"},
        {"a check on the values",
         "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, value BLOB NOT NULL "
         "CHECK(length(value) < 4)) WITHOUT ROWID;"},
        {"a unique index on the values",
         std::string(ours) + "CREATE UNIQUE INDEX one_each ON entries(value);"},
        {"a trigger that wipes the table",
         std::string(ours) +
             "CREATE TRIGGER wipe AFTER INSERT ON entries BEGIN DELETE FROM entries; END;"},
        {"a view in its place",
         "CREATE TABLE t(key, value); CREATE VIEW entries AS SELECT * FROM t;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempFolder caseFolder;
        const std::string file = caseFolder.file("tavelorn.db");
        runSql(file, c.schema);
        testsupport::LogCapture capture;
        {
            engine::KeyValueStore store(file);
            EXPECT_TRUE(capture.contains("damaged store moved aside"));
            // The values are picked to trip the layouts above. "same" stored twice would break the
            // unique index, and with 4 bytes it already fails length(value) < 4. The trigger would
            // empty the table after each insert. Reading all three back shows that a fresh table
            // took the writes.
            store.setDataForKey("a", bytes("same"));
            store.setDataForKey("b", bytes("same"));
            store.setDataForKey("c", bytes("longer than four"));
            ASSERT_TRUE(store.flush());
        }
        engine::KeyValueStore store(file);
        EXPECT_EQ(text(store.getDataForKey("a")), "same");
        EXPECT_EQ(text(store.getDataForKey("b")), "same");
        EXPECT_EQ(text(store.getDataForKey("c")), "longer than four");
    }
}

TEST_F(KeyValueStoreTest, AReadOnlySaveIsPlayedAndLeftAsItIs) {
    struct Case {
        const char* name;
        bool folderWritable;
        bool sound;
    };
    // A read-only file in a writable folder could still be renamed and replaced, so there the
    // store has to hold back by itself. In a read-only folder neither a journal nor a moved-aside
    // copy can be created.
    const Case cases[] = {
        {"read-only file", true, true},
        {"read-only folder", false, true},
        {"read-only folder, damaged file", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempFolder caseFolder;
        const std::string file = caseFolder.file("tavelorn.db");
        if (c.sound) {
            engine::KeyValueStore store(file);
            store.setDataForKey("thunders", bytes("1500"));
        } else {
            caseFolder.write("tavelorn.db", "not a database, only words");
        }
        const std::string before = testsupport::TempFolder::read(file);
        std::filesystem::permissions(file, std::filesystem::perms::owner_read |
                                               std::filesystem::perms::group_read |
                                               std::filesystem::perms::others_read);
        std::filesystem::permissions(
            caseFolder.path(),
            c.folderWritable
                ? std::filesystem::perms::all
                : std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                      std::filesystem::perms::group_read | std::filesystem::perms::group_exec |
                      std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
        runAsPlainUser(caseFolder, [&] {
            testsupport::LogCapture capture;
            engine::KeyValueStore store(file);
            EXPECT_TRUE(store.isReadOnly());
            // The damaged file can be neither used nor replaced here, so the store stays closed
            // and works from memory alone, starting with no value for thunders.
            EXPECT_EQ(store.isOpen(), c.sound);
            EXPECT_TRUE(capture.contains("progress will not be kept"));
            EXPECT_EQ(text(store.getDataForKey("thunders")), c.sound ? "1500" : "");

            store.setDataForKey("thunders", bytes("20"));
            EXPECT_EQ(text(store.getDataForKey("thunders")), "20");
            EXPECT_FALSE(store.flush());
            store.setDataForKey("highscore", bytes("42"));
            EXPECT_FALSE(store.flush());
            // Two flushes fail, yet the warning may appear only once. The comparison adds 1 for a
            // matching line and 0 for another.
            int reports = 0;
            for (const auto& line : capture.lines()) {
                reports += line.find("is read-only") != std::string::npos;
            }
            EXPECT_EQ(reports, 1);
        });
        // Access is given back first, so that the folder can be listed and later removed.
        std::filesystem::permissions(caseFolder.path(), std::filesystem::perms::owner_all);
        EXPECT_EQ(testsupport::TempFolder::read(file), before);
        EXPECT_EQ(caseFolder.names(), std::vector<std::string>{"tavelorn.db"});
    }
}

TEST_F(KeyValueStoreTest, ClosingTheGameStoreCommitsWhatIsPending) {
    engine::FileUtils::getInstance().setWritablePath(folder.file("data"));
    auto& store = engine::KeyValueStore::getInstance();
    // The game store outlives this test, so its destructor cannot commit the value before the
    // check below. close has to do it, with no flush called.
    store.setDataForKey("thunders", bytes("1500"));
    store.close();
    engine::KeyValueStore other(folder.file("data/tavelorn.db"));
    EXPECT_EQ(text(other.getDataForKey("thunders")), "1500");
}
