#include "hero/gameobjects/GameObjectFactory.h"

namespace tavelorn::gameobjects {

namespace {
// A run makes a few hundred objects; reserving up front keeps the list from moving mid-run.
constexpr size_t reserved_objects = 2048;
} // namespace

GameObjectFactory& GameObjectFactory::instance() {
    static GameObjectFactory factory;
    return factory;
}

GameObjectFactory::GameObjectFactory() {
    objects_.reserve(reserved_objects);
}

void GameObjectFactory::clear() {
    while (!objects_.empty()) {
        objects_.pop_back();
    }
}

} // namespace tavelorn::gameobjects
