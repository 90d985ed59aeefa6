/*
 * Builds three small models from code alone: meshes put together from quads and boxes, and
 * textures drawn with cairo. quad() appends four vertices and two triangles to a mesh, and box()
 * and the coin's rim are made of such quads. makeModels() gives each model its own GltfBuilder,
 * then adds texture, material, mesh and node in that order, since each step needs the index from
 * the one before. The chest also gets a node tree, so that one animated hinge carries the whole
 * lid.
 */
#include "models/Models.h"

#include <cmath>

#include "art/Draw.h"
#include "art/PictureArt.h"
#include "core/Canvas.h"
#include "models/GltfBuilder.h"

namespace assetgen {

namespace {

using namespace draw;
namespace pal = palette;

// Texture space has v growing downward, so v0 is the upper edge of the rectangle and v1 the lower
// one.
struct UvRect {
    float u0, v0, u1, v1;
};

// The corners must run counter-clockwise seen from the side n points to, with a and b on the lower
// edge of the picture. They are split into a, b, c and a, c, d. Vertices are not shared between
// quads, which keeps each face flat and its uv rectangle its own.
void quad(MeshData& m, std::array<float, 3> a, std::array<float, 3> b, std::array<float, 3> c,
          std::array<float, 3> d, std::array<float, 3> n, UvRect uv) {
    // Indices count from the vertices already in the mesh: a second quad has base 4 and adds 4, 5,
    // 6, 4, 6, 7. Being 16-bit, they limit one mesh to 65536 vertices.
    const auto base = static_cast<std::uint16_t>(m.positions.size());
    m.positions.insert(m.positions.end(), {a, b, c, d});
    m.normals.insert(m.normals.end(), {n, n, n, n});
    m.uvs.insert(m.uvs.end(), {{uv.u0, uv.v1}, {uv.u1, uv.v1}, {uv.u1, uv.v0}, {uv.u0, uv.v0}});
    m.indices.insert(m.indices.end(),
                     {base, static_cast<std::uint16_t>(base + 1),
                      static_cast<std::uint16_t>(base + 2), base,
                      static_cast<std::uint16_t>(base + 2), static_cast<std::uint16_t>(base + 3)});
}

// An axis-aligned box, faces wound counter-clockwise seen from outside. `top` is the uv rect of
// the +y face, `side` of the others.
void box(MeshData& m, std::array<float, 3> c, std::array<float, 3> s, UvRect side, UvRect top,
         UvRect bottom) {
    // `c` is the centre and `s` the full size, so half of it goes to either side.
    const float x0 = c[0] - s[0] / 2, x1 = c[0] + s[0] / 2;
    const float y0 = c[1] - s[1] / 2, y1 = c[1] + s[1] / 2;
    const float z0 = c[2] - s[2] / 2, z1 = c[2] + s[2] / 2;
    quad(m, {x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}, {0, 0, 1}, side);
    quad(m, {x1, y0, z0}, {x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {0, 0, -1}, side);
    quad(m, {x1, y0, z1}, {x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {1, 0, 0}, side);
    quad(m, {x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}, {-1, 0, 0}, side);
    quad(m, {x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}, {x0, y1, z0}, {0, 1, 0}, top);
    quad(m, {x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}, {0, -1, 0}, bottom);
}

// Each face is a fan of 48 triangles around its own centre vertex, and the rim is 48 separate
// quads. That makes 2 * 50 + 48 * 4 = 292 vertices, far below the 16-bit limit.
MeshData coinMesh() {
    MeshData m;
    const int segments = 48;
    const float r = 1.0f, half = 0.11f;
    for (int face = 0; face < 2; ++face) {
        const float z = face == 0 ? half : -half;
        const float nz = face == 0 ? 1.0f : -1.0f;
        const auto centre = static_cast<std::uint16_t>(m.positions.size());
        m.positions.push_back({0, 0, z});
        m.normals.push_back({0, 0, nz});
        m.uvs.push_back({0.5f, 0.5f});
        // The loop includes i = 48, which repeats the first point. The last triangle can then use
        // centre + 48 and centre + 49 without wrapping round.
        for (int i = 0; i <= segments; ++i) {
            const float a = static_cast<float>(i) * 2 * static_cast<float>(M_PI) / segments;
            const float x = r * std::cos(a), y = r * std::sin(a);
            m.positions.push_back({x, y, z});
            m.normals.push_back({0, 0, nz});
            // The back is mirrored in u so the bolt reads the right way round from behind.
            m.uvs.push_back({0.5f + (face == 0 ? 0.5f : -0.5f) * x / r, 0.5f - 0.5f * y / r});
        }
        for (int i = 0; i < segments; ++i) {
            const auto a = static_cast<std::uint16_t>(centre + 1 + i);
            const auto b = static_cast<std::uint16_t>(centre + 2 + i);
            // Seen from behind, the same points run clockwise, so the back face swaps a and b to
            // keep facing outward.
            if (face == 0) {
                m.indices.insert(m.indices.end(), {centre, a, b});
            } else {
                m.indices.insert(m.indices.end(), {centre, b, a});
            }
        }
    }
    // The rim samples the texture's dark-gold corner.
    for (int i = 0; i < segments; ++i) {
        const float a0 = static_cast<float>(i) * 2 * static_cast<float>(M_PI) / segments;
        const float a1 = static_cast<float>(i + 1) * 2 * static_cast<float>(M_PI) / segments;
        // The normal points along the middle of the segment, which shades it as a flat facet: the
        // first one spans 0 to 7.5 degrees and faces 3.75.
        const float am = (a0 + a1) / 2;
        quad(m, {r * std::cos(a0), r * std::sin(a0), half},
             {r * std::cos(a0), r * std::sin(a0), -half},
             {r * std::cos(a1), r * std::sin(a1), -half},
             {r * std::cos(a1), r * std::sin(a1), half}, {std::cos(am), std::sin(am), 0},
             {0.01f, 0.01f, 0.03f, 0.03f});
    }
    return m;
}

Image handTexture() {
    Canvas canvas(64, 64);
    cairo_rectangle(canvas.cr(), 0, 0, 64, 64);
    radialGradient(canvas.cr(), 24, 20, 60, rgb(255, 190, 90), rgb(210, 40, 30));
    cairo_fill(canvas.cr());
    return canvas.toImage();
}

MeshData handMesh() {
    // An open hand raised in a high five: palm, four fingers and a thumb, centred on the origin.
    MeshData m;
    const UvRect all{0, 0, 1, 1};
    box(m, {0, -0.2f, 0}, {0.9f, 0.95f, 0.32f}, all, all, all);
    const float fingerX[] = {-0.33f, -0.11f, 0.11f, 0.33f};
    const float fingerH[] = {0.55f, 0.7f, 0.68f, 0.5f};
    // Adding half the height to the centre puts the foot of each finger at 0.28 whatever its
    // length; the second one reaches from 0.28 to 0.98.
    for (int i = 0; i < 4; ++i) {
        box(m, {fingerX[i], 0.28f + fingerH[i] / 2, 0}, {0.19f, fingerH[i], 0.26f}, all, all, all);
    }
    // Thumb, angled out as two steps.
    box(m, {-0.56f, -0.15f, 0}, {0.24f, 0.3f, 0.26f}, all, all, all);
    box(m, {-0.7f, 0.12f, 0}, {0.2f, 0.34f, 0.24f}, all, all, all);
    box(m, {0, -0.82f, 0}, {0.7f, 0.3f, 0.3f}, all, all, all); // wrist band
    return m;
}

Image chestTexture() {
    // Quadrants: [0,0.5]^2 framed wooden panel, upper right coins, lower left gold, lower right
    // the dark inside of the lid.
    Canvas canvas(256, 256);
    cairo_t* cr = canvas.cr();
    cairo_rectangle(cr, 0, 0, 128, 128);
    verticalGradient(cr, 0, 128, pal::WOOD_LIGHT, pal::wood);
    cairo_fill(cr);
    setColour(cr, withAlpha(pal::WOOD_DARK, 0.8));
    cairo_set_line_width(cr, 2);
    for (int i = 1; i < 4; ++i) {
        cairo_move_to(cr, 0, i * 32);
        cairo_line_to(cr, 128, i * 32);
    }
    cairo_stroke(cr);
    cairo_rectangle(cr, 4, 4, 120, 120);
    setColour(cr, pal::gold);
    cairo_set_line_width(cr, 10);
    cairo_stroke(cr);
    for (int x : {10, 118}) {
        for (int y : {10, 118}) {
            ellipse(cr, x, y, 4, 4);
            setColour(cr, pal::GOLD_LIGHT);
            cairo_fill(cr);
        }
    }
    cairo_rectangle(cr, 128, 0, 128, 128);
    setColour(cr, pal::GOLD_DARK);
    cairo_fill(cr);
    // Stepping by 37 and 53 modulo 128 scatters the coins without a random source, so the texture
    // is the same on each run: i = 4 lands at x = 148, y = 84. Coins that hang over the lower edge
    // are cut off by the two fills that follow.
    for (int i = 0; i < 40; ++i) {
        const double x = 128 + (i * 37) % 128, y = (i * 53) % 128;
        ellipse(cr, x, y, 12, 12);
        radialGradient(cr, x - 3, y - 3, 14, pal::GOLD_LIGHT, pal::gold);
        fillOutlined(cr, 1.5, pal::GOLD_DARK);
    }
    cairo_rectangle(cr, 0, 128, 128, 128);
    verticalGradient(cr, 128, 256, pal::GOLD_LIGHT, pal::GOLD_DARK);
    cairo_fill(cr);
    cairo_rectangle(cr, 128, 128, 128, 128);
    setColour(cr, darker(pal::WOOD_DARK, 0.4));
    cairo_fill(cr);
    return canvas.toImage();
}

} // namespace

std::vector<ModelFile> makeModels() {
    std::vector<ModelFile> out;
    {
        GltfBuilder g;
        const int material = g.addMaterial(g.addTexture(makeCoinTexture()), 0.6f, 0.35f);
        const int node = g.addNode("coin", g.addMesh("coin", coinMesh(), material), {0, 0, 0});
        out.push_back({"coin.c3b", g.glb({node})});
    }
    {
        GltfBuilder g;
        const int material = g.addMaterial(g.addTexture(handTexture()), 0.1f, 0.5f);
        const int node = g.addNode("hand", g.addMesh("hand", handMesh(), material), {0, 0, 0});
        out.push_back({"hand.c3b", g.glb({node})});
    }
    {
        GltfBuilder g;
        const int material = g.addMaterial(g.addTexture(chestTexture()), 0.2f, 0.6f);
        const UvRect panel{0, 0, 0.5f, 0.5f}, coins{0.5f, 0, 1, 0.5f}, gold{0, 0.5f, 0.5f, 1},
            inside{0.5f, 0.5f, 1, 1};
        // Centred on the origin: base from -0.45 to 0.2, lid above; 1.2 wide, 0.8 deep.
        MeshData base;
        box(base, {0, -0.125f, 0}, {1.2f, 0.65f, 0.8f}, panel, coins, panel);
        // The plate is centred at z 0.42 and 0.06 thick, so it stands 0.05 proud of the base's
        // front at 0.4.
        box(base, {0, 0.02f, 0.42f}, {0.2f, 0.24f, 0.06f}, gold, gold, gold); // lock plate
        MeshData lid;
        // The lid's mesh is placed relative to its hinge at the back top edge of the base.
        // NOLINTNEXTLINE(readability-suspicious-call-argument): the lid's underside is its inside.
        box(lid, {0, 0.13f, 0.4f}, {1.24f, 0.26f, 0.84f}, panel, panel, inside);
        box(lid, {0, 0.0f, 0.83f}, {0.16f, 0.16f, 0.05f}, gold, gold, gold); // clasp
        const int root = g.addNode("chest", -1, {0, 0, 0});
        const int baseNode = g.addNode("base", g.addMesh("base", base, material), {0, 0, 0});
        // The hinge sits at the height of the base's top, 0.2, and at its back, -0.4. Lid
        // coordinates count from there: the lid's z range of -0.02 to 0.82 becomes -0.42 to 0.42,
        // an overhang of 0.02 front and back.
        const int hinge = g.addNode("lid_hinge", -1, {0, 0.2f, -0.4f});
        const int lidNode = g.addNode("lid", g.addMesh("lid", lid, material), {0, 0, 0});
        g.addChild(root, baseNode);
        g.addChild(root, hinge);
        g.addChild(hinge, lidNode);
        // Opening: the lid swings back 105 degrees about x, overshoots a little and settles.
        const std::vector<float> times = {0.0f, 0.35f, 0.7f, 0.9f};
        // The lid extends from the hinge towards +z, so a negative turn about x raises its front
        // edge.
        const std::vector<float> degrees = {0, -65, -112, -105};
        std::vector<std::array<float, 4>> rotations;
        for (float d : degrees) {
            // A quaternion takes half the angle, hence 360 and not 180: -65 degrees gives h =
            // -0.567 and the rotation (-0.537, 0, 0, 0.843).
            const float h = d * static_cast<float>(M_PI) / 360.0f;
            rotations.push_back({std::sin(h), 0, 0, std::cos(h)});
        }
        g.addRotationAnimation("open", hinge, times, rotations);
        // Only the root is listed as a scene node; the base, hinge and lid are reached through its
        // children.
        out.push_back({"chest.c3b", g.glb({root})});
    }
    return out;
}

} // namespace assetgen
