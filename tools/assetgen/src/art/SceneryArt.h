#pragma once

#include <vector>

#include "art/FrameSpec.h"

namespace assetgen {

/// Vegetation (nature sheet) and temple ruins (architecture sheet). Both stand on the middle of
/// their bottom edge, at 0.03 (plants) and 0.04 (temples) metres per pixel.
void addSceneryFrames(std::vector<FrameSpec>& frames);

} // namespace assetgen
