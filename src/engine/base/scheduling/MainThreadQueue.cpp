/*
 * Collects functions under a mutex and runs them in batches on the thread that drains.
 */
#include "engine/base/scheduling/MainThreadQueue.h"

#include <utility>

namespace engine {

MainThreadQueue& MainThreadQueue::instance() {
    static MainThreadQueue queue;
    return queue;
}

void MainThreadQueue::post(std::function<void()> function) {
    std::lock_guard<std::mutex> lock(mutex_);
    pending_.push_back(std::move(function));
}

size_t MainThreadQueue::drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Taking the whole batch and releasing the lock before any call lets a queued function
        // post() more work without deadlocking.
        batch.swap(pending_);
    }
    for (auto& function : batch) {
        if (function) {
            function();
        }
    }
    return batch.size();
}

void MainThreadQueue::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    pending_.clear();
}

} // namespace engine
