/*
 * Builds the list of interface pictures and holds the cairo code that paints them.
 * addInterfaceFrames appends records of a file name, a sheet group, a size and a painter; nothing
 * is drawn until a painter is run with a context and a canvas size. Simple pictures use a paint
 * function directly, while the button and round factories, or small lambdas, bind extra choices
 * such as face colour, pressed state, icon or hint kind. Painters share no data of their own, but
 * they do share cairo state: paths, sources, line widths and fill rules carry over from one call
 * to the next, so statement order matters.
 */
#include "art/InterfaceArt.h"

#include <cmath>
#include <string>

#include "art/Draw.h"
#include "art/HeroFigure.h"

namespace assetgen {

namespace {

using namespace draw;
namespace pal = palette;

// Outline width that most shapes here derive their margins from. Cairo centres a stroke on its
// path, so half of it, 2 units, falls outside the shape; insets of line / 2 or more keep that half
// on the canvas.
constexpr double line = 4;

// A raised parchment button: the pressed one drops by its lip and darkens, so a press reads.
void plate(cairo_t* cr, double w, double h, bool pressed, Colour face, double radius) {
    // The lip is the visible thickness under the face. The floor of 4 takes over below h = 50,
    // where 8% would be thinner; a 124 high button gets 9.92.
    const double lip = std::max(4.0, h * 0.08);
    const double x = line / 2 + 1, y = line / 2 + 1;
    // The face gives up the lip's height in both states, so the two pictures have the same extent.
    // For h = 124, bh is 108.08: the raised face spans 3 to 111.08 with its lip reaching 121, and
    // the pressed face spans 12.92 to 121.
    const double bw = w - line - 2, bh = h - line - 2 - lip;
    const double top = pressed ? y + lip : y;
    if (!pressed) {
        // The darker copy goes down first and one lip lower, so the face painted next hides all
        // but its bottom edge.
        roundedRect(cr, x, y + lip, bw, bh, radius);
        setColour(cr, darker(face, 0.45));
        fillOutlined(cr, line);
    }
    const Colour f = pressed ? darker(face, 0.12) : face;
    roundedRect(cr, x, top, bw, bh, radius);
    fillGradientOutlined(cr, top, top + bh, lighter(f, 0.35), darker(f, 0.08), line);
    cairo_save(cr);
    // The outline is traced again because it now serves as a clip, which keeps the gloss inside
    // the rounded corners. cairo_clip also consumes the path, and the matching restore lifts the
    // clip so that it cannot cut later drawing.
    roundedRect(cr, x, top, bw, bh, radius);
    cairo_clip(cr);
    if (!pressed) {
        gloss(cr, x, top, bw, bh, 0.35);
    }
    // Inner rule in the manner of a painted border.
    roundedRect(cr, x + bh * 0.12, top + bh * 0.12, bw - bh * 0.24, bh * 0.76, radius * 0.7);
    setColour(cr, withAlpha(darker(f, 0.35), 0.45));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Round icon button; `icon` draws into the face centred at (cx, cy) with radius r.
template <typename Icon>
void roundButton(cairo_t* cr, double w, double h, bool pressed, Colour face, Icon icon) {
    const double lip = h * 0.07;
    // The radius is bound by the width or by the height left after the lip, whichever is smaller,
    // less the outline margin of 3. For 84 x 88 the lip is 6.16 and r is 37.92.
    const double r = std::min(w, h - lip) / 2 - line / 2 - 1;
    const double cx = w / 2;
    // Pressing moves the centre down by exactly one lip, to where the dark disc sits in the raised
    // picture. In the 84 x 88 case cy goes from 40.92 to 47.08, so the pressed disc ends at 85,
    // still 3 short of the edge.
    const double cy = (pressed ? lip : 0) + line / 2 + 1 + r;
    if (!pressed) {
        ellipse(cr, cx, cy + lip, r, r);
        setColour(cr, darker(face, 0.45));
        fillOutlined(cr, line);
    }
    const Colour f = pressed ? darker(face, 0.12) : face;
    ellipse(cr, cx, cy, r, r);
    fillGradientOutlined(cr, cy - r, cy + r, lighter(f, 0.35), darker(f, 0.1), line);
    if (!pressed) {
        ellipse(cr, cx, cy - r * 0.45, r * 0.7, r * 0.4);
        setColour(cr, {1, 1, 1, 0.25});
        cairo_fill(cr);
    }
    // The icon comes last, over the highlight, and follows cy, so it sinks together with the face.
    // Its r is 62% of the disc radius, which leaves a rim as long as an icon stays near its
    // nominal radius.
    icon(cr, cx, cy, r * 0.62);
}

void iconPause(cairo_t* cr, double cx, double cy, double r) {
    // s mirrors one bar about the centre: the left one covers -0.55r to -0.15r and the right one
    // 0.15r to 0.55r, leaving a gap of 0.3r.
    for (int s = -1; s <= 1; s += 2) {
        roundedRect(cr, cx + s * r * 0.35 - r * 0.2, cy - r * 0.7, r * 0.4, r * 1.4, r * 0.1);
        setColour(cr, pal::DARK_BROWN);
        cairo_fill(cr);
    }
}

void iconPlay(cairo_t* cr, double cx, double cy, double r) {
    polygon(cr, {cx - r * 0.5, cy - r * 0.8, cx + r * 0.85, cy, cx - r * 0.5, cy + r * 0.8});
    setColour(cr, pal::DARK_BROWN);
    cairo_fill(cr);
}

void iconRestart(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    // Angles grow clockwise on screen because y points down. The arc runs from -63 to 261 degrees,
    // a sweep of 324, so a 36 degree gap stays open near the top, with the arrowhead at the arc's
    // starting end.
    cairo_arc(cr, cx, cy, r * 0.65, -M_PI * 0.35, M_PI * 1.45);
    setColour(cr, pal::DARK_BROWN);
    cairo_set_line_width(cr, r * 0.28);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_stroke(cr);
    // This is the arc's starting point, worked out from the same radius and angle as the arc
    // above. Change them together, or the head comes loose from the ring.
    const double ax = cx + r * 0.65 * std::cos(-M_PI * 0.35),
                 ay = cy + r * 0.65 * std::sin(-M_PI * 0.35);
    polygon(cr, {ax - r * 0.4, ay - r * 0.25, ax + r * 0.3, ay - r * 0.35, ax + r * 0.05,
                 ay + r * 0.4});
    cairo_fill(cr);
}

void iconClose(cairo_t* cr, double cx, double cy, double r) {
    setColour(cr, pal::DARK_BROWN);
    cairo_set_line_width(cr, r * 0.32);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, cx - r * 0.55, cy - r * 0.55);
    cairo_line_to(cr, cx + r * 0.55, cy + r * 0.55);
    cairo_move_to(cr, cx + r * 0.55, cy - r * 0.55);
    cairo_line_to(cr, cx - r * 0.55, cy + r * 0.55);
    cairo_stroke(cr);
}

void iconSpeaker(cairo_t* cr, double cx, double cy, double r, bool on) {
    polygon(cr,
            {cx - r * 0.8, cy - r * 0.3, cx - r * 0.4, cy - r * 0.3, cx + r * 0.1, cy - r * 0.75,
             cx + r * 0.1, cy + r * 0.75, cx - r * 0.4, cy + r * 0.3, cx - r * 0.8, cy + r * 0.3});
    setColour(cr, pal::DARK_BROWN);
    cairo_fill(cr);
    cairo_set_line_width(cr, r * 0.16);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Both states share the speaker body and the line settings. The waves keep the brown source
    // left by the body, while the muted cross must set its own red first.
    if (on) {
        for (int i = 1; i <= 2; ++i) {
            // A new sub-path stops cairo from joining the current point to the start of the arc
            // with a straight line. The waves have radii 0.32r and 0.64r and open 45 degrees to
            // either side of the axis.
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx + r * 0.1, cy, r * 0.32 * i, -M_PI / 4, M_PI / 4);
            cairo_stroke(cr);
        }
    } else {
        setColour(cr, pal::red);
        cairo_move_to(cr, cx + r * 0.35, cy - r * 0.35);
        cairo_line_to(cr, cx + r * 0.85, cy + r * 0.35);
        cairo_move_to(cr, cx + r * 0.85, cy - r * 0.35);
        cairo_line_to(cr, cx + r * 0.35, cy + r * 0.35);
        cairo_stroke(cr);
    }
}

void iconTrophy(cairo_t* cr, double cx, double cy, double r) {
    cairo_move_to(cr, cx - r * 0.6, cy - r * 0.75);
    cairo_line_to(cr, cx + r * 0.6, cy - r * 0.75);
    cairo_curve_to(cr, cx + r * 0.6, cy + r * 0.1, cx + r * 0.2, cy + r * 0.25, cx, cy + r * 0.25);
    cairo_curve_to(cr, cx - r * 0.2, cy + r * 0.25, cx - r * 0.6, cy + r * 0.1, cx - r * 0.6,
                   cy - r * 0.75);
    cairo_close_path(cr);
    setColour(cr, pal::gold);
    fillOutlined(cr, r * 0.12);
    // The handles are whole circles centred just outside the rim, at 0.62r against the cup's 0.6r,
    // so their inner halves lie over the cup.
    for (int s = -1; s <= 1; s += 2) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx + s * r * 0.62, cy - r * 0.45, r * 0.25, 0, 2 * M_PI);
        cairo_set_line_width(cr, r * 0.12);
        cairo_stroke(cr);
    }
    // Stem and foot go into one path and are painted by one call. The stem ends at 0.55r, exactly
    // where the foot begins.
    cairo_rectangle(cr, cx - r * 0.12, cy + r * 0.25, r * 0.24, r * 0.3);
    cairo_rectangle(cr, cx - r * 0.45, cy + r * 0.55, r * 0.9, r * 0.22);
    setColour(cr, pal::GOLD_DARK);
    fillOutlined(cr, r * 0.1);
}

