#include "modules/SystemWorker.h"

#include <typeinfo>
#include <utility>

#include "app/shared/Constants.h"
#include "engine/base/Log.h"
#include "modules/ArchitectureComponent.h"
#include "modules/CollectibleComponent.h"
#include "modules/ComponentFactory.h"
#include "modules/MeshComponent.h"
#include "modules/MeshLayerComponent.h"
#include "modules/NatureComponent.h"
#include "modules/ObstaclesComponent.h"
#include "modules/PhysicsComponent.h"
#include "rules/GameState.h"

namespace copperleaf::modules {
namespace {

// A stream holds at most this many ready segments.
constexpr std::size_t queue_depth = 2;

std::shared_ptr<Entity> terrainPrototype() {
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

std::shared_ptr<Entity> backgroundPrototype() {
    auto prototype = std::make_shared<Entity>();
    prototype->vector = std::make_shared<VectorComponent>();
    prototype->addComponent<MeshComponent>();
    prototype->addComponent<MeshLayerComponent>();
    prototype->addComponent<NatureComponent>();
    prototype->addComponent<ArchitectureComponent>();
    return prototype;
}

template <typename T>
std::shared_ptr<T> exactly(const std::shared_ptr<BaseComponent>& component) {
    return typeid(*component) == typeid(T) ? std::static_pointer_cast<T>(component) : nullptr;
}

} // namespace

SystemWorker::SystemWorker(std::shared_ptr<tavelorn::GameState> runRules, bool showTutorial,
                           uint32_t seed)
    : rules(std::move(runRules)), random(seed) {
    if (!rules) {
        engine::log("ERROR SystemWorker: no run state, generating without obstacles");
        rules = std::make_shared<tavelorn::GameState>();
    }
    terrain = std::make_shared<TerrainSystem>(showTutorial);
    terrain->prototype = terrainPrototype();

    auto far = std::make_shared<BackgroundSystem>(1.0f);
    far->prototype = backgroundPrototype();
    auto near = std::make_shared<BackgroundSystem>(0.4f);
    near->prototype = backgroundPrototype();

    systems[tavelorn::terrain_system] = terrain;
    systems[tavelorn::first_layer_system] = near;
    systems[tavelorn::second_layer_system] = far;
    backgrounds = {near, far};

    thread = std::thread(&SystemWorker::work, this);

    std::lock_guard<std::mutex> guard(lock);
    productionRequested = true;
    producerWakeUp.notify_all();
}

SystemWorker::~SystemWorker() {
    {
        std::lock_guard<std::mutex> guard(lock);
        running = false;
        productionRequested = true;
        producerWakeUp.notify_all();
    }
    if (thread.joinable()) {
        thread.join();
    }
}

void SystemWorker::notifyProducer() {
    std::lock_guard<std::mutex> guard(lock);
    productionRequested = true;
    producerWakeUp.notify_all();
}

std::shared_ptr<Entity> SystemWorker::consume(const std::string& name) {
    auto found = systems.find(name);
    if (found == systems.end() || !found->second) {
        return nullptr;
    }
    std::unique_lock<std::mutex> guard(lock);
    consumerWakeUp.wait(guard, [this] { return !running || !productionRequested; });
    return found->second->pop();
}

std::shared_ptr<BaseSystem> SystemWorker::getSystem(const std::string& name) const {
    auto found = systems.find(name);
    return found == systems.end() ? nullptr : found->second;
}

std::size_t SystemWorker::queuedSegments(const std::string& name) {
    auto found = systems.find(name);
    if (found == systems.end() || !found->second) {
        return 0;
    }
    std::lock_guard<std::mutex> guard(lock);
    return found->second->entities.size();
}

void SystemWorker::work() {
    for (;;) {
        std::unique_lock<std::mutex> guard(lock);
        producerWakeUp.wait(guard, [this] { return !running || productionRequested; });
        if (!running) {
            // Being destroyed: a last pass would only be thrown away.
            return;
        }
        std::shared_ptr<Entity> segment = produceSystem(terrain);
        for (const auto& background : backgrounds) {
            produceBackground(background, segment);
        }
        if (segment) {
            terrain->entities.push_back(segment);
        }
        // The terrain queue decides; the backgrounds follow one segment per terrain segment.
        if (terrain->entities.size() >= queue_depth) {
            productionRequested = false;
        }
        consumerWakeUp.notify_all();
    }
}

std::shared_ptr<Entity> SystemWorker::produceSystem(const std::shared_ptr<TerrainSystem>& system) {
    if (system->entities.size() >= queue_depth) {
        return nullptr;
    }
    auto entity = std::make_shared<Entity>(system->prototype);
    ComponentFactory::generateBase(system, entity->vector, system->currentPoint, *rules, random);
    system->currentPoint = entity->vector->end;
    fillComponents(system, *entity);
    return entity;
}

void SystemWorker::produceBackground(const std::shared_ptr<BackgroundSystem>& system,
                                     const std::shared_ptr<Entity>& segment) {
    if (!segment || system->entities.size() >= queue_depth) {
        return;
    }
    auto entity = std::make_shared<Entity>(system->prototype);
    if (!entity->vector) {
        engine::log("ERROR SystemWorker: background entity failed to create!");
        return;
    }
    ComponentFactory::generateBackgroundBase(segment->vector, entity->vector, system->heightFactor,
                                             random);
    system->currentPoint = entity->vector->end;
    fillComponents(system, *entity);
    system->entities.push_back(entity);
}

void SystemWorker::fillComponents(const std::shared_ptr<BaseSystem>& system, Entity& entity) {
    const auto& vector = entity.vector;
    for (const auto& component : entity.components) {
        if (!component) {
            continue;
        }
        if (auto mesh = exactly<MeshComponent>(component)) {
            ComponentFactory::generateMesh(vector, mesh, 15.36f, 15.36f, 81.92f);
        } else if (auto layer = exactly<MeshLayerComponent>(component)) {
            ComponentFactory::generateMeshLayer(vector, layer, 1.28f, 0.64f, -0.64f, 2.56f);
        } else if (auto physics = exactly<PhysicsComponent>(component)) {
            ComponentFactory::generatePhysics(vector, physics);
        } else if (auto nature = exactly<NatureComponent>(component)) {
            ComponentFactory::generateNature(vector, nature, random);
        } else if (auto obstacles = exactly<ObstaclesComponent>(component)) {
            ComponentFactory::generateObstacles(vector, obstacles);
        } else if (auto collectibles = exactly<CollectibleComponent>(component)) {
            ComponentFactory::generateCollectibles(vector, collectibles);
        } else if (auto architecture = exactly<ArchitectureComponent>(component)) {
            ComponentFactory::generateArchitecture(system, vector, architecture, random);
        }
    }
}

} // namespace copperleaf::modules
