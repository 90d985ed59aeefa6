/*
 * Holds colours as floating-point channels, the form cairo takes, with small functions that derive
 * one colour from another and a shared set of named constants. The constants are written as 0-255
 * values and converted at compile time by rgb(). Painters take a constant and shade it with
 * lighter(), darker() or withAlpha() instead of adding near-duplicates.
 */
#pragma once

#include <algorithm>

namespace assetgen {

/// A colour with channels in [0, 1].
struct Colour {
    double r = 0, g = 0, b = 0, a = 1;
};

// Only the three colour channels are divided by 255; alpha is already on the 0 to 1 scale. For
// example, rgb(255, 150, 40) gives about 1.0, 0.59, 0.16 with alpha 1. Nothing is clamped.
constexpr Colour rgb(int r, int g, int b, double a = 1.0) {
    return {r / 255.0, g / 255.0, b / 255.0, a};
}

// Blends linearly, alpha included: t = 0 gives x and t = 1 gives y. Keep t within that range,
// since values outside it extrapolate.
inline Colour mix(Colour x, Colour y, double t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
            x.a + (y.a - x.a) * t};
}
// White is given c's own alpha, so the blend leaves transparency unchanged.
inline Colour lighter(Colour c, double t) {
    return mix(c, {1, 1, 1, c.a}, t);
}
// Scales the channels by 1 - t: a red of 222 darkened by 0.2 becomes 177.6.
inline Colour darker(Colour c, double t) {
    return mix(c, {0, 0, 0, c.a}, t);
}
inline Colour withAlpha(Colour c, double a) {
    return {c.r, c.g, c.b, a};
}

/// The game's colours: interface browns and yellow, and the summer hillside.
namespace palette {
constexpr Colour DARK_BROWN = rgb(51, 34, 18);
constexpr Colour parchment = rgb(221, 214, 193);
constexpr Colour yellow = rgb(255, 210, 1);
constexpr Colour BACKGROUND_BROWN = rgb(58, 43, 11);
constexpr Colour SKY_TOP = rgb(44, 160, 195);
constexpr Colour SKY_BOTTOM = rgb(253, 253, 231);
// Default stroke colour of the outlining helpers in Draw.h, so a change here shows in each shape
// that names no other outline. It has the same value as DARK_BROWN but is set separately.
constexpr Colour outline = rgb(51, 34, 18);
constexpr Colour gold = rgb(246, 190, 40);
constexpr Colour GOLD_DARK = rgb(176, 112, 18);
constexpr Colour GOLD_LIGHT = rgb(255, 236, 130);
constexpr Colour grass = rgb(132, 170, 52);
constexpr Colour GRASS_DARK = rgb(78, 118, 38);
constexpr Colour GRASS_LIGHT = rgb(186, 210, 86);
constexpr Colour leaf = rgb(96, 140, 48);
constexpr Colour olive = rgb(120, 134, 70);
constexpr Colour cypress = rgb(58, 92, 44);
constexpr Colour soil = rgb(150, 104, 62);
constexpr Colour SOIL_DARK = rgb(104, 70, 40);
constexpr Colour rock = rgb(168, 140, 108);
constexpr Colour ROCK_DARK = rgb(112, 88, 66);
constexpr Colour marble = rgb(238, 228, 204);
constexpr Colour MARBLE_SHADE = rgb(196, 180, 150);
constexpr Colour stone = rgb(176, 164, 142);
constexpr Colour STONE_DARK = rgb(120, 108, 92);
constexpr Colour terracotta = rgb(196, 104, 56);
constexpr Colour TERRACOTTA_DARK = rgb(140, 64, 34);
constexpr Colour wood = rgb(170, 112, 60);
constexpr Colour WOOD_DARK = rgb(110, 68, 34);
constexpr Colour WOOD_LIGHT = rgb(212, 160, 96);
constexpr Colour iron = rgb(130, 136, 146);
constexpr Colour IRON_DARK = rgb(70, 74, 84);
constexpr Colour IRON_LIGHT = rgb(210, 216, 224);
constexpr Colour obsidian = rgb(48, 40, 52);
constexpr Colour red = rgb(204, 52, 40);
constexpr Colour blue = rgb(60, 110, 196);
constexpr Colour purple = rgb(140, 70, 190);
constexpr Colour green = rgb(70, 160, 70);
constexpr Colour white = rgb(255, 255, 255);
} // namespace palette

} // namespace assetgen
