/*
 * Draws the terrain of the segments on stage from two reusable slots, each with a body strip and a
 * grass strip. push copies a segment into a free slot and fixes its world boxes, draw queues a
 * command for each slot in use that the visiting camera can see, and the renderer later runs
 * onDraw through that command. pop frees the slot that was not filled last, so it has to come
 * before a third push. After the renderer is rebuilt, recreate refills the slots from the
 * components they keep.
 */
#include "stage/MeshHandler.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "engine/base/events/EventDispatcher.h"
#include "engine/base/events/EventListenerCustom.h"
#include "engine/base/log/Log.h"
#include "engine/base/objects/CreateObject.h"
#include "engine/base/scene/Director.h"
#include "engine/render/device/GLEnums.h"
#include "engine/render/pipeline/AABB.h"
#include "engine/render/pipeline/BlendFunc.h"
#include "engine/render/pipeline/Camera.h"
#include "engine/render/pipeline/Renderer.h"
#include "engine/render/shaders/GLProgram.h"
#include "engine/render/textures/TextureCache.h"
#include "modules/MeshLayerComponent.h"

namespace tavelorn {

namespace {

using copperleaf::modules::MeshComponent;
using copperleaf::modules::MeshLayerComponent;

// Far more than any hill is high: culling is decided by x alone.
constexpr float cover_height = 8192.0f;
// The grass band's box is deep so that it is never culled where the body is seen.
constexpr float layer_depth = 500.0f;

// Spans the segment's x range and reaches far above and below it, in world space. A segment from
// (0, 10) to (50, -20) gives x 0 to 50 and y -8212 to 8202 before the transform.
Aabb worldBox(const MeshComponent& component, float depth, const engine::Mat4& toWorld) {
    engine::AABB box(engine::Vec3(component.start.x, component.start.y + cover_height, 0.0f),
                     engine::Vec3(component.end.x, component.end.y - cover_height, depth));
    // The corners are given as the segment runs (start left and high); the box wants them
    // ordered.
    box = engine::AABB(engine::Vec3(std::min(box.min.x, box.max.x), std::min(box.min.y, box.max.y),
                                    std::min(box.min.z, box.max.z)),
                       engine::Vec3(std::max(box.min.x, box.max.x), std::max(box.min.y, box.max.y),
                                    std::max(box.min.z, box.max.z)));
    box.transform(toWorld);
    return Aabb{{box.min.x, box.min.y, box.min.z}, {box.max.x, box.max.y, box.max.z}};
}

engine::Texture2D* loadStripTexture(const char* file, const engine::TextureParams& params) {
    engine::Texture2D* texture = engine::TextureCache::getInstance().addImage(file);
    if (texture == nullptr) {
        return nullptr;
    }
    // The minifying filter from getRepeatParams may be a mipmap one, which needs a full mipmap
    // chain to sample from, so the chain is made before the parameters are set.
    if (!texture->hasMipmaps()) {
        texture->generateMipmap();
    }
    texture->setTexParameters(params);
    return texture;
}

} // namespace

MeshHandler* MeshHandler::create() {
    return engine::createObjectWith(new MeshHandler(), [](MeshHandler& h) { return h.init(); });
}

bool MeshHandler::init() {
    if (!Node::init() || !makeProgramState()) {
        return false;
    }
    const engine::TextureParams params = getRepeatParams();
    bodyTexture_ = engine::RefPtr<engine::Texture2D>(loadStripTexture(body_texture, params));
    layerTexture_ = engine::RefPtr<engine::Texture2D>(loadStripTexture(layer_texture, params));
    if (!bodyTexture_ || !layerTexture_) {
        engine::log("MeshHandler: the terrain textures %s and %s could not be loaded", body_texture,
                    layer_texture);
        return false;
    }
    for (int i = 0; i < 2; ++i) {
        // Each slot is a heap object of its own, so the raw pointer the callback captures stays
        // valid when the slot moves into the list.
        auto slot = std::make_unique<MeshData>();
        // Set once: the command carries the transform of the pass that queued it, so a frame
        // makes no new callback.
        slot->setCallback([this, data = slot.get()] { onDraw(data->getModelView(), *data); });
        slot->setOwner(this);
        meshData_.push_back(std::move(slot));
    }
    rendererListener_ = engine::EventListenerCustom::create(
        engine::Renderer::EVENT_RENDERER_RECREATED, [this](engine::EventCustom*) { recreate(); });
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        rendererListener_, this);
    return true;
}

