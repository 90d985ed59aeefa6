/*
 * Describes the body parts and armour of a figure seen from the side, facing +x, as pictures for
 * an atlas. The public functions paint nothing themselves: they return a box in the part's own
 * frame and a painter that runs later, which is why look is captured by value. A painter works
 * from back to front, body first and armour over it, using the helpers above. The box sets the
 * canvas size, so a change to a shape that makes it larger also needs a larger box, with room for
 * half the outline width.
 */
#include "skeletons/ProfileParts.h"

#include <cmath>

#include "art/Draw.h"
#include "skeletons/PartShapes.h"
#include "skeletons/ProfileRig.h"

namespace assetgen::skel::profile {

namespace {

using namespace draw;
namespace pal = palette;

// The index is used as it comes, so look must be a valid position in itemLooks(). A negative look
// means an unarmoured part, and callers that allow it test for it before they get here.
const ItemLook& lookOf(int look) {
    return itemLooks()[look];
}

// The tunic's short sleeve over the top of the upper arm.
void sleeve(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_move_to(cr, -8, 26);
    cairo_line_to(cr, 36, 25);
    cairo_curve_to(cr, 42, 10, 42, -10, 36, -24);
    cairo_line_to(cr, -8, -26);
    // Runs clockwise from about -107 to -253 degrees, through the side facing away from the elbow.
    // It starts near (-8, -25) and ends near (-8, 25), so it meets the straight edges and forms
    // the round shoulder cap.
    cairo_arc_negative(cr, 0, 0, 26, -M_PI / 2 - 0.3, -3 * M_PI / 2 + 0.3);
    cairo_close_path(cr);
    fillAcross(cr, -26, 26, pal::terracotta);
    cairo_move_to(cr, 30, 22);
    cairo_line_to(cr, 34, -20);
    setColour(cr, pal::gold);
    cairo_set_line_width(cr, DETAIL_WIDTH * 1.4);
    cairo_stroke(cr);
}

void fist(cairo_t* cr) {
    // Reaches forearmLength + 37, and half of the 9 unit outline brings that to 41.5; the box in
    // lowerArm ends at forearmLength + 44.
    ellipse(cr, forearmLength + 16, 2, 21, 19);
    fillAcross(cr, -19, 21, body::skin);
    // Knuckle creases on the front (+y), the thumb along the top.
    setColour(cr, withAlpha(pal::outline, 0.7));
    cairo_set_line_width(cr, DETAIL_WIDTH * 0.8);
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, forearmLength + 20 + i * 6, 18);
        cairo_line_to(cr, forearmLength + 18 + i * 6, 9);
    }
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, forearmLength + 4, 14);
    cairo_curve_to(cr, forearmLength + 14, 24, forearmLength + 26, 20, forearmLength + 28, 10);
    cairo_stroke(cr);
}

void bracer(cairo_t* cr, const ItemLook& look) {
    // A cuff round the forearmLength, flared at the wrist, with trim bands and rivets.
    cairo_new_path(cr);
    cairo_move_to(cr, 26, 22);
    cairo_line_to(cr, forearmLength - 4, 20);
    cairo_curve_to(cr, forearmLength + 2, 10, forearmLength + 2, -10, forearmLength - 4, -20);
    cairo_line_to(cr, 26, -22);
    cairo_curve_to(cr, 22, -10, 22, 10, 26, 22);
    cairo_close_path(cr);
    fillMetal(cr, 40, 22, 60, -22, look);
    setColour(cr, look.trim);
    cairo_set_line_width(cr, DETAIL_WIDTH * 1.6);
    for (double x : {34.0, forearmLength - 12.0}) {
        cairo_move_to(cr, x, 20);
        cairo_curve_to(cr, x + 4, 8, x + 4, -8, x, -20);
    }
    cairo_stroke(cr);
    // The gem sits at x = 57, the place of the middle one of the three rivets at 46, 57 and 68, so
    // a look shows one or the other.
    if (look.sparkles > 0) {
        gem(cr, 57, 2, 11, look);
    } else {
        for (int i = 0; i < 3; ++i) {
            rivet(cr, 46 + i * 11, 6, 3.2, look);
        }
    }
}

