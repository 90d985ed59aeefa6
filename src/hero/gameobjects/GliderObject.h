#pragma once

#include <typeinfo>

#include "hero/RideOn.h"
#include "hero/gameobjects/GameObject.h"

namespace tavelorn::gameobjects {

/// A glider's body.
class GliderObject final : public GameObject {
public:
    static constexpr int CODE = 16;

    GliderObject() : GameObject(typeid(GliderObject).name()) {}

    int getEntityType() const override { return CODE; }

    /// The glider the body belongs to, or null.
    RideOn* getOwner() const { return owner_; }
    void setOwner(RideOn* owner) { owner_ = owner; }

private:
    RideOn* owner_ = nullptr;
};

} // namespace tavelorn::gameobjects