// The node's destruction drops the listener; the slots release their buffers and components,
// the pointers the textures and the program state.
MeshHandler::~MeshHandler() = default;

// A program that cannot be built leaves programState_ as it was; init then fails, while recreate
// puts its saved state back.
bool MeshHandler::makeProgramState() {
    engine::GLProgram* program =
        engine::GLProgram::createWithFilenames(vertex_shader, fragment_shader);
    if (program == nullptr) {
        engine::log("MeshHandler: the terrain shader %s / %s could not be built", vertex_shader,
                    fragment_shader);
        return false;
    }
    programState_ = engine::RefPtr<engine::GLProgramState>(engine::GLProgramState::create(program));
    return static_cast<bool>(programState_);
}

// Below dense_screen_dpi a shrunken strip samples the nearest mipmap level; from that value up it
// samples the full-size image linearly. REPEAT tiles the image for texture coordinates outside 0
// to 1.
engine::TextureParams MeshHandler::getRepeatParams() const {
    engine::TextureParams params;
    params.minFilter = engine::Director::getInstance()->getScreenDpi() < dense_screen_dpi
                           ? engine::gl::NEAREST_MIPMAP_NEAREST
                           : engine::gl::LINEAR;
    params.magFilter = engine::gl::LINEAR;
    params.wrapS = engine::gl::REPEAT;
    params.wrapT = engine::gl::REPEAT;
    return params;
}

void MeshHandler::push(const std::shared_ptr<copperleaf::modules::Entity>& entity) {
    if (!entity) {
        return;
    }
    const std::shared_ptr<MeshComponent> body = entity->findComponent<MeshComponent>();
    const std::shared_ptr<MeshComponent> layer = entity->findComponent<MeshLayerComponent>();
    // An entity without both strips takes no slot and adds nothing to components_, which keeps
    // that list in whole pairs.
    if (!body || !layer) {
        return;
    }
    const auto free =
        std::find_if(meshData_.begin(), meshData_.end(),
                     [](const std::unique_ptr<MeshData>& slot) { return !slot->inUse; });
    if (free == meshData_.end()) {
        engine::log("MeshHandler: no free slot for a third segment on stage; it is not drawn");
        return;
    }
    // The boxes are worked out once, here, and draw tests them as they are, so this node's
    // transform has to be final before the push.
    const engine::Mat4 toWorld = getNodeToWorldTransform();
    body->boundingBox = worldBox(*body, 1.0f, toWorld);
    layer->boundingBox = worldBox(*layer, layer_depth, toWorld);

    MeshData& slot = **free;
    slot.upload(0, body);
    slot.bodyTexture = bodyTexture_->getName();
    slot.upload(1, layer);
    slot.layerTexture = layerTexture_->getName();
    slot.inUse = true;
    lastFilled_ = &slot;
    components_.push_back(body);
    components_.push_back(layer);
}

// With two slots, the one not filled last holds the older segment. Push A into slot 0 and B into
// slot 1: pop frees 0, C then goes into 0, and the next pop frees 1. A freed slot keeps its
// buffers and components; inUse alone stops it from being drawn.
void MeshHandler::pop() {
    for (const std::unique_ptr<MeshData>& slot : meshData_) {
        if (slot.get() != lastFilled_) {
            slot->inUse = false;
            break;
        }
    }
    // Drops the oldest body and layer, which push appended as a pair; the min keeps the erase
    // inside a list that is already empty.
    components_.erase(components_.begin(),
                      components_.begin() + static_cast<std::ptrdiff_t>(
                                                std::min<std::size_t>(2, components_.size())));
}

