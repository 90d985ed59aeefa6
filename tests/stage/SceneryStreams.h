/*
 * Makes matching terrain and hill segments for the scenery tests. Each next() builds one terrain
 * segment and hands it to both hill builders, so the three entities it returns belong to the same
 * stretch. One random engine serves all three streams, so the order of the builds decides which
 * draws each of them gets.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <random>

#include "modules/BackgroundSystem.h"
#include "modules/Entity.h"
#include "modules/GeneratorFixture.h"
#include "modules/SegmentBuilder.h"
#include "modules/TerrainSystem.h"

namespace stagetest {

/// The three streams as the producer makes them, from one generator: each terrain segment, then
/// the near (first) and far (second) hill layers over it.
class SceneryStreams {
public:
    SceneryStreams(uint32_t seed, bool tutorial)
        : terrain_(std::make_shared<copperleaf::modules::TerrainSystem>(tutorial)),
          near_(std::make_shared<copperleaf::modules::BackgroundSystem>(0.4f)),
          far_(std::make_shared<copperleaf::modules::BackgroundSystem>(1.0f)), random_(seed) {
        using copperleaf::modules::SegmentBuilder;
        terrain_->prototype = SegmentBuilder::terrainPrototype();
        near_->prototype = SegmentBuilder::backgroundPrototype();
        far_->prototype = SegmentBuilder::backgroundPrototype();
    }

    struct Segments {
        std::shared_ptr<copperleaf::modules::Entity> terrain;
        std::shared_ptr<copperleaf::modules::Entity> near;
        std::shared_ptr<copperleaf::modules::Entity> far;
    };

    Segments next() {
        using copperleaf::modules::SegmentBuilder;
        Segments s;
        // The terrain comes first because both hill layers are built over it; swapping the two
        // hill builds would still shift the shared random draws.
        s.terrain = SegmentBuilder::buildTerrain(terrain_, *rules_.state, random_);
        s.near = SegmentBuilder::buildBackground(near_, s.terrain, random_);
        s.far = SegmentBuilder::buildBackground(far_, s.terrain, random_);
        // The copy shares its entities with the returned value, so last() points at the very
        // segments the caller got. Before the first next() its three pointers are null.
        last_ = s;
        return s;
    }
    /// What next() returned last.
    const Segments& last() const { return last_; }

private:
    copperleaf::modules::testing::ShapedRules rules_;
    std::shared_ptr<copperleaf::modules::TerrainSystem> terrain_;
    std::shared_ptr<copperleaf::modules::BackgroundSystem> near_;
    std::shared_ptr<copperleaf::modules::BackgroundSystem> far_;
    std::mt19937 random_;
    Segments last_;
};

} // namespace stagetest