void iconGear(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < 32; ++i) {
        const double a = i * M_PI / 16;
        // Points come in pairs on the same radius: i = 0 and 1 lie at 0.85r, 2 and 3 at 0.62r, 4
        // and 5 at 0.85r again. With 32 points that makes eight flat-topped teeth.
        const double rr = (i / 2) % 2 ? r * 0.62 : r * 0.85;
        const double x = cx + rr * std::cos(a), y = cy + rr * std::sin(a);
        i == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    // The hole runs against the direction of the toothed rim, so under cairo's winding rule the
    // two cancel and the middle stays unpainted. A plain cairo_arc here would fill it in.
    cairo_arc_negative(cr, cx, cy, r * 0.28, 0, -2 * M_PI);
    setColour(cr, pal::DARK_BROWN);
    cairo_fill(cr);
}

void iconLetter(cairo_t* cr, double cx, double cy, double r, const char* letter, Colour c) {
    text(cr, letter, r * 1.8, cx, cy, c, c, 0);
}

void iconBird(cairo_t* cr, double cx, double cy, double r) {
    setColour(cr, pal::blue);
    // Body and head share the blue source set above. The parts are layered from back to front:
    // body, head, beak, the lighter wing over the body, and last the eye on the head.
    ellipse(cr, cx, cy + r * 0.1, r * 0.6, r * 0.42);
    cairo_fill(cr);
    ellipse(cr, cx + r * 0.45, cy - r * 0.3, r * 0.28, r * 0.28);
    cairo_fill(cr);
    polygon(cr, {cx + r * 0.68, cy - r * 0.38, cx + r * 0.98, cy - r * 0.3, cx + r * 0.7,
                 cy - r * 0.18});
    setColour(cr, pal::gold);
    cairo_fill(cr);
    polygon(cr, {cx - r * 0.2, cy, cx - r * 0.9, cy - r * 0.6, cx - r * 0.5, cy + r * 0.2});
    setColour(cr, lighter(pal::blue, 0.3));
    cairo_fill(cr);
    ellipse(cr, cx + r * 0.5, cy - r * 0.34, r * 0.06, r * 0.06);
    setColour(cr, pal::white);
    cairo_fill(cr);
}

