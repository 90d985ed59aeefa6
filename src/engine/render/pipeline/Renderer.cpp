/*
 * Turns a scene into device calls, one pass for each camera. renderScene starts the frame, picks
 * and orders the cameras and runs their passes: visiting the tree queues commands through
 * addCommand, then runCommands sorts them into groups and runs them, merging neighbouring triangle
 * commands of one material into a single draw. Passes form a stack, so one can run inside another,
 * and the queries for view, projection and visibility answer for the innermost. The renderer also
 * keeps the list of device resources and has them rebuilt when the device or its context is
 * replaced.
 */
#include "engine/render/pipeline/Renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/events/EventDispatcher.h"
#include "engine/base/log/Log.h"
#include "engine/base/scene/Director.h"
#include "engine/base/scene/Scene.h"
#include "engine/base/scene/TransitionFade.h"
#include "engine/render/device/DeviceResource.h"
#include "engine/render/device/recording/RecordingDevice.h"
#include "engine/render/pipeline/Camera.h"
#include "engine/render/pipeline/CustomCommand.h"
#include "engine/render/pipeline/TrianglesCommand.h"
#include "engine/render/shaders/GLProgram.h"
#include "engine/render/shaders/GLProgramState.h"
#include "engine/render/textures/Image.h"
#include "engine/render/textures/Texture2D.h"

