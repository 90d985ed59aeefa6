/*
 * Maps scene names to the functions that build them. Listing, checking and creating all read the
 * one table in entries(), so a scene added there is known to each of them. Scene types are first
 * turned into names and then take the same path, which install() makes available to AbstractScene.
 */
#include "app/SceneTable.h"

#include <functional>

#include "app/GameScene.h"
#include "engine/base/scene/Scene.h"
#include "engine/base/scene/TransitionFade.h"
#include "ui/EndGameScene.h"
#include "ui/InventoryScene.h"
#include "ui/MainMenuScene.h"
#include "ui/SettingsScene.h"
#include "ui/StoreScene.h"

namespace tavelorn {
namespace {

struct Entry {
    const char* name;
    std::function<engine::Scene*()> create;
};

const std::vector<Entry>& entries() {
    // The first entry is what create() falls back to for an unknown name, so MainMenu has to stay
    // in front.
    static const std::vector<Entry> table = {
        {"MainMenu", [] { return MainMenuScene::createScene(); }},
        {"Gameplay", [] { return GameScene::createScene(); }},
        {"Store", [] { return StoreScene::createScene(); }},
        {"Inventory", [] { return InventoryScene::createScene(); }},
        {"Settings", [] { return SettingsScene::createScene(); }},
        {"EndGame", [] { return EndGameScene::createScene(); }},
    };
    return table;
}

} // namespace

const std::vector<std::string>& SceneTable::names() {
    static const std::vector<std::string> result = [] {
        std::vector<std::string> list;
        for (const Entry& entry : entries()) {
            list.emplace_back(entry.name);
        }
        return list;
    }();
    return result;
}

std::string SceneTable::joinedNames() {
    std::string joined;
    for (const std::string& name : names()) {
        joined += (joined.empty() ? "" : ", ") + name;
    }
    return joined;
}

bool SceneTable::isKnown(const std::string& name) {
    for (const Entry& entry : entries()) {
        if (name == entry.name) {
            return true;
        }
    }
    return false;
}

engine::Scene* SceneTable::create(const std::string& name) {
    const Entry* chosen = &entries().front();
    for (const Entry& entry : entries()) {
        if (name == entry.name) {
            chosen = &entry;
        }
    }
    engine::Scene* scene = chosen->create();
    if (scene != nullptr) {
        // The name comes from the chosen entry, not from the argument: asking for an unknown
        // "Shop" gives a scene named "MainMenu".
        scene->setName(chosen->name);
    }
    return scene;
}

engine::Scene* SceneTable::create(AbstractScene::SceneType type) {
    // EndGame has no case here; GameScene asks for it by name.
    switch (type) {
    case AbstractScene::Store:
        return create("Store");
    case AbstractScene::Inventory:
        return create("Inventory");
    case AbstractScene::Gameplay:
        return create("Gameplay");
    case AbstractScene::Settings:
        return create("Settings");
    case AbstractScene::MainMenu:
        break;
    }
    return create("MainMenu");
}

void SceneTable::install() {
    AbstractScene::setSceneFactory(
        [](AbstractScene::SceneType type) { return SceneTable::create(type); });
}

std::string SceneTable::nameOf(const engine::Scene* scene) {
    if (scene == nullptr) {
        return "";
    }
    // A running fade is itself the scene passed in, so the lookup moves on to the scene it leads
    // to. If that is null, the test above makes the result empty.
    if (const auto* fade = dynamic_cast<const engine::TransitionFade*>(scene)) {
        return nameOf(fade->getInScene());
    }
    return scene->getName();
}

} // namespace tavelorn
