#pragma once

#include <vector>

#include "art/FrameSpec.h"

namespace assetgen {

/// Heads-up display, hints, buttons, dialogs and menu furniture, sized in design points of the
/// 1280 x 720 screen. Buttons come in pairs whose pressed picture sits lower and darker.
void addInterfaceFrames(std::vector<FrameSpec>& frames);

/// The thunder coin face (gold, a bolt in the middle), shared by the icons and the coin model.
void paintThunderCoin(cairo_t* cr, double w, double h);

} // namespace assetgen