namespace engine {
namespace {

constexpr size_t MAX_BATCH_VERTICES = 65535; // 16-bit indices
// Past this many batches between two frames (render textures drawn in a loop) buffers are used
// again: the driver may wait then, but buffers do not pile up.
constexpr size_t MAX_BATCH_BUFFERS_PER_FRAME = 256;
constexpr int DEPTH_OFF = 0;
constexpr int DEPTH_OPAQUE = 1;
constexpr int DEPTH_TRANSPARENT = 2;

// Sprites are affine: the w row is (0, 0, 0, 1), so no division is needed.
Vec3 transformAffine(const Mat4& t, const Vec3& p) {
    // The matrix is stored by columns: m[12], m[13] and m[14] are the translation.
    const float* m = t.m;
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
            m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// Decides whether two commands can share a draw call. Program states are compared by pointer, so a
// null state and the default state split a batch, although flushBatch turns null into the default.
bool sameMaterial(const TrianglesCommand& a, const TrianglesCommand& b) {
    return a.getTextureName() == b.getTextureName() &&
           a.getGLProgramState() == b.getGLProgramState() && a.getBlendFunc() == b.getBlendFunc();
}

// GL takes an attribute's offset into the bound buffer as a pointer.
const void* bufferOffset(size_t offset) {
    return reinterpret_cast<const void*>(offset); // NOLINT(performance-no-int-to-ptr): see above
}

} // namespace

Renderer* Renderer::getInstance() {
    // Never destroyed: textures and nodes unregister from it in their destructors, which may
    // run during static destruction.
    static Renderer* renderer = [] {
        auto* created = new Renderer();
        Director::getInstance()->setSceneRenderer(created);
        return created;
    }();
    return renderer;
}

// Starts with a recording device, and setDevice refuses null, so the other methods use device_
// without a check.
Renderer::Renderer() : device_(std::make_unique<RecordingDevice>()) {}

void Renderer::setDevice(std::unique_ptr<RenderDevice> device) {
    if (!device) {
        log("ERROR Renderer: setDevice with no device");
        return;
    }
    // The new device must be in place before the rebuild below, as resources create their objects
    // through getDevice().
    device_ = std::move(device);
    dropBatchBuffers();
    const std::vector<DeviceResource*> resources = resources_;
    for (DeviceResource* resource : resources) {
        resource->recreateDeviceObjects();
    }
}

void Renderer::recreateContext() {
    log("Renderer: rendering context recreated, rebuilding %zu resources", resources_.size());
    device_->contextLost();
    dropBatchBuffers();
    // Loops over a copy: a rebuild that registers or unregisters a resource changes resources_ and
    // would break a loop running over it.
    const std::vector<DeviceResource*> resources = resources_;
    for (DeviceResource* resource : resources) {
        // A resource destroyed by an earlier one's rebuild is no longer registered.
        if (std::find(resources_.begin(), resources_.end(), resource) != resources_.end()) {
            resource->recreateDeviceObjects();
        }
    }
    // Sent last, so that listeners find the registered resources already rebuilt.
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(EVENT_RENDERER_RECREATED);
}

void Renderer::dropBatchBuffers() {
    // The handles belonged to the old context or device: forget them, never delete them.
    for (auto& set : batchBuffers_) {
        set.clear();
    }
    // Must go back to 0 together with the emptied sets: nextBatchBuffers adds an entry only when
    // this equals the set's size, so a left-over 3 against a size of 0 would index past the end.
    batchBuffersUsed_ = 0;
}

int Renderer::getMaxTextureSize() const {
    return device_->getMaxTextureSize();
}

void Renderer::registerResource(DeviceResource* resource) {
    resources_.push_back(resource);
}

void Renderer::unregisterResource(DeviceResource* resource) {
    auto it = std::find(resources_.begin(), resources_.end(), resource);
    if (it != resources_.end()) {
        resources_.erase(it);
    }
}

void Renderer::registerCamera(Camera* camera) {
    // A camera registered again keeps its first place; the order of this list settles ties between
    // cameras of equal depth in renderScene.
    if (std::find(cameras_.begin(), cameras_.end(), camera) == cameras_.end()) {
        cameras_.push_back(camera);
    }
}

void Renderer::unregisterCamera(Camera* camera) {
    auto it = std::find(cameras_.begin(), cameras_.end(), camera);
    if (it != cameras_.end()) {
        cameras_.erase(it);
    }
}

Texture2D* Renderer::getWhiteTexture() {
    if (!whiteTexture_) {
        const uint8_t white[4] = {255, 255, 255, 255};
        auto* texture = new Texture2D();
        texture->initWithData(white, 1, 1);
        whiteTexture_ = RefPtr<Texture2D>(texture);
        texture->release();
    }
    return whiteTexture_.get();
}

GLProgramState* Renderer::getDefaultProgramState() {
    return GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_POSITION_TEXTURE_COLOR);
}

// --- Frames --------------------------------------------------------------------------------------

void Renderer::configureDefaultCamera() {
    Director* director = Director::getInstance();
    const Size visible = director->getVisibleSize();
    const Vec2 origin = director->getVisibleOrigin();
    const float aspect = visible.width / visible.height;
    // Made once and kept. The projection that comes from these arguments is replaced below on each
    // call.
    if (!defaultCamera_) {
        defaultCamera_ = RefPtr<Camera>(Camera::createPerspective(60.0f, aspect, 1.0f, 1000.0f));
    }
    Camera* camera = defaultCamera_.get();
    const Vec2 centre(origin.x + visible.width / 2.0f, origin.y + visible.height / 2.0f);
    if (director->getProjection() == Director::Projection::_3D) {
        // The eye sits where a 60 degree view shows the design height at z = 0; the field of
        // view then narrows to what is visible of it, so design points map 1:1 at z = 0.
        const float designHeight = director->getWinSize().height;
        // With a design height of 640 the eye is at 320 / tan(30°), about 554. If all 640 are
        // visible the field of view is 60 degrees; if only 320 are, it narrows to about 32.
        const float eyeZ = designHeight / 2.0f / std::tan(30.0f * 3.14159265f / 180.0f);
        const float fov = 2.0f * std::atan(visible.height / 2.0f / eyeZ) * 180.0f / 3.14159265f;
        camera->setPosition3D(Vec3(centre.x, centre.y, eyeZ));
        camera->setProjectionMatrix(Mat4::perspective(fov, aspect, 1.0f, eyeZ * 4.0f));
    } else {
        camera->setPosition3D(Vec3(centre.x, centre.y, 0.0f));
        // The box is symmetric because the eye stands at the centre of the visible area: with
        // origin 0 and a width of 800, design x 0..800 becomes -400..400 in view space.
        camera->setProjectionMatrix(Mat4::orthographic(-visible.width / 2, visible.width / 2,
                                                       -visible.height / 2, visible.height / 2,
                                                       -1024.0f, 1024.0f));
    }
}

void Renderer::renderScene(Scene* scene) {
    if (scene == nullptr) {
        return;
    }
    stats_ = RenderStats();
    device_->beginFrame();
    device_->resetDrawCallCount();
    // Steps through the buffer sets in a ring, so a set is written again only after the others
    // have had their frame; the device may still be reading from buffers filled a moment ago.
    batchBufferSet_ = (batchBufferSet_ + 1) % BATCH_BUFFER_SETS;
    batchBuffersUsed_ = 0;

    Scene* shown = scene;
    uint8_t overlay = 0;
    Color4F overlayColour;
    if (auto* transition = dynamic_cast<TransitionFade*>(scene)) {
        // The transition stays the root that is visited; the scene it shows only decides which
        // cameras take part, since they belong to that scene and not to the transition.
        shown = transition->getShownScene();
        overlay = transition->getOverlayOpacity();
        const Color3B& c = transition->getColor();
        overlayColour = Color4F(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, overlay / 255.0f);
    }

    int width = 0;
    int height = 0;
    device_->bindFramebuffer(0);
    device_->getDefaultTargetSize(width, height);
    setTargetSize(width, height);
    device_->setViewport(0, 0, width, height);
    device_->setScissor(false);
    // Starts the frame unclipped even if a rectangle was pushed and not popped before.
    clipping_.clear();
    // Depth is cleared by each pass, when it first needs it.
    device_->clear(true, clearColor_, false, false);
    configureDefaultCamera();

    std::vector<Camera*> cameras;
    for (Camera* camera : cameras_) {
        if (shown != nullptr && camera->isRunning() && camera->getScene() == shown) {
            cameras.push_back(camera);
        }
    }
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) {
        return a->getDepth() < b->getDepth();
    });
    // The default camera goes in front of the first camera of depth above 0: depths -1, 0, 0, 2
    // become -1, 0, 0, default, 2. With no such camera it goes to the end, and with no cameras at
    // all it draws alone.
    auto defaultPlace = std::find_if(cameras.begin(), cameras.end(),
                                     [](const Camera* c) { return c->getDepth() > 0; });
    cameras.insert(defaultPlace, defaultCamera_.get());

    for (Camera* camera : cameras) {
        renderCameraPass(scene, camera, Mat4::IDENTITY, true);
    }
    if (overlay > 0) {
        drawOverlay(overlay, overlayColour);
    }
    stats_.drawCalls = device_->getDrawCallCount();
    // Taken after the overlay, so it holds the whole frame while stats_ is counted anew in the
    // next one.
    lastStats_ = stats_;
}

