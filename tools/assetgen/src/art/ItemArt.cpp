/*
 * Paints the equipment pictures, one for each pairing of an item shape with a quality look.
 * addItemFrames crosses the four shape functions with the table from itemLooks and appends a frame
 * for each pair, whose painter lays down the glow, then the item, then the sparkles. The shapes
 * are fixed outlines in fractions of the canvas; the look supplies the colours, and its sparkle
 * count also decides whether an item gets a gem. The painters keep references into the look table,
 * so that table has to outlive them.
 */
#include "art/ItemArt.h"

#include <cmath>
#include <string>

#include "art/Draw.h"
#include "art/ItemLook.h"

namespace assetgen {

namespace {

using namespace draw;
namespace pal = palette;

using Quality = ItemLook;

constexpr double line = 4;

void glow(cairo_t* cr, double w, double h, const Quality& q) {
    // A look with zero alpha has no halo, as with the normal one, and its picture keeps a clear
    // background.
    if (q.glow.a <= 0) {
        return;
    }
    ellipse(cr, w / 2, h / 2, w * 0.48, h * 0.48);
    // The halo fades to the same colour at zero alpha exactly on the ellipse's edge, so no rim
    // shows. One radius taken from w serves both directions, which matches the ellipse on square
    // canvases such as the 180 x 180 used here.
    radialGradient(cr, w / 2, h / 2, w * 0.48, q.glow, withAlpha(q.glow, 0));
    cairo_fill(cr);
}

void gem(cairo_t* cr, double x, double y, double r, const Quality& q) {
    // A diamond 2r high and 1.6r wide. Its gradient runs corner to corner, light at the upper left
    // and dark at the lower right.
    polygon(cr, {x, y - r, x + r * 0.8, y, x, y + r, x - r * 0.8, y});
    linearGradient(cr, x - r, y - r, x + r, y + r,
                   {{0, lighter(q.gem, 0.5)}, {1, darker(q.gem, 0.3)}});
    fillOutlined(cr, line * 0.6);
}

void sparkles(cairo_t* cr, double w, double h, const Quality& q) {
    const double spots[][2] = {{0.18, 0.2}, {0.82, 0.25}, {0.85, 0.78}, {0.15, 0.8}, {0.5, 0.1}};
    // The count indexes the table directly, so a look may ask for 0 to 5 sparkles. The order of
    // the spots matters too: a count of 2 uses the first two, near the upper left and upper right
    // corners.
    for (int i = 0; i < q.sparkles; ++i) {
        star(cr, w * spots[i][0], h * spots[i][1], w * 0.05, w * 0.012, 4);
        setColour(cr, {1, 1, 0.9, 0.95});
        cairo_fill(cr);
    }
}

void metalFill(cairo_t* cr, double y0, double y1, const Quality& q) {
    // Works on the path the caller has just built. y0 and y1 should be the top and bottom of that
    // shape, or the light-to-dark sweep is cut short.
    fillGradientOutlined(cr, y0, y1, lighter(q.metal, 0.35), darker(q.metal, 0.25), line);
}

void chest(cairo_t* cr, double w, double h, const Quality& q) {
    // A muscled cuirass with shoulder guards and a belt of leather strips.
    for (int i = 0; i < 5; ++i) {
        // The strips are painted first so that the lower edge of the cuirass covers their tops:
        // they begin at 0.72h and the metal reaches down to between 0.76h and 0.8h.
        roundedRect(cr, w * (0.27 + i * 0.095), h * 0.72, w * 0.08, h * 0.18, 3);
        setColour(cr, i % 2 ? rgb(140, 90, 50) : rgb(120, 76, 40));
        fillOutlined(cr, line * 0.7);
    }
    // The outline runs clockwise from the left of the neckline. Its points mirror each other about
    // 0.5w, such as 0.22 and 0.78, so a change on one side needs its twin on the other.
    cairo_move_to(cr, w * 0.3, h * 0.2);
    cairo_curve_to(cr, w * 0.4, h * 0.28, w * 0.6, h * 0.28, w * 0.7, h * 0.2);
    cairo_line_to(cr, w * 0.78, h * 0.3);
    cairo_curve_to(cr, w * 0.74, h * 0.5, w * 0.76, h * 0.65, w * 0.72, h * 0.76);
    cairo_curve_to(cr, w * 0.6, h * 0.8, w * 0.4, h * 0.8, w * 0.28, h * 0.76);
    cairo_curve_to(cr, w * 0.24, h * 0.65, w * 0.26, h * 0.5, w * 0.22, h * 0.3);
    cairo_close_path(cr);
    metalFill(cr, h * 0.2, h * 0.8, q);
    setColour(cr, withAlpha(q.trim, 0.9));
    cairo_set_line_width(cr, line * 0.7);
    cairo_move_to(cr, w * 0.5, h * 0.3);
    cairo_line_to(cr, w * 0.5, h * 0.72);
    cairo_move_to(cr, w * 0.34, h * 0.45);
    cairo_curve_to(cr, w * 0.4, h * 0.5, w * 0.46, h * 0.48, w * 0.5, h * 0.44);
    cairo_curve_to(cr, w * 0.54, h * 0.48, w * 0.6, h * 0.5, w * 0.66, h * 0.45);
    cairo_stroke(cr);
    for (int side = -1; side <= 1; side += 2) {
        // The guards sit at 0.23w and 0.77w. The gradient limits below are the ellipse's own top
        // and bottom, 0.27h less and plus 0.08h.
        ellipse(cr, w * (0.5 + side * 0.27), h * 0.27, w * 0.11, h * 0.08);
        metalFill(cr, h * 0.19, h * 0.35, q);
    }
    // Any sparkle count above zero also marks the item as set with a gem. It goes on last, over
    // the trim lines.
    if (q.sparkles > 0) {
        gem(cr, w * 0.5, h * 0.36, w * 0.06, q);
    }
}

void head(cairo_t* cr, double w, double h, const Quality& q) {
    // A Corinthian helmet with a crest; the crest colour follows the quality.
    cairo_move_to(cr, w * 0.3, h * 0.3);
    cairo_curve_to(cr, w * 0.35, h * 0.05, w * 0.75, h * 0.05, w * 0.8, h * 0.25);
    cairo_curve_to(cr, w * 0.9, h * 0.2, w * 0.92, h * 0.12, w * 0.9, h * 0.08);
    cairo_curve_to(cr, w * 0.6, h * 0.0, w * 0.3, h * 0.05, w * 0.25, h * 0.3);
    cairo_close_path(cr);
    setColour(cr, q.crest);
    fillOutlined(cr, line);
    cairo_move_to(cr, w * 0.25, h * 0.45);
    cairo_curve_to(cr, w * 0.25, h * 0.18, w * 0.75, h * 0.15, w * 0.78, h * 0.45);
    cairo_line_to(cr, w * 0.76, h * 0.82);
    cairo_line_to(cr, w * 0.6, h * 0.88);
    // From here the outline cuts the face opening: up the inside of one cheek piece to a peak at
    // 0.55h and down the other.
    cairo_line_to(cr, w * 0.58, h * 0.62);
    cairo_line_to(cr, w * 0.5, h * 0.55);
    cairo_line_to(cr, w * 0.42, h * 0.62);
    cairo_line_to(cr, w * 0.4, h * 0.88);
    cairo_line_to(cr, w * 0.26, h * 0.82);
    cairo_close_path(cr);
    metalFill(cr, h * 0.18, h * 0.88, q);
    // Eye slits.
    for (int side = -1; side <= 1; side += 2) {
        polygon(cr, {w * (0.5 + side * 0.04), h * 0.5, w * (0.5 + side * 0.2), h * 0.44,
                     w * (0.5 + side * 0.2), h * 0.5, w * (0.5 + side * 0.06), h * 0.56});
        setColour(cr, pal::outline);
        cairo_fill(cr);
    }
    setColour(cr, withAlpha(pal::white, 0.45));
    ellipse(cr, w * 0.4, h * 0.3, w * 0.07, h * 0.04);
    cairo_fill(cr);
    if (q.sparkles > 0) {
        gem(cr, w * 0.5, h * 0.32, w * 0.05, q);
    }
}

void wrist(cairo_t* cr, double w, double h, const Quality& q) {
    // A bracer lying at a slant: a cuff open at both ends, bands and rivets on its face.
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    // Negative angles turn counter-clockwise on screen, so the right end rises by about 29
    // degrees. Everything up to the restore is laid out along a level bracer centred on the
    // origin.
    cairo_rotate(cr, -0.5);
    const double len = w * 0.62, r = h * 0.2;
    // The far end goes under the shell, whose right edge bulges by the same 0.45r: three quarters
    // of its 0.6r control offset.
    ellipse(cr, len / 2, 0, r * 0.45, r);
    setColour(cr, darker(q.metal, 0.5));
    fillOutlined(cr, line);
    cairo_move_to(cr, -len / 2, -r * 0.85);
    cairo_line_to(cr, len / 2, -r);
    cairo_curve_to(cr, len / 2 + r * 0.6, -r * 0.6, len / 2 + r * 0.6, r * 0.6, len / 2, r);
    cairo_line_to(cr, -len / 2, r * 0.85);
    cairo_curve_to(cr, -len / 2 + r * 0.55, r * 0.5, -len / 2 + r * 0.55, -r * 0.5, -len / 2,
                   -r * 0.85);
    cairo_close_path(cr);
    metalFill(cr, -r, r, q);
    // The near opening is painted over the shell, because it has to cover the left edge, which
    // curves inwards.
    ellipse(cr, -len / 2, 0, r * 0.4, r * 0.85);
    setColour(cr, darker(q.metal, 0.55));
    fillOutlined(cr, line);
    for (double fx : {-0.25, 0.25}) {
        cairo_move_to(cr, len * fx, -r * 0.95);
        // The bands bow the same way as the right end of the shell, which makes them seem to wrap
        // around the arm.
        cairo_curve_to(cr, len * fx + r * 0.5, -r * 0.4, len * fx + r * 0.5, r * 0.4, len * fx,
                       r * 0.95);
        setColour(cr, q.trim);
        cairo_set_line_width(cr, line * 2.2);
        cairo_stroke(cr);
    }
    for (int i = 0; i < 3; ++i) {
        ellipse(cr, len * (-0.12 + i * 0.12), -r * 0.45, w * 0.022, w * 0.022);
        setColour(cr, lighter(q.metal, 0.6));
        fillOutlined(cr, line * 0.5);
    }
    if (q.sparkles > 0) {
        gem(cr, 0, r * 0.2, w * 0.065, q);
    }
    cairo_restore(cr);
}

void boots(cairo_t* cr, double w, double h, const Quality& q) {
    // A greave over a laced sandal.
    cairo_move_to(cr, w * 0.38, h * 0.1);
    cairo_line_to(cr, w * 0.62, h * 0.1);
    cairo_curve_to(cr, w * 0.66, h * 0.35, w * 0.62, h * 0.55, w * 0.6, h * 0.66);
    cairo_line_to(cr, w * 0.4, h * 0.66);
    cairo_curve_to(cr, w * 0.36, h * 0.5, w * 0.33, h * 0.3, w * 0.38, h * 0.1);
    cairo_close_path(cr);
    metalFill(cr, h * 0.1, h * 0.66, q);
    cairo_move_to(cr, w * 0.36, h * 0.64);
    // The sandal starts at 0.64h, slightly above the greave's end at 0.66h, so the overlap leaves
    // no gap between them.
    cairo_line_to(cr, w * 0.62, h * 0.64);
    cairo_curve_to(cr, w * 0.7, h * 0.72, w * 0.86, h * 0.74, w * 0.88, h * 0.84);
    cairo_line_to(cr, w * 0.34, h * 0.86);
    cairo_close_path(cr);
    fillGradientOutlined(cr, h * 0.64, h * 0.86, rgb(160, 104, 58), rgb(110, 68, 34), line);
    setColour(cr, pal::outline);
    cairo_set_line_width(cr, line * 0.6);
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, w * 0.4, h * (0.7 + i * 0.05));
        // Lower laces reach further right, 0.6w, 0.68w and 0.76w, following the foot as it widens
        // towards the toe.
        cairo_line_to(cr, w * (0.6 + i * 0.08), h * (0.68 + i * 0.05));
    }
    cairo_stroke(cr);
    roundedRect(cr, w * 0.3, h * 0.85, w * 0.6, h * 0.05, 3);
    setColour(cr, pal::WOOD_DARK);
    fillOutlined(cr, line * 0.7);
    if (q.sparkles > 0) {
        // Wings on the heel for the swift.
        polygon(cr, {w * 0.36, h * 0.32, w * 0.14, h * 0.22, w * 0.2, h * 0.32, w * 0.12, h * 0.36,
                     w * 0.22, h * 0.42, w * 0.36, h * 0.42});
        setColour(cr, pal::white);
        fillOutlined(cr, line * 0.7);
        gem(cr, w * 0.5, h * 0.3, w * 0.05, q);
    }
}

} // namespace

