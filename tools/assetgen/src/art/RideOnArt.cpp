/*
 * Paints the catapult and its arm, the glider, the wooden horse and its wheel as cairo drawings,
 * and registers them as gameplay frames. addRideOnFrames looks up a pixel size by key and stores
 * it with the matching paint function; nothing is drawn until that painter is called. The painters
 * share no state. They work back to front, so a later shape hides the joints of earlier ones and
 * the order of the blocks matters. Cairo's y axis points down; the glider and the horse base
 * convert from metres with y up through their X and Y lambdas.
 */
#include "art/RideOnArt.h"

#include <cmath>
#include <string>

#include "art/Draw.h"
#include "art/WorldOutline.h"

namespace assetgen {

namespace {

using namespace draw;
namespace pal = palette;

void catapultBase(cairo_t* cr, double w, double h) {
    // At 0.01 m per pixel this is max(1.2, 0.05 / 0.01) = 5 px; finer details below use fractions
    // of it.
    const double lw = outlineFor(0.01);
    // Chassis beam with two wheels at ground level; an upright frame holds the pivot and
    // the stop bar the arm strikes.
    const double pivotX = w * 0.64, pivotY = h * (1 - 0.26);
    // The wheel radius also sets the chassis height: the beam lies between 0.9 and 1.6 radii above
    // the bottom edge, so the wheels, which reach about two radii up and are painted last, stand
    // in front of it.
    const double wheelR = h * 0.14;
    cairo_rectangle(cr, w * 0.05, h - wheelR * 1.6, w * 0.9, wheelR * 0.7);
    fillGradientOutlined(cr, h - wheelR * 1.6, h - wheelR * 0.9, pal::WOOD_LIGHT, pal::WOOD_DARK,
                         lw);
    // Uprights leaning to the stop bar.
    polygon(cr, {pivotX - w * 0.1, h - wheelR * 1.6, pivotX + w * 0.02, h * 0.1, pivotX + w * 0.07,
                 h * 0.1, pivotX + w * 0.02, h - wheelR * 1.6});
    fillGradientOutlined(cr, 0, h, pal::WOOD_LIGHT, pal::WOOD_DARK, lw);
    polygon(cr, {pivotX + w * 0.18, h - wheelR * 1.6, pivotX + w * 0.06, h * 0.14, pivotX + w * 0.1,
                 h * 0.14, pivotX + w * 0.24, h - wheelR * 1.6});
    fillGradientOutlined(cr, 0, h, pal::wood, pal::WOOD_DARK, lw);
    // Painted after both uprights so that the bar covers their upper ends.
    roundedRect(cr, pivotX - w * 0.02, h * 0.06, w * 0.16, h * 0.1, lw);
    fillGradientOutlined(cr, h * 0.06, h * 0.16, pal::WOOD_LIGHT, pal::wood, lw);
    // Padded stop.
    roundedRect(cr, pivotX + w * 0.0, h * 0.15, w * 0.12, h * 0.06, lw * 2);
    setColour(cr, pal::terracotta);
    fillOutlined(cr, lw * 0.8);
    // Twisted-rope torsion bundle at the pivot.
    ellipse(cr, pivotX, pivotY, h * 0.11, h * 0.11);
    fillGradientOutlined(cr, pivotY - h * 0.11, pivotY + h * 0.11, rgb(236, 214, 160),
                         rgb(170, 140, 90), lw);
    setColour(cr, withAlpha(pal::outline, 0.6));
    cairo_set_line_width(cr, lw * 0.6);
    // Five parallel strands, each leaning 0.06h to the right on its way down; the shared slant
    // makes the bundle look twisted.
    for (int i = -2; i <= 2; ++i) {
        cairo_move_to(cr, pivotX + i * h * 0.04 - h * 0.03, pivotY - h * 0.1);
        cairo_line_to(cr, pivotX + i * h * 0.04 + h * 0.03, pivotY + h * 0.1);
    }
    cairo_stroke(cr);
    ellipse(cr, pivotX, pivotY, h * 0.035, h * 0.035);
    setColour(cr, pal::IRON_DARK);
    fillOutlined(cr, lw * 0.6);
    for (double fx : {0.2, 0.8}) {
        // Lifted by half a line width, so that the lower half of the wheel's outline still fits
        // above the bottom edge.
        const double cx = w * fx, cy = h - wheelR - lw / 2;
        ellipse(cr, cx, cy, wheelR, wheelR);
        fillGradientOutlined(cr, cy - wheelR, cy + wheelR, pal::wood, pal::WOOD_DARK, lw);
        setColour(cr, pal::outline);
        cairo_set_line_width(cr, lw * 0.7);
        // Each line is a full diameter, so four of them at 45-degree steps give eight spokes.
        for (int s = 0; s < 4; ++s) {
            const double a = s * M_PI / 4;
            cairo_move_to(cr, cx - wheelR * 0.85 * std::cos(a), cy - wheelR * 0.85 * std::sin(a));
            cairo_line_to(cr, cx + wheelR * 0.85 * std::cos(a), cy + wheelR * 0.85 * std::sin(a));
        }
        cairo_stroke(cr);
        ellipse(cr, cx, cy, wheelR * 0.25, wheelR * 0.25);
        setColour(cr, pal::iron);
        fillOutlined(cr, lw * 0.6);
    }
}

void catapultArm(cairo_t* cr, double w, double h) {
    const double lw = outlineFor(0.01);
    // The pivot hub sits at the bottom-right corner; the bucket at the far (left) end.
    roundedRect(cr, h * 0.9, h * 0.5, w - h * 0.9 - lw, h * 0.38, h * 0.12);
    fillGradientOutlined(cr, h * 0.5, h * 0.88, pal::WOOD_LIGHT, pal::WOOD_DARK, lw);
    // The bucket runs to 1.15h while the beam begins at 0.9h, so painting it second hides the
    // joint. Its size depends on h, so a wider picture lengthens the beam and leaves the bucket's
    // shape alone.
    polygon(cr, {lw, h * 0.15, h * 1.15, h * 0.15, h * 1.0, h - lw, h * 0.15, h - lw});
    fillGradientOutlined(cr, 0, h, pal::wood, pal::WOOD_DARK, lw);
    setColour(cr, pal::IRON_DARK);
    cairo_rectangle(cr, lw, h * 0.15, h * 1.15, h * 0.1);
    cairo_fill(cr);
    for (double fx : {0.45, 0.7}) {
        setColour(cr, pal::iron);
        // The bands run from 0.48h to 0.90h, slightly past the beam's 0.50h to 0.88h, so they seem
        // to wrap around it.
        cairo_rectangle(cr, w * fx, h * 0.48, h * 0.15, h * 0.42);
        fillOutlined(cr, lw * 0.5);
    }
}

void glider(cairo_t* cr, double w, double h) {
    const double lw = outlineFor(0.02);
    // Body-local metres to pixels: the picture is centred on the body.
    const double sx = w / 13.4, sy = h / 6.68;
    // The picture spans 13.4 by 6.68 m, so X(-6.7) is the left edge, X(6.7) the right edge and
    // Y(3.34) the top.
    auto X = [&](double x) { return w / 2 + x * sx; };
    auto Y = [&](double y) { return h / 2 - y * sy; };
    // Frame: struts from the sail down to the control bar, and the rear wire.
    setColour(cr, pal::outline);
    cairo_set_line_width(cr, lw * 2.2);
    // Round caps stay in force for the rest of this painter, so the wires and the control bar get
    // round ends too.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, X(0.8), Y(2.6));
    cairo_line_to(cr, X(3.82), Y(-3.07));
    cairo_line_to(cr, X(4.65), Y(-3.21));
    cairo_line_to(cr, X(2.6), Y(2.75));
    cairo_stroke(cr);
    // cairo_stroke consumed the path, so the same struts are built again. The iron line is 1.1
    // line widths against 2.2 for the dark one, which leaves a dark rim of 0.55 on either side.
    setColour(cr, pal::iron);
    cairo_set_line_width(cr, lw * 1.1);
    cairo_move_to(cr, X(0.8), Y(2.6));
    cairo_line_to(cr, X(3.82), Y(-3.07));
    cairo_line_to(cr, X(4.65), Y(-3.21));
    cairo_line_to(cr, X(2.6), Y(2.75));
    cairo_stroke(cr);
    setColour(cr, withAlpha(pal::outline, 0.7));
    cairo_set_line_width(cr, lw * 0.6);
    cairo_move_to(cr, X(-4.94), Y(-0.32));
    cairo_line_to(cr, X(3.82), Y(-3.07));
    cairo_move_to(cr, X(-4.94), Y(-0.32));
    cairo_line_to(cr, X(-5.8), Y(2.4));
    cairo_move_to(cr, X(4.65), Y(-3.21));
    cairo_line_to(cr, X(6.4), Y(2.9));
    cairo_stroke(cr);
    // The sail: a cambered wing seen from the side, striped yellow and terracotta.
    auto sail = [&] {
        // Only builds the path; the code after the call decides whether it clips or is stroked.
        cairo_new_path(cr);
        cairo_move_to(cr, X(-6.6), Y(2.45));
        cairo_curve_to(cr, X(-3), Y(3.35), X(3), Y(3.45), X(6.65), Y(3.0));
        cairo_curve_to(cr, X(5.0), Y(1.9), X(1.5), Y(0.9), X(-1.0), Y(1.0));
        cairo_curve_to(cr, X(-3.5), Y(1.2), X(-5.5), Y(1.8), X(-6.6), Y(2.2));
        cairo_close_path(cr);
    };
    // Keel fin hanging under the sail's back half.
    polygon(cr, {X(-2.0), Y(1.1), X(-4.4), Y(0.5), X(-4.6), Y(1.6)});
    setColour(cr, pal::TERRACOTTA_DARK);
    fillOutlined(cr, lw * 0.8);
    sail();
    // The clip lasts until the restore. cairo_clip also consumes the path, which is why sail()
    // runs a second time for the outline.
    cairo_save(cr);
    cairo_clip(cr);
    for (int i = 0; i < 8; ++i) {
        setColour(cr, i % 2 ? pal::yellow : pal::terracotta);
        // Eight stripes of 13.4 / 8 = 1.675 m cover the full width. The extra pixel makes
        // neighbours overlap, so no thin gap shows at their antialiased edges.
        cairo_rectangle(cr, X(-6.7 + i * 13.4 / 8), 0, 13.4 / 8 * sx + 1, h);
        cairo_fill(cr);
    }
    // Shade toward the underside so the wing has a belly.
    linearGradient(cr, 0, Y(3.4), 0, Y(1.0), {{0, {1, 1, 1, 0.25}}, {1, {0, 0, 0, 0.2}}});
    cairo_paint(cr);
    cairo_restore(cr);
    // The outline has to wait for the restore; under the clip, its outer half would be cut off.
    sail();
    setColour(cr, pal::outline);
    cairo_set_line_width(cr, lw);
    cairo_stroke(cr);
    // Control bar.
    cairo_move_to(cr, X(3.6), Y(-3.05));
    // The bar reaches past the struts' feet at x = 3.82 and 4.65 and is painted last, so it covers
    // them.
    cairo_line_to(cr, X(4.9), Y(-3.25));
    setColour(cr, pal::outline);
    cairo_set_line_width(cr, lw * 2.4);
    cairo_stroke(cr);
}

void horseBase(cairo_t* cr, double w, double h) {
    const double lw = outlineFor(0.01);
    // Laid out on the scene's fixtures, in metres from the horse body's centre (the picture's
    // centre, 1 cm per pixel): the cart deck (-2..2, -1.3..-0.9), the body (-1.6..1.4, -0.9..0)
    // and the neck rising to the front. A picture shorter than the neck squeezes the neck.
    const double k = 100;
    auto X = [&](double x) { return w / 2 + x * k; };
    // With h = 300 the half-height is 1.5 m, so reach = (1.5 - 0.12) / 1.9 = 0.726 and a point 1.9
    // m up lands 12 px below the top edge. From h = 404 on, reach is 1 and nothing is squeezed.
    const double reach = std::min(1.0, (h / 2 / k - 0.12) / 1.9);
    // Only heights above the body's centre are scaled, so the deck and legs keep their 100 px per
    // metre. Y falls as y rises, which is why box heights below are written as the lower edge's Y
    // minus the upper edge's.
    auto Y = [&](double y) { return h / 2 - (y > 0 ? y * reach : y) * k; };
    roundedRect(cr, X(-2), Y(-0.9), 4 * k, Y(-1.3) - Y(-0.9), lw * 2);
    fillGradientOutlined(cr, Y(-0.9), Y(-1.3), pal::WOOD_LIGHT, pal::WOOD_DARK, lw);
    setColour(cr, withAlpha(pal::WOOD_DARK, 0.8));
    cairo_set_line_width(cr, lw * 0.5);
    // Seven seams half a metre apart split the 4 m deck into eight planks.
    for (int i = 1; i < 8; ++i) {
        cairo_move_to(cr, X(-2 + i * 0.5), Y(-0.9) + lw);
        cairo_line_to(cr, X(-2 + i * 0.5), Y(-1.3) - lw);
    }
    cairo_stroke(cr);
    // Short sturdy legs standing on the deck.
    for (double x : {-1.35, -0.9, 0.55, 1.0}) {
        // The extra line width sinks the feet into the deck's outline. The tops reach 5 cm into
        // the body, which is painted next and covers them.
        roundedRect(cr, X(x), Y(-0.45), 0.3 * k, Y(-0.9) - Y(-0.45) + lw, lw);
        fillGradientOutlined(cr, Y(-0.45), Y(-0.9), pal::wood, pal::WOOD_DARK, lw);
    }
    // The barrel body.
    roundedRect(cr, X(-1.6), Y(0.1), 3.0 * k, Y(-0.5) - Y(0.1), (Y(-0.5) - Y(0.1)) * 0.45);
    // The corner radius is 0.45 of the height, 27 of 60 px when nothing is squeezed, so the ends
    // come out almost semicircular.
    fillGradientOutlined(cr, Y(0.1), Y(-0.5), pal::WOOD_LIGHT, pal::wood, lw);
    setColour(cr, withAlpha(pal::WOOD_DARK, 0.7));
    cairo_set_line_width(cr, lw * 0.6);
    for (int i = 1; i < 3; ++i) {
        cairo_move_to(cr, X(-1.5), Y(0.1 - 0.2 * i));
        cairo_line_to(cr, X(1.3), Y(0.1 - 0.2 * i));
    }
    cairo_stroke(cr);
    // Neck on the neck fixture, the head at its top, facing the running direction.
    polygon(cr, {X(1.05), Y(0.1), X(1.55), Y(-0.3), X(2.2), Y(1.35), X(1.8), Y(1.75)});
    fillGradientOutlined(cr, Y(1.75), Y(-0.3), pal::WOOD_LIGHT, pal::wood, lw);
    // The head has a local frame at the neck's top, in pixels with y down; the turn of 0.5 rad,
    // about 29 degrees, tips the muzzle downward. Only the frame's origin goes through Y, so the
    // head keeps its proportions when the neck is squeezed.
    cairo_save(cr);
    cairo_translate(cr, X(1.8), Y(1.5));
    cairo_rotate(cr, 0.5);
    ellipse(cr, 0.05 * k, 0, 0.36 * k, 0.22 * k);
    fillGradientOutlined(cr, -0.24 * k, 0.24 * k, pal::WOOD_LIGHT, pal::wood, lw);
    polygon(cr, {-0.25 * k, -0.15 * k, -0.15 * k, -0.42 * k, 0.0, -0.2 * k});
    fillGradientOutlined(cr, -0.42 * k, 0, pal::WOOD_LIGHT, pal::wood, lw);
    ellipse(cr, 0.0, -0.05 * k, lw * 1.5, lw * 1.5);
    setColour(cr, pal::outline);
    cairo_fill(cr);
    ellipse(cr, 0.33 * k, 0.05 * k, lw * 1.0, lw * 0.7);
    cairo_fill(cr);
    cairo_restore(cr);
    // Rope mane along the back of the neck, and the tail.
    for (int i = 0; i < 6; ++i) {
        // Dividing by 5 lets t reach 1 at the sixth tuft, so the mane runs from (1.08, 0.3) to
        // (1.68, 1.55).
        const double t = i / 5.0;
        ellipse(cr, X(1.08 + 0.6 * t), Y(0.3 + 1.25 * t), 0.11 * k, 0.13 * k);
        setColour(cr, rgb(226, 200, 140));
        fillOutlined(cr, lw * 0.5);
    }
    setColour(cr, rgb(226, 200, 140));
    cairo_move_to(cr, X(-1.55), Y(-0.05));
    cairo_curve_to(cr, X(-1.95), Y(0.0), X(-2.05), Y(-0.35), X(-1.95), Y(-0.7));
    cairo_set_line_width(cr, lw * 2.5);
    cairo_stroke(cr);
    // The saddle where the hero is pinned.
    roundedRect(cr, X(-0.3), Y(0.2), 0.9 * k, Y(-0.05) - Y(0.2), lw * 2);
    setColour(cr, pal::terracotta);
    fillOutlined(cr, lw * 0.8);
}

void horseWheel(cairo_t* cr, double w, double h) {
    const double lw = outlineFor(0.01);
    // The smaller side decides the radius and a full line width is held back, so the outline stays
    // inside a picture that is not square.
    const double r = std::min(w, h) / 2 - lw;
    ellipse(cr, w / 2, h / 2, r, r);
    fillGradientOutlined(cr, 0, h, pal::wood, pal::WOOD_DARK, lw);
    ellipse(cr, w / 2, h / 2, r * 0.75, r * 0.75);
    setColour(cr, pal::WOOD_LIGHT);
    fillOutlined(cr, lw * 0.7);
    setColour(cr, pal::outline);
    cairo_set_line_width(cr, lw * 0.9);
    // Three diameters at 60-degree steps give six spokes, ending on the inner disc's edge.
    for (int s = 0; s < 3; ++s) {
        const double a = s * M_PI / 3;
        cairo_move_to(cr, w / 2 - r * 0.75 * std::cos(a), h / 2 - r * 0.75 * std::sin(a));
        cairo_line_to(cr, w / 2 + r * 0.75 * std::cos(a), h / 2 + r * 0.75 * std::sin(a));
    }
    cairo_stroke(cr);
    ellipse(cr, w / 2, h / 2, r * 0.2, r * 0.2);
    setColour(cr, pal::iron);
    fillOutlined(cr, lw * 0.6);
}

} // namespace

void addRideOnFrames(std::vector<FrameSpec>& frames, const ImageSizeTable& sizes) {
    auto add = [&](const std::string& key, Painter paint) {
        // The same key finds the size and names the frame, so renaming a key changes both.
        const auto s = sizes.get(key);
        frames.push_back({key + ".png", SheetGroup::Gameplay, s.width, s.height, std::move(paint)});
    };
    add("catapult", catapultBase);
    add("catapult_hand", catapultArm);
    add("glider", glider);
    add("troy_horse_base", horseBase);
    add("troy_horse_wheel", horseWheel);
}

} // namespace assetgen