void Renderer::renderCameraPass(Node* root, Camera* camera, const Mat4& rootTransform,
                                bool clearDepth) {
    if (root == nullptr || camera == nullptr) {
        return;
    }
    // The pass has to be on the stack before the visit, because addCommand and the visibility
    // checks use the top one, and has to stay there until runCommands is done, because running the
    // queue reads it too.
    Pass& pass = pushPass(camera);
    pass.depthClearPending = clearDepth;
    Director* director = Director::getInstance();
    // Saved and put back, so that a pass run inside another leaves the outer visit with its own
    // flag.
    const unsigned short previousFlag = director->getVisitingCameraFlag();
    director->setVisitingCameraFlag(pass.cameraFlag);
    root->visit(this, rootTransform, 0);
    runCommands(pass);
    director->setVisitingCameraFlag(previousFlag);
    popPass();
    ++stats_.cameraPasses;
}

Renderer::Pass& Renderer::pushPass(Camera* camera) {
    // A Pass is added only when nesting goes deeper than before. Otherwise the one at this depth
    // is used again, and its command list keeps its memory.
    if (passes_.size() == passStorage_.size()) {
        passStorage_.emplace_back();
    }
    Pass& pass = passStorage_[passes_.size()];
    pass.camera = camera;
    pass.cameraFlag = static_cast<unsigned short>(camera->getCameraFlag());
    // Read once here: if the camera moves while its scene is visited, that shows in its next pass.
    pass.view = camera->getViewMatrix();
    pass.projection = camera->getProjectionMatrix();
    pass.viewProjection = pass.projection * pass.view;
    pass.frustum = Frustum(pass.viewProjection);
    pass.commands.clear();
    pass.depthClearPending = false;
    passes_.push_back(&pass);
    return pass;
}