const ItemLook* itemLooks() {
    // The table is built on the first call and lives until the program ends, so pointers and
    // references into it stay valid. Values are matched to ItemLook by position, and more rows
    // than ITEM_LOOK_COUNT would not compile.
    static const ItemLook looks[ITEM_LOOK_COUNT] = {
        {"normal", rgb(184, 120, 64), rgb(120, 74, 36), rgb(200, 180, 150), rgb(255, 230, 170, 0.0),
         palette::terracotta, 0},
        {"rare", rgb(176, 194, 214), rgb(90, 110, 140), palette::blue, rgb(90, 160, 255, 0.55),
         palette::blue, 2},
        {"epic", palette::gold, palette::GOLD_DARK, palette::purple, rgb(190, 90, 255, 0.7),
         palette::purple, 5},
    };
    return looks;
}

void addItemFrames(std::vector<FrameSpec>& frames) {
    using Draw = void (*)(cairo_t*, double, double, const Quality&);
    // The stem becomes the first part of the file name, as in chest_rare.png. All four functions
    // must share the Draw signature to fit in this table.
    const std::pair<const char*, Draw> slots[] = {
        {"chest", chest}, {"head", head}, {"wrist", wrist}, {"boots", boots}};
    for (const auto& [stem, paint] : slots) {
        for (int i = 0; i < ITEM_LOOK_COUNT; ++i) {
            const Quality& q = itemLooks()[i];
            // An init-capture: clang 14 cannot capture a structured binding.
            frames.push_back({std::string(stem) + "_" + q.suffix + ".png", SheetGroup::Menu, 180,
                              180, [paint = paint, &q](cairo_t* cr, double w, double h) {
                                  glow(cr, w, h, q);
                                  paint(cr, w, h, q);
                                  sparkles(cr, w, h, q);
                              }});
        }
    }
}

} // namespace assetgen
