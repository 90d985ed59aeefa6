#pragma once

#include <memory>

#include "app/events/EventDelegate.h"
#include "modules/VectorComponent.h"
#include "stage/ComponentHandler.h"

namespace engine {
class EventListenerCustom;
} // namespace engine

namespace tavelorn {
class Hero;
} // namespace tavelorn

namespace tavelorn::tutorial {

/// Walks the hero through the scripted course of a first run. The course is the first segment
/// pushed: its tutorialTriggers (ten on the generated course) and tutorialRestarts. Each time
/// the hero's x reaches the next trigger, TutorialStepEvent posts that trigger's index (the HUD
/// shows the hint); reaching the trigger after the last step (index 9) posts
/// TutorialEndedEvent once and the handler is done.
///
/// A crash or a spent spare life (except while the crash-recovery lesson, step 3, is on), or
/// reaching the trigger after step 5 without a sprint or after step 6 without a double jump
/// (either trick does for both), fails the step: on the next update the hero is put back at
/// the restart point of the step before (HERO_PLACEMENT_LIFT above it), on his feet and not
/// immune, and that step's hint is shown again.
///
/// The gameplay layer calls update with the hero's x every frame while the tutorial runs. The
/// hero must outlive the handler. Main thread only.
class TutorialHandler final
    : public ComponentHandler<std::shared_ptr<copperleaf::modules::VectorComponent>>,
      public EventDelegate {
public:
    /// The step whose lesson is recovering from a crash: a crash then is part of it.
    static constexpr int CRASH_LESSON_STEP = 4;
    /// Reaching the triggers after these steps needs a sprint or a double jump first.
    static constexpr int SPRINT_STEP = 5;
    static constexpr int DOUBLE_JUMP_STEP = 6;
    /// The last step with a hint; the trigger after it ends the tutorial.
    static constexpr int LAST_STEP = 8;

    explicit TutorialHandler(Hero* hero);
    ~TutorialHandler() override;
    TutorialHandler(const TutorialHandler&) = delete;
    TutorialHandler& operator=(const TutorialHandler&) = delete;

    /// Takes the segment's vector component as the course (replacing an earlier one).
    void push(const std::shared_ptr<copperleaf::modules::Entity>& entity) override;
    /// The course stays for the whole tutorial.
    void pop() override {}

    void update(float heroX);
    void onEventReceived(engine::EventCustom* event) override;

    bool isInitialized() const { return initialized_; }
    bool isFinished() const { return finished_; }
    bool isRestartRequested() const { return restartRequested_; }
    bool mayAdvance() const { return mayAdvance_; }
    /// The index of the next trigger.
    int getStep() const { return step_; }

private:
    void restart();

    Hero* hero_;
    int step_ = 0;
    bool initialized_ = false;
    bool restartRequested_ = false;
    bool finished_ = false;
    bool mayAdvance_ = true;
    std::shared_ptr<copperleaf::modules::VectorComponent> course_;
    engine::EventListenerCustom* listener_ = nullptr;
};

} // namespace tavelorn::tutorial
