#pragma once

#include <cstdint>

#include "engine/base/math/Mat4.h"

namespace engine {

class Node;

/// An entry of the render queue. A node's draw() fills a command it owns and hands it to
/// Renderer::addCommand; the renderer runs it during the same camera pass, so the command must
/// stay alive (and unchanged) until the pass is over. A command object may be re-initialised and
/// queued again in every pass.
///
/// Order: commands of global z < 0, then 3-D commands (opaque, then transparent ones far to
/// near), then global z == 0, then global z > 0; within a group by global z, then in the order
/// they were queued (tree order).
class RenderCommand {
public:
    enum class Type { TRIANGLES, CUSTOM };

    virtual ~RenderCommand() = default;

    Type getType() const { return type_; }
    float getGlobalOrder() const { return globalOrder_; }
    const Mat4& getModelView() const { return modelView_; }

    /// A 3-D command is drawn with depth test and depth write, in the 3-D group.
    void set3D(bool is3D) { is3D_ = is3D; }
    bool is3D() const { return is3D_; }
    /// A transparent 3-D command is drawn after the opaque ones, without depth write, sorted
    /// by depth.
    void setTransparent(bool transparent) { transparent_ = transparent; }
    bool isTransparent() const { return transparent_; }
    /// Distance from the camera used to sort transparent 3-D commands; set by the renderer.
    void setDepth(float depth) { depth_ = depth; }
    float getDepth() const { return depth_; }

    /// The node that queued the command (for tests and diagnostics; may be null).
    void setOwner(const Node* owner) { owner_ = owner; }
    const Node* getOwner() const { return owner_; }

protected:
    explicit RenderCommand(Type type) : type_(type) {}
    void initBase(float globalOrder, const Mat4& modelView) {
        globalOrder_ = globalOrder;
        modelView_ = modelView;
    }

private:
    Type type_;
    float globalOrder_ = 0.0f;
    Mat4 modelView_;
    bool is3D_ = false;
    bool transparent_ = false;
    float depth_ = 0.0f;
    const Node* owner_ = nullptr;
};

} // namespace engine
