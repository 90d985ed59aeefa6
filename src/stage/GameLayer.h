#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "app/events/EventDelegate.h"
#include "app/shared/HudDelegate.h"
#include "engine/base/math/Size.h"
#include "engine/base/math/Vec2.h"
#include "engine/base/math/Vec3.h"
#include "engine/base/scene/Node.h"
#include "stage/DistanceCue.h"
#include "stage/NodePause.h"

class b2World;

namespace copperleaf::modules {
class Entity;
class SystemWorker;
} // namespace copperleaf::modules

namespace engine {
class Camera;
class EventListenerCustom;
class ParticleSystem;
class Scene;
} // namespace engine

namespace tavelorn {

namespace tutorial {
class TutorialHandler;
} // namespace tutorial

class ArchitectureHandler;
class BackgroundHandler;
class CheckpointsHandler;
class CollectiblesHandler;
class ContactListener;
class Hero;
class MeshHandler;
class NatureHandler;
class ObstaclesHandler;
class PhysicsHandler;
class PhysicsOverlay;
class StoneHandler;

/// One run: the physics world, the segment producer, the handlers that put the segments on
/// stage, the hero and the boulder. Each frame it steps the world at a fixed rate, eases the
/// camera after the hero, exchanges segments as he passes the middle of the newest one, and
/// ends the run when the boulder overtakes him. The HUD drives it as a HudDelegate.
///
/// Main thread only; the producer thread is reached through the worker's consume and
/// notifyProducer alone.
class GameLayer : public engine::Node, public HudDelegate, public EventDelegate {
public:
    static constexpr float gravity_y = -20.0f;
    static constexpr float fixed_step = 1.0f / 60.0f;
    static constexpr int velocity_iterations = 8;
    static constexpr int position_iterations = 6;
    static constexpr int paused_position_iterations = 1;
    static constexpr float camera_height = 15.0f;
    /// Above this the camera target is lowered, so the ground stays in view.
    static constexpr float camera_lift_height = 20.0f;
    static constexpr float field_of_view = 67.0f;
    /// Closer than this the boulder shakes the camera (once it has been further away).
    static constexpr float shake_distance = 30.0f;
    static constexpr float stone_rule_delay = 5.0f;
    static constexpr float game_over_delay = 6.0f;
    /// Camera flag of the world camera (USER2) and of the sky's camera (USER1).
    static constexpr unsigned short world_camera_mask = 4;
    static constexpr unsigned short sky_camera_mask = 2;

    static GameLayer* create();

    using engine::Node::init;
    bool init() override;

    /// Developer option: draws the physics world over the run (set before a run starts).
    static void setPhysicsOverlay(bool enabled);
    static bool isPhysicsOverlayEnabled();
    /// What replaces the run's scene once the run is over; the run's scene gives it, because
    /// the end-of-game scene lives above the stage. Without one the scene stays.
    void setEndGameScene(std::function<engine::Scene*()> factory) {
        endGameScene_ = std::move(factory);
    }

    void update(float dt) override;
    void updateWorld();
    void push();
    void pop();
    void centerCamera(float k);
    void shakeCamera();
    void distanceUpdater(float dt);
    void showGameOverScene();

    void onEventReceived(engine::EventCustom* event) override;

    // HudDelegate
    void jump() override;
    void slide() override;
    void sprint() override;
    void rotate(bool pressed) override;
    void doubleJump() override;
    int distance() override;
    int stoneDistance() override;
    int getAdrenaline() override;

