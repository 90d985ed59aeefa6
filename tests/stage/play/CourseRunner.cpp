/*
 * Plays one obstacle scene with the real hero, physics and obstacle handler, without drawing, and
 * reports whether he gets past it with the given taps. run() sets up the engine's shared state,
 * lays ground around the scene, and then alternates one frame of player input with one frame of
 * the game until the hero passes, fails or runs out of frames. RuleWatch says whether he is down
 * and why, and Tally counts the pick-ups announced as events. Teardown follows a fixed order,
 * since nodes, bodies and listener hold plain pointers to each other. The sprite sheet stays
 * cached between runs until releaseCaches() is called.
 */
#include "play/CourseRunner.h"

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

#include "app/events/EventDelegate.h"
#include "app/events/GameEventBus.h"
#include "app/events/GameStartedEvent.h"
#include "app/events/ThunderCollectedEvent.h"
#include "app/events/TreasureCollectedEvent.h"
#include "app/shared/AssetFolders.h"
#include "audio/AudioSystem.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/math/Random.h"
#include "engine/base/scene/Director.h"
#include "engine/base/scene/Node.h"
#include "engine/base/scene/Scene.h"
#include "engine/base/scene/SceneRenderer.h"
#include "engine/base/storage/FileUtils.h"
#include "engine/base/storage/KeyValueStore.h"
#include "engine/physics/PhysicsSceneLoader.h"
#include "engine/physics/SceneJson.h"
#include "engine/render/sprites/SpriteFrameCache.h"
#include "engine/render/textures/TextureCache.h"
#include "engine/skeleton/SkeletonNode.h"
#include "hero/Hero.h"
#include "hero/HeroSetup.h"
#include "hero/State.h"
#include "hero/gameobjects/GameObjectFactory.h"
#include "hero/states/CatapultLaunchState.h"
#include "hero/states/HorseAttachableState.h"
#include "hero/states/RollState.h"
#include "hero/states/RunState.h"
#include "hero/states/SlideState.h"
#include "modules/PhysicsComponent.h"
#include "play/CoursePlayer.h"
#include "play/RuleWatch.h"
#include "progression/HeroStats.h"
#include "progression/Prefs.h"
#include "rules/GameState.h"
#include "stage/ObstaclesHandler.h"
#include "stage/ObstaclesLoader.h"
#include "stage/PhysicsHandler.h"

#ifndef TAVELORN_ASSET_DIR
#error "CourseRunner needs TAVELORN_ASSET_DIR (the built assets)"
#endif
#ifndef TAVELORN_ASSETS_DIR
#error "CourseRunner needs TAVELORN_ASSETS_DIR (the committed obstacle scenes)"
#endif

