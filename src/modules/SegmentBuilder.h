#pragma once

#include <memory>
#include <random>

#include "modules/BackgroundSystem.h"
#include "modules/Entity.h"
#include "modules/TerrainSystem.h"

namespace tavelorn {
class GameState;
} // namespace tavelorn

namespace copperleaf::modules {

/// Builds one segment of a stream the way the producer does: a new entity stamped from the
/// stream's prototype, its outline, then every component filled from that outline. The
/// producer calls it on its thread under its lock; a benchmark or test may call it directly.
/// Nothing here queues a segment.
class SegmentBuilder {
public:
    /// A terrain prototype: mesh, mesh layer, physics, collectible, obstacles, nature.
    static std::shared_ptr<Entity> terrainPrototype();
    /// A background prototype: mesh, mesh layer, nature, architecture.
    static std::shared_ptr<Entity> backgroundPrototype();

    /// The next terrain segment, from the system's currentPoint, which then moves to the
    /// segment's end. rules receives the generation distance and gives the obstacle choices.
    /// Null for a null system.
    static std::shared_ptr<Entity> buildTerrain(const std::shared_ptr<TerrainSystem>& system,
                                                tavelorn::GameState& rules, std::mt19937& random);

    /// The background segment over a terrain segment; moves the system's currentPoint to its
    /// end. Null for a null system or terrain segment.
    static std::shared_ptr<Entity> buildBackground(const std::shared_ptr<BackgroundSystem>& system,
                                                   const std::shared_ptr<Entity>& terrain,
                                                   std::mt19937& random);

    /// Fills every component of the entity from its vector component, chosen by exact kind;
    /// components of other kinds are left alone.
    static void fillComponents(const std::shared_ptr<BaseSystem>& system, Entity& entity,
                               std::mt19937& random);
};

} // namespace copperleaf::modules
