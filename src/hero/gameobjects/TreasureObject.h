#pragma once

#include <typeinfo>

#include "hero/gameobjects/GameObject.h"

namespace tavelorn::gameobjects {

/// A treasure chest.
class TreasureObject final : public GameObject {
public:
    static constexpr int CODE = 14;

    TreasureObject() : GameObject(typeid(TreasureObject).name()) {}

    int getEntityType() const override { return CODE; }

    /// The glow around the chest, which shrinks away when it is collected. Not owned.
    engine::Node* getSecondNode() const { return secondNode_; }
    void setSecondNode(engine::Node* node) { secondNode_ = node; }

    /// The chest's one-shot flag (it does not use consumed).
    bool isCollected() const { return collected_; }
    void setCollected(bool collected) { collected_ = collected; }

private:
    engine::Node* secondNode_ = nullptr;
    bool collected_ = false;
};

} // namespace tavelorn::gameobjects
