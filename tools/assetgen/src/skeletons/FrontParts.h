#pragma once

#include <string>

#include "skeletons/PartAtlas.h"

namespace assetgen::skel::front {

/// The facing body parts, each in its bone's frame: limbs along +x from their joint, +y toward
/// the hero's left (the viewer's right) for the left-hand pictures; `mirrored` flips a picture
/// across its bone for the right-hand side. The torso, head, helmet and feet are upright (x to
/// the hero's left, y up) from the hip, the neck and the ankle. `look` is an index into
/// itemLooks(), or -1 for the bare part.
PartPicture torso(const std::string& region, int look);
PartPicture head(const std::string& region);
/// The helmet alone, to lie over head().
PartPicture helmet(const std::string& region, int look);
PartPicture upperArm(const std::string& region, bool mirrored);
PartPicture lowerArm(const std::string& region, int look, bool mirrored);
PartPicture thigh(const std::string& region);
PartPicture shin(const std::string& region);
PartPicture foot(const std::string& region, int look, bool mirrored);
/// A burst of sparkles round the origin, shown when an item is put on.
PartPicture sparkle(const std::string& region);

} // namespace assetgen::skel::front
