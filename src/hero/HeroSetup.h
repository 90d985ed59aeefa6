#pragma once

#include <memory>
#include <vector>

namespace tavelorn {

class AudioSystem;
class GameState;
struct HeroStats;

namespace items {
class Item;
} // namespace items

/// What a hero takes from the game when it is made: the attributes and the worn items of the
/// player, the current run's rules and the sounds. Hero::create(world) fills it from the game's
/// singletons; tests give their own.
struct HeroSetup {
    std::shared_ptr<HeroStats> stats;
    std::vector<std::shared_ptr<items::Item>> equipped;
    std::shared_ptr<GameState> gameState;
    AudioSystem* audio = nullptr;

    /// The player's, the current run's and the game's audio system.
    static HeroSetup fromGame();
};

} // namespace tavelorn
