#pragma once

#include <memory>

#include "app/shared/Vec3.h"
#include "engine/physics/PhysicsSceneLoader.h"
#include "stage/ObstacleReader.h"
#include "stage/ObstaclesLoader.h"

class b2World;

namespace tavelorn {

/// Puts obstacle scenes of the library into the physics world. Main thread only, outside
/// b2World::Step.
class ObstacleFactory {
public:
    /// `library` defaults to the shared one and must outlive the factory.
    explicit ObstacleFactory(b2World* world, const ObstaclesLoader* library = nullptr);

    /// Loads the complex (simple) obstacle whose id is p.z with every body moved by (p.x, p.y).
    /// The returned loader holds the names and custom properties of what it made; a scene
    /// that fails to load yields a loader holding nothing.
    std::shared_ptr<engine::PhysicsSceneLoader> createObstacle(Vec3 p);
    std::shared_ptr<engine::PhysicsSceneLoader> createSimpleObstacle(Vec3 p);

    /// An empty loader.
    std::shared_ptr<engine::PhysicsSceneLoader> createLoader();

    /// The scene-independent part of turning a loaded obstacle into play: friction joints
    /// weaker than the game's minimum are raised to it, then every body with custom
    /// properties is walked for `reader` (see ObstacleReader).
    static void readObstacle(engine::PhysicsSceneLoader& loader, ObstacleReader& reader);

private:
    std::shared_ptr<engine::PhysicsSceneLoader> create(const ObstacleValue& value, Vec3 p,
                                                       const char* kind);

    b2World* world_;
    const ObstaclesLoader* library_;
};

} // namespace tavelorn