void iconFilm(cairo_t* cr, double cx, double cy, double r) {
    roundedRect(cr, cx - r * 0.85, cy - r * 0.55, r * 1.2, r * 1.1, r * 0.15);
    setColour(cr, pal::DARK_BROWN);
    cairo_fill(cr);
    // The wedge starts at 0.4r while the body ends at 0.35r, so a thin strip of the button face
    // separates them. It is filled with the same brown source as the body.
    polygon(cr, {cx + r * 0.4, cy - r * 0.15, cx + r * 0.9, cy - r * 0.5, cx + r * 0.9,
                 cy + r * 0.5, cx + r * 0.4, cy + r * 0.15});
    cairo_fill(cr);
    polygon(cr, {cx - r * 0.45, cy - r * 0.3, cx + r * 0.1, cy, cx - r * 0.45, cy + r * 0.3});
    setColour(cr, pal::yellow);
    cairo_fill(cr);
}

void iconArrow(cairo_t* cr, double w, double h, bool right) {
    cairo_save(cr);
    // The arrow is defined once, pointing right. For the left one x becomes w - x: with w = 80 the
    // tip at 76 lands on 4. The gradient runs vertically, so mirroring leaves the shading
    // unchanged.
    if (!right) {
        cairo_translate(cr, w, 0);
        cairo_scale(cr, -1, 1);
    }
    polygon(cr, {line, h * 0.12, w - line, h / 2, line, h * 0.88, w * 0.3, h / 2});
    fillGradientOutlined(cr, 0, h, pal::GOLD_LIGHT, pal::GOLD_DARK, line);
    cairo_restore(cr);
}

