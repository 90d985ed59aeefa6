#pragma once

#include <typeinfo>

#include "hero/gameobjects/GameObject.h"

namespace tavelorn::gameobjects {

/// An adrenaline pick-up; consumed means collected.
class AdrenalineObject final : public GameObject {
public:
    static constexpr int CODE = 11;

    AdrenalineObject() : GameObject(typeid(AdrenalineObject).name()) {}

    int getEntityType() const override { return CODE; }

    /// The glow around the pick-up, which shrinks away when it is collected. Not owned.
    engine::Node* getSecondNode() const { return secondNode_; }
    void setSecondNode(engine::Node* node) { secondNode_ = node; }

private:
    engine::Node* secondNode_ = nullptr;
};

} // namespace tavelorn::gameobjects
