#pragma once

#include <utility>

namespace engine {

/// The create/init convention in one place: runs `init(*object)` on a freshly constructed
/// object; on success the object is autoreleased and returned, on failure its one reference is
/// released (which deletes it unless init handed a reference elsewhere) and null is returned.
///
///     static Hud* create(Delegate* d) {
///         return engine::createObjectWith(new Hud(), [&](Hud& h) { return h.init(d); });
///     }
template <typename T, typename Init>
T* createObjectWith(T* object, Init&& init) {
    if (object == nullptr) {
        return nullptr;
    }
    if (!std::forward<Init>(init)(*object)) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

/// The common case: default-constructs T and calls its init(args...).
///
///     static MenuLayer* create() { return engine::createObject<MenuLayer>(); }
template <typename T, typename... Args>
T* createObject(Args&&... args) {
    return createObjectWith(new T(),
                            [&](T& object) { return object.init(std::forward<Args>(args)...); });
}

} // namespace engine
