/*
 * Runs one run of the game: it owns the physics world, builds the scene around the terrain and
 * moves everything on in update. Segments come from the worker, are handed to the handlers by
 * push, and are dropped by pop once the hero is past the middle of the newest one. update steps
 * the world first, then handles slow motion, contacts, the camera and the segment exchange. Bus
 * events set the flags that update reads, such as pause, slow motion and game over. init has to
 * set up the run, the world and the worker before the nodes, which draw on all three.
 */
#include "stage/GameLayer.h"

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

#include <cmath>
#include <utility>

#include "app/events/DistanceEvent.h"
#include "app/events/EndGameEvent.h"
#include "app/events/GameEventBus.h"
#include "app/events/GameOverEvent.h"
#include "app/events/GamePausedEvent.h"
#include "app/events/GameResumedEvent.h"
#include "app/events/GameStartedEvent.h"
#include "app/events/RewardAdEvent.h"
#include "app/events/ShowAdDialogEvent.h"
#include "app/events/SlowMotionEvent.h"
#include "app/events/TutorialEndedEvent.h"
#include "app/shared/MathUtilities.h"
#include "audio/AudioSystem.h"
#include "engine/base/actions/CallFunc.h"
#include "engine/base/actions/DelayTime.h"
#include "engine/base/actions/Sequence.h"
#include "engine/base/log/Log.h"
#include "engine/base/math/Random.h"
#include "engine/base/objects/CreateObject.h"
#include "engine/base/scene/Director.h"
#include "engine/base/scene/TransitionFade.h"
#include "engine/base/scheduling/Scheduler.h"
#include "engine/render/particles/ParticleSystem.h"
#include "engine/render/pipeline/Camera.h"
#include "engine/render/pipeline/Color4B.h"
#include "engine/render/shapes/LayerGradient.h"
#include "engine/render/sprites/Sprite.h"
#include "hero/ContactListener.h"
#include "hero/Hero.h"
#include "hero/Utils.h"
#include "modules/SystemWorker.h"
#include "modules/VectorComponent.h"
#include "platform/Platform.h"
#include "progression/MissionCenter.h"
#include "progression/Prefs.h"
#include "rules/Game.h"
#include "rules/GameState.h"
#include "stage/ArchitectureHandler.h"
#include "stage/BackgroundHandler.h"
#include "stage/CheckpointsHandler.h"
#include "stage/CollectiblesHandler.h"
#include "stage/MeshHandler.h"
#include "stage/NatureHandler.h"
#include "stage/ObstaclesHandler.h"
#include "stage/PhysicsHandler.h"
#include "stage/PhysicsOverlay.h"
#include "stage/StoneHandler.h"
#include "stage/TutorialHandler.h"

