#pragma once

#include "engine/base/actions/ActionInterval.h"
#include "engine/base/math/Color3B.h"

namespace engine {

/// Changes the node's colour to a colour over the duration, ending exactly there.
class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
    static TintTo* create(float duration, const Color3B& color);
    bool initWithDuration(float duration, const Color3B& color);

    TintTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Color3B from_;
    Color3B to_;
};

} // namespace engine
