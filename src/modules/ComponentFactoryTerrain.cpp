#include <limits>

#include "engine/base/math/Random.h"
#include "modules/ComponentFactory.h"
#include "modules/TerrainRandom.h"
#include "rules/GameState.h"

namespace copperleaf::modules {
namespace {

using tavelorn::Vec2;
using tavelorn::Vec3;

// The generator's cursor while one segment is laid.
struct Cursor {
    VectorComponent& vector;
    float x;
    float y;

    void point() { vector.points.push_back({x, y}); }
};

constexpr int ride_on_horse = 1;
constexpr int ride_on_glider = 2;
constexpr int catapult_id = -1;
constexpr int adrenaline_kind = 1;

// The scripted course: four obstacles to jump or slide, two adrenaline pick-ups and the
// catapult, each step announced by a trigger and restartable from its restart position.
// Returns the drop of the last simple obstacle asked for.
float buildTutorialCourse(Cursor& c, tavelorn::GameState& rules) {
    VectorComponent& v = c.vector;
    float length = 0.0f;
    float drop = 0.0f;
    auto beginStep = [&](float advance) {
        c.x += advance;
        c.point();
        v.tutorialTriggers.push_back({c.x, c.y});
        v.tutorialRestarts.push_back({c.x, c.y});
    };
    auto finishStep = [&](float approach) {
        c.x += approach + length;
        c.y -= drop;
        c.point();
    };

    const int obstacleSteps[] = {1, 12, 13, 1};
    for (int type : obstacleSteps) {
        beginStep(30.0f);
        v.simpleObstacles.push_back({c.x + 20.0f, c.y, static_cast<float>(type)});
        rules.getSimpleObstacle(&length, &drop, type);
        finishStep(20.0f);
    }

    // An adrenaline pick-up over the same stretch as the last obstacle.
    beginStep(60.0f);
    v.collectibles.push_back({c.x + 20.0f, c.y, static_cast<float>(adrenaline_kind)});
    finishStep(20.0f);

    // An empty stretch of the first obstacle's shape.
    beginStep(30.0f);
    rules.getSimpleObstacle(&length, &drop, 1);
    finishStep(20.0f);

    beginStep(30.0f);
    v.collectibles.push_back({c.x + 5.0f, c.y, static_cast<float>(adrenaline_kind)});
    rules.getSimpleObstacle(&length, &drop, 1);
    finishStep(25.0f);

    // The catapult, with three triggers around its launch.
    c.x += 30.0f;
    c.point();
    v.tutorialTriggers.push_back({c.x, c.y});
    c.x += 20.0f;
    c.point();
    c.x += 20.0f;
    c.point();
    v.simpleObstacles.push_back({c.x, c.y, static_cast<float>(catapult_id)});
    c.y -= drop;
    c.x += 20.0f;
    v.tutorialTriggers.push_back({c.x, c.y});
    c.x += 5.0f;
    v.tutorialTriggers.push_back({c.x, c.y});
    c.x += 50.0f;
    c.point();
    return drop;
}

// The developer's sandbox: flat ground, the one thing asked for, and nothing else on the whole
// course after it; a simple obstacle's own length and drop are laid with it.
void buildSandboxCourse(Cursor& c, BaseSystem& s, tavelorn::GameState& rules) {
    const SandboxCourse course = s.sandbox;
    s.sandbox = SandboxCourse{};
    constexpr float never = std::numeric_limits<float>::max();
    s.nextObstacleX = never;
    s.nextSimpleObstacleX = never;
    s.nextAttachableX = never;
    c.x += 40.0f;
    c.point();
    switch (course.kind) {
    case SandboxCourse::Kind::Catapult:
        c.vector.simpleObstacles.push_back({c.x, c.y, static_cast<float>(catapult_id)});
        break;
    case SandboxCourse::Kind::Obstacle: {
        float length = 0.0f;
        float drop = 0.0f;
        const int id = rules.getObstacle(&length, &drop, course.id);
        c.vector.obstacles.push_back({c.x, c.y, static_cast<float>(id)});
        c.x += length;
        c.y -= drop;
        c.point();
        break;
    }
    case SandboxCourse::Kind::SimpleObstacle: {
        float length = 0.0f;
        float drop = 0.0f;
        const int id = rules.getSimpleObstacle(&length, &drop, course.id);
        c.vector.simpleObstacles.push_back({c.x, c.y, static_cast<float>(id)});
        c.x += length;
        c.y -= drop;
        c.point();
        break;
    }
    case SandboxCourse::Kind::Horse:
        c.vector.attachables.push_back({c.x, c.y, static_cast<float>(ride_on_horse)});
        break;
    case SandboxCourse::Kind::Glider:
        c.vector.attachables.push_back({c.x, c.y, static_cast<float>(ride_on_glider)});
        break;
    case SandboxCourse::Kind::None:
        break;
    }
}

// A ride-on at the cursor and the downhill stretch it needs: one long step for the glider, two
// or three for the horse followed by a short rise and a drop.
void placeRideOn(Cursor& c, BaseSystem& s, std::mt19937& random) {
    c.x += 10.0f;
    c.point();
    const int kind = engine::Random::intRange(random, ride_on_horse, ride_on_glider);
    c.vector.attachables.push_back({c.x, c.y, static_cast<float>(kind)});
    const int steps = kind == ride_on_horse ? engine::Random::intRange(random, 2, 3) : 1;
    for (int n = 0; n < steps; ++n) {
        c.x += n == steps - 1 ? TerrainRandom::uniform(random, 80.0f, 40.0f)
                              : TerrainRandom::uniform(random, 50.0f, 25.0f);
        c.y -= TerrainRandom::uniform(random, 15.0f, 20.0f);
        c.point();
    }
    if (kind == ride_on_horse) {
        c.x += TerrainRandom::uniform(random, 40.0f, 15.0f);
        c.y += TerrainRandom::uniform(random, 5.0f, 5.0f);
        c.point();
        c.x += TerrainRandom::uniform(random, 50.0f, 25.0f);
        c.y -= TerrainRandom::uniform(random, 25.0f, 25.0f);
        c.point();
    }
    s.lastX = c.x;
    s.nextAttachableX = c.x + TerrainRandom::uniform(random, 500.0f, 2000.0f);
}

} // namespace

void ComponentFactory::generateBase(const std::shared_ptr<BaseSystem>& system,
                                    const std::shared_ptr<VectorComponent>& vector, Vec2 start,
                                    tavelorn::GameState& rules, std::mt19937& random) {
    if (!system || !vector) {
        return;
    }
    BaseSystem& s = *system;
    vector->start = start;
    Cursor c{*vector, start.x, start.y};
    c.point();

    while (vector->points.size() <= 9) {
        // The default length and drop of the next piece; an obstacle replaces them with its own.
        float dx = TerrainRandom::uniform(random, 20.0f, 30.0f);
        float dy = TerrainRandom::uniform(random, 6.0f, 17.0f);

        if (s.started) {
            const float simpleLimit = s.nextObstacleX - 30.0f;
            if (s.sandbox.isSet()) {
                buildSandboxCourse(c, s, rules);
                dx = 150.0f; // flat ground to watch it on
                dy = 0.0f;
            } else if (s.tutorialCourse) {
                dy = buildTutorialCourse(c, rules);
                s.tutorialCourse = false;
                dx += 40.0f;
            } else if (s.lastX >= s.nextObstacleX) {
                c.x += 10.0f; // a flat approach
                c.point();
                const int id = rules.getObstacle(&dx, &dy, random);
                vector->obstacles.push_back({c.x, c.y, static_cast<float>(id)});
                const float gap = TerrainRandom::uniform(random, 100.0f, 40.0f);
                s.nextObstacleX = c.x + dx + gap;
                s.nextSimpleObstacleX = c.x + dx + gap * 0.5f;
                vector->checkpoints.push_back({c.x + dx + 1.0f, c.y});
            } else if (s.nextSimpleObstacleX <= s.lastX && s.lastX <= simpleLimit) {
                c.x += 10.0f;
                c.point();
                const int type = rules.getSimpleObstacle(&dx, &dy, random);
                vector->simpleObstacles.push_back({c.x, c.y, static_cast<float>(type)});
                s.nextSimpleObstacleX = TerrainRandom::uniform(random, 10.0f, 5.0f) + c.x + dx;
                vector->checkpoints.push_back({c.x + dx + 1.0f, c.y});
            } else if (s.nextAttachableX <= s.lastX && s.lastX <= simpleLimit) {
                if (TerrainRandom::unit(random) < 0.7f) {
                    // No piece is laid: the same branch comes up again at the same x until the
                    // test passes, so the ride-on lands on the first point that reaches it.
                    s.nextAttachableX = c.x;
                    continue;
                }
                placeRideOn(c, s, random);
            }
        }

        if (!s.started && s.lastX > 100.0f) {
            // The run-up is complete: a zero-length piece, then a flat landing for the hero.
            c.point();
            s.started = true;
            s.heroStart = {c.x + 5.0f, c.y + 2.0f};
            dx = 10.0f;
            dy = 0.0f;
        }
        c.x += dx;
        c.y -= dy;
        c.point();
        s.lastX = c.x;
        rules.setDistance(c.x);
    }

    smooth(vector);
}

} // namespace copperleaf::modules
