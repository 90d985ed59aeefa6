/*
 * Drains the task list with the calling thread and `threads` - 1 helpers, so 0 or 1 means no extra
 * thread. Indices come from one shared atomic counter, and a failed task is logged without
 * stopping the others.
 */
#include "core/TaskPool.h"

#include <atomic>
#include <cstdio>
#include <thread>

namespace assetgen {

bool runTasks(const std::vector<Task>& tasks, unsigned threads) {
    std::atomic<std::size_t> next{0};
    std::atomic<bool> ok{true};
    auto worker = [&] {
        for (std::size_t i = next++; i < tasks.size(); i = next++) {
            if (!tasks[i].run()) {
                std::fprintf(stderr, "assetgen: %s failed\n", tasks[i].name.c_str());
                ok = false;
            }
        }
    };
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t) {
        pool.emplace_back(worker);
    }
    worker();
    for (auto& thread : pool) {
        thread.join();
    }
    return ok;
}

} // namespace assetgen
