#pragma once

#include <deque>
#include <memory>

#include "app/shared/Vec2.h"
#include "modules/Entity.h"
#include "modules/SandboxCourse.h"

namespace copperleaf::modules {

/// One stream of world segments: its generation state and the segments produced but not yet
/// consumed. Written by the producer thread under the worker's lock (the fields are the
/// generator's working state, hence public); the main thread only pops under the same lock.
class BaseSystem {
public:
    virtual ~BaseSystem() = default;

    /// Removes and returns the oldest queued segment. The producer protocol keeps the queue
    /// filled; an empty queue logs and gives null instead of failing.
    virtual std::shared_ptr<Entity> pop();

    /// Where the next segment starts: the end of the last one produced.
    tavelorn::Vec2 currentPoint;
    /// Hero start, recorded once when the run-up is finished.
    tavelorn::Vec2 heroStart;
    /// The entity whose component kinds each new segment copies.
    std::shared_ptr<Entity> prototype;
    /// Produced segments not yet consumed, oldest first.
    std::deque<std::shared_ptr<Entity>> entities;

    /// x of the last control point generated.
    float lastX = 0.0f;
    /// When lastX reaches it, a complex obstacle is placed.
    float nextObstacleX = 500.0f;
    /// From here up to 30 units before nextObstacleX a simple obstacle is placed.
    float nextSimpleObstacleX = 200.0f;
    /// From here (same upper limit) a ride-on may be placed.
    float nextAttachableX = 1500.0f;
    /// x of the last building placed.
    float lastArchitectureX = 0.0f;
    /// The run-up is done.
    bool started = false;
    /// The next segment begins with the scripted tutorial course.
    bool tutorialCourse = false;
    /// The next segment begins with the developer's sandbox course (and nothing follows it).
    SandboxCourse sandbox;

protected:
    BaseSystem() = default;
};

} // namespace copperleaf::modules
