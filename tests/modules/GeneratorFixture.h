#pragma once

#include <memory>
#include <vector>

#include "engine/base/math/Random.h"
#include "rules/GameState.h"
#include "rules/ObstacleLibrary.h"

namespace copperleaf::modules::testing {

/// An obstacle library with fixed shapes: complex obstacles are 40 long and drop 12, with the
/// id 100 × level; simple obstacle t is 15 + t long and drops 3.
class FixedObstacleLibrary final : public tavelorn::ObstacleLibrary {
public:
    tavelorn::ObstacleChoice randomObstacle(int level, std::mt19937&) override {
        complexLevels.push_back(level);
        return {100 * level, 40.0f, 12.0f};
    }
    tavelorn::ObstacleChoice randomSimpleObstacle(std::mt19937&) override {
        return simpleObstacle(5);
    }
    tavelorn::ObstacleChoice simpleObstacle(int id) override {
        simpleIds.push_back(id);
        return {id, 15.0f + static_cast<float>(id), 3.0f};
    }

    std::vector<int> complexLevels;
    std::vector<int> simpleIds;
};

/// An obstacle library shaped like the shipped scenes, drawing from the producer's engine as
/// the real one does: complex obstacles 20 to 50 long at world level 1, 40 to 90 at level 2 and
/// (with room for longer scenes) 40 to 110 from level 3 on, dropping 0 to 14; simple obstacles
/// flat and 1 to 20 long.
class ShapedObstacleLibrary final : public tavelorn::ObstacleLibrary {
public:
    tavelorn::ObstacleChoice randomObstacle(int level, std::mt19937& random) override {
        const float shortest = level == 1 ? 20.0f : 40.0f;
        const float longest = level == 1 ? 50.0f : level == 2 ? 90.0f : 110.0f;
        const int id = engine::Random::intRange(random, 0, 56);
        return {id, engine::Random::realRange(random, shortest, longest),
                engine::Random::realRange(random, 0.0f, 14.0f)};
    }
    tavelorn::ObstacleChoice randomSimpleObstacle(std::mt19937& random) override {
        return simpleObstacle(engine::Random::intRange(random, 0, 19));
    }
    tavelorn::ObstacleChoice simpleObstacle(int id) override {
        return {id, 1.0f + static_cast<float>(id), 0.0f};
    }
};

/// A run state wired to a ShapedObstacleLibrary.
struct ShapedRules {
    ShapedRules() : state(std::make_shared<tavelorn::GameState>()) {
        state->setObstacleLibrary(&library);
    }
    ShapedObstacleLibrary library;
    std::shared_ptr<tavelorn::GameState> state;
};

/// A run state wired to a FixedObstacleLibrary.
struct GeneratorRules {
    GeneratorRules() : state(std::make_shared<tavelorn::GameState>()) {
        state->setObstacleLibrary(&library);
    }
    FixedObstacleLibrary library;
    std::shared_ptr<tavelorn::GameState> state;
};

} // namespace copperleaf::modules::testing
