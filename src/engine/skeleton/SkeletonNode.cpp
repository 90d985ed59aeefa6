/*
 * Puts a skeletal figure into the scene: it loads the data, advances the animation and queues the
 * triangles. initWithData() makes the skeleton and its state from the same shared data, and the
 * forwarding methods need both to exist. Each update() moves the state's clock, writes the pose
 * into the skeleton and refreshes its world transforms. draw() then takes quads from that
 * skeleton, drops the figure if it is out of view, builds the mesh and queues a command for each
 * run whose page has a texture. Textures are fetched once per page and kept until the resolver is
 * replaced.
 */
#include "engine/skeleton/SkeletonNode.h"

#include <algorithm>
#include <utility>

#include "engine/base/log/Log.h"
#include "engine/base/objects/CreateObject.h"
#include "engine/base/storage/FileUtils.h"
#include "engine/render/pipeline/Renderer.h"
#include "engine/render/textures/Texture2D.h"
#include "engine/render/textures/TextureCache.h"
#include "engine/skeleton/AtlasReader.h"
#include "engine/skeleton/SkeletonJsonReader.h"

namespace engine {

SkeletonNode::SkeletonNode()
    : resolver_(
          [](const AtlasPage& page) { return TextureCache::getInstance().addImage(page.path); }) {}

SkeletonNode::~SkeletonNode() = default;

// The atlas is read first because the skeleton reader needs it to do its work. If either path is
// not found, or the atlas is refused, the skeleton text is not read at all.
std::shared_ptr<const SkeletonData> SkeletonNode::loadData(const std::string& skeletonFile,
                                                           const std::string& atlasFile) {
    FileUtils& files = FileUtils::getInstance();
    const std::string atlasPath = files.fullPathForFilename(atlasFile);
    const std::string skeletonPath = files.fullPathForFilename(skeletonFile);
    if (atlasPath.empty() || skeletonPath.empty()) {
        log("SkeletonNode: cannot find \"%s\" or \"%s\"", skeletonFile.c_str(), atlasFile.c_str());
        return nullptr;
    }
    const std::string atlasText = files.getStringFromFile(atlasPath);
    const auto slash = atlasPath.find_last_of('/');
    // The slash is kept so that a file name can be appended directly: "figures/hero.atlas" gives
    // "figures/". A path without a slash gives an empty folder.
    const std::string folder = slash == std::string::npos ? "" : atlasPath.substr(0, slash + 1);
    const std::optional<Atlas> atlas = AtlasReader::read(atlasText, folder, atlasFile);
    if (!atlas) {
        return nullptr;
    }
    return SkeletonJsonReader::read(files.getStringFromFile(skeletonPath), *atlas, skeletonFile);
}

SkeletonNode* SkeletonNode::createWithJsonFile(const std::string& skeletonFile,
                                               const std::string& atlasFile, float scale) {
    return createWithData(loadData(skeletonFile, atlasFile), scale);
}

SkeletonNode* SkeletonNode::createWithData(std::shared_ptr<const SkeletonData> data, float scale) {
    return createObjectWith(new SkeletonNode(),
                            [&](SkeletonNode& node) { return node.initWithData(data, scale); });
}

// Data is checked before anything is made, so a null pointer leaves the node without a skeleton or
// state and reports failure.
bool SkeletonNode::initWithData(const std::shared_ptr<const SkeletonData>& data, float scale) {
    if (!data || !Node::init()) {
        return false;
    }
    skeleton_ = std::make_unique<Skeleton>(data);
    state_ = std::make_unique<AnimationState>(data);
    // Both lists get one element per atlas page, because pageTexture() indexes them by page number
    // without a range check.
    textures_.assign(data->pages.size(), RefPtr<Texture2D>());
    resolved_.assign(data->pages.size(), false);
    setScale(scale);
    scheduleUpdate();
    return true;
}

bool SkeletonNode::setAnimation(int track, const std::string& animation, bool loop) {
    return state_->setAnimation(track, animation, loop);
}

bool SkeletonNode::addAnimation(int track, const std::string& animation, bool loop, float delay) {
    return state_->addAnimation(track, animation, loop, delay);
}

bool SkeletonNode::setMix(const std::string& from, const std::string& to, float duration) {
    return state_->setMix(from, to, duration);
}

void SkeletonNode::clearTrack(int track) {
    state_->clearTrack(track);
}

void SkeletonNode::clearTracks() {
    state_->clearTracks();
}

const TrackEntry* SkeletonNode::getCurrent(int track) const {
    return state_->getCurrent(track);
}

void SkeletonNode::setTimeScale(float scale) {
    state_->setTimeScale(scale);
}

float SkeletonNode::getTimeScale() const {
    return state_->getTimeScale();
}

void SkeletonNode::setCompleteListener(Listener listener) {
    state_->setCompleteListener(std::move(listener));
}

void SkeletonNode::setTrackCompleteListener(int track, Listener listener) {
    state_->setTrackCompleteListener(track, std::move(listener));
}

// The tracks are not cleared, so the next update() applies them on top of the setup pose.
void SkeletonNode::setToSetupPose() {
    state_->releaseHeldPose();
    skeleton_->setToSetupPose();
}

void SkeletonNode::setBonesToSetupPose() {
    state_->releaseHeldPose();
    skeleton_->setBonesToSetupPose();
    // Bones have just moved, so their world transforms are recomputed here rather than left stale
    // until the next update().
    skeleton_->updateWorldTransform();
}

void SkeletonNode::setSlotsToSetupPose() {
    skeleton_->setSlotsToSetupPose();
}

bool SkeletonNode::setAttachment(const std::string& slot, const std::string& attachment) {
    return skeleton_->setAttachment(slot, attachment);
}

bool SkeletonNode::setAttachment(const std::string& slot, const char* attachment) {
    // A std::string must not be built from a null pointer, so null is turned into the empty name,
    // which empties the slot.
    return skeleton_->setAttachment(slot, attachment == nullptr ? "" : attachment);
}

std::string SkeletonNode::getAttachmentName(const std::string& slot) const {
    const RegionAttachment* attachment = skeleton_->getAttachment(slot);
    return attachment == nullptr ? std::string() : attachment->name;
}

// The order matters: the clock moves first, the pose is taken at the new time, and the world
// transforms are derived from that pose. Swapping the last two steps would leave the transforms
// one update behind.
void SkeletonNode::update(float dt) {
    state_->update(dt);
    state_->apply(*skeleton_);
    skeleton_->updateWorldTransform();
}

void SkeletonNode::setPageTextureResolver(PageTextureResolver resolver) {
    resolver_ = std::move(resolver);
    // Forgetting every page makes the new resolver be asked for each one when it is next drawn.
    // The list sizes stay as they were, and an empty resolver is allowed: its pages then have no
    // texture.
    std::fill(resolved_.begin(), resolved_.end(), false);
    std::fill(textures_.begin(), textures_.end(), RefPtr<Texture2D>());
}

// The skeleton's box may be rotated or mirrored by the node, so all four corners are transformed
// and a new upright box is put around them. A box 2 wide and 1 high, turned a quarter, comes out 1
// wide and 2 high.
Rect SkeletonNode::getBoundingBox() const {
    const SkeletonBounds bounds = skeleton_->getBounds();
    if (bounds.empty) {
        return Rect(getPosition(), Size());
    }
    const Mat4& transform = getNodeToParentTransform();
    const Vec3 corners[4] = {{bounds.minX, bounds.minY, 0},
                             {bounds.maxX, bounds.minY, 0},
                             {bounds.maxX, bounds.maxY, 0},
                             {bounds.minX, bounds.maxY, 0}};
    // Starting from a real corner keeps the parent's origin out of the box when the figure is far
    // from it.
    Vec3 low = transform.transformPoint(corners[0]);
    Vec3 high = low;
    for (const Vec3& corner : corners) {
        const Vec3 p = transform.transformPoint(corner);
        low = Vec3(std::min(low.x, p.x), std::min(low.y, p.y), 0);
        high = Vec3(std::max(high.x, p.x), std::max(high.y, p.y), 0);
    }
    return Rect(low.x, low.y, high.x - low.x, high.y - low.y);
}

// The page number must be a valid index into the data's pages. build() drops quads with any other
// page, so the numbers found in runs meet this.
Texture2D* SkeletonNode::pageTexture(int page) {
    const auto index = size_t(page);
    if (!resolved_[index]) {
        // Set before the outcome is known, so a page that gives no texture is remembered as null
        // and not requested again on every draw.
        resolved_[index] = true;
        const AtlasPage& atlasPage = skeleton_->getData().pages[index];
        Texture2D* texture = resolver_ ? resolver_(atlasPage) : nullptr;
        if (texture != nullptr && !atlasPage.linearFilter) {
            texture->setAliasTexParameters();
        }
        textures_[index] = RefPtr<Texture2D>(texture);
    }
    return textures_[index].get();
}

void SkeletonNode::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (renderer == nullptr) {
        return;
    }
    skeleton_->buildQuads(quads_);
    if (quads_.empty()) {
        return;
    }
    // The bounds start at the first quad's first corner, which exists because the empty case has
    // returned above.
    float minX = quads_[0].positions[0].x;
    float minY = quads_[0].positions[0].y;
    float maxX = minX;
    float maxY = minY;
    for (const SkeletonQuad& quad : quads_) {
        for (const Vec2& p : quad.positions) {
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x);
            maxY = std::max(maxY, p.y);
        }
    }
    // The check is given only a width and height, so the transform is moved to the box's lower
    // left corner. With x from -20 to 30 the origin shifts by -20 and the width is 50.
    if (!renderer->checkVisibility(transform * Mat4::translation(Vec3(minX, minY, 0)), maxX - minX,
                                   maxY - minY)) {
        return;
    }
    const std::vector<AtlasPage>& pages = skeleton_->getData().pages;
    // Built only after the visibility check, so a figure out of view costs no mesh work.
    mesh_.build(quads_, pages, getDisplayedColor(), getDisplayedOpacity());
    const std::vector<SkeletonMesh::Run>& runs = mesh_.getRuns();
    // Commands queued in an earlier pass are done with: the renderer runs a pass before the next.
    if (commands_.size() < runs.size()) {
        // All growth happens before the loop, because the renderer is handed pointers to these
        // elements and a later resize could move them. The list does not shrink, so commands
        // beyond the current run count are simply left unqueued.
        commands_.resize(runs.size());
    }
    for (size_t i = 0; i < runs.size(); ++i) {
        const SkeletonMesh::Run& run = runs[i];
        Texture2D* texture = pageTexture(run.page);
        // Only this run is left out; the others are still queued under their own index.
        if (texture == nullptr) {
            continue;
        }
        // These point into the mesh's own arrays, so they hold only until the next build(). The
        // vertex pointer starts at the run's first vertex, which is what the run's indices count
        // from.
        const TrianglesCommand::Triangles triangles{&mesh_.getVertices()[run.firstVertex],
                                                    &mesh_.getIndices()[run.firstIndex],
                                                    int(run.vertexCount), int(run.indexCount)};
        commands_[i].init(
            getGlobalZOrder(), texture->getName(), renderer->getDefaultProgramState(),
            SkeletonMesh::blendFunc(run.blend, pages[size_t(run.page)].premultipliedAlpha),
            triangles, transform, flags);
        commands_[i].setOwner(this);
        renderer->addCommand(&commands_[i]);
    }
}

} // namespace engine