namespace playcheck {

namespace {

using tavelorn::Hero;

constexpr int start_frames = 100; // the run starts, and he runs 1.5 s later
// At most 1800 frames after the start frames; a run still undecided by then is reported as never
// having got past the scene.
constexpr int course_frames = 60 * 30;

struct Point {
    float x;
    float y;
};

// The world generator's smoothing: a cosine between control points, one sample every 0.5 m of
// x, the second point of a pair never sampled.
void smooth(const std::vector<Point>& points, std::vector<b2Vec2>& out) {
    // Each pair adds its first point and the samples between, so joints are not doubled. From (0,
    // 0) to (28, -9) it takes 56 samples, with y = -4.5 at the middle one. The count is cut to an
    // integer: a width of 10.3 gives 20 samples 0.515 apart, and a pair closer than 0.5 gives
    // none.
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const Point a = points[i];
        const Point b = points[i + 1];
        const int n = static_cast<int>((b.x - a.x) * 2.0f);
        for (int j = 0; j < n; ++j) {
            const float t = static_cast<float>(j) / static_cast<float>(n);
            out.emplace_back(a.x + (b.x - a.x) * t,
                             (a.y + b.y) / 2.0f + (a.y - b.y) / 2.0f * std::cos(b2_pi * t));
        }
    }
    // The loop leaves out each pair's second point, so the very last one is added by hand. The
    // list must not be empty.
    out.emplace_back(points.back().x, points.back().y);
}

float sceneFloat(const Json::Value& scene, const char* name) {
    // A property that the scene lacks counts as 0.
    return engine::scenejson::getCustomProperties(scene).getFloat(name).value_or(0.0f);
}

// The library the obstacle handler takes the wooden horse from.
const tavelorn::ObstaclesLoader* library() {
    // Built once and shared by the runs in this process. It is never freed, so an obstacle handler
    // may keep the pointer for as long as it likes.
    static const tavelorn::ObstaclesLoader* loaded = [] {
        engine::FileUtils files;
        files.setDefaultResourceRootPath(TAVELORN_ASSETS_DIR);
        for (const char* folder : {"common/complex_obstacles/", "common/simple_obstacles/",
                                   "common/attachables/", "common/"}) {
            files.addSearchPath(folder);
        }
        auto* result = new tavelorn::ObstaclesLoader();
        result->load([&](const std::string& name) { return files.getStringFromFile(name); });
        return result;
    }();
    return loaded;
}

const char* const sheet = "gameplay_sheets_0.plist";

// Whether the runs loaded the obstacles' sprite sheet (and so are to let go of it).
bool& sheetLoaded() {
    // Returned by reference, so Surroundings can set the flag and releaseCaches() can take it
    // back.
    static bool loaded = false;
    return loaded;
}

// The engine's shared state a run needs (built assets, a silent audio engine), put back as it
// was when the run ends.
class Surroundings {
public:
    // The search paths and root are saved before the asset folders are installed, and the sheet is
    // looked for after that. The flag is written only when the sheet was not loaded yet, so a
    // sheet that somebody else loaded is not claimed by the runs.
    Surroundings() {
        engine::FileUtils& files = engine::FileUtils::getInstance();
        paths_ = files.getSearchPaths();
        root_ = files.getDefaultResourceRootPath();
        tavelorn::AssetFolders::install(TAVELORN_ASSET_DIR);
        engine::SpriteFrameCache& frames = engine::SpriteFrameCache::getInstance();
        if (!frames.isSpriteFramesWithFileLoaded(sheet)) {
            sheetLoaded() = frames.addSpriteFramesWithFile(sheet);
        }
        engine::AudioEngine::setBackend(engine::AudioEngine::Backend::Silent);
        engine::Director* director = engine::Director::getInstance();
        director->reset();
        // Nothing is looked at: frames are not drawn, which is most of their cost.
        renderer_ = director->getSceneRenderer();
        director->setSceneRenderer(nullptr);
    }
    // The running scene is dropped before the audio engine ends and the old paths return. The
    // sprite sheet is left in its cache for the next run.
    ~Surroundings() {
        engine::Director* director = engine::Director::getInstance();
        director->reset();
        director->setSceneRenderer(renderer_);
        engine::AudioEngine::end();
        engine::AudioEngine::setBackend(engine::AudioEngine::Backend::Sdl);
        engine::FileUtils& files = engine::FileUtils::getInstance();
        files.setSearchPaths(paths_);
        files.setDefaultResourceRootPath(root_);
    }
    // A copy would run the destructor's restoring steps a second time.
    Surroundings(const Surroundings&) = delete;
    Surroundings& operator=(const Surroundings&) = delete;

private:
    std::vector<std::string> paths_;
    std::string root_;
    engine::SceneRenderer* renderer_ = nullptr;
};

// What the run's events say: pick-ups taken.
class Tally : public tavelorn::EventDelegate {
public:
    // Subscribes itself by pointer, so it must unsubscribe before it goes away, and it must not be
    // copied: both copies would then release the same listener.
    Tally() : listener_(tavelorn::events::subscribeGameEvents(this)) {}
    ~Tally() override { tavelorn::events::unsubscribeGameEvents(listener_); }
    Tally(const Tally&) = delete;
    Tally& operator=(const Tally&) = delete;

    void onEventReceived(engine::EventCustom* event) override {
        using namespace tavelorn::events;
        // The cast gives null for an event of another type, so one event raises at most the
        // counter of its own kind.
        thunders += eventAs<ThunderCollectedEvent>(event) != nullptr ? 1 : 0;
        treasures += eventAs<TreasureCollectedEvent>(event) != nullptr ? 1 : 0;
    }

