#pragma once

#include <cstdint>

namespace tavelorn {

/// The chances of the end-of-run treasure chest: whether it holds an item or thunders, and how
/// many thunders. Both draw once from the engine's shared generator, so that --seed repeats a
/// whole session, chest included (without it the shared generator is seeded at random).
/// Main thread only, as the shared generator is.
class ChestDraws {
public:
    /// An even chance: true for an item, false for thunders.
    static bool drawIsItem();
    /// 100, 150, 250, 300 or 500 thunders with weights 0.3, 0.25, 0.2, 0.15 and 0.1.
    static int drawCoins();

    /// The same from a given 32-bit draw: odd draws give an item.
    static bool isItemForDraw(uint32_t draw);
    /// The same from a given 32-bit draw, read as a fraction of 2^32.
    static int coinsForDraw(uint32_t draw);
};

} // namespace tavelorn
