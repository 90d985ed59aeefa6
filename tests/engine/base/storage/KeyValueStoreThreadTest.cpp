/*
 * Checks that one store can be shared by threads that take no lock of their own. In the first test
 * four threads write, read back and flush at the same time, and a reopened store must then hold
 * every value. In the second, the static flush observer is set and cleared while two threads
 * flush.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/storage/KeyValueStore.h"
#include "support/TempFolder.h"

// The shop's ticker and save threads use the store while the main thread does.
TEST(KeyValueStoreThreadTest, ConcurrentWritersReadersAndFlushesLoseNothing) {
    testsupport::TempFolder folder;
    const std::string path = folder.file("tavelorn.db");
    constexpr int kThreads = 4;
    constexpr int kValues = 150;
    {
        engine::KeyValueStore store(path);
        std::vector<std::thread> threads;
        threads.reserve(kThreads);
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&store, t] {
                for (int i = 0; i < kValues; ++i) {
                    const std::string key = "t" + std::to_string(t) + "-" + std::to_string(i);
                    // No two numbered keys share a value, since the index stays below 1000: thread
                    // 2 at index 7 writes 2007. A mix-up between threads would therefore show.
                    const std::string value = std::to_string(t * 1000 + i);
                    store.setDataForKey(key, std::vector<uint8_t>(value.begin(), value.end()));
                    const auto back = store.getDataForKey(key);
                    EXPECT_EQ(std::string(back.begin(), back.end()), value);
                    store.setDataForKey("shared", std::vector<uint8_t>{uint8_t(t)});
                    // A flush here may commit other threads' pending values too. Values written
                    // after index 140 may have to wait for the flush that follows the joins.
                    if (i % 10 == 0) {
                        EXPECT_TRUE(store.flush());
                    }
                }
            });
        }
        for (auto& thread : threads) {
            thread.join();
        }
        EXPECT_TRUE(store.flush());
    }
    engine::KeyValueStore store(path);
    for (int t = 0; t < kThreads; ++t) {
        for (int i = 0; i < kValues; ++i) {
            const auto back =
                store.getDataForKey("t" + std::to_string(t) + "-" + std::to_string(i));
            ASSERT_EQ(std::string(back.begin(), back.end()), std::to_string(t * 1000 + i));
        }
    }
    // Any of the four threads may have written last, so only the size is known.
    EXPECT_EQ(store.getDataForKey("shared").size(), 1u);
}

// The web host's observer hears of flushes from the shop's save thread while the main thread
// may set or clear it.
TEST(KeyValueStoreThreadTest, TheFlushObserverMayChangeWhileOtherThreadsFlush) {
    testsupport::TempFolder folder;
    engine::KeyValueStore store(folder.file("tavelorn.db"));
    // Atomic because the observer can run on either flushing thread.
    std::atomic<int> heard{0};
    std::vector<std::thread> threads;
    threads.reserve(2);
    for (int t = 0; t < 2; ++t) {
        threads.emplace_back([&store, t] {
            for (int i = 0; i < 50; ++i) {
                store.setDataForKey("t" + std::to_string(t), std::vector<uint8_t>{uint8_t(i)});
                EXPECT_TRUE(store.flush());
            }
        });
    }
    for (int i = 0; i < 50; ++i) {
        engine::KeyValueStore::setFlushObserver([&heard] { ++heard; });
        engine::KeyValueStore::setFlushObserver(nullptr);
    }
    engine::KeyValueStore::setFlushObserver([&heard] { ++heard; });
    for (auto& thread : threads) {
        thread.join();
    }
    // The two threads may be done before the observer is set for good. This write makes sure that
    // at least one flush is heard.
    store.setDataForKey("last", std::vector<uint8_t>{1});
    EXPECT_TRUE(store.flush());
    engine::KeyValueStore::setFlushObserver(nullptr);
    EXPECT_GE(heard.load(), 1);
}
