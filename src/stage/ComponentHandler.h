#pragma once

#include <memory>
#include <vector>

#include "modules/Entity.h"

/// What every handler that puts generated segments on stage has in common. The gameplay layer
/// pushes each consumed segment once, in order, and at every exchange pops before it pushes, so
/// a handler holds the segments on stage (two after start-up). push takes the handler's
/// component out of the segment (found by exact type) and builds what it needs; a segment
/// without it leaves the handler unchanged. pop removes the oldest entry and everything built
/// from it. Main thread only.
///
/// Handlers are destroyed through their own type, never through this base: its destructor is
/// protected and not virtual.
template <typename T>
class ComponentHandler {
public:
    ComponentHandler(const ComponentHandler&) = delete;
    ComponentHandler& operator=(const ComponentHandler&) = delete;

    virtual void push(const std::shared_ptr<copperleaf::modules::Entity>& entity) = 0;
    virtual void pop() = 0;

    /// What the handler keeps per on-stage segment, oldest first (a handler with records of its
    /// own may leave it empty).
    const std::vector<T>& getComponents() const { return components_; }

protected:
    ComponentHandler() = default;
    ~ComponentHandler() = default;

    std::vector<T> components_;
};