void MeshHandler::draw(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t flags) {
    if (renderer == nullptr || !programState_) {
        return;
    }
    const engine::Camera* camera = renderer->getVisitingCamera();
    for (const std::unique_ptr<MeshData>& owned : meshData_) {
        MeshData& slot = *owned;
        if (!slot.inUse || !slot.components[0]) {
            continue;
        }
        const Aabb& box = slot.components[0]->boundingBox;
        // The body's box decides for both strips. Without a visiting camera nothing is culled.
        if (camera != nullptr && !camera->isVisibleInFrustum(
                                     engine::AABB(engine::Vec3(box.min.x, box.min.y, box.min.z),
                                                  engine::Vec3(box.max.x, box.max.y, box.max.z)))) {
            continue;
        }
        // A handler paused through a context loss missed "event_renderer_recreated": the
        // textures were made again under new names all the same.
        if (slot.bodyTexture != bodyTexture_->getName() ||
            slot.layerTexture != layerTexture_->getName()) {
            slot.bodyTexture = bodyTexture_->getName();
            slot.layerTexture = layerTexture_->getName();
        }
        // The command stores the transform, and the callback hands it to onDraw later. The
        // renderer gets a plain pointer, so the slot has to outlive the queued command.
        slot.init(0.0f, transform, flags);
        renderer->addCommand(&slot);
    }
}

// Draws the body first and the grass band second, so the band's see-through fringe blends over the
// rock already in place.
void MeshHandler::onDraw(const engine::Mat4& transform, MeshData& slot) {
    using engine::RenderDevice;
    RenderDevice& device = *engine::Renderer::getInstance()->getDevice();
    // The colour attribute is left off while drawing: the strips have none, and an enabled
    // attribute without a buffer behind it is read from nowhere on some drivers.
    device.enableVertexAttribs(RenderDevice::ATTRIB_FLAG_POSITION |
                               RenderDevice::ATTRIB_FLAG_TEX_COORD);
    // The grass band's fringe is see-through; the rock is opaque either way.
    device.setBlend(true, engine::BlendFunc::ALPHA_NON_PREMULTIPLIED);
    const RenderDevice::Handle textures[2] = {slot.bodyTexture, slot.layerTexture};
    for (int i = 0; i < 2; ++i) {
        device.bindTexture(0, textures[i]);
        programState_->apply(transform);
        // vertexAttribPointer takes its data from the buffer bound at the moment of the call, with
        // nullptr meaning offset 0, so each bind has to come before its own pointer call.
        device.bindBuffer(RenderDevice::BufferTarget::ARRAY, slot.positionBuffers[i]->getVBO());
        device.vertexAttribPointer(RenderDevice::ATTRIB_POSITION, 2, RenderDevice::DataType::FLOAT,
                                   false, MeshData::bytes_per_vertex, nullptr);
        device.bindBuffer(RenderDevice::BufferTarget::ARRAY, slot.texCoordBuffers[i]->getVBO());
        device.vertexAttribPointer(RenderDevice::ATTRIB_TEX_COORD, 2, RenderDevice::DataType::FLOAT,
                                   false, MeshData::bytes_per_vertex, nullptr);
        // A strip of n vertices makes n - 2 triangles, 998 for a full buffer of 1000. The count is
        // 0 when the upload failed, and the strip is then skipped.
        if (slot.vertexCounts[i] > 0) {
            device.drawArrays(RenderDevice::Primitive::TRIANGLE_STRIP, 0, slot.vertexCounts[i]);
        }
        // Left bound, the buffer would turn a client memory pointer in a later vertexAttribPointer
        // call into an offset.
        device.bindBuffer(RenderDevice::BufferTarget::ARRAY, 0);
    }
    device.enableVertexAttribs(RenderDevice::ATTRIB_FLAG_POS_COLOR_TEX);
}

void MeshHandler::recreate() {
    const engine::RefPtr<engine::GLProgramState> previous = programState_;
    programState_.reset();
    if (!makeProgramState()) {
        // Drawing on with the program the engine rebuilt beats drawing nothing.
        programState_ = previous;
    }
    for (const std::unique_ptr<MeshData>& slot : meshData_) {
        // Slots freed by pop are refilled too, as they still hold their components, and inUse is
        // not touched. Only a slot that never took a segment is skipped.
        if (!slot->components[0] && !slot->components[1]) {
            continue;
        }
        // Held apart: upload replaces the slot's own pointers.
        const auto body = slot->components[0];
        const auto layer = slot->components[1];
        slot->upload(0, body);
        slot->upload(1, layer);
        slot->bodyTexture = bodyTexture_->getName();
        slot->layerTexture = layerTexture_->getName();
    }
}

} // namespace tavelorn
