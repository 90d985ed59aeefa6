#pragma once

#include <functional>
#include <utility>

#include "engine/render/pipeline/RenderCommand.h"

namespace engine {

/// A render command that runs a callback: the node draws through the RenderDevice itself
/// (Renderer::getInstance()->getDevice()), with the device state it needs. Nothing the
/// callback sets carries over: the renderer sets its own state again after it.
///
///     void MeshNode::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
///         command_.init(getGlobalZOrder(), transform, flags);
///         command_.setCallback([this, transform] { onDraw(transform); });
///         renderer->addCommand(&command_);
///     }
class CustomCommand : public RenderCommand {
public:
    CustomCommand() : RenderCommand(Type::CUSTOM) {}

    void init(float globalZOrder, const Mat4& modelView, uint32_t flags) {
        (void)flags;
        initBase(globalZOrder, modelView);
    }
    void init(float globalZOrder) { initBase(globalZOrder, Mat4::IDENTITY); }

    void setCallback(std::function<void()> callback) { func = std::move(callback); }
    void execute() const {
        if (func) {
            func();
        }
    }

    /// The callback (public, like the field it stands for).
    std::function<void()> func;
};

} // namespace engine
