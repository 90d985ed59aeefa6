/*
 * Stamps an entity from its stream's prototype, has ComponentFactory write the outline into its
 * vector component, then walks the component list and hands each entry, with that same outline, to
 * the matching generator. Terrain continues from the system's currentPoint, while a background is
 * derived from a finished terrain segment, so the terrain has to be built first. No state is kept
 * here between calls: position lives in the system, randomness in the engine passed in, and
 * locking is up to the caller.
 */
#include "modules/SegmentBuilder.h"

#include <typeinfo>

#include "modules/ArchitectureComponent.h"
#include "modules/CollectibleComponent.h"
#include "modules/ComponentFactory.h"
#include "modules/MeshComponent.h"
#include "modules/MeshLayerComponent.h"
#include "modules/NatureComponent.h"
#include "modules/ObstaclesComponent.h"
#include "modules/PhysicsComponent.h"

namespace copperleaf::modules {
namespace {

// The strip constants of the terrain art: a rock texture repeating every 15.36 units reaching
// 81.92 below the surface, and a grass band 3.84 units high repeating every 1.28.
constexpr float body_texture_scale = 15.36f;
constexpr float body_depth = 81.92f;
constexpr float layer_texture_scale = 1.28f;
constexpr float layer_thickness = 0.64f;
constexpr float layer_raise = -0.64f;
constexpr float layer_lowering = 2.56f;

// Compares the dynamic type, so an object of a class derived from T does not match, as it would
// with a dynamic cast. Equal types are what make the static cast valid. The pointer is
// dereferenced first and must not be null.
template <typename T>
std::shared_ptr<T> exactly(const std::shared_ptr<BaseComponent>& component) {
    const BaseComponent& held = *component;
    return typeid(held) == typeid(T) ? std::static_pointer_cast<T>(component) : nullptr;
}

} // namespace

std::shared_ptr<Entity> SegmentBuilder::terrainPrototype() {
    auto prototype = std::make_shared<Entity>();
    prototype->vector = std::make_shared<VectorComponent>();
    prototype->addComponent<MeshComponent>();
    prototype->addComponent<MeshLayerComponent>();
    prototype->addComponent<PhysicsComponent>();
    prototype->addComponent<CollectibleComponent>();
    prototype->addComponent<ObstaclesComponent>();
    prototype->addComponent<NatureComponent>();
    return prototype;
}

std::shared_ptr<Entity> SegmentBuilder::backgroundPrototype() {
    auto prototype = std::make_shared<Entity>();
    prototype->vector = std::make_shared<VectorComponent>();
    prototype->addComponent<MeshComponent>();
    prototype->addComponent<MeshLayerComponent>();
    prototype->addComponent<NatureComponent>();
    prototype->addComponent<ArchitectureComponent>();
    return prototype;
}

std::shared_ptr<Entity> SegmentBuilder::buildTerrain(const std::shared_ptr<TerrainSystem>& system,
                                                     tavelorn::GameState& rules,
                                                     std::mt19937& random) {
    if (!system) {
        return nullptr;
    }
    auto entity = std::make_shared<Entity>(system->prototype);
    // Starts the outline at the old currentPoint, so this has to run before the next line moves
    // that point to the new end; otherwise consecutive segments would not join up. The components
    // are filled last because they read the finished outline.
    ComponentFactory::generateBase(system, entity->vector, system->currentPoint, rules, random);
    system->currentPoint = entity->vector->end;
    fillComponents(system, *entity, random);
    return entity;
}

std::shared_ptr<Entity>
SegmentBuilder::buildBackground(const std::shared_ptr<BackgroundSystem>& system,
                                const std::shared_ptr<Entity>& terrain, std::mt19937& random) {
    if (!system || !terrain) {
        return nullptr;
    }
    auto entity = std::make_shared<Entity>(system->prototype);
    // Leaves before currentPoint moves, so a prototype without a vector component leaves the
    // system's position unchanged.
    if (!entity->vector) {
        return nullptr;
    }
    ComponentFactory::generateBackgroundBase(terrain->vector, entity->vector, system->heightFactor,
                                             random);
    system->currentPoint = entity->vector->end;
    fillComponents(system, *entity, random);
    return entity;
}

void SegmentBuilder::fillComponents(const std::shared_ptr<BaseSystem>& system, Entity& entity,
                                    std::mt19937& random) {
    const auto& vector = entity.vector;
    // Nature and architecture take the random engine, so the order of the components decides which
    // draws each one gets. Reordering a prototype's components can therefore change the world a
    // seed gives.
    for (const auto& component : entity.components) {
        if (!component) {
            continue;
        }
        if (auto mesh = exactly<MeshComponent>(component)) {
            ComponentFactory::generateMesh(vector, mesh, body_texture_scale, body_texture_scale,
                                           body_depth);
        } else if (auto layer = exactly<MeshLayerComponent>(component)) {
            ComponentFactory::generateMeshLayer(vector, layer, layer_texture_scale, layer_thickness,
                                                layer_raise, layer_lowering);
        } else if (auto physics = exactly<PhysicsComponent>(component)) {
            ComponentFactory::generatePhysics(vector, physics);
        } else if (auto nature = exactly<NatureComponent>(component)) {
            ComponentFactory::generateNature(vector, nature, random);
        } else if (auto obstacles = exactly<ObstaclesComponent>(component)) {
            ComponentFactory::generateObstacles(vector, obstacles);
        } else if (auto collectibles = exactly<CollectibleComponent>(component)) {
            ComponentFactory::generateCollectibles(vector, collectibles);
        } else if (auto architecture = exactly<ArchitectureComponent>(component)) {
            // The one generator that also needs the stream itself, which is why fillComponents
            // takes the system at all.
            ComponentFactory::generateArchitecture(system, vector, architecture, random);
        }
    }
}

} // namespace copperleaf::modules
