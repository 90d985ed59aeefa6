#pragma once

#include <string>
#include <vector>

#include "app/scenes/AbstractScene.h"

namespace engine {
class Scene;
} // namespace engine

namespace tavelorn {

/// The game's scenes by name: what --start-scene opens, what AbstractScene::showScene makes,
/// and what the headless summary reports. Every scene made here carries its name.
class SceneTable {
public:
    /// "MainMenu", "Gameplay", "Store", "Inventory", "Settings", "EndGame".
    static const std::vector<std::string>& names();
    static std::string joinedNames();
    static bool isKnown(const std::string& name);

    /// A new scene of that name; an unknown name gives the main menu.
    static engine::Scene* create(const std::string& name);
    /// The scene of a type, as showScene's table has it (any other value: the main menu).
    static engine::Scene* create(AbstractScene::SceneType type);
    /// Installs create(type) as AbstractScene's scene factory.
    static void install();

    /// The name of a scene made here, of the loading scene ("Loading"), or of the scene a
    /// running fade leads to; empty for anything else.
    static std::string nameOf(const engine::Scene* scene);
};

} // namespace tavelorn