    b2World* getWorld() const { return world_.get(); }
    Hero* getHero() const { return hero_; }
    MeshHandler* getTerrain() const { return terrain_; }
    StoneHandler* getStone() const { return stone_; }
    ObstaclesHandler* getObstacles() const { return obstacles_; }
    CollectiblesHandler* getCollectibles() const { return collectibles_; }
    NatureHandler* getForegroundNature() const { return foregroundNature_; }
    BackgroundHandler* getNearBackground() const { return nearBackground_; }
    BackgroundHandler* getFarBackground() const { return farBackground_; }
    PhysicsHandler* getPhysicsHandler() const { return physicsHandler_.get(); }
    CheckpointsHandler* getCheckpoints() const { return checkpoints_; }
    /// Null unless the run began with the tutorial.
    tutorial::TutorialHandler* getTutorial() const { return tutorial_.get(); }
    copperleaf::modules::SystemWorker* getWorker() const { return worker_.get(); }
    engine::Camera* getCamera() const { return camera_; }
    engine::ParticleSystem* getLeafParticles() const { return leafParticles_; }
    PhysicsOverlay* getPhysicsOverlay() const { return overlay_; }
    const engine::Vec3& getCameraPosition() const { return cameraPosition_; }
    const engine::Vec2& getCameraTarget() const { return cameraTarget_; }
    float getCameraLift() const { return cameraLift_; }
    const engine::Vec2& getNextThreshold() const { return nextThreshold_; }
    float getStoneStartX() const { return stoneStartX_; }
    float getStepTime() const { return stepTime_; }
    float getSlowMotionTimer() const { return slowMotionTimer_; }
    bool isSlowMotionActive() const { return slowMotionActive_; }
    bool isGameOver() const { return gameOver_; }
    bool isWorldPaused() const { return paused_; }
    bool isStoneRuleArmed() const { return stoneRuleArmed_; }
    bool isTutorialActive() const { return tutorialActive_; }
    bool isAlive() const { return alive_; }
    bool isShakeArmed() const { return shakeArmed_; }
    const DistanceCue& getDistanceCue() const { return distanceCue_; }

protected:
    GameLayer();
    ~GameLayer() override;

private:
    bool initNodes();
    /// A background hill layer at depth z with its vegetation and temples.
    bool initBackground(float z, int order, BackgroundHandler*& hills, NatureHandler*& nature,
                        ArchitectureHandler*& architecture);
    void initCamera();
    void initLeafParticles();
    void endRun();
    void setTimeScale(float scale);
    /// Missions stand still while the tutorial runs.
    static void holdMissions(bool held);

    engine::Size visibleSize_;
    engine::Vec2 visibleOrigin_;
    engine::Vec2 cameraTarget_;
    engine::Vec3 cameraPosition_;
    float cameraLift_ = 0.0f;
    float stoneStartX_ = 0.0f;
    engine::Vec2 nextThreshold_;
    bool gameOver_ = false;
    bool paused_ = false;
    bool stoneRuleArmed_ = false;
    bool stoneRuleScheduled_ = false;
    bool tutorialActive_ = false;
    bool heroPlaced_ = false;
    bool shakeArmed_ = false;
    bool slowMotionActive_ = false;
    bool alive_ = true;
    float slowMotionFactor_ = 1.0f;
    float slowMotionTimer_ = 0.0f;
    float stepTime_ = fixed_step;
    DistanceCue distanceCue_;
    NodePause pause_;

    engine::Camera* camera_ = nullptr;
    Hero* hero_ = nullptr;
    std::unique_ptr<tutorial::TutorialHandler> tutorial_;
    std::unique_ptr<copperleaf::modules::SystemWorker> worker_;
    std::unique_ptr<PhysicsHandler> physicsHandler_;
    CheckpointsHandler* checkpoints_ = nullptr;
    MeshHandler* terrain_ = nullptr;
    NatureHandler* foregroundNature_ = nullptr;
    NatureHandler* nearNature_ = nullptr;
    NatureHandler* farNature_ = nullptr;
    ArchitectureHandler* nearArchitecture_ = nullptr;
    ArchitectureHandler* farArchitecture_ = nullptr;
    ObstaclesHandler* obstacles_ = nullptr;
    CollectiblesHandler* collectibles_ = nullptr;
    BackgroundHandler* nearBackground_ = nullptr;
    BackgroundHandler* farBackground_ = nullptr;
    StoneHandler* stone_ = nullptr;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<ContactListener> contactListener_;
    engine::ParticleSystem* leafParticles_ = nullptr;
    PhysicsOverlay* overlay_ = nullptr;
    engine::EventListenerCustom* listener_ = nullptr;
    std::function<engine::Scene*()> endGameScene_;
};

} // namespace tavelorn
