#pragma once

#include <cstdint>

namespace tavelorn::items {

/// Body slot of an item. The codes are stored in saved item lists, so they never change; a value
/// outside the four (a damaged list) is kept and means "no slot".
enum class ItemType : int32_t {
    Chest = 0,
    Helmet = 1,
    Wrist = 2,
    Boots = 3,
};

} // namespace tavelorn::items
