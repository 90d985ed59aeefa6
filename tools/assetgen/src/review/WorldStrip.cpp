/*
 * Paints one wide picture from back to front: sky, two hazy hill layers, then the terrain and the
 * objects on it. One height function shapes the ground and also places the objects, so they follow
 * the ground when its formula changes. Stage finds frames by name and converts their sizes from
 * metres to canvas pixels, while rock, grass, coins and hero come from their own drawing
 * functions. Later calls cover earlier ones, so the order of statements in worldStrip is the depth
 * order.
 */
#include "review/WorldStrip.h"

#include <cmath>
#include <map>
#include <string>

#include "art/Colour.h"
#include "art/Draw.h"
#include "art/HeroFigure.h"
#include "art/PictureArt.h"
#include "core/Canvas.h"

namespace assetgen {

namespace {

using namespace draw;
namespace pal = palette;

// At this scale the 2400 px canvas spans 80 m of terrain.
constexpr double PX_PER_METRE = 30;
constexpr int width = 2400;
constexpr int height = 760;

struct Layer {
    double scale;  // apparent size relative to the terrain
    double fog;    // share of the haze colour
    double offset; // vertical offset in pixels
};

// Returns the canvas y of the ground line, which grows downwards, so the positive slope of 0.12 m
// per metre runs downhill. Callers divide x by the layer's scale before passing metres; together
// with the factor here this shrinks a distant hill equally in both directions. At metre 0 the
// terrain lies at 760 * 0.45 + 140 = 482 px.
double surface(double metres, const Layer& layer) {
    // A hillside descending to the right with gentle bumps, like the generated terrain.
    return height * 0.45 + layer.offset +
           (metres * 0.12 + 2.2 * std::sin(metres * 0.09) + 0.8 * std::sin(metres * 0.31)) *
               PX_PER_METRE * layer.scale;
}

// Keeps pointers into the frames it was built from, so that vector must outlive it and stay
// unchanged. The cairo context is borrowed; the cached surfaces are owned and released in the
// destructor.
class Stage {
public:
    Stage(cairo_t* cr, const std::vector<RenderedFrame>& frames) : cr_(cr) {
        for (const RenderedFrame& f : frames) {
            // If two frames share a name, the later one wins.
            byName_[f.name] = &f.image;
        }
    }

    ~Stage() {
        for (auto& [name, s] : surfaces_) {
            // Entries for unknown names are null, which cairo_surface_destroy accepts.
            cairo_surface_destroy(s);
        }
    }

    // Converts a frame on first use and reuses the result, since plants and temples are drawn many
    // times. The returned surface still belongs to the cache, so callers must not destroy it.
    cairo_surface_t* surface(const std::string& name) {
        auto it = surfaces_.find(name);
        if (it != surfaces_.end()) {
            return it->second;
        }
        const auto f = byName_.find(name);
        cairo_surface_t* s = f == byName_.end() ? nullptr : surfaceFromImage(*f->second);
        // A miss is stored as null too, so an unknown name is searched for in the frames only
        // once.
        surfaces_[name] = s;
        return s;
    }

