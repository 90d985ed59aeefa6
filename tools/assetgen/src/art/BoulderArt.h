#pragma once

#include <vector>

#include "art/FrameSpec.h"

namespace assetgen {

/// The obsidian boulder that rolls after the hero.
void addBoulderFrames(std::vector<FrameSpec>& frames);

} // namespace assetgen
