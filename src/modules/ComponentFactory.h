#pragma once

#include <memory>
#include <random>

#include "app/shared/Vec2.h"
#include "modules/ArchitectureComponent.h"
#include "modules/BaseSystem.h"
#include "modules/CollectibleComponent.h"
#include "modules/MeshComponent.h"
#include "modules/MeshLayerComponent.h"
#include "modules/NatureComponent.h"
#include "modules/ObstaclesComponent.h"
#include "modules/PhysicsComponent.h"
#include "modules/VectorComponent.h"

namespace tavelorn {
class GameState;
} // namespace tavelorn

namespace copperleaf::modules {

/// The world generator's stateless operations; the generation state lives in the systems.
/// They run on the producer thread under the worker's lock. Random numbers come from the
/// engine passed in (the producer's own), never from a source the main thread draws from.
/// A null component or system argument makes an operation do nothing.
class ComponentFactory {
public:
    /// Lays the next terrain segment from start: at least ten control points of descending
    /// hillside with the run-up, the tutorial course (once), complex and simple obstacles,
    /// ride-ons and checkpoints, then the smoothed outline. Advances the system's thresholds
    /// and flags and reports every control point's x to rules.setDistance; obstacle choices
    /// come from rules.
    static void generateBase(const std::shared_ptr<BaseSystem>& system,
                             const std::shared_ptr<VectorComponent>& vector, tavelorn::Vec2 start,
                             tavelorn::GameState& rules, std::mt19937& random);

    /// A background hill over the terrain segment: the same control points, the inner ones
    /// raised by [10, 35) ([0.5, 1.5) where two points are closer than 20 units) times
    /// heightFactor, then smoothed. The background's end is its own last outline sample.
    static void generateBackgroundBase(const std::shared_ptr<VectorComponent>& terrain,
                                       const std::shared_ptr<VectorComponent>& background,
                                       float heightFactor, std::mt19937& random);

    /// Cosine interpolation between consecutive points, one sample every 0.5 units of x; a
    /// pair's second point is never sampled. Appends to outline and sets end to the last
    /// sample.
    static void smooth(const std::shared_ptr<VectorComponent>& vector);

    /// Copies the three obstacle lists.
    static void generateObstacles(const std::shared_ptr<VectorComponent>& vector,
                                  const std::shared_ptr<ObstaclesComponent>& obstacles);

    /// Copies the collectibles, each raised by 1 unit.
    static void generateCollectibles(const std::shared_ptr<VectorComponent>& vector,
                                     const std::shared_ptr<CollectibleComponent>& collectibles);

    /// Start, end and the ground chain (the outline samples).
    static void generatePhysics(const std::shared_ptr<VectorComponent>& vector,
                                const std::shared_ptr<PhysicsComponent>& physics);

    /// Plants along the outline, 5 to 50 units apart, rotated to the slope.
    static void generateNature(const std::shared_ptr<VectorComponent>& vector,
                               const std::shared_ptr<NatureComponent>& nature,
                               std::mt19937& random);

    /// Buildings along the outline where the slope is gentler than 30 degrees, 30 to 200 units
    /// apart; advances the system's lastArchitectureX.
    static void generateArchitecture(const std::shared_ptr<BaseSystem>& system,
                                     const std::shared_ptr<VectorComponent>& vector,
                                     const std::shared_ptr<ArchitectureComponent>& architecture,
                                     std::mt19937& random);

    /// Copies the outline, start and end into the mesh and appends the rock body strip
    /// (MeshFactory::createMesh). Calling it twice appends a second strip.
    static void generateMesh(const std::shared_ptr<VectorComponent>& vector,
                             const std::shared_ptr<MeshComponent>& mesh, float scaleX, float scaleY,
                             float depth);

    /// Copies start and end (the layer's outline stays empty) and appends the grass band strip
    /// (MeshFactory::createMeshLayer).
    static void generateMeshLayer(const std::shared_ptr<VectorComponent>& vector,
                                  const std::shared_ptr<MeshLayerComponent>& layer, float scaleX,
                                  float thickness, float raise, float lowering);
};

} // namespace copperleaf::modules
