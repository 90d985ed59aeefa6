/*
 * Draws a posed figure from joint angles, with sizes expressed as multiples of one unit so that it
 * scales as a whole. Depth comes purely from paint order: the far arm and leg, then tunic, head
 * and helmet, then the near leg and arm. The hips are the anchor, and the neck and head are placed
 * from them along the torso's lean. Limbs are computed in the caller's coordinates, while the
 * tunic and helmet are drawn in rotated local ones.
 */
#include "art/HeroFigure.h"

#include <cmath>

#include "art/Draw.h"

namespace assetgen {

namespace {

using namespace draw;
namespace pal = palette;

constexpr double deg = M_PI / 180;

// Draws two segments of equal length as one bent line. The first angle is measured from straight
// down and the second is added to it. With a1 = 90 and a2 = -90, the upper part points to +x and
// the lower part straight down, ending at (x + len, y + len).
void limb(cairo_t* cr, double x, double y, double a1, double a2, double len, double width, Colour c,
          double* endX = nullptr, double* endY = nullptr) {
    const double kx = x + std::sin(a1 * deg) * len;
    const double ky = y + std::cos(a1 * deg) * len;
    const double ex = kx + std::sin((a1 + a2) * deg) * len;
    const double ey = ky + std::cos((a1 + a2) * deg) * len;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, kx, ky);
    cairo_line_to(cr, ex, ey);
    setColour(cr, pal::outline);
    // The outline is a wider stroke beneath the coloured one, showing 0.225 of width on each side.
    // The path is kept so both strokes match.
    cairo_set_line_width(cr, width + width * 0.45);
    cairo_stroke_preserve(cr);
    setColour(cr, c);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
    // One test guards both outputs, so pass either both pointers or neither.
    if (endX) {
        *endX = ex;
        *endY = ey;
    }
}

} // namespace

void drawHero(cairo_t* cr, double x, double y, double u, const HeroPose& p) {
    const Colour skin = rgb(222, 160, 110);
    const Colour skinBack = darker(skin, 0.2);
    const double t = p.torso * deg;
    // Sine moves x and cosine is subtracted from y, so 0 degrees puts the neck 1.3 units straight
    // above the hips and a positive lean moves it towards +x. Arm angles do not include this lean;
    // they stay relative to vertical.
    const double neckX = x + std::sin(t) * u * 1.3;
    const double neckY = y - std::cos(t) * u * 1.3;
    const double lw = u * 0.1;
    double fx, fy;
    // Back limbs first, shaded.
    limb(cr, neckX, neckY, p.shoulderBack, p.elbowBack, u * 0.62, u * 0.28, skinBack);
    limb(cr, x, y, p.hipBack, p.kneeBack, u * 0.78, u * 0.34, skinBack, &fx, &fy);
    // The shoe sits slightly ahead of the ankle and stays level whatever the knee angle.
    ellipse(cr, fx + u * 0.12, fy, u * 0.2, u * 0.1);
    setColour(cr, pal::WOOD_DARK);
    fillOutlined(cr, lw);
    // Tunic.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // Uses the same angle as the neck position, so the tunic's top follows the neck. Its hem drops
    // 0.25 units below the hips and covers the far leg's joint.
    cairo_rotate(cr, t);
    cairo_move_to(cr, -u * 0.32, -u * 1.35);
    cairo_line_to(cr, u * 0.32, -u * 1.35);
    cairo_line_to(cr, u * 0.42, u * 0.25);
    cairo_line_to(cr, -u * 0.42, u * 0.25);
    cairo_close_path(cr);
    fillGradientOutlined(cr, -u * 1.35, u * 0.25, lighter(pal::terracotta, 0.15),
                         pal::TERRACOTTA_DARK, lw);
    cairo_rectangle(cr, -u * 0.36, -u * 0.1, u * 0.72, u * 0.14);
    setColour(cr, pal::gold);
    fillOutlined(cr, lw * 0.6);
    cairo_restore(cr);
    // Head with a crested helmet.
    const double hx = neckX + std::sin(t) * u * 0.45;
    // Continues along the torso line, placing the head's centre 1.75 units from the hips.
    const double hy = neckY - std::cos(t) * u * 0.45;
    ellipse(cr, hx, hy, u * 0.36, u * 0.38);
    setColour(cr, skin);
    fillOutlined(cr, lw);
    cairo_save(cr);
    cairo_translate(cr, hx, hy);
    cairo_rotate(cr, t);
    cairo_move_to(cr, -u * 0.4, 0);
    cairo_curve_to(cr, -u * 0.4, -u * 0.55, u * 0.4, -u * 0.55, u * 0.4, -u * 0.05);
    // The front edge steps back from 0.4 to 0.1 units here, leaving the face uncovered for the eye
    // drawn last.
    cairo_line_to(cr, u * 0.1, -u * 0.05);
    cairo_line_to(cr, u * 0.05, u * 0.25);
    cairo_line_to(cr, -u * 0.4, u * 0.2);
    cairo_close_path(cr);
    fillGradientOutlined(cr, -u * 0.5, u * 0.2, pal::GOLD_LIGHT, pal::GOLD_DARK, lw);
    cairo_move_to(cr, -u * 0.55, -u * 0.15);
    cairo_curve_to(cr, -u * 0.5, -u * 0.75, u * 0.3, -u * 0.8, u * 0.25, -u * 0.42);
    cairo_curve_to(cr, 0, -u * 0.5, -u * 0.3, -u * 0.45, -u * 0.55, -u * 0.15);
    cairo_close_path(cr);
    setColour(cr, pal::red);
    fillOutlined(cr, lw);
    ellipse(cr, u * 0.22, u * 0.05, u * 0.05, u * 0.05);
    setColour(cr, pal::outline);
    cairo_fill(cr);
    cairo_restore(cr);
    // Front limbs.
    limb(cr, x, y, p.hipFront, p.kneeFront, u * 0.78, u * 0.34, skin, &fx, &fy);
    ellipse(cr, fx + u * 0.12, fy, u * 0.2, u * 0.1);
    setColour(cr, pal::wood);
    fillOutlined(cr, lw);
    // Drawn last so the near arm passes over the tunic and the near leg.
    limb(cr, neckX, neckY, p.shoulderFront, p.elbowFront, u * 0.62, u * 0.28, skin);
}

} // namespace assetgen
