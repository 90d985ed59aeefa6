// A skeleton file of any content is read against a fixed atlas; whatever it accepts is posed
// with every animation on a few tracks, with cross-fades, and drawn into quads.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/log/Log.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/AtlasReader.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonJsonReader.h"

namespace {

// Region a is plain. Region b is rotated and trimmed: 8 by 4 pixels kept of an original 10 by 6,
// so both kinds can be reached by skeletons that name them.
const char* const kAtlas = "page.png\nsize: 64,64\na\nxy: 0,0\nsize: 8,8\n"
                           "b\nrotate: true\nxy: 8,0\nsize: 8,4\norig: 10,6\noffset: 1,1\n";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    // Read once and kept for the whole process, so the atlas outlives the skeleton data made
    // against it. It is dereferenced below without a check, so kAtlas must stay readable.
    static const auto atlas = engine::AtlasReader::read(kAtlas, "", "fuzz.atlas");
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto skeletonData = engine::SkeletonJsonReader::read(text, *atlas, "fuzz.json");
    if (!skeletonData) {
        return 0;
    }
    engine::Skeleton skeleton(skeletonData);
    engine::AnimationState state(skeletonData);
    int completions = 0;
    // Runs from inside the state's own processing: on completions 3, 6, 9 and so on, it queues the
    // finished animation again, looping, on the same track.
    state.setCompleteListener([&](const engine::TrackEntry& entry) {
        if (++completions % 3 == 0) {
            state.addAnimation(entry.getTrackIndex(), entry.getAnimation().name, true, 0.0f);
        }
    });
    const auto& animations = skeletonData->animations;
    // The first 16 animations at most are spread over tracks 0 to 2. Number 0 is set looping on
    // track 0, 1 is queued on track 1, 2 is set without looping on track 2, and 3 is queued on
    // track 0 with a delay of 0.05.
    for (size_t i = 0; i < animations.size() && i < 16; ++i) {
        const int track = int(i % 3);
        if (i > 0) {
            state.setMix(animations[i - 1].name, animations[i].name, 0.1f);
        }
        if (i % 2 == 0) {
            state.setAnimation(track, animations[i].name, i % 4 == 0);
        } else {
            state.addAnimation(track, animations[i].name, true, i % 3 == 0 ? 0.05f : 0.0f);
        }
    }
    for (size_t slot = 0; slot < skeletonData->slots.size(); ++slot) {
        for (const auto& [name, attachment] : skeletonData->attachments[slot]) {
            skeleton.setAttachment(skeletonData->slots[slot].name, name);
        }
    }
    std::vector<engine::SkeletonQuad> quads;
    for (int frame = 0; frame < 40; ++frame) {
        // Frames 0, 7, 14, 21, 28 and 35 take a long step of 0.3 seconds, the other 34 a normal
        // one, about 2.4 seconds in all. The pose must be applied before the world transforms are
        // computed, and the quads built from those.
        state.update(frame % 7 == 0 ? 0.3f : 1.0f / 60.0f);
        state.apply(skeleton);
        skeleton.updateWorldTransform();
        skeleton.buildQuads(quads);
    }
    (void)skeleton.getBounds();
    return 0;
}
