#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

/// Work handed to the main thread from any thread. The Director drains it once per frame, before
/// the scheduler runs, so a queued function sees a consistent scene.
class MainThreadQueue {
public:
    static MainThreadQueue& instance();

    /// Safe from any thread; the function runs on the main thread during a later drain().
    void post(std::function<void()> function);

    /// Runs everything queued so far, in order; work queued while draining waits for the next
    /// drain. Returns how many functions ran. Main thread only.
    size_t drain();

    /// Drops everything queued (tests, shutdown).
    void clear();

private:
    std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
};

} // namespace engine
