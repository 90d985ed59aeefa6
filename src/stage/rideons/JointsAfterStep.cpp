/*
 * Queues each joint and then tries to flush, so one path serves both cases: a locked world leaves
 * the queue waiting for a later flush.
 */
#include "stage/rideons/JointsAfterStep.h"

#include <box2d/b2_world.h>

namespace tavelorn {

void JointsAfterStep::destroy(b2World* world, b2Joint* joint) {
    if (world == nullptr || joint == nullptr) {
        return;
    }
    pending_.push_back(joint);
    flush(world);
}

void JointsAfterStep::flush(b2World* world) {
    if (world == nullptr || world->IsLocked()) {
        return;
    }
    for (b2Joint* joint : pending_) {
        world->DestroyJoint(joint);
    }
    pending_.clear();
}

} // namespace tavelorn
