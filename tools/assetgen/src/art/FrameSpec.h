#pragma once

#include <cairo.h>
#include <functional>
#include <string>
#include <vector>

namespace assetgen {

/// Which sheet family a frame is packed into.
enum class SheetGroup { Menu, Gameplay, Architecture, Nature };

/// Draws a frame into a transparent w x h pixel area at the origin.
using Painter = std::function<void(cairo_t* cr, double w, double h)>;

/// One sprite frame: its name in the sheets, its pixel size and how to draw it.
struct FrameSpec {
    std::string name;
    SheetGroup group;
    int width;
    int height;
    Painter paint;
};

} // namespace assetgen
