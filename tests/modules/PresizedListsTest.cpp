/*
 * Checks that the capacities reserved for component lists are large enough for generated segments.
 * The first test sets the meaning of outgrown by filling lists to the limit and then adding one
 * element. The second drives GeneratedRun, which builds a terrain segment and two backgrounds per
 * step and gathers list sizes into a map shared by the runs. Reservations are judged from that map
 * at the end, so a failure reports the largest size seen.
 */
#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "GeneratorFixture.h"
#include "modules/BackgroundSystem.h"
#include "modules/MeshLayerComponent.h"
#include "modules/PresizedLists.h"
#include "modules/SegmentBuilder.h"
#include "modules/TerrainSystem.h"

namespace copperleaf::modules {
namespace {

// The result points into the caller's vector, so that vector must outlive it and must not be
// resized meanwhile; passing a temporary would leave it dangling. An unknown name gives null,
// which the callers assert on before use.
const PresizedLists::List* findList(const std::vector<PresizedLists::List>& lists,
                                    const std::string& name) {
    auto found = std::find_if(lists.begin(), lists.end(), [&name](const PresizedLists::List& list) {
        return list.name == name;
    });
    return found == lists.end() ? nullptr : &*found;
}

TEST(PresizedLists, OnlyAListGrownBeyondItsReservationCounts) {
    Entity segment(SegmentBuilder::terrainPrototype());
    // Both lists are resized to exactly their reservation, the largest size that must not count.
    segment.vector->outline.resize(VectorComponent::outline_capacity);
    auto layer = segment.findComponent<MeshLayerComponent>();
    ASSERT_TRUE(layer);
    layer->vertices.resize(MeshComponent::vertex_capacity);
    EXPECT_EQ(PresizedLists::countOutgrown(segment), 0u) << "full is not outgrown";

    // One element more in each of two lists, in two different components, must give a count of 2.
    segment.vector->outline.emplace_back();
    layer->vertices.emplace_back();
    EXPECT_EQ(PresizedLists::countOutgrown(segment), 2u);
    const auto lists = PresizedLists::of(segment);
    for (const char* name : {"VectorComponent.outline", "MeshLayerComponent.vertices"}) {
        const PresizedLists::List* list = findList(lists, name);
        ASSERT_TRUE(list) << name;
        EXPECT_TRUE(list->outgrown()) << name;
        EXPECT_GT(list->size, list->initialCapacity) << name;
    }
    const PresizedLists::List* body = findList(lists, "MeshComponent.vertices");
    ASSERT_TRUE(body);
    EXPECT_FALSE(body->outgrown()) << "the body is told apart from the grass band";
}

// The streams of one run, built as the producer builds them, with the size each pre-sized
// list reached and how often it was outgrown.
class GeneratedRun {
public:
    // The seed starts the one engine that all three builders draw from, so a seed with the same
    // flag repeats a run. Reordering the builds in produce() would change which numbers each one
    // receives.
    GeneratedRun(bool showTutorial, uint32_t seed)
        : terrain(std::make_shared<TerrainSystem>(showTutorial)),
          near(std::make_shared<BackgroundSystem>(0.4f)),
          far(std::make_shared<BackgroundSystem>(1.0f)), random(seed) {
        terrain->prototype = SegmentBuilder::terrainPrototype();
        near->prototype = SegmentBuilder::backgroundPrototype();
        far->prototype = SegmentBuilder::backgroundPrototype();
    }

    // Figures for one list name across many segments: largest is a running maximum, while outgrown
    // counts the segments' lists that exceeded their reservation.
    struct Usage {
        std::size_t largest = 0;
        std::size_t initialCapacity = 0;
        int outgrown = 0;
    };

    // One terrain segment and its two backgrounds; true when it carries a ride-on.
    bool produce(std::map<std::string, Usage>& usage) {
        // The terrain has to be built first, because both backgrounds are made from its segment.
        auto segment = SegmentBuilder::buildTerrain(terrain, *rules.state, random);
        auto first = SegmentBuilder::buildBackground(near, segment, random);
        auto second = SegmentBuilder::buildBackground(far, segment, random);
        for (const auto& entity : {segment, first, second}) {
            // The prefix keeps terrain and background lists of the same name apart. Both
            // backgrounds share one entry, so their figures are merged.
            const std::string stream = entity == segment ? "terrain " : "background ";
            for (const PresizedLists::List& list : PresizedLists::of(*entity)) {
                // The first access to a name inserts a Usage with zeroed members, so no setup is
                // needed before max and += below.
                Usage& u = usage[stream + list.name];
                u.largest = std::max(u.largest, list.size);
                u.initialCapacity = list.initialCapacity;
                u.outgrown += list.outgrown() ? 1 : 0;
            }
        }
        return !segment->vector->attachables.empty();
    }

    testing::ShapedRules rules;

private:
    std::shared_ptr<TerrainSystem> terrain;
    std::shared_ptr<BackgroundSystem> near;
    std::shared_ptr<BackgroundSystem> far;
    std::mt19937 random;
};

// 600 segments of each stream over long runs (past the last world level), half of the runs
// with the tutorial course: none may outgrow a reservation.
TEST(PresizedLists, GeneratedSegmentsStayWithinTheirReservations) {
    struct Case {
        bool showTutorial;
        uint32_t seed;
    };
    const Case cases[] = {{false, 1}, {true, 2}, {false, 3}, {true, 4}, {false, 5}, {true, 6}};
    constexpr int segments_per_run = 100;

    std::map<std::string, GeneratedRun::Usage> usage;
    int rideOnSegments = 0;
    for (const Case& c : cases) {
        GeneratedRun run(c.showTutorial, c.seed);
        for (int i = 0; i < segments_per_run; ++i) {
            rideOnSegments += run.produce(usage) ? 1 : 0;
        }
        // Guards the coverage of the test: the obstacle library returns longer obstacles at higher
        // levels, so a run that stayed low would exercise the reservations less.
        EXPECT_EQ(run.rules.state->currentLevel(), 4) << "seed " << c.seed;
    }

    EXPECT_GT(rideOnSegments, 50) << "ride-ons make the longest segments";
    // With an empty map the loop below would check nothing and the test would pass.
    ASSERT_FALSE(usage.empty());
    for (const auto& [name, u] : usage) {
        EXPECT_EQ(u.outgrown, 0) << name << " reached " << u.largest << " of its "
                                 << u.initialCapacity;
    }
}

} // namespace
} // namespace copperleaf::modules
