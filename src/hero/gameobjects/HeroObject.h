#pragma once

#include <typeinfo>

#include "hero/HeroContacts.h"
#include "hero/gameobjects/GameObject.h"

namespace tavelorn::gameobjects {

/// The hero's main body and wheel.
class HeroObject final : public GameObject {
public:
    static constexpr int CODE = 0;

    HeroObject() : GameObject(typeid(HeroObject).name()) {}

    int getEntityType() const override { return CODE; }

    /// The hero the body belongs to, or null.
    HeroContacts* getOwner() const { return owner_; }
    void setOwner(HeroContacts* owner) { owner_ = owner; }

private:
    HeroContacts* owner_ = nullptr;
};

} // namespace tavelorn::gameobjects