void sandal(cairo_t* cr) {
    // The sole sticks out 4 units beyond heel and toe and its top edge lies at -sole + 8. The foot
    // outlines end at -sole + 7, so the two overlap by one unit and no gap opens between them.
    roundedRect(cr, heel - 4, -sole, toe - heel + 8, 8, 4);
    setColour(cr, body::sandal);
    fillOutlined(cr, DETAIL_WIDTH * 1.2);
}

void bareFoot(cairo_t* cr) {
    // Heel, sole and toes, then the ankle knob.
    cairo_new_path(cr);
    cairo_move_to(cr, -6, 14);
    cairo_curve_to(cr, -20, 12, heel - 2, -4, heel + 2, -sole + 7);
    cairo_line_to(cr, toe - 4, -sole + 7);
    cairo_curve_to(cr, toe + 4, -sole + 8, toe + 4, -4, toe - 6, -3);
    cairo_curve_to(cr, 40, 0, 24, 6, 14, 14);
    cairo_close_path(cr);
    fillDown(cr, 16, -sole, body::skin);
    // Straps over the foot and round the ankle.
    setColour(cr, body::strap);
    cairo_set_line_width(cr, DETAIL_WIDTH * 1.5);
    cairo_move_to(cr, 30, 4);
    cairo_line_to(cr, 34, -sole + 8);
    cairo_move_to(cr, 10, 12);
    cairo_line_to(cr, 14, -sole + 8);
    cairo_move_to(cr, -14, 10);
    cairo_line_to(cr, 14, 12);
    cairo_stroke(cr);
    // Painted last so that it covers the lower edge of the foot and the ends of the straps.
    sandal(cr);
}

void greave(cairo_t* cr, const ItemLook& look) {
    // The shin guard rising from the ankle, over a leather boot top.
    cairo_new_path(cr);
    cairo_move_to(cr, -20, 2);
    cairo_curve_to(cr, -24, 30, -22, 56, -18, 80);
    cairo_curve_to(cr, -6, 86, 8, 86, 20, 80);
    cairo_curve_to(cr, 24, 56, 24, 30, 22, 6);
    cairo_curve_to(cr, 8, 0, -8, 0, -20, 2);
    cairo_close_path(cr);
    fillMetal(cr, 14, 80, -14, 4, look);
    setColour(cr, look.trim);
    cairo_set_line_width(cr, DETAIL_WIDTH * 1.4);
    cairo_move_to(cr, -17, 72);
    cairo_curve_to(cr, -6, 77, 6, 77, 17, 72);
    cairo_move_to(cr, 2, 70);
    cairo_line_to(cr, 2, 12);
    cairo_stroke(cr);
    // The wing reaches above the guard: its longest feather ends near y = 50 + 62 * sin(118
    // degrees), about 105. The box in foot is taller and reaches further back for looks with
    // sparkles, and must follow any change here.
    if (look.sparkles > 0) {
        wing(cr, -14, 50, 62);
        gem(cr, 8, 44, 9, look);
    }
}

void boot(cairo_t* cr, const ItemLook& look) {
    // A laced leather foot under the greave.
    cairo_new_path(cr);
    cairo_move_to(cr, -18, 16);
    cairo_curve_to(cr, -22, 10, heel - 2, -4, heel + 2, -sole + 7);
    cairo_line_to(cr, toe - 4, -sole + 7);
    cairo_curve_to(cr, toe + 4, -sole + 8, toe + 4, -2, toe - 8, 0);
    cairo_curve_to(cr, 40, 4, 28, 10, 18, 16);
    cairo_close_path(cr);
    fillDown(cr, 16, -sole, body::leather);
    setColour(cr, pal::outline);
    cairo_set_line_width(cr, DETAIL_WIDTH * 0.8);
    for (int i = 0; i < 3; ++i) {
        // The laces start at (22, 10), (31, 7) and (40, 4), stepping down with the slope of the
        // instep.
        cairo_move_to(cr, 22 + i * 9, 10 - i * 3);
        cairo_line_to(cr, 30 + i * 9, -sole + 10);
    }
    cairo_stroke(cr);
    sandal(cr);
    // The greave goes on last because its lower edge has to hide the top of the leather foot.
    greave(cr, look);
}

