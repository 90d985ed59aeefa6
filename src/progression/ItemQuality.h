#pragma once

#include <cstdint>

namespace tavelorn::items {

/// Quality of an item; stored in saved item lists.
enum class ItemQuality : int32_t {
    /// Marks an item that was just sold (the inventory sets it).
    Sold = 0,
    Normal = 1,
    Rare = 2,
    Epic = 3,
};

} // namespace tavelorn::items
