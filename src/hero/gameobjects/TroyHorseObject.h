#pragma once

#include <typeinfo>

#include "hero/RideOn.h"
#include "hero/gameobjects/GameObject.h"

namespace tavelorn::gameobjects {

/// The wooden horse's bodies.
class TroyHorseObject final : public GameObject {
public:
    static constexpr int CODE = 3;

    TroyHorseObject() : GameObject(typeid(TroyHorseObject).name()) {}

    int getEntityType() const override { return CODE; }

    /// The horse the body belongs to, or null.
    RideOn* getOwner() const { return owner_; }
    void setOwner(RideOn* owner) { owner_ = owner; }

    /// A flag of the horse's own; no contact rule reads it.
    bool isMarked() const { return marked_; }
    void setMarked(bool marked) { marked_ = marked; }

private:
    RideOn* owner_ = nullptr;
    bool marked_ = false;
};

} // namespace tavelorn::gameobjects