void Renderer::addCommand(RenderCommand* command) {
    if (command == nullptr) {
        return;
    }
    if (passes_.empty()) {
        // Logged once, so that a node which does this in each frame does not fill the log.
        if (!warnedNoPass_) {
            warnedNoPass_ = true;
            log("ERROR Renderer: a render command queued outside a camera pass is ignored");
        }
        return;
    }
    passes_.back()->commands.push_back(command);
}

Camera* Renderer::getVisitingCamera() const {
    return passes_.empty() ? nullptr : passes_.back()->camera;
}

// During a pass the reference points into that pass, which is filled anew when used again; copy
// the matrix to keep it longer.
const Mat4& Renderer::getViewMatrix() const {
    return passes_.empty() ? Mat4::IDENTITY : passes_.back()->view;
}

const Mat4& Renderer::getProjectionMatrix() const {
    return passes_.empty() ? Mat4::IDENTITY : passes_.back()->projection;
}

bool Renderer::checkVisibility(const Mat4& transform, float width, float height) const {
    // Without a pass there is no frustum to test against, so nothing is culled.
    if (passes_.empty()) {
        return true;
    }
    // The box AABB::transform would make of the flat box, from its four distinct corners of
    // eight: this runs for every sprite in every pass.
    if (width < 0.0f || height < 0.0f) {
        // Such a size makes an empty box, for a width of -5 one with min 0 above max -5, and
        // Frustum::intersects rejects those.
        return false;
    }
    const float* m = transform.m;
    const bool affine = m[3] == 0.0f && m[7] == 0.0f && m[11] == 0.0f && m[15] == 1.0f;
    AABB box;
    if (affine) {
        // The corners (0 or width, 0 or height, 0) transformed share their products: per axis
        // the sums m[12 + r], a + m[12 + r], b + m[12 + r] and (a + b) + m[12 + r], as the full
        // sums come out (the products by 0 add nothing).
        auto axis = [m, width, height](int r, float& low, float& high) {
            const float a = m[r] * width;
            const float b = m[4 + r] * height;
            const float t = m[12 + r];
            // With a scale of 2, a width of 100, no rotation and a translation of 10 on x, a is
            // 200, b is 0 and t is 10, so low is 10 and high is 210. A negative scale or a
            // rotation can make any of the four the lowest, hence the full comparison.
            const float c0 = t, c1 = a + t, c2 = b + t, c3 = a + b + t;
            low = std::min(std::min(c0, c1), std::min(c2, c3));
            high = std::max(std::max(c0, c1), std::max(c2, c3));
        };
        axis(0, box.min.x, box.max.x);
        axis(1, box.min.y, box.max.y);
        axis(2, box.min.z, box.max.z);
    } else {
        // The two low bits of i pick the corner: 0, 1, 2, 3 give (0, 0), (width, 0), (0, height)
        // and (width, height).
        for (int i = 0; i < 4; ++i) {
            box.updateMinMax(
                transform.transformPoint(Vec3(i & 1 ? width : 0.0f, i & 2 ? height : 0.0f, 0.0f)));
        }
    }
    return passes_.back()->frustum.intersects(box);
}

bool Renderer::checkVisibility(const AABB& worldBox) const {
    return passes_.empty() || passes_.back()->frustum.intersects(worldBox);
}

// --- Running the queue ---------------------------------------------------------------------------

