#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/objects/RefPtr.h"
#include "engine/base/scene/Node.h"
#include "engine/render/pipeline/TrianglesCommand.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonMesh.h"

namespace engine {

class Texture2D;

/// A skeletal animation on stage: a Skeleton posed by an AnimationState, advanced by its own
/// per-frame update (scheduled on creation, so pausing the node pauses it) and drawn through the
/// renderer's batched triangles for the cameras in its camera mask, tinted by the node's
/// displayed colour and opacity.
///
/// Space: the skeleton's origin is the node's position; skeleton units are the node's content
/// units, so the node's scale turns them into the parent's (a mirrored scale mirrors the
/// figure). The content size stays zero; getBoundingBox() is the box around what is drawn.
///
/// Animation: the track, mix, time-scale and listener operations are those of AnimationState
/// (see there for set versus queue, delays, cross-fades and completion); the pose follows at
/// the next update. Attachments: those of Skeleton, shown at once.
///
/// Pages: each atlas page becomes a texture on first draw through the page resolver, by default
/// the TextureCache loading AtlasPage::path; a page that cannot be had draws nothing.
///
/// Main thread only.
class SkeletonNode : public Node {
public:
    using Listener = AnimationState::Listener;
    using PageTextureResolver = std::function<Texture2D*(const AtlasPage&)>;

    /// Reads the skeleton and its atlas through FileUtils (search paths); page pictures are
    /// looked for beside the atlas file. `scale` becomes the node's scale. Null (logged) when a
    /// file is missing or refused by its reader.
    static SkeletonNode* createWithJsonFile(const std::string& skeletonFile,
                                            const std::string& atlasFile, float scale = 1.0f);
    /// A node on data already read (shared by several nodes); null data gives null.
    static SkeletonNode* createWithData(std::shared_ptr<const SkeletonData> data,
                                        float scale = 1.0f);
    /// The reading half of createWithJsonFile, for sharing data or checking content.
    static std::shared_ptr<const SkeletonData> loadData(const std::string& skeletonFile,
                                                        const std::string& atlasFile);

    using Node::init;
    bool initWithData(const std::shared_ptr<const SkeletonData>& data, float scale);

    // --- Animation -----------------------------------------------------------------------------

    bool setAnimation(int track, const std::string& animation, bool loop);
    bool addAnimation(int track, const std::string& animation, bool loop, float delay = 0.0f);
    bool setMix(const std::string& from, const std::string& to, float duration);
    void clearTrack(int track = 0);
    void clearTracks();
    const TrackEntry* getCurrent(int track = 0) const;
    void setTimeScale(float scale);
    float getTimeScale() const;
    void setCompleteListener(Listener listener);
    void setTrackCompleteListener(int track, Listener listener);

    // --- Pose ----------------------------------------------------------------------------------

    /// Bones and slots back to the setup pose (undoes setAttachment); the tracks play on.
    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();
    /// Shows the named attachment in the named slot; "" or null empties the slot. An unknown
    /// slot or attachment is logged and changes nothing (false).
    bool setAttachment(const std::string& slot, const std::string& attachment);
    bool setAttachment(const std::string& slot, const char* attachment);
    /// The name of what the slot shows, "" for nothing or an unknown slot.
    std::string getAttachmentName(const std::string& slot) const;

    Skeleton& getSkeleton() { return *skeleton_; }
    const Skeleton& getSkeleton() const { return *skeleton_; }
    AnimationState& getState() { return *state_; }
    const AnimationState& getState() const { return *state_; }

    /// Advances the tracks by dt (times the time scale), poses the skeleton and updates its
    /// world transforms. update(0) applies changes without advancing time.
    void update(float dt) override;

    // --- Drawing -------------------------------------------------------------------------------

    void setPageTextureResolver(PageTextureResolver resolver);
    /// In the parent's space; a zero-size box at the position when nothing is shown.
    Rect getBoundingBox() const override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    SkeletonNode();
    ~SkeletonNode() override;

private:
    Texture2D* pageTexture(int page);

    // Made by initWithData; never null on a node handed out by a create function.
    std::unique_ptr<Skeleton> skeleton_;
    std::unique_ptr<AnimationState> state_;
    PageTextureResolver resolver_;
    std::vector<RefPtr<Texture2D>> textures_;
    std::vector<bool> resolved_;
    std::vector<SkeletonQuad> quads_;
    SkeletonMesh mesh_;
    std::vector<TrianglesCommand> commands_;
};

} // namespace engine
