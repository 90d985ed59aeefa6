#pragma once

#include <vector>

#include "art/FrameSpec.h"

namespace assetgen {

/// The twelve equipment icons: four slots (chest, head, wrist, boots) in three qualities.
/// Quality shows in the metal (bronze, silver, gold), the gem and the glow behind the piece.
void addItemFrames(std::vector<FrameSpec>& frames);

} // namespace assetgen