void panel(cairo_t* cr, double w, double h, double border) {
    // The drop shadow has the same size as the sheet but sits 2 to the right and 6 down. Both are
    // made smaller than the canvas by line + 4 and line + 8, so the shifted shadow still fits.
    roundedRect(cr, line / 2 + 2, line / 2 + 6, w - line - 4, h - line - 8, border);
    setColour(cr, withAlpha(pal::DARK_BROWN, 0.35));
    cairo_fill(cr);
    roundedRect(cr, line / 2, line / 2, w - line - 4, h - line - 8, border);
    fillGradientOutlined(cr, 0, h, lighter(pal::parchment, 0.35), pal::parchment, line * 1.5);
    // A meander band inside the edge, in the ancient manner.
    const double inset = border * 0.9;
    // The extra 4 and 8 match the room given up to the shadow on the right and at the bottom, so
    // this rule keeps an even distance from the sheet's edges. The second rule lies 8 further in
    // on all four sides.
    roundedRect(cr, inset, inset, w - 2 * inset - 4, h - 2 * inset - 8, border * 0.5);
    setColour(cr, withAlpha(pal::DARK_BROWN, 0.55));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    roundedRect(cr, inset + 8, inset + 8, w - 2 * inset - 20, h - 2 * inset - 24, border * 0.4);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    for (bool right : {false, true}) {
        for (bool bottom : {false, true}) {
            // The corner stars use the same inset and the same 4 and 8 corrections as the outer
            // rule, so they sit on its corners. If the rule's geometry changes, these two lines
            // must follow.
            const double x = right ? w - inset - 4 : inset;
            const double y = bottom ? h - inset - 8 : inset;
            star(cr, x, y, border * 0.45, border * 0.2, 4, M_PI / 4);
            setColour(cr, pal::gold);
            fillOutlined(cr, 2);
        }
    }
}

