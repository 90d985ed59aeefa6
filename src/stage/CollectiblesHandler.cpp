/*
 * Turns the collectible items of each pushed segment into models with sensor bodies, and answers
 * collection events with sound, sparks and run records. push stores one group of nodes and one
 * group of bodies per segment, and pop takes the front group of each, so the two queues have to
 * stay in step. Each body's user data leads to a game object that points back at the nodes, and
 * pop cuts that link before the nodes go. The bursts are made once at init and reused in turn.
 */
#include "stage/CollectiblesHandler.h"

#include <utility>

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include "app/events/AdrenalineCollectedEvent.h"
#include "app/events/GameEventBus.h"
#include "app/events/ThunderCollectedEvent.h"
#include "app/events/TreasureCollectedEvent.h"
#include "audio/AudioSystem.h"
#include "engine/base/log/Log.h"
#include "engine/base/objects/CreateObject.h"
#include "engine/render/model3d/Sprite3D.h"
#include "engine/render/particles/ParticleConfig.h"
#include "engine/render/particles/ParticleFile.h"
#include "engine/render/particles/ParticleSystem.h"
#include "engine/render/sprites/Sprite.h"
#include "hero/gameobjects/AdrenalineObject.h"
#include "hero/gameobjects/GameObjectFactory.h"
#include "hero/gameobjects/ThunderObject.h"
#include "modules/Entity.h"
#include "rules/Game.h"
#include "rules/GameState.h"
#include "rules/GameStats.h"
#include "stage/CollectibleNodes.h"

