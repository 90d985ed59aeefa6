#pragma once

#include <cstddef>
#include <vector>

#include "modules/Entity.h"

namespace copperleaf::modules {

/// The lists of a segment that its components reserve up front, with what generation made of
/// them, so that a benchmark or test can tell whether generating the segment reallocated one.
/// Lists without an initial capacity (checkpoints, the obstacle component's ride-ons) are not
/// among them.
class PresizedLists {
public:
    struct List {
        /// "Kind.field", e.g. "VectorComponent.outline".
        const char* name = "";
        std::size_t size = 0;
        std::size_t capacity = 0;
        /// The capacity a new component of the same kind starts with.
        std::size_t initialCapacity = 0;

        /// The list grew beyond its initial capacity, so it was reallocated at least once.
        bool outgrown() const { return capacity > initialCapacity; }
    };

    /// Every pre-sized list of the entity's vector component and components, in order.
    static std::vector<List> of(const Entity& entity);

    /// How many of them were outgrown.
    static std::size_t countOutgrown(const Entity& entity);
};

} // namespace copperleaf::modules
