/*
 * Turns one font face into a texture page plus the text that describes it. FreeType renders each
 * character to a coverage bitmap, which is copied out so the face can be closed before drawing
 * starts. The packer then places the cells, tallest first, and each pixel is shaded from two
 * samples: the glyph's own coverage and that coverage widened by the outline. Page positions go
 * back into the glyph records, from which the text is written in character order.
 */
#include "fonts/BitmapFont.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <ft2build.h>
#include <sstream>
#include <vector>
#include FT_FREETYPE_H

#include "art/Colour.h"
#include "sheets/MaxRectsPacker.h"

namespace assetgen {

namespace {

constexpr int outline = 3;
constexpr int PAGE_SIZE = 512;
constexpr int FIRST_CHAR = 32;
constexpr int LAST_CHAR = 126;

struct Glyph {
    int id;
    int w = 0, h = 0;
    int left = 0, top = 0, advance = 0;
    std::vector<std::uint8_t> coverage; // w * h
    int x = 0, y = 0;
};

// Outside the bitmap the coverage counts as 0, so callers may sample the padding, where
// coordinates start at -pad, without a bounds check of their own.
std::uint8_t coverageAt(const Glyph& g, int x, int y) {
    if (x < 0 || y < 0 || x >= g.w || y >= g.h) {
        return 0;
    }
    return g.coverage[static_cast<std::size_t>(y) * g.w + x];
}

// The glyph's coverage widened by a disc of the outline's radius.
int ringCoverageAt(const Glyph& g, int x, int y) {
    int ring = 0;
    for (int dy = -outline; dy <= outline; ++dy) {
        for (int dx = -outline; dx <= outline; ++dx) {
            // The + 1 rounds the disc off: with a radius of 3 the limit is 10, so the offset (3,
            // 1) counts and (3, 2), at 13, does not.
            if (dx * dx + dy * dy <= outline * outline + 1) {
                ring = std::max<int>(ring, coverageAt(g, x + dx, y + dy));
            }
        }
    }
    return ring;
}

} // namespace

bool makeBitmapFont(const std::string& ttfPath, int pixelSize, const std::string& pageFile,
                    BitmapFont& out) {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        return false;
    }
    if (FT_New_Face(library, ttfPath.c_str(), 0, &face) != 0) {
        std::fprintf(stderr, "assetgen: cannot read font %s\n", ttfPath.c_str());
        FT_Done_FreeType(library);
        return false;
    }
    // A width of 0 tells FreeType to use the height for both. The metrics read next depend on this
    // size and are 26.6 fixed point, hence the shift by 6 to whole pixels.
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
    const int ascender = static_cast<int>(face->size->metrics.ascender >> 6);
    const int lineHeight = static_cast<int>(face->size->metrics.height >> 6);

    std::vector<Glyph> glyphs;
    for (int c = FIRST_CHAR; c <= LAST_CHAR; ++c) {
        // A character that fails to load is skipped, so the count written later comes from the
        // list and not from the range.
        if (FT_Load_Char(face, static_cast<FT_ULong>(c), FT_LOAD_RENDER) != 0) {
            continue;
        }
        const FT_GlyphSlot slot = face->glyph;
        Glyph g;
        g.id = c;
        g.w = static_cast<int>(slot->bitmap.width);
        g.h = static_cast<int>(slot->bitmap.rows);
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        g.advance = static_cast<int>(slot->advance.x >> 6);
        g.coverage.resize(static_cast<std::size_t>(g.w) * g.h);
        // The next load overwrites the slot's bitmap, so it is copied here. Source rows are
        // stepped by pitch, which can be larger than the width; the copy has no gaps.
        for (int y = 0; y < g.h; ++y) {
            for (int x = 0; x < g.w; ++x) {
                g.coverage[static_cast<std::size_t>(y) * g.w + x] =
                    slot->bitmap.buffer[y * slot->bitmap.pitch + x];
            }
        }
        glyphs.push_back(std::move(g));
    }

    // Kerning pairs the face provides (many faces keep them only in tables FreeType's basic
    // interface does not read; then there are none).
    std::vector<std::array<int, 3>> kernings;
    if (FT_HAS_KERNING(face)) {
        for (const Glyph& a : glyphs) {
            for (const Glyph& b : glyphs) {
                FT_Vector k;
                FT_Get_Kerning(face, FT_Get_Char_Index(face, static_cast<FT_ULong>(a.id)),
                               FT_Get_Char_Index(face, static_cast<FT_ULong>(b.id)),
                               FT_KERNING_DEFAULT, &k);
                if ((k.x >> 6) != 0) {
                    kernings.push_back({a.id, b.id, static_cast<int>(k.x >> 6)});
                }
            }
        }
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);

