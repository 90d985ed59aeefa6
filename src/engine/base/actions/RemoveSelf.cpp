/*
 * Detaches the target from its parent in one update, passing on the cleanup choice; a target that
 * is already gone is left out.
 */
#include "engine/base/actions/RemoveSelf.h"

#include "engine/base/objects/CreateObject.h"
#include "engine/base/scene/Node.h"

namespace engine {

RemoveSelf* RemoveSelf::create(bool cleanup) {
    return createObjectWith(new RemoveSelf(), [&](RemoveSelf& r) {
        r.cleanup_ = cleanup;
        return true;
    });
}

void RemoveSelf::update(float t) {
    (void)t;
    if (target_ != nullptr) {
        target_->removeFromParentAndCleanup(cleanup_);
    }
}

} // namespace engine
