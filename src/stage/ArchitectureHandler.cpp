/*
 * Gives background segments their buildings: push() turns the items of an entity's architecture
 * component into randomly chosen, fogged sprites, and pop() removes the oldest group. The sprites
 * are children of this node and are also held by their group, so segments must leave in the order
 * they came. One fog program state serves all the sprites.
 */
#include "stage/ArchitectureHandler.h"

#include <string>

#include "engine/base/math/Random.h"
#include "engine/base/objects/CreateObject.h"

namespace tavelorn {

ArchitectureHandler* ArchitectureHandler::create() {
    return engine::createObjectWith(new ArchitectureHandler(),
                                    [](ArchitectureHandler& h) { return h.init(); });
}

bool ArchitectureHandler::init() {
    return Node::init() && fog_.init(*this);
}

void ArchitectureHandler::push(const std::shared_ptr<copperleaf::modules::Entity>& entity) {
    if (!entity) {
        return;
    }
    const auto component = entity->findComponent<copperleaf::modules::ArchitectureComponent>();
    if (!component) {
        return;
    }
    // A group is stored even if it is empty, so that each component pushed has one group for pop()
    // to take.
    spriteGroups_.push_back(addSprites(*component));
}

void ArchitectureHandler::pop() {
    if (spriteGroups_.empty()) {
        return;
    }
    for (const engine::RefPtr<engine::Sprite2D>& sprite : spriteGroups_.front()) {
        sprite->removeFromParentAndCleanup(true);
    }
    spriteGroups_.pop_front();
}

engine::Sprite2D* ArchitectureHandler::findRandom() const {
    const int n = engine::Random::intRange(first_temple, last_temple);
    engine::Sprite2D* sprite =
        engine::Sprite2D::createWithSpriteFrameName("temple_" + std::to_string(n) + ".png");
    if (sprite == nullptr) {
        return nullptr;
    }
    sprite->setScale(temple_scale);
    // Bottom centre: the item's point becomes the foot of the building, and rotation pivots there.
    sprite->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    sprite->setCameraMask(getCameraMask());
    return sprite;
}

ArchitectureHandler::SpriteGroup
ArchitectureHandler::addSprites(const copperleaf::modules::ArchitectureComponent& component) {
    SpriteGroup group;
    group.reserve(component.items.size());
    for (const Vec3& item : component.items) {
        engine::Sprite2D* sprite = findRandom();
        if (sprite == nullptr) {
            continue;
        }
        sprite->setGLProgramState(fog_.getProgramState());
        // Half the item's z: a z of 20 turns the temple by 10.
        sprite->setRotation(item.z / 2.0f);
        sprite->setPosition(engine::Vec2(item.x, item.y - sink));
        addChild(sprite);
        group.emplace_back(sprite);
    }
    return group;
}

} // namespace tavelorn