    MaxRectsPacker packer(PAGE_SIZE, PAGE_SIZE);
    Image page(PAGE_SIZE, PAGE_SIZE);
    const int pad = outline + 1;
    // Sorting pointers keeps `glyphs` in character order for the text while x and y still land in
    // the records. The vector must not grow from here on, or the pointers would dangle.
    std::vector<Glyph*> order;
    order.reserve(glyphs.size());
    for (Glyph& g : glyphs) {
        order.push_back(&g);
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const Glyph* a, const Glyph* b) { return a->h > b->h; });
    for (Glyph* g : order) {
        const int cw = g->w + 2 * pad, ch = g->h + 2 * pad;
        MaxRectsPacker::Rect r;
        // Blank glyphs such as the space take no room on the page but stay in the list, because
        // their advance is still needed.
        if (g->w == 0 || g->h == 0) {
            g->x = g->y = 0;
            continue;
        }
        // The extra pixel leaves a gap right of and below each cell, matching spacing=1,1 in the
        // text.
        if (!packer.insert(cw + 1, ch + 1, r)) {
            std::fprintf(stderr, "assetgen: bitmap font glyphs do not fit a %d px page\n",
                         PAGE_SIZE);
            return false;
        }
        g->x = r.x;
        g->y = r.y;
        // Outline: the glyph's coverage widened by a disc; fill: yellow, darker toward the foot.
        for (int y = 0; y < ch; ++y) {
            for (int x = 0; x < cw; ++x) {
                const int gx = x - pad, gy = y - pad;
                const int ring = ringCoverageAt(*g, gx, gy);
                const double fill = coverageAt(*g, gx, gy) / 255.0;
                const double t =
                    g->h > 0 ? std::clamp(static_cast<double>(gy) / g->h, 0.0, 1.0) : 0;
                const Colour top = rgb(255, 236, 90);
                const Colour foot = rgb(246, 176, 0);
                const Colour body = mix(top, foot, t);
                const Colour edge = palette::DARK_BROWN;
                // The disc includes its own centre, so ring is never below fill and decides the
                // alpha. A rim pixel with fill 0.5 and ring 1 is opaque and half body, half edge
                // colour. The test on a avoids dividing 0 by 0.
                const double a = std::max(fill, ring / 255.0);
                Colour c = mix(edge, body, a > 0 ? fill / a : 0);
                std::uint8_t* p = page.at(r.x + x, r.y + y);
                p[0] = static_cast<std::uint8_t>(c.r * 255 + 0.5);
                p[1] = static_cast<std::uint8_t>(c.g * 255 + 0.5);
                p[2] = static_cast<std::uint8_t>(c.b * 255 + 0.5);
                p[3] = static_cast<std::uint8_t>(a * 255 + 0.5);
            }
        }
    }

    std::ostringstream s;
    s << "info face=\"Comfortaa\" size=" << pixelSize << " bold=1 italic=0 charset=\"\" unicode=1"
      << " stretchH=100 smooth=1 aa=1 padding=" << pad << "," << pad << "," << pad << "," << pad
      << " spacing=1,1 outline=" << outline << "\n";
    s << "common lineHeight=" << lineHeight + 2 * outline << " base=" << ascender + outline
      << " scaleW=" << PAGE_SIZE << " scaleH=" << PAGE_SIZE
      << " pages=1 packed=0 alphaChnl=0 redChnl=0 greenChnl=0 blueChnl=0\n";
    s << "page id=0 file=\"" << pageFile << "\"\n";
    s << "chars count=" << glyphs.size() << "\n";
    for (const Glyph& g : glyphs) {
        const bool empty = g.w == 0 || g.h == 0;
        // Offsets refer to the padded cell. With ascender 30, top 22 and pad 4, yoffset is 30 - 22
        // - 4 + 3 = 7; the glyph's first row lies 4 lower, at 11, which is 22 above the base of
        // 33.
        s << "char id=" << g.id << " x=" << g.x << " y=" << g.y
          << " width=" << (empty ? 0 : g.w + 2 * pad) << " height=" << (empty ? 0 : g.h + 2 * pad)
          << " xoffset=" << (g.left - pad) << " yoffset=" << (ascender - g.top - pad + outline)
          << " xadvance=" << g.advance + outline << " page=0 chnl=15\n";
    }
    s << "kernings count=" << kernings.size() << "\n";
    for (const auto& k : kernings) {
        s << "kerning first=" << k[0] << " second=" << k[1] << " amount=" << k[2] << "\n";
    }
    out.fnt = s.str();
    out.page = std::move(page);
    return true;
}

} // namespace assetgen