void Renderer::runCommands(Pass& pass) {
    for (auto& group : pass.groups) {
        group.clear();
    }
    std::vector<RenderCommand*>& negative = pass.groups[0];
    std::vector<RenderCommand*>& opaque3D = pass.groups[1];
    std::vector<RenderCommand*>& transparent3D = pass.groups[2];
    std::vector<RenderCommand*>& zero = pass.groups[3];
    std::vector<RenderCommand*>& positive = pass.groups[4];
    for (RenderCommand* command : pass.commands) {
        const float z = command->getGlobalOrder();
        // Only global z 0 leads to the 3-D groups: a 3-D command with global z 5 goes to the
        // positive group and starts with the depth test off.
        if (command->is3D() && z == 0.0f) {
            if (command->isTransparent()) {
                // The depth is that of the model's origin alone, along the view axis. The camera
                // looks along -z, so an origin at view z -12 gets depth 12.
                const Mat4& mv = command->getModelView();
                command->setDepth(
                    -transformAffine(pass.view, Vec3(mv.m[12], mv.m[13], mv.m[14])).z);
                transparent3D.push_back(command);
            } else {
                opaque3D.push_back(command);
            }
        } else if (z < 0.0f) {
            negative.push_back(command);
        } else if (z > 0.0f) {
            positive.push_back(command);
        } else {
            zero.push_back(command);
        }
    }
    stats_.commands += pass.commands.size();
    auto byZ = [](const RenderCommand* a, const RenderCommand* b) {
        return a->getGlobalOrder() < b->getGlobalOrder();
    };
    // Stable sorts keep the queue order among equals. The zero and opaque groups are left in queue
    // order, as their global z does not differ.
    std::stable_sort(negative.begin(), negative.end(), byZ);
    std::stable_sort(positive.begin(), positive.end(), byZ);
    // Farthest first, so that nearer surfaces blend over what lies behind them: depths 5, 20, 12
    // run as 20, 12, 5.
    std::stable_sort(transparent3D.begin(), transparent3D.end(),
                     [](const RenderCommand* a, const RenderCommand* b) {
                         return a->getDepth() > b->getDepth();
                     });
    runGroup(negative, DEPTH_OFF);
    runGroup(opaque3D, DEPTH_OPAQUE);
    runGroup(transparent3D, DEPTH_TRANSPARENT);
    runGroup(zero, DEPTH_OFF);
    runGroup(positive, DEPTH_OFF);
    device_->setDepthTest(false, false);
    device_->setDrawOwner(nullptr, 0);
}

void Renderer::applyDepthMode(int depthMode) {
    // Transparent commands test depth without writing it: opaque surfaces hide them, but they do
    // not hide one another.
    device_->setDepthTest(depthMode != DEPTH_OFF, depthMode == DEPTH_OPAQUE);
}

// Clears depth the first time a pass needs it, so a pass made up only of flat triangles does
// without the clear. When it returns true it has changed the depth state, and the caller must
// apply its own mode again.
bool Renderer::clearPendingDepth() {
    Pass& pass = *passes_.back();
    if (!pass.depthClearPending) {
        return false;
    }
    pass.depthClearPending = false;
    device_->setDepthTest(true, true); // depth writes on, or the clear leaves depth alone
    device_->clear(false, clearColor_, true, true);
    return true;
}

void Renderer::runGroup(const std::vector<RenderCommand*>& group, int depthMode) {
    if (group.empty()) {
        return;
    }
    if (depthMode != DEPTH_OFF) {
        // The result can be ignored here, as the mode is applied next in either case.
        clearPendingDepth();
    }
    applyDepthMode(depthMode);
    for (RenderCommand* command : group) {
        if (command->getType() == RenderCommand::Type::TRIANGLES) {
            batchTriangles(*static_cast<TrianglesCommand*>(command));
            continue;
        }
        // The waiting triangles were queued earlier, so they must be drawn before the callback
        // draws anything.
        flushBatch();
        // A custom command may turn depth testing on by itself.
        if (clearPendingDepth()) {
            applyDepthMode(depthMode);
        }
        device_->setDrawOwner(command->getOwner(), passes_.back()->cameraFlag);
        static_cast<CustomCommand*>(command)->execute();
        // Whatever the callback left bound, the next batch sets its own state; depth is the
        // group's.
        applyDepthMode(depthMode);
    }
    // A batch must not run on into the next group, which may have another depth mode.
    flushBatch();
}

