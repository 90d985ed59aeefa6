// The glider in a real run: the hero runs into it on the sandbox course and flies.

#include <gtest/gtest.h>

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

#include <vector>

#include "SandboxRunFixture.h"
#include "app/events/TutorialStepEvent.h"
#include "hero/gameobjects/GliderObject.h"
#include "hero/states/FlyState.h"
#include "hero/states/GliderAttachableState.h"
#include "stage/rideons/Glider.h"
#include "stage/rideons/GliderCrashState.h"
#include "stage/rideons/GliderInAirState.h"

namespace {

using tavelorn::Glider;
using tavelorn::events::TrickType;
using tavelorn::gliderstates::GliderCrashState;
using tavelorn::gliderstates::GliderInAirState;

/// The tutorial steps posted while it lives.
class TutorialSteps : public tavelorn::EventDelegate {
public:
    TutorialSteps() : listener_(tavelorn::events::subscribeGameEvents(this)) {}
    ~TutorialSteps() override { tavelorn::events::unsubscribeGameEvents(listener_); }
    TutorialSteps(const TutorialSteps&) = delete;
    TutorialSteps& operator=(const TutorialSteps&) = delete;

    void onEventReceived(engine::EventCustom* event) override {
        if (const auto* step =
                tavelorn::events::eventAs<tavelorn::events::TutorialStepEvent>(event)) {
            posted.push_back(step->step);
        }
    }

    std::vector<int> posted;

private:
    engine::EventListenerCustom* listener_;
};

class GliderRunTest : public testsupport::SandboxRunFixture {
protected:
    void TearDown() override {
        if (const auto& player = tavelorn::Game::instance().getPlayer()) {
            player->getHeroStats()->gliderDuration = tavelorn::HeroStats().gliderDuration;
        }
        SandboxRunFixture::TearDown();
    }

    /// Runs him into the glider; null if he never got on.
    Glider* rideGlider() {
        if (startRun("glider") == nullptr) {
            return nullptr;
        }
        startRunning();
        Glider* glider = findOnStage<Glider>();
        if (glider == nullptr || !runUntil([&] { return hero()->getAttached() == glider; }, 900)) {
            return nullptr;
        }
        return glider;
    }

    static int gliderState(const Glider& glider) {
        return glider.getState() != nullptr ? glider.getState()->getStateType() : -1;
    }

    static bool boostIsOver(const Glider& glider) {
        auto* air = glider.getStateMachine()->findState<GliderInAirState>();
        return air != nullptr && air->mayLeave();
    }
};

TEST_F(GliderRunTest, AttachesOnceAndClimbsOnlyWhilePressed) {
    testsupport::TrickRecorder tricks;
    Glider* glider = rideGlider();
    ASSERT_NE(glider, nullptr);
    EXPECT_EQ(navigationState(), tavelorn::GliderAttachableState::CODE);
    EXPECT_EQ(gliderState(*glider), GliderInAirState::CODE);
    EXPECT_NE(glider->getJoint(), nullptr);
    const int joints = world()->GetJointCount();
    // Touched again (twice in one frame): nothing more.
    glider->collide(hero());
    glider->collide(hero());
    frames(2);
    EXPECT_EQ(tricks.count(TrickType::Glider), 1);
    EXPECT_EQ(world()->GetJointCount(), joints);

    ASSERT_TRUE(runUntil([&] { return boostIsOver(*glider); }, 90));
    // Each phase long enough to turn the climb round: it ends going up only while held.
    struct Phase {
        const char* what;
        bool pressed;
        int frames;
    };
    for (const Phase& phase : {Phase{"released", false, 60}, Phase{"held", true, 30},
                               Phase{"released again", false, 60}}) {
        SCOPED_TRACE(phase.what);
        hero()->onPressed(phase.pressed);
        frames(phase.frames);
        ASSERT_EQ(gliderState(*glider), GliderInAirState::CODE) << "the flight ended early";
        EXPECT_EQ(glider->getBody()->GetLinearVelocity().y > 0.0f, phase.pressed);
        EXPECT_EQ(glider->isPressed(), phase.pressed);
    }
}

TEST_F(GliderRunTest, TheGroundEndsTheFlightOnlyAfterItsFirstSecond) {
    Glider* glider = rideGlider();
    ASSERT_NE(glider, nullptr);
    const int joints = world()->GetJointCount();
    // As the glider/ground rule reports a touch, during the forced climb.
    glider->onContact(true);
    frames(10);
    EXPECT_FALSE(boostIsOver(*glider));
    EXPECT_EQ(gliderState(*glider), GliderInAirState::CODE);
    EXPECT_EQ(hero()->getAttached(), glider);

    ASSERT_TRUE(runUntil([&] { return gliderState(*glider) == GliderCrashState::CODE; }, 70));
    EXPECT_EQ(hero()->getAttached(), nullptr);
    EXPECT_TRUE(glider->isReleased());
    EXPECT_EQ(glider->getJoint(), nullptr);
    EXPECT_EQ(world()->GetJointCount(), joints - 1);
    EXPECT_EQ(navigationState(), tavelorn::FlyState::CODE);
    glider->onContact(false);
}

TEST_F(GliderRunTest, TimesOutAfterItsDurationWithTheHeroInFlight) {
    // A short flight, so that it is over before the glider comes down.
    tavelorn::Game::instance().getPlayer()->getHeroStats()->gliderDuration = 2.0f;
    Glider* glider = rideGlider();
    ASSERT_NE(glider, nullptr);
    int flown = 0;
    ASSERT_TRUE(runUntil(
        [&] {
            ++flown;
            return glider->isReleased();
        },
        300));
    EXPECT_NEAR(flown, 120, 2);
    EXPECT_EQ(glider->getGroundContacts(), 0);
    EXPECT_EQ(gliderState(*glider), GliderCrashState::CODE);
    EXPECT_EQ(hero()->getAttached(), nullptr);
    EXPECT_EQ(navigationState(), tavelorn::FlyState::CODE);

    // Left behind, it goes with its body and nothing of it stays in the world.
    exchangeSegments(2);
    EXPECT_TRUE(obstacles()->getRideOns().empty());
    EXPECT_EQ(bodiesOfKind(tavelorn::gameobjects::GliderObject::CODE), 0);
}

// The tutorial's step for the glider comes with the first ride while the player has not seen it,
// and only then.
TEST_F(GliderRunTest, TheTutorialStepComesOnlyWhileItsFlagIsSet) {
    for (bool flag : {true, false}) {
        SCOPED_TRACE(flag ? "flag set" : "flag clear");
        tavelorn::Prefs::instance().setShowGliderTutorial(flag);
        TutorialSteps steps;
        Glider* glider = rideGlider();
        ASSERT_NE(glider, nullptr);
        EXPECT_EQ(steps.posted, flag ? std::vector<int>{11} : std::vector<int>{});
        EXPECT_FALSE(tavelorn::Prefs::instance().showGliderTutorial());
        layer_->removeFromParent();
        layer_ = nullptr;
        frames(1);
    }
}

} // namespace