void itemBox(cairo_t* cr, double w, double h, bool full) {
    // The outer box and the inner frame, inset by 8, have the same geometry in both states; just
    // the colours and the inner line width differ, so one picture can replace the other without a
    // jump.
    roundedRect(cr, line / 2, line / 2, w - line, h - line, 14);
    if (full) {
        fillGradientOutlined(cr, 0, h, lighter(pal::parchment, 0.5), pal::parchment, line);
        roundedRect(cr, line * 2, line * 2, w - line * 4, h - line * 4, 10);
        setColour(cr, pal::gold);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    } else {
        fillGradientOutlined(cr, 0, h, pal::parchment, darker(pal::parchment, 0.15), line);
        roundedRect(cr, line * 2, line * 2, w - line * 4, h - line * 4, 10);
        setColour(cr, withAlpha(pal::DARK_BROWN, 0.3));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
}

void starFrame(cairo_t* cr, double w, double h, bool full) {
    // Full and empty stars are built on this same outline, so they line up when swapped. The full
    // one adds a pale star of about half the size as a shine.
    star(cr, w / 2, h * 0.53, w * 0.46, w * 0.2, 5);
    if (full) {
        fillGradientOutlined(cr, 0, h, pal::GOLD_LIGHT, pal::GOLD_DARK, 3);
        star(cr, w / 2, h * 0.5, w * 0.22, w * 0.1, 5);
        setColour(cr, {1, 1, 1, 0.35});
        cairo_fill(cr);
    } else {
        setColour(cr, withAlpha(pal::DARK_BROWN, 0.25));
        fillOutlined(cr, 3, withAlpha(pal::DARK_BROWN, 0.8));
    }
}

void hand(cairo_t* cr, double w, double h) {
    // A pointing hand, finger up, so the hint hand taps at its top.
    const Colour skin = rgb(240, 200, 160);
    roundedRect(cr, w * 0.4, h * 0.04, w * 0.2, h * 0.5, w * 0.1);
    fillGradientOutlined(cr, 0, h, skin, darker(skin, 0.15), line);
    // Three folded fingers, stacked 0.09h apart but 0.12h high, so neighbours overlap. They reach
    // 0.78w, and the palm painted next covers them up to 0.72w, leaving just the knuckles showing.
    for (int i = 0; i < 3; ++i) {
        roundedRect(cr, w * (0.58 + i * 0.0) + i * w * 0.0, h * (0.38 + i * 0.09), w * 0.2,
                    h * 0.12, h * 0.06);
        fillGradientOutlined(cr, 0, h, skin, darker(skin, 0.15), line);
    }
    // The palm has to follow the pointing finger and the knuckles, since it hides their inner
    // ends. The thumb and the cuff then go over the palm.
    roundedRect(cr, w * 0.22, h * 0.4, w * 0.5, h * 0.48, w * 0.16);
    fillGradientOutlined(cr, h * 0.4, h * 0.88, skin, darker(skin, 0.18), line);
    roundedRect(cr, w * 0.12, h * 0.42, w * 0.2, h * 0.3, w * 0.1);
    fillGradientOutlined(cr, 0, h, skin, darker(skin, 0.15), line);
    roundedRect(cr, w * 0.28, h * 0.86, w * 0.4, h * 0.12, 4);
    setColour(cr, pal::terracotta);
    fillOutlined(cr, line);
}

void hint(cairo_t* cr, double w, double h, int kind) {
    // Hint pictures: the hero doing the move, on a strip of ground, with a motion arrow.
    const double u = h * 0.13;
    // Top of the soil strip and the base line for the spikes, the arrow ends and the sliding
    // figure. In a 300 high picture it is 264, and the strip ends at 288.
    const double ground = h * 0.88;
    auto groundStrip = [&] {
        roundedRect(cr, w * 0.05, ground, w * 0.9, h * 0.08, 6);
        fillGradientOutlined(cr, ground, ground + h * 0.08, pal::grass, pal::soil, line);
    };
    auto arrow = [&](double x0, double y0, double cx, double cy, double x1, double y1) {
        cairo_move_to(cr, x0, y0);
        // One control point is used twice, which pulls the middle of the curve three quarters of
        // the way towards it. The jump arrow, from y = 254 to 234 with its control at 15,
        // therefore peaks near 72 and not at 15.
        cairo_curve_to(cr, cx, cy, cx, cy, x1, y1);
        setColour(cr, pal::DARK_BROWN);
        cairo_set_line_width(cr, 14);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // Keeping the path lets the same curve be stroked again in yellow: 8 over 14 leaves a dark
        // border of 3 on either side.
        cairo_stroke_preserve(cr);
        setColour(cr, pal::yellow);
        cairo_set_line_width(cr, 8);
        cairo_stroke(cr);
        // A cubic ends heading away from its last control point, so this angle lines the head up
        // with the curve. For the jump, 219 down and 118.4 across give about 62 degrees. The tip
        // lies 22 ahead of the end and the barbs 18 away at 2.2 radians, which is behind it.
        const double a = std::atan2(y1 - cy, x1 - cx);
        polygon(cr, {x1 + 22 * std::cos(a), y1 + 22 * std::sin(a), x1 + 18 * std::cos(a + 2.2),
                     y1 + 18 * std::sin(a + 2.2), x1 + 18 * std::cos(a - 2.2),
                     y1 + 18 * std::sin(a - 2.2)});
        setColour(cr, pal::yellow);
        fillOutlined(cr, 3);
    };
    groundStrip();
    switch (kind) {
    case 0: { // jump
        arrow(w * 0.15, ground - 10, w * 0.45, h * 0.05, w * 0.82, ground - 30);
        // The nine numbers are handed over by position, so they depend on the order in which
        // HeroPose takes them. The figure is drawn after the arrow and covers it where they cross.
        HeroPose p{10, -50, 30, 70, -40, -40, -70, 70, -80};
        drawHero(cr, w * 0.5, h * 0.5, u, p);
        break;
    }
    case 1: { // slide under a beam
        roundedRect(cr, w * 0.3, h * 0.52, w * 0.6, h * 0.08, 4);
        fillGradientOutlined(cr, h * 0.52, h * 0.6, pal::WOOD_LIGHT, pal::WOOD_DARK, line);
        for (int i = 0; i < 4; ++i) {
            const double x = w * (0.33 + i * 0.04);
            // A slanted stripe whose foot is shifted left by its own width. Stopping 3 short of
            // the top and bottom keeps it off the beam's outline.
            polygon(cr, {x, h * 0.52 + 3, x + w * 0.02, h * 0.52 + 3, x, h * 0.6 - 3, x - w * 0.02,
                         h * 0.6 - 3});
            setColour(cr, pal::DARK_BROWN);
            cairo_fill(cr);
        }
        arrow(w * 0.1, ground - 20, w * 0.5, ground - 10, w * 0.9, ground - 20);
        HeroPose p{-65, -100, 20, -140, 10, 90, -20, 80, -10};
        // The figure's height is measured from the ground, not from the picture, to keep it low
        // beneath the beam, whose lower edge is at 0.6h.
        drawHero(cr, w * 0.42, ground - u * 0.55, u, p);
        break;
    }
    case 2: { // jump over spikes
        for (int i = 0; i < 4; ++i) {
            // Spikes are 0.07w wide and set at the same pitch, so they stand side by side from
            // 0.38w to 0.66w. The gradient is set again for each one, because its ends follow x.
            const double x = w * 0.38 + i * w * 0.07;
            polygon(cr, {x, ground, x + w * 0.035, ground - h * 0.16, x + w * 0.07, ground});
            linearGradient(cr, x, 0, x + w * 0.07, 0, {{0, pal::IRON_LIGHT}, {1, pal::IRON_DARK}});
            fillOutlined(cr, 3);
        }
        arrow(w * 0.1, ground - 20, w * 0.5, h * 0.0, w * 0.9, ground - 30);
        HeroPose p{15, -60, 30, 80, -40, -50, -60, 80, -90};
        drawHero(cr, w * 0.52, h * 0.42, u, p);
        break;
    }
    default: { // roll in the air
        cairo_new_sub_path(cr);
        // The arc goes clockwise on screen from 162 to 414 degrees, a sweep of 252: from the left,
        // over the top and down to the lower right. Any kind outside 0 to 2 ends up in this
        // branch.
        cairo_arc(cr, w * 0.5, h * 0.42, h * 0.33, M_PI * 0.9, M_PI * 2.3);
        setColour(cr, pal::DARK_BROWN);
        cairo_set_line_width(cr, 14);
        cairo_stroke_preserve(cr);
        setColour(cr, pal::yellow);
        cairo_set_line_width(cr, 8);
        cairo_stroke(cr);
        const double a = M_PI * 2.3;
        // End of the arc, which must use the same centre, radius and angle as above. In a 320 x
        // 300 picture it is about (218, 206). The arrowhead offsets are fixed units and do not
        // turn with the angle.
        const double ex = w * 0.5 + h * 0.33 * std::cos(a), ey = h * 0.42 + h * 0.33 * std::sin(a);
        polygon(cr, {ex - 20, ey - 14, ex + 16, ey - 6, ex - 6, ey + 20});
        fillOutlined(cr, 3);
        HeroPose p{60, 110, -130, 100, -120, 120, -90, 110, -90};
        drawHero(cr, w * 0.48, h * 0.48, u * 0.9, p);
        break;
    }
    }
}

void warning(cairo_t* cr, double w, double h) {
    roundedRect(cr, 0, 0, 0, 0, 0);
    cairo_new_path(cr);
    cairo_move_to(cr, w / 2, line * 1.5);
    cairo_line_to(cr, w - line * 1.5, h - line * 1.5);
    cairo_line_to(cr, line * 1.5, h - line * 1.5);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    fillGradientOutlined(cr, 0, h, pal::GOLD_LIGHT, pal::yellow, line * 1.5);
    roundedRect(cr, w / 2 - w * 0.05, h * 0.32, w * 0.1, h * 0.34, w * 0.05);
    setColour(cr, pal::DARK_BROWN);
    cairo_fill(cr);
    ellipse(cr, w / 2, h * 0.77, w * 0.06, w * 0.06);
    cairo_fill(cr);
}

void bar(cairo_t* cr, double w, double h) {
    // The shape runs to the canvas edges without an outline, so its size is the full 400 x 30 that
    // barFrame is given for its window.
    roundedRect(cr, 0, 0, w, h, h / 2);
    linearGradient(cr, 0, 0, 0, h, {{0, pal::GOLD_LIGHT}, {0.5, pal::yellow}, {1, pal::GOLD_DARK}});
    cairo_fill(cr);
    setColour(cr, {1, 1, 1, 0.35});
    roundedRect(cr, h * 0.3, h * 0.15, w - h * 0.6, h * 0.25, h * 0.12);
    cairo_fill(cr);
}

void barFrame(cairo_t* cr, double w, double h, double barW, double barH) {
    // A frame with a window exactly over the bar, so the bar shows through.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    roundedRect(cr, line / 2, line / 2, w - line, h - line, (h - line) / 2);
    // Centring the window leaves equal margins: 400 x 30 within 440 x 54 gives 20 at the sides and
    // 12 above and below.
    roundedRect(cr, (w - barW) / 2, (h - barH) / 2, barW, barH, barH / 2);
    fillGradientOutlined(cr, 0, h, lighter(pal::WOOD_LIGHT, 0.2), pal::WOOD_DARK, line);
    // The fill rule is context state and would otherwise stay in force for the bolt and whatever
    // is drawn later.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    bolt(cr, w * 0.04 + 8, h / 2, h * 0.8);
    setColour(cr, pal::red);
    fillOutlined(cr, 2.5);
}

void rule(cairo_t* cr, double w, double h, bool vertical) {
    if (vertical) {
        // The end stops keep the brown and drop just its alpha, so the line fades out without
        // shifting in hue. Over a height of 300 the fade takes 45 at either end; the horizontal
        // one takes 72 of 900.
        linearGradient(cr, 0, 0, 0, h,
                       {{0, withAlpha(pal::DARK_BROWN, 0)},
                        {0.15, pal::DARK_BROWN},
                        {0.85, pal::DARK_BROWN},
                        {1, withAlpha(pal::DARK_BROWN, 0)}});
        // The line fills the middle 60% of the thickness, and the radius of half that rounds its
        // ends fully.
        roundedRect(cr, w * 0.2, 0, w * 0.6, h, w * 0.3);
    } else {
        linearGradient(cr, 0, 0, w, 0,
                       {{0, withAlpha(pal::DARK_BROWN, 0)},
                        {0.08, pal::DARK_BROWN},
                        {0.92, pal::DARK_BROWN},
                        {1, withAlpha(pal::DARK_BROWN, 0)}});
        roundedRect(cr, 0, h * 0.2, w, h * 0.6, h * 0.3);
    }
    cairo_fill(cr);
}

void ornamentRule(cairo_t* cr, double w, double h) {
    rule(cr, w, h * 0.5, false);
    cairo_save(cr);
    cairo_translate(cr, 0, h * 0.25);
    cairo_restore(cr);
    // A diamond is centred at each listed fraction of the width. For 550 x 14 the single 0.5 gives
    // one from 266.6 to 283.4, over the full height.
    for (double fx : {0.5}) {
        polygon(cr, {w * fx, 0, w * fx + h * 0.6, h / 2, w * fx, h, w * fx - h * 0.6, h / 2});
        setColour(cr, pal::gold);
        fillOutlined(cr, 1.5);
    }
}

void checkbox(cairo_t* cr, double w, double h, bool checked) {
    roundedRect(cr, line, line, w - 2 * line, h - 2 * line, 14);
    fillGradientOutlined(cr, 0, h, lighter(pal::parchment, 0.4), pal::parchment, line * 1.5);
    if (checked) {
        cairo_move_to(cr, w * 0.24, h * 0.52);
        cairo_line_to(cr, w * 0.43, h * 0.72);
        cairo_line_to(cr, w * 0.8, h * 0.26);
        setColour(cr, pal::DARK_BROWN);
        cairo_set_line_width(cr, w * 0.16);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // The tick is stroked twice along one preserved path: 16 wide in brown, then 8 wide in
        // green for w = 100, which leaves a border of 4.
        cairo_stroke_preserve(cr);
        setColour(cr, pal::grass);
        cairo_set_line_width(cr, w * 0.08);
        cairo_stroke(cr);
    }
}

void shadow(cairo_t* cr, double w, double h) {
    softShadow(cr, w / 2, h / 2, w / 2, h / 2, 0.6);
}

Painter button(Colour face, bool pressed, double radiusFactor = 0.3) {
    return
        [=](cairo_t* cr, double w, double h) { plate(cr, w, h, pressed, face, h * radiusFactor); };
}

// Icon may be a plain function or a lambda, provided it can be called with a context, a centre and
// a radius. Icons that need more arguments are wrapped at the call site.
template <typename Icon>
Painter round(Colour face, bool pressed, Icon icon) {
    return [=](cairo_t* cr, double w, double h) { roundButton(cr, w, h, pressed, face, icon); };
}

} // namespace

