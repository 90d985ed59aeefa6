#pragma once

#include <cstddef>

namespace tavelorn::items {

inline constexpr size_t item_name_prefix_count = 156;
inline constexpr size_t item_name_suffix_count = 120;

/// The words item names are made of: the prefixes first, then the suffixes.
extern const char* const item_name_words[item_name_prefix_count + item_name_suffix_count];

} // namespace tavelorn::items
