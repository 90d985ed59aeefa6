#pragma once

#include <string>

#include "engine/ui/Layout.h"

namespace engine {
class Sprite;
} // namespace engine

namespace tavelorn {

/// A tile of the inventory's grid: the item's picture in a box, with its level in stars. The box
/// shows whether the item is worn.
class InventoryItem : public engine::ui::Layout {
public:
    /// `imageName` is a sprite-sheet frame; `level` stars of five are full.
    static InventoryItem* createItem(const std::string& imageName, int level);

    using engine::ui::Layout::init;
    bool init(const std::string& imageName, int level);

    /// The full box in its own colours when worn, the empty one greyed otherwise.
    void setEquipped(bool worn);
    bool isEquipped() const { return equipped; }

protected:
    InventoryItem() = default;
    ~InventoryItem() override = default;

private:
    engine::Sprite* box = nullptr;
    engine::Sprite* picture = nullptr;
    bool equipped = false;
};

} // namespace tavelorn
