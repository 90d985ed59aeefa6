#pragma once

#include <typeinfo>

#include "hero/gameobjects/GameObject.h"

namespace tavelorn::gameobjects {

/// The hero's magnet field, which pulls collectibles in.
class MagnetObject final : public GameObject {
public:
    static constexpr int CODE = 15;

    MagnetObject() : GameObject(typeid(MagnetObject).name()) {}

    int getEntityType() const override { return CODE; }

    /// The pull of the field; 0 switches it off.
    float getMagnetForce() const { return magnetForce_; }
    void setMagnetForce(float force) { magnetForce_ = force; }

private:
    float magnetForce_ = 0.0f;
};

} // namespace tavelorn::gameobjects
