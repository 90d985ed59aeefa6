#include "stage/NatureHandler.h"

#include <cstdlib>

#include "engine/base/math/Random.h"
#include "engine/base/objects/CreateObject.h"

namespace tavelorn {

NatureHandler* NatureHandler::create() {
    return engine::createObjectWith(new NatureHandler(), [](NatureHandler& h) { return h.init(); });
}

bool NatureHandler::init() {
    return Node::init() && fog_.init(*this);
}

void NatureHandler::push(const std::shared_ptr<copperleaf::modules::Entity>& entity) {
    if (!entity) {
        return;
    }
    const auto component = entity->findComponent<copperleaf::modules::NatureComponent>();
    if (!component) {
        return;
    }
    spriteGroups_.push_back(addSprites(*component));
}

void NatureHandler::pop() {
    if (spriteGroups_.empty()) {
        return;
    }
    for (const engine::RefPtr<engine::Sprite2D>& sprite : spriteGroups_.front()) {
        sprite->removeFromParentAndCleanup(true);
    }
    spriteGroups_.pop_front();
}

NatureHandler::SpriteGroup
NatureHandler::addSprites(const copperleaf::modules::NatureComponent& component) {
    SpriteGroup group;
    group.reserve(component.items.size());
    for (const Vec3& item : component.items) {
        // Both draws come first, whether or not a plant is placed, so that a slope does not
        // shift the pictures of the items after it.
        const float u = engine::Random::real01();
        // NOLINTNEXTLINE(concurrency-mt-unsafe): the seeded C source; main thread only.
        const auto picture = static_cast<std::size_t>(lrand48() % 6);
        const float rotation = item.z;
        if (rotation >= steepest_slope) {
            continue;
        }
        engine::Sprite2D* sprite =
            engine::Sprite2D::createWithSpriteFrameName(SPRITE_NAMES[picture]);
        if (sprite == nullptr) {
            continue;
        }
        const bool front = picture == 0;
        sprite->setGLProgramState(fog_.getProgramState());
        sprite->setPosition3D(
            engine::Vec3(item.x, item.y - sink, front ? 0.0f : -(0.5f + 0.4f * u)));
        sprite->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
        sprite->setCameraMask(getCameraMask());
        sprite->setScale(plant_scale);
        // Set back plants are only half tilted, so that they read as standing behind the slope.
        sprite->setRotation(front ? rotation : rotation / 2.0f);
        addChild(sprite, front ? front_z_order : 0);
        group.emplace_back(sprite);
    }
    return group;
}

} // namespace tavelorn
