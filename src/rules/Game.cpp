/*
 * Holds the player, shop and missions together with the current run's statistics and state.
 * startGame replaces the run's objects, and completeGame passes their results to the player, saves
 * and submits the high score. The getters create a missing object on first use.
 */
#include "rules/Game.h"

#include <utility>

#include "engine/base/log/Log.h"
#include "platform/Platform.h"
#include "progression/HeroStats.h"
#include "progression/MissionCenter.h"
#include "progression/Player.h"
#include "progression/Store.h"

namespace tavelorn {

Game& Game::instance() {
    // Never destroyed: the shop's threads and the producer may still be winding down when
    // static destructors would run.
    static Game* game = new Game();
    return *game;
}

Game::Game() : player(std::make_shared<Player>()) {
    // The shop's callback captures this pointer and not the Game, so it keeps the player alive and
    // goes on rating the same one if `player` is replaced.
    std::shared_ptr<Player> owner = player;
    store = std::make_shared<Store>([owner] { return owner->calculatePlayerLevel(); });
    missionCenter = std::make_shared<missions::MissionCenter>();
}

Game::Game(std::shared_ptr<Player> profile, std::shared_ptr<Store> shop,
           std::shared_ptr<missions::MissionCenter> center)
    : player(std::move(profile)), store(std::move(shop)), missionCenter(std::move(center)) {}

Game::~Game() = default;

std::shared_ptr<GameState> Game::newGameState() {
    // The default luck stands when there is no player or the player has no stats.
    float luck = HeroStats().luck;
    if (player) {
        if (std::shared_ptr<HeroStats> stats = player->getHeroStats()) {
            luck = stats->luck;
        }
    }
    auto state = std::make_shared<GameState>(luck, getGamePlayStats());
    state->setObstacleLibrary(obstacleLibrary);
    state->setLevelMusic(levelMusic);
    return state;
}

void Game::startGame() {
    // Replaced first, because newGameState hands the current statistics to the state; the other
    // order would give it the last run's.
    gameStats = std::make_shared<GameStats>();
    gameState = newGameState();
}

void Game::completeGame() {
    // Comes before the player check, so it runs without a player too.
    getMissionCenter()->chooseMission();
    if (!player) {
        engine::log("ERROR Game: no player, the run's thunders and score are not kept");
        return;
    }
    const std::shared_ptr<GameStats>& stats = getGamePlayStats();
    player->addMoney(stats->getThundersEarned());
    player->setHighscore(stats->getTotalScore());
    player->save();
    Platform::submitHighscore(player->getHighScore());
}

std::shared_ptr<missions::MissionCenter>& Game::getMissionCenter() {
    if (!missionCenter) {
        missionCenter = std::make_shared<missions::MissionCenter>();
    }
    return missionCenter;
}

std::shared_ptr<GameStats>& Game::getGamePlayStats() {
    if (!gameStats) {
        gameStats = std::make_shared<GameStats>();
    }
    return gameStats;
}

std::shared_ptr<GameState>& Game::getGameState() {
    if (!gameState) {
        gameState = newGameState();
    }
    return gameState;
}

void Game::setObstacleLibrary(ObstacleLibrary* library) {
    // Remembered for later runs as well as passed to a current one, so it may be set before or
    // after startGame.
    obstacleLibrary = library;
    if (gameState) {
        gameState->setObstacleLibrary(library);
    }
}

void Game::setLevelMusic(LevelMusic* music) {
    levelMusic = music;
    if (gameState) {
        gameState->setLevelMusic(music);
    }
}

} // namespace tavelorn
