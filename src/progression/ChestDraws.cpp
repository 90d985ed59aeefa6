#include "progression/ChestDraws.h"

#include <array>

#include "engine/base/math/Random.h"

namespace tavelorn {
namespace {

struct Weighted {
    int coins;
    double weight;
};

constexpr std::array<Weighted, 5> coin_table = {{
    {100, 0.30},
    {150, 0.25},
    {250, 0.20},
    {300, 0.15},
    {500, 0.10},
}};

} // namespace

bool ChestDraws::drawIsItem() {
    return isItemForDraw(engine::Random::next());
}

int ChestDraws::drawCoins() {
    return coinsForDraw(engine::Random::next());
}

bool ChestDraws::isItemForDraw(uint32_t draw) {
    return (draw & 1U) != 0;
}

int ChestDraws::coinsForDraw(uint32_t draw) {
    // Mapped by hand rather than with std::discrete_distribution, whose use of the generator
    // differs between standard libraries: the same seed gives the same chest everywhere.
    const double fraction = static_cast<double>(draw) / 4294967296.0;
    double bound = 0.0;
    for (const Weighted& entry : coin_table) {
        bound += entry.weight;
        if (fraction < bound) {
            return entry.coins;
        }
    }
    return coin_table.back().coins;
}

} // namespace tavelorn
