#pragma once

#include <vector>

#include "art/FrameSpec.h"

namespace assetgen {

/// The sun and its rays, drawn light so the engine can tint them.
void addHaloFrames(std::vector<FrameSpec>& frames);

} // namespace assetgen