void Renderer::batchTriangles(const TrianglesCommand& command) {
    ++stats_.trianglesCommands;
    const TrianglesCommand::Triangles& triangles = command.getTriangles();
    // Such a command is counted but not drawn, and the waiting batch stays as it is. More vertices
    // than one batch can hold cannot be helped by flushing first.
    if (triangles.vertices == nullptr || triangles.indices == nullptr ||
        triangles.vertexCount <= 0 || triangles.indexCount <= 0 ||
        static_cast<size_t>(triangles.vertexCount) > MAX_BATCH_VERTICES) {
        return;
    }
    const auto vertexCount = static_cast<size_t>(triangles.vertexCount);
    const auto indexCount = static_cast<size_t>(triangles.indexCount);
    // If 65000 vertices are waiting and the command brings 600, the sum of 65600 is over the
    // limit: the batch is drawn and the command starts a new one.
    if (batchFirst_ != nullptr && (!sameMaterial(*batchFirst_, command) ||
                                   batchVertexCount_ + vertexCount > MAX_BATCH_VERTICES)) {
        flushBatch();
    }
    if (batchFirst_ == nullptr) {
        // Only the pointer is kept. Material and owner are read from this command at the flush, so
        // it must still be alive then.
        batchFirst_ = &command;
    }
    // Added to the indices below so that they reach this command's own vertices: with 8 vertices
    // waiting, index 3 becomes 11.
    const size_t base = batchVertexCount_;
    // The counters, not size(), tell how much is in use, so the vectors can keep their length
    // between batches. Growing to at least double keeps reallocations rare.
    if (batchVertices_.size() < base + vertexCount) {
        batchVertices_.resize(std::max(base + vertexCount, batchVertices_.size() * 2));
    }
    if (batchIndices_.size() < batchIndexCount_ + indexCount) {
        batchIndices_.resize(std::max(batchIndexCount_ + indexCount, batchIndices_.size() * 2));
    }
    const Mat4& transform = command.getModelView();
    Vertex* vertices = batchVertices_.data() + base;
    for (size_t i = 0; i < vertexCount; ++i) {
        vertices[i] = triangles.vertices[i];
        vertices[i].position = transformAffine(transform, triangles.vertices[i].position);
    }
    uint16_t* indices = batchIndices_.data() + batchIndexCount_;
    for (size_t i = 0; i < indexCount; ++i) {
        const uint16_t index = triangles.indices[i];
        // An index past the command's vertices would read another command's: drawn as a
        // degenerate triangle instead.
        indices[i] = static_cast<uint16_t>(base + (index < vertexCount ? index : 0));
    }
    batchVertexCount_ += vertexCount;
    batchIndexCount_ += indexCount;
}

Renderer::BatchBuffers& Renderer::nextBatchBuffers() {
    std::vector<BatchBuffers>& set = batchBuffers_[batchBufferSet_];
    if (batchBuffersUsed_ == MAX_BATCH_BUFFERS_PER_FRAME) {
        batchBuffersUsed_ = 0;
    }
    // The index moves up by one per call, so it meets the size before it could pass it. The
    // reference returned points into this vector, and a later call may grow it, so it must not be
    // held across calls.
    if (batchBuffersUsed_ == set.size()) {
        set.emplace_back();
    }
    return set[batchBuffersUsed_++];
}

