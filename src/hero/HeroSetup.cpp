/*
 * Gathers what a hero is built from out of the game's singletons; without a player, stats stays
 * null and equipped empty, while the rest is still filled.
 */
#include "hero/HeroSetup.h"

#include "audio/AudioSystem.h"
#include "progression/Player.h"
#include "rules/Game.h"

namespace tavelorn {

HeroSetup HeroSetup::fromGame() {
    Game& game = Game::instance();
    HeroSetup setup;
    if (const std::shared_ptr<Player>& player = game.getPlayer()) {
        setup.stats = player->getHeroStats();
        setup.equipped = player->getEquippedItems();
    }
    setup.gameState = game.getGameState();
    setup.audio = AudioSystem::instance();
    return setup;
}

} // namespace tavelorn
