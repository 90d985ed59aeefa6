/*
 * Reports how the reserved lists of one entity stand against the capacity a new component of the
 * same kind has. The vector component is read first, then each non-null component is matched by
 * exact type and paired with a fresh instance; both paths end in add, which records the numbers.
 * The entity is only read and nothing is kept between calls. A new component kind, or a new
 * reserved list in a known kind, is reported only once it is added here by hand.
 */
#include "modules/PresizedLists.h"

#include <memory>
#include <typeinfo>

#include "modules/ArchitectureComponent.h"
#include "modules/CollectibleComponent.h"
#include "modules/MeshComponent.h"
#include "modules/MeshLayerComponent.h"
#include "modules/NatureComponent.h"
#include "modules/ObstaclesComponent.h"
#include "modules/PhysicsComponent.h"

namespace copperleaf::modules {
namespace {

using List = PresizedLists::List;

template <typename T>
void add(std::vector<List>& lists, const char* name, const std::vector<T>& list,
         const std::vector<T>& fresh) {
    // Only the pointer to the name is stored, so it must outlive the result; the callers pass
    // string literals.
    lists.push_back({name, list.size(), list.capacity(), fresh.capacity()});
}

// Hands the component, when it is exactly of kind T, to addLists with a fresh component of
// the same kind (its clone) to compare against: that keeps the result independent of how the
// library rounds a reservation.
template <typename T, typename AddLists>
bool visit(const std::shared_ptr<BaseComponent>& component, AddLists addLists) {
    // Dereferences without a test, so the caller must have filtered out null components.
    const BaseComponent& held = *component;
    // Exact match, not "is a": a MeshLayerComponent fails the MeshComponent visit and is taken by
    // its own.
    if (typeid(held) != typeid(T)) {
        return false;
    }
    // The cast relies on clone returning the very kind it is called on; a kind that inherited its
    // base's clone would break it.
    const auto fresh = std::static_pointer_cast<const T>(component->clone());
    addLists(static_cast<const T&>(*component), *fresh);
    return true;
}

void addVector(std::vector<List>& lists, const VectorComponent& v) {
    // The type is known here, so a default-constructed component serves as the reference without a
    // clone. It may die with the call, since add copies only its capacities.
    const VectorComponent f;
    add(lists, "VectorComponent.points", v.points, f.points);
    add(lists, "VectorComponent.outline", v.outline, f.outline);
    add(lists, "VectorComponent.obstacles", v.obstacles, f.obstacles);
    add(lists, "VectorComponent.simpleObstacles", v.simpleObstacles, f.simpleObstacles);
    add(lists, "VectorComponent.attachables", v.attachables, f.attachables);
    add(lists, "VectorComponent.collectibles", v.collectibles, f.collectibles);
    add(lists, "VectorComponent.tutorialTriggers", v.tutorialTriggers, f.tutorialTriggers);
    add(lists, "VectorComponent.tutorialRestarts", v.tutorialRestarts, f.tutorialRestarts);
}

void addMesh(std::vector<List>& lists, const MeshComponent& m, const MeshComponent& f) {
    // Both mesh kinds share this function, and the flag only chooses the reported name.
    const bool layer = m.isLayer;
    add(lists, layer ? "MeshLayerComponent.outline" : "MeshComponent.outline", m.outline,
        f.outline);
    add(lists, layer ? "MeshLayerComponent.vertices" : "MeshComponent.vertices", m.vertices,
        f.vertices);
    add(lists, layer ? "MeshLayerComponent.texCoords" : "MeshComponent.texCoords", m.texCoords,
        f.texCoords);
}

void addComponent(std::vector<List>& lists, const std::shared_ptr<BaseComponent>& component) {
    // The chain stops at the first visit that returns true, so a component is reported once. A
    // kind that matches none adds nothing and raises no error; the final result is dropped on
    // purpose.
    visit<MeshComponent>(component, [&](const auto& m, const auto& f) { addMesh(lists, m, f); }) ||
        visit<MeshLayerComponent>(component,
                                  [&](const auto& m, const auto& f) { addMesh(lists, m, f); }) ||
        visit<PhysicsComponent>(component,
                                [&](const auto& p, const auto& f) {
                                    add(lists, "PhysicsComponent.vertices", p.vertices, f.vertices);
                                }) ||
        visit<CollectibleComponent>(component,
                                    [&](const auto& c, const auto& f) {
                                        add(lists, "CollectibleComponent.items", c.items, f.items);
                                    }) ||
        visit<ObstaclesComponent>(component,
                                  [&](const auto& o, const auto& f) {
                                      add(lists, "ObstaclesComponent.obstacles", o.obstacles,
                                          f.obstacles);
                                      add(lists, "ObstaclesComponent.simpleObstacles",
                                          o.simpleObstacles, f.simpleObstacles);
                                  }) ||
        visit<NatureComponent>(component,
                               [&](const auto& n, const auto& f) {
                                   add(lists, "NatureComponent.items", n.items, f.items);
                               }) ||
        visit<ArchitectureComponent>(component, [&](const auto& a, const auto& f) {
            add(lists, "ArchitectureComponent.items", a.items, f.items);
        });
}

} // namespace

std::vector<List> PresizedLists::of(const Entity& entity) {
    std::vector<List> lists;
    if (entity.vector) {
        addVector(lists, *entity.vector);
    }
    for (const auto& component : entity.components) {
        if (component) {
            addComponent(lists, component);
        }
    }
    return lists;
}

std::size_t PresizedLists::countOutgrown(const Entity& entity) {
    std::size_t count = 0;
    // A list with initial capacity 512 counts once its capacity is above 512; being exactly full
    // does not count. Each call builds the whole report anew, fresh components included.
    for (const List& list : of(entity)) {
        count += list.outgrown() ? 1 : 0;
    }
    return count;
}

} // namespace copperleaf::modules
