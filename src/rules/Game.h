#pragma once

#include <memory>

#include "rules/GameState.h"
#include "rules/GameStats.h"
#include "rules/LevelMusic.h"
#include "rules/ObstacleLibrary.h"

namespace tavelorn::missions {
class MissionCenter;
} // namespace tavelorn::missions

namespace tavelorn {

class Player;
class Store;

/// Everything that belongs to the game as a whole: the player, the shop and the mission centre
/// for the life of the process, and the current run's state and statistics until the next run.
///
/// The singleton is created by the first instance() call (the loading worker), which loads the
/// player, then the shop, then the missions; it is never destroyed. After that, main thread
/// only, except that the producer thread uses the run state as GameState describes.
class Game {
public:
    static Game& instance();

    /// A game on given parts (tests, tools). Null parts stay null, except the mission centre,
    /// which getMissionCenter() creates on demand.
    Game(std::shared_ptr<Player> profile, std::shared_ptr<Store> shop,
         std::shared_ptr<missions::MissionCenter> center);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    /// A fresh run: new statistics, then a new run state (which rolls the treasure with the
    /// player's current luck). Holders of the old objects keep valid but stale ones.
    void startGame();

    /// Closes the run when its end scene is left: new missions are chosen, the run's thunders
    /// and mission rewards paid to the player, the highscore raised to the run's total if
    /// larger, the player saved and the highscore submitted to the host.
    void completeGame();

    std::shared_ptr<Player>& getPlayer() { return player; }
    std::shared_ptr<Store>& getStore() { return store; }
    /// Created first when empty.
    std::shared_ptr<missions::MissionCenter>& getMissionCenter();
    /// Created first when empty (zeroed).
    std::shared_ptr<GameStats>& getGamePlayStats();
    /// Created first when empty.
    std::shared_ptr<GameState>& getGameState();

    /// Where run states take their obstacle choices from (the obstacle library, once loaded).
    /// Applies to the current run state too. Set before a run's producer starts.
    void setObstacleLibrary(ObstacleLibrary* library);
    /// Who plays the hero-level music (the audio system). Applies to the current run state too.
    void setLevelMusic(LevelMusic* music);

private:
    Game();
    std::shared_ptr<GameState> newGameState();

    // Declared in creation order; destroyed in reverse (missions, state, stats, store, player).
    std::shared_ptr<Player> player;
    std::shared_ptr<Store> store;
    std::shared_ptr<GameStats> gameStats;
    std::shared_ptr<GameState> gameState;
    std::shared_ptr<missions::MissionCenter> missionCenter;

    ObstacleLibrary* obstacleLibrary = nullptr;
    LevelMusic* levelMusic = nullptr;
};

} // namespace tavelorn