void Renderer::flushBatch() {
    // The batch is emptied before anything else, so that each way out leaves it ready for the next
    // command. Flushing with nothing waiting costs next to nothing, and callers do it freely.
    const TrianglesCommand* first = std::exchange(batchFirst_, nullptr);
    const size_t vertexCount = std::exchange(batchVertexCount_, 0);
    const size_t indexCount = std::exchange(batchIndexCount_, 0);
    if (first == nullptr || indexCount == 0) {
        return;
    }
    const size_t vertexBytes = vertexCount * sizeof(Vertex);
    const size_t indexBytes = indexCount * sizeof(uint16_t);
    using Target = RenderDevice::BufferTarget;
    BatchBuffers& buffers = nextBatchBuffers();
    if (vertexBytes > buffers.vertexCapacity) {
        device_->deleteBuffer(buffers.vertices);
        // A buffer of 1000 bytes that must hold 1200 grows to 2000, so slowly rising batch sizes
        // do not recreate it each time.
        buffers.vertexCapacity = std::max(vertexBytes, buffers.vertexCapacity * 2);
        buffers.vertices = device_->createBuffer(Target::ARRAY, buffers.vertexCapacity, nullptr,
                                                 RenderDevice::BufferUsage::DYNAMIC_DRAW);
    }
    if (indexBytes > buffers.indexCapacity) {
        device_->deleteBuffer(buffers.indices);
        buffers.indexCapacity = std::max(indexBytes, buffers.indexCapacity * 2);
        buffers.indices = device_->createBuffer(Target::ELEMENT_ARRAY, buffers.indexCapacity,
                                                nullptr, RenderDevice::BufferUsage::DYNAMIC_DRAW);
    }
    GLProgramState* state = first->getGLProgramState();
    if (state == nullptr) {
        state = getDefaultProgramState();
    }
    if (state != nullptr) {
        // Identity, because batchTriangles has already transformed the vertices; this is what lets
        // commands with different transforms share one draw.
        state->apply(Mat4::IDENTITY);
    }
    device_->bindTexture(0, first->getTextureName());
    const BlendFunc& blend = first->getBlendFunc();
    device_->setBlend(!(blend == BlendFunc::DISABLE), blend);
    device_->bindBuffer(Target::ARRAY, buffers.vertices);
    device_->updateBuffer(buffers.vertices, Target::ARRAY, 0, vertexBytes, batchVertices_.data());
    device_->bindBuffer(Target::ELEMENT_ARRAY, buffers.indices);
    device_->updateBuffer(buffers.indices, Target::ELEMENT_ARRAY, 0, indexBytes,
                          batchIndices_.data());
    using Type = RenderDevice::DataType;
    device_->enableVertexAttribs(RenderDevice::ATTRIB_FLAG_POS_COLOR_TEX);
    device_->vertexAttribPointer(RenderDevice::ATTRIB_POSITION, 3, Type::FLOAT, false,
                                 sizeof(Vertex), bufferOffset(offsetof(Vertex, position)));
    // The "true" normalises the bytes, so 0..255 reaches the shader as 0..1.
    device_->vertexAttribPointer(RenderDevice::ATTRIB_COLOR, 4, Type::UNSIGNED_BYTE, true,
                                 sizeof(Vertex), bufferOffset(offsetof(Vertex, color)));
    device_->vertexAttribPointer(RenderDevice::ATTRIB_TEX_COORD, 2, Type::FLOAT, false,
                                 sizeof(Vertex), bufferOffset(offsetof(Vertex, texCoord)));
    // A merged batch is credited to the owner of its first command only.
    device_->setDrawOwner(first->getOwner(), passes_.empty() ? 0 : passes_.back()->cameraFlag);
    // With an index buffer bound, the null pointer means offset 0 into it.
    device_->drawElements(RenderDevice::Primitive::TRIANGLES, static_cast<int>(indexCount),
                          Type::UNSIGNED_SHORT, nullptr);
    device_->bindBuffer(Target::ARRAY, 0);
    device_->bindBuffer(Target::ELEMENT_ARRAY, 0);
    ++stats_.batches;
    stats_.vertices += vertexCount;
}

void Renderer::drawOverlay(uint8_t opacity, const Color4F& colour) {
    Director* director = Director::getInstance();
    const Size visible = director->getVisibleSize();
    const Vec2 o = director->getVisibleOrigin();
    const Color4B c(static_cast<uint8_t>(colour.r * 255), static_cast<uint8_t>(colour.g * 255),
                    static_cast<uint8_t>(colour.b * 255), opacity);
    const VertexQuad quad{{{o.x, o.y + visible.height, 0}, c, {0, 0}},
                          {{o.x, o.y, 0}, c, {0, 1}},
                          {{o.x + visible.width, o.y + visible.height, 0}, c, {1, 0}},
                          {{o.x + visible.width, o.y, 0}, c, {1, 1}}};
    // A local is enough here, since runCommands draws it before this function returns.
    TrianglesCommand command;
    // Passing the address of tl with a count of 4 relies on the quad's corners lying one after
    // another in memory, starting with tl.
    command.init(0.0f, getWhiteTexture()->getName(), getDefaultProgramState(),
                 BlendFunc::ALPHA_NON_PREMULTIPLIED,
                 {&quad.tl, TrianglesCommand::QUAD_INDICES, 4, 6}, Mat4::IDENTITY, 0);
    // Runs as a pass of its own after the cameras, so it covers what they drew. It asks for no
    // depth clear, and its single command has global z 0 and is drawn with the depth test off.
    Pass& pass = pushPass(defaultCamera_.get());
    pass.commands.push_back(&command);
    runCommands(pass);
    popPass();
}

