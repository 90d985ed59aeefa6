#include "engine/base/objects/Ref.h"

#include <atomic>

#include "engine/base/log/Log.h"
#include "engine/base/objects/AutoreleasePool.h"

namespace engine {
namespace {

// Atomic because objects may be built on a loading thread before they reach the tree.
std::atomic<size_t>& liveObjects() {
    static std::atomic<size_t> count{0};
    return count;
}

} // namespace

Ref::Ref() {
    liveObjects().fetch_add(1, std::memory_order_relaxed);
}

Ref::~Ref() {
    liveObjects().fetch_sub(1, std::memory_order_relaxed);
}

void Ref::retain() {
    ++referenceCount_;
}

void Ref::release() {
    if (referenceCount_ == 0) {
        log("ERROR Ref: release of an object without references");
        return;
    }
    if (--referenceCount_ == 0) {
        delete this;
    }
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance().addObject(this);
    return this;
}

size_t Ref::getLiveObjectCount() {
    return liveObjects().load(std::memory_order_relaxed);
}

} // namespace engine