void tunic(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_move_to(cr, -30, 170);
    cairo_curve_to(cr, -44, 140, -42, 70, -38, 24);
    cairo_curve_to(cr, -44, -10, -50, -40, -54, -64);
    cairo_curve_to(cr, -10, -70, 20, -70, 56, -62);
    cairo_curve_to(cr, 50, -30, 44, 0, 40, 24);
    cairo_curve_to(cr, 46, 60, 54, 100, 50, 138);
    cairo_curve_to(cr, 46, 156, 38, 166, 28, 172);
    cairo_curve_to(cr, 10, 178, -14, 178, -30, 170);
    cairo_close_path(cr);
    fillDown(cr, 176, -66, pal::terracotta);
    // Folds of the skirt and the gold belt.
    setColour(cr, withAlpha(pal::TERRACOTTA_DARK, 0.9));
    cairo_set_line_width(cr, DETAIL_WIDTH);
    // The folds spread towards the hem: the one for x = 30 runs from 24 at the top to 31.5 at the
    // bottom.
    for (double x : {-28.0, 2.0, 30.0}) {
        cairo_move_to(cr, x * 0.8, -4);
        cairo_line_to(cr, x * 1.05, -60);
    }
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, -40, 2);
    cairo_line_to(cr, 42, 4);
    cairo_line_to(cr, 41, 20);
    cairo_line_to(cr, -38, 20);
    cairo_close_path(cr);
    setColour(cr, pal::gold);
    fillOutlined(cr, DETAIL_WIDTH);
}

void cuirass(cairo_t* cr, const ItemLook& look) {
    // Leather strips hanging from the waist over the skirt.
    for (int i = 0; i < 5; ++i) {
        // Strips 18 wide every 20 units leave gaps of 2, from x = -44 to 54. They reach up to y =
        // 22, above the lower edge of the breastplate, which is painted afterwards and hides their
        // upper ends. At the bottom they stop at -50, so the hem of the tunic still shows below
        // them.
        const double x = -44 + i * 20;
        roundedRect(cr, x, -50, 18, 72, 5);
        setColour(cr, i % 2 ? body::leather : body::LEATHER_DARK);
        fillOutlined(cr, DETAIL_WIDTH);
    }
    // The muscled breastplate.
    cairo_new_path(cr);
    cairo_move_to(cr, -34, 172);
    cairo_curve_to(cr, -48, 140, -46, 70, -44, 14);
    cairo_curve_to(cr, -10, 6, 20, 6, 48, 14);
    cairo_curve_to(cr, 52, 50, 60, 92, 58, 130);
    cairo_curve_to(cr, 54, 152, 44, 168, 32, 176);
    cairo_curve_to(cr, 10, 182, -14, 182, -34, 172);
    cairo_close_path(cr);
    fillMetal(cr, 20, 170, -30, 10, look);
    setColour(cr, look.trim);
    cairo_set_line_width(cr, DETAIL_WIDTH * 1.2);
    cairo_move_to(cr, 14, 118);
    cairo_curve_to(cr, 30, 100, 46, 98, 56, 106);
    cairo_move_to(cr, 30, 80);
    cairo_curve_to(cr, 40, 70, 46, 56, 44, 30);
    cairo_move_to(cr, -44, 24);
    cairo_curve_to(cr, -10, 16, 20, 16, 47, 24);
    cairo_stroke(cr);
    // A shoulder guard over the top of the arm.
    ellipse(cr, -6, 150, 38, 22);
    fillMetal(cr, -6, 172, -6, 128, look);
    if (look.sparkles > 0) {
        gem(cr, 40, 138, 13, look);
    }
}