    int thunders = 0;
    int treasures = 0;

private:
    engine::EventListenerCustom* listener_;
};

// The world's step and the listener's frame work, ahead of every other update, as the gameplay
// layer does them.
class Stepper : public engine::Node {
public:
    // The node is autoreleased, so the caller has to add it to a scene at once to keep it. World
    // and listener are borrowed and must outlive the node; run() therefore resets the director
    // before it destroys them.
    static Stepper* create(b2World* world, tavelorn::ContactListener* listener) {
        auto* stepper = new Stepper();
        stepper->world_ = world;
        stepper->listener_ = listener;
        stepper->autorelease();
        stepper->scheduleUpdateWithPriority(-1);
        return stepper;
    }
    void update(float step) override {
        // Box2D locks the world during Step(), and contact callbacks run inside it. The listener's
        // own update comes afterwards, when bodies may be changed again.
        world_->Step(step, 8, 6);
        listener_->update(step);
    }

private:
    b2World* world_ = nullptr;
    tavelorn::ContactListener* listener_ = nullptr;
};

// The value -1 means that the hero has no state at the moment.
int stateOf(const Hero& hero) {
    const tavelorn::State* state = hero.getState();
    return state == nullptr ? -1 : state->getStateType();
}

// One line of text per frame. The velocities of body and wheel are both given, as they are
// separate bodies and can differ.
std::string traceLine(int frame, const Hero& hero, int groundContacts) {
    const b2Vec2 p = hero.getBody()->GetPosition();
    const b2Vec2 v = hero.getBody()->GetLinearVelocity();
    return std::to_string(frame) + " x " + std::to_string(p.x) + " y " + std::to_string(p.y) +
           " vx " + std::to_string(v.x) + " vy " + std::to_string(v.y) + " wheel vx " +
           std::to_string(hero.getPhysicsWheel()->GetLinearVelocity().x) + " state " +
           std::to_string(stateOf(hero)) + " turned " + std::to_string(hero.getFigureRotation()) +
           " ground " + std::to_string(groundContacts) + (hero.isPressed() ? " pressed" : "");
}

} // namespace

void CourseRunner::releaseCaches() {
    // The exchange clears the flag as it reads it: a second call does not remove the sheet again,
    // and the next run loads it anew. The frames go before the textures, so that a texture only
    // they used can count as unused.
    if (std::exchange(sheetLoaded(), false)) {
        engine::SpriteFrameCache::getInstance().removeSpriteFramesFromFile(sheet);
    }
    engine::TextureCache::getInstance().removeUnusedTextures();
}

