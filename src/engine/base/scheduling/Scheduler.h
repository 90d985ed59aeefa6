#pragma once

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace engine {

/// The frame scheduler: per-target per-frame updates in priority order, keyed callbacks at an
/// interval or once after a delay, one global time scale and a pause flag per target.
///
/// A target is any address that identifies the owner (usually a Node); the scheduler never
/// dereferences it. Every dt handed to a callback is the frame's dt times the time scale.
///
/// Re-entrancy: scheduling and unscheduling are safe from inside any callback. An entry
/// unscheduled during an update is never called again; an entry scheduled during an update
/// first runs in the next frame.
///
/// Main thread only.
class Scheduler {
public:
    using Callback = std::function<void(float)>;

    /// Priority of the engine's own per-frame work (the action manager), which runs first and
    /// survives unscheduleAll().
    static constexpr int PRIORITY_SYSTEM = INT_MIN;
    static constexpr unsigned REPEAT_FOREVER = UINT_MAX;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Runs one frame: per-frame updates (lower priority first, then in order of scheduling),
    /// then the keyed callbacks that are due, in order of scheduling.
    void update(float dt);

    /// Scales the dt of every target, actions included. Negative values count as 0.
    void setTimeScale(float timeScale);
    float getTimeScale() const { return timeScale_; }

    /// The target's per-frame update; scheduling it again replaces it. With `paused` true the
    /// target is paused (false leaves its pause state as it is).
    void scheduleUpdate(const void* target, int priority, bool paused, Callback callback);
    void unscheduleUpdate(const void* target);
    bool isUpdateScheduled(const void* target) const;

    /// A keyed callback of the target: first called after `delay` seconds (after one interval
    /// when the delay is 0), then every `interval` seconds (every frame when it is 0), `repeat`
    /// more times. Each call gets the interval (the dt for per-frame callbacks, the delay for
    /// the delayed first call). A callback that falls several intervals behind in one frame is
    /// called once per interval. The same key on the same target replaces the entry.
    void schedule(Callback callback, const void* target, float interval, unsigned repeat,
                  float delay, bool paused, const std::string& key);
    /// Every `interval` seconds, forever.
    void schedule(Callback callback, const void* target, float interval, bool paused,
                  const std::string& key) {
        schedule(std::move(callback), target, interval, REPEAT_FOREVER, 0.0f, paused, key);
    }
    /// Once, after `delay` seconds; cancel it with unschedule(key, target) before it fires.
    void scheduleOnce(Callback callback, const void* target, float delay, bool paused,
                      const std::string& key) {
        schedule(std::move(callback), target, 0.0f, 0, delay, paused, key);
    }
    void unschedule(const std::string& key, const void* target);
    bool isScheduled(const std::string& key, const void* target) const;

    /// Drops the per-frame update and every keyed callback of the target.
    void unscheduleAllForTarget(const void* target);
    /// Drops everything except the engine's system-priority updates.
    void unscheduleAll();

    /// A paused target's callbacks are skipped and its intervals do not advance. The flag is
    /// kept when the target has nothing scheduled, so it applies to what is scheduled later.
    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    /// Drops all entries of a target and its pause flag; called when the target is destroyed.
    void forgetTarget(const void* target);

    /// Back to a fresh state for tests: unscheduleAll(), no paused targets, time scale 1.
    void reset();

private:
    struct UpdateEntry;
    struct TimerEntry;

    void insertUpdate(std::unique_ptr<UpdateEntry> entry);
    void advanceTimer(TimerEntry& timer, double dt);
    void fireTimer(TimerEntry& timer, float value);
    void sweepAndMerge();

    std::vector<std::unique_ptr<UpdateEntry>> updates_;
    std::vector<std::unique_ptr<UpdateEntry>> pendingUpdates_;
    std::vector<std::unique_ptr<TimerEntry>> timers_;
    std::vector<std::unique_ptr<TimerEntry>> pendingTimers_;
    std::unordered_set<const void*> pausedTargets_;
    float timeScale_ = 1.0f;
    bool updating_ = false;
};

} // namespace engine
