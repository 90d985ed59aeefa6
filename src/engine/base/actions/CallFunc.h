#pragma once

#include <functional>

#include "engine/base/actions/ActionInstant.h"

namespace engine {

/// Calls a function once, when its turn comes.
class CallFunc : public ActionInstant {
public:
    /// Null without a function.
    static CallFunc* create(std::function<void()> function);

    CallFunc* clone() const override { return create(function_); }
    void update(float t) override;

private:
    std::function<void()> function_;
};

} // namespace engine
