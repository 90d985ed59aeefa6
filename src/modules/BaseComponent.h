#pragma once

#include <memory>

#include "app/shared/Vec2.h"

namespace copperleaf::modules {

/// One plain data record of a world segment. Written on the producer thread under the worker's
/// lock, then only read on the main thread.
class BaseComponent {
public:
    /// A new, empty component of the same concrete kind; never copies data. This is how a
    /// segment is stamped out from a prototype.
    virtual std::shared_ptr<BaseComponent> clone() const = 0;

    virtual ~BaseComponent() = default;

    /// First point of the segment (vector, mesh, mesh-layer and physics components; else zero).
    tavelorn::Vec2 start;
    /// Last outline sample of the segment (same components; else zero).
    tavelorn::Vec2 end;

protected:
    BaseComponent() = default;
    BaseComponent(const BaseComponent&) = default;
    BaseComponent& operator=(const BaseComponent&) = default;
};

} // namespace copperleaf::modules
