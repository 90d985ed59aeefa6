#pragma once

#include <vector>

#include "core/Image.h"
#include "sheets/SheetBuilder.h"

namespace assetgen {

/// A stretch of the run drawn from the generated pictures at their in-game scales: sky, two fogged
/// hill layers with temples and plants, the textured terrain with its grass band, obstacles, a
/// catapult, a glider, the wooden horse, coins, the hero for scale and the boulder behind him.
Image worldStrip(const std::vector<RenderedFrame>& frames);

} // namespace assetgen
