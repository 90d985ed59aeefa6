#pragma once

#include "engine/base/scene/Node.h"

namespace engine {

/// A full-screen node: its content size is the visible size, read when it is initialised.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
};

} // namespace engine
