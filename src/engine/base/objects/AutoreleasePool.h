#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Ref;

/// Objects whose release is deferred to the end of the frame. The Director drains the pool once
/// per frame, after the scene has been visited, so an object made with create() lives at least
/// until then even if nobody retains it.
class AutoreleasePool {
public:
    static AutoreleasePool& getInstance();

    /// The pool will release the object once per call, at the next clear().
    void addObject(Ref* object);

    /// Releases every pending object. Objects autoreleased while clearing (by destructors) are
    /// released in the same call, so the pool is empty afterwards.
    void clear();

    bool contains(const Ref* object) const;
    size_t size() const { return objects_.size(); }

private:
    AutoreleasePool() = default;

    std::vector<Ref*> objects_;
};

} // namespace engine
