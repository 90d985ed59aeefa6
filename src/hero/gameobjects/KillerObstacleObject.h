/*
 * Tags a physics body as deadly, with a code and a run-time type name that set it apart from other
 * kinds.
 */
#pragma once

#include <typeinfo>

#include "hero/gameobjects/GameObject.h"

namespace tavelorn::gameobjects {

/// An obstacle that kills.
class KillerObstacleObject final : public GameObject {
public:
    static constexpr int CODE = 12;

    KillerObstacleObject() : GameObject(typeid(KillerObstacleObject).name()) {}

    int getEntityType() const override { return CODE; }
};

} // namespace tavelorn::gameobjects
