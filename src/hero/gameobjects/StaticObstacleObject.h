#pragma once

#include <typeinfo>

#include "hero/gameobjects/GameObject.h"

namespace tavelorn::gameobjects {

/// An obstacle the hero only runs on.
class StaticObstacleObject final : public GameObject {
public:
    static constexpr int CODE = 6;

    StaticObstacleObject() : GameObject(typeid(StaticObstacleObject).name()) {}

    int getEntityType() const override { return CODE; }
};

} // namespace tavelorn::gameobjects
