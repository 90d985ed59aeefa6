#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/objects/RefPtr.h"
#include "engine/base/scene/Node.h"
#include "engine/render/shaders/GLProgramState.h"
#include "engine/render/textures/Texture2D.h"
#include "engine/render/textures/TextureParams.h"
#include "modules/MeshComponent.h"
#include "stage/ComponentHandler.h"
#include "stage/MeshData.h"

namespace engine {
class EventListenerCustom;
class Renderer;
} // namespace engine

namespace tavelorn {

/// Draws the rock body and the grass band of each on-stage segment with the fog shader, from
/// two render slots that the segments take in turn. Geometry is uploaded once per segment;
/// a frame costs two strip draws per visible slot. Everything is made again after a context
/// loss ("event_renderer_recreated"). The background hill layers draw the same way.
///
/// The component list holds, per on-stage segment, its MeshComponent then its
/// MeshLayerComponent.
class MeshHandler : public engine::Node,
                    public ComponentHandler<std::shared_ptr<copperleaf::modules::MeshComponent>> {
public:
    static constexpr const char* vertex_shader = "mesh_fog.vert";
    static constexpr const char* fragment_shader = "mesh_fog.frag";
    static constexpr const char* body_texture = "rock.png";
    static constexpr const char* layer_texture = "grass_layer.png";
    /// Screens this dense or denser can afford linear minification.
    static constexpr float dense_screen_dpi = 300.0f;

    /// Null (logged) when a shader or a texture cannot be had.
    static MeshHandler* create();

    using engine::Node::init;
    bool init() override;

    void push(const std::shared_ptr<copperleaf::modules::Entity>& entity) override;
    void pop() override;
    /// Sampling of the strip textures: repeating, mipmapped below dense_screen_dpi.
    virtual engine::TextureParams getRepeatParams() const;

    void draw(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t flags) override;

    /// After a context loss: a new program and program state from the same files, and every
    /// slot that holds components uploaded again with the textures' current names.
    void recreate();

    const std::vector<std::unique_ptr<MeshData>>& getMeshData() const { return meshData_; }
    /// The slot filled by the latest push, or null.
    const MeshData* getLastFilled() const { return lastFilled_; }
    engine::GLProgramState* getGLProgramState() const { return programState_.get(); }
    engine::Texture2D* getBodyTexture() const { return bodyTexture_.get(); }
    engine::Texture2D* getLayerTexture() const { return layerTexture_.get(); }

protected:
    MeshHandler() = default;
    ~MeshHandler() override;

private:
    bool makeProgramState();
    void onDraw(const engine::Mat4& transform, MeshData& slot);

    std::vector<std::unique_ptr<MeshData>> meshData_;
    MeshData* lastFilled_ = nullptr;
    engine::RefPtr<engine::Texture2D> bodyTexture_;
    engine::RefPtr<engine::Texture2D> layerTexture_;
    engine::RefPtr<engine::GLProgramState> programState_;
    // Not owned: the dispatcher keeps it and drops it with this node.
    engine::EventListenerCustom* rendererListener_ = nullptr;
};

} // namespace tavelorn
