/*
 * Tests polygons, chains and body mass against what Box2D demands, and answers with a reason
 * instead of letting an assertion fire. A polygon is reduced by weld() and then hull() both when
 * its area is tested and when it is weighed, so both see the same outline. For a body, fixture
 * masses are added in list order and the inertia about the running centre is tested after each.
 * Nothing is kept between calls.
 */
#include "engine/physics/ShapeChecks.h"

#include <algorithm>
#include <cmath>

#include <box2d/b2_common.h>
#include <box2d/b2_settings.h>

namespace engine::shapechecks {

namespace {

// Far above float rounding, far below anything a scene draws: a hull smaller than a square
// centimetre, or a body whose inertia about its centre is a hundred-thousandth of its inertia
// about its origin, would be at the mercy of rounding inside Box2D.
constexpr double MIN_POLYGON_AREA = 1e-4;
constexpr double MIN_INERTIA_RATIO = 1e-5;

// Positive when the path o, a, b turns left, zero when the three are in line: (0,0), (1,0), (1,1)
// gives 1. Widening to double before subtracting keeps rounding from flipping the sign.
double cross(const b2Vec2& o, const b2Vec2& a, const b2Vec2& b) {
    return (static_cast<double>(a.x) - o.x) * (static_cast<double>(b.y) - o.y) -
           (static_cast<double>(a.y) - o.y) * (static_cast<double>(b.x) - o.x);
}

// Box2D merges corners closer than half its linear slop before building the hull.
std::vector<b2Vec2> weld(const std::vector<b2Vec2>& vertices) {
    const float limit = (0.5f * b2_linearSlop) * (0.5f * b2_linearSlop);
    // A point is compared with the kept points only, so the first of a cluster survives and order
    // matters: at 0, 0.6 and 1.2 times the merging distance, the second goes and the third stays.
    std::vector<b2Vec2> unique;
    for (const b2Vec2& v : vertices) {
        bool seen = false;
        for (const b2Vec2& u : unique) {
            if (b2DistanceSquared(v, u) < limit) {
                seen = true;
                break;
            }
        }
        if (!seen) {
            unique.push_back(v);
        }
    }
    return unique;
}

// Monotone chain; collinear points are dropped, as Box2D's own hull drops them.
std::vector<b2Vec2> hull(std::vector<b2Vec2> points) {
    std::sort(points.begin(), points.end(), [](const b2Vec2& a, const b2Vec2& b) {
        return a.x < b.x || (a.x == b.x && a.y < b.y);
    });
    std::vector<b2Vec2> out(points.size() * 2);
    size_t k = 0;
    for (const b2Vec2& p : points) {
        while (k >= 2 && cross(out[k - 2], out[k - 1], p) <= 0.0) {
            --k;
        }
        out[k++] = p;
    }
    // The second pass walks back to the first point and must not pop the finished lower half,
    // which this bound protects.
    const size_t lower = k + 1;
    for (size_t i = points.size(); i-- > 1;) {
        const b2Vec2& p = points[i - 1];
        while (k >= lower && cross(out[k - 2], out[k - 1], p) <= 0.0) {
            --k;
        }
        out[k++] = p;
    }
    // The walk ends on the starting point again, so the last entry is a duplicate. A unit square
    // leaves 5 entries here and 4 corners, counter-clockwise.
    out.resize(k > 1 ? k - 1 : k);
    return out;
}

// Positive for counter-clockwise corners, the order hull() yields, so checkPolygon() can compare
// it without taking an absolute value.
double area(const std::vector<b2Vec2>& polygon) {
    double twice = 0.0;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const b2Vec2& a = polygon[i];
        const b2Vec2& b = polygon[(i + 1) % polygon.size()];
        twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return 0.5 * twice;
}

struct Mass {
    double mass = 0.0;
    double cx = 0.0;
    double cy = 0.0;
    double inertia = 0.0; // about the body origin
};

// Sums signed triangles from the body origin to each side; the parts outside the polygon cancel.
// For a unit square with a corner at the origin and density 2, the mass is 2, the centre (0.5,
// 0.5) and the inertia 4/3.
Mass polygonMass(const std::vector<b2Vec2>& polygon, double density) {
    Mass m;
    double a = 0.0;
    double sx = 0.0;
    double sy = 0.0;
    double inertia = 0.0;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const double x1 = polygon[i].x;
        const double y1 = polygon[i].y;
        const double x2 = polygon[(i + 1) % polygon.size()].x;
        const double y2 = polygon[(i + 1) % polygon.size()].y;
        const double d = x1 * y2 - x2 * y1;
        a += 0.5 * d;
        sx += d * (x1 + x2) / 6.0;
        sy += d * (y1 + y2) / 6.0;
        inertia += d * (x1 * x1 + x1 * x2 + x2 * x2 + y1 * y1 + y1 * y2 + y2 * y2) / 12.0;
    }
    m.mass = density * a;
    if (a != 0.0) {
        m.cx = sx / a;
        m.cy = sy / a;
    }
    m.inertia = density * inertia;
    return m;
}

Mass fixtureMass(const SceneDescription::Fixture& fixture) {
    const double density = fixture.def.density;
    if (density <= 0.0) {
        return {};
    }
    if (fixture.kind == SceneDescription::ShapeKind::Circle) {
        const double r = fixture.radius;
        const double mass = density * b2_pi * r * r;
        const double cx = fixture.center.x;
        const double cy = fixture.center.y;
        // The inertia about the circle's own centre is shifted to the body origin, so that the
        // results of all fixtures can simply be added.
        return {mass, cx, cy, mass * (0.5 * r * r + cx * cx + cy * cy)};
    }
    if (fixture.kind == SceneDescription::ShapeKind::Polygon) {
        return polygonMass(hull(weld(fixture.vertices)), density);
    }
    return {};
}

bool inertiaHolds(double mass, double cx, double cy, double inertia) {
    if (mass <= 0.0 || inertia <= 0.0) {
        return true;
    }
    // Shifts the inertia from the origin to the centre of mass. A disc of radius 0.1 centred 100
    // away keeps a ratio of about 0.0000005 and fails; at distance 10 it keeps about 0.00005 and
    // passes.
    const double central = inertia - mass * (cx * cx + cy * cy);
    return central > MIN_INERTIA_RATIO * inertia;
}

} // namespace