void neckAndFace(cairo_t* cr) {
    roundedRect(cr, -18, -22, 40, 66, 14);
    fillAcross(cr, -22, 44, body::skin);
    ellipse(cr, 4, 76, 50, 53);
    linearGradient(cr, 50, 110, -40, 30,
                   {{0, lighter(body::skin, 0.15)}, {1, darker(body::skin, 0.1)}});
    fillOutlined(cr, OUTLINE_WIDTH);
    // Nose, eye, brow, mouth and ear.
    cairo_new_path(cr);
    cairo_move_to(cr, 48, 80);
    cairo_curve_to(cr, 60, 70, 64, 62, 52, 58);
    setColour(cr, body::skin);
    // The nose path is left open. Filling closes it implicitly and covers the face outline behind
    // it, while the stroke draws just the profile and puts no line between nose and cheek.
    cairo_fill_preserve(cr);
    setColour(cr, pal::outline);
    cairo_set_line_width(cr, DETAIL_WIDTH * 1.2);
    cairo_stroke(cr);
    ellipse(cr, 33, 84, 5.5, 7);
    // Uses the outline colour set for the nose, as do the brow and mouth below.
    cairo_fill(cr);
    cairo_move_to(cr, 24, 98);
    cairo_line_to(cr, 44, 96);
    cairo_move_to(cr, 32, 42);
    cairo_line_to(cr, 46, 44);
    cairo_stroke(cr);
    ellipse(cr, -8, 74, 11, 15);
    setColour(cr, body::SKIN_SHADE);
    fillOutlined(cr, DETAIL_WIDTH);
}

} // namespace

PartPicture upperArm(const std::string& region) {
    // The box follows the widest layer: the sleeve's cap has radius 26, which with half the
    // outline makes 30.5, inside the 34 units left around the shoulder. At the elbow 18 + 4.5
    // stays inside 26.
    return {region, -34, -34, UPPER_ARM_LENGTH + 26, 34, [](cairo_t* cr) {
                capsule(cr, 0, 22, UPPER_ARM_LENGTH, 18);
                fillAcross(cr, -22, 22, body::skin);
                sleeve(cr);
            }};
}

PartPicture lowerArm(const std::string& region, int look) {
    return {region, -26, -30, forearmLength + 44, 30, [look](cairo_t* cr) {
                capsule(cr, 0, 18, forearmLength, 14);
                fillAcross(cr, -18, 18, body::skin);
                // The fist comes before the bracer, so the flared cuff lies over the heel of the
                // hand.
                fist(cr);
                if (look >= 0) {
                    bracer(cr, lookOf(look));
                }
            }};
}

PartPicture thigh(const std::string& region) {
    return {region, -36, -36, THIGH_LENGTH + 30, 36, [](cairo_t* cr) {
                capsule(cr, 0, 28, THIGH_LENGTH, 22);
                fillAcross(cr, -28, 28, body::skin);
            }};
}

PartPicture shin(const std::string& region) {
    return {region, -30, -38, shinLength + 24, 30, [](cairo_t* cr) {
                // Straight in front, the calf swelling behind.
                cairo_new_path(cr);
                // A quarter circle round the knee, from (0, 22) to (-22, 0). The curves then
                // follow the back of the leg on the -y side, where the calf comes to about y =
                // -28, and the half circle at the ankle leads to the straight front edge.
                cairo_arc(cr, 0, 0, 22, M_PI / 2, M_PI);
                cairo_curve_to(cr, -10, -28, 40, -34, 80, -22);
                cairo_curve_to(cr, 110, -16, shinLength - 6, -15, shinLength, -15);
                cairo_arc(cr, shinLength, 0, 15, -M_PI / 2, M_PI / 2);
                cairo_line_to(cr, 0, 22);
                cairo_close_path(cr);
                fillAcross(cr, -30, 22, body::skin);
                // The knee's crease.
                cairo_move_to(cr, 8, 14);
                cairo_curve_to(cr, 14, 8, 16, 0, 14, -6);
                setColour(cr, withAlpha(pal::outline, 0.6));
                cairo_set_line_width(cr, DETAIL_WIDTH * 0.8);
                cairo_stroke(cr);
            }};
}

PartPicture foot(const std::string& region, int look) {
    // A bare foot ends at the ankle, a greave rises to about 89 with its outline, and the wing
    // needs still more height. The test for a negative look has to come first, because lookOf
    // would index with it.
    const double top = look >= 0 ? (lookOf(look).sparkles > 0 ? 112 : 92) : 26;
    const double back = look >= 0 && lookOf(look).sparkles > 0 ? -90 : heel - 14;
    return {region, back, -sole - 8, toe + 14, top, [look](cairo_t* cr) {
                if (look < 0) {
                    bareFoot(cr);
                } else {
                    boot(cr, lookOf(look));
                }
            }};
}

