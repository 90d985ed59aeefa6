#pragma once

#include <cairo.h>
#include <string>
#include <vector>

#include "art/Colour.h"

namespace assetgen::draw {

void setColour(cairo_t* cr, Colour c);

/// Paths (the current path is replaced).
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
          double rotation = 0);
/// A thunder bolt filling a box of the given height, centred on (cx, cy).
void bolt(cairo_t* cr, double cx, double cy, double height);
void polygon(cairo_t* cr, const std::vector<double>& xy);
/// A quadratic curve from the current point.
void quadTo(cairo_t* cr, double cx, double cy, double x, double y);

/// Sources.
void verticalGradient(cairo_t* cr, double y0, double y1, Colour top, Colour bottom);
void linearGradient(cairo_t* cr, double x0, double y0, double x1, double y1,
                    const std::vector<std::pair<double, Colour>>& stops);
void radialGradient(cairo_t* cr, double cx, double cy, double r, Colour inner, Colour outer);

/// Fills the current path with the current source, then strokes it in the outline colour.
void fillOutlined(cairo_t* cr, double lineWidth, Colour outline = palette::outline);
/// The current path filled with a top-to-bottom gradient and outlined.
void fillGradientOutlined(cairo_t* cr, double y0, double y1, Colour top, Colour bottom,
                          double lineWidth, Colour outline = palette::outline);

/// A soft elliptical shadow.
void softShadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha);

/// A soft gloss band over the upper half of the current clip region.
void gloss(cairo_t* cr, double x, double y, double w, double h, double alpha);

/// Text in the game's display face centred on (cx, cy), filled and outlined.
void text(cairo_t* cr, const std::string& s, double size, double cx, double cy, Colour fill,
          Colour outline, double OUTLINE_WIDTH);
/// Sets the display face for text(); `path` is a TrueType file. Call once before drawing.
bool loadDisplayFont(const std::string& path);

} // namespace assetgen::draw
