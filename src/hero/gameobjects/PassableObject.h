#pragma once

#include <typeinfo>

#include "hero/gameobjects/GameObject.h"

namespace tavelorn::gameobjects {

/// An obstacle the hero passes through, crashing each time.
class PassableObject final : public GameObject {
public:
    static constexpr int CODE = 9;

    PassableObject() : GameObject(typeid(PassableObject).name()) {}

    int getEntityType() const override { return CODE; }
};

} // namespace tavelorn::gameobjects
