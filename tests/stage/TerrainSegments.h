#pragma once

#include <memory>
#include <random>

#include "modules/Entity.h"
#include "modules/GeneratorFixture.h"
#include "modules/SegmentBuilder.h"
#include "modules/TerrainSystem.h"

namespace stagetest {

/// Terrain segments as the producer makes them, one after the other from a fixed seed, past
/// the run-up so that they hold hillside and obstacles.
class TerrainSegments {
public:
    explicit TerrainSegments(uint32_t seed = 7)
        : system_(std::make_shared<copperleaf::modules::TerrainSystem>(false)), random_(seed) {
        system_->prototype = copperleaf::modules::SegmentBuilder::terrainPrototype();
    }

    std::shared_ptr<copperleaf::modules::Entity> next() {
        return copperleaf::modules::SegmentBuilder::buildTerrain(system_, *rules_.state, random_);
    }

private:
    copperleaf::modules::testing::ShapedRules rules_;
    std::shared_ptr<copperleaf::modules::TerrainSystem> system_;
    std::mt19937 random_;
};

} // namespace stagetest
