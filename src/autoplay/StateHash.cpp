/*
 * Folds one frame's state into a 64-bit number: the frame, the scene's name and the random
 * sources, and, when the scene holds a gameplay layer with a world, its bodies and the run's
 * counters. Each step feeds the last result back into mix(), so the order of the values counts as
 * much as the values. Taking the hash must not disturb the game, so the generator is drawn from a
 * copy and lrand48's state is put back.
 */
#include "autoplay/StateHash.h"

#include <box2d/box2d.h>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "app/SceneTable.h"
#include "engine/base/math/Random.h"
#include "engine/base/scene/Scene.h"
#include "rules/Game.h"
#include "rules/GameStats.h"
#include "stage/GameLayer.h"

namespace tavelorn {
namespace {

constexpr uint64_t FNV_OFFSET = 1469598103934665603ULL;
constexpr uint64_t FNV_PRIME = 1099511628211ULL;

// Hashes the exact bits, not the value, so even the smallest drift shows, and 0.0 differs from
// -0.0.
uint64_t bitsOf(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

uint64_t mixBody(uint64_t hash, const b2Body& body) {
    const b2Vec2 position = body.GetPosition();
    const b2Vec2 velocity = body.GetLinearVelocity();
    // Two 32-bit patterns share one 64-bit value: x in the low half, y in the high half.
    hash = StateHash::mix(hash, bitsOf(position.x) | bitsOf(position.y) << 32U);
    hash = StateHash::mix(hash, bitsOf(body.GetAngle()) | bitsOf(body.GetAngularVelocity()) << 32U);
    hash = StateHash::mix(hash, bitsOf(velocity.x) | bitsOf(velocity.y) << 32U);
    // Awake is bit 0 and enabled bit 1, so a body that is both gives 3.
    return StateHash::mix(hash, static_cast<uint64_t>(body.IsAwake()) |
                                    static_cast<uint64_t>(body.IsEnabled()) << 1U);
}

// lrand48's 48 bits: seed48 hands back the state it replaces, which is put straight back.
// Main thread only, like every lrand48 draw of the game.
uint64_t lrand48State() {
    unsigned short probe[3] = {0, 0, 0};
    unsigned short* previous = seed48(probe); // NOLINT(concurrency-mt-unsafe)
    // Copied out before the second call, because `previous` points to seed48's own static buffer,
    // which that call overwrites.
    unsigned short state[3] = {previous[0], previous[1], previous[2]};
    seed48(state); // NOLINT(concurrency-mt-unsafe)
    return static_cast<uint64_t>(state[0]) | static_cast<uint64_t>(state[1]) << 16U |
           static_cast<uint64_t>(state[2]) << 32U;
}

} // namespace

uint64_t StateHash::mix(uint64_t hash, uint64_t value) {
    // Takes the lowest byte first by shifting, so the result does not depend on the machine's byte
    // order. The multiplication wraps at 64 bits by design.
    for (int i = 0; i < 8; ++i) {
        hash ^= (value >> (8 * i)) & 0xffU;
        hash *= FNV_PRIME;
    }
    return hash;
}

GameLayer* StateHash::findGameLayer(engine::Scene* scene) {
    if (scene == nullptr) {
        return nullptr;
    }
    // Looks only at the scene's children and grandchildren; a layer nested deeper is not found.
    for (engine::Node* child : scene->getChildren()) {
        if (auto* layer = dynamic_cast<GameLayer*>(child)) {
            return layer;
        }
        for (engine::Node* grandchild : child->getChildren()) {
            if (auto* layer = dynamic_cast<GameLayer*>(grandchild)) {
                return layer;
            }
        }
    }
    return nullptr;
}

uint64_t StateHash::of(unsigned frame, engine::Scene* scene) {
    uint64_t hash = mix(FNV_OFFSET, frame);
    // The standard leaves std::hash's values to the library, so hashes compare only between
    // programs built with the same one.
    hash = mix(hash, std::hash<std::string>{}(SceneTable::nameOf(scene)));
    // The next draw of a copy stands for the whole Mersenne Twister state.
    std::mt19937 copy = engine::Random::engine();
    hash = mix(hash, copy());
    hash = mix(hash, lrand48State());
    if (GameLayer* layer = findGameLayer(scene); layer != nullptr && layer->getWorld() != nullptr) {
        const b2World& world = *layer->getWorld();
        hash = mix(hash, static_cast<uint64_t>(world.GetBodyCount()));
        // Bodies are hashed in the world's list order, so the same bodies in another order give
        // another hash.
        for (const b2Body* body = world.GetBodyList(); body != nullptr; body = body->GetNext()) {
            hash = mixBody(hash, *body);
        }
        const auto& stats = Game::instance().getGamePlayStats();
        hash = mix(hash, static_cast<uint64_t>(stats->getDistanceTraveled()));
        hash = mix(hash, static_cast<uint64_t>(stats->getTotalScore()));
        hash = mix(hash, static_cast<uint64_t>(stats->getThunderCollected()));
    }
    return hash;
}

} // namespace tavelorn
