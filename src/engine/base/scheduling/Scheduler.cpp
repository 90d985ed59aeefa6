/*
 * Keeps per-frame updates sorted by priority and keyed timers in order of scheduling, and advances
 * both once per update(). While updating_ is set, the two live lists keep their size: removal
 * marks an entry dead and additions go to the pending lists. sweepAndMerge() then applies both at
 * the end of the frame. Pausing is kept apart from the entries, as a set of target addresses that
 * is consulted just before each call.
 */
#include "engine/base/scheduling/Scheduler.h"

#include <algorithm>

#include "engine/base/log/Log.h"

namespace engine {
namespace {

// Timers compare accumulated float steps with their marks; without a tolerance, 120 steps of
// 1/60 s could fall a hair short of 2 s and fire a frame late.
constexpr double due_tolerance = 1e-6;

// The tolerance grows with the mark: for a mark of 2 it is 0.000003, so an elapsed time of
// 1.999998 already counts as due.
bool isDue(double elapsed, double mark) {
    return elapsed + due_tolerance * (1.0 + mark) >= mark;
}

} // namespace

struct Scheduler::UpdateEntry {
    const void* target = nullptr;
    int priority = 0;
    Callback callback;
    bool dead = false;
};

// The time in elapsed counts from the last firing, or from scheduling before the first one. It is
// kept in double so that many small float steps add up with little error.
struct Scheduler::TimerEntry {
    const void* target = nullptr;
    std::string key;
    Callback callback;
    double interval = 0.0;
    double delay = 0.0;
    unsigned repeat = 0;
    unsigned executed = 0;
    double elapsed = 0.0;
    bool waitingForDelay = false;
    bool dead = false;
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

void Scheduler::setTimeScale(float timeScale) {
    // The comparison is also false for NaN, which therefore ends up as 0 too.
    timeScale_ = timeScale > 0.0f ? timeScale : 0.0f;
}

void Scheduler::update(float dt) {
    // A nested run would sweep and merge the lists while the outer loop still holds an index and a
    // reference into them.
    if (updating_) {
        log("ERROR Scheduler: update called from inside an update, ignored");
        return;
    }
    updating_ = true;
    const float scaled = dt * timeScale_;
    // Entries are only marked dead while updating and new ones wait in the pending lists, so
    // indices and references stay valid across callbacks.
    for (size_t i = 0; i < updates_.size(); ++i) {
        UpdateEntry& entry = *updates_[i];
        // Checked right before each call, so a callback that pauses or unschedules a later target
        // takes effect within the same frame.
        if (!entry.dead && !isTargetPaused(entry.target)) {
            entry.callback(scaled);
        }
    }
    for (size_t i = 0; i < timers_.size(); ++i) {
        TimerEntry& timer = *timers_[i];
        if (!timer.dead && !isTargetPaused(timer.target)) {
            advanceTimer(timer, scaled);
        }
    }
    updating_ = false;
    sweepAndMerge();
}

void Scheduler::advanceTimer(TimerEntry& timer, double dt) {
    timer.elapsed += dt;
    if (timer.waitingForDelay) {
        if (!isDue(timer.elapsed, timer.delay)) {
            return;
        }
        // The surplus counts towards the first interval: with a delay of 1 and a step of 1.25, the
        // callback gets 1 and 0.25 is carried over. Further intervals are looked at from the next
        // frame on.
        timer.elapsed -= timer.delay;
        timer.waitingForDelay = false;
        fireTimer(timer, static_cast<float>(timer.delay));
        return;
    }
    // A zero interval means one call per frame; the loop below would never get past it, as
    // subtracting 0 leaves the timer due.
    if (timer.interval <= 0.0) {
        timer.elapsed = 0.0;
        fireTimer(timer, static_cast<float>(dt));
        return;
    }
    // With an interval of 0.25 and a step of 0.8 this fires three times and keeps about 0.05. The
    // dead and paused checks are repeated because each call may unschedule or pause its own
    // target, or be the last repeat.
    while (!timer.dead && !isTargetPaused(timer.target) && isDue(timer.elapsed, timer.interval)) {
        timer.elapsed -= timer.interval;
        fireTimer(timer, static_cast<float>(timer.interval));
    }
}

// The first call does not count as a repeat: with repeat 0 the timer dies on its first call, with
// repeat 2 on its third.
void Scheduler::fireTimer(TimerEntry& timer, float value) {
    ++timer.executed;
    if (timer.repeat != REPEAT_FOREVER && timer.executed > timer.repeat) {
        // Marked before the call, so that the callback may schedule the same key again.
        timer.dead = true;
    }
    timer.callback(value);
}

void Scheduler::sweepAndMerge() {
    // Dead entries go before the pending ones come in, so a replaced entry and its successor never
    // stand side by side in the live list.
    std::erase_if(updates_, [](const auto& entry) { return entry->dead; });
    std::erase_if(timers_, [](const auto& entry) { return entry->dead; });
    for (auto& entry : pendingUpdates_) {
        insertUpdate(std::move(entry));
    }
    pendingUpdates_.clear();
    for (auto& entry : pendingTimers_) {
        timers_.push_back(std::move(entry));
    }
    pendingTimers_.clear();
}

void Scheduler::insertUpdate(std::unique_ptr<UpdateEntry> entry) {
    // Finds the place behind all entries of equal priority, which keeps them in order of
    // scheduling: adding priority 0 to 0, 0, 5 gives index 2.
    auto position = std::upper_bound(updates_.begin(), updates_.end(), entry->priority,
                                     [](int priority, const std::unique_ptr<UpdateEntry>& other) {
                                         return priority < other->priority;
                                     });
    updates_.insert(position, std::move(entry));
}

void Scheduler::scheduleUpdate(const void* target, int priority, bool paused, Callback callback) {
    if (!callback) {
        log("ERROR Scheduler: scheduleUpdate of an empty callback");
        return;
    }
    // Comes after the check for an empty callback, so a rejected call leaves the existing update
    // in place.
    unscheduleUpdate(target);
    if (paused) {
        pausedTargets_.insert(target);
    }
    auto entry = std::make_unique<UpdateEntry>();
    entry->target = target;
    entry->priority = priority;
    entry->callback = std::move(callback);
    if (updating_) {
        pendingUpdates_.push_back(std::move(entry));
    } else {
        insertUpdate(std::move(entry));
    }
}

void Scheduler::unscheduleUpdate(const void* target) {
    auto matches = [target](const auto& entry) { return entry->target == target; };
    // The update loops do not walk the pending lists, so these entries can be erased at once, even
    // in the middle of a frame.
    std::erase_if(pendingUpdates_, matches);
    if (updating_) {
        // Erasing here would shift the indices of the running loop and could destroy the very
        // callback that is executing.
        for (auto& entry : updates_) {
            if (matches(entry)) {
                entry->dead = true;
            }
        }
    } else {
        std::erase_if(updates_, matches);
    }
}

bool Scheduler::isUpdateScheduled(const void* target) const {
    // Dead entries still sit in the list until the sweep, so they must be counted as gone.
    auto live = [target](const auto& entry) { return entry->target == target && !entry->dead; };
    return std::any_of(updates_.begin(), updates_.end(), live) ||
           std::any_of(pendingUpdates_.begin(), pendingUpdates_.end(), live);
}

void Scheduler::schedule(Callback callback, const void* target, float interval, unsigned repeat,
                         float delay, bool paused, const std::string& key) {
    if (!callback) {
        log("ERROR Scheduler: schedule of an empty callback \"%s\"", key.c_str());
        return;
    }
    unschedule(key, target);
    if (paused) {
        pausedTargets_.insert(target);
    }
    auto timer = std::make_unique<TimerEntry>();
    timer->target = target;
    timer->key = key;
    timer->callback = std::move(callback);
    timer->interval = std::max(0.0f, interval);
    timer->delay = std::max(0.0f, delay);
    timer->repeat = repeat;
    // Without a delay the timer goes straight to its interval, so the first call comes one
    // interval after scheduling.
    timer->waitingForDelay = timer->delay > 0.0;
    if (updating_) {
        pendingTimers_.push_back(std::move(timer));
    } else {
        timers_.push_back(std::move(timer));
    }
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    auto matches = [&](const auto& timer) { return timer->target == target && timer->key == key; };
    std::erase_if(pendingTimers_, matches);
    if (updating_) {
        for (auto& timer : timers_) {
            if (matches(timer)) {
                timer->dead = true;
            }
        }
    } else {
        std::erase_if(timers_, matches);
    }
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    auto live = [&](const auto& timer) {
        return timer->target == target && timer->key == key && !timer->dead;
    };
    return std::any_of(timers_.begin(), timers_.end(), live) ||
           std::any_of(pendingTimers_.begin(), pendingTimers_.end(), live);
}

// Leaves the pause flag alone; forgetTarget() is the call that drops it as well.
void Scheduler::unscheduleAllForTarget(const void* target) {
    unscheduleUpdate(target);
    auto matches = [target](const auto& timer) { return timer->target == target; };
    std::erase_if(pendingTimers_, matches);
    if (updating_) {
        for (auto& timer : timers_) {
            if (matches(timer)) {
                timer->dead = true;
            }
        }
    } else {
        std::erase_if(timers_, matches);
    }
}

void Scheduler::unscheduleAll() {
    // Timers carry no priority, so this exemption covers per-frame updates and every timer goes.
    auto notSystem = [](const auto& entry) { return entry->priority != PRIORITY_SYSTEM; };
    std::erase_if(pendingUpdates_, notSystem);
    pendingTimers_.clear();
    if (updating_) {
        for (auto& entry : updates_) {
            if (notSystem(entry)) {
                entry->dead = true;
            }
        }
        for (auto& timer : timers_) {
            timer->dead = true;
        }
    } else {
        std::erase_if(updates_, notSystem);
        timers_.clear();
    }
}

void Scheduler::pauseTarget(const void* target) {
    pausedTargets_.insert(target);
}

void Scheduler::resumeTarget(const void* target) {
    pausedTargets_.erase(target);
}

bool Scheduler::isTargetPaused(const void* target) const {
    return !pausedTargets_.empty() && pausedTargets_.count(target) != 0;
}

void Scheduler::forgetTarget(const void* target) {
    unscheduleAllForTarget(target);
    // Targets are known by address alone, so a flag left behind would pause a new object that
    // happens to be allocated at the same place.
    pausedTargets_.erase(target);
}

void Scheduler::reset() {
    unscheduleAll();
    pausedTargets_.clear();
    timeScale_ = 1.0f;
}

} // namespace engine
