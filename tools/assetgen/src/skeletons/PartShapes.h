#pragma once

#include <cairo.h>

#include "art/Colour.h"
#include "art/ItemLook.h"

namespace assetgen::skel {

/// Colours of the hero's body, matching the figure of the hint pictures.
namespace body {
constexpr Colour skin = rgb(222, 160, 110);
constexpr Colour SKIN_SHADE = rgb(184, 122, 80);
constexpr Colour hair = rgb(74, 46, 26);
constexpr Colour band = rgb(204, 52, 40);
constexpr Colour sandal = rgb(110, 68, 34);
constexpr Colour strap = rgb(150, 98, 52);
constexpr Colour leather = rgb(130, 84, 46);
constexpr Colour LEATHER_DARK = rgb(104, 64, 34);
} // namespace body

/// Outline widths of the body parts in skeleton units.
constexpr double OUTLINE_WIDTH = 9;
constexpr double DETAIL_WIDTH = 5;

/// A path along the x axis: a circle of radius r0 at x0 and one of r1 at x1 joined by their
/// common tangents.
void capsule(cairo_t* cr, double x0, double r0, double x1, double r1);

/// Fills the current path with a gradient across the limb (lit on its +y side) and outlines it.
void fillAcross(cairo_t* cr, double y0, double y1, Colour c, double width = OUTLINE_WIDTH);
/// Fills the current path with a vertical gradient (lit at the top) and outlines it.
void fillDown(cairo_t* cr, double top, double bottom, Colour c, double width = OUTLINE_WIDTH);
/// The polished metal of an item look, brightest at (x0, y0) and darkest at (x1, y1).
void fillMetal(cairo_t* cr, double x0, double y0, double x1, double y1, const ItemLook& look,
               double width = OUTLINE_WIDTH);

/// The gem of rare and epic pieces: a faceted diamond centred on (x, y).
void gem(cairo_t* cr, double x, double y, double r, const ItemLook& look);
/// Rivets on a band, lighter than the metal.
void rivet(cairo_t* cr, double x, double y, double r, const ItemLook& look);
/// The white wing of the swift boots, its root at (x, y), pointing back (-x) and up.
void wing(cairo_t* cr, double x, double y, double size);

} // namespace assetgen::skel