std::string checkPolygon(const std::vector<b2Vec2>& vertices) {
    // Counts the corners as written, before merging, so too many fail even if some are duplicates.
    if (vertices.size() < 3 || vertices.size() > static_cast<size_t>(b2_maxPolygonVertices)) {
        return "polygon with " + std::to_string(vertices.size()) + " vertices (3 to " +
               std::to_string(b2_maxPolygonVertices) + " allowed)";
    }
    const std::vector<b2Vec2> corners = weld(vertices);
    if (corners.size() < 3) {
        return "degenerate polygon (fewer than 3 distinct vertices)";
    }
    const std::vector<b2Vec2> convex = hull(corners);
    if (convex.size() < 3 || area(convex) < MIN_POLYGON_AREA) {
        return "degenerate polygon (no area)";
    }
    return {};
}

std::string checkChain(const std::vector<b2Vec2>& vertices, bool loop) {
    const size_t minimum = loop ? 3 : 2;
    if (vertices.size() < minimum) {
        return std::string(loop ? "loop" : "chain") + " with " + std::to_string(vertices.size()) +
               " points (at least " + std::to_string(minimum) + " needed)";
    }
    // A loop also tests its last point against its first. The minimum above keeps the subtraction
    // from wrapping on an empty list.
    const size_t pairs = loop ? vertices.size() : vertices.size() - 1;
    for (size_t i = 0; i < pairs; ++i) {
        const b2Vec2& a = vertices[i];
        const b2Vec2& b = vertices[(i + 1) % vertices.size()];
        if (b2DistanceSquared(a, b) <= b2_linearSlop * b2_linearSlop) {
            return "chain points " + std::to_string(i) + " and " +
                   std::to_string((i + 1) % vertices.size()) + " coincide";
        }
    }
    return {};
}

std::string checkBodyMass(const SceneDescription::Body& body) {
    if (body.def.type != b2_dynamicBody || body.def.fixedRotation) {
        return {};
    }
    Mass total;
    double sx = 0.0;
    double sy = 0.0;
    for (size_t i = 0; i < body.fixtures.size(); ++i) {
        const Mass m = fixtureMass(body.fixtures[i]);
        total.mass += m.mass;
        sx += m.mass * m.cx;
        sy += m.mass * m.cy;
        total.inertia += m.inertia;
        if (total.mass > 0.0 &&
            !inertiaHolds(total.mass, sx / total.mass, sy / total.mass, total.inertia)) {
            return "fixture " + std::to_string(i) +
                   " leaves the body without rotational inertia about its centre";
        }
    }
    if (body.hasMassData) {
        const b2MassData& given = body.massData;
        // Box2D replaces a mass of zero or less with 1, so the test uses the same value.
        const double mass = given.mass > 0.0f ? given.mass : 1.0;
        if (!inertiaHolds(mass, given.center.x, given.center.y, given.I)) {
            return "mass data without rotational inertia about its centre";
        }
    }
    return {};
}

} // namespace engine::shapechecks
