/*
 * Builds the scene nodes of pick-ups, models and their halos, with endless actions already
 * running. The thunder and adrenaline models share one spinning recipe, and both halos share one
 * pulsing recipe. These builders hand back a node without a parent, or null if creation failed,
 * and the caller adds it to the scene. placeTreasure() goes further: it checks with the run state
 * that a chest is due, adds chest and halo to the parent, ties them to the body through a game
 * object, and marks the chest as placed.
 */
#include "stage/CollectibleNodes.h"

#include <box2d/b2_body.h>

#include "engine/base/actions/EaseSineInOut.h"
#include "engine/base/actions/EaseSineOut.h"
#include "engine/base/actions/MoveBy.h"
#include "engine/base/actions/RepeatForever.h"
#include "engine/base/actions/RotateBy.h"
#include "engine/base/actions/ScaleTo.h"
#include "engine/base/actions/Sequence.h"
#include "engine/base/math/Vec3.h"
#include "engine/base/scene/Node.h"
#include "engine/render/model3d/Sprite3D.h"
#include "engine/render/sprites/Sprite.h"
#include "hero/gameobjects/GameObjectFactory.h"
#include "hero/gameobjects/TreasureObject.h"
#include "rules/GameState.h"
#include "stage/PooledSprite.h"
#include "stage/PooledSprite3D.h"

namespace tavelorn {

const std::string CollectibleNodes::thunder_model = "coin.c3b";
const std::string CollectibleNodes::adrenaline_model = "hand.c3b";
const std::string CollectibleNodes::treasure_model = "chest.c3b";
const std::string CollectibleNodes::halo_frame = "sunray.png";

namespace {

constexpr float treasure_turn_degrees = 45.0f;
constexpr float halo_turn_degrees = 90.0f;
constexpr uint8_t halo_opacity = 150;

// One full turn about the y axis per spin_seconds, repeated. The model is put at depth 0, and
// globalZ is left to the caller, who thereby decides its draw order.
engine::Sprite3D* spinningModel(const std::string& file, const Vec2& at, unsigned short cameraMask,
                                float globalZ) {
    engine::Sprite3D* model = PooledSprite3D::create(file);
    if (model == nullptr) {
        return nullptr;
    }
    model->setScale(CollectibleNodes::model_scale);
    model->setCameraMask(cameraMask);
    model->runAction(engine::RepeatForever::create(engine::RotateBy::create(
        CollectibleNodes::spin_seconds, engine::Vec3(0.0f, 360.0f, 0.0f))));
    model->setCullFaceEnabled(true);
    model->setPosition3D(engine::Vec3(at.x, at.y, 0.0f));
    model->setGlobalZOrder(globalZ);
    return model;
}

// Rises by bob_height and sinks by the same amount, so each cycle of two halo_pulse_seconds ends
// where it began and the node does not drift. flat picks the 2D move for sprites, otherwise the 3D
// move for models.
engine::RepeatForever* bob(bool flat) {
    const float h = CollectibleNodes::bob_height;
    const float t = CollectibleNodes::halo_pulse_seconds;
    auto* up = flat ? engine::MoveBy::create(t, engine::Vec2(0.0f, h))
                    : engine::MoveBy::create(t, engine::Vec3(0.0f, h, 0.0f));
    auto* down = flat ? engine::MoveBy::create(t, engine::Vec2(0.0f, -h))
                      : engine::MoveBy::create(t, engine::Vec3(0.0f, -h, 0.0f));
    return engine::RepeatForever::create(engine::Sequence::create(
        engine::EaseSineOut::create(up), engine::EaseSineInOut::create(down)));
}

engine::Sprite* halo(const Vec2& at, unsigned short cameraMask, float startScale) {
    engine::Sprite* sprite = PooledSprite::createWithSpriteFrameName(CollectibleNodes::halo_frame);
    if (sprite == nullptr) {
        return nullptr;
    }
    sprite->setCameraMask(cameraMask);
    sprite->setPosition(engine::Vec2(at.x, at.y));
    sprite->setScale(startScale);
    const float t = CollectibleNodes::halo_pulse_seconds;
    // The pulse here and the turn below are separate actions, so they run side by side, each at
    // its own period. startScale matters just until the first growth ends; from then on the scale
    // swings between halo_big_scale and halo_small_scale.
    sprite->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::EaseSineOut::create(engine::ScaleTo::create(t, CollectibleNodes::halo_big_scale)),
        engine::EaseSineInOut::create(
            engine::ScaleTo::create(t, CollectibleNodes::halo_small_scale)))));
    sprite->runAction(engine::RepeatForever::create(
        engine::RotateBy::create(CollectibleNodes::halo_turn_seconds, halo_turn_degrees)));
    return sprite;
}

} // namespace

