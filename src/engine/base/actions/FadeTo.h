#pragma once

#include <cstdint>

#include "engine/base/actions/ActionInterval.h"

namespace engine {

/// Changes the node's opacity to a value (0..255) over the duration, ending exactly there.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    bool initWithDuration(float duration, uint8_t opacity);

    FadeTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    uint8_t from_ = 255;
    uint8_t to_ = 255;
};

} // namespace engine
