#pragma once

#include <typeinfo>

#include "hero/gameobjects/GameObject.h"

namespace tavelorn::gameobjects {

/// Every terrain body of the run (one object for all).
class TerrainObject final : public GameObject {
public:
    static constexpr int CODE = 1;

    TerrainObject() : GameObject(typeid(TerrainObject).name()) {}

    int getEntityType() const override { return CODE; }
};

} // namespace tavelorn::gameobjects
