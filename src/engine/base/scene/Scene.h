#pragma once

#include "engine/base/scene/Node.h"

namespace engine {

/// The root of a tree the Director shows. Its content size is the design size.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

    /// Asked by the Director when this scene replaces `outgoing` (which may be null). A plain
    /// scene returns false and the Director exits and cleans up the outgoing scene at once; a
    /// transition retains it, returns true, and ends it itself.
    virtual bool takeOverOutgoingScene(Scene* outgoing) {
        (void)outgoing;
        return false;
    }
};

} // namespace engine
