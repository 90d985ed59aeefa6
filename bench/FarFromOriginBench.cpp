// How far from the origin a run can go before float precision spoils its physics. The hero's
// rig (wheel on a motor-driven wheel joint under the fixed-rotation body, with their shapes,
// frictions and the run's motor speed and torque, gravity (0, -20), the fixed 1/60 s step with
// 8 and 6 iterations, the wheel pressed down every frame as running does) runs 15 s down a
// bumpy slope built as the terrain is (a chain of points 0.5 apart, solid from above), starting
// at x = X. Counters per X:
// - speed: metres per second along x (13.4 at the origin);
// - height_sd: spread of the wheel's height above the slope, metres;
// - max_dvy: the largest change of the wheel's vertical speed from one step to the next, m/s (a
//   jolt: 0.085 at the origin);
// - ulp: the spacing of floats at X, metres.
// On this machine the rig runs as at the origin up to 100 km and is jolted (25 times the
// origin's jolt) and slowed by 300 km (ulp 0.03 m). The game's hero, measured the same way in a
// test world with all his rules (states, ground ray, the ground rule's lift), ran as at the
// origin up to 40 km (ulp 0.004 m, under Box2D's 0.005 m slop) and from 65.5 km (ulp 0.008 m)
// was jolted fourteen times as hard as at the origin.
#include <benchmark/benchmark.h>

#include <box2d/b2_body.h>
#include <box2d/b2_chain_shape.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_wheel_joint.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr float step = 1.0f / 60.0f;
constexpr int frames = 15 * 60;
constexpr float wheel_radius = 0.75279f;

double slope(double dx) {
    return -0.1 * dx + 0.3 * std::sin(dx * 0.2);
}

void BM_FarFromOrigin(benchmark::State& state) {
    const double origin = static_cast<double>(state.range(0)) * 1000.0;
    double speed = 0.0;
    double heightSd = 0.0;
    double maxJolt = 0.0;
    for (auto _ : state) {
        b2World world(b2Vec2(0.0f, -20.0f));
        // The ground, its points from the far end back, as the terrain's chains are.
        std::vector<b2Vec2> points;
        for (int i = 4800; i >= 0; --i) {
            const double dx = -100.0 + 0.5 * i;
            points.emplace_back(static_cast<float>(origin + dx), static_cast<float>(slope(dx)));
        }
        b2BodyDef groundDef;
        b2Body* ground = world.CreateBody(&groundDef);
        b2ChainShape chain;
        chain.CreateChain(points.data(), static_cast<int32>(points.size()), points.front(),
                          points.back());
        b2FixtureDef groundFixture;
        groundFixture.shape = &chain;
        groundFixture.friction = 1000.0f;
        ground->CreateFixture(&groundFixture);

        const float x = static_cast<float>(origin);
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.bullet = true;
        def.allowSleep = false;
        def.position.Set(x, 1.0f);
        b2Body* wheel = world.CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = wheel_radius;
        b2FixtureDef wheelFixture;
        wheelFixture.shape = &circle;
        wheelFixture.friction = 1000.0f;
        wheelFixture.density = 1.0f;
        wheelFixture.filter.groupIndex = -2;
        wheel->CreateFixture(&wheelFixture);
        def.fixedRotation = true;
        def.position.Set(x, 3.66f);
        b2Body* body = world.CreateBody(&def);
        b2PolygonShape box;
        box.SetAsBox(0.45f, 0.78f);
        b2FixtureDef bodyFixture;
        bodyFixture.shape = &box;
        bodyFixture.friction = 0.2f;
        bodyFixture.density = 1.0f;
        bodyFixture.filter.groupIndex = -2;
        body->CreateFixture(&bodyFixture);
        b2WheelJointDef joint;
        joint.bodyA = body;
        joint.bodyB = wheel;
        joint.localAnchorA.Set(0.005f, -0.79f);
        joint.localAxisA.Set(0.0f, 1.0f);
        joint.enableMotor = true;
        joint.maxMotorTorque = 400.0f;
        joint.motorSpeed = -18.0f;
        b2LinearStiffness(joint.stiffness, joint.damping, 100.0f, 100.0f, body, wheel);
        world.CreateJoint(&joint);

        double sum = 0.0;
        double sumSquares = 0.0;
        float lastVy = 0.0f;
        const float startX = wheel->GetPosition().x;
        for (int frame = 0; frame < frames; ++frame) {
            world.Step(step, 8, 6);
            wheel->ApplyLinearImpulse(b2Vec2(0.0f, -2.0f * wheel->GetMass()),
                                      wheel->GetWorldCenter(), true);
            const b2Vec2 at = wheel->GetPosition();
            const double height = at.y - slope(static_cast<double>(at.x) - origin);
            sum += height;
            sumSquares += height * height;
            const float vy = wheel->GetLinearVelocity().y;
            if (frame > 60) { // past the first landing
                maxJolt = std::max(maxJolt, static_cast<double>(std::fabs(vy - lastVy)));
            }
            lastVy = vy;
        }
        const double mean = sum / frames;
        heightSd = std::sqrt(std::max(0.0, sumSquares / frames - mean * mean));
        speed = (wheel->GetPosition().x - startX) / (frames * step);
    }
    const float x = static_cast<float>(origin) + 1.0f;
    state.counters["speed"] = speed;
    state.counters["height_sd"] = heightSd;
    state.counters["max_dvy"] = maxJolt;
    state.counters["ulp"] = std::nextafter(x, 2.0f * x) - x;
}
// X in kilometres.
BENCHMARK(BM_FarFromOrigin)
    ->Arg(0)
    ->Arg(10)
    ->Arg(20)
    ->Arg(40)
    ->Arg(65)
    ->Arg(70)
    ->Arg(100)
    ->Arg(300)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
