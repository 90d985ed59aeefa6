#pragma once

#include <memory>
#include <vector>

#include "rules/GameState.h"
#include "rules/ObstacleLibrary.h"

namespace copperleaf::modules::testing {

/// An obstacle library with fixed shapes: complex obstacles are 40 long and drop 12, with the
/// id 100 × level; simple obstacle t is 15 + t long and drops 3.
class FixedObstacleLibrary : public tavelorn::ObstacleLibrary {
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

/// A run state wired to a FixedObstacleLibrary.
struct GeneratorRules {
    GeneratorRules() : state(std::make_shared<tavelorn::GameState>()) {
        state->setObstacleLibrary(&library);
    }
    FixedObstacleLibrary library;
    std::shared_ptr<tavelorn::GameState> state;
};

} // namespace copperleaf::modules::testing
