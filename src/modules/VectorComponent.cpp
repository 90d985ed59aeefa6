/*
 * Reserves a segment's lists up front and clones by making a fresh component.
 */
#include "modules/VectorComponent.h"

namespace copperleaf::modules {

VectorComponent::VectorComponent() {
    points.reserve(points_capacity);
    outline.reserve(outline_capacity);
    obstacles.reserve(obstacles_capacity);
    simpleObstacles.reserve(simple_obstacles_capacity);
    attachables.reserve(attachables_capacity);
    collectibles.reserve(collectibles_capacity);
    tutorialTriggers.reserve(tutorial_triggers_capacity);
    tutorialRestarts.reserve(tutorial_restarts_capacity);
}

// Copies nothing from this object: the clone's lists start empty, with their capacity reserved,
// whatever the prototype holds.
std::shared_ptr<BaseComponent> VectorComponent::clone() const {
    return std::make_shared<VectorComponent>();
}

} // namespace copperleaf::modules
