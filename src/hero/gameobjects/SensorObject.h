#pragma once

#include <typeinfo>
#include <utility>
#include <vector>

#include "hero/gameobjects/GameObject.h"

class b2Joint;

namespace tavelorn::gameobjects {

/// A trigger that switches the motors of its joints the first time the hero touches it.
class SensorObject final : public GameObject {
public:
    static constexpr int CODE = 10;

    SensorObject() : GameObject(typeid(SensorObject).name()) {}

    int getEntityType() const override { return CODE; }

    /// The joints whose motors the sensor switches. Not owned: the world keeps them.
    const std::vector<b2Joint*>& getJoints() const { return joints_; }
    void setJoints(std::vector<b2Joint*> joints) { joints_ = std::move(joints); }

    /// Set when the hero first touches the sensor; it fires once.
    bool isTriggered() const { return triggered_; }
    void setTriggered(bool triggered) { triggered_ = triggered; }

private:
    std::vector<b2Joint*> joints_;
    bool triggered_ = false;
};

} // namespace tavelorn::gameobjects