PartPicture torso(const std::string& region, int look) {
    // The tunic is painted for armoured looks too, since its skirt shows under the cuirass. The
    // box is the same for all looks, so changing armour does not change the picture's size.
    return {region, -66, -76, 72, 192, [look](cairo_t* cr) {
                tunic(cr);
                if (look >= 0) {
                    cuirass(cr, lookOf(look));
                }
            }};
}

PartPicture head(const std::string& region) {
    return {region, -76, -30, 72, 140, [](cairo_t* cr) {
                neckAndFace(cr);
                // Short curls over the back and the crown.
                const double curls[][3] = {{-46, 56, 17},  {-50, 80, 18}, {-40, 104, 19},
                                           {-18, 120, 19}, {6, 126, 18},  {28, 120, 16},
                                           {42, 108, 12},  {-30, 40, 14}};
                cairo_new_path(cr);
                for (const auto& c : curls) {
                    // Without a new sub-path cairo would draw a line from the end of one curl to
                    // the start of the next.
                    cairo_new_sub_path(cr);
                    cairo_arc(cr, c[0], c[1], c[2], 0, 2 * M_PI);
                }
                cairo_new_sub_path(cr);
                cairo_move_to(cr, -40, 40);
                cairo_line_to(cr, -20, 110);
                cairo_line_to(cr, 30, 110);
                cairo_line_to(cr, -2, 60);
                cairo_close_path(cr);
                cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
                setColour(cr, pal::outline);
                cairo_set_line_width(cr, OUTLINE_WIDTH * 2);
                cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
                // Stroked at double width before the fill, which then paints over the inner half.
                // About 9 units of outline remain outside the hair, and most of the lines between
                // neighbouring curls disappear.
                cairo_stroke_preserve(cr);
                linearGradient(cr, 0, 140, 0, 30, {{0, lighter(body::hair, 0.2)}, {1, body::hair}});
                cairo_fill(cr);
                // The headband, its ends flying behind.
                cairo_new_path(cr);
                cairo_move_to(cr, 50, 104);
                cairo_curve_to(cr, 20, 110, -20, 108, -52, 94);
                cairo_line_to(cr, -50, 80);
                cairo_curve_to(cr, -20, 94, 20, 96, 52, 90);
                cairo_close_path(cr);
                setColour(cr, body::band);
                fillOutlined(cr, DETAIL_WIDTH);
                polygon(cr, {-50, 90, -72, 100, -66, 84, -74, 70, -48, 82});
                setColour(cr, darker(body::band, 0.1));
                fillOutlined(cr, DETAIL_WIDTH);
            }};
}

