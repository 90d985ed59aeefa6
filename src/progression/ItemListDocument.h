#pragma once

#include <memory>
#include <string>
#include <vector>

#include "progression/Item.h"

namespace tavelorn::items {

/// The stored form of an item list (the player's owned items, the shop's stock): compact JSON,
/// {"items":[{"item_name":...,"equipped":...,"owned":...,"type":...,"quality":...,"price":...,
/// "weight":...,"level":...,"properties":[{"type":...,"value":...}]}]}. The image name is not
/// stored; it is rebuilt from quality and type.
class ItemListDocument {
public:
    enum class Status {
        /// Read as written.
        Sound,
        /// Some items or members were missing or of the wrong type (logged): skipped or read as
        /// 0, false or "".
        Repaired,
        /// Not an item list at all (logged): no items.
        Broken,
    };

    static std::string write(const std::vector<std::shared_ptr<Item>>& items);

    /// Parses a document; `source` names it in the log. Never throws, never fails hard.
    static Status read(const std::string& text, const std::string& source,
                       std::vector<std::shared_ptr<Item>>& items);
};

} // namespace tavelorn::items
