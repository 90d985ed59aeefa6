#pragma once

#include <vector>

#include "core/Image.h"
#include "sheets/SheetBuilder.h"

namespace assetgen {

/// Every frame on a neutral checkerboard with its name below, in rows, for review.
Image contactSheet(const std::vector<const RenderedFrame*>& frames, int width);

} // namespace assetgen
