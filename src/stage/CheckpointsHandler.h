#pragma once

#include <memory>

#include "app/events/EventDelegate.h"
#include "engine/base/scene/Node.h"
#include "modules/VectorComponent.h"
#include "stage/ComponentHandler.h"

namespace engine {
class EventListenerCustom;
} // namespace engine

namespace tavelorn {

class Hero;

/// Revival checkpoints: when a spare life brings the hero back (SaveLifeEvent), the next frame
/// puts him at the revival checkpoints of the segments on stage that lie at or ahead of him
/// (HERO_PLACEMENT_LIFT above each, to drop onto the ground there), one after the other,
/// posting CameraOverviewEvent for each. He ends at the farthest one; with
/// none ahead he stays where he is. Several SaveLifeEvents before that frame make one pass.
/// From TutorialStartedEvent to TutorialEndedEvent a revival moves nobody: the tutorial puts
/// the hero back on its own course.
///
/// Keeps the vector components of the on-stage segments, oldest first. The hero must outlive
/// the handler. Main thread only.
class CheckpointsHandler final
    : public engine::Node,
      public ComponentHandler<std::shared_ptr<copperleaf::modules::VectorComponent>>,
      public EventDelegate {
public:
    /// A handler for that hero, updated every frame. Null when the hero is null.
    static CheckpointsHandler* create(Hero* hero);

    using engine::Node::init;
    bool init(Hero* hero);

    void push(const std::shared_ptr<copperleaf::modules::Entity>& entity) override;
    void pop() override;

    void onEventReceived(engine::EventCustom* event) override;
    void update(float dt) override;

    bool isRevivalPending() const { return revivalPending_; }

protected:
    CheckpointsHandler() = default;
    ~CheckpointsHandler() override;

private:
    Hero* hero_ = nullptr;
    bool revivalPending_ = false;
    bool tutorialRunning_ = false;
    engine::EventListenerCustom* listener_ = nullptr;
};

} // namespace tavelorn
