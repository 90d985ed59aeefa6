#pragma once

#include <typeinfo>

#include "hero/gameobjects/GameObject.h"

namespace tavelorn::gameobjects {

/// A thunder (the currency); consumed means collected.
class ThunderObject final : public GameObject {
public:
    static constexpr int code = 4;

    ThunderObject() : GameObject(typeid(ThunderObject).name()) {}

    int getEntityType() const override { return code; }
};

} // namespace tavelorn::gameobjects
