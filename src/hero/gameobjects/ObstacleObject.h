#pragma once

#include <typeinfo>

#include "hero/gameobjects/GameObject.h"

namespace tavelorn::gameobjects {

/// A plain obstacle: the hero runs on its top and crashes into its sides.
class ObstacleObject final : public GameObject {
public:
    static constexpr int CODE = 5;

    ObstacleObject() : GameObject(typeid(ObstacleObject).name()) {}

    int getEntityType() const override { return CODE; }
};

} // namespace tavelorn::gameobjects
