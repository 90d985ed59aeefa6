#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

/// Reads a skeleton in the subset of the Spine JSON format this runtime plays: bones (parents
/// first), slots, the "default" skin's region attachments (array or older object form of
/// `skins`) and animations (see AnimationJsonReader). Region attachments are bound to the
/// atlas's regions by path, and the atlas's pages are copied into the data. Bones take each
/// inheritance mode ("inherit", or "transform" before 4.2).
///
/// What it does not play is named once per feature in the log (SkippedFeatures): attachments
/// other than regions, sequences (shown at their setup frame) and skins other than the
/// default; keys and setup attachments naming what those left out are not reported again.
///
/// Faults are logged with the source name and what was wrong, and degrade: a bone whose parent
/// is unknown, a slot on an unknown bone, an attachment of an unknown slot or kind, and a
/// malformed member are skipped or read as their default; an attachment whose region is not in
/// the atlas is kept but draws nothing. Only text that is not a JSON object, or a skeleton
/// without a single bone, is refused (null).
class SkeletonJsonReader {
public:
    static std::shared_ptr<const SkeletonData> read(std::string_view json, const Atlas& atlas,
                                                    const std::string& sourceName);
};

} // namespace engine
