#include "hero/gameobjects/GameObject.h"

namespace tavelorn::gameobjects {

GameObject::~GameObject() {
    node_ = nullptr;
}

b2BodyUserData GameObject::toUserData() {
    b2BodyUserData data;
    data.pointer = reinterpret_cast<uintptr_t>(this);
    return data;
}

GameObject* GameObject::fromBody(b2Body* body) {
    if (body == nullptr) {
        return nullptr;
    }
    // NOLINTNEXTLINE(performance-no-int-to-ptr): Box2D keeps a body's user data as an integer.
    return reinterpret_cast<GameObject*>(body->GetUserData().pointer);
}

} // namespace tavelorn::gameobjects
