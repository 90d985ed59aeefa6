#pragma once

#include <box2d/b2_world_callbacks.h>

#include <memory>
#include <string>
#include <vector>

#include "app/events/EventDelegate.h"
#include "engine/base/math/Rect.h"
#include "engine/base/math/Vec2.h"
#include "engine/base/math/Vec3.h"
#include "engine/base/scene/Node.h"
#include "hero/HeroContacts.h"
#include "hero/HeroSetup.h"
#include "hero/StateMachine.h"

class b2Body;
class b2WheelJoint;
class b2World;

namespace engine {
class EventListenerCustom;
class MotionStreak;
class SkeletonNode;
} // namespace engine

namespace tavelorn {

class AttachableObject;
class Particles;
class AudioSystem;
class GameState;

/// What showAnimation plays on the running figure.
enum HeroAnimation : int {
    kAnimationRun = 0,
    kAnimationJump = 1,
    kAnimationRollPose = 2,
    kAnimationSlide = 3,
    kAnimationRollLanding = 4,
    kAnimationRunAgain = 5,
    kAnimationCrash = 6,
    kAnimationStandUp = 7,
    kAnimationHorseRiding = 8,
    kAnimationGliding = 9,
    kAnimationEndSlide = 10,
};

/// The player's character: three bodies (main body, wheel on a motor-driven wheel joint, magnet
/// field), the running figure and the figure that pushes the boulder before the run, slide dust
/// and a sprint streak, and three state machines run side by side: navigation (how he moves),
/// abilities (sprint, double jump) and powers (immunity).
///
/// The gameplay layer places him with setPosition and forwards input to onPressed, onJump,
/// onSlide, onSprint and onDoubleJump; while a ride-on is attached, input goes to it instead.
/// The contact rules reach him through HeroContacts. He reports what happens on "game_event".
///
/// The node itself stays at the origin of its parent: the figures are placed in the parent's
/// space from the bodies. Main thread only; the contact calls come from inside b2World::Step,
/// and none of them makes or destroys a body.
class Hero : public engine::Node,
             public EventDelegate,
             public b2RayCastCallback,
             public HeroContacts {
public:
    static const std::string run;
    static const std::string jump_a;
    static const std::string jump_b;
    static const std::string jump_d;
    static const std::string jump_d_run;
    static const std::string slide_a;
    static const std::string slide_b;
    static const std::string crash_a;
    static const std::string crash_b;
    static const std::string crash_c;
    static const std::string horse_riding;
    static const std::string gliding;
    static const std::string push_loop;

    /// A hero of the player and the current run. Null when the world is null.
    static Hero* create(b2World* world);
    /// A hero of the given player, run and sounds (setup.audio must not be null).
    static Hero* create(b2World* world, HeroSetup setup);

    using engine::Node::init;
    bool init(b2World* world, HeroSetup setup);

    // --- Input ---------------------------------------------------------------------------------
    void onPressed(bool pressed);
    void onJump();
    void onSlide();
    void onMove();
    void onSprint();
    void onDoubleJump();
    void onCatapultLaunch() override;
    void onAttach(AttachableObject* object);
    void onDetach(AttachableObject* object);

    // --- From contacts (HeroContacts) ----------------------------------------------------------
    b2Body* getBody() const override { return body_; }
    State* getState() const override { return navigation_->getCurrentState(); }
    std::shared_ptr<HeroStats> getHeroModel() const override { return stats_; }
    void onGroundContact(bool grounded) override;
    void correctPosition() override { correctionPending_ = true; }
    void crash(bool hit) override;
    void die(bool hit) override;
    void setDiedByPike(bool diedByPike) override;
    void setImmune(bool immune) override;
    void transform() override;
    void dispatchSlideTrick() override;
    void correctForce();
    void dispatchBackflipTrick();
    /// On landing from a flight: turned between 90 and 270 degrees from the ground under him,
    /// he lands on his head and crashes. True when he did.
    bool checkAngle();

    // --- Used by the states --------------------------------------------------------------------
    void jump(float forceX, float forceY);
    /// Wheel motor speed (negative runs forward) and its maximum torque.
    void move(float speed, float torque);
    /// One frame of in-air turning: backwards while pressed, slowly forwards otherwise.
    void rotate();
    /// Eases the figure towards the slope under him.
    void correctAngle();
    void enforceGroundLimits();
    void enforceAirLimits();
    void showAnimation(int animation, bool immediate);
    void setSkeletonAnimation(int track, const std::string& name, bool loop, bool immediate,
                              float delay = 0.0f);
    void setAnimationTimescale(float scale);
    /// Sets the back-flip accumulator and forgets a completed back-flip (a new flight).
    void setBackflipRotation(float rotation);
    void showParticles(bool show);
    void renderParticles(float x, float y);
    void showStreak(bool show);
    void renderMotionStreak(float x, float y);
    void showRunningSkeleton(bool show);
    /// One tap while crashed; the last one puts him back on his feet, immune for a while.
    void standUp();
    /// Spends a spare life: he is put back on his feet and is safe for 5 s.
    void resurrect();
    /// Turns the running figure (degrees).
    void onRotationUpdated(float rotation);

    // --- Queries -------------------------------------------------------------------------------
    StateMachine* getNavigationStateMachine() const { return navigation_.get(); }
    StateMachine* getAbilitiesStateMachine() const { return abilities_.get(); }
    StateMachine* getPowersStateMachine() const { return powers_.get(); }
    /// The figure shown: the running one once running, the pushing one before.
    engine::Vec2 getPosition() const;
    engine::Vec3 getPosition3D() const;
    engine::Rect getBoundingBox() const override;
    b2Body* getPhysicsWheel() const { return wheel_; }
    b2WheelJoint* getPhysicsJoint() const { return joint_; }
    b2Body* getMagnetBody() const { return magnet_; }
    float getAdrenaline() const { return adrenaline_; }
    float getAirHeight() const { return airHeight_; }
    bool isRessurected() const { return ressurected_; }
    bool isGameEnded() const { return gameEnded_; }
    bool canResurrect() const { return canResurrect_; }
    /// The opening pushes are over and the running figure is shown.
    bool hasStartedRunning() const { return started_; }
    bool isPressed() const { return pressed_; }
    int getCurrentAnimation() const { return currentAnimation_; }
    int getLives() const { return lives_; }
    int getTapsToStandUp() const { return tapsToStandUp_; }
    int getPushesToStart() const { return pushesToStart_; }
    float getRotationDegrees() const { return rotation_; }
    float getFigureRotation() const { return figureRotation_; }
    float getGroundAngle() const { return groundAngle_; }
    float getMaxFlightHeight() const { return maxFlightHeight_; }
    float getBackflipRotation() const { return backflip_; }
    bool isTrickCompleted() const { return trickCompleted_; }
    AttachableObject* getAttached() const { return attached_; }
    engine::SkeletonNode* getRunningSkeleton() const { return runningSkeleton_; }
    engine::SkeletonNode* getPushSkeleton() const { return pushSkeleton_; }
    engine::MotionStreak* getMotionStreak() const { return streak_; }
    Particles* getSlideParticles() const { return particles_; }
    GameState& getGameState() const { return *gameState_; }
    AudioSystem& getAudio() const { return *audio_; }

    using engine::Node::setPosition;
    /// Puts the three bodies and the figures at (x, y), upright, the motor stopped and braking.
    void setPosition(const engine::Vec2& position) override;

    void update(float dt) override;
    void onEventReceived(engine::EventCustom* event) override;
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override;

protected:
    Hero() = default;
    ~Hero() override;

private:
    void initAnimations();
    void initStateMachine();
    void initPhysics();
    void equipItems();
    void startPushing();
    void startRunning();
    void updateAdrenaline();
    int navigationType() const;
    int powersType() const;

    b2World* world_ = nullptr;
    std::unique_ptr<StateMachine> abilities_;
    std::unique_ptr<StateMachine> navigation_;
    std::unique_ptr<StateMachine> powers_;
    int currentAnimation_ = 0;
    AttachableObject* attached_ = nullptr;
    bool pressed_ = false;
    bool correctionPending_ = false;
    bool started_ = false;
    bool gameEnded_ = false;
    bool ressurected_ = false;
    bool trickCompleted_ = false;
    bool slideTrickDispatched_ = false;
    bool diedByPike_ = false;
    bool canResurrect_ = true;
    int tapsToStandUp_ = 0;
    int pushesToStart_ = 1;
    int lives_ = 0;
    float airHeight_ = 0.0f;
    float groundDistance_ = 0.0f;
    float maxFlightHeight_ = 0.0f;
    float adrenaline_ = 100.0f;
    float crashX_ = 0.0f;
    float rotation_ = 0.0f;
    // What the running figure was last turned to; kept here too, so that the rules do not
    // depend on the figure having loaded.
    float figureRotation_ = 0.0f;
    float groundAngle_ = 0.0f;
    float backflip_ = 0.0f;
    std::shared_ptr<HeroStats> stats_;
    std::vector<std::shared_ptr<items::Item>> equipped_;
    std::shared_ptr<GameState> gameState_;
    AudioSystem* audio_ = nullptr;
    b2Body* body_ = nullptr;
    b2Body* wheel_ = nullptr;
    b2Body* magnet_ = nullptr;
    b2WheelJoint* joint_ = nullptr;
    engine::SkeletonNode* runningSkeleton_ = nullptr;
    engine::SkeletonNode* pushSkeleton_ = nullptr;
    Particles* particles_ = nullptr;
    engine::MotionStreak* streak_ = nullptr;
    engine::EventListenerCustom* listener_ = nullptr;
};

} // namespace tavelorn