engine::Sprite3D* CollectibleNodes::thunder(const Vec2& at, unsigned short cameraMask,
                                            float globalZ) {
    return spinningModel(thunder_model, at, cameraMask, globalZ);
}

engine::Sprite3D* CollectibleNodes::adrenaline(const Vec2& at, unsigned short cameraMask,
                                               float globalZ) {
    engine::Sprite3D* model = spinningModel(adrenaline_model, at, cameraMask, globalZ);
    if (model != nullptr) {
        model->setForce2DQueue(true);
    }
    return model;
}

engine::Sprite* CollectibleNodes::adrenalineHalo(const Vec2& at, unsigned short cameraMask) {
    engine::Sprite* sprite = halo(at, cameraMask, halo_start_scale);
    if (sprite != nullptr) {
        sprite->setOpacity(halo_opacity);
    }
    return sprite;
}

engine::Sprite3D* CollectibleNodes::treasure(const Vec2& at, unsigned short cameraMask) {
    // Once a run at most: the chest needs no pool.
    engine::Sprite3D* chest = engine::Sprite3D::create(treasure_model);
    if (chest == nullptr) {
        return nullptr;
    }
    chest->setScale(treasure_scale);
    chest->setCameraMask(cameraMask);
    chest->setForce2DQueue(true);
    chest->setRotation3D(engine::Vec3(0.0f, 0.0f, 0.0f));
    chest->runAction(bob(false));
    // 45 degrees per halo_turn_seconds against the halo's 90: the halo goes round twice while the
    // chest turns once.
    chest->runAction(engine::RepeatForever::create(engine::RotateBy::create(
        halo_turn_seconds, engine::Vec3(0.0f, treasure_turn_degrees, 0.0f))));
    chest->setPosition3D(engine::Vec3(at.x, at.y, 0.0f));
    return chest;
}

engine::Sprite* CollectibleNodes::treasureHalo(const Vec2& at, unsigned short cameraMask) {
    engine::Sprite* sprite = halo(at, cameraMask, treasure_halo_start_scale);
    if (sprite != nullptr) {
        // The same bob as the chest's in its 2D form, so glow and chest share one height and
        // period.
        sprite->runAction(bob(true));
    }
    return sprite;
}

gameobjects::TreasureObject* CollectibleNodes::placeTreasure(engine::Node* parent, b2Body* body,
                                                             GameState& state,
                                                             std::vector<engine::Node*>& nodes) {
    if (parent == nullptr || body == nullptr || !state.shouldSpawnTreasure()) {
        return nullptr;
    }
    const Vec2 at{body->GetPosition().x, body->GetPosition().y};
    const unsigned short mask = parent->getCameraMask();
    // Both nodes are made before either is attached, so a failure leaves parent, nodes and body
    // untouched.
    engine::Sprite* glow = treasureHalo(at, mask);
    engine::Sprite3D* chest = treasure(at, mask);
    if (glow == nullptr || chest == nullptr) {
        // Both were autoreleased and go with the frame; the chest stays due for the next scene.
        return nullptr;
    }
    parent->addChild(glow);
    parent->addChild(chest);
    nodes.push_back(glow);
    nodes.push_back(chest);
    auto object =
        gameobjects::GameObjectFactory::instance().createGameObject<gameobjects::TreasureObject>();
    object->setNode(chest);
    // The bob action moves the chest, so its node is not to follow the body.
    object->setSyncWithBody(false);
    object->setSecondNode(glow);
    // GetUserData() returns a reference, so this stores the object's link in the body itself, from
    // where code holding the body can reach it.
    body->GetUserData() = object->toUserData();
    // Done last, when the parts are all in place: from here shouldSpawnTreasure() is false, which
    // keeps later calls from placing a second chest.
    state.setTreasureSpawned(true);
    return object.get();
}

} // namespace tavelorn
