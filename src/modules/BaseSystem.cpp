#include "modules/BaseSystem.h"

#include "engine/base/log/Log.h"

namespace copperleaf::modules {

std::shared_ptr<Entity> BaseSystem::pop() {
    if (entities.empty()) {
        // Popping an empty deque is undefined; a caller that broke the protocol gets nothing.
        engine::log("ERROR BaseSystem: pop on an empty segment queue");
        return nullptr;
    }
    std::shared_ptr<Entity> entity = std::move(entities.front());
    entities.pop_front();
    return entity;
}

} // namespace copperleaf::modules
