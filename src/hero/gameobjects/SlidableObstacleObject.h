#pragma once

#include <typeinfo>

#include "hero/gameobjects/GameObject.h"

namespace tavelorn::gameobjects {

/// An obstacle the hero slides under; he never rests on it.
class SlidableObstacleObject final : public GameObject {
public:
    static constexpr int CODE = 7;

    SlidableObstacleObject() : GameObject(typeid(SlidableObstacleObject).name()) {}

    int getEntityType() const override { return CODE; }
};

} // namespace tavelorn::gameobjects
