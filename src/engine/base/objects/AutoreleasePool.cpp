#include "engine/base/objects/AutoreleasePool.h"

#include <algorithm>

#include "engine/base/objects/Ref.h"

namespace engine {

AutoreleasePool& AutoreleasePool::getInstance() {
    // Never destroyed: objects still pending at exit may reach back into other singletons from
    // their destructors, which static destruction order could already have torn down.
    static AutoreleasePool* pool = new AutoreleasePool();
    return *pool;
}

void AutoreleasePool::addObject(Ref* object) {
    if (object != nullptr) {
        objects_.push_back(object);
    }
}

void AutoreleasePool::clear() {
    while (!objects_.empty()) {
        std::vector<Ref*> batch;
        batch.swap(objects_);
        for (Ref* object : batch) {
            object->release();
        }
    }
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

} // namespace engine
