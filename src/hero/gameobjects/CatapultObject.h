#pragma once

#include <typeinfo>

#include "hero/BaseObject.h"
#include "hero/gameobjects/GameObject.h"

namespace tavelorn::gameobjects {

/// A catapult's bodies.
class CatapultObject final : public GameObject {
public:
    static constexpr int CODE = 2;

    CatapultObject() : GameObject(typeid(CatapultObject).name()) {}

    int getEntityType() const override { return CODE; }

    /// The catapult the body belongs to, or null.
    BaseObject* getOwner() const { return owner_; }
    void setOwner(BaseObject* owner) { owner_ = owner; }

private:
    BaseObject* owner_ = nullptr;
};

} // namespace tavelorn::gameobjects
