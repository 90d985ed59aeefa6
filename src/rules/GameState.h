#pragma once

#include <atomic>
#include <memory>
#include <random>

#include "rules/GameStats.h"
#include "rules/LevelMusic.h"
#include "rules/ObstacleLibrary.h"

namespace tavelorn {

/// The rules of the current run: the world level that drives obstacle choice, the hero level
/// that drives speeds and music, the treasure of this run and how the hero died.
///
/// Threads: setDistance, getLevel, getObstacle and getSimpleObstacle run on the segment
/// producer thread and touch only the generation distance and world level (atomic, since
/// shouldSpawnTreasure reads the distance on the main thread). Everything else is main thread.
class GameState {
public:
    /// Starts a run at level 1 and rolls the treasure with the hero's luck attribute (the
    /// player's current hero stats). Treasure pick-ups are counted into stats when given.
    explicit GameState(float heroLuck = 50.0f, std::shared_ptr<GameStats> runStats = nullptr);

    GameState(const GameState&) = delete;
    GameState& operator=(const GameState&) = delete;

    /// Where obstacle choices come from; without a library no obstacle is offered.
    void setObstacleLibrary(ObstacleLibrary* library) { obstacles = library; }
    /// Who is told about the level music changes; may be null.
    void setLevelMusic(LevelMusic* music) { levelMusic = music; }

    /// Generation distance: x of the last terrain point laid. Steps the world level up by at
    /// most one when it lies strictly beyond the current level's threshold; level 4 is final.
    void setDistance(float value);
    /// Steps the level against the stored distance as setDistance does, and returns it.
    int getLevel();
    /// The world level as it stands, without stepping.
    int currentLevel() const { return level.load(std::memory_order_relaxed); }
    /// Threshold of a level: 1 -> 2000, 2 -> 4000, 3 -> 25000, any other -> 0.
    static float getNextDistance(int level);

    /// The hero's x. Steps the hero level (1..3) like the world level and changes the music
    /// exactly when it goes from 1 to 2 and from 2 to 3.
    void setHeroDistance(float value);
    /// Steps the hero level against the stored hero x, and returns it.
    int getHeroLevel();
    /// The hero level as it stands, without stepping.
    int currentHeroLevel() const { return heroLevel; }

    /// Motor speed of the running hero: -18, -20.5, -23 for hero levels 1 to 3.
    float getHeroSpeed() const;
    /// Base speed of the boulder: 13.5, 15.5, else 16.
    float getStoneSpeed() const;
    /// Boulder speed-up per crash: 1.5 at hero level 2, 3.5 at 3, else 0.5.
    float getStoneSpeedAddition() const;

    /// A random complex obstacle of the current world level; writes its length and drop.
    /// Producer thread; random is the producer's engine. Null outputs are skipped.
    int getObstacle(float* distance, float* height, std::mt19937& random);
    /// A random simple obstacle; writes its length and drop. Producer thread.
    int getSimpleObstacle(float* distance, float* height, std::mt19937& random);
    /// The simple obstacle with that id (or the first one); writes its length and drop.
    int getSimpleObstacle(float* distance, float* height, int index);
    /// The complex obstacle with that id; writes its length and drop. Producer thread.
    int getObstacle(float* distance, float* height, int id);

    /// Rolls whether this run offers a chest (lrand48() % 100 <= luck) and from which
    /// generation distance (500 + 4500 u, u from the shared engine). Main thread.
    void randomizeTreasure();
    /// A chest is pending and the generation distance has reached its distance.
    bool shouldSpawnTreasure() const;
    /// true: the chest was placed and is no longer pending; false makes it pending again.
    void setTreasureSpawned(bool spawned);
    /// The chest is still pending (false once placed).
    bool hasTreasure() const { return treasurePending; }
    /// Records the pick-up; a pick-up (true) also counts a treasure found in the run's stats.
    void setTreasureCollected(bool collected);
    bool isTreasureCollected() const { return treasureCollected; }

    /// 0 not dead, 1 overtaken by the boulder, 2 killed by a pike.
    int getDeathType() const { return deathType; }
    void setDeathType(int type) { deathType = type; }

    /// Generation distance from which the chest may be placed.
    float getTreasureDistance() const { return treasureDistance; }

private:
    ObstacleChoice noObstacle(bool simple);

    bool treasurePending = false;
    bool treasureCollected = false;
    std::atomic<int> level{1};
    int heroLevel = 1;
    std::atomic<float> distance{0.0f};
    float heroDistance = 0.0f;
    float treasureDistance = 0.0f;
    int deathType = 0;

    float luck = 50.0f;
    std::shared_ptr<GameStats> stats;
    ObstacleLibrary* obstacles = nullptr;
    LevelMusic* levelMusic = nullptr;
    std::atomic<bool> reportedNoLibrary{false};
};

} // namespace tavelorn
