#pragma once

#include <cstddef>

namespace engine {

/// Intrusive reference count for the objects of the node tree (nodes, actions, listeners,
/// touches). A new object starts with one reference, owned by whoever called `new`; the usual
/// way is a static create() that hands that reference to the autorelease pool (see
/// CreateObject.h), so the object survives until the end of the frame unless someone retains it.
///
/// Main thread only: the count is not atomic.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    /// Drops one reference; the object is deleted when none is left. Releasing an object that
    /// has no reference left is reported in the log and ignored.
    void release();
    /// Hands one reference to the autorelease pool, which releases it when it is next drained
    /// (once per frame, by the Director). Returns this.
    Ref* autorelease();

    unsigned getReferenceCount() const { return referenceCount_; }

    /// How many Ref objects exist right now, for leak checks in tests.
    static size_t getLiveObjectCount();

protected:
    Ref();

private:
    unsigned referenceCount_ = 1;
};

} // namespace engine
