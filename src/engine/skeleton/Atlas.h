#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "engine/skeleton/AtlasPage.h"
#include "engine/skeleton/AtlasRegion.h"

namespace engine {

/// The pages and packed regions of a texture atlas (libGDX text form, see AtlasReader).
/// Plain data once read; it does not load the page pictures.
class Atlas {
public:
    Atlas() = default;
    Atlas(std::vector<AtlasPage> pages, std::vector<AtlasRegion> regions)
        : pages_(std::move(pages)), regions_(std::move(regions)) {}

    const std::vector<AtlasPage>& getPages() const { return pages_; }
    const std::vector<AtlasRegion>& getRegions() const { return regions_; }

    /// The first region with this name, or null.
    const AtlasRegion* findRegion(std::string_view name) const;

private:
    std::vector<AtlasPage> pages_;
    std::vector<AtlasRegion> regions_;
};

} // namespace engine
