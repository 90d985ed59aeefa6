/*
 * Draws the facing hero's body parts and armour with cairo. Each public function returns a region
 * name, a bounding box (left, bottom, right, top) and a painter that runs only after the function
 * has returned, so painters capture their arguments by value. The helpers paint back to front in
 * the bone's own coordinates, later shapes hiding the edges of earlier ones. Anything that grows a
 * shape must also keep it inside the box given by the public function.
 */
#include "skeletons/FrontParts.h"

#include <cmath>
#include <utility>

#include "art/Draw.h"
#include "skeletons/FrontRig.h"
#include "skeletons/PartShapes.h"

namespace assetgen::skel::front {

namespace {

using namespace draw;
namespace pal = palette;

const ItemLook& lookOf(int look) {
    // Nothing here checks the index, so callers must keep -1 out: torso(), lowerArm() and foot()
    // test for it first, while helmet() has no bare form and needs a real index.
    return itemLooks()[look];
}

// Mirrors what `paint` draws across the x axis when asked.
PartPainter flipped(bool mirrored, PartPainter paint) {
    // The returned painter owns `paint`. Save and restore keep the flip from leaking into later
    // drawing; a thumb drawn at y = -18 lands at y = 18.
    return [mirrored, paint = std::move(paint)](cairo_t* cr) {
        cairo_save(cr);
        if (mirrored) {
            cairo_scale(cr, 1, -1);
        }
        paint(cr);
        cairo_restore(cr);
    };
}

// The outline runs from the collar down the -x side, along the hem and up the other side. The two
// sides are mirror images, so a point moved on one needs its partner moved on the other.
void tunic(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_move_to(cr, -34, 292);
    cairo_curve_to(cr, -70, 290, -110, 286, -126, 266);
    cairo_curve_to(cr, -140, 246, -136, 222, -118, 206);
    cairo_curve_to(cr, -100, 150, -90, 100, -90, 60);
    cairo_curve_to(cr, -100, 20, -110, -40, -116, -96);
    cairo_curve_to(cr, -40, -104, 40, -104, 116, -96);
    cairo_curve_to(cr, 110, -40, 100, 20, 90, 60);
    cairo_curve_to(cr, 90, 100, 100, 150, 118, 206);
    cairo_curve_to(cr, 136, 222, 140, 246, 126, 266);
    cairo_curve_to(cr, 110, 286, 70, 290, 34, 292);
    cairo_curve_to(cr, 20, 270, -20, 270, -34, 292);
    cairo_close_path(cr);
    fillDown(cr, 292, -100, pal::terracotta);
    setColour(cr, withAlpha(pal::TERRACOTTA_DARK, 0.9));
    cairo_set_line_width(cr, DETAIL_WIDTH * 1.2);
    // The folds spread toward the hem: the one for 70 runs from x = 63 to x = 77. They start at y
    // = 30, just under the belt's lower edge at 34.
    for (double x : {-70.0, -24.0, 24.0, 70.0}) {
        cairo_move_to(cr, x * 0.9, 30);
        cairo_line_to(cr, x * 1.1, -94);
    }
    // These sleeve seams start on the outline's armpit points (118, 206) and share one stroke with
    // the folds.
    cairo_move_to(cr, -118, 206);
    cairo_curve_to(cr, -108, 214, -104, 232, -108, 250);
    cairo_move_to(cr, 118, 206);
    cairo_curve_to(cr, 108, 214, 104, 232, 108, 250);
    cairo_stroke(cr);
    roundedRect(cr, -94, 34, 188, 28, 6);
    setColour(cr, pal::gold);
    fillOutlined(cr, DETAIL_WIDTH);
    // The buckle comes after the belt and stands 4 units above and below it.
    roundedRect(cr, -14, 30, 28, 36, 5);
    setColour(cr, pal::GOLD_DARK);
    fillOutlined(cr, DETAIL_WIDTH);
}

// Goes over the tunic, whose hem stays visible below the leather strips. The strips reach up to y
// = 56 and are painted first, so that the breastplate, whose lower edge lies between about 43 and
// 52, hides their tops.
void cuirass(cairo_t* cr, const ItemLook& look) {
    for (int i = 0; i < 7; ++i) {
        // Strips are 28 wide at a step of 30, leaving gaps of 2; the seven run from x = -105 to
        // 103.
        const double x = -105 + i * 30;
        roundedRect(cr, x, -74, 28, 130, 7);
        setColour(cr, i % 2 ? body::leather : body::LEATHER_DARK);
        fillOutlined(cr, DETAIL_WIDTH);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, -40, 286);
    cairo_curve_to(cr, -80, 280, -104, 264, -104, 230);
    cairo_curve_to(cr, -98, 160, -92, 100, -90, 52);
    cairo_curve_to(cr, -40, 40, 40, 40, 90, 52);
    cairo_curve_to(cr, 92, 100, 98, 160, 104, 230);
    cairo_curve_to(cr, 104, 264, 80, 280, 40, 286);
    cairo_curve_to(cr, 20, 266, -20, 266, -40, 286);
    cairo_close_path(cr);
    fillMetal(cr, -60, 280, 60, 50, look);
    setColour(cr, look.trim);
    cairo_set_line_width(cr, DETAIL_WIDTH * 1.4);
    cairo_move_to(cr, 0, 236);
    cairo_line_to(cr, 0, 66);
    cairo_move_to(cr, -72, 190);
    cairo_curve_to(cr, -50, 166, -18, 164, 0, 180);
    cairo_curve_to(cr, 18, 164, 50, 166, 72, 190);
    cairo_move_to(cr, -40, 130);
    cairo_line_to(cr, 40, 130);
    cairo_move_to(cr, -36, 96);
    cairo_line_to(cr, 36, 96);
    cairo_stroke(cr);
    // The shoulder caps are centred at the rig's shoulderWidth of 118. They reach x = 164, the
    // widest part of the torso picture, whose box ends at 172.
    for (int side = -1; side <= 1; side += 2) {
        ellipse(cr, side * 118, 258, 46, 32);
        fillMetal(cr, side * 118, 290, side * 118, 226, look);
    }
    if (look.sparkles > 0) {
        // Painted last, since the trim line from y = 236 down to 66 passes through the gem's
        // centre.
        gem(cr, 0, 208, 20, look);
    }
}

// The neck and ears come before the head's ellipse, which covers the top of the neck and the inner
// halves of the ears, centred on its edge at x = 76 and -76.
void face(cairo_t* cr) {
    roundedRect(cr, -30, -26, 60, 80, 20);
    fillAcross(cr, -26, 54, body::skin);
    for (int side = -1; side <= 1; side += 2) {
        ellipse(cr, side * 76, 110, 15, 23);
        setColour(cr, body::SKIN_SHADE);
        fillOutlined(cr, DETAIL_WIDTH);
    }
    ellipse(cr, 0, 118, 76, 86);
    radialGradient(cr, -16, 140, 110, lighter(body::skin, 0.15), darker(body::skin, 0.08));
    fillOutlined(cr, OUTLINE_WIDTH);
    setColour(cr, pal::outline);
    for (int side = -1; side <= 1; side += 2) {
        ellipse(cr, side * 28, 118, 8, 11);
        cairo_fill(cr);
        // The glint is shifted by -2 in both eyes instead of being mirrored, so the light seems to
        // come from one side, the same side as the face gradient's centre.
        ellipse(cr, side * 28 - 2, 122, 2.6, 2.6);
        setColour(cr, pal::white);
        cairo_fill(cr);
        // Puts the outline colour back for the brow, for the next eye's pupil and for the nose and
        // mouth after the loop.
        setColour(cr, pal::outline);
        cairo_set_line_width(cr, DETAIL_WIDTH * 1.3);
        cairo_move_to(cr, side * 14, 140);
        cairo_line_to(cr, side * 44, 144);
        cairo_stroke(cr);
    }
    cairo_set_line_width(cr, DETAIL_WIDTH);
    cairo_move_to(cr, -6, 104);
    cairo_curve_to(cr, -8, 92, -2, 86, 8, 88);
    cairo_move_to(cr, -22, 66);
    cairo_curve_to(cr, -10, 58, 10, 58, 22, 66);
    cairo_stroke(cr);
}

void hair(cairo_t* cr) {
    // Each curl is a centre x, y and a radius. The highest ones reach 202 + 24 = 226, where the
    // hair gradient starts.
    const double curls[][3] = {{-74, 140, 20}, {-66, 168, 22}, {-44, 190, 24}, {-14, 202, 24},
                               {18, 202, 24},  {46, 190, 23},  {68, 168, 21},  {76, 142, 18}};
    cairo_new_path(cr);
    for (const auto& c : curls) {
        // Without a new sub-path, cairo_arc would draw a line from the end of the last circle to
        // the start of this one.
        cairo_new_sub_path(cr);
        cairo_arc(cr, c[0], c[1], c[2], 0, 2 * M_PI);
    }
    cairo_new_sub_path(cr);
    // This piece fills the middle between the curls. It runs counter-clockwise like the arcs; run
    // the other way, its winding would cancel theirs and leave holes where they overlap.
    cairo_move_to(cr, -76, 136);
    cairo_curve_to(cr, -40, 176, 40, 176, 76, 136);
    cairo_line_to(cr, 60, 196);
    cairo_line_to(cr, -60, 196);
    cairo_close_path(cr);
    setColour(cr, pal::outline);
    // The stroke is twice as wide as needed because the fill then covers its inner half. What
    // remains is one outline round the whole mass, with no lines between the curls.
    cairo_set_line_width(cr, OUTLINE_WIDTH * 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    linearGradient(cr, 0, 226, 0, 130, {{0, lighter(body::hair, 0.2)}, {1, body::hair}});
    cairo_fill(cr);
    cairo_new_path(cr);
    // The headband goes on last and covers the lower edge of the hair across the forehead.
    cairo_move_to(cr, -78, 150);
    cairo_curve_to(cr, -30, 172, 30, 172, 78, 150);
    cairo_line_to(cr, 76, 134);
    cairo_curve_to(cr, 30, 156, -30, 156, -76, 134);
    cairo_close_path(cr);
    setColour(cr, body::band);
    fillOutlined(cr, DETAIL_WIDTH);
}

void crestAndBowl(cairo_t* cr, const ItemLook& l) {
    // The crest sweeps over the crown to the hero's left, as on the helmet's icon.
    cairo_new_path(cr);
    // The crest is painted before the bowl, which then hides its lower edge.
    cairo_move_to(cr, -70, 196);
    cairo_curve_to(cr, -60, 270, 60, 286, 112, 244);
    cairo_curve_to(cr, 124, 262, 130, 282, 124, 300);
    cairo_curve_to(cr, 60, 320, -60, 300, -92, 214);
    cairo_close_path(cr);
    setColour(cr, l.crest);
    fillOutlined(cr, OUTLINE_WIDTH);
    setColour(cr, lighter(l.crest, 0.3));
    cairo_set_line_width(cr, DETAIL_WIDTH);
    for (int i = 0; i < 5; ++i) {
        // Each plume line starts 34 further along and 8 higher than the last, following the
        // crest's rise: from (-60, 226) to (76, 258).
        const double x = -60 + i * 34;
        cairo_move_to(cr, x, 226 + i * 8);
        cairo_line_to(cr, x + 16, 262 + i * 8);
    }
    cairo_stroke(cr);
    // Bowl and cheek guards with the T-shaped opening.
    cairo_new_path(cr);
    cairo_move_to(cr, -86, 120);
    cairo_curve_to(cr, -86, 246, 86, 246, 88, 120);
    cairo_line_to(cr, 84, 20);
    cairo_line_to(cr, 34, 8);
    cairo_line_to(cr, 28, 80);
    cairo_line_to(cr, 12, 96);
    cairo_line_to(cr, -12, 96);
    cairo_line_to(cr, -28, 80);
    cairo_line_to(cr, -34, 8);
    cairo_line_to(cr, -84, 20);
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    // The eye slit shares head()'s coordinates: the pupils at y = 118 and x = 28 and -28 fall
    // inside it. The notch between the cheek guards ends at y = 96, leaving a narrow bridge of
    // metal below the slit.
    cairo_move_to(cr, -10, 104);
    cairo_line_to(cr, -62, 112);
    cairo_line_to(cr, -62, 128);
    cairo_line_to(cr, -12, 134);
    cairo_line_to(cr, 12, 134);
    cairo_line_to(cr, 62, 128);
    cairo_line_to(cr, 62, 112);
    cairo_line_to(cr, 10, 104);
    cairo_close_path(cr);
    // The slit runs the same way round as the bowl, so the winding rule would fill it in; even-odd
    // cuts it out. The rule stays set on the context, so it goes back to winding for the shapes
    // that follow.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    fillMetal(cr, -40, 220, 60, 20, l);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    setColour(cr, l.trim);
    cairo_set_line_width(cr, DETAIL_WIDTH * 1.3);
    cairo_move_to(cr, -84, 150);
    cairo_curve_to(cr, -40, 164, 40, 164, 86, 150);
    cairo_stroke(cr);
    setColour(cr, withAlpha(pal::white, 0.45));
    ellipse(cr, -34, 196, 24, 12);
    cairo_fill(cr);
    if (l.sparkles > 0) {
        gem(cr, 0, 170, 15, l);
    }
}

void hand(cairo_t* cr) {
    // The palm starts at x = 122, before the forearm's end at 130, so no gap shows at the wrist.
    ellipse(cr, forearmLength + 22, 0, 30, 27);
    fillAcross(cr, -27, 27, body::skin);
    // The thumb lies toward the body (-y on the left-hand picture).
    cairo_new_path(cr);
    cairo_move_to(cr, forearmLength + 2, -18);
    cairo_curve_to(cr, forearmLength + 14, -34, forearmLength + 34, -32, forearmLength + 38, -20);
    setColour(cr, pal::outline);
    cairo_set_line_width(cr, DETAIL_WIDTH);
    cairo_stroke(cr);
    for (int i = 0; i < 3; ++i) {
        // The three finger lines reuse the thumb's colour and width, and end at x = 178, just
        // inside the palm's edge.
        cairo_move_to(cr, forearmLength + 38 + i * 2, 16 - i * 12);
        cairo_line_to(cr, forearmLength + 48, 12 - i * 12);
    }
    cairo_stroke(cr);
}

// Half widths of 32 at the elbow end and 28 at the wrist, against the forearm's 26 and 21, let the
// metal cover the arm's own outline.
void bracer(cairo_t* cr, const ItemLook& look) {
    cairo_new_path(cr);
    cairo_move_to(cr, 30, 32);
    cairo_line_to(cr, forearmLength - 10, 28);
    cairo_curve_to(cr, forearmLength - 2, 14, forearmLength - 2, -14, forearmLength - 10, -28);
    cairo_line_to(cr, 30, -32);
    cairo_curve_to(cr, 24, -14, 24, 14, 30, 32);
    cairo_close_path(cr);
    fillMetal(cr, 60, 32, 80, -32, look);
    setColour(cr, look.trim);
    cairo_set_line_width(cr, DETAIL_WIDTH * 2);
    for (double x : {40.0, forearmLength - 20.0}) {
        cairo_move_to(cr, x, 30);
        cairo_curve_to(cr, x + 5, 10, x + 5, -10, x, -30);
    }
    cairo_stroke(cr);
    if (look.sparkles > 0) {
        gem(cr, 76, 0, 15, look);
    } else {
        // The plain looks get three rivets at x = 62, 76 and 90, centred where the gem would sit.
        for (int i = 0; i < 3; ++i) {
            rivet(cr, 62 + i * 14, 8, 4.5, look);
        }
    }
}

void sandalFront(cairo_t* cr) {
    // The ankle is the origin, so the sole lies near y = -30. Both kinds of foot paint it last,
    // over the lower edge of the foot.
    roundedRect(cr, -42, -ankleHeight + 1, 84, 11, 5);
    setColour(cr, body::sandal);
    fillOutlined(cr, DETAIL_WIDTH);
}

// The bare foot and the boot share this outline, so changing looks alters only its colour and what
// is painted on top. The flat top at y = 6 overlaps the end of the shin.
void footShape(cairo_t* cr, Colour c) {
    cairo_new_path(cr);
    cairo_move_to(cr, -24, 6);
    cairo_curve_to(cr, -30, -6, -38, -14, -38, -22);
    cairo_curve_to(cr, -38, -32, 38, -32, 38, -22);
    cairo_curve_to(cr, 38, -14, 30, -6, 24, 6);
    cairo_close_path(cr);
    fillDown(cr, 6, -ankleHeight, c);
}

void bareFootFront(cairo_t* cr) {
    footShape(cr, body::skin);
    setColour(cr, body::strap);
    cairo_set_line_width(cr, DETAIL_WIDTH * 1.8);
    cairo_move_to(cr, -34, -16);
    cairo_line_to(cr, 34, -16);
    cairo_move_to(cr, -24, 0);
    cairo_line_to(cr, 24, 0);
    cairo_stroke(cr);
    sandalFront(cr);
}

void bootFront(cairo_t* cr, const ItemLook& look) {
    footShape(cr, body::leather);
    setColour(cr, pal::outline);
    cairo_set_line_width(cr, DETAIL_WIDTH * 0.8);
    for (int i = 0; i < 3; ++i) {
        // The laces start at y = 2, -7 and -16, and each drops 5 units toward +x.
        cairo_move_to(cr, -12, 2 - i * 9);
        cairo_line_to(cr, 12, -3 - i * 9);
    }
    cairo_stroke(cr);
    sandalFront(cr);
    // The greave over the lower shin, the wing on the outer side.
    if (look.sparkles > 0) {
        cairo_save(cr);
        // Mirrors the wing about x = 30, a point inside the greave, so the greave painted next
        // covers the wing's root.
        cairo_translate(cr, 30, 96);
        cairo_scale(cr, -1, 1);
        wing(cr, 0, 0, 84);
        cairo_restore(cr);
    }
    cairo_new_path(cr);
    // The greave reaches 150 units up the shin but belongs to the foot picture, so it follows the
    // foot bone, which frame() keeps level, and not the shin.
    cairo_move_to(cr, -32, 0);
    cairo_curve_to(cr, -38, 50, -38, 110, -32, 150);
    cairo_curve_to(cr, -12, 160, 12, 160, 32, 150);
    cairo_curve_to(cr, 38, 110, 38, 50, 32, 0);
    cairo_curve_to(cr, 12, -6, -12, -6, -32, 0);
    cairo_close_path(cr);
    fillMetal(cr, -20, 150, 30, 0, look);
    setColour(cr, look.trim);
    cairo_set_line_width(cr, DETAIL_WIDTH * 1.6);
    cairo_move_to(cr, -30, 138);
    cairo_curve_to(cr, -10, 146, 10, 146, 30, 138);
    cairo_move_to(cr, 0, 132);
    cairo_line_to(cr, 0, 14);
    cairo_stroke(cr);
    if (look.sparkles > 0) {
        gem(cr, 0, 76, 13, look);
    }
}

} // namespace

PartPicture torso(const std::string& region, int look) {
    // The tunic is painted for every look, with armour only added over it. All looks share one
    // box, sized for the shoulder caps.
    return {region, -172, -112, 172, 306, [look](cairo_t* cr) {
                tunic(cr);
                if (look >= 0) {
                    cuirass(cr, lookOf(look));
                }
            }};
}

PartPicture head(const std::string& region) {
    // The hair follows the face so that it covers the top of the skull's ellipse.
    return {region, -112, -34, 112, 236, [](cairo_t* cr) {
                face(cr);
                hair(cr);
            }};
}

PartPicture helmet(const std::string& region, int look) {
    return {region, -106, 0, 138, 320, [look](cairo_t* cr) { crestAndBowl(cr, lookOf(look)); }};
}

PartPicture upperArm(const std::string& region, bool mirrored) {
    // The box leaves 10 units round the capsule: its far end reaches UPPER_ARM_LENGTH + 26, the
    // box + 36.
    return {region, -42, -42, UPPER_ARM_LENGTH + 36, 42, flipped(mirrored, [](cairo_t* cr) {
                capsule(cr, 0, 32, UPPER_ARM_LENGTH, 26);
                fillAcross(cr, -32, 32, body::skin);
            })};
}

PartPicture lowerArm(const std::string& region, int look, bool mirrored) {
    // The elbow end has radius 26, the same as the far end of upperArm(), and is centred on the
    // joint, so the outline stays closed when the arm bends. The bracer goes on after the hand and
    // overlaps its edge.
    return {region, -34, -46, forearmLength + 60, 46, flipped(mirrored, [look](cairo_t* cr) {
                capsule(cr, 0, 26, forearmLength, 21);
                fillAcross(cr, -26, 26, body::skin);
                hand(cr);
                if (look >= 0) {
                    bracer(cr, lookOf(look));
                }
            })};
}

PartPicture thigh(const std::string& region) {
    return {region, -48, -48, THIGH_LENGTH + 40, 48, [](cairo_t* cr) {
                // The far radius of 31 matches the knee arc in shin(), for the same reason as at
                // the elbow.
                capsule(cr, 0, 40, THIGH_LENGTH, 31);
                fillAcross(cr, -40, 40, body::skin);
            }};
}

PartPicture shin(const std::string& region) {
    return {region, -40, -42, shinLength + 30, 42, [](cairo_t* cr) {
                cairo_new_path(cr);
                // A half circle round the back of the knee, then two curves that swell slightly
                // past its radius for the calf before narrowing to 22 at the ankle.
                cairo_arc(cr, 0, 0, 31, M_PI / 2, 3 * M_PI / 2);
                cairo_curve_to(cr, 40, -36, 100, -30, shinLength, -22);
                cairo_arc(cr, shinLength, 0, 22, -M_PI / 2, M_PI / 2);
                cairo_curve_to(cr, 100, 30, 40, 36, 0, 31);
                cairo_close_path(cr);
                fillAcross(cr, -34, 34, body::skin);
            }};
}

PartPicture foot(const std::string& region, int look, bool mirrored) {
    // The test for -1 must come first, as it keeps lookOf() from being called without a look.
    const bool winged = look >= 0 && lookOf(look).sparkles > 0;
    const double top = look < 0 ? 20 : winged ? 184 : 166;
    // The wing is on the outer side: +x for the left foot, -x once mirrored.
    const double outer = winged ? 112 : 48;
    // With a wing the box is -48 to 112 for the left foot and -112 to 48 once mirrored; without
    // one it is -48 to 48 for both.
    const double x0 = mirrored ? -outer : -48;
    const double x1 = mirrored ? 48 : outer;
    return {region, x0, -ankleHeight - 12, x1, top, [look, mirrored](cairo_t* cr) {
                cairo_save(cr);
                if (mirrored) {
                    // Feet stand upright in their frame, so they mirror in x; flipped() mirrors in
                    // y, which suits limbs lying along +x.
                    cairo_scale(cr, -1, 1);
                }
                if (look < 0) {
                    bareFootFront(cr);
                } else {
                    bootFront(cr, lookOf(look));
                }
                cairo_restore(cr);
            }};
}

PartPicture sparkle(const std::string& region) {
    return {region, -130, -130, 130, 130, [](cairo_t* cr) {
                // The glow fades to full transparency at radius 125, where the disc ends, so it
                // shows no rim.
                radialGradient(cr, 0, 0, 125, rgb(255, 236, 130, 0.55), rgb(255, 236, 130, 0));
                cairo_arc(cr, 0, 0, 125, 0, 2 * M_PI);
                cairo_fill(cr);
                const double stars[][3] = {
                    {0, 0, 60}, {-78, 52, 30}, {82, 40, 34}, {-60, -70, 26}, {70, -66, 22}};
                for (const auto& s : stars) {
                    // Each star is painted twice, gold with a dark edge and then a white core at
                    // half the size: for radius 60, a core of 30. The tip furthest out is at x =
                    // 82 + 34 = 116, inside the box of 130.
                    star(cr, s[0], s[1], s[2], s[2] * 0.22, 4);
                    setColour(cr, pal::GOLD_LIGHT);
                    fillOutlined(cr, DETAIL_WIDTH * 0.8, pal::GOLD_DARK);
                    star(cr, s[0], s[1], s[2] * 0.5, s[2] * 0.1, 4);
                    setColour(cr, pal::white);
                    cairo_fill(cr);
                }
            }};
}

} // namespace assetgen::skel::front
