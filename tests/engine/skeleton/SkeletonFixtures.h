#pragma once

#include <memory>
#include <string>

#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/AtlasReader.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonJsonReader.h"

namespace skeletontest {

// One 64 x 64 page: plain regions, a trimmed one and a rotated one.
inline const char* const kAtlas = R"(
test.png
size: 64,64
format: RGBA8888
filter: Linear,Linear
repeat: none
body
  rotate: false
  xy: 0, 0
  size: 20, 10
  orig: 20, 10
  offset: 0, 0
  index: -1
hand
  rotate: false
  xy: 20, 0
  size: 4, 2
  orig: 4, 2
  offset: 0, 0
  index: -1
glove
  rotate: true
  xy: 30, 0
  size: 4, 2
  orig: 8, 4
  offset: 2, 1
  index: -1
hat
  rotate: false
  xy: 40, 0
  size: 6, 6
  orig: 6, 6
  offset: 0, 0
  index: -1
)";

// root -> hip (10 up) -> arm (5 right, turned 90). Animations, all one second unless stated:
// turn: arm rotate 0 -> 90 linear.           spin: arm rotate 0 -> 180 linear.
// lift: hip translate y 0 -> 10 linear.      steps: hip translate stepped to (10, 20).
// grow: hip scale (1,1) -> (3,5), Bézier in absolute form (smoothstep on both channels).
// wave: arm rotate 0, 30 at 0.5, 0 at 1.     swap: hand shows glove at 0.5, nothing at 1.
// late: arm rotate starts at 0.5 (30), ends at 1 (60).   still: no keys (zero length).
// back: arm rotate held at -150 (zero length).
inline const char* const kSkeleton = R"({
  "skeleton": {"hash": "x", "spine": "4.1.17", "width": 40, "height": 30},
  "bones": [
    {"name": "root"},
    {"name": "hip", "parent": "root", "y": 10},
    {"name": "arm", "parent": "hip", "x": 5, "rotation": 90, "length": 10}
  ],
  "slots": [
    {"name": "body", "bone": "hip", "attachment": "body"},
    {"name": "hand", "bone": "arm", "color": "FF000080", "attachment": "hand"},
    {"name": "hat", "bone": "hip"}
  ],
  "skins": [{"name": "default", "attachments": {
    "body": {"body": {"width": 20, "height": 10}},
    "hand": {"hand": {"x": 5, "width": 4, "height": 2},
             "glove": {"x": 5, "width": 8, "height": 4}},
    "hat": {"hat_red": {"path": "hat", "y": 8, "width": 6, "height": 6, "color": "FF0000FF"},
            "hat_blue": {"path": "hat", "y": 8, "width": 6, "height": 6, "color": "0000FFFF"}}
  }}],
  "animations": {
    "turn": {"bones": {"arm": {"rotate": [{"value": 0}, {"time": 1, "value": 90}]}}},
    "spin": {"bones": {"arm": {"rotate": [{"value": 0}, {"time": 1, "value": 180}]}}},
    "lift": {"bones": {"hip": {"translate": [{"y": 0}, {"time": 1, "y": 10}]}}},
    "steps": {"bones": {"hip": {"translate": [{"x": 0, "y": 0, "curve": "stepped"},
                                             {"time": 1, "x": 10, "y": 20}]}}},
    "grow": {"bones": {"hip": {"scale": [
      {"x": 1, "y": 1, "curve": [0.3333333, 1, 0.6666667, 3, 0.3333333, 1, 0.6666667, 5]},
      {"time": 1, "x": 3, "y": 5}]}}},
    "wave": {"bones": {"arm": {"rotate": [{"value": 0}, {"time": 0.5, "value": 30},
                                          {"time": 1, "value": 0}]}}},
    "swap": {"slots": {"hand": {"attachment": [{"time": 0.5, "name": "glove"},
                                               {"time": 1, "name": null}]}}},
    "late": {"bones": {"arm": {"rotate": [{"time": 0.5, "value": 30},
                                          {"time": 1, "value": 60}]}}},
    "still": {},
    "back": {"bones": {"arm": {"rotate": [{"value": -150}]}}}
  }
})";

inline std::shared_ptr<const engine::SkeletonData> loadFixture() {
    const auto atlas = engine::AtlasReader::read(kAtlas, "pics", "test.atlas");
    return atlas ? engine::SkeletonJsonReader::read(kSkeleton, *atlas, "test.json") : nullptr;
}

// A skeleton and its animation state, stepped the way the skeleton node does it.
struct Rig {
    std::shared_ptr<const engine::SkeletonData> data = loadFixture();
    engine::Skeleton skeleton{data};
    engine::AnimationState state{data};

    void step(float dt) {
        state.update(dt);
        state.apply(skeleton);
        skeleton.updateWorldTransform();
    }
    // Many small steps, as frames would come.
    void run(float seconds, float dt = 1.0f / 64.0f) {
        for (float t = 0.0f; t + dt / 2 < seconds; t += dt) {
            step(dt);
        }
    }
    const engine::Bone& bone(const char* name) const { return *skeleton.findBone(name); }
    std::string attachment(const char* slot) const {
        const engine::RegionAttachment* a = skeleton.getAttachment(slot);
        return a == nullptr ? "" : a->name;
    }
};

} // namespace skeletontest
