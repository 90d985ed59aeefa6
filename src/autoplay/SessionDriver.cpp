/*
 * Hashes the game's state once per frame, folds each hash into the session's and, when tracing,
 * writes it as a line, then hands the frame to the player. beforeFrame() hashes the previous frame
 * before the player can touch anything; finish() adds the last frame, which no later beforeFrame()
 * would cover.
 */
#include "autoplay/SessionDriver.h"

#include <cinttypes>
#include <cstdio>

#include "autoplay/StateHash.h"
#include "engine/base/log/Log.h"
#include "engine/base/scene/Director.h"

namespace tavelorn {

// A trace path switches hashing on even when `hashing` is false; if the file cannot be opened,
// hashing goes on without it.
SessionDriver::SessionDriver(engine::FrameInput* player, const std::string& tracePath, bool hashing)
    : player_(player), hashing_(hashing || !tracePath.empty()) {
    if (!tracePath.empty()) {
        trace_.open(tracePath, std::ios::trunc);
        tracing_ = static_cast<bool>(trace_);
        ready_ = tracing_;
        if (!ready_) {
            engine::log("ERROR SessionDriver: cannot write the hash trace %s", tracePath.c_str());
        }
    }
}

void SessionDriver::take(unsigned frame) {
    // Frame 0 has nothing to hash, and a frame already hashed is not folded in twice.
    if (!hashing_ || frame == 0 || frame == lastHashed_) {
        return;
    }
    lastHashed_ = frame;
    const uint64_t hash = StateHash::of(frame, engine::Director::getInstance()->getRunningScene());
    sessionHash_ = StateHash::mix(sessionHash_, hash);
    if (tracing_) {
        char line[48];
        std::snprintf(line, sizeof line, "%u %016" PRIx64 "\n", frame, hash);
        trace_ << line;
    }
}

void SessionDriver::beforeFrame(unsigned frame, engine::TouchInput& touches) {
    take(frame - 1);
    if (player_ != nullptr) {
        player_->beforeFrame(frame, touches);
    }
}

void SessionDriver::finish() {
    take(engine::Director::getInstance()->getTotalFrames());
    if (tracing_) {
        trace_.flush();
    }
}

std::string SessionDriver::getSessionHashText() const {
    char text[24];
    std::snprintf(text, sizeof text, "0x%016" PRIx64, sessionHash_);
    return text;
}

} // namespace tavelorn
