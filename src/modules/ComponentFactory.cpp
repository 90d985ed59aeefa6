/*
 * Derives the parts of a world segment from its control points. smooth turns points into the
 * outline, which generatePhysics, generateNature and generateArchitecture read, so it has to run
 * before them; generateBackgroundBase needs just the terrain's points and ends, and smooths its
 * own result. Lists are appended to, so calling an operation again on the same component adds to
 * what is there. Random draws advance the engine passed in, so changing their number or order
 * changes what is generated after them.
 */
#include "modules/ComponentFactory.h"

#include <cmath>
#include <cstddef>
#include <numbers>

#include "modules/TerrainRandom.h"

namespace copperleaf::modules {
namespace {

using tavelorn::Vec2;
using tavelorn::Vec3;

constexpr float degrees_per_radian = 57.29578f;

// Negative is downhill: from (0, 0) to (1, -1) gives -45.
float slopeDegrees(const Vec2& from, const Vec2& to) {
    return std::atan2(to.y - from.y, to.x - from.x) * degrees_per_radian;
}

} // namespace

void ComponentFactory::smooth(const std::shared_ptr<VectorComponent>& vector) {
    if (!vector) {
        return;
    }
    const auto& points = vector->points;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const Vec2 p0 = points[i];
        const Vec2 p1 = points[i + 1];
        // The cast drops the fraction: a gap of 1.7 gives 3 samples, spread evenly, and one below
        // 0.5 gives none.
        const int n = static_cast<int>((p1.x - p0.x) * 2.0f);
        // Zero (or, for a malformed list, negative) sample counts contribute nothing.
        for (int j = 0; j < n; ++j) {
            // The cosine falls from 1 towards -1 over a pair, so heights ease from p0 to p1 and
            // the curve is level at the control points. From (0, 10) to (2, 6), n is 4 and the
            // samples are (0, 10), (0.5, 9.41), (1, 8) and (1.5, 6.59).
            const float t = static_cast<float>(j) / static_cast<float>(n);
            const Vec2 sample{p0.x + (p1.x - p0.x) / static_cast<float>(n) * static_cast<float>(j),
                              (p0.y + p1.y) / 2.0f +
                                  (p0.y - p1.y) / 2.0f * std::cos(std::numbers::pi_v<float> * t)};
            vector->outline.push_back(sample);
            vector->end = sample;
        }
    }
}

void ComponentFactory::generateBackgroundBase(const std::shared_ptr<VectorComponent>& terrain,
                                              const std::shared_ptr<VectorComponent>& background,
                                              float heightFactor, std::mt19937& random) {
    if (!terrain || !background) {
        return;
    }
    background->start = terrain->start;
    background->end = terrain->end;
    const auto& points = terrain->points;
    const std::size_t n = points.size();
    for (std::size_t i = 0; i < n; ++i) {
        // The arguments are the lower bound and the width, so this gives [10, 35). The draw
        // happens even for the end points, which are not raised.
        float raise = TerrainRandom::uniform(random, 10.0f, 25.0f);
        if (i + 1 < n) {
            const float gap =
                std::hypot(points[i + 1].x - points[i].x, points[i + 1].y - points[i].y);
            if (gap < 20.0f) {
                // Short pieces (obstacle approaches) would show a spike.
                raise = TerrainRandom::uniform(random, 0.5f, 1.0f);
            }
        }
        if (i == 0 || i + 1 == n) {
            // The ends stay on the terrain, so consecutive hills join.
            background->points.push_back(points[i]);
        } else {
            background->points.push_back({points[i].x, points[i].y + raise * heightFactor});
        }
    }
    smooth(background);
}

void ComponentFactory::generateObstacles(const std::shared_ptr<VectorComponent>& vector,
                                         const std::shared_ptr<ObstaclesComponent>& obstacles) {
    if (!vector || !obstacles) {
        return;
    }
    obstacles->obstacles.insert(obstacles->obstacles.end(), vector->obstacles.begin(),
                                vector->obstacles.end());
    obstacles->simpleObstacles.insert(obstacles->simpleObstacles.end(),
                                      vector->simpleObstacles.begin(),
                                      vector->simpleObstacles.end());
    obstacles->attachables.insert(obstacles->attachables.end(), vector->attachables.begin(),
                                  vector->attachables.end());
}

void ComponentFactory::generateCollectibles(
    const std::shared_ptr<VectorComponent>& vector,
    const std::shared_ptr<CollectibleComponent>& collectibles) {
    if (!vector || !collectibles) {
        return;
    }
    for (const Vec3& item : vector->collectibles) {
        // z is the kind and passes through unchanged.
        collectibles->items.push_back({item.x, item.y + 1.0f, item.z});
    }
}

void ComponentFactory::generatePhysics(const std::shared_ptr<VectorComponent>& vector,
                                       const std::shared_ptr<PhysicsComponent>& physics) {
    if (!vector || !physics) {
        return;
    }
    physics->start = vector->start;
    physics->end = vector->end;
    for (const Vec2& sample : vector->outline) {
        physics->vertices.emplace_back(sample.x, sample.y);
    }
}

void ComponentFactory::generateNature(const std::shared_ptr<VectorComponent>& vector,
                                      const std::shared_ptr<NatureComponent>& nature,
                                      std::mt19937& random) {
    if (!vector || !nature) {
        return;
    }
    const auto& outline = vector->outline;
    // Starts afresh for each segment, so the first sample with x above 0 gets a plant however near
    // the previous segment's last one is.
    float nextX = 0.0f;
    // Each sample needs a successor for its slope, so the last one is never planted on.
    for (std::size_t i = 0; i + 1 < outline.size(); ++i) {
        if (outline[i].x <= nextX) {
            continue;
        }
        const float angle = slopeDegrees(outline[i], outline[i + 1]);
        nextX = outline[i].x + TerrainRandom::uniform(random, 5.0f, 45.0f);
        // On steep ground the plant moves back half a unit so it does not float.
        const float x = angle < -30.0f ? outline[i].x - 0.5f : outline[i].x;
        nature->items.push_back({x, outline[i].y, -angle});
    }
}

void ComponentFactory::generateArchitecture(
    const std::shared_ptr<BaseSystem>& system, const std::shared_ptr<VectorComponent>& vector,
    const std::shared_ptr<ArchitectureComponent>& architecture, std::mt19937& random) {
    if (!system || !vector || !architecture) {
        return;
    }
    const auto& outline = vector->outline;
    for (std::size_t i = 0; i + 1 < outline.size(); ++i) {
        // Drawn anew for each sample, so every one has its own threshold: 80 units past the last
        // building, another can be placed only if gap is below 80.
        const float gap = TerrainRandom::uniform(random, 30.0f, 170.0f);
        if (outline[i].x <= system->lastArchitectureX + gap) {
            continue;
        }
        const float angle = slopeDegrees(outline[i], outline[i + 1]);
        // A sample that is too steep leaves lastArchitectureX as it was, so the next one is tried
        // at once. The value lives in the system, so spacing carries over between segments.
        if (angle > -30.0f) {
            architecture->items.push_back({outline[i].x, outline[i].y, -angle});
            system->lastArchitectureX = outline[i].x;
        }
    }
}

} // namespace copperleaf::modules
