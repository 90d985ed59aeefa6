#pragma once

#include "engine/base/objects/RefPtr.h"
#include "engine/render/shaders/GLProgramState.h"

namespace engine {
class EventListenerCustom;
class Node;
} // namespace engine

namespace tavelorn {

/// The fog program the scenery sprites of one handler share, made again with every sprite
/// switched over to it when the rendering context is recreated ("event_renderer_recreated").
/// The handler owns it; the listener goes with the handler's node.
class SceneryFog {
public:
    static constexpr const char* vertex_shader = "sprite_fog.vert";
    static constexpr const char* fragment_shader = "sprite_fog.frag";

    /// Builds the program and subscribes with the owner's scene-graph priority; false (logged)
    /// when the program cannot be built.
    bool init(engine::Node& owner);

    /// What every sprite of the handler is given, those made later included.
    engine::GLProgramState* getProgramState() const { return programState_.get(); }

    /// A new program and state from the same files, given to every child of the owner.
    void recreate(engine::Node& owner);

private:
    bool makeProgramState();

    engine::RefPtr<engine::GLProgramState> programState_;
    // Not owned: the dispatcher keeps it and drops it with the owner's node.
    engine::EventListenerCustom* rendererListener_ = nullptr;
};

} // namespace tavelorn