namespace tavelorn {
namespace {

constexpr char burst_file[] = "collect_thunder.plist";

} // namespace

// Takes the run's state and stats as they are at this call, so Game has to have started the run
// first; GameLayer::init does that before it builds its nodes.
CollectiblesHandler* CollectiblesHandler::createWithWorld(b2World* world) {
    Game& game = Game::instance();
    return createWithWorld(world, AudioSystem::instance(), game.getGameState(),
                           game.getGamePlayStats());
}

CollectiblesHandler* CollectiblesHandler::createWithWorld(b2World* world, AudioSystem* audio,
                                                          std::shared_ptr<GameState> state,
                                                          std::shared_ptr<GameStats> stats) {
    return engine::createObjectWith(new CollectiblesHandler(), [&](CollectiblesHandler& handler) {
        return handler.initWithWorld(world, audio, std::move(state), std::move(stats));
    });
}

// The bus is told first, so no event reaches a handler that is gone.
CollectiblesHandler::~CollectiblesHandler() {
    events::unsubscribeGameEvents(listener_);
}

bool CollectiblesHandler::initWithWorld(b2World* world, AudioSystem* audio,
                                        std::shared_ptr<GameState> state,
                                        std::shared_ptr<GameStats> stats) {
    if (!Node::init()) {
        return false;
    }
    world_ = world;
    audio_ = audio;
    state_ = std::move(state);
    stats_ = std::move(stats);
    // Read once: the five bursts share it, and a burst never reads or allocates again.
    engine::ParticleConfig config;
    // A file that cannot be read is not a failure: the slots stay null, and pick-ups still play
    // their sound and count.
    if (engine::ParticleFile::load(burst_file, config)) {
        for (engine::ParticleSystem*& burst : bursts_) {
            burst = engine::ParticleSystem::createWithConfig(config);
            if (burst == nullptr) {
                // The slot stays null and keeps its turn; showParticles fires nothing when it
                // comes round.
                continue;
            }
            burst->setScale(burst_scale);
            // Kept still until a pick-up: showParticles starts it with resetSystem.
            burst->stopSystem();
            addChild(burst);
        }
    } else {
        engine::log("CollectiblesHandler: no \"%s\"; pick-ups show no sparks", burst_file);
    }
    nextBurst_ = 0;
    listener_ = events::subscribeGameEvents(this);
    return true;
}

// A segment with the component adds one entry to each queue even when none of its items could be
// built, so a later pop removes what belongs to that segment and not to the next.
void CollectiblesHandler::push(const std::shared_ptr<copperleaf::modules::Entity>& entity) {
    if (!entity) {
        return;
    }
    const auto component = entity->findComponent<copperleaf::modules::CollectibleComponent>();
    if (!component) {
        return;
    }
    std::vector<engine::Node*> nodes;
    std::vector<b2Body*> bodies;
    // An adrenaline item makes two nodes, halo and hand, and any item at most one body: three
    // items reserve six node places and three body places.
    nodes.reserve(component->items.size() * 2);
    bodies.reserve(component->items.size());
    for (const Vec3& item : component->items) {
        const Vec2 at{item.x, item.y};
        // The item's z holds its kind, not a depth. The cast drops the fraction, so 1.0 gives
        // adrenaline_kind; a kind other than the two below builds nothing.
        const int kind = static_cast<int>(item.z);
        if (kind == thunder_kind) {
            addThunder(at, nodes, bodies);
        } else if (kind == adrenaline_kind) {
            addAdrenaline(at, nodes, bodies);
        }
    }
    components_.push_back(component);
    nodeGroups_.push_back(std::move(nodes));
    bodyGroups_.push_back(std::move(bodies));
}

// Builds the model first and the body second. Without a model there is no body either, so nothing
// invisible can be collected; without a world the coin still shows, but has no sensor.
void CollectiblesHandler::addThunder(const Vec2& at, std::vector<engine::Node*>& nodes,
                                     std::vector<b2Body*>& bodies) {
    engine::Sprite3D* coin =
        CollectibleNodes::thunder(at, getCameraMask(), static_cast<float>(getLocalZOrder()));
    if (coin == nullptr) {
        return;
    }
    addChild(coin);
    nodes.push_back(coin);
    b2Body* body = createSensor(sensor_size, b2Vec2(at.x, at.y));
    if (body == nullptr) {
        return;
    }
    auto object =
        gameobjects::GameObjectFactory::instance().createGameObject<gameobjects::ThunderObject>();
    object->setNode(coin);
    // The user data is the way back from a body to its object; pop relies on it through
    // GameObject::fromBody.
    body->GetUserData() = object->toUserData();
    bodies.push_back(body);
}

void CollectiblesHandler::addAdrenaline(const Vec2& at, std::vector<engine::Node*>& nodes,
                                        std::vector<b2Body*>& bodies) {
    engine::Sprite* halo = CollectibleNodes::adrenalineHalo(at, getCameraMask());
    engine::Sprite3D* hand =
        CollectibleNodes::adrenaline(at, getCameraMask(), static_cast<float>(getLocalZOrder()));
    if (hand == nullptr) {
        return; // the halo, never added, goes with the autorelease pool
    }
    // The halo is optional: without it the hand is still placed, and the object gets a null second
    // node.
    if (halo != nullptr) {
        addChild(halo);
        nodes.push_back(halo);
    }
    addChild(hand);
    nodes.push_back(hand);
    b2Body* body = createSensor(sensor_size, b2Vec2(at.x, at.y));
    if (body == nullptr) {
        return;
    }
    auto object = gameobjects::GameObjectFactory::instance()
                      .createGameObject<gameobjects::AdrenalineObject>();
    object->setNode(hand);
    object->setSecondNode(halo);
    body->GetUserData() = object->toUserData();
    bodies.push_back(body);
}

// Removes the oldest segment's pick-ups. The bodies go first, because the object holding the node
// pointers is reached through its body and has to be cleared while that body still exists.
void CollectiblesHandler::pop() {
    if (bodyGroups_.empty()) {
        return;
    }
    for (b2Body* body : bodyGroups_.front()) {
        // The object outlives its node in the registry: it must not name a removed node.
        if (gameobjects::GameObject* object = gameobjects::GameObject::fromBody(body)) {
            object->setNode(nullptr);
            // Only an adrenaline object has a second node, its halo, which goes with the same
            // group.
            if (auto* adrenaline = dynamic_cast<gameobjects::AdrenalineObject*>(object)) {
                adrenaline->setSecondNode(nullptr);
            }
        }
        if (world_ != nullptr) {
            world_->DestroyBody(body);
        }
    }
    for (engine::Node* node : nodeGroups_.front()) {
        node->stopAllActions();
        node->removeFromParentAndCleanup(true);
    }
    bodyGroups_.pop_front();
    nodeGroups_.pop_front();
    if (!components_.empty()) {
        // The list is a vector, so the rest moves down one place; with few segments on stage that
        // costs little.
        components_.erase(components_.begin());
    }
}

b2Body* CollectiblesHandler::createSensor(float size, const b2Vec2& position) {
    if (world_ == nullptr) {
        return nullptr;
    }
    b2BodyDef def;
    // A kinematic body is not moved by gravity or contacts, only by a velocity or position set on
    // it, so a pick-up hangs where it was placed.
    def.type = b2_kinematicBody;
    def.position = position;
    def.allowSleep = true;
    def.awake = true;
    def.enabled = true;
    def.gravityScale = 1.0f;
    b2Body* body = world_->CreateBody(&def);
    b2CircleShape circle;
    // Box2D wants a radius: a size of 1.4 gives 0.7.
    circle.m_radius = size / 2.0f;
    b2FixtureDef fixture;
    fixture.shape = &circle;
    // A sensor reports contacts without a collision response, so the hero runs through it.
    fixture.isSensor = true;
    fixture.friction = sensor_friction;
    fixture.restitution = 0.0f;
    fixture.density = 0.0f;
    fixture.filter.categoryBits = 1;
    // Accepts every category; the other fixture's own mask still has its say.
    fixture.filter.maskBits = 0xFFFF;
    fixture.filter.groupIndex = 0;
    body->CreateFixture(&fixture);
    return body;
}

void CollectiblesHandler::onEventReceived(engine::EventCustom* event) {
    if (const auto* thunder = events::eventAs<events::ThunderCollectedEvent>(event)) {
        if (audio_ != nullptr) {
            audio_->playThunderSound();
        }
        showParticles(thunder->position);
    } else if (const auto* adrenaline = events::eventAs<events::AdrenalineCollectedEvent>(event)) {
        if (audio_ != nullptr) {
            audio_->playAdrenalineSound();
        }
        showParticles(adrenaline->position);
        if (stats_) {
            // Stats and state may both be null, so each is checked before it is written.
            stats_->setAdrenalineCollected(1);
        }
    } else if (events::eventAs<events::TreasureCollectedEvent>(event) != nullptr) {
        if (audio_ != nullptr) {
            audio_->playTreasureSound();
        }
        if (state_) {
            state_->setTreasureCollected(true);
        }
    }
}

// The index wraps on the way in: after slot 4 it stands at 5, and the next call starts again at 0.
// A sixth pick-up while the first burst is still alive therefore moves and restarts that one.
void CollectiblesHandler::showParticles(const Vec2& position) {
    if (nextBurst_ >= burst_count) {
        nextBurst_ = 0;
    }
    engine::ParticleSystem* burst = bursts_[nextBurst_];
    ++nextBurst_;
    if (burst == nullptr) {
        return;
    }
    burst->setPosition(engine::Vec2(position.x, position.y));
    burst->resetSystem();
}

} // namespace tavelorn
