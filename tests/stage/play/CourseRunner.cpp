#include "play/CourseRunner.h"

#include <cmath>
#include <memory>

#include <box2d/box2d.h>

#include "engine/physics/PhysicsSceneLoader.h"
#include "engine/physics/SceneJson.h"
#include "play/CourseRules.h"
#include "play/StandInHero.h"
#include "stage/ObstacleFactory.h"

namespace playcheck {

namespace {

struct Point {
    float x;
    float y;
};

// The world generator's smoothing: a cosine between control points, one sample every 0.5 m of
// x, the second point of a pair never sampled.
void smooth(const std::vector<Point>& points, std::vector<b2Vec2>& out) {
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
    out.emplace_back(points.back().x, points.back().y);
}

float sceneFloat(const Json::Value& scene, const char* name) {
    return engine::scenejson::getCustomProperties(scene).getFloat(name).value_or(0.0f);
}

} // namespace

RunResult CourseRunner::run(const Json::Value& scene, float speed, const std::vector<Tap>& taps,
                            bool tracing) {
    const float distance = sceneFloat(scene, "distance");
    const float height = sceneFloat(scene, "height");

    b2World world(b2Vec2(0.0f, -20.0f));
    CourseRules rules;
    world.SetContactListener(&rules);

    // Terrain as the generator lays it around an obstacle: run-in, flat approach, the drop
    // under the scene, then ordinary hillside long enough for a catapult's flight.
    std::vector<Point> points = {{-80.0f, 21.0f}, {-45.0f, 9.0f}, {-10.0f, 0.0f}, {0.0f, 0.0f}};
    points.push_back({distance, -height});
    float x = distance;
    float y = -height;
    for (int i = 0; x < distance + 320.0f; ++i) {
        x += i % 2 ? 35.0f : 28.0f;
        y -= i % 2 ? 14.0f : 9.0f;
        points.push_back({x, y});
    }
    std::vector<b2Vec2> outline;
    smooth(points, outline);
    b2BodyDef groundDef;
    b2Body* ground = world.CreateBody(&groundDef);
    // Box2D 2.4 chains collide on the right of their direction only: run it right to left so
    // that the ground is solid from above.
    std::vector<b2Vec2> reversed(outline.rbegin(), outline.rend());
    b2ChainShape chain;
    chain.CreateChain(reversed.data(), static_cast<int32>(reversed.size()),
                      reversed.front() + (reversed.front() - reversed[1]),
                      reversed.back() + (reversed.back() - reversed[reversed.size() - 2]));
    b2FixtureDef fixture;
    fixture.shape = &chain;
    fixture.friction = 1000.0f;
    fixture.filter.groupIndex = -1;
    ground->CreateFixture(&fixture);
    rules.setRole(ground, CourseRules::Role::Terrain);

    engine::PhysicsSceneLoader loader;
    RunResult result;
    if (!loader.load(scene, world, b2Vec2(0.0f, 0.0f), "course")) {
        result.why = "scene did not load";
        return result;
    }
    tavelorn::ObstacleFactory::readObstacle(loader, rules);

    const float startX = -70.0f;
    float startY = 0.0f;
    for (size_t i = 0; i + 1 < outline.size(); ++i) {
        if (outline[i].x <= startX && outline[i + 1].x > startX) {
            startY = outline[i].y;
        }
    }
    StandInHero hero(world, startX, startY + 1.0f, speed,
                     [&rules](b2Fixture* f) { return rules.groundKind(f); });
    rules.setHero(&hero);

    const float dt = 1.0f / 60.0f;
    const float finishX = distance + 25.0f;
    int groundedFrames = 0;
    size_t next = 0;
    for (int frame = 0; frame < 60 * 30; ++frame) {
        while (next < taps.size() && hero.body()->GetPosition().x >= taps[next].x) {
            if (taps[next].action == 'J') {
                hero.onJump();
            } else {
                hero.onSlide();
            }
            ++next;
        }
        world.Step(dt, 8, 6);
        hero.update(dt);
        const float heroX = hero.body()->GetPosition().x;
        if (tracing) {
            const b2Vec2 p = hero.body()->GetPosition();
            const b2Vec2 v = hero.body()->GetLinearVelocity();
            result.trace.push_back(
                std::to_string(frame) + " x " + std::to_string(p.x) + " y " + std::to_string(p.y) +
                " vx " + std::to_string(v.x) + " vy " + std::to_string(v.y) + " state " +
                std::to_string(static_cast<int>(hero.state())) + " " + hero.why());
        }
        result.frame = frame;
        result.x = heroX;
        if (hero.outcome() != StandInHero::Outcome::Running) {
            result.why = hero.why();
            break;
        }
        const bool grounded = hero.state() == StandInHero::State::Run ||
                              hero.state() == StandInHero::State::Roll ||
                              hero.state() == StandInHero::State::Slide;
        groundedFrames = grounded ? groundedFrames + 1 : 0;
        if (heroX > finishX && groundedFrames > 20) {
            result.passed = true;
            break;
        }
        if (hero.body()->GetPosition().y < -2000.0f) {
            result.why = "fell out of the world";
            break;
        }
    }
    if (!result.passed && result.why.empty()) {
        result.why = "never got past the scene";
    }
    result.thunders = rules.thunders();
    result.treasures = rules.treasures();
    result.catapultFired = rules.catapultFired();
    return result;
}

} // namespace playcheck
