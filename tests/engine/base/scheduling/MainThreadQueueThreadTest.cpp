/*
 * Checks that work posted from several threads runs at the next drain with each producer's order
 * kept, and that work posted during a drain waits for the following one.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/base/scheduling/MainThreadQueue.h"

TEST(MainThreadQueueThreadTest, RunsWorkFromOtherThreadsInOrderOnDrain) {
    auto& queue = engine::MainThreadQueue::instance();
    // The instance is shared, so leftovers from other tests would spoil the counts.
    queue.clear();
    std::vector<int> ran;
    std::vector<std::thread> threads;
    threads.reserve(4);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&queue, &ran, t] {
            for (int i = 0; i < 100; ++i) {
                // Runs in drain() below, after the joins, so ran needs no lock. The value 2037 is
                // item 37 of producer 2.
                queue.post([&ran, t, i] { ran.push_back(t * 1000 + i); });
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(queue.drain(), 400u);
    ASSERT_EQ(ran.size(), 400u);
    // Each producer's own order is kept.
    for (int t = 0; t < 4; ++t) {
        int last = -1;
        for (int value : ran) {
            if (value / 1000 == t) {
                EXPECT_GT(value % 1000, last);
                last = value % 1000;
            }
        }
    }
    EXPECT_EQ(queue.drain(), 0u);
}

TEST(MainThreadQueueThreadTest, WorkQueuedDuringDrainWaitsForTheNextOne) {
    auto& queue = engine::MainThreadQueue::instance();
    queue.clear();
    int second = 0;
    queue.post([&] { queue.post([&] { ++second; }); });
    EXPECT_EQ(queue.drain(), 1u);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(queue.drain(), 1u);
    EXPECT_EQ(second, 1);
}
