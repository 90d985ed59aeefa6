#pragma once

#include <typeinfo>

#include "hero/gameobjects/GameObject.h"

namespace tavelorn::gameobjects {

/// An obstacle that kills unless the hero slides under it.
class SlidableKillerObstacleObject final : public GameObject {
public:
    static constexpr int CODE = 13;

    SlidableKillerObstacleObject() : GameObject(typeid(SlidableKillerObstacleObject).name()) {}

    int getEntityType() const override { return CODE; }
};

} // namespace tavelorn::gameobjects
