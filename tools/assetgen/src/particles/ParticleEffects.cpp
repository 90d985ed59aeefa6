/*
 * Writes particle effects as property lists, each with its own small texture. base() fills an
 * Effect with neutral defaults, a chain of set() and colour() calls replaces or adds what makes
 * the effect special, and finish() embeds the texture and turns the map into text. The textures
 * are mostly white or pale, so that the start and finish colours in the list can tint them.
 * Nothing here is random or dependent on call order between effects, so each recipe can be changed
 * by itself.
 */
#include "particles/ParticleEffects.h"

#include <cmath>
#include <iomanip>
#include <map>
#include <sstream>
#include <variant>

#include "art/Draw.h"
#include "core/Canvas.h"
#include "core/Files.h"

namespace assetgen {

namespace {

using namespace draw;
namespace pal = palette;

// GL blend factors as the files store them.
constexpr int GL_ONE = 1;
// With these two factors a particle covers what is behind it according to its alpha, which is the
// default in base(). A recipe that sets the destination to GL_ONE adds its light to the background
// instead, so overlapping particles grow brighter.
constexpr int GL_SRC_ALPHA = 770;
constexpr int GL_ONE_MINUS_SRC_ALPHA = 771;

using Value = std::variant<double, int, std::string>;

// Components run from 0 to 1 and are written to the list as they are, without conversion to bytes.
struct Rgba {
    double r, g, b, a;
};

// A map from key to typed value that is built by chaining, since each setter returns the object
// itself. The type of the argument matters: 0 is stored as an int and written as an integer
// element, while 0.0 becomes a real one. Numbers in a recipe therefore need their decimal point
// wherever a real is meant.
class Effect {
public:
    Effect& set(const std::string& key, Value v) {
        // Assigning replaces an earlier value, which is how a recipe overrides a default: base()
        // sets tangentialAccelVariance to 0.0 and the ash effect later makes it 8.0. A mistyped
        // key raises no error but adds an entry of its own.
        values_[key] = std::move(v);
        return *this;
    }
    // Expands one colour into four keys, so the prefix "startColor" gives startColorRed,
    // startColorGreen, startColorBlue and startColorAlpha.
    Effect& colour(const std::string& prefix, Rgba c) {
        return set(prefix + "Red", c.r)
            .set(prefix + "Green", c.g)
            .set(prefix + "Blue", c.b)
            .set(prefix + "Alpha", c.a);
    }
    std::string plist() const {
        std::ostringstream s;
        s << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
             "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
             "<plist version=\"1.0\">\n<dict>\n";
        for (const auto& [key, v] : values_) { // std::map: keys in a fixed order
            s << "\t<key>" << key << "</key>\n\t";
            // get_if() returns null unless the variant holds that very type, so exactly one of the
            // three branches writes the value and no conversion takes place.
            if (const double* d = std::get_if<double>(&v)) {
                std::ostringstream n;
                // Six significant digits are enough for the hand-written values here and keep
                // binary rounding out of the file: 0.55 appears as 0.55.
                n << std::setprecision(6) << *d;
                s << "<real>" << n.str() << "</real>\n";
            } else if (const int* i = std::get_if<int>(&v)) {
                s << "<integer>" << *i << "</integer>\n";
            } else {
                s << "<string>" << std::get<std::string>(v) << "</string>\n";
            }
        }
        s << "</dict>\n</plist>\n";
        return s.str();
    }

private:
    std::map<std::string, Value> values_;
};

// Holds what the effects share, with rotation, radius and the extra accelerations at zero. Angle,
// speed, gravity, particle sizes, the spread of the source and the start and finish colours are
// not set here, so each recipe has to supply them. The duration and both life values are double
// parameters, so even a whole number such as -1 is written as a real.
Effect base(int maxParticles, double duration, double life, double lifeVar) {
    Effect e;
    e.set("maxParticles", maxParticles)
        .set("duration", duration)
        .set("emitterType", 0)
        .set("particleLifespan", life)
        .set("particleLifespanVariance", lifeVar)
        .set("sourcePositionx", 0.0)
        .set("sourcePositiony", 0.0)
        .set("radialAcceleration", 0.0)
        .set("radialAccelVariance", 0.0)
        .set("tangentialAcceleration", 0.0)
        .set("tangentialAccelVariance", 0.0)
        .set("rotationIsDir", 0)
        .set("rotationStart", 0.0)
        .set("rotationStartVariance", 0.0)
        .set("rotationEnd", 0.0)
        .set("rotationEndVariance", 0.0)
        .set("maxRadius", 0.0)
        .set("maxRadiusVariance", 0.0)
        .set("minRadius", 0.0)
        .set("rotatePerSecond", 0.0)
        .set("rotatePerSecondVariance", 0.0)
        .set("blendFuncSource", GL_SRC_ALPHA)
        .set("blendFuncDestination", GL_ONE_MINUS_SRC_ALPHA)
        .colour("startColorVariance", {0, 0, 0, 0})
        .colour("finishColorVariance", {0, 0, 0, 0});
    return e;
}

// A round spot that is strongest in the middle and fades out exactly at the edge of the n by n
// picture. Both ends of the gradient share the colour c and differ only in alpha, so the rim does
// not shift in hue.
Image softDot(int n, Colour c) {
    Canvas canvas(n, n);
    ellipse(canvas.cr(), n / 2.0, n / 2.0, n / 2.0, n / 2.0);
    radialGradient(canvas.cr(), n / 2.0, n / 2.0, n / 2.0, c, withAlpha(c, 0));
    cairo_fill(canvas.cr());
    return canvas.toImage();
}

Image leafTexture() {
    Canvas canvas(32, 32);
    cairo_t* cr = canvas.cr();
    // Two curves join the corners (4, 28) and (28, 4), one bulging to the upper left and one to
    // the lower right, which gives a leaf with a point at either end.
    cairo_move_to(cr, 4, 28);
    cairo_curve_to(cr, 4, 10, 18, 4, 28, 4);
    cairo_curve_to(cr, 28, 18, 20, 28, 4, 28);
    cairo_close_path(cr);
    // White-ish so the start and finish colours tint it green to gold.
    setColour(cr, rgb(245, 250, 235));
    fillOutlined(cr, 1.5, rgb(120, 130, 110));
    // The vein follows the same diagonal but stops short of both tips. It is drawn after the fill,
    // which would otherwise hide it.
    cairo_move_to(cr, 6, 26);
    cairo_line_to(cr, 24, 8);
    setColour(cr, rgb(150, 160, 140));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    return canvas.toImage();
}

Image sparkTexture() {
    Canvas canvas(32, 32);
    cairo_t* cr = canvas.cr();
    // The soft halo goes down first and the solid star on top of it, so the star keeps its full
    // brightness.
    ellipse(cr, 16, 16, 16, 16);
    radialGradient(cr, 16, 16, 16, {1, 1, 1, 0.9}, {1, 1, 1, 0});
    cairo_fill(cr);
    star(cr, 16, 16, 15, 3, 4);
    setColour(cr, {1, 1, 1, 1});
    cairo_fill(cr);
    return canvas.toImage();
}

// Takes the effect by value because a recipe's chain ends in a reference to the temporary that
// base() returned, which is gone once the full expression ends.
ParticleEffect finish(const std::string& file, const std::string& textureFile, Image texture,
                      Effect e) {
    // The PNG bytes are compressed and then encoded as base64, since a property list string cannot
    // hold raw binary. This has to happen before the return statement moves the texture away, and
    // before plist() is called, or the two texture keys would be missing from the text.
    e.set("textureFileName", textureFile).set("textureImageData", base64(gzip(encodePng(texture))));
    return {file, textureFile, std::move(texture), e.plist()};
}

} // namespace

// Angles are in degrees, counter-clockwise from the right: 270 sends the ash down, and 90 with a
// variance of 180 covers -90 to 270, the full circle of the pick-up burst. Both dust effects grow
// while they fade, from 45 to 100 and from 120 to 220, so that the cloud seems to spread. Each
// texture file name is used for one effect only, although two effects draw the same 64 px dot.
std::vector<ParticleEffect> makeParticleEffects() {
    std::vector<ParticleEffect> out;
    // Menus: warm motes drifting down from the top edge across the whole screen (design points).
    out.push_back(finish("ash.plist", "ash_mote.png", softDot(32, {1, 1, 1, 1}),
                         base(70, -1, 9, 3)
                             .set("angle", 270.0)
                             .set("angleVariance", 25.0)
                             .set("speed", 35.0)
                             .set("speedVariance", 15.0)
                             .set("gravityx", 6.0)
                             .set("gravityy", -6.0)
                             .set("tangentialAccelVariance", 8.0)
                             .set("sourcePositionVariancex", 700.0)
                             .set("sourcePositionVariancey", 10.0)
                             .set("startParticleSize", 12.0)
                             .set("startParticleSizeVariance", 6.0)
                             .set("finishParticleSize", 5.0)
                             .set("finishParticleSizeVariance", 3.0)
                             .colour("startColor", {1, 0.88, 0.55, 0.75})
                             .colour("startColorVariance", {0, 0.1, 0.15, 0.2})
                             .colour("finishColor", {1, 0.75, 0.4, 0})
                             .set("blendFuncDestination", GL_ONE)));
    // The run: leaves blown from the upper right across the view (node units of 3 cm).
    out.push_back(finish("leaf_particles.plist", "leaf.png", leafTexture(),
                         base(36, -1, 6, 2)
                             .set("angle", 200.0)
                             .set("angleVariance", 15.0)
                             .set("speed", 180.0)
                             .set("speedVariance", 70.0)
                             .set("gravityx", -50.0)
                             .set("gravityy", -35.0)
                             .set("sourcePositionVariancex", 300.0)
                             .set("sourcePositionVariancey", 200.0)
                             .set("startParticleSize", 14.0)
                             .set("startParticleSizeVariance", 5.0)
                             .set("finishParticleSize", -1.0)
                             .set("finishParticleSizeVariance", 0.0)
                             .set("rotationStartVariance", 180.0)
                             .set("rotationEnd", 360.0)
                             .set("rotationEndVariance", 360.0)
                             .colour("startColor", {0.55, 0.72, 0.25, 1})
                             .colour("startColorVariance", {0.15, 0.1, 0.05, 0})
                             .colour("finishColor", {0.85, 0.7, 0.2, 0})));
    // Pick-ups: a short golden burst (node units of 1.8 cm).
    out.push_back(finish("collect_thunder.plist", "spark.png", sparkTexture(),
                         base(60, 0.12, 0.4, 0.15)
                             .set("angle", 90.0)
                             .set("angleVariance", 180.0)
                             .set("speed", 260.0)
                             .set("speedVariance", 90.0)
                             .set("gravityx", 0.0)
                             .set("gravityy", -250.0)
                             .set("sourcePositionVariancex", 10.0)
                             .set("sourcePositionVariancey", 10.0)
                             .set("startParticleSize", 45.0)
                             .set("startParticleSizeVariance", 15.0)
                             .set("finishParticleSize", 8.0)
                             .set("finishParticleSizeVariance", 4.0)
                             .set("rotationEnd", 180.0)
                             .set("rotationEndVariance", 90.0)
                             .colour("startColor", {1, 0.85, 0.15, 1})
                             .colour("startColorVariance", {0, 0.1, 0.1, 0})
                             .colour("finishColor", {1, 1, 0.7, 0})
                             .set("blendFuncDestination", GL_ONE)));
    // Sliding: dust kicked up and back from the feet (node units of 1 cm).
    out.push_back(finish("slide_particles.plist", "dust.png", softDot(64, {1, 1, 1, 1}),
                         base(50, -1, 0.6, 0.2)
                             .set("angle", 150.0)
                             .set("angleVariance", 20.0)
                             .set("speed", 300.0)
                             .set("speedVariance", 100.0)
                             .set("gravityx", 0.0)
                             .set("gravityy", -400.0)
                             .set("sourcePositionVariancex", 20.0)
                             .set("sourcePositionVariancey", 5.0)
                             .set("startParticleSize", 45.0)
                             .set("startParticleSizeVariance", 15.0)
                             .set("finishParticleSize", 100.0)
                             .set("finishParticleSizeVariance", 20.0)
                             .colour("startColor", {0.82, 0.72, 0.56, 0.7})
                             .colour("startColorVariance", {0.05, 0.05, 0.05, 0.1})
                             .colour("finishColor", {0.8, 0.7, 0.55, 0})));
    // The boulder: rolling dust under it; the game raises the speed as the boulder speeds up.
    out.push_back(finish("stone_rumble.plist", "rumble_dust.png", softDot(64, {1, 1, 1, 1}),
                         base(80, -1, 1.2, 0.4)
                             .set("angle", 120.0)
                             .set("angleVariance", 40.0)
                             .set("speed", 0.0)
                             .set("speedVariance", 40.0)
                             .set("gravityx", 0.0)
                             .set("gravityy", -120.0)
                             .set("sourcePositionVariancex", 120.0)
                             .set("sourcePositionVariancey", 10.0)
                             .set("startParticleSize", 120.0)
                             .set("startParticleSizeVariance", 40.0)
                             .set("finishParticleSize", 220.0)
                             .set("finishParticleSizeVariance", 40.0)
                             .set("rotationEndVariance", 90.0)
                             .colour("startColor", {0.76, 0.66, 0.5, 0.55})
                             .colour("startColorVariance", {0.05, 0.05, 0.05, 0.1})
                             .colour("finishColor", {0.7, 0.6, 0.45, 0})));
    // All five finish colours have alpha 0 and no recipe changes the zero finishColorVariance from
    // base(), so particles fade out completely by the end of their life and do not pop out of
    // view.
    return out;
}

} // namespace assetgen
