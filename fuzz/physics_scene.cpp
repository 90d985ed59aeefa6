// A scene file of any content is loaded and stepped: the loader must reject what Box2D would
// abort on, and whatever it accepts must simulate.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <box2d/box2d.h>

#include "engine/base/log/Log.h"
#include "engine/physics/PhysicsSceneLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    b2World world(b2Vec2(0.0f, -20.0f));
    engine::PhysicsSceneLoader loader;
    if (!loader.loadFromString(text, world, b2Vec2(12.5f, -3.0f), "fuzz")) {
        return 0;
    }
    for (b2Body* body : loader.getBodies()) {
        (void)loader.getBodyProperties(body).getString("obstacle_type");
        (void)loader.getBodiesByName(loader.getBodyName(body));
    }
    (void)loader.getJointsByCustomProperty("joint_type", 1);
    for (int i = 0; i < 30; ++i) {
        world.Step(1.0f / 60.0f, 8, 6);
    }
    return 0;
}
