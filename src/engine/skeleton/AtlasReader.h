#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/skeleton/Atlas.h"

namespace engine {

/// Reads an atlas in the libGDX text form: each page is its picture's file name followed by
/// `key: value` lines (size, format, filter, repeat, pma), then its regions, each a name line
/// followed by `key: value` lines (older: rotate, xy, size, orig, offset, index; newer: bounds,
/// offsets, rotate). A blank line starts a new page. Unknown keys are skipped.
///
/// Faults are logged with the source name and line and degrade: a page without a usable size
/// is dropped with its regions; a region without a size, with a malformed value or reaching
/// outside its page is dropped. Only a text that yields no page at all is refused.
class AtlasReader {
public:
    /// `folder` is prefixed to page names to form AtlasPage::path ("" leaves them as written).
    static std::optional<Atlas> read(std::string_view text, const std::string& folder,
                                     const std::string& sourceName);
};

} // namespace engine
