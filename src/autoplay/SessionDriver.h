#pragma once

#include <cstdint>
#include <fstream>
#include <string>

#include "engine/platform/headless/FrameInput.h"

namespace tavelorn {

/// The platform's frame input for a whole session: before each frame it takes the state hash
/// of the frame just run (into the trace file when one is asked for, and into the session's
/// running hash), then lets the built-in player act when there is one. Main thread.
class SessionDriver : public engine::FrameInput {
public:
    /// `player` may be null (not owned); an empty `tracePath` writes no trace. Without a trace
    /// and without `hashing` (a window, where no summary is printed) no hash is taken.
    SessionDriver(engine::FrameInput* player, const std::string& tracePath, bool hashing = true);

    /// False when the trace cannot be written (logged).
    bool isReady() const { return ready_; }

    void beforeFrame(unsigned frame, engine::TouchInput& touches) override;

    /// Takes the last frame's hash: call once the platform has stopped.
    void finish();

    /// Every frame's hash folded together: equal for two sessions only if every frame was.
    uint64_t getSessionHash() const { return sessionHash_; }
    /// "0x" and 16 hex digits.
    std::string getSessionHashText() const;

private:
    void take(unsigned frame);

    engine::FrameInput* player_;
    std::ofstream trace_;
    bool tracing_ = false;
    bool ready_ = true;
    bool hashing_ = true;
    uint64_t sessionHash_ = 0;
    unsigned lastHashed_ = 0;
};

} // namespace tavelorn
