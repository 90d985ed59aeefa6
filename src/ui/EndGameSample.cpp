/*
 * Starts a fresh game and fills its statistics, state and missions by hand, so that the end scene
 * finds in Game what it reads after a real run.
 */
#include "ui/EndGameSample.h"

#include <cstddef>
#include <memory>

#include "progression/Mission.h"
#include "progression/MissionCenter.h"
#include "rules/Game.h"

namespace tavelorn {

void EndGameSample::prepare() {
    Game& game = Game::instance();
    game.startGame();
    // Fetched only after startGame, so that the values land in the new run's objects.
    const std::shared_ptr<GameStats>& stats = game.getGamePlayStats();
    stats->setDistanceTraveled(1234);
    stats->setTrickScore(2450);
    stats->setThundersCollected(37);
    stats->setAdrenalineCollected(3);
    const std::shared_ptr<GameState>& state = game.getGameState();
    state->setHeroDistance(1234.0f);
    state->setDeathType(1);
    state->setTreasureSpawned(true);
    state->setTreasureCollected(true);

    const auto& center = game.getMissionCenter();
    // A copy: completing a mission posts an event, whose receivers may look at the list.
    const auto missions = center->getMissions();
    for (size_t i = 0; i < missions.size() && i < 2; ++i) {
        const std::shared_ptr<missions::Mission>& mission = missions[i];
        if (!mission->completed) {
            // The goal itself is passed as progress; a mission that this does not complete is left
            // as it is and not reported to the center.
            mission->update(static_cast<float>(mission->goal));
            if (mission->completed) {
                center->completeMission(mission);
            }
        }
    }
}

} // namespace tavelorn
