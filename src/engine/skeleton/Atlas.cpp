/*
 * Finds a region by scanning the list in order, matching the name exactly, case included.
 */
#include "engine/skeleton/Atlas.h"

namespace engine {

const AtlasRegion* Atlas::findRegion(std::string_view name) const {
    for (const AtlasRegion& region : regions_) {
        if (region.name == name) {
            return &region;
        }
    }
    return nullptr;
}

} // namespace engine
