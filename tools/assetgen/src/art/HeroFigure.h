#pragma once

#include <cairo.h>

namespace assetgen {

/// Joint angles of the hero figure, in degrees, 0 pointing straight down for limbs and straight
/// up for the torso; positive turns clockwise (forward, the running direction is +x).
struct HeroPose {
    double torso = 0;
    double shoulderBack = 0, elbowBack = 0, shoulderFront = 0, elbowFront = 0;
    double hipBack = 0, kneeBack = 0, hipFront = 0, kneeFront = 0;
};

/// The hero as a flat, outlined figure (helmet with crest, tunic), hips at (x, y), about
/// 4.2 x `unit` tall.
void drawHero(cairo_t* cr, double x, double y, double unit, const HeroPose& pose);

} // namespace assetgen