PartPicture helmet(const std::string& region, int look) {
    return {region, -112, -4, 84, 214, [look](cairo_t* cr) {
                const ItemLook& l = lookOf(look);
                // The horsehair crest arching from the brow to the nape, on its stalk.
                roundedRect(cr, -6, 132, 16, 22, 4);
                fillMetal(cr, -6, 154, 10, 132, l, DETAIL_WIDTH);
                const auto crest = [cr] {
                    cairo_new_path(cr);
                    cairo_move_to(cr, 46, 142);
                    cairo_curve_to(cr, 36, 212, -74, 214, -106, 110);
                    cairo_curve_to(cr, -98, 102, -86, 100, -78, 106);
                    cairo_curve_to(cr, -58, 166, 6, 172, 22, 140);
                    cairo_curve_to(cr, 28, 134, 40, 134, 46, 142);
                    cairo_close_path(cr);
                };
                crest();
                linearGradient(cr, 0, 200, 0, 110,
                               {{0, lighter(l.crest, 0.08)}, {1, darker(l.crest, 0.18)}});
                fillOutlined(cr, OUTLINE_WIDTH);
                crest();
                // Keeps the hair strands inside the crest. cairo_clip uses up the path, so it is
                // laid afresh just before.
                cairo_clip(cr);
                setColour(cr, withAlpha(lighter(l.crest, 0.45), 0.8));
                cairo_set_line_width(cr, DETAIL_WIDTH * 0.9);
                for (int i = 0; i < 5; ++i) {
                    // Spreads the strands from the outer edge inwards: the first starts at (40,
                    // 147.6) with its control points near y = 188, the last at (16, 152.1) with
                    // them near 164.
                    const double r = 0.2 + i * 0.14;
                    cairo_move_to(cr, 40 - 6 * i, 146 + 8 * r);
                    cairo_curve_to(cr, 30 - 4 * i, 196 - 44 * r, -66 + 8 * i, 198 - 44 * r,
                                   -96 + 4 * i, 112 + 4 * i);
                }
                cairo_stroke(cr);
                // The shell lies mostly outside the crest and would be cut off if the clip stayed
                // on.
                cairo_reset_clip(cr);
                // Bowl, neck guard and cheek guard; the nose guard in front of the eye.
                const auto shell = [cr] {
                    cairo_new_path(cr);
                    cairo_move_to(cr, 56, 106);
                    cairo_curve_to(cr, 52, 142, 20, 146, -8, 142);
                    cairo_curve_to(cr, -42, 138, -64, 114, -62, 84);
                    cairo_curve_to(cr, -60, 56, -66, 34, -80, 18);
                    cairo_curve_to(cr, -60, 12, -38, 16, -20, 22);
                    cairo_line_to(cr, 16, 16);
                    cairo_curve_to(cr, 34, 16, 46, 20, 52, 30);
                    cairo_line_to(cr, 58, 56);
                    cairo_line_to(cr, 66, 60);
                    cairo_curve_to(cr, 68, 76, 66, 94, 62, 100);
                    cairo_close_path(cr);
                };
                const auto eye = [cr] {
                    cairo_new_sub_path(cr);
                    cairo_move_to(cr, 16, 88);
                    cairo_curve_to(cr, 26, 100, 46, 100, 56, 94);
                    cairo_line_to(cr, 56, 76);
                    cairo_curve_to(cr, 44, 74, 26, 76, 16, 88);
                    cairo_close_path(cr);
                };
                shell();
                // Adds the eye opening to the shell's path instead of replacing it, since eye
                // starts a sub-path and not a new path. With the even-odd rule the area inside
                // both outlines stays unpainted, and the face underneath shows through.
                eye();
                cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
                linearGradient(
                    cr, 30, 146, -30, 16,
                    {{0, lighter(l.metal, 0.4)}, {0.45, l.metal}, {1, darker(l.metal, 0.28)}});
                cairo_fill(cr);
                // Restored because the fill rule stays on the context and would affect later
                // fills.
                cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
                // Brow ridge and the cheek guard's edge.
                setColour(cr, l.trim);
                cairo_set_line_width(cr, DETAIL_WIDTH * 1.3);
                cairo_move_to(cr, 58, 108);
                cairo_curve_to(cr, 30, 116, -24, 114, -62, 92);
                cairo_move_to(cr, 8, 22);
                cairo_curve_to(cr, 0, 44, 2, 66, 12, 84);
                cairo_stroke(cr);
                // Outlined after the trim, so that the dark edge covers the ends of the brow
                // ridge.
                shell();
                setColour(cr, pal::outline);
                cairo_set_line_width(cr, OUTLINE_WIDTH);
                cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
                cairo_stroke(cr);
                // The stroke above has cleared the shell's path, so this one draws the eye opening
                // alone, with the thinner line.
                eye();
                cairo_set_line_width(cr, DETAIL_WIDTH);
                cairo_stroke(cr);
                setColour(cr, withAlpha(pal::white, 0.45));
                ellipse(cr, -4, 126, 22, 9);
                cairo_fill(cr);
                if (l.sparkles > 0) {
                    gem(cr, 34, 118, 11, l);
                }
            }};
}

// Joins head and helmet in one picture whose box encloses both: x from -112 to 84 and y from -30
// to 214. The painter holds copies of the two pictures, so it stays usable after this function
// returns. look must be a valid index, as helmet has no bare form.
PartPicture helmetedHead(const std::string& region, int look) {
    const PartPicture under = head("");
    const PartPicture over = helmet("", look);
    return {region,
            std::min(under.x0, over.x0),
            std::min(under.y0, over.y0),
            std::max(under.x1, over.x1),
            std::max(under.y1, over.y1),
            [under, over](cairo_t* cr) {
                // The head goes first so that it shows through the eye opening. Both share one
                // context without a save and restore, so drawing state set by the head, such as
                // its round line join, carries over into the helmet.
                under.paint(cr);
                over.paint(cr);
            }};
}

} // namespace assetgen::skel::profile
