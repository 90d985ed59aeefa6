/*
 * Turns two distances into the course of a run. The generation distance steps the world level,
 * which picks the complex obstacles; the hero's x steps the hero level, which sets his speed, the
 * boulder's and the music. Both levels share the thresholds of getNextDistance() and climb at most
 * one step per call, so each setter stores its distance first and then steps. The chest is rolled
 * on construction, comes due once the generation distance reaches its mark, and stays pending
 * until setTreasureSpawned(true).
 */
#include "rules/GameState.h"

#include <cstdlib>
#include <utility>

#include "engine/base/log/Log.h"
#include "engine/base/math/Random.h"

namespace tavelorn {
namespace {

constexpr int max_level = 4;
constexpr int max_hero_level = 3;

// The simple-obstacle id the obstacle handler skips.
constexpr int skipped_simple_obstacle = -2;

} // namespace

GameState::GameState(float heroLuck, std::shared_ptr<GameStats> runStats)
    : luck(heroLuck), stats(std::move(runStats)) {
    randomizeTreasure();
}

float GameState::getNextDistance(int level) {
    switch (level) {
    case 1:
        return 2000.0f;
    case 2:
        return 4000.0f;
    case 3:
        return 25000.0f;
    default:
        return 0.0f;
    }
}

void GameState::setDistance(float value) {
    distance.store(value, std::memory_order_relaxed);
    getLevel();
}

// Load, step and store are separate atomic operations, so stepping belongs to one thread: two
// callers at once could both read 1 and both store 2. With 5000 stored at level 1, the first call
// gives 2, the next 3 (4000 < 5000), and it rests there because 25000 is not passed.
int GameState::getLevel() {
    int current = level.load(std::memory_order_relaxed);
    // One step per call however far the distance lies beyond; level 4's threshold of 0 steps
    // to 5, which falls back to 4.
    if (getNextDistance(current) < distance.load(std::memory_order_relaxed)) {
        ++current;
    }
    if (current > max_level) {
        current = max_level;
    }
    level.store(current, std::memory_order_relaxed);
    return current;
}

void GameState::setHeroDistance(float value) {
    heroDistance = value;
    getHeroLevel();
}

int GameState::getHeroLevel() {
    if (getNextDistance(heroLevel) < heroDistance) {
        // Beyond 25000 each call lifts 3 to 4 and the clamp below brings it back. Neither music
        // branch matches 4, so the level 3 music is not started again.
        ++heroLevel;
        if (levelMusic != nullptr) {
            if (heroLevel == 2) {
                levelMusic->playLevel2Music();
            } else if (heroLevel == 3) {
                levelMusic->playLevel3Music();
            }
        }
    }
    if (heroLevel > max_hero_level) {
        heroLevel = max_hero_level;
    }
    return heroLevel;
}

float GameState::getHeroSpeed() const {
    return -(18.0f + 2.5f * static_cast<float>(heroLevel - 1));
}

float GameState::getStoneSpeed() const {
    switch (heroLevel) {
    case 1:
        return 13.5f;
    case 2:
        return 15.5f;
    default:
        return 16.0f;
    }
}

float GameState::getStoneSpeedAddition() const {
    switch (heroLevel) {
    case 2:
        return 1.5f;
    case 3:
        return 3.5f;
    default:
        return 0.5f;
    }
}

ObstacleChoice GameState::noObstacle(bool simple) {
    // exchange() returns the old flag, so the error is logged once per run state, however many
    // picks are made without a library.
    if (!reportedNoLibrary.exchange(true)) {
        engine::log("ERROR GameState: no obstacle library, no obstacles are placed");
    }
    ObstacleChoice none;
    none.id = simple ? skipped_simple_obstacle : 0;
    return none;
}

int GameState::getObstacle(float* outDistance, float* outHeight, std::mt19937& random) {
    const ObstacleChoice choice =
        obstacles != nullptr
            ? obstacles->randomObstacle(level.load(std::memory_order_relaxed), random)
            : noObstacle(false);
    if (outDistance != nullptr) {
        *outDistance = choice.distance;
    }
    if (outHeight != nullptr) {
        *outHeight = choice.height;
    }
    return choice.id;
}

int GameState::getSimpleObstacle(float* outDistance, float* outHeight, std::mt19937& random) {
    const ObstacleChoice choice =
        obstacles != nullptr ? obstacles->randomSimpleObstacle(random) : noObstacle(true);
    if (outDistance != nullptr) {
        *outDistance = choice.distance;
    }
    if (outHeight != nullptr) {
        *outHeight = choice.height;
    }
    return choice.id;
}

int GameState::getSimpleObstacle(float* outDistance, float* outHeight, int index) {
    const ObstacleChoice choice =
        obstacles != nullptr ? obstacles->simpleObstacle(index) : noObstacle(true);
    if (outDistance != nullptr) {
        *outDistance = choice.distance;
    }
    if (outHeight != nullptr) {
        *outHeight = choice.height;
    }
    return choice.id;
}

int GameState::getObstacle(float* outDistance, float* outHeight, int id) {
    const ObstacleChoice choice =
        obstacles != nullptr ? obstacles->obstacle(id) : noObstacle(false);
    if (outDistance != nullptr) {
        *outDistance = choice.distance;
    }
    if (outHeight != nullptr) {
        *outHeight = choice.height;
    }
    return choice.id;
}

void GameState::randomizeTreasure() {
    // The roll is 0 to 99 and the comparison includes equality: luck 50 wins on 0 to 50, 51 values
    // in 100, and luck 0 still wins on a roll of 0.
    const long roll = lrand48() % 100; // NOLINT(concurrency-mt-unsafe): the seeded C source
    treasurePending = static_cast<float>(roll) <= luck;
    // Drawn whether or not a chest is offered, so the shared engine's sequence does not depend
    // on the roll.
    treasureDistance = 500.0f + 4500.0f * engine::Random::real01();
}

bool GameState::shouldSpawnTreasure() const {
    // Relaxed order is enough: just the number crosses threads, and no other data is published
    // through it.
    return treasurePending && distance.load(std::memory_order_relaxed) >= treasureDistance;
}

void GameState::setTreasureSpawned(bool spawned) {
    treasurePending = !spawned;
}

void GameState::setTreasureCollected(bool collected) {
    // Each call with true adds one chest (5000 points) to the stats, so a pick-up must be reported
    // once.
    if (collected && stats) {
        stats->setTreasuresFound(1);
    }
    treasureCollected = collected;
}

} // namespace tavelorn
