#pragma once

#include <typeinfo>

#include "hero/gameobjects/GameObject.h"

namespace tavelorn::gameobjects {

/// An obstacle that breaks when the hero runs into it.
class DestructibleObject final : public GameObject {
public:
    static constexpr int CODE = 8;

    DestructibleObject() : GameObject(typeid(DestructibleObject).name()) {}

    int getEntityType() const override { return CODE; }
};

} // namespace tavelorn::gameobjects