RunResult CourseRunner::run(const Json::Value& scene, float speed, const std::vector<Tap>& taps,
                            bool tracing) {
    RunResult result;
    // Turns the speed back into a level: -18 gives 1, -20.5 gives 2 and -23 gives 3. Rounding
    // alone would also accept speeds in between, such as -19 for level 1, so the result is
    // compared exactly with heroSpeed(). The refusal comes before any shared state is touched.
    const int level = static_cast<int>(std::lround((-speed - 18.0f) / 2.5f)) + 1;
    if (level < 1 || level > 3 || heroSpeed(level) != speed) {
        result.why = "no hero level runs at speed " + std::to_string(speed);
        return result;
    }
    const float distance = sceneFloat(scene, "distance");
    const float height = sceneFloat(scene, "height");

    // Declared ahead of the audio system, the world and the rest, and so destroyed after them: the
    // engine's state is put back only when nothing of the run is left.
    Surroundings surroundings;
    // A fixed seed, set anew for each run, so that draws from the engine's random source do not
    // depend on the runs before.
    engine::Random::seed(11);
    Tally tally;
    engine::KeyValueStore store;
    tavelorn::Prefs prefs(store);
    tavelorn::AudioSystem audio(prefs);
    audio.setHeroLevelSource([level] { return level; });
    auto state = std::make_shared<tavelorn::GameState>();
    // Makes level - 1 calls with the same very large distance: none for level 1, two for level 3.
    for (int i = 1; i < level; ++i) {
        state->setHeroDistance(1.0e9f);
    }
    auto world = std::make_unique<b2World>(b2Vec2(0.0f, -20.0f));
    auto listener = std::make_unique<RuleWatch>(world.get());
    world->SetContactListener(listener.get());

    // Terrain as the generator lays it around an obstacle: run-in, flat approach, the drop
    // under the scene, then ordinary hillside long enough for a catapult's flight.
    std::vector<Point> points = {{-80.0f, 21.0f}, {-45.0f, 9.0f}, {-10.0f, 0.0f}, {0.0f, 0.0f}};
    // The scene is loaded at the origin, so the ground under it falls from (0, 0) to (distance,
    // -height), the cosine it was made for.
    points.push_back({distance, -height});
    float x = distance;
    float y = -height;
    // Steps of 28 and 35 take turns, falling 9 and 14. Ten steps cover 315, still short of 320, so
    // an eleventh ends the hillside 343 beyond the scene and 124 below its end.
    for (int i = 0; x < distance + 320.0f; ++i) {
        x += i % 2 ? 35.0f : 28.0f;
        y -= i % 2 ? 14.0f : 9.0f;
        points.push_back({x, y});
    }
    copperleaf::modules::PhysicsComponent ground;
    smooth(points, ground.vertices);
    tavelorn::PhysicsHandler terrain(world.get());
    terrain.createBody(ground);

    engine::Scene* stage = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(stage);
    stage->addChild(Stepper::create(world.get(), listener.get()));

    // The setup lends the hero a plain pointer to the audio system, which therefore has to outlive
    // him; it does, as the director is reset before this function returns.
    tavelorn::HeroSetup setup;
    setup.stats = std::make_shared<tavelorn::HeroStats>();
    setup.stats->lives = 0; // a killer ends the course
    setup.gameState = state;
    setup.audio = &audio;
    Hero* hero = Hero::create(world.get(), setup);
    tavelorn::ObstaclesHandler* obstacles =
        tavelorn::ObstaclesHandler::createWithWorld(world.get(), hero, state, library());
    engine::PhysicsSceneLoader loader;
    // Checked from left to right: the scene is loaded only if the hero and the handler exist. A
    // failure here still runs through the teardown at the end.
    if (hero == nullptr || obstacles == nullptr ||
        !loader.load(scene, *world, b2Vec2(0.0f, 0.0f), "course")) {
        result.why = "the hero or the scene did not load";
    } else {
        stage->addChild(obstacles);
        std::vector<engine::Node*> nodes;
        std::vector<b2Body*> bodies;
        obstacles->readObstacle(loader, nodes, bodies);
        stage->addChild(hero);
        listener->watch(hero);
        // His figure's pose plays no part in the rules (its turn is kept by the hero himself):
        // left still, the sweep runs in a fifth less time.
        if (engine::SkeletonNode* figure = hero->getRunningSkeleton()) {
            figure->pause();
        }

        const float startX = -70.0f;
        float startY = 0.0f;
        // Finds the pair of samples around startX and takes the height of the left one, about 19
        // on the run-in slope. The hero is then set one unit above it, so he does not start inside
        // the ground.
        for (size_t i = 0; i + 1 < ground.vertices.size(); ++i) {
            if (ground.vertices[i].x <= startX && ground.vertices[i + 1].x > startX) {
                startY = ground.vertices[i].y;
            }
        }
        hero->setPosition(startX, startY + 1.0f);
        tavelorn::events::postGameEvent(tavelorn::events::GameStartedEvent());
        // These frames run without the player, so no tap can go down yet; frame numbers in the
        // result and trace count from the end of them.
        engine::Director::getInstance()->runHeadless(start_frames);

        CoursePlayer player(taps);
        const float finishX = distance + 25.0f;
        int grounded = 0;
        for (int frame = 0; frame < course_frames; ++frame) {
            // Input goes in before the frame, so the hero reacts to it in the frame that follows;
            // state and position are read after it.
            player.play(*hero);
            engine::Director::getInstance()->runHeadless(1);
            const int now = stateOf(*hero);
            result.frame = frame;
            result.x = hero->getBody()->GetPosition().x;
            // Latched, because the launch is a passing state and would be gone by the end of the
            // run.
            result.catapultFired |= now == tavelorn::CatapultLaunchState::CODE;
            if (tracing) {
                result.trace.push_back(traceLine(frame, *hero, listener->getGroundContacts()));
            }
            // Tested before the finish, so a hero who goes down in the very frame that would have
            // passed has failed. A reason from a contact rule wins over the general one.
            if (listener->heroIsDown()) {
                result.why = listener->why().empty()
                                 ? "crashed outside a contact rule (landed turned over or stalled)"
                                 : listener->why();
                break;
            }
            const bool onFeet =
                now == tavelorn::RunState::CODE || now == tavelorn::RollState::CODE ||
                now == tavelorn::SlideState::CODE || now == tavelorn::HorseAttachableState::CODE;
            // Counts frames on his feet without a break; one frame in any other state starts it
            // again. The count may begin before the finish: a hero who has run for 30 frames
            // passes as soon as he crosses it, while one landing beyond it needs 21 frames first.
            grounded = onFeet ? grounded + 1 : 0;
            if (result.x > finishX && grounded > 20) {
                result.passed = true;
                break;
            }
            // Far below the lowest ground laid above, so it is reached only by a hero who has left
            // the terrain.
            if (hero->getBody()->GetPosition().y < -2000.0f) {
                result.why = "fell out of the world";
                break;
            }
        }
        // Reached when the frames ran out without a verdict; a reason found earlier is kept.
        if (!result.passed && result.why.empty()) {
            result.why = "never got past the scene";
        }
    }
    // The tally has listened since before the start event, so pick-ups taken during the start
    // frames count too.
    result.thunders = tally.thunders;
    result.treasures = tally.treasures;

    // The scene and its nodes go first, then the bodies, then the objects they pointed at.
    engine::Director::getInstance()->reset();
    // Done by hand because locals die in reverse order: the listener, declared after the world,
    // would go first while the world still points to it.
    world.reset();
    listener.reset();
    tavelorn::gameobjects::GameObjectFactory::instance().clear();
    return result;
}

} // namespace playcheck
