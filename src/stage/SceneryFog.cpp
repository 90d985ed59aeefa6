/*
 * Builds the shared fog program state and replaces it when the renderer is recreated. init() makes
 * the state and ties a listener to the owner node; when the event comes, recreate() builds another
 * state and hands it to the owner's sprites.
 */
#include "stage/SceneryFog.h"

#include "engine/base/events/EventDispatcher.h"
#include "engine/base/events/EventListenerCustom.h"
#include "engine/base/log/Log.h"
#include "engine/base/scene/Director.h"
#include "engine/base/scene/Node.h"
#include "engine/render/pipeline/Renderer.h"
#include "engine/render/shaders/GLProgram.h"
#include "engine/render/sprites/Sprite.h"

namespace tavelorn {

bool SceneryFog::init(engine::Node& owner) {
    if (!makeProgramState()) {
        return false;
    }
    // The callback keeps the addresses of this object and of the owner, so both must stay where
    // they are for as long as the listener can be called.
    rendererListener_ = engine::EventListenerCustom::create(
        engine::Renderer::EVENT_RENDERER_RECREATED,
        [this, &owner](engine::EventCustom*) { recreate(owner); });
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        rendererListener_, &owner);
    return true;
}

bool SceneryFog::makeProgramState() {
    engine::GLProgram* program =
        engine::GLProgram::createWithFilenames(vertex_shader, fragment_shader);
    if (program == nullptr) {
        engine::log("Scenery: the fog shader %s / %s could not be built", vertex_shader,
                    fragment_shader);
        return false;
    }
    programState_ = engine::RefPtr<engine::GLProgramState>(engine::GLProgramState::create(program));
    return static_cast<bool>(programState_);
}

void SceneryFog::recreate(engine::Node& owner) {
    // This second reference keeps the old state alive through the reset, ready to be put back if
    // the build fails.
    const engine::RefPtr<engine::GLProgramState> previous = programState_;
    programState_.reset();
    if (!makeProgramState()) {
        // Fogged with the program the engine rebuilt beats not fogged at all.
        programState_ = previous;
        return;
    }
    // Only direct children are switched; sprites nested deeper and children of other types are
    // passed over.
    for (engine::Node* child : owner.getChildren()) {
        if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) {
            sprite->setGLProgramState(nullptr);
            sprite->setGLProgramState(programState_.get());
        }
    }
}

} // namespace tavelorn