    /// Draws a frame with its anchor (ax, ay in 0..1, y down) at (x, y) px.
    void put(const std::string& name, double x, double y, double metresPerPixel, double ax,
             double ay, double rotationDeg = 0, double layerScale = 1, double alpha = 1) {
        cairo_surface_t* s = surface(name);
        // A name without a frame is skipped silently, and the rest of the picture is still drawn.
        if (!s) {
            return;
        }
        const double w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
        // Canvas pixels per image pixel: 0.01 m per pixel on the terrain gives 0.01 * 30 * 1 =
        // 0.3, so a 200 px frame appears 60 px wide.
        const double k = metresPerPixel * PX_PER_METRE * layerScale;
        cairo_save(cr_);
        // The origin moves to the anchor before the rotation and scaling, so the frame turns about
        // its anchor. With y pointing down, positive angles turn clockwise.
        cairo_translate(cr_, x, y);
        cairo_rotate(cr_, rotationDeg * M_PI / 180);
        cairo_scale(cr_, k, k);
        cairo_set_source_surface(cr_, s, -w * ax, -h * ay);
        cairo_paint_with_alpha(cr_, alpha);
        cairo_restore(cr_);
    }

private:
    cairo_t* cr_;
    std::map<std::string, const Image*> byName_;
    std::map<std::string, cairo_surface_t*> surfaces_;
};

// Fills one layer from its ground line to the canvas bottom, then lays the grass over that line,
// hazing both by the layer's fog. The surfaces are only borrowed, so one pair serves all three
// layers. The current path must be empty on entry, because the outline is added to it.
void ground(cairo_t* cr, const Layer& layer, cairo_surface_t* rock, cairo_surface_t* grass) {
    // Body: the rock texture repeating every 15.36 m, like the terrain strip.
    cairo_move_to(cr, 0, height);
    for (int x = 0; x <= width; x += 4) {
        cairo_line_to(cr, x, surface(x / PX_PER_METRE / layer.scale, layer));
    }
    cairo_line_to(cr, width, height);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_for_surface(rock);
    cairo_pattern_set_extend(p, CAIRO_EXTEND_REPEAT);
    cairo_matrix_t m;
    // A pattern matrix maps canvas to texture, so the factor is texture pixels per canvas pixel:
    // 512 / 460.8 = 1.11 on the terrain. It counts on a 512 px period in the rock texture.
    const double k = 512 / (15.36 * PX_PER_METRE * layer.scale);
    cairo_matrix_init_scale(&m, k, k);
    cairo_pattern_set_matrix(p, &m);
    cairo_set_source(cr, p);
    // Keeps the outline so that the haze below can fill exactly the same shape.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    setColour(cr, withAlpha(rgb(219, 237, 227), layer.fog));
    cairo_fill(cr);
    // Grass band: 3.84 m tall, its surface line a quarter down, repeating every 1.28 m.
    const double bandTop = 0.96 * PX_PER_METRE * layer.scale;
    const double bandH = 3.84 * PX_PER_METRE * layer.scale;
    const double repeat = 1.28 * PX_PER_METRE * layer.scale;
    // The band is drawn in slices 2 px wide, each shifted to the ground height at its x, so the
    // grass bends with the hill while its blades stay upright.
    for (int x = 0; x < width; x += 2) {
        const double y = surface(x / PX_PER_METRE / layer.scale, layer) - bandTop;
        cairo_save(cr);
        cairo_rectangle(cr, x, y, 2, bandH);
        // The clip limits both paints to this slice. The restore at the end of the loop must undo
        // it, as clips intersect and the next slice would otherwise come out empty.
        cairo_clip(cr);
        cairo_pattern_t* g = cairo_pattern_create_for_surface(grass);
        cairo_pattern_set_extend(g, CAIRO_EXTEND_REPEAT);
        cairo_matrix_t gm;
        cairo_matrix_init_scale(&gm, 128 / repeat, 512 / bandH);
        // The translation applies before the scaling, so texture row 0 falls on the top of the
        // slice. x is not shifted, which lets the pattern run on unbroken from slice to slice.
        cairo_matrix_translate(&gm, 0, -y);
        cairo_pattern_set_matrix(g, &gm);
        cairo_set_source(cr, g);
        cairo_paint(cr);
        cairo_pattern_destroy(g);
        setColour(cr, withAlpha(rgb(219, 237, 227), layer.fog));
        cairo_paint(cr);
        cairo_restore(cr);
    }
}

} // namespace

Image worldStrip(const std::vector<RenderedFrame>& frames) {
    Canvas canvas(width, height);
    cairo_t* cr = canvas.cr();
    Stage stage(cr, frames);
    cairo_rectangle(cr, 0, 0, width, height);
    verticalGradient(cr, 0, height, pal::SKY_TOP, pal::SKY_BOTTOM);
    cairo_fill(cr);
    cairo_surface_t* rock = surfaceFromImage(makeRockTexture());
    cairo_surface_t* grass = surfaceFromImage(makeGrassLayerTexture());

    // Far and near hills: smaller with distance, fogged; temples and plants stand on them.
    const Layer far{0.33, 0.55, -120};
    const Layer nearLayer{0.43, 0.36, -40};
    const Layer terrain{1.0, 0.0, 140};
    for (const Layer* layer : {&far, &nearLayer}) {
        ground(cr, *layer, rock, grass);
        for (int i = 0; i < 9; ++i) {
            const double x = 150 + i * 260 + (i % 3) * 40;
            // Sets the base 0.45 scaled metres below the line, about 4.5 px on the far layer, so
            // that the downhill side does not hang in the air.
            const double y = surface(x / PX_PER_METRE / layer->scale, *layer) +
                             1.5 * PX_PER_METRE * layer->scale * 0.3;
            // The index stays within 2 to 9. The far layer starts three further on, at temple 5,
            // so the two layers do not show the same temple at the same step. The alpha fades with
            // the fog: 1 - 0.55 * 0.8 = 0.56 for the far hills.
            stage.put("temple_" + std::to_string(2 + (i + (layer == &far ? 3 : 0)) % 8) + ".png", x,
                      y, 0.04, 0.5, 1, 0, layer->scale, 1 - layer->fog * 0.8);
            stage.put("summer_vegetation_" + std::to_string(i % 2 ? 5 : 6) + ".png", x + 120, y,
                      0.03, 0.5, 1, 0, layer->scale, 1 - layer->fog * 0.8);
        }
    }
    ground(cr, terrain, rock, grass);
    cairo_surface_destroy(rock);
    cairo_surface_destroy(grass);

    // Leaves out the division by scale that the hill layers need, which holds only while the
    // terrain's scale is 1.
    auto groundAt = [&](double x) { return surface(x / PX_PER_METRE, terrain); };
    const char* plants[] = {"summer_vegetation_3.png", "summer_vegetation_4.png",
                            "summer_vegetation_7.png", "summer_vegetation_5.png",
                            "summer_vegetation_6.png"};
    for (int i = 0; i < 14; ++i) {
        const double x = 60 + i * 170;
        // The base sits 9 px above the ground line, still inside the grass band, which starts 28.8
        // px above it.
        stage.put(plants[i % 5], x, groundAt(x) - 0.3 * PX_PER_METRE, 0.03, 0.5, 1, 0, 1, 0.95);
    }
    // The obstacles, each standing on the ground at its scale.
    struct Piece {
        const char* name;
        double x;
        double scale;
        double lift; // metres above the ground
    };
    // Drawn in this order, so a later piece covers an earlier one. Equal x values with different
    // lifts make stacks, such as the second wood_small 1.2 m above the first, and wood_large lies
    // raised between the two pillars.
    const Piece pieces[] = {
        {"stone_large_1.png", 380, 0.02, 0},
        {"stone_medium_3.png", 450, 0.02, 0},
        {"stone_small_2.png", 500, 0.01, 0},
        {"pike_wood.png", 640, 0.01, 0},
        {"wood_small.png", 760, 0.02, 0},
        {"wood_small.png", 760, 0.02, 1.2},
        {"large_pillar.png", 900, 0.04, 0},
        {"wood_large.png", 1020, 0.02, 1.9},
        {"large_pillar.png", 1140, 0.04, 0},
        {"pillar_foundation_large.png", 1240, 0.02, 0},
        {"stone_sphere_large.png", 1320, 0.02, 0},
        {"pike_metal.png", 1400, 0.01, 0},
        {"stone_rectangle_large.png", 1520, 0.02, 0},
        {"roof_small.png", 1520, 0.01, 1.6},
        {"pike_stone.png", 1640, 0.01, 0},
        {"stone_sphere.png", 2280, 0.01, 0},
    };
    for (const Piece& p : pieces) {
        stage.put(p.name, p.x, groundAt(p.x) - p.lift * PX_PER_METRE, p.scale, 0.5, 1);
    }
    // Ride-ons: the catapult with its arm, the horse on its wheels, a glider aloft.
    const double cx = 1780, cy = groundAt(1780);
    // Drawn before the body, which therefore covers its lower end. The anchor is the arm's bottom
    // right corner, placed 25.2 px right of the body's centre and about 25 px above the ground.
    stage.put("catapult_hand.png", cx + (0.64 - 0.5) * 6.0 * PX_PER_METRE,
              cy - 0.26 * 3.2 * PX_PER_METRE, 0.01, 1, 1);
    stage.put("catapult.png", cx, cy, 0.01, 0.5, 1);
    // As in its scene: the horse body 2.6 m above the ground, the wheels (r 0.6) at 0.62 m.
    const double hx = 2060, hy = groundAt(2060);
    stage.put("troy_horse_base.png", hx, hy - 2.6 * PX_PER_METRE, 0.01, 0.5, 0.5);
    // Both wheels use the ground height at the horse's centre, not their own, so they stay level
    // with the body on the slope.
    for (double dx : {-1.3, 1.3}) {
        stage.put("troy_horse_wheel.png", hx + dx * PX_PER_METRE, hy - 0.62 * PX_PER_METRE, 0.01,
                  0.5, 0.5);
    }
    // The negative angle turns the glider anticlockwise, lifting its right-hand side.
    stage.put("glider.png", 1950, groundAt(1950) - 9 * PX_PER_METRE, 0.02, 0.5, 0.5, -16);
    // Coins in an arc and the adrenaline halo.
    cairo_surface_t* coin = surfaceFromImage(makeCoinTexture());
    for (int i = 0; i < 6; ++i) {
        const double x = 1180 + i * 45;
        // The sine is 0 at both ends and peaks in the middle, so the coins hang 2.5 m up at the
        // ends and about 3.9 m at the third and fourth.
        const double y = groundAt(x) - (2.5 + 1.5 * std::sin(i * M_PI / 5)) * PX_PER_METRE;
        const double d = 1.4 * PX_PER_METRE;
        cairo_save(cr);
        cairo_translate(cr, x - d / 2, y - d / 2);
        // Expects a 256 px coin picture, which comes out 42 px wide.
        cairo_scale(cr, d / 256, d / 256);
        cairo_set_source_surface(cr, coin, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    cairo_surface_destroy(coin);
    stage.put("sunray.png", 1460, groundAt(1460) - 3.2 * PX_PER_METRE, 0.022, 0.5, 0.5, 0, 1,
              150 / 255.0);
    // The hero running, and the boulder with its dust behind him.
    HeroPose run{12, 40, -60, -35, -70, -45, -60, 50, -80};
    const double heroX = 300;
    drawHero(cr, heroX, groundAt(heroX) - 1.25 * PX_PER_METRE, 0.62 * PX_PER_METRE, run);
    // Radius on the canvas, taking the picture as 256 px wide: 256 * 0.03 / 2 * 30 = 115.2 px. The
    // boulder is anchored at its centre, so it is raised by this much, less 0.7 m to sink it into
    // the ground.
    const double stoneR = 256 * 0.03 / 2 * PX_PER_METRE;
    stage.put("obsidian_stone.png", 110, groundAt(110) - stoneR + 0.7 * PX_PER_METRE, 0.03, 0.5,
              0.5, 35);
    // Front plants over the ground line.
    for (int i = 0; i < 20; ++i) {
        const double x = 30 + i * 121;
        // Painted last, so these plants overlap the feet of whatever stands on the terrain.
        stage.put("summer_vegetation_1.png", x, groundAt(x) - 0.3 * PX_PER_METRE + 6, 0.03, 0.5, 1);
    }
    return canvas.toImage();
}

} // namespace assetgen