void Renderer::pushClippingRectangle(const Mat4& transform, const Rect& rect) {
    // Triangles batched so far belong to the old clipping and must be drawn before the scissor
    // changes.
    flushBatch();
    int width = targetWidth_;
    int height = targetHeight_;
    if (width <= 0 || height <= 0) {
        device_->getDefaultTargetSize(width, height);
    }
    // Outside a pass the transform is taken to lead straight to clip space.
    const Mat4 toClip = passes_.empty() ? transform : passes_.back()->viewProjection * transform;
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    // A scissor box cannot turn, so a rotated rectangle clips to the upright box around its four
    // corners.
    for (int i = 0; i < 4; ++i) {
        const Vec3 corner(i & 1 ? rect.getMaxX() : rect.getMinX(),
                          i & 2 ? rect.getMaxY() : rect.getMinY(), 0.0f);
        const Vec3 ndc = toClip.transformPoint(corner);
        minX = std::min(minX, ndc.x);
        maxX = std::max(maxX, ndc.x);
        minY = std::min(minY, ndc.y);
        maxY = std::max(maxY, ndc.y);
    }
    const int targetW = width;
    const int targetH = height;
    auto pixel = [](float ndc, int size) {
        // On a target 800 wide, -0.5 gives 200, and 3 is clamped to 1 and gives 800, so the box
        // stays within the target.
        return static_cast<int>(std::lround((std::clamp(ndc, -1.0f, 1.0f) + 1.0f) / 2.0f * size));
    };
    Box box{pixel(minX, targetW), pixel(minY, targetH), 0, 0};
    // Taken from the rounded edges instead of rounding the width itself, so rectangles that share
    // an edge neither overlap nor leave a gap.
    box.width = pixel(maxX, targetW) - box.x;
    box.height = pixel(maxY, targetH) - box.y;
    if (!clipping_.empty()) {
        const Box& outer = clipping_.back();
        const int x0 = std::max(box.x, outer.x);
        const int y0 = std::max(box.y, outer.y);
        const int x1 = std::min(box.x + box.width, outer.x + outer.width);
        const int y1 = std::min(box.y + box.height, outer.y + outer.height);
        // An outer span of 0..100 and an inner one of 80..150 leave 80..100, a width of 20. Spans
        // that do not meet give 0 instead of a negative width, and nothing is drawn.
        box = Box{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    clipping_.push_back(box);
    device_->setScissor(true, box.x, box.y, box.width, box.height);
}

void Renderer::popClippingRectangle() {
    // Triangles queued inside the rectangle must be drawn while it still clips.
    flushBatch();
    if (clipping_.empty()) {
        return;
    }
    clipping_.pop_back();
    if (clipping_.empty()) {
        device_->setScissor(false);
    } else {
        // Each stored box was already cut to the ones around it, so the top one alone restores the
        // clipping.
        const Box& box = clipping_.back();
        device_->setScissor(true, box.x, box.y, box.width, box.height);
    }
}

bool Renderer::captureFrame(Image& image) {
    int width = 0;
    int height = 0;
    device_->getDefaultTargetSize(width, height);
    if (width <= 0 || height <= 0) {
        return false;
    }
    // Four bytes per pixel: 800 by 600 takes 1920000. The cast comes first so that the product is
    // not computed in int.
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    device_->bindFramebuffer(0);
    if (!device_->readPixels(0, 0, width, height, pixels.data())) {
        log("ERROR Renderer: the frame could not be read back");
        return false;
    }
    if (!image.initWithRawData(pixels.data(), width, height)) {
        return false;
    }
    // GL reads rows from the bottom up, so they are turned to put the top row first.
    image.flipVertically();
    return true;
}

} // namespace engine