void paintThunderCoin(cairo_t* cr, double w, double h) {
    // The margin is always wider than half the outline, so the rim is not cut off at any size. The
    // floors of 2 serve small pictures: at w = 56 the margin is 2 and r is 26.
    const double r = std::min(w, h) / 2 - std::max(2.0, w * 0.03);
    const double cx = w / 2, cy = h / 2;
    const double lw = std::max(2.0, w * 0.04);
    ellipse(cr, cx, cy, r, r);
    // The gradient's centre is shifted up and to the left, to agree with the small white highlight
    // painted last.
    radialGradient(cr, cx - r * 0.3, cy - r * 0.35, r * 1.3, pal::GOLD_LIGHT, pal::GOLD_DARK);
    fillOutlined(cr, lw);
    ellipse(cr, cx, cy, r * 0.78, r * 0.78);
    setColour(cr, withAlpha(pal::GOLD_DARK, 0.8));
    cairo_set_line_width(cr, lw * 0.7);
    cairo_stroke(cr);
    bolt(cr, cx, cy, r * 1.25);
    linearGradient(cr, 0, cy - r, 0, cy + r, {{0, rgb(255, 252, 220)}, {1, pal::yellow}});
    fillOutlined(cr, lw * 0.8, pal::GOLD_DARK);
    ellipse(cr, cx - r * 0.4, cy - r * 0.5, r * 0.22, r * 0.12);
    setColour(cr, {1, 1, 1, 0.5});
    cairo_fill(cr);
}

