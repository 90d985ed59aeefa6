#pragma once

#include <typeinfo>

#include "hero/gameobjects/GameObject.h"

namespace tavelorn::gameobjects {

/// A thunder (the currency); consumed means collected.
class ThunderObject final : public GameObject {
public:
    static constexpr int CODE = 4;

    ThunderObject() : GameObject(typeid(ThunderObject).name()) {}

    int getEntityType() const override { return CODE; }
};

} // namespace tavelorn::gameobjects
