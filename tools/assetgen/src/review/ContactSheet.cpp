/*
 * Lays frames out in a grid, in the order given. A cell is 200 px of checkerboard with the picture
 * centred on it, above a 22 px strip for the name. The requested width sets the number of columns
 * and the number of frames sets the height.
 */
#include "review/ContactSheet.h"

#include <algorithm>
#include <cairo.h>

#include "art/Draw.h"
#include "core/Canvas.h"

namespace assetgen {

Image contactSheet(const std::vector<const RenderedFrame*>& frames, int width) {
    constexpr int cell = 200;
    constexpr int label = 22;
    const int columns = std::max(1, width / cell);
    // Rounds up so that a part-filled last row still gets its space: 11 frames at width 1000 make
    // 5 columns and (11 + 4) / 5 = 3 rows.
    const int rows = static_cast<int>((frames.size() + columns - 1) / columns);
    Canvas canvas(columns * cell, rows * (cell + label));
    cairo_t* cr = canvas.cr();
    cairo_set_source_rgb(cr, 0.55, 0.6, 0.62);
    cairo_paint(cr);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const int cx = static_cast<int>(i % columns) * cell;
        const int cy = static_cast<int>(i / columns) * (cell + label);
        for (int y = 0; y < cell; y += 10) {
            for (int x = 0; x < cell; x += 10) {
                const bool dark = ((x + y) / 10) % 2;
                cairo_set_source_rgb(cr, dark ? 0.72 : 0.82, dark ? 0.74 : 0.84,
                                     dark ? 0.76 : 0.86);
                cairo_rectangle(cr, cx + x, cy + y, 10, 10);
                cairo_fill(cr);
            }
        }
        const Image& img = frames[i]->image;
        // Shrinks to leave at least 4 px free on each side but never enlarges: a 400x100 frame
        // gets 192 / 400 = 0.48, a 50x50 one stays at 1.
        const double s = std::min(1.0, (cell - 8.0) / std::max(img.width, img.height));
        cairo_surface_t* surf = surfaceFromImage(img);
        cairo_save(cr);
        cairo_translate(cr, cx + (cell - img.width * s) / 2, cy + (cell - img.height * s) / 2);
        cairo_scale(cr, s, s);
        cairo_set_source_surface(cr, surf, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_destroy(surf);
        draw::text(cr, frames[i]->name, 12, cx + cell / 2.0, cy + cell + label / 2.0,
                   palette::DARK_BROWN, palette::white, 0);
    }
    return canvas.toImage();
}

} // namespace assetgen
