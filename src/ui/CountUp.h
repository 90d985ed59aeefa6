#pragma once

#include <functional>
#include <string>

namespace engine {
class Label;
} // namespace engine

namespace tavelorn {

/// The counting labels of the end of a run: a number climbing from one value to another.
class CountUp {
public:
    using Format = std::function<std::string(int value)>;

    /// Runs on the label a count from `from` to `to` over `seconds`, showing each frame's whole
    /// part through `during`; when the count ends the text becomes `done(to)` and `then` runs
    /// (either may be empty: `done` defaults to `during`). A null label does nothing.
    static void run(engine::Label* label, float seconds, int from, int to, const Format& during,
                    Format done = nullptr, std::function<void()> then = nullptr);
};

} // namespace tavelorn