void addInterfaceFrames(std::vector<FrameSpec>& frames) {
    const auto G = SheetGroup::Gameplay;
    const auto M = SheetGroup::Menu;
    const Colour parch = pal::parchment;
    const Colour gold = pal::yellow;
    // Heads-up display and hints.
    frames.push_back({"pause_normal.png", G, 84, 88, round(parch, false, iconPause)});
    frames.push_back({"pause_pressed.png", G, 84, 88, round(parch, true, iconPause)});
    frames.push_back({"bar_progress.png", G, 400, 30, bar});
    // The 400 and 30 must stay equal to the size of bar_progress.png above, or the window and the
    // bar no longer match.
    frames.push_back({"bar_background.png", G, 440, 54,
                      [](cairo_t* cr, double w, double h) { barFrame(cr, w, h, 400, 30); }});
    frames.push_back({"line_horizontal.png", G, 900, 8,
                      [](cairo_t* cr, double w, double h) { rule(cr, w, h, false); }});
    frames.push_back({"star_full.png", G, 48, 48,
                      [](cairo_t* cr, double w, double h) { starFrame(cr, w, h, true); }});
    frames.push_back({"star_empty.png", G, 48, 48,
                      [](cairo_t* cr, double w, double h) { starFrame(cr, w, h, false); }});
    frames.push_back({"warning_yellow.png", G, 84, 76, warning});
    frames.push_back({"hand.png", G, 110, 150, hand});
    frames.push_back({"tavelorn_jump.png", G, 320, 300,
                      [](cairo_t* cr, double w, double h) { hint(cr, w, h, 0); }});
    frames.push_back({"tavelorn_slide.png", G, 320, 300,
                      [](cairo_t* cr, double w, double h) { hint(cr, w, h, 1); }});
    frames.push_back({"tavelorn_spikes.png", G, 320, 300,
                      [](cairo_t* cr, double w, double h) { hint(cr, w, h, 2); }});
    frames.push_back({"tavelorn_roll.png", G, 320, 300,
                      [](cairo_t* cr, double w, double h) { hint(cr, w, h, 3); }});

    // Menus and dialogs.
    for (bool pressed : {false, true}) {
        const std::string s = pressed ? "_pressed.png" : "_normal.png";
        frames.push_back({"button" + s, M, 360, 124, button(parch, pressed)});
        frames.push_back({"inventory" + s, M, 300, 104, button(parch, pressed)});
        frames.push_back({"menu" + s, M, 300, 104, button(rgb(232, 200, 150), pressed)});
        frames.push_back({"buy" + s, M, 240, 92, button(gold, pressed)});
        frames.push_back({"dialog" + s, M, 200, 84, button(parch, pressed)});
        frames.push_back({"close" + s, M, 124, 130, round(rgb(230, 150, 120), pressed, iconClose)});
        frames.push_back({"watch_ad" + s, M, 124, 130, round(gold, pressed, iconFilm)});
        frames.push_back({"play" + s, M, 112, 118, round(gold, pressed, iconPlay)});
        frames.push_back({"restart" + s, M, 112, 118, round(parch, pressed, iconRestart)});
        frames.push_back({"facebook" + s, M, 100, 106,
                          round(parch, pressed, [](cairo_t* cr, double x, double y, double r) {
                              iconLetter(cr, x, y, r, "f", pal::blue);
                          })});
        frames.push_back({"twitter" + s, M, 100, 106, round(parch, pressed, iconBird)});
        frames.push_back({"rate" + s, M, 100, 106, round(parch, pressed, iconTrophy)});
        frames.push_back({"settings" + s, M, 100, 106, round(parch, pressed, iconGear)});
        for (bool on : {true, false}) {
            // Here the state comes before the on or off part, as in volume_pressed_on.png, so the
            // shared suffix s does not fit. The explicit std::string is needed because two
            // character pointers cannot be added.
            frames.push_back(
                {std::string("volume_") + (pressed ? "pressed" : "normal") +
                     (on ? "_on.png" : "_off.png"),
                 M, 112, 118,
                 round(parch, pressed, [on](cairo_t* cr, double x, double y, double r) {
                     iconSpeaker(cr, x, y, r, on);
                 })});
        }
    }
    frames.push_back({"close_button.png", M, 56, 58, round(rgb(230, 150, 120), false, iconClose)});
    frames.push_back({"dialog_background.png", M, 560, 380,
                      [](cairo_t* cr, double w, double h) { panel(cr, w, h, 30); }});
    frames.push_back({"item_background.png", M, 1000, 460,
                      [](cairo_t* cr, double w, double h) { panel(cr, w, h, 36); }});
    frames.push_back({"item_box_empty.png", M, 136, 132,
                      [](cairo_t* cr, double w, double h) { itemBox(cr, w, h, false); }});
    frames.push_back({"item_box_full.png", M, 136, 132,
                      [](cairo_t* cr, double w, double h) { itemBox(cr, w, h, true); }});
    frames.push_back({"inventory_line.png", M, 550, 14, ornamentRule});
    frames.push_back({"line_vertical.png", M, 8, 300,
                      [](cairo_t* cr, double w, double h) { rule(cr, w, h, true); }});
    frames.push_back({"left.png", M, 80, 110,
                      [](cairo_t* cr, double w, double h) { iconArrow(cr, w, h, false); }});
    frames.push_back({"right.png", M, 80, 110,
                      [](cairo_t* cr, double w, double h) { iconArrow(cr, w, h, true); }});
    frames.push_back({"checkbox_normal.png", M, 100, 100,
                      [](cairo_t* cr, double w, double h) { checkbox(cr, w, h, false); }});
    // For this pair the pressed name stands for the ticked box, not for a lowered one.
    frames.push_back({"checkbox_pressed.png", M, 100, 100,
                      [](cairo_t* cr, double w, double h) { checkbox(cr, w, h, true); }});
    frames.push_back({"thunders.png", M, 64, 64, paintThunderCoin});
    frames.push_back({"thunder_price.png", M, 56, 56, paintThunderCoin});
    frames.push_back({"tavelorn_menu_shadow.png", M, 800, 160, shadow});
}

} // namespace assetgen
