#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "hero/gameobjects/GameObject.h"

namespace tavelorn::gameobjects {

/// The registry that keeps every game object of the run alive, so that the raw pointers bodies
/// carry stay valid. Objects are never removed one by one: clear() lets go of all of them when
/// the run is over and its bodies are gone. Main thread only.
class GameObjectFactory {
public:
    static GameObjectFactory& instance();

    GameObjectFactory(const GameObjectFactory&) = delete;
    GameObjectFactory& operator=(const GameObjectFactory&) = delete;

    /// A new object of kind T, kept until clear().
    template <typename T, typename... Args>
    std::shared_ptr<T> createGameObject(Args&&... args) {
        auto object = std::make_shared<T>(std::forward<Args>(args)...);
        objects_.push_back(object);
        return object;
    }

    /// Releases every object, last made first. No body may still point at one.
    void clear();

    size_t size() const { return objects_.size(); }

private:
    GameObjectFactory();

    std::vector<std::shared_ptr<GameObject>> objects_;
};

} // namespace tavelorn::gameobjects