namespace tavelorn {

namespace {

using copperleaf::modules::Entity;

constexpr float pi = 3.14159265358979f;
constexpr int initial_step_position_iterations = 8;
// With the spread this gives a shake between -0.08 and 0.08 on each axis.
constexpr float shake_offset = -0.08f;
constexpr float shake_spread = 0.16f;
constexpr float leaf_scale = 0.03f;
constexpr float distance_interval = 2.0f;
constexpr float fade_seconds = 0.5f;
constexpr int stone_rule_tag = 0x5701e;
// Depths of the two background layers; the farther one is also added with the lower order, -3
// against -2.
constexpr float near_background_z = -20.0f;
constexpr float far_background_z = -30.0f;

// Shared by all layers and read once in init, so a change shows in the next layer created, not in
// one already running.
bool physicsOverlayEnabled = false;

/// Where a segment's ground begins and ends: its smoothed outline, else its control points.
bool segmentEnds(const Entity& segment, engine::Vec2& start, engine::Vec2& end) {
    // On false, start and end are left as they were.
    if (!segment.vector) {
        return false;
    }
    const auto& line =
        segment.vector->outline.empty() ? segment.vector->points : segment.vector->outline;
    if (line.empty()) {
        return false;
    }
    start = {line.front().x, line.front().y};
    end = {line.back().x, line.back().y};
    return true;
}

} // namespace

GameLayer::GameLayer() = default;

// The bus goes first, so no event arrives while the parts are being taken down. The overlay lets
// go of the world before the world is destroyed, and the world goes before the contact listener it
// points to. The missions are released last, since the run may end with the tutorial still holding
// them.
GameLayer::~GameLayer() {
    events::unsubscribeGameEvents(listener_);
    listener_ = nullptr;
    if (slowMotionActive_) {
        // A run left in slow motion must not slow the scenes after it.
        setTimeScale(1.0f);
    }
    if (overlay_ != nullptr) {
        overlay_->detachWorld();
    }
    world_.reset();
    contactListener_.reset();
    physicsHandler_.reset();
    worker_.reset();
    tutorial_.reset();
    holdMissions(false);
}

GameLayer* GameLayer::create() {
    return engine::createObjectWith(new GameLayer(), [](GameLayer& layer) { return layer.init(); });
}

void GameLayer::setPhysicsOverlay(bool enabled) {
    physicsOverlayEnabled = enabled;
}

bool GameLayer::isPhysicsOverlayEnabled() {
    return physicsOverlayEnabled;
}

bool GameLayer::init() {
    if (!Node::init()) {
        return false;
    }
    // Comes before everything else: the worker and the collectibles handler take the current run's
    // state from Game.
    Game::instance().startGame();
    auto* director = engine::Director::getInstance();
    visibleSize_ = director->getVisibleSize();
    visibleOrigin_ = director->getVisibleOrigin();

    world_ = std::make_unique<b2World>(b2Vec2(0.0f, gravity_y));
    world_->Step(fixed_step, velocity_iterations, initial_step_position_iterations);

    worker_ = copperleaf::modules::SystemWorker::createForRun(Game::instance().getGameState());
    physicsHandler_ = std::make_unique<PhysicsHandler>(world_.get());

    if (!initNodes()) {
        return false;
    }
    initCamera();

    scheduleUpdateWithPriority(-1);
    // Reports the distance every 2 seconds rather than every frame.
    schedule([this](float dt) { distanceUpdater(dt); }, distance_interval, "distance_updater");

    contactListener_ = std::make_unique<ContactListener>(world_.get());
    contactListener_->setHero(hero_);
    world_->SetContactListener(contactListener_.get());

    // The zero point of distance(). It is read after initNodes, whose first push gives the boulder
    // its starting position; without a boulder distances count from 0.
    stoneStartX_ = stone_->getStone() != nullptr ? stone_->getStone()->getPositionX() : 0.0f;

    initLeafParticles();

    // A debugging aid: when it cannot be created the run goes on without it.
    if (physicsOverlayEnabled) {
        overlay_ = PhysicsOverlay::create(world_.get());
        if (overlay_ != nullptr) {
            overlay_->setCameraMask(world_camera_mask);
            addChild(overlay_, 10);
        }
    }

    // Subscribed only now, because onEventReceived uses the hero, the terrain and the backgrounds
    // without null checks.
    listener_ = events::subscribeGameEvents(this);

    if (Platform::isScreenRecordingAvailable() && Prefs::instance().isScreenRecord()) {
        Platform::startScreenRecording();
    }
    return true;
}

// Builds the nodes in order of need: the hero comes before the obstacles, boulder, checkpoints and
// tutorial, which take a pointer to it, and all handlers exist before the first push. Any missing
// part gives false, which ends init.
bool GameLayer::initNodes() {
    terrain_ = MeshHandler::create();
    if (terrain_ == nullptr) {
        engine::log("GameLayer: the terrain cannot be drawn, no run");
        return false;
    }
    addChild(terrain_, 1);
    collectibles_ = CollectiblesHandler::createWithWorld(world_.get());
    if (collectibles_ == nullptr) {
        engine::log("GameLayer: no collectibles handler, no run");
        return false;
    }
    terrain_->addChild(collectibles_, 2);
    hero_ = Hero::create(world_.get());
    if (hero_ == nullptr) {
        engine::log("GameLayer: no hero, no run");
        return false;
    }
    terrain_->addChild(hero_, 5);
    obstacles_ = ObstaclesHandler::createWithWorld(world_.get(), hero_);
    if (obstacles_ == nullptr) {
        engine::log("GameLayer: no obstacles handler, no run");
        return false;
    }
    terrain_->addChild(obstacles_, 3);
    stone_ = StoneHandler::create(hero_);
    if (stone_ == nullptr) {
        engine::log("GameLayer: no boulder, no run");
        return false;
    }
    terrain_->addChild(stone_, 4);
    foregroundNature_ = NatureHandler::create();
    if (foregroundNature_ == nullptr) {
        engine::log("GameLayer: no vegetation handler, no run");
        return false;
    }
    terrain_->addChild(foregroundNature_, -3);
    if (!initBackground(near_background_z, -2, nearBackground_, nearNature_, nearArchitecture_) ||
        !initBackground(far_background_z, -3, farBackground_, farNature_, farArchitecture_)) {
        engine::log("GameLayer: no background hills, no run");
        return false;
    }
    checkpoints_ = CheckpointsHandler::create(hero_);
    if (checkpoints_ == nullptr) {
        engine::log("GameLayer: no checkpoints handler, no run");
        return false;
    }
    addChild(checkpoints_);
    // Decided before the first push, which hands segments to the tutorial only while it is active.
    tutorialActive_ = Prefs::instance().showTutorial();
    if (tutorialActive_) {
        tutorial_ = std::make_unique<tutorial::TutorialHandler>(hero_);
    }
    holdMissions(tutorialActive_);

    // Two segments at the start, so there is ground ahead when the first exchange comes. The first
    // push also places the hero and the boulder; the second leaves the threshold at the middle of
    // the second segment.
    push();
    push();
    worker_->notifyProducer();
    // Set after the pushes, so that the nodes they have just added get the mask too; updateWorld
    // repeats this after each exchange.
    terrain_->setCameraMask(world_camera_mask);
    nearBackground_->setCameraMask(world_camera_mask);
    farBackground_->setCameraMask(world_camera_mask);

    // The sky has an orthographic camera of its own and is that camera's child, so it fills the
    // view wherever the world camera goes.
    auto* skyCamera =
        engine::Camera::createOrthographic(visibleSize_.width, visibleSize_.height, 0.0f, 5000.0f);
    skyCamera->setCameraFlag(engine::CameraFlag::USER1);
    auto* sky = engine::LayerGradient::create(engine::Color4B(44, 160, 195, 255),
                                              engine::Color4B(253, 253, 231, 255));
    sky->setContentSize(visibleSize_);
    sky->setCameraMask(sky_camera_mask);
    skyCamera->addChild(sky);
    addChild(skyCamera);
    return true;
}

// Makes one background layer and hands its three nodes back through the references. Vegetation and
// buildings are children of the hills, so they share the layer's depth z. With any of the three
// missing, nothing is added to the layer and the result is false.
bool GameLayer::initBackground(float z, int order, BackgroundHandler*& hills,
                               NatureHandler*& nature, ArchitectureHandler*& architecture) {
    hills = BackgroundHandler::create();
    nature = NatureHandler::create();
    architecture = ArchitectureHandler::create();
    if (hills == nullptr || nature == nullptr || architecture == nullptr) {
        return false;
    }
    hills->setPositionZ(z);
    addChild(hills, order);
    hills->addChild(nature, -1);
    hills->addChild(architecture, -2);
    return true;
}

void GameLayer::initCamera() {
    camera_ = engine::Camera::createPerspective(
        field_of_view, visibleSize_.width / visibleSize_.height, 10.0f, 10000.0f);
    camera_->setCameraFlag(engine::CameraFlag::USER2);
    camera_->setPosition3D(engine::Vec3(0.0f, 0.0f, camera_height));
    addChild(camera_);
    // The stored target and position start from the real camera, so both hold valid values before
    // the first centerCamera.
    cameraTarget_ = camera_->getPosition();
    cameraPosition_ = camera_->getPosition3D();
}

// The leaves are decoration: leafParticles_ may stay null, and centerCamera checks for that.
void GameLayer::initLeafParticles() {
    leafParticles_ = engine::ParticleSystem::create("leaf_particles.plist");
    if (leafParticles_ == nullptr) {
        engine::log("GameLayer: leaf_particles.plist cannot be read, the run goes without leaves");
        return;
    }
    leafParticles_->setCameraMask(world_camera_mask);
    leafParticles_->setPositionType(engine::ParticleSystem::PositionType::FREE);
    leafParticles_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    leafParticles_->setScale(leaf_scale);
    addChild(leafParticles_, 2);
}

// Tells the mission center whether the tutorial is running; does nothing when there is no mission
// center.
void GameLayer::holdMissions(bool held) {
    if (const auto& missions = Game::instance().getMissionCenter()) {
        missions->setTutorialRunning(held);
    }
}

void GameLayer::setTimeScale(float scale) {
    engine::Director::getInstance()->getScheduler()->setTimeScale(scale);
}

// The physics step is a set length per call and does not follow dt, while the slow-motion timer
// does. The world moves before the camera and the threshold check, so both see the hero after this
// frame's step.
void GameLayer::update(float dt) {
    if (paused_) {
        // While the video offer is open only the hero, boulder and leaves are paused, so this
        // layer may still be updated; a step of zero time then moves no body.
        world_->Step(0.0f, velocity_iterations, paused_position_iterations);
    } else {
        world_->Step(stepTime_, velocity_iterations, position_iterations);
    }

    if (slowMotionTimer_ > 0.0f) {
        slowMotionTimer_ -= dt;
        setTimeScale(slowMotionFactor_);
        // Physics is slowed along with the scheduler: a factor of 0.5 gives a step of 0.5 / 60,
        // about 0.0083 s. When the timer runs out, both go back to normal together.
        stepTime_ = slowMotionFactor_ / 60.0f;
        if (slowMotionTimer_ <= 0.0f) {
            setTimeScale(1.0f);
            stepTime_ = fixed_step;
            slowMotionActive_ = false;
        }
    }

    contactListener_->update(dt);
    // The share of the remaining way the camera covers per frame: 5 % while isRessurected() holds,
    // so it glides back more gently, else 10 %.
    centerCamera(hero_->isRessurected() ? 0.05f : 0.1f);
    updateWorld();
    if (tutorialActive_ && tutorial_) {
        tutorial_->update(hero_->getPosition().x);
    }
}

// The threshold is the middle of the newest segment. With segments 0 to 100 and 100 to 200 it
// stands at 150: past that, 0 to 100 is dropped, 200 to 300 is added and the threshold becomes
// 250. The hero is then on the older of the two remaining segments, with a whole one ahead.
void GameLayer::updateWorld() {
    const engine::Vec3 heroAt = hero_->getPosition3D();
    if (nextThreshold_.x < heroAt.x) {
        pop();
        push();
        worker_->notifyProducer();
        terrain_->setCameraMask(world_camera_mask);
        nearBackground_->setCameraMask(world_camera_mask);
        farBackground_->setCameraMask(world_camera_mask);
    }
    Game::instance().getGameState()->setHeroDistance(heroAt.x);

    // The boulder can catch the hero only once the rule is armed, some time after the start, and
    // not after the run has ended.
    if (!gameOver_ && stoneRuleArmed_ && stone_->overtakes(engine::Vec2(heroAt.x, heroAt.y))) {
        AudioSystem::instance()->playStoneTakesOverSound();
        hero_->die(true);
        Game::instance().getGameState()->setDeathType(1);
    }
}

// Takes the next segment of each of the three layers from the worker and hands it to the handlers.
// Without a terrain segment it stops at once, and the backgrounds get nothing either; a missing
// background segment only skips its own layer.
void GameLayer::push() {
    const std::shared_ptr<Entity> terrain = worker_->consume("terrain");
    if (!terrain) {
        engine::log("GameLayer: no terrain segment to push");
        return;
    }
    terrain_->push(terrain);
    physicsHandler_->push(terrain);
    foregroundNature_->push(terrain);
    stone_->push(terrain);
    obstacles_->push(terrain);
    collectibles_->push(terrain);
    checkpoints_->push(terrain);
    // The tutorial takes terrain segments only until it has what it needs.
    if (tutorialActive_ && tutorial_ && !tutorial_->isInitialized()) {
        tutorial_->push(terrain);
    }

    // Done once, on the first terrain segment: hero and boulder get the same start, taken from the
    // terrain system, or the origin when there is none.
    if (!heroPlaced_) {
        heroPlaced_ = true;
        const auto system = worker_->getSystem("terrain");
        const engine::Vec2 start =
            system ? engine::Vec2(system->heroStart.x, system->heroStart.y) : engine::Vec2();
        hero_->setPosition(start);
        stone_->setStartingPosition(start);
    }

    const std::shared_ptr<Entity> nearSegment = worker_->consume("first_layer");
    if (nearSegment) {
        nearBackground_->push(nearSegment);
        nearNature_->push(nearSegment);
        nearArchitecture_->push(nearSegment);
    }
    const std::shared_ptr<Entity> farSegment = worker_->consume("second_layer");
    if (farSegment) {
        farBackground_->push(farSegment);
        farNature_->push(farSegment);
        farArchitecture_->push(farSegment);
    }

    engine::Vec2 start;
    engine::Vec2 end;
    // A segment without any line keeps the old threshold. updateWorld compares only its x.
    if (segmentEnds(*terrain, start, end)) {
        nextThreshold_ = {(start.x + end.x) / 2.0f, (start.y + end.y) / 2.0f};
    }
}

// Drops the oldest segment from all three layers at once, since the backgrounds advance together
// with the terrain. The tutorial is not part of this.
void GameLayer::pop() {
    terrain_->pop();
    physicsHandler_->pop();
    foregroundNature_->pop();
    obstacles_->pop();
    collectibles_->pop();
    stone_->pop();
    checkpoints_->pop();
    nearBackground_->pop();
    nearNature_->pop();
    nearArchitecture_->pop();
    farBackground_->pop();
    farNature_->pop();
    farArchitecture_->pop();
}

// Moves the camera a share k of the way to its goal. The height comes first, because the visible
// width and height, and from them the target, depend on it.
void GameLayer::centerCamera(float k) {
    const engine::Vec3 heroAt = hero_->getPosition3D();
    const float z =
        MathUtilities::lerp(camera_->getPositionZ(), hero_->getAirHeight() + camera_height, k);
    // Height of the view at depth 0, from the distance and half the opening angle: from 10 units
    // away, a 60 degree angle would show 2 * 10 * tan(30), about 11.5 units. The width follows
    // from the screen's proportions.
    const float vh = 2.0f * camera_->getPositionZ() * std::tan(field_of_view * 0.5f * pi / 180.0f);
    const float vw = vh * visibleSize_.width / visibleSize_.height;

    if (leafParticles_ != nullptr) {
        leafParticles_->setPosVar(engine::Vec2(vw * 0.5f * 100.0f, vh * 0.5f * 100.0f));
    }
    // From camera_lift_height up, the target sinks by a fifth of the view's height, so more of the
    // ground below a high-flying hero shows. Easing the lift avoids a jump at the limit.
    cameraLift_ = MathUtilities::lerp(cameraLift_, z < camera_lift_height ? 0.0f : vh / 5.0f, k);
    // A quarter of the view ahead puts the hero a quarter of the way in from the left edge once
    // the camera has caught up.
    cameraTarget_ = engine::Vec2(heroAt.x + vw * 0.25f, heroAt.y - cameraLift_);
    // z is used as it is, since it was eased above.
    cameraPosition_ =
        engine::Vec3(MathUtilities::lerp(camera_->getPositionX(), cameraTarget_.x, k),
                     MathUtilities::lerp(camera_->getPositionY(), cameraTarget_.y, k), z);
    if (leafParticles_ != nullptr) {
        // The emitter sits at the upper right corner of the view, slightly in front of the
        // ground's plane, and travels with the camera.
        leafParticles_->setPosition3D(
            engine::Vec3(cameraPosition_.x + vw * 0.5f, cameraPosition_.y + vh * 0.5f, 2.0f));
    }

    const int s = stoneDistance();
    // The shake is armed once the boulder has been farther away than shake_distance; otherwise the
    // camera would shake from the start, when the boulder stands close. It then stays armed and
    // shakes on every call with the boulder near.
    if (float(s) > shake_distance) {
        shakeArmed_ = true;
    }
    if (float(s) < shake_distance && shakeArmed_) {
        shakeCamera();
    }
    camera_->setPosition3D(cameraPosition_);
}

void GameLayer::shakeCamera() {
    if (!alive_) {
        return;
    }
    // The offset goes into the position itself, and the next frame eases from there, so the shakes
    // are drawn back to the target and do not add up without limit.
    cameraPosition_.x += engine::Random::realRange(shake_offset, shake_offset + shake_spread);
    cameraPosition_.y += engine::Random::realRange(shake_offset, shake_offset + shake_spread);
    camera_->setPosition3D(cameraPosition_);
}

void GameLayer::distanceUpdater(float) {
    const int d = distance();
    events::postGameEvent(events::DistanceEvent(d));
    // The cue is looked at only here, so its sound can come up to one interval after the distance
    // was passed.
    if (distanceCue_.passed(float(d))) {
        AudioSystem::instance()->playDistanceSound();
    }
}

// Waits on the layer's own action, then silences the audio and fades to the next scene. Without an
// endGameScene_ callback, or when it returns null, the current scene stays.
void GameLayer::showGameOverScene() {
    runAction(engine::Sequence::create(
        engine::DelayTime::create(game_over_delay), engine::CallFunc::create([this] {
            AudioSystem::instance()->stop();
            if (!endGameScene_) {
                return;
            }
            if (engine::Scene* next = endGameScene_()) {
                engine::Director::getInstance()->replaceScene(
                    engine::TransitionFade::create(fade_seconds, next));
            }
        })));
}

void GameLayer::endRun() {
    // The flags are set before the event goes out, so whatever it sets off already finds the run
    // over and cannot end it a second time.
    alive_ = false;
    gameOver_ = true;
    showGameOverScene();
    events::postGameEvent(events::EndGameEvent());
}

void GameLayer::onEventReceived(engine::EventCustom* event) {
    const events::BaseEvent* base = events::gameEventOf(event);
    // Events that are not the game's own are ignored, as are codes without a case below.
    if (base == nullptr) {
        return;
    }
    switch (base->getType()) {
    case events::GamePausedEvent::CODE:
        paused_ = true;
        pause_.begin(this);
        Utils::pauseNode(this);
        Utils::resumeNode(terrain_);
        Utils::resumeNode(nearBackground_);
        Utils::resumeNode(farBackground_);
        // The hero is a child of the terrain, so it is paused after the terrain has been resumed,
        // not before.
        Utils::pauseNode(hero_);
        // What was paused before (the video offer's hero and boulder) stays paused, now and
        // when the pause ends.
        pause_.settle(this);
        break;
    case events::GameResumedEvent::CODE:
        paused_ = false;
        pause_.end();
        break;
    case events::GameStartedEvent::CODE:
        // Two flags, because the rule is armed only after the delay: a second start event in the
        // meantime must not queue another action.
        if (!stoneRuleArmed_ && !stoneRuleScheduled_) {
            stoneRuleScheduled_ = true;
            auto* arm = engine::Sequence::create(
                engine::DelayTime::create(stone_rule_delay),
                engine::CallFunc::create([this] { stoneRuleArmed_ = true; }));
            arm->setTag(stone_rule_tag);
            runAction(arm);
        }
        break;
    case events::GameOverEvent::CODE:
        // A death in the tutorial does not end the run.
        if (tutorialActive_) {
            break;
        }
        // With reward videos on the platform and a revival left, the run is frozen instead of
        // ended; the RewardAdEvent decides how it goes on. Without them the hero dies for good.
        if (Platform::hasRewardAds() && hero_->canResurrect()) {
            events::postGameEvent(events::ShowAdDialogEvent());
            Utils::pauseNode(hero_);
            Utils::pauseNode(stone_);
            Utils::pauseNode(leafParticles_);
            paused_ = true;
            AudioSystem::instance()->pause();
        } else if (!gameOver_) {
            hero_->die(true);
            // The hero's last death posts its own GameOverEvent, which may have ended the run
            // inside die() already.
            if (hero_->isGameEnded() && !gameOver_) {
                endRun();
            }
        }
        break;
    case events::RewardAdEvent::CODE: {
        // The freeze is lifted for either answer: a success revives the hero, anything else ends
        // the run, whose closing action needs the game moving again.
        paused_ = false;
        Utils::resumeNode(hero_);
        Utils::resumeNode(stone_);
        Utils::resumeNode(leafParticles_);
        const auto* reward = static_cast<const events::RewardAdEvent*>(base);
        if (reward->success) {
            hero_->resurrect();
        } else {
            endRun();
        }
        AudioSystem::instance()->resume();
        break;
    }
    case events::TutorialEndedEvent::CODE:
        tutorialActive_ = false;
        holdMissions(false);
        break;
    case events::SlowMotionEvent::CODE: {
        const auto* slow = static_cast<const events::SlowMotionEvent*>(base);
        slowMotionActive_ = slow->enabled;
        slowMotionFactor_ = slow->timeScale;
        // The timer is drawn down by update's dt, which runs slower under the time scale, so the
        // duration is scaled as well: 2 s at 0.5 is stored as 1.0.
        slowMotionTimer_ = slow->timeScale * slow->duration;
        // Without a duration, slow motion starts here and lasts until another event changes it.
        // With one, normal speed is set for now and the next update applies the factor and counts
        // down.
        if (slowMotionTimer_ <= 0.0f && slow->enabled) {
            setTimeScale(slowMotionFactor_);
            stepTime_ = slowMotionFactor_ / 60.0f;
        } else {
            setTimeScale(1.0f);
            stepTime_ = fixed_step;
        }
        break;
    }
    default:
        break;
    }
}

void GameLayer::jump() {
    hero_->onJump();
}

void GameLayer::slide() {
    hero_->onSlide();
}

void GameLayer::sprint() {
    hero_->onSprint();
}

void GameLayer::rotate(bool pressed) {
    hero_->onPressed(pressed);
}

void GameLayer::doubleJump() {
    hero_->onDoubleJump();
}

int GameLayer::distance() {
    // Measured on the physics body, and the cast drops the fraction: a body at 14.9 with a start
    // at 2.0 gives 12.
    return int(hero_->getBody()->GetPosition().x - stoneStartX_);
}

int GameLayer::stoneDistance() {
    const engine::Vec3 heroAt = hero_->getPosition3D();
    return stone_->distanceTo(engine::Vec2(heroAt.x, heroAt.y));
}

int GameLayer::getAdrenaline() {
    return int(hero_->getAdrenaline());
}

} // namespace tavelorn
